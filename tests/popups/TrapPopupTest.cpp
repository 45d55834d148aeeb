/*
 * Follows the trap popup from the ant eater's threat to its outcome: a trap used from stock, a
 * trap bought with gold, or the popup closed with the ant eater still there. The fixture sets the
 * stock, puts the ant eater on the field and opens the popup, and the tests press its buttons.
 * Stock decides what the use button does: with a trap it is free, without one it shows a price and
 * can be pressed only when the gold covers it.
 */
#include <gtest/gtest.h>

#include <string>

#include "colony/TargetController.h"
#include "hazards/AntEater.h"
#include "platform/Animator.h"
#include "popups/PopupFixture.h"

namespace ac::testing {
namespace {

class TrapPopupTest : public PopupSceneTest {
protected:
    // The ant eater has come and every ant waits: the trap popup opens.
    void AntEaterThreatens(int trapsInStock) {
        TargetController& target = *TargetController::instance;
        target.SetTrapCount(trapsInStock);
        target.AntEater->SetActive(true);
        target.isAntEaterActive = true;
        popups().OpenPopup(PopupType::TRAP);
        // A fatal assertion returns only from this helper. The calling test is marked as failed
        // but goes on.
        ASSERT_EQ(popups().lastPopup, static_cast<int>(PopupType::TRAP));
    }
    bool AntEaterPresent() const { return TargetController::instance->AntEater->activeSelf(); }
    // A trap plays the trap animation; the ant eater is gone when it ends.
    bool TrappedAndGone() {
        AntEater* eater = TargetController::instance->GetAnteater();
        // Looked at before any stepping, so call this right after the trap is used. An ant eater
        // that is not in the trap state gives false at once, even if it would leave later.
        if (!eater->anim->IsInState(AntEater::kTrapState))
            return false;
        return h().StepUntil([&] { return !AntEaterPresent(); }, 3 * 60);
    }
    double TrapPrice() const { return UIController::instance->trapCost; }
};

TEST_F(TrapPopupTest, TellsHowManyAntsAreAtStake) {
    Boot([](PrefStore& p) { p.SetInt(std::string(SaveKeys::AntCountWorld) + "0", 7); });
    h().Step(10);  // the saved colony is restored one ant a frame
    ASSERT_EQ(TargetController::instance->AntList.size(), 7u);
    AntEaterThreatens(0);
    EXPECT_EQ(
        LabelText("TrapInfoText"),
        "If you don't use or get free trap\nthe anteater will eat <color=#f00>3</color> ants.");
}

TEST_F(TrapPopupTest, ATrapInStockIsUsedForFree) {
    Boot();
    SetGold(0.f);
    AntEaterThreatens(1);
    EXPECT_EQ(LabelText("TrapUseText"), "USE");
    ASSERT_TRUE(h().PressButton("TrapUseButton"));
    EXPECT_EQ(TargetController::instance->TrapCount(), 0);
    EXPECT_EQ(popups().lastPopup, -1);
    EXPECT_TRUE(TrappedAndGone());
    EXPECT_FLOAT_EQ(Gold(), 0.f);
}

TEST_F(TrapPopupTest, WithoutStockATrapIsBoughtWhenTheGoldCoversItsPrice) {
    Boot();
    SetGold(0.f);
    AntEaterThreatens(0);
    const double price = TrapPrice();
    ASSERT_GT(price, 0.0);
    EXPECT_EQ(LabelText("TrapUseText"), Gold2(price) + "<sprite=0>");
    EXPECT_EQ(h().QueryButton("TrapUseButton"), GameHarness::ButtonState::NotInteractable);

    // One gold short keeps the button closed and the exact price opens it, so the comparison with
    // the price includes equality.
    SetGold(static_cast<float>(price) - 1.f);
    EXPECT_EQ(h().QueryButton("TrapUseButton"), GameHarness::ButtonState::NotInteractable);
    // Every change of the gold re-checks the open trap popup.
    SetGold(static_cast<float>(price));
    ASSERT_EQ(h().QueryButton("TrapUseButton"), GameHarness::ButtonState::Ready);

    const int levelBefore = TargetController::instance->TrapLevel();
    ASSERT_TRUE(h().PressButton("TrapUseButton"));
    EXPECT_EQ(TargetController::instance->TrapCount(), 0);
    // The bought trap is used at once: the stock stays at 0 while the level, which goes with the
    // next price, rises by one.
    EXPECT_EQ(TargetController::instance->TrapLevel(), levelBefore + 1);
    EXPECT_FLOAT_EQ(Gold(), 0.f);
    EXPECT_EQ(popups().lastPopup, -1);
    EXPECT_TRUE(TrappedAndGone());
    // The next trap costs more.
    EXPECT_GT(TrapPrice(), price);
}

TEST_F(TrapPopupTest, ClosingItLeavesTheAntEater) {
    Boot();
    AntEaterThreatens(0);
    ASSERT_TRUE(h().PressButton("TrapCloseButton"));
    EXPECT_EQ(popups().lastPopup, -1);
    EXPECT_FALSE(IsShown("TrapPopup"));
    EXPECT_TRUE(AntEaterPresent());
}

}  // namespace
}  // namespace ac::testing
