#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/MemoryPrefStore.h"

namespace ac {

// One stored value as the file holds it, before it is read as one of the store's three types.
struct StoredValue {
    enum class Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string text;
};

// Reads a stored row of the given type name ("int", "float", "string") into `out`. A value that
// does not fit its type (text in a number, an int beyond 32 bits, an unknown type) returns false,
// and `why` says what was wrong in a few words. A real beyond the float range reads as an infinity
// and a NULL float as NaN (what SQLite makes of a bound NaN): those are numbers, and the game's own
// range checks decide what to do with them.
bool DecodePrefRow(std::string_view type, const StoredValue& value, PrefValue& out,
                   std::string& why);

}  // namespace ac
