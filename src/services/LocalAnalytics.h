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
class LocalAnalytics : public AnalyticsService {
public:
    static constexpr std::string_view kFileName = "events.jsonl";

    // clock, when given, stamps each line with the UTC moment of the send.
    explicit LocalAnalytics(std::filesystem::path file, const Clock* clock = nullptr);
    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder) {
        return dataFolder / kFileName;
    }

    void Send(EventService service, std::string_view name, const EventParams& params) override;

    const std::filesystem::path& file() const { return file_; }
    // Events that could not be written since this object was made.
    int failedWrites() const { return failedWrites_; }

private:
    std::filesystem::path file_;
    const Clock* clock_;
    int failedWrites_ = 0;
};

}  // namespace ac
