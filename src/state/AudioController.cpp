/*
 * The three hazard cues all go through PlayOnce, which stays silent when the sound player or the
 * clip is missing.
 */
#include "state/AudioController.h"

namespace ac {

void AudioController::PlayTrapSound() {
    PlayOnce(trapSound);
}

void AudioController::PlayAntEaterRoarSound() {
    PlayOnce(antEaterRoarSound);
}

void AudioController::PlayAntEaterEatSound() {
    PlayOnce(antEaterEatSound);
}

void AudioController::PlayOnce(const AudioClipRef& clip) {
    if (audioSource && clip)
        audioSource->PlayOneShot(clip);
}

}  // namespace ac
