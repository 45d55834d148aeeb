#include "platform/SystemClock.h"

#include <algorithm>
#include <ctime>

#include <time.h>

namespace ac {

DateTime SystemClock::UtcNow() const {
    // Read as seconds and nanoseconds: the library's clock counts nanoseconds in 64 bits, which
    // overflow outside the years 1677 to 2262, while a device clock can be set to any year.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return FromUnixTime(static_cast<std::int64_t>(now.tv_sec), static_cast<long>(now.tv_nsec));
}

DateTime SystemClock::FromUnixTime(std::int64_t seconds, long nanoseconds) {
    // Clamped in seconds first, so the multiplication below can never overflow.
    constexpr std::int64_t kMinSeconds = -DateTime::UnixEpochTicks / DateTime::TicksPerSecond;
    constexpr std::int64_t kMaxSeconds =
        (DateTime::MaxTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
    if (seconds < kMinSeconds)
        return DateTime::FromTicks(0, DateTimeKind::Utc);
    if (seconds > kMaxSeconds)
        return DateTime::FromTicks(DateTime::MaxTicks, DateTimeKind::Utc);
    const long sub = std::clamp(nanoseconds, 0L, 999'999'999L) / 100;
    return DateTime::FromTicks(DateTime::UnixEpochTicks + seconds * DateTime::TicksPerSecond + sub,
                               DateTimeKind::Utc);
}

int SystemClock::LocalOffsetMinutes(const DateTime& utcInstant) const {
    const std::int64_t ticks = utcInstant.ToUniversalTime().Ticks() - DateTime::UnixEpochTicks;
    // Floor division, so that instants before 1970 land in the right second.
    std::int64_t seconds = ticks / DateTime::TicksPerSecond;
    if (ticks % DateTime::TicksPerSecond < 0) {
        --seconds;
    }
    const auto t = static_cast<std::time_t>(seconds);
    // localtime_r may keep using the zone it first loaded; tzset re-reads TZ and the zone file.
    tzset();
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return 0;
    }
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace ac
