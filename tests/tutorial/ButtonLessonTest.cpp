/*
 * Drives the lessons on the upgrade and tap buttons through the real scene. Each test writes its
 * starting state into the store before the boot, because gold and completion keys decide which
 * lessons come up. The usual path is then to step until the queue has a current action, step until
 * the text is typed, and press the overlay's button, which sets the completion flag and hides the
 * overlay. The queue lets go of the action a frame later, so the tests check the overlay and the
 * queue separately.
 */
#include <string>
#include <vector>

#include "tutorial/TutorialFixture.h"

namespace ac::testing {
namespace {

class ButtonLessonTest : public TutorialTest {};

// Gold for every upgrade at once, so each button is found affordable at the first refresh.
void RichNewPlayer(PrefStore& p) {
    p.SetFloat(SaveKeys::TotalGold, 100000.f);
}

// Worker and power are marked done beforehand, which leaves speed as the one upgrade lesson that
// can come up.
TEST_F(ButtonLessonTest, ATapWhileTypingLeavesTheStepOpenTheSameTapAfterFinishesIt) {
    Boot([](PrefStore& p) {
        RichNewPlayer(p);
        p.SetInt(SaveKeys::IsWorkerGuidanceCompleted, 1);
        p.SetInt(SaveKeys::IsPowerGuidanceCompleted, 1);
    });
    ASSERT_TRUE(StepUntilShowing());
    ASSERT_NE(Showing<BottomSampleGuidanceAction>(), nullptr);
    EXPECT_TRUE(IsShown("SpeedGuidanceButton"));
    EXPECT_FALSE(IsShown("BottomButtonsArea"));
    ASSERT_TRUE(Typing());
    // The overlay's button takes no tap while typing, and the completing operation refuses too.
    EXPECT_EQ(h().QueryButton("SpeedGuidanceButton"), GameHarness::ButtonState::NotInteractable);
    // Calls the completing operation directly, since the button can't be pressed yet. The flag
    // must stay false and the overlay open, or the lesson would end before its text could be read.
    flags().SetSpeedGuidanceValue();
    EXPECT_FALSE(flags().GetSpeedGuidanceValue());
    EXPECT_TRUE(IsShown("BottomGuidanceCanvas"));

    ASSERT_TRUE(StepUntilTyped());
    EXPECT_EQ(LabelText("SpeedGuidanceText"),
              "If you want your colony to gain agility, speed up your ants");
    // The default 0 tells a missing key from a stored level. A missing key stands for level 1, so
    // the purchase must write 2; a stored 3 would become 4.
    const int speedLevel = prefs.GetInt("SpeedLevel_World_0", 0);
    ASSERT_TRUE(h().PressButton("SpeedGuidanceButton"));
    EXPECT_TRUE(flags().GetSpeedGuidanceValue());
    // The highlighted copy also buys what the HUD's button stands for.
    EXPECT_EQ(prefs.GetInt("SpeedLevel_World_0", 0), speedLevel == 0 ? 2 : speedLevel + 1);
    EXPECT_FALSE(IsShown("BottomGuidanceCanvas"));
    EXPECT_FALSE(guide().isGuidenceActive);
    EXPECT_TRUE(IsShown("BottomButtonsArea"));
    // The tap hides the overlay at once, but the queue needs one more frame to clear its current
    // action.
    h().Step();
    EXPECT_EQ(queue().currentAction, nullptr);
}

// Completion is a comparison with 1, not a test for non-zero, so a stored 2 still brings up the
// speed lesson, index 0.
TEST_F(ButtonLessonTest, AKeyHoldingTwoCountsAsNotComplete) {
    Boot([](PrefStore& p) {
        RichNewPlayer(p);
        p.SetInt(SaveKeys::IsSpeedGuidanceCompleted, 2);
        p.SetInt(SaveKeys::IsWorkerGuidanceCompleted, 1);
        p.SetInt(SaveKeys::IsPowerGuidanceCompleted, 1);
    });
    EXPECT_FALSE(flags().GetSpeedGuidanceValue());
    ASSERT_TRUE(StepUntilShowing());
    auto* step = Showing<BottomSampleGuidanceAction>();
    // Showing returns null both when nothing is current and when the current step is of another
    // kind, so this must hold before index is read.
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->index, 0);
}

// No completion key is set here, so all three upgrades ask for their lesson at the same refresh
// and the queue's order decides which shows first.
TEST_F(ButtonLessonTest, ThreeAffordableUpgradesQueueSpeedWorkerStrengthAndShowOneAfterAnother) {
    Boot(RichNewPlayer);
    struct Lesson {
        int index;
        const char* button;
        const char* label;
        const char* text;
    };
    const std::vector<Lesson> lessons = {
        {0, "SpeedGuidanceButton", "SpeedGuidanceText",
         "If you want your colony to gain agility, speed up your ants"},
        {1, "WorkerGuidanceButton", "WorkerGuidanceText", "Buy new ants to grow your colony"},
        {2, "PowerGuidanceButton", "PowerGuidanceText", "Strengthen your colony with ant power"},
    };
    for (const Lesson& lesson : lessons) {
        SCOPED_TRACE(lesson.button);
        // Duplicates of a finished lesson pass by on the way; the next lesson shows its overlay.
        ASSERT_TRUE(h().StepUntil([this] { return IsShown("BottomGuidanceCanvas"); }, 60));
        auto* step = Showing<BottomSampleGuidanceAction>();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->index, lesson.index);
        // Checks all three overlay buttons each time, so one left visible by the lesson before is
        // caught too.
        for (const Lesson& other : lessons)
            EXPECT_EQ(IsShown(other.button), other.index == lesson.index) << other.button;
        ASSERT_TRUE(StepUntilTyped());
        EXPECT_EQ(LabelText(lesson.label), lesson.text);
        ASSERT_TRUE(h().PressButton(lesson.button));
        h().Step();
        EXPECT_EQ(queue().currentAction, nullptr);
    }
    EXPECT_TRUE(flags().GetSpeedGuidanceValue());
    EXPECT_TRUE(flags().GetWorkerGuidanceValue());
    EXPECT_TRUE(flags().GetPowerGuidanceValue());
    // Duplicates asked for while the lessons showed pass by without showing.
    EXPECT_FALSE(h().StepUntil([this] { return IsShown("BottomGuidanceCanvas"); }, 120));
}

// Covers two ways a finished step is dropped: a bottom step is refused when it is asked for, while
// a chest step goes into the queue and is dropped when its turn comes.
TEST_F(ButtonLessonTest, AFinishedStepPassesThroughTheQueueWithoutShowing) {
    Boot([](PrefStore& p) {
        MarkButtonLessonsDone(p);
        p.SetInt(SaveKeys::IsX2GoldGuidanceCompleted, 1);
    });
    // A finished bottom step is not even queued.
    queue().TriggerGuidence(0);
    EXPECT_TRUE(queue().actionList.empty());
    // A finished chest step is queued, taken out and dropped the next frame.
    queue().TriggerChestGuidence(0);
    ASSERT_EQ(queue().actionList.size(), 1u);
    h().Step();
    // For this one frame the finished step is the current action although nothing is on screen, so
    // a current action alone doesn't prove that a lesson shows.
    EXPECT_NE(queue().currentAction, nullptr);
    EXPECT_FALSE(IsShown("ChestGuidanceCanvas"));
    EXPECT_FALSE(IsShown("ChestGuidanceText"));
    h().Step();
    EXPECT_EQ(queue().currentAction, nullptr);
    EXPECT_TRUE(queue().actionList.empty());
}

// Boots without added gold, so the speed lesson stays away until the test grants the gold. That
// gives a stretch of normal walking to compare with.
TEST_F(ButtonLessonTest, TheAntsStandStillWhileAStepShowsAndWalkAfter) {
    Boot([](PrefStore& p) {
        p.SetInt(SaveKeys::IsWorkerGuidanceCompleted, 1);
        p.SetInt(SaveKeys::IsPowerGuidanceCompleted, 1);
    });
    TargetController& colony = *TargetController::instance;
    h().StepSeconds(3);
    ASSERT_FALSE(colony.AntList.empty());
    MoveAnt& ant = *colony.AntList.front();
    // Position is compared over half a second before, during and after the lesson, so an ant that
    // never moved at all can't pass for one that was held.
    const Vec3 before = ant.transform().position();
    h().StepSeconds(0.5);
    EXPECT_NE(ant.transform().position(), before) << "the ant walks before the lesson";

    // Makes the speed upgrade affordable in the middle of play, which brings up the one upgrade
    // lesson still open.
    GoldController::instance->SetTotalGold(100000.f);
    ASSERT_TRUE(StepUntilShowing());
    const Vec3 held = ant.transform().position();
    h().StepSeconds(1);
    EXPECT_EQ(ant.transform().position(), held);
    ASSERT_NE(ant.anim, nullptr);
    EXPECT_TRUE(ant.anim->IsInState("Default"));

    ASSERT_TRUE(StepUntilTyped());
    ASSERT_TRUE(h().PressButton("SpeedGuidanceButton"));
    // Checked with no step after the press: closing the lesson puts the walk animation back at
    // once, and the position follows over the next frames.
    EXPECT_TRUE(ant.anim->IsInState("ANT-WALK"));
    h().StepSeconds(0.5);
    EXPECT_NE(ant.transform().position(), held);
}

// The HUD's clicker button stays hidden until this lesson is done, so its appearance is checked
// along with the flag.
TEST_F(ButtonLessonTest, TheTapLessonEndsAtTheTwentiethTapOnItsButton) {
    Boot([](PrefStore& p) {
        p.SetInt(SaveKeys::IsSpeedGuidanceCompleted, 1);
        p.SetInt(SaveKeys::IsWorkerGuidanceCompleted, 1);
        p.SetInt(SaveKeys::IsPowerGuidanceCompleted, 1);
    });
    EXPECT_FALSE(IsShown("ClickerButton"));
    // Index 3 is the tap lesson. It is asked for by hand here, as the three upgrade lessons are
    // already done.
    queue().TriggerGuidence(3);
    ASSERT_TRUE(StepUntilShowing());
    ASSERT_TRUE(StepUntilTyped());
    EXPECT_EQ(LabelText("TapGuidanceText"), "You can click to support your ants");
    // Presses 1 to 19 must leave the flag false; the separate press after the loop is the
    // twentieth and sets it.
    for (int tap = 1; tap < 20; ++tap)
        ASSERT_TRUE(h().PressButton("TapGuidanceButton"));
    EXPECT_FALSE(flags().GetTapGuidanceValue());
    ASSERT_TRUE(h().PressButton("TapGuidanceButton"));
    EXPECT_TRUE(flags().GetTapGuidanceValue());
    EXPECT_TRUE(IsShown("ClickerButton"));
    EXPECT_FALSE(IsShown("BottomGuidanceCanvas"));
}

// The gold makes every upgrade affordable, so the absence of lessons can't be put down to a lack
// of money. The stored game level is the one other key, and it alone makes the lessons count as
// done.
TEST_F(ButtonLessonTest, AnOlderSaveSkipsTheLessonsTheMigrationMarks) {
    Boot([](PrefStore& p) {
        RichNewPlayer(p);
        p.SetInt(SaveKeys::GameLevel, 1);  // a save from before the lessons
    });
    // Three seconds leave time for a wrongly queued lesson to come up before the queue is checked.
    h().StepSeconds(3);
    EXPECT_EQ(queue().currentAction, nullptr);
    EXPECT_TRUE(queue().actionList.empty());
    EXPECT_FALSE(IsShown("BottomGuidanceCanvas"));
    EXPECT_EQ(h().QueryButton("SpeedButton"), GameHarness::ButtonState::Ready);
    EXPECT_TRUE(IsShown("ClickerButton")) << "the tap lesson counts as done too";
}

}  // namespace
}  // namespace ac::testing
