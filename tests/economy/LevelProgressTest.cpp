/*
 * Checks how eaten foods move a world towards completion and what the scene shows for it. Tests
 * store a world's food count and flags, boot, and usually call UpLevelProgress(true) for one more
 * food. They then compare the stored keys with the progress bar, the done image and the last
 * popup. Completing a world sets its own flag and makes the next one buyable, and scene start
 * applies the same rule to counts already stored.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "economy/WorldTable.h"
#include "platform/Renderer.h"
#include "popups/PopupController.h"
#include "state/GameController.h"

namespace ac::testing {
namespace {

class LevelProgress : public EconomySceneTest {
protected:
    // An absent key reads as 0, so a test that must tell "absent" from "zero" uses prefs.HasKey
    // instead.
    int Int(const std::string& key) { return prefs.GetInt(key, 0); }
    int OpenPopup() { return PopupController::instance->lastPopup; }
    void ClosePopup() {
        // -1 means that no popup is open and is not a PopupType, so it must not reach the cast.
        if (OpenPopup() != -1)
            PopupController::instance->ClosePopup(static_cast<PopupType>(OpenPopup()));
    }
    float BarValue() { return ui().levelProgressSlider->value(); }
};

TEST_F(LevelProgress, TheThirdFoodOfTheFirstWorldCompletesItAndOpensTheNextWorld) {
    Boot();
    ASSERT_TRUE(IsShown("LevelProgress"));
    EXPECT_FALSE(IsShown("LevelDoneImage"));
    EXPECT_FLOAT_EQ(ui().levelProgressSlider->maxValue, 3.f);

    // World 0 has three foods, so the first two raise the count, the level and the bar but leave
    // the world unfinished.
    for (int food = 1; food <= 2; ++food) {
        ui().UpLevelProgress(true);
        EXPECT_EQ(Int("ate_food_w0"), food);
        EXPECT_EQ(Int("game_level"), food);
        EXPECT_FLOAT_EQ(BarValue(), static_cast<float>(food));
        EXPECT_EQ(OpenPopup(), static_cast<int>(PopupType::CONGRATS)) << "level-end popup";
        EXPECT_EQ(Int("is_world_completed_0"), 0);
        // Closed each time, so that the next CONGRATS is known to come from the next food and not
        // from this one.
        ClosePopup();
    }

    // The third of three foods finishes the world: world 1 becomes buyable, world 2 does not, and
    // the bar gives way to the done image.
    ui().UpLevelProgress(true);
    EXPECT_EQ(Int("game_level"), 3);
    EXPECT_EQ(Int("is_world_completed_0"), 1);
    EXPECT_EQ(Int("is_world_buyable_1"), 1);
    EXPECT_EQ(Int("is_world_buyable_2"), 0);
    EXPECT_EQ(OpenPopup(), static_cast<int>(PopupType::CONGRATS));
    EXPECT_FALSE(IsShown("LevelProgress"));
    EXPECT_TRUE(IsShown("LevelDoneImage"));
    EXPECT_EQ(h().analytics().Count("VX_level_complete_3"), 1);
}

// The running level counts the foods of the newest world on top of the foods of all worlds
// before it; a world played again counts its foods but not the level.
TEST_F(LevelProgress, TheGameLevelCountsOnlyTheNewestWorld) {
    struct Case {
        int world;
        std::vector<int> completed;  // worlds done before
        int foodsBefore;             // of this world
        int levelAfterOneFood;       // -1: left alone
        bool completesWorld;
    };
    // The worlds hold 3, 5, 7, 10 and 10 foods. The fifth food of world 1 gives level 3 + 5 = 8
    // and completes it; the seventh of world 2 gives 3 + 5 + 7 = 15; the tenth of world 4 gives 25
    // + 10 = 35. In the last two rows the played world is not the one right after the completed
    // ones, so the level stays.
    const Case cases[] = {
        {1, {0}, 4, 8, true},
        {1, {0}, 0, 4, false},
        {2, {0, 1}, 6, 15, true},
        {4, {0, 1, 2, 3}, 9, 35, true},
        {0, {0, 1}, 7, -1, false},  // replaying world 0 after world
                                    // 1
        {2, {0}, 0, -1, false},     // world 2 before world 1 is done
    };
    for (const Case& c : cases) {
        // Empties the store in place, so its address stays the same. The harness of the previous
        // round is already gone by now, as it was reset at the end of the loop.
        prefs = MemoryPrefStore();
        Boot([&](PrefStore& p) {
            p.SetInt(SaveKeys::LastLoadedWorld, c.world);
            for (int w = 1; w <= c.world; ++w)
                p.SetInt("is_world_buy_" + std::to_string(w), 1);
            for (int w : c.completed)
                p.SetInt("is_world_completed_" + std::to_string(w), 1);
            p.SetInt("ate_food_w" + std::to_string(c.world), c.foodsBefore);
            // No row expects 34 as a new level, so a level left alone and a level written can be
            // told apart.
            p.SetInt(SaveKeys::GameLevel, 34);
        });
        // Any popup left from scene start is closed, so that the CONGRATS checked below belongs to
        // the food.
        ClosePopup();
        ui().UpLevelProgress(true);
        const std::string what =
            "world " + std::to_string(c.world) + " after " + std::to_string(c.foodsBefore);
        EXPECT_EQ(Int("ate_food_w" + std::to_string(c.world)), c.foodsBefore + 1) << what;
        EXPECT_EQ(prefs.GetInt(SaveKeys::GameLevel, 0),
                  c.levelAfterOneFood == -1 ? 34 : c.levelAfterOneFood)
            << what;
        // A replayed world keeps the completed flag it had, so 1 is expected there although this
        // food does not complete it.
        const bool doneBefore =
            std::find(c.completed.begin(), c.completed.end(), c.world) != c.completed.end();
        EXPECT_EQ(Int("is_world_completed_" + std::to_string(c.world)),
                  c.completesWorld || doneBefore ? 1 : 0)
            << what;
        // The last world has no successor whose flag could be checked.
        if (c.completesWorld && c.world + 1 < WorldTable::WorldCount) {
            EXPECT_EQ(Int("is_world_buyable_" + std::to_string(c.world + 1)), 1) << what;
        }
        EXPECT_EQ(OpenPopup(), static_cast<int>(PopupType::CONGRATS)) << what;
        harness.reset();
    }
}

TEST_F(LevelProgress, CompletingTheLastWorldMarksNoFurtherWorld) {
    Boot([](PrefStore& p) {
        p.SetInt(SaveKeys::LastLoadedWorld, 4);
        for (int w = 0; w < 4; ++w)
            p.SetInt("is_world_completed_" + std::to_string(w), 1);
        p.SetInt("is_world_buy_4", 1);
        p.SetInt("ate_food_w4", 9);
    });
    ui().UpLevelProgress(true);
    EXPECT_EQ(Int("is_world_completed_4"), 1);
    // HasKey shows that the key was not written at all; Int would also give 0 for a stored zero.
    EXPECT_FALSE(prefs.HasKey("is_world_buyable_5"));
    EXPECT_EQ(OpenPopup(), static_cast<int>(PopupType::CONGRATS));
}

TEST_F(LevelProgress, TheBarStartsAtTheFoodsAlreadyFinished) {
    Boot([](PrefStore& p) {
        p.SetInt(SaveKeys::LastLoadedWorld, 2);
        p.SetInt("is_world_completed_0", 1);
        p.SetInt("is_world_completed_1", 1);
        p.SetInt("is_world_buy_2", 1);
        p.SetInt("ate_food_w2", 5);
    });
    EXPECT_TRUE(IsShown("LevelProgress"));
    EXPECT_FLOAT_EQ(ui().levelProgressSlider->maxValue, 7.f);
    // Five of the seven foods of world 2 are stored, and the bar must show them before any food is
    // eaten in this scene.
    EXPECT_FLOAT_EQ(BarValue(), 5.f);
    EXPECT_EQ(OpenPopup(), -1) << "starting a world opens no level-end popup";
    EXPECT_EQ(ui().levelImage->sprite, ui().levelIcons[2]);
}

// A count that reached the world's foods while the world was not marked (the app closed in
// between) completes it as the scene starts.
TEST_F(LevelProgress, AWorldWhoseFoodsAreAllEatenIsCompletedAtSceneStart) {
    // All three foods are counted but no completed flag is set. The popup opens during the boot
    // itself, without a call to UpLevelProgress.
    Boot([](PrefStore& p) { p.SetInt("ate_food_w0", 3); });
    EXPECT_EQ(Int("is_world_completed_0"), 1);
    EXPECT_EQ(Int("is_world_buyable_1"), 1);
    EXPECT_TRUE(IsShown("LevelDoneImage"));
    EXPECT_EQ(OpenPopup(), static_cast<int>(PopupType::CONGRATS));
}

TEST_F(LevelProgress, ACompletedWorldShowsItsMarkAndKeepsTheNextWorldBuyable) {
    Boot([](PrefStore& p) {
        p.SetInt("is_world_completed_0", 1);
        p.SetInt("ate_food_w0", 4);
    });
    EXPECT_FALSE(IsShown("LevelProgress"));
    EXPECT_TRUE(IsShown("LevelDoneImage"));
    // The setup does not store this flag; scene start derives it from world 0 being completed.
    EXPECT_EQ(Int("is_world_buyable_1"), 1);
    // The world was already marked, so the start opens no popup, unlike a world that is completed
    // by the start.
    EXPECT_EQ(OpenPopup(), -1);
    ui().UpLevelProgress(true);
    EXPECT_EQ(Int("ate_food_w0"), 5) << "foods keep being counted";
    EXPECT_EQ(OpenPopup(), static_cast<int>(PopupType::CONGRATS));
}

TEST_F(LevelProgress, TheSceneStartsInTheSavedWorldWithItsGround) {
    for (int world = 0; world < WorldTable::WorldCount; ++world) {
        prefs = MemoryPrefStore();
        Boot([&](PrefStore& p) {
            p.SetInt(SaveKeys::LastLoadedWorld, world);
            // World 0 needs no purchase flag, so the flags begin at world 1; the worlds before the
            // saved one are marked as completed.
            for (int w = 1; w <= world; ++w)
                p.SetInt("is_world_buy_" + std::to_string(w), 1);
            for (int w = 0; w < world; ++w)
                p.SetInt("is_world_completed_" + std::to_string(w), 1);
        });
        EXPECT_EQ(ui().worldId, world);
        EXPECT_EQ(colony().CurrentWorldId(), world);
        const Renderer* ground = GameController::Instance->ground->GetComponent<Renderer>();
        const auto& colors = WorldTable::Entries[static_cast<size_t>(world)].groundColors;
        // Guards the indexing below. The ground may have more materials than the table has
        // colours, and the extra ones are not compared.
        ASSERT_GE(ground->materials.size(), colors.size());
        for (size_t i = 0; i < colors.size(); ++i) {
            EXPECT_EQ(ground->materials[i].color, colors[i])
                << "world " << world << " material " << i;
        }
        EXPECT_FLOAT_EQ(
            ui().levelProgressSlider->maxValue,
            static_cast<float>(WorldTable::Entries[static_cast<size_t>(world)].levelCount));
        harness.reset();
    }
}

TEST_F(LevelProgress, TheWorldButtonWaitsForTheFirstWorldAndTheTapButtonForItsLesson) {
    Boot();
    EXPECT_FALSE(IsShown("WorldButton"));
    EXPECT_FALSE(IsShown("ClickerButton"));
    harness.reset();

    prefs = MemoryPrefStore();
    // Two foods are enough for the tap button, but world 0 is still unfinished, so the world
    // button stays hidden.
    Boot([](PrefStore& p) { p.SetInt("ate_food_w0", 2); });
    EXPECT_FALSE(IsShown("WorldButton"));
    EXPECT_TRUE(IsShown("ClickerButton"));
    harness.reset();

    prefs = MemoryPrefStore();
    // The completed flag alone brings up the world button, even with no food count stored.
    Boot([](PrefStore& p) { p.SetInt("is_world_completed_0", 1); });
    EXPECT_TRUE(IsShown("WorldButton"));
}

}  // namespace
}  // namespace ac::testing
