/*
 * Decides whether the network is there by pinging and keeps the answer as a flag. A round lives in
 * the ping slots: InternetCheck fills them and stamps the start time, and Update reads them and
 * empties them once it has a verdict. Available and Unavailable then set the flag, whose change
 * from false to true triggers a video request.
 */
#include "services/InternetChecker.h"

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "services/GameServices.h"
#include "services/ServiceSettings.h"

namespace ac {

InternetChecker::InternetChecker() : pingAddresses(ServiceSettings::Current().pingAddresses) {}

void InternetChecker::Start() {
    for (auto& slot : pings)
        slot.reset();
    InvokeRepeating("InternetCheck", 0.f, kCheckPeriod, [this] { InternetCheck(); });
}

void InternetChecker::InternetCheck() {
    // A loaded video ends the check here, so no new round starts and the flag keeps its last
    // verdict.
    if (isRewardedVideoReady && isRewardedVideoReady())
        return;
    if (Application::internetReachability() == NetworkReachability::NotReachable) {
        Unavailable();
        return;
    }
    PingService* service = GameServices::Current().pings;
    if (!service)
        return;
    for (size_t i = 0; i < pings.size(); ++i)
        pings[i] = service->StartPing(pingAddresses[i]);
    pingStartTime = static_cast<float>(Time::time());
}

void InternetChecker::Update() {
    for (const auto& slot : pings) {
        // An empty slot means no round is under way.
        if (!slot)
            return;
    }
    bool allDone = true;
    for (const auto& slot : pings)
        allDone = allDone && slot->isDone();
    if (allDone) {
        Available();
    } else if (static_cast<float>(Time::time()) - pingStartTime < kPingTimeout) {
        return;
    } else {
        Unavailable();
    }
    for (auto& slot : pings)
        slot.reset();
}

void InternetChecker::Unavailable() {
    Debug::Log("InternetChecker: no internet connection");
    internetConnectBool = false;
}

void InternetChecker::Available() {
    Debug::Log("InternetChecker: internet connection available");
    if (!internetConnectBool && loadRewardedVideo)
        loadRewardedVideo();
    internetConnectBool = true;
}

}  // namespace ac
