#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/PingService.h"

namespace ac {

// Pings that answer when the test says so. Every ping started is kept (shared with the caller's
// request), so a test can answer one by its order of starting.
class ScriptedPings : public PingService {
public:
    struct Flag {
        std::string address;
        bool done = false;
    };

    std::unique_ptr<PingRequest> StartPing(const std::string& address) override {
        auto flag = std::make_shared<Flag>(Flag{address, answerAtOnce});
        started.push_back(flag);
        return std::make_unique<Request>(flag);
    }

    // Answers the n-th ping started (0-based).
    void Answer(size_t n) { started.at(n)->done = true; }
    // New pings answer as soon as they are polled.
    bool answerAtOnce = false;
    std::vector<std::shared_ptr<Flag>> started;

private:
    class Request : public PingRequest {
    public:
        explicit Request(std::shared_ptr<Flag> f) : flag_(std::move(f)) {}
        bool isDone() const override { return flag_->done; }

    private:
        std::shared_ptr<Flag> flag_;
    };
};

}  // namespace ac
