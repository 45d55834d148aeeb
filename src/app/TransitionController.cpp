#include "app/TransitionController.h"

#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/SingleInstance.h"

namespace ac {

void TransitionController::Awake() {
    SingleInstance::Awake();
    // A copy built with a later load of its scene leaves, so the subscription exists once.
    if (IsDuplicate())
        return;
    listenerId_ = gameObject().engine().scenes().AddSceneLoadedListener(
        [this](int buildIndex) { OnSceneLoaded(buildIndex); });
}

void TransitionController::OnDestroy() {
    if (listenerId_ != 0)
        gameObject().engine().scenes().RemoveSceneLoadedListener(listenerId_);
    listenerId_ = 0;
    SingleInstance::OnDestroy();
}

void TransitionController::Fill() {
    if (circleAnim)
        circleAnim->Play(kFillState);
}

void TransitionController::Clear() {
    if (circleAnim)
        circleAnim->Play(kClearState);
}

void TransitionController::OnSceneLoaded(int /*buildIndex*/) {
    Clear();
}

void TransitionController::ChangeScene(int id) {
    StartRoutine(ChangeSceneRoutine(id));
}

Routine TransitionController::ChangeSceneRoutine(int id) {
    Debug::Log("ChangeSceneRoutine ", id);
    Fill();
    // The controller has switched to the cover state by the end of this frame.
    co_await EndOfFrame();
    while (circleAnim && circleAnim->normalizedTime() < 1.f)
        co_await NextFrame();
    gameObject().engine().scenes().LoadScene(id);
}

bool TransitionController::IsCovering() const {
    if (!circleAnim)
        return false;
    if (circleAnim->IsInState(kFillState))
        return true;
    return circleAnim->IsInState(kClearState) && circleAnim->normalizedTime() < 1.f;
}

bool TransitionController::IsCovered() const {
    return circleAnim && circleAnim->IsInState(kFillState) && circleAnim->normalizedTime() >= 1.f;
}

}  // namespace ac
