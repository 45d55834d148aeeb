/*
 * Checks the text and number conversions of Converter with tables of inputs and exact expected
 * results. Amounts get a suffix first and are then rounded on their exact binary value,
 * independently of the process locale; other tables cover colours, names, times and rounding to a
 * decimal place. The tests need no engine, and the one that changes the global locale puts it back
 * before it checks anything. In the table loops a trace names the failing case.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "economy/Converter.h"

namespace ac {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

TEST(ConverterNumberText, AmountsAsTheyShow) {
    struct Case {
        double number;
        const char* text;
    };
    // Negative amounts count as below 1000 whatever their size, so they get no suffix. 999'999 is
    // divided to 999.999 and keeps its K even though rounding turns it into 1000.00. Past the
    // table, 1e150 is still divided by 10^141, the value of the last suffix, which leaves
    // 1000000000.00.
    const Case cases[] = {
        // Below 1000: a whole number, format ignored, halves away from zero.
        {0, "0"},
        {999, "999"},
        {999.4, "999"},
        {999.5, "1000"},
        {999.7, "1000"},
        {12.25, "12"},
        {2.5, "3"},
        {0.5, "1"},
        {-0.0, "0"},
        {-0.4, "0"},
        {-0.5, "-1"},
        {-5000, "-5000"},
        {-1234.5, "-1235"},
        {-1e7, "-10000000"},
        // Suffixes.
        {1000, "1.00K"},
        {1500, "1.50K"},
        {1'000'000, "1.00M"},
        {1'234'567, "1.23M"},
        {5'000'000'000, "5.00B"},
        {1e12, "1.00T"},
        {1e15, "1.00aa"},
        {1e18, "1.00ab"},
        {1e93, "1.00ba"},
        // Rounding after the suffix is chosen.
        {999'999, "1000.00K"},
        {999'994, "999.99K"},
        // Halves on the exact binary value: 1.125 is exact, 1.005 is just below its half.
        {1125, "1.13K"},
        {1005, "1.00K"},
        {1235, "1.24K"},
        // The largest amounts the game can produce: three times the largest float.
        {3.0 * FLT_MAX, "1.02ai"},
        // Past the table the last suffix stays and the number grows.
        {1e150, "1000000000.00bq"},
        // Non-finite values have no magnitude.
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {Inf, "Infinity"},
        {-Inf, "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Converter::NumberTextFormatter(c.number, "F2"), c.text);
    }
}

TEST(ConverterNumberText, EverySuffixInOrder) {
    std::vector<std::string> expected = {"", "K", "M", "B", "T"};
    for (char second = 'a'; second <= 'z'; ++second) {
        expected.push_back(std::string("a") + second);
    }
    for (char second = 'a'; second <= 'q'; ++second) {
        expected.push_back(std::string("b") + second);
    }
    // There are 5 + 26 + 17 = 48 suffixes. The test stops here if the count differs, because the
    // loop below uses this size to index the real table.
    ASSERT_EQ(expected.size(), Converter::SuffixCount);
    // Starts at 1 because an amount without a suffix is shown as a whole number: 1.5 would read
    // "2", not "1.50".
    for (std::size_t n = 1; n < expected.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Converter::Suffixes()[n], expected[n]);
        // The factor 1.5 keeps the value well away from a suffix boundary. With a factor of 1, a
        // slightly low power of ten could fall under the previous suffix.
        const double value = 1.5 * std::pow(10.0, 3.0 * static_cast<double>(n));
        EXPECT_EQ(Converter::NumberTextFormatter(value, "F2"), "1.50" + expected[n]);
    }
}

TEST(ConverterNumberText, FormatSetsTheDecimals) {
    struct Case {
        const char* format;
        double number;
        const char* text;
    };
    // The decimals apply after the division: 1500 becomes 1.5 and rounds to 2K with F0, and 1250
    // becomes 1.25 and rounds to 1.3K with F1. F10 is honoured, while F100 falls back to two
    // decimals like the unknown formats.
    const Case cases[] = {
        {"F0", 1500, "2K"},
        {"F1", 1250, "1.3K"},
        {"F3", 1'234'567, "1.235M"},
        {"f2", 1500, "1.50K"},
        {"F", 1500, "1.50K"},
        {"F10", 1500, "1.5000000000K"},
        {"F0", 12.25, "12"},
        {"F3", 12.25, "12"},  // below 1000 the format is not used
        // Unknown formats read as two decimals.
        {"N2", 1500, "1.50K"},
        {"", 1500, "1.50K"},
        {"Fx", 1500, "1.50K"},
        {"F-1", 1500, "1.50K"},
        {"F100", 1500, "1.50K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Converter::NumberTextFormatter(c.number, c.format), c.text);
    }
}

TEST(ConverterFixed, RoundsHalvesAwayFromZeroOnTheExactValue) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Only a value that is exactly half in binary is a true tie. Others go to whichever side the
    // stored double lies on, which is why 2.675 gives 2.67 while 0.45 gives 0.5. For large values
    // the digits of the stored double are printed in full, so 1e23 does not come out as a 1
    // followed by zeros.
    const Case cases[] = {
        {0.125, 2, "0.13"},  // exact half
        {-0.125, 2, "-0.13"},
        {1.005, 2, "1.00"},  // really 1.00499999999999989...
        {2.675, 2, "2.67"},  // really 2.67499999999999982...
        {9.995, 2, "9.99"},  // really 9.99499999999999921...
        {9.9951, 2, "10.00"},
        {99.5, 0, "100"},
        {0.3, 20, "0.29999999999999998890"},
        {1e22, 0, "10000000000000000000000"},
        {1e23, 0, "99999999999999991611392"},
        {1e-320, 2, "0.00"},  // a subnormal
        {-1e-320, 2, "0.00"},
        {5e-324, 0, "0"},
        // Amounts with up to four decimals and below 10^14, on both sides of that edge.
        {8.125, 2, "8.13"},  // exact half
        {-2.5, 0, "-3"},
        {0.45, 1, "0.5"},        // really 0.450000000000000011...
        {0.00005, 4, "0.0001"},  // really 0.0000500000000000000023...
        {-0.004, 2, "0.00"},     // no sign on a zero
        {1234.5678, 4, "1234.5678"},
        {123456789.125, 2, "123456789.13"},
        {99999999999999.98, 2, "99999999999999.98"},  // really ...984375
        {1e14, 2, "100000000000000.00"},
        {0.00005, 5, "0.00005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Converter::FormatFixed(c.value, c.decimals), c.text);
    }
    const std::string largest = Converter::FormatFixed(DBL_MAX, 2);
    // The largest double has 309 digits before the point, followed by the point and two decimals.
    EXPECT_EQ(largest.size(), 309u + 3u);
    EXPECT_EQ(largest.substr(0, 17), "17976931348623157");
    EXPECT_EQ(largest.substr(309), ".00");
}

// A locale that writes a decimal comma and groups thousands.
struct GermanPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The escape is a character with the value 3, meaning groups of three digits; the character
    // '3' would mean a group of 51.
    std::string do_grouping() const override { return "\3"; }
};

TEST(ConverterNumberText, IgnoresTheProcessLocale) {
    // The new locale takes ownership of the facet, so it is not deleted here. The call returns the
    // locale that was global before.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new GermanPunct));
    const std::string text = Converter::NumberTextFormatter(1'234'567, "F2");
    const std::string whole = Converter::NumberTextFormatter(-987.6, "F2");
    // Restored before the checks, so neither their messages nor later tests run under the changed
    // locale.
    std::locale::global(previous);
    EXPECT_EQ(text, "1.23M");
    EXPECT_EQ(whole, "-988");
}

TEST(ConverterHexToColor, ParsesBytesAndOptionalAlpha) {
    struct Case {
        const char* hex;
        int r, g, b, a;
    };
    // Each pair of digits is one byte: 5C is 5 * 16 + 12 = 92, and 80 is 128. Alpha is 255 unless
    // a full fourth pair follows.
    const Case cases[] = {
        {"5C432A", 92, 67, 42, 255},     {"#5C432A", 92, 67, 42, 255},
        {"0x5C432A", 92, 67, 42, 255},   {"5c432a", 92, 67, 42, 255},
        {"5C432A80", 92, 67, 42, 128},   {"#5C432A80", 92, 67, 42, 128},
        {"0x5C432A80", 92, 67, 42, 128}, {"5C432A8", 92, 67, 42, 255},  // 7 digits: no alpha
        {"FFFFFF00", 255, 255, 255, 0},  {"000000", 0, 0, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const Color color = Converter::HexToColor(c.hex);
        EXPECT_FLOAT_EQ(color.r, c.r / 255.f);
        EXPECT_FLOAT_EQ(color.g, c.g / 255.f);
        EXPECT_FLOAT_EQ(color.b, c.b / 255.f);
        EXPECT_FLOAT_EQ(color.a, c.a / 255.f);
    }
}

TEST(ConverterHexToColor, TextWithoutAColourGivesWhite) {
    // A wrong digit in the alpha pair spoils the whole colour, unlike a lone seventh digit, which
    // is ignored. "-12345" has six characters, but a sign is not accepted as a digit.
    for (const char* hex : {"", "#", "0x", "12345", "GG0000", "5C43ZZ", "5C432AZZ", "-12345"}) {
        SCOPED_TRACE(hex);
        EXPECT_EQ(Converter::HexToColor(hex), Color::white());
    }
}

TEST(ConverterText, FirstCharToUpperAndSplit) {
    struct Case {
        const char* input;
        const char* upper;
        const char* split;
    };
    // Splitting writes a space after every piece, the last one included, and empty pieces count
    // too. "_tail_" has the pieces "", "tail" and "", which gives " Tail" and two spaces, and the
    // empty text is one empty piece, hence " ".
    const Case cases[] = {
        {"hELLO", "Hello", "Hello "},
        {"gold_boost", "Gold_boost", "Gold Boost "},
        {"SPEED_BOOST_X2", "Speed_boost_x2", "Speed Boost X2 "},
        {"a__b", "A__b", "A  B "},  // an empty piece stays empty
        {"_tail_", "_tail_", " Tail  "},
        {"1abc", "1abc", "1abc "},
        {"", "", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Converter::FirstCharToUpper(c.input), c.upper);
        EXPECT_EQ(Converter::SplitStringByChar(c.input, '_'), c.split);
    }
}

TEST(ConverterText, SecondToFormattedDate) {
    struct Case {
        int seconds;
        const char* minutes;
        const char* withHours;
    };
    // 3725 s is 62 * 60 + 5, or 1 h 2 min 5 s. The sign is written once in front and the fields
    // are taken from the magnitude. For INT_MIN that is 2147483648, one more than an int can hold,
    // so a plain negation would overflow.
    const Case cases[] = {
        {75, "1:15", "00:01:15"},
        {0, "0:00", "00:00:00"},
        {59, "0:59", "00:00:59"},
        {600, "10:00", "00:10:00"},
        {3725, "62:05", "01:02:05"},  // the leading field holds all the time above it
        {90000, "1500:00", "25:00:00"},
        {-75, "-1:15", "-00:01:15"},
        {INT_MIN, "-35791394:08", "-596523:14:08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Converter::SecondToFormattedDate(c.seconds, false), c.minutes);
        EXPECT_EQ(Converter::SecondToFormattedDate(c.seconds, true), c.withHours);
    }
}

TEST(ConverterRound, FloorAndCeilingAtDecimals) {
    struct Case {
        float number;
        bool isFloor;
        int afterDot;
        float result;
    };
    // Floor and ceiling follow the number line, not the distance from zero, so the floor of -1.234
    // is -1.24. A negative place rounds left of the point: with -2, 1234.5 becomes 12.345, then
    // 12, then 1200. Scaling 3e38 by 100 would exceed the largest float, so it comes back
    // unchanged.
    const Case cases[] = {
        {1.234f, true, 2, 1.23f},
        {1.231f, false, 2, 1.24f},
        {-1.234f, true, 2, -1.24f},
        {-1.234f, false, 2, -1.23f},
        {2.5f, true, 0, 2.f},
        {2.5f, false, 0, 3.f},
        {7.f, false, 1, 7.f},
        {1234.5f, true, -2, 1200.f},
        {1234.5f, false, -2, 1300.f},
        // Scaling would overflow: a float that large has no decimals to round.
        {3e38f, false, 2, 3e38f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Compared within a few float steps, because results such as 1.23 have no exact binary
        // form.
        EXPECT_FLOAT_EQ(Converter::RoundNumber(c.number, c.isFloor, c.afterDot), c.result);
    }
}

}  // namespace
}  // namespace ac
