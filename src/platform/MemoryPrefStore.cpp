#include "platform/MemoryPrefStore.h"

namespace ac {

int MemoryPrefStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float MemoryPrefStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool MemoryPrefStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

template <class T>
void MemoryPrefStore::Set(std::string_view key, T value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), PrefValue(std::move(value)));
    } else {
        it->second = std::move(value);
    }
    NoteWrite();
    OnWrite(key);
}

void MemoryPrefStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void MemoryPrefStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

}  // namespace ac
