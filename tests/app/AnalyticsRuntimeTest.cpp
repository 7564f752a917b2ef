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

// A file that cannot be opened reads as an empty string; for a configuration, the JSON parser then
// throws and the test fails.
std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

TEST(AnalyticsRuntime, EventsReachFilesAndDumpAndTheSecretsNeverDo) {
    const auto config = [](const char* file) {
        return nlohmann::json::parse(Slurp(fs::path(TROVE_ASSETS_DIR) / "config" / file));
    };
    // Both keys are read from the same assets the game starts with, so the test follows a changed
    // key and holds no copy of it.
    const std::string key = config("Analytics.json").at("AppsFlyerDevKey").get<std::string>();
    const std::string sdkKey = config("Karvex.json").at("ApplovinSDKKey").get<std::string>();
    // A search for an empty string succeeds in any text, so the checks below mean something only
    // with real keys.
    ASSERT_FALSE(key.empty());
    ASSERT_FALSE(sdkKey.empty());
    const fs::path dir = fs::temp_directory_path() / ("trove-analytics-rt-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    app::RuntimeOptions options;
    options.dataDir = dir.string();
    options.assetsDir = TROVE_ASSETS_DIR;
    std::string error;
    auto rt = app::Runtime::Create(options, error);
    ASSERT_TRUE(rt) << error;
    const size_t logFrom = eng::logging::Capture().Count();
    // The whole start-up (analytics, attribution, the ad networks with their key) and the first
    // level's start.
    for (int i = 0; i < 8 * 60; ++i) rt->Step();
    // Sent by hand, so that the appsflyer file is sure to have an event to read below.
    trove::Karvex_AppsFlyer::logEvent("LevelComplete0");
    // Has to come before the files are read, or events still waiting to be written would be
    // missing from them.
    rt->FlushAnalytics();

    const nlohmann::json dump = app::DumpState(*rt, logFrom);
    bool sawByteBrewLevel = false, sawFirebaseLevel = false;
    for (const auto& e : dump.at("events")) {
        // The same event name has to arrive under both services, so each is looked for separately;
        // one of them alone would not show that the other was running.
        if (e.at("service") == "bytebrew" && e.at("name") == "LVL1_S") sawByteBrewLevel = true;
        if (e.at("service") == "firebase" && e.at("name") == "LVL1_S") sawFirebaseLevel = true;
    }
    EXPECT_TRUE(sawByteBrewLevel) << dump.at("events").dump();
    EXPECT_TRUE(sawFirebaseLevel) << "Firebase is up once the start-up has started it";

    for (const char* service : {"firebase", "bytebrew", "appsflyer"}) {
        const std::string path = svc::EventFilePath(dir.string(), service);
        const auto read = svc::ReadEventFile(path);
        // A file without events would pass the search for the keys trivially, so each one must
        // first prove that it holds something.
        EXPECT_FALSE(read.events.empty()) << service;
        EXPECT_EQ(read.skipped, 0u) << service;
        for (const std::string& secret : {key, sdkKey})
            EXPECT_EQ(Slurp(path).find(secret), std::string::npos) << service;
    }
    for (const std::string& secret : {key, sdkKey}) {
        EXPECT_EQ(dump.dump().find(secret), std::string::npos);
        EXPECT_EQ(Slurp(dir / "trove.log").find(secret), std::string::npos);
        // Lines() takes in the whole capture and not just what follows logFrom, so lines logged
        // while the runtime was being created are searched as well.
        for (const auto& line : eng::logging::Capture().Lines())
            ASSERT_EQ(line.find(secret), std::string::npos) << line;
    }

    rt.reset();
    // These are static and outlive the runtime, so they are put back by hand, after it is gone,
    // for whatever test runs next in this process.
    trove::FirebaseManager::_FirebaseOkToUse = false;
    trove::FirebaseManager::ResetAnalytics();
    fs::remove_all(dir);
}

}  // namespace
