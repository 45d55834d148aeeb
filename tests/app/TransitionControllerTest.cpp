#include <gtest/gtest.h>

#include "app/TransitionController.h"
#include "content/TransitionOverlay.h"
#include "economy/UIController.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/MemoryPrefStore.h"
#include "platform/PrefKey.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"

namespace ac::testing {
namespace {

class TransitionControllerTest : public ::testing::Test {
protected:
    void Boot() {
        prefs.SetInt(PrefKey(SaveKeys::IsWorldCompleted, 0).view(), 1);
        prefs.SetInt(PrefKey(SaveKeys::IsWorldBuyable, 1).view(), 1);
        prefs.SetInt(PrefKey(SaveKeys::IsWorldBuy, 1).view(), 1);
        GameHarnessOptions o;
        o.prefs = &prefs;
        harness = std::make_unique<GameHarness>(o);
        ASSERT_NE(TransitionController::Instance, nullptr);
    }
    TransitionController& transition() { return *TransitionController::Instance; }
    float DiscScale() { return transition().circleAnim->transform().localScale().x; }

    MemoryPrefStore prefs;
    std::unique_ptr<GameHarness> harness;
};

TEST_F(TransitionControllerTest, AWorldChangeCoversFullyBeforeTheReloadAndUncoversAfter) {
    Boot();
    harness->StepSeconds(1.0);  // the opening uncover has played
    EXPECT_FALSE(transition().IsCovering());
    EXPECT_FLOAT_EQ(DiscScale(), 0.f);

    int loads = 0;
    harness->engine().scenes().AddSceneLoadedListener([&loads](int) { ++loads; });
    UIController::instance->LoadWorld(1);
    bool coveredBeforeReload = false;
    int framesToReload = 0;
    while (loads == 0 && framesToReload < 600) {
        // What the frame before the reload drew.
        coveredBeforeReload = transition().IsCovered() && DiscScale() == 1.f;
        EXPECT_TRUE(transition().IsCovering());
        harness->Step();
        ++framesToReload;
    }
    ASSERT_EQ(loads, 1);
    EXPECT_TRUE(coveredBeforeReload);
    // The cover's length, give or take the frame that ends it.
    EXPECT_NEAR(framesToReload, TransitionOverlay::kFillSeconds * 60.f, 3.0);

    EXPECT_TRUE(transition().circleAnim->IsInState(TransitionController::kClearState));
    harness->StepSeconds(TransitionOverlay::kClearSeconds + 0.1);
    EXPECT_FALSE(transition().IsCovering());
    EXPECT_FLOAT_EQ(DiscScale(), 0.f);
    EXPECT_EQ(UIController::instance->worldId, 1);
}

TEST_F(TransitionControllerTest, ASecondControllerRemovesItselfAndTheSubscriptionStaysSingle) {
    Boot();
    TransitionController* first = TransitionController::Instance;
    const size_t listeners = harness->engine().scenes().sceneLoadedListenerCount();
    for (int reload = 0; reload < 2; ++reload) {
        harness->LoadGameScene();
        EXPECT_EQ(TransitionController::Instance, first);
        EXPECT_EQ(harness->CountLive<TransitionController>(), 1);
        EXPECT_EQ(harness->engine().scenes().sceneLoadedListenerCount(), listeners);
        // The kept one uncovered the new scene.
        EXPECT_TRUE(first->circleAnim->IsInState(TransitionController::kClearState));
    }
}

TEST_F(TransitionControllerTest, ChangeSceneLoadsTheSceneItWasGiven) {
    Boot();
    int loads = 0;
    harness->engine().scenes().AddSceneLoadedListener([&loads](int) { ++loads; });
    transition().ChangeScene(2);
    harness->StepSeconds(TransitionOverlay::kFillSeconds + 0.2);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(UIController::instance->worldId, 0);  // nothing else changed
}

}  // namespace
}  // namespace ac::testing
