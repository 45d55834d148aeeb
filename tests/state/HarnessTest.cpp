/*
 * Checks the harness that the other state tests stand on: pressing buttons by name, moving time,
 * and starting a game on a given store. PressButton both returns false and reports a test failure
 * when a press is refused, so the refusals here are wrapped in EXPECT_NONFATAL_FAILURE.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/UIWidgets.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

TEST(HarnessButtons, PressRunsListenersAndRefusesButtonsAPlayerCannotPress) {
    GameHarness h;
    Engine& e = h.engine();
    int clicks = 0;
    // All the buttons share one counter, so clicks still being 1 at the end proves that no refused
    // press reached a listener.
    auto addButton = [&](const char* name) -> Button& {
        Button& b = e.CreateObject(name).AddComponent<Button>();
        b.AddListener([&clicks] { ++clicks; });
        return b;
    };
    addButton("Ready");
    addButton("Locked").interactable = false;
    addButton("Hidden").gameObject().SetActive(false);

    EXPECT_TRUE(h.PressButton("Ready"));
    EXPECT_EQ(clicks, 1);

    // Starts as true, so the first refusal has to assign false to pass.
    bool pressed = true;
    EXPECT_NONFATAL_FAILURE(pressed = h.PressButton("Locked"), "\"Locked\": the button is not");
    EXPECT_FALSE(pressed);
    EXPECT_NONFATAL_FAILURE(pressed = h.PressButton("Hidden"),
                            "\"Hidden\": the button is inactive");
    EXPECT_FALSE(pressed);
    EXPECT_NONFATAL_FAILURE(pressed = h.PressButton("Nowhere"), "no object of that name");
    EXPECT_FALSE(pressed);
    EXPECT_EQ(clicks, 1);

    EXPECT_EQ(h.QueryButton("Locked"), GameHarness::ButtonState::NotInteractable);
    EXPECT_EQ(h.QueryButton("Ready"), GameHarness::ButtonState::Ready);
}

TEST(HarnessButtons, AnActiveButtonIsPreferredOverAHiddenOneOfTheSameName) {
    GameHarness h;
    Engine& e = h.engine();
    int hidden = 0, shown = 0;
    Button& a = e.CreateObject("Collect").AddComponent<Button>();
    a.AddListener([&] { ++hidden; });
    // The hidden button is created first, so a lookup that simply took the first object of that
    // name would pick the wrong one.
    a.gameObject().SetActive(false);
    e.CreateObject("Collect").AddComponent<Button>().AddListener([&] { ++shown; });
    EXPECT_TRUE(h.PressButton("Collect"));
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(shown, 1);
}

TEST(HarnessTime, FramesMoveTheWallClockAndTheFrameClockTogether) {
    GameHarness h;
    const DateTime before = DateTime::UtcNow(h.clock());
    const double gameBefore = h.engine().clock().time;
    // Sixty seconds of frames must show as 1.0 minute on the wall clock and 60.0 seconds on the
    // frame clock.
    h.StepSeconds(60);
    EXPECT_NEAR(DateTime::UtcNow(h.clock()).MinutesSince(before), 1.0, 1e-6);
    EXPECT_NEAR(h.engine().clock().time - gameBefore, 60.0, 1e-3);

    h.AdvanceClock(3600);  // an absence: no frame runs
    // The 60 seconds played and the 3600 skipped make 61 minutes, while the frame clock stays at
    // 60.
    EXPECT_NEAR(DateTime::UtcNow(h.clock()).MinutesSince(before), 61.0, 1e-6);
    EXPECT_NEAR(h.engine().clock().time - gameBefore, 60.0, 1e-3);
}

TEST(HarnessSetUp, UsesTheGivenStoreAndLoadsTheGameScene) {
    MemoryPrefStore store;
    // With this flag already stored, quitting must not send the event counted below.
    store.SetInt(SaveKeys::IsQuitFoodTracked, 1);
    GameHarnessOptions o;
    o.prefs = &store;
    GameHarness h(o);
    EXPECT_EQ(&h.prefs(), &store);
    EXPECT_EQ(h.engine().scenes().activeSceneIndex(), 2);
    EXPECT_NE(h.Find("GameController"), nullptr);
    h.Quit();
    EXPECT_EQ(h.analytics().Count("TRACK_APP_CLOSED"), 0) << "the store's flag was read";
}

}  // namespace
}  // namespace ac
