#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Backend.h"

namespace ac {

// Application services of the device, reached through the running engine's backend.
namespace Application {
void Quit();
// Opens the link with the device's handler (never through a shell). Only http, https and
// market-style store links are passed on; anything else is refused and false is returned.
bool OpenURL(std::string_view url);
NetworkReachability internetReachability();
void SetTargetFrameRate(int fps);
void SetKeepScreenAwake(bool awake);
}  // namespace Application

// A ping to a configured address (loopback by default). isDone turns true once it has an answer
// or has failed; time is the round trip in milliseconds, or -1 when it failed.
class Ping {
public:
    explicit Ping(std::string address);
    ~Ping();
    bool isDone() const;
    int time() const;
    const std::string& address() const { return address_; }

private:
    struct State;
    std::string address_;
    std::shared_ptr<State> state_;
};

}  // namespace ac
