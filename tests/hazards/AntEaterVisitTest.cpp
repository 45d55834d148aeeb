// A visit of the ant eater always ends, so the colony goes back to work.
#include <gtest/gtest.h>

#include "colony/TargetController.h"
#include "popups/PopupController.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

struct VisitCase {
    const char* name;
    bool trapLessonDone;
};

TEST(AntEaterVisit, EveryVisitEndsAndTheColonyEarnsAgain) {
    for (VisitCase c : {VisitCase{"before the trap lesson", false}, VisitCase{"after it", true}}) {
        SCOPED_TRACE(c.name);
        MemoryPrefStore prefs;
        prefs.SetInt("AntCount_World_0", 4);
        prefs.SetInt("game_level", 5);
        prefs.SetInt("ate_food_w0", 2);  // the largest first-world food: it lasts the visit
        if (c.trapLessonDone)
            prefs.SetInt("complate_guidance_trap", 1);
        GameHarnessOptions o;
        o.prefs = &prefs;
        GameHarness h(o);
        TargetController& tc = *TargetController::instance;
        ASSERT_TRUE(h.StepUntil([&] { return tc.AntEater->activeSelf(); }, 130 * 60))
            << "the first visit comes after the spawn period";
        ASSERT_TRUE(
            h.StepUntil([&] { return tc.waitingAntCount >= int(tc.AntList.size()); }, 60 * 60))
            << "every ant comes home and waits";
        if (c.trapLessonDone) {
            // The trap popup offers the choice; refusing ends the visit once every ant waits.
            ASSERT_TRUE(h.StepUntil([] { return PopupController::instance->lastPopup == 5; }, 60));
            ASSERT_TRUE(h.PressButton("TrapCloseButton"));
        }
        ASSERT_TRUE(h.StepUntil([&] { return !tc.AntEater->activeSelf(); }, 10 * 60));
        EXPECT_FALSE(tc.isAntEaterActive);
        const float gold = h.prefs().GetFloat("total_gold", 0.f);
        EXPECT_TRUE(
            h.StepUntil([&] { return h.prefs().GetFloat("total_gold", 0.f) > gold; }, 60 * 60))
            << "the ants are back at work";
    }
}

}  // namespace
}  // namespace ac
