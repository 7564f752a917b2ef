#pragma once

#include "services/AppUpdate.h"
#include "services/StandInSheet.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {
class Engine;
}

namespace svc {

// What the store says about updates in the sandbox.
enum class UpdateOutcome {
    None,        // no newer version
    Available,   // a newer version: the store's prompt asks, then it downloads while the game runs
    Downloaded,  // a newer version already on the device, waiting to be installed
    Failed,      // the store cannot be asked
};
[[nodiscard]] std::string_view UpdateOutcomeName(UpdateOutcome outcome);
[[nodiscard]] std::optional<UpdateOutcome> UpdateOutcomeNamed(std::string_view name);

// The sandbox profile, from assets/config/AppUpdate.json.
struct UpdateProfile {
    UpdateOutcome outcome = UpdateOutcome::None;
    int stalenessDays = 3;
    int priority = 2;
    float downloadSeconds = 4.f;  // real time
};
// The profile in `json`; fields that are missing or do not read keep their defaults (one log line).
[[nodiscard]] UpdateProfile ReadUpdateProfile(std::string_view json);

// The store's in-app update on a machine without the store. Its answers follow the profile; the
// prompt and the download bar are drawn over the game. Installing restarts the app through
// `restart`, after which the sandbox has nothing newer to offer.
class AppUpdateSandbox final : public AppUpdate {
  public:
    AppUpdateSandbox(eng::Engine& engine, UpdateProfile profile, std::function<void()> restart);
    ~AppUpdateSandbox() override;

    void SetOutcome(UpdateOutcome outcome) { profile_.outcome = outcome; }
    [[nodiscard]] UpdateOutcome Outcome() const { return profile_.outcome; }
    [[nodiscard]] bool PromptShowing() const { return sheet_ != nullptr; }

    void GetAppUpdateInfo(std::function<void(AppUpdateErrorCode, AppUpdateInfo)> done) override;
    std::shared_ptr<AppUpdateRequest> StartUpdate(const AppUpdateInfo& info,
                                                  const AppUpdateOptions& options) override;
    AppUpdateErrorCode CompleteUpdate() override;

  private:
    class Request;
    void Accept();
    void Decline();

    eng::Engine& engine_;
    UpdateProfile profile_;
    std::function<void()> restart_;
    std::shared_ptr<Request> request_;
    std::unique_ptr<StandInSheet> sheet_;
    bool downloaded_ = false;
};

}  // namespace svc
