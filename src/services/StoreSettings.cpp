/*
 * Reads the store links from a JSON file on top of the built-in defaults. Load passes the file's
 * text to Parse, which takes each link by itself, so a refused one does not cost the other.
 * Problems go to the debug log; the caller just gets usable settings back.
 */
#include "services/StoreSettings.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Debug.h"

namespace ac {

namespace {

// out arrives holding the default, so returning early is enough to keep it, and the message can
// quote it.
void ReadLink(const nlohmann::json& root, const char* key, std::string& out,
              std::string_view source) {
    auto it = root.find(key);
    if (it == root.end())
        return;
    if (!it->is_string() || !Application::IsOpenableURL(it->get_ref<const std::string&>())) {
        Debug::Log("Store settings ", source, ": ", key, " is not a link the game opens; using \"",
                   out, "\"");
        return;
    }
    out = it->get<std::string>();
}

}  // namespace

std::filesystem::path StoreSettings::DefaultPath() {
    // The macro must not end in a slash: parent_path would then strip only the slash, and config
    // would be sought inside the asset directory.
    return std::filesystem::path(ANTCOLONY_ASSET_DIR).parent_path() / "config" / kFileName;
}

StoreSettings StoreSettings::Load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Debug::Log("Store settings: ", file.string(), " not found; using defaults");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

StoreSettings StoreSettings::Parse(std::string_view json, std::string_view source) {
    StoreSettings settings;
    const auto root =
        nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::Log("Store settings ", source, ": not a JSON object; using defaults");
        return settings;
    }
    ReadLink(root, "store_page", settings.storePage, source);
    ReadLink(root, "market_web_base", settings.marketWebBase, source);
    return settings;
}

}  // namespace ac
