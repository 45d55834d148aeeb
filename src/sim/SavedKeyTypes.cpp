/*
 * Tells which type of value a saved key holds, working from the key's text alone. Of tries the two
 * exceptions first, then the whole-number keys that must match exactly, then the per-world
 * prefixes with their one-digit world id. Name turns the type into words that fit after "holds" in
 * an error message.
 */
#include "sim/SavedKeyTypes.h"

#include "state/SaveKeys.h"

namespace ac {

namespace {
using namespace SaveKeys;

// Prefixes only: a bare one, without its world digit, is not a key.
constexpr std::string_view kPerWorld[] = {
    CargoCountWorld, SpeedLevelWorld, TrapCountWorld,   TrapLevelWorld, AntCountWorld,
    AntLevelWorld,   AteFoodW,        IsWorldCompleted, IsWorldBuyable, IsWorldBuy};
constexpr std::string_view kIntKeys[] = {LastLoadedWorld,
                                         TotalAteFood,
                                         TotalAnts,
                                         GameLevel,
                                         ComplateGuidanceTrap,
                                         IsQuitFoodTracked,
                                         PolicyAgree,
                                         TapMechanicCompleted,
                                         IsSpeedGuidanceCompleted,
                                         IsWorkerGuidanceCompleted,
                                         IsPowerGuidanceCompleted,
                                         IsTapGuidanceCompleted,
                                         IsX2GoldGuidanceCompleted,
                                         IsX2SpeedGuidanceCompleted,
                                         IsAntForceGuidanceCompleted,
                                         IsWorldTransitionGuidenceCompleted,
                                         IsOpenWorldGuidenceCompleted};
// The world id is compared as one character, so this can be at most 10.
constexpr int kWorldCount = 5;
}  // namespace

std::optional<SavedKeyTypes::Type> SavedKeyTypes::Of(std::string_view key) {
    if (key == TotalGold)
        return Type::Float;
    if (key == QuitTime)
        return Type::String;
    for (std::string_view k : kIntKeys) {
        if (key == k)
            return Type::Int;
    }
    for (std::string_view prefix : kPerWorld) {
        // The length test allows exactly one character after the prefix, and '0' + 5 is '5', so
        // the digits 0 to 4 pass. A prefix followed by "3" is a key; followed by "5" or "12" it is
        // not.
        if (key.size() == prefix.size() + 1 && key.substr(0, prefix.size()) == prefix &&
            key.back() >= '0' && key.back() < char('0' + kWorldCount)) {
            return Type::Int;
        }
    }
    return std::nullopt;
}

const char* SavedKeyTypes::Name(Type t) {
    switch (t) {
        case Type::Int:
            return "a whole number";
        case Type::Float:
            return "a number";
        case Type::String:
            return "a text";
    }
    // Reached only by a value outside the enum.
    return "a value";
}

}  // namespace ac
