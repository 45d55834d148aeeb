/*
 * Runs one HTTP GET on a worker thread and delivers the outcome twice: stored in the shared State
 * for polling, and posted to the main thread for the callback. The worker and the posted callback
 * hold State by shared pointer, so it can outlive the WebRequest. The destructor stops the client
 * and waits for the worker.
 */
#include "platform/WebRequest.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/MainThread.h"

namespace ac {

struct WebRequest::State {
    mutable std::mutex mutex;
    bool done = false;
    WebResponse response;
    // Set under the mutex once the client exists, so that a stop from the main thread reaches it.
    httplib::Client* client = nullptr;
    bool stopped = false;
    // Read and written on the main thread only: the posted callback checks it.
    bool alive = true;
    std::thread worker;
};

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

WebRequest::WebRequest(std::string url, double timeoutSeconds, Callback onDone)
    : url_(std::move(url)), state_(std::make_shared<State>()) {
    // Ends the request on success and failure alike. The client pointer is cleared under the mutex
    // while the client still exists, so the destructor can't call stop() on a dead one.
    auto finish = [state = state_, onDone](WebResponse response) {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->done = true;
            state->response = response;
            state->client = nullptr;
        }
        if (onDone) {
            MainThread::Post([state, onDone, response] {
                if (state->alive)
                    onDone(response);
            });
        }
    };
    std::string base, path;
    if (!SplitUrl(url_, base, path)) {
        WebResponse r;
        r.error = "not an http or https address";
        finish(std::move(r));
        return;
    }
    // NaN, infinite, zero and negative timeouts become 10 seconds; 2.5 becomes 2500000
    // microseconds.
    if (!std::isfinite(timeoutSeconds) || timeoutSeconds <= 0)
        timeoutSeconds = 10.0;
    const auto timeout = std::chrono::microseconds(static_cast<long long>(timeoutSeconds * 1e6));
    try {
        state_->worker = std::thread([state = state_, base, path, timeout, finish] {
            httplib::Client client(base);
            client.set_connection_timeout(timeout);
            client.set_read_timeout(timeout);
            client.set_write_timeout(timeout);
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                // Destroyed before the client was published: nothing is sent, and done stays
                // false.
                if (state->stopped)
                    return;
                state->client = &client;
            }
            WebResponse r;
            httplib::Result result = client.Get(path);
            if (result) {
                r.status = result->status;
                r.body = result->body;
                // Content-Type is found under content-type; of repeated headers the last one
                // stays.
                for (const auto& [key, value] : result->headers)
                    r.headers[Lower(key)] = value;
            } else {
                r.error = httplib::to_string(result.error());
            }
            finish(std::move(r));
        });
    } catch (const std::system_error& e) {
        WebResponse r;
        r.error = e.what();
        finish(std::move(r));
    }
}

WebRequest::~WebRequest() {
    state_->alive = false;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stopped = true;
        if (state_->client)
            state_->client->stop();
    }
    // Joined after the lock is released, because finish takes the same mutex and would deadlock.
    if (state_->worker.joinable())
        state_->worker.join();
}

bool WebRequest::isDone() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->done;
}

// A copy taken under the lock; before the request is done it is a default WebResponse.
WebResponse WebRequest::response() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->response;
}

}  // namespace ac
