#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ac {

// What a web request ended with. error is empty when the server answered at all (whatever its
// status); otherwise it says why there was no answer.
struct WebResponse {
    int status = 0;
    std::string body;
    std::string error;
    // Header values by lowercase name.
    std::map<std::string, std::string> headers;

    bool answered() const { return error.empty(); }
    bool ok() const { return answered() && status >= 200 && status < 300; }
};

// One HTTP GET (http:// or https://), made on a worker thread so that no frame waits for the
// network. isDone turns true when it ended; onDone, when given, is posted to the main thread
// with the response (see MainThread). Destroying the request stops it at once: the connection
// is shut, the worker joined, and onDone never runs.
class WebRequest {
public:
    using Callback = std::function<void(const WebResponse&)>;

    WebRequest(std::string url, double timeoutSeconds, Callback onDone = {});
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool isDone() const;
    // The response once done; an empty one before.
    WebResponse response() const;
    const std::string& url() const { return url_; }

    // Splits "http://host:port/path?query" into its base and path; false for anything that is
    // not an http or https address with a host.
    static bool SplitUrl(const std::string& url, std::string& base, std::string& path);

private:
    struct State;
    std::string url_;
    std::shared_ptr<State> state_;
};

}  // namespace ac
