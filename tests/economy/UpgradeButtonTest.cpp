/*
 * Plays the four purchase buttons and the use-trap button of the HUD against a real game scene and
 * compares labels, button states, gold and saved levels. A test seeds the store in Boot, changes
 * gold or colony state, presses a button and reads the results from the scene and the store.
 * Changes made through gold() are expected to refresh the buttons by themselves, while tests that
 * set the ant eater flag directly call ControlButtonInteractable when they want the buttons
 * settled anew. Cases that need a different save replace the store and boot again.
 */
#include <string>

#include "EconomyFixture.h"
#include "economy/Converter.h"
#include "economy/MathHelper.h"
#include "platform/UIWidgets.h"
#include "popups/PopupController.h"

namespace ac::testing {
namespace {

using BS = GameHarness::ButtonState;

// Builds the expected label with the game's own converter, so tests that use it check the amount
// and not the number format. The value is narrowed to float before it is formatted.
std::string Price(double price) {
    return Converter::NumberTextFormatter(static_cast<float>(price), "F2") + "<sprite=0>";
}

class UpgradeButtons : public EconomySceneTest {
protected:
    // The button must exist in the booted scene and carry an Image. The reference points into that
    // scene, so don't keep it past harness.reset().
    const Image& Background(const std::string& button) {
        return *h().Find(button)->GetComponent<Image>();
    }
    // The glow that shows while the button can be bought.
    bool GlowShown(const std::string& button) { return IsShown(button + "Glow"); }
};

TEST_F(UpgradeButtons, ANewWorldShowsTheFirstPricesAndNothingIsAffordableWithoutGold) {
    Boot();
    struct Case {
        const char* button;
        const char* price;
    };
    for (const Case& c :
         {Case{"SpeedButton", "10<sprite=0>"}, Case{"WorkerButton", "5<sprite=0>"},
          Case{"StregthButton", "70<sprite=0>"}, Case{"TrapButton", "400<sprite=0>"}}) {
        // Label objects are found by name: the button's name followed by GoldText.
        EXPECT_EQ(LabelText(std::string(c.button) + "GoldText"), c.price) << c.button;
        EXPECT_EQ(State(c.button), BS::NotInteractable) << c.button;
        EXPECT_EQ(Background(c.button).sprite, ui().PassiveButtonSprite) << c.button;
        EXPECT_FALSE(GlowShown(c.button)) << c.button;
    }
    EXPECT_EQ(LabelText("SpeedLevelText"), "Lv. 1");
    EXPECT_EQ(LabelText("AntCountText"), "1");
    EXPECT_EQ(LabelText("TrapCountText"), "0");
    EXPECT_EQ(State("UseTrapButton"), BS::Inactive);
}

TEST_F(UpgradeButtons, AButtonIsAvailableFromExactlyItsPrice) {
    // 69 gold covers the prices 10 and 5 but is one short of the 70 for strength.
    Boot([](PrefStore& p) { p.SetFloat(SaveKeys::TotalGold, 69.f); });
    EXPECT_EQ(State("SpeedButton"), BS::Ready);
    EXPECT_EQ(State("WorkerButton"), BS::Ready);
    EXPECT_EQ(State("StregthButton"), BS::NotInteractable);
    gold().IncreaseGold(1.f);
    EXPECT_EQ(State("StregthButton"), BS::Ready);
    EXPECT_EQ(Background("StregthButton").sprite, ui().ActiveButtonSprite);
    EXPECT_TRUE(GlowShown("StregthButton"));
    EXPECT_EQ(State("TrapButton"), BS::NotInteractable);
    // 70 + 330 gives exactly 400, the price of the first trap.
    gold().IncreaseGold(330.f);
    EXPECT_EQ(State("TrapButton"), BS::Ready);
}

// Each purchase takes exactly the price on the button, raises the level in the colony and puts
// the next price on the button.
TEST_F(UpgradeButtons, APurchaseChargesTheShownPriceRaisesTheLevelAndShowsTheNextPrice) {
    struct Case {
        const char* button;
        const char* levelKey;
        // The trap level starts at 0 and the other three at 1, so one purchase leads to 1 and 2
        // respectively.
        int levelAfter;
        const char* firstPrice;
        double nextPrice;  // of world 0 at the next level
    };
    const Case cases[] = {
        {"SpeedButton", "SpeedLevel_World_0", 2, "10<sprite=0>", 21.8},
        {"WorkerButton", "AntLevel_World_0", 2, "5<sprite=0>", 10.8},
        {"StregthButton", "CargoCount_World_0", 2, "70<sprite=0>", 390.0},
        {"TrapButton", "TrapLevel_World_0", 1, "400<sprite=0>", 865.6},
    };
    for (const Case& c : cases) {
        // Every case starts from an empty store with 1000 gold, so earlier purchases affect
        // neither the level nor the price.
        prefs = MemoryPrefStore();
        Boot([](PrefStore& p) { p.SetFloat(SaveKeys::TotalGold, 1000.f); });
        const std::string priceLabel = std::string(c.button) + "GoldText";
        ASSERT_EQ(LabelText(priceLabel), c.firstPrice) << c.button;
        // stof stops at the first character that is not part of a number, so "10<sprite=0>" gives
        // 10.
        const float shown = std::stof(c.firstPrice);

        ASSERT_TRUE(h().PressButton(c.button));
        EXPECT_FLOAT_EQ(Gold(), 1000.f - shown) << c.button;
        // The default of -1 makes a key that was never written fail the comparison.
        EXPECT_EQ(prefs.GetInt(c.levelKey, -1), c.levelAfter) << c.button;
        EXPECT_EQ(LabelText(priceLabel), Price(c.nextPrice)) << c.button;
        // The running game goes away before the next round overwrites the store it works on.
        harness.reset();
    }
}

TEST_F(UpgradeButtons, PurchasesShowInTheCountersAndLevelTexts) {
    Boot([](PrefStore& p) { p.SetFloat(SaveKeys::TotalGold, 2000.f); });
    ASSERT_TRUE(h().PressButton("WorkerButton"));
    EXPECT_EQ(LabelText("AntCountText"), "2");
    EXPECT_EQ(LabelText("WorkerLevelText"), "Lv. 2");
    ASSERT_TRUE(h().PressButton("TrapButton"));
    EXPECT_EQ(LabelText("TrapCountText"), "1");
    ASSERT_TRUE(h().PressButton("StregthButton"));
    EXPECT_EQ(LabelText("StrengthLevelText"), "Lv. 2");
    EXPECT_FLOAT_EQ(Gold(), 2000.f - 5.f - 400.f - 70.f);
}

// The button was settled when the gold covered the price; the gold has gone since without the
// button hearing of it. The press must look at the gold it finds.
TEST_F(UpgradeButtons, APressThatTheGoldDoesNotCoverAtThatMomentBuysNothing) {
    Boot([](PrefStore& p) { p.SetFloat(SaveKeys::TotalGold, 100.f); });
    for (const char* button : {"SpeedButton", "WorkerButton", "StregthButton"}) {
        ASSERT_EQ(State(button), BS::Ready) << button;
    }
    // Written straight into the store, past gold(), so the buttons stay as they were. 4 is below
    // even the worker's price of 5, so none of the three presses may succeed.
    prefs.SetFloat(SaveKeys::TotalGold, 4.f);
    for (const char* button : {"SpeedButton", "WorkerButton", "StregthButton"}) {
        h().FindButton(button)->Click();
    }
    EXPECT_FLOAT_EQ(Gold(), 4.f);
    EXPECT_EQ(colony().SpeedLevel(), 1);
    EXPECT_EQ(colony().AntCount(), 1);
    // Ants alive and ants ever bought are kept as separate numbers, and a refused purchase must
    // change neither.
    EXPECT_EQ(colony().AntLevel(), 1);
    EXPECT_EQ(colony().CargoCount(), 1);
    EXPECT_EQ(LabelText("SpeedButtonGoldText"), "10<sprite=0>");
}

TEST_F(UpgradeButtons, APressWhileTheAntEaterVisitsBuysNoUpgradeButATrap) {
    Boot([](PrefStore& p) { p.SetFloat(SaveKeys::TotalGold, 1000.f); });
    // Only the flag changes here and the buttons are not settled again, so the refusal has to come
    // from the press itself.
    colony().isAntEaterActive = true;
    for (const char* button : {"SpeedButton", "WorkerButton", "StregthButton"}) {
        h().FindButton(button)->Click();
    }
    EXPECT_FLOAT_EQ(Gold(), 1000.f);
    EXPECT_EQ(colony().SpeedLevel(), 1);
    ASSERT_TRUE(h().PressButton("TrapButton"));
    // 1000 - 400: the trap was charged, and the three refused presses took nothing.
    EXPECT_FLOAT_EQ(Gold(), 600.f);
}

TEST_F(UpgradeButtons, WhileTheAntEaterVisitsOnlyTheTrapCanBeBoughtAndPricesStayShown) {
    Boot([](PrefStore& p) { p.SetFloat(SaveKeys::TotalGold, 1000.f); });
    colony().isAntEaterActive = true;
    // Setting the flag refreshes nothing, so the buttons have to be settled by hand before their
    // states are read, both here and when the visit ends below.
    ui().ControlButtonInteractable();
    struct Case {
        const char* button;
        const char* price;
    };
    for (const Case& c : {Case{"SpeedButton", "10<sprite=0>"}, Case{"WorkerButton", "5<sprite=0>"},
                          Case{"StregthButton", "70<sprite=0>"}}) {
        EXPECT_EQ(State(c.button), BS::NotInteractable) << c.button;
        EXPECT_EQ(LabelText(std::string(c.button) + "GoldText"), c.price) << c.button;
    }
    EXPECT_EQ(State("TrapButton"), BS::Ready);

    colony().isAntEaterActive = false;
    ui().ControlButtonInteractable();
    EXPECT_EQ(State("SpeedButton"), BS::Ready);
}

TEST_F(UpgradeButtons, AnUpgradeAtItsLimitShowsMaxWhateverTheGold) {
    struct Case {
        const char* button;
        const char* key;
        int level;
    };
    // The limits are 50 for speed, 8 for strength and 50 for workers. The worker case seeds
    // AntCount, the ants alive, because that is the number its limit is held against.
    for (const Case& c : {Case{"SpeedButton", "SpeedLevel_World_0", 50},
                          Case{"StregthButton", "CargoCount_World_0", 8},
                          Case{"WorkerButton", "AntCount_World_0", 50}}) {
        prefs = MemoryPrefStore();
        Boot([&](PrefStore& p) {
            // Far more gold than needed, so a disabled button can only be due to the limit.
            p.SetFloat(SaveKeys::TotalGold, 1e12f);
            p.SetInt(c.key, c.level);
        });
        EXPECT_EQ(LabelText(std::string(c.button) + "GoldText"), "MAX.") << c.button;
        EXPECT_EQ(State(c.button), BS::NotInteractable) << c.button;
        EXPECT_EQ(Background(c.button).sprite, ui().PassiveButtonSprite) << c.button;
        // Enabled by hand so that the limit check behind the press is tested too, not just the
        // disabled state.
        h().FindButton(c.button)->interactable = true;
        h().FindButton(c.button)->Click();
        EXPECT_FLOAT_EQ(Gold(), 1e12f) << c.button << ": a press at the limit buys nothing";
        harness.reset();
    }
}

// The worker price follows the ants ever bought, its limit the ants alive.
TEST_F(UpgradeButtons, AFullColonyThatLostAnAntCanBuyTheNextWorkerAgain) {
    Boot([](PrefStore& p) {
        p.SetInt("AntCount_World_0", 50);
        // The level stays at 50 when an ant is lost, so the price computed below for level 50
        // still holds at 49 ants.
        p.SetInt("AntLevel_World_0", 50);
    });
    const std::string next = Price(MathHelper::CalculateCostOfAbility(50, 0, ButtonType::WORKER));
    EXPECT_EQ(LabelText("WorkerButtonGoldText"), "MAX.");

    colony().SetAntCount(49);  // the ant eater took one
    ui().ControlButtonInteractable();
    EXPECT_EQ(State("WorkerButton"), BS::NotInteractable) << "no gold yet";
    EXPECT_EQ(LabelText("WorkerButtonGoldText"), next)
        << "below its limit the button shows the price";

    // Adds exactly the current cost to an empty purse, which also checks that the price itself is
    // enough.
    gold().IncreaseGold(static_cast<float>(ui().workerCost));
    EXPECT_EQ(State("WorkerButton"), BS::Ready);
    EXPECT_EQ(LabelText("WorkerButtonGoldText"), next);
}

TEST_F(UpgradeButtons, ChargingAnUnknownKindTakesNothing) {
    Boot([](PrefStore& p) { p.SetFloat(SaveKeys::TotalGold, 500.f); });
    // 7 matches no kind of button, so the charge must fall through without touching the gold. The
    // trap kind after it shows that the same call does charge a known kind: 500 - 400 = 100.
    ui().ReduceGold(7);
    EXPECT_FLOAT_EQ(Gold(), 500.f);
    ui().ReduceGold(static_cast<int>(ButtonType::TRAP));
    EXPECT_FLOAT_EQ(Gold(), 100.f);
}

TEST_F(UpgradeButtons, TheUseTrapButtonSpendsATrapOrOffersOne) {
    Boot([](PrefStore& p) { p.SetInt("TrapCount_World_0", 1); });
    ASSERT_EQ(State("UseTrapButton"), BS::Inactive) << "hidden until the ant eater has come";
    // No ant eater comes in this test, so the button is shown by hand.
    h().Find("UseTrapButton")->SetActive(true);
    ASSERT_TRUE(h().PressButton("UseTrapButton"));
    EXPECT_EQ(colony().TrapCount(), 0);
    EXPECT_EQ(LabelText("TrapCountText"), "0");

    // The stock is now 0, so the same press opens the trap popup instead of spending a trap.
    h().Find("UseTrapButton")->SetActive(true);
    ASSERT_TRUE(h().PressButton("UseTrapButton"));
    ASSERT_NE(PopupController::instance, nullptr);
    EXPECT_EQ(PopupController::instance->lastPopup, static_cast<int>(PopupType::TRAP));
}

}  // namespace
}  // namespace ac::testing
