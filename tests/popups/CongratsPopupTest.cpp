/*
 * Plays the level-end popup in the booted game scene: it opens the popup through PopupController,
 * presses its buttons by name, and checks the gold, the food count, the listeners and the rating
 * prompt that follow. Saved values written before Boot choose the situation, such as finished
 * tutorials or the current world. Tests that loop over cases destroy the old harness, empty the
 * store and boot again, so no case sees what another one saved.
 */
#include <gtest/gtest.h>

#include <string>

#include "colony/TargetController.h"
#include "platform/ParticleSystem.h"
#include "popups/PopupFixture.h"
#include "popups/RateUs.h"

namespace ac::testing {
namespace {

class CongratsPopupTest : public PopupSceneTest {};

// One row of the reward table. tutorialsDone decides the expected labels and ad icon, while
// priceFactor is what the pressed button must pay.
struct CongratsCase {
    const char* name;
    bool tutorialsDone;
    const char* button;
    double priceFactor;  // gold granted, in worker prices
};

TEST_F(CongratsPopupTest, EitherButtonGrantsGoldAndLoadsTheNextFood) {
    const CongratsCase cases[] = {
        {"tutorials open, close", false, "CongratsCloseButton", 1.0},
        {"tutorials open, collect", false, "CongratsCollectButton", 1.0},
        {"tutorials done, close", true, "CongratsCloseButton", 1.0},
        {"tutorials done, collect x3", true, "CongratsCollectButton", 3.0},
    };
    for (const CongratsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old game holds a pointer to prefs, so it goes first; only then is the store emptied
        // in place.
        harness.reset();
        prefs = MemoryPrefStore{};
        Boot([&](PrefStore& p) {
            if (c.tutorialsDone)
                CompleteBoostTutorials(p);
        });
        // Sets a known balance, so the reward can be read off as the difference.
        SetGold(1000.f);
        // Read before the popup opens, because the reward is expected at this price; the check for
        // zero keeps the gold comparison from passing with nothing granted.
        const double price = WorkerPrice();
        ASSERT_GT(price, 0.0);
        const int foodBefore = TargetController::instance->LastLoadedFood();

        popups().OpenPopup(PopupType::CONGRATS);
        ASSERT_EQ(popups().lastPopup, static_cast<int>(PopupType::CONGRATS));
        EXPECT_TRUE(IsShown("CongratsPopup"));
        EXPECT_EQ(LabelText("CongratsGoldTextNormal"), Gold2(price) + " <sprite=0>");
        EXPECT_EQ(LabelText("CongratsGoldTextAd"),
                  Gold2(c.tutorialsDone ? 3 * price : price) + " <sprite=0>");
        EXPECT_EQ(LabelText("CongratsCollectText"), c.tutorialsDone ? "Collect x3" : "Collect");
        EXPECT_EQ(IsShown("CongratsCollectAdIcon"), c.tutorialsDone);
        EXPECT_TRUE(h().engine()
                        .FindObject("CongratsConfetti")
                        ->GetComponent<ParticleSystem>()
                        ->isPlaying());

        ASSERT_TRUE(h().PressButton(c.button));
        // With a worker price of 50, the tripled collect would have to leave 1000 + 3 x 50 = 1150,
        // and the other buttons 1050.
        EXPECT_FLOAT_EQ(Gold(), 1000.f + static_cast<float>(c.priceFactor * price));
        EXPECT_EQ(TotalAteFood(), 1);
        EXPECT_EQ(TargetController::instance->lastLoadedFood, foodBefore + 1);
        // -1 stands for no popup open.
        EXPECT_EQ(popups().lastPopup, -1);
        EXPECT_FALSE(IsShown("CongratsPopup"));
    }
}

TEST_F(CongratsPopupTest, CollectNeedsALoadedRewardedVideoCloseDoesNot) {
    // No setup is passed, so the boost tutorials are still open: even the plain, untripled collect
    // has to wait for a video.
    Boot({}, /*adLoaded=*/false);
    popups().OpenPopup(PopupType::CONGRATS);
    EXPECT_EQ(h().QueryButton("CongratsCollectButton"), GameHarness::ButtonState::NotInteractable);
    EXPECT_EQ(h().QueryButton("CongratsCloseButton"), GameHarness::ButtonState::Ready);
    // The video arrives while the popup is open.
    ads.ReportReady();
    EXPECT_EQ(h().QueryButton("CongratsCollectButton"), GameHarness::ButtonState::Ready);
}

TEST_F(CongratsPopupTest, AWorldChangeAddsTheWorldStepToBothButtons) {
    struct Case {
        const char* name;
        int world;
        bool removedByNextPlainPopup;  // StartView goes; the world tutorial's call stays
    };
    const Case cases[] = {{"first world: world tutorial", 0, false},
                          {"later world: world panel", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.reset();
        prefs = MemoryPrefStore{};
        Boot([&](PrefStore& p) {
            // The world must be both the last loaded and bought before the boot, since the game
            // reads its state from the store.
            p.SetInt(SaveKeys::LastLoadedWorld, c.world);
            p.SetInt(std::string(SaveKeys::IsWorldBuy) + std::to_string(c.world), 1);
        });
        // Looked up again in each case, as every boot builds a new scene.
        Popup& popup = *popups().GetPopupByType(PopupType::CONGRATS);
        // Counts are compared with the number found after the boot, so listeners wired elsewhere
        // do not matter.
        const size_t closeBase = popup.closeButton->listenerCount();
        const size_t collectBase = popup.collectButton->listenerCount();

        popups().OpenPopup(PopupType::CONGRATS, /*isChangeWorld=*/true);
        EXPECT_EQ(popup.closeButton->listenerCount(), closeBase + 1);
        EXPECT_EQ(popup.collectButton->listenerCount(), collectBase + 1);
        // Closes the popup through its button before it is opened a second time.
        ASSERT_TRUE(h().PressButton("CongratsCloseButton"));

        popups().OpenPopup(PopupType::CONGRATS, /*isChangeWorld=*/false);
        // In world 0 one extra listener must survive the plain popup; in world 1 the count must
        // return to its starting value.
        const size_t left = c.removedByNextPlainPopup ? 0 : 1;
        EXPECT_EQ(popup.closeButton->listenerCount(), closeBase + left);
        EXPECT_EQ(popup.collectButton->listenerCount(), collectBase + left);
    }
}

// ateBefore is the food count saved before the boot; prompt tells whether the rating panel must
// appear after the button is pressed.
struct PromptCase {
    const char* name;
    int ateBefore;
    bool tutorialsDone;
    const char* button;
    bool prompt;
};

TEST_F(CongratsPopupTest, RatingPromptComesAtTheFifthFoodButtonByButton) {
    const PromptCase cases[] = {
        // The close button checks after its food switch.
        {"close reaching 5", 4, false, "CongratsCloseButton", true},
        {"close reaching 6", 5, false, "CongratsCloseButton", false},
        // The tripled collect checks in the reward, before its food switch.
        {"collect x3 at 4", 4, true, "CongratsCollectButton", false},
        {"collect x3 at 5", 5, true, "CongratsCollectButton", true},
        // The plain collect does not check.
        {"plain collect reaching 5", 4, false, "CongratsCollectButton", false},
    };
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.name);
        harness.reset();
        prefs = MemoryPrefStore{};
        Boot([&](PrefStore& p) {
            // From a stored 4, close raises the count to 5 and then checks, so the prompt comes.
            // The tripled collect checks while it is still 4 and misses; from 5 it matches.
            p.SetInt(SaveKeys::TotalAteFood, c.ateBefore);
            // The prompt also needs the first world completed, so the flag is set in every case to
            // leave the count and the button as the only differences.
            p.SetInt(std::string(SaveKeys::IsWorldCompleted) + "0", 1);
            if (c.tutorialsDone)
                CompleteBoostTutorials(p);
        });
        popups().OpenPopup(PopupType::CONGRATS);
        ASSERT_TRUE(h().PressButton(c.button));
        h().StepSeconds(4.5);
        EXPECT_FALSE(IsShown("RateUsPanel")) << "the prompt waits 5 seconds";
        // Brings the total to 5.5 seconds, just past the delay.
        h().StepSeconds(1.0);
        EXPECT_EQ(IsShown("RateUsPanel"), c.prompt);
    }
}

TEST_F(CongratsPopupTest, RatingPromptWaitsForTheFirstWorld) {
    // Same count as the "close reaching 5" case, but without the completed flag for world 0, so
    // that flag alone must hold the prompt back.
    Boot([](PrefStore& p) { p.SetInt(SaveKeys::TotalAteFood, 4); });
    popups().OpenPopup(PopupType::CONGRATS);
    ASSERT_TRUE(h().PressButton("CongratsCloseButton"));
    h().StepSeconds(10);
    EXPECT_FALSE(IsShown("RateUsPanel"));
}

}  // namespace
}  // namespace ac::testing
