#include <gtest/gtest.h>

#include <vector>

#include "ColonyTestSupport.h"
#include "platform/AnimatorSystem.h"

namespace ac {
namespace {

using namespace colonytest;

// A game whose animators show their poses (the window) or not (the simulator).
struct PosedGame {
    explicit PosedGame(bool poses) { h.engine().GetSystem<AnimatorSystem>().SetApplyPoses(poses); }
    GameHarness h;
};

TEST(ColonyAntPoses, AWalkingAntFacesAlongItsPathWithPosesShownOrNot) {
    for (bool poses : {true, false}) {
        SCOPED_TRACE(poses ? "poses shown" : "poses off");
        PosedGame game(poses);
        MoveAnt& ant = FirstAnt();
        // Over a whole trip: out along the curve, and home with the parts.
        int checked = 0;
        bool leftHome = false;
        for (int frame = 0; frame < 6000 && !(leftHome && !ant.isGrounded); ++frame) {
            const Vec3 from = ant.transform().position();
            game.h.Step();
            const Vec3 step = ant.transform().position() - from;
            if (!ant.isGrounded || step.sqrMagnitude() == 0.f)
                continue;
            leftHome |= WalkingHome(ant);
            const Vec3 along = step.normalized();
            const Vec3 facing = ant.transform().forward();
            EXPECT_NEAR(facing.x, along.x, 1e-3) << "frame " << frame;
            EXPECT_NEAR(facing.y, along.y, 1e-3) << "frame " << frame;
            EXPECT_NEAR(facing.z, along.z, 1e-3) << "frame " << frame;
            ++checked;
        }
        EXPECT_TRUE(leftHome) << "the trip did not come home";
        EXPECT_GT(checked, 40);
    }
}

// What a run looks like some frames after the first ant's first bite.
struct AfterTheBite {
    bool partTurned = false;
    uint32_t nextDraw = 0;
    std::vector<Vec3> ants;
    float gold = 0.f;
};

AfterTheBite RunPastTheFirstBite(bool poses) {
    PosedGame game(poses);
    GameHarness& h = game.h;
    MoveAnt& ant = FirstAnt();
    AfterTheBite seen;
    if (!h.StepUntil([&] { return Biting(ant); }, 3000) || !ant.TargetObject) {
        ADD_FAILURE() << "no bite";
        return seen;
    }
    Transform& part = *ant.TargetObject;
    const Quat before = part.localRotation();
    h.Step(60);
    seen.partTurned = !(part.localRotation() == before);
    // On past the bite, the parts carried home and the next trips begun.
    h.Step(1200);
    Random next = h.engine().random();
    seen.nextDraw = next.NextU32();
    for (MoveAnt* a : TC().AntList)
        seen.ants.push_back(a->transform().position());
    seen.gold = TotalGold(h);
    return seen;
}

TEST(ColonyAntPoses, TheBiteWobblesThePartWherePosesShowAndTheRunIsTheSameEitherWay) {
    const AfterTheBite shown = RunPastTheFirstBite(true);
    const AfterTheBite hidden = RunPastTheFirstBite(false);
    EXPECT_TRUE(shown.partTurned) << "the bitten part does not wobble";
    EXPECT_FALSE(hidden.partTurned) << "nobody watches, yet the part was turned";
    EXPECT_EQ(shown.nextDraw, hidden.nextDraw);
    EXPECT_EQ(shown.ants, hidden.ants);
    EXPECT_GT(shown.gold, 0.f);
    EXPECT_EQ(shown.gold, hidden.gold);
}

}  // namespace
}  // namespace ac
