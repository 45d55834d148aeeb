#include <gtest/gtest.h>

#include <string>

#include "boosts/BoostController.h"
#include "colony/MoveAnt.h"
#include "colony/TargetController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefKey.h"
#include "popups/PopupFixture.h"

namespace ac::testing {
namespace {

class BoostTimersTest : public PopupSceneTest {
protected:
    BoostController& boosts() { return *BoostController::instance; }
    std::vector<MoveAnt*>& roster() { return TargetController::instance->AntList; }
    bool AllTrails(bool on) {
        for (MoveAnt* ant : roster()) {
            if (ant->Trial->activeSelf() != on)
                return false;
        }
        return !roster().empty();
    }
};

TEST_F(BoostTimersTest, OneGoldBoostLastsSixtySecondsOfGameTimeAndHoldsWhileTimeStands) {
    Boot();
    boosts().TriggerTimer(0, 0);
    ASSERT_TRUE(boosts().goldBoostIsActive);
    EXPECT_TRUE(boosts().GoldTimerProgressParent->activeSelf());
    EXPECT_FLOAT_EQ(boosts().goldBoostTimer, 60.f);

    // Gains count double while it runs.
    const float before = Gold();
    GoldController::instance->IncreaseGold(10.f);
    EXPECT_FLOAT_EQ(Gold() - before, 20.f);

    h().StepSeconds(30);
    EXPECT_NEAR(boosts().RingFill(Boost_Type::GOLD_BOOST), 0.5f, 0.01f);
    // The world panel stops game time: the boost does not run down meanwhile.
    h().engine().SetTimeScale(0.f);
    h().StepSeconds(120);
    EXPECT_TRUE(boosts().goldBoostIsActive);
    EXPECT_NEAR(boosts().RingFill(Boost_Type::GOLD_BOOST), 0.5f, 0.01f);
    h().engine().SetTimeScale(1.f);

    h().StepSeconds(29.5);
    EXPECT_TRUE(boosts().goldBoostIsActive);
    h().StepSeconds(1);
    EXPECT_FALSE(boosts().goldBoostIsActive);
    EXPECT_FLOAT_EQ(boosts().goldBoostTimer, 0.f);
    EXPECT_FALSE(boosts().GoldTimerProgressParent->activeSelf());
    const float after = Gold();
    GoldController::instance->IncreaseGold(10.f);
    EXPECT_FLOAT_EQ(Gold() - after, 10.f);
}

// The countdown takes a frame's time off at its start and at every frame after, and the ring
// shows what is left of the total each frame; the boost ends in the frame after the countdown
// reached 0, as a player watching the ring sees it empty and vanish.
TEST_F(BoostTimersTest, TheGoldRingFollowsItsCountdownFrameByFrameAndVanishesOnceItRunsOut) {
    Boot();
    const float dt = h().engine().clock().deltaTime;
    ASSERT_GT(dt, 0.f);
    boosts().TriggerTimer(0, 0);
    float left = 60.f - dt;
    EXPECT_EQ(boosts().RingFill(Boost_Type::GOLD_BOOST), left / 60.f);
    int frames = 0;
    while (left > 0.f) {
        h().Step();
        ++frames;
        left -= dt;
        ASSERT_TRUE(boosts().goldBoostIsActive) << "frame " << frames;
        ASSERT_EQ(boosts().RingFill(Boost_Type::GOLD_BOOST), left / 60.f) << "frame " << frames;
    }
    EXPECT_NEAR(frames, 3600, 1);
    EXPECT_TRUE(boosts().GoldTimerProgressParent->activeSelf());
    h().Step();
    EXPECT_FALSE(boosts().goldBoostIsActive);
    EXPECT_FALSE(boosts().GoldTimerProgressParent->activeSelf());
    EXPECT_EQ(boosts().RingFill(Boost_Type::GOLD_BOOST), 0.f);
}

TEST_F(BoostTimersTest, ASecondSpeedBoostRefillsTheRingAndEndsOneHundredTwentySecondsLater) {
    Boot();
    boosts().TriggerTimer(1, 0);
    EXPECT_TRUE(AllTrails(true));
    h().StepSeconds(10);
    EXPECT_NEAR(boosts().RingFill(Boost_Type::SPEED_BOOST), 50.f / 60.f, 0.01f);

    boosts().TriggerTimer(1, 0);
    EXPECT_FLOAT_EQ(boosts().speedBoostTimer, 120.f);
    h().Step();
    EXPECT_NEAR(boosts().RingFill(Boost_Type::SPEED_BOOST), 1.f, 0.01f);

    h().StepSeconds(119.5);
    EXPECT_TRUE(boosts().speedBoostIsActive);
    EXPECT_TRUE(AllTrails(true));
    h().StepSeconds(1);
    EXPECT_FALSE(boosts().speedBoostIsActive);
    EXPECT_FALSE(boosts().SpeedTimerProgressParent->activeSelf());
    EXPECT_TRUE(AllTrails(false));
}

TEST_F(BoostTimersTest, AnAntBoughtDuringASpeedBoostShowsItsTrail) {
    Boot();
    boosts().TriggerTimer(1, 0);
    SetGold(1000.f);
    h().Step();
    ASSERT_TRUE(h().PressButton("WorkerButton"));
    ASSERT_EQ(roster().size(), 2u);
    EXPECT_TRUE(roster().back()->Trial->activeSelf());
}

TEST_F(BoostTimersTest, WithFiftySevenAntsTheIndicatorAndTheTroopAgree) {
    Boot([](PrefStore& p) { p.SetInt(PrefKey(SaveKeys::AntCountWorld, 0).view(), 57); });
    popups().GiveBoostFromChest(PopupType::ANT_FORCE, /*isGuidence=*/true);
    GameObject* icon = boosts().WorkerBoostIcon;
    ASSERT_TRUE(icon->activeSelf());
    const std::string label = boosts().WorkerCountText->text;
    ASSERT_EQ(label.rfind("+", 0), 0u) << label;
    ASSERT_NE(label.find(" Ants"), std::string::npos) << label;
    const int shown = std::stoi(label.substr(1));
    EXPECT_GE(shown, 20);
    EXPECT_LE(shown, 24);

    h().StepSeconds(2);  // the colony and the troop come one ant a frame
    ASSERT_EQ(roster().size(), 57u);
    EXPECT_EQ(h().CountLive<MoveAnt>() - 57, shown);
    // The first of them to arrive hides the indicator; its label keeps the number.
    EXPECT_TRUE(h().StepUntil([&] { return !icon->activeSelf(); }, 60 * 60));
    EXPECT_EQ(boosts().WorkerCountText->text, label);
}

TEST_F(BoostTimersTest, AnIndexOutsideTheThreeBoostsChangesNothing) {
    Boot();
    for (int index : {5, 3, -1}) {
        boosts().TriggerTimer(index, 7);
        h().Step();
        EXPECT_FALSE(boosts().goldBoostIsActive) << index;
        EXPECT_FALSE(boosts().speedBoostIsActive) << index;
        EXPECT_FALSE(boosts().GoldTimerProgressParent->activeSelf()) << index;
        EXPECT_FALSE(boosts().SpeedTimerProgressParent->activeSelf()) << index;
        EXPECT_FALSE(boosts().WorkerBoostIcon->activeSelf()) << index;
        EXPECT_TRUE(AllTrails(false)) << index;
    }
}

}  // namespace
}  // namespace ac::testing
