/*
 * Plays whole ant trips frame by frame and checks loads, pay, pace, bites, stacking, stairs, and
 * what a delivery sets off. A test fills a MemoryPrefStore before it builds the harness, steps
 * until an ant reaches the wanted state, then reads or changes the live controllers directly.
 * LiveAnts feeds both TripWatch and StepUntilAnAntWalksHome, and IsBoosted splits the troop from
 * the regular ants. Frame counts assume 60 frames a second, so 15 frames are a quarter of a second
 * and a bite of 3 s is 180.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "ColonyTestSupport.h"
#include "boosts/BoostController.h"
#include "boosts/ClickerController.h"
#include "hazards/Chest.h"
#include "hazards/ChestController.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/Layers.h"
#include "popups/PopupController.h"

namespace ac {
namespace {

using namespace colonytest;

// Built anew at every call because ants come and go between frames. Inactive ants are listed too,
// since only destroyed or dying objects are skipped.
std::vector<MoveAnt*> LiveAnts(GameHarness& h) {
    std::vector<MoveAnt*> ants;
    for (GameObject* g : h.engine().objects()) {
        if (!g || g->destroyPending() || !g->life()->alive)
            continue;
        if (MoveAnt* m = g->GetComponent<MoveAnt>())
            ants.push_back(m);
    }
    return ants;
}

// Regular ants are held in AntList and troop ants are not, so absence from the list is what marks
// a boosted ant.
bool IsBoosted(const MoveAnt* ant) {
    const auto& list = TC().AntList;
    return std::find(list.begin(), list.end(), ant) == list.end();
}

// Watches every ant frame by frame: how many parts each trip carried home, and how many times an
// ant was paid (it stops walking home at the delivery point).
struct TripWatch {
    // The state seen at the last Observe; an ant met for the first time starts as not walking
    // home.
    std::map<const MoveAnt*, bool> home;
    std::vector<size_t> regularLoads, boostedLoads;
    int payments = 0;

    // Call it after every single step: it works by comparing with the frame before, and a trip
    // that starts and ends between two calls would be missed.
    void Observe(GameHarness& h) {
        for (MoveAnt* ant : LiveAnts(h)) {
            // The change to walking home is the moment to read the load, as the ant has finished
            // collecting by then. The change back is counted as one payment.
            const bool now = WalkingHome(*ant);
            bool& was = home[ant];
            if (now && !was)
                (IsBoosted(ant) ? boostedLoads : regularLoads).push_back(ant->cargoList.size());
            if (was && !now)
                ++payments;
            was = now;
        }
    }
};

// Returns null when no such ant shows up within 6000 frames, so callers assert on it. If several
// ants match in the same frame, the last in object order is returned.
MoveAnt* StepUntilAnAntWalksHome(GameHarness& h, bool boosted) {
    MoveAnt* found = nullptr;
    h.StepUntil(
        [&] {
            for (MoveAnt* ant : LiveAnts(h)) {
                if (WalkingHome(*ant) && IsBoosted(ant) == boosted)
                    found = ant;
            }
            return found != nullptr;
        },
        6000);
    return found;
}

TEST(ColonyAnt, StrengthOneCarriesOnePartAndEarnsTheWorldsGainOrTwiceThatWithTheGoldBoost) {
    for (bool goldBoost : {false, true}) {
        SCOPED_TRACE(goldBoost ? "gold boost" : "no boost");
        MemoryPrefStore prefs;
        GameHarness h(Options(&prefs));
        BoostController::instance->goldBoostIsActive = goldBoost;
        // The second trip shows that the gain per delivery stays the same and does not grow with
        // the gold already earned.
        for (int trip = 0; trip < 2; ++trip) {
            MoveAnt* ant = StepUntilAnAntWalksHome(h, false);
            ASSERT_NE(ant, nullptr);
            EXPECT_EQ(ant->cargoList.size(), 1u);
            // Read while the part is still on its way, so the difference below is exactly one
            // delivery.
            const float before = TotalGold(h);
            ASSERT_TRUE(h.StepUntil([&] { return TotalGold(h) != before; }, 1000));
            EXPECT_FLOAT_EQ(TotalGold(h) - before, goldBoost ? 10.f : 5.f);
        }
    }
}

TEST(ColonyAnt, StrengthFourTakesOneToFourPartsAndIsAlwaysPaidFourTimesTheGain) {
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 6);
    prefs.SetInt("CargoCount_World_0", 4);
    prefs.SetInt("ate_food_w0", 2);  // the cake: parts enough for every trip watched
    GameHarness h(Options(&prefs));
    TripWatch watch;
    for (int frame = 0; frame < 20000 && watch.regularLoads.size() < 24; ++frame) {
        h.Step();
        watch.Observe(h);
    }
    ASSERT_GE(watch.regularLoads.size(), 24u);
    // The set is sorted and free of duplicates: its first element is the smallest load, its last
    // the largest, and its size the number of different loads.
    std::set<size_t> seen(watch.regularLoads.begin(), watch.regularLoads.end());
    EXPECT_GE(*seen.begin(), 1u);
    EXPECT_LE(*seen.rbegin(), 4u);
    EXPECT_GE(seen.size(), 3u) << "the number of parts is drawn anew each trip";
    // Pay follows strength and not load: 4 times the gain of 5 is 20, so ten payments make 200
    // even if some ants brought a single part.
    EXPECT_FLOAT_EQ(TotalGold(h), 20.f * float(watch.payments));
}

TEST(ColonyAnt, BoostedAntsAlwaysTakeTheFullStrength) {
    MemoryPrefStore prefs;
    // No regular ants, so the gold at the end comes from the troop alone and can be matched with
    // the payments counted.
    prefs.SetInt("AntCount_World_0", 0);
    prefs.SetInt("CargoCount_World_0", 4);
    prefs.SetInt("ate_food_w0", 2);  // the cake: four parts for each ant of the troop
    GameHarness h(Options(&prefs));
    ASSERT_TRUE(StepUntilSorted(h));
    TC().AddBoostedAnt();
    TripWatch watch;
    for (int frame = 0; frame < 4000 && watch.boostedLoads.size() < 10; ++frame) {
        h.Step();
        watch.Observe(h);
    }
    ASSERT_GE(watch.boostedLoads.size(), 10u);
    for (size_t load : watch.boostedLoads)
        EXPECT_EQ(load, 4u);
    // The same 20 per payment as for regular ants; being boosted changes the load but not the pay.
    EXPECT_FLOAT_EQ(TotalGold(h), 20.f * float(watch.payments));
}

TEST(ColonyAnt, FindingNoFurtherPartTheAntGoesHomeWithWhatItHasAndIsPaidForItsStrength) {
    // The model and its root have to be in place before the harness is built, because the colony
    // loads its food in the first frame.
    ScratchModel model(SinglePartModel(0.f, 0.1f, -0.5f), "single");
    ModelRoot root(model.dir());
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 0);
    prefs.SetInt("CargoCount_World_0", 3);
    GameHarness h(Options(&prefs));
    ASSERT_TRUE(StepUntilSorted(h));
    TC().AddBoostedAnt();  // boosted ants always try for the full strength
    MoveAnt* ant = StepUntilAnAntWalksHome(h, true);
    ASSERT_NE(ant, nullptr);
    // Strength is 3 but the food has one part, so the ant sets off with one and is still paid 3
    // times 5, which is the 15 checked below.
    EXPECT_EQ(ant->cargoList.size(), 1u);
    EXPECT_EQ(ant->transform().position().y, 0.f);
    ASSERT_TRUE(h.StepUntil([&] { return TotalGold(h) > 0.f; }, 1000));
    EXPECT_FLOAT_EQ(TotalGold(h), 15.f);
}

// The boosts double the pace, 1.2 to 2.4 and again to 4.8 for a boosted ant. The tap bonus is
// added per frame instead: 0.05 times 60 frames is 3, and 1.2 + 3 gives 4.2.
TEST(ColonyAnt, WalkingPaceFollowsTheBoostsAndTheTapBonus) {
    struct Case {
        const char* name;
        bool speedBoost;
        float tapBonus;
        bool boostedAnt;
        float unitsPerSecond;
    } cases[] = {
        {"base speed", false, 0.f, false, 1.2f},
        {"speed boost", true, 0.f, false, 2.4f},
        {"boosted ant with speed boost", true, 0.f, true, 4.8f},
        {"tap bonus", false, 0.05f, false, 4.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPrefStore prefs;
        if (c.boostedAnt)
            prefs.SetInt("AntCount_World_0", 0);
        GameHarness h(Options(&prefs));
        if (c.boostedAnt) {
            ASSERT_TRUE(StepUntilSorted(h));
            TC().AddBoostedAnt();
        }
        MoveAnt* ant = StepUntilAnAntWalksHome(h, c.boostedAnt);
        ASSERT_NE(ant, nullptr);
        // Changed only once the ant is on its way home, where a new pace counts from the next
        // frame. On the curve to the food it would wait for the next point.
        BoostController::instance->speedBoostIsActive = c.speedBoost;
        ClickerController::instance->clickerAntSpeed = c.tapBonus;
        const Vec3 from = ant->transform().position();
        h.Step(15);
        // Had the ant arrived within the 15 frames, the distance below would be cut short and the
        // pace would look too low.
        ASSERT_TRUE(WalkingHome(*ant));
        EXPECT_NEAR(Vec3::Distance(from, ant->transform().position()) * 4.f, c.unitsPerSecond,
                    1e-3);
    }
}

// Rebuilds the walk beside the game: k is the point being walked to and expected the distance per
// frame that the ant should keep until it gets there. Both move on only when a point is passed,
// which is how a pace changed in mid-stretch can be told from one applied at once.
TEST(ColonyAnt, OnItsCurveAnAntWalksPointToPointAndTakesANewPaceFromTheNextPointOn) {
    GameHarness h;
    MoveAnt& ant = FirstAnt();
    Vec3 was = ant.transform().position();
    ASSERT_TRUE(h.StepUntil(
        [&] {
            const Vec3 now = ant.transform().position();
            // An empty cargo list rules out the way home, and the change of position rules out the
            // frames in which the ant stands before it walks.
            const bool setOut = ant.isGrounded && ant.cargoList.empty() && now != was;
            was = now;
            return setOut;
        },
        3000));
    // A copy, so the points stay available for comparison whatever the ant does with its own path.
    const std::vector<Vec3> points = ant.curvePath;
    ASSERT_GE(points.size(), 40u);
    // It set out toward the first point at the pace it read there.
    size_t k = 0;
    const float pace = ant.GetSpeed(false);
    float expected = pace;
    bool tapped = false;
    size_t tappedAt = 0;
    int frames = 0;
    while (frames < 3000) {
        const Vec3 from = ant.transform().position();
        // A point within a hundredth is passed, and the pace is read anew for the next one.
        while (k + 1 < points.size() && Vec3::Distance(from, points[k]) <= 0.01f) {
            ++k;
            expected = ant.GetSpeed(false);
        }
        h.Step();
        ++frames;
        // Checked before the assertion on isGrounded, because the ant leaves its curve in this
        // very frame.
        if (k + 1 >= points.size())
            break;
        ASSERT_TRUE(ant.isGrounded) << "left its curve at point " << k << " of " << points.size();
        const Vec3 now = ant.transform().position();
        // A step that would reach past the point ends exactly on it, and the rest of the step is
        // lost. At 0.02 a frame with 0.015 to go, the ant moves 0.015.
        if (Vec3::Distance(from, points[k]) <= expected) {
            EXPECT_EQ(now, points[k]) << "frame " << frames;
        } else {
            // Taken together, the two checks pin the direction: a full step that also shortens the
            // distance by a full step must lead straight to the point.
            EXPECT_NEAR(Vec3::Distance(from, now), expected, 1e-5f) << "frame " << frames;
            EXPECT_NEAR(Vec3::Distance(now, points[k]), Vec3::Distance(from, points[k]) - expected,
                        1e-5f);
        }
        if (k == 3 && !tapped) {
            // A tap bonus in the middle of a stretch: the ant keeps its pace to the next point.
            ClickerController::instance->clickerAntSpeed = 0.05f;
            tapped = true;
            tappedAt = k;
        }
    }
    // The last point is never walked to: the curve ends where the one before it is reached.
    EXPECT_EQ(k + 1, points.size());
    EXPECT_FALSE(ant.isGrounded);
    ASSERT_TRUE(tapped);
    // The base pace of 0.02 a frame becomes 0.07 with the bonus of 0.05, well over twice as much.
    // If expected had stayed at the old value, the new pace was never picked up.
    EXPECT_GT(expected, pace * 2.f);
    EXPECT_GT(k, tappedAt + 3);
}

TEST(ColonyAnt, WhileAPopupIsOpenWalkingAntsStandStillButABiteEndsOnTime) {
    GameHarness h;
    MoveAnt& ant = FirstAnt();
    ASSERT_TRUE(h.StepUntil([&] { return Biting(ant); }, 3000));
    Transform* part = ant.TargetObject;
    ASSERT_NE(part, nullptr);
    // Set directly on the controller, which is enough for the game to treat a popup as open; -1
    // below means none is.
    PopupController::instance->lastPopup = static_cast<int>(PopupType::WELCOME);
    const Vec3 at = ant.transform().position();

    // Ten frames short of the 180 a bite takes, so the part must not be on the ant's back yet.
    h.Step(170);
    EXPECT_NE(part->parent(), &ant.transform()) << "the bite ended early";
    int frames = 170;
    while (part->parent() != &ant.transform() && frames < 400) {
        h.Step();
        ++frames;
    }
    // The bite began in the frame the state changed: 3 s is 180 frames from there.
    EXPECT_GE(frames, 178);
    EXPECT_LE(frames, 181);

    // The bite is over and the ant would now walk home; with the popup still open it has to stay
    // where it bit.
    h.StepSeconds(2);
    EXPECT_EQ(ant.transform().position(), at) << "a walking ant moved while the popup was open";
    PopupController::instance->lastPopup = -1;
    h.Step(5);
    EXPECT_NE(ant.transform().position(), at);
}

// Scale is 1 minus the time bitten over 3 s, so one second in, a part is at about 0.667. The test
// adds up the same frame times as the game and expects the scale to follow them, not a count of
// frames.
TEST(ColonyAnt, ABittenPartShrinksWithEachFramesTimeAndGoesOnTheBackTheFrameAfterItIsGone) {
    GameHarness h;
    MoveAnt& ant = FirstAnt();
    ASSERT_TRUE(h.StepUntil([&] { return Biting(ant); }, 3000));
    Transform* part = ant.TargetObject;
    ASSERT_NE(part, nullptr);
    // The bite's first frame has chewed already: the part is down by that frame's share of 3 s.
    float bitten = h.engine().clock().deltaTime;
    EXPECT_FLOAT_EQ(part->localScale().x, 1.f - bitten / 3.f);
    int frames = 1;
    int stood = 0;
    while (bitten < 3.f) {
        // For ten frames in the middle time stands still: the part stays as it is.
        const bool still = frames == 60 && stood < 10;
        h.engine().SetTimeScale(still ? 0.f : 1.f);
        h.Step();
        ASSERT_NE(part->parent(), &ant.transform()) << "on the back after " << frames << " frames";
        if (still) {
            ++stood;
            EXPECT_FLOAT_EQ(part->localScale().x, 1.f - bitten / 3.f) << "frame " << frames;
            continue;
        }
        // The clock is read after the step, so this is the time the frame just played has chewed
        // with.
        bitten += h.engine().clock().deltaTime;
        ++frames;
        const Vec3 scale = part->localScale();
        EXPECT_FLOAT_EQ(scale.x, 1.f - bitten / 3.f) << "frame " << frames;
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_EQ(scale.x, scale.z);
    }
    EXPECT_EQ(stood, 10);
    // Down to nothing, give or take the last frame's share.
    EXPECT_LE(std::abs(part->localScale().x), h.engine().clock().deltaTime / 3.f + 1e-6f);
    // 3 s of 60 frames a second, give or take the rounding of the sum.
    EXPECT_GE(frames, 179);
    EXPECT_LE(frames, 181);
    // The frame after the last chew the part goes on the back, at its carried size.
    h.Step();
    EXPECT_EQ(part->parent(), &ant.transform());
    EXPECT_FLOAT_EQ(part->localScale().x, 0.2f);
}

TEST(ColonyAnt, ATripStoppedInTheMiddleOfABiteLeavesThePartAsItWas) {
    GameHarness h;
    MoveAnt& ant = FirstAnt();
    ASSERT_TRUE(h.StepUntil([&] { return Biting(ant); }, 3000));
    Transform* part = ant.TargetObject;
    ASSERT_NE(part, nullptr);
    // Half a second of biting takes off about a sixth, leaving the part near 0.83, clearly below
    // the 0.9 asserted next.
    h.Step(30);
    const Vec3 scale = part->localScale();
    ASSERT_LT(scale.x, 0.9f);
    ant.StopAllRoutines();
    // Longer than a whole bite: a routine that had survived the stop would have finished and put
    // the part on the back by now.
    h.Step(200);
    EXPECT_EQ(part->localScale(), scale);
    EXPECT_NE(part->parent(), &ant.transform());
}

TEST(ColonyAnt, PartsStackOnTheBackATenthApartFromPointFifteen) {
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 0);
    // A boosted ant takes the full strength, so a count of 3 gives the three parts needed to see
    // the spacing.
    prefs.SetInt("CargoCount_World_0", 3);
    GameHarness h(Options(&prefs));
    ASSERT_TRUE(StepUntilSorted(h));
    TC().AddBoostedAnt();
    MoveAnt* ant = StepUntilAnAntWalksHome(h, true);
    ASSERT_NE(ant, nullptr);
    ASSERT_EQ(ant->cargoList.size(), 3u);
    const float heights[] = {0.15f, 0.25f, 0.35f};
    for (size_t k = 0; k < 3; ++k) {
        Transform& part = ant->cargoList[k]->transform();
        EXPECT_EQ(part.parent(), &ant->transform());
        EXPECT_EQ(part.gameObject().layer(), Layers::Ant);
        // Heights are local to the ant, so they do not depend on where it stands or how it is
        // turned.
        EXPECT_NEAR(part.localPosition().y, heights[k], 1e-6);
        EXPECT_EQ(part.localPosition().x, 0.f);
        EXPECT_EQ(part.localPosition().z, 0.f);
    }
}

TEST(ColonyAnt, PartsFromPointSixUpAreClimbedToOnStairsAndTheShadowHides) {
    for (float height : {0.59f, 0.6f}) {
        SCOPED_TRACE(height);
        // Compared with the same float literal as in the loop, so the boundary value itself counts
        // as high and 0.59 as low.
        const bool high = height >= 0.6f;
        ScratchModel model(SinglePartModel(0.f, height, -0.5f), high ? "high" : "low");
        ModelRoot root(model.dir());
        GameHarness h;
        MoveAnt& ant = FirstAnt();
        ASSERT_TRUE(h.StepUntil([&] { return Biting(ant); }, 3000));

        EXPECT_EQ(ant.AntShadow->activeSelf(), !high);
        GameObject* stairs = h.FindShown("Stairs");
        EXPECT_EQ(stairs != nullptr, high);
        if (stairs) {
            EXPECT_EQ(stairs->transform().parent(), &TC().TargetObjectParent->transform());
            // The top part hangs at 0.6 and the stairs stand 0.2 below it, at 0.4, measured within
            // the food they are attached to.
            EXPECT_NEAR(stairs->transform().localPosition().y, height - 0.2f, 1e-5);
            EXPECT_EQ(stairs->layer(), Layers::Ant);
            EXPECT_GT(ant.transform().position().y, 0.2f);  // up the stairs
        } else {
            EXPECT_EQ(ant.transform().position().y, 0.f);
        }

        ASSERT_TRUE(h.StepUntil([&] { return WalkingHome(ant); }, 1000));
        h.Step();  // a removed object goes at the end of its frame
        EXPECT_EQ(h.FindShown("Stairs"), nullptr);
        EXPECT_TRUE(ant.AntShadow->activeSelf());
        EXPECT_EQ(ant.transform().position().y, 0.f);
    }
}

// The first chest starts at fixed deliveries of the first three foods of world 0.
TEST(ColonyAnt, TutorialChestsStartAtExactDeliveryCounts) {
    // The last two cases use a count that starts a chest on another food, which shows that food
    // and count must both match.
    struct Case {
        int ateFood0;
        int count;
        int chestType;  // -1: no chest
    } cases[] = {{0, 15, int(PopupType::GOLD2X)},
                 {1, 40, int(PopupType::SPEED2X)},
                 {2, 80, int(PopupType::ANT_FORCE)},
                 {1, 15, -1},
                 {0, 40, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ate_food_w0 " << c.ateFood0 << ", part " << c.count);
        MemoryPrefStore prefs;
        prefs.SetInt("ate_food_w0", c.ateFood0);
        GameHarness h(Options(&prefs));
        ASSERT_TRUE(StepUntilSorted(h));
        // Two short of the target, so one delivery is seen to start nothing and the next one to
        // start the chest: for 15 the count goes 13, 14, 15.
        TC().currentCargoCount = c.count - 2;
        Chest& chest = *ChestController::Instance->chests.front();
        Chest& right = *ChestController::Instance->chests.back();
        auto delivered = [&](int n) {
            return h.StepUntil([&] { return TC().currentCargoCount == n; }, 2000);
        };
        // A started lesson chest sets off at once when the ant eater is away.
        auto moving = [&](const Chest& x) {
            // Asking costs two frames of game time, so the order of these calls is part of the
            // test.
            h.Step(2);
            return !x.animator->IsInState("Default");
        };

        ASSERT_TRUE(delivered(c.count - 1));
        EXPECT_FALSE(moving(chest));
        ASSERT_TRUE(delivered(c.count));
        EXPECT_EQ(moving(chest), c.chestType >= 0);
        if (c.chestType >= 0) {
            EXPECT_EQ(int(chest.currentBoost), c.chestType);
            EXPECT_FALSE(chest.isShowSlider);
        }
        EXPECT_FALSE(moving(right));
    }
}

TEST(ColonyAnt, TheFirstFoodReportsAQuarterHalfAndThreeQuartersAtTenTwentyAndThirty) {
    struct Case {
        int count;
        const char* event;
    } cases[] = {{10, "VX_F1_Quarter_Completed"},
                 {20, "VX_F1_Half_Completed"},
                 {30, "VX_F1_ThreeQuarter_Completed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        GameHarness h;
        ASSERT_TRUE(StepUntilSorted(h));
        // One below the mark, so the next delivery reaches it. The one after that must not report
        // the event again.
        TC().currentCargoCount = c.count - 1;
        ASSERT_TRUE(h.StepUntil([&] { return TC().currentCargoCount == c.count; }, 2000));
        EXPECT_EQ(h.analytics().Count(c.event), 1);
        ASSERT_TRUE(h.StepUntil([&] { return TC().currentCargoCount == c.count + 1; }, 2000));
        EXPECT_EQ(h.analytics().Count(c.event), 1);
    }
}

TEST(ColonyAnt, TheLastPartResetsTheCountAndTheLevelStepFollowsOneFrameLater) {
    ModelRoot root(FixtureDir());
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 3);
    GameHarness h(Options(&prefs));
    ASSERT_TRUE(h.StepUntil([] { return TC().currentCargoCount == 2; }, 6000));
    // Clears earlier messages, so the text found below was logged on the way to the last delivery.
    Debug::ClearCaptured();
    ASSERT_TRUE(h.StepUntil([] { return TC().currentCargoCount != 2; }, 3000));
    // The count goes straight from 2 to 0 and is not seen at 3. In this frame the food is still
    // not counted as eaten and no popup is open; both follow with the next step.
    EXPECT_EQ(TC().currentCargoCount, 0);
    EXPECT_TRUE(Debug::Contains("Food is completed"));
    EXPECT_EQ(prefs.GetInt("ate_food_w0", 0), 0);
    EXPECT_EQ(PopupController::instance->lastPopup, -1);
    EXPECT_EQ(TC().waitingAntCount, 3);

    h.Step();
    EXPECT_EQ(prefs.GetInt("ate_food_w0", 0), 1);
    EXPECT_EQ(PopupController::instance->lastPopup, static_cast<int>(PopupType::CONGRATS));
}

TEST(ColonyAnt, TheLastPartDuringAVisitOpensTheTrapPopupAndLeavesTheLevelStepToTheAntEater) {
    ModelRoot root(FixtureDir());
    MemoryPrefStore prefs;
    prefs.SetInt("complate_guidance_trap", 1);  // no trap lesson over the popup
    GameHarness h(Options(&prefs));
    ASSERT_TRUE(StepUntilSorted(h));
    // The fixture food has three parts, so the next delivery is the last one.
    TC().currentCargoCount = 2;
    // The ant eater comes while the ant is out biting its part.
    ASSERT_TRUE(h.StepUntil([] { return Biting(FirstAnt()); }, 3000));
    // The test stages the visit by hand: the ant eater's object and the flag are set together, so
    // that both say it is here.
    TC().AntEater->SetActive(true);
    TC().isAntEaterActive = true;
    ASSERT_TRUE(h.StepUntil([] { return TC().currentCargoCount == 3; }, 3000));
    EXPECT_EQ(PopupController::instance->lastPopup, static_cast<int>(PopupType::TRAP));
    h.Step(2);
    // Without a visitor the count would be back at 0 and the food counted as eaten by now. During
    // a visit both stay as they are.
    EXPECT_EQ(TC().currentCargoCount, 3);
    EXPECT_EQ(prefs.GetInt("ate_food_w0", 0), 0);
}

TEST(ColonyAnt, ABoostedAntLeavesAtItsEndAndTakesTheTroopIconWithIt) {
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 0);
    GameHarness h(Options(&prefs));
    GameObject& icon = h.engine().CreateObject("WorkerBoostIcon");
    // Hidden at first, so finding it shown after AddBoostedAnt proves that the call turned it on.
    icon.SetActive(false);
    BoostController::instance->WorkerBoostIcon = &icon;
    ASSERT_TRUE(StepUntilSorted(h));
    TC().AddBoostedAnt();
    EXPECT_TRUE(icon.activeSelf());

    MoveAnt* ant = StepUntilAnAntWalksHome(h, true);
    ASSERT_NE(ant, nullptr);
    // Gone from the screen: destroyed, or hidden until the next troop takes it again.
    WeakRef<MoveAnt> alive(ant);
    auto shown = [&] { return alive && alive->gameObject().activeInHierarchy(); };
    const Vec3 end = TC().BoostedAntEndPosition->transform().position();
    Vec3 last = ant->transform().position();
    while (shown() && h.engine().clock().frameCount < 100000) {
        // Read before the step, because after it the ant may be gone and have no position to ask
        // for.
        last = alive->transform().position();
        EXPECT_TRUE(icon.activeSelf());
        h.Step();
    }
    EXPECT_FALSE(shown());
    // last is one frame old, so 0.05 is allowed for the final step on top of the 0.3 within which
    // the ant counts as arrived.
    EXPECT_LE(Vec3::Distance(last, end), 0.3f + 0.05f);
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_EQ(TC().AntList.size(), 0u);
}

}  // namespace
}  // namespace ac
