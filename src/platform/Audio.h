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
    float length() const {
        return samples.empty() ? 0.f : float(samples.size()) / float(sampleRate);
    }
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

// The master volume, 0 to 1, applied to every sound. It belongs to the running engine and starts
// at 1 with each one.
namespace AudioListener {
float volume();
void SetVolume(float v);
// The player's sound switch, apart from the volume the game itself sets: while muted nothing
// plays, whatever the volume. It belongs to the running engine like the volume.
bool muted();
void SetMuted(bool m);
}  // namespace AudioListener

// A sound player. PlayOneShot plays a clip once, mixed over whatever the player is playing, at
// volume x volumeScale x the master volume (capped at 1). A muted player, one on an inactive
// object, a missing clip or a volume of 0 plays nothing.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1.f;
    bool mute = false;
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1.f);
    void Play() { PlayOneShot(clip); }
};

}  // namespace ac
