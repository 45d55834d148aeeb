#pragma once

#include <memory>
#include <vector>

#include "services/ReviewService.h"

namespace ac {

// A review service whose operations stay pending until the test finishes them, each with the
// error code the test picks. It keeps every operation it handed out, in order.
class ScriptedReviewService : public ReviewService {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override {
        requests.push_back(std::make_shared<ReviewOperation>());
        return requests.back();
    }
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override {
        launchedWith.push_back(info);
        launches.push_back(std::make_shared<ReviewOperation>());
        return launches.back();
    }

    // Completes an operation: with error 0 a request hands back review information.
    static void Finish(ReviewOperation& op, int error) {
        op.error = error;
        if (error == kNoError)
            op.info.token = "review-token";
        op.isDone = true;
    }

    std::vector<std::shared_ptr<ReviewOperation>> requests;
    std::vector<std::shared_ptr<ReviewOperation>> launches;
    std::vector<ReviewInfo> launchedWith;
};

}  // namespace ac
