#include "sim/SvgPlot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

namespace ac {

namespace {
constexpr double kW = 960, kLeft = 90, kRight = 40, kTop = 70, kBottom = 60;
constexpr double kWorldLabelWidth = 48;  // "world 4" at 11 px
constexpr double kCharWidth = 6.5;       // an average character of the legend at 12 px
constexpr int kMostGoldTicks = 8;

// World names close together stand on rows of their own, so that they do not run together; a
// name with no free row is left out (its dashed line stays).
class WorldLabels {
public:
    // The row for a name at `x`, or -1.
    int RowAt(double x) {
        for (size_t row = 0; row < lastX_.size(); ++row) {
            if (x - lastX_[row] >= kWorldLabelWidth) {
                lastX_[row] = x;
                return static_cast<int>(row);
            }
        }
        return -1;
    }

private:
    std::array<double, 4> lastX_{-1e9, -1e9, -1e9, -1e9};
};

std::string Num(double v, int decimals = 1) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string GoldTick(int exponent) {
    static const char* names[] = {"1", "10", "100", "1K", "10K", "100K", "1M", "10M", "100M", "1B"};
    if (exponent >= 0 && exponent < 10)
        return names[exponent];
    return "1e" + std::to_string(exponent);
}

// A time step that gives at most eight ticks, and how to write a tick: minutes for short runs,
// hours once a run is long.
struct TimeTicks {
    double step;  // minutes
    bool hours;
};
TimeTicks ChooseTimeTicks(double maxMin) {
    static const double steps[] = {1, 2, 5, 10, 15, 30, 60, 120, 180, 360, 720, 1440, 2880, 10080};
    for (double st : steps) {
        if (maxMin / st <= 8.0)
            return {st, st >= 60};
    }
    return {std::ceil(maxMin / 8.0 / 1440.0) * 1440.0, true};
}

// A step of 1, 2, 5, 10, 20... for an axis from 0 to `top` with at most `most` steps.
int CountStep(int top, int most = 5) {
    int step = 1;
    while (top / step > most)
        step = step == 1 ? 2 : step == 2 ? 5 : step * 2;
    return step;
}

// A purchase: a small triangle pointing up at the ants panel, below its frame.
std::string PurchaseMark(double x, double y, const char* cls = "purchase") {
    return "<path class=\"" + std::string(cls) + "\" d=\"M" + Num(x) + ',' + Num(y) +
           " l-3,6 h6 z\" fill=\"#8d6e63\"/>";
}

// An ant eater visit: a small diamond, red when the visit cost ants.
std::string VisitMark(double x, double y, bool ateAnts, const char* cls = "visit") {
    return "<path class=\"" + std::string(cls) + "\" d=\"M" + Num(x) + ',' + Num(y - 4) +
           " l4,4 l-4,4 l-4,-4 z\" fill=\"" + (ateAnts ? "#c62828" : "#616161") + "\"/>";
}

// The marks' legend in one line that ends at `right`, above the first panel.
void WriteLegend(std::ostringstream& o, double right, double y) {
    struct Entry {
        const char* text;
        int mark;  // 0 world line, 1 purchase, 2 visit, 3 visit that cost ants
    };
    static const Entry entries[] = {
        {"new world", 0}, {"purchase", 1}, {"ant eater visit", 2}, {"visit that cost ants", 3}};
    // A mark and a space before each text, and a gap after it.
    auto widthOf = [](const Entry& e) {
        return 26 + kCharWidth * double(std::string_view(e.text).size());
    };
    double width = 0;
    for (const Entry& e : entries)
        width += widthOf(e);
    double at = right - width;
    o << "<g class=\"legend\" font-size=\"12\" fill=\"#333\">\n";
    for (const Entry& e : entries) {
        if (e.mark == 0) {
            o << "<line x1=\"" << Num(at + 4) << "\" y1=\"" << Num(y - 6) << "\" x2=\""
              << Num(at + 4) << "\" y2=\"" << Num(y + 6)
              << "\" stroke=\"#1565c0\" stroke-dasharray=\"4 3\"/>";
        } else if (e.mark == 1) {
            o << PurchaseMark(at + 4, y - 4, "legend-mark");
        } else {
            o << VisitMark(at + 4, y, e.mark == 3, "legend-mark");
        }
        o << "<text x=\"" << Num(at + 12) << "\" y=\"" << Num(y + 4) << "\">" << e.text
          << "</text>\n";
        at += widthOf(e);
    }
    o << "</g>\n";
}

struct Panel {
    const char* title;
    const char* colour;
    double top = 0;  // y of the panel's top edge
};
}  // namespace

// Four panels one above the other that share the time axis: gold (log scale), foods eaten, ants
// and the world played. Each panel's name stands above it, outside the data; dashed lines mark
// the moments a new world began, small marks below the ants panel the minutes with purchases of
// upgrades and, under them, the ant eater's visits (red where it ate ants). The legend of the
// marks stands between the title and the first panel.
std::string SvgPlot::Render(const std::vector<SimSample>& samples, const std::string& title) {
    double maxMin = 1.0;
    double maxGold = 10.0;
    int maxFoods = 1, maxAnts = 1, maxWorld = 1;
    for (const auto& s : samples) {
        maxMin = std::max(maxMin, s.minutes);
        maxGold = std::max(maxGold, s.gold);
        maxFoods = std::max(maxFoods, s.foodsEaten);
        maxAnts = std::max(maxAnts, s.ants);
        maxWorld = std::max(maxWorld, s.world);
    }
    // A tick every `expStep` powers of ten, the top one a tick too.
    const int goldExp = std::max(1, static_cast<int>(std::ceil(std::log10(maxGold))));
    const int expStep = CountStep(goldExp, kMostGoldTicks);
    const int topExp = (goldExp + expStep - 1) / expStep * expStep;
    constexpr double kPanelH = 150, kGap = 50;
    Panel panels[] = {{"gold (log scale)", "#b8860b"},
                      {"foods eaten", "#2e7d32"},
                      {"ants", "#5d4037"},
                      {"world", "#1565c0"}};
    const double height = kTop + 4 * kPanelH + 3 * kGap + kBottom;
    for (int i = 0; i < 4; ++i)
        panels[i].top = kTop + i * (kPanelH + kGap);
    const double plotW = kW - kLeft - kRight;
    auto x = [&](double m) { return kLeft + m / maxMin * plotW; };
    auto yIn = [&](const Panel& p, double share) { return p.top + kPanelH - share * kPanelH; };

    std::ostringstream o;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kW << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << kW << ' ' << height
      << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    o << "<rect width=\"100%\" height=\"100%\" fill=\"#fbfaf5\"/>\n";
    o << "<text x=\"" << kW / 2 << "\" y=\"30\" text-anchor=\"middle\" font-size=\"18\">"
      << Escape(title) << "</text>\n";

    auto gridLine = [&](const Panel& p, double y, const std::string& label) {
        o << "<line x1=\"" << kLeft << "\" y1=\"" << Num(y) << "\" x2=\"" << kLeft + plotW
          << "\" y2=\"" << Num(y) << "\" stroke=\"#e2e2e2\"/>\n";
        o << "<text x=\"" << kLeft - 8 << "\" y=\"" << Num(y + 4)
          << "\" text-anchor=\"end\" fill=\"" << p.colour << "\">" << label << "</text>\n";
    };
    auto countTicks = [&](const Panel& p, int top) {
        const int step = CountStep(top);
        const int axisTop = (top + step - 1) / step * step;
        for (int v = 0; v <= axisTop; v += step)
            gridLine(p, yIn(p, double(v) / axisTop), std::to_string(v));
        return axisTop;
    };
    for (int e = 0; e <= topExp; e += expStep)
        gridLine(panels[0], yIn(panels[0], double(e) / topExp), GoldTick(e));
    const int foodsTop = countTicks(panels[1], maxFoods);
    const int antsTop = countTicks(panels[2], maxAnts);
    const int worldTop = countTicks(panels[3], maxWorld);

    const TimeTicks ticks = ChooseTimeTicks(maxMin);
    const double axisY = panels[3].top + kPanelH;
    for (double m = 0; m <= maxMin + 1e-9; m += ticks.step) {
        o << "<line x1=\"" << Num(x(m)) << "\" y1=\"" << kTop << "\" x2=\"" << Num(x(m))
          << "\" y2=\"" << Num(axisY) << "\" stroke=\"#f0f0f0\"/>\n";
        o << "<text x=\"" << Num(x(m)) << "\" y=\"" << Num(axisY + 20)
          << "\" text-anchor=\"middle\">" << (ticks.hours ? Num(m / 60.0, 0) : Num(m, 0))
          << "</text>\n";
    }
    o << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << Num(height - 15)
      << "\" text-anchor=\"middle\">game time (" << (ticks.hours ? "hours" : "minutes")
      << ")</text>\n";

    // Events: the start of each new world across every panel, purchases and visits below the
    // ants panel.
    const double marksY = panels[2].top + kPanelH;
    WorldLabels labels;
    for (size_t i = 1; i < samples.size(); ++i) {
        const SimSample& a = samples[i - 1];
        const SimSample& b = samples[i];
        if (b.world != a.world) {
            o << "<line class=\"world\" x1=\"" << Num(x(b.minutes)) << "\" y1=\"" << kTop
              << "\" x2=\"" << Num(x(b.minutes)) << "\" y2=\"" << Num(axisY)
              << "\" stroke=\"#1565c0\" stroke-dasharray=\"4 3\"/>\n";
            if (const int row = labels.RowAt(x(b.minutes)); row >= 0) {
                o << "<text x=\"" << Num(x(b.minutes) + 3) << "\" y=\""
                  << Num(panels[3].top + 12 + 13 * row)
                  << "\" fill=\"#1565c0\" font-size=\"11\">world " << b.world << "</text>\n";
            }
        }
        // Gold paid in the minute, or an upgrade that rose (a free world costs nothing).
        const bool bought = b.goldSpent > 0.0 || b.ants > a.ants || b.speedLevel > a.speedLevel ||
                            b.strength > a.strength;
        if (bought)
            o << PurchaseMark(x(b.minutes), marksY) << '\n';
        if (b.antEaterVisits > a.antEaterVisits)
            o << VisitMark(x(b.minutes), marksY + 12, b.antsLost > a.antsLost) << '\n';
    }
    WriteLegend(o, kW - kRight, kTop - 18);

    for (const Panel& p : panels) {
        o << "<text x=\"" << kLeft << "\" y=\"" << Num(p.top - 8) << "\" fill=\"" << p.colour
          << "\" font-weight=\"bold\">" << p.title << "</text>\n";
        o << "<rect x=\"" << kLeft << "\" y=\"" << p.top << "\" width=\"" << plotW << "\" height=\""
          << kPanelH << "\" fill=\"none\" stroke=\"#555\"/>\n";
    }
    auto polyline = [&](auto yOf, const char* colour) {
        o << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
        for (const auto& s : samples)
            o << Num(x(s.minutes)) << ',' << Num(yOf(s)) << ' ';
        o << "\"/>\n";
    };
    polyline(
        [&](const SimSample& s) {
            return yIn(panels[0], std::log10(std::max(1.0, s.gold)) / topExp);
        },
        "#daa520");
    polyline([&](const SimSample& s) { return yIn(panels[1], double(s.foodsEaten) / foodsTop); },
             "#2e7d32");
    polyline([&](const SimSample& s) { return yIn(panels[2], double(s.ants) / antsTop); },
             "#5d4037");
    polyline([&](const SimSample& s) { return yIn(panels[3], double(s.world) / worldTop); },
             "#1565c0");
    o << "</svg>\n";
    return o.str();
}

}  // namespace ac
