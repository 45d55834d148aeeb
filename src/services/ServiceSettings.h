#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ac {

// The tokens the attribution service issued for one platform: one per game level 1 to 50 and one
// per named milestone. Each is 6 characters of a-z and 0-9; an empty one is not configured and
// its event is not sent.
struct AttributionTokens {
    static constexpr int kLevelCount = 50;
    // The milestone names, as they follow the platform prefix ("Android", "IOS") in the facade.
    [[nodiscard]] static const std::vector<std::string>& Names();

    std::array<std::string, kLevelCount> LevelEventId;
    std::map<std::string, std::string, std::less<>> named;

    // The token of a milestone name, or empty.
    [[nodiscard]] const std::string& Named(std::string_view name) const;
};

// Identifiers, tokens and addresses of the outside services, read from one settings file
// (config/services.json). Every address is loopback or empty by default:
//   remote_settings.url          the JSON document of remote values; empty: the remote
//                                configuration service reports itself unavailable
//   remote_settings.timeout_seconds
//   event_log.max_bytes, .keep_files   when the event log is rotated, how many old ones stay
//   attribution.android/.ios     LevelEventId (50 tokens) and one token per milestone name
//   push.app_id                  a UUID in 8-4-4-4-12 lowercase hexadecimal groups
//   connectivity.ping_addresses  two addresses for the connectivity pings
//   connectivity.probe_url       the address of the one-shot web probe; empty: it reports failure
//   desktop_notifications        show due notifications on the desktop, when it has a service
struct ServiceSettings {
    static constexpr std::string_view kFileName = "services.json";

    std::string remoteSettingsUrl;
    double remoteTimeoutSeconds = 10.0;
    long long eventLogMaxBytes = 1 << 20;
    int eventLogKeepFiles = 3;
    AttributionTokens android;
    AttributionTokens ios;
    std::string pushAppId;
    std::array<std::string, 2> pingAddresses{"127.0.0.1", "127.0.0.1:53"};
    std::string probeUrl;
    bool desktopNotifications = true;

    // What was wrong with the file, one line each (a malformed token, a field of the wrong type).
    // The field named keeps its default.
    std::vector<std::string> problems;

    static std::filesystem::path DefaultPath();
    // Never throws: a missing or unreadable file gives the defaults, with a problem line.
    static ServiceSettings Load(const std::filesystem::path& file);
    static ServiceSettings Parse(std::string_view json, std::string_view source);
    [[nodiscard]] static bool IsToken(std::string_view text);

    // The settings the game runs with: those installed, else the shipped file read on first use.
    [[nodiscard]] static const ServiceSettings& Current();
    static void Install(const ServiceSettings& settings);
};

}  // namespace ac
