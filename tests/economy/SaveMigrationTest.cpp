/*
 * Checks which tutorial lessons count as completed once the game has started on a save that holds
 * nothing but a game level. Each case writes the level into an in-memory store, starts the harness
 * on that store with buttonLessonsDone off, and reads the completion keys back from the same
 * store.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "platform/MemoryPrefStore.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"

namespace ac::testing {
namespace {

struct Migration {
    int gameLevel;
    bool basics;  // x2 gold, speed, worker, strength and tap
    bool x2Speed;
    bool antForce;
};

class SaveMigrationTest : public ::testing::TestWithParam<Migration> {};

TEST_P(SaveMigrationTest, AnOlderSaveSkipsTheLessonsItHasOutgrown) {
    const Migration& c = GetParam();
    // Declared before the harness, which gets a pointer to it through the options, so the store is
    // destroyed last.
    MemoryPrefStore prefs;
    prefs.SetInt(SaveKeys::GameLevel, c.gameLevel);
    GameHarnessOptions o;
    o.prefs = &prefs;
    o.buttonLessonsDone = false;
    GameHarness h(o);
    // A missing key reads as 0, so it counts as not done just like a stored 0.
    auto done = [&](std::string_view key) { return prefs.GetInt(key, 0) == 1; };
    for (std::string_view key :
         {SaveKeys::IsX2GoldGuidanceCompleted, SaveKeys::IsSpeedGuidanceCompleted,
          SaveKeys::IsWorkerGuidanceCompleted, SaveKeys::IsPowerGuidanceCompleted,
          SaveKeys::IsTapGuidanceCompleted}) {
        EXPECT_EQ(done(key), c.basics) << key;
    }
    EXPECT_EQ(done(SaveKeys::IsX2SpeedGuidanceCompleted), c.x2Speed);
    EXPECT_EQ(done(SaveKeys::IsAntForceGuidanceCompleted), c.antForce);
    // Lessons of the world panel are never granted by the migration.
    EXPECT_FALSE(prefs.HasKey(SaveKeys::IsWorldTransitionGuidenceCompleted));
    EXPECT_FALSE(prefs.HasKey(SaveKeys::IsOpenWorldGuidenceCompleted));
    // At level 0 the key must be absent altogether, which done() cannot tell from a stored 0.
    if (c.gameLevel == 0) {
        EXPECT_FALSE(prefs.HasKey(SaveKeys::IsX2GoldGuidanceCompleted));
    }
}

INSTANTIATE_TEST_SUITE_P(GameLevels, SaveMigrationTest,
                         ::testing::Values(Migration{0, false, false, false},
                                           Migration{1, true, false, false},
                                           Migration{2, true, true, false},
                                           Migration{3, true, true, true}),
                         [](const ::testing::TestParamInfo<Migration>& info) {
                             return "Level" + std::to_string(info.param.gameLevel);
                         });

}  // namespace
}  // namespace ac::testing
