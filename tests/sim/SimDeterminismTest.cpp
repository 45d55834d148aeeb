// The same seed and policy replay the same run; the seed is what tells runs apart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SimTestSupport.h"
#include "sim/CsvRecorder.h"
#include "sim/Simulation.h"

namespace ac {
namespace {

constexpr double kHours = 20.0 / 60.0;

SimulationOptions TwentyMinutes(uint64_t seed, MemoryPrefStore& prefs) {
    simtest::MakeTrainedPlayer(prefs);
    SimulationOptions o;
    o.hours = kHours;
    o.seed = seed;
    o.prefs = &prefs;
    return o;
}

std::string CsvOfRun(uint64_t seed) {
    MemoryPrefStore prefs;
    Simulation sim(TwentyMinutes(seed, prefs));
    sim.Run();
    return CsvRecorder::Format(sim.samples());
}

TEST(SimDeterminism, SameSeedGivesTheSameCsvByteForByte) {
    const std::string first = CsvOfRun(7);
    const std::string second = CsvOfRun(7);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_TRUE(first == second) << first << "\n---\n" << second;
    // The run did something worth replaying: the colony grew and ate.
    EXPECT_NE(first.find("\n20.00,"), std::string::npos);
    EXPECT_EQ(first.find("\n20.00,0.00,1,1,1,0,"), std::string::npos) << first;
}

TEST(SimDeterminism, AnotherSeedGivesAnotherRun) {
    std::vector<SimSample> first;
    {
        MemoryPrefStore prefs;
        Simulation sim(TwentyMinutes(7, prefs));
        sim.Run();
        first = sim.samples();
    }
    // The second run stops at the first minute whose row differs from the first run's.
    MemoryPrefStore prefs;
    SimulationOptions o = TwentyMinutes(8, prefs);
    o.onMinute = [&first](const SimSample& s) {
        const auto minute = static_cast<size_t>(std::llround(s.minutes));
        return minute < first.size() &&
               CsvRecorder::Format({s}) == CsvRecorder::Format({first[minute]});
    };
    Simulation second(std::move(o));
    second.Run();
    const std::vector<SimSample>& rows = second.samples();
    ASSERT_LT(rows.size(), first.size()) << "seeds 7 and 8 gave the same 20 minutes";
    EXPECT_NE(CsvRecorder::Format(rows),
              CsvRecorder::Format({first.begin(), first.begin() + std::ptrdiff_t(rows.size())}));
}

}  // namespace
}  // namespace ac
