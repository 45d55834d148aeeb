#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/Color.h"

namespace ac {

// Turns numbers and texts into what the screen shows. Every conversion is culture-fixed: "." as
// the decimal point, "-" as the minus sign, no digit grouping, whatever the process locale is.
class Converter {
public:
    Converter() = delete;

    // Magnitude suffixes; entry n stands for 10^(3n).
    static constexpr std::size_t SuffixCount = 48;
    static const std::array<std::string_view, SuffixCount>& Suffixes();

    // An amount in short form: below 1000 as a whole number ("F0"), otherwise divided by 1000
    // until below 1000 and written with `format` followed by its suffix (1.23K, 4.50aa). Only
    // fixed-point formats are known: "F" (two decimals) or "F0" to "F99"; anything else is read
    // as "F2". Halves round away from zero on the exact value of the double.
    static std::string NumberTextFormatter(double number, std::string_view format);

    // "RRGGBB" or "RRGGBBAA", with any "0x" and "#" removed first. A text that holds no colour
    // gives opaque white, the colour that leaves what it tints unchanged.
    static Color HexToColor(std::string_view hex);

    // First character upper case, the rest lower case (ASCII letters; other bytes stay as they
    // are). An empty text stays empty.
    static std::string FirstCharToUpper(std::string_view input);

    // Each piece between the `c`s through FirstCharToUpper, each followed by one blank.
    static std::string SplitStringByChar(std::string_view input, char c);

    // A duration as "hh:mm:ss" (withHour) or "m:ss"; the leading field holds all the whole hours
    // (respectively minutes), so long durations do not wrap. A negative duration gets a "-".
    static std::string SecondToFormattedDate(int time, bool withHour);

    // Rounds down (isFloor) or up to `afterDot` decimals in single precision. When the scaled
    // value does not fit in a float the number is returned as it is.
    static float RoundNumber(float number, bool isFloor, int afterDot);

    // Fixed-point text with `decimals` digits after the point, halves away from zero on the exact
    // binary value ("NaN", "Infinity" and "-Infinity" for the non-finite values).
    static std::string FormatFixed(double value, int decimals);
};

}  // namespace ac
