// Reading a player's save for a run without changing a byte of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SimTestSupport.h"
#include "platform/MemoryPrefStore.h"
#include "platform/SqlitePrefStore.h"
#include "sim/SaveSnapshot.h"

namespace ac {
namespace {

namespace fs = std::filesystem;

// SaveSnapshot::Load copies a save folder's prefs.sqlite3 into a MemoryPrefStore, and these tests
// check both sides: what arrives in memory, and that the folder is the same afterwards. Each test
// works in its own temporary folder. On failure Load returns false, fills the error text and
// leaves the target store as it found it.
TEST(SimSaveSnapshot, CopiesEveryValueWithItsTypeAndLeavesTheFilesAlone) {
    simtest::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    auto opened = SqlitePrefStore::Open(file);
    ASSERT_TRUE(opened.store) << opened.message;
    opened.store->SetFloat("total_gold", 1234.5f);
    opened.store->SetInt("AntCount_World_0", 7);
    opened.store->SetString("quit_time", "5249520000000000000");
    opened.store->Flush();
    // Still open, as a running game holds it: the latest values may sit in its log only.
    opened.store->SetInt("game_level", 3);
    opened.store->Flush();
    const std::string db = simtest::ReadBytes(file);
    // Both files are read after the last flush and before the load, so a difference found later
    // comes from the load itself.
    const std::string wal = simtest::ReadBytes(dir / "prefs.sqlite3-wal");

    MemoryPrefStore into;
    std::string error;
    ASSERT_TRUE(SaveSnapshot::Load(dir.path(), into, error)) << error;
    EXPECT_EQ(into.GetFloat("total_gold", 0.f), 1234.5f);
    EXPECT_EQ(into.GetInt("AntCount_World_0", 0), 7);
    EXPECT_EQ(into.GetString("quit_time"), "5249520000000000000");
    EXPECT_EQ(into.GetInt("game_level", 0), 3);
    EXPECT_EQ(into.values().size(), 4u);
    EXPECT_EQ(simtest::ReadBytes(file), db);
    EXPECT_EQ(simtest::ReadBytes(dir / "prefs.sqlite3-wal"), wal);
}

TEST(SimSaveSnapshot, AFolderWithoutASaveIsAnError) {
    simtest::TempDir dir;
    for (const fs::path& where : {dir.path(), dir / "missing"}) {
        MemoryPrefStore into;
        // A value put in beforehand tells an untouched store from one that was cleared.
        into.SetInt("game_level", 9);
        std::string error;
        EXPECT_FALSE(SaveSnapshot::Load(where, into, error));
        EXPECT_NE(error.find((where / "prefs.sqlite3").string()), std::string::npos) << error;
        EXPECT_EQ(into.values().size(), 1u);  // left as it was
    }
    // Load created neither a new database in the empty folder nor the missing folder.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(SimSaveSnapshot, ADamagedSaveIsAnErrorAndStaysWhereItIs) {
    simtest::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    const std::string junk(4096, 'x');
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Load opens the file.
    std::ofstream(file, std::ios::binary) << junk;
    MemoryPrefStore into;
    std::string error;
    EXPECT_FALSE(SaveSnapshot::Load(dir.path(), into, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    EXPECT_TRUE(into.values().empty());
    EXPECT_EQ(simtest::ReadBytes(file), junk);
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);  // nothing moved aside, nothing new
}

}  // namespace
}  // namespace ac
