// What a run writes: the CSV with one row per game minute and the SVG chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "sim/CsvRecorder.h"
#include "sim/Simulation.h"
#include "sim/SvgPlot.h"

namespace ac {
namespace {

// getline drops the newline and adds no entry for a newline at the very end, so "a\nb\n" gives two
// strings. A blank line in the middle is kept as an empty string, so the size is a true row count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The search resumes one character past the last match, so overlapping matches count too: "aa" is
// found twice in "aaa". Matching is plain text with no knowledge of CSV or XML, so the tests pass
// strings specific enough to hit just what they mean.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class SimOutput : public ::testing::Test {
protected:
    // gtest calls this once before the fixture's first test, so one simulated run serves all its
    // tests. They must treat samples_ as read-only, or the result would depend on the order they
    // run in.
    static void SetUpTestSuite() {
        SimulationOptions o;
        // Hours are the unit here, so 3.0 / 60.0 is three game minutes.
        o.hours = 3.0 / 60.0;
        Simulation sim(o);
        sim.Run();
        // The samples are copied to the heap because sim is a local and dies, with its own list,
        // when this function returns.
        samples_ = new std::vector<SimSample>(sim.samples());
    }
    static void TearDownTestSuite() {
        delete samples_;
        samples_ = nullptr;
    }
    static std::vector<SimSample>* samples_;
};
std::vector<SimSample>* SimOutput::samples_ = nullptr;

TEST_F(SimOutput, CsvHasTheHeaderAndOneRowPerMinuteFromZero) {
    const std::vector<std::string> lines = Lines(CsvRecorder::Format(*samples_));
    // ASSERT rather than EXPECT, because the lines below index lines[0] and lines[1] and would
    // read past the end of a shorter result.
    ASSERT_EQ(lines.size(), 1u + 3u + 1u);  // header, minutes 0 to 3
    EXPECT_EQ(lines[0],
              "minutes,gold,ants,speed_level,strength,foods_eaten,game_level,world,gold_boost_s,"
              "speed_boost_s,taps,offline_gold,ant_eater_visits,ants_lost,traps_used,chest_taps,"
              "gold_earned,gold_spent");
    // A fresh install.
    EXPECT_EQ(lines[1], "0.00,0.00,1,1,1,0,0,0,0.00,0.00,0,0.00,0,0,0,0,0.00,0.00");
    for (size_t i = 1; i < lines.size(); ++i) {
        // The header names 18 columns, so a row has 17 commas; this also holds just because no
        // field contains a comma itself.
        EXPECT_EQ(Count(lines[i], ","), 17u) << lines[i];
        EXPECT_EQ(lines[i].rfind(std::to_string(i - 1) + ".00,", 0), 0u) << lines[i];
    }
    // The greedy player earned and bought within three minutes.
    EXPECT_NE(lines.back(), lines[1]);
}

TEST(SimCsv, NumbersAreFixedPointWithTwoDecimals) {
    SimSample s;
    s.minutes = 61;
    // Seven digits before the point would show up as 1.23457e+06 with a stream's default format,
    // so this value proves that fixed notation is in force.
    s.gold = 1234567.891;
    s.ants = 12;
    s.speedLevel = 3;
    s.strength = 2;
    s.foodsEaten = 4;
    s.gameLevel = 3;
    s.world = 1;
    s.goldBoostSeconds = 12.5;
    s.speedBoostSeconds = 60;
    s.taps = 25;
    // The third decimal decides the rounding: 500.126 goes up to 500.13, while 2500.004 below goes
    // down to 2500.00.
    s.offlineGold = 500.126;
    s.antEaterVisits = 5;
    s.antsLost = 3;
    s.trapsUsed = 2;
    s.chestTaps = 7;
    s.goldEarned = 2500.004;
    // A large amount must be written out in full, with neither an exponent nor digit grouping,
    // which would add commas and break the columns.
    s.goldSpent = 1e12;
    std::ostringstream out;
    CsvRecorder::WriteRow(out, s);
    EXPECT_EQ(out.str(),
              "61.00,1234567.89,12,3,2,4,3,1,12.50,60.00,25,500.13,5,3,2,7,2500.00,"
              "1000000000000.00\n");
}

// Each minute's gold earned less gold spent is what the balance moved by in that minute.
TEST_F(SimOutput, GoldEarnedLessGoldSpentIsTheChangeOfTheBalance) {
    double spent = 0.0;
    // Starting at 1 gives each sample a predecessor to compare with. goldEarned and goldSpent are
    // amounts for the one minute that ends at the sample, not running totals, which is why they
    // are summed here.
    for (size_t i = 1; i < samples_->size(); ++i) {
        const SimSample& a = (*samples_)[i - 1];
        const SimSample& b = (*samples_)[i];
        EXPECT_GE(b.goldEarned, 0.0);
        EXPECT_GE(b.goldSpent, 0.0);
        // The tolerance of 0.01 leaves room for rounding in the stored balance, so an exact
        // comparison would be too strict.
        EXPECT_NEAR(b.gold - a.gold, b.goldEarned - b.goldSpent, 0.01) << b.minutes;
        spent += b.goldSpent;
    }
    EXPECT_GT(spent, 0.0) << "the greedy player buys in its first minutes";
    // The loop skips the first sample, so it is checked here: no minute lies before it, and
    // nothing can have been earned or spent yet.
    EXPECT_EQ(samples_->front().goldEarned + samples_->front().goldSpent, 0.0);
}

TEST_F(SimOutput, SvgIsAChartWithOnePanelPerQuantity) {
    const std::string svg = SvgPlot::Render(*samples_, "greedy, seed 1");
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    // Seven characters are the six of "</svg>" and the final newline.
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_EQ(Count(svg, "<polyline"), 4u);
    for (const char* name : {">ants</text>", ">world</text>"})
        EXPECT_NE(svg.find(name), std::string::npos) << name;
    EXPECT_EQ(Count(svg, "<text"), Count(svg, "</text>"));
    EXPECT_NE(svg.find(">greedy, seed 1</text>"), std::string::npos);
    EXPECT_NE(svg.find("gold (log scale)"), std::string::npos);
    EXPECT_NE(svg.find("foods eaten"), std::string::npos);
    // One point per sample on each curve.
    const size_t first = svg.find("points=\"");
    // The text points=" is eight characters long, so the search for the closing quote starts just
    // after the opening one; starting at first would find the opening quote again.
    const size_t end = svg.find('"', first + 8);
    // A point is written as "x,y", so commas count points: four samples, minutes 0 to 3, need
    // four. The cut stops at the closing quote and so covers the first curve alone.
    EXPECT_EQ(Count(svg.substr(first, end - first), ","), samples_->size());
}

TEST(SimSvg, TicksStayFewAtAnyLengthAndEventsAreMarked) {
    struct Case {
        double minutes;
        const char* unit;
        size_t most;
    } cases[] = {{12.0, "game time (minutes)", 9},
                 {600.0, "game time (hours)", 9},
                 {60.0 * 24 * 5, "game time (hours)", 9}};
    for (const Case& c : cases) {
        // Three samples make two stretches. Marks come from differences between neighbours, so the
        // counters that rise in the middle sample are repeated in the last one; otherwise falling
        // back to the default would be a change of its own.
        std::vector<SimSample> run(3);
        run[1].minutes = c.minutes / 2;
        run[1].ants = 3;   // bought
        run[1].world = 1;  // a new world
        run[2].minutes = c.minutes;
        run[2].ants = 3;
        run[2].world = 1;
        // The visit counter goes from 0 to 2 within one stretch, and that must give a single mark,
        // not two.
        run[2].antEaterVisits = 2;  // two visits in the last stretch, one of them cost ants
        run[2].antsLost = 3;
        const std::string svg = SvgPlot::Render(run, "t");
        EXPECT_NE(svg.find(c.unit), std::string::npos) << c.minutes;
        // Time ticks are the texts on the axis line below the last panel.
        const size_t ticks = Count(svg, "text-anchor=\"middle\">") - 2;  // less title and unit
        // ticks is unsigned, so with fewer than two centred texts the subtraction above would wrap
        // round to a huge number and fail here.
        EXPECT_LE(ticks, c.most) << c.minutes;
        EXPECT_GE(ticks, 2u) << c.minutes;
        // These counts run over the whole picture and are exact, so the legend's sample marks must
        // not carry the same class names.
        EXPECT_EQ(Count(svg, "class=\"world\""), 1u) << "one new world";
        EXPECT_EQ(Count(svg, "class=\"purchase\""), 1u) << "one purchase";
        EXPECT_EQ(Count(svg, "class=\"visit\""), 1u) << "visits in one stretch";
        EXPECT_EQ(Count(svg, "fill=\"#c62828\""), 1u + 1u) << "the visit cost ants, and legend";
        EXPECT_NE(svg.find(">world 1</text>"), std::string::npos);
    }
}

// Gold up to the largest balance keeps a few ticks, and world names never stand on each other,
// even when all worlds come within minutes of a 100-hour run.
TEST(SimSvg, GoldTicksAndWorldNamesStayReadableOnLongRuns) {
    // Minutes 0 to 4 bring worlds 0, 1, 2, 3, 4, and the last sample repeats world 4, so there are
    // four changes. Gold runs 1, 1e7, 1e14 and so on, a range where a tick per power of ten would
    // give far too many labels.
    std::vector<SimSample> run(6);
    for (int i = 0; i < 6; ++i) {
        run[i].minutes = i;
        run[i].world = std::min(i, 4);
        run[i].gold = std::pow(10.0, 7 * i);
    }
    // Stretching the end to 6000 minutes, 100 hours, squeezes the four world changes into the
    // first thousandth of the axis, where their names would overlap.
    run.back().minutes = 6000;
    // This is just under the largest finite float, about 3.4028e38.
    run.back().gold = 3.4e38;
    const std::string svg = SvgPlot::Render(run, "t");
    // Gold ticks are right-aligned in the gold colour.
    const size_t goldTicks = Count(svg, "text-anchor=\"end\" fill=\"#b8860b\"");
    EXPECT_GE(goldTicks, 3u);
    EXPECT_LE(goldTicks, 9u);
    std::vector<std::pair<double, double>> names;  // x, y
    for (size_t at = svg.find(">world "); at != std::string::npos;
         at = svg.find(">world ", at + 1)) {
        // Searching backwards from the label finds the opening tag it belongs to. The pattern is
        // nine characters long, so open + 9 is the first digit of x, and stod stops by itself at
        // the closing quote.
        const size_t open = svg.rfind("<text x=\"", at);
        const double x = std::stod(svg.substr(open + 9));
        const double y = std::stod(svg.substr(svg.find("y=\"", open) + 3));
        names.emplace_back(x, y);
    }
    // One name is enough, since names without room may be left out; the world lines themselves are
    // all required below.
    EXPECT_GE(names.size(), 1u);
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = i + 1; j < names.size(); ++j) {
            // Names at different heights may share an x, so just those on the same row are
            // compared. Exact equality works because both values are parsed from printed text.
            if (names[i].second == names[j].second) {
                EXPECT_GE(std::abs(names[i].first - names[j].first), 48.0) << i << " " << j;
            }
        }
    }
    EXPECT_EQ(Count(svg, "class=\"world\""), 4u) << "every new world keeps its line";
}

// Gold paid in a minute marks a purchase even when no level rose (an eaten ant bought again).
TEST(SimSvg, APaymentIsAPurchaseMark) {
    std::vector<SimSample> run(2);
    run[1].minutes = 1.0;
    run[1].goldSpent = 40.0;
    EXPECT_EQ(Count(SvgPlot::Render(run, "t"), "class=\"purchase\""), 1u);
    // The same two samples without the payment serve as the control: the mark must come from
    // goldSpent, not from the passing minute.
    run[1].goldSpent = 0.0;
    EXPECT_EQ(Count(SvgPlot::Render(run, "t"), "class=\"purchase\""), 0u);
}

// The legend names every kind of mark and stands above the first panel, clear of the data.
TEST(SimSvg, TheLegendStandsOutsideThePanels) {
    const std::string svg = SvgPlot::Render({SimSample{}, SimSample{}}, "t");
    const size_t begin = svg.find("<g class=\"legend\"");
    ASSERT_NE(begin, std::string::npos);
    // The cut ends at the first closing </g>, so a group nested in the legend would shorten the
    // text examined.
    const std::string legend = svg.substr(begin, svg.find("</g>", begin) - begin);
    for (const char* name : {">new world<", ">purchase<", ">ant eater visit<"})
        EXPECT_NE(legend.find(name), std::string::npos) << name;
    // The first panel's frame: the first unfilled rectangle.
    const size_t frame = svg.rfind("<rect", svg.find("fill=\"none\" stroke=\"#555\""));
    // The leading space makes this match an attribute named exactly y, and the four characters are
    // skipped to reach its number.
    const size_t yAt = svg.find(" y=\"", frame) + 4;
    const double panelTop = std::stod(svg.substr(yAt));
    size_t marks = 0;
    // This stops at each letter y in the legend and keeps those that begin y=", y1=" or y2="; the
    // y in a word such as "style" is passed over.
    for (size_t at = legend.find("y"); at != std::string::npos; at = legend.find("y", at + 1)) {
        if (legend.compare(at, 3, "y=\"") != 0 && legend.compare(at, 4, "y1=\"") != 0 &&
            legend.compare(at, 4, "y2=\"") != 0)
            continue;
        const double y = std::stod(legend.substr(legend.find('"', at) + 1));
        EXPECT_LT(y, panelTop) << legend;
        ++marks;
    }
    // Without a minimum the loop would pass on a legend where it found no coordinate at all.
    EXPECT_GE(marks, 4u);
    // Paths' points too: "M x,y".
    for (size_t at = legend.find(" d=\"M"); at != std::string::npos;
         at = legend.find(" d=\"M", at + 1)) {
        // In "M x,y" the number after the first comma is the y of the path's starting point.
        const double y = std::stod(legend.substr(legend.find(',', at) + 1));
        // Just the starting point is read, so 8 units are added as room for the part of the shape
        // drawn below it.
        EXPECT_LT(y + 8, panelTop) << legend;
    }
}

TEST(SimSvg, TitleIsEscaped) {
    const std::string svg = SvgPlot::Render({SimSample{}}, "save in /tmp/<a&b> \"x\"");
    // Each special character must be escaped exactly once. Replacing & after < would turn "&lt;"
    // into "&amp;lt;" and fail here.
    EXPECT_NE(svg.find("save in /tmp/&lt;a&amp;b&gt; &quot;x&quot;</text>"), std::string::npos);
    EXPECT_EQ(svg.find("<a&b>"), std::string::npos);
}

TEST(SimSvg, EmptyOrFlatRunsStillDrawAFiniteChart) {
    // An empty run has no first or last sample to take a range from, and two equal samples span
    // zero time and zero height, so scaling by the range would divide by zero.
    for (const std::vector<SimSample>& samples :
         {std::vector<SimSample>{}, std::vector<SimSample>{SimSample{}, SimSample{}}}) {
        const std::string svg = SvgPlot::Render(samples, "flat");
        EXPECT_EQ(Count(svg, "<polyline"), 4u);
        for (const char* name : {">ants</text>", ">world</text>"})
            EXPECT_NE(svg.find(name), std::string::npos) << name;
        // A stream prints the results of 0/0 and 1/0 as "nan" and "inf", which no SVG coordinate
        // may be. The title "flat" contains neither word.
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_EQ(svg.find("inf"), std::string::npos);
    }
}

}  // namespace
}  // namespace ac
