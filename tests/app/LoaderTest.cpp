#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/LoaderFixture.h"
#include "platform/Debug.h"
#include "popups/AdController.h"

namespace ac::testing {
namespace {

TEST_F(LoaderTest, CreationSwitchesTheLogOffKeepsTheScreenAwakeAndSets60Fps) {
    Open();
    EXPECT_FALSE(Debug::enabled());
    EXPECT_TRUE(h().backend().keepScreenAwake());
    EXPECT_EQ(h().backend().targetFrameRate(), 60);
    EXPECT_FALSE(PanelShowing()) << "the consent panel is hidden at start";
    EXPECT_EQ(h().activeScene(), SceneIndex::kLoader);
}

TEST_F(LoaderTest, TheLoadingLabelCountsItsFullStops) {
    Open();
    // Passes at 0, 0.42, 0.84, 1.26 and 1.68 s after the loader's first frame.
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {{0.0, "Loading"},   {0.3, "Loading"},    {0.5, "Loading."},
                          {1.0, "Loading.."}, {1.5, "Loading..."}, {2.0, "Loading"},
                          {2.2, "Loading."}};
    int stepped = 0;  // loader frames run so far
    for (const Case& c : cases) {
        const int target = Frames(c.seconds) + 1;
        h().Step(target - stepped);
        stepped = target;
        EXPECT_EQ(LoadingLabel(), c.text) << "at " << c.seconds << " s";
    }
}

TEST_F(LoaderTest, WithoutAVerdictTheGameLoadsAfterThreeSecondsAndNothingIsSaved) {
    // A first start with no network: the ad service never answers.
    Open();
    h().Step(Frames(2.9));
    EXPECT_EQ(h().activeScene(), SceneIndex::kLoader);
    EXPECT_NE(LoadingLabel(), "<no label>");
    h().Step(Frames(0.3));
    EXPECT_EQ(h().activeScene(), SceneIndex::kGame);
    EXPECT_EQ(gameLoads, 1);
    EXPECT_EQ(Loader::instance, nullptr) << "the loader ends with its scene";
    EXPECT_FALSE(PolicySaved());
}

TEST_F(LoaderTest, NoConsentRulesSaveAgreementAndLoadAtOnce) {
    Open();
    h().Step(10);
    ads.ReportConsent("None");
    EXPECT_EQ(prefs.GetInt(SaveKeys::PolicyAgree, -1), 1);
    EXPECT_TRUE(loader().isLoaded);
    h().Step(5);
    EXPECT_EQ(h().activeScene(), SceneIndex::kGame);
    EXPECT_EQ(gameLoads, 1);
    EXPECT_FALSE(PanelShowing());
}

TEST_F(LoaderTest, AVerdictThatNeedsConsentShowsThePanelAndTheFallbackWaitsForTheAnswer) {
    Open();
    h().Step(10);
    ads.ReportConsent("Required");
    EXPECT_TRUE(PanelShowing());
    const Label& text = *h().Find("PolicyText")->GetComponent<Label>();
    EXPECT_NE(text.text.find("<link=\"https://"), std::string::npos) << text.text;
    h().Step(Frames(10));
    EXPECT_EQ(h().activeScene(), SceneIndex::kLoader) << "nothing loads behind the panel";
    EXPECT_TRUE(PanelShowing());
    EXPECT_FALSE(PolicySaved());

    ASSERT_TRUE(h().PressButton("PolicyAgreeButton"));
    EXPECT_EQ(prefs.GetInt(SaveKeys::PolicyAgree, -1), 1);
    h().Step(5);
    EXPECT_EQ(h().activeScene(), SceneIndex::kGame);
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(LoaderTest, ASecondVerdictWhileThePanelShowsLeavesItsLinksAsTheyAre) {
    Open();
    h().Step(2);
    ads.ReportConsent("Required");
    const std::string once = h().Find("PolicyText")->GetComponent<Label>()->text;
    ads.ReportConsent("Required");
    EXPECT_EQ(h().Find("PolicyText")->GetComponent<Label>()->text, once);
}

TEST_F(LoaderTest, DecliningIsAnAnswerTooAndTheNextStartDoesNotAsk) {
    Open();
    h().Step(2);
    ads.ReportConsent("Required");
    ASSERT_TRUE(h().PressButton("PolicyDeclineButton"));
    EXPECT_EQ(prefs.GetInt(SaveKeys::PolicyAgree, -1), 0);
    h().Step(5);
    EXPECT_EQ(h().activeScene(), SceneIndex::kGame);

    // Next start: the saved 0 counts as answered, and the service is told "0".
    harness.reset();
    ads = RecordingAdMediation{};
    gameLoads = 0;
    Open();
    h().Step(2);
    ASSERT_EQ(ads.starts.size(), 1u);
    EXPECT_EQ(ads.starts.front().userConsent, "0");
    ads.ReportConsent("Required");
    EXPECT_FALSE(PanelShowing());
    h().Step(5);
    EXPECT_EQ(h().activeScene(), SceneIndex::kGame);
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(LoaderTest, TwoConsentCallbacksGiveOneLoad) {
    Open();
    h().Step(2);
    ads.ReportConsent("None");
    ads.ReportConsent("None");
    EXPECT_EQ(loader().loadRequests(), 1) << "the second finds isLoaded set";
    h().Step(10);
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(LoaderTest, ALateVerdictShowsThePanelUntilTheGameSceneReplacesTheLoader) {
    Open();
    h().Step(Frames(3.0) + 1);  // the fallback has started the load
    ASSERT_TRUE(loader().isLoaded);
    ASSERT_EQ(h().activeScene(), SceneIndex::kLoader) << "the load takes a few frames";
    ads.ReportConsent("Required");
    EXPECT_TRUE(PanelShowing());
    h().Step(10);
    EXPECT_EQ(h().activeScene(), SceneIndex::kGame);
    EXPECT_FALSE(PanelShowing()) << "the panel went with its scene";
    EXPECT_FALSE(PolicySaved()) << "the question comes again at the next start";
    EXPECT_EQ(gameLoads, 1);
}

// Callback, fallback and answer in every order that can happen; the game scene is activated once.
TEST_F(LoaderTest, TheGameSceneIsActivatedExactlyOnceInEveryOrdering) {
    struct Case {
        const char* name;
        std::function<void(LoaderTest&)> run;
    };
    auto at = [](LoaderTest& t, double seconds) {
        const int frame = Frames(seconds) + 1;
        t.h().Step(static_cast<int>(frame - t.h().engine().clock().frameCount));
    };
    auto answer = [](LoaderTest& t) {
        if (t.h().QueryButton("PolicyAgreeButton") == GameHarness::ButtonState::Ready)
            t.h().PressButton("PolicyAgreeButton");
    };
    const std::vector<Case> cases = {
        {"callback, then the fallback while the load is under way",
         [&](LoaderTest& t) {
             at(t, 2.98);
             t.ads.ReportConsent("None");
         }},
        {"the fallback, then a callback while the load is under way",
         [&](LoaderTest& t) {
             at(t, 3.0);
             t.h().Step(1);
             t.ads.ReportConsent("None");
         }},
        {"panel, fallback, answer",
         [&](LoaderTest& t) {
             t.ads.ReportConsent("Required");
             at(t, 3.5);
             answer(t);
         }},
        {"panel, answer, then the fallback while the load is under way",
         [&](LoaderTest& t) {
             at(t, 2.98);
             t.ads.ReportConsent("Required");
             answer(t);
         }},
        {"the fallback, then a panel answered before the game scene comes",
         [&](LoaderTest& t) {
             at(t, 3.0);
             t.h().Step(1);
             t.ads.ReportConsent("Required");
             answer(t);
         }},
        {"answer and callback in the same frame",
         [&](LoaderTest& t) {
             t.ads.ReportConsent("Required");
             answer(t);
             t.ads.ReportConsent("None");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.reset();
        prefs = MemoryPrefStore{};
        ads = RecordingAdMediation{};
        gameLoads = 0;
        Open();
        h().Step(1);
        c.run(*this);
        // Every frame until the loader has gone: at most one background load was begun.
        int begun = 0;
        for (int frame = 0; frame < Frames(5); ++frame) {
            if (Loader::instance)
                begun = std::max(begun, Loader::instance->loadsBegun());
            h().Step();
        }
        EXPECT_EQ(begun, 1) << "one background load";
        EXPECT_EQ(h().activeScene(), SceneIndex::kGame);
        EXPECT_EQ(gameLoads, 1);
    }
}

TEST_F(LoaderTest, AFirstStartGoesFromTheSplashThroughTheLoaderToTheGame) {
    GameHarnessOptions options;
    options.prefs = &prefs;
    options.services.ads = &ads;
    options.loadGameScene = false;
    harness = std::make_unique<GameHarness>(options);
    h().LoadScene(SceneIndex::kSplash);
    EXPECT_EQ(h().activeScene(), SceneIndex::kSplash);
    h().Step(Frames(1.9));
    EXPECT_EQ(h().activeScene(), SceneIndex::kSplash);
    h().Step(Frames(0.2));
    ASSERT_EQ(h().activeScene(), SceneIndex::kLoader);
    h().Step(1);
    ads.ReportConsent("None");
    h().Step(5);
    EXPECT_EQ(h().activeScene(), SceneIndex::kGame);
    EXPECT_EQ(h().CountLive<AdController>(), 1) << "the loader's ad layer stays; the game's goes";
    EXPECT_EQ(AdController::instance->gameObject().name(), "AdController");
    EXPECT_NE(h().Find("TargetController"), nullptr);
}

}  // namespace
}  // namespace ac::testing
