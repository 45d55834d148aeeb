// The browser page's WebRequest: a stand-in that makes no request. The page has no HTTP client of
// its own (the desktop one runs cpp-httplib on a worker thread, which the single-threaded page
// build has neither of), so every request ends at once with an error, and its callback is posted
// to the main thread as for a request that found no server. The web probe therefore reports
// failure, as it does on a desktop without a network.
#include "platform/WebRequest.h"

#include "platform/MainThread.h"

namespace ac {

struct WebRequest::State {
    WebResponse response;
    // Read and written on the main thread only: the posted callback checks it.
    bool alive = true;
};

WebRequest::WebRequest(std::string url, double /*timeoutSeconds*/, Callback onDone)
    : url_(std::move(url)), state_(std::make_shared<State>()) {
    std::string base, path;
    state_->response.error = SplitUrl(url_, base, path) ? "the browser build makes no web requests"
                                                        : "not an http or https address";
    if (onDone) {
        MainThread::Post([state = state_, onDone] {
            if (state->alive)
                onDone(state->response);
        });
    }
}

WebRequest::~WebRequest() {
    state_->alive = false;
}

bool WebRequest::isDone() const {
    return true;
}

WebResponse WebRequest::response() const {
    return state_->response;
}

}  // namespace ac
