/*
 * Boots the game scene and checks what each reward grants: timed boosts, a troop of ants, a trap
 * or gold. Rewards arrive by a rewarded-video request, which takes its kind and coin value from
 * the ad controller, by a boost chest, by a popup's button or by the tap on the flying ant. Apart
 * from the tutorial chest, a boost is granted only once the gate flag is set, so tests that expect
 * one open a popup first. The controllers are reached through static instances, so every test
 * calls Boot before anything else.
 */
#include <gtest/gtest.h>

#include <string>

#include "boosts/BoostController.h"
#include "colony/MoveAnt.h"
#include "colony/TargetController.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "popups/PopupFixture.h"

namespace ac::testing {
namespace {

class RewardDispatchTest : public PopupSceneTest {
protected:
    // A label for the floating gold text, so that what it shows can be read.
    Label& GoldGainLabel() {
        // Call it after Boot: the label lives in the running engine and takes the place of the
        // text the UI controller held, so later gains are written here.
        Label& label = h().engine().CreateObject("TestGoldGainText").AddComponent<Label>();
        UIController::instance->goldGainAnimateText = &label;
        return label;
    }
    BoostController& boosts() { return *BoostController::instance; }
    // Takes an offer as a caller does: the kind first, then the request.
    void Offer(PopupType kind) {
        // ShowRewardedVideo takes no argument, so the kind has to be stored first. For a kind that
        // pays gold, coinValue must be set before this call too.
        adController().currentPopUpType = kind;
        adController().ShowRewardedVideo();
    }
};

TEST_F(RewardDispatchTest, NothingIsGrantedWhileTheGateIsClear) {
    Boot();
    // The gate is clear when the scene starts.
    ASSERT_FALSE(popups().isGuidenceComplete);
    SetGold(100.f);
    const int antsBefore = h().CountLive<MoveAnt>();
    for (PopupType kind : {PopupType::GOLD2X, PopupType::SPEED2X, PopupType::VIP}) {
        // A coin value other than zero makes a wrongly granted gold reward visible: the total
        // would read 150 and not 100.
        adController().coinValue = 50.0;
        Offer(kind);
    }
    popups().GiveBoostFromChest(PopupType::ANT_FORCE, false);
    EXPECT_FALSE(boosts().goldBoostIsActive);
    EXPECT_FALSE(boosts().speedBoostIsActive);
    // Had a troop been sent, one second gives it time to appear before the ants are counted; the
    // ant force test below waits as long.
    h().StepSeconds(1);
    EXPECT_FLOAT_EQ(Gold(), 100.f);
    EXPECT_EQ(h().CountLive<MoveAnt>(), antsBefore);

    // A level-end popup before the boost tutorials are done clears it again.
    popups().OpenPopup(PopupType::WELCOME);
    // Shows the gate set in between, so the clear flag after CONGRATS comes from that popup and is
    // not left over from the start.
    EXPECT_TRUE(popups().isGuidenceComplete);
    popups().OpenPopup(PopupType::CONGRATS);
    EXPECT_FALSE(popups().isGuidenceComplete);
    Offer(PopupType::GOLD2X);
    EXPECT_FALSE(boosts().goldBoostIsActive);
}

TEST_F(RewardDispatchTest, ATutorialChestGrantsPastTheGate) {
    Boot();
    ASSERT_FALSE(popups().isGuidenceComplete);
    // The gate was asserted clear just before, so it is the true second argument that lets this
    // grant through.
    popups().GiveBoostFromChest(PopupType::GOLD2X, /*isGuidence=*/true);
    EXPECT_TRUE(boosts().goldBoostIsActive);
}

TEST_F(RewardDispatchTest, OnceTheGateIsSetEachBoostStartsItsTimer) {
    Boot();
    popups().OpenPopup(PopupType::WELCOME);  // any popup but an early level-end sets the gate
    popups().ClosePopup(PopupType::WELCOME);

    popups().GiveBoostFromChest(PopupType::GOLD2X, false);
    EXPECT_TRUE(boosts().goldBoostIsActive);
    // The two boosts keep separate flags: the chest's gold boost must not start the speed boost as
    // well.
    EXPECT_FALSE(boosts().speedBoostIsActive);
    Offer(PopupType::SPEED2X);
    EXPECT_TRUE(boosts().speedBoostIsActive);

    // The timers are game time: 60 seconds each.
    h().StepSeconds(59);
    EXPECT_TRUE(boosts().goldBoostIsActive);
    // 59 + 2 = 61 seconds, just past the end of the timers. The margin on either side keeps the
    // result from hanging on the exact frame a timer runs out.
    h().StepSeconds(2);
    EXPECT_FALSE(boosts().goldBoostIsActive);
    EXPECT_FALSE(boosts().speedBoostIsActive);
}

TEST_F(RewardDispatchTest, AntForceSendsATroopOfBoostedAnts) {
    Boot();
    popups().OpenPopup(PopupType::WELCOME);
    popups().ClosePopup(PopupType::WELCOME);
    // Three counts are kept apart: the colony's own number, its roster and the live ants in the
    // scene. Only the last may grow when the troop comes.
    const int antsBefore = TargetController::instance->AntCount();
    const size_t rosterBefore = TargetController::instance->AntList.size();
    const int liveBefore = h().CountLive<MoveAnt>();

    Offer(PopupType::ANT_FORCE);
    h().StepSeconds(1);
    const int troop = h().CountLive<MoveAnt>() - liveBefore;
    // The troop's size is not fixed, so a range is checked, with 15 and 19 both allowed.
    EXPECT_GE(troop, 15);
    EXPECT_LE(troop, 19);
    // The troop joins for one trip: the colony's own count and roster stay as they were.
    EXPECT_EQ(TargetController::instance->AntCount(), antsBefore);
    EXPECT_EQ(TargetController::instance->AntList.size(), rosterBefore);
}

TEST_F(RewardDispatchTest, ATrapRewardDrivesTheAntEaterAwayWithoutSpendingStock) {
    Boot();
    TargetController& target = *TargetController::instance;
    ASSERT_NE(target.AntEater, nullptr);
    // With two traps in stock, a reward that wrongly spent one would leave 1 and show in the last
    // checks.
    target.SetTrapCount(2);
    target.AntEater->SetActive(true);
    target.isAntEaterActive = true;
    popups().OpenPopup(PopupType::TRAP);
    ASSERT_EQ(popups().lastPopup, static_cast<int>(PopupType::TRAP));

    ASSERT_TRUE(h().PressButton("TrapCollectButton"));
    // Read before any stepping, so the flag has to drop with the press itself, while the object
    // may stay until the animation ends.
    EXPECT_FALSE(target.isAntEaterActive);
    // It leaves at the end of the trap animation.
    EXPECT_TRUE(h().StepUntil([&] { return !target.AntEater->activeSelf(); }, 3 * 60));
    EXPECT_EQ(target.TrapCount(), 2);
    EXPECT_EQ(popups().lastPopup, -1);
}

TEST_F(RewardDispatchTest, GoldRewardsAddExactlyTheCoinValueAndSayHowMuch) {
    Boot();
    Label& gain = GoldGainLabel();
    popups().OpenPopup(PopupType::WELCOME);
    popups().ClosePopup(PopupType::WELCOME);
    for (PopupType kind : {PopupType::CONGRATS, PopupType::WELCOME, PopupType::VIP}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Reset for each kind so that sums do not carry over: 10 + 2500 = 2510 every time.
        SetGold(10.f);
        adController().coinValue = 2500.0;
        Offer(kind);
        EXPECT_FLOAT_EQ(Gold(), 2510.f);
        EXPECT_EQ(gain.text, "+2.50K <sprite=0>");
    }
    // The amount is granted in single precision.
    SetGold(0.f);
    adController().coinValue = 0.1;
    Offer(PopupType::VIP);
    // An exact comparison on purpose. Starting from 0, the sum adds no rounding of its own, so the
    // gold must equal 0.1 narrowed to float.
    EXPECT_EQ(Gold(), 0.1f);
}

TEST_F(RewardDispatchTest, ARewardResumesTheGameAndHidesTheWaitOverlay) {
    Boot();
    popups().OpenPopup(PopupType::WELCOME);
    popups().ClosePopup(PopupType::WELCOME);
    GameObject& wait = h().engine().CreateObject("TestWaitCanvas");
    UIController::instance->WaitCanvas = &wait;
    // A boost whose popup names no timer still resumes the game.
    popups().GetPopupByType(PopupType::GOLD2X)->triggerTimeId = -1;
    // Time and sound are set to 0 by hand, so the values of 1 below can come only from the offer.
    Time::SetTimeScale(0.f);
    AudioListener::SetVolume(0.f);
    Offer(PopupType::GOLD2X);
    EXPECT_FALSE(boosts().goldBoostIsActive);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(AudioListener::volume(), 1.f);
    EXPECT_FALSE(wait.activeSelf());
}

TEST_F(RewardDispatchTest, TheChestGoldIsGrantedAtOnceWithoutAPopup) {
    Boot();
    SetGold(0.f);
    // Read before the popup pays out, so the expected sum rests on the price the chest saw. At a
    // price of 40 it would pay 120.
    const double price = WorkerPrice();
    popups().OpenPopup(PopupType::VIP);
    EXPECT_EQ(popups().lastPopup, -1);
    EXPECT_FALSE(IsShown("VipPopup"));
    EXPECT_FLOAT_EQ(Gold(), static_cast<float>(3 * price));
}

TEST_F(RewardDispatchTest, TheFlyingAntCarriesOneOfThreeBoosts) {
    Boot();
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        popups().RandomBoostPopup();
        switch (popups().flyAntBoost) {
            case PopupType::GOLD2X:
                ++seen[0];
                break;
            case PopupType::SPEED2X:
                ++seen[1];
                break;
            case PopupType::ANT_FORCE:
                ++seen[2];
                break;
            default:
                ADD_FAILURE() << "unexpected boost " << static_cast<int>(popups().flyAntBoost);
        }
    }
    // With equal chances each count averages 100 of 300 with a spread of about 8, so a limit of 60
    // hardly ever fails by chance but catches a boost that is rarely drawn.
    for (int n : seen)
        EXPECT_GT(n, 60);

    // Its tap grants the boost it carries, when a video is loaded and the gate is set.
    popups().OpenPopup(PopupType::WELCOME);
    popups().ClosePopup(PopupType::WELCOME);
    // Draws again until the ant carries a known boost, so that the check can name it. The loop has
    // no limit and relies on that kind coming up.
    while (popups().flyAntBoost != PopupType::SPEED2X)
        popups().RandomBoostPopup();
    popups().GiveBoost();
    EXPECT_TRUE(boosts().speedBoostIsActive);
}

TEST_F(RewardDispatchTest, TheFlyingAntGrantsNothingWithoutALoadedVideo) {
    Boot({}, /*adLoaded=*/false);
    // The gate is set here, which leaves the missing video as the reason why nothing is granted.
    popups().OpenPopup(PopupType::WELCOME);
    popups().ClosePopup(PopupType::WELCOME);
    while (popups().flyAntBoost != PopupType::GOLD2X)
        popups().RandomBoostPopup();
    popups().GiveBoost();
    EXPECT_FALSE(boosts().goldBoostIsActive);
}

}  // namespace
}  // namespace ac::testing
