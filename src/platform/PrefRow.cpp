/*
 * Converts a loosely typed stored value into the int, float or string its type name asks for. Each
 * branch checks the stored kind before converting, and a refusal sets the reason and leaves the
 * output as it was.
 */
#include "platform/PrefRow.h"

#include <cmath>
#include <limits>

namespace ac {

namespace {

// For example, 1e39 becomes infinity and -1e39 its negative. NaN fails both comparisons and
// reaches the cast, which keeps it NaN.
float ToFloat(double d) {
    // A double beyond the float range does not convert (undefined behaviour); it is an infinity.
    constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
    if (d > kMax)
        return std::numeric_limits<float>::infinity();
    if (d < -kMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

}  // namespace

bool DecodePrefRow(std::string_view type, const StoredValue& value, PrefValue& out,
                   std::string& why) {
    using Kind = StoredValue::Kind;
    if (type == "int") {
        if (value.kind != Kind::Integer) {
            why = "holds something that is not a whole number";
            return false;
        }
        // The range is checked on the 64-bit value, since the cast would change a larger one:
        // 2147483648 is refused.
        if (value.integer < std::numeric_limits<int>::min() ||
            value.integer > std::numeric_limits<int>::max()) {
            why = "holds a whole number beyond 32 bits";
            return false;
        }
        out = static_cast<int>(value.integer);
        return true;
    }
    if (type == "float") {
        switch (value.kind) {
            case Kind::Real:
                out = ToFloat(value.real);
                return true;
            case Kind::Integer:
                // A whole number is accepted as a float, so 5 reads as 5.0; beyond 2^24 it may be
                // rounded.
                out = ToFloat(static_cast<double>(value.integer));
                return true;
            case Kind::Null:
                out = std::numeric_limits<float>::quiet_NaN();
                return true;
            default:
                why = "holds something that is not a number";
                return false;
        }
    }
    if (type == "string") {
        if (value.kind != Kind::Text) {
            why = "holds something that is not text";
            return false;
        }
        out = value.text;
        return true;
    }
    why = "has an unknown type";
    return false;
}

}  // namespace ac
