#pragma once

#include <memory>
#include <string>

namespace eng {
class Engine;
}
namespace svc {
class HttpRemoteConfig;
}

namespace app {

// The authored address and timeout of the remote configuration (assets/config/remote_config.json).
inline constexpr const char* kRemoteConfigAsset = "config/remote_config.json";
// The last fetched document, its time and the active one, in the data folder.
inline constexpr const char* kRemoteConfigCache = "remote_config.json";

// The remote-configuration service of one launch: the authored address, the cache in `dataDir`, the
// engine's device clock. A missing or unreadable address file is logged and leaves no address.
[[nodiscard]] std::unique_ptr<svc::HttpRemoteConfig> MakeRemoteConfig(eng::Engine& engine,
                                                                      const std::string& dataDir);

}  // namespace app
