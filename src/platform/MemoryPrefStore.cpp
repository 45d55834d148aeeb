/*
 * Keeps typed preferences in a hash map and reads them either by key or through a note the caller
 * holds. A note remembers where a value lives along with the stamp of the key set it was looked up
 * in, so repeated reads skip the hash lookup until that stamp changes. Writes store the value
 * first, then count the write and call OnWrite.
 */
#include "platform/MemoryPrefStore.h"

#include <atomic>

namespace ac {

namespace {

// One counter for all stores, atomic so that two threads never draw the same stamp.
std::atomic<uint64_t> lastKeysStamp{0};

}  // namespace

uint64_t MemoryPrefStore::KeysStamp::Next() {
    return ++lastKeysStamp;
}

const PrefValue* MemoryPrefStore::Noted(PrefReadNote& note, std::string_view key) const {
    // Only the stamp is compared, not the key, so a note must stay with one key.
    if (note.keys != keys_.value) {
        auto it = values_.find(key);
        // Absence is remembered too, as null.
        note.at = it == values_.end() ? nullptr : &it->second;
        note.keys = keys_.value;
    }
    return static_cast<const PrefValue*>(note.at);
}

int MemoryPrefStore::ReadInt(PrefReadNote& note, std::string_view key, int defaultValue) const {
    const PrefValue* value = Noted(note, key);
    // A value of another type reads as the default, with no conversion: an int 3 read as a float
    // is not found.
    const int* v = value ? std::get_if<int>(value) : nullptr;
    return v ? *v : defaultValue;
}

float MemoryPrefStore::ReadFloat(PrefReadNote& note, std::string_view key,
                                 float defaultValue) const {
    const PrefValue* value = Noted(note, key);
    const float* v = value ? std::get_if<float>(value) : nullptr;
    return v ? *v : defaultValue;
}

void MemoryPrefStore::WriteFloat(PrefReadNote& note, std::string_view key, float value) {
    // A key already there is written where it stands, as Set writes it.
    if (PrefValue* at = const_cast<PrefValue*>(Noted(note, key))) {
        *at = value;
        // No new stamp here: the value keeps its place, so existing notes still point at it.
        NoteWrite();
        OnWrite(key);
        return;
    }
    Set(key, value);
}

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
        // Makes notes that recorded this key as absent look again.
        NewKeys();
    } else {
        it->second = std::move(value);
    }
    // Runs after the value is stored, so an OnWrite override sees the new one.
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
