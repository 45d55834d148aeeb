/*
 * Gives popup tests a running game whose saves and ads they control. Boot prepares the store and
 * the ad recorder, then builds the harness around them and checks that the controllers exist. The
 * helpers below reach the game through that harness and the controllers' static instances, so they
 * may be used only after Boot.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "economy/Converter.h"
#include "economy/GoldController.h"
#include "economy/UIController.h"
#include "platform/MemoryPrefStore.h"
#include "platform/UIWidgets.h"
#include "popups/AdController.h"
#include "popups/Popup.h"
#include "popups/PopupController.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"
#include "support/RecordingAdMediation.h"

namespace ac::testing {

// The real game scene, booted with a recording ad service. A rewarded video counts as loaded
// unless the test says otherwise, so collect buttons are available.
class PopupSceneTest : public ::testing::Test {
protected:
    // Marks the three boost tutorials done, which unlocks the tripled level-end reward.
    static void CompleteBoostTutorials(PrefStore& prefs) {
        prefs.SetInt(SaveKeys::IsX2GoldGuidanceCompleted, 1);
        prefs.SetInt(SaveKeys::IsX2SpeedGuidanceCompleted, 1);
        prefs.SetInt(SaveKeys::IsAntForceGuidanceCompleted, 1);
    }

    void Boot(const std::function<void(PrefStore&)>& setup = {}, bool adLoaded = true) {
        // The setup runs before the harness is built, so the game starts from these saved values.
        // An empty function leaves the store as it is.
        if (setup)
            setup(prefs);
        ads.loaded = adLoaded;
        GameHarnessOptions options;
        options.prefs = &prefs;
        options.services.ads = &ads;
        // The new harness is built before the assignment destroys the old one, so a test that
        // boots again calls harness.reset() first.
        harness = std::make_unique<GameHarness>(options);
        ASSERT_NE(PopupController::instance, nullptr);
        ASSERT_NE(AdController::instance, nullptr);
        ASSERT_NE(UIController::instance, nullptr);
        ASSERT_NE(GoldController::instance, nullptr);
    }

    PopupController& popups() { return *PopupController::instance; }
    AdController& adController() { return *AdController::instance; }
    GameHarness& h() { return *harness; }
    float Gold() const { return GoldController::instance->GetTotalGold(); }
    void SetGold(float gold) { GoldController::instance->SetTotalGold(gold); }
    double WorkerPrice() const { return UIController::instance->workerCost; }
    // Reads the saved value, so it checks what the game has written to the store.
    int TotalAteFood() const { return prefs.GetInt(SaveKeys::TotalAteFood, 0); }

    std::string LabelText(const std::string& name) { return h().LabelText(name); }
    bool IsShown(const std::string& name) { return h().IsShown(name); }
    static std::string Gold2(double amount) { return Converter::NumberTextFormatter(amount, "F2"); }

    MemoryPrefStore prefs;
    RecordingAdMediation ads;
    // Declared last so that it is destroyed first, while prefs and ads, which it points to, still
    // exist.
    std::unique_ptr<GameHarness> harness;
};

}  // namespace ac::testing
