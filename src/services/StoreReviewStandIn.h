#pragma once

#include "services/StandInSheet.h"
#include "services/StoreReview.h"

#include <memory>

namespace eng {
class Engine;
}

namespace svc {

// The store's review service on a machine without the store: a flow is always ready, and a launch
// draws the store's review sheet over the game (five stars, Submit, Not now). Either button closes
// it and ends the launch; like the store, nothing tells the game what the player chose.
class StoreReviewStandIn final : public StoreReview {
  public:
    explicit StoreReviewStandIn(eng::Engine& engine) : engine_(engine) {}

    void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) override;

    [[nodiscard]] bool SheetShowing() const { return sheet_ != nullptr; }
    [[nodiscard]] int Launches() const { return launches_; }

  private:
    void Close();

    eng::Engine& engine_;
    int nextId_ = 1;
    int launches_ = 0;
    std::unique_ptr<StandInSheet> sheet_;
    std::function<void(ReviewErrorCode)> done_;
};

}  // namespace svc
