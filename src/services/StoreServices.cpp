/*
 * Keeps the one review service and the one update service that callers reach through plain
 * functions, and turns their error codes into names. Install writes a pointer and Current reads it
 * back through the same accessor, so a caller gets whatever was installed last, or null before
 * that. Nothing here owns or deletes a service.
 */
#include "services/AppUpdate.h"
#include "services/StoreReview.h"

namespace svc {

namespace {
// Returns the pointer by reference, so one accessor serves both for reading and for assigning.
StoreReview*& InstalledReview() {
    static StoreReview* service = nullptr;
    return service;
}
AppUpdate*& InstalledUpdate() {
    static AppUpdate* service = nullptr;
    return service;
}
}  // namespace

std::string_view ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::PlayStoreNotFound:
            return "PlayStoreNotFound";
        case ReviewErrorCode::ErrorRequestingFlow:
            return "ErrorRequestingFlow";
        case ReviewErrorCode::ErrorLaunchingFlow:
            return "ErrorLaunchingFlow";
        case ReviewErrorCode::ErrorUnknown:
            break;
    }
    // ErrorUnknown and a value outside the enum both end here. Without a default label, a compiler
    // can still warn about an enumerator that has no case.
    return "ErrorUnknown";
}

std::string_view AppUpdateErrorName(AppUpdateErrorCode code) {
    switch (code) {
        case AppUpdateErrorCode::NoError:
            return "NoError";
        case AppUpdateErrorCode::ErrorApiNotAvailable:
            return "ErrorApiNotAvailable";
        case AppUpdateErrorCode::ErrorUpdateUnavailable:
            return "ErrorUpdateUnavailable";
        case AppUpdateErrorCode::ErrorUserCanceled:
            return "ErrorUserCanceled";
        case AppUpdateErrorCode::ErrorDownloadNotPresent:
            return "ErrorDownloadNotPresent";
        case AppUpdateErrorCode::ErrorInternalError:
            return "ErrorInternalError";
        case AppUpdateErrorCode::ErrorUnknown:
            break;
    }
    return "ErrorUnknown";
}

StoreReview* CurrentStoreReview() {
    return InstalledReview();
}
void InstallStoreReview(StoreReview* service) {
    InstalledReview() = service;
}
AppUpdate* CurrentAppUpdate() {
    return InstalledUpdate();
}
void InstallAppUpdate(AppUpdate* service) {
    InstalledUpdate() = service;
}

}  // namespace svc
