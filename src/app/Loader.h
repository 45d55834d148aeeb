#pragma once

#include <memory>

#include "platform/Routine.h"
#include "platform/SingleInstance.h"

namespace ac {

class GameObject;
class Label;
struct AsyncOperation;

// Start-up: the splash scene (SplashScreen) opens the loader scene, whose Loader asks for the
// player's privacy consent once, where the ad layer says consent rules apply, and then loads the
// game scene in the background.
//
// Flow:
//  1. Awake: the debug log goes off for the run, the screen never sleeps, 60 frames a second;
//     Loader::instance is set (null again once the loader scene has gone).
//  2. Start (first frame): LoadSceneIfNotInitialize is due in 3 s; the "Loading" label animates.
//  3. The ad layer's consent callback (AdController::privacyConsentRequired) calls LoadScene:
//     with "policy_agree" saved it starts the load, else it shows the consent panel, whose
//     buttons call SetPolicy(answer), which saves the answer and calls LoadScene again.
//  4. LoadSceneIfNotInitialize, the fallback when the ad layer never answers: starts the load
//     unless the consent panel is showing.
//  5. The load routine lets the game scene activate once it has loaded (progress 0.9); the game
//     scene then replaces the loader scene, and the loader ends with it.
//
// The game scene is activated exactly once. The callback and the fallback can both ask for the
// load (the fallback does not look at isLoaded); a request while a background load is under way
// joins that load instead of starting another.
class Loader : public SingleInstance<Loader, InstanceRule::LatestWins> {
public:
    static constexpr float kFallbackSeconds = 3.f;
    static constexpr float kDotSeconds = 0.42f;
    static constexpr int kMaxDots = 3;
    static constexpr int kTargetFrameRate = 60;
    // The engine reports this progress once everything is loaded and only the activation waits.
    static constexpr float kLoadedProgress = 0.9f;

    // The consent panel, hidden at start.
    GameObject* policyArea = nullptr;
    Label* loadingText = nullptr;
    // The consent text inside the panel; its web addresses become links when it shows.
    Label* policyText = nullptr;
    // Set when a load of the game scene has started.
    bool isLoaded = false;

    void Awake() override;
    void Start() override;

    // Loads the game scene if consent is settled, else shows the consent panel.
    void LoadScene();
    // The consent panel's answer (1 records agreement): saved, then the load goes on.
    void SetPolicy(int i);
    // The fallback that loads the game scene when no consent callback has.
    void LoadSceneIfNotInitialize();

    // How many times the load routine was asked for, and how many background loads it began.
    [[nodiscard]] int loadRequests() const { return loadRequests_; }
    [[nodiscard]] int loadsBegun() const { return loadsBegun_; }
    [[nodiscard]] bool policyShowing() const;

private:
    Routine LoadingText();
    Routine LoadSceneRoutine(int index);
    void StartLoad(int index);

    std::shared_ptr<AsyncOperation> operation_;
    int loadRequests_ = 0;
    int loadsBegun_ = 0;
};

}  // namespace ac
