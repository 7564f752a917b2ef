#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace svc {

enum class AppUpdateErrorCode {
    NoError,
    ErrorUnknown,
    ErrorApiNotAvailable,
    ErrorUpdateUnavailable,
    ErrorUserCanceled,
    ErrorDownloadNotPresent,
    ErrorInternalError,
};
[[nodiscard]] std::string_view AppUpdateErrorName(AppUpdateErrorCode code);

enum class UpdateAvailability {
    Unknown,
    UpdateNotAvailable,
    UpdateAvailable,
    DeveloperTriggeredUpdateInProgress
};

// What the store knows of a newer version.
struct AppUpdateInfo {
    UpdateAvailability availability = UpdateAvailability::Unknown;
    bool downloaded = false;                        // a flexible update is already on the device
    std::optional<int> clientVersionStalenessDays;  // days since the store had the update
    int updatePriority = 0;                         // 0..5, set by the publisher
};

struct AppUpdateOptions {
    enum class Type { Flexible, Immediate } type = Type::Flexible;
    bool allowAssetPackDeletion = false;
};

// A started update, polled once a frame until it is done.
class AppUpdateRequest {
  public:
    virtual ~AppUpdateRequest() = default;
    [[nodiscard]] virtual bool IsDone() const = 0;
    [[nodiscard]] virtual AppUpdateErrorCode Error() const = 0;
    // 0..1 of the download.
    [[nodiscard]] virtual float DownloadProgress() const = 0;
};

// The store's in-app update. Answers come on the main thread.
class AppUpdate {
  public:
    virtual ~AppUpdate() = default;
    virtual void GetAppUpdateInfo(std::function<void(AppUpdateErrorCode, AppUpdateInfo)> done) = 0;
    virtual std::shared_ptr<AppUpdateRequest> StartUpdate(const AppUpdateInfo& info,
                                                          const AppUpdateOptions& options) = 0;
    // Installs a downloaded update and restarts the app. What it returns is why it could not.
    virtual AppUpdateErrorCode CompleteUpdate() = 0;
};

[[nodiscard]] AppUpdate* CurrentAppUpdate();
void InstallAppUpdate(AppUpdate* service);

}  // namespace svc
