#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "services/StoreReview.h"

#include <optional>
#include <string_view>

namespace trove {

// The store's in-app review, prepared once a launch and launched at most once per preparation.
// Lives on the ads layer's object. Main thread only.
class GooglePlayReviewManager final : public eng::Component {
    TROVE_COMPONENT(GooglePlayReviewManager)

  public:
    // The one in the scenes, found when first asked for; null when there is none.
    [[nodiscard]] static GooglePlayReviewManager* Instance();

    // From the configuration's in-app review switch.
    bool EnableInAppReview = false;

    // Prepares the review when enabled. Called by the ads layer when it initialises.
    void loadData();
    // Launches the prepared review. False when disabled, not prepared or already launched.
    bool ShowRateUsDialog();
    void log(std::string_view msg) const;

    [[nodiscard]] bool Prepared() const { return _playReviewInfo.has_value(); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    eng::Routine loadAppReviewDialog();
    eng::Routine showInAppReview(svc::ReviewInfo info);

    static inline GooglePlayReviewManager* instance_ = nullptr;
    svc::StoreReview* _reviewManager = nullptr;
    std::optional<svc::ReviewInfo> _playReviewInfo;
};

}  // namespace trove
