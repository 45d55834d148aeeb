#pragma once

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ac {

// A real HTTP server on an ephemeral port of 127.0.0.1, run on a thread of its own for the
// life of the object. Each GET of any path answers with `status`, `body` and, when set, a
// Retry-After header. With `hang` set, a request waits until Release() (or the server's end),
// so a test can hold a fetch open for as many frames as it likes.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            std::unique_lock<std::mutex> lock(mutex_);
            if (hang) {
                waiting_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return released_; });
            }
            res.status = status;
            if (!retryAfter.empty())
                res.set_header("Retry-After", retryAfter);
            res.set_content(body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The socket listens from the bind on; waiting for the accept loop keeps stop() from
        // coming before it.
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~LoopbackServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path = "/settings.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

    // Lets hanging requests answer.
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    // Blocks until a request is held by `hang` (or 2 s passed); true when one is.
    bool WaitUntilHeld() {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(2), [this] { return waiting_; });
    }

    // Set before the request arrives.
    int status = 200;
    std::string body = "{}";
    std::string retryAfter;
    bool hang = false;
    std::atomic<int> requests{0};

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool waiting_ = false;
    bool released_ = false;
};

}  // namespace ac
