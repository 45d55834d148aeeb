#pragma once

#include <filesystem>
#include <string>

namespace ac {

class MemoryPrefStore;

// Reads a player's save without touching it: the store file and its logs are copied to a
// private temporary folder, opened there (so a log still pending is replayed into the copy, not
// into the save) and every value is copied into memory.
class SaveSnapshot {
public:
    // Fills `into` with the values of the save in `dataDir`. False with one line in `error` when
    // the folder holds no save or the save cannot be read; `into` is then left as it was.
    static bool Load(const std::filesystem::path& dataDir, MemoryPrefStore& into,
                     std::string& error);
};

}  // namespace ac
