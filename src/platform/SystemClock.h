#pragma once

#include <cstdint>

#include "platform/Clock.h"

namespace ac {

// The operating system's clock and zone rules (TZ, else the system's local zone), read afresh on
// every call so that a change of zone while the game runs is seen.
class SystemClock : public Clock {
public:
    DateTime UtcNow() const override;
    int LocalOffsetMinutes(const DateTime& utcInstant) const override;

    // A moment of the system clock (seconds and nanoseconds since 1970), clamped to the years 1 to
    // 9999 that a DateTime holds.
    static DateTime FromUnixTime(std::int64_t seconds, long nanoseconds);
};

}  // namespace ac
