#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/DataFolder.h"
#include "platform/PrefStoreTestDir.h"

namespace ac {
namespace {

namespace fs = std::filesystem;
using Env = DataFolder::Environment;

class DataFolderTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(DataFolderTest, ChoosesArgumentThenXdgThenHomeAndCreatesIt) {
    struct Case {
        const char* name;
        std::optional<std::string> argument;
        Env env;
        fs::path expected;
    };
    const std::string xdg = (dir / "xdg").string();
    const std::string home = (dir / "home").string();
    const Case cases[] = {
        {"argument wins", (dir / "arg" / "deep").string(), Env{xdg, home}, dir / "arg" / "deep"},
        {"xdg", std::nullopt, Env{xdg, home}, dir / "xdg" / "antcolony"},
        {"home", std::nullopt, Env{std::nullopt, home}, dir / "home/.local/share/antcolony"},
        {"empty xdg is unset", std::nullopt, Env{"", home}, dir / "home/.local/share/antcolony"},
        {"relative xdg is ignored", std::nullopt, Env{"rel/xdg", home},
         dir / "home/.local/share/antcolony"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolderResult r = DataFolder::Open(c.argument, c.env);
        ASSERT_TRUE(r.folder) << r.error;
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.folder->path(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        EXPECT_EQ(r.folder->prefsFile(), c.expected / "prefs.sqlite3");
    }
}

TEST_F(DataFolderTest, ExistingFolderIsUsedAsItIsAndNoProbeIsLeftBehind) {
    fs::path folder = dir / "data";
    fs::create_directory(folder);
    test::WriteBytes(folder / "prefs.sqlite3", "keep me");
    DataFolderResult r = DataFolder::Open(folder.string(), Env{});
    ASSERT_TRUE(r.folder) << r.error;
    EXPECT_EQ(test::ReadBytes(folder / "prefs.sqlite3"), "keep me");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".lock", "prefs.sqlite3"}));
}

// A run killed between creating its probe and removing it left one behind; the next run, holding
// the folder, clears it.
TEST_F(DataFolderTest, AProbeLeftByAKilledRunIsRemoved) {
    fs::path folder = dir / "data";
    fs::create_directory(folder);
    test::WriteBytes(folder / ".probe-4242", "antcolony");
    DataFolderResult r = DataFolder::Open(folder.string(), Env{});
    ASSERT_TRUE(r.folder) << r.error;
    EXPECT_FALSE(fs::exists(folder / ".probe-4242"));
}

// Two games on one folder would each commit their own keys into one file and mix two saves.
TEST_F(DataFolderTest, ASecondGameOnTheSameFolderIsRefusedUntilTheFirstLetsGo) {
    fs::path folder = dir / "data";
    std::optional<DataFolderResult> first = DataFolder::Open(folder.string(), Env{});
    ASSERT_TRUE(first->folder) << first->error;
    DataFolderResult second = DataFolder::Open(folder.string(), Env{});
    EXPECT_FALSE(second.folder);
    EXPECT_NE(second.error.find("already running"), std::string::npos) << second.error;
    EXPECT_NE(second.error.find("'" + folder.string() + "'"), std::string::npos) << second.error;
#ifdef GTEST_HAS_DEATH_TEST  // the web build has no death tests (node forks no process)
    EXPECT_EXIT(DataFolder::OpenOrExit(folder.string()), ::testing::ExitedWithCode(2),
                "already running");
#endif

    first.reset();
    DataFolderResult third = DataFolder::Open(folder.string(), Env{});
    EXPECT_TRUE(third.folder) << third.error;
}

// Each case must come back as a message naming the folder and the reason, never as an exception.
TEST_F(DataFolderTest, UnusableFolderIsReportedWithPathAndReason) {
    struct Case {
        const char* name;
        std::optional<std::string> argument;
        Env env;
        std::string expectedPath;  // empty when there is no path to name
        std::string expectedReason;
        bool needsPermissionChecks = false;
    };
    const fs::path aFile = dir / "a file";
    test::WriteBytes(aFile, "x");
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    fs::create_directory(locked / "inner");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(locked / "inner", fs::perms::owner_read | fs::perms::owner_exec);
    // Permissions do not stop root, so these cases hold for everyone: a regular file in the way,
    // and a folder the kernel refuses files in.
    const Case cases[] = {
        {"path is a file", aFile.string(), Env{}, aFile.string(), "not a folder"},
        {"parent is a file", (aFile / "antcolony").string(), Env{}, (aFile / "antcolony").string(),
         "Not a directory"},
        {"home under a file", std::nullopt, Env{std::nullopt, aFile.string()},
         (aFile / ".local/share/antcolony").string(), "Not a directory"},
        {"files cannot be created", "/proc/self", Env{}, "/proc/self", "Cannot create files"},
        {"nothing to go by", std::nullopt, Env{}, "", "$HOME"},
        {"empty argument", "", Env{std::nullopt, (dir / "home").string()}, "", "--data-dir"},
        {"parent not writable", (locked / "antcolony").string(), Env{},
         (locked / "antcolony").string(), "Permission denied", true},
        {"folder not writable", (locked / "inner").string(), Env{}, (locked / "inner").string(),
         "Permission denied", true},
    };
    const bool permissionsApply = geteuid() != 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissionChecks && !permissionsApply)
            continue;
        DataFolderResult r;
        ASSERT_NO_THROW(r = DataFolder::Open(c.argument, c.env));
        EXPECT_FALSE(r.folder);
        if (!c.expectedPath.empty()) {
            EXPECT_NE(r.error.find("'" + c.expectedPath + "'"), std::string::npos) << r.error;
        }
        EXPECT_NE(r.error.find(c.expectedReason), std::string::npos) << r.error;
    }
    EXPECT_FALSE(fs::exists(dir / "home")) << "a failed open creates nothing";
}

// A death test forks the test process: builds without death tests (the web build, whose tests
// run under node) leave it out.
#ifdef GTEST_HAS_DEATH_TEST
TEST_F(DataFolderTest, OpenOrExitPrintsTheErrorAndExitsWithCode2) {
    const fs::path aFile = dir / "a file";
    test::WriteBytes(aFile, "x");
    EXPECT_EXIT(DataFolder::OpenOrExit(aFile.string()), ::testing::ExitedWithCode(2),
                "Cannot use data folder '.*a file': it is not a folder");
}
#endif

}  // namespace
}  // namespace ac
