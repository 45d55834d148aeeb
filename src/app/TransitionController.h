#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/SingleInstance.h"

namespace ac {

class Animator;

// The overlay that covers the screen before a scene change the game starts itself and uncovers it
// after every scene load (the loader's first load of the game scene too).
//
// Flow: the first TransitionController created publishes itself, subscribes once to the
// scene-loaded notification and is kept across scene loads; a copy built by a later load of its
// scene removes itself. A caller (the world panel's LoadWorld, or a loader) calls
// ChangeScene(index) on Instance: the overlay plays "transition_fill", and once that state has
// played to its end the scene is loaded at once. The scene-loaded handler then plays
// "transition_clear". The content sets both states' lengths on `circleAnim`.
class TransitionController : public SingleInstance<TransitionController, InstanceRule::Persistent> {
public:
    static inline TransitionController*& Instance = instance;

    static constexpr const char* kFillState = "transition_fill";
    static constexpr const char* kClearState = "transition_clear";

    // Drives the overlay; its states include kFillState and kClearState.
    Animator* circleAnim = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Covers the screen, then loads the scene with build index `id`.
    void ChangeScene(int id);
    // The change itself, for callers that run it as a routine of their own.
    Routine ChangeSceneRoutine(int id);

    // The overlay covers the screen (or is covering it): from the cover's start until the uncover
    // after the load has played to its end.
    [[nodiscard]] bool IsCovering() const;
    // The overlay is fully opaque: the cover state has played to its end.
    [[nodiscard]] bool IsCovered() const;

private:
    void Fill();
    void Clear();
    void OnSceneLoaded(int buildIndex);

    int listenerId_ = 0;
};

}  // namespace ac
