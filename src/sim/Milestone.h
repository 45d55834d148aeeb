#pragma once

#include <string>

namespace ac {

// Something worth a line in the run's summary. A moment happens once (a lesson shown, a food
// eaten, a level or a world reached, the colony standing still); purchases, the ant eater's
// visits and the foods of a world already completed come again and again, and the table folds
// runs of them into one line.
struct Milestone {
    enum class Kind { Moment, Purchase, Visit, FoodAgain };

    double minutes = 0.0;
    double gold = 0.0;  // the balance just after it
    // A moment: what happened. A purchase: what was bought ("ant", "speed", "strength", "trap",
    // "world 2", or "upgrade" when the save shows no change that names it).
    std::string what;
    Kind kind = Kind::Moment;
    // The colony played at that moment.
    int world = 0;
    int ants = 0;
    // A purchase: the level (or stock, for traps) it brought, and the gold it cost. A food eaten
    // again: its number in its world.
    int level = 0;
    double cost = 0.0;
    // A visit: the ants eaten, whether a trap ended it, and whether the run ended first.
    int antsEaten = 0;
    bool trapped = false;
    bool unfinished = false;
};

}  // namespace ac
