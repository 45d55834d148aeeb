/*
 * Checks how a damaged save is brought back into range when the game starts. Rows are spoiled with
 * raw SQL in a real SQLite file, the store is opened again and a game is started on it. Two layers
 * share the work: opening the store drops rows it cannot read and says so in its message, and
 * values that can be read but are out of range are mended by the time the harness is up. The last
 * test asks SaveGuard directly for its ranges and checks that a sound save passes through
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>

#include "colony/TargetController.h"
#include "economy/Converter.h"
#include "platform/GameObject.h"
#include "platform/PrefStoreTestDir.h"
#include "platform/SqlitePrefStore.h"
#include "platform/UIWidgets.h"
#include "state/SaveBanner.h"
#include "state/SaveGuard.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

namespace fs = std::filesystem;

// Gives a marker holding the name when the object or its label is missing, so a failed comparison
// says which one was not found instead of crashing on a null pointer.
std::string LabelOf(GameHarness& h, const char* name) {
    GameObject* o = h.Find(name);
    const Label* l = o ? o->GetComponent<Label>() : nullptr;
    return l ? l->text : std::string("<no label ") + name + ">";
}

// A save with one bad row among sound ones, played for a while: the bad value is mended to the
// nearest sound one (or its default), the player is told in the window, every other key is kept,
// the file stays where it is, and the game plays on without overflowing anything.
TEST(SaveGuard, EachBadRowIsMendedAloneAndTheGamePlaysOn) {
    struct Case {
        const char* what;
        const char* row;  // VALUES of one INSERT OR REPLACE into prefs
        const char* key;
        bool isFloat;
        // A double holds both the int and the float limits used here; isFloat picks the type it is
        // cast to before comparing.
        double expected;
        bool dropped = false;  // unreadable: the row is dropped and the game reads the default
    };
    // This limit follows from the trap prices, so it is asked for and not written out as a number.
    const double traps = SaveGuard::Find("TrapLevel_World_0")->max;
    // Counts go to the nearer end of their range: AntCount_World_0 becomes 1000 from INT_MAX and 1
    // from -5. The tutorial flag is different, as 5 becomes 0 and not the nearer 1, so a damaged
    // flag does not count as a finished step. 4294967296 is 2 to the power 32, which would turn
    // into 0 if it were cut to 32 bits, so that row is dropped and the default of 1 is read.
    const Case cases[] = {
        {"gold NULL (a NaN)", "('total_gold', 'float', NULL)", "total_gold", true, 0},
        {"gold past the float range", "('total_gold', 'float', 1e39)", "total_gold", true, FLT_MAX},
        {"gold below zero", "('total_gold', 'float', -5)", "total_gold", true, 0},
        {"gold as text", "('total_gold', 'float', 'lots')", "total_gold", true, 0, true},
        {"ants at INT_MAX", "('AntCount_World_0', 'int', 2147483647)", "AntCount_World_0", false,
         1000},
        {"ant level at INT_MAX", "('AntLevel_World_0', 'int', 2147483647)", "AntLevel_World_0",
         false, 1000},
        {"ants below zero", "('AntCount_World_0', 'int', -5)", "AntCount_World_0", false, 1},
        {"strength below zero", "('CargoCount_World_0', 'int', -3)", "CargoCount_World_0", false,
         1},
        {"strength zero", "('CargoCount_World_0', 'int', 0)", "CargoCount_World_0", false, 1},
        {"strength at INT_MAX", "('CargoCount_World_0', 'int', 2147483647)", "CargoCount_World_0",
         false, 8},
        {"speed far below zero", "('SpeedLevel_World_0', 'int', -100)", "SpeedLevel_World_0", false,
         1},
        {"trap level at INT_MAX", "('TrapLevel_World_0', 'int', 2147483647)", "TrapLevel_World_0",
         false, traps},
        {"foods at INT_MAX", "('ate_food_w0', 'int', 2147483647)", "ate_food_w0", false, 1e8},
        {"all foods at INT_MAX", "('total_ate_food', 'int', 2147483647)", "total_ate_food", false,
         5e8},
        {"game level at INT_MAX", "('game_level', 'int', 2147483647)", "game_level", false, 35},
        {"world past the last", "('last_loaded_world', 'int', 7)", "last_loaded_world", false, 4},
        {"world below the first", "('last_loaded_world', 'int', -1)", "last_loaded_world", false,
         0},
        {"a flag of 5", "('IS_TAP_GUIDENCE_COMPLETED', 'int', 5)", "IS_TAP_GUIDENCE_COMPLETED",
         false, 0},
        {"a number beyond 32 bits", "('total_ants', 'int', 4294967296)", "total_ants", false, 1,
         true},
        {"text in a count", "('total_ants', 'int', 'x')", "total_ants", false, 1, true},
        {"agreement kept as 7", "('policy_agree', 'int', 7)", "policy_agree", false, 1},
        {"gold kept as a whole number", "('total_gold', 'int', 120)", "total_gold", true, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const fs::path file = dir / "prefs.sqlite3";
        {
            // The first opening creates the file and its table, and the scope closes the store
            // before raw SQL writes to the same file.
            auto store = SqlitePrefStore::Open(file).store;
            ASSERT_TRUE(store);
            // Two sound rows, one int and one text, which must come through each case untouched.
            store->SetInt("TrapCount_World_0", 3);
            store->SetString("quit_time", "123");
        }
        // Raw SQL can put in what the typed setters cannot, such as text in a row marked int. OR
        // REPLACE lets it work whether or not the key is already there.
        ASSERT_TRUE(test::ExecSql(
            file, (std::string("INSERT OR REPLACE INTO prefs VALUES ") + c.row + ";").c_str()));
        SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(file);
        ASSERT_TRUE(opened.store) << opened.message;
        EXPECT_TRUE(opened.movedTo.empty()) << "only an unreadable file is moved aside";
        SqlitePrefStore& prefs = *opened.store;
        {
            GameHarnessOptions o;
            o.prefs = &prefs;
            GameHarness h(o);
            ASSERT_NE(SaveBanner::instance, nullptr);
            // No frame has run yet, so the player is told from the very start.
            EXPECT_TRUE(SaveBanner::instance->showing());
            EXPECT_NE(SaveBanner::instance->shownText().find(c.key), std::string::npos)
                << SaveBanner::instance->shownText();
            // A dropped row leaves the key missing, which every read takes as its default.
            if (c.dropped) {
                EXPECT_NE(opened.message.find(c.key), std::string::npos) << opened.message;
                EXPECT_FALSE(prefs.HasKey(c.key));
            } else if (c.isFloat) {
                // The fallback of -1 is no expected value in the table, so a missing key cannot
                // pass for one mended to 0.
                EXPECT_EQ(prefs.GetFloat(c.key, -1.f), static_cast<float>(c.expected));
            } else {
                EXPECT_EQ(prefs.GetInt(c.key, -1), static_cast<int>(c.expected));
            }
            if (c.isFloat) {
                // Compared before any frame is stepped, while no gold has been earned on top of
                // the mended amount.
                EXPECT_EQ(LabelOf(h, "GoldText"),
                          Converter::NumberTextFormatter(prefs.GetFloat(c.key), "F2"));
            }
            EXPECT_EQ(prefs.GetInt("TrapCount_World_0"), 3) << "the other keys are kept";
            EXPECT_EQ(prefs.GetString("quit_time"), "123");
            h.StepSeconds(20);
            // The bound is the highest mended ant count, 1000, and one more.
            EXPECT_LE(static_cast<int>(TargetController::instance->AntList.size()), 1001)
                << "ants are not spawned for ever";
            // In one case gold stands at FLT_MAX, so an overflow while playing would show up in
            // this label.
            EXPECT_EQ(LabelOf(h, "GoldText").find("Infinity"), std::string::npos);
            EXPECT_EQ(LabelOf(h, "AntCountText").find('-'), std::string::npos);
            EXPECT_FALSE(SaveBanner::instance->showing()) << "the notice goes after a while";
        }
    }
}

// A blob name and a text name used to load as one key, dropping one of the rows unseen.
TEST(SaveGuard, ARowWhoseNameIsNotTextIsDroppedAndTold) {
    test::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    {
        auto store = SqlitePrefStore::Open(file).store;
        ASSERT_TRUE(store);
        store->SetInt("total_ants", 4);
    }
    // SQLite never treats a blob and a text as equal, even with the same bytes, so this adds a
    // second row beside the first and does not clash with it.
    ASSERT_TRUE(
        test::ExecSql(file, "INSERT INTO prefs VALUES (CAST('total_ants' AS BLOB), 'int', 9);"));
    SqlitePrefStore::OpenResult r = SqlitePrefStore::Open(file);
    ASSERT_TRUE(r.store) << r.message;
    // The text row's 4 must win; the blob row's 9 must not replace it.
    EXPECT_EQ(r.store->GetInt("total_ants"), 4);
    EXPECT_NE(r.message.find("not text"), std::string::npos) << r.message;
    // Closes the file before it is opened again. The second opening then shows whether the row was
    // removed on disk and not just skipped while loading.
    r.store.reset();
    SqlitePrefStore::OpenResult again = SqlitePrefStore::Open(file);
    EXPECT_EQ(again.message, "") << "the dropped row is gone from the file";
    EXPECT_EQ(again.store->GetInt("total_ants"), 4);
}

TEST(SaveGuard, RangesFollowTheTablesAndASoundSaveIsLeftAlone) {
    EXPECT_EQ(SaveGuard::Find("SpeedLevel_World_2")->max, 50);
    EXPECT_EQ(SaveGuard::Find("CargoCount_World_4")->max, 8);
    EXPECT_EQ(SaveGuard::Find("last_loaded_world")->max, 4);
    EXPECT_EQ(SaveGuard::Find("no_such_key"), nullptr);
    // The highest trap level has a price a float can hold, the next one not.
    const double top = SaveGuard::Find("TrapLevel_World_0")->max;
    // Only a bracket is checked, because the exact limit moves with the trap prices.
    EXPECT_GT(top, 100);
    EXPECT_LT(top, 100000);

    MemoryPrefStore prefs;
    prefs.SetFloat("total_gold", 12.5f);
    prefs.SetInt("AntCount_World_1", 50);
    prefs.SetInt("last_loaded_world", 4);
    // A key that SaveGuard has no range for must be neither reported nor removed.
    prefs.SetString("my_own_key", "kept");
    // An empty result means nothing was mended, so there is nothing to tell the player.
    EXPECT_TRUE(SaveGuard::Mend(prefs).empty());
    EXPECT_EQ(prefs.GetFloat("total_gold"), 12.5f);
    EXPECT_EQ(prefs.GetString("my_own_key"), "kept");
}

}  // namespace
}  // namespace ac
