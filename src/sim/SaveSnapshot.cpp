/*
 * Brings a save on disk into memory in three steps: the store file and its logs are copied to a
 * fresh temporary folder, the copy is opened, and its values are written to the caller's store.
 * Every check comes before the first write to `into`, so a failure leaves it unchanged. The opened
 * store is declared after the folder and so is destroyed before the folder is removed.
 */
#include "sim/SaveSnapshot.h"

#include <stdlib.h>

#include <system_error>
#include <variant>

#include "platform/DataFolder.h"
#include "platform/SqlitePrefStore.h"

namespace ac {

namespace fs = std::filesystem;

namespace {

// A private folder that is removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "antcolony-sim-XXXXXX").string();
        // mkdtemp fills in the X's in place, so `pattern` is the folder's real name only once it
        // succeeds. Otherwise path_ stays empty, which Load takes as failure.
        if (!ec && mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

}  // namespace

bool SaveSnapshot::Load(const fs::path& dataDir, MemoryPrefStore& into, std::string& error) {
    const fs::path file = dataDir / DataFolder::kPrefsFileName;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "no save at " + Quoted(file) + " (a folder the game has played in holds one)";
        return false;
    }
    TempFolder temp;
    if (temp.path().empty()) {
        error = "cannot make a temporary folder to read the save in";
        return false;
    }
    const fs::path copy = temp.path() / DataFolder::kPrefsFileName;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        fs::path from = file;
        from += suffix;
        // Only the store file itself must exist; a log that is absent is skipped, not an error.
        if (*suffix && !fs::exists(from, ec))
            continue;
        fs::path to = copy;
        to += suffix;
        if (!fs::copy_file(from, to, ec)) {
            error = "cannot copy " + Quoted(from) + ": " + ec.message();
            return false;
        }
    }
    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(copy);
    if (!opened.store || !opened.movedTo.empty()) {
        error = "the save at " + Quoted(file) + " cannot be read (it was left untouched)";
        return false;
    }
    for (const auto& entry : opened.store->values()) {
        // Clang 14 cannot capture a structured binding in a lambda yet; the key is a plain name.
        const auto& key = entry.first;
        std::visit(
            [&into, &key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // decay_t strips the const and the reference from decltype(v), without which no
                // branch would match.
                if constexpr (std::is_same_v<T, int>)
                    into.SetInt(key, v);
                if constexpr (std::is_same_v<T, float>)
                    into.SetFloat(key, v);
                if constexpr (std::is_same_v<T, std::string>)
                    into.SetString(key, v);
            },
            entry.second);
    }
    return true;
}

}  // namespace ac
