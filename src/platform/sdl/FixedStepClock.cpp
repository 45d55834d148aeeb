#include "platform/sdl/FixedStepClock.h"

namespace ac {

int FixedStepClock::Advance(double elapsedSeconds) {
    if (elapsedSeconds > 0.0)
        owed_ += elapsedSeconds;
    // A hair of slack so that a display at exactly 60 Hz pays one step per refresh even when its
    // timer reads a little short.
    constexpr double kSlack = 1e-4;
    int steps = 0;
    while (owed_ + kSlack >= kStepSeconds && steps < kMaxStepsPerUpdate) {
        owed_ -= kStepSeconds;
        ++steps;
    }
    if (owed_ < 0.0)
        owed_ = 0.0;
    if (steps == kMaxStepsPerUpdate && owed_ >= kStepSeconds)
        owed_ = 0.0;
    return steps;
}

}  // namespace ac
