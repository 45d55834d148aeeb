/*
 * Exercises SqlitePrefStore on a real database file: values are set through one store, then
 * checked either by opening the file again or with CommittedValue, whose separate connection sees
 * only committed rows. Writes wait inside the store until EndOfFrame, Flush or its destruction
 * commits them, so the order of those calls and the scope of the store decide what a test can
 * observe. The times given to EndOfFrame are plain numbers chosen by the test, so throttling is
 * checked without sleeping.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "platform/PrefStoreTestDir.h"
#include "platform/SqlitePrefStore.h"

namespace ac {
namespace {

using test::CommittedValue;

class PrefStoreSqlite : public ::testing::Test {
protected:
    // Uses EXPECT because gtest's ASSERT macros work only in functions returning void. A failed
    // open therefore still returns, possibly with a null store, which is why several tests assert
    // on the result first.
    std::unique_ptr<SqlitePrefStore> OpenClean() {
        SqlitePrefStore::OpenResult r = SqlitePrefStore::Open(file);
        EXPECT_EQ(r.message, "");
        EXPECT_TRUE(r.movedTo.empty());
        // The move is needed: store is a member of r, not a local variable, so a plain return
        // would try to copy the unique_ptr.
        return std::move(r.store);
    }

    // Must stay above file, whose initialiser uses it. As a fixture member it also outlives the
    // stores, which are locals of the test bodies.
    test::TempDir dir;
    std::filesystem::path file = dir / "prefs.sqlite3";
};

TEST_F(PrefStoreSqlite, EveryTypeSurvivesCloseAndReopen) {
    // Longer than SQLite's largest page of 65536 bytes, so the value has to span several pages.
    const std::string longText(100000, 'x');
    // The explicit length keeps the bytes after the NUL; without it the string would end at "a".
    const std::string withNul("a\0b", 3);
    {
        // The inner block destroys this store before the second one opens, so the checks below
        // read what was in the file, not what was in memory.
        auto store = OpenClean();
        ASSERT_TRUE(store);
        store->SetInt("zero", 0);
        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        store->SetFloat("gold", 1234.5678f);
        store->SetFloat("negzero", -0.f);
        store->SetFloat("inf", std::numeric_limits<float>::infinity());
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->SetString("quit_time", "-8585201048954775808");
        store->SetString("empty", "");
        store->SetString("unicode", "fourmi \xE2\x9C\x93");
        store->SetString("nul", withNul);
        store->SetString("long", longText);
        // Keys are data, never SQL.
        store->SetInt("'); DROP TABLE prefs; --", 7);
        // The length 7 covers "key", the NUL and "nul". The later check that "key" alone is absent
        // shows the name was not cut at the NUL.
        store->SetInt(std::string_view("key\0nul", 7), 8);
        // Replaced in the same frame: only the last type and value count.
        store->SetInt("retyped", 1);
        store->SetString("retyped", "one");
        // No Flush: closing the store must commit.
    }
    auto store = OpenClean();
    ASSERT_TRUE(store);
    // The 17 setter calls above leave 16 keys, because "retyped" is set twice.
    EXPECT_EQ(store->values().size(), 16u);
    EXPECT_EQ(store->GetInt("zero", -1), 0);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetFloat("gold"), 1234.5678f);
    // Zero and negative zero compare equal, so this line passes for either sign; signbit on the
    // next line checks that the sign survived.
    EXPECT_EQ(store->GetFloat("negzero", 1.f), 0.f);
    EXPECT_TRUE(std::signbit(store->GetFloat("negzero", 1.f)));
    EXPECT_EQ(store->GetFloat("inf"), std::numeric_limits<float>::infinity());
    // NaN is unequal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetString("quit_time"), "-8585201048954775808");
    // HasKey tells a stored empty string from a missing key; the read after it must then ignore
    // its default.
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "default"), "");
    EXPECT_EQ(store->GetString("unicode"), "fourmi \xE2\x9C\x93");
    EXPECT_EQ(store->GetString("nul"), withNul);
    EXPECT_EQ(store->GetString("long"), longText);
    EXPECT_EQ(store->GetInt("'); DROP TABLE prefs; --"), 7);
    EXPECT_EQ(store->GetInt(std::string_view("key\0nul", 7)), 8);
    EXPECT_FALSE(store->HasKey("key"));
    EXPECT_EQ(store->GetString("retyped"), "one");
    EXPECT_EQ(store->GetInt("retyped", -1), -1);
    // Types come back too: a float key does not answer an int read.
    EXPECT_EQ(store->GetInt("gold", -1), -1);
    EXPECT_EQ(store->GetString("zero", "default"), "default");
}

// The int is committed first, so the float written on close meets an existing row. One key
// afterwards means the row was replaced, not joined by a second one.
TEST_F(PrefStoreSqlite, ChangingTypeOfACommittedKeyReplacesItInTheFile) {
    {
        auto store = OpenClean();
        store->SetInt("k", 3);
        store->Flush();
        store->SetFloat("k", 0.25f);
    }
    auto store = OpenClean();
    EXPECT_EQ(store->GetFloat("k"), 0.25f);
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->values().size(), 1u);
}

TEST_F(PrefStoreSqlite, WritesReachTheFileOnlyAtThrottledEndsOfFrameOrFlush) {
    auto store = OpenClean();
    ASSERT_TRUE(store);
    store->SetInt("a", 1);
    store->SetFloat("b", 1.5f);
    store->SetString("c", "one");
    EXPECT_EQ(CommittedValue(file, "a"), std::nullopt) << "a write alone must not commit";

    // The first commit is not held back, and its time, 10.0, is where the next interval starts.
    store->EndOfFrame(10.0);
    EXPECT_EQ(CommittedValue(file, "a"), "1");
    EXPECT_EQ(CommittedValue(file, "b"), "1.5");
    EXPECT_EQ(CommittedValue(file, "c"), "one");
    EXPECT_EQ(store->commitCount(), 1u) << "the keys of one frame go in one transaction";

    store->SetInt("a", 2);
    // Only 0.1 after the commit at 10.0, so this expects kCommitInterval to be longer than that.
    store->EndOfFrame(10.1);
    store->EndOfFrame(10.0 + SqlitePrefStore::kCommitInterval * 0.9);
    EXPECT_EQ(CommittedValue(file, "a"), "1") << "commits within the interval are held back";
    EXPECT_EQ(store->commitCount(), 1u);

    // Exactly one interval after the last commit is already enough.
    store->EndOfFrame(10.0 + SqlitePrefStore::kCommitInterval);
    EXPECT_EQ(CommittedValue(file, "a"), "2");
    EXPECT_EQ(store->commitCount(), 2u);

    store->SetInt("a", 3);
    // The interval now runs from the second commit, so only half of it has passed.
    store->EndOfFrame(10.0 + SqlitePrefStore::kCommitInterval * 1.5);
    EXPECT_EQ(CommittedValue(file, "a"), "2");
    store->Flush();
    EXPECT_EQ(CommittedValue(file, "a"), "3") << "Flush commits regardless of the interval";
    EXPECT_EQ(store->commitCount(), 3u);

    // Nothing changed: no empty transactions, neither at the end of a frame nor on Flush.
    store->EndOfFrame(100.0);
    store->Flush();
    EXPECT_EQ(store->commitCount(), 3u);
    // Reads never write.
    EXPECT_EQ(store->GetInt("a"), 3);
    store->EndOfFrame(200.0);
    EXPECT_EQ(store->commitCount(), 3u);
}

// A noted write reaches the file as SetFloat does, and a noted read follows a wholesale
// replacement of the keys.
TEST_F(PrefStoreSqlite, NotedReadsAndWritesFollowTheStore) {
    auto store = OpenClean();
    ASSERT_TRUE(store);
    // The same note goes to every noted call below, so whatever it keeps from one call must not
    // make a later one wrong.
    PrefReadNote gold;
    store->WriteFloat(gold, "gold", 2.5f);
    store->Flush();
    EXPECT_EQ(CommittedValue(file, "gold"), "2.5");
    store->WriteFloat(gold, "gold", 3.5f);
    store->Flush();
    EXPECT_EQ(CommittedValue(file, "gold"), "3.5") << "a write to a key already there";
    EXPECT_EQ(store->ReadFloat(gold, "gold", 0.f), 3.5f);

    PrefMap replacement;
    replacement.emplace("gold", PrefValue(7.f));
    replacement.emplace("ants", PrefValue(4));
    ASSERT_EQ(store->ReplaceAll(std::move(replacement)), "");
    EXPECT_EQ(store->ReadFloat(gold, "gold", 0.f), 7.f);
    // With an empty map the key disappears, so the read must give its default of -1 and not the 7
    // read before.
    PrefMap none;
    ASSERT_EQ(store->ReplaceAll(std::move(none)), "");
    EXPECT_EQ(store->ReadFloat(gold, "gold", -1.f), -1.f) << "the key went with the rest";
}

// From 50.0 to 1.0 the elapsed time is -49, which a plain "interval has passed" test would refuse
// until the clock got beyond 50 again.
TEST_F(PrefStoreSqlite, ClockGoingBackwardsDoesNotStallCommits) {
    auto store = OpenClean();
    store->SetInt("a", 1);
    store->EndOfFrame(50.0);
    store->SetInt("a", 2);
    store->EndOfFrame(1.0);
    EXPECT_EQ(CommittedValue(file, "a"), "2");
}

TEST_F(PrefStoreSqlite, ManyDistinctKeysInOneIntervalAreAllCommitted) {
    auto store = OpenClean();
    for (int i = 0; i < 1000; ++i) {
        store->SetInt("key" + std::to_string(i), i);
    }
    store->EndOfFrame(1.0);
    EXPECT_EQ(store->commitCount(), 1u);
    // Closes the old store first; the assignment alone would open the new one while the old one
    // was still alive.
    store.reset();
    store = OpenClean();
    ASSERT_EQ(store->values().size(), 1000u);
    EXPECT_EQ(store->GetInt("key0", -1), 0);
    EXPECT_EQ(store->GetInt("key999", -1), 999);
}

// Another program holding the write lock makes a commit fail; the writes must stay pending and go
// out with the next commit instead of being dropped.
TEST_F(PrefStoreSqlite, FailedCommitKeepsWritesAndRetries) {
    auto store = OpenClean();
    store->SetInt("a", 1);
    store->Flush();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, whereas a plain BEGIN would take none until its
    // first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->SetInt("a", 2);
    store->SetString("b", "pending");
    store->Flush();
    EXPECT_NE(store->lastError(), "");
    // Still 1 from the Flush before the lock: a failed commit is not counted.
    EXPECT_EQ(store->commitCount(), 1u);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // Nothing is set again after the failure, so both values found below come from the writes kept
    // pending. Success also clears lastError.
    store->EndOfFrame(5.0);
    EXPECT_EQ(store->lastError(), "");
    EXPECT_EQ(CommittedValue(file, "a"), "2");
    EXPECT_EQ(CommittedValue(file, "b"), "pending");
}

// The second store opens after the commit while the first is still open. This covers what is read
// at opening, not later changes reaching a store already open.
TEST_F(PrefStoreSqlite, TwoStoresOnOneFileSeeEachOthersCommits) {
    auto first = OpenClean();
    first->SetInt("total_ants", 4);
    first->Flush();
    auto second = OpenClean();
    EXPECT_EQ(second->GetInt("total_ants"), 4);
}

}  // namespace
}  // namespace ac
