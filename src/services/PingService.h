#pragma once

#include <memory>
#include <string>

namespace ac {

// One asynchronous ping; isDone turns true once the address answered.
class PingRequest {
public:
    virtual ~PingRequest() = default;
    [[nodiscard]] virtual bool isDone() const = 0;
};

// Starts pings to addresses. The local implementation is the platform's Ping (a connection
// attempt on a worker thread); tests install a double whose pings answer when told.
class PingService {
public:
    virtual ~PingService() = default;
    virtual std::unique_ptr<PingRequest> StartPing(const std::string& address) = 0;
};

// The platform's pings.
class LocalPings : public PingService {
public:
    std::unique_ptr<PingRequest> StartPing(const std::string& address) override;
};

}  // namespace ac
