/*
 * Feeds damaged, foreign, empty and unopenable paths to SqlitePrefStore::Open and checks which are
 * replaced and which are left alone. A spoiled file must end up, byte for byte, under a
 * time-stamped name beside the original, with an empty working store in its place. FixedMoment
 * pins the clock through AtFixedMoment, so the fixture's Expected can predict that name exactly.
 * ExpectMovedAsideAndFresh carries the shared checks, and needs the original bytes read before it
 * runs, because Open replaces the file.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/PrefStoreTestDir.h"
#include "platform/SqlitePrefStore.h"

namespace ac {
namespace {

namespace fs = std::filesystem;
using test::ExecSql;
using test::ReadBytes;
using test::WriteBytes;

// 2024-03-05 06:07:08 local time, a moment with every field distinct.
std::chrono::system_clock::time_point FixedMoment() {
    // tm_year counts from 1900 and tm_mon from 0, so 2 means March. With tm_isdst at -1, mktime
    // works out daylight saving itself; a wrong fixed flag could shift the hour, and the 060708 in
    // the expected name would no longer match.
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 6;
    t.tm_min = 7;
    t.tm_sec = 8;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

// Passing these options makes the stamp in the moved file's name predictable; with the real clock
// it would differ on each run.
SqlitePrefStore::Options AtFixedMoment() {
    SqlitePrefStore::Options o;
    o.now = FixedMoment();
    return o;
}

// A real store file of several pages, closed cleanly.
void MakeRealStore(const fs::path& file) {
    // The store lives only in this function, so it is closed on return and callers can cut the
    // file without an open connection to it.
    auto store = SqlitePrefStore::Open(file).store;
    ASSERT_TRUE(store);
    for (int i = 0; i < 300; ++i) {
        // The values alone come to 300 * 100 = 30000 bytes, more than seven pages of 4096, so
        // cutting the file removes real content.
        store->SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
}

// Gives each test its own folder and a way to name the file that a moved store should become.
class PrefStoreDamage : public ::testing::Test {
protected:
    // Built from `file` at the time of the call, so a test that points `file` elsewhere gets the
    // matching name. The counter goes last: "-2" gives prefs.sqlite3.damaged-20240305-060708-2.
    fs::path Expected(std::string_view counter = "") const {
        return file.string() + ".damaged-20240305-060708" + std::string(counter);
    }

    // Must stay declared before `file`, whose initialiser uses it; members are initialised in
    // declaration order.
    test::TempDir dir;
    fs::path file = dir / "prefs.sqlite3";
};

// Opens the damaged file and checks what the player is told and that a fresh store works.
void ExpectMovedAsideAndFresh(const fs::path& file, const fs::path& expectedTarget,
                              const std::string& originalBytes) {
    SqlitePrefStore::OpenResult r = SqlitePrefStore::Open(file, AtFixedMoment());
    ASSERT_TRUE(r.store) << r.message;
    EXPECT_TRUE(r.store->values().empty());
    EXPECT_EQ(r.movedTo, expectedTarget);
    EXPECT_NE(r.message.find("'" + file.string() + "'"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("'" + expectedTarget.string() + "'"), std::string::npos) << r.message;
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << "one line";
    // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes, as
    // EXPECT_EQ would.
    EXPECT_TRUE(ReadBytes(expectedTarget) == originalBytes) << "the damaged file is kept as it was";

    r.store->SetInt("total_ants", 2);
    // Destroying the store first means the second Open has to find the value in the file. Its
    // empty message also shows that the replacement is not itself taken for damage.
    r.store.reset();
    SqlitePrefStore::OpenResult again = SqlitePrefStore::Open(file);
    EXPECT_EQ(again.message, "");
    ASSERT_TRUE(again.store);
    EXPECT_EQ(again.store->GetInt("total_ants"), 2);
}

TEST_F(PrefStoreDamage, DamagedOrForeignFileIsMovedAsideAndStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& file) {
             // The bytes start 0, 138 and stay within 0 to 250. A SQLite file begins with the text
             // "SQLite format 3", so this one fails from its first byte.
             std::string bytes;
             for (int i = 0; i < 5000; ++i)
                 bytes += static_cast<char>((i * 7919) % 251);
             WriteBytes(file, bytes);
         }},
        {"a few bytes of text", [](const fs::path& file) { WriteBytes(file, "total_gold=5\n"); }},
        {"truncated store",
         [](const fs::path& file) {
             MakeRealStore(file);
             // Half the size plus 100 is not a multiple of any SQLite page size, so the cut falls
             // inside a page.
             fs::resize_file(file, fs::file_size(file) / 2 + 100);
         }},
        {"store cut after its first page",
         [](const fs::path& file) {
             MakeRealStore(file);
             // The database header at the start survives, so the file still looks like SQLite;
             // only the pages after it are gone.
             fs::resize_file(file, 4096);
         }},
        {"database of another program",
         [](const fs::path& file) {
             ASSERT_TRUE(ExecSql(file,
                                 "CREATE TABLE scores (id INTEGER, who TEXT);"
                                 "INSERT INTO scores VALUES (1, 'me');"));
         }},
        {"prefs table of another layout",
         [](const fs::path& file) {
             // The table name is the store's own but there is no type column, so a matching name
             // alone must not be enough.
             ASSERT_TRUE(ExecSql(file,
                                 "CREATE TABLE prefs (name TEXT, value INTEGER);"
                                 "INSERT INTO prefs VALUES ('total_ants', 3);"));
         }},
        {"a trigger that drops writes",
         [](const fs::path& file) {
             // Creates the genuine table first. The temporary store is gone by the end of this
             // statement, before the trigger is added.
             ASSERT_TRUE(SqlitePrefStore::Open(file).store);
             // RAISE(IGNORE) drops the row without reporting an error, so saves of total_gold
             // would seem to succeed and be lost.
             ASSERT_TRUE(ExecSql(file,
                                 "CREATE TRIGGER keep BEFORE INSERT ON prefs "
                                 "WHEN NEW.name = 'total_gold' BEGIN SELECT RAISE(IGNORE); END;"));
         }},
        {"a prefs table with a narrower check",
         [](const fs::path& file) {
             // This CHECK admits only 'int', so a row carrying any other type word would be
             // rejected when written.
             ASSERT_TRUE(ExecSql(file,
                                 "CREATE TABLE prefs (name TEXT PRIMARY KEY NOT NULL, "
                                 "type TEXT NOT NULL CHECK (type IN ('int')), value) "
                                 "WITHOUT ROWID;"));
         }},
        {"an index of another program beside the table",
         [](const fs::path& file) {
             ASSERT_TRUE(SqlitePrefStore::Open(file).store);
             ASSERT_TRUE(ExecSql(file, "CREATE INDEX by_value ON prefs (value);"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir caseDir;
        // Redirecting the fixture's `file` makes Expected() name a target in this case's folder,
        // so no case meets a moved file left by an earlier one and needs a counter.
        file = caseDir / "prefs.sqlite3";
        c.make(file);
        ASSERT_TRUE(fs::exists(file));
        ExpectMovedAsideAndFresh(file, Expected(), ReadBytes(file));
    }
}

// SQLite keeps recent commits in the -wal file, so a damaged database moved without it could lose
// data, and a log left behind would sit beside the fresh store under its name.
TEST_F(PrefStoreDamage, LogAndIndexFilesMoveWithTheDamagedFile) {
    WriteBytes(file, std::string(3000, '\x5a'));
    fs::path wal = file.string() + "-wal";
    fs::path shm = file.string() + "-shm";
    WriteBytes(wal, "old log");
    WriteBytes(shm, "old index");
    ExpectMovedAsideAndFresh(file, Expected(), std::string(3000, '\x5a'));
    EXPECT_EQ(ReadBytes(Expected().string() + "-wal"), "old log");
    // The index is rebuilt by whoever opens the file next; it only has to travel with it.
    EXPECT_TRUE(fs::exists(Expected().string() + "-shm"));
}

TEST_F(PrefStoreDamage, ExistingMovedFilesAreNeverOverwritten) {
    WriteBytes(file, std::string(2000, 'A'));
    ExpectMovedAsideAndFresh(file, Expected(), std::string(2000, 'A'));
    // A second damaged file in the same second, and a stray log under the name after that.
    WriteBytes(file, std::string(2000, 'B'));
    // Only the log exists under "-2", not the database. That name must still be skipped, since a
    // file moved there would be paired with a stranger's log; the move therefore lands on "-3".
    WriteBytes(Expected("-2").string() + "-wal", "someone's log");
    ExpectMovedAsideAndFresh(file, Expected("-3"), std::string(2000, 'B'));
    EXPECT_TRUE(ReadBytes(Expected()) == std::string(2000, 'A'));
    EXPECT_EQ(ReadBytes(Expected("-2").string() + "-wal"), "someone's log");
    EXPECT_FALSE(fs::exists(Expected("-2")));
}

TEST_F(PrefStoreDamage, EmptyFileIsAFreshStoreNotDamage) {
    // What a crash between creating the file and the first write leaves behind.
    WriteBytes(file, "");
    // SQLite treats a file of zero bytes as an empty database, so there is nothing to move and
    // nothing to tell the player.
    SqlitePrefStore::OpenResult r = SqlitePrefStore::Open(file, AtFixedMoment());
    EXPECT_EQ(r.message, "");
    ASSERT_TRUE(r.store);
    EXPECT_FALSE(fs::exists(Expected()));
}

// Failures that say nothing against the file's contents must leave it where it is.
TEST_F(PrefStoreDamage, UnopenablePathIsReportedAndNothingIsMoved) {
    struct Case {
        const char* name;
        fs::path path;
    };
    fs::create_directory(dir / "a folder");
    const Case cases[] = {
        {"folder missing", dir / "missing" / "prefs.sqlite3"},
        {"path is a folder", dir / "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SqlitePrefStore::OpenResult r = SqlitePrefStore::Open(c.path, AtFixedMoment());
        EXPECT_FALSE(r.store);
        EXPECT_NE(r.message.find("'" + c.path.string() + "'"), std::string::npos) << r.message;
        // An empty movedTo is how a caller knows that no file was moved.
        EXPECT_TRUE(r.movedTo.empty());
    }
    EXPECT_TRUE(fs::is_directory(dir / "a folder"));
    // Open must not create the missing parent folder, nor, as the next check shows, rename a
    // folder that stands where the file should be.
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_FALSE(fs::exists((dir / "a folder").string() + ".damaged-20240305-060708"));
}

// A death test forks the test process: builds without death tests (the web build, whose tests
// run under node) leave it out.
#ifdef GTEST_HAS_DEATH_TEST
TEST_F(PrefStoreDamage, OpenOrExitExitsWithCode2WhenNoStoreCanBeOpened) {
    fs::path folder = dir / "a folder";
    fs::create_directory(folder);
    // EXPECT_EXIT runs the call in a child process and matches the text against its stderr, so the
    // exit does not end the test run.
    EXPECT_EXIT(SqlitePrefStore::OpenOrExit(folder), ::testing::ExitedWithCode(2),
                "Cannot open preferences file");
}
#endif

}  // namespace
}  // namespace ac
