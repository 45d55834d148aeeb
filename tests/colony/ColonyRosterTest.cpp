/*
 * Runs the colony scene frame by frame and checks how ants are created, sent out, bought, boosted,
 * held back by the ant eater and started again. Saved counts are put into an in-memory store
 * before the harness loads the scene, and the tests then drive TargetController and read its
 * lists, the store, labels and live objects. Many steps need the food at rest and its parts sorted
 * first, so tests wait for a state instead of assuming a frame number. Timings are counted at 60
 * frames a second. The stores are declared before the harness that uses them, so they outlive it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ColonyTestSupport.h"
#include "boosts/BoostController.h"
#include "economy/UIController.h"
#include "platform/Animator.h"
#include "platform/ParticleSystem.h"
#include "platform/UIWidgets.h"
#include "popups/PopupController.h"
#include "state/GameData.h"

namespace ac {
namespace {

using namespace colonytest;

// The parent object is tested before it is followed, so this can serve as a wait condition while
// there is no food yet.
bool AtRest() {
    const TargetController& tc = TC();
    return tc.TargetObjectParent &&
           Vec3::Distance(tc.TargetObjectParent->transform().position(),
                          tc.FoodPosition->transform().position()) <= 0.01f;
}

// A child marked for destruction can still be listed under its parent, so it is left out of the
// count.
int LiveChildrenNamed(const MoveAnt& ant, std::string_view name) {
    int n = 0;
    for (Transform* child : ant.transform().children()) {
        n += (child->gameObject().name() == name && !child->gameObject().destroyPending()) ? 1 : 0;
    }
    return n;
}

TEST(ColonyRoster, AFreshInstallStartsWithOneAntThatLeavesTwoSecondsAfterTheFoodIsAtRest) {
    GameHarness h;
    ASSERT_EQ(TC().AntList.size(), 1u);
    MoveAnt& ant = FirstAnt();
    const Vec3 nest = TC().EndPosition->transform().position();
    EXPECT_EQ(ant.transform().position(), nest);

    // The food may already be at rest after loading, in which case no frame is stepped and the
    // count below starts at once.
    ASSERT_TRUE(AtRest() || h.StepUntil(AtRest, 100));
    int frames = 0;
    // The cap of 400 ends the loop if the ant never leaves; the upper bound below then fails
    // instead of the test hanging.
    while (ant.transform().position() == nest && frames < 400) {
        h.Step();
        ++frames;
    }
    // Sorted one frame after the slide, 2 s of waiting, one frame before the trip starts.
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 123);
    EXPECT_EQ(TC().AntList.size(), 1u);
}

TEST(ColonyRoster, ASavedColonyOfThirtyIsCreatedOneAFrameAndSetsOutATenthOfASecondApart) {
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 30);
    GameHarness h(Options(&prefs));
    // The size is read before each step, so the frame run while loading accounts for the first ant
    // and every further step for one more.
    for (size_t k = 1; k <= 30; ++k) {
        EXPECT_EQ(TC().AntList.size(), k);
        h.Step();
    }
    EXPECT_EQ(TC().AntList.size(), 30u);
    EXPECT_EQ(h.CountLive<MoveAnt>(), 30);

    const Vec3 nest = TC().EndPosition->transform().position();
    // -1 means the ant has not left yet. Only the first frame away from the nest is recorded, so a
    // later return does not change it.
    std::vector<int> leftAt(30, -1);
    for (int frame = 0; frame < 600; ++frame) {
        h.Step();
        for (size_t j = 0; j < 30; ++j) {
            if (leftAt[j] < 0 && TC().AntList[j]->transform().position() != nest)
                leftAt[j] = frame;
        }
    }
    for (size_t j = 0; j < 30; ++j) {
        ASSERT_GE(leftAt[j], 0) << "ant " << j << " never left";
        // A tenth of a second is 6 frames, so the last ant, j = 29, leaves 174 frames after the
        // first. The tolerance stays at one frame for every ant, which means the delays must not
        // drift as they add up.
        EXPECT_NEAR(leftAt[j] - leftAt[0], 6.0 * double(j), 1.0) << "ant " << j;
    }
}

TEST(ColonyRoster, PerWorldLevelsReadTheStoreOfTheCurrentWorldOnEveryAccess) {
    MemoryPrefStore prefs;
    GameHarness h(Options(&prefs));
    TargetController& tc = TC();
    // With an empty store the ant, cargo and speed values read as 1, and the trap values as 0.
    EXPECT_EQ(tc.CargoCount(), 1);
    EXPECT_EQ(tc.SpeedLevel(), 1);
    EXPECT_EQ(tc.AntCount(), 1);
    EXPECT_EQ(tc.AntLevel(), 1);
    EXPECT_EQ(tc.TrapCount(), 0);
    EXPECT_EQ(tc.TrapLevel(), 0);
    EXPECT_FLOAT_EQ(tc.Speed(), 0.02f);

    tc.IncreaseSpeed();
    EXPECT_EQ(prefs.GetInt("SpeedLevel_World_0", 0), 2);
    EXPECT_FLOAT_EQ(tc.Speed(), 0.024f);
    EXPECT_EQ(tc.SpeedText->text, "Lv. 2");

    // The world is switched by writing the store directly, with no reload. The next call on the
    // controller must already use the keys of world 2.
    prefs.SetInt("last_loaded_world", 2);
    tc.SetAntCount(7);
    EXPECT_EQ(prefs.GetInt("AntCount_World_2", 0), 7);
    // This also shows that reading AntCount() above returned its default of 1 without storing it.
    EXPECT_FALSE(prefs.HasKey("AntCount_World_0"));
    EXPECT_FLOAT_EQ(tc.Speed(), 0.02f);  // world 2 has no speed level yet
    prefs.SetInt("last_loaded_world", 0);
    EXPECT_EQ(tc.AntCount(), 1);
    EXPECT_FLOAT_EQ(tc.Speed(), 0.024f);
    // A write that does not go through the controller is read at once too.
    prefs.SetInt("SpeedLevel_World_0", 10);
    // Growth is not a fixed step per level: level 2 adds 0.004, which repeated up to level 10
    // would give 0.056 rather than 0.04.
    EXPECT_FLOAT_EQ(tc.Speed(), 0.04f);
}

TEST(ColonyRoster, BuyingAWorkerAddsAnAntAndRaisesTheCounts) {
    MemoryPrefStore prefs;
    GameHarness h(Options(&prefs));
    ASSERT_TRUE(StepUntilSorted(h));
    TC().AddNewAnt();
    EXPECT_EQ(TC().AntList.size(), 2u);
    EXPECT_EQ(prefs.GetInt("AntCount_World_0", 0), 2);
    EXPECT_EQ(prefs.GetInt("AntLevel_World_0", 0), 2);
    // This key carries no world suffix, unlike the two above it.
    EXPECT_EQ(prefs.GetInt("total_ants", 0), 2);
    EXPECT_EQ(TC().WorkerText->text, "Lv. 2");
    EXPECT_NE(UIController::instance->AntCountText->text.find('2'), std::string::npos);

    // The bought ant is sent out at once from where it was placed, with a burst at the nest.
    MoveAnt& bought = *TC().AntList[1];
    // No frame is stepped after the purchase, so the target and both bursts must be set within
    // AddNewAnt() itself.
    EXPECT_NE(bought.TargetObject, nullptr);
    EXPECT_TRUE(TC().spawnParticle1->isPlaying());
    EXPECT_TRUE(TC().spawnParticle2->isPlaying());
    EXPECT_FALSE(bought.Trial->activeSelf());
}

TEST(ColonyRoster, AntsCreatedWhileTheSpeedBoostRunsShowTheirTrail) {
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 2);
    // No frame runs after loading, so the boost flag is set before the two frames that bring the
    // colony to two ants.
    GameHarness h(Options(&prefs, 0));
    BoostController::instance->speedBoostIsActive = true;
    h.Step(2);
    ASSERT_EQ(TC().AntList.size(), 2u);
    for (MoveAnt* ant : TC().AntList)
        EXPECT_TRUE(ant->Trial->activeSelf());
    TC().AddNewAnt();
    EXPECT_TRUE(TC().AntList.back()->Trial->activeSelf());
}

TEST(ColonyRoster, UpgradeBurstsAppearOnlyOnAntsWalkingOnTheGround) {
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 2);
    GameHarness h(Options(&prefs));
    // The size is tested first because the roster fills one ant per frame, and reading AntList[1]
    // too early would be out of range. The wait ends when one ant bites while the other is on the
    // ground, so a single upgrade call covers both cases.
    ASSERT_TRUE(h.StepUntil(
        [] {
            return TC().AntList.size() == 2 && Biting(*TC().AntList[0]) &&
                   TC().AntList[1]->isGrounded;
        },
        3000));
    MoveAnt& biting = *TC().AntList[0];
    MoveAnt& walking = *TC().AntList[1];

    TC().IncreaseSpeed();
    // Counted without stepping a frame, so that the burst cannot have removed itself yet.
    EXPECT_EQ(LiveChildrenNamed(walking, "SpeedPowerUp"), 1);
    EXPECT_EQ(LiveChildrenNamed(biting, "SpeedPowerUp"), 0);
    TC().IncreaseCargoCount();
    EXPECT_EQ(LiveChildrenNamed(walking, "StrengthPowerUp"), 1);
    EXPECT_EQ(LiveChildrenNamed(biting, "StrengthPowerUp"), 0);
    EXPECT_EQ(TC().StrengthText->text, "Lv. 2");

    // The bursts remove themselves; the ants stay.
    h.StepSeconds(2);
    EXPECT_EQ(LiveChildrenNamed(walking, "SpeedPowerUp"), 0);
    EXPECT_EQ(LiveChildrenNamed(walking, "StrengthPowerUp"), 0);
    EXPECT_EQ(h.CountLive<MoveAnt>(), 2);
}

TEST(ColonyRoster, AnAntForceTroopMatchesTheNumberShownAndLeavesTheCountsAlone) {
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 9);
    GameHarness h(Options(&prefs));
    Label& label = h.engine().CreateObject("WorkerCountText").AddComponent<Label>();
    BoostController::instance->WorkerCountText = &label;
    // The nine saved ants arrive one a frame. They must all be there before the troop is called,
    // because the troop is counted as everything above nine.
    h.Step(10);

    TC().AddBoostedAnt();
    h.Step(30);
    // The troop's size varies between runs, so it is counted from the live ants and the label is
    // compared with that count. These ants are not in AntList, whose size stays 9.
    const int troop = h.CountLive<MoveAnt>() - 9;
    EXPECT_GE(troop, 15);
    EXPECT_LE(troop, 19);
    EXPECT_EQ(label.text, "+" + std::to_string(troop) + " Ants");
    EXPECT_EQ(TC().AntList.size(), 9u);
    EXPECT_EQ(prefs.GetInt("AntCount_World_0", 0), 9);
}

// The ant eater comes at the scheduled checks once there are 4 ants; while a popup is open each
// check is put off by 10 seconds.
class ColonyAntEaterSchedule : public ::testing::Test {
protected:
    // The saved values have to be in the store before the harness loads the scene. The spawn
    // settings exist only after loading but are needed when the schedule is set, so they are
    // changed before the first step. Level 5 lies above the spawn level of 2, which leaves the
    // number of ants to decide.
    void Boot(int ants) {
        prefs.SetInt("AntCount_World_0", ants);
        prefs.SetInt("game_level", 5);
        harness = std::make_unique<GameHarness>(Options(&prefs, 0));
        GameData::instance->GameSettings()->anteater_Spawn_Duration = 30;
        GameData::instance->GameSettings()->anteater_Spawn_Level = 2;
        harness->Step();  // first frame: the schedule is set
    }
    bool Shown() const { return TC().AntEater->activeSelf(); }

    // Declared before the harness, which is given its address: members are destroyed in reverse
    // order, so the store outlives the harness.
    MemoryPrefStore prefs;
    std::unique_ptr<GameHarness> harness;
};

TEST_F(ColonyAntEaterSchedule, ThreeAntsNeverCallIt) {
    Boot(3);
    // Long enough to pass 30, 60 and 90 seconds, so more than the first check is covered.
    harness->StepSeconds(95);
    EXPECT_FALSE(Shown());
}

TEST_F(ColonyAntEaterSchedule, FourAntsCallItAtTheFirstCheck) {
    Boot(4);
    // The two steps bracket the check, at 29.9 s and 30.1 s, to show that the visit starts neither
    // early nor late.
    harness->StepSeconds(29.9);
    EXPECT_FALSE(Shown());
    harness->StepSeconds(0.2);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(TC().isAntEaterActive);
    EXPECT_FALSE(UIController::instance->UseTrapButton->activeSelf());  // trap lesson not done
}

TEST_F(ColonyAntEaterSchedule, AnOpenPopupPutsEachCheckOffByTenSeconds) {
    Boot(4);
    PopupController::instance->lastPopup = static_cast<int>(PopupType::WELCOME);
    harness->StepSeconds(30.1);
    EXPECT_FALSE(Shown());
    harness->StepSeconds(10);  // 40 s: still open, put off again
    EXPECT_FALSE(Shown());
    // Closing the popup does not bring the check forward: at 49.9 s the ant eater is still absent,
    // and it comes with the check at 50 s.
    PopupController::instance->lastPopup = -1;
    harness->StepSeconds(9.8);
    EXPECT_FALSE(Shown());
    harness->StepSeconds(0.2);  // 50 s
    EXPECT_TRUE(Shown());
}

TEST_F(ColonyAntEaterSchedule, WithTheTrapLessonDoneTheTrapButtonComesThreeSecondsLater) {
    prefs.SetInt("complate_guidance_trap", 1);
    Boot(4);
    harness->StepSeconds(30.1);
    ASSERT_TRUE(Shown());
    // The clicker button goes as soon as the visit starts, but the trap button takes another three
    // seconds, so for a while neither is shown.
    EXPECT_FALSE(UIController::instance->ClickerButton->activeSelf());
    EXPECT_FALSE(UIController::instance->UseTrapButton->activeSelf());
    harness->StepSeconds(3.0);
    EXPECT_TRUE(UIController::instance->UseTrapButton->activeSelf());
}

TEST(ColonyRoster, TrapsAreBoughtCountedAndSpent) {
    MemoryPrefStore prefs;
    GameHarness h(Options(&prefs));
    TargetController& tc = TC();

    tc.ReduceTrapCount(true);  // none owned: the trap popup offers one
    EXPECT_EQ(PopupController::instance->lastPopup, static_cast<int>(PopupType::TRAP));
    EXPECT_EQ(tc.TrapCount(), 0);
    PopupController::instance->lastPopup = -1;

    tc.IncreaseTrapCount();
    EXPECT_EQ(prefs.GetInt("TrapCount_World_0", 0), 1);
    EXPECT_EQ(prefs.GetInt("TrapLevel_World_0", 0), 1);

    // A visit with one waiting ant is set up by hand. Spending the trap must clear the flag and
    // the waiting count as well as take one from the trap count, while the trap level stays at 1.
    tc.AntEater->SetActive(true);
    tc.isAntEaterActive = true;
    tc.waitingAntCount = 1;
    tc.ReduceTrapCount(true);
    EXPECT_EQ(tc.TrapCount(), 0);
    EXPECT_EQ(prefs.GetInt("TrapLevel_World_0", 0), 1);
    EXPECT_FALSE(tc.isAntEaterActive);
    EXPECT_EQ(tc.waitingAntCount, 0);
}

TEST(ColonyRoster, AntsThatComeHomeDuringAVisitWaitAndATrapSendsThemOutAgain) {
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 2);
    prefs.SetInt("TrapCount_World_0", 1);
    prefs.SetInt("complate_guidance_trap", 1);
    GameHarness h(Options(&prefs));
    TargetController& tc = TC();
    // Waiting for a first delivery makes sure the ants are at work before the visit starts, so
    // they come home in the normal way.
    ASSERT_TRUE(h.StepUntil([&] { return tc.currentCargoCount > 0; }, 4000));
    tc.AntEater->SetActive(true);
    tc.isAntEaterActive = true;

    ASSERT_TRUE(h.StepUntil([&] { return tc.waitingAntCount == 2; }, 4000));
    EXPECT_EQ(tc.tmpWaitedAntList.size(), 2u);
    // All are home and the trap lesson is done: the trap popup is offered.
    EXPECT_EQ(PopupController::instance->lastPopup, static_cast<int>(PopupType::TRAP));
    PopupController::instance->lastPopup = -1;
    // Read only after both ants are waiting, so no load still on its way can change the number
    // during the five seconds.
    const int delivered = tc.currentCargoCount;
    h.StepSeconds(5);
    EXPECT_EQ(tc.currentCargoCount, delivered) << "waiting ants do not work";

    tc.ReduceTrapCount(true);
    EXPECT_TRUE(h.StepUntil([&] { return tc.currentCargoCount > delivered; }, 2000));
    EXPECT_TRUE(tc.tmpWaitedAntList.empty());
}

TEST(ColonyRoster, AnAntDestroyedWhileWaitingLeavesNoEntryBehindAndTheRestartSkipsIt) {
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 3);
    GameHarness h(Options(&prefs));
    ASSERT_TRUE(StepUntilSorted(h));
    TargetController& tc = TC();
    // This passes the two-second wait after sorting, so the ants have been sent out before they
    // are put on the waiting list by hand.
    h.StepSeconds(2.1);
    for (MoveAnt* ant : tc.AntList)
        tc.tmpWaitedAntList.push_back(ant);

    // The restart is due in one second and the ant is destroyed before that, so the list it will
    // run over changes in the meantime.
    tc.AntSpawnWithDelayTrigger(1.f, true);
    MoveAnt* eaten = tc.AntList.front();
    // The test removes the ant from AntList itself but leaves tmpWaitedAntList alone. The drop
    // there from 3 entries to 2 must therefore follow from the ant's destruction.
    tc.AntList.erase(tc.AntList.begin());
    h.engine().Destroy(eaten->gameObject());
    h.Step();
    EXPECT_EQ(tc.tmpWaitedAntList.size(), 2u);
    h.StepSeconds(1.5);  // the restart runs over what is left
    EXPECT_EQ(tc.AntList.size(), 2u);
    EXPECT_EQ(h.CountLive<MoveAnt>(), 2);
}

// A restart of the colony (as after the ant eater has eaten ants) comes while ants are on their
// way to a part. Those ants are not stopped; they must not set out on a second trip beside the
// one they are on, or the two trips share one load and parts go missing from the food.
TEST(ColonyRoster, ARestartWhileAntsAreOnTheirWayToAPartLeavesThemOneTripAndTheFoodFinishes) {
    // The model folder has to be in place before the harness loads the food. At the end the
    // harness goes first, then the old assets root is restored, and the scratch folder is deleted
    // last.
    ScratchModel model(PartRowModel("Twelve", 12), "restart");
    ModelRoot root(model.dir());
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 3);
    // Three ants with three parts each carry at most 9 of the 12 parts in one round, so the food
    // can only be finished if ants go out again after the restart.
    prefs.SetInt("CargoCount_World_0", 3);
    GameHarness h(Options(&prefs));
    ASSERT_TRUE(StepUntilSorted(h));
    TargetController& tc = TC();
    const Vec3 nest = tc.EndPosition->transform().position();
    // True only when every ant has a target, carries nothing and is away from the nest, so the
    // restart hits all of them in the middle of a trip.
    auto onTheWayOut = [&] {
        for (MoveAnt* ant : tc.AntList) {
            if (!ant->TargetObject || !ant->cargoList.empty() ||
                ant->transform().position() == nest)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(h.StepUntil(onTheWayOut, 10 * 60));

    tc.AntSpawnWithDelayTrigger(0.f, true);
    size_t mostCarried = 0;
    // The condition also records the largest load as it is tested along the way, because a brief
    // overload would no longer show at the end. The limit is five minutes of game time.
    const bool eaten = h.StepUntil(
        [&] {
            for (MoveAnt* ant : tc.AntList)
                mostCarried = std::max(mostCarried, ant->cargoList.size());
            return prefs.GetInt("ate_food_w0", 0) == 1;
        },
        5 * 60 * 60);
    EXPECT_LE(mostCarried, 3u) << "an ant carried parts of two trips at once";
    EXPECT_TRUE(eaten) << tc.currentCargoCount << " of " << tc.totalCargoCount
                       << " parts delivered, " << tc.TargetObjects.size() << " left on the food";
}

}  // namespace
}  // namespace ac
