#pragma once

#include "services/RemoteDocument.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace svc {

// How a fetch ended, as the main thread learns it.
enum class FetchStatus {
    Fetched,    // a new document came from the server
    FromCache,  // the last fetched document was young enough; no request was made
    Failed,     // no address, no network, a timeout, a bad answer or a bad document
};

struct FetchResult {
    FetchStatus status = FetchStatus::Failed;
    std::string detail;  // why it failed, for the log; never holds a secret
};

// Where a remote value came from.
enum class ValueSource { Remote, Default };

struct RemoteValue {
    RemoteScalar value;
    ValueSource source = ValueSource::Default;
};

// The remote-configuration service: in-app defaults, a fetch of the publisher's document of keys and
// values, and the activation that makes a fetched document the one the getters answer from. Main
// thread only; the fetch itself runs elsewhere and its outcome is collected with TakeFetchResult.
class RemoteConfig {
  public:
    virtual ~RemoteConfig() = default;

    // Replaces the in-app defaults.
    virtual void SetDefaults(RemoteValues defaults) = 0;
    // Starts a fetch. The last fetched document answers when it is younger than `cacheExpiration`.
    // A fetch asked for while one runs joins it.
    virtual void Fetch(std::chrono::seconds cacheExpiration) = 0;
    // The outcome of the fetch once it has ended, handed out once; nullopt while it runs or when
    // none was asked for.
    [[nodiscard]] virtual std::optional<FetchResult> TakeFetchResult() = 0;
    // Makes the last fetched document active. False when it already was (or there is none).
    virtual bool Activate() = 0;
    // The active remote value of `key`, else its in-app default; nullopt when there is neither.
    [[nodiscard]] virtual std::optional<RemoteValue> GetValue(std::string_view key) const = 0;
};

namespace detail {
inline RemoteConfig*& InstalledRemoteConfig() {
    static RemoteConfig* service = nullptr;
    return service;
}
}  // namespace detail

// The service the app installed, or null: the game then runs on its getters' own fallbacks, as on a
// device where the service cannot start. Main thread only.
[[nodiscard]] inline RemoteConfig* CurrentRemoteConfig() {
    return detail::InstalledRemoteConfig();
}

// Installs `service` (not owned; it must outlive its installation). Null uninstalls it.
inline void InstallRemoteConfig(RemoteConfig* service) {
    detail::InstalledRemoteConfig() = service;
}

}  // namespace svc
