/*
 * Opens the welcome popup with a chosen amount, without any time away, and checks its texts, its
 * two payouts and how popups share the screen. One popup is open at a time: lastPopup holds its
 * kind, or -1 when none is open, and opening another closes the first. The later tests cover the
 * upgrade buttons and the clicks that an open popup keeps from the buttons beneath it.
 */
#include <gtest/gtest.h>

#include "popups/PopupFixture.h"

namespace ac::testing {
namespace {

class WelcomePopupTest : public PopupSceneTest {
protected:
    void OfferWelcome(double gold) {
        // The amount must be in place before opening, since the texts and the coin value are
        // checked right after it without a step in between.
        popups().welcomeGold = gold;
        popups().OpenPopup(PopupType::WELCOME);
        ASSERT_EQ(popups().lastPopup, static_cast<int>(PopupType::WELCOME));
    }
};

TEST_F(WelcomePopupTest, ShowsThePlainAndTheTripledAmount) {
    Boot();
    OfferWelcome(1234.0);
    EXPECT_EQ(LabelText("WelcomeGoldTextNormal"), "Your workers harvested\n1.23K<sprite=0> ");
    // 3 x 1234 = 3702, shown in thousands with two decimals as 3.70K; the plain 1234 becomes
    // 1.23K.
    EXPECT_EQ(LabelText("WelcomeGoldTextAd"), "3.70K <sprite=0>");
    EXPECT_DOUBLE_EQ(adController().coinValue, 3 * 1234.0);
}

TEST_F(WelcomePopupTest, CloseGrantsTheOfflineGoldOnceHoweverOftenItOpened) {
    Boot();
    Label& gain = h().engine().CreateObject("TestGoldGainText").AddComponent<Label>();
    UIController::instance->goldGainAnimateText = &gain;
    SetGold(5.f);
    OfferWelcome(100.0);
    OfferWelcome(100.0);  // opened again, as on a second resume
    ASSERT_TRUE(h().PressButton("WelcomeCloseButton"));
    // 5 + 100 = 105. If each opening had paid, the total would be 205.
    EXPECT_FLOAT_EQ(Gold(), 105.f);
    // The floating text names what was granted.
    EXPECT_EQ(gain.text, "+100 <sprite=0>");
    EXPECT_EQ(popups().lastPopup, -1);
}

TEST_F(WelcomePopupTest, CollectGrantsThreeTimesTheOfflineGold) {
    Boot();
    SetGold(5.f);
    OfferWelcome(100.0);
    ASSERT_TRUE(h().PressButton("WelcomeCollectButton"));
    EXPECT_FLOAT_EQ(Gold(), 305.f);
    EXPECT_EQ(popups().lastPopup, -1);
}

TEST_F(WelcomePopupTest, OpeningAnotherPopupClosesTheOpenOne) {
    Boot();
    OfferWelcome(100.0);
    popups().OpenPopup(PopupType::TRAP);
    EXPECT_EQ(popups().lastPopup, static_cast<int>(PopupType::TRAP));
    EXPECT_FALSE(IsShown("WelcomePopup"));
    EXPECT_TRUE(IsShown("TrapPopup"));
    // Closing a kind that is not open changes nothing.
    popups().ClosePopup(PopupType::WELCOME);
    EXPECT_EQ(popups().lastPopup, static_cast<int>(PopupType::TRAP));
    popups().CloseLastPopup();
    EXPECT_EQ(popups().lastPopup, -1);
    EXPECT_FALSE(IsShown("TrapPopup"));
}

TEST_F(WelcomePopupTest, OnlyTheLevelEndPopupHidesTheUpgradeButtons) {
    Boot();
    GameObject* area = popups().bottomButtonsArea;
    ASSERT_NE(area, nullptr);
    OfferWelcome(100.0);
    EXPECT_TRUE(area->activeSelf());
    popups().OpenPopup(PopupType::CONGRATS);
    EXPECT_FALSE(area->activeSelf());
    popups().OpenPopup(PopupType::TRAP);  // closing the level-end popup shows them again
    EXPECT_TRUE(area->activeSelf());
}

TEST_F(WelcomePopupTest, AnOpenPopupTakesTheClicksMeantForTheHud) {
    Boot();
    Button* worker = UIController::instance->WorkerButton;
    ASSERT_NE(worker, nullptr);
    const Vec2 point = worker->GetComponent<RectTransform>()->canvasRect().center();
    auto hitsPopup = [&] {
        auto& events = h().engine().GetSystem<UIEventSystem>();
        // The hit may be a child of the popup, such as a button or a text, so the walk goes up
        // through the parents until it finds the popup's root or runs out of them.
        for (GameObject* g = events.HitTest(point); g;
             g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr) {
            if (g->name() == "WelcomePopup")
                return true;
        }
        return false;
    };
    // The same point is tried before opening, which shows that the later hit is due to the popup
    // being open and not to where the button lies.
    EXPECT_FALSE(hitsPopup());
    OfferWelcome(100.0);
    EXPECT_TRUE(hitsPopup());
}

}  // namespace
}  // namespace ac::testing
