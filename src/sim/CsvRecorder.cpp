/*
 * Writes samples as CSV lines of 18 columns under a header. The order of the columns is kept
 * twice, in the header text and in the chain of WriteRow, so a new column must go to the same
 * place in both.
 */
#include "sim/CsvRecorder.h"

#include <charconv>
#include <sstream>

namespace ac {

namespace {
std::string Fixed(double v, int decimals) {
    char buf[64];
    // to_chars ignores the locale, so the decimal mark is a point everywhere: 3.14159 with two
    // decimals gives 3.14. It writes no terminating zero, so the end of the text is taken from
    // r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}
}  // namespace

void CsvRecorder::WriteHeader(std::ostream& out) {
    // Adjacent literals join without a gap, so the last two pieces form gold_earned.
    out << "minutes,gold,ants,speed_level,strength,foods_eaten,game_level,world,gold_boost_s,"
           "speed_boost_s,taps,offline_gold,ant_eater_visits,ants_lost,traps_used,chest_taps,gold_"
           "earned,gold_spent\n";
}

void CsvRecorder::WriteRow(std::ostream& out, const SimSample& s) {
    out << Fixed(s.minutes, 2) << ',' << Fixed(s.gold, 2) << ',' << s.ants << ',' << s.speedLevel
        << ',' << s.strength << ',' << s.foodsEaten << ',' << s.gameLevel << ',' << s.world << ','
        << Fixed(s.goldBoostSeconds, 2) << ',' << Fixed(s.speedBoostSeconds, 2) << ',' << s.taps
        << ',' << Fixed(s.offlineGold, 2) << ',' << s.antEaterVisits << ',' << s.antsLost << ','
        << s.trapsUsed << ',' << s.chestTaps << ',' << Fixed(s.goldEarned, 2) << ','
        << Fixed(s.goldSpent, 2) << '\n';
}

std::string CsvRecorder::Format(const std::vector<SimSample>& samples) {
    std::ostringstream out;
    WriteHeader(out);
    for (const auto& s : samples)
        WriteRow(out, s);
    return out.str();
}

}  // namespace ac
