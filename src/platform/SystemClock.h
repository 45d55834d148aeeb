#pragma once

#include "platform/Clock.h"

namespace ac {

// The operating system's clock and zone rules (TZ, else the system's local zone), read afresh on
// every call so that a change of zone while the game runs is seen.
class SystemClock : public Clock {
public:
    DateTime UtcNow() const override;
    int LocalOffsetMinutes(const DateTime& utcInstant) const override;
};

}  // namespace ac
