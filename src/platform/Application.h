#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Backend.h"

namespace ac {

// Application services of the device, reached through the running engine's backend.
namespace Application {
void Quit();
// Opens the link with the device's handler (never through a shell). Only http://, https:// and
// market:// links (any letter case) with something after the scheme are passed on; anything else,
// and any link holding a blank or a control character, is refused and false is returned.
bool OpenURL(std::string_view url);
// True for the links OpenURL passes on.
bool IsOpenableURL(std::string_view url);
NetworkReachability internetReachability();
void SetTargetFrameRate(int fps);
void SetKeepScreenAwake(bool awake);
}  // namespace Application

// A ping to a configured address (loopback by default): a TCP connection attempt made on a
// worker thread, with a time-out of one second. Only an IPv4 literal ("127.0.0.1",
// "127.0.0.1:8080"), an IPv6 literal ("::1", "[::1]:8080") or "localhost" is accepted: names are
// never looked up, and anything else fails at once.
//
// isDone turns true once the host answered; a refused connection counts, since the host is
// there. A ping that fails (time-out, unreachable, bad address) never becomes done, so a caller
// that waits for every ping of a check decides on its own time-out that the network is away.
// time is the round trip in milliseconds once done, else -1.
class Ping {
public:
    static constexpr int kDefaultPort = 80;
    static constexpr int kTimeoutMs = 1000;

    // A port in the address wins over the port argument.
    explicit Ping(std::string address, int port = kDefaultPort);
    // Stops waiting at once and joins the worker.
    ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    bool isDone() const;
    int time() const;
    const std::string& address() const { return address_; }
    // The attempt is over, answered or not.
    bool finished() const;
    // Blocks until the attempt is over or the limit has passed; returns finished(). For tools and
    // tests, never for the frame loop.
    bool WaitFinished(std::chrono::milliseconds limit) const;

private:
    struct State;
    std::string address_;
    std::shared_ptr<State> state_;
};

}  // namespace ac
