#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ac {

// Where the game's page in the app store is, read from a settings file (config/store.json):
//   {"store_page": "market://details?id=...", "market_web_base": "https://.../store/apps/"}
// store_page is what the rating prompt opens. A desktop has no handler for market links, so the
// window build opens a market link's web form there: market_web_base followed by what comes
// after "market://" (SdlBackend::SetMarketWebBase).
struct StoreSettings {
    static constexpr std::string_view kFileName = "store.json";
    static constexpr std::string_view kDefaultStorePage = "market://details?id=com.vantorel";

    std::string storePage{kDefaultStorePage};
    std::string marketWebBase;

    static std::filesystem::path DefaultPath();
    // Never throws: a missing or broken file, or a field that is not a link the game may open,
    // keeps the default, with one debug line.
    static StoreSettings Load(const std::filesystem::path& file);
    static StoreSettings Parse(std::string_view json, std::string_view source);

    bool operator==(const StoreSettings&) const = default;
};

}  // namespace ac
