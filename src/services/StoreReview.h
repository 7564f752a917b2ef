#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace svc {

// Why the store's review service refused.
enum class ReviewErrorCode {
    NoError,
    PlayStoreNotFound,
    ErrorRequestingFlow,
    ErrorLaunchingFlow,
    ErrorUnknown
};
[[nodiscard]] std::string_view ReviewErrorName(ReviewErrorCode code);

// What a prepared review flow hands back; needed to launch it once.
struct ReviewInfo {
    int id = 0;
};

// The store's in-app review: a flow is prepared, then launched over the game. The store never says
// whether the player rated; the launch only ends. Answers come on the main thread, later.
class StoreReview {
  public:
    virtual ~StoreReview() = default;
    virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) = 0;
};

// The service the app installed, or null when there is none. Main thread only.
[[nodiscard]] StoreReview* CurrentStoreReview();
// Installs `service` (not owned; it must outlive its installation); null removes it.
void InstallStoreReview(StoreReview* service);

}  // namespace svc
