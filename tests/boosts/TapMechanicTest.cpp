#include <gtest/gtest.h>

#include <vector>

#include "boosts/BoostController.h"
#include "boosts/ClickerController.h"
#include "colony/MoveAnt.h"
#include "colony/TargetController.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/PrefKey.h"
#include "popups/PopupFixture.h"

namespace ac::testing {
namespace {

class TapMechanicTest : public PopupSceneTest {
protected:
    ClickerController& clicker() { return *ClickerController::instance; }
    void Tap() { clicker().SetClickerAntSpeed(); }
    MoveAnt& firstAnt() { return *TargetController::instance->AntList.front(); }
    bool TrailOn() { return firstAnt().Trial->activeSelf(); }
    float BaseSpeed() const { return TargetController::instance->Speed(); }
};

TEST_F(TapMechanicTest, QuickTapsClimbInStepsOfFiveHundredthsAndSwingAtTheTop) {
    Boot();
    const float expected[] = {0.05f, 0.10f, 0.15f, 0.20f, 0.25f, 0.20f, 0.25f, 0.20f};
    for (size_t i = 0; i < std::size(expected); ++i) {
        Tap();
        h().Step();  // a frame between taps is quicker than one drain step
        EXPECT_NEAR(clicker().ClickerAntSpeed(), expected[i], 1e-5f) << "tap " << i + 1;
        // Every ant adds the bonus to its walking distance per frame.
        EXPECT_NEAR(firstAnt().GetSpeed(false), BaseSpeed() + expected[i], 1e-5f);
    }
}

TEST_F(TapMechanicTest, OneTapIsGoneAfterHalfASecondAndTakesTheTrailsWithIt) {
    Boot();
    Tap();
    EXPECT_TRUE(TrailOn());
    h().StepSeconds(0.25);
    EXPECT_NEAR(clicker().ClickerAntSpeed(), 0.03f, 1e-5f);
    h().StepSeconds(0.3);
    EXPECT_FLOAT_EQ(clicker().ClickerAntSpeed(), 0.f);
    EXPECT_FALSE(clicker().reduceSpeedRoutine);
    EXPECT_FALSE(TrailOn());
    EXPECT_FLOAT_EQ(firstAnt().GetSpeed(false), BaseSpeed());
}

TEST_F(TapMechanicTest, DuringASpeedBoostTheTrailsOutlastTheTapBonus) {
    Boot();
    BoostController::instance->TriggerTimer(1, 0);
    for (int i = 0; i < 5; ++i)
        Tap();
    h().StepSeconds(3);
    EXPECT_FLOAT_EQ(clicker().ClickerAntSpeed(), 0.f);
    EXPECT_TRUE(TrailOn());
}

TEST_F(TapMechanicTest, ATapWhileAPopupIsOpenGivesTheAntsNothingAndStopsTheDrainAtOnce) {
    Boot();
    Tap();
    Tap();
    popups().OpenPopup(PopupType::WELCOME);
    const float walking = firstAnt().GetSpeed(false);
    Tap();
    EXPECT_FLOAT_EQ(clicker().ClickerAntSpeed(), 0.f);
    EXPECT_FALSE(clicker().reduceSpeedRoutine);
    EXPECT_FLOAT_EQ(clicker().clickerAntSpeed, 0.f);
    EXPECT_FALSE(TrailOn());
    EXPECT_FLOAT_EQ(firstAnt().GetSpeed(false), walking);
    popups().ClosePopup(PopupType::WELCOME);
    EXPECT_FLOAT_EQ(clicker().ClickerAntSpeed(), 0.f);
}

TEST_F(TapMechanicTest, TheTenthTapSinceTheSceneLoadedSendsTheEventOnce) {
    Boot();
    for (int i = 0; i < 9; ++i)
        Tap();
    EXPECT_EQ(h().analytics().Count("VX_Tap_Mechanic_Completed"), 0);
    EXPECT_EQ(prefs.GetInt(SaveKeys::TapMechanicCompleted, 0), 0);
    Tap();
    EXPECT_EQ(h().analytics().Count("VX_Tap_Mechanic_Completed"), 1);
    EXPECT_EQ(prefs.GetInt(SaveKeys::TapMechanicCompleted, 0), 1);
    for (int i = 0; i < 15; ++i)
        Tap();
    EXPECT_EQ(h().analytics().Count("VX_Tap_Mechanic_Completed"), 1);

    // The flag is saved: a later scene sends nothing either.
    h().LoadGameScene();
    for (int i = 0; i < 12; ++i)
        Tap();
    EXPECT_EQ(h().analytics().Count("VX_Tap_Mechanic_Completed"), 1);
}

TEST_F(TapMechanicTest, TheTwentiethTapFinishesTheTapLessonAndShowsTheButton) {
    Boot();
    GameObject* button = UIController::instance->ClickerButton;
    ASSERT_FALSE(button->activeSelf());  // a fresh install has not learnt the tap yet
    for (int i = 0; i < 19; ++i)
        Tap();
    EXPECT_EQ(prefs.GetInt(SaveKeys::IsTapGuidanceCompleted, 0), 0);
    Tap();
    EXPECT_EQ(prefs.GetInt(SaveKeys::IsTapGuidanceCompleted, 0), 1);
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(TapMechanicTest, TheTapButtonRaisesTheBonusAndSqueezes) {
    Boot([](PrefStore& p) { p.SetInt(SaveKeys::IsTapGuidanceCompleted, 1); });
    ASSERT_TRUE(h().PressButton("ClickerButton"));
    EXPECT_NEAR(clicker().ClickerAntSpeed(), 0.05f, 1e-5f);
    h().Step();
    EXPECT_TRUE(clicker().clickerAnimator->IsInState("Pressed"));
    h().StepSeconds(0.5);
    EXPECT_TRUE(clicker().clickerAnimator->IsInState("Normal"));
}

}  // namespace
}  // namespace ac::testing
