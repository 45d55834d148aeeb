#include <algorithm>
#include <optional>
#include <string>

#include "economy/MathHelper.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/PrefKey.h"
#include "platform/PrefStore.h"
#include "state/SaveKeys.h"

namespace ac {

namespace {

constexpr double kAfkGoldMinimum = 10.0;
constexpr float kAfkHoursCap = 2.f;

}  // namespace

double MathHelper::OwnedWorldsGoldPerMinute(const PrefStore& prefs) {
    double rate = 0.0;
    for (int w = 0; w < WorldCount; ++w) {
        if (w != 0 && prefs.GetInt(PrefKey(SaveKeys::IsWorldBuy, w).view(), 0) != 1)
            continue;
        const int ants = prefs.GetInt(PrefKey(SaveKeys::AntCountWorld, w).view(), 1);
        // Each world's rate in single precision, as its gold is; the sum is wider.
        const float worldRate = CalculateAntGain(w, 1) * static_cast<float>(ants);
        rate += static_cast<double>(worldRate);
    }
    return rate;
}

double MathHelper::GetAFKGold(int Minute) {
    const Engine& engine = Engine::Current();
    return GetAFKGold(engine.prefs(), engine.dateClock(), Minute);
}

double MathHelper::GetAFKGold(const PrefStore& prefs, const Clock& clock, int Minute) {
    if (!prefs.HasKey(SaveKeys::QuitTime))
        return 0.0;
    const DateTime now = DateTime::Now(clock);
    const std::string stamp = prefs.GetString(SaveKeys::QuitTime, "");
    const std::optional<DateTime> then = DateTime::FromBinaryText(stamp, clock);
    const double rate = OwnedWorldsGoldPerMinute(prefs);

    double result = 0.0;
    if (Minute <= 0) {
        // A stamp that cannot be read tells nothing about how long the player was away.
        if (!then) {
            Debug::Log("GetAFKGold: unreadable quit_time \"", stamp, "\"");
            return 0.0;
        }
        const double minutes = now.MinutesSince(*then);
        Debug::Log("GetAFKGold now ", now.ToString(), " then ", then->ToString(), " minutes ",
                   minutes);
        // Also what a clock moved back gives: no time has passed that could be paid for.
        if (!(minutes > 1.0))
            return 0.0;
        const float hours = std::clamp(static_cast<float>(minutes / 60.0), 0.f, kAfkHoursCap);
        result = rate * static_cast<double>(hours);
        Debug::Log("GetAFKGold result ", result);
    } else {
        const int totalAnts = prefs.GetInt(SaveKeys::TotalAnts, 1);
        if (static_cast<long long>(Minute) * totalAnts < 10)
            return kAfkGoldMinimum;
        result = rate * static_cast<double>(static_cast<float>(Minute) / 60.f);
    }
    return std::max(result, kAfkGoldMinimum);
}

}  // namespace ac
