#pragma once

#include <memory>
#include <string>

namespace ac {

// What a review flow request hands back, to be passed to the launch. Its content is the
// service's own business.
struct ReviewInfo {
    std::string token;
};

// One call to the in-app review service. It completes later, on the main thread: isDone turns
// true, with error 0 on success or the service's error code. A caller polls it from a routine,
// so a completion that comes after the caller has gone touches nothing.
struct ReviewOperation {
    bool isDone = false;
    int error = 0;
    ReviewInfo info;  // set by a successful request
};

// The platform's in-app review prompt: request a review flow, then launch it with what the
// request gave. Fire and forget: the operations never throw and report only through their
// ReviewOperation.
class ReviewService {
public:
    // Error codes every implementation may report.
    static constexpr int kNoError = 0;
    static constexpr int kUnavailable = 1;  // this device has no in-app review flow
    static constexpr int kInvalidRequest = 2;

    virtual ~ReviewService() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace ac
