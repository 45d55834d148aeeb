// A food that ends around a visit is counted exactly once, and a visit can always be answered.
#include <gtest/gtest.h>

#include <fstream>

#include "HazardFixture.h"
#include "colony/ColonyTestSupport.h"
#include "colony/MoveAnt.h"

namespace ac::hazardtest {
namespace {

// Eight parts, two trips of four ants.
std::string EightPartFood() {
    return colonytest::PartRowModel("Eight", 8);
}

class FoodDuringVisit : public ::testing::Test {
protected:
    FoodDuringVisit() : model_(EightPartFood(), "visit"), root_(model_.dir()) {
        // The next foods are the same model.
        for (const char* next : {"W1_F1.json", "W1_F2.json"})
            std::ofstream(model_.dir() / "models" / next) << EightPartFood();
        TrainedColony(prefs_, 4);
        prefs_.SetInt("ate_food_w0", 0);  // its first food is the eight-part one above
        harness_ = std::make_unique<GameHarness>(On(prefs_));
    }
    GameHarness& h() { return *harness_; }
    int Eaten() { return prefs_.GetInt("ate_food_w0", 0); }
    bool CongratsOpen() { return LastPopup() == static_cast<int>(PopupType::CONGRATS); }
    // Every part is handed out: the ants carry the last ones home.
    bool AllHandedOut() {
        return h().StepUntil(Sorted, 200) &&
               h().StepUntil([] { return TC().TargetObjects.empty(); }, 60 * 60);
    }

    MemoryPrefStore prefs_;
    colonytest::ScratchModel model_;
    colonytest::ModelRoot root_;
    std::unique_ptr<GameHarness> harness_;
};

TEST_F(FoodDuringVisit, OpensTheTrapPopupAtOnceAndTheAntEaterMakesTheLevelStepWhenItLeaves) {
    ASSERT_TRUE(AllHandedOut());
    TC().SetTrapCount(1);
    TC().ActivateAntEater();
    ASSERT_TRUE(Present());
    ASSERT_TRUE(h().StepUntil([] { return TC().levelStepOwed; }, 60 * 60));
    EXPECT_TRUE(TrapPopupOpen()) << "the delivery that ends the food opens it";
    h().StepSeconds(1);
    EXPECT_TRUE(TrapPopupOpen()) << "no level-end popup during the visit";
    EXPECT_EQ(Eaten(), 0);

    ASSERT_TRUE(h().PressButton("TrapUseButton"));
    ASSERT_TRUE(h().StepUntil([] { return !Present(); }, 3 * 60));
    EXPECT_EQ(Eaten(), 1);
    EXPECT_TRUE(CongratsOpen());
    h().StepSeconds(1);
    EXPECT_EQ(Eaten(), 1);
}

// The ant eater's call comes in the frame after the last part was delivered, before the
// delivering ant's level step wakes: the food must still be counted and the next one come.
TEST_F(FoodDuringVisit, AVisitDueInTheFrameAfterTheLastDeliveryWaitsForTheLevelStep) {
    ASSERT_TRUE(h().StepUntil(Sorted, 200));
    ASSERT_TRUE(h().StepUntil([] { return TC().levelStepOwed; }, 90 * 60));
    ASSERT_FALSE(Present());
    ASSERT_EQ(TC().currentCargoCount, 0) << "the count is reset by the delivery";
    // What the repeating call does at the start of the next frame, before the routines.
    TC().ActivateAntEater();
    EXPECT_FALSE(Present()) << "postponed: the food has not made its level step yet";
    EXPECT_TRUE(TC().IsInvoking("ActivateAntEater"));
    h().Step(1);
    EXPECT_EQ(Eaten(), 1);
    EXPECT_TRUE(CongratsOpen());

    // The next food comes and the colony works on it.
    ASSERT_TRUE(h().PressButton("CongratsCloseButton"));
    EXPECT_EQ(prefs_.GetInt("total_ate_food", 0), 1);
    EXPECT_TRUE(h().StepUntil([] { return TC().currentCargoCount > 0; }, 60 * 60));
}

// The ant eater leaves (its animation ends) in the very frame in which the last part came home
// while it was there, before the delivering ant's one-frame wait is over: one step, not two.
TEST_F(FoodDuringVisit, AVisitEndingInTheFrameOfTheLastDeliveryCountsTheFoodOnce) {
    ASSERT_TRUE(AllHandedOut());
    TC().ActivateAntEater();
    ASSERT_TRUE(h().StepUntil([] { return TC().levelStepOwed; }, 60 * 60));
    ASSERT_TRUE(Present());
    Eater().DeactivateObject();
    EXPECT_EQ(Eaten(), 1);
    h().Step(3);
    EXPECT_EQ(Eaten(), 1);
    ASSERT_TRUE(h().PressButton("CongratsCloseButton"));
    EXPECT_EQ(prefs_.GetInt("total_ate_food", 0), Eaten());
}

// The waiting count can reach the roster while an ant is still out (a boosted troop that sets
// out during a visit joins the waiting ants), so the ant eater may catch an ant that carries
// parts. Those parts must not go with it: the food has to stay finishable, or the colony would
// stand idle for good once every other part is home.
TEST_F(FoodDuringVisit, AnAntCaughtWithPartsOnItsBackLeavesTheFoodFinishable) {
    ASSERT_TRUE(h().StepUntil(Sorted, 200));
    auto frontCarriesHome = [] {
        const MoveAnt* front = TC().AntList.front();
        return front->TargetObject == nullptr && !front->cargoList.empty();
    };
    ASSERT_TRUE(h().StepUntil(frontCarriesHome, 60 * 60));
    const size_t carried = TC().AntList.front()->cargoList.size();
    const int delivered = TC().currentCargoCount;
    TC().SetTrapCount(1);
    TC().ActivateAntEater();
    ASSERT_TRUE(Present());
    Eater().CatchAntRandomly();  // one ant: nothing was announced
    h().Step(1);
    EXPECT_EQ(TC().AntCount(), 3);
    EXPECT_GE(TC().currentCargoCount, delivered + int(carried)) << "its parts count as delivered";

    // The three others come home; a trap sends them back to the food, which they finish.
    ASSERT_TRUE(h().StepUntil(TrapPopupOpen, 90 * 60));
    ASSERT_TRUE(h().PressButton("TrapUseButton"));
    EXPECT_TRUE(h().StepUntil([&] { return Eaten() == 1; }, 10 * 60 * 60))
        << TC().currentCargoCount << " of " << TC().totalCargoCount << " parts delivered";
}

}  // namespace
}  // namespace ac::hazardtest
