// The two chests: when they come, what they carry, how long they stay and what a tap grants.
#include <gtest/gtest.h>

#include <set>

#include "boosts/BoostController.h"
#include "colony/TargetController.h"
#include "hazards/Chest.h"
#include "hazards/ChestController.h"
#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "popups/PopupFixture.h"

namespace ac::testing {
namespace {

// Boots the whole game through a harness, steps it at 60 frames a second and checks the left and
// right chests through their controller, the boosts and the saved values. A chest counts as moving
// once its animator has left the "Default" state, and as standing while its collider is enabled,
// so tests wait for one of these before they tap. Taps are real touches at the screen point of a
// field position. The saved lessons decide whether chests come by themselves or have to be started
// with InitChest.
class ChestTest : public PopupSceneTest {
protected:
    // Lessons and ad state are set before the harness is built, so the game finds them from its
    // first frame. make_unique builds the new harness before the assignment destroys the old one,
    // so a test that boots again must reset it first.
    void BootWithLessonsDone(uint64_t seed = 1, bool adLoaded = true) {
        prefs.SetInt(SaveKeys::IsX2GoldGuidanceCompleted, 1);
        prefs.SetInt(SaveKeys::IsX2SpeedGuidanceCompleted, 1);
        prefs.SetInt(SaveKeys::IsAntForceGuidanceCompleted, 1);
        ads.loaded = adLoaded;
        GameHarnessOptions options;
        options.prefs = &prefs;
        options.services.ads = &ads;
        options.seed = seed;
        harness = std::make_unique<GameHarness>(options);
    }
    ChestController& controller() { return *ChestController::Instance; }
    Chest& Left() { return *controller().chests.front(); }
    Chest& Right() { return *controller().chests.back(); }
    static bool Moving(const Chest& c) { return !c.animator->IsInState("Default"); }
    static bool Standing(const Chest& c) { return c.col->enabled(); }
    // The limit is in frames: 45 seconds allow 2700 of them, and false means the chest never stood
    // in that time.
    bool StepUntilStanding(Chest& c, int seconds) {
        return h().StepUntil([&] { return Standing(c); }, seconds * 60);
    }
    // A finger lands at a point of the field and lifts again.
    void TapAt(const Vec3& world) {
        const Vec3 screen = Camera::main->WorldToScreenPoint(world);
        // The step after each call gives the game one frame with the finger down and one with it
        // lifted.
        Input::BeginTouch(0, {screen.x, screen.y});
        h().Step(1);
        Input::EndTouch(0, {screen.x, screen.y});
        h().Step(1);
    }
    void Tap(Chest& c) { TapAt(c.transform().position() + Vec3(0.f, 0.3f, 0.f)); }
};

TEST_F(ChestTest, WithTheLessonsDoneTheLeftChestComesAfter20To40SecondsAndTheRightAfter30To50) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        harness.reset();  // one harness at a time
        BootWithLessonsDone(seed);
        double left = -1, right = -1;
        // The limit of 52 seconds lies just past the latest allowed arrival. A chest that never
        // moves keeps its -1 and fails the lower bound below.
        for (int frame = 1; frame <= 52 * 60 && (left < 0 || right < 0); ++frame) {
            h().Step(1);
            if (left < 0 && Moving(Left()))
                left = frame / 60.0;
            if (right < 0 && Moving(Right()))
                right = frame / 60.0;
        }
        // Frame 1200 reads as 20.0 seconds. The upper bounds leave 0.1 seconds, six frames, for
        // the start to show in the animator.
        EXPECT_GE(left, 20.0);
        EXPECT_LE(left, 40.1);
        EXPECT_GE(right, 30.0);
        EXPECT_LE(right, 50.1);
    }
}

TEST_F(ChestTest, ARegularChestWaitsForARewardedOfferToBeReady) {
    BootWithLessonsDone(1, false);
    // After 55 seconds both waiting times, at most 40 and 50 seconds, are over, so only the
    // missing offer still holds the chests back.
    h().StepSeconds(55);
    EXPECT_FALSE(Moving(Left()));
    EXPECT_FALSE(Moving(Right()));
    ads.loaded = true;
    h().Step(3);
    EXPECT_TRUE(Moving(Left()));
    EXPECT_TRUE(Moving(Right()));
}

TEST_F(ChestTest, AnOpenPopupPausesTheStayAndTheChestCannotBeTappedMeanwhile) {
    BootWithLessonsDone();
    ASSERT_TRUE(StepUntilStanding(Left(), 45));
    EXPECT_TRUE(IsShown("LeftChestTimer"));
    h().StepSeconds(3);
    // A regular stay lasts 10 seconds, so 3 seconds after standing about 7 are left. The tolerance
    // of 0.05 is three frames.
    const float left = Left().timeLeft();
    EXPECT_NEAR(left, 7.f, 0.05f);
    EXPECT_NEAR(Left().timerProgress->value(), left, 0.05f);

    popups().OpenPopup(PopupType::GOLD2X);
    h().StepSeconds(20);
    // Exact equality: the stay must stand still during the popup, not merely run slower.
    EXPECT_FLOAT_EQ(Left().timeLeft(), left);
    EXPECT_TRUE(Standing(Left()));
    // Both values are taken before the tap, because the chest may carry a boost other than gold,
    // which the gold flag alone would not show.
    const bool goldBoost = BoostController::instance->goldBoostIsActive;
    const int using_ = int(controller().currentUsingRewards.size());
    Tap(Left());
    EXPECT_TRUE(Standing(Left())) << "a tap on the chest does nothing while a popup is open";
    EXPECT_EQ(int(controller().currentUsingRewards.size()), using_);
    EXPECT_EQ(BoostController::instance->goldBoostIsActive, goldBoost);

    popups().CloseLastPopup();
    // With about 7 seconds left this stops 0.1 before the end, and the next 0.2 carry the stay
    // past it.
    h().StepSeconds(left - 0.1f);
    EXPECT_TRUE(Standing(Left()));
    h().StepSeconds(0.2f);
    EXPECT_FALSE(Standing(Left())) << "the stay ran out";
    EXPECT_EQ(Left().transform().position(), Left().startPos);
}

TEST_F(ChestTest, TheLeftChestNeverCarriesTheSameBoostTwiceInARow) {
    BootWithLessonsDone();
    std::set<PopupType> seen;
    int changesToEach[3] = {0, 0, 0};
    PopupType previous = controller().GetRandomReward(Left(), false);
    for (int i = 0; i < 600; ++i) {
        // The chest leaves: its reward is no longer in use.
        std::erase(controller().currentUsingRewards, previous);
        const PopupType next = controller().GetRandomReward(Left(), false);
        ASSERT_NE(next, previous) << "draw " << i;
        ASSERT_NE(next, PopupType::VIP);
        // The check for VIP has to come first: the array has room only for the three left boosts.
        ++changesToEach[controller().RewardIndex(next)];
        seen.insert(next);
        previous = next;
    }
    EXPECT_EQ(seen.size(), 3u);
    // 600 draws over three boosts give about 200 each, so 120 leaves wide room for chance.
    for (int n : changesToEach)
        EXPECT_GT(n, 120) << "each boost comes about a third of the time";
    // The drawn reward dresses the chest: its contents and its colour.
    const int index = controller().RewardIndex(previous);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Left().chestInsideObjects[size_t(i)]->activeSelf(), i == index);
    EXPECT_EQ(Left().chestMainRenderers.front()->materials.front().color,
              controller().chestMainMaterials[size_t(index)].color);
}

// Seen in a simulated hour: the rewards in use out of step with the chests left no allowed left
// boost, and the redraw never ended.
TEST_F(ChestTest, TheDrawEndsWhenNoLeftBoostIsAllowed) {
    BootWithLessonsDone();
    // Two boosts are in use and the third was the last one drawn, so every left boost is excluded
    // at once. The call must still return, and which of the three it picks is left open.
    controller().currentUsingRewards = {PopupType::GOLD2X, PopupType::SPEED2X};
    controller().lastLeftPopup = PopupType::ANT_FORCE;
    const PopupType pick = controller().GetRandomReward(Left(), false);
    EXPECT_NE(pick, PopupType::VIP);
}

TEST_F(ChestTest, TheRightChestShowsTheGoldOfItsStartAndGrantsTheGoldOfTheTap) {
    BootWithLessonsDone();
    ASSERT_TRUE(h().StepUntil([&] { return Moving(Right()); }, 52 * 60));
    EXPECT_EQ(Right().currentBoost, PopupType::VIP);
    EXPECT_TRUE(controller().isActiveRightChest);
    // The price is read in the frame the chest sets off, because its label is worked out then and
    // does not follow later prices.
    const double priceAtStart = WorkerPrice();
    EXPECT_EQ(Right().mainText->text, Gold2(3.0 * priceAtStart) + " <sprite=0>");
    ASSERT_TRUE(StepUntilStanding(Right(), 5));

    // Exactly one worker's price in gold, enough to buy the worker and so raise the price between
    // the chest's start and the tap.
    SetGold(static_cast<float>(priceAtStart));
    ASSERT_TRUE(h().PressButton("WorkerButton"));
    const double priceNow = WorkerPrice();
    ASSERT_GT(priceNow, priceAtStart);
    // Emptied so that the gold counted after the tap comes from the grant. The check below is "at
    // least", since ants may earn during the frames of the tap.
    SetGold(0.f);
    Tap(Right());
    EXPECT_FALSE(controller().isActiveRightChest);
    EXPECT_DOUBLE_EQ(adController().coinValue, 3.0 * priceNow);
    EXPECT_GE(Gold(), static_cast<float>(3.0 * priceNow));
    EXPECT_FALSE(Standing(Right())) << "it went back to rest";
}

TEST_F(ChestTest, ARightChestThatTimesOutKeepsItsFlagUntilOneIsTapped) {
    BootWithLessonsDone();
    ASSERT_TRUE(StepUntilStanding(Right(), 55));
    // Just past the 10 seconds of a regular stay.
    h().StepSeconds(10.1);
    EXPECT_FALSE(Standing(Right()));
    // Running out of time leaves the flag set, and the flag does not keep the chest from coming
    // again. Code that reads it must not take it to mean that a chest is standing.
    EXPECT_TRUE(controller().isActiveRightChest);
    ASSERT_TRUE(StepUntilStanding(Right(), 55)) << "it comes again";
    EXPECT_TRUE(controller().isActiveRightChest);
    Tap(Right());
    EXPECT_FALSE(controller().isActiveRightChest);
}

TEST_F(ChestTest, ATapThatMissesTheChestGrantsNothing) {
    BootWithLessonsDone();
    ASSERT_TRUE(StepUntilStanding(Right(), 55));
    SetGold(0.f);
    // The finger lands 1.5 units to the side of the chest, well off its collider.
    TapAt(Right().transform().position() + Vec3(-1.5f, 0.f, 0.f));
    EXPECT_TRUE(Standing(Right()));
    EXPECT_TRUE(controller().isActiveRightChest);
    // Not compared with zero, as ants may earn in these frames. A grant would be three worker
    // prices, so staying below one proves there was none.
    EXPECT_LT(Gold(), static_cast<float>(WorkerPrice()));
}

TEST_F(ChestTest, ALessonChestNeverTimesOutAndItsTapClosesTheLesson) {
    Boot();  // no chest lesson done
    // Longer than both regular waiting times, so a chest that ignored the lessons would have shown
    // itself.
    h().StepSeconds(60);
    EXPECT_FALSE(Moving(Left())) << "no regular chest before the lessons";
    Left().InitChest(static_cast<int>(PopupType::GOLD2X), false);
    ASSERT_TRUE(StepUntilStanding(Left(), 5));
    EXPECT_EQ(Left().mainText->text, "x2 Gold");
    EXPECT_FALSE(IsShown("LeftChestTimer"));
    // Six times a regular stay.
    h().StepSeconds(60);
    EXPECT_TRUE(Standing(Left())) << "a lesson chest waits for its tap";
    Tap(Left());
    EXPECT_TRUE(BoostController::instance->goldBoostIsActive);
    // The tap saves the lesson as done, besides starting the boost.
    EXPECT_EQ(prefs.GetInt(SaveKeys::IsX2GoldGuidanceCompleted, 0), 1);
    EXPECT_FALSE(Standing(Left()));
    h().StepSeconds(60);
    EXPECT_FALSE(Moving(Left())) << "it rests until the next lesson chest";
}

TEST_F(ChestTest, NoChestSetsOffWhileTheAntEaterIsThere) {
    Boot();
    // Only the object is switched on, with no visit started: its active state alone must hold the
    // chest back.
    TargetController::instance->AntEater->SetActive(true);
    Left().InitChest(static_cast<int>(PopupType::SPEED2X), false);
    h().StepSeconds(5);
    EXPECT_FALSE(Moving(Left()));
    TargetController::instance->AntEater->SetActive(false);
    h().Step(2);
    // The start was held, not dropped: the chest sets off within two frames without a second
    // InitChest.
    EXPECT_TRUE(Moving(Left()));
    EXPECT_EQ(Left().mainText->text, "x2 Speed");
}

}  // namespace
}  // namespace ac::testing
