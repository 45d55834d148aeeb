#pragma once

#include <filesystem>
#include <string_view>

#include "services/AnalyticsService.h"

namespace ac {

class Clock;

// The analytics and attribution services of a player's own machine: every event is appended as
// one JSON line to a file in the data folder, for example
//   {"service":"attribution","event":"TRACK_APP_CLOSED","params":{"Level":"0"},"utc":"..."}
// The file is opened for each event, so a crash loses nothing already sent and another program
// may read the file while the game runs. A write that fails is logged and the event is dropped;
// the game is never stopped by it.
//
// The log is rotated so that it never grows without end: a line that would take the file past
// maxBytes first moves it to events.1.jsonl (the older ones to .2, .3 ..., keeping keepFiles of
// them), and the line starts a fresh file.
class LocalAnalytics : public AnalyticsService {
public:
    static constexpr std::string_view kFileName = "events.jsonl";

    // clock, when given, stamps each line with the UTC moment of the send.
    static constexpr long long kDefaultMaxBytes = 1 << 20;
    static constexpr int kDefaultKeepFiles = 3;

    explicit LocalAnalytics(std::filesystem::path file, const Clock* clock = nullptr,
                            long long maxBytes = kDefaultMaxBytes,
                            int keepFiles = kDefaultKeepFiles);
    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder) {
        return dataFolder / kFileName;
    }

    void Send(EventService service, std::string_view name, const EventParams& params) override;

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    // Events that could not be written since this object was made.
    [[nodiscard]] int failedWrites() const { return failedWrites_; }
    // The n-th older log (1 is the newest of them).
    [[nodiscard]] std::filesystem::path RotatedFile(int n) const;

private:
    void RotateIfFull(size_t lineBytes);

    std::filesystem::path file_;
    long long maxBytes_;
    int keepFiles_;
    const Clock* clock_;
    int failedWrites_ = 0;
};

}  // namespace ac
