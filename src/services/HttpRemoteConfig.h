#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "services/RemoteConfigService.h"

namespace ac {

class Clock;
class WebRequest;

// The remote configuration service of a player's own machine: it fetches one JSON object of
// values (key to bool, number or text) by HTTP GET from the address in the settings file, on a
// worker thread, and answers on the main thread. Without an address it reports itself
// unavailable, and the game keeps its defaults.
//
// A server that answers 429 throttles the service until its Retry-After (60 s when it gives
// none); fetches before then fail as throttled without a request. Any other failure (no answer,
// a status other than 2xx, a body that is not a JSON object) fails the fetch with the general
// error; the values already active stay.
class HttpRemoteConfig : public RemoteConfigService {
public:
    static constexpr double kDefaultThrottleSeconds = 60.0;

    HttpRemoteConfig(std::string url, double timeoutSeconds, const Clock& clock);
    ~HttpRemoteConfig() override;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(const std::map<std::string, RemoteDefault>& defaults) override;
    void Fetch(double cacheAgeSeconds, std::function<void(FetchTaskOutcome)> done) override;
    [[nodiscard]] RemoteFetchInfo Info() const override { return info_; }
    bool Activate() override;
    [[nodiscard]] std::optional<bool> GetBool(std::string_view key) const override;
    [[nodiscard]] std::optional<std::int64_t> GetLong(std::string_view key) const override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collection_ = enabled; }

    // Takes one answer of the server for a fetch under way (status, body, Retry-After header) as
    // the request would hand it over; the fetch's done callback is posted to the main thread. The
    // request path calls it, and so does the fuzz target, which feeds documents without a socket.
    void Receive(int status, const std::string& body, const std::string& retryAfter,
                 std::function<void(FetchTaskOutcome)> done);

    [[nodiscard]] bool analyticsCollectionEnabled() const { return collection_; }
    [[nodiscard]] bool fetching() const { return request_ != nullptr; }

private:
    void Finished(int status, const std::string& body, const std::string& error,
                  const std::string& retryAfter, std::function<void(FetchTaskOutcome)> done);
    [[nodiscard]] const nlohmann::json* Value(std::string_view key) const;
    [[nodiscard]] DateTime Now() const;

    std::string url_;
    double timeoutSeconds_;
    const Clock& clock_;
    std::map<std::string, RemoteDefault, std::less<>> defaults_;
    nlohmann::json fetched_;
    bool hasFetched_ = false;
    nlohmann::json active_ = nlohmann::json::object();
    RemoteFetchInfo info_;
    std::unique_ptr<WebRequest> request_;
    bool collection_ = false;
    // Lets answers posted to the main thread see that this service is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ac
