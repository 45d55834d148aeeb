/*
 * Checks DateTime's calendar arithmetic, its 64-bit stored form, its text parsing, and the clocks
 * that supply the present moment. A DateTime here is a tick count with a kind and an offset in
 * minutes; a tick is 100 nanoseconds and tick 0 is the start of year 1. Most tests fix the moment
 * and zone with a ManualClock and pass it to Now, FromBinary or FromBinaryText, so results do not
 * depend on the machine. The SystemClock tests change the process-wide TZ variable instead, and
 * their fixture puts it back after the test. Comparisons across zones go by the UTC instant, not
 * by the wall-clock reading.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "platform/DateTime.h"
#include "platform/ManualClock.h"
#include "platform/SystemClock.h"

namespace ac {
namespace {

// Midnight opening the year 2000: 730,119 days after tick 0, at 864,000,000,000 ticks a day.
constexpr std::int64_t Y2000Ticks = 630'822'816'000'000'000;

// Dereferences the result of FromParts unchecked, so the arguments must name a real date and time.
// Impossible dates have to go to FromParts directly, as RejectsImpossibleDates does.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

// Checks both directions, parts to ticks and ticks back to parts. The last row is the first tick
// of the last second: a second has 10,000,000 ticks, so it lies 9,999,999 below MaxTicks.
TEST(DateTimeCalendar, KnownTickValues) {
    struct Case {
        int y, mo, d, h, mi, s;
        std::int64_t ticks;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, DateTime::UnixEpochTicks},
        {2000, 1, 1, 0, 0, 0, Y2000Ticks},
        {2000, 3, 1, 0, 0, 0, Y2000Ticks + 60 * DateTime::TicksPerDay},  // 2000 is a leap year
        {2024, 5, 17, 9, 30, 15, 638'515'350'150'000'000},
        {9999, 12, 31, 23, 59, 59, DateTime::MaxTicks - 9'999'999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        const DateTime dt = Utc(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(dt.Ticks(), c.ticks);
        EXPECT_EQ(dt.Year(), c.y);
        EXPECT_EQ(dt.Month(), c.mo);
        EXPECT_EQ(dt.Day(), c.d);
        EXPECT_EQ(dt.Hour(), c.h);
        EXPECT_EQ(dt.Minute(), c.mi);
        EXPECT_EQ(dt.Second(), c.s);
    }
}

// Probes just outside the limits: years run from 1 to 9999, and hour 24 and minute 60 are refused,
// not carried over. 2024 has a 29 February; 1900 has none, being divisible by 100 but not by 400.
TEST(DateTimeCalendar, RejectsImpossibleDates) {
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(DateTime::FromParts(10000, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(DateTime::FromParts(1900, 2, 29, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 0, 60, 0, DateTimeKind::Utc));
}

// Fields are padded with zeros to a fixed width, the year to four digits, so year 1 prints as
// 0001.
TEST(DateTimeCalendar, ToStringWritesDateAndTime) {
    EXPECT_EQ(Utc(2024, 5, 7, 9, 3, 1).ToString(), "2024-05-07 09:03:01");
    EXPECT_EQ(Utc(1, 1, 1).ToString(), "0001-01-01 00:00:00");
}

TEST(DateTimeBinary, LocalNoonInUtcPlusThreeStoresNineUtcWithLocalBit) {
    ManualClock clock(Utc(2024, 6, 1, 9, 0, 0), 180);
    const DateTime now = DateTime::Now(clock);
    ASSERT_EQ(now.Hour(), 12);
    ASSERT_EQ(now.Kind(), DateTimeKind::Local);

    // Bit 63 marks a local time and makes the number negative; bit 62, the UTC mark, stays clear.
    // The low 62 bits hold the UTC ticks, here 09:00 and not the 12:00 on the wall clock.
    const std::int64_t binary = now.ToBinary();
    EXPECT_LT(binary, 0);
    EXPECT_NE(static_cast<std::uint64_t>(binary) & (std::uint64_t{1} << 63), 0u);
    EXPECT_EQ(static_cast<std::uint64_t>(binary) & (std::uint64_t{1} << 62), 0u);
    // Masks off the two kind bits. The work is done unsigned because the stored value is negative.
    const auto tickBits = static_cast<std::int64_t>(static_cast<std::uint64_t>(binary) &
                                                    ((std::uint64_t{1} << 62) - 1));
    EXPECT_EQ(tickBits, Utc(2024, 6, 1, 9, 0, 0).Ticks());

    // The offset is not part of the stored number, so the reader's clock supplies it: 09:00 UTC
    // plus 180 minutes gives 12:00 again.
    const std::optional<DateTime> back = DateTime::FromBinary(binary, clock);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, now);
    EXPECT_EQ(back->Hour(), 12);
    EXPECT_EQ(back->OffsetMinutes(), 180);
}

TEST(DateTimeBinary, StoredLocalTimeIsReadInTheDevicesCurrentZone) {
    // Written at 12:00 in UTC+3, read after the device moved to UTC-5: same instant, 04:00 local.
    ManualClock clock(Utc(2024, 6, 1, 9, 0, 0), 180);
    const std::string text = DateTime::Now(clock).ToBinaryText();
    // Moves the zone but leaves the instant alone: 09:00 UTC minus 300 minutes reads as 04:00.
    clock.SetOffsetMinutes(-300);
    const std::optional<DateTime> back = DateTime::FromBinaryText(text, clock);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Hour(), 4);
    EXPECT_EQ(back->ToUniversalTime(), Utc(2024, 6, 1, 9, 0, 0));
    EXPECT_DOUBLE_EQ(DateTime::Now(clock).MinutesSince(*back), 0.0);
}

TEST(DateTimeBinary, RoundTripsEveryKind) {
    const DateTime cases[] = {
        Utc(2024, 2, 29, 23, 59, 59),
        DateTime::FromTicks(Y2000Ticks + 1234567, DateTimeKind::Unspecified),
        Utc(2024, 2, 29, 23, 59, 59).ToLocalTime(-90),
        Utc(9999, 12, 31, 23, 0, 0).ToLocalTime(-90),
        // 00:01 on the first day in UTC+1: its UTC instant lies before year 1.
        DateTime::FromTicks(DateTime::TicksPerMinute, DateTimeKind::Local, 60),
        // The last moment in UTC-1: its UTC instant lies after year 9999.
        DateTime::FromTicks(DateTime::MaxTicks, DateTimeKind::Local, -60),
    };
    for (const DateTime& dt : cases) {
        SCOPED_TRACE(dt.ToString());
        // The reader must stand in the same zone as the value, since a local time comes back with
        // the offset of the clock it is read with.
        ManualClock zone(Utc(2000, 1, 1), dt.OffsetMinutes());
        const std::optional<DateTime> back = DateTime::FromBinary(dt.ToBinary(), zone);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, dt);
        EXPECT_EQ(DateTime::FromBinaryText(dt.ToBinaryText(), zone), dt);
    }
    // Pins the exact layout: UTC is the ticks with bit 62 set, and an unspecified time is the bare
    // ticks. Changing either would make values already stored read differently.
    EXPECT_EQ(Utc(2000, 1, 1).ToBinary(), Y2000Ticks | (std::int64_t{1} << 62));
    EXPECT_EQ(DateTime::FromTicks(Y2000Ticks, DateTimeKind::Unspecified).ToBinary(), Y2000Ticks);
}

// One minute past midnight in UTC+1 is 1 - 60 = -59 minutes in UTC. A negative count has no room
// in 62 bits, so it is stored with 2^62 added, near the top of the field and well above MaxTicks.
TEST(DateTimeBinary, LocalBeforeYearOneInUtcIsStoredWrapped) {
    const DateTime early = DateTime::FromTicks(DateTime::TicksPerMinute, DateTimeKind::Local, 60);
    const auto bits = static_cast<std::uint64_t>(early.ToBinary());
    const std::int64_t expectedTicks = (std::int64_t{1} << 62) - 59 * DateTime::TicksPerMinute;
    EXPECT_EQ(static_cast<std::int64_t>(bits & ((std::uint64_t{1} << 62) - 1)), expectedTicks);
}

TEST(DateTimeBinary, RejectsTicksOutsideTheCalendar) {
    ManualClock clock(Utc(2000, 1, 1), 0);
    // The first tick of the year 10000. It still fits below bit 62, so setting the kind bits does
    // not disturb it.
    const std::int64_t pastEnd = DateTime::MaxTicks + 1;
    EXPECT_FALSE(DateTime::FromBinary(pastEnd, clock));                            // unspecified
    EXPECT_FALSE(DateTime::FromBinary(pastEnd | (std::int64_t{1} << 62), clock));  // UTC
    // Local with ticks far past the end (but not near the wrap-around band).
    EXPECT_FALSE(DateTime::FromBinary(
        static_cast<std::int64_t>(static_cast<std::uint64_t>(pastEnd + DateTime::TicksPerDay) |
                                  (std::uint64_t{1} << 63)),
        clock));
    // Local whose read-back time falls before year 1 in the reader's zone.
    ManualClock west(Utc(2000, 1, 1), -600);
    // Zero ticks is the first moment of year 1 in UTC. At UTC-10 it would read as ten hours
    // earlier, which no DateTime can hold.
    EXPECT_FALSE(DateTime::FromBinary(
        static_cast<std::int64_t>(std::uint64_t{0} | (std::uint64_t{1} << 63)), west));
    // The same stored number is accepted at offset 0, so whether a local value is valid depends on
    // the reader's zone as well as on its bits.
    EXPECT_TRUE(DateTime::FromBinary(
        static_cast<std::int64_t>(std::uint64_t{0} | (std::uint64_t{1} << 63)), clock));
}

// The whole text must be one number: blanks, a plus sign, trailing characters and hexadecimal are
// refused. The range is tested at both ends, where one step further must give no value and not a
// wrapped one.
TEST(DateTimeText, ParsesOnlyASignedDecimalThatFits) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {"0", 0},
        {"-8589334592740171970", -8589334592740171970},
        {"9223372036854775807", 9223372036854775807},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},   // one past the largest
        {"-9223372036854775809", std::nullopt},  // one past the smallest
        {"99999999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"12abc", std::nullopt},
        {"0x1F", std::nullopt},
        {"1.5", std::nullopt},
        {"garbage", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Compares optionals, so one check covers both the refusal and the exact value.
        EXPECT_EQ(DateTime::ParseBinaryText(c.text), c.value);
    }
    ManualClock clock;
    EXPECT_FALSE(DateTime::FromBinaryText("not a time", clock));
    EXPECT_FALSE(DateTime::FromBinaryText("", clock));
    // This text parses, but with bit 62 set it is a UTC value whose ticks are 2^62 - 1, so the
    // refusal comes from the calendar check and not from the parser.
    EXPECT_FALSE(DateTime::FromBinaryText("9223372036854775807", clock));  // ticks past 9999
}

// The result keeps its fraction and its sign: 90 seconds later is 1.5 minutes, 120 seconds earlier
// is -2.
TEST(DateTimeDifference, MinutesBetweenMoments) {
    const DateTime start = Utc(2024, 3, 1, 10, 0, 0);
    struct Case {
        double seconds;
        double minutes;
    };
    const Case cases[] = {
        {0, 0}, {30, 0.5}, {90, 1.5}, {50, 50.0 / 60}, {-120, -2}, {5 * 3600, 300}, {86400, 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_DOUBLE_EQ(start.AddSeconds(c.seconds).MinutesSince(start), c.minutes);
    }
    // Crossing a date boundary and a leap day.
    EXPECT_DOUBLE_EQ(Utc(2024, 3, 1).MinutesSince(Utc(2024, 2, 28)), 2 * 1440);
}

TEST(DateTimeDifference, ComparesInstantsWhateverTheZones) {
    // Left at 23:30 local in UTC+2; back 45 minutes later, by then in UTC+1 (daylight saving
    // ended): the wall clocks show 23:30 and 23:15, but 45 minutes have passed.
    const DateTime left = Utc(2024, 10, 26, 21, 30, 0).ToLocalTime(120);
    const DateTime back = Utc(2024, 10, 26, 22, 15, 0).ToLocalTime(60);
    EXPECT_EQ(left.Hour(), 23);
    EXPECT_EQ(back.Minute(), 15);
    // Subtracting wall-clock readings would give -15 minutes; 22:15 less 21:30 in UTC gives 45.
    EXPECT_DOUBLE_EQ(back.MinutesSince(left), 45.0);
    // The two sides may also differ in kind, here a local time against a UTC one.
    EXPECT_DOUBLE_EQ(back.MinutesSince(Utc(2024, 10, 26, 22, 0, 0)), 15.0);
}

TEST(DateTimeConversion, LocalAndUtcAreTheSameInstant) {
    const DateTime utc = Utc(2024, 1, 1, 1, 0, 0);
    const DateTime east = utc.ToLocalTime(330);  // UTC+5:30
    EXPECT_EQ(east.ToString(), "2024-01-01 06:30:00");
    EXPECT_EQ(east.ToUniversalTime(), utc);
    const DateTime west = utc.ToLocalTime(-120);
    EXPECT_EQ(west.ToString(), "2023-12-31 23:00:00");
    // Converting a time that is already local starts from its instant: 23:00 at UTC-2 is 01:00
    // UTC, hence 06:30 at UTC+5:30. Adding 330 minutes to the local reading would be wrong.
    EXPECT_EQ(west.ToLocalTime(330), east);
    EXPECT_EQ(utc.ToUniversalTime(), utc);
}

// Sums beyond the calendar stop at its first or last tick instead of wrapping, and a NaN leaves
// the time unchanged. C++ does not define turning a double such as 1e30 into a 64-bit integer, so
// the limit has to be applied before any such conversion.
TEST(DateTimeConversion, AddSecondsStaysInRange) {
    const DateTime dt = Utc(2024, 1, 1);
    EXPECT_EQ(dt.AddSeconds(1.5).Ticks(), dt.Ticks() + 15'000'000);
    EXPECT_EQ(dt.AddSeconds(-86400).ToString(), "2023-12-31 00:00:00");
    EXPECT_EQ(dt.AddSeconds(1e30).Ticks(), DateTime::MaxTicks);
    EXPECT_EQ(dt.AddSeconds(-1e30).Ticks(), 0);
    EXPECT_EQ(dt.AddSeconds(std::numeric_limits<double>::quiet_NaN()), dt);
    // The sum keeps the kind and offset of the time it started from.
    const DateTime local = dt.ToLocalTime(60);
    EXPECT_EQ(local.AddSeconds(60).Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.AddSeconds(60).OffsetMinutes(), 60);
}

// 23:00 UTC plus two hours crosses into the new year, so the date must follow the offset too.
TEST(DateTimeManualClock, NowFollowsTheSetMomentAndZone) {
    ManualClock clock(Utc(2024, 12, 31, 23, 0, 0), 120);
    EXPECT_EQ(DateTime::Now(clock).ToString(), "2025-01-01 01:00:00");
    EXPECT_EQ(DateTime::UtcNow(clock), Utc(2024, 12, 31, 23, 0, 0));
    clock.AdvanceSeconds(90);
    EXPECT_EQ(DateTime::Now(clock).ToString(), "2025-01-01 01:01:30");
    clock.SetUtcNow(Utc(2025, 1, 1).ToLocalTime(-60));  // a local moment names its instant
    EXPECT_EQ(DateTime::UtcNow(clock), Utc(2025, 1, 1));
}

// Sets TZ for one test and restores it afterwards.
class DateTimeSystemClock : public ::testing::Test {
protected:
    // Copies the value into a string because a later setenv may invalidate the pointer from
    // getenv. hadTz_ keeps an unset TZ apart from an empty one.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (hadTz_) {
            oldTz_ = tz;
        }
    }
    void TearDown() override {
        if (hadTz_) {
            setenv("TZ", oldTz_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // Makes the C library reread TZ, so that the restored zone applies to whatever runs next
        // in this process.
        tzset();
    }
    // Sets the variable without calling tzset, so the checks that follow rely on the clock
    // noticing the new zone itself.
    static void UseZone(const char* tz) { setenv("TZ", tz, 1); }

    SystemClock clock_;

private:
    bool hadTz_ = false;
    std::string oldTz_;
};

// POSIX zone strings count hours west of UTC as positive, the reverse of LocalOffsetMinutes:
// "IST-5:30" gives +330 and "EST5" gives -300. The CET rule runs summer time from the last Sunday
// of March to the last Sunday of October, so January gives 60 and July 120.
TEST_F(DateTimeSystemClock, OffsetFollowsTheZoneRulesAtTheInstant) {
    UseZone("XST-3");  // three hours east of UTC, no daylight saving
    EXPECT_EQ(clock_.LocalOffsetMinutes(Utc(2024, 1, 15)), 180);
    UseZone("IST-5:30");
    EXPECT_EQ(clock_.LocalOffsetMinutes(Utc(2024, 1, 15)), 330);
    UseZone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(clock_.LocalOffsetMinutes(Utc(2024, 1, 15)), 60);
    EXPECT_EQ(clock_.LocalOffsetMinutes(Utc(2024, 7, 15)), 120);
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(clock_.LocalOffsetMinutes(Utc(2024, 1, 15)), -300);
    EXPECT_EQ(clock_.LocalOffsetMinutes(Utc(1965, 1, 15)), -300);  // before 1970
}

TEST_F(DateTimeSystemClock, NowIsTheSystemTimeInTheLocalZone) {
    UseZone("XST-3");
    // The clock is read between two calls of time(), which bracket the result however slowly the
    // test runs.
    const std::time_t before = std::time(nullptr);
    const DateTime utc = clock_.UtcNow();
    const std::time_t after = std::time(nullptr);
    const std::int64_t seconds =
        (utc.Ticks() - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    // time() reads a coarse clock that may lag the precise one by a tick: allow a second.
    EXPECT_GE(seconds, static_cast<std::int64_t>(before) - 1);
    EXPECT_LE(seconds, static_cast<std::int64_t>(after) + 1);

    const DateTime local = DateTime::Now(clock_);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.OffsetMinutes(), 180);
    // DateTime::Now reads the clock a second time, slightly after utc, hence the tolerance of a
    // minute.
    EXPECT_NEAR(local.MinutesSince(utc), 0.0, 1.0);
}

}  // namespace
}  // namespace ac

namespace ac {
namespace {

// A device clock may be set to any year; the library's nanosecond count overflows outside 1677 to
// 2262, so the moment is read in seconds and kept within what a DateTime holds.
TEST(DateTimeUnixTime, AClockFarFromTodayIsReadAsItsYearOrTheNearestHeld) {
    // Seconds count from 1970 and may be negative. Year 9999 ends near 253 billion seconds, so 400
    // billion must be held at the last year. For the two extreme counts, multiplying by the ticks
    // in a second would overflow 64 bits, so they show that the limit is applied first.
    struct Case {
        const char* what;
        std::int64_t seconds;
        long nanoseconds;
        int year;
    };
    const Case cases[] = {
        {"1970", 0, 500, 1970},
        {"1600", -11'676'096'000, 0, 1600},
        {"2300", 10'413'792'000, 999'999'999, 2300},
        {"before year 1", -100'000'000'000, 0, 1},
        {"past year 9999", 400'000'000'000, 0, 9999},
        {"the largest count", INT64_MAX, 999'999'999, 9999},
        {"the smallest count", INT64_MIN, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DateTime t = SystemClock::FromUnixTime(c.seconds, c.nanoseconds);
        EXPECT_EQ(t.Year(), c.year);
        EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
        EXPECT_GE(t.Ticks(), 0);
        EXPECT_LE(t.Ticks(), DateTime::MaxTicks);
    }
    // 500 nanoseconds make 5 ticks, so the part below a second is kept.
    EXPECT_EQ(SystemClock::FromUnixTime(0, 500).Ticks(), DateTime::UnixEpochTicks + 5);
}

}  // namespace
}  // namespace ac
