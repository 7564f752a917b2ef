#include "FirstLaunchTestUtil.h"
#include "LocalHttpServer.h"

#include "game/ads/FirebaseManager.h"
#include "game/ads/Karvex.h"
#include "services/HttpRemoteConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

// The whole start-up of the real game (the facade, the splash, the game scene) against a remote
// configuration served from the loopback address.

using first_launch::FirstLaunchTest;
using first_launch::GameRun;
using testing_support::LocalHttpServer;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDefaultOrder = "CityBeach,Island,MiceWorld,CutiePie,CityPark,Room";
// The start-up's longest path without a launch ad: the 5 s back-up, then the 5 s before the home
// screen's scene is released, a few frames of slack for the scene's own load.
constexpr double kLongestStartUpSeconds = 5.0 + 5.0 + 0.2;

class StartUpTest : public FirstLaunchTest {
  protected:
    void SetUp() override {
        FirstLaunchTest::SetUp();
        // The hub starts unready; the start-up is what readies it.
        trove::FirebaseManager::_FirebaseOkToUse = false;
        static int n = 0;
        dataDir = fs::temp_directory_path() /
                  ("trove-startup-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override {
        svc::InstallRemoteConfig(nullptr);
        trove::FirebaseManager::Restart();
        fs::remove_all(dataDir);
        FirstLaunchTest::TearDown();
    }
    fs::path dataDir;
};

int Count(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
}

TEST_F(StartUpTest, ASlowOrFailingServerLeavesTheBuiltInValuesAndTheStartUpStillEndsInTime) {
    const struct {
        const char* what;
        LocalHttpServer::Handler handler;
    } cases[] = {
        {"slower than the fetch may take",
         [](const httplib::Request&, httplib::Response& res) {
             std::this_thread::sleep_for(2500ms);
             res.set_content(R"({"LevelOrder": "Room,CutiePie"})", "application/json");
         }},
        {"a 500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; }},
        {"drops the connection",
         [](const httplib::Request&, httplib::Response& res) {
             res.set_content_provider(200, "application/json",
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
         }},
        {"not JSON", LocalHttpServer::Serve("{\"LevelOrder\": \"Room")},
    };
    for (const auto& c : cases) {
        LocalHttpServer server(c.handler);
        eng::MemorySettingsStore fresh;
        GameRun run(fresh);
        svc::HttpRemoteConfig service({.url = server.Url(),
                                       .cacheFile = (dataDir / "remote_config.json").string(),
                                       .timeout = 1000ms,
                                       .nowUtc = [&run] { return run.platform.NowUtc(); }});
        trove::FirebaseManager::Restart();
        svc::InstallRemoteConfig(&service);
        const size_t from = eng::logging::Capture().Count();
        run.Launch();
        // Whatever the server does, the game scene comes within the start-up's longest wait of
        // game time; the frames run as fast as they can, so a slow server is still asked then.
        const int frames = run.FramesUntilScene(trove::kGamePlayScene, kLongestStartUpSeconds);
        EXPECT_GT(frames, 0) << c.what << ": still on " << run.ActiveSceneName();
        // Then the fetch ends (it may take the service's timeout of real time) and is handled.
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (trove::FirebaseManager::fetchInProgress && std::chrono::steady_clock::now() < until) {
            run.Frames(1);
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_FALSE(trove::FirebaseManager::fetchInProgress) << c.what;
        run.Frames(2);
        const auto lines = eng::logging::Capture().LinesSince(from);
        EXPECT_EQ(Count(lines, "Remote config fetch failed: "), 1) << c.what;
        EXPECT_EQ(Count(lines, "StartOpenAdLogic: "), 1) << c.what << ": handed over once";
        EXPECT_EQ(Count(lines, "Call sent to Show MainMenu"), 1) << c.what;
        // The built-in values: the in-app defaults and the built-in ads configuration's switches.
        EXPECT_EQ(trove::FirebaseManager::GetLevelOrderString(), kDefaultOrder) << c.what;
        EXPECT_TRUE(trove::FirebaseManager::IsDailyMissionButtonEnabled()) << c.what;
        ASSERT_NE(trove::Karvex::Instance(), nullptr);
        EXPECT_EQ(trove::Karvex::Instance()->getUserReviewLevelNo(), 7) << c.what;
        EXPECT_EQ(fresh.GetString("LevelOrderPrefs"), kDefaultOrder)
            << c.what << ": frozen from the defaults";
        run.engine->Shutdown();
        svc::InstallRemoteConfig(nullptr);
    }
}

TEST_F(StartUpTest, AServedDocumentThatComesBeforeTheHandOffIsInForceOnTheFirstLevel) {
    LocalHttpServer server(
        LocalHttpServer::Serve(R"({"LevelOrder": "Room,CutiePie,CityPark,MiceWorld,Island,CityBeach"})"));
    GameRun run(store);
    svc::HttpRemoteConfig service({.url = server.Url(),
                                   .cacheFile = (dataDir / "remote_config.json").string(),
                                   .timeout = 1000ms,
                                   .nowUtc = [&run] { return run.platform.NowUtc(); }});
    trove::FirebaseManager::Restart();
    svc::InstallRemoteConfig(&service);
    run.Launch();
    // Real time for the request, game time for the rest: pace the frames until the fetch is in.
    const auto until = std::chrono::steady_clock::now() + 3s;
    run.Frames(2);
    while (trove::FirebaseManager::fetchInProgress && std::chrono::steady_clock::now() < until) {
        run.Frames(1);
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(trove::FirebaseManager::fetchInProgress);
    EXPECT_GT(run.FramesUntilScene(trove::kGamePlayScene, kLongestStartUpSeconds), 0);
    run.Frames(1);
    EXPECT_EQ(store.GetString("LevelOrderPrefs"), "Room,CutiePie,CityPark,MiceWorld,Island,CityBeach");
    EXPECT_EQ(server.Requests(), 1);
    run.engine->Shutdown();
}

}  // namespace
