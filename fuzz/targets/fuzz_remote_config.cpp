// Any bytes as the server's answer to a remote configuration fetch, through the service the game
// uses: a body that is not a JSON object fails the fetch and changes nothing; an object becomes
// the active values, and each of the seven keys the game reads comes back as a bool or a 64-bit
// whole number exactly when the document holds one. An input that starts with "429 " is a
// throttling answer whose first line is its Retry-After header: the end time never lies before
// the answer.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/MainThread.h"
#include "platform/ManualClock.h"
#include "services/HttpRemoteConfig.h"

namespace {

void Check(bool sound) {
    if (!sound)
        std::abort();
}

constexpr const char* kBoolKeys[] = {"Rewarded_Ads_Enabled", "Interstitial_Ads_Enabled",
                                     "Banner_Ads_Enabled", "Animals_Enabled"};
constexpr const char* kLongKeys[] = {"Anteater_Spawn_Duration", "Anteater_Spawn_Level",
                                     "Show_Interstitial_Level"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    int status = 200;
    std::string retryAfter;
    if (body.rfind("429 ", 0) == 0) {
        status = 429;
        const std::size_t end = body.find('\n');
        retryAfter = body.substr(4, end == std::string::npos ? std::string::npos : end - 4);
        body = end == std::string::npos ? std::string() : body.substr(end + 1);
    }

    const ac::ManualClock clock;
    ac::HttpRemoteConfig service("http://127.0.0.1:9/remote.json", 1.0, clock);
    service.SetDefaults(
        {{"Anteater_Spawn_Duration", std::int64_t{120}}, {"Animals_Enabled", false}});
    std::optional<ac::FetchTaskOutcome> outcome;
    service.Receive(status, body, retryAfter, [&](ac::FetchTaskOutcome o) { outcome = o; });
    ac::MainThread::RunPosted();
    Check(outcome.has_value());

    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    const bool usable = status == 200 && !doc.is_discarded() && doc.is_object();
    Check((*outcome == ac::FetchTaskOutcome::Completed) == usable);
    if (status == 429) {
        Check(service.Info().lastFetchFailureReason == ac::FetchFailureReason::Throttled);
        Check(service.Info().throttledEndTime.TicksSince(clock.UtcNow()) >= 0);
    }
    const bool changed = service.Activate();
    Check(changed == (usable && doc != nlohmann::json::object()));

    for (const char* key : kBoolKeys) {
        const std::optional<bool> v = service.GetBool(key);
        if (usable && doc.contains(key) && doc[key].is_boolean())
            Check(v == doc[key].get<bool>());
    }
    for (const char* key : kLongKeys) {
        const std::optional<std::int64_t> v = service.GetLong(key);
        if (usable && doc.contains(key) && doc[key].is_number_integer() &&
            !doc[key].is_number_unsigned())
            Check(v == doc[key].get<std::int64_t>());
        if (!usable || !doc.contains(key))
            Check(std::string(key) != "Anteater_Spawn_Duration" || v == 120);
    }
    return 0;
}
