#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ac {

// What the window's drawn frames cost, for a developer checking the game keeps its frame rate
// with room to spare: each pass of the window that drew records the seconds it worked (the
// game's steps and the drawing, up to the hand-over to the display) and the moment it ended. After
// `capacity` drawn passes the window stops and `Summary` says what they cost. The samples are kept
// in storage reserved up front, so measuring allocates nothing.
class FrameStats {
public:
    static constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

    explicit FrameStats(size_t capacity);

    // `endedAt`: seconds on any steady clock.
    void Add(double workSeconds, double endedAt);
    bool full() const { return work_.size() >= capacity_; }
    size_t count() const { return work_.size(); }

    // Work seconds at quantile q (0..1) of the drawn passes, nearest rank; 0 with no passes.
    double WorkQuantile(double q) const;
    // Drawn passes a second between the first and the last (0 with fewer than two).
    double FramesPerSecond() const;
    // One line: passes, drawn frames a second, the work's median, 95th percentile and maximum
    // in milliseconds, and the median as a share of the 60 fps frame budget.
    std::string Summary(const std::string& rendererName) const;

private:
    size_t capacity_;
    std::vector<double> work_;
    double firstEnd_ = 0.0;
    double lastEnd_ = 0.0;
};

}  // namespace ac
