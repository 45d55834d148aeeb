#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/PrefStore.h"

namespace ac {

// Hash that lets string_view keys look up std::string keys without building a string.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::unordered_map<std::string, PrefValue, StringHash, std::equal_to<>>;

// The store kept in memory only: tests and the simulator use it; the SQLite store builds on it.
class MemoryPrefStore : public PrefStore {
public:
    // Final: the noted reads below answer from the same values without calling these.
    int GetInt(std::string_view key, int defaultValue = 0) const final;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const final;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool HasKey(std::string_view key) const override;
    // A value stays where it is in the map until a key is added or the values are replaced
    // wholesale (nothing else takes a key out): a note stamped with the present set of keys
    // points at the value, or at none for a key that is absent.
    int ReadInt(PrefReadNote& note, std::string_view key, int defaultValue) const final;
    float ReadFloat(PrefReadNote& note, std::string_view key, float defaultValue) const final;
    void WriteFloat(PrefReadNote& note, std::string_view key, float value) final;

    void SetInt(std::string_view key, int value) override;
    // Final: the noted write below writes the same without calling it.
    void SetFloat(std::string_view key, float value) final;
    void SetString(std::string_view key, std::string_view value) override;

    const PrefMap& values() const { return values_; }

protected:
    // Called after every write with the key written; persistent backends note it as dirty.
    virtual void OnWrite(std::string_view /*key*/) {}
    // Counts as a write: whoever asks for the values may change them.
    PrefMap& mutableValues() {
        NoteWrite();
        NewKeys();
        return values_;
    }

private:
    template <class T>
    void Set(std::string_view key, T value);
    // Where the noted key's value lives, looked up again when the set of keys changed since.
    const PrefValue* Noted(PrefReadNote& note, std::string_view key) const;
    // The set of keys takes a stamp never given before, in any store: a note of another store,
    // or of a copy, never matches.
    struct KeysStamp {
        static uint64_t Next();
        uint64_t value = Next();
        KeysStamp() = default;
        KeysStamp(const KeysStamp&) : value(Next()) {}
        KeysStamp& operator=(const KeysStamp&) {
            value = Next();
            return *this;
        }
    };
    void NewKeys() { keys_.value = KeysStamp::Next(); }

    PrefMap values_;
    KeysStamp keys_;
};

}  // namespace ac
