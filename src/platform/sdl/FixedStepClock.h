#pragma once

namespace ac {

// Turns real time into whole game frames of 1/60 s: the time that passed is owed to the game and
// paid out in fixed steps, whatever rate the display runs at. After a long stall (a dragged
// window, a debugger) at most kMaxStepsPerUpdate steps are paid and the rest is forgiven, so the
// game slows down for a moment instead of racing to catch up.
class FixedStepClock {
public:
    static constexpr double kStepSeconds = 1.0 / 60.0;
    static constexpr int kMaxStepsPerUpdate = 8;

    // Adds the real seconds since the last call; returns how many steps to run now.
    int Advance(double elapsedSeconds);
    // Forgets what is owed (after a pause: the time away is not played).
    void Reset() { owed_ = 0.0; }
    double owedSeconds() const { return owed_; }
    // Real seconds until the next step falls due.
    double untilNextStep() const { return owed_ >= kStepSeconds ? 0.0 : kStepSeconds - owed_; }

private:
    double owed_ = 0.0;
};

}  // namespace ac
