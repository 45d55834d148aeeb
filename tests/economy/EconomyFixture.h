/*
 * Boots the full game scene over an in-memory store for the economy tests: a test fills prefs,
 * Boot builds the harness on top of it, and the accessors then reach the scene's controllers and
 * widgets.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "colony/TargetController.h"
#include "economy/GoldController.h"
#include "economy/UIController.h"
#include "platform/MemoryPrefStore.h"
#include "platform/UIWidgets.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"

namespace ac::testing {

// The real game scene over a store the test fills first.
class EconomySceneTest : public ::testing::Test {
protected:
    void Boot(const std::function<void(PrefStore&)>& setup = {}) {
        if (setup)
            setup(prefs);
        GameHarnessOptions options;
        options.prefs = &prefs;
        // The new harness is built before the old one is released, so a test that boots twice
        // calls harness.reset() first.
        harness = std::make_unique<GameHarness>(options);
        ASSERT_NE(UIController::instance, nullptr);
        ASSERT_NE(GoldController::instance, nullptr);
        ASSERT_NE(TargetController::instance, nullptr);
    }

    GameHarness& h() { return *harness; }
    UIController& ui() { return *UIController::instance; }
    GoldController& gold() { return *GoldController::instance; }
    TargetController& colony() { return *TargetController::instance; }
    // Reads the store, not the controller; a missing key also reads as 0.
    float Gold() const { return prefs.GetFloat(SaveKeys::TotalGold, 0.f); }

    std::string LabelText(const std::string& name) { return h().LabelText(name); }
    bool IsShown(const std::string& name) { return h().IsShown(name); }
    GameHarness::ButtonState State(const std::string& name) { return h().QueryButton(name); }

    // Declared before harness, which is given a pointer to it, so that it is destroyed last.
    MemoryPrefStore prefs;
    std::unique_ptr<GameHarness> harness;
};

}  // namespace ac::testing
