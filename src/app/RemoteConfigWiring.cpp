/*
 * Turns the remote configuration asset into options for the HTTP client: the address, the timeout,
 * the cache file in the data folder and the clock. A client is returned even when the asset cannot
 * be read, with an empty address.
 */
#include "app/RemoteConfigWiring.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/json/Records.h"
#include "engine/platform/Platform.h"
#include "engine/res/Resources.h"
#include "services/HttpRemoteConfig.h"

#include <algorithm>
#include <filesystem>

namespace app {

namespace {
// Bounds on the authored timeout: a fetch always ends before the start-up's 5 s back-up would.
constexpr double kMinTimeoutSeconds = 0.1;
constexpr double kMaxTimeoutSeconds = 4.5;
}  // namespace

std::unique_ptr<svc::HttpRemoteConfig> MakeRemoteConfig(eng::Engine& engine, const std::string& dataDir) {
    svc::HttpRemoteConfigOptions options;
    options.cacheFile = (std::filesystem::path(dataDir) / kRemoteConfigCache).string();
    eng::Platform& platform = engine.GetPlatform();
    // The clock refers to the engine's platform, so the platform must outlive the returned client.
    options.nowUtc = [&platform] { return platform.NowUtc(); };
    const auto asset = engine.GetResources().LoadNow(kRemoteConfigAsset);
    // The tests run left to right, so the JSON is looked at only once the asset is known to have
    // loaded.
    if (!asset || !asset->ok || !asset->isJson || !asset->json.is_object()) {
        eng::LogWarn("Remote config: {} is unreadable; no address, the built-in values stay",
                     kRemoteConfigAsset);
    } else {
        const nlohmann::json& r = asset->json;
        options.url = eng::Get(r, "url", std::string());
        // A missing value counts as 4 seconds; an authored 10 is cut to 4.5, which becomes 4500
        // ms.
        const double timeout =
            std::clamp(eng::Get(r, "timeoutSeconds", 4.0), kMinTimeoutSeconds, kMaxTimeoutSeconds);
        options.timeout = std::chrono::milliseconds(static_cast<int64_t>(timeout * 1000));
    }
    if (options.url.empty())
        eng::LogInfo("Remote config: no address is set; the game runs on its built-in values");
    else
        eng::LogInfo("Remote config: the document comes from {}",
                     svc::HttpRemoteConfig::LoggableAddress(options.url));
    // The options are moved last, after the log lines have read the address.
    return std::make_unique<svc::HttpRemoteConfig>(std::move(options));
}

}  // namespace app
