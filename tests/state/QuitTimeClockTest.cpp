// The moment the game is left, as the device's clock gives it: a clock moved back, one far
// ahead, one beyond what the library's clock holds, and a stored moment that is not one.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/DateTime.h"
#include "platform/MemoryPrefStore.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

// Noon UTC on the given day. The optional is dereferenced unchecked, so the arguments must name a
// date that exists.
DateTime Utc(int year, int month = 6, int day = 1) {
    return *DateTime::FromParts(year, month, day, 12, 0, 0, DateTimeKind::Utc);
}

// One game goes through all the moments in turn, so each pause has to replace what the last one
// stored even when the clock has gone back, as from 2026 to 1999.
TEST(QuitTimeClock, EachPauseStoresTheClocksMomentWhereverTheClockStands) {
    struct Case {
        const char* what;
        DateTime now;
        int year;
    };
    const Case cases[] = {
        {"today", Utc(2026), 2026},
        {"moved back before the last pause", Utc(1999), 1999},
        {"far ahead", Utc(2300), 2300},
        {"the last year a moment holds", Utc(9999, 12, 31), 9999},
        {"long before the library's clock starts", Utc(1600), 1600},
    };
    MemoryPrefStore prefs;
    GameHarnessOptions o;
    o.prefs = &prefs;
    GameHarness h(o);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.clock().SetUtcNow(c.now);
        h.Pause();
        const std::string stored = prefs.GetString(SaveKeys::QuitTime);
        const std::optional<DateTime> back = DateTime::FromBinaryText(stored, h.clock());
        ASSERT_TRUE(back) << stored;
        EXPECT_EQ(back->ToUniversalTime().Year(), c.year);
        // The year makes a failure easy to read; the ticks demand the exact moment, with nothing
        // rounded on the way through text.
        EXPECT_EQ(back->ToUniversalTime().Ticks(), c.now.Ticks());
        // Ten frames run under the odd clock before the next case moves it.
        h.Resume();
        h.Step(10);
    }
}

TEST(QuitTimeClock, AStoredMomentThatIsNotANumberIsNoMomentAndThePlayGoesOn) {
    // Among these are digits followed by letters, a sign without digits, a leading space, and a
    // number of 20 digits where a signed 64-bit integer holds at most 19.
    for (const char* text : {"", "yesterday", "12abc", "99999999999999999999", "-", " 5"}) {
        SCOPED_TRACE(text);
        MemoryPrefStore prefs;
        prefs.SetString(SaveKeys::QuitTime, text);
        GameHarnessOptions o;
        o.prefs = &prefs;
        GameHarness h(o);
        EXPECT_FALSE(DateTime::FromBinaryText(text, h.clock()));
        h.Pause();
        h.Resume();
        h.StepSeconds(2);
        EXPECT_TRUE(DateTime::FromBinaryText(prefs.GetString(SaveKeys::QuitTime), h.clock()))
            << "the next pause stores a sound moment over it";
    }
}

}  // namespace
}  // namespace ac
