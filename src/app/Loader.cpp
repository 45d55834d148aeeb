/*
 * Holds the game behind a consent check and loads it in the background. LoadScene either requests
 * the load or shows the panel, and SetPolicy stores the answer before calling LoadScene again,
 * which then finds it. A timed fallback requests the load too, so requests meet in StartLoad,
 * where operation_ marks a load already begun.
 */
#include "app/Loader.h"

#include <string>

#include "app/LinkHelper.h"
#include "app/SceneIndex.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "platform/SingleInstance.h"
#include "platform/UIWidgets.h"
#include "state/SaveKeys.h"

namespace ac {

namespace {
constexpr const char* kFallbackCall = "LoadSceneIfNotInitialize";
}

void Loader::Awake() {
    Debug::SetEnabled(false);
    Application::SetKeepScreenAwake(true);
    Application::SetTargetFrameRate(kTargetFrameRate);
    SingleInstance::Awake();
}

void Loader::Start() {
    Invoke(kFallbackCall, kFallbackSeconds, [this] { LoadSceneIfNotInitialize(); });
    StartRoutine(LoadingText());
}

bool Loader::policyShowing() const {
    return policyArea && policyArea->activeSelf();
}

Routine Loader::LoadingText() {
    int dot = 0;
    while (true) {
        if (loadingText)
            loadingText->text = "Loading" + std::string(static_cast<size_t>(dot), '.');
        // Shows 0, 1, 2, 3 dots and then 0 again, a cycle of four waits or about 1.68 seconds.
        dot = dot == kMaxDots ? 0 : dot + 1;
        co_await Seconds(kDotSeconds);
    }
}

void Loader::LoadScene() {
    // Only the key's presence counts, so any stored answer, 0 included, settles the question.
    if (gameObject().engine().prefs().HasKey(SaveKeys::PolicyAgree)) {
        if (!isLoaded)
            StartLoad(SceneIndex::kGame);
        return;
    }
    // A second verdict while the panel shows leaves it as it is: wrapping the links again would
    // nest their markup and garble the text.
    if (policyShowing())
        return;
    if (policyArea)
        policyArea->SetActive(true);
    if (policyText)
        LinkHelper::CheckLinks(*policyText);
}

void Loader::SetPolicy(int i) {
    gameObject().engine().prefs().SetInt(SaveKeys::PolicyAgree, i);
    if (policyArea)
        policyArea->SetActive(false);
    LoadScene();
}

void Loader::LoadSceneIfNotInitialize() {
    // While the panel shows, the load waits for SetPolicy, however long the player takes.
    if (!policyShowing())
        StartLoad(SceneIndex::kGame);
}

void Loader::StartLoad(int index) {
    ++loadRequests_;
    isLoaded = true;
    if (operation_) {
        Debug::Log("Loader: the game scene is already loading");
        return;
    }
    StartRoutine(LoadSceneRoutine(index));
}

Routine Loader::LoadSceneRoutine(int index) {
    ++loadsBegun_;
    operation_ = gameObject().engine().scenes().LoadSceneAsync(index);
    // Activation is held back until progress reaches kLoadedProgress (0.9 / 0.9 = 1); the loop
    // then keeps waiting for isDone.
    operation_->allowSceneActivation = false;
    const std::shared_ptr<AsyncOperation> operation = operation_;
    while (!operation->isDone) {
        if (operation->progress / kLoadedProgress >= 1.f)
            operation->allowSceneActivation = true;
        co_await NextFrame();
    }
}

}  // namespace ac
