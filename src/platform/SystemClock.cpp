#include "platform/SystemClock.h"

#include <chrono>
#include <ctime>

namespace ac {

DateTime SystemClock::UtcNow() const {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, DateTime::TicksPerSecond>>;
    const auto sinceEpoch =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime::FromTicks(DateTime::UnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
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
