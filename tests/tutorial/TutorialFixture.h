#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "colony/MoveAnt.h"
#include "colony/TargetController.h"
#include "economy/GoldController.h"
#include "economy/UIController.h"
#include "hazards/TextTyper.h"
#include "platform/Animator.h"
#include "platform/MemoryPrefStore.h"
#include "platform/UIWidgets.h"
#include "popups/PopupController.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"
#include "support/RecordingAdMediation.h"
#include "tutorial/GuidanceController.h"
#include "tutorial/GuidanceData.h"
#include "tutorial/GuidanceListController.h"

namespace ac::testing {

// The real game scene with the tutorial as a new player meets it. Setup writes the store before
// the scene boots.
class TutorialTest : public ::testing::Test {
protected:
    void Boot(const std::function<void(PrefStore&)>& setup = {}) {
        if (setup)
            setup(prefs);
        ads.loaded = true;
        GameHarnessOptions options;
        options.prefs = &prefs;
        options.services.ads = &ads;
        options.buttonLessonsDone = false;
        harness = std::make_unique<GameHarness>(options);
        ASSERT_NE(GuidanceController::instance, nullptr);
        ASSERT_NE(GuidanceListController::Instance, nullptr);
        ASSERT_NE(GuidanceData::Instance, nullptr);
    }

    static void MarkButtonLessonsDone(PrefStore& p) {
        for (auto key : {SaveKeys::IsSpeedGuidanceCompleted, SaveKeys::IsWorkerGuidanceCompleted,
                         SaveKeys::IsPowerGuidanceCompleted, SaveKeys::IsTapGuidanceCompleted})
            p.SetInt(key, 1);
    }

    GameHarness& h() { return *harness; }
    GuidanceListController& queue() { return *GuidanceListController::Instance; }
    GuidanceController& guide() { return *GuidanceController::instance; }
    GuidanceData& flags() { return *GuidanceData::Instance; }

    bool Typing() const { return TextTyper::instance && !TextTyper::instance->isCompleted; }
    // Steps until the lesson's text is fully typed; false if it never was.
    bool StepUntilTyped() {
        return h().StepUntil([this] { return !Typing(); }, 60 * 10);
    }
    // Steps until a step is showing; false if none came.
    bool StepUntilShowing(int maxFrames = 60 * 5) {
        return h().StepUntil([this] { return queue().currentAction != nullptr; }, maxFrames);
    }
    // The kind of the step showing, or null.
    template <class T>
    T* Showing() {
        return dynamic_cast<T*>(queue().currentAction.get());
    }
    bool IsShown(const std::string& name) { return h().IsShown(name); }
    std::string LabelText(const std::string& name) { return h().LabelText(name); }

    MemoryPrefStore prefs;
    RecordingAdMediation ads;
    std::unique_ptr<GameHarness> harness;
};

}  // namespace ac::testing
