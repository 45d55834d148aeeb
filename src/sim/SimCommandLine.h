#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/Autoplayer.h"

namespace ac {

class PrefStore;

// The command line of the simulator.
struct SimCommandLine {
    double hours = 1.0;  // game time to play
    uint64_t seed = 1;
    Autoplayer::Policy policy = Autoplayer::Policy::Greedy;
    std::optional<std::string> dataDir;  // play on the save in this folder
    bool inPlace = false;                // write the run's progress into that save
    double awayMinutes = 0.0;            // close and reopen the game this long later...
    double sessionMinutes = 60.0;        // ...after every this many minutes of play
    std::optional<std::string> csv;
    std::optional<std::string> svg;
    std::optional<std::string> events;
    // Saved keys written before the game starts, in the order given; Parse accepts only keys
    // the game saves, with values of their types.
    std::vector<std::pair<std::string, std::string>> sets;
    bool help = false;
    bool version = false;

    // The longest run accepted: a typo such as "--hours 1e9" should not look like a hang.
    static constexpr double kMaxHours = 1000.0;

    // Parses argv; on a mistake returns nothing and says what in `error` (one line).
    static std::optional<SimCommandLine> Parse(int argc, const char* const* argv,
                                               std::string& error);
    static const char* Usage();
    // Writes `sets` into the store, each with its key's type.
    void ApplySets(PrefStore& prefs) const;
};

}  // namespace ac
