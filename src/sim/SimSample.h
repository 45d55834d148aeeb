#pragma once

#include <cstdint>
#include <vector>

namespace ac {

// The colony's state at one moment of a simulated run: one row of the CSV.
struct SimSample {
    double minutes = 0.0;  // game time
    double gold = 0.0;
    int ants = 0;
    int speedLevel = 0;
    int strength = 0;
    int foodsEaten = 0;  // all worlds together
    int gameLevel = 0;
    int world = 0;
    // Over the minute that ends with this sample: seconds each timed boost ran, and taps.
    double goldBoostSeconds = 0.0;
    double speedBoostSeconds = 0.0;
    int taps = 0;
    double offlineGold = 0.0;  // gold taken from welcome popups since the run began
    // Since the start of the run.
    int antEaterVisits = 0;
    int antsLost = 0;   // eaten by the ant eater
    int trapsUsed = 0;  // visits ended by a trap
    int chestTaps = 0;  // by the player
    // Over the minute that ends with this sample: gold the colony earned (boosts, taps, chests
    // and welcome gold included) and gold paid for purchases.
    double goldEarned = 0.0;
    double goldSpent = 0.0;
};

}  // namespace ac
