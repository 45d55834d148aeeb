/*
 * Follows the rating panel from its delayed appearance, through lighting and choosing stars, to
 * the store page or the review flow. Time and input advance only when a test steps the harness,
 * and the headless backend records opened pages instead of showing them. Most tests boot with
 * world 0 completed, which the prompt requires; the review flow test builds its own harness to
 * plug in a scripted service.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Debug.h"
#include "popups/PopupFixture.h"
#include "popups/RateUs.h"
#include "services/GameServices.h"
#include "support/ScriptedReviewService.h"

namespace ac::testing {
namespace {

// The page expected whenever the settings file supplies no usable one.
constexpr const char* kStorePage = "market://details?id=com.vantorel";

class RateUsTest : public PopupSceneTest {
protected:
    void BootWithWorld0(bool complete = true) {
        Boot([complete](PrefStore& p) {
            p.SetInt(std::string(SaveKeys::IsWorldCompleted) + "0", complete ? 1 : 0);
        });
        ASSERT_NE(RateUs::Instance, nullptr);
        // StarCentre indexes this list without a check of its own, so the five stars are confirmed
        // here.
        ASSERT_EQ(rate().starImages.size(), 5u);
    }
    RateUs& rate() { return *RateUs::Instance; }
    bool PanelShown() { return IsShown("RateUsPanel"); }
    // Which stars show the lit picture, left to right.
    std::vector<bool> Lit() {
        std::vector<bool> lit;
        for (const Image* star : rate().starImages)
            lit.push_back(star->sprite == rate().starSelected);
        return lit;
    }
    // Waits just past the 5 second delay. It needs world 0 completed and no popup open, or the
    // panel would not be up yet.
    void ShowPanel() {
        rate().OpenRateUsPanel();
        h().StepSeconds(5.1);
        ASSERT_TRUE(PanelShown());
    }
    // i counts from 0, so 4 is the fifth star. The result is in canvas coordinates, which the
    // queued pointer events use.
    Vec2 StarCentre(int i) {
        return rate()
            .starImages[static_cast<size_t>(i)]
            ->GetComponent<RectTransform>()
            ->canvasRect()
            .center();
    }
    // Pages opened since the harness was built or since the last ClearRecords().
    const std::vector<std::string>& opened() { return h().backend().openedUrls(); }
};

TEST_F(RateUsTest, WithTheFirstWorldNotCompleteThePromptNeverComes) {
    BootWithWorld0(false);
    rate().OpenRateUsPanel();
    h().StepSeconds(30);
    EXPECT_FALSE(PanelShown());
}

TEST_F(RateUsTest, ThePromptComesAfterFiveSecondsOrAtTheFirstTestAfterAPopupCloses) {
    BootWithWorld0();
    rate().OpenRateUsPanel();
    h().StepSeconds(4.9);
    EXPECT_FALSE(PanelShown());
    h().StepSeconds(0.2);
    EXPECT_TRUE(PanelShown());

    // Again, with a popup open when the 5 seconds are up: the tests come every 3 seconds.
    rate().CloseRateUsPanel();
    popups().OpenPopup(PopupType::WELCOME);
    rate().OpenRateUsPanel();
    h().StepSeconds(5.1);
    EXPECT_FALSE(PanelShown());
    h().StepSeconds(1.0);  // 6.1 s
    // Closing the popup does not bring the panel at once. The test at 5 seconds found it open, so
    // the next chance is at 5 + 3 = 8.
    popups().ClosePopup(PopupType::WELCOME);
    h().StepSeconds(1.8);  // 7.9 s: the next test is at 8
    EXPECT_FALSE(PanelShown());
    h().StepSeconds(0.2);
    EXPECT_TRUE(PanelShown());
}

TEST_F(RateUsTest, TouchingAStarLightsItAndTheStarsBeforeIt) {
    BootWithWorld0();
    ShowPanel();
    EXPECT_EQ(Lit(), std::vector<bool>(5, false));
    struct Case {
        int star;
        std::vector<bool> lit;
    };
    // The order matters: going from star 4 back to star 0 shows that stars beyond the touched one
    // are switched off again.
    const Case cases[] = {{2, {true, true, true, false, false}},
                          {4, {true, true, true, true, true}},
                          {0, {true, false, false, false, false}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        // The pointer arriving over the star, as the mouse hovering in the window does.
        h().engine().GetSystem<UIEventSystem>().QueuePointerMove(StarCentre(c.star));
        // Queued pointer events are handled during the next step, not when they are queued.
        h().Step();
        EXPECT_EQ(Lit(), c.lit);
    }
}

TEST_F(RateUsTest, ChoosingStarThreeClosesThePanelAndOpensNothing) {
    BootWithWorld0();
    ShowPanel();
    h().engine().GetSystem<UIEventSystem>().QueueClick(StarCentre(2));
    h().Step();
    // No pointer move was queued, so the click alone must light the stars; their pictures can
    // still be read after the panel has closed.
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(opened().empty());
    // The log holds the index counted from 0, so the third star is 2.
    EXPECT_TRUE(Debug::Contains("Rate us:2"));
}

TEST_F(RateUsTest, ChoosingTheFifthStarClosesThePanelAndOpensTheStorePage) {
    BootWithWorld0();
    ShowPanel();
    h().engine().GetSystem<UIEventSystem>().QueueClick(StarCentre(4));
    h().Step();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(opened(), std::vector<std::string>{kStorePage});
}

TEST_F(RateUsTest, TheStorePageComesFromTheSettingsFile) {
    BootWithWorld0();
    // The process id keeps test processes running at the same time from writing to the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("rateus-store-" + std::to_string(getpid()));
    const struct {
        const char* json;
        const char* page;
    } cases[] = {
        {R"({"store_page": "https://example.com/store/antcolony"})",
         "https://example.com/store/antcolony"},
        {R"({"store_page": "file:///etc/passwd"})", kStorePage},
        {"not json", kStorePage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // SelectStar needs it. Opening it again replaces the previous case's text, so the page
        // must follow the file's present content.
        std::ofstream(file) << c.json;
        rate().settingsPath = file;
        // Clears the previous case's page, so the list holds only what this choice opened.
        h().backend().ClearRecords();
        rate().SelectStar(4);
        EXPECT_EQ(opened(), std::vector<std::string>{c.page});
    }
    std::filesystem::remove(file);
    rate().settingsPath = file;  // now missing: the default page
    h().backend().ClearRecords();
    rate().StartManuel();
    EXPECT_EQ(opened(), std::vector<std::string>{kStorePage});
}

TEST_F(RateUsTest, TheReviewFlowFallsBackToTheStorePage) {
    // The two errors are the results the test hands to the request and launch steps. launchError
    // plays no part when the request fails, because no launch follows.
    struct Case {
        const char* name;
        int requestError;
        int launchError;
        bool storePage;
    };
    const Case cases[] = {
        {"a failed request", ReviewService::kUnavailable, 0, true},
        {"a failed launch", ReviewService::kNoError, ReviewService::kInvalidRequest, true},
        {"a review made", ReviewService::kNoError, ReviewService::kNoError, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.reset();
        prefs = MemoryPrefStore{};
        // Lives for one pass of the loop, while the harness keeps a pointer to it; that is why the
        // harness is reset at the end of the pass.
        ScriptedReviewService review;
        GameServices services;
        services.ads = &ads;
        services.review = &review;
        GameHarnessOptions options;
        options.prefs = &prefs;
        options.services = services;
        harness = std::make_unique<GameHarness>(options);
        // Starts the flow directly, so neither the delay nor the completed world is needed. It
        // runs up to its first wait at once: the request is there before any step.
        rate().StartRoutine(rate().ShowRateUs());
        ASSERT_EQ(review.requests.size(), 1u);
        h().Step(3);
        EXPECT_TRUE(opened().empty()) << "the flow waits for the request";
        // The request stays pending until the test finishes it with the case's error, and the
        // following steps let the flow resume.
        ScriptedReviewService::Finish(*review.requests[0], c.requestError);
        h().Step(2);
        if (c.requestError == ReviewService::kNoError) {
            ASSERT_EQ(review.launches.size(), 1u);
            // The launch must carry the token obtained from the request.
            EXPECT_EQ(review.launchedWith[0].token, "review-token");
            ScriptedReviewService::Finish(*review.launches[0], c.launchError);
            h().Step(2);
        } else {
            EXPECT_TRUE(review.launches.empty());
        }
        EXPECT_EQ(opened().empty(), !c.storePage);
        if (c.storePage) {
            EXPECT_EQ(opened(), std::vector<std::string>{kStorePage});
            EXPECT_TRUE(Debug::Contains("Rate us error "));
        }
        harness.reset();
    }
}

TEST_F(RateUsTest, WithoutAReviewServiceTheFlowOpensTheStorePage) {
    BootWithWorld0();
    rate().StartRoutine(rate().ShowRateUs());
    // No step is made in between: with nothing to wait for, the flow reaches the store page within
    // StartRoutine.
    EXPECT_EQ(opened(), std::vector<std::string>{kStorePage});
}

}  // namespace
}  // namespace ac::testing
