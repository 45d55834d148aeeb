/*
 * Wraps the platform's Ping in a request the caller owns, so the Ping lives exactly as long as the
 * request and isDone only forwards its state.
 */
#include "services/PingService.h"

#include "platform/Application.h"

namespace ac {

namespace {

class PlatformPing : public PingRequest {
public:
    explicit PlatformPing(const std::string& address) : ping_(address) {}
    bool isDone() const override { return ping_.isDone(); }

private:
    Ping ping_;
};

}  // namespace

std::unique_ptr<PingRequest> LocalPings::StartPing(const std::string& address) {
    return std::make_unique<PlatformPing>(address);
}

}  // namespace ac
