/*
 * A caller that polls either operation finds it finished at the first check, with info left empty
 * because no flow was ever obtained.
 */
#include "services/LocalReviewService.h"

namespace ac {

namespace {
std::shared_ptr<ReviewOperation> Failed(int error) {
    auto op = std::make_shared<ReviewOperation>();
    op->isDone = true;
    op->error = error;
    return op;
}
}  // namespace

std::shared_ptr<ReviewOperation> LocalReviewService::RequestReviewFlow() {
    return Failed(kUnavailable);
}

std::shared_ptr<ReviewOperation> LocalReviewService::LaunchReviewFlow(const ReviewInfo&) {
    return Failed(kUnavailable);
}

}  // namespace ac
