// Long greedy play, with the colony's invariants checked after every game minute: the roster
// matches the saved ant count, gold stays a real amount, scene objects do not pile up, and the
// store holds only the game's keys with their types, each within its range.
// `scripts/soak.sh HOURS` runs it for longer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <variant>

#include "SimTestSupport.h"
#include "colony/MoveAnt.h"
#include "colony/TargetController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "sim/MilestoneTable.h"
#include "sim/SavedKeyTypes.h"
#include "sim/Simulation.h"
#include "state/SaveGuard.h"

namespace ac {
namespace {

// Game hours a build steps in well under a minute; ANTCOLONY_SOAK_HOURS asks for a longer soak.
double SoakHours() {
    if (const char* env = std::getenv("ANTCOLONY_SOAK_HOURS"))
        return std::atof(env);
#if defined(__SANITIZE_ADDRESS__) && !defined(__OPTIMIZE__)
    return 0.4;  // about 25 s with the sanitizers and no optimisation
#elif defined(__SANITIZE_ADDRESS__)
    return 4.0;  // about 25 s with the sanitizers and optimisation
#elif !defined(__OPTIMIZE__)
    return 1.0;
#else
    return 3.0;
#endif
}

// No food model has more objects than this.
constexpr size_t kLargestFood = 250;
// Bursts, power-up effects, stairs: short-lived objects a frame may hold.
constexpr size_t kEffects = 100;

size_t TreeSize(const Transform& t) {
    size_t n = 1;
    for (const Transform* c : t.children())
        n += TreeSize(*c);
    return n;
}

SavedKeyTypes::Type TypeHeld(const PrefValue& v) {
    if (std::holds_alternative<int>(v))
        return SavedKeyTypes::Type::Int;
    if (std::holds_alternative<float>(v))
        return SavedKeyTypes::Type::Float;
    return SavedKeyTypes::Type::String;
}

TEST(Soak, GreedyHoursKeepTheColonyConsistent) {
    MemoryPrefStore prefs;
    simtest::MakeTrainedPlayer(prefs);
    SimulationOptions o;
    o.hours = SoakHours();
    o.seed = 3;
    o.prefs = &prefs;
    const Engine* engine = nullptr;
    size_t scene = 0;   // the scene as built, before any ant or food
    size_t perAnt = 0;  // objects of one ant's model
    int minutes = 0;
    o.onMinute = [&](const SimSample& s) {
        ++minutes;
        const TargetController* colony = TargetController::instance;
        EXPECT_TRUE(colony != nullptr);
        if (!colony)
            return false;
        EXPECT_EQ(int(colony->AntList.size()), colony->AntCount()) << "minute " << minutes;

        const float gold = prefs.GetFloat("total_gold", 0.f);
        EXPECT_TRUE(std::isfinite(gold) && gold >= 0.f) << "minute " << minutes << ": " << gold;
        EXPECT_EQ(s.gold, double(gold));

        // An ant is its model and the parts on its back, which belong to the food.
        for (const MoveAnt* ant : colony->AntList) {
            perAnt = std::max(perAnt, TreeSize(ant->transform()) - ant->cargoList.size());
        }
        // The colony's ants and the troops of boosted ants on their one trip.
        size_t ants = 0;
        for (GameObject* g : engine->objects()) {
            if (g && g->life()->alive && !g->destroyPending() && g->GetComponent<MoveAnt>())
                ++ants;
        }
        const size_t ceiling = scene + ants * perAnt + 2 * kLargestFood + kEffects;
        EXPECT_LE(engine->liveObjectCount(), ceiling)
            << "minute " << minutes << ", " << ants << " ants (" << colony->AntList.size()
            << " in the colony)";

        for (const auto& [key, value] : prefs.values()) {
            const std::optional<SavedKeyTypes::Type> type = SavedKeyTypes::Of(key);
            EXPECT_TRUE(type.has_value()) << "minute " << minutes << ": unknown key " << key;
            if (type) {
                EXPECT_EQ(TypeHeld(value), *type) << "minute " << minutes << ": " << key
                                                  << " should hold " << SavedKeyTypes::Name(*type);
            }
            // Play never takes a value out of the range a loaded save is held to.
            const SaveGuard::Range* range = SaveGuard::Find(key);
            double number = 0.0;
            if (const int* i = std::get_if<int>(&value))
                number = *i;
            else if (const float* f = std::get_if<float>(&value))
                number = *f;
            if (range && range->type != SaveGuard::Type::String) {
                EXPECT_EQ(SaveGuard::Sound(*range, number), number)
                    << "minute " << minutes << ": " << key << " = " << number;
            }
        }
        // Past the first failure the rest of the run says nothing new; what each routine of
        // each object waited for at that minute tells which one hung.
        if (::testing::Test::HasFailure()) {
            std::cout << "live routines at minute " << minutes << ":\n"
                      << engine->routines().DescribeLive();
            return false;
        }
        return true;
    };
    Simulation sim(std::move(o));
    engine = &sim.engine();
    scene = engine->liveObjectCount();
    sim.Run();
    EXPECT_EQ(minutes, int(std::lround(SoakHours() * 60)));
    EXPECT_FALSE(sim.stoodStill())
        << "longest stretch without work: " << sim.longestStillMinutes() << " minutes";
    // Each food is counted once: the foods switched to trail the foods eaten, in all the worlds
    // the player moved through, by at most the one whose level-end popup is open.
    int eaten = 0;
    for (int w = 0; w < Simulation::kWorldCount; ++w)
        eaten += prefs.GetInt("ate_food_w" + std::to_string(w), 0);
    const int switched = prefs.GetInt("total_ate_food", 0);
    EXPECT_GE(eaten, switched);
    EXPECT_LE(eaten, switched + 1);

    // What the colony reached, for whoever reads the log of a long soak.
    std::cout << SoakHours() << " game hours, seed 3:\n";
    MilestoneTable::Write(std::cout, sim.milestones(), sim.goldPerMinuteAtEnd());
}

// A fresh install played by each player, from the first food through the lessons (the trap
// lesson at the first visit) and the visits that follow: the colony never stands still. The seeds
// and twenty game hours of the closing note are run with antcolony-sim; this keeps one short.
TEST(Soak, AFreshColonyNeverStandsStill) {
    for (Autoplayer::Policy policy : {Autoplayer::Policy::Greedy, Autoplayer::Policy::Idle}) {
        SCOPED_TRACE(Autoplayer::PolicyName(policy));
        SimulationOptions o;
        o.hours = SoakHours() / 2;
        o.seed = 1;
        o.policy = policy;
        Simulation sim(std::move(o));
        sim.Run();
        EXPECT_FALSE(sim.stoodStill())
            << "longest stretch without work: " << sim.longestStillMinutes() << " minutes";
        if (policy == Autoplayer::Policy::Greedy) {
            EXPECT_GT(sim.samples().back().antEaterVisits, 0);
            EXPECT_GT(sim.samples().back().trapsUsed, 0);
        }
    }
}

TEST(Soak, AColonyThatEarnsNothingForTenMinutesIsReportedAsStandingStill) {
    // A save whose colony has no ant left earns nothing.
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 0);
    SimulationOptions o;
    o.hours = 11.0 / 60.0;
    o.policy = Autoplayer::Policy::Idle;
    o.prefs = &prefs;
    Simulation sim(std::move(o));
    sim.Run();
    EXPECT_TRUE(sim.stoodStill());
    EXPECT_NEAR(sim.longestStillMinutes(), 11.0, 0.01);
}

}  // namespace
}  // namespace ac
