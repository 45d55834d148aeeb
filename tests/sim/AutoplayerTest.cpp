// What each policy does with the same start: the idle player only collects, the greedy one
// spends its gold as soon as it can.
#include <gtest/gtest.h>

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
