#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sim/Milestone.h"

namespace ac {

// The summary a run prints, one row per line: game time, world, gold and ants at that moment, and
// what happened. Every moment has its own row, a level reached sharing the row of the food that
// brought it. Purchases, ant eater visits and the foods of a world already completed come too
// often for that: those between two moments share one row per kind, and such a row never reaches
// over the start of a period (an hour, or longer for long runs: FoldMinutes), so that a long run
// stays a few rows per period. The table ends with the run's purchases and the gold per minute
// at the end.
class MilestoneTable {
public:
    // A run has at most this many periods, whatever its length up to 100 hours a period.
    static constexpr int kMostPeriods = 12;

    // Game time as m:ss below an hour, else h:mm:ss (seconds rounded down).
    static std::string FormatGameTime(double minutes);
    // The period for a run of this length: 1, 2, 5, 10, 20, 50 or 100 hours.
    static double FoldMinutes(double runMinutes);
    // `runMinutes` is the run's length; 0 takes the last milestone's time.
    static void Write(std::ostream& out, const std::vector<Milestone>& milestones,
                      double goldPerMinuteAtEnd, double runMinutes = 0.0);
};

}  // namespace ac
