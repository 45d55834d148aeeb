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

constexpr double kPanelH = 150, kGap = 50;

// The largest values of the run, which the axes must hold.
struct Extent {
    double minutes = 1.0;
    double gold = 10.0;
    int foods = 1, ants = 1, world = 1;
};

Extent ExtentOf(const std::vector<SimSample>& samples) {
    Extent e;
    for (const auto& s : samples) {
        e.minutes = std::max(e.minutes, s.minutes);
        e.gold = std::max(e.gold, s.gold);
        e.foods = std::max(e.foods, s.foodsEaten);
        e.ants = std::max(e.ants, s.ants);
        e.world = std::max(e.world, s.world);
    }
    return e;
}

// Where things go: the four panels one above the other, the time axis across them, and the
// tops of the value axes (the gold's in powers of ten), set once the grid is drawn.
struct Layout {
    Panel panels[4] = {{"gold (log scale)", "#b8860b"},
                       {"foods eaten", "#2e7d32"},
                       {"ants", "#5d4037"},
                       {"world", "#1565c0"}};
    double height = kTop + 4 * kPanelH + 3 * kGap + kBottom;
    double plotW = kW - kLeft - kRight;
    double maxMin = 1.0;
    int topExp = 1, expStep = 1;
    int foodsTop = 1, antsTop = 1, worldTop = 1;

    explicit Layout(const Extent& e) : maxMin(e.minutes) {
        for (int i = 0; i < 4; ++i)
            panels[i].top = kTop + i * (kPanelH + kGap);
        // A tick every `expStep` powers of ten, the top one a tick too.
        const int goldExp = std::max(1, static_cast<int>(std::ceil(std::log10(e.gold))));
        expStep = CountStep(goldExp, kMostGoldTicks);
        topExp = (goldExp + expStep - 1) / expStep * expStep;
    }
    [[nodiscard]] double x(double m) const { return kLeft + m / maxMin * plotW; }
    [[nodiscard]] static double yIn(const Panel& p, double share) {
        return p.top + kPanelH - share * kPanelH;
    }
    [[nodiscard]] double axisY() const { return panels[3].top + kPanelH; }
};

void WriteHeader(std::ostringstream& o, const Layout& l, const std::string& title) {
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kW << "\" height=\"" << l.height
      << "\" viewBox=\"0 0 " << kW << ' ' << l.height
      << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    o << "<rect width=\"100%\" height=\"100%\" fill=\"#fbfaf5\"/>\n";
    o << "<text x=\"" << kW / 2 << "\" y=\"30\" text-anchor=\"middle\" font-size=\"18\">"
      << Escape(title) << "</text>\n";
}

void WriteGridLine(std::ostringstream& o, const Layout& l, const Panel& p, double y,
                   const std::string& label) {
    o << "<line x1=\"" << kLeft << "\" y1=\"" << Num(y) << "\" x2=\"" << kLeft + l.plotW
      << "\" y2=\"" << Num(y) << "\" stroke=\"#e2e2e2\"/>\n";
    o << "<text x=\"" << kLeft - 8 << "\" y=\"" << Num(y + 4) << "\" text-anchor=\"end\" fill=\""
      << p.colour << "\">" << label << "</text>\n";
}

// The grid of a counting panel; returns its axis's top value.
int WriteCountTicks(std::ostringstream& o, const Layout& l, const Panel& p, int top) {
    const int step = CountStep(top);
    const int axisTop = (top + step - 1) / step * step;
    for (int v = 0; v <= axisTop; v += step)
        WriteGridLine(o, l, p, Layout::yIn(p, double(v) / axisTop), std::to_string(v));
    return axisTop;
}

void WriteValueGrid(std::ostringstream& o, Layout& l, const Extent& e) {
    for (int exp = 0; exp <= l.topExp; exp += l.expStep)
        WriteGridLine(o, l, l.panels[0], Layout::yIn(l.panels[0], double(exp) / l.topExp),
                      GoldTick(exp));
    l.foodsTop = WriteCountTicks(o, l, l.panels[1], e.foods);
    l.antsTop = WriteCountTicks(o, l, l.panels[2], e.ants);
    l.worldTop = WriteCountTicks(o, l, l.panels[3], e.world);
}

void WriteTimeAxis(std::ostringstream& o, const Layout& l) {
    const TimeTicks ticks = ChooseTimeTicks(l.maxMin);
    const double axisY = l.axisY();
    for (double m = 0; m <= l.maxMin + 1e-9; m += ticks.step) {
        o << "<line x1=\"" << Num(l.x(m)) << "\" y1=\"" << kTop << "\" x2=\"" << Num(l.x(m))
          << "\" y2=\"" << Num(axisY) << "\" stroke=\"#f0f0f0\"/>\n";
        o << "<text x=\"" << Num(l.x(m)) << "\" y=\"" << Num(axisY + 20)
          << "\" text-anchor=\"middle\">" << (ticks.hours ? Num(m / 60.0, 0) : Num(m, 0))
          << "</text>\n";
    }
    o << "<text x=\"" << kLeft + l.plotW / 2 << "\" y=\"" << Num(l.height - 15)
      << "\" text-anchor=\"middle\">game time (" << (ticks.hours ? "hours" : "minutes")
      << ")</text>\n";
}

// Events: the start of each new world across every panel, purchases and visits below the ants
// panel.
void WriteEvents(std::ostringstream& o, const Layout& l, const std::vector<SimSample>& samples) {
    const double marksY = l.panels[2].top + kPanelH;
    WorldLabels labels;
    for (size_t i = 1; i < samples.size(); ++i) {
        const SimSample& a = samples[i - 1];
        const SimSample& b = samples[i];
        if (b.world != a.world) {
            o << "<line class=\"world\" x1=\"" << Num(l.x(b.minutes)) << "\" y1=\"" << kTop
              << "\" x2=\"" << Num(l.x(b.minutes)) << "\" y2=\"" << Num(l.axisY())
              << "\" stroke=\"#1565c0\" stroke-dasharray=\"4 3\"/>\n";
            if (const int row = labels.RowAt(l.x(b.minutes)); row >= 0) {
                o << "<text x=\"" << Num(l.x(b.minutes) + 3) << "\" y=\""
                  << Num(l.panels[3].top + 12 + 13 * row)
                  << "\" fill=\"#1565c0\" font-size=\"11\">world " << b.world << "</text>\n";
            }
        }
        // Gold paid in the minute, or an upgrade that rose (a free world costs nothing).
        const bool bought = b.goldSpent > 0.0 || b.ants > a.ants || b.speedLevel > a.speedLevel ||
                            b.strength > a.strength;
        if (bought)
            o << PurchaseMark(l.x(b.minutes), marksY) << '\n';
        if (b.antEaterVisits > a.antEaterVisits)
            o << VisitMark(l.x(b.minutes), marksY + 12, b.antsLost > a.antsLost) << '\n';
    }
}

void WritePanelFrames(std::ostringstream& o, const Layout& l) {
    for (const Panel& p : l.panels) {
        o << "<text x=\"" << kLeft << "\" y=\"" << Num(p.top - 8) << "\" fill=\"" << p.colour
          << "\" font-weight=\"bold\">" << p.title << "</text>\n";
        o << "<rect x=\"" << kLeft << "\" y=\"" << p.top << "\" width=\"" << l.plotW
          << "\" height=\"" << kPanelH << "\" fill=\"none\" stroke=\"#555\"/>\n";
    }
}

template <class YOf>
void WritePolyline(std::ostringstream& o, const Layout& l, const std::vector<SimSample>& samples,
                   YOf yOf, const char* colour) {
    o << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
    for (const auto& s : samples)
        o << Num(l.x(s.minutes)) << ',' << Num(yOf(s)) << ' ';
    o << "\"/>\n";
}

void WriteCurves(std::ostringstream& o, const Layout& l, const std::vector<SimSample>& samples) {
    const Panel* p = l.panels;
    WritePolyline(
        o, l, samples,
        [&](const SimSample& s) {
            return Layout::yIn(p[0], std::log10(std::max(1.0, s.gold)) / l.topExp);
        },
        "#daa520");
    WritePolyline(
        o, l, samples,
        [&](const SimSample& s) { return Layout::yIn(p[1], double(s.foodsEaten) / l.foodsTop); },
        "#2e7d32");
    WritePolyline(
        o, l, samples,
        [&](const SimSample& s) { return Layout::yIn(p[2], double(s.ants) / l.antsTop); },
        "#5d4037");
    WritePolyline(
        o, l, samples,
        [&](const SimSample& s) { return Layout::yIn(p[3], double(s.world) / l.worldTop); },
        "#1565c0");
}
}  // namespace

// Four panels one above the other that share the time axis: gold (log scale), foods eaten, ants
// and the world played. Each panel's name stands above it, outside the data; dashed lines mark
// the moments a new world began, small marks below the ants panel the minutes with purchases of
// upgrades and, under them, the ant eater's visits (red where it ate ants). The legend of the
// marks stands between the title and the first panel.
std::string SvgPlot::Render(const std::vector<SimSample>& samples, const std::string& title) {
    const Extent extent = ExtentOf(samples);
    Layout layout(extent);
    std::ostringstream o;
    WriteHeader(o, layout, title);
    WriteValueGrid(o, layout, extent);
    WriteTimeAxis(o, layout);
    WriteEvents(o, layout, samples);
    WriteLegend(o, kW - kRight, kTop - 18);
    WritePanelFrames(o, layout);
    WriteCurves(o, layout, samples);
    o << "</svg>\n";
    return o.str();
}

}  // namespace ac
