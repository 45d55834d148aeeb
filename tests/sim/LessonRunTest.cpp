// A new player meets the tutorial: every lesson once, each at its moment, and the colony goes on
// working around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/PrefStore.h"
#include "sim/LessonOnScreen.h"
#include "sim/Simulation.h"

namespace ac {
namespace {

// The lessons of the run in the order they first showed.
std::vector<std::string> LessonsOf(const Simulation& sim) {
    std::vector<std::string> lessons;
    for (const Milestone& m : sim.milestones()) {
        if (m.what.rfind("lesson ", 0) == 0)
            lessons.push_back(m.what.substr(7));
    }
    return lessons;
}

int PositionOf(const std::vector<std::string>& lessons, const std::string& lesson) {
    const auto it = std::find(lessons.begin(), lessons.end(), lesson);
    return it == lessons.end() ? -1 : static_cast<int>(it - lessons.begin());
}

TEST(SimLessons, AGreedyNewPlayerMeetsEveryLessonOnceEachAtItsMoment) {
    SimulationOptions o;
    o.hours = 6.0 / 60.0;
    o.seed = 1;
    o.policy = Autoplayer::Policy::Greedy;
    Simulation sim(o);
    sim.Run();
    const std::vector<std::string> lessons = LessonsOf(sim);
    const char* all[] = {
        "SPEED",   "WORKER",          "STRENGTH", "x2 gold chest",       "x2 speed chest",
        "tapping", "ant force chest", "trap",     "world, first screen", "world, second screen"};
    ASSERT_EQ(lessons.size(), std::size(all)) << ::testing::PrintToString(lessons);
    for (const char* lesson : all)
        EXPECT_GE(PositionOf(lessons, lesson), 0) << lesson;
    // The chest lessons come with the first three foods, the tap lesson after the x2 speed
    // chest's tap, the world screens at the first world's end, the second after the first.
    auto before = [&](const char* a, const char* b) {
        EXPECT_LT(PositionOf(lessons, a), PositionOf(lessons, b)) << a << " before " << b;
    };
    before("x2 gold chest", "x2 speed chest");
    before("x2 speed chest", "tapping");
    before("x2 speed chest", "ant force chest");
    before("ant force chest", "world, first screen");
    before("trap", "world, first screen");
    before("world, first screen", "world, second screen");
    EXPECT_FALSE(sim.stoodStill());
    EXPECT_EQ(LessonOnScreen(), "") << "no lesson left open";
}

// The idle player taps nothing of its own, yet it follows the chest lessons' pointing hand, so
// the lessons never hold the colony.
TEST(SimLessons, TheIdlePlayerFollowsTheChestLessonsAndTheColonyGoesOn) {
    SimulationOptions o;
    o.hours = 10.0 / 60.0;
    o.seed = 1;
    o.policy = Autoplayer::Policy::Idle;
    Simulation sim(o);
    sim.Run();
    const std::vector<std::string> lessons = LessonsOf(sim);
    for (const char* lesson : {"x2 gold chest", "x2 speed chest", "tapping"})
        EXPECT_GE(PositionOf(lessons, lesson), 0) << lesson;
    EXPECT_EQ(sim.prefs().GetInt("IS_X2SPEED_GUIDENCE_COMPLETED", 0), 1);
    EXPECT_EQ(sim.prefs().GetInt("IS_TAP_GUIDENCE_COMPLETED", 0), 1);
    EXPECT_FALSE(sim.stoodStill());
}

}  // namespace
}  // namespace ac
