/*
 * Stores tutorial flags, starts a whole game on them through GameHarness and checks what the
 * guidance singletons then report. The store is filled before the harness is built, so the flags
 * are already there when the game starts.
 */
#include <gtest/gtest.h>

#include "support/GameHarness.h"
#include "tutorial/GuidanceData.h"
#include "tutorial/GuidanceListController.h"

namespace ac {
namespace {

TEST(StateGuidanceFlags, AStepCountsAsDoneOnlyWhenItsKeyHoldsOne) {
    struct Case {
        const char* what;
        // False leaves the key out of the store altogether; value is then unused.
        bool written;
        int value;
        bool done;
    };
    const Case cases[] = {{"missing", false, 0, false},
                          {"0", true, 0, false},
                          {"1", true, 1, true},
                          {"2", true, 2, false},
                          {"-1", true, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPrefStore store;
        if (c.written)
            store.SetInt("IS_TAP_GUIDENCE_COMPLETED", c.value);
        // Written in every case while the worker key is left out, so the three getters must each
        // answer from their own key.
        store.SetInt("IS_SPEED_GUIDENCE_COMPLETED", 1);
        GameHarnessOptions o;
        o.prefs = &store;
        o.buttonLessonsDone = false;
        GameHarness h(o);
        GuidanceData* g = GuidanceData::Instance;
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetTapGuidanceValue(), c.done);
        EXPECT_TRUE(g->GetSpeedGuidanceValue());
        EXPECT_FALSE(g->GetWorkerGuidanceValue());
    }
}

TEST(StateGuidanceFlags, ANewPlayerWithNothingAffordableMeetsNoStep) {
    GameHarnessOptions o;
    o.buttonLessonsDone = false;
    GameHarness h(o);
    ASSERT_NE(GuidanceListController::Instance, nullptr);
    h.StepSeconds(2);
    EXPECT_EQ(GuidanceListController::Instance->currentAction, nullptr);
}

}  // namespace
}  // namespace ac
