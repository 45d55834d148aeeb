#pragma once

#include "platform/DateTime.h"

namespace ac {

// The device's wall clock and its time zone. The game asks it for "now" and for the local offset;
// tests and the simulator replace it with a ManualClock so that time zones and absences can be
// set exactly.
class Clock {
public:
    virtual ~Clock() = default;

    // The current moment, in UTC.
    virtual DateTime UtcNow() const = 0;
    // Local time minus UTC, in minutes, at the given UTC instant (it differs across daylight
    // saving changes and when the device moves to another zone).
    virtual int LocalOffsetMinutes(const DateTime& utcInstant) const = 0;
};

}  // namespace ac
