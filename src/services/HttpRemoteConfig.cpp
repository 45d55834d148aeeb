/*
 * Fetches a JSON object of settings by HTTP and serves typed values from it. A successful Fetch
 * stores the document in fetched_; only Activate copies it to active_, which the getters read
 * before defaults_. Callers' callbacks are posted through MainThread, so none runs inside the call
 * that asked for it, and a fetch settles info_ before posting its answer. Posted work holds a copy
 * of alive_ and does nothing once the service is destroyed.
 */
#include "services/HttpRemoteConfig.h"

#include <charconv>
#include <cmath>

#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/WebRequest.h"

namespace ac {

using Json = nlohmann::json;

HttpRemoteConfig::HttpRemoteConfig(std::string url, double timeoutSeconds, const Clock& clock)
    : url_(std::move(url)), timeoutSeconds_(timeoutSeconds), clock_(clock) {}

// The flag is cleared first, because queued callbacks share ownership of it and test it before
// using this object.
HttpRemoteConfig::~HttpRemoteConfig() {
    *alive_ = false;
    request_.reset();
}

DateTime HttpRemoteConfig::Now() const {
    return DateTime::UtcNow(clock_);
}

void HttpRemoteConfig::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Checks only that an address is set; the server is not contacted.
    const DependencyStatus status =
        url_.empty() ? DependencyStatus::UnavailableOther : DependencyStatus::Available;
    // Answered later, like every check of an outside service, never inside the caller's frame.
    MainThread::Post([alive = alive_, done = std::move(done), status] {
        if (*alive && done)
            done(status);
    });
}

void HttpRemoteConfig::SetDefaults(const std::map<std::string, RemoteDefault>& defaults) {
    for (const auto& [key, value] : defaults)
        defaults_[key] = value;
}

void HttpRemoteConfig::Fetch(double cacheAgeSeconds, std::function<void(FetchTaskOutcome)> done) {
    auto answer = [alive = alive_, done](FetchTaskOutcome outcome) {
        MainThread::Post([alive, done, outcome] {
            if (*alive && done)
                done(outcome);
        });
    };
    if (request_) {
        // One fetch at a time: the caller learns that the earlier one is still under way.
        info_.lastFetchStatus = LastFetchStatus::Pending;
        answer(FetchTaskOutcome::Faulted);
        return;
    }
    const DateTime now = Now();
    // While throttled, the fetch fails without a request, and info_ keeps its failure reason and
    // end time, so the caller can read how long to wait.
    if (info_.lastFetchStatus == LastFetchStatus::Failure &&
        info_.lastFetchFailureReason == FetchFailureReason::Throttled &&
        now.TicksSince(info_.throttledEndTime) < 0) {
        answer(FetchTaskOutcome::Faulted);
        return;
    }
    // A recent enough document counts as success without a request: with cacheAgeSeconds 3600, one
    // fetched 600 s ago is reused, one fetched 4000 s ago is not. Zero or less skips this check.
    if (hasFetched_ && cacheAgeSeconds > 0 &&
        double(now.TicksSince(info_.fetchTime)) / DateTime::TicksPerSecond < cacheAgeSeconds) {
        info_.lastFetchStatus = LastFetchStatus::Success;
        answer(FetchTaskOutcome::Completed);
        return;
    }
    info_.lastFetchStatus = LastFetchStatus::Pending;
    if (url_.empty()) {
        Finished(0, {}, "no address configured", {}, done);
        return;
    }
    request_ = std::make_unique<WebRequest>(
        url_, timeoutSeconds_, [this, alive = alive_, done](const WebResponse& r) {
            if (!*alive)
                return;
            auto it = r.headers.find("retry-after");
            Finished(r.status, r.body, r.error, it == r.headers.end() ? "" : it->second, done);
        });
}

void HttpRemoteConfig::Finished(int status, const std::string& body, const std::string& error,
                                const std::string& retryAfter,
                                std::function<void(FetchTaskOutcome)> done) {
    // The request is over; drop it after this frame's answer is built (it called us).
    MainThread::Post([alive = alive_, this] {
        if (*alive)
            request_.reset();
    });
    auto fail = [&](FetchFailureReason reason) {
        info_.lastFetchStatus = LastFetchStatus::Failure;
        info_.lastFetchFailureReason = reason;
        MainThread::Post([alive = alive_, done] {
            if (*alive && done)
                done(FetchTaskOutcome::Faulted);
        });
    };
    if (!error.empty())
        return fail(FetchFailureReason::Error);
    if (status == 429) {
        // Only a Retry-After that is wholly a finite, non-negative number is used: "120" waits 120
        // s, while an empty header, "12s" or a date falls back to 60 s.
        double seconds = kDefaultThrottleSeconds;
        double given = 0;
        const auto [end, ec] =
            std::from_chars(retryAfter.data(), retryAfter.data() + retryAfter.size(), given);
        if (ec == std::errc{} && end == retryAfter.data() + retryAfter.size() &&
            std::isfinite(given) && given >= 0)
            seconds = given;
        info_.throttledEndTime = Now().AddSeconds(seconds);
        return fail(FetchFailureReason::Throttled);
    }
    if (status < 200 || status >= 300)
        return fail(FetchFailureReason::Error);
    // With exceptions off, malformed text gives a discarded value instead of throwing. An array or
    // a bare number parses but is refused too, since the getters look values up by key.
    Json doc = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object())
        return fail(FetchFailureReason::Error);
    fetched_ = std::move(doc);
    hasFetched_ = true;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.fetchTime = Now();
    MainThread::Post([alive = alive_, done] {
        if (*alive && done)
            done(FetchTaskOutcome::Completed);
    });
}

void HttpRemoteConfig::Receive(int status, const std::string& body, const std::string& retryAfter,
                               std::function<void(FetchTaskOutcome)> done) {
    info_.lastFetchStatus = LastFetchStatus::Pending;
    Finished(status, body, {}, retryAfter, std::move(done));
}

// True means the values the getters see have changed. A second call without a new document, or a
// fetch that brought equal content, returns false. The document is replaced whole, so a key that
// the new one lacks falls back to defaults_.
bool HttpRemoteConfig::Activate() {
    if (!hasFetched_ || fetched_ == active_)
        return false;
    active_ = fetched_;
    return true;
}

// Points into active_, so the result must not be kept across Activate.
const Json* HttpRemoteConfig::Value(std::string_view key) const {
    auto it = active_.find(key);
    return it == active_.end() ? nullptr : &*it;
}

// A key the server sent hides its default even when the type does not fit: 1 or "True" gives
// nullopt, not the default.
std::optional<bool> HttpRemoteConfig::GetBool(std::string_view key) const {
    if (const Json* v = Value(key)) {
        if (v->is_boolean())
            return v->get<bool>();
        if (v->is_string()) {
            const std::string& s = v->get_ref<const std::string&>();
            if (s == "true")
                return true;
            if (s == "false")
                return false;
        }
        return std::nullopt;
    }
    auto it = defaults_.find(key);
    if (it != defaults_.end()) {
        if (const bool* b = std::get_if<bool>(&it->second))
            return *b;
    }
    return std::nullopt;
}

std::optional<std::int64_t> HttpRemoteConfig::GetLong(std::string_view key) const {
    if (const Json* v = Value(key)) {
        // The parser stores non-negative integers as unsigned, so they take this branch and the
        // next one is left with the negatives.
        if (v->is_number_unsigned())
            return static_cast<std::int64_t>(v->get<std::uint64_t>());
        if (v->is_number_integer())
            return v->get<std::int64_t>();
        if (v->is_string()) {
            const std::string& s = v->get_ref<const std::string&>();
            std::int64_t n = 0;
            const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
            // The whole text must be an integer: "120" gives 120, while "12a" and "12.5" give
            // nullopt.
            if (!s.empty() && ec == std::errc{} && end == s.data() + s.size())
                return n;
        }
        return std::nullopt;
    }
    auto it = defaults_.find(key);
    if (it != defaults_.end()) {
        if (const std::int64_t* n = std::get_if<std::int64_t>(&it->second))
            return *n;
    }
    return std::nullopt;
}

}  // namespace ac
