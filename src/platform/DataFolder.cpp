#include "platform/DataFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ac {

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

std::optional<std::string> Variable(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr)
        return std::nullopt;
    return std::string(v);
}

struct Resolved {
    fs::path path;
    std::string error;
};

Resolved Resolve(std::optional<std::string_view> argument,
                 const DataFolder::Environment& environment) {
    if (argument) {
        if (argument->empty())
            return {{}, "--data-dir needs the path of a folder."};
        std::error_code ec;
        fs::path p = fs::absolute(fs::path(*argument), ec);
        return {ec ? fs::path(*argument) : p, {}};
    }
    // A relative $XDG_DATA_HOME is invalid by the convention that defines it and is ignored.
    if (environment.xdgDataHome && fs::path(*environment.xdgDataHome).is_absolute()) {
        return {fs::path(*environment.xdgDataHome) / DataFolder::kAppFolderName, {}};
    }
    if (environment.home && !environment.home->empty()) {
        return {fs::path(*environment.home) / ".local" / "share" / DataFolder::kAppFolderName, {}};
    }
    return {{},
            "Cannot find a data folder: neither $XDG_DATA_HOME nor $HOME is set "
            "(use --data-dir)."};
}

std::string Failure(const char* what, const fs::path& folder, int err) {
    return std::string(what) + " " + Quoted(folder) + ": " + std::strerror(err) + ".";
}

constexpr std::string_view kProbePrefix = ".probe-";

// Writes a mark into an open file and reads it back.
std::string WriteAndReadBack(int fd, const fs::path& folder) {
    static constexpr char kMark[] = "antcolony";
    if (pwrite(fd, kMark, sizeof kMark, 0) != static_cast<ssize_t>(sizeof kMark))
        return Failure("Cannot write files in data folder", folder, errno == 0 ? EIO : errno);
    char back[sizeof kMark] = {};
    if (pread(fd, back, sizeof back, 0) != static_cast<ssize_t>(sizeof back) ||
        std::memcmp(back, kMark, sizeof kMark) != 0) {
        return Failure("Cannot read files back in data folder", folder, errno == 0 ? EIO : errno);
    }
    return {};
}

// Probes left by a run that was killed between creating and removing its probe. Only called while
// the folder's lock is held, so no other instance is probing at the same moment.
void RemoveStaleProbes(const fs::path& folder) {
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(kProbePrefix) && it->is_regular_file(ec))
            unlink(it->path().c_str());
    }
}

// Creates a file, reads it back and removes it: permissions, a read-only mount or a full disk all
// show up here rather than later as a lost save. The file has no name where the system allows it
// (O_TMPFILE), so a kill at any moment leaves nothing behind.
std::string Probe(const fs::path& folder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return Failure("Cannot read data folder", folder, errno);
    closedir(dir);

    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
        std::string error = WriteAndReadBack(fd, folder);
        close(fd);
        return error;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
        return Failure("Cannot create files in data folder", folder, errno);

    const fs::path probe = folder / (std::string(kProbePrefix) + std::to_string(getpid()));
    const int flags = O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC;
    fd = open(probe.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST && unlink(probe.c_str()) == 0)
        fd = open(probe.c_str(), flags, 0600);
    if (fd < 0)
        return Failure("Cannot create files in data folder", folder, errno);
    static constexpr char kMark[] = "antcolony";
    bool wrote = write(fd, kMark, sizeof kMark) == static_cast<ssize_t>(sizeof kMark);
    int writeErr = errno;
    bool closed = close(fd) == 0;
    if (!wrote || !closed) {
        int err = !wrote ? writeErr : errno;
        unlink(probe.c_str());
        return Failure("Cannot write files in data folder", folder, err);
    }

    char back[sizeof kMark] = {};
    fd = open(probe.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool readOk = fd >= 0 && read(fd, back, sizeof back) == static_cast<ssize_t>(sizeof back) &&
                  std::memcmp(back, kMark, sizeof kMark) == 0;
    int readErr = fd < 0 ? errno : EIO;
    if (fd >= 0)
        close(fd);
    if (unlink(probe.c_str()) != 0) {
        return Failure("Cannot remove files in data folder", folder, errno);
    }
    if (!readOk)
        return Failure("Cannot read files back in data folder", folder, readErr);
    return {};
}

}  // namespace

// An open file in the folder with an exclusive advisory lock on it, held until the last copy of
// the DataFolder is gone (the process ends, or a test lets go). The system drops the lock of a
// killed process, so a crash never leaves the folder locked.
class DataFolder::Lock {
public:
    explicit Lock(int fd) : fd_(fd) {}
    ~Lock() { close(fd_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    int fd_;
};

std::string DataFolder::TakeLock(const fs::path& folder, std::shared_ptr<const Lock>& out) {
    const fs::path file = folder / kLockFileName;
    const int fd = open(file.c_str(), O_CREAT | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failure("Cannot create the lock file in data folder", folder, errno);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        if (err == EWOULDBLOCK) {
            return "The game is already running with the data folder " + Quoted(folder) +
                   "; close it first (two games on one folder would mix their saves).";
        }
        return Failure("Cannot lock data folder", folder, err);
    }
    out = std::make_shared<const Lock>(fd);
    return {};
}

DataFolder::Environment DataFolder::Environment::FromProcess() {
    return {Variable("XDG_DATA_HOME"), Variable("HOME")};
}

DataFolderResult DataFolder::Open(std::optional<std::string_view> dataDirArgument,
                                  const Environment& environment) {
    Resolved resolved = Resolve(dataDirArgument, environment);
    if (!resolved.error.empty())
        return {std::nullopt, resolved.error};
    const fs::path& path = resolved.path;

    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_directory(status)) {
        return {std::nullopt, "Cannot use data folder " + Quoted(path) + ": it is not a folder."};
    }
    if (!fs::exists(status)) {
        fs::create_directories(path, ec);
        if (ec) {
            return {std::nullopt,
                    "Cannot create data folder " + Quoted(path) + ": " + ec.message() + "."};
        }
    }
    if (std::string error = Probe(path); !error.empty())
        return {std::nullopt, error};
    std::shared_ptr<const Lock> lock;
    if (std::string error = TakeLock(path, lock); !error.empty())
        return {std::nullopt, error};
    RemoveStaleProbes(path);
    DataFolder folder(path);
    folder.lock_ = std::move(lock);
    return {std::move(folder), {}};
}

DataFolder DataFolder::OpenOrExit(std::optional<std::string_view> dataDirArgument) {
    DataFolderResult result = Open(dataDirArgument, Environment::FromProcess());
    if (!result.folder) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        std::exit(2);
    }
    return *result.folder;
}

}  // namespace ac
