#pragma once

#include <optional>
#include <string_view>

namespace ac {

// The type of value each saved key of the game holds: every key is a whole number except the
// gold (a float) and the quit time stamp (a text). Per-world keys are their prefix followed by a
// world id from 0 to 4.
class SavedKeyTypes {
public:
    enum class Type { Int, Float, String };
    // Nothing for a key the game does not save.
    static std::optional<Type> Of(std::string_view key);
    static const char* Name(Type t);
};

}  // namespace ac
