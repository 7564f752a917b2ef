/*
 * Plays the store's in-app update from a profile. ReadUpdateProfile reads the profile,
 * GetAppUpdateInfo answers from it, and StartUpdate returns a request that the caller polls.
 * Unless the update is already downloaded, a prompt decides what follows: Accept starts a timed
 * download on the request, Decline ends it with an error. CompleteUpdate then checks that the
 * download is there, clears the update state and calls the restart function. The sandbox and the
 * caller share the request, so the buttons change the same object the caller is polling.
 */
#include "services/AppUpdateSandbox.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace svc {

namespace {
// Used in both directions, by UpdateOutcomeName and UpdateOutcomeNamed, so a new outcome needs its
// one entry here. The warning in ReadUpdateProfile lists the same names.
constexpr std::pair<UpdateOutcome, std::string_view> kOutcomes[] = {{UpdateOutcome::None, "none"},
                                                                    {UpdateOutcome::Available, "available"},
                                                                    {UpdateOutcome::Downloaded, "downloaded"},
                                                                    {UpdateOutcome::Failed, "failed"}};
}  // namespace

std::string_view UpdateOutcomeName(UpdateOutcome outcome) {
    for (auto [o, name] : kOutcomes)
        if (o == outcome) return name;
    return "none";
}

std::optional<UpdateOutcome> UpdateOutcomeNamed(std::string_view name) {
    for (auto [o, n] : kOutcomes)
        if (n == name) return o;
    return std::nullopt;
}

UpdateProfile ReadUpdateProfile(std::string_view json) {
    UpdateProfile p;
    // Bad JSON gives a discarded value instead of an exception, and the object test below catches
    // it together with arrays and plain values.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) {
        eng::LogWarn("App update sandbox: the profile is not a JSON object; no update is offered");
        return p;
    }
    // A missing key keeps the default silently; a wrong type or an unknown name keeps it too, but
    // is logged.
    if (auto it = j.find("outcome"); it != j.end()) {
        const auto o = it->is_string() ? UpdateOutcomeNamed(it->get<std::string>()) : std::nullopt;
        if (o)
            p.outcome = *o;
        else
            eng::LogWarn("App update sandbox: outcome must be none, available, downloaded or failed");
    }
    // Values out of range are refused, not clamped: a priority of 6 leaves the default. The range
    // is tested on 64 bits before narrowing to int, so 4294967297 cannot wrap round to 1. A number
    // written as 5.0 is not an integer to the parser and is refused as well.
    const auto integer = [&](const char* key, int& out, int lo, int hi) {
        const auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_number_integer() && it->get<int64_t>() >= lo && it->get<int64_t>() <= hi)
            out = it->get<int>();
        else
            eng::LogWarn("App update sandbox: {} must be a whole number from {} to {}", key, lo, hi);
    };
    integer("stalenessDays", p.stalenessDays, 0, 3650);
    integer("priority", p.priority, 0, 5);
    if (auto it = j.find("downloadSeconds"); it != j.end()) {
        // Zero is allowed and makes the download complete as soon as it starts.
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0 &&
            it->get<double>() <= 600)
            p.downloadSeconds = it->get<float>();
        else
            eng::LogWarn("App update sandbox: downloadSeconds must be 0 to 600");
    }
    return p;
}

// A started update: waits for the prompt's answer, then downloads over real time.
class AppUpdateSandbox::Request final : public AppUpdateRequest {
  public:
    explicit Request(eng::Engine& engine) : engine_(engine) {}

    // No timer ends the download; it is found complete when somebody asks. The result is then
    // latched in done_, which is mutable because this is a const query.
    [[nodiscard]] bool IsDone() const override {
        if (!done_ && downloadFrom_ && Progress() >= 1.f) done_ = true;
        return done_;
    }
    [[nodiscard]] AppUpdateErrorCode Error() const override { return error_; }
    // A request that was declined or refused never started a download, so it reports 0 although it
    // is done.
    [[nodiscard]] float DownloadProgress() const override { return finishedDownload_ ? 1.f : Progress(); }

    void Finish(AppUpdateErrorCode error) {
        error_ = error;
        done_ = true;
    }
    // The download runs on the engine's real time, measured from this moment.
    void StartDownload(float seconds) {
        downloadFrom_ = engine_.GetTime().RealTime();
        seconds_ = seconds;
    }
    void AlreadyDownloaded() {
        // There is no start time in this case, so the flag is what makes DownloadProgress report
        // 1.
        finishedDownload_ = true;
        done_ = true;
    }

  private:
    // Share of the download time that has passed: with 4 seconds and a start at 10, time 11 gives
    // 0.25 and anything from 14 on gives 1. A length of zero counts as complete, which also avoids
    // dividing by it.
    [[nodiscard]] float Progress() const {
        if (!downloadFrom_) return 0.f;
        if (seconds_ <= 0.f) return 1.f;
        return std::clamp(static_cast<float>((engine_.GetTime().RealTime() - *downloadFrom_) / seconds_), 0.f,
                          1.f);
    }

    eng::Engine& engine_;
    mutable bool done_ = false;
    bool finishedDownload_ = false;
    AppUpdateErrorCode error_ = AppUpdateErrorCode::NoError;
    // Empty until the player accepts the prompt; until then the progress is 0 and the request
    // stays open.
    std::optional<double> downloadFrom_;
    float seconds_ = 0.f;
};

AppUpdateSandbox::AppUpdateSandbox(eng::Engine& engine, UpdateProfile profile, std::function<void()> restart)
    : engine_(engine), profile_(profile), restart_(std::move(restart)) {}

AppUpdateSandbox::~AppUpdateSandbox() = default;

void AppUpdateSandbox::GetAppUpdateInfo(std::function<void(AppUpdateErrorCode, AppUpdateInfo)> done) {
    // The answer is given before this method returns, so the caller must be ready for it during
    // the call.
    if (!done) return;
    AppUpdateInfo info;
    switch (profile_.outcome) {
        case UpdateOutcome::Failed:
            // The info still holds its defaults here, with the availability unknown.
            done(AppUpdateErrorCode::ErrorApiNotAvailable, info);
            return;
        case UpdateOutcome::None:
            info.availability = UpdateAvailability::UpdateNotAvailable;
            break;
        case UpdateOutcome::Available:
        case UpdateOutcome::Downloaded:
            info.availability = UpdateAvailability::UpdateAvailable;
            info.downloaded = profile_.outcome == UpdateOutcome::Downloaded || downloaded_;
            info.clientVersionStalenessDays = profile_.stalenessDays;
            info.updatePriority = profile_.priority;
            break;
    }
    done(AppUpdateErrorCode::NoError, info);
}

std::shared_ptr<AppUpdateRequest> AppUpdateSandbox::StartUpdate(const AppUpdateInfo& info,
                                                                const AppUpdateOptions&) {
    // Replaces the request of an earlier call. A caller still holding that one keeps it alive, but
    // the prompt's buttons now act on the new one.
    request_ = std::make_shared<Request>(engine_);
    // The decision rests on the info the caller passes in, not on the profile, so it should come
    // from a recent GetAppUpdateInfo.
    if (info.availability != UpdateAvailability::UpdateAvailable) {
        request_->Finish(AppUpdateErrorCode::ErrorUpdateUnavailable);
    } else if (info.downloaded) {
        request_->AlreadyDownloaded();
        downloaded_ = true;
    } else {
        // The store's own prompt for a flexible update.
        sheet_ = std::make_unique<StandInSheet>(
            engine_, "UpdatePrompt", "Update available",
            "A new version of Trove is ready. It downloads while you play.",
            std::vector<StandInSheet::Action>{{"UpdateButton", "Update", [this] { Accept(); }},
                                              {"NoThanksButton", "No thanks", [this] { Decline(); }}});
    }
    return request_;
}

void AppUpdateSandbox::Accept() {
    sheet_.reset();
    // CompleteUpdate lets go of the request without closing the prompt, so there may be none left
    // to download for.
    if (!request_) return;
    eng::LogInfo("App update sandbox: the player accepted; downloading for {} s", profile_.downloadSeconds);
    request_->StartDownload(profile_.downloadSeconds);
    downloaded_ = true;
}

void AppUpdateSandbox::Decline() {
    sheet_.reset();
    // This marks the request done but with an error, so CompleteUpdate does not take it for a
    // finished download.
    if (request_) request_->Finish(AppUpdateErrorCode::ErrorUserCanceled);
    eng::LogInfo("App update sandbox: the player declined the update");
}

AppUpdateErrorCode AppUpdateSandbox::CompleteUpdate() {
    // Ready when the profile says the update is already on the device, or when an accepted request
    // has finished without error. While the download is still running, IsDone is false and the
    // call is refused.
    const bool ready =
        profile_.outcome == UpdateOutcome::Downloaded ||
        (downloaded_ && request_ && request_->IsDone() && request_->Error() == AppUpdateErrorCode::NoError);
    if (!ready) return AppUpdateErrorCode::ErrorDownloadNotPresent;
    eng::LogInfo("App update sandbox: the new version is installed; the app restarts");
    // The new version is the newest there is.
    profile_.outcome = UpdateOutcome::None;
    downloaded_ = false;
    request_.reset();
    // Called last, with the state already cleared: an info query made during the restart finds no
    // update, and a second CompleteUpdate is refused.
    if (restart_) restart_();
    return AppUpdateErrorCode::NoError;
}

}  // namespace svc
