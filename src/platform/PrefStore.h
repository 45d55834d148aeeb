#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ac {

// Where a reader last found one key's value in a store, for a key read again and again (the
// colony's levels after every change of the gold): a store may answer from it without looking
// the key up. A note is kept by its reader and always used with the same key; a fresh note, or
// one of another store, is simply looked up again.
struct PrefReadNote {
    uint64_t keys = 0;         // the stamp of the store's set of keys when noted; 0: never
    const void* at = nullptr;  // where that store keeps the value; null: the key was absent
};

// The persistent key-value store that holds all of a player's progress. Three value types exist:
// 32-bit ints, 32-bit floats and strings. Rules the game relies on:
//  - every read supplies its own default, returned when the key is missing;
//  - a read with another type than the key was last written with also returns the read's default;
//  - a write replaces the value and its type;
//  - reads and writes go to memory; a backend that persists does so on its own schedule (see
//    EndOfFrame and Flush), never as a side effect of a read.
class PrefStore {
public:
    virtual ~PrefStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.f) const = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    // GetInt and GetFloat of `key` through the reader's note of it: the same answer, and a store
    // that can keeps in the note where the value lives. This one looks the key up every time.
    virtual int ReadInt(PrefReadNote& /*note*/, std::string_view key, int defaultValue) const {
        return GetInt(key, defaultValue);
    }
    virtual float ReadFloat(PrefReadNote& /*note*/, std::string_view key,
                            float defaultValue) const {
        return GetFloat(key, defaultValue);
    }
    // SetFloat of `key` through the reader's note of it: the same write.
    virtual void WriteFloat(PrefReadNote& /*note*/, std::string_view key, float value) {
        SetFloat(key, value);
    }

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Called by the engine at the end of every frame with the unscaled seconds since start. A
    // persistent backend commits what changed here, at most a few times a second.
    virtual void EndOfFrame(double /*realtimeSinceStartup*/) {}
    // Commits everything now; called on pause and quit.
    virtual void Flush() {}

    // Why saving keeps failing, in the system's words; empty while saving works (and always for a
    // store that keeps nothing on disk). The game shows it to the player and keeps playing.
    virtual std::string SaveProblem() const { return {}; }
    // What opening the store found and mended, for the player; returned once, then empty.
    virtual std::string TakeOpenNotice() { return {}; }

    // Moves on with every write (and every wholesale replacement of the values): a reader may
    // keep what it read, and what it worked out from it, for as long as this stays the same.
    uint64_t writeCount() const { return writeCount_; }

protected:
    void NoteWrite() { ++writeCount_; }

private:
    uint64_t writeCount_ = 0;
};

}  // namespace ac
