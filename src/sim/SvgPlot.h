#pragma once

#include <string>
#include <vector>

#include "sim/SimSample.h"

namespace ac {

// A self-contained SVG chart of a run: gold on a logarithmic scale (left axis) and foods eaten
// (right axis) over game time, with axes, ticks, a legend and a title. Opens in any browser.
class SvgPlot {
public:
    static std::string Render(const std::vector<SimSample>& samples, const std::string& title);
};

}  // namespace ac
