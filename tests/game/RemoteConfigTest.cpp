/*
 * Takes the game's remote configuration through whole launches, with a local HTTP server in place
 * of the real one. Launch sets up the engine, the HTTP service and a facade that records the
 * hand-offs; Start begins the initialisation, and frames then have to run until the fetch is
 * handled. Values can come from the getters' own fallbacks, the in-app defaults, or the server or
 * its cache, and the tests tell these apart by their different contents. FirebaseManager keeps
 * static state and the service is installed globally, so two launches must not exist at the same
 * time.
 */
#include "AdsConfigTestUtil.h"
#include "LocalHttpServer.h"
#include "Rig.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/res/Resources.h"
#include "game/ads/FirebaseHandOffs.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/KarvexLog.h"
#include "game/ads/KarvexSettings.h"
#include "game/ads/PlaceholderReader.h"
#include "game/shell/SetFirebaseDefaults.h"
#include "services/HttpRemoteConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace trove {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ads_test::LogWindow;
using testing_support::LocalHttpServer;
using json = nlohmann::json;

// The three orders name the same levels in different sequences, so a returned string shows its
// source: a getter before the service is ready, the in-app defaults, or the server.
constexpr const char* kFallbackOrder = "CityBeach,CityPark,MiceWorld,Island,CutiePie,Room";
constexpr const char* kDefaultOrder = "CityBeach,Island,MiceWorld,CutiePie,CityPark,Room";
constexpr const char* kServedOrder = "Room,CutiePie,CityPark,MiceWorld,Island,CityBeach";
constexpr int64_t kStart = 1'766'000'000;
// The start-up hands on after this long whatever the fetch does.
constexpr auto kBackUpTime = 5s;

// The facade's side of the hand-offs, as a component that records each call in order.
class RecordingHandOffs final : public eng::Component, public FirebaseHandOffs {
    TROVE_COMPONENT(RecordingHandOffs)

  public:
    // Start-up routines are owned by this component, so they live in the scene and advance with
    // the rig's frames.
    eng::Component& RoutineOwner() override { return *this; }
    KarvexSettings& Settings() override { return settings; }
    void startFirebaseBackupCoroutine() override { calls.push_back("backup"); }
    void StartOpenAdLogic(std::string_view msg) override { calls.push_back("openAd:" + std::string(msg)); }
    // Asking is recorded too, since the place of this call in the sequence is checked; the answer
    // is always yes.
    bool isInternetAvailable() override {
        calls.push_back("internet");
        return true;
    }
    void initAppsFlyer(bool firebaseAvailable) override {
        calls.push_back(firebaseAvailable ? "appsFlyer:true" : "appsFlyer:false");
    }
    void applyTestMode() override { calls.push_back("testMode"); }
    void moveLastAdShownTimeBack(double seconds) override {
        // The cast drops any fraction, so 45.0 is recorded as "lastAdBack:45".
        calls.push_back("lastAdBack:" + std::to_string(static_cast<int>(seconds)));
    }

    // The settings that the manager changes in place. A test that wants to compare before and
    // after has to copy them.
    KarvexSettings settings;
    std::vector<std::string> calls;
};

// The calls that follow the first "backup" when no usable ads configuration was served; the 30 is
// then the built-in ad gap. A served configuration can change that number and put "testMode" in
// front.
const std::vector<std::string> kAfterFetch = {"lastAdBack:30", "appsFlyer:true", "openAd:Call from Default",
                                              "internet"};

// An ads configuration the server sends: the built-in one with other switches.
std::string ServedAdsConfig() {
    json doc = json::parse(ads_test::BuiltInText());
    // Each value differs from the built-in one the tests expect otherwise: the review level, for
    // example, is 7 there and 11 here.
    doc["Configs"]["Config"]["UserReviewLevelNo"] = 11;
    doc["Configs"]["Config"]["SDKTestMode"] = true;
    doc["Configs"]["Config"]["SDK_adTimerInter"] = 45;
    doc["Configs"]["Config"]["SDKEnableNoInternetCheck"] = false;
    // Returned as text, because the outer document carries the ads configuration as a string and
    // not as a nested object. It is parsed a second time by the game.
    return doc.dump();
}

std::string ServedDocument() {
    return json{{"LevelOrder", kServedOrder}, {"ItemCount", 9}, {"AdsConfig", ServedAdsConfig()}}.dump();
}

// One launch of the game's side: an engine over the shipped assets, the service on the scratch data
// folder, the recording facade on a scene object.
class Launch {
  public:
    // The same dataDir and store passed to two launches make the second one a restart on the same
    // device. A later utc moves the clock between them.
    Launch(const std::string& url, const fs::path& dataDir, eng::MemorySettingsStore& store,
           std::chrono::milliseconds timeout = 2000ms, int64_t utc = kStart)
        : rig(store, {.assetsDir = TROVE_ASSETS, .utc = utc, .captureLog = true}),
          service({.url = url,
                   .cacheFile = (dataDir / "remote_config.json").string(),
                   .timeout = timeout,
                   .nowUtc = [this] { return rig.platform.NowUtc(); }}) {
        // Clears the static state left by an earlier launch in this process before anything reads
        // it.
        FirebaseManager::Restart();
        KarvexLog::Restart();
        // Installed before the scene loads, so the service is already there when components and
        // Start look for it.
        svc::InstallRemoteConfig(&service);
        eng::Scene& scene = rig.Load("Start", [](eng::Scene& s) {
            eng::GameObject& o = s.CreateObject("Karvex");
            o.AddComponent<RecordingHandOffs>();
            o.AddComponent<SetFirebaseDefaults>();
        });
        facade = scene.FindObjectOfType<RecordingHandOffs>();
        // As the facade does when it starts: the built-in ads configuration is current.
        PlaceholderReader::Instance().getfromFile(rig->GetResources(), facade->settings);
        rig.Frames(1);  // the game's hooks register on the first frame
    }
    ~Launch() {
        // The engine stops first, while the service still exists. The global pointer is then
        // cleared before the service member is destroyed.
        rig.engine->Shutdown();
        svc::InstallRemoteConfig(nullptr);
        FirebaseManager::Restart();
    }

    void Start() { FirebaseManager::InitializeFirebase(*rig, *facade); }
    // Runs frames until the fetch has been handled; false when that took longer than the back-up.
    bool FramesUntilFetched() {
        // Measured on the real clock, not the rig's, because the server and the request timeout
        // run in real time.
        const auto until = std::chrono::steady_clock::now() + kBackUpTime;
        while (FirebaseManager::fetchInProgress) {
            if (std::chrono::steady_clock::now() > until) return false;
            rig.Frames(1);
            // Gives the request a little real time between frames instead of spinning.
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // Declared before the service, whose clock callback reads it. Members are destroyed in reverse
    // order, so the rig also outlives the service.
    testing_support::Rig rig;
    svc::HttpRemoteConfig service;
    RecordingHandOffs* facade = nullptr;
};

// Gives each test an empty data folder and a store that its launches can share.
class RemoteConfigTest : public ::testing::Test {
  protected:
    RemoteConfigTest() {
        static int n = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for tests within one process.
        dataDir = fs::temp_directory_path() /
                  ("trove-remote-game-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        // A folder left by an earlier process with the same id would bring an old cache with it.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    ~RemoteConfigTest() override { fs::remove_all(dataDir); }

    fs::path dataDir;
    eng::MemorySettingsStore store;
};

// Follows the level order through its three stages: the fallback before the service is ready, the
// in-app default once it is, and the served order after the fetch.
TEST_F(RemoteConfigTest, ServedValuesTakeEffectAfterTheFetchNotBefore) {
    LocalHttpServer server(LocalHttpServer::Serve(ServedDocument()));
    Launch launch(server.Url(), dataDir, store);
    const LogWindow log;
    EXPECT_EQ(FirebaseManager::GetLevelOrderString(), kFallbackOrder);
    EXPECT_FALSE(FirebaseManager::IsDailyMissionButtonEnabled());

    launch.Start();
    // Only the back-up timer has been started; the other hand-offs wait for the fetch.
    EXPECT_EQ(launch.facade->calls, std::vector<std::string>{"backup"});
    EXPECT_EQ(FirebaseManager::defaults.at("Var1"),
              svc::RemoteScalar{int64_t{2}});                           // the game's own defaults
    EXPECT_EQ(FirebaseManager::GetLevelOrderString(), kFallbackOrder);  // not ready before the next frame

    launch.rig.Frames(1);
    ASSERT_TRUE(FirebaseManager::_FirebaseOkToUse);
    EXPECT_TRUE(log.Has("Karvex: Firebase is ready")) << log.All();
    // Ready, not yet fetched: the in-app defaults answer, which differ from the getters' own.
    EXPECT_EQ(FirebaseManager::GetLevelOrderString(), kDefaultOrder);
    EXPECT_TRUE(FirebaseManager::IsDailyMissionButtonEnabled());
    // A copy, since the fetch overwrites the facade's settings in place.
    const KarvexSettings before = launch.facade->settings;

    ASSERT_TRUE(launch.FramesUntilFetched());
    EXPECT_EQ(FirebaseManager::GetLevelOrderString(), kServedOrder);
    EXPECT_EQ(FirebaseManager::getItemCountValue(), 9.0);
    EXPECT_EQ(FirebaseManager::getTreasureBoxValue(), 55.0);  // not served: the in-app default
    const KarvexSettings& after = launch.facade->settings;
    EXPECT_NE(before.UserReviewLevelNo, 11);
    EXPECT_EQ(after.UserReviewLevelNo, 11);
    EXPECT_EQ(after.adTimerInter, 45);
    EXPECT_TRUE(after.isTestModeEnabled);
    // The order matters: the served configuration is applied first, which turns on test mode and
    // sets the gap of 45, and only then does the rest of the start-up go on.
    EXPECT_EQ(launch.facade->calls,
              (std::vector<std::string>{"backup", "testMode", "lastAdBack:45", "appsFlyer:true",
                                        "openAd:Call from Default", "internet"}));
    // The served switch is false and is saved as 0; -1 would mean that nothing was saved.
    EXPECT_EQ(store.GetInt(FirebaseManager::kEnableNoInternetCheckKey, -1), 0);
    EXPECT_TRUE(log.Has("Karvex: Remote AdsConfig in use.")) << log.All();
    EXPECT_TRUE(log.Has("fetchRemoteValues")) << log.All();
    EXPECT_TRUE(log.Has("Karvex: Setting LAST at Fetch Complete.")) << log.All();
    EXPECT_TRUE(log.Has("Getting Remote Value for Key: LevelOrder Value:" + std::string(kServedOrder)));
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(RemoteConfigTest, ASecondLaunchWithinTwelveHoursReadsTheCacheWithoutARequest) {
    LocalHttpServer server(LocalHttpServer::Serve(ServedDocument()));
    {
        // The inner scope ends the first launch before the second begins. Otherwise its destructor
        // would later uninstall the second one's service.
        Launch first(server.Url(), dataDir, store);
        first.Start();
        ASSERT_TRUE(first.FramesUntilFetched());
    }
    // Six hours are 21600 seconds, which is inside the twelve hours for which the cache answers.
    Launch second(server.Url(), dataDir, store, 2000ms, kStart + 6 * 3600);
    const LogWindow log;
    second.Start();
    ASSERT_TRUE(second.FramesUntilFetched());
    // The server has still seen one request, the first launch's, and the second service has made
    // none of its own.
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(second.service.RequestCount(), 0);
    EXPECT_TRUE(log.Has("Karvex: Remote config answered from its cache.")) << log.All();
    EXPECT_EQ(FirebaseManager::GetLevelOrderString(), kServedOrder);
    EXPECT_EQ(second.facade->settings.UserReviewLevelNo, 11);
}

// Each kind of failure must end the wait, keep the in-app values and still let the start-up
// continue.
TEST_F(RemoteConfigTest, ASlowOrFailingServerLeavesTheBuiltInValuesWithinTheBackUpTime) {
    const struct {
        const char* what;
        LocalHttpServer::Handler handler;
    } cases[] = {
        {"never answers in time",
         [](const httplib::Request&, httplib::Response& res) {
             // Three times as long as the 500 ms timeout given to the launch, yet well below the
             // five seconds the test waits.
             std::this_thread::sleep_for(1500ms);
             res.set_content(ServedDocument(), "application/json");
         }},
        {"a 500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; }},
        {"not JSON", LocalHttpServer::Serve("{\"LevelOrder\": \"Room")},
        {"ten megabytes", LocalHttpServer::Serve(json{{"LevelOrder", std::string(10 << 20, 'x')}}.dump())},
    };
    // The cases share one data folder and one start time. A failed answer kept as a cache would
    // therefore be used by the next case, which would then miss its failure line.
    for (const auto& c : cases) {
        LocalHttpServer server(c.handler);
        Launch launch(server.Url(), dataDir, store, 500ms);
        const LogWindow log;
        launch.Start();
        ASSERT_TRUE(launch.FramesUntilFetched()) << c.what;
        EXPECT_TRUE(log.Has("Karvex: Remote config fetch failed: ")) << c.what << "\n" << log.All();
        EXPECT_EQ(FirebaseManager::GetLevelOrderString(), kDefaultOrder) << c.what;
        EXPECT_EQ(launch.facade->settings.UserReviewLevelNo, 7) << c.what;  // the built-in configuration
        std::vector<std::string> expected{"backup"};
        expected.insert(expected.end(), kAfterFetch.begin(), kAfterFetch.end());
        EXPECT_EQ(launch.facade->calls, expected) << c.what;
        // The built-in configuration leaves the check switched on, so 1 is saved.
        EXPECT_EQ(store.GetInt(FirebaseManager::kEnableNoInternetCheckKey, -1), 1) << c.what;
    }
}

// Mixes wrong types in one document, so that one unusable value must not spoil the others or the
// hand-offs.
TEST_F(RemoteConfigTest, WrongTypesReadAsTheInAppDefaultsAndAnUnusableAdsConfigStopsNothing) {
    const std::string doc = json{{"ItemCount", "many"},
                                 {"IsTesting", json::array({1})},
                                 {"DailyMissionButtonEnabled", "yes"},
                                 {"LevelOrder", 5},
                                 {"AdsConfig", "{\"Default\": " + std::string(80, '[')}}
                                .dump();
    LocalHttpServer server(LocalHttpServer::Serve(doc));
    Launch launch(server.Url(), dataDir, store);
    const LogWindow log;
    launch.Start();
    ASSERT_TRUE(launch.FramesUntilFetched());
    // The served text is not a number, so the in-app default of 4 answers.
    EXPECT_EQ(FirebaseManager::getItemCountValue(), 4.0);
    EXPECT_TRUE(log.Has("Remote value of ItemCount is not a number; using the in-app default.")) << log.All();
    EXPECT_FALSE(FirebaseManager::IsTesting());
    EXPECT_TRUE(FirebaseManager::IsDailyMissionButtonEnabled());
    EXPECT_EQ(FirebaseManager::GetLevelOrderString(), "5");  // a number reads as its text
    EXPECT_TRUE(log.Has("Karvex: Remote AdsConfig is not a configuration")) << log.All();
    EXPECT_EQ(launch.facade->settings.UserReviewLevelNo, 7);
    // Reaching the last hand-off shows that the broken ads configuration did not cut the start-up
    // short.
    EXPECT_EQ(launch.facade->calls.back(), "internet");
}

TEST_F(RemoteConfigTest, WithoutTheServiceTheStartUpIsHandedOnAndTheGettersKeepTheirFallbacks) {
    eng::MemorySettingsStore other;
    Launch launch("", dataDir, other);
    // Has to come after the constructor, which installs the service, and before Start, which looks
    // for it.
    svc::InstallRemoteConfig(nullptr);
    const LogWindow log;
    launch.Start();
    EXPECT_TRUE(log.Has("Karvex: Could not resolve all Firebase dependencies: ")) << log.All();
    // With no fetch to wait for, the hand-offs are made during Start itself, and the last one
    // reports that the service is not available.
    EXPECT_EQ(launch.facade->calls, (std::vector<std::string>{"backup", "openAd:Call from Default",
                                                              "internet", "appsFlyer:false"}));
    // More frames must not make the service ready after all, so the getters stay on their own
    // fallbacks.
    launch.rig.Frames(3);
    EXPECT_FALSE(FirebaseManager::_FirebaseOkToUse);
    EXPECT_EQ(FirebaseManager::GetLevelOrderString(), kFallbackOrder);
    EXPECT_FALSE(FirebaseManager::IsDailyMissionButtonEnabled());
}

TEST_F(RemoteConfigTest, NoAddressBehavesAsADeviceWithoutNetwork) {
    Launch launch("", dataDir, store);
    launch.Start();
    ASSERT_TRUE(launch.FramesUntilFetched());
    EXPECT_EQ(FirebaseManager::GetLevelOrderString(), kDefaultOrder);
    // One call for the back-up timer and the four that follow a fetch without a served ads
    // configuration, five in all.
    EXPECT_EQ(launch.facade->calls.size(), 1 + kAfterFetch.size());
}

// A yes also restarts the gap, so the checks of a case depend on each other and must run in the
// listed order.
TEST_F(RemoteConfigTest, TheInLevelAdPauseFollowsTheServedGap) {
    const struct {
        const char* what;
        std::string doc;
        std::vector<std::pair<int64_t, bool>> checks;  // seconds after the start, expected answer
    } cases[] = {
        {"no gap served", "{}", {{0, true}, {0, false}, {1, true}, {2, true}}},
        {"a 30 s gap",
         R"({"SDK_adTimerInter":30})",
         {{0, true}, {10, false}, {30, false}, {31, true}, {40, false}}},
    };
    for (const auto& c : cases) {
        LocalHttpServer server(LocalHttpServer::Serve(c.doc));
        // Both cases start at the same time, so without this the second would be answered from the
        // first one's cache and not see its own gap.
        fs::remove(dataDir / "remote_config.json");
        Launch launch(server.Url(), dataDir, store);
        launch.Start();
        ASSERT_TRUE(launch.FramesUntilFetched()) << c.what;
        for (const auto& [at, expected] : c.checks)
            EXPECT_EQ(FirebaseManager::isDealayCompleteForAds(kStart + at), expected)
                << c.what << " at " << at;
    }
}

}  // namespace
}  // namespace trove
