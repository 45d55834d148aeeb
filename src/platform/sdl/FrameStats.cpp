#include "platform/sdl/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ac {

FrameStats::FrameStats(size_t capacity) : capacity_(capacity) {
    work_.reserve(capacity);
}

void FrameStats::Add(double workSeconds, double endedAt) {
    if (full())
        return;
    if (work_.empty())
        firstEnd_ = endedAt;
    lastEnd_ = endedAt;
    work_.push_back(workSeconds);
}

double FrameStats::WorkQuantile(double q) const {
    if (work_.empty())
        return 0.0;
    std::vector<double> sorted = work_;
    std::sort(sorted.begin(), sorted.end());
    const double rank = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameStats::FramesPerSecond() const {
    const double span = lastEnd_ - firstEnd_;
    return work_.size() >= 2 && span > 0.0 ? static_cast<double>(work_.size() - 1) / span : 0.0;
}

std::string FrameStats::Summary(const std::string& rendererName) const {
    const double median = WorkQuantile(0.5);
    char line[320];
    std::snprintf(line, sizeof line,
                  "frame stats (%s renderer): %zu drawn frames, %.1f a second; work per frame "
                  "median %.2f ms, 95th percentile %.2f ms, max %.2f ms; median %.0f%% of the "
                  "%.1f ms budget",
                  rendererName.c_str(), work_.size(), FramesPerSecond(), median * 1000.0,
                  WorkQuantile(0.95) * 1000.0, WorkQuantile(1.0) * 1000.0,
                  median / kFrameBudgetSeconds * 100.0, kFrameBudgetSeconds * 1000.0);
    return line;
}

}  // namespace ac
