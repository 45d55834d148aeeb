/*
 * Checks how the gold balance is kept, shown and changed in a running scene. Each test fills the
 * store, boots, then calls the gold controller or lets scene time pass. Results are read from two
 * places: the stored total and the GoldText label, which must agree after a change. The last two
 * tests cover passive income, which depends on the world flags and ant counts stored before the
 * boot.
 */
#include <cfloat>
#include <cmath>
#include <string>

#include "EconomyFixture.h"
#include "boosts/BoostController.h"
#include "economy/Converter.h"
#include "platform/Debug.h"
#include "state/SaveBanner.h"

namespace ac::testing {
namespace {

using BS = GameHarness::ButtonState;

class GoldAccount : public EconomySceneTest {};

TEST_F(GoldAccount, AFreshInstallShowsNoGoldAndNoUpgradeCanBeBought) {
    Boot();
    EXPECT_EQ(LabelText("GoldText"), "0");
    for (const char* button : {"SpeedButton", "WorkerButton", "StregthButton", "TrapButton"}) {
        EXPECT_EQ(State(button), BS::NotInteractable) << button;
    }
    // HasKey is needed here because Gold() gives 0 both for a missing key and for a stored zero.
    EXPECT_FALSE(prefs.HasKey(SaveKeys::TotalGold)) << "nothing is written at scene start";
}

TEST_F(GoldAccount, TheCounterShowsTheStoredAmountInShortFormAndFollowsEveryChange) {
    struct Case {
        float stored;
        const char* shown;
    };
    // The amount is scaled to its suffix and cut to two decimals: 1234.5 / 1000 is 1.2345, shown
    // as 1.23K, and aa stands for 1e15. Below 1000 there is neither suffix nor decimals.
    for (const Case& c : {Case{999.f, "999"}, Case{1234.5f, "1.23K"}, Case{2.5e6f, "2.50M"},
                          Case{4.5e15f, "4.50aa"}}) {
        prefs.SetFloat(SaveKeys::TotalGold, c.stored);
        Boot();
        EXPECT_EQ(LabelText("GoldText"), c.shown) << c.stored;
        harness.reset();
    }
    // The store still holds the last case's amount, so the setup overwrites it. 995 + 10 = 1005
    // crosses into the K form, and 1005 - 800 = 205 leaves it again.
    Boot([](PrefStore& p) { p.SetFloat(SaveKeys::TotalGold, 995.f); });
    gold().IncreaseGold(10.f);
    EXPECT_EQ(LabelText("GoldText"), "1.00K") << "the counter has no icon of its own";
    gold().ReduceGold(800.f);
    EXPECT_EQ(LabelText("GoldText"), "205");
}

TEST_F(GoldAccount, TheGoldBoostDoublesGainsButNotPayments) {
    Boot([](PrefStore& p) { p.SetFloat(SaveKeys::TotalGold, 1000.f); });
    BoostController* boosts = BoostController::instance;
    ASSERT_NE(boosts, nullptr);
    boosts->goldBoostIsActive = true;
    // 1000 + 2 x 15 = 1030 with the boost on; the payment of 400 is taken once, and with the boost
    // off 15 adds just 15.
    gold().IncreaseGold(15.f);
    EXPECT_FLOAT_EQ(Gold(), 1030.f);
    gold().ReduceGold(400.f);
    EXPECT_FLOAT_EQ(Gold(), 630.f);
    boosts->goldBoostIsActive = false;
    gold().IncreaseGold(15.f);
    EXPECT_FLOAT_EQ(Gold(), 645.f);
}

// A payment can take the balance down to nothing, never below it, and never adds to it.
TEST_F(GoldAccount, APaymentNeverLeavesLessThanNothingNorAddsGold) {
    struct Case {
        float balance;
        float payment;
        float left;
        const char* logged;  // a diagnostic line, or null when the payment is ordinary
    };
    // A payment above the balance empties it, while a negative or NAN payment leaves it untouched.
    // NAN needs its own row: it compares false with every number, so a plain "payment < 0" test
    // would let it through.
    const Case cases[] = {
        {300.f, 100.f, 200.f, nullptr},
        {300.f, 300.f, 0.f, nullptr},
        {300.f, 500.f, 0.f, "more than the balance"},
        {0.f, 1.f, 0.f, "more than the balance"},
        {300.f, -50.f, 300.f, "refused a payment"},
        {300.f, NAN, 300.f, "refused a payment"},
    };
    Boot();
    for (const Case& c : cases) {
        gold().SetTotalGold(c.balance);
        // Cleared after the balance is set, so that the log checks below see what the payment
        // itself wrote.
        Debug::ClearCaptured();
        gold().ReduceGold(c.payment);
        EXPECT_FLOAT_EQ(Gold(), c.left) << c.balance << " - " << c.payment;
        EXPECT_EQ(LabelText("GoldText"), Converter::NumberTextFormatter(c.left, "F2"));
        if (c.logged) {
            EXPECT_TRUE(Debug::Contains(c.logged)) << c.balance << " - " << c.payment;
        } else {
            EXPECT_FALSE(Debug::Contains("balance is set to 0")) << c.balance << " - " << c.payment;
        }
    }
}

TEST_F(GoldAccount, ANegativeTotalIsStoredAsNothing) {
    Boot([](PrefStore& p) { p.SetFloat(SaveKeys::TotalGold, -250.f); });
    EXPECT_FLOAT_EQ(Gold(), 0.f) << "a damaged negative amount is mended at scene start";
    ASSERT_NE(SaveBanner::instance, nullptr);
    EXPECT_NE(SaveBanner::instance->shownText().find("'total_gold' was -250"), std::string::npos)
        << SaveBanner::instance->shownText();
    // 40 - 100 would be -60; a negative gain is held at zero just like a damaged stored amount.
    gold().SetTotalGold(40.f);
    gold().IncreaseGold(-100.f);
    EXPECT_FLOAT_EQ(Gold(), 0.f);
}

// A sum past the largest float stays a number: it shows as one and can still be spent.
TEST_F(GoldAccount, TheGoldStopsAtTheLargestAmountAndCanStillBeSpent) {
    Boot([](PrefStore& p) { p.SetFloat(SaveKeys::TotalGold, 3e38f); });
    // 3e38 + 3e38 is above FLT_MAX, about 3.4e38, and would become infinity in a float. Infinity
    // minus any payment is still infinity, so the sum has to stop at FLT_MAX for the spending
    // below to work.
    gold().IncreaseGold(3e38f);
    EXPECT_EQ(Gold(), FLT_MAX);
    EXPECT_EQ(LabelText("GoldText"), Converter::NumberTextFormatter(FLT_MAX, "F2"));
    EXPECT_EQ(LabelText("GoldText").find("Infinity"), std::string::npos);
    gold().ReduceGold(1e38f);
    EXPECT_LT(Gold(), FLT_MAX);
    EXPECT_GT(Gold(), 2e38f);
}

TEST_F(GoldAccount, FakeGoldBoostDoublesAndStartsFromOne) {
    Boot();
    // Doubling an empty balance would give 0, so it counts as 1 first and ends at 2.
    gold().FakeGoldBoost();
    EXPECT_FLOAT_EQ(Gold(), 2.f);
    gold().SetTotalGold(21.f);
    gold().FakeGoldBoost();
    EXPECT_FLOAT_EQ(Gold(), 42.f);
}

// Worlds 0, 1 and 2 owned, 10 ants at home in world 0 and 4 in world 1, playing world 2: the
// other two earn 5 x 10 + 15 x 4 a minute. World 2 has no ants here, so that nothing but the
// passive income moves the gold.
TEST_F(GoldAccount, OtherOwnedWorldsPayTheirGoldPerMinuteAtStartAndEverySixtySeconds) {
    Boot([](PrefStore& p) {
        p.SetInt(SaveKeys::LastLoadedWorld, 2);
        for (const char* key :
             {"is_world_buyable_1", "is_world_buy_1", "is_world_buyable_2", "is_world_buy_2"})
            p.SetInt(key, 1);
        p.SetInt("AntCount_World_0", 10);
        p.SetInt("AntCount_World_1", 4);
        p.SetInt("AntCount_World_2", 0);
    });
    EXPECT_FLOAT_EQ(gold().passiveGold, 110.f);
    EXPECT_FLOAT_EQ(Gold(), 110.f) << "the first payment comes at once";
    // The steps stop half a second either side of the minute: 59.5 s is too early, 60.5 s has
    // passed one payment and 120.5 s the second.
    h().StepSeconds(59.5);
    EXPECT_FLOAT_EQ(Gold(), 110.f);
    h().StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Gold(), 220.f);
    h().StepSeconds(60.0);
    EXPECT_FLOAT_EQ(Gold(), 330.f);
}

TEST_F(GoldAccount, TheCurrentWorldAndWorldsNotOwnedPayNothing) {
    Boot([](PrefStore& p) {
        p.SetInt(SaveKeys::LastLoadedWorld, 1);
        p.SetInt("is_world_buyable_1", 1);
        p.SetInt("is_world_buy_1", 1);
        p.SetInt("is_world_buyable_2", 1);  // buyable, not bought
        p.SetInt("AntCount_World_0", 3);
        p.SetInt("AntCount_World_1", 0);
        p.SetInt("AntCount_World_2", 7);
    });
    // Only world 0 pays: 3 ants x 5 = 15. World 1 is being played, and the 7 ants of world 2 do
    // not count until it is bought. The start and the 60 second mark then make 30.
    EXPECT_FLOAT_EQ(gold().passiveGold, 15.f);
    h().StepSeconds(61.0);
    EXPECT_FLOAT_EQ(Gold(), 30.f);
}

}  // namespace
}  // namespace ac::testing
