#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace ac {

// Rotating copies of the preference store in a folder of their own ("backups" in the data
// folder). The store makes one when it opens and then every kPeriod seconds of play; each copy is
// written under a temporary name, opened and checked, and only then takes its place and lets the
// oldest beyond kKept go, so a bad copy never replaces a good one. The game's
// `--restore-backup` lists them and puts one back.
class SaveBackups {
public:
    static constexpr int kKept = 5;
    static constexpr double kPeriod = 600.0;
    static constexpr std::string_view kFolderName = "backups";

    struct Entry {
        std::filesystem::path file;
        std::string when;  // "yyyy-MM-dd HH:mm:ss", local time of the copy
    };

    explicit SaveBackups(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }

    // Newest first.
    std::vector<Entry> List() const;

    // Takes `copy`, a file just written under a temporary name in the folder, checks it and makes
    // it the newest backup, then drops the oldest beyond kKept. Returns an empty string, or why the
    // copy was refused (it is then removed and the older backups stay).
    std::string Adopt(const std::filesystem::path& copy,
                      std::chrono::system_clock::time_point now) const;

    // A fresh temporary name in the folder (which is created if needed); empty with `error` set
    // when the folder cannot be made.
    std::filesystem::path TemporaryName(std::string& error) const;

    // Checks that `file` opens read-only as a sound preference store: the whole file passes
    // SQLite's integrity check and holds the prefs table. Empty when sound, else why not.
    static std::string Check(const std::filesystem::path& file);

private:
    std::filesystem::path folder_;
};

}  // namespace ac
