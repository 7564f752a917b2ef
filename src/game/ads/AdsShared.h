#pragma once

#include "services/AdNetworks.h"

#include <algorithm>
#include <cmath>

namespace trove {

// Seconds to wait before the next load after `attempt` failures in a row: 2, 4, 8, 16, 32, then 64
// for every later failure.
[[nodiscard]] inline double RetryDelaySeconds(int attempt) {
    return std::pow(2.0, std::min(6, std::max(0, attempt)));
}

// Set for the rest of a launch when the player's consent does not allow ad requests: the ads layer
// then reaches no network, as if none were installed.
struct AdRequests {
    static inline bool refusedByConsent = false;
};

// The networks the app installed; null when it installed none or consent refuses ad requests
// (nothing is then loaded or shown).
[[nodiscard]] inline svc::AdmobNetwork* AdmobAds() {
    return AdRequests::refusedByConsent ? nullptr : svc::CurrentAdNetworks().admob;
}
[[nodiscard]] inline svc::MaxNetwork* MaxAds() {
    return AdRequests::refusedByConsent ? nullptr : svc::CurrentAdNetworks().max;
}

}  // namespace trove
