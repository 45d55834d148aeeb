#pragma once

#include "services/ReviewService.h"

namespace ac {

// The review service of a desktop: there is no in-app review flow here, so every request
// completes at once with kUnavailable, and the rating prompt falls back to the store page.
class LocalReviewService : public ReviewService {
public:
    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;
};

}  // namespace ac
