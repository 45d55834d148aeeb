/*
 * Keeps a rotating set of dated database copies in one folder, with the file names as the only
 * record of age and order. A new copy goes through two steps: TemporaryName clears leftovers and
 * gives a path the listing ignores, and once that file is written and closed, Adopt checks it,
 * renames it to its dated name and deletes the oldest copies beyond the limit. List reads the
 * names back, and Adopt uses it both to pick a free name and to choose what to delete.
 */
#include "platform/SaveBackups.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace ac {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "prefs-";
constexpr std::string_view kSuffix = ".sqlite3";

// The stamp is in local time. The result with its terminator must fit in 32 bytes, as strftime
// leaves the buffer unspecified otherwise.
std::string Stamp(std::chrono::system_clock::time_point now, const char* format) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &local);
    return buf;
}

// "prefs-20240305-060708.sqlite3" (and "-2" etc. for copies within one second) to "2024-03-05
// 06:07:08"; empty for any other name.
std::string WhenOf(const std::string& name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return {};
    // A short name such as "prefs-2024.sqlite3" yields only "2024.sqlite3", 12 characters, and is
    // turned away by the length test before stamp[8] is relied on.
    const std::string stamp = name.substr(kPrefix.size(), 15);
    if (stamp.size() != 15 || stamp[8] != '-')
        return {};
    for (size_t i = 0; i < stamp.size(); ++i) {
        if (i != 8 && (stamp[i] < '0' || stamp[i] > '9'))
            return {};
    }
    return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
           stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

// By stamp, then by the counter of copies made within one second.
std::pair<std::string, int> OrderOf(const SaveBackups::Entry& e) {
    // Takes only entries whose name passed WhenOf: on a shorter name substr could throw. After the
    // stamp, "-2.sqlite3" gives 2, since atoi stops at the dot, and ".sqlite3" gives 1.
    const std::string name = e.file.filename().string();
    const std::string rest = name.substr(kPrefix.size() + 15);
    const int counter = rest.starts_with("-") ? std::atoi(rest.c_str() + 1) : 1;
    return {name.substr(kPrefix.size(), 15), counter};
}

}  // namespace

std::vector<SaveBackups::Entry> SaveBackups::List() const {
    std::vector<Entry> out;
    std::error_code ec;
    // A folder that does not exist sets ec instead of throwing, so the list is then empty.
    for (auto it = fs::directory_iterator(folder_, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string when = WhenOf(name);
        if (!when.empty() && it->is_regular_file(ec))
            out.push_back({it->path(), std::move(when)});
    }
    // Newest first, which the pruning in Adopt depends on. Stamps have a fixed width, so text
    // order is time order; the counter compares as a number, putting 10 after 9.
    std::sort(out.begin(), out.end(),
              [](const Entry& a, const Entry& b) { return OrderOf(a) > OrderOf(b); });
    return out;
}

fs::path SaveBackups::TemporaryName(std::string& error) const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        error = "cannot create " + folder_.string() + ": " + ec.message();
        return {};
    }
    // Only the game holding the data folder's lock writes here, so any copy under way is one a
    // killed run left half-written.
    for (auto it = fs::directory_iterator(folder_, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (it->path().filename().string().starts_with(".incoming-"))
            fs::remove(it->path(), ec);
    }
    // Being in the same folder, the file can later be renamed into place without crossing file
    // systems.
    return folder_ / (".incoming-" + std::to_string(getpid()) + std::string(kSuffix));
}

std::string SaveBackups::Check(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string why;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = "cannot be opened";
    } else {
        // integrity_check reads every page, so a copy cut short is found here and not at restore.
        for (const char* sql : {"PRAGMA integrity_check", "SELECT count(*) FROM prefs"}) {
            // The count returns a row even for an empty table, so the second query fails only if
            // prefs is missing or unreadable.
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK ||
                sqlite3_step(s) != SQLITE_ROW) {
                why = sqlite3_errmsg(db);
            } else if (std::string(sql).starts_with("PRAGMA")) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                if (text == nullptr || std::string(text) != "ok")
                    why = std::string("integrity check: ") + (text ? text : "no answer");
            }
            // Statements must be finalized before sqlite3_close, which refuses to close a
            // connection that still has one. The error text was copied into why beforehand.
            sqlite3_finalize(s);
            if (!why.empty())
                break;
        }
    }
    sqlite3_close(db);
    return why;
}

std::string SaveBackups::Adopt(const fs::path& copy,
                               std::chrono::system_clock::time_point now) const {
    std::error_code ec;
    if (std::string why = Check(copy); !why.empty()) {
        fs::remove(copy, ec);
        return "the copy failed its check (" + why + ")";
    }
    // Copies within one second are counted on from the highest name there (a lower name freed by
    // the rotation would sort as older than it is).
    const std::string stamp = Stamp(now, "%Y%m%d-%H%M%S");
    // With a plain copy and a "-2" already there for this second, next ends at 3; with none it
    // stays 1 and the name gets no counter.
    int next = 1;
    for (const Entry& e : List()) {
        const auto [entryStamp, counter] = OrderOf(e);
        if (entryStamp == stamp)
            next = std::max(next, counter + 1);
    }
    const std::string base = std::string(kPrefix) + stamp;
    const fs::path target =
        folder_ / (base + (next == 1 ? "" : "-" + std::to_string(next)) + std::string(kSuffix));
    // rename would silently replace an existing file, hence the test first.
    if (fs::exists(target, ec) || std::rename(copy.c_str(), target.c_str()) != 0) {
        fs::remove(copy, ec);
        return "the copy could not be named";
    }
    // Listed again so that the new copy counts towards kKept. A failed deletion is ignored: the
    // new copy is already in place, and the empty result reports success.
    std::vector<Entry> all = List();
    for (size_t i = kKept; i < all.size(); ++i)
        fs::remove(all[i].file, ec);
    return {};
}

}  // namespace ac
