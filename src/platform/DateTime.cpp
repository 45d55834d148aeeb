/*
 * Does the calendar and zone arithmetic behind tick-based moments, and converts them to and from
 * the 64-bit stored form and text. Values other than the default are built through FromTicks,
 * which clamps ticks and offset, so the other methods can divide and subtract without range
 * checks. Calendar fields go through day counts relative to 1970, shifted by DaysFromYearOne.
 * Conversions between kinds pass through the UTC instant, found as ticks minus offset.
 */
#include "platform/DateTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Clock.h"

namespace ac {

namespace {

constexpr std::uint64_t KindShift = 62;
constexpr std::uint64_t TicksMask = (std::uint64_t{1} << KindShift) - 1;
constexpr std::uint64_t LocalMask = std::uint64_t{1} << 63;
// A UTC instant before year 1 (a local time just after midnight of 0001-01-01 east of Greenwich)
// is stored wrapped around the top of the 62-bit tick range.
constexpr std::int64_t TicksCeiling = std::int64_t{1} << KindShift;
// Real zones lie within 14 hours of UTC; a day keeps all tick arithmetic far from overflow.
constexpr int MaxOffsetMinutes = 24 * 60;

// Days between 1970-01-01 and the given proleptic Gregorian date.
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so that the leap day falls last; January and February belong
    // to the year before.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted to round down and yoe stays in
    // 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0. For 0001-01-01 this is (153 * 10 + 2) / 5 = 306 in year
    // 0, so the function returns 306 - 719468 = -719162.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr std::int64_t DaysFromYearOne = -DaysFromCivil(1, 1, 1);

struct Civil {
    int year, month, day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the era's final
    // day: doe 146096 gives 145999 / 365 = 399, where 146000 would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

static_assert(DaysFromYearOne == 719162);

constexpr bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

constexpr int DaysInMonth(int y, int m) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

std::int64_t ClampTicks(std::int64_t ticks) {
    return std::clamp<std::int64_t>(ticks, 0, DateTime::MaxTicks);
}

int ClampOffset(int offsetMinutes) {
    return std::clamp(offsetMinutes, -MaxOffsetMinutes, MaxOffsetMinutes);
}

Civil CivilOf(std::int64_t ticks) {
    // Ticks are never negative here, so the truncating division yields whole days since year one.
    return CivilFromDays(ticks / DateTime::TicksPerDay - DaysFromYearOne);
}

void AppendPadded(std::string& out, int value, int width) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    for (int n = static_cast<int>(end - buf); n < width; ++n) {
        out.push_back('0');
    }
    out.append(buf, end);
}

}  // namespace

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind, int offsetMinutes) {
    DateTime dt;
    dt.ticks_ = ClampTicks(ticks);
    dt.kind_ = kind;
    // Offset 0 for the other kinds lets ticks minus offset give the instant without looking at the
    // kind.
    dt.offsetMinutes_ = kind == DateTimeKind::Local ? ClampOffset(offsetMinutes) : 0;
    return dt;
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second, DateTimeKind kind, int offsetMinutes) {
    // The month is tested before the day because DaysInMonth indexes its table with it.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        return std::nullopt;
    }
    const std::int64_t days = DaysFromCivil(year, month, day) + DaysFromYearOne;
    const std::int64_t ticks = days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute +
                               second * TicksPerSecond;
    return FromTicks(ticks, kind, offsetMinutes);
}

DateTime DateTime::UtcNow(const Clock& clock) {
    return clock.UtcNow().ToUniversalTime();
}

DateTime DateTime::Now(const Clock& clock) {
    const DateTime utc = UtcNow(clock);
    // The offset is asked for at this very instant, as it can change with daylight saving.
    return utc.ToLocalTime(clock.LocalOffsetMinutes(utc));
}

int DateTime::Year() const {
    return CivilOf(ticks_).year;
}
int DateTime::Month() const {
    return CivilOf(ticks_).month;
}
int DateTime::Day() const {
    return CivilOf(ticks_).day;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks_ / TicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks_ / TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks_ / TicksPerSecond % 60);
}

DateTime DateTime::ToUniversalTime() const {
    return FromTicks(ticks_ - offsetMinutes_ * TicksPerMinute, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime(int offsetMinutes) const {
    offsetMinutes = ClampOffset(offsetMinutes);
    const std::int64_t utc = ticks_ - offsetMinutes_ * TicksPerMinute;
    // Working from the UTC instant lets a local value change zones: 14:00 at offset 120 is 12:00
    // UTC, and 07:00 at offset -300.
    return FromTicks(utc + offsetMinutes * TicksPerMinute, DateTimeKind::Local, offsetMinutes);
}

DateTime DateTime::AddSeconds(double seconds) const {
    // NaN would pass through the clamp below, and converting it to an integer is undefined.
    if (!std::isfinite(seconds)) {
        return *this;
    }
    // Anything beyond the whole range saturates; inside it the sum cannot overflow.
    const double delta = std::clamp(std::round(seconds * static_cast<double>(TicksPerSecond)),
                                    -static_cast<double>(MaxTicks), static_cast<double>(MaxTicks));
    // Both operands are at most about 3.16e18, so the sum stays under the 9.22e18 limit of 64
    // bits; FromTicks then clamps it.
    return FromTicks(ticks_ + static_cast<std::int64_t>(delta), kind_, offsetMinutes_);
}

std::int64_t DateTime::TicksSince(const DateTime& earlier) const {
    // The instants are subtracted unclamped, and the result is negative when the argument is the
    // later one.
    const std::int64_t self = ticks_ - offsetMinutes_ * TicksPerMinute;
    const std::int64_t other = earlier.ticks_ - earlier.offsetMinutes_ * TicksPerMinute;
    return self - other;
}

double DateTime::MinutesSince(const DateTime& earlier) const {
    return static_cast<double>(TicksSince(earlier)) / static_cast<double>(TicksPerMinute);
}

std::int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateTimeKind::Local: {
            std::int64_t utc = ticks_ - offsetMinutes_ * TicksPerMinute;
            // Adding 2^62 to a negative instant leaves bits 62 and 63 clear, so that the mask
            // below yields exactly kind 2. Local tick 0 at offset 60 is stored as 2^62 -
            // 36'000'000'000.
            if (utc < 0) {
                utc += TicksCeiling;
            }
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | LocalMask);
        }
        case DateTimeKind::Utc:
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | std::uint64_t{1}
                                                                                      << KindShift);
        case DateTimeKind::Unspecified:
            break;
    }
    // Kind 0 sets no bits, so the ticks are already the encoded form.
    return ticks_;
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t data, const Clock& clock) {
    const auto bits = static_cast<std::uint64_t>(data);
    std::int64_t ticks = static_cast<std::int64_t>(bits & TicksMask);
    if ((bits & LocalMask) == 0) {
        if (ticks > MaxTicks) {
            return std::nullopt;
        }
        const auto kind = static_cast<DateTimeKind>(bits >> KindShift);
        return FromTicks(ticks, kind);
    }
    // Undoes the wrap made by ToBinary. The threshold is near 4.61e18, far above MaxTicks, so an
    // instant in range is not mistaken for a wrapped one.
    if (ticks > TicksCeiling - TicksPerDay) {
        ticks -= TicksCeiling;
    }
    // The stored form has no offset, so the clock supplies it. A negative instant is asked about
    // as tick 0, since FromTicks clamps.
    const int offset = ClampOffset(clock.LocalOffsetMinutes(FromTicks(ticks, DateTimeKind::Utc)));
    const std::int64_t local = ticks + offset * TicksPerMinute;
    // Checked here because FromTicks would clamp a bad value instead of rejecting it.
    if (local < 0 || local > MaxTicks) {
        return std::nullopt;
    }
    return FromTicks(local, DateTimeKind::Local, offset);
}

std::string DateTime::ToBinaryText() const {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, ToBinary());
    (void)ec;
    return std::string(buf, end);
}

std::optional<std::int64_t> DateTime::ParseBinaryText(std::string_view text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a leading minus and nothing else: no plus sign, blanks or base prefix.
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Empty or overflowing text sets ec; trailing characters, as in "12x", leave ptr short of the
    // end.
    if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    return value;
}

std::optional<DateTime> DateTime::FromBinaryText(std::string_view text, const Clock& clock) {
    const std::optional<std::int64_t> data = ParseBinaryText(text);
    if (!data) {
        return std::nullopt;
    }
    return FromBinary(*data, clock);
}

std::string DateTime::ToString() const {
    // Fractions of a second are cut off, not rounded, and neither kind nor offset is shown.
    const Civil c = CivilOf(ticks_);
    std::string out;
    out.reserve(19);
    AppendPadded(out, c.year, 4);
    out.push_back('-');
    AppendPadded(out, c.month, 2);
    out.push_back('-');
    AppendPadded(out, c.day, 2);
    out.push_back(' ');
    AppendPadded(out, Hour(), 2);
    out.push_back(':');
    AppendPadded(out, Minute(), 2);
    out.push_back(':');
    AppendPadded(out, Second(), 2);
    return out;
}

}  // namespace ac
