// Any text as a stored `quit_time`: it decodes to a moment within the years 1 to 9999 or to
// nothing, and a decoded moment encodes back to a value that decodes the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/DateTime.h"
#include "platform/ManualClock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ac::ManualClock clock;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto moment = ac::DateTime::FromBinaryText(text, clock);
    if (!moment)
        return 0;
    if (moment->Ticks() < 0 || moment->Ticks() > ac::DateTime::MaxTicks)
        std::abort();
    const auto again = ac::DateTime::FromBinaryText(moment->ToBinaryText(), clock);
    if (!again || again->ToUniversalTime().Ticks() != moment->ToUniversalTime().Ticks())
        std::abort();
    (void)moment->MinutesSince(ac::DateTime::UtcNow(clock));
    return 0;
}
