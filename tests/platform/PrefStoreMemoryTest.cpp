/*
 * Pins down how MemoryPrefStore treats defaults, types, keys and write counts, then holds the
 * note-based calls to the same behaviour. A PrefReadNote is passed by the caller to ReadInt,
 * ReadFloat and WriteFloat along with the key, and may outlive changes to the store or be used
 * with several stores. The later tests therefore change the store between uses of one note and
 * compare the results with the plain getters or with known values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/MemoryPrefStore.h"

namespace ac {
namespace {

TEST(PrefStoreMemory, DefaultBelongsToEachRead) {
    MemoryPrefStore store;
    EXPECT_FALSE(store.HasKey("SpeedLevel_World_0"));
    // Two readers of one missing key get their own defaults.
    EXPECT_EQ(store.GetInt("SpeedLevel_World_0", 1), 1);
    // The 1 returned just before must not have been stored, or this read would give 1 instead of
    // 0.
    EXPECT_EQ(store.GetInt("SpeedLevel_World_0", 0), 0);
    EXPECT_EQ(store.GetFloat("total_gold", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("quit_time", "now"), "now");
    EXPECT_FALSE(store.HasKey("SpeedLevel_World_0")) << "a read must not create the key";

    store.SetInt("SpeedLevel_World_0", 2);
    EXPECT_EQ(store.GetInt("SpeedLevel_World_0", 1), 2);
    EXPECT_EQ(store.GetInt("SpeedLevel_World_0", 0), 2);
}

TEST(PrefStoreMemory, EveryWriteMovesTheWriteCountAndNoReadDoes) {
    MemoryPrefStore store;
    // Tests compare counts only by order, so a write may move the count by more than one.
    uint64_t last = store.writeCount();
    const std::function<void()> writes[] = {
        [&] { store.SetInt("a", 1); },
        [&] { store.SetInt("a", 1); },  // the same value again is a write too
        [&] { store.SetFloat("a", 1.f); },
        [&] { store.SetString("b", "x"); },
    };
    for (const auto& write : writes) {
        write();
        EXPECT_GT(store.writeCount(), last);
        last = store.writeCount();
    }
    // All four reads run before the single check, including a getter of another type than the
    // stored one and a lookup of the missing key "c".
    store.GetInt("a", 0);
    store.GetFloat("a", 0.f);
    store.GetString("b");
    store.HasKey("c");
    EXPECT_EQ(store.writeCount(), last);
}

TEST(PrefStoreMemory, WritingTheDefaultValueStillCreatesTheKey) {
    // Presence alone carries meaning for some keys (a question that was answered with 0).
    MemoryPrefStore store;
    // 0 is also what a reader might pass as its default, so only HasKey can tell this answer from
    // no answer.
    store.SetInt("policy_agree", 0);
    EXPECT_TRUE(store.HasKey("policy_agree"));
    store.SetString("empty", "");
    EXPECT_TRUE(store.HasKey("empty"));
}

// A key written with one type reads as the read's default through the other two.
TEST(PrefStoreMemory, ReadOfAnotherTypeReturnsTheReadsDefault) {
    struct Case {
        const char* name;
        std::function<void(MemoryPrefStore&)> write;
        // Says which getter should see the stored value; the other two must return their default.
        bool isInt, isFloat, isString;
    };
    const Case cases[] = {
        {"int", [](MemoryPrefStore& s) { s.SetInt("k", 5); }, true, false, false},
        {"float", [](MemoryPrefStore& s) { s.SetFloat("k", 5.f); }, false, true, false},
        {"string", [](MemoryPrefStore& s) { s.SetString("k", "5"); }, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPrefStore store;
        c.write(store);
        EXPECT_TRUE(store.HasKey("k"));
        // The default -7 differs from both 5 and 0, so a converted value or a zero cannot pass for
        // it. The text "5" must not be parsed into a number either.
        EXPECT_EQ(store.GetInt("k", -7), c.isInt ? 5 : -7);
        EXPECT_EQ(store.GetFloat("k", -7.f), c.isFloat ? 5.f : -7.f);
        EXPECT_EQ(store.GetString("k", "default"), c.isString ? "5" : "default");
    }
}

TEST(PrefStoreMemory, OverwriteWithAnotherTypeReplacesValueAndType) {
    MemoryPrefStore store;
    store.SetInt("k", 5);
    store.SetString("k", "five");
    EXPECT_EQ(store.GetString("k"), "five");
    EXPECT_EQ(store.GetInt("k", -1), -1);
    store.SetFloat("k", 0.5f);
    EXPECT_EQ(store.GetFloat("k"), 0.5f);
    EXPECT_EQ(store.GetString("k", "none"), "none");
    // A key has one slot whatever its type: three writes of three types leave one entry, not one
    // for each type.
    EXPECT_EQ(store.values().size(), 1u);
}

TEST(PrefStoreMemory, KeysAreExactAndCaseSensitive) {
    MemoryPrefStore store;
    store.SetInt("ate_food_w1", 3);
    EXPECT_EQ(store.GetInt("ate_food_w10", 0), 0);
    EXPECT_EQ(store.GetInt("ATE_FOOD_W1", 0), 0);
    // A view into a longer text addresses only the characters it covers.
    std::string longer = "ate_food_w1_extra";
    // The first 11 characters are exactly "ate_food_w1". No terminator follows them, so a lookup
    // that ignored the view's length would search for the longer text and return 0.
    EXPECT_EQ(store.GetInt(std::string_view(longer).substr(0, 11), 0), 3);
}

// A reader's note of a key answers what GetInt and GetFloat answer, whatever happened to the
// store since the note was taken.
TEST(PrefStoreMemory, ANotedReadAnswersWhatTheKeyHoldsThroughEveryChange) {
    MemoryPrefStore store;
    // One note serves the whole test and is never reset, so whatever it remembers from one stage
    // is still there at the next.
    PrefReadNote note;
    const char* key = "AntCount_World_0";
    // Uses the same note for an int read and then a float read. At most one of them can match the
    // stored type, so the note must not carry the answer of one over to the other.
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(store.ReadInt(note, key, -7), store.GetInt(key, -7));
        EXPECT_EQ(store.ReadFloat(note, key, -7.f), store.GetFloat(key, -7.f));
    };
    same("absent");
    // Comparing with GetInt alone would pass if both were wrong in the same way, so the stages
    // also check literal values.
    EXPECT_EQ(store.ReadInt(note, key, -7), -7);
    store.SetInt(key, 5);
    same("added");
    EXPECT_EQ(store.ReadInt(note, key, -7), 5);
    // Two thousand more keys force the map to grow, which would expose a note that relied on a
    // position no longer valid.
    for (int i = 0; i < 2000; ++i)
        store.SetInt("other_" + std::to_string(i), i);
    same("after the map grew");
    store.SetInt(key, 6);
    same("rewritten");
    EXPECT_EQ(store.ReadInt(note, key, -7), 6);
    store.SetFloat(key, 2.5f);
    same("written as another type");
    EXPECT_EQ(store.ReadFloat(note, key, -7.f), 2.5f);
    store.SetString(key, "six");
    same("written as a text");
    // The note last saw this key as a number; now that it holds text, the int read must fall back
    // to -7.
    EXPECT_EQ(store.ReadInt(note, key, -7), -7);
}

TEST(PrefStoreMemory, ANoteServesEachStoreAndEachCopyWithItsOwnValue) {
    MemoryPrefStore first;
    MemoryPrefStore second;
    first.SetInt("k", 1);
    second.SetInt("k", 2);
    PrefReadNote note;
    EXPECT_EQ(first.ReadInt(note, "k", 0), 1);
    EXPECT_EQ(second.ReadInt(note, "k", 0), 2);
    // Going back to the first store shows that the note follows the store being asked, not the one
    // it met last.
    EXPECT_EQ(first.ReadInt(note, "k", 0), 1);
    // The note was last used with `first`. The copy starts with equal contents, so a note that
    // took the two for the same store would return 1 below instead of 3.
    MemoryPrefStore copy = first;
    copy.SetInt("k", 3);
    EXPECT_EQ(copy.ReadInt(note, "k", 0), 3);
    EXPECT_EQ(first.ReadInt(note, "k", 0), 1);
    // Assignment replaces the contents of a store the note has already read, so the remembered 3
    // must give way to 2.
    copy = second;
    EXPECT_EQ(copy.ReadInt(note, "k", 0), 2);
    second.SetInt("k", 4);
    EXPECT_EQ(copy.ReadInt(note, "k", 0), 2) << "the copy keeps its own values";
}

// A noted write is SetFloat: the value, its type, a new key, the write count.
TEST(PrefStoreMemory, ANotedWriteWritesWhatSetFloatWrites) {
    MemoryPrefStore store;
    PrefReadNote note;
    uint64_t writes = store.writeCount();
    // The key does not exist yet, so this first write through an unused note has to create it.
    store.WriteFloat(note, "total_gold", 1.5f);
    EXPECT_TRUE(store.HasKey("total_gold"));
    EXPECT_EQ(store.GetFloat("total_gold"), 1.5f);
    EXPECT_GT(store.writeCount(), writes);
    writes = store.writeCount();
    store.WriteFloat(note, "total_gold", 1.5f);
    EXPECT_GT(store.writeCount(), writes) << "the same value again is a write too";
    store.SetInt("total_gold", 3);
    // The note was last used when the key held a float, and SetInt has changed the type since. The
    // write must restore the float type along with the value, or GetFloat would return its
    // default.
    store.WriteFloat(note, "total_gold", 4.f);
    EXPECT_EQ(store.GetFloat("total_gold"), 4.f);
    EXPECT_EQ(store.GetInt("total_gold", -1), -1) << "the int became a float";
    EXPECT_EQ(store.values().size(), 1u);
}

}  // namespace
}  // namespace ac
