#include "state/AudioController.h"

#include "platform/SingleInstance.h"

namespace ac {

void AudioController::Awake() {
    Publish(instance, this, InstanceRule::LatestWins);
}

void AudioController::OnDestroy() {
    Unpublish(instance, this);
}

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
