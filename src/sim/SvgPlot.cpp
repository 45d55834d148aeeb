#include "sim/SvgPlot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace ac {

namespace {
constexpr double kW = 960, kH = 540, kLeft = 90, kRight = 80, kTop = 60, kBottom = 60;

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
}  // namespace

std::string SvgPlot::Render(const std::vector<SimSample>& samples, const std::string& title) {
    double maxMin = 1.0;
    double maxGold = 10.0;
    int maxFoods = 1;
    for (const auto& s : samples) {
        maxMin = std::max(maxMin, s.minutes);
        maxGold = std::max(maxGold, s.gold);
        maxFoods = std::max(maxFoods, s.foodsEaten);
    }
    int topExp = static_cast<int>(std::ceil(std::log10(maxGold)));
    double plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
    auto x = [&](double m) { return kLeft + m / maxMin * plotW; };
    auto yGold = [&](double g) {
        double lg = std::log10(std::max(1.0, g));
        return kTop + plotH - lg / topExp * plotH;
    };
    auto yFood = [&](double f) { return kTop + plotH - f / maxFoods * plotH; };

    std::ostringstream o;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kW << "\" height=\"" << kH
      << "\" viewBox=\"0 0 " << kW << ' ' << kH
      << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    o << "<rect width=\"100%\" height=\"100%\" fill=\"#fbfaf5\"/>\n";
    o << "<text x=\"" << kW / 2 << "\" y=\"30\" text-anchor=\"middle\" font-size=\"18\">"
      << Escape(title) << "</text>\n";
    // Grid and gold ticks.
    for (int e = 0; e <= topExp; ++e) {
        double y = kTop + plotH - double(e) / topExp * plotH;
        o << "<line x1=\"" << kLeft << "\" y1=\"" << Num(y) << "\" x2=\"" << kLeft + plotW
          << "\" y2=\"" << Num(y) << "\" stroke=\"#ddd\"/>\n";
        o << "<text x=\"" << kLeft - 8 << "\" y=\"" << Num(y + 4)
          << "\" text-anchor=\"end\" fill=\"#b8860b\">" << GoldTick(e) << "</text>\n";
    }
    // Food ticks on the right.
    int foodStep = std::max(1, maxFoods / 5);
    for (int f = 0; f <= maxFoods; f += foodStep) {
        o << "<text x=\"" << kLeft + plotW + 8 << "\" y=\"" << Num(yFood(f) + 4)
          << "\" fill=\"#2e7d32\">" << f << "</text>\n";
    }
    // Time ticks.
    double timeStep = maxMin > 120 ? 30 : (maxMin > 30 ? 10 : 5);
    for (double m = 0; m <= maxMin + 1e-9; m += timeStep) {
        o << "<text x=\"" << Num(x(m)) << "\" y=\"" << kTop + plotH + 20
          << "\" text-anchor=\"middle\">" << Num(m, 0) << "</text>\n";
    }
    o << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kH - 15
      << "\" text-anchor=\"middle\">game time (minutes)</text>\n";
    o << "<text transform=\"translate(22," << kTop + plotH / 2
      << ") rotate(-90)\" text-anchor=\"middle\" fill=\"#b8860b\">gold (log scale)</text>\n";
    o << "<text transform=\"translate(" << kW - 20 << ',' << kTop + plotH / 2
      << ") rotate(90)\" text-anchor=\"middle\" fill=\"#2e7d32\">foods eaten</text>\n";
    o << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotW << "\" height=\""
      << plotH << "\" fill=\"none\" stroke=\"#555\"/>\n";
    auto polyline = [&](auto yOf, const char* colour) {
        o << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
        for (const auto& s : samples)
            o << Num(x(s.minutes)) << ',' << Num(yOf(s)) << ' ';
        o << "\"/>\n";
    };
    polyline([&](const SimSample& s) { return yGold(s.gold); }, "#daa520");
    polyline([&](const SimSample& s) { return yFood(s.foodsEaten); }, "#2e7d32");
    // Legend.
    o << "<rect x=\"" << kLeft + 10 << "\" y=\"" << kTop + 10
      << "\" width=\"150\" height=\"46\" fill=\"white\" stroke=\"#aaa\"/>\n";
    o << "<line x1=\"" << kLeft + 20 << "\" y1=\"" << kTop + 25 << "\" x2=\"" << kLeft + 45
      << "\" y2=\"" << kTop + 25 << "\" stroke=\"#daa520\" stroke-width=\"2\"/><text x=\""
      << kLeft + 52 << "\" y=\"" << kTop + 29 << "\">gold</text>\n";
    o << "<line x1=\"" << kLeft + 20 << "\" y1=\"" << kTop + 45 << "\" x2=\"" << kLeft + 45
      << "\" y2=\"" << kTop + 45 << "\" stroke=\"#2e7d32\" stroke-width=\"2\"/><text x=\""
      << kLeft + 52 << "\" y=\"" << kTop + 49 << "\">foods eaten</text>\n";
    o << "</svg>\n";
    return o.str();
}

}  // namespace ac
