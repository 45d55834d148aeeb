/*
 * Runs a game on a store whose messages the test sets, and checks when the save banner shows and
 * what it says. A lasting problem keeps the banner up until the store stops reporting it, while a
 * notice about opening goes away by itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/GoldController.h"
#include "platform/MemoryPrefStore.h"
#include "state/SaveBanner.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

// A store whose saving fails for as long as the test says.
class FailingStore : public MemoryPrefStore {
public:
    // Read anew at each SaveProblem call, so the test can start and end the failure in the middle
    // of a game.
    std::string problem;
    std::string notice;
    std::string SaveProblem() const override { return problem; }
    // Hands the notice over once and leaves it empty, so asking again cannot bring it back.
    std::string TakeOpenNotice() override { return std::exchange(notice, std::string()); }
};

TEST(SaveBanner, ALastingSaveFailureStaysInTheWindowWhileTheGamePlaysOn) {
    FailingStore store;
    GameHarnessOptions o;
    o.prefs = &store;
    GameHarness h(o);
    ASSERT_NE(SaveBanner::instance, nullptr);
    EXPECT_FALSE(SaveBanner::instance->showing());

    store.problem = "database or disk is full";
    h.StepSeconds(30);
    EXPECT_TRUE(SaveBanner::instance->showing()) << "not only a notice: it stays";
    EXPECT_NE(SaveBanner::instance->shownText().find("not being saved"), std::string::npos);
    EXPECT_NE(SaveBanner::instance->shownText().find("database or disk is full"),
              std::string::npos);
    EXPECT_GT(store.GetFloat("total_gold"), 0.f) << "the colony kept earning meanwhile";

    store.problem.clear();
    // A single frame must be enough for the banner to notice that the problem is gone.
    h.Step();
    EXPECT_FALSE(SaveBanner::instance->showing());
}

TEST(SaveBanner, WhatOpeningFoundIsShownForAFewSeconds) {
    FailingStore store;
    // Set before the harness is built, because the banner must show it before any frame has been
    // stepped.
    store.notice = "Preferences file 'x' is damaged; it was moved to 'y'.";
    GameHarnessOptions o;
    o.prefs = &store;
    GameHarness h(o);
    ASSERT_NE(SaveBanner::instance, nullptr);
    EXPECT_TRUE(SaveBanner::instance->showing());
    EXPECT_NE(SaveBanner::instance->shownText().find("moved to 'y'"), std::string::npos);
    h.StepSeconds(SaveBanner::kNoticeSeconds + 1);
    EXPECT_FALSE(SaveBanner::instance->showing());
}

}  // namespace
}  // namespace ac
