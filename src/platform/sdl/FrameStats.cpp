/*
 * Turns clock readings taken at marks within a pass into one sample per drawn frame, then reduces
 * the samples to quantiles, a frame rate and a line of text. Costs are differences of the
 * processor clock; the steady clock only stamps each frame's end, for the rate. The end of the
 * last drawn frame is carried from pass to pass, so Begin must run before the first Presented and
 * again after Paused.
 */
#include "platform/sdl/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace ac {

FrameStats::FrameStats(size_t capacity, Clock processor, Clock steady)
    : capacity_(capacity), processor_(processor), steady_(steady) {
    samples_.reserve(capacity);
}

double FrameStats::ProcessorSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0)
        return 0.0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double FrameStats::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FrameStats::Begin() {
    const double now = processor_();
    // Work done before the first measured pass (loading, opening the window) is no frame's.
    if (lastDrawnEnd_ < 0.0)
        lastDrawnEnd_ = now;
    // Each mark also moves the later ones, so no reading is left over from an earlier pass.
    steppingAt_ = drawingAt_ = presentingAt_ = now;
}

void FrameStats::Stepping() {
    steppingAt_ = drawingAt_ = presentingAt_ = processor_();
}

void FrameStats::Drawing() {
    drawingAt_ = presentingAt_ = processor_();
}

void FrameStats::Presenting() {
    presentingAt_ = processor_();
}

void FrameStats::Paused() {
    // Negative is the signal for the next Begin to start counting from its own reading.
    lastDrawnEnd_ = -1.0;
}

void FrameStats::Presented() {
    const double now = processor_();
    Sample s;
    // Counted from the previous drawn frame, not from Begin: if an undrawn pass used 1 ms and this
    // one 4 ms, the work is 5 ms, and the phases can add up to less.
    s.workSeconds = now - lastDrawnEnd_;
    s.stepSeconds = drawingAt_ - steppingAt_;
    s.drawSeconds = presentingAt_ - drawingAt_;
    s.presentSeconds = now - presentingAt_;
    s.endedAt = steady_();
    lastDrawnEnd_ = now;
    Add(s);
}

void FrameStats::Add(const Sample& sample) {
    // Dropping the sample here keeps push_back within the reserved storage and lastEnd_ on the
    // last sample kept.
    if (full())
        return;
    if (samples_.empty())
        firstEnd_ = sample.endedAt;
    lastEnd_ = sample.endedAt;
    samples_.push_back(sample);
}

double FrameStats::Quantile(double Sample::*field, double q) const {
    if (samples_.empty())
        return 0.0;
    std::vector<double> sorted;
    sorted.reserve(samples_.size());
    for (const Sample& s : samples_)
        sorted.push_back(s.*field);
    std::sort(sorted.begin(), sorted.end());
    // With 10 samples, q 0.95 gives rank 10 and index 9, and q 0.5 gives index 4; q 0 gives rank
    // 0, which is taken as the first.
    const double rank = std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double FrameStats::WorkQuantile(double q) const {
    return Quantile(&Sample::workSeconds, q);
}

double FrameStats::StepQuantile(double q) const {
    return Quantile(&Sample::stepSeconds, q);
}

double FrameStats::DrawQuantile(double q) const {
    return Quantile(&Sample::drawSeconds, q);
}

double FrameStats::PresentQuantile(double q) const {
    return Quantile(&Sample::presentSeconds, q);
}

double FrameStats::FramesPerSecond() const {
    const double span = lastEnd_ - firstEnd_;
    // Ends bound intervals, so 61 samples spanning one second make 60 a second.
    return samples_.size() >= 2 && span > 0.0 ? static_cast<double>(samples_.size() - 1) / span
                                              : 0.0;
}

std::string FrameStats::Summary(const std::string& rendererName) const {
    const double median = WorkQuantile(0.5);
    char line[400];
    // snprintf cuts the line to fit the buffer if the renderer's name is very long.
    std::snprintf(line, sizeof line,
                  "frame stats (%s renderer): %zu drawn frames, %.1f a second; work per frame "
                  "median %.2f ms, 95th percentile %.2f ms, max %.2f ms; median %.0f%% of the "
                  "%.1f ms budget; medians of its steps %.2f ms, drawing %.2f ms, presenting "
                  "%.2f ms",
                  rendererName.c_str(), samples_.size(), FramesPerSecond(), median * 1000.0,
                  WorkQuantile(0.95) * 1000.0, WorkQuantile(1.0) * 1000.0,
                  median / kFrameBudgetSeconds * 100.0, kFrameBudgetSeconds * 1000.0,
                  StepQuantile(0.5) * 1000.0, DrawQuantile(0.5) * 1000.0,
                  PresentQuantile(0.5) * 1000.0);
    return line;
}

}  // namespace ac
