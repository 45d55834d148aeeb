#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/PrefStoreTestDir.h"
#include "tools/PrefsKillCheck.h"

namespace ac {
namespace {

// A writer killed at an arbitrary point must leave a store that opens cleanly, holds the keys of
// one single commit, and has lost nothing it reported as committed. The writer commits every frame
// and does not pause between frames here, so that kills land inside commits; the interval changes
// how much can be lost, not whether a commit is atomic.
TEST(PrefStoreKill, KilledWriterLeavesLastCommitIntact) {
    constexpr unsigned kSeed = 20240305;
    constexpr int kRounds = 30;
    test::TempDir dir;
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> extraReports(0, 150);
    for (int i = 0; i < kRounds; ++i) {
        int extra = extraReports(random);
        SCOPED_TRACE("round " + std::to_string(i) + ", seed " + std::to_string(kSeed) +
                     ", extra reports " + std::to_string(extra));
        killcheck::Round round = killcheck::RunRound(ANTCOLONY_TOOL_DIR "/prefs_writer",
                                                     dir / "prefs.sqlite3", extra, "0", "0");
        ASSERT_TRUE(round.ok) << round.failure;
        EXPECT_GE(round.recovered, round.lastReported);
    }
}

}  // namespace
}  // namespace ac
