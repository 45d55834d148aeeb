#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "sim/Milestone.h"

namespace ac {

// The summary a run prints: one line per milestone with its game time, the gold at that moment
// and what happened, then the colony's gold per minute at the end.
class MilestoneTable {
public:
    // Game time as m:ss below an hour, else h:mm:ss (seconds rounded down).
    static std::string FormatGameTime(double minutes);
    static void Write(std::ostream& out, const std::vector<Milestone>& milestones,
                      double goldPerMinuteAtEnd);
};

}  // namespace ac
