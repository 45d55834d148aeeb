#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ac {

struct DataFolderResult;

// The folder that holds everything the game keeps between runs: the preference store, the event
// log and the scheduled notifications. It is chosen by `--data-dir` if given, else
// $XDG_DATA_HOME/antcolony, else $HOME/.local/share/antcolony, and must be a folder the game can
// list, create files in and read them back from.
class DataFolder {
public:
    static constexpr std::string_view kAppFolderName = "antcolony";
    static constexpr std::string_view kPrefsFileName = "prefs.sqlite3";
    // Held locked by the game playing on the folder, so a second one refuses to start.
    static constexpr std::string_view kLockFileName = ".lock";

    // What the folder is chosen from; FromProcess reads the real environment.
    struct Environment {
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        static Environment FromProcess();
    };

    // Resolves and creates the folder (with its parents), checks it is usable and locks it for this
    // process: a second Open of the same folder, here or in another process, fails while a
    // DataFolder from the first is alive. Never throws.
    // `dataDirArgument` is the value of `--data-dir`, if the command line had one.
    static DataFolderResult Open(std::optional<std::string_view> dataDirArgument,
                                 const Environment& environment);
    // For the apps: as Open with the process environment, but prints the error to stderr and exits
    // the process with code 2 when the folder cannot be used.
    static DataFolder OpenOrExit(std::optional<std::string_view> dataDirArgument);

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path prefsFile() const { return path_ / kPrefsFileName; }

private:
    class Lock;
    explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}
    static std::string TakeLock(const std::filesystem::path& folder,
                                std::shared_ptr<const Lock>& out);

    std::filesystem::path path_;
    std::shared_ptr<const Lock> lock_;
};

struct DataFolderResult {
    std::optional<DataFolder> folder;
    // Empty on success; otherwise names the folder and the system's reason.
    std::string error;
};

}  // namespace ac
