/*
 * Checks that PrefKey joins a prefix and an int into the text the store uses as a key, within a
 * fixed capacity.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "platform/MemoryPrefStore.h"
#include "platform/PrefKey.h"

namespace ac {
namespace {

TEST(PrefStoreKey, PrefixFollowedByPlainDecimal) {
    struct Case {
        const char* prefix;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {"AntCount_World_", 0, "AntCount_World_0"},
        {"ate_food_w", 3, "ate_food_w3"},
        {"is_world_buyable_", 4, "is_world_buyable_4"},
        {"x", 10, "x10"},
        {"", 7, "7"},
        {"neg_", -12, "neg_-12"},
        {"min_", INT_MIN, "min_-2147483648"},
        {"max_", INT_MAX, "max_2147483647"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrefKey(c.prefix, c.n).view(), c.expected);
    }
    // A view made empty by default holds no address at all (a key made before its prefix is known).
    EXPECT_EQ(PrefKey(std::string_view{}, 7).view(), "7");
}

TEST(PrefStoreKey, LongestPrefixThatFitsWorksAndLongerOneIsRefused) {
    // INT_MIN prints as 11 characters, the longest an int can take. One more prefix character is
    // refused even with the number 0, which needs a single digit: the room is reserved whatever
    // the number.
    const std::string fits(PrefKey::kCapacity - 11, 'p');
    EXPECT_EQ(PrefKey(fits, INT_MIN).view(), fits + "-2147483648");
    EXPECT_THROW(PrefKey(fits + "p", 0), std::length_error);
}

TEST(PrefStoreKey, CopyAddressesItsOwnText) {
    PrefKey original("AntLevel_World_", 2);
    PrefKey copy = original;
    // Overwriting the original exposes a copy whose view still points into it: that copy would
    // read "CargoCount_World_1".
    original = PrefKey("CargoCount_World_", 1);
    EXPECT_EQ(copy.view(), "AntLevel_World_2");
}

TEST(PrefStoreKey, ReadsTheKeyTheStoreHoldsForThatWorld) {
    MemoryPrefStore store;
    store.SetInt("AntCount_World_2", 9);
    store.SetInt("last_loaded_world", 2);
    EXPECT_EQ(store.GetInt(PrefKey("AntCount_World_", store.GetInt("last_loaded_world")).view(), 1),
              9);
    // World 0 was never written, so the read's default of 1 comes back.
    EXPECT_EQ(store.GetInt(PrefKey("AntCount_World_", 0).view(), 1), 1);
}

}  // namespace
}  // namespace ac
