// A scripted player plays world 0 from a fresh install, pressing only what a player presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/UIController.h"
#include "popups/PopupController.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

struct RunRecord {
    std::vector<int64_t> foodFrames;  // the frame at which each food of world 0 was counted
    int64_t completedFrame = -1;
    int purchases = 0;
    float goldAtEnd = 0.f;
};

// Looks at the screen three times a second: collects the level-end popup with its plain button,
// otherwise buys the cheapest upgrade it can afford.
RunRecord PlayWorldZero(uint64_t seed, int64_t maxFrames) {
    GameHarnessOptions options;
    options.seed = seed;
    GameHarness h(options);
    RunRecord run;
    int foods = 0;
    for (int64_t frame = 0; frame < maxFrames; ++frame) {
        if (frame % 20 == 0) {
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
