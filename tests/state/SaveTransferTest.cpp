/*
 * Checks how a save travels as a JSON document: Export writes the game's keys, Import reads them
 * back into a map, and ApplyOnTop lays such a document over an open store. Import and ApplyOnTop
 * return an empty string on success and the reason otherwise. Import is strict where starting a
 * game is lenient: a value out of range is refused, not mended. A refused document must have no
 * effect at all, neither on the map nor on the store.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <string>

#include "platform/PrefStoreTestDir.h"
#include "platform/SqlitePrefStore.h"
#include "state/SaveTransfer.h"

namespace ac {
namespace {

// Wraps the given members in an envelope that is otherwise correct, so a refusal can only come
// from the keys. The argument is the inside of the object, without its braces.
std::string Doc(const std::string& keys) {
    return R"({"format": "antcolony-save", "version": 1, "keys": {)" + keys + "}}";
}

TEST(SaveTransfer, AnExportedSaveImportsAsTheSameKeys) {
    PrefMap values;
    values.emplace("total_gold", PrefValue(1234.5f));
    values.emplace("AntCount_World_2", PrefValue(17));
    values.emplace("quit_time", PrefValue(std::string("-8584000000000000000")));
    values.emplace("last_loaded_world", PrefValue(9));  // mended on the way out
    values.emplace("someone_elses_key", PrefValue(3));  // not the game's: stays behind
    PrefMap back;
    ASSERT_EQ(SaveTransfer::Import(SaveTransfer::Export(values), back), "");
    // Five keys went in and four come back, as the foreign one is not exported.
    EXPECT_EQ(back.size(), 4u);
    EXPECT_EQ(std::get<float>(back.at("total_gold")), 1234.5f);
    EXPECT_EQ(std::get<int>(back.at("AntCount_World_2")), 17);
    EXPECT_EQ(std::get<std::string>(back.at("quit_time")), "-8584000000000000000");
    // The 9 was brought down to 4, the last world, by Export; Import would have refused it.
    EXPECT_EQ(std::get<int>(back.at("last_loaded_world")), 4);
}

// Every reason a document is refused, and the refusal leaves nothing behind.
TEST(SaveTransfer, ABadDocumentIsRefusedWithItsReason) {
    struct Case {
        std::string document;
        const char* reason;
    };
    // The cases go from the outside in: syntax, format, version, fields, then single keys. 1e39 is
    // a valid JSON number but above the largest float, about 3.4e38, and 2147483648 is one more
    // than an int can hold.
    const Case cases[] = {
        {"not json", "not a JSON document"},
        {"[1, 2]", "not an antcolony save"},
        {R"({"format": "other", "version": 1, "keys": {}})", "not an antcolony save"},
        {R"({"format": "antcolony-save", "version": 2, "keys": {}})", "version is not 1"},
        {R"({"format": "antcolony-save", "version": 1})", "\"keys\" is missing"},
        {R"({"format": "antcolony-save", "version": 1, "keys": {}, "x": 1})",
         "unknown field \"x\""},
        {Doc(R"("total_gold": 5, "no_such_key": 1)"), "unknown key 'no_such_key'"},
        {Doc(R"("total_gold": "lots")"), "'total_gold' must be a finite number"},
        {Doc(R"("total_gold": 1e39)"), "'total_gold' must be a finite number"},
        {Doc(R"("total_gold": -1)"), "'total_gold' is outside its range"},
        {Doc(R"("AntCount_World_0": 2.5)"), "'AntCount_World_0' must be a whole number"},
        {Doc(R"("AntCount_World_0": 2147483648)"), "'AntCount_World_0' is 2147483648"},
        {Doc(R"("CargoCount_World_0": 0)"), "'CargoCount_World_0' is 0, outside its range"},
        {Doc(R"("last_loaded_world": 5)"), "'last_loaded_world' is 5"},
        {Doc(R"("IS_TAP_GUIDENCE_COMPLETED": 2)"), "'IS_TAP_GUIDENCE_COMPLETED' is 2"},
        {Doc(R"("quit_time": 5)"), "'quit_time' must be text"},
        {Doc(R"("quit_time": "yesterday")"), "'quit_time' is not a stored moment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        PrefMap out;
        // The map starts with an entry, so a refusal has to clear it. That also covers the
        // document where a sound total_gold stands before an unknown key.
        out.emplace("left", PrefValue(1));
        const std::string why = SaveTransfer::Import(c.document, out);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_TRUE(out.empty());
    }
}

// The web page's copy of the save laid over an older save file: the copy decides the game's keys
// (one it lacks is gone, as after a restored backup), other keys stay, and the result is in the
// file, not only in memory.
TEST(SaveTransfer, ACopyAppliedOnTopDecidesTheGamesKeysAndKeepsTheOthers) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "prefs.sqlite3";
    {
        // The scope closes the store, so the checks below read what reached the file.
        auto store = SqlitePrefStore::Open(file).store;
        ASSERT_TRUE(store);
        store->SetString("quit_time", "-8584000000000000000");
        store->SetInt("AntCount_World_0", 2);
        store->SetInt("someone_elses_key", 3);
        // The copy changes quit_time, adds total_gold and says nothing of AntCount_World_0, which
        // therefore has to go. The foreign key is not in the copy either, yet it stays, because
        // the copy decides only over the game's own keys.
        const std::string why = SaveTransfer::ApplyOnTop(
            *store, Doc(R"("quit_time": "-8583999999000000000", "total_gold": 12.5)"));
        ASSERT_EQ(why, "");
    }
    auto reopened = SqlitePrefStore::Open(file).store;
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetString("quit_time"), "-8583999999000000000");
    EXPECT_EQ(reopened->GetFloat("total_gold"), 12.5f);
    EXPECT_FALSE(reopened->HasKey("AntCount_World_0"));
    EXPECT_EQ(reopened->GetInt("someone_elses_key"), 3);
}

TEST(SaveTransfer, ABadCopyChangesNothing) {
    test::TempDir dir;
    auto store = SqlitePrefStore::Open(dir / "prefs.sqlite3").store;
    ASSERT_TRUE(store);
    store->SetString("quit_time", "-8584000000000000000");
    // The bad moment comes with a sound total_gold, which must not be written either: the whole
    // copy has to be checked before the store is touched.
    const std::string why =
        SaveTransfer::ApplyOnTop(*store, Doc(R"("quit_time": "yesterday", "total_gold": 12.5)"));
    EXPECT_NE(why.find("quit_time"), std::string::npos) << why;
    EXPECT_EQ(store->GetString("quit_time"), "-8584000000000000000");
    EXPECT_FALSE(store->HasKey("total_gold"));
}

}  // namespace
}  // namespace ac
