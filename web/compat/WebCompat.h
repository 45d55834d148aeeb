// Forced into every file of the web build only (never the desktop one): what Debian's
// emscripten lacks and the game's code uses.
//  - libc++ 13 has no floating-point overloads of std::to_chars and std::from_chars; these give
//    the same results through the C library, which formats exactly.
//  - Nor std::bit_cast (libc++ 14); clang's builtin does the same.
//  - Its C library has no renameat2: it fails as on a file system that cannot rename
//    exclusively, and the caller takes its fallback.
#pragma once

#include <charconv>

#if defined(__EMSCRIPTEN__) && !defined(RENAME_NOREPLACE)
#include <cerrno>
#define RENAME_NOREPLACE 1
inline int renameat2(int, const char*, int, const char*, unsigned int) {
    errno = ENOSYS;
    return -1;
}
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace ac_compat {

inline to_chars_result Written(char* first, char* last, int n) {
    if (n < 0 || n >= last - first)
        return {last, errc::value_too_large};
    return {first + n, errc{}};
}

// The shortest text that reads back as the same value, as std::to_chars(first, last, value).
template <class F>
to_chars_result Shortest(char* first, char* last, F value) {
    char buf[64];
    int n = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        n = snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        if (static_cast<F>(strtod(buf, nullptr)) == value)
            break;
    }
    if (n >= last - first)
        return {last, errc::value_too_large};
    memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc{}};
}

template <class F>
to_chars_result Formatted(char* first, char* last, F value, chars_format fmt, int precision) {
    const char* pattern = fmt == chars_format::fixed        ? "%.*f"
                          : fmt == chars_format::scientific ? "%.*e"
                          : fmt == chars_format::hex        ? "%.*a"
                                                            : "%.*g";
    // snprintf writes a terminating zero that to_chars does not: format into room for it.
    const size_t room = static_cast<size_t>(last - first);
    const int need = snprintf(nullptr, 0, pattern, precision, static_cast<double>(value));
    if (need < 0 || static_cast<size_t>(need) > room)
        return {last, errc::value_too_large};
    std::string text(static_cast<size_t>(need) + 1, '\0');
    snprintf(text.data(), text.size(), pattern, precision, static_cast<double>(value));
    memcpy(first, text.data(), static_cast<size_t>(need));
    return Written(first, last, need);
}

// Reads what from_chars in general format reads: an optional minus, digits with an optional
// point and exponent, or inf/nan; never blanks, a plus sign or hex.
template <class F>
from_chars_result Parse(const char* first, const char* last, F& value) {
    const char* p = first;
    if (p != last && *p == '-')
        ++p;
    auto isWord = [&](const char* w) {
        const size_t n = strlen(w);
        return static_cast<size_t>(last - p) >= n && strncasecmp(p, w, n) == 0;
    };
    const char* end = p;
    if (isWord("infinity")) {
        end = p + 8;
    } else if (isWord("inf") || isWord("nan")) {
        end = p + 3;
    } else {
        const char* digits = end;
        while (end != last && *end >= '0' && *end <= '9')
            ++end;
        bool any = end != digits;
        if (end != last && *end == '.') {
            const char* frac = ++end;
            while (end != last && *end >= '0' && *end <= '9')
                ++end;
            any = any || end != frac;
        }
        if (!any)
            return {first, errc::invalid_argument};
        if (end != last && (*end == 'e' || *end == 'E')) {
            const char* e = end + 1;
            if (e != last && (*e == '+' || *e == '-'))
                ++e;
            const char* expDigits = e;
            while (e != last && *e >= '0' && *e <= '9')
                ++e;
            if (e != expDigits)
                end = e;
        }
    }
    const std::string text(first, end);
    errno = 0;
    const double d = strtod(text.c_str(), nullptr);
    const F f = static_cast<F>(d);
    if (errno == ERANGE || (std::isinf(f) && !std::isinf(d)))
        return {end, errc::result_out_of_range};
    value = f;
    return {end, errc{}};
}

}  // namespace ac_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
    return ac_compat::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return ac_compat::Shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
    return ac_compat::Formatted(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt,
                                int precision) {
    return ac_compat::Formatted(first, last, value, fmt, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return ac_compat::Parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return ac_compat::Parse(first, last, value);
}

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast between types of different sizes");
    return __builtin_bit_cast(To, from);
}

}  // namespace std

#endif
