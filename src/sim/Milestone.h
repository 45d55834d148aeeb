#pragma once

#include <string>

namespace ac {

// Something worth a line in the run's summary: a food eaten, a level reached, a world completed.
struct Milestone {
    double minutes = 0.0;
    double gold = 0.0;
    std::string what;
};

}  // namespace ac
