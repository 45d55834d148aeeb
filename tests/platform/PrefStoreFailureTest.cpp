#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/resource.h>

#include "platform/PrefStoreTestDir.h"
#include "platform/SqlitePrefStore.h"

namespace ac {
namespace {

namespace fs = std::filesystem;
using test::CommittedValue;
using test::ReadBytes;
using test::WriteBytes;

// A store the game can read but not write would play a whole session and lose it: it is refused
// at open like a folder the game cannot write in, and the file is left as it is.
TEST(PrefStoreFailure, AStoreThatCanOnlyBeReadIsRefusedAndLeftAlone) {
    struct Case {
        const char* what;
        void (*spoil)(const fs::path&);
    };
    const Case cases[] = {
        {"header asks for a newer writer",
         [](const fs::path& file) {
             std::string bytes = ReadBytes(file);
             bytes[18] = 3;
             WriteBytes(file, bytes);
         }},
        {"file without write permission",
         [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (geteuid() == 0 && std::string(c.what) == "file without write permission")
            continue;  // root writes any file: the case cannot be made here
        test::TempDir dir;
        const fs::path file = dir / "prefs.sqlite3";
        {
            auto store = SqlitePrefStore::Open(file).store;
            ASSERT_TRUE(store);
            store->SetInt("total_ants", 6);
        }
        c.spoil(file);
        const std::string before = ReadBytes(file);
        SqlitePrefStore::OpenResult r = SqlitePrefStore::Open(file);
        EXPECT_FALSE(r.store);
        EXPECT_NE(r.message.find("can only be read"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("'" + file.string() + "'"), std::string::npos) << r.message;
        EXPECT_TRUE(r.movedTo.empty());
        EXPECT_TRUE(ReadBytes(file) == before);
        EXPECT_EXIT(SqlitePrefStore::OpenOrExit(file), ::testing::ExitedWithCode(2),
                    "can only be read");
    }
}

// Another program holding the write lock must cost the game no frames: a commit that finds the
// file locked gives up at once and is tried again at the next interval. (Before, each attempt
// waited 100 ms on the main thread.) Once the lock goes, the waiting writes are saved.
TEST(PrefStoreFailure, ALockHeldElsewhereNeitherStallsTheFramesNorLosesTheWrites) {
    test::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    SqlitePrefStore::Options options;
    options.commitInterval = 0.0;
    auto store = SqlitePrefStore::Open(file, options).store;
    ASSERT_TRUE(store);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto start = std::chrono::steady_clock::now();
    double t = 0.0;
    for (int frame = 0; frame < 100; ++frame) {
        store->SetInt("total_ants", frame);
        store->EndOfFrame(t += 0.05);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A hundred waits of 100 ms would take ten seconds.
    EXPECT_LT(seconds, 3.0);
    EXPECT_EQ(store->commitCount(), 0u);
    EXPECT_NE(store->SaveProblem().find("locked"), std::string::npos) << store->SaveProblem();

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store->EndOfFrame(t += 0.05);
    EXPECT_EQ(store->commitCount(), 1u);
    EXPECT_EQ(store->SaveProblem(), "");
    EXPECT_EQ(CommittedValue(file, "total_ants"), "99");
}

// A short failure (a lock held for a moment) is not the player's business; a lasting one is.
TEST(PrefStoreFailure, OnlyAFailureThatLastsIsAProblemForThePlayer) {
    test::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    SqlitePrefStore::Options options;
    options.commitInterval = 0.0;
    auto store = SqlitePrefStore::Open(file, options).store;
    ASSERT_TRUE(store);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("total_ants", 1);
    store->EndOfFrame(10.0);
    store->EndOfFrame(10.0 + SqlitePrefStore::kFailureGrace * 0.5);
    EXPECT_EQ(store->SaveProblem(), "");
    store->EndOfFrame(10.0 + SqlitePrefStore::kFailureGrace * 1.5);
    EXPECT_NE(store->SaveProblem(), "");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

// Runs in a child process: commits five hundred times under the file size cap and exits 0 if all
// landed.
[[noreturn]] void CommitUnderAFileSizeCap(const fs::path& file) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{512 * 1024, 512 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    SqlitePrefStore::Options options;
    options.commitInterval = 0.0;
    auto store = SqlitePrefStore::Open(file, options).store;
    if (!store)
        std::exit(3);
    for (int commit = 0; commit < 500; ++commit) {
        for (int k = 0; k < 20; ++k) {
            store->SetString("key" + std::to_string(k),
                             std::string(150, static_cast<char>('a' + (commit + k) % 26)));
        }
        store->EndOfFrame(commit);
        if (store->commitCount() != static_cast<std::uint64_t>(commit + 1)) {
            std::fprintf(stderr, "commit %d failed: %s\n", commit, store->lastError().c_str());
            std::exit(1);
        }
    }
    std::exit(0);
}

// On a nearly full disk the log must not grow until no commit fits. Files are capped at 512 KiB in
// a child process (what a small, nearly full partition does to the log); five hundred commits of
// changing keys must all land. Before, the log grew to 4 MiB before it was folded back and every
// commit past the cap failed.
TEST(PrefStoreFailure, ASmallDiskKeepsTakingCommits) {
    test::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    EXPECT_EXIT(CommitUnderAFileSizeCap(file), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ac
