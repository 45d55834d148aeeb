#pragma once

#include <string>
#include <vector>

#include "sim/SimSample.h"

namespace ac {

// A self-contained SVG chart of a run: one panel per quantity over a shared game-time axis (gold
// on a logarithmic scale, foods eaten, ants, world), each panel named above its frame, outside
// the data; ticks in minutes or, for long runs, hours; the start of each new world, the minutes
// with purchases and the ant eater's visits marked, with a legend above the panels. Opens in any
// browser.
class SvgPlot {
public:
    static std::string Render(const std::vector<SimSample>& samples, const std::string& title);
};

}  // namespace ac
