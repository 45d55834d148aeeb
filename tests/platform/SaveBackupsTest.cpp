#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/PrefStoreTestDir.h"
#include "platform/SaveBackups.h"
#include "platform/SqlitePrefStore.h"

namespace ac {
namespace {

namespace fs = std::filesystem;

class SaveBackupsTest : public ::testing::Test {
protected:
    SqlitePrefStore::Options WithBackups() const {
        SqlitePrefStore::Options o;
        o.backupFolder = folder;
        return o;
    }
    int AntsIn(const fs::path& backup) const {
        auto copy = SqlitePrefStore::Open(backup).store;
        return copy ? copy->GetInt("total_ants", -1) : -2;
    }

    test::TempDir dir;
    fs::path file = dir / "prefs.sqlite3";
    fs::path folder = dir / "backups";
};

// One copy at open, then one every ten minutes of play; five are kept, newest first, each a
// sound store holding the save as it was at that moment.
TEST_F(SaveBackupsTest, CopiesAtOpenAndEveryTenMinutesKeepingTheNewestFive) {
    auto store = SqlitePrefStore::Open(file, WithBackups()).store;
    ASSERT_TRUE(store);
    SaveBackups backups(folder);
    ASSERT_EQ(backups.List().size(), 1u);

    double t = 0.0;
    for (int period = 1; period <= 7; ++period) {
        store->SetInt("total_ants", period);
        for (int frame = 0; frame < 600 * 4; ++frame)  // ten minutes at a quarter second a step
            store->EndOfFrame(t += 0.25);
    }
    const std::vector<SaveBackups::Entry> list = backups.List();
    ASSERT_EQ(list.size(), 5u);
    // Each copy is made at the end of its ten minutes: the newest holds period 7's value, the
    // oldest kept period 3's.
    EXPECT_EQ(AntsIn(list.front().file), 7);
    EXPECT_EQ(AntsIn(list.back().file), 3);
    for (const auto& e : list)
        EXPECT_EQ(SaveBackups::Check(e.file), "") << e.file;
}

// A copy that fails its check never takes the place of a sound one.
TEST_F(SaveBackupsTest, ADamagedCopyIsRefusedAndTheOlderBackupsStay) {
    {
        auto store = SqlitePrefStore::Open(file, WithBackups()).store;
        ASSERT_TRUE(store);
    }
    SaveBackups backups(folder);
    ASSERT_EQ(backups.List().size(), 1u);
    std::string error;
    const fs::path temp = backups.TemporaryName(error);
    ASSERT_EQ(error, "");
    test::WriteBytes(temp, std::string(4096, 'x'));
    EXPECT_NE(backups.Adopt(temp, std::chrono::system_clock::now()), "");
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_EQ(backups.List().size(), 1u);
}

}  // namespace
}  // namespace ac
