/*
 * Runs the rating prompt from the request to the store page. OpenRateUsPanel checks the saved
 * progress and starts a routine that waits for a free screen; the stars then call ActiveStar and
 * SelectStar. ShowRateUs is a separate route that runs two review operations in turn, and its
 * failures end in StartManuel, as does choosing the fifth star.
 */
#include "popups/RateUs.h"

#include "colony/TargetController.h"
#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "platform/SingleInstance.h"
#include "platform/UIWidgets.h"
#include "popups/ColonyHalt.h"
#include "popups/PopupController.h"
#include "services/GameServices.h"
#include "services/ReviewService.h"
#include "state/SaveKeys.h"

namespace ac {

namespace {

// Star indices start at 0, so the fifth star is 4.
constexpr int kFifthStar = 4;

// The prompt waits for a screen without the ant eater, a popup or a tutorial step.
bool ScreenIsFree() {
    // A missing target controller or ant eater does not block the prompt.
    const TargetController* target = TargetController::instance;
    if (target && target->AntEater && target->AntEater->activeInHierarchy())
        return false;
    return !IsColonyHalted();
}

}  // namespace

bool RateUs::panelShowing() const {
    return rateUsPanel && rateUsPanel->activeSelf();
}

void RateUs::OpenRateUsPanel() {
    // The saved key is the world-completed prefix followed by the world's number, here world 0. An
    // absent entry reads 0 and counts as not completed.
    std::string key(SaveKeys::IsWorldCompleted);
    key += '0';
    if (gameObject().engine().prefs().GetInt(key, 0) != 1)
        return;
    StartRoutine(WaitAndActivatePanel(kFirstWaitSeconds));
}

Routine RateUs::WaitAndActivatePanel(float duration) {
    co_await Seconds(duration);
    // If a popup closes 6 seconds after the request, the tests fall at 5 and 8 seconds and the
    // panel opens at 8.
    while (!ScreenIsFree())
        co_await Seconds(kRetrySeconds);
    if (rateUsPanel)
        rateUsPanel->SetActive(true);
}

void RateUs::CloseRateUsPanel() {
    if (rateUsPanel)
        rateUsPanel->SetActive(false);
}

void RateUs::ActiveStar(int ind) {
    for (size_t i = 0; i < starImages.size(); ++i) {
        // With ind 2, stars 0 to 2 are lit and 3 and 4 are not. The index is cast to int so that
        // an ind of -1 unlights them all; an unsigned comparison would light them all.
        if (starImages[i])
            starImages[i]->sprite = static_cast<int>(i) <= ind ? starSelected : starDefault;
    }
}

void RateUs::SelectStar(int starIndex) {
    Debug::Log("Rate us:", starIndex);
    CloseRateUsPanel();
    // Choosing any lower star only closes the panel.
    if (starIndex == kFifthStar)
        StartManuel();
}

void RateUs::StartManuel() {
    // The settings are loaded at each call, so a changed file takes effect without a restart.
    Application::OpenURL(StoreSettings::Load(settingsPath).storePage);
}

Routine RateUs::ShowRateUs() {
    _reviewManager = GameServices::Current().review;
    if (!_reviewManager) {
        ReviewFailed(ReviewService::kUnavailable);
        co_return;
    }
    // The operations stay held here; the waits look at them through plain pointers, since a
    // temporary awaiter that owns a shared pointer is destroyed twice by this compiler's
    // coroutines.
    const std::shared_ptr<ReviewOperation> request = _reviewManager->RequestReviewFlow();
    const ReviewOperation* requested = request.get();
    co_await Until([requested] { return requested->isDone; });
    if (request->error != ReviewService::kNoError) {
        ReviewFailed(request->error);
        co_return;
    }
    // The launch needs the info delivered by the request, so it may start only once that has
    // finished without an error.
    const std::shared_ptr<ReviewOperation> launch = _reviewManager->LaunchReviewFlow(request->info);
    const ReviewOperation* launched = launch.get();
    co_await Until([launched] { return launched->isDone; });
    if (launch->error != ReviewService::kNoError)
        ReviewFailed(launch->error);
}

void RateUs::ReviewFailed(int error) {
    Debug::Log("Rate us error ", error);
    StartManuel();
}

}  // namespace ac
