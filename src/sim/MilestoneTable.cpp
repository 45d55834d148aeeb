#include "sim/MilestoneTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "economy/Converter.h"

namespace ac {

namespace {
constexpr int kTimeWidth = 9;  // "100:00:00"
constexpr int kGoldWidth = 10;

std::string Pad(std::string s, size_t width) {
    if (s.size() < width)
        s.insert(0, width - s.size(), ' ');
    return s;
}
}  // namespace

std::string MilestoneTable::FormatGameTime(double minutes) {
    const int64_t total = static_cast<int64_t>(std::floor(std::max(0.0, minutes) * 60.0 + 1e-6));
    const int64_t h = total / 3600, m = total / 60 % 60, s = total % 60;
    char buf[48];
    if (h > 0) {
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(s));
    } else {
        std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(m),
                      static_cast<long long>(s));
    }
    return buf;
}

void MilestoneTable::Write(std::ostream& out, const std::vector<Milestone>& milestones,
                           double goldPerMinuteAtEnd) {
    out << Pad("time", kTimeWidth) << "  " << Pad("gold", kGoldWidth) << "  what\n";
    if (milestones.empty())
        out << Pad("-", kTimeWidth) << "  " << Pad("-", kGoldWidth) << "  nothing yet\n";
    for (const Milestone& m : milestones) {
        out << Pad(FormatGameTime(m.minutes), kTimeWidth) << "  "
            << Pad(Converter::NumberTextFormatter(m.gold, "F2"), kGoldWidth) << "  " << m.what
            << '\n';
    }
    out << "gold per minute at the end: "
        << Converter::NumberTextFormatter(goldPerMinuteAtEnd, "F2") << '\n';
}

}  // namespace ac
