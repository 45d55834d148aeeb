/*
 * Measures how long a host takes to answer a TCP connection attempt, on a thread of its own. The
 * constructor turns the address into a socket address, opens a cancel pipe and starts the worker,
 * which connects, times the attempt and posts the result into a state shared with the owner. The
 * accessors read that result under the state's mutex. Destruction writes to the pipe to cut a
 * running attempt short, then joins the worker before closing the pipe.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/Application.h"

namespace ac {

namespace {

struct Target {
    sockaddr_storage addr{};
    socklen_t length = 0;
    int family = AF_INET;
};

std::optional<int> ParsePort(std::string_view text) {
    int port = 0;
    auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The number must use up the whole text, so "80x" and an empty text are refused, as are 0 and
    // 65536.
    if (err != std::errc{} || end != text.data() + text.size() || port < 1 || port > 65535) {
        return std::nullopt;
    }
    return port;
}

std::optional<Target> V4(const std::string& host, int port) {
    Target t;
    auto* a = reinterpret_cast<sockaddr_in*>(&t.addr);
    if (inet_pton(AF_INET, host.c_str(), &a->sin_addr) != 1)
        return std::nullopt;
    a->sin_family = AF_INET;
    a->sin_port = htons(static_cast<uint16_t>(port));
    t.length = sizeof(sockaddr_in);
    t.family = AF_INET;
    return t;
}

std::optional<Target> V6(const std::string& host, int port) {
    Target t;
    auto* a = reinterpret_cast<sockaddr_in6*>(&t.addr);
    if (inet_pton(AF_INET6, host.c_str(), &a->sin6_addr) != 1)
        return std::nullopt;
    a->sin6_family = AF_INET6;
    a->sin6_port = htons(static_cast<uint16_t>(port));
    t.length = sizeof(sockaddr_in6);
    t.family = AF_INET6;
    return t;
}

// Literals only: a name would need a lookup, which may send traffic the address does not show.
std::optional<Target> ParseTarget(std::string_view address, int port) {
    // The port argument must be valid even when the address carries a port of its own.
    if (port < 1 || port > 65535)
        return std::nullopt;
    if (address == "localhost")
        return V4("127.0.0.1", port);
    // In the bracketed form, "[::1]:7000" gives port 7000 and "[::1]" keeps the port argument;
    // anything but a colon after the bracket is refused.
    if (!address.empty() && address.front() == '[') {
        const size_t close = address.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        std::string_view rest = address.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':')
                return std::nullopt;
            auto p = ParsePort(rest.substr(1));
            if (!p)
                return std::nullopt;
            port = *p;
        }
        return V6(std::string(address.substr(1, close - 1)), port);
    }
    if (auto t = V4(std::string(address), port))
        return t;
    const size_t colon = address.find(':');
    if (colon != std::string_view::npos && address.find(':', colon + 1) == std::string_view::npos) {
        auto p = ParsePort(address.substr(colon + 1));
        if (!p)
            return std::nullopt;
        return V4(std::string(address.substr(0, colon)), *p);
    }
    return V6(std::string(address), port);
}

// Owns one descriptor and closes it on every way out of the scope; a negative value means there is
// none. Copying is deleted because two owners would close the same descriptor twice.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Connects without blocking and waits for the outcome, the time-out or the cancel signal.
// Returns true when the host answered, either by accepting or by refusing.
bool Connect(const Target& target, int cancelFd) {
    Fd sock(::socket(target.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (sock.get() < 0)
        return false;
    if (::connect(sock.get(), reinterpret_cast<const sockaddr*>(&target.addr), target.length) ==
        0) {
        return true;
    }
    // A refusal is a reply from the host, so it counts as an answer.
    if (errno == ECONNREFUSED)
        return true;
    // EINPROGRESS is the usual result on a non-blocking socket; other errors end the attempt at
    // once.
    if (errno != EINPROGRESS)
        return false;

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(Ping::kTimeoutMs);
    for (;;) {
        // The remaining time is worked out anew on each pass, so a poll interrupted by a signal
        // does not extend the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fds[2] = {{sock.get(), POLLOUT, 0}, {cancelFd, POLLIN, 0}};
        const int n = ::poll(fds, 2, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR)
            continue;
        // The cancel signal is checked before the socket, so it wins when both are ready; n is 0
        // on a time-out.
        if (n <= 0 || fds[1].revents != 0)
            return false;
        if (fds[0].revents == 0)
            continue;
        // A writable socket only shows that the attempt has ended; SO_ERROR tells whether it
        // succeeded.
        int error = 0;
        socklen_t len = sizeof(error);
        if (::getsockopt(sock.get(), SOL_SOCKET, SO_ERROR, &error, &len) != 0)
            return false;
        return error == 0 || error == ECONNREFUSED;
    }
}

}  // namespace

// Held jointly by the Ping and its worker. The mutex guards finished, answered and ms; the pipe
// needs no lock, as it is opened before the thread starts and closed after the join.
struct Ping::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool finished = false;
    bool answered = false;
    int ms = -1;
    int cancelPipe[2] = {-1, -1};
    std::thread worker;

    void Finish(bool ok, int elapsedMs) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished = true;
            answered = ok;
            ms = ok ? elapsedMs : -1;
        }
        // Waiters are woken after the lock is released, so they can take it straight away.
        changed.notify_all();
    }
};

Ping::Ping(std::string address, int port)
    : address_(std::move(address)), state_(std::make_shared<State>()) {
    const std::optional<Target> target = ParseTarget(address_, port);
    // The pipe is opened only for a usable address. If either step fails, the ping is finished
    // from the start and has no worker.
    if (!target || ::pipe2(state_->cancelPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        state_->Finish(false, -1);
        return;
    }
    try {
        // The thread captures copies of the shared pointer and the target, so it never reaches
        // through the Ping itself.
        state_->worker = std::thread([state = state_, t = *target] {
            const auto start = std::chrono::steady_clock::now();
            const bool ok = Connect(t, state->cancelPipe[0]);
            const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            state->Finish(ok, static_cast<int>(elapsed.count()));
        });
    } catch (const std::system_error&) {
        state_->Finish(false, -1);
    }
}

// The order matters: closing the pipe before the join could leave the worker polling a descriptor
// number that has been reused. A worker that has already finished is still joinable, and the byte
// then goes unread.
Ping::~Ping() {
    if (state_->worker.joinable()) {
        const char stop = 1;
        // The pipe is non-blocking and only ever gets this one byte.
        [[maybe_unused]] ssize_t written = ::write(state_->cancelPipe[1], &stop, 1);
        state_->worker.join();
    }
    for (int& fd : state_->cancelPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

// Stays false for an attempt that failed or timed out; finished() turns true in either case.
bool Ping::isDone() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->finished && state_->answered;
}

// Gives -1 until an answer has arrived, and keeps it after a failure.
int Ping::time() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->ms;
}

bool Ping::finished() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->finished;
}

bool Ping::WaitFinished(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(state_->mutex);
    // The condition is tested before sleeping, so a result already posted returns at once; false
    // means the limit passed first.
    return state_->changed.wait_for(lock, limit, [this] { return state_->finished; });
}

}  // namespace ac
