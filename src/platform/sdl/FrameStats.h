#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ac {

// What the window's drawn frames cost, for a developer checking the game keeps its frame rate
// with room to spare. The window marks the phases of each pass (Begin, Stepping, Drawing,
// Presenting, Presented); a pass that drew is one sample. A drawn frame's work is the processor
// time the whole process used since the previous drawn frame ended: the game's steps, the drawing,
// the hand-over to the display, the passes in between that only read events, the sound's
// thread. Waiting is never work, whatever waits: for vsync, for the X server to take the
// picture, in a sleep until the next step is due, or for a processor on a busy machine. After
// `capacity` drawn passes the window stops and `Summary` says what they cost. The samples are
// kept in storage reserved up front, so measuring allocates nothing.
class FrameStats {
public:
    static constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
    // Seconds on some clock; the two clocks are the process's processor time and a steady clock.
    using Clock = double (*)();

    struct Sample {
        double workSeconds = 0.0;  // processor time since the previous drawn frame ended
        // Processor time of the pass's phases (parts of the work).
        double stepSeconds = 0.0;
        double drawSeconds = 0.0;
        double presentSeconds = 0.0;
        double endedAt = 0.0;  // steady-clock seconds
    };

    explicit FrameStats(size_t capacity, Clock processor = &ProcessorSeconds,
                        Clock steady = &SteadySeconds);

    // The window's marks, in this order within a pass that draws; a pass that draws nothing
    // stops after Begin or Stepping, and its work goes to the next drawn frame.
    void Begin();
    void Stepping();
    void Drawing();
    void Presenting();
    void Presented();
    // The time since the last drawn frame went by paused: it is no frame's work.
    void Paused();

    void Add(const Sample& sample);
    bool full() const { return samples_.size() >= capacity_; }
    size_t count() const { return samples_.size(); }

    // Work seconds at quantile q (0..1) of the drawn passes, nearest rank; 0 with no passes.
    double WorkQuantile(double q) const;
    // The same for one phase's seconds.
    double StepQuantile(double q) const;
    double DrawQuantile(double q) const;
    double PresentQuantile(double q) const;
    // Drawn passes a second between the first and the last (0 with fewer than two).
    double FramesPerSecond() const;
    // One line: passes, drawn frames a second, the work's median, 95th percentile and maximum
    // in milliseconds, the median as a share of the 60 fps frame budget, and the medians of the
    // steps, the drawing and the presenting.
    std::string Summary(const std::string& rendererName) const;

    // This process's processor seconds (all its threads), and a steady clock's seconds.
    static double ProcessorSeconds();
    static double SteadySeconds();

private:
    double Quantile(double Sample::*field, double q) const;

    size_t capacity_;
    Clock processor_;
    Clock steady_;
    std::vector<Sample> samples_;
    double firstEnd_ = 0.0;
    double lastEnd_ = 0.0;
    // Processor time when the last drawn frame ended (negative before the first pass), and the
    // marks of the pass under way.
    double lastDrawnEnd_ = -1.0;
    double steppingAt_ = 0.0;
    double drawingAt_ = 0.0;
    double presentingAt_ = 0.0;
};

}  // namespace ac
