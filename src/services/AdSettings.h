#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ac {

// One complete set of identifiers that the ad mediation service issued for the game. Each is a
// UUID in 8-4-4-4-12 lowercase hexadecimal groups; an empty one is not configured.
struct AdIdentifierSet {
    std::string androidAppId;
    std::string iosAppId;
    std::string androidRewardedZoneId;
    std::string iosRewardedZoneId;

    bool operator==(const AdIdentifierSet&) const = default;
};

// The ad layer's configuration, read from a settings file (config/ads.json):
//   {
//     "test":       {"android_app_id": "...", "ios_app_id": "...",
//                    "android_rewarded_zone_id": "...", "ios_rewarded_zone_id": "..."},
//     "production": { same fields },
//     "consent_status": "None",
//     "load_delay_seconds": 3
//   }
// consent_status is the verdict the local service reports ("None": no consent rules apply);
// load_delay_seconds is how long the local service takes to "load" a rewarded video.
struct AdSettings {
    static constexpr std::string_view kFileName = "ads.json";
    static constexpr double kDefaultLoadDelaySeconds = 3.0;
    static constexpr double kMaxLoadDelaySeconds = 60.0;

    AdIdentifierSet test;
    AdIdentifierSet production;
    std::string consentStatus = "None";
    double loadDelaySeconds = kDefaultLoadDelaySeconds;

    // The identifier set the start configuration uses.
    [[nodiscard]] const AdIdentifierSet& Identifiers(bool isTest) const {
        return isTest ? test : production;
    }

    // The settings file shipped with the game.
    static std::filesystem::path DefaultPath();
    // Reads a settings file. Never throws: a missing or unreadable file, or one that is not a
    // JSON object, gives the defaults; a field of the wrong type or form keeps its default. Each
    // of these is reported with one debug line.
    static AdSettings Load(const std::filesystem::path& file);
    static AdSettings Parse(std::string_view json, std::string_view source);

    // True for a UUID in 8-4-4-4-12 lowercase hexadecimal groups.
    [[nodiscard]] static bool IsIdentifier(std::string_view text);

    bool operator==(const AdSettings&) const = default;
};

}  // namespace ac
