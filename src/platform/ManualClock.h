#pragma once

#include "platform/Clock.h"

namespace ac {

// A clock that shows whatever it is told: a UTC "now" and one fixed zone offset. Tests and the
// headless simulator use it to place the device in a zone and to jump over an absence.
class ManualClock : public Clock {
public:
    ManualClock() = default;
    ManualClock(DateTime utcNow, int offsetMinutes) { Set(utcNow, offsetMinutes); }

    DateTime UtcNow() const override { return utcNow_; }
    int LocalOffsetMinutes(const DateTime& /*utcInstant*/) const override { return offsetMinutes_; }

    void Set(DateTime utcNow, int offsetMinutes) {
        SetUtcNow(utcNow);
        SetOffsetMinutes(offsetMinutes);
    }
    // A local or unspecified moment is taken as the instant it names (unspecified counts as UTC).
    void SetUtcNow(DateTime utcNow) { utcNow_ = utcNow.ToUniversalTime(); }
    void SetOffsetMinutes(int offsetMinutes) { offsetMinutes_ = offsetMinutes; }
    void AdvanceSeconds(double seconds) { utcNow_ = utcNow_.AddSeconds(seconds); }

private:
    // 2000-01-01 00:00:00 UTC: far enough from year 1 that any zone offset stays in range.
    DateTime utcNow_ = DateTime::FromTicks(630'822'816'000'000'000, DateTimeKind::Utc);
    int offsetMinutes_ = 0;
};

}  // namespace ac
