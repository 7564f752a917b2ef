/*
 * Holds the two service pointers that callers look up; both start null, and the last install wins,
 * with null clearing it.
 */
#include "services/Consent.h"

namespace svc {

namespace {
ConsentInformation* gConsent = nullptr;
TrackingAuthorization* gTracking = nullptr;
}  // namespace

ConsentInformation* CurrentConsent() {
    return gConsent;
}

void InstallConsent(ConsentInformation* service) {
    gConsent = service;
}

TrackingAuthorization* CurrentTracking() {
    return gTracking;
}

void InstallTracking(TrackingAuthorization* service) {
    gTracking = service;
}

}  // namespace svc
