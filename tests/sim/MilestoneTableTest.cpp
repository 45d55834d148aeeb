// The summary a run prints (moments one a row, repeated events folded), and what the greedy player
// reaches in world 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "sim/MilestoneTable.h"
#include "sim/Simulation.h"

namespace ac {
namespace {

// Milestones made by hand go through MilestoneTable::Write into a string, and the tests compare
// that text whole or by fragments. The builders here set the fields their kind of event needs and
// leave the rest at the struct's defaults. Table wraps Write with a gold rate of zero. The last
// test takes its milestones from a real Simulation instead, so it checks recording and printing
// together.
Milestone Moment(double minutes, std::string what, double gold = 0.0, int world = 0, int ants = 1) {
    Milestone m{minutes, gold, std::move(what)};
    m.world = world;
    m.ants = ants;
    return m;
}

// The level is the one reached by the purchase, not the number bought: level 2 for "ant" prints as
// "+1 (to 2)". The world is left at its default, which prints as 0.
Milestone Bought(double minutes, const char* what, int level, double cost, double gold = 0.0) {
    Milestone m{minutes, gold, what};
    m.kind = Milestone::Kind::Purchase;
    m.ants = 1;
    m.level = level;
    m.cost = cost;
    return m;
}

Milestone Visit(double minutes, bool trapped, int eaten, bool unfinished = false) {
    Milestone m{minutes, 0.0, ""};
    m.kind = Milestone::Kind::Visit;
    m.ants = 1;
    m.trapped = trapped;
    m.antsEaten = eaten;
    m.unfinished = unfinished;
    return m;
}

// The food's number goes into both the text and the level, and a folded row has to name the range,
// such as 11 to 13.
Milestone FoodAgain(double minutes, int food) {
    Milestone m{minutes, 0.0, "world 4: food " + std::to_string(food) + " eaten"};
    m.kind = Milestone::Kind::FoodAgain;
    m.world = 4;
    m.ants = 50;
    m.level = food;
    return m;
}

std::string Table(const std::vector<Milestone>& milestones, double runMinutes = 0.0) {
    std::ostringstream out;
    MilestoneTable::Write(out, milestones, 0.0, runMinutes);
    return out.str();
}

size_t Lines(const std::string& text) {
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

TEST(SimMilestoneTable, GameTimeIsMinutesAndSecondsThenHours) {
    // Fractions of a second are cut, not rounded: 179 minutes and 59.5 seconds is 2:59:59. Yet 7 +
    // 16.0 / 60 must give 7:16 even if the sum in binary lands a hair under 16 seconds, so a bare
    // truncation isn't enough. Negative time prints as 0:00.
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

TEST(SimMilestoneTable, RowsShowTimeWorldShortGoldAntsAndWhatHappened) {
    std::ostringstream out;
    MilestoneTable::Write(
        out,
        {Moment(8.25, "world 0 completed", 1500.0, 0, 14), Moment(75.0, "level 4", 999.4, 1, 3)},
        1234567.0);
    // The whole text is compared, so column widths count too. 1500 becomes 1.50K and 1234567
    // becomes 1.23M, while 999.4 stays under the K step as 999.
    EXPECT_EQ(out.str(),
              "     time  world        gold  ants  what\n"
              "     8:15      0       1.50K    14  world 0 completed\n"
              "  1:15:00      1         999     3  level 4\n"
              "purchases: none\n"
              "gold per minute at the end: 1.23M\n");
}

// A moment ends the open folds, so the purchase at 0:15 stays out of the later one. Purchases and
// visits fold separately: the purchases at 1:00, 1:30 and 2:30 join across the visit at 2:00. A
// folded row carries the time and gold of its last event, here 2:30 and 7, which is why the
// visit's row comes first.
TEST(SimMilestoneTable, PurchasesAndVisitsBetweenTwoMomentsShareARowEach) {
    const std::string table = Table({
        Bought(0.25, "ant", 2, 5.0),
        Moment(0.5, "lesson SPEED"),
        Bought(1.0, "ant", 3, 10.0),
        Bought(1.5, "speed", 2, 12.0),
        Visit(2.0, true, 0),
        Bought(2.5, "trap", 1, 20.0, 7.0),
        Moment(3.0, "world 0: food 1 eaten", 40.0),
        Moment(3.0, "level 1", 40.0),
        Visit(4.0, false, 2),
        Bought(4.25, "world 1", 1, 0.0),
        Visit(4.5, false, 0, true),
    });
    // The folded row pays 10 + 12 + 20 = 42, and the totals add the first 5 and the free world for
    // 47 over five purchases. Two moments at the same minute share a row, joined by a comma.
    EXPECT_EQ(table,
              "     time  world        gold  ants  what\n"
              "     0:15      0           0     1  bought ants +1 (to 2) for 5\n"
              "     0:30      0           0     1  lesson SPEED\n"
              "     2:00      0           0     1  ant eater came: a trap drove it off\n"
              "     2:30      0           7     1  bought 3 since 1:00: ants +1 (to 3), speed +1 "
              "(to 2), traps +1; paid 42\n"
              "     3:00      0          40     1  world 0: food 1 eaten, level 1\n"
              "     4:15      0           0     1  bought world 1, free\n"
              "     4:30      0           0     1  ant eater: 2 visits since 4:00, 0 driven off by "
              "a trap, 2 ants eaten, the last still there at the end\n"
              "purchases: 5: ants +2 (to 3), speed +1 (to 2), traps +1, world 1; gold spent 47\n"
              "gold per minute at the end: 0\n");
}

TEST(SimMilestoneTable, ASingleVisitSaysHowItEnded) {
    const struct {
        Milestone visit;
        const char* says;
    } cases[] = {
        {Visit(1, true, 0), "ant eater came: a trap drove it off"},
        {Visit(1, false, 1), "ant eater came: ate 1 ant"},
        {Visit(1, false, 20), "ant eater came: ate 20 ants"},
        {Visit(1, false, 0, true), "ant eater came: still there at the end"},
        {Visit(1, false, 0), "ant eater came and went"},
    };
    for (const auto& c : cases) {
        const std::string table = Table({c.visit});
        // The two leading spaces and the newline pin the whole text of the last column, so a
        // longer sentence that merely contains the phrase would fail.
        EXPECT_NE(table.find(std::string("  ") + c.says + "\n"), std::string::npos) << table;
    }
}

TEST(SimMilestoneTable, FoldsStopAtTheStartOfEachPeriod) {
    // No moment between them, but an hour starts: two rows.
    const std::string table = Table({Bought(59.0, "ant", 2, 1.0), Bought(59.5, "ant", 3, 1.0),
                                     Bought(61.0, "ant", 4, 1.0), FoodAgain(62.0, 11),
                                     FoodAgain(63.0, 12), FoodAgain(64.0, 13)});
    EXPECT_NE(table.find("    59:30      0           0     1  bought 2 since 59:00: ants +2 (to "
                         "3); paid 2\n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("  1:01:00      0           0     1  bought ants +1 (to 4) for 1\n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("  1:04:00      4           0    50  world 4: foods 11 to 13 eaten again "
                         "(3 since 1:02:00)\n"),
              std::string::npos)
        << table;

    // The period grows with the run to keep the rows few: 720 minutes is still twelve periods of
    // 60, one minute more moves to 120, and 6000 gives ten of 600. It stops growing at 6000, as
    // the last case shows.
    const struct {
        double runMinutes, period;
    } periods[] = {{0, 60},     {180, 60},    {720, 60},     {721, 120},
                   {6000, 600}, {7201, 1200}, {60000, 6000}, {1e9, 6000}};
    for (const auto& p : periods)
        EXPECT_EQ(MilestoneTable::FoldMinutes(p.runMinutes), p.period) << p.runMinutes;
}

// A hundred hours of a colony at its end state: purchases every ten seconds, a visit every two
// minutes, a food every twenty seconds, and no moment after the first half hour.
TEST(SimMilestoneTable, AHundredHourRunStaysAPageLong) {
    std::vector<Milestone> run = {Moment(30.0, "world 4 completed", 1e6, 4, 50)};
    for (int s = 30 * 60 + 10; s < 100 * 3600; s += 10) {
        const double minutes = s / 60.0;
        run.push_back(Bought(minutes, s % 60 == 0 ? "trap" : "ant", 50, 1e9));
        if (s % 120 == 0)
            run.push_back(Visit(minutes, true, 0));
        if (s % 20 == 0)
            run.push_back(FoodAgain(minutes, 11 + s / 20));
    }
    const std::string table = Table(run, 100 * 60.0);
    // A header, the moment, three rows in each of ten 10-hour periods, and the totals.
    EXPECT_EQ(Lines(table), 1u + 1u + 3u * 10u + 2u) << table;
    // The last period starts at 90 hours, or 324000 seconds, and a visit falls on that very
    // second. From there to 359880 in steps of 120 makes 300, so an event on the boundary belongs
    // to the new period.
    EXPECT_NE(table.find("ant eater: 300 visits since 90:00:00, 300 driven off by a trap"),
              std::string::npos)
        << table;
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
    // The options hold a pointer to the store and the callback a reference, so it must outlive the
    // simulation.
    MemoryPrefStore prefs;
    simtest::MakeTrainedPlayer(prefs);
    SimulationOptions o;
    o.hours = 20.0 / 60.0;
    o.prefs = &prefs;
    // Returning false ends the run. The flag is read from the store the simulation plays on, so
    // the test sees completion as a save would record it.
    o.onMinute = [&prefs](const SimSample&) {
        return prefs.GetInt("is_world_completed_0", 0) != 1;
    };
    Simulation sim(std::move(o));
    sim.Run();

    std::vector<std::string> what;
    double last = 0.0;
    double paid = 0.0;
    // Costs are summed before the filter, so purchases count towards the total while the list of
    // texts holds moments alone.
    for (const Milestone& m : sim.milestones()) {
        EXPECT_GE(m.minutes, last) << m.what;
        last = m.minutes;
        paid += m.cost;
        if (m.kind != Milestone::Kind::Moment)
            continue;
        what.push_back(m.what);
        EXPECT_GE(m.gold, 0.0) << m.what;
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
    EXPECT_NE(table.str().find("  world 0: food 1 eaten, level 1\n"), std::string::npos)
        << table.str();
    EXPECT_GT(sim.goldPerMinuteAtEnd(), 0.0);
    // Every coin spent is in a purchase's row.
    EXPECT_GT(sim.goldSpent(), 0.0);
    // The tolerance is relative to the sum, and the check above that it is over zero keeps it from
    // shrinking to nothing.
    EXPECT_NEAR(paid, sim.goldSpent(), 1e-6 * sim.goldSpent());
}

}  // namespace
}  // namespace ac
