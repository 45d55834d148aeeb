/*
 * Plays the ant eater's lesson from its arrival to its end and checks the trap stock along the
 * way. The first button gives a free trap and swaps in the second screen, whose trap button spends
 * it and stores the completion key. Both screens refuse their action while the text is being
 * typed, so each half first tries too early and then waits for the text.
 */
#include "tutorial/TutorialFixture.h"

namespace ac::testing {
namespace {

class TrapLessonTest : public TutorialTest {};

// Starts with 2 traps, so the stock goes 2, 3, 2. An empty stock would not show whether the
// player's own traps survive.
TEST_F(TrapLessonTest, ItGivesItsFreeTrapAndSpendsItLeavingTheStockAsItWas) {
    Boot([](PrefStore& p) {
        MarkButtonLessonsDone(p);
        p.SetInt("TrapCount_World_0", 2);
    });
    TargetController& colony = *TargetController::instance;
    ASSERT_NE(colony.AntEater, nullptr);
    // Stock and level are read before the lesson, so the later checks compare with these and not
    // with fixed numbers.
    const int stock = colony.TrapCount();
    const int level = colony.TrapLevel();
    // The ant eater's first visit: its arrival opens the lesson.
    colony.AntEater->SetActive(true);
    ASSERT_TRUE(h().StepUntil([this] { return IsShown("GuidanceCanvas"); }, 5 * 60));
    EXPECT_TRUE(guide().isGuidenceActive);
    EXPECT_FALSE(IsShown("BottomButtonsArea"));
    EXPECT_FALSE(IsShown("ClickerButton"));
    // Its buttons ignore taps while the text is typed.
    guide().GetTrapFree();
    EXPECT_EQ(colony.TrapCount(), stock);
    ASSERT_TRUE(StepUntilTyped());
    EXPECT_EQ(LabelText("GuidanceText1"),
              "Ant Eater eats some of your ants!\nGet first Trap for Free");

    ASSERT_TRUE(h().PressButton("GuidanceBottomButton"));
    EXPECT_EQ(colony.TrapCount(), stock + 1) << "the free first trap";
    EXPECT_FALSE(IsShown("GuidanceBottomButton"));
    EXPECT_TRUE(IsShown("GuidanceTrapButton"));
    EXPECT_TRUE(IsShown("GuidanceBottomButton2"));
    // Called directly to get past the button; the completion key must still be unset.
    guide().TriggerTrapAnimation();
    EXPECT_EQ(prefs.GetInt(SaveKeys::ComplateGuidanceTrap, 0), 0) << "typing: ignored";
    ASSERT_TRUE(StepUntilTyped());
    EXPECT_EQ(LabelText("GuidanceText2"), "Use Trap");

    ASSERT_TRUE(h().PressButton("GuidanceTrapButton"));
    EXPECT_EQ(prefs.GetInt(SaveKeys::ComplateGuidanceTrap, 0), 1);
    EXPECT_EQ(colony.TrapCount(), stock) << "the free trap is spent at once";
    EXPECT_EQ(colony.TrapLevel(), level) << "a gift, not a purchase: the next price stays";
    EXPECT_FALSE(IsShown("GuidanceCanvas"));
    EXPECT_FALSE(guide().isGuidenceActive);
    EXPECT_TRUE(IsShown("BottomButtonsArea"));

    // Done once: a later visit opens no lesson.
    guide().TriggerBottomGuidance();
    EXPECT_FALSE(IsShown("GuidanceCanvas"));
}

}  // namespace
}  // namespace ac::testing
