#include "app/StoreStandIns.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/res/Resources.h"

namespace app {

namespace {
constexpr const char* kUpdateProfile = "config/AppUpdate.json";
}

StoreStandIns::StoreStandIns(eng::Engine& engine, std::optional<svc::UpdateOutcome> outcome,
                             std::function<void()> restart) {
    svc::UpdateProfile profile;
    const auto asset = engine.GetResources().LoadNow(kUpdateProfile);
    if (asset && asset->ok)
        profile = svc::ReadUpdateProfile(asset->text);
    else
        eng::LogWarn("App update sandbox: no profile at {}; no update is offered", kUpdateProfile);
    // Applied after the profile is read, so the caller's choice wins over the file and also holds
    // when there is no file.
    if (outcome) profile.outcome = *outcome;
    review_ = std::make_unique<svc::StoreReviewStandIn>(engine);
    update_ = std::make_unique<svc::AppUpdateSandbox>(engine, profile, std::move(restart));
    svc::InstallStoreReview(review_.get());
    svc::InstallAppUpdate(update_.get());
}

StoreStandIns::~StoreStandIns() {
    // Uninstalls only what is still its own, so a service installed later by someone else stays.
    // This runs before the members are destroyed, so no installed pointer outlives its object.
    if (svc::CurrentStoreReview() == review_.get()) svc::InstallStoreReview(nullptr);
    if (svc::CurrentAppUpdate() == update_.get()) svc::InstallAppUpdate(nullptr);
}

}  // namespace app
