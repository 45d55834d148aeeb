/*
 * Runs the game's frame-level behaviour in a GameHarness: what pausing, resuming and quitting save
 * or report, and how the ground colours and sound cues act. Time comes from the harness's manual
 * clock and zone offset, so saved moments can be compared exactly. Tests that span several runs,
 * or start from a particular save, hand the harness a MemoryPrefStore of their own, which has to
 * outlive it. Results are read from the store, the captured log, the recorded events and the sound
 * backend.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/FrameScene.h"
#include "platform/DateTime.h"
#include "platform/Debug.h"
#include "platform/Renderer.h"
#include "platform/SoundSynth.h"
#include "popups/PopupController.h"
#include "services/AnalyticsService.h"
#include "state/AudioController.h"
#include "state/GameController.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

// FromParts returns an optional that is dereferenced unchecked, so the parts must form a real
// date.
DateTime Utc(int y, int mo, int d, int h, int mi = 0, int s = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

GameHarnessOptions At(DateTime utcNow, int offsetMinutes) {
    GameHarnessOptions o;
    o.utcNow = utcNow;
    o.zoneOffsetMinutes = offsetMinutes;
    return o;
}

// The saved pause moment as the store holds it.
std::int64_t SavedQuitTime(GameHarness& h) {
    // A missing key gives an empty text, which does not parse; the expectation then fails and 0 is
    // returned, so the caller goes on instead of crashing.
    const std::string text = h.prefs().GetString(SaveKeys::QuitTime, "");
    auto value = DateTime::ParseBinaryText(text);
    EXPECT_TRUE(value.has_value()) << "quit_time is not a 64-bit decimal: \"" << text << "\"";
    return value.value_or(0);
}

// The saved 64-bit number keeps the ticks in its low 62 bits and the kind of time in the top two.
// This mask selects the ticks.
constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;

TEST(FramePause, QuitTimeHoldsUtcTicksWithLocalKindAndReadsBackAsLocalTime) {
    struct Case {
        int offsetMinutes;
        DateTime utc;  // the instant of the pause
        int localDay, localHour, localMinute;
    };
    // The offset is added to UTC to get the local time: 02:30 less 300 minutes is 21:30 on the
    // 16th, and 20:00 plus 330 minutes is 01:30 on 1 January. Both cases cross a day, so a wrong
    // sign or a forgotten date change shows.
    const Case cases[] = {
        {180, Utc(2024, 5, 17, 9, 0), 17, 12, 0},     // 12:00 local in UTC+3
        {-300, Utc(2024, 5, 17, 2, 30), 16, 21, 30},  // the evening before in UTC-5
        {0, Utc(2024, 5, 17, 23, 59), 17, 23, 59},
        {330, Utc(2024, 12, 31, 20, 0), 1, 1, 30},  // a new year in UTC+5:30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsetMinutes);
        GameHarness h(At(c.utc, c.offsetMinutes));
        h.clock().SetUtcNow(c.utc);  // the frames of the scene start moved it on
        h.Pause();

        const std::int64_t saved = SavedQuitTime(h);
        EXPECT_LT(saved, 0) << "a local moment is negative in decimal";
        const auto bits = static_cast<std::uint64_t>(saved);
        // The top two bits are binary 10, which is 2. The highest bit is the sign bit of a signed
        // number, which is why the decimal text is negative.
        EXPECT_EQ(bits >> 62, 2u) << "kind bits say local";
        // The ticks stay in UTC although the kind says local, so the saved instant does not depend
        // on the zone.
        EXPECT_EQ(static_cast<std::int64_t>(bits & kTickMask), c.utc.Ticks());

        // The clock is passed in because it supplies the zone offset that turns the UTC ticks back
        // into local time.
        auto back = DateTime::FromBinaryText(h.prefs().GetString(SaveKeys::QuitTime), h.clock());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->Kind(), DateTimeKind::Local);
        EXPECT_EQ(back->Day(), c.localDay);
        EXPECT_EQ(back->Hour(), c.localHour);
        EXPECT_EQ(back->Minute(), c.localMinute);
        EXPECT_TRUE(Debug::Contains("TESTT Paused Game"));
    }
}

TEST(FramePause, SecondPauseWritesTheLaterMoment) {
    GameHarness h(At(Utc(2024, 5, 17, 9, 0), 180));
    h.Pause();
    const std::int64_t first = SavedQuitTime(h);
    h.Resume();
    EXPECT_TRUE(Debug::Contains("TESTT Unpaused Game"));
    h.StepSeconds(90);
    h.Pause();
    const std::int64_t second = SavedQuitTime(h);

    const auto ticks = [](std::int64_t v) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(v) & kTickMask);
    };
    // The difference must be exactly 90 seconds of ticks, so the frames stepped may not lose or
    // add time, and pausing and resuming may not move the clock.
    EXPECT_EQ(ticks(second) - ticks(first), 90 * DateTime::TicksPerSecond);
}

TEST(FramePause, ResumingAMinuteAfterPausingOpensNoWelcomePopup) {
    GameHarness h;
    ASSERT_NE(PopupController::instance, nullptr);
    // -1 stands for no popup opened yet. Checking it before the pause makes the same value at the
    // end mean that resuming opened nothing.
    ASSERT_EQ(PopupController::instance->lastPopup, -1);
    h.Pause();
    h.AdvanceClock(60);
    h.Resume();
    // One more frame gives anything that resuming scheduled a chance to open.
    h.Step();
    EXPECT_EQ(PopupController::instance->lastPopup, -1);
    EXPECT_TRUE(Debug::Contains("TESTT Unpaused Game"));
}

TEST(FrameScene, AFreshInstallWritesNoKeyUntilTheAppIsPaused) {
    MemoryPrefStore store;
    GameHarnessOptions o;
    o.prefs = &store;
    o.buttonLessonsDone = false;
    GameHarness h(o);
    h.StepSeconds(5);
    std::string written;
    // The key names are gathered just for the failure message, so it tells which ones were
    // written.
    for (const auto& [key, value] : store.values())
        written += key + " ";
    EXPECT_TRUE(store.values().empty()) << "written at scene start: " << written;

    // The pause proves that the game really writes to this store; otherwise the empty check above
    // would pass with an unconnected one.
    h.Pause();
    EXPECT_TRUE(store.HasKey(SaveKeys::QuitTime));
}

TEST(FrameQuit, AppClosedEventIsSentOnTheFirstCloseOfAnInstallOnly) {
    struct Case {
        const char* what;
        int totalAteFood;  // -1: key missing
        int tracked;       // -1: key missing
        bool sent;
        const char* level;
    };
    const Case cases[] = {
        {"fresh install", -1, -1, true, "0"},
        {"first close after some foods", 7, -1, true, "7"},
        {"flag written as 0", 3, 0, true, "3"},
        {"already reported", 7, 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPrefStore store;
        // A negative number leaves the key out, so a missing key and a stored 0 remain separate
        // cases.
        if (c.totalAteFood >= 0)
            store.SetInt(SaveKeys::TotalAteFood, c.totalAteFood);
        if (c.tracked >= 0)
            store.SetInt(SaveKeys::IsQuitFoodTracked, c.tracked);
        GameHarnessOptions o;
        o.prefs = &store;
        GameHarness h(o);
        h.Quit();

        EXPECT_EQ(h.analytics().Count("TRACK_APP_CLOSED"), c.sent ? 1 : 0);
        if (c.sent) {
            const auto* e = h.analytics().Last("TRACK_APP_CLOSED");
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->service, EventService::Attribution);
            // The level is the eaten-food total sent as text, and a missing total counts as "0".
            EXPECT_EQ(e->Param("Level"), c.level);
        }
        // The flag ends as 1 in all four cases, including the one where nothing was sent.
        EXPECT_EQ(store.GetInt(SaveKeys::IsQuitFoodTracked, 0), 1);
    }
}

TEST(FrameQuit, LaterRunsOfTheSameInstallSendNothing) {
    MemoryPrefStore store;
    GameHarnessOptions o;
    o.prefs = &store;
    {
        // The scope ends the first run before the second starts, and the store declared outside
        // carries the flag across.
        GameHarness first(o);
        first.Quit();
        EXPECT_EQ(first.analytics().Count("TRACK_APP_CLOSED"), 1);
    }
    // A changed food total must not bring the event back; the flag alone decides.
    store.SetInt(SaveKeys::TotalAteFood, 12);
    GameHarness second(o);
    second.Quit();
    second.Quit();  // a second quit of one run is not a second close
    EXPECT_EQ(second.analytics().Count("TRACK_APP_CLOSED"), 0);
}

TEST(FrameGround, SetGroundColoursTheMaterialsInOrder) {
    GameHarness h;
    ASSERT_NE(GameController::Instance, nullptr);
    Renderer* r = GameController::Instance->ground->GetComponent<Renderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->materials.size(), kGroundMaterialCount);
    // Remembered before any change, to show that a list of two colours leaves the third material
    // as it was.
    const Color untouched = r->materials[2].color;

    const Color red{1.f, 0.f, 0.f}, green{0.f, 1.f, 0.f}, blue{0.f, 0.f, 1.f};
    GameController::Instance->SetGround({red, green});
    EXPECT_EQ(r->materials[0].color, red);
    EXPECT_EQ(r->materials[1].color, green);
    EXPECT_EQ(r->materials[2].color, untouched);

    // More colours than materials: the ones that fit are used, the rest dropped.
    GameController::Instance->SetGround({blue, blue, blue, red, red});
    ASSERT_EQ(r->materials.size(), kGroundMaterialCount);
    // Five colours are offered and the first three are blue, so a red one here would mean that the
    // surplus wrapped round or was taken from the wrong end.
    for (const Material& m : r->materials)
        EXPECT_EQ(m.color, blue);
}

TEST(FrameAudio, EachCuePlaysItsOwnClipOnceAndCuesOverlap) {
    GameHarness h;
    AudioController* audio = AudioController::instance;
    ASSERT_NE(audio, nullptr);
    // Sounds started while the scene was loading would otherwise spoil the exact total below.
    h.backend().ClearRecords();

    audio->PlayTrapSound();
    audio->PlayTrapSound();  // the second does not cut the first
    audio->PlayAntEaterRoarSound();
    audio->PlayAntEaterEatSound();

    EXPECT_EQ(h.backend().playCount(audio->trapSound->name), 2);
    EXPECT_EQ(h.backend().playCount(audio->antEaterRoarSound->name), 1);
    EXPECT_EQ(h.backend().playCount(audio->antEaterEatSound->name), 1);
    // Two traps, one roar and one eating sound make four, so no cue started a further sound.
    EXPECT_EQ(h.backend().sounds().size(), 4u);
    // Plays are counted by clip name, so cues sharing a name would be counted together.
    EXPECT_NE(audio->trapSound->name, audio->antEaterRoarSound->name);
    EXPECT_NE(audio->antEaterRoarSound->name, audio->antEaterEatSound->name);
}

}  // namespace
}  // namespace ac
