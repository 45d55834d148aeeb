/*
 * Checks what the colony reads from the preference store and writes to it, by way of
 * TargetController in a running game. Each per-world value lives under a prefix followed by the
 * world's number, and the stored last world decides which set is in use. A store that outlives its
 * harness plays the part of the device, so a second harness on the same store is a restart of the
 * game.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "colony/TargetController.h"
#include "popups/PopupController.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"
#include "tutorial/GuidanceListController.h"
#include "tutorial/GuidenceAction.h"

namespace ac {
namespace {

// The options keep only a pointer, so the store must be declared before the harness and outlive
// it.
GameHarnessOptions WithStore(MemoryPrefStore& store) {
    GameHarnessOptions o;
    o.prefs = &store;
    return o;
}

TEST(StateSavedKeys, AFreshInstallReadsTheDefaults) {
    GameHarness h;
    TargetController* t = TargetController::instance;
    ASSERT_NE(t, nullptr);
    // A fresh colony has one ant at level 1 and no traps, so the defaults differ from key to key
    // and are not all zero.
    EXPECT_EQ(t->CargoCount(), 1);
    EXPECT_EQ(t->SpeedLevel(), 1);
    EXPECT_EQ(t->AntCount(), 1);
    EXPECT_EQ(t->AntLevel(), 1);
    EXPECT_EQ(t->TrapCount(), 0);
    EXPECT_EQ(t->TrapLevel(), 0);
    EXPECT_FLOAT_EQ(t->Speed(), 0.02f);
    EXPECT_EQ(t->CurrentWorldId(), 0);
    EXPECT_EQ(t->LastLoadedFood(), 0);
}

TEST(StateSavedKeys, TheFirstSpeedPurchaseStoresTwoAndSpeedsUpByOneStep) {
    MemoryPrefStore store;
    GameHarness h(WithStore(store));
    TargetController* t = TargetController::instance;
    ASSERT_NE(t, nullptr);
    t->IncreaseSpeed();
    EXPECT_EQ(store.GetInt("SpeedLevel_World_0", -1), 2);
    // The first purchase adds 0.004, from 0.02 to 0.024, and the second adds 0.002, giving 0.026
    // at level 3.
    EXPECT_FLOAT_EQ(t->Speed(), 0.024f);
    t->IncreaseSpeed();
    EXPECT_EQ(store.GetInt("SpeedLevel_World_0", -1), 3);
    EXPECT_FLOAT_EQ(t->Speed(), 0.026f);
}

TEST(StateSavedKeys, SpeedReadsZeroWhileAPopupOrATutorialStepIsShowing) {
    MemoryPrefStore store;
    store.SetInt("SpeedLevel_World_0", 4);
    GameHarness h(WithStore(store));
    TargetController* t = TargetController::instance;
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->Speed(), 0.028f);

    ASSERT_NE(GuidanceListController::Instance, nullptr);
    // An action with nothing set in it is enough: the speed depends on whether there is a current
    // action, not on what it holds.
    GuidanceListController::Instance->currentAction = std::make_shared<GuidenceAction>();
    EXPECT_FLOAT_EQ(t->Speed(), 0.f);
    // Cleared before the popup is tried, so that each zero has just one cause.
    GuidanceListController::Instance->currentAction.reset();
    EXPECT_FLOAT_EQ(t->Speed(), 0.028f);

    ASSERT_NE(PopupController::instance, nullptr);
    // A lastPopup of 0 already counts as a popup being shown, so the idle value is remembered here
    // and put back afterwards.
    const int before = PopupController::instance->lastPopup;
    PopupController::instance->lastPopup = 0;
    EXPECT_FLOAT_EQ(t->Speed(), 0.f);
    PopupController::instance->lastPopup = before;
}

// Each per-world property, written while world 2 is shown.
TEST(StateSavedKeys, WritesInOneWorldLeaveTheOtherWorldsKeysAlone) {
    struct Row {
        const char* prefix;
        // Setter and getter are kept as callables, so one loop can put all the properties through
        // the same checks.
        std::function<void(TargetController&, int)> set;
        std::function<int(const TargetController&)> get;
    };
    const Row rows[] = {
        {"CargoCount_World_", &TargetController::SetCargoCount, &TargetController::CargoCount},
        {"SpeedLevel_World_", &TargetController::SetSpeedLevel, &TargetController::SpeedLevel},
        {"TrapCount_World_", &TargetController::SetTrapCount, &TargetController::TrapCount},
        {"TrapLevel_World_", &TargetController::SetTrapLevel, &TargetController::TrapLevel},
        {"AntCount_World_", &TargetController::SetAntCount, &TargetController::AntCount},
        {"AntLevel_World_", &TargetController::SetAntLevel, &TargetController::AntLevel},
    };
    MemoryPrefStore store;
    for (const Row& r : rows)
        store.SetInt(std::string(r.prefix) + "0", 3);
    // Stored before the harness is built, so the game starts in world 2.
    store.SetInt(SaveKeys::LastLoadedWorld, 2);
    {
        GameHarness h(WithStore(store));
        TargetController* t = TargetController::instance;
        ASSERT_NE(t, nullptr);
        for (const Row& r : rows) {
            SCOPED_TRACE(r.prefix);
            // 9 differs from the 3 stored for world 0, so a write to the wrong world's key would
            // be seen.
            r.set(*t, 9);
            EXPECT_EQ(r.get(*t), 9);
            EXPECT_EQ(store.GetInt(std::string(r.prefix) + "2", -1), 9);
            EXPECT_EQ(store.GetInt(std::string(r.prefix) + "0", -1), 3);
            // World 1 was never written, so even a key holding its default would be a stray write.
            EXPECT_FALSE(store.HasKey(std::string(r.prefix) + "1"));
        }

        // Back to world 0, as a world switch does: the old colony is there again.
        store.SetInt(SaveKeys::LastLoadedWorld, 0);
        h.LoadGameScene();
        // Loading the scene again can replace the controller, so the old pointer must not be used
        // after it.
        t = TargetController::instance;
        ASSERT_NE(t, nullptr);
        for (const Row& r : rows) {
            SCOPED_TRACE(r.prefix);
            EXPECT_EQ(r.get(*t), 3);
        }
    }
}

TEST(StateSavedKeys, ARestartInTheMiddleOfAFoodShowsTheSameFoodWholeAgain) {
    MemoryPrefStore store;
    // INT_MAX in totalCargoCount marks a food that is not sorted yet. The null check comes first,
    // for frames in which no controller exists.
    auto sorted = [] {
        return TargetController::instance && TargetController::instance->totalCargoCount != INT_MAX;
    };
    size_t wholeFood = 0;
    {
        GameHarness h(WithStore(store));
        ASSERT_TRUE(h.StepUntil(sorted, 60 * 10)) << "the first food was never sorted";
        // Read as soon as the food is sorted, so it counts all of its parts.
        wholeFood = TargetController::instance->TargetObjects.size();
        ASSERT_GT(wholeFood, 0u);
        // Let the ant take parts, but not the whole food.
        ASSERT_TRUE(
            h.StepUntil([] { return TargetController::instance->currentCargoCount > 0; }, 60 * 120))
            << "no part was delivered";
        // The food must still be unfinished here, or the restart would have a different food to
        // show.
        ASSERT_LT(TargetController::instance->currentCargoCount, static_cast<int>(wholeFood));
        // Pauses as when the player leaves the app; the end of the scope then destroys the game
        // while the store lives on.
        h.Pause();
    }
    GameHarness h(WithStore(store));
    ASSERT_TRUE(h.StepUntil(sorted, 60 * 10));
    EXPECT_EQ(TargetController::instance->TargetObjects.size(), wholeFood);
    // Progress inside a food is not kept: the delivered parts are back to 0 and neither food
    // counter has moved, so the player gains nothing twice.
    EXPECT_EQ(TargetController::instance->currentCargoCount, 0);
    EXPECT_EQ(TargetController::instance->LastLoadedFood(), 0);
    EXPECT_EQ(store.GetInt("ate_food_w0", 0), 0);
    EXPECT_EQ(store.GetInt(SaveKeys::TotalAteFood, 0), 0);
}

}  // namespace
}  // namespace ac
