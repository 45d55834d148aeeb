#pragma once

#include "platform/Audio.h"
#include "platform/SingleInstance.h"

namespace ac {

// The hazard sound cues: each plays its clip once on the one sound player, over whatever is
// already playing.
class AudioController : public SingleInstance<AudioController, InstanceRule::LatestWins> {
public:
    AudioSource* audioSource = nullptr;
    AudioClipRef trapSound;
    AudioClipRef antEaterRoarSound;
    AudioClipRef antEaterEatSound;

    void PlayTrapSound();
    void PlayAntEaterRoarSound();
    void PlayAntEaterEatSound();

private:
    void PlayOnce(const AudioClipRef& clip);
};

}  // namespace ac
