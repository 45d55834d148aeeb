#include "platform/PrefRow.h"

#include <cmath>
#include <limits>

namespace ac {

namespace {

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

std::optional<PrefValue> DecodePrefRow(std::string_view type, const StoredValue& value,
                                       std::string& why) {
    using Kind = StoredValue::Kind;
    if (type == "int") {
        if (value.kind != Kind::Integer) {
            why = "holds something that is not a whole number";
            return std::nullopt;
        }
        if (value.integer < std::numeric_limits<int>::min() ||
            value.integer > std::numeric_limits<int>::max()) {
            why = "holds a whole number beyond 32 bits";
            return std::nullopt;
        }
        return PrefValue(static_cast<int>(value.integer));
    }
    if (type == "float") {
        switch (value.kind) {
            case Kind::Real:
                return PrefValue(ToFloat(value.real));
            case Kind::Integer:
                return PrefValue(ToFloat(static_cast<double>(value.integer)));
            case Kind::Null:
                return PrefValue(std::numeric_limits<float>::quiet_NaN());
            default:
                why = "holds something that is not a number";
                return std::nullopt;
        }
    }
    if (type == "string") {
        if (value.kind != Kind::Text) {
            why = "holds something that is not text";
            return std::nullopt;
        }
        return PrefValue(value.text);
    }
    why = "has an unknown type";
    return std::nullopt;
}

}  // namespace ac
