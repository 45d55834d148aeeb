#pragma once

// One round of the crash check shared by the kill test and the long kill loop: start prefs_writer
// on a fresh store, let it report some commits, SIGKILL it at whatever point it has reached, then
// open the store the way the game would.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SqlitePrefStore.h"

namespace ac::killcheck {

struct Round {
    bool ok = false;
    std::string failure;
    int lastReported = 0;  // the last counter the writer said it had committed
    int recovered = 0;     // the counter found in the file afterwards
};

struct Writer {
    pid_t pid = -1;
    int out = -1;
};

inline Writer StartWriter(const std::string& writerPath, const std::filesystem::path& store,
                          const std::string& interval, const std::string& frameSleepUs) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    std::string storeArg = store.string();
    std::vector<char*> argv = {const_cast<char*>(writerPath.c_str()), storeArg.data(),
                               const_cast<char*>(interval.c_str()),
                               const_cast<char*>(frameSleepUs.c_str()), nullptr};
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // Never outlive the parent, whatever happens to it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(126);
        dup2(fds[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

// Reads complete lines until `wanted` commits were reported; false on end of output or timeout.
inline bool AwaitReports(int fd, int wanted, int& lastReported, std::string& failure) {
    std::string pending;
    int reports = 0;
    char buf[4096];
    while (reports < wanted) {
        pollfd p{fd, POLLIN, 0};
        int ready = poll(&p, 1, 20000);
        if (ready == 0) {
            failure = "writer reported nothing for 20 s";
            return false;
        }
        if (ready < 0 && errno == EINTR)
            continue;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure = "writer stopped before reporting " + std::to_string(wanted) + " commits";
            return false;
        }
        pending.append(buf, static_cast<size_t>(n));
        size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos) {
            std::from_chars(pending.data(), pending.data() + eol, lastReported);
            pending.erase(0, eol + 1);
            ++reports;
        }
    }
    return true;
}

inline std::string CheckStore(const std::filesystem::path& store, Round& round) {
    SqlitePrefStore::OpenResult opened = SqlitePrefStore::Open(store);
    if (!opened.store)
        return "store did not open: " + opened.message;
    if (!opened.message.empty())
        return "store was treated as damaged: " + opened.message;
    const SqlitePrefStore& s = *opened.store;
    int counter = s.GetInt("counter", -1);
    round.recovered = counter;
    std::string label = s.GetString("label");
    float half = s.GetFloat("half", -1.f);
    if (counter < round.lastReported) {
        return "committed counter " + std::to_string(round.lastReported) + " lost; file holds " +
               std::to_string(counter);
    }
    if (label != "v" + std::to_string(counter) || half != static_cast<float>(counter) / 2.f) {
        return "keys from different commits: counter " + std::to_string(counter) + ", label '" +
               label + "', half " + std::to_string(half);
    }
    return {};
}

// `interval` and `frameSleepUs` are passed to the writer. Without a sleep the writer spends most of
// its time committing and the kill, which follows a report by an unsteady few microseconds, lands
// at scattered points inside commits; with the game's pace most kills land between frames.
inline Round RunRound(const std::string& writerPath, const std::filesystem::path& store,
                      int extraReports, const std::string& interval,
                      const std::string& frameSleepUs) {
    Round round;
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(store.string() + suffix, ec);
    }
    Writer w = StartWriter(writerPath, store, interval, frameSleepUs);
    if (w.pid < 0) {
        round.failure = "could not start " + writerPath;
        return round;
    }
    bool reported = AwaitReports(w.out, 1 + extraReports, round.lastReported, round.failure);
    kill(w.pid, SIGKILL);
    int status = 0;
    while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    close(w.out);
    if (!reported)
        return round;
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
        round.failure = "writer ended on its own (status " + std::to_string(status) + ")";
        return round;
    }
    round.failure = CheckStore(store, round);
    round.ok = round.failure.empty();
    return round;
}

}  // namespace ac::killcheck
