#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "economy/MathHelper.h"
#include "platform/DateTime.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPrefStore.h"
#include "platform/PrefKey.h"
#include "state/SaveKeys.h"

namespace ac::testing {
namespace {

// A device two hours ahead of UTC, so that the stamp's local form and its decoding both matter.
constexpr int kZone = 120;

DateTime Noon() {
    return *DateTime::FromParts(2026, 12, 24, 12, 0, 0, DateTimeKind::Utc);
}

struct Away {
    const char* name;
    std::optional<double> awaySeconds;  // none: no stamp stored
    int minute;                         // the mode: 0 since the stamp, above 0 for that long
    bool secondWorld;                   // worlds 0 (20 ants) and 1 (10 ants), else world 0 alone
    double expected;
};

class OfflineEarningsTest : public ::testing::TestWithParam<Away> {};

TEST_P(OfflineEarningsTest, PaysTheOwnedWorldsRateForTheTimeAway) {
    const Away& c = GetParam();
    MemoryPrefStore prefs;
    ManualClock clock(Noon(), kZone);
    if (c.secondWorld) {
        prefs.SetInt(PrefKey(SaveKeys::AntCountWorld, 0).view(), 20);
        prefs.SetInt(PrefKey(SaveKeys::IsWorldBuy, 1).view(), 1);
        prefs.SetInt(PrefKey(SaveKeys::AntCountWorld, 1).view(), 10);
    }
    if (c.awaySeconds) {
        prefs.SetString(SaveKeys::QuitTime, DateTime::Now(clock).ToBinaryText());
        clock.AdvanceSeconds(*c.awaySeconds);
    }
    EXPECT_DOUBLE_EQ(MathHelper::GetAFKGold(prefs, clock, c.minute), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OfflineEarningsTest,
    ::testing::Values(Away{"NoStampNoPopup", std::nullopt, 0, true, 0.0},
                      Away{"NoStampHourRate", std::nullopt, 60, true, 0.0},
                      Away{"FiftySeconds", 50.0, 0, false, 0.0},
                      // R = 5, hours = 0.025: 0.125, raised to the minimum.
                      Away{"NinetySeconds", 90.0, 0, false, 10.0},
                      // R = 5 x 20 + 15 x 10 = 250 a minute, counted once an hour.
                      Away{"ThirtyMinutes", 30.0 * 60, 0, true, 125.0},
                      Away{"FiveHoursCountAsTwo", 5.0 * 3600, 0, true, 500.0},
                      Away{"ClockMovedBack", -3600.0, 0, true, 0.0},
                      Away{"HourRate", 0.0, 60, true, 250.0},
                      Away{"HourRateAtLeastTen", 0.0, 60, false, 10.0}),
    [](const ::testing::TestParamInfo<Away>& info) { return std::string(info.param.name); });

TEST(OfflineEarningsStampTest, AStampThatIsNotAReadableTimeGrantsNothing) {
    for (const char* text : {"", "yesterday", "12abc", "-", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        MemoryPrefStore prefs;
        ManualClock clock(Noon(), kZone);
        prefs.SetString(SaveKeys::QuitTime, text);
        EXPECT_DOUBLE_EQ(MathHelper::GetAFKGold(prefs, clock, 0), 0.0);
    }
}

TEST(OfflineEarningsStampTest, FewAntsGetTheMinimumForTheHour) {
    MemoryPrefStore prefs;
    ManualClock clock(Noon(), kZone);
    prefs.SetString(SaveKeys::QuitTime, DateTime::Now(clock).ToBinaryText());
    prefs.SetInt(PrefKey(SaveKeys::AntCountWorld, 0).view(), 40);
    // 5 minutes x 1 ant ever bought is below 10: the minimum, whatever the rate.
    prefs.SetInt(SaveKeys::TotalAnts, 1);
    EXPECT_DOUBLE_EQ(MathHelper::GetAFKGold(prefs, clock, 5), 10.0);
    prefs.SetInt(SaveKeys::TotalAnts, 2);
    EXPECT_DOUBLE_EQ(MathHelper::GetAFKGold(prefs, clock, 6), 200.0 * 0.1f);
}

}  // namespace
}  // namespace ac::testing
