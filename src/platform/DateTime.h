#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ac {

class Clock;

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A moment as a count of 100-nanosecond ticks since 0001-01-01 00:00:00, read in a kind: UTC,
// local wall-clock time, or unspecified. A local value also remembers the zone offset that was in
// force for it, so that it can be turned back into UTC (and encoded) without asking the device
// again; a local value therefore always names one exact instant.
//
// The 64-bit binary form is what the preference store keeps: bits 0-61 hold the ticks and bits
// 62-63 the kind. A local value is stored as the ticks of its UTC instant with the kind 2, so the
// signed value is negative; it is read back in the device's zone at that instant.
class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    // 9999-12-31 23:59:59.9999999, the last representable moment.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00:00, where the C library's clocks count from.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // 0001-01-01 00:00:00, unspecified.
    constexpr DateTime() = default;

    // Ticks are clamped to 0..MaxTicks. For a local value, offsetMinutes is the zone offset in
    // force (local minus UTC); other kinds ignore it.
    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind, int offsetMinutes = 0);
    // A calendar date and time of day; nullopt when a field is out of range (year 1 to 9999).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute,
                                             int second, DateTimeKind kind, int offsetMinutes = 0);

    // The current moment, in UTC and in the device's local time.
    static DateTime UtcNow(const Clock& clock);
    static DateTime Now(const Clock& clock);

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    // Local minus UTC in minutes; 0 for UTC and unspecified values.
    int OffsetMinutes() const { return offsetMinutes_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    // UTC of the same instant. An unspecified value is taken to be UTC already.
    DateTime ToUniversalTime() const;
    // The same instant as wall-clock time in a zone offsetMinutes ahead of UTC. An unspecified
    // value is taken to be UTC. The result is clamped to the representable range.
    DateTime ToLocalTime(int offsetMinutes) const;

    // Moves the moment; the kind and offset stay. Non-finite amounts leave it unchanged and the
    // result is clamped to the representable range.
    DateTime AddSeconds(double seconds) const;

    // Time from earlier to this one, compared as instants (an unspecified value counts as UTC),
    // so a change of zone or daylight saving between the two does not show up as elapsed time.
    std::int64_t TicksSince(const DateTime& earlier) const;
    double MinutesSince(const DateTime& earlier) const;

    std::int64_t ToBinary() const;
    // Decodes the binary form. A local value is placed in the clock's zone at its instant.
    // nullopt when the ticks lie outside the representable range.
    static std::optional<DateTime> FromBinary(std::int64_t data, const Clock& clock);

    // Decimal text of the binary form: an optional minus sign and digits.
    std::string ToBinaryText() const;
    // Accepts exactly an optional minus sign followed by digits that fit in 64 bits.
    static std::optional<std::int64_t> ParseBinaryText(std::string_view text);
    static std::optional<DateTime> FromBinaryText(std::string_view text, const Clock& clock);

    // "yyyy-MM-dd HH:mm:ss", for logs and file names.
    std::string ToString() const;

    constexpr bool operator==(const DateTime&) const = default;

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    int offsetMinutes_ = 0;
};

}  // namespace ac
