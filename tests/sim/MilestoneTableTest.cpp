// The summary a run prints, and what the greedy player reaches in world 0.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "sim/MilestoneTable.h"
#include "sim/Simulation.h"

namespace ac {
namespace {

TEST(SimMilestoneTable, GameTimeIsMinutesAndSecondsThenHours) {
    const struct {
        double minutes;
        const char* text;
    } cases[] = {
        {0.0, "0:00"},
        {0.5, "0:30"},
        {59.0 + 59.0 / 60, "59:59"},
        {60.0, "1:00:00"},
        {65.25, "1:05:15"},
        {600.0 + 1.0 / 60, "10:00:01"},
        {1.0 / 3600, "0:00"},
        {-1.0, "0:00"},
        {179.0 + 59.5 / 60, "2:59:59"},
        {7.0 + 16.0 / 60, "7:16"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MilestoneTable::FormatGameTime(c.minutes), c.text) << c.minutes;
    }
}

TEST(SimMilestoneTable, LinesShowTimeShortGoldAndWhatHappened) {
    std::ostringstream out;
    MilestoneTable::Write(out, {{8.25, 1500.0, "world 0 completed"}, {75.0, 999.4, "level 4"}},
                          1234567.0);
    EXPECT_EQ(out.str(),
              "     time        gold  what\n"
              "     8:15       1.50K  world 0 completed\n"
              "  1:15:00         999  level 4\n"
              "gold per minute at the end: 1.23M\n");
}

TEST(SimMilestoneTable, AnEmptyRunSaysSo) {
    std::ostringstream out;
    MilestoneTable::Write(out, {}, 0.0);
    EXPECT_NE(out.str().find("nothing yet"), std::string::npos);
    EXPECT_NE(out.str().find("gold per minute at the end: 0\n"), std::string::npos);
}

// World 0 takes the greedy player a few game minutes; the run is bounded at twenty and ends at
// the first minute after the world is completed.
TEST(SimMilestoneTable, GreedyPlayerEatsWorldZerosFoodsAndCompletesIt) {
    MemoryPrefStore prefs;
    simtest::MakeTrainedPlayer(prefs);
    SimulationOptions o;
    o.hours = 20.0 / 60.0;
    o.prefs = &prefs;
    o.onMinute = [&prefs](const SimSample&) {
        return prefs.GetInt("is_world_completed_0", 0) != 1;
    };
    Simulation sim(std::move(o));
    sim.Run();

    std::vector<std::string> what;
    double last = 0.0;
    for (const Milestone& m : sim.milestones()) {
        what.push_back(m.what);
        EXPECT_GE(m.minutes, last) << m.what;
        EXPECT_GE(m.gold, 0.0) << m.what;
        last = m.minutes;
    }
    const std::vector<std::string> expected = {
        "world 0: food 1 eaten", "level 1", "world 0: food 2 eaten", "level 2",
        "world 0: food 3 eaten", "level 3", "world 0 completed"};
    // The run ends at the first minute after the world was completed: a next food may be in.
    ASSERT_GE(what.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(what.begin(), what.begin() + 7), expected);

    std::ostringstream table;
    MilestoneTable::Write(table, sim.milestones(), sim.goldPerMinuteAtEnd());
    EXPECT_NE(table.str().find("  world 0 completed\n"), std::string::npos) << table.str();
    EXPECT_GT(sim.goldPerMinuteAtEnd(), 0.0);
}

}  // namespace
}  // namespace ac
