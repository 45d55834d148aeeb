/*
 * Turns a map of preferences into JSON and back, with SaveGuard's table deciding which keys and
 * values may pass. Export walks the table, so other keys are silently left out, while Import walks
 * the document, so an unknown key there is an error. ReadKey checks and stores one value at a
 * time, and ApplyOnTop combines an import with the store's remaining keys. Failures travel as
 * text, and an empty string means success.
 */
#include "state/SaveTransfer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "platform/DateTime.h"
#include "platform/SqlitePrefStore.h"
#include "state/SaveGuard.h"
#include "state/SaveKeys.h"

namespace ac {

namespace {

using json = nlohmann::json;

// The float a JSON number stands for; false when it is none (past the float range).
bool ToFloat(double d, float& out) {
    // The size is tested before the cast because converting a double beyond the float range is
    // undefined; 1e39, for example, is refused here.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

std::string Quoted(const std::string& key) {
    return "'" + key + "'";
}

// Checks one key of a document against its range and adds it to `values`; empty, or why not.
std::string ReadKey(const std::string& key, const json& value, PrefMap& values) {
    const SaveGuard::Range* r = SaveGuard::Find(key);
    if (r == nullptr)
        return "unknown key " + Quoted(key);
    switch (r->type) {
        case SaveGuard::Type::Int: {
            if (!value.is_number_integer())
                return Quoted(key) + " must be a whole number";
            const auto i = value.get<std::int64_t>();
            // Import refuses what Mend would repair: an ant count of -2 is an error here, not a 1.
            // Passing this test also means the value fits the int it is narrowed to below.
            if (static_cast<double>(i) < r->min || static_cast<double>(i) > r->max ||
                SaveGuard::Sound(*r, static_cast<double>(i)) != static_cast<double>(i)) {
                return Quoted(key) + " is " + std::to_string(i) + ", outside its range";
            }
            values.emplace(key, PrefValue(static_cast<int>(i)));
            return {};
        }
        case SaveGuard::Type::Float: {
            float f = 0.f;
            if (!value.is_number() || !ToFloat(value.get<double>(), f))
                return Quoted(key) + " must be a finite number";
            // The comparison uses the value already rounded to float, so a decimal such as 120.1
            // is not refused for its rounding. A gold amount of -1 is, because Sound turns it into
            // 0.
            if (SaveGuard::Sound(*r, f) != static_cast<double>(f))
                return Quoted(key) + " is outside its range";
            values.emplace(key, PrefValue(f));
            return {};
        }
        case SaveGuard::Type::String: {
            if (!value.is_string())
                return Quoted(key) + " must be text";
            const std::string& s = value.get_ref<const std::string&>();
            // Text has no range, so the quit time is tested by decoding it.
            if (key == SaveKeys::QuitTime && !DateTime::ParseBinaryText(s))
                return Quoted(key) + " is not a stored moment";
            values.emplace(key, PrefValue(s));
            return {};
        }
    }
    return {};
}

}  // namespace

std::string SaveTransfer::Export(const PrefMap& values) {
    json keys = json::object();
    for (const SaveGuard::Range& r : SaveGuard::Ranges()) {
        // A key the player has no value for is left out rather than written with its default.
        auto it = values.find(r.key);
        if (it == values.end())
            continue;
        const PrefValue& v = it->second;
        switch (r.type) {
            case SaveGuard::Type::Int:
                // A value held as another type than the table gives is skipped, not converted.
                if (const int* i = std::get_if<int>(&v))
                    keys[r.key] = static_cast<int>(SaveGuard::Sound(r, *i));
                break;
            case SaveGuard::Type::Float:
                // Sound also replaces NaN, which JSON cannot express as a number.
                if (const float* f = std::get_if<float>(&v))
                    keys[r.key] = static_cast<float>(SaveGuard::Sound(r, *f));
                break;
            case SaveGuard::Type::String:
                if (const std::string* s = std::get_if<std::string>(&v))
                    keys[r.key] = *s;
                break;
        }
    }
    json doc = {{"format", kFormat}, {"version", kVersion}, {"keys", std::move(keys)}};
    return doc.dump(2) + "\n";
}

std::string SaveTransfer::Import(std::string_view document, PrefMap& out) {
    out.clear();
    json doc;
    try {
        doc = json::parse(document);
    } catch (const json::exception&) {
        return "the file is not a JSON document";
    }
    // The object test comes first because looking up a named field in an array or a plain value
    // would throw, and the try block above covers parsing only.
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat)
        return "the file is not an antcolony save (\"format\" is not \"antcolony-save\")";
    if (!doc.contains("version") || doc["version"] != kVersion)
        return "the save's version is not " + std::to_string(kVersion);
    for (const auto& [field, value] : doc.items()) {
        if (field != "format" && field != "version" && field != "keys")
            return "unknown field \"" + field + "\"";
    }
    if (!doc.contains("keys") || !doc["keys"].is_object())
        return "\"keys\" is missing or not an object";
    // Values gather in a local map, so a bad key halfway through leaves `out` empty rather than
    // partly filled.
    PrefMap values;
    for (const auto& [key, value] : doc["keys"].items()) {
        if (std::string why = ReadKey(key, value, values); !why.empty())
            return why;
    }
    out = std::move(values);
    return {};
}

std::string SaveTransfer::ApplyOnTop(SqlitePrefStore& store, std::string_view document) {
    PrefMap incoming;
    if (std::string why = Import(document, incoming); !why.empty())
        return why;
    // Only the game's keys travel in a document, so only they are the document's to decide.
    PrefMap merged = std::move(incoming);
    // ReplaceAll receives the full new contents, so the keys SaveGuard does not know are copied
    // over here. They cannot clash with the imported ones, since Import accepts known keys only.
    for (const auto& [key, value] : store.values()) {
        if (SaveGuard::Find(key) == nullptr)
            merged.emplace(key, value);
    }
    return store.ReplaceAll(std::move(merged));
}

}  // namespace ac
