/*
 * Prints the milestones of a run as an aligned table, then the purchase totals and the gold rate.
 * Write chooses a period from the length of the run and feeds the milestones to a Folder, which
 * makes rows of moments and gathers repeated events until a moment or a new period closes the
 * stretch. The Folder keeps pointers into the caller's vector, so that vector must not change
 * before the last Flush. The milestones have to come in order of time, since a stretch is named by
 * its first and last event.
 */
#include "sim/MilestoneTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "economy/Converter.h"

namespace ac {

namespace {
constexpr int kTimeWidth = 9;  // "100:00:00"
constexpr int kWorldWidth = 5;
constexpr int kGoldWidth = 10;
constexpr int kAntsWidth = 4;

// Fills on the left, which aligns numbers to the right. A longer text stays whole and pushes its
// row out of line instead of losing digits.
std::string Pad(std::string s, size_t width) {
    if (s.size() < width)
        s.insert(0, width - s.size(), ' ');
    return s;
}

std::string Gold(double gold) {
    return Converter::NumberTextFormatter(gold, "F2");
}

struct Row {
    double minutes = 0.0;
    double gold = 0.0;
    int world = 0;
    int ants = 0;
    std::string what;
};

Row RowAt(const Milestone& m, std::string what) {
    // The braces fill Row by position, so this order has to follow the order of its fields.
    return {m.minutes, m.gold, m.world, m.ants, std::move(what)};
}

// What one kind of purchase added up to in a row: how many, and the level the last one brought.
struct Bought {
    int count = 0;
    int level = 0;
};

// The upgrades a purchase names and their names in a row, in the order a row lists them; the
// last name is for anything else.
constexpr std::string_view kUpgrades[] = {"ant", "speed", "strength", "trap"};
constexpr const char* kUpgradeNames[] = {"ants", "speed", "strength", "traps", "other upgrades"};
constexpr size_t kKinds = std::size(kUpgradeNames);

size_t KindOf(std::string_view what) {
    // For a text not in the list, find returns the end, whose index 4 is the slot of "other
    // upgrades". kUpgradeNames must therefore stay exactly one entry longer than kUpgrades.
    const auto* at = std::find(std::begin(kUpgrades), std::end(kUpgrades), what);
    return static_cast<size_t>(at - std::begin(kUpgrades));
}

void Append(std::string& list, const std::string& item) {
    if (item.empty())
        return;
    if (!list.empty())
        list += ", ";
    list += item;
}

// "ants +2 (to 5)"; a trap is spent at the next visit, so its stock says little.
std::string BoughtText(size_t kind, const Bought& b) {
    if (b.count == 0)
        return "";
    std::string text = std::string(kUpgradeNames[kind]) + " +" + std::to_string(b.count);
    // The level is shown for ants, speed and strength, kinds 0 to 2. The last slot can mix
    // different upgrades, so one level would not describe it.
    if (kind < KindOf("trap"))
        text += " (to " + std::to_string(b.level) + ")";
    return text;
}

// "ants +2 (to 5), speed +1 (to 3), world 2", and the gold they cost.
std::string ItemsText(const std::vector<const Milestone*>& run, double& paid) {
    std::array<Bought, kKinds> kinds{};
    std::string worlds;
    // paid is only an output: what the caller had in it is dropped.
    paid = 0.0;
    for (const Milestone* m : run) {
        paid += m->cost;
        // rfind with position 0 matches only at the start of the text. Worlds are listed by name
        // and not counted, so they skip the slots below.
        if (m->what.rfind("world ", 0) == 0) {
            Append(worlds, m->what);
            continue;
        }
        Bought& b = kinds[KindOf(m->what)];
        ++b.count;
        // The count grows while the level is overwritten: two ants that bring levels 4 and 5
        // become "ants +2 (to 5)".
        b.level = m->level;
    }
    std::string items;
    for (size_t k = 0; k < kKinds; ++k)
        Append(items, BoughtText(k, kinds[k]));
    // Worlds are gathered apart and added here, so they stand last whenever they were bought.
    Append(items, worlds);
    return items;
}

// run must not be empty, which Flush sees to. A single purchase is told with its price; several
// are told with their number and the time of the first.
std::string PurchasesText(const std::vector<const Milestone*>& run) {
    double paid = 0.0;
    const std::string items = ItemsText(run, paid);
    if (run.size() == 1)
        return "bought " + items + (paid > 0.0 ? " for " + Gold(paid) : ", free");
    return "bought " + std::to_string(run.size()) + " since " +
           MilestoneTable::FormatGameTime(run.front()->minutes) + ": " + items + "; paid " +
           Gold(paid);
}

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string VisitsText(const std::vector<const Milestone*>& run) {
    if (run.size() == 1) {
        const Milestone& v = *run.front();
        // The trap is tested first, so a single visit that ate ants before a trap ended it
        // mentions only the trap. The folded line below counts both.
        if (v.trapped)
            return "ant eater came: a trap drove it off";
        if (v.antsEaten > 0)
            return "ant eater came: ate " + Plural(v.antsEaten, "ant", "ants");
        return v.unfinished ? "ant eater came: still there at the end" : "ant eater came and went";
    }
    int trapped = 0, eaten = 0;
    for (const Milestone* v : run) {
        trapped += v->trapped ? 1 : 0;
        eaten += v->antsEaten;
    }
    std::string text = "ant eater: " + std::to_string(run.size()) + " visits since " +
                       MilestoneTable::FormatGameTime(run.front()->minutes) + ", " +
                       std::to_string(trapped) + " driven off by a trap, " +
                       Plural(eaten, "ant", "ants") + " eaten";
    // Only the last visit is asked, since that is the one the end of the run can cut short.
    if (run.back()->unfinished)
        text += ", the last still there at the end";
    return text;
}

std::string FoodsText(const std::vector<const Milestone*>& run) {
    const Milestone& last = *run.back();
    const std::string world = "world " + std::to_string(last.world);
    if (run.size() == 1)
        return last.what;
    // level holds the food's number here: foods 3, 4 and 5 of world 2 read "world 2: foods 3 to 5
    // eaten again (3 since ...)".
    return world + ": foods " + std::to_string(run.front()->level) + " to " +
           std::to_string(last.level) + " eaten again (" + std::to_string(run.size()) + " since " +
           MilestoneTable::FormatGameTime(run.front()->minutes) + ")";
}

// Gathers the rows: moments one each (a level reached with a food on the food's row), and each
// kind of repeated event folded into one row per stretch between two moments, cut at the start
// of every period.
class Folder {
public:
    // The period divides the minutes in Add, so it must be above zero.
    explicit Folder(double periodMinutes) : period_(periodMinutes) {}

    void Add(const Milestone& m) {
        // With a period of 60, minute 59.9 belongs to period 0 and minute 60 to period 1.
        const auto period = static_cast<int64_t>(std::floor(m.minutes / period_));
        // The flush comes before the new milestone is stored, so the rows of the old stretch stand
        // above a moment's row and an event of the new period is not folded into the old one.
        if (m.kind == Milestone::Kind::Moment || period != periodAt_)
            Flush();
        periodAt_ = period;
        if (m.kind != Milestone::Kind::Moment) {
            // Kind counts from Moment as 0, so taking 1 off puts purchases, visits and foods at 0,
            // 1 and 2. Reordering the enum would mix up the texts chosen in Flush.
            runs_[static_cast<size_t>(m.kind) - 1].push_back(&m);
            return;
        }
        if (m.what.rfind("level ", 0) == 0 && lastMomentRow_ + 1 == rows_.size() &&
            rows_.back().minutes == m.minutes &&
            rows_.back().what.find(": food ") != std::string::npos) {
            rows_.back().what += ", " + m.what;
            return;
        }
        lastMomentRow_ = rows_.size();
        rows_.push_back(RowAt(m, m.what));
    }
    // The folded rows stand at their last event, with the colony as it was then.
    void Flush() {
        std::vector<Row> folded;
        for (size_t k = 0; k < runs_.size(); ++k) {
            const std::vector<const Milestone*>& run = runs_[k];
            if (run.empty())
                continue;
            folded.push_back(RowAt(*run.back(), k == 0   ? PurchasesText(run)
                                                : k == 1 ? VisitsText(run)
                                                         : FoodsText(run)));
        }
        // The rows are built by kind, but the table runs by time. The sort is stable, so at equal
        // times purchases stay before visits and visits before foods.
        std::stable_sort(folded.begin(), folded.end(),
                         [](const Row& a, const Row& b) { return a.minutes < b.minutes; });
        for (Row& r : folded)
            rows_.push_back(std::move(r));
        // Without this the next flush would print the same events again.
        for (auto& run : runs_)
            run.clear();
    }
    const std::vector<Row>& rows() const { return rows_; }

private:
    double period_;
    std::vector<Row> rows_;
    size_t lastMomentRow_ = SIZE_MAX;
    // Purchases, visits and foods eaten again, in the order of Milestone::Kind.
    std::array<std::vector<const Milestone*>, 3> runs_;
    // Minutes from 0 on give period 0 or later, so the first milestone always flushes, with
    // nothing gathered yet.
    int64_t periodAt_ = -1;
};

// Takes finished texts so that the heading and the "nothing yet" row get the same column widths as
// the data.
void WriteRow(std::ostream& out, const std::string& time, const std::string& world,
              const std::string& gold, const std::string& ants, const std::string& what) {
    out << Pad(time, kTimeWidth) << "  " << Pad(world, kWorldWidth) << "  " << Pad(gold, kGoldWidth)
        << "  " << Pad(ants, kAntsWidth) << "  " << what << '\n';
}

// Adds up the milestones themselves and not the table's rows, so the cuts between periods do not
// matter here.
void WriteTotals(std::ostream& out, const std::vector<Milestone>& milestones) {
    std::vector<const Milestone*> purchases;
    for (const Milestone& m : milestones) {
        if (m.kind == Milestone::Kind::Purchase)
            purchases.push_back(&m);
    }
    if (purchases.empty()) {
        out << "purchases: none\n";
        return;
    }
    double paid = 0.0;
    const std::string items = ItemsText(purchases, paid);
    out << "purchases: " << purchases.size() << ": " << items << "; gold spent " << Gold(paid)
        << '\n';
}
}  // namespace

std::string MilestoneTable::FormatGameTime(double minutes) {
    // The small addition keeps a time that rounding left just under a whole second from showing
    // one second less. Negative minutes count as 0. 61.5 minutes are 3690 seconds and print as
    // 1:01:30; 1.5 minutes print as 1:30.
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

// Takes the shortest period that covers the run in at most kMostPeriods. A run too long even for
// 100 hours still gets 100 hours, and then the number of periods has no limit.
double MilestoneTable::FoldMinutes(double runMinutes) {
    static const double hours[] = {1, 2, 5, 10, 20, 50, 100};
    for (double h : hours) {
        if (runMinutes <= h * 60.0 * kMostPeriods)
            return h * 60.0;
    }
    return 100.0 * 60.0;
}

void MilestoneTable::Write(std::ostream& out, const std::vector<Milestone>& milestones,
                           double goldPerMinuteAtEnd, double runMinutes) {
    WriteRow(out, "time", "world", "gold", "ants", "what");
    // Without a usable run length the time of the last milestone takes its place.
    if (runMinutes <= 0.0 && !milestones.empty())
        runMinutes = milestones.back().minutes;
    Folder folder(FoldMinutes(runMinutes));
    for (const Milestone& m : milestones)
        folder.Add(m);
    // Events after the last moment or cut are still held in the Folder; without this call they
    // would be missing from the table.
    folder.Flush();
    if (folder.rows().empty())
        WriteRow(out, "-", "-", "-", "-", "nothing yet");
    for (const Row& r : folder.rows()) {
        WriteRow(out, FormatGameTime(r.minutes), std::to_string(r.world), Gold(r.gold),
                 std::to_string(r.ants), r.what);
    }
    WriteTotals(out, milestones);
    out << "gold per minute at the end: " << Gold(goldPerMinuteAtEnd) << '\n';
}

}  // namespace ac
