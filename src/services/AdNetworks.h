#pragma once

namespace svc {

class AdmobNetwork;
class MaxNetwork;

// The two ad networks the ads layer talks to; the app installs them before the game starts.
struct AdNetworks {
    AdmobNetwork* admob = nullptr;  // not owned
    MaxNetwork* max = nullptr;      // not owned
};

namespace detail {
inline AdNetworks& InstalledAdNetworks() {
    static AdNetworks networks;
    return networks;
}
}  // namespace detail

// What the app installed; null members when it installed none (the ads layer then shows nothing).
[[nodiscard]] inline const AdNetworks& CurrentAdNetworks() {
    return detail::InstalledAdNetworks();
}

// The networks must outlive their installation; install {} before they go. Main thread only.
inline void InstallAdNetworks(AdNetworks networks) {
    detail::InstalledAdNetworks() = networks;
}

}  // namespace svc
