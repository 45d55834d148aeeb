// What each policy does with the same start: the idle player only collects, the greedy one
// spends its gold as soon as it can.
#include <gtest/gtest.h>

#include "colony/TargetController.h"
#include "platform/MemoryPrefStore.h"
#include "platform/PrefStore.h"
#include "sim/Simulation.h"

namespace ac {
namespace {

std::vector<SimSample> FiveMinutes(Autoplayer::Policy policy, int* purchases) {
    SimulationOptions o;
    o.hours = 5.0 / 60.0;
    o.policy = policy;
    Simulation sim(o);
    sim.Run();
    *purchases = sim.player().purchases();
    return sim.samples();
}

TEST(SimAutoplayer, IdlePlayerBuysNothingAndSavesEverything) {
    int purchases = -1;
    const std::vector<SimSample> rows = FiveMinutes(Autoplayer::Policy::Idle, &purchases);
    EXPECT_EQ(purchases, 0);
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].ants, 1);
        EXPECT_EQ(rows[i].speedLevel, 1);
        EXPECT_EQ(rows[i].strength, 1);
        EXPECT_GE(rows[i].gold, rows[i - 1].gold) << "minute " << i;
    }
    EXPECT_GT(rows.back().gold, 0.0);
}

TEST(SimAutoplayer, GreedyPlayerGrowsTheColony) {
    int purchases = -1;
    const std::vector<SimSample> rows = FiveMinutes(Autoplayer::Policy::Greedy, &purchases);
    EXPECT_GT(purchases, 5);
    EXPECT_GT(rows.back().ants, 1);
    EXPECT_GT(rows.back().speedLevel, 1);
    // Every press of an upgrade button bought one level (no trap before the trap lesson).
    EXPECT_EQ(purchases,
              rows.back().ants - 1 + rows.back().speedLevel - 1 + rows.back().strength - 1);
}

}  // namespace
}  // namespace ac

namespace ac {
namespace {

// A colony of six ants past the trap lesson, on the largest first-world food, with gold for a
// trap; the ant eater comes every 30 seconds.
SimSample AtTheAntEater(Autoplayer::Policy policy, int minutes) {
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 6);
    prefs.SetInt("AntLevel_World_0", 6);
    prefs.SetInt("game_level", 3);
    prefs.SetInt("ate_food_w0", 2);
    prefs.SetInt("complate_guidance_trap", 1);
    prefs.SetFloat("total_gold", 5000.f);
    SimulationOptions o;
    o.hours = minutes / 60.0;
    o.policy = policy;
    o.prefs = &prefs;
    Simulation sim(o);
    TargetController::instance->CancelInvokeAntEater(30);
    sim.Run();
    return sim.samples().back();
}

TEST(SimAutoplayer, TheIdlePlayerRefusesTrapsAndLosesAnts) {
    const SimSample end = AtTheAntEater(Autoplayer::Policy::Idle, 3);
    EXPECT_GE(end.antEaterVisits, 1);
    EXPECT_EQ(end.trapsUsed, 0);
    EXPECT_GT(end.antsLost, 0);
    EXPECT_EQ(end.ants, 6 - end.antsLost);
}

TEST(SimAutoplayer, TheGreedyPlayerBuysOrUsesATrapAtEveryVisit) {
    const SimSample end = AtTheAntEater(Autoplayer::Policy::Greedy, 3);
    EXPECT_GE(end.antEaterVisits, 1);
    EXPECT_EQ(end.antsLost, 0);
    EXPECT_GE(end.trapsUsed, end.antEaterVisits - 1) << "the last visit may still be on";
}

TEST(SimAutoplayer, TheGreedyPlayerTapsTheLessonChest) {
    // The first food's 15th delivery brings the x2 gold lesson chest.
    SimulationOptions o;
    o.hours = 4.0 / 60.0;
    Simulation sim(o);
    sim.Run();
    EXPECT_GE(sim.player().chestTaps(), 1);
    EXPECT_EQ(sim.prefs().GetInt("IS_X2GOLD_GUIDENCE_COMPLETED", 0), 1);
}

}  // namespace
}  // namespace ac
