/*
 * Builds a ServiceSettings from JSON text and holds the one instance that Current hands out. Parse
 * starts from the defaults and passes a Reader, which refers to the object being filled, through
 * the sections in turn; a rejected value adds a line to problems and the rest of the file still
 * counts. Load supplies the text of a file, and Current calls Load on first use if nothing was
 * installed before.
 */
#include "services/ServiceSettings.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "services/AdSettings.h"

namespace ac {

namespace {

using Json = nlohmann::json;

// The static sits inside a function, so it is built on the first call and does not depend on the
// order in which files initialise their globals. Null means that nothing has been loaded or
// installed yet.
std::unique_ptr<ServiceSettings>& Installed() {
    static std::unique_ptr<ServiceSettings> s;
    return s;
}

// A parent that is not an object reads as if the key were absent, so lookups can be chained
// without a type test. The pointer leads into the parsed document and is good only as long as that
// document lives. A key whose value is JSON null is found, not absent.
const Json* Find(const Json& obj, const char* key) {
    if (!obj.is_object())
        return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

struct Reader {
    ServiceSettings& out;
    std::string source;

    void Problem(const std::string& what) { out.problems.push_back(source + ": " + what); }

    // An absent key is silent and keeps the default; only a value of the wrong type is reported.
    void Text(const Json& obj, const char* key, const std::string& path, std::string& field) {
        const Json* v = Find(obj, key);
        if (!v)
            return;
        if (!v->is_string()) {
            Problem(path + " is not a text; left as \"" + field + "\"");
            return;
        }
        field = v->get<std::string>();
    }

    // Unlike Text, a bad value empties the field, because an empty token is what keeps an event
    // from being sent. The type test has to stand before get_ref, which throws on a value that is
    // not a string.
    void Token(const Json* v, const std::string& path, std::string& field) {
        if (!v)
            return;
        if (!v->is_string() || !ServiceSettings::IsToken(v->get_ref<const std::string&>())) {
            Problem(path + " is not a token of 6 characters a-z and 0-9; its event is not sent");
            field.clear();
            return;
        }
        field = v->get<std::string>();
    }

    void Tokens(const Json& root, const char* platform, AttributionTokens& tokens) {
        const std::string base = std::string("attribution.") + platform;
        const Json* p = Find(root, "attribution");
        p = p ? Find(*p, platform) : nullptr;
        if (!p || !p->is_object()) {
            Problem(base + " is missing; its events are not sent");
            return;
        }
        const Json* levels = Find(*p, "LevelEventId");
        // The size is checked before the loop because indexing a const JSON array does not check
        // its bounds. A list of 49 or 51 is refused whole, while one bad entry among 50 loses only
        // its own token.
        if (!levels || !levels->is_array() ||
            levels->size() != static_cast<size_t>(AttributionTokens::kLevelCount)) {
            Problem(base + ".LevelEventId must hold 50 tokens; level events are not sent");
        } else {
            for (int i = 0; i < AttributionTokens::kLevelCount; ++i) {
                // The path carries the array index, which counts from 0: the third entry is
                // reported as LevelEventId[2].
                Token(&(*levels)[static_cast<size_t>(i)],
                      base + ".LevelEventId[" + std::to_string(i) + "]", tokens.LevelEventId[i]);
            }
        }
        for (const std::string& name : AttributionTokens::Names()) {
            const Json* v = Find(*p, name.c_str());
            std::string path = base;
            path += '.';
            path += name;
            if (!v) {
                Problem(path + " is missing; its event is not sent");
                continue;
            }
            // The map entry is created before Token checks the value, so a malformed token leaves
            // an empty entry. Named gives the same empty text for it as for a name that has no
            // entry.
            Token(v, path, tokens.named[name]);
        }
    }
};

}  // namespace

// This list also drives the parsing: a key of the file that is neither here nor LevelEventId is
// passed over without a problem line.
const std::vector<std::string>& AttributionTokens::Names() {
    static const std::vector<std::string> names = {
        "Rewx2Gold",
        "Rewx2Speed",
        "RewAntForce",
        "RewLevelEnd",
        "RewChest",
        "RewTrap",
        "WelcomeGoldx3",
        "FirstFoodQuarterComplete",
        "FirstFoodHalfComplete",
        "FirstFoodThreeQuarterComplete",
        "GuidenceSpeed",
        "GuidenceWorker",
        "GuidencePower",
        "GuidenceTrap",
        "GuidenceWorldTransition",
        "GuidenceOpenFirstWorld",
        "GuidenceTapClicker",
        "NotificationAfter3Hours",
        "NotificationAfter1Day",
    };
    return names;
}

// The static empty string lets an unknown name return a reference too. The map's transparent
// comparator takes the string_view as it is, with no temporary string.
const std::string& AttributionTokens::Named(std::string_view name) const {
    static const std::string empty;
    auto it = named.find(name);
    return it == named.end() ? empty : it->second;
}

// "a1b2c3" passes; "A1b2c3" fails for its capital and "a1b2c" for its length.
bool ServiceSettings::IsToken(std::string_view text) {
    if (text.size() != 6)
        return false;
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

std::filesystem::path ServiceSettings::DefaultPath() {
    // The file is looked for in the same directory as the ad settings.
    return AdSettings::DefaultPath().parent_path() / kFileName;
}

ServiceSettings ServiceSettings::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error_code this call returns false instead of throwing when the path cannot be
    // queried. A directory ends here as well.
    if (!std::filesystem::is_regular_file(file, ec)) {
        ServiceSettings s;
        s.problems.push_back(file.string() + ": not found; no events are sent to attribution");
        return s;
    }
    // If the file exists but does not open, the text stays empty and Parse reports it as not a
    // JSON object.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

namespace {

void ReadRemote(Reader& r, const Json& root, ServiceSettings& s) {
    const Json* rs = Find(root, "remote_settings");
    if (!rs)
        return;
    r.Text(*rs, "url", "remote_settings.url", s.remoteSettingsUrl);
    if (const Json* t = Find(*rs, "timeout_seconds")) {
        // is_number accepts whole numbers too: 30 and 120 are taken, while 0 and 120.5 are
        // reported and the default stays.
        if (t->is_number() && std::isfinite(t->get<double>()) && t->get<double>() > 0 &&
            t->get<double>() <= 120) {
            s.remoteTimeoutSeconds = t->get<double>();
        } else {
            r.Problem("remote_settings.timeout_seconds must be above 0 and at most 120");
        }
    }
}

void ReadEventLog(Reader& r, const Json& root, ServiceSettings& s) {
    const Json* log = Find(root, "event_log");
    if (!log)
        return;
    if (const Json* m = Find(*log, "max_bytes")) {
        // The parser stores 2048.0 as floating point, so it is refused here although its value is
        // whole.
        if (m->is_number_integer() && m->get<long long>() >= 1024)
            s.eventLogMaxBytes = m->get<long long>();
        else
            r.Problem("event_log.max_bytes must be a whole number of at least 1024");
    }
    if (const Json* k = Find(*log, "keep_files")) {
        // The range is tested as long long before the value is narrowed to int, so a number beyond
        // the range of int cannot wrap into 1 to 50.
        if (k->is_number_integer() && k->get<long long>() >= 1 && k->get<long long>() <= 50)
            s.eventLogKeepFiles = k->get<int>();
        else
            r.Problem("event_log.keep_files must be 1 to 50");
    }
}

void ReadPushAndNetwork(Reader& r, const Json& root, ServiceSettings& s) {
    if (const Json* push = Find(root, "push")) {
        r.Text(*push, "app_id", "push.app_id", s.pushAppId);
        // Text has already stored the value, so one of the wrong form has to be cleared again. An
        // empty id skips the test and adds no problem line.
        if (!s.pushAppId.empty() && !AdSettings::IsIdentifier(s.pushAppId)) {
            r.Problem("push.app_id is not a UUID in lowercase 8-4-4-4-12 form; push not started");
            s.pushAppId.clear();
        }
    }
    if (const Json* c = Find(root, "connectivity")) {
        if (const Json* p = Find(*c, "ping_addresses")) {
            // The size test comes before the indexing. Both addresses are replaced together or not
            // at all, so a default never stays beside one from the file.
            if (p->is_array() && p->size() == 2 && (*p)[0].is_string() && (*p)[1].is_string())
                s.pingAddresses = {(*p)[0].get<std::string>(), (*p)[1].get<std::string>()};
            else
                r.Problem("connectivity.ping_addresses must be two texts");
        }
        r.Text(*c, "probe_url", "connectivity.probe_url", s.probeUrl);
    }
    if (const Json* d = Find(root, "desktop_notifications")) {
        if (d->is_boolean())
            s.desktopNotifications = d->get<bool>();
        else
            r.Problem("desktop_notifications must be true or false");
    }
}

}  // namespace

ServiceSettings ServiceSettings::Parse(std::string_view json, std::string_view source) {
    ServiceSettings s;
    // The Reader keeps a reference to s, so s must be declared first and outlive it.
    Reader r{s, std::string(source)};
    const Json root = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        r.Problem("not a JSON object; using defaults");
        return s;
    }
    ReadRemote(r, root, s);
    ReadEventLog(r, root, s);
    // A file without an attribution section gets one problem line per platform, whereas the other
    // sections may be absent without one.
    r.Tokens(root, "android", s.android);
    r.Tokens(root, "ios", s.ios);
    ReadPushAndNetwork(r, root, s);
    return s;
}

// The reference ends with the next Install, which destroys the object behind it.
const ServiceSettings& ServiceSettings::Current() {
    auto& s = Installed();
    if (!s)
        s = std::make_unique<ServiceSettings>(Load(DefaultPath()));
    return *s;
}

// Stores a copy, so the caller's object may go away. Called before the first Current, it keeps the
// default file from being read at all.
void ServiceSettings::Install(const ServiceSettings& settings) {
    Installed() = std::make_unique<ServiceSettings>(settings);
}

}  // namespace ac
