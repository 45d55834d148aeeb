// The greedy player moves on through the worlds, and a run can include the time the game lies
// closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/MemoryPrefStore.h"
#include "sim/Simulation.h"
#include "state/SaveKeys.h"

namespace ac {
namespace {

bool HasMilestone(const Simulation& sim, const std::string& what) {
    const auto& m = sim.milestones();
    return std::any_of(m.begin(), m.end(), [&](const Milestone& x) { return x.what == what; });
}

TEST(SimWorldJourney, GreedyPlayerBuysTheNextWorldsAndMovesThere) {
    SimulationOptions o;
    o.hours = 25.0 / 60.0;
    Simulation sim(o);
    sim.Run();
    // How far it gets depends on the chests and boosts it meets; it gets past world 1.
    const int bought = sim.player().worldsBought();
    EXPECT_GE(bought, 2);
    for (int w = 1; w <= bought; ++w) {
        EXPECT_TRUE(HasMilestone(sim, "moved to world " + std::to_string(w))) << w;
        EXPECT_EQ(sim.prefs().GetInt("is_world_buy_" + std::to_string(w), 0), 1) << w;
    }
    EXPECT_EQ(sim.samples().back().world, bought);
    EXPECT_EQ(sim.prefs().GetInt(SaveKeys::LastLoadedWorld, 0), bought);
}

TEST(SimWorldJourney, IdlePlayerStaysInTheFirstWorld) {
    SimulationOptions o;
    o.hours = 10.0 / 60.0;
    o.policy = Autoplayer::Policy::Idle;
    Simulation sim(o);
    sim.Run();
    EXPECT_EQ(sim.player().worldsBought(), 0);
    for (const SimSample& s : sim.samples())
        EXPECT_EQ(s.world, 0);
}

TEST(SimWorldJourney, AwayTimeIsPaidOnReturnAndShowsInTheOfflineColumn) {
    SimulationOptions o;
    o.hours = 12.0 / 60.0;
    o.awayMinutes = 30.0;
    o.sessionMinutes = 8.0;
    o.policy = Autoplayer::Policy::Idle;
    Simulation sim(o);
    sim.Run();
    EXPECT_EQ(sim.absences(), 1);
    const auto& rows = sim.samples();
    ASSERT_GE(rows.size(), 13u);
    EXPECT_DOUBLE_EQ(rows[8].offlineGold, 0.0);  // the minute the game closed
    // World 0 with its one ant: 5 a minute, half an hour counts as half: 2.5, raised to 10.
    EXPECT_DOUBLE_EQ(rows.back().offlineGold, 10.0);
    EXPECT_TRUE(sim.prefs().HasKey(SaveKeys::QuitTime));
}

}  // namespace
}  // namespace ac
