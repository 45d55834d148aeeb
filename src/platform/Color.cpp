/*
 * Turns hex colour text into a Color by reading up to eight digits, then choosing the layout from
 * the text's length.
 */
#include "platform/Color.h"

namespace ac {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view v) {
    if (v.empty() || v.front() != '#')
        return std::nullopt;
    v.remove_prefix(1);
    int digits[8];
    // The bound keeps writes inside digits; longer text is refused by the length checks below.
    for (size_t i = 0; i < v.size() && i < 8; ++i) {
        digits[i] = HexDigit(v[i]);
        if (digits[i] < 0)
            return std::nullopt;
    }
    // Alpha stays 255 when the text gives only three components.
    int rgba[4] = {0, 0, 0, 255};
    if (v.size() == 3 || v.size() == 4) {
        // Doubles the digit: 8 gives 8 * 17 = 136, which is 0x88, and f gives 255.
        for (size_t i = 0; i < v.size(); ++i)
            rgba[i] = digits[i] * 17;
    } else if (v.size() == 6 || v.size() == 8) {
        for (size_t i = 0; i < v.size() / 2; ++i)
            rgba[i] = digits[2 * i] * 16 + digits[2 * i + 1];
    } else {
        return std::nullopt;
    }
    return Color::FromBytes(rgba[0], rgba[1], rgba[2], rgba[3]);
}

}  // namespace ac
