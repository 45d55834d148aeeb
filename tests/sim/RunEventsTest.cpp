// The events a run notes for its table: each ant eater visit with how it ended, and each purchase
// with what it bought and what it cost, agreeing with the run's counts and the CSV's columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colony/TargetController.h"
#include "platform/MemoryPrefStore.h"
#include "sim/Simulation.h"
#include "support/AntEaterColony.h"

namespace ac {
namespace {

struct RunRecord {
    std::vector<Milestone> milestones;
    std::vector<SimSample> samples;
    double spent = 0.0;
    int firstWorldAnts = 0;  // at the end
};

// A colony past the trap lesson, on the largest first-world food, with gold for a trap; the ant
// eater comes every 30 seconds (while the colony has four ants). The greedy player completes the
// world and moves on.
RunRecord AtTheAntEater(Autoplayer::Policy policy, int ants, int minutes) {
    return RunAtTheAntEater(policy, ants, minutes, [](const Simulation& sim, PrefStore& prefs) {
        return RunRecord{sim.milestones(), sim.samples(), sim.goldSpent(),
                         prefs.GetInt("AntCount_World_0", 0)};
    });
}

std::vector<const Milestone*> OfKind(const RunRecord& run, Milestone::Kind kind) {
    std::vector<const Milestone*> out;
    for (const Milestone& m : run.milestones) {
        if (m.kind == kind)
            out.push_back(&m);
    }
    return out;
}

TEST(SimRunEvents, EachVisitOfTheIdlePlayerSaysTheAntsItCost) {
    const RunRecord run = AtTheAntEater(Autoplayer::Policy::Idle, 12, 3);
    const SimSample& end = run.samples.back();
    const std::vector<const Milestone*> visits = OfKind(run, Milestone::Kind::Visit);
    ASSERT_EQ(int(visits.size()), end.antEaterVisits);
    // An untapped chest holds the next visits back: the idle player meets one.
    ASSERT_GE(visits.size(), 1u);
    int eaten = 0;
    for (const Milestone* v : visits) {
        EXPECT_FALSE(v->trapped);
        EXPECT_EQ(v->world, 0);
        eaten += v->antsEaten;
    }
    EXPECT_EQ(eaten, end.antsLost);
    EXPECT_GT(eaten, 0);
    // The first visit found the twelve ants.
    EXPECT_EQ(visits.front()->ants, 12);
    // What the lessons had it buy is all it paid.
    double paid = 0.0;
    for (const Milestone* p : OfKind(run, Milestone::Kind::Purchase))
        paid += p->cost;
    EXPECT_NEAR(paid, run.spent, 1e-9 * run.spent);
}

TEST(SimRunEvents, TheGreedyPlayersTrapsAndUpgradesAreItsPurchases) {
    const RunRecord run = AtTheAntEater(Autoplayer::Policy::Greedy, 6, 3);
    const SimSample& end = run.samples.back();
    const std::vector<const Milestone*> visits = OfKind(run, Milestone::Kind::Visit);
    ASSERT_EQ(int(visits.size()), end.antEaterVisits);
    ASSERT_GE(visits.size(), 2u);
    int trapped = 0;
    for (const Milestone* v : visits) {
        trapped += v->trapped ? 1 : 0;
        EXPECT_EQ(v->antsEaten, 0);
        if (v != visits.back()) {
            EXPECT_FALSE(v->unfinished) << v->minutes;
            EXPECT_TRUE(v->trapped) << v->minutes;
        }
    }
    EXPECT_EQ(trapped, end.trapsUsed);

    int traps = 0, ants = 0;
    double paid = 0.0;
    int lastAntLevel = 6;
    for (const Milestone* p : OfKind(run, Milestone::Kind::Purchase)) {
        if (p->what == "world 1") {
            EXPECT_EQ(p->cost, 0.0) << "the second world is free";
        } else {
            EXPECT_GT(p->cost, 0.0) << p->what;
        }
        paid += p->cost;
        traps += p->what == "trap" ? 1 : 0;
        if (p->what == "ant" && p->world == 0) {
            ++ants;
            EXPECT_EQ(p->level, lastAntLevel + 1) << "one ant a purchase";
            lastAntLevel = p->level;
        }
        EXPECT_NE(p->what, "upgrade") << "every payment is named";
    }
    EXPECT_GE(traps, end.trapsUsed - 1) << "the first visit may use the trap in stock";
    EXPECT_EQ(6 + ants, run.firstWorldAnts);
    EXPECT_GT(paid, 0.0);
    EXPECT_NEAR(paid, run.spent, 1e-9 * paid);
    double spentInRows = 0.0;
    for (const SimSample& s : run.samples)
        spentInRows += s.goldSpent;
    EXPECT_NEAR(spentInRows, run.spent, 1e-9 * paid);
}

}  // namespace
}  // namespace ac
