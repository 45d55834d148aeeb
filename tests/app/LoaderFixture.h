#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/Loader.h"
#include "app/SceneIndex.h"
#include "platform/MemoryPrefStore.h"
#include "platform/SceneManager.h"
#include "platform/UIWidgets.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"
#include "support/RecordingAdMediation.h"

namespace ac::testing {

// The loader scene, opened the way the splash scene opens it, with a recording ad service that
// gives its consent verdict only when the test says. It counts the loads of the game scene.
class LoaderTest : public ::testing::Test {
public:  // the ordering cases drive a fixture handed to them
    void Open(bool withAds = true) {
        GameHarnessOptions options;
        options.prefs = &prefs;
        options.services.ads = withAds ? &ads : nullptr;
        options.loadGameScene = false;
        harness = std::make_unique<GameHarness>(options);
        h().engine().scenes().AddSceneLoadedListener([this](int index) {
            if (index == SceneIndex::kGame)
                ++gameLoads;
        });
        h().LoadScene(SceneIndex::kLoader);
        ASSERT_NE(Loader::instance, nullptr);
    }
    GameHarness& h() { return *harness; }
    Loader& loader() { return *Loader::instance; }
    bool PanelShowing() {
        GameObject* area = h().Find("PolicyArea");
        return area && area->activeInHierarchy();
    }
    bool PolicySaved() const { return prefs.HasKey(SaveKeys::PolicyAgree); }
    // Seconds since the loader scene opened, as a frame count.
    static int Frames(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }
    std::string LoadingLabel() {
        GameObject* o = h().Find("LoadingText");
        return o ? o->GetComponent<Label>()->text : "<no label>";
    }

    MemoryPrefStore prefs;
    RecordingAdMediation ads;
    std::unique_ptr<GameHarness> harness;
    int gameLoads = 0;
};

}  // namespace ac::testing
