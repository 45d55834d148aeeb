#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MemoryPrefStore.h"

namespace ac {

namespace detail {
class SqliteConnection;
}

// The preference store kept in an SQLite file. Everything lives in memory (the base class); this
// class only decides when memory is written back. Writes mark their key dirty, and the dirty keys
// are committed together in one transaction at the end of a frame, at most once per commit
// interval, and at once on Flush (pause, quit) and on destruction. A crash therefore loses at most
// the writes of the last interval and never leaves a half-written set of keys behind.
class SqlitePrefStore : public MemoryPrefStore {
public:
    // Long enough that a frame loop writing every frame costs a few commits a second, short enough
    // that a crash loses little.
    static constexpr double kCommitInterval = 0.25;
    // Seconds of failing commits after which the failure is a problem to show the player rather
    // than a passing hiccup (a lock held for a moment).
    static constexpr double kFailureGrace = 2.0;

    struct OpenResult {
        // Null only when no store could be opened at all (the message then says why).
        std::unique_ptr<SqlitePrefStore> store;
        // Empty when the file opened cleanly. Otherwise one line for the player: which damaged file
        // was moved where, or why the store could not be opened.
        std::string message;
        // Where a damaged file was moved; empty if nothing was moved.
        std::filesystem::path movedTo;
    };

    struct Options {
        // Time used to name a damaged file that is moved aside.
        std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
        // Seconds between end-of-frame commits; only stress tools change it.
        double commitInterval = kCommitInterval;
        // Where rotating backups go (SaveBackups); none are made when empty.
        std::filesystem::path backupFolder;
    };

    // Opens or creates the store at `path` and loads every key. A file that is not a preference
    // store of ours, or is damaged, is moved aside (never overwritten) and an empty store is
    // started in a new file; the result's message says so. Prints nothing.
    static OpenResult Open(const std::filesystem::path& path, const Options& options);
    static OpenResult Open(const std::filesystem::path& path) { return Open(path, Options{}); }

    // For the apps: opens the store, prints the result's message to stderr if there is one, and
    // exits the process with code 2 if no store could be opened.
    static std::unique_ptr<SqlitePrefStore> OpenOrExit(const std::filesystem::path& path,
                                                       const Options& options);
    static std::unique_ptr<SqlitePrefStore> OpenOrExit(const std::filesystem::path& path) {
        return OpenOrExit(path, Options{});
    }

    ~SqlitePrefStore() override;
    SqlitePrefStore(const SqlitePrefStore&) = delete;
    SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

    void EndOfFrame(double realtimeSinceStartup) override;
    void Flush() override;

    const std::filesystem::path& path() const { return path_; }
    // Number of transactions committed since the store was opened.
    std::uint64_t commitCount() const { return commitCount_; }
    // Why the last commit failed; empty after a successful one. Failed keys stay dirty and are
    // tried again at the next commit.
    const std::string& lastError() const { return lastError_; }
    // Commits, then writes a consistent copy of the whole store to `to` (which must not exist).
    // Returns an empty string, or why not.
    std::string WriteCopy(const std::filesystem::path& to);
    // Makes a backup now if a backup folder was given; returns an empty string or why not.
    std::string MakeBackup();
    // Replaces every key with `values` in one transaction, in memory and in the file. Returns an
    // empty string, or why not (nothing is changed then).
    std::string ReplaceAll(PrefMap values);

    // Why saving has failed for longer than kFailureGrace; empty while saving works.
    std::string SaveProblem() const override;
    // What opening found (a damaged file moved aside, unreadable keys reset), once.
    std::string TakeOpenNotice() override;

protected:
    void OnWrite(std::string_view key) override;

private:
    SqlitePrefStore(std::filesystem::path path, std::unique_ptr<detail::SqliteConnection> db,
                    const Options& options);
    void Commit();
    bool WriteDirtyKeys();
    // One attempt at the transaction; returns SQLite's code (SQLITE_DONE on success).
    int TryWriteDirtyKeys();
    void ReportCommitFailure(std::string why);
    bool HasDirtyKeys() const { return allDirty_ || !dirty_.empty(); }

    std::filesystem::path path_;
    std::unique_ptr<detail::SqliteConnection> db_;
    double commitInterval_;
    // Keys written since the last commit, as pointers to the map's own entries: those never move
    // and are never erased, and the vector is reserved up front, so marking a key dirty costs no
    // allocation. Past that bound the whole map is written instead, so a burst of distinct keys
    // neither grows the vector nor turns the duplicate check quadratic.
    std::vector<const PrefMap::value_type*> dirty_;
    bool allDirty_ = false;
    double lastCommitTime_ = 0.0;
    bool haveCommitTime_ = false;
    double lastFrameTime_ = 0.0;
    std::uint64_t commitCount_ = 0;
    std::string lastError_;
    bool failureReported_ = false;
    bool failing_ = false;
    double failingSince_ = 0.0;
    std::string lastStepError_;
    std::string openNotice_;
    std::filesystem::path backupFolder_;
    double lastBackupTime_ = 0.0;
    bool backupFailureReported_ = false;
};

}  // namespace ac
