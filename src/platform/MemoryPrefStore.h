#pragma once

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
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool HasKey(std::string_view key) const override;

    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    const PrefMap& values() const { return values_; }

protected:
    // Called after every write with the key written; persistent backends note it as dirty.
    virtual void OnWrite(std::string_view /*key*/) {}
    // Counts as a write: whoever asks for the values may change them.
    PrefMap& mutableValues() {
        NoteWrite();
        return values_;
    }

private:
    template <class T>
    void Set(std::string_view key, T value);

    PrefMap values_;
};

}  // namespace ac
