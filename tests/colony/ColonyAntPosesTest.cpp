/*
 * Plays the colony with poses shown and with poses off, to pin down what that switch may change.
 * PosedGame sets it, and the run helpers play one game, collect the outcome in a plain struct and
 * leave the comparing to the tests. Turning is expected where poses show, while gold, positions,
 * frame counts and the next random draw must come out equal. The comparison means something only
 * as long as both runs take the same steps from the same start.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ColonyTestSupport.h"
#include "platform/AnimatorSystem.h"

namespace ac {
namespace {

using namespace colonytest;

// A game whose animators show their poses (the window) or not (the simulator).
struct PosedGame {
    // The harness is a member and so is complete before this body runs; frames it plays while
    // loading come before the switch is set.
    explicit PosedGame(bool poses, const GameHarnessOptions& options = {}) : h(options) {
        h.engine().GetSystem<AnimatorSystem>().SetApplyPoses(poses);
    }
    GameHarness h;
};

// Frames in which the ant's rotation differs from the frame before, while pred holds.
template <class Pred>
int TurningFrames(GameHarness& h, const MoveAnt& ant, Pred pred, int maxFrames) {
    int turning = 0;
    Quat was = ant.transform().rotation();
    // pred is asked before the step, so the frame that makes it false is still counted.
    for (int frame = 0; frame < maxFrames && pred(); ++frame) {
        h.Step();
        const Quat now = ant.transform().rotation();
        turning += now == was ? 0 : 1;
        was = now;
    }
    return turning;
}

TEST(ColonyAntPoses, BeforeItsCurveAnAntTurnsOverSeveralFramesWherePosesShow) {
    PosedGame game(true);
    MoveAnt& ant = FirstAnt();
    // Being grounded marks the start of the stretch to measure; the position kept next is where
    // the ant stands while it turns.
    ASSERT_TRUE(game.h.StepUntil([&] { return ant.isGrounded; }, 600));
    const Vec3 at = ant.transform().position();
    // It stands for a tenth of a second, turning, before it walks.
    const int turning = TurningFrames(
        game.h, ant, [&] { return ant.transform().position() == at; }, 60);
    EXPECT_GE(turning, 3);
    // TurningFrames also stops after 60 frames, so this tells an ant that walked off from one that
    // merely ran out the limit.
    EXPECT_NE(ant.transform().position(), at) << "the ant never set out";
}

TEST(ColonyAntPoses, AWalkingAntFacesAlongItsPathWithPosesShownOrNot) {
    for (bool poses : {true, false}) {
        SCOPED_TRACE(poses ? "poses shown" : "poses off");
        PosedGame game(poses);
        MoveAnt& ant = FirstAnt();
        // Over a whole trip: out along the curve, and home with the parts.
        int checked = 0;
        bool leftHome = false;
        // The trip is over once the ant has been seen walking home and is off the ground again;
        // 6000 frames bound a trip that does not end.
        for (int frame = 0; frame < 6000 && !(leftHome && !ant.isGrounded); ++frame) {
            const Vec3 from = ant.transform().position();
            game.h.Step();
            const Vec3 step = ant.transform().position() - from;
            // A step of length zero has no direction to compare with, so standing frames are left
            // out.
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
        // Without a minimum, a run in which no frame qualified would pass with nothing compared.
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

// Both modes step to the first bite and then 60 + 1200 frames further, so the two results describe
// the same moment of the game.
AfterTheBite RunPastTheFirstBite(bool poses) {
    PosedGame game(poses);
    GameHarness& h = game.h;
    MoveAnt& ant = FirstAnt();
    AfterTheBite seen;
    // The part is dereferenced below, so a bite without a target ends the run too. ADD_FAILURE is
    // used because gtest's ASSERT macros cannot leave a function that returns a value.
    if (!h.StepUntil([&] { return Biting(ant); }, 3000) || !ant.TargetObject) {
        ADD_FAILURE() << "no bite";
        return seen;
    }
    Transform& part = *ant.TargetObject;
    const Quat before = part.localRotation();
    // One second into a bite of three, so the part is still being chewed when its rotation is
    // read.
    h.Step(60);
    seen.partTurned = !(part.localRotation() == before);
    // On past the bite, the parts carried home and the next trips begun.
    h.Step(1200);
    // Drawing from a local Random gives a fingerprint of the generator: had one run used up more
    // random numbers than the other, the next value would almost surely differ.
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

// A troop's ant alone in the colony, from its call to the frame it leaves the screen.
struct TroopAntRun {
    int framesOnScreen = 0;
    int turningOnTheWayOut = 0;
    float gold = 0.f;
    uint32_t nextDraw = 0;
};

TroopAntRun RunATroopAnt(bool poses) {
    MemoryPrefStore prefs;
    // With no regular ants, the first MoveAnt found below can only be the one called here.
    prefs.SetInt("AntCount_World_0", 0);
    PosedGame game(poses, Options(&prefs));
    GameHarness& h = game.h;
    TroopAntRun run;
    if (!StepUntilSorted(h)) {
        ADD_FAILURE() << "no food";
        return run;
    }
    TC().AddBoostedAnt();
    MoveAnt* ant = nullptr;
    h.StepUntil(
        [&] {
            // Keeps the first active ant in object order; later matches do not replace it.
            for (GameObject* g : h.engine().objects()) {
                if (g && !g->destroyPending() && g->activeInHierarchy())
                    ant = ant ? ant : g->GetComponent<MoveAnt>();
            }
            return ant != nullptr;
        },
        600);
    if (!ant) {
        ADD_FAILURE() << "no troop ant";
        return run;
    }
    // The ant may be destroyed during a step, so it is reached through the weak reference from
    // here on and not through the raw pointer.
    WeakRef<MoveAnt> alive(ant);
    auto shown = [&] { return alive && alive->gameObject().activeInHierarchy(); };
    const Vec3 exit = TC().BoostedAntEndPosition->transform().position();
    Quat was = ant->transform().rotation();
    while (shown() && run.framesOnScreen < 40000) {
        h.Step();
        // Counted before the check, so the frame in which the ant disappears belongs to the total.
        ++run.framesOnScreen;
        if (!shown())
            break;
        const Quat now = alive->transform().rotation();
        // Only turns made while the ant is bound for the exit count; turns on the way to the food
        // or the nest would hide a missing one.
        if (alive->TargetPosition == exit && !(now == was))
            ++run.turningOnTheWayOut;
        was = now;
    }
    run.gold = TotalGold(h);
    Random next = h.engine().random();
    run.nextDraw = next.NextU32();
    return run;
}

TEST(ColonyAntPoses, ATroopAntTurnsOnItsWayOutWherePosesShowAndLeavesAlikeEitherWay) {
    const TroopAntRun shown = RunATroopAnt(true);
    const TroopAntRun hidden = RunATroopAnt(false);
    EXPECT_GE(shown.turningOnTheWayOut, 3) << "the turn toward the way out was not played";
    EXPECT_GT(shown.gold, 0.f);
    EXPECT_EQ(shown.framesOnScreen, hidden.framesOnScreen);
    EXPECT_EQ(shown.gold, hidden.gold);
    EXPECT_EQ(shown.nextDraw, hidden.nextDraw);
}

}  // namespace
}  // namespace ac
