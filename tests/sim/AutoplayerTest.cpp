// What each policy does with the same start: the idle player only collects, the greedy one
// spends its gold as soon as it can.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "colony/TargetController.h"
#include "platform/MemoryPrefStore.h"
#include "platform/PrefStore.h"
#include "sim/Simulation.h"
#include "state/SaveKeys.h"
#include "support/AntEaterColony.h"

namespace ac {
namespace {

struct Played {
    int taps = 0;
    int flyAntPresses = 0;
    // Upgrade lessons finished: each bought one level through its highlighted button.
    int lessonPurchases = 0;
};

std::vector<SimSample> Minutes(Autoplayer::Policy policy, double minutes, int* purchases,
                               Played* played = nullptr, PrefStore* prefs = nullptr) {
    SimulationOptions o;
    o.hours = minutes / 60.0;
    o.policy = policy;
    o.prefs = prefs;
    Simulation sim(o);
    sim.Run();
    *purchases = sim.player().purchases();
    int lessons = 0;
    for (auto key : {SaveKeys::IsSpeedGuidanceCompleted, SaveKeys::IsWorkerGuidanceCompleted,
                     SaveKeys::IsPowerGuidanceCompleted})
        lessons += sim.prefs().GetInt(key, 0) == 1 ? 1 : 0;
    if (played)
        *played = {sim.player().taps(), sim.player().flyAntPresses(), lessons};
    return sim.samples();
}

// The idle player buys nothing of its own; what it buys is the one level each upgrade lesson
// highlights, as a new player who follows the lessons does.
TEST(SimAutoplayer, IdlePlayerBuysOnlyWhatTheLessonsHighlightAndSavesTheRest) {
    int purchases = -1;
    Played played;
    const std::vector<SimSample> rows = Minutes(Autoplayer::Policy::Idle, 5.0, &purchases, &played);
    EXPECT_EQ(purchases, 0);
    EXPECT_GE(played.lessonPurchases, 2);
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LE(rows[i].ants, 2);
        EXPECT_LE(rows[i].speedLevel, 2);
        EXPECT_LE(rows[i].strength, 2);
        const bool bought = rows[i].ants != rows[i - 1].ants ||
                            rows[i].speedLevel != rows[i - 1].speedLevel ||
                            rows[i].strength != rows[i - 1].strength;
        if (!bought) {
            EXPECT_GE(rows[i].gold, rows[i - 1].gold) << "minute " << i;
        }
    }
    EXPECT_EQ(rows.back().ants - 1 + rows.back().speedLevel - 1 + rows.back().strength - 1,
              played.lessonPurchases);
    EXPECT_GT(rows.back().gold, 0.0);
}

TEST(SimAutoplayer, GreedyPlayerGrowsTheColony) {
    int purchases = -1;
    MemoryPrefStore prefs;
    Played played;
    const std::vector<SimSample> rows =
        Minutes(Autoplayer::Policy::Greedy, 5.0, &purchases, &played, &prefs);
    EXPECT_GT(purchases, 5);
    EXPECT_GT(rows.back().ants, 1);
    EXPECT_GT(rows.back().speedLevel, 1);
    // Every press of an upgrade button, its own or a lesson's, bought one level: an ant (some may
    // have been eaten), a speed or strength level, or a trap once the first visit has taught what
    // traps are for. A world of its own keeps its own levels, so every world the player reached
    // counts.
    int levels = rows.back().antsLost;
    for (int w = 0; w <= rows.back().world; ++w) {
        const std::string world = std::to_string(w);
        levels += prefs.GetInt("AntCount_World_" + world, 1) - 1 +
                  prefs.GetInt("SpeedLevel_World_" + world, 1) - 1 +
                  prefs.GetInt("CargoCount_World_" + world, 1) - 1 +
                  prefs.GetInt("TrapLevel_World_" + world, 0);
    }
    EXPECT_EQ(purchases + played.lessonPurchases, levels);
}

// The tap button shows from the second food on; the flying ant first crosses after a minute or
// more. The greedy player taps in bursts and catches it; the plain one does neither. With the
// boost lessons done, rewarded offers grant their boost.
TEST(SimAutoplayer, OnlyTheGreedyPlayerTapsAndTakesTheFlyingAntsBoost) {
    int purchases = -1;
    Played greedy, plain;
    auto lessonsDone = [] {
        auto store = std::make_unique<MemoryPrefStore>();
        store->SetInt(SaveKeys::IsX2GoldGuidanceCompleted, 1);
        store->SetInt(SaveKeys::IsX2SpeedGuidanceCompleted, 1);
        store->SetInt(SaveKeys::IsAntForceGuidanceCompleted, 1);
        return store;
    };
    auto greedyStore = lessonsDone();
    auto plainStore = lessonsDone();
    const std::vector<SimSample> rows =
        Minutes(Autoplayer::Policy::Greedy, 8.0, &purchases, &greedy, greedyStore.get());
    const std::vector<SimSample> plainRows =
        Minutes(Autoplayer::Policy::GreedyPlain, 8.0, &purchases, &plain, plainStore.get());
    EXPECT_GT(greedy.taps, 0);
    EXPECT_GT(greedy.flyAntPresses, 0);
    EXPECT_EQ(plain.taps, 0);
    EXPECT_EQ(plain.flyAntPresses, 0);
    int tapsInRows = 0;
    double boostSeconds = 0.0;
    for (const SimSample& s : rows) {
        tapsInRows += s.taps;
        boostSeconds += s.goldBoostSeconds + s.speedBoostSeconds;
        // A burst of taps every half minute: at most two bursts in a minute.
        EXPECT_LE(s.taps, 2 * Autoplayer::kBurstTaps) << "minute " << s.minutes;
        EXPECT_LE(s.goldBoostSeconds, 60.0);
    }
    EXPECT_EQ(tapsInRows, greedy.taps);
    EXPECT_GT(boostSeconds, 0.0);
    for (const SimSample& s : plainRows) {
        EXPECT_EQ(s.taps, 0);
        EXPECT_EQ(s.goldBoostSeconds + s.speedBoostSeconds, 0.0);
    }
}

}  // namespace
}  // namespace ac

namespace ac {
namespace {

// A colony of six ants past the trap lesson, on the largest first-world food, with gold for a
// trap; the ant eater comes every 30 seconds.
SimSample AtTheAntEater(Autoplayer::Policy policy, int minutes) {
    return RunAtTheAntEater(policy, 6, minutes,
                            [](const Simulation& sim, PrefStore&) { return sim.samples().back(); });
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
