#pragma once

#include "platform/Audio.h"
#include "platform/Component.h"

namespace ac {

// The hazard sound cues: each plays its clip once on the one sound player, over whatever is
// already playing.
class AudioController : public Component {
public:
    static inline AudioController* instance = nullptr;

    AudioSource* audioSource = nullptr;
    AudioClipRef trapSound;
    AudioClipRef antEaterRoarSound;
    AudioClipRef antEaterEatSound;

    void PlayTrapSound();
    void PlayAntEaterRoarSound();
    void PlayAntEaterEatSound();

    void Awake() override;
    void OnDestroy() override;

private:
    void PlayOnce(const AudioClipRef& clip);
};

}  // namespace ac
