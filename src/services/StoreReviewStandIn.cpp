/*
 * Numbers each requested flow and turns a launch into a sheet whose two buttons both lead to
 * Close, which ends the launch with NoError whatever stars were chosen.
 */
#include "services/StoreReviewStandIn.h"

#include "engine/Log.h"

namespace svc {

void StoreReviewStandIn::RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) {
    if (done) done(ReviewErrorCode::NoError, ReviewInfo{nextId_++});
}

void StoreReviewStandIn::LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewErrorCode)> done) {
    if (sheet_) {
        // The store shows one sheet at a time; a second launch ends at once.
        if (done) done(ReviewErrorCode::ErrorLaunchingFlow);
        return;
    }
    ++launches_;
    eng::LogInfo("Store review: sheet {} shown", info.id);
    done_ = std::move(done);
    sheet_ = std::make_unique<StandInSheet>(
        engine_, "ReviewSheet", "Enjoying Trove?", "Tap a star to rate it on the store.",
        std::vector<StandInSheet::Action>{{"SheetSubmit", "Submit", [this] { Close(); }},
                                          {"SheetNotNow", "Not now", [this] { Close(); }}},
        true);
}

void StoreReviewStandIn::Close() {
    if (!sheet_) return;
    eng::LogInfo("Store review: sheet closed with {} stars", sheet_->Stars());
    sheet_.reset();
    // By now the sheet is gone and the callback has moved to a local, so a callback that launches
    // again passes the sheet_ check and stores its own done_ undisturbed.
    if (auto done = std::move(done_)) done(ReviewErrorCode::NoError);
}

}  // namespace svc
