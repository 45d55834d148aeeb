#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/DateTime.h"

namespace ac {

// Whether the service can be used at all; "unavailable" until its readiness check answers.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableOther };
// How an asynchronous fetch task ended.
enum class FetchTaskOutcome { Canceled, Faulted, Completed };
// The service's account of its last fetch.
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct RemoteFetchInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    // When a throttled service takes fetches again, and when the last fetch succeeded.
    DateTime throttledEndTime;
    DateTime fetchTime;
};

using RemoteDefault = std::variant<bool, std::int64_t, double, std::string>;

std::string_view ToString(DependencyStatus status);

// The outside remote configuration service. Its checks and fetches are asynchronous; their
// answers always arrive on the main thread, between frames. Values change only when fetched
// values are activated.
class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetDefaults(const std::map<std::string, RemoteDefault>& defaults) = 0;
    // Fetches fresh values, using cached ones younger than cacheAgeSeconds (0: always ask).
    virtual void Fetch(double cacheAgeSeconds, std::function<void(FetchTaskOutcome)> done) = 0;
    [[nodiscard]] virtual RemoteFetchInfo Info() const = 0;
    // Makes the last fetched values the ones read; false when there was nothing new.
    virtual bool Activate() = 0;
    // One value by key; nullopt when the key has no value or it is not of that type.
    [[nodiscard]] virtual std::optional<bool> GetBool(std::string_view key) const = 0;
    [[nodiscard]] virtual std::optional<std::int64_t> GetLong(std::string_view key) const = 0;
    // The analytics collection of the same service family.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace ac
