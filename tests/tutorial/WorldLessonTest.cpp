/*
 * Follows the two-screen lesson that a level-end popup with a world change leads to. Pressing
 * either popup button queues the first screen; finishing that stores its flag and brings the
 * second, whose button buys the next world. The screens are two different kinds of action in the
 * same queue, so the tests tell them apart by type as well as by canvas.
 */
#include <string>

#include "tutorial/TutorialFixture.h"

namespace ac::testing {
namespace {

class WorldLessonTest : public TutorialTest {
protected:
    // Marks world 0 as bought by appending its number to the key, the same form the purchase of
    // world 1 is checked with later.
    void BootFirstWorld() {
        Boot([](PrefStore& p) {
            MarkButtonLessonsDone(p);
            p.SetInt(std::string(SaveKeys::IsWorldBuy) + "0", 1);
        });
    }
};

TEST_F(WorldLessonTest, EitherLevelEndButtonStartsItAndTheFirstScreenLeadsToTheSecond) {
    for (const char* button : {"CongratsCloseButton", "CongratsCollectButton"}) {
        SCOPED_TRACE(button);
        // The harness holds a pointer to prefs, so it goes before the store is emptied. Without a
        // fresh store, the second button would meet a lesson the first had already completed.
        harness.reset();
        prefs = MemoryPrefStore{};
        BootFirstWorld();
        PopupController::instance->OpenPopup(PopupType::CONGRATS, /*isChangeWorld=*/true);
        h().Step();
        ASSERT_TRUE(h().PressButton(button));
        ASSERT_TRUE(StepUntilShowing());
        ASSERT_NE(Showing<WorldSampleGuidanceAction>(), nullptr);
        EXPECT_TRUE(IsShown("WorldGuidenceCanvas"));
        EXPECT_TRUE(guide().isWorldGuidenceActive);
        ASSERT_TRUE(StepUntilTyped());
        EXPECT_EQ(LabelText("WorldTransitionMessageText"), "Discover new worlds");

        ASSERT_TRUE(h().PressButton("WorldGuidenceButton"));
        EXPECT_TRUE(flags().IsWorldTransitionGuidenceCompleted);
        EXPECT_EQ(prefs.GetInt(SaveKeys::IsWorldTransitionGuidenceCompleted, 0), 1);
        EXPECT_EQ(h().analytics().Count("VX_World_Transition_Completed"), 1);
        EXPECT_FALSE(IsShown("WorldGuidenceCanvas"));
        EXPECT_TRUE(guide().isWorldGuidenceActive) << "hiding the first screen keeps it set";
        // The second screen arrives through the queue, some frames after the press, so this waits
        // for its type. A check for any current action could be met by the first screen's step.
        ASSERT_TRUE(h().StepUntil(
            [this] { return Showing<OpenWorldSampleGuidanceAction>() != nullptr; }, 10));
        EXPECT_TRUE(IsShown("WorldGuidenceCanvas2"));
        ASSERT_TRUE(StepUntilTyped());
        EXPECT_EQ(LabelText("WorldTransitionMessageText2"), "Join new adventures with a new world");

        ASSERT_TRUE(h().PressButton("OpenWorldGuidenceButton"));
        EXPECT_TRUE(flags().IsOpenWorldGuidenceCompleted);
        EXPECT_EQ(h().analytics().Count("VX_Open_World_Completed"), 1);
        // The key ends in 1: the lesson's button has bought the second world, counting from 0.
        EXPECT_EQ(prefs.GetInt(std::string(SaveKeys::IsWorldBuy) + "1", 0), 1);
        EXPECT_FALSE(IsShown("WorldGuidenceCanvas2"));
        h().Step(2);
        EXPECT_EQ(queue().currentAction, nullptr);
        EXPECT_TRUE(queue().actionList.empty()) << "finishing the second screen queues nothing";
    }
}

// Both completion keys are set, so the popup's button must not bring either screen back.
TEST_F(WorldLessonTest, OnceDoneTheLevelEndButtonsQueueAStepThatPassesBy) {
    Boot([](PrefStore& p) {
        MarkButtonLessonsDone(p);
        p.SetInt(SaveKeys::IsWorldTransitionGuidenceCompleted, 1);
        p.SetInt(SaveKeys::IsOpenWorldGuidenceCompleted, 1);
    });
    PopupController::instance->OpenPopup(PopupType::CONGRATS, /*isChangeWorld=*/true);
    h().Step();
    ASSERT_TRUE(h().PressButton("CongratsCloseButton"));
    // Three frames give the queue time to take the finished step out and drop it.
    h().Step(3);
    EXPECT_FALSE(IsShown("WorldGuidenceCanvas"));
    EXPECT_FALSE(guide().isWorldGuidenceActive);
    EXPECT_EQ(queue().currentAction, nullptr);
}

}  // namespace
}  // namespace ac::testing
