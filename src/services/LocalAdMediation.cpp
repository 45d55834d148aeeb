/*
 * Plays the part of an ad service with timers instead of a network. Start and LoadRewardedVideo
 * put delayed calls on a host object in the current engine; these end in ReportConsent and
 * FinishLoad, which answer through the registered callbacks. The flags loading_ and loaded_ keep
 * it to one load at a time and one loaded video. Start must come before a load, and without a
 * current engine no timer is set and no answer comes.
 */
#include "services/LocalAdMediation.h"

#include <utility>

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "services/AdSettings.h"

namespace ac {

namespace {

// Holds the service's delayed calls; it has no behaviour of its own.
class LocalAdMediationTimers : public Component {};

constexpr const char* kLoadCall = "LocalAdMediation.Load";
constexpr const char* kConsentCall = "LocalAdMediation.Consent";

}  // namespace

LocalAdMediation::Options LocalAdMediation::FromSettings(const AdSettings& settings) {
    return Options{settings.consentStatus, settings.loadDelaySeconds};
}

LocalAdMediation::LocalAdMediation(Options options) : options_(std::move(options)) {}

// The flag covers a timer that still fires after this point: it sees that the service is gone and
// does not touch it.
LocalAdMediation::~LocalAdMediation() {
    *alive_ = false;
    if (Component* host = host_.get())
        host->gameObject().engine().Destroy(host->gameObject());
}

// Returns the object that carries the timers, making a new one when there is none or when the old
// one belongs to another engine.
Component* LocalAdMediation::Host() {
    Component* host = host_.get();
    if (host && &host->gameObject().engine() == &Engine::Current())
        return host;
    // First use, or the engine the timers lived in has gone: whatever was pending went with it.
    loading_ = false;
    Engine& engine = Engine::Current();
    GameObject& object = engine.CreateObject("LocalAdMediation");
    engine.DontDestroyOnLoad(object);
    host = &object.AddComponent<LocalAdMediationTimers>();
    host_ = WeakRef<Component>(host);
    return host;
}

void LocalAdMediation::Start(const AdStartConfig& config) {
    config_ = config;
    initialized_ = true;
    Debug::Log("Ad mediation started: app ", config.androidAppId, ", zone ",
               config.androidRewardedZoneId, ", consent ", config.userConsent);
    if (!Engine::HasCurrent())
        return;
    // The verdict comes back later, as a real service's would, so that the caller has registered
    // its callbacks by then.
    std::weak_ptr<bool> alive = alive_;
    Host()->Invoke(kConsentCall, 0.f, [this, alive] {
        if (auto a = alive.lock(); a && *a)
            ReportConsent();
    });
}

void LocalAdMediation::SetCallbacks(AdMediationCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
}

void LocalAdMediation::ReportConsent() {
    Debug::Log("Ad mediation consent verdict: ", options_.consentStatus);
    // The callback is looked up when the timer fires, so one registered after Start still gets the
    // verdict.
    if (callbacks_.onConsentVerdict)
        callbacks_.onConsentVerdict(options_.consentStatus);
}

void LocalAdMediation::LoadRewardedVideo() {
    if (!initialized_) {
        Debug::Log("Ad mediation: load asked before start; ignored");
        return;
    }
    if (!Engine::HasCurrent())
        return;
    // Fetched before the flags are tested, because Host clears loading_ when it has to make a new
    // object. Otherwise a load lost with an old engine would block later ones.
    Component* host = Host();
    if (loaded_ || loading_)
        return;
    loading_ = true;
    Debug::Log("Ad mediation: loading a rewarded video");
    std::weak_ptr<bool> alive = alive_;
    host->Invoke(kLoadCall, static_cast<float>(options_.loadDelaySeconds), [this, alive] {
        if (auto a = alive.lock(); a && *a)
            FinishLoad();
    });
}

// The network is looked at when the delay ends, not when the load was asked for: with a delay of 3
// seconds, a request made offline succeeds if the connection is back by then.
void LocalAdMediation::FinishLoad() {
    // Cleared before the callbacks run, so that onVideoFail may ask for another load at once.
    loading_ = false;
    if (Application::internetReachability() == NetworkReachability::NotReachable) {
        Debug::Log("Ad mediation: rewarded video failed: ", kNoNetworkError);
        if (callbacks_.onVideoFail)
            callbacks_.onVideoFail(kNoNetworkError);
        return;
    }
    loaded_ = true;
    Debug::Log("Ad mediation: rewarded video loaded");
    if (callbacks_.onVideoReady)
        callbacks_.onVideoReady(kNetworkName, 0.0);
}

void LocalAdMediation::OnPause() {
    paused_ = true;
}
void LocalAdMediation::OnStop() {}
void LocalAdMediation::OnStart() {}
void LocalAdMediation::OnResume() {
    paused_ = false;
}

void LocalAdMediation::OnDestroy() {
    initialized_ = false;
    // The cancelled timer would have cleared this; left set, it would block loads after the next
    // Start. A video already loaded stays loaded.
    loading_ = false;
    if (Component* host = host_.get())
        host->CancelInvoke();
}

}  // namespace ac
