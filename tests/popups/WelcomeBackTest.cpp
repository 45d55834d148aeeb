/*
 * Checks the gold offered for time spent away, both after a pause and after a full quit and
 * restart on the same saved preferences. The tests move the clock instead of stepping the game,
 * then compare the welcome popup's texts and amounts with the income of two prepared worlds. The
 * close button pays the plain amount and the collect button three times as much.
 */
#include <gtest/gtest.h>

#include "platform/PrefKey.h"
#include "popups/PopupFixture.h"

namespace ac::testing {
namespace {

// Worlds 0 (20 ants) and 1 (10 ants) owned: 250 gold a minute, paid once an hour away.
void TwoWorlds(PrefStore& p) {
    p.SetInt(PrefKey(SaveKeys::AntCountWorld, 0).view(), 20);
    p.SetInt(PrefKey(SaveKeys::IsWorldBuy, 1).view(), 1);
    p.SetInt(PrefKey(SaveKeys::AntCountWorld, 1).view(), 10);
    p.SetInt(PrefKey(SaveKeys::IsWorldCompleted, 0).view(), 1);
}

class WelcomeBackTest : public PopupSceneTest {
protected:
    void ExpectWelcomeOffer(double gold) {
        ASSERT_EQ(popups().lastPopup, static_cast<int>(PopupType::WELCOME));
        EXPECT_DOUBLE_EQ(popups().welcomeGold, gold);
        EXPECT_EQ(LabelText("WelcomeGoldTextNormal"),
                  "Your workers harvested\n" + Converter::NumberTextFormatter(gold, "F2") +
                      "<sprite=0> ");
        EXPECT_EQ(LabelText("WelcomeGoldTextAd"),
                  Converter::NumberTextFormatter(3 * gold, "F2") + " <sprite=0>");
        EXPECT_DOUBLE_EQ(adController().coinValue, 3 * gold);
    }
};

TEST_F(WelcomeBackTest, AFreshInstallOpensNoWelcome) {
    Boot(TwoWorlds);
    EXPECT_EQ(popups().lastPopup, -1);
}

TEST_F(WelcomeBackTest, ResumingAfterHalfAnHourOffersWhatTheColonyHarvested) {
    Boot(TwoWorlds);
    ASSERT_EQ(popups().lastPopup, -1);
    h().Pause();
    h().AdvanceClock(30 * 60);
    h().Resume();
    // Half an hour at 250 for each hour away gives 125, and closing adds it to the 10 gold set
    // below.
    ExpectWelcomeOffer(125.0);
    SetGold(10.f);
    ASSERT_TRUE(h().PressButton("WelcomeCloseButton"));
    EXPECT_FLOAT_EQ(Gold(), 135.f);
}

TEST_F(WelcomeBackTest, ABriefPauseOffersNothing) {
    Boot(TwoWorlds);
    h().Pause();
    h().AdvanceClock(50);
    h().Resume();
    EXPECT_EQ(popups().lastPopup, -1);
}

TEST_F(WelcomeBackTest, ClosingTheGameAndReopeningTwoHoursLaterOffersTheSame) {
    Boot(TwoWorlds);
    h().StepSeconds(5);
    h().Quit();
    ASSERT_TRUE(prefs.HasKey(SaveKeys::QuitTime));
    // Taken before the reset, because the clock belongs to the harness that is about to be
    // destroyed.
    const DateTime reopened = h().clock().UtcNow().AddSeconds(2 * 3600);
    harness.reset();

    GameHarnessOptions o;
    o.prefs = &prefs;
    o.services.ads = &ads;
    o.utcNow = reopened;
    // The new game gets the same preferences, so the quit time and the worlds saved by the first
    // one are all it knows of the past.
    harness = std::make_unique<GameHarness>(o);
    // Two hours at 250 give 500; collecting pays 3 x 500 = 1500 on top of no gold.
    ExpectWelcomeOffer(500.0);
    SetGold(0.f);
    ASSERT_TRUE(h().PressButton("WelcomeCollectButton"));
    EXPECT_FLOAT_EQ(Gold(), 1500.f);
}

}  // namespace
}  // namespace ac::testing
