// A scripted player plays world 0 from a fresh install, pressing only what a player presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/UIController.h"
#include "hazards/Chest.h"
#include "hazards/ChestController.h"
#include "hazards/TextTyper.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/UIWidgets.h"
#include "popups/PopupController.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"
#include "tutorial/GuidanceController.h"

namespace ac {
namespace {

struct RunRecord {
    std::vector<int64_t> foodFrames;  // the frame at which each food of world 0 was counted
    int64_t completedFrame = -1;
    int purchases = 0;
    float goldAtEnd = 0.f;
};

// A lesson on the screen, followed as a new player does once its text is typed: a press on the
// button it highlights (the trap lesson's, the tap lesson's), or a tap on the lesson chest its
// hand points at. True while one shows.
bool FollowLesson(bool& fingerDown) {
    const GuidanceController* g = GuidanceController::instance;
    const bool typing = TextTyper::instance && !TextTyper::instance->isCompleted;
    for (GameObject* overlay :
         {g ? g->GuidanceCanvas : nullptr, g ? g->BottomGuidanceCanvas : nullptr}) {
        if (!overlay || !overlay->activeInHierarchy())
            continue;
        std::vector<Button*> buttons;
        overlay->GetComponentsInChildren<Button>(buttons);
        for (Button* b : buttons) {
            if (!typing && b->interactable && b->isActiveAndEnabled()) {
                b->Click();
                break;
            }
        }
        return true;
    }
    if (g && g->ChestGuidanceCanvas && g->ChestGuidanceCanvas->activeInHierarchy()) {
        const Chest* chest = ChestController::Instance->chests.front();
        if (!typing && chest->col->enabled()) {
            const Vec3 at = chest->transform().position() + chest->col->center;
            const Vec3 screen = Camera::main->WorldToScreenPoint(at);
            Input::BeginTouch(0, {screen.x, screen.y});
            fingerDown = true;
        }
        return true;
    }
    return false;
}

// Looks at the screen three times a second: follows a lesson, collects the level-end popup with
// its plain button, otherwise buys the cheapest upgrade it can afford.
RunRecord PlayWorldZero(uint64_t seed, int64_t maxFrames) {
    GameHarnessOptions options;
    options.seed = seed;
    GameHarness h(options);
    RunRecord run;
    int foods = 0;
    bool fingerDown = false;
    for (int64_t frame = 0; frame < maxFrames; ++frame) {
        if (fingerDown) {
            Input::EndTouch(0, {0.f, 0.f});
            fingerDown = false;
        }
        if (frame % 20 == 0 && FollowLesson(fingerDown)) {
            // nothing else while a lesson shows
        } else if (frame % 20 == 0) {
            if (PopupController::instance && PopupController::instance->lastPopup != -1) {
                if (h.QueryButton("CongratsCloseButton") == GameHarness::ButtonState::Ready) {
                    h.PressButton("CongratsCloseButton");
                }
            } else if (UIController* ui = UIController::instance) {
                const std::pair<const char*, double> offers[] = {
                    {"SpeedButton", ui->speedCost},
                    {"WorkerButton", ui->workerCost},
                    {"StregthButton", ui->strengthCost}};
                const char* best = nullptr;
                double bestCost = 0;
                for (auto [name, cost] : offers) {
                    if (h.QueryButton(name) != GameHarness::ButtonState::Ready)
                        continue;
                    if (!best || cost < bestCost) {
                        best = name;
                        bestCost = cost;
                    }
                }
                if (best && h.PressButton(best))
                    ++run.purchases;
            }
        }
        h.Step();
        int now = h.prefs().GetInt("ate_food_w0", 0);
        if (now > foods) {
            foods = now;
            run.foodFrames.push_back(h.engine().clock().frameCount);
        }
        if (h.prefs().GetInt("is_world_completed_0", 0) == 1) {
            run.completedFrame = h.engine().clock().frameCount;
            break;
        }
    }
    run.goldAtEnd = h.prefs().GetFloat(SaveKeys::TotalGold, 0.f);
    return run;
}

constexpr int64_t kHalfAnHour = 30 * 60 * 60;

TEST(WholeLoop, AScriptedPlayerEatsTheFirstThreeFoodsAndCompletesWorldZero) {
    RunRecord run = PlayWorldZero(11, kHalfAnHour);
    ASSERT_EQ(run.foodFrames.size(), 3u)
        << "foods eaten in world 0 within half an hour of game time";
    EXPECT_GT(run.completedFrame, 0);
    EXPECT_EQ(run.completedFrame, run.foodFrames.back());
    EXPECT_GT(run.purchases, 0);
    for (size_t i = 0; i < run.foodFrames.size(); ++i) {
        std::printf("food %zu eaten after %.1f game minutes\n", i + 1, run.foodFrames[i] / 3600.0);
    }
}

TEST(WholeLoop, TheSameSeedGivesTheSameRunToTheFrame) {
    RunRecord a = PlayWorldZero(5, kHalfAnHour);
    RunRecord b = PlayWorldZero(5, kHalfAnHour);
    RunRecord other = PlayWorldZero(6, kHalfAnHour);
    ASSERT_EQ(a.foodFrames.size(), 3u);
    EXPECT_EQ(a.foodFrames, b.foodFrames);
    EXPECT_EQ(a.purchases, b.purchases);
    EXPECT_EQ(a.goldAtEnd, b.goldAtEnd);
    // Trips draw random curves and cargo: another seed finishes on another frame.
    EXPECT_NE(a.foodFrames, other.foodFrames);
}

}  // namespace
}  // namespace ac
