/*
 * Reads the ad identifiers, consent status and load delay from a JSON file, falling back to
 * defaults instead of failing. Load turns the file into text and Parse goes through it; each set
 * is read by ReadSet, one identifier at a time. A bad entry is logged and leaves its own field at
 * the default, while the other entries still count.
 */
#include "services/AdSettings.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/Debug.h"

namespace ac {

namespace {

using Json = nlohmann::json;

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// An absent key is skipped silently, but a wrong one is logged. The message names the set and the
// key, not the rejected value. In both cases `out` keeps what it had.
void ReadIdentifier(const Json& set, const char* key, std::string& out, std::string_view source,
                    std::string_view setName) {
    auto it = set.find(key);
    if (it == set.end())
        return;
    // The type test must come first, because get_ref throws when the value is not a string.
    if (!it->is_string() || !AdSettings::IsIdentifier(it->get_ref<const std::string&>())) {
        Debug::Log("Ad settings ", source, ": ", setName, ".", key,
                   " is not an identifier; left unset");
        return;
    }
    out = it->get<std::string>();
}

void ReadSet(const Json& root, const char* name, AdIdentifierSet& out, std::string_view source) {
    auto it = root.find(name);
    if (it == root.end()) {
        Debug::Log("Ad settings ", source, ": no ", name, " identifiers");
        return;
    }
    if (!it->is_object()) {
        Debug::Log("Ad settings ", source, ": ", name, " is not an object; identifiers unset");
        return;
    }
    ReadIdentifier(*it, "android_app_id", out.androidAppId, source, name);
    ReadIdentifier(*it, "ios_app_id", out.iosAppId, source, name);
    ReadIdentifier(*it, "android_rewarded_zone_id", out.androidRewardedZoneId, source, name);
    ReadIdentifier(*it, "ios_rewarded_zone_id", out.iosRewardedZoneId, source, name);
}

}  // namespace

std::filesystem::path AdSettings::DefaultPath() {
    // parent_path drops the last part, so /game/assets leads to /game/config. A trailing slash on
    // the asset directory would make it drop only the slash and look inside the assets.
    return std::filesystem::path(ANTCOLONY_ASSET_DIR).parent_path() / "config" / kFileName;
}

// Accepts groups of 8, 4, 4, 4 and 12 lowercase hex digits joined by hyphens, 36 characters in
// all. Uppercase digits and surrounding braces are rejected.
bool AdSettings::IsIdentifier(std::string_view text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? text[i] != '-' : !IsLowerHex(text[i]))
            return false;
    }
    return true;
}

AdSettings AdSettings::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // Passing an error code keeps a failed lookup from throwing; it then counts as not found, as
    // does a directory.
    if (!std::filesystem::is_regular_file(file, ec)) {
        Debug::Log("Ad settings: ", file.string(), " not found; using defaults");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that exists but could not be opened. An empty file passes this test and is
    // turned down by Parse as invalid JSON.
    if (!in.good() && !in.eof()) {
        Debug::Log("Ad settings: ", file.string(), " could not be read; using defaults");
        return {};
    }
    return Parse(text.str(), file.string());
}

AdSettings AdSettings::Parse(std::string_view json, std::string_view source) {
    AdSettings settings;
    // With exceptions off, malformed text gives a discarded value, which the next test catches.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::Log("Ad settings ", source, ": not a JSON object; using defaults");
        return settings;
    }
    ReadSet(root, "test", settings.test, source);
    ReadSet(root, "production", settings.production, source);

    if (auto it = root.find("consent_status"); it != root.end()) {
        // An empty text is treated like a wrong type, and the default stays.
        if (it->is_string() && !it->get_ref<const std::string&>().empty()) {
            settings.consentStatus = it->get<std::string>();
        } else {
            Debug::Log("Ad settings ", source, ": consent_status is not a text; using \"",
                       settings.consentStatus, "\"");
        }
    }
    if (auto it = root.find("load_delay_seconds"); it != root.end()) {
        // is_number comes first because get throws on a text. Both limits are allowed: 0 is
        // accepted, -1 and the text "2" are not.
        const bool usable = it->is_number() && std::isfinite(it->get<double>()) &&
                            it->get<double>() >= 0.0 && it->get<double>() <= kMaxLoadDelaySeconds;
        if (usable) {
            settings.loadDelaySeconds = it->get<double>();
        } else {
            Debug::Log("Ad settings ", source, ": load_delay_seconds must be 0 to ",
                       kMaxLoadDelaySeconds, "; using ", settings.loadDelaySeconds);
        }
    }
    return settings;
}

}  // namespace ac
