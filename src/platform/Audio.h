#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace ac {

// A sound: mono samples at a sample rate. Clips are synthesised at start; none is read from disk.
struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<float> samples;
    float length() const { return samples.empty() ? 0.f : float(samples.size()) / float(sampleRate); }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// The device's master volume, 0 to 1, applied to every sound.
namespace AudioListener {
float volume();
void SetVolume(float v);
}  // namespace AudioListener

// A sound player. PlayOneShot plays a clip once, mixed over whatever the player is playing.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.f;
    bool mute = false;
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1.f);
    void Play() { PlayOneShot(clip); }
};

}  // namespace ac
