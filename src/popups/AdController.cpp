/*
 * Grants the rewards of the popups' offers and passes start, pause and quit on to the ad mediation
 * service. A caller sets currentPopUpType, and coinValue for gold, then calls ShowRewardedVideo,
 * which checks the popup gate, or OnVideoComplete, which does not; both end in GiveReward. The
 * service's reports come back through the callbacks set in Start and enable popup buttons, hide
 * the wait canvas or save consent. Most steps reach other controllers through their static
 * instances and are skipped when one is absent.
 */
#include "popups/AdController.h"

#include "app/Loader.h"
#include "boosts/BoostController.h"
#include "colony/TargetController.h"
#include "economy/Converter.h"
#include "economy/GoldController.h"
#include "economy/UIController.h"
#include "hazards/AntEater.h"
#include "platform/Audio.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "popups/Popup.h"
#include "popups/PopupController.h"
#include "popups/RateUs.h"
#include "services/EventTrackController.h"
#include "services/GameServices.h"
#include "state/SaveKeys.h"

namespace ac {

namespace {

constexpr int kRatingPromptFoodCount = 5;
// The trigger id that StartBoostTimer leaves alone.
constexpr int kWorkerBoostTimer = 2;

void HideWaitCanvas() {
    if (UIController::instance)
        UIController::instance->DeactivateWaitCanvas();
}

const char* KindName(PopupType kind) {
    // Without a default case, a compiler can warn when a new kind is missing here; a value outside
    // the enum falls through to "?".
    switch (kind) {
        case PopupType::CONGRATS:
            return "CONGRATS";
        case PopupType::ANT_FORCE:
            return "ANT_FORCE";
        case PopupType::GOLD2X:
            return "GOLD2X";
        case PopupType::SPEED2X:
            return "SPEED2X";
        case PopupType::TRAP:
            return "TRAP";
        case PopupType::WELCOME:
            return "WELCOME";
        case PopupType::VIP:
            return "VIP";
    }
    return "?";
}

}  // namespace

AdMediationService* AdController::Service() {
    return GameServices::Current().ads;
}

// A duplicate returns before touching the service, so only the surviving instance starts it and
// receives its reports.
void AdController::Start() {
    if (IsDuplicate())
        return;
    const AdSettings settings = AdSettings::Load(settingsPath);
    const AdIdentifierSet& ids = settings.Identifiers(isTest);
    config.androidAppId = ids.androidAppId;
    config.iosAppId = ids.iosAppId;
    config.androidRewardedZoneId = ids.androidRewardedZoneId;
    config.iosRewardedZoneId = ids.iosRewardedZoneId;
    const bool agreed = gameObject().engine().prefs().GetInt(SaveKeys::PolicyAgree, 0) != 0;
    // The service gets consent as text: "1" if the saved flag is non-zero, "0" if it is zero or
    // was never saved.
    config.userConsent = agreed ? "1" : "0";

    AdMediationService* ads = Service();
    if (!ads) {
        Debug::Log("AdController: no ad mediation service; rewarded offers stay unavailable");
        return;
    }
    ads->Start(config);
    // The service may report after this component is gone (the engine shutting down); the
    // callbacks check first.
    const LifeToken life = this->life();
    ads->SetCallbacks(AdMediationCallbacks{
        [this, life](const std::string& network, double ecpm) {
            if (life->alive)
                OnVideoReady(network, ecpm);
        },
        [this, life](const std::string& error) {
            if (life->alive)
                OnVideoFail(error);
        },
        [this, life](const std::string& status) {
            if (life->alive)
                privacyConsentRequired(status);
        },
    });
    // Comes last, so that the callbacks are in place before this load can report.
    LoadRewardedVideo();
}

// Asks only while no video is held, so calling it again with one loaded does nothing.
void AdController::LoadRewardedVideo() {
    AdMediationService* ads = Service();
    if (!ads || ads->IsRewardedVideoLoaded())
        return;
    Debug::Log("AdController: loading a rewarded video");
    ads->LoadRewardedVideo();
}

bool AdController::IsRewardedVideoReady() const {
    AdMediationService* ads = Service();
    return ads && ads->IsRewardedVideoLoaded();
}

void AdController::OnVideoReady(const std::string& networkName, double ecpm) {
    Debug::Log("AdController: rewarded video ready from ", networkName, " (ecpm ", ecpm, ")");
    // The report alone is not enough: the service is asked again, and if it holds no video the
    // wait ends without enabling a button.
    if (!IsRewardedVideoReady()) {
        HideWaitCanvas();
        return;
    }
    if (PopupController::instance) {
        // The button is that of the kind current when the report arrives, which may differ from
        // the kind when loading began.
        PopupController::instance->ActivateButtonInteractable(currentPopUpType);
    }
}

void AdController::OnVideoFail(const std::string& errorMessage) {
    Debug::Log("AdController: rewarded video failed: ", errorMessage);
    HideWaitCanvas();
}

// A missing popup manager counts as a clear gate. An offer taken this way sends no reward event,
// and whether a video is loaded is not checked here.
void AdController::ShowRewardedVideo() {
    const PopupController* popups = PopupController::instance;
    if (!popups || !popups->isGuidenceComplete) {
        Debug::Log("AdController: offer ", KindName(currentPopUpType), " not granted (gate clear)");
        return;
    }
    GiveReward(false);
}

void AdController::OnVideoComplete() {
    GiveReward(true);
}

// The kind is copied first, so every step works on the same offer even if one of them leads to
// currentPopUpType being changed. Time, sound and the wait canvas are restored last and for every
// kind, including when a controller was missing and a step did nothing.
void AdController::GiveReward(bool sendEvent) {
    const PopupType kind = currentPopUpType;
    Debug::Log("AdController: granting ", KindName(kind));
    StartBoostTimer(kind);
    Grant(kind);
    if (sendEvent)
        SendRewardEvent(kind);
    if (kind == PopupType::CONGRATS)
        OfferRating();
    // The world panel freezes time and sound while it is open; a reward always resumes the game.
    Time::SetTimeScale(1.f);
    AudioListener::SetVolume(1.f);
    HideWaitCanvas();
}

// Which timer runs comes from the popup's own triggerTimeId, not from the kind, so a kind without
// a popup starts none.
void AdController::StartBoostTimer(PopupType kind) {
    if (!PopupController::instance || !BoostController::instance)
        return;
    const Popup* popup = PopupController::instance->GetPopupByType(kind);
    // The ant-force indicator shows the troop's size, which the roster draws when it sends the
    // troop and shows itself, so the label and the troop always agree.
    if (popup && popup->triggerTimeId != kWorkerBoostTimer)
        BoostController::instance->TriggerTimer(popup->triggerTimeId, 0);
}

// What the popup promised, apart from its boost's timer.
void AdController::Grant(PopupType kind) {
    switch (kind) {
        case PopupType::CONGRATS:
        case PopupType::WELCOME:
        case PopupType::VIP:
            GrantGold();
            break;
        case PopupType::ANT_FORCE:
            if (TargetController::instance)
                TargetController::instance->AddBoostedAnt();
            break;
        // For these two the timer started by StartBoostTimer is the whole reward.
        case PopupType::GOLD2X:
        case PopupType::SPEED2X:
            break;
        case PopupType::TRAP:
            if (TargetController::instance) {
                // There may be no anteater by the time the offer is taken; then there is nothing
                // to end.
                if (AntEater* eater = TargetController::instance->GetAnteater())
                    eater->TriggerEndAnimation(false);
            }
            break;
    }
}

// The rating prompt comes with the congratulations of one food count.
void AdController::OfferRating() {
    // The match is exact: at a count of 5 the panel opens, at 4 or 6 it does not. A count never
    // saved reads as 0.
    if (gameObject().engine().prefs().GetInt(SaveKeys::TotalAteFood, 0) == kRatingPromptFoodCount &&
        RateUs::instance) {
        RateUs::instance->OpenRateUsPanel();
    }
}

void AdController::GrantGold() {
    // The same float goes to the balance and to the label, so both start from one amount.
    // coinValue is not reset here, so it has to be written before each gold offer, or the previous
    // amount is paid again.
    const float amount = static_cast<float>(coinValue);
    if (GoldController::instance)
        GoldController::instance->IncreaseGold(amount);
    if (UIController::instance) {
        UIController::instance->ShowGoldGainAnimateText(
            "+" + Converter::NumberTextFormatter(amount, "F2") + " <sprite=0>");
    }
}

// Reached only through GiveReward(true). A new kind needs a case here as well as in Grant and
// KindName.
void AdController::SendRewardEvent(PopupType kind) {
    EventTrackController* events = EventTrackController::instance;
    if (!events)
        return;
    switch (kind) {
        case PopupType::CONGRATS:
            events->TrackLevelEndReward();
            break;
        case PopupType::ANT_FORCE:
            events->TrackAntForceReward();
            break;
        case PopupType::GOLD2X:
            events->Trackx2GoldReward();
            break;
        case PopupType::SPEED2X:
            events->Trackx2SpeedReward();
            break;
        case PopupType::TRAP:
            events->TrackTrapReward();
            break;
        case PopupType::WELCOME:
            events->TrackWelcomeGoldx3();
            break;
        case PopupType::VIP:
            events->TrackChestReward();
            break;
    }
}

// Only the exact text "None" records agreement; any other verdict leaves the saved flag as it was.
// The loader is asked to go on whatever the verdict, so the game does not wait for a particular
// answer. Start read the flag before this report, so a change made here is not in the config
// already handed to the service.
void AdController::privacyConsentRequired(const std::string& consentStatus) {
    Debug::Log("AdController: consent verdict ", consentStatus);
    if (consentStatus == "None") {
        gameObject().engine().prefs().SetInt(SaveKeys::PolicyAgree, 1);
    }
    // Without the loader scene there is nothing to load: the verdict is only saved.
    if (Loader::instance)
        Loader::instance->LoadScene();
}

void AdController::OnApplicationPause(bool paused) {
    AdMediationService* ads = Service();
    // The engine may notify a duplicate too, and the service must hear each change once. Before it
    // is initialized it is told nothing.
    if (IsDuplicate() || !ads || !ads->IsInitialized())
        return;
    // Leaving goes pause then stop, returning goes start then resume: the nested order of the
    // Android activity lifecycle.
    if (paused) {
        ads->OnPause();
        ads->OnStop();
    } else {
        ads->OnStart();
        ads->OnResume();
    }
}

// Unlike pausing, this does not ask whether the service finished initializing; it only has to
// exist.
void AdController::OnApplicationQuit() {
    AdMediationService* ads = Service();
    if (!IsDuplicate() && ads)
        ads->OnDestroy();
}

}  // namespace ac
