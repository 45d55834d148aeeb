/*
 * Writes each event as a line of JSON at the end of a log file. Send builds the whole line first,
 * because RotateIfFull needs its length to decide whether the file must be moved aside, and only
 * then opens the file, appends and closes it. Failures along the way are counted and reported, not
 * thrown.
 */
#include "services/LocalAnalytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Debug.h"

namespace ac {

namespace {

// Integers stay JSON numbers and other values are written as strings; when a key occurs twice, the
// later value wins.
nlohmann::json ToJson(const EventParams& params) {
    nlohmann::json out = nlohmann::json::object();
    for (const EventParam& p : params) {
        if (const int* n = std::get_if<int>(&p.value)) {
            out[p.key] = *n;
        } else {
            out[p.key] = std::get<std::string>(p.value);
        }
    }
    return out;
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::filesystem::path file, const Clock* clock, long long maxBytes,
                               int keepFiles)
    : file_(std::move(file)),
      maxBytes_(maxBytes > 0 ? maxBytes : kDefaultMaxBytes),
      keepFiles_(keepFiles > 0 ? keepFiles : 1),
      clock_(clock) {}

// For events.jsonl and n = 2 the extension is taken off, then ".2" and ".jsonl" are added, giving
// events.2.jsonl.
std::filesystem::path LocalAnalytics::RotatedFile(int n) const {
    std::filesystem::path p = file_;
    p.replace_extension();
    p += "." + std::to_string(n) + file_.extension().string();
    return p;
}

void LocalAnalytics::RotateIfFull(size_t lineBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_, ec);
    // A missing file or an empty one is not rotated, so a line longer than the limit still gets
    // written. With a limit of 1000 and 900 bytes in the file, a line of 100 fits and one of 101
    // rotates.
    if (ec || size == 0 ||
        static_cast<long long>(size) + static_cast<long long>(lineBytes) <= maxBytes_)
        return;
    // Works from the oldest down so that each rename finds its target name free: with three kept,
    // .3 is removed, .2 becomes .3, .1 becomes .2. Errors for logs that do not exist yet are
    // overwritten by the last rename, the one that is checked.
    std::filesystem::remove(RotatedFile(keepFiles_), ec);
    for (int n = keepFiles_ - 1; n >= 1; --n) {
        std::filesystem::rename(RotatedFile(n), RotatedFile(n + 1), ec);
    }
    std::filesystem::rename(file_, RotatedFile(1), ec);
    if (ec) {
        Debug::Log("LocalAnalytics: cannot rotate ", file_.string(), ": ", ec.message(),
                   "; appending");
    }
}

void LocalAnalytics::Send(EventService service, std::string_view name, const EventParams& params) {
    nlohmann::json line;
    line["service"] = std::string(ToString(service));
    line["event"] = std::string(name);
    line["params"] = ToJson(params);
    if (clock_)
        line["utc"] = DateTime::UtcNow(*clock_).ToString();
    // Names come from the game, but a malformed byte must cost the event, not the game.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    RotateIfFull(text.size());
    std::FILE* f = std::fopen(file_.c_str(), "ab");
    bool ok = f != nullptr;
    int error = ok ? 0 : errno;
    if (ok) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        if (!ok)
            error = errno;
        // Buffered bytes may reach the disk only at the close, so a full disk can first show here.
        // An earlier write error keeps its own code.
        if (std::fclose(f) != 0 && ok) {
            ok = false;
            error = errno;
        }
    }
    if (ok)
        return;

    ++failedWrites_;
    const std::string reason = error ? std::strerror(error) : "unknown error";
    // The debug log is off in a normal run; the first failure also goes to stderr so that a
    // player who wonders why the event log stays empty can see why.
    if (failedWrites_ == 1) {
        std::fprintf(stderr, "antcolony: cannot write event log %s: %s\n", file_.c_str(),
                     reason.c_str());
    }
    Debug::Log("LocalAnalytics: event ", name, " lost, cannot write ", file_.string(), ": ",
               reason);
}

}  // namespace ac
