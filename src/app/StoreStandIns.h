#pragma once

#include "services/AppUpdateSandbox.h"
#include "services/StoreReviewStandIn.h"

#include <functional>
#include <memory>
#include <optional>

namespace eng {
class Engine;
}

namespace app {

// The store's review and update services of one launch: our stand-ins, installed for the game
// while they live. Made after the engine and gone before it.
class StoreStandIns {
  public:
    // `outcome` overrides the sandbox profile's; `restart` is how an installed update restarts the app.
    StoreStandIns(eng::Engine& engine, std::optional<svc::UpdateOutcome> outcome,
                  std::function<void()> restart);
    ~StoreStandIns();
    StoreStandIns(const StoreStandIns&) = delete;
    StoreStandIns& operator=(const StoreStandIns&) = delete;

    [[nodiscard]] svc::AppUpdateSandbox& Update() { return *update_; }
    [[nodiscard]] svc::StoreReviewStandIn& Review() { return *review_; }

  private:
    std::unique_ptr<svc::StoreReviewStandIn> review_;
    std::unique_ptr<svc::AppUpdateSandbox> update_;
};

}  // namespace app
