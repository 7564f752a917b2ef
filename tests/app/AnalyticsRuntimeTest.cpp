// The running game's analytics: events reach their files and the state dump, and the attribution
// service's developer key, an authored secret, reaches none of the log, the files or the dump.

#include "app/Runtime.h"
#include "app/StateDump.h"
#include "engine/Log.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/Karvex_AppsFlyer.h"
#include "services/AnalyticsRecord.h"
#include "services/EventRecorder.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

TEST(AnalyticsRuntime, EventsReachFilesAndDumpAndTheDeveloperKeyNeverDoes) {
    const std::string key =
        nlohmann::json::parse(Slurp(fs::path(TROVE_ASSETS_DIR) / "config" / "Analytics.json"))
            .at("AppsFlyerDevKey")
            .get<std::string>();
    ASSERT_FALSE(key.empty());
    const fs::path dir = fs::temp_directory_path() / ("trove-analytics-rt-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    app::RuntimeOptions options;
    options.dataDir = dir.string();
    options.assetsDir = TROVE_ASSETS_DIR;
    std::string error;
    auto rt = app::Runtime::Create(options, error);
    ASSERT_TRUE(rt) << error;
    const size_t logFrom = eng::logging::Capture().Count();
    for (int i = 0; i < 6 * 60; ++i) rt->Step();
    // What the start-up does once its fetch is over.
    trove::FirebaseManager::_FirebaseOkToUse = true;
    trove::Karvex_AppsFlyer::Instance().initAppsFlyer(true);
    trove::FirebaseManager::logEventWithStringValueParameter("SDKInfo", "Version", "Karvexs_4.2");
    trove::Karvex_AppsFlyer::logEvent("LevelComplete0");
    rt->FlushAnalytics();

    const nlohmann::json dump = app::DumpState(*rt, logFrom);
    bool sawByteBrewLevel = false, sawFirebaseInfo = false;
    for (const auto& e : dump.at("events")) {
        if (e.at("service") == "bytebrew" && e.at("name") == "LVL1_S") sawByteBrewLevel = true;
        if (e.at("service") == "firebase" && e.at("name") == "SDKInfo") {
            sawFirebaseInfo = true;
            EXPECT_EQ(e.at("params"),
                      nlohmann::json::parse(R"([{"name":"Version","type":"string","value":"Karvexs_4.2"}])"));
        }
    }
    EXPECT_TRUE(sawByteBrewLevel) << dump.at("events").dump();
    EXPECT_TRUE(sawFirebaseInfo);

    for (const char* service : {"firebase", "bytebrew", "appsflyer"}) {
        const std::string path = svc::EventFilePath(dir.string(), service);
        const auto read = svc::ReadEventFile(path);
        EXPECT_FALSE(read.events.empty()) << service;
        EXPECT_EQ(read.skipped, 0u) << service;
        EXPECT_EQ(Slurp(path).find(key), std::string::npos) << service;
    }
    EXPECT_EQ(dump.dump().find(key), std::string::npos);
    EXPECT_EQ(Slurp(dir / "trove.log").find(key), std::string::npos);
    for (const auto& line : eng::logging::Capture().Lines())
        ASSERT_EQ(line.find(key), std::string::npos) << line;

    rt.reset();
    trove::FirebaseManager::_FirebaseOkToUse = false;
    trove::FirebaseManager::ResetAnalytics();
    fs::remove_all(dir);
}

}  // namespace
