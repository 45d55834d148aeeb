#include "economy/Converter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ac {

namespace {

constexpr std::array<std::string_view, Converter::SuffixCount> SuffixTable = {
    "",   "K",  "M",  "B",  "T",  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak",
    "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay", "az", "ba",
    "bb", "bc", "bd", "be", "bf", "bg", "bh", "bi", "bj", "bk", "bl", "bm", "bn", "bo", "bp", "bq"};

constexpr int DefaultDecimals = 2;
constexpr int MaxDecimals = 99;

// "F", "f", or either followed by one or two digits; anything else falls back to two decimals.
int DecimalsOf(std::string_view format) {
    if (format.empty() || (format[0] != 'F' && format[0] != 'f')) {
        return DefaultDecimals;
    }
    const std::string_view digits = format.substr(1);
    if (digits.empty()) {
        return DefaultDecimals;
    }
    int decimals = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), decimals);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || decimals < 0 ||
        decimals > MaxDecimals) {
        return DefaultDecimals;
    }
    return decimals;
}

// A double is an integer times 2^e with e >= -1074, so its exact decimal expansion has no more
// fractional digits than it has fractional bits.
int ExactFractionDigits(double value) {
    int exponent = 0;
    std::frexp(value, &exponent);
    return std::clamp(53 - exponent, 0, 1074);
}

constexpr bool IsAsciiUpper(char ch) {
    return ch >= 'A' && ch <= 'Z';
}
constexpr bool IsAsciiLower(char ch) {
    return ch >= 'a' && ch <= 'z';
}
constexpr char ToAsciiUpper(char ch) {
    return IsAsciiLower(ch) ? static_cast<char>(ch - 32) : ch;
}
constexpr char ToAsciiLower(char ch) {
    return IsAsciiUpper(ch) ? static_cast<char>(ch + 32) : ch;
}

// Removes every occurrence of `what` in one left-to-right pass, as a plain text replace does.
std::string RemoveAll(std::string_view text, std::string_view what) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i, what.size()) == what) {
            i += what.size();
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

void AppendNumber(std::string& out, std::int64_t value, int minWidth) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    for (int n = static_cast<int>(end - buf); n < minWidth; ++n) {
        out.push_back('0');
    }
    out.append(buf, end);
}

// The common case of FormatFixed (a few decimals of an amount below 10^14, as every gold label
// shows) without writing the exact expansion: in a significand of at least 64 bits the value
// times 10^decimals is exact (53 bits times 5^4 < 2^10), so its whole part and the remainder that
// decides the rounding are exact too, and the result is the same text. False where that does
// not hold; the caller then writes the expansion.
bool FormatFixedShort(double value, int decimals, std::string& out) {
    constexpr int kMaxShortDecimals = 4;
    constexpr double kShortLimit = 1e14;
    constexpr std::uint64_t kPow10[kMaxShortDecimals + 1] = {1, 10, 100, 1000, 10000};
    if constexpr (std::numeric_limits<long double>::digits < 64) {
        return false;
    }
    const double magnitude = std::fabs(value);
    if (decimals > kMaxShortDecimals || !(magnitude < kShortLimit)) {
        return false;
    }
    const auto pow10 = kPow10[decimals];
    const long double scaled =
        static_cast<long double>(magnitude) * static_cast<long double>(pow10);
    const long double whole = std::floor(scaled);
    // Halves round away from zero, as the expansion's first dropped digit of 5 or more does.
    const std::uint64_t digits =
        static_cast<std::uint64_t>(whole) + (scaled - whole >= 0.5L ? 1u : 0u);
    if (std::signbit(value) && digits != 0) {
        out.push_back('-');
    }
    AppendNumber(out, static_cast<std::int64_t>(digits / pow10), 1);
    if (decimals > 0) {
        out.push_back('.');
        AppendNumber(out, static_cast<std::int64_t>(digits % pow10), decimals);
    }
    return true;
}

}  // namespace

const std::array<std::string_view, Converter::SuffixCount>& Converter::Suffixes() {
    return SuffixTable;
}

std::string Converter::FormatFixed(double value, int decimals) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    decimals = std::clamp(decimals, 0, MaxDecimals);
    if (std::string out; FormatFixedShort(value, decimals, out)) {
        return out;
    }

    // Write the exact expansion (at least one digit more than is kept), then round it by hand:
    // to_chars alone would round halves to even.
    const int precision = std::max(decimals + 1, ExactFractionDigits(value));
    char buf[1 + 309 + 1 + 1075 + 8];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, precision);
    if (ec != std::errc()) {
        return "NaN";
    }
    const std::string_view exact(buf, static_cast<std::size_t>(end - buf));
    const std::size_t point = exact.find('.');

    std::string digits(exact.substr(0, point));
    digits.append(exact.substr(point + 1, static_cast<std::size_t>(decimals)));
    if (exact[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') {
            digits[--i] = '0';
        }
        if (i == 0) {
            digits.insert(digits.begin(), '1');
        } else {
            ++digits[i - 1];
        }
    }

    const bool isZero = digits.find_first_not_of('0') == std::string::npos;
    std::string out;
    out.reserve(digits.size() + 2);
    if (std::signbit(value) && !isZero) {
        out.push_back('-');
    }
    const std::size_t intDigits = digits.size() - static_cast<std::size_t>(decimals);
    out.append(digits, 0, intDigits);
    if (decimals > 0) {
        out.push_back('.');
        out.append(digits, intDigits, std::string::npos);
    }
    return out;
}

std::string Converter::NumberTextFormatter(double number, std::string_view format) {
    // Below 1000 (zero and negatives included) the amount is a whole number; NaN and infinity
    // have no magnitude to reduce.
    if (!(number >= 1000) || std::isinf(number)) {
        return FormatFixed(number, 0);
    }
    // Repeated division, not a logarithm: the suffix is chosen before rounding, so 999 999 shows
    // as 1000.00K. Past the last suffix the number simply grows.
    std::size_t i = 0;
    while (number >= 1000 && i + 1 < SuffixCount) {
        number /= 1000;
        ++i;
    }
    std::string out = FormatFixed(number, DecimalsOf(format));
    out.append(SuffixTable[i]);
    return out;
}

Color Converter::HexToColor(std::string_view hex) {
    // The designer's forms ("5C432A", "#5C432A80", "0x5C432A") read by the one colour parser:
    // the first six digits, and an alpha only when there are exactly eight.
    std::string text = "#" + RemoveAll(RemoveAll(hex, "0x"), "#");
    if (text.size() < 7) {
        return Color::white();
    }
    text.resize(text.size() == 9 ? 9 : 7);
    return Color::FromHex(text).value_or(Color::white());
}

std::string Converter::FirstCharToUpper(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        out.push_back(i == 0 ? ToAsciiUpper(input[i]) : ToAsciiLower(input[i]));
    }
    return out;
}

std::string Converter::SplitStringByChar(std::string_view input, char c) {
    std::string out;
    out.reserve(input.size() + 8);
    std::size_t start = 0;
    while (true) {
        const std::size_t at = input.find(c, start);
        const std::size_t len = at == std::string_view::npos ? std::string_view::npos : at - start;
        out.append(FirstCharToUpper(input.substr(start, len)));
        out.push_back(' ');
        if (at == std::string_view::npos) {
            break;
        }
        start = at + 1;
    }
    return out;
}

std::string Converter::SecondToFormattedDate(int time, bool withHour) {
    std::int64_t seconds = time;
    std::string out;
    if (seconds < 0) {
        out.push_back('-');
        seconds = -seconds;
    }
    if (withHour) {
        AppendNumber(out, seconds / 3600, 2);
        out.push_back(':');
        AppendNumber(out, seconds / 60 % 60, 2);
    } else {
        AppendNumber(out, seconds / 60, 1);
    }
    out.push_back(':');
    AppendNumber(out, seconds % 60, 2);
    return out;
}

float Converter::RoundNumber(float number, bool isFloor, int afterDot) {
    const auto p = static_cast<float>(std::pow(10.0, afterDot));
    const float scaled = number * p;
    if (!std::isfinite(scaled) || p == 0.f) {
        return number;
    }
    return (isFloor ? std::floor(scaled) : std::ceil(scaled)) / p;
}

}  // namespace ac
