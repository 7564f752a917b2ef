#include "app/Runtime.h"

#include "app/AdsOverlay.h"
#include "app/AdsSandboxes.h"
#include "app/ConsentStandIns.h"
#include "app/GameWiring.h"
#include "app/RemoteConfigWiring.h"
#include "backend/headless/HeadlessRenderer.h"
#include "backend/headless/NullAudioDevice.h"
#include "backend/sdl/SdlFonts.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/SqliteSettingsStore.h"
#include "engine/res/Resources.h"
#include "game/ads/FirebaseManager.h"
#include "services/AnalyticsServices.h"
#include "services/EventLog.h"
#include "services/HttpRemoteConfig.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace app {

namespace fs = std::filesystem;

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "trove").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "trove").string();
    return "trove-data";
}

namespace {

// A folder we can create files in, or a message naming it.
bool PrepareFolder(const std::string& dir, const char* what, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        error = std::string("cannot use the ") + what + " " + dir + ": " +
                (ec ? ec.message() : std::string("not a folder"));
        return false;
    }
    const fs::path probe = fs::path(dir) / ".trove-write-test";
    {
        std::ofstream f(probe);
        if (!f) {
            error = std::string("cannot write to the ") + what + " " + dir;
            return false;
        }
    }
    fs::remove(probe, ec);
    return true;
}

// Holds the data folder for this process: two games on one folder would overwrite each other's
// progress. The lock goes with the process, however it ends. -1 with `error` set when another game
// holds it; a folder that cannot be locked at all (some network file systems) is used unlocked.
int LockDataFolder(const std::string& dir, std::string& error) {
    const std::string path = (fs::path(dir) / "trove.lock").string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        eng::LogWarn("Runtime: cannot open {} ({}); the data folder is used unlocked", path,
                     std::strerror(errno));
        return -2;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
        error = "another game is already running on the data folder " + dir +
                "; close it first, or give this one its own --data-dir";
        return -1;
    }
    eng::LogWarn("Runtime: cannot lock {} ({}); the data folder is used unlocked", path, std::strerror(why));
    return -2;
}

}  // namespace

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {}

std::unique_ptr<Runtime> Runtime::Create(const RuntimeOptions& options, std::string& error,
                                         std::unique_ptr<eng::Platform> platform,
                                         std::unique_ptr<eng::AudioDevice> audio) {
    if (!PrepareFolder(options.dataDir, "data folder", error)) return nullptr;
    if (!options.screenshotDir.empty() && !PrepareFolder(options.screenshotDir, "screenshot folder", error))
        return nullptr;
    // Taken before the log opens, so a second game writes nothing into the first one's folder.
    const int lock = LockDataFolder(options.dataDir, error);
    if (lock == -1) return nullptr;
    eng::logging::Setup((fs::path(options.dataDir) / "trove.log").string(), true);

    std::unique_ptr<Runtime> rt(new Runtime(options));
    rt->dataLock_ = lock;
    if (platform) {
        rt->platform_ = std::move(platform);
    } else {
        auto sp = std::make_unique<eng::ScriptablePlatform>(GameVersionString());
        sp->SetFollowsFrames(true);
        rt->scriptable_ = sp.get();
        rt->platform_ = std::move(sp);
    }
    rt->scriptable_ = dynamic_cast<eng::ScriptablePlatform*>(rt->platform_.get());
    rt->audio_ = audio ? std::move(audio) : std::make_unique<backend::NullAudioDevice>();
    rt->fonts_ = std::make_unique<backend::SdlFonts>();
    if (!rt->Launch(error)) return nullptr;
    return rt;
}

Runtime::~Runtime() {
    Stop();
    if (dataLock_ >= 0) ::close(dataLock_);
}

bool Runtime::Launch(std::string& error) {
    const std::string dbPath = (fs::path(options_.dataDir) / "settings.db").string();
    store_ = eng::SqliteSettingsStore::Open(dbPath, &error);
    if (!store_) return false;
    eng::EngineServices s;
    s.platform = platform_.get();
    s.settings = store_.get();
    s.fonts = fonts_.get();
    s.audio = audio_.get();
    s.assetsDir = options_.assetsDir;
    s.seed = options_.seed;
    // A launch is a new process: the ad networks start afresh too.
    ads_ = std::make_unique<AdsSandboxes>(options_.assetsDir, options_.seed);
    engine_ = std::make_unique<eng::Engine>(s);
    // Nobody watches the fixed-step frames in real time: there a load runs whole in one frame, so
    // what a script sees does not hang on how fast the machine is.
    if (options_.headless) engine_->Scenes().SetLoadBudget(eng::SceneManager::kWholeLoads);
    // A launch starts the remote configuration afresh; the cache in the data folder carries over.
    trove::FirebaseManager::Restart();
    remoteConfig_ = MakeRemoteConfig(*engine_, options_.dataDir);
    svc::InstallRemoteConfig(remoteConfig_.get());
    stores_ = std::make_unique<StoreStandIns>(*engine_, updateOutcome_, [this] {
        // The installed version has nothing newer to offer, in this run or the next.
        updateOutcome_ = svc::UpdateOutcome::None;
        restartRequested_ = true;
    });
    consent_ =
        std::make_unique<ConsentStandIns>(*engine_, options_.dataDir, consentOutcome_, trackingOutcome_);
    StartAnalytics();
    overlay_ = std::make_unique<AdsOverlay>(*ads_, *platform_);
    overlay_->SetAdsPlayer(adsPlayer_);
    overlay_->SetRewardText(
        [engine = engine_.get()] { return TakeRewardText(engine->GetTime().FrameCount()); });
    engine_->SetSystemOverlay(overlay_.get());
    platform_->SetToastObserver(
        [overlay = overlay_.get()](const std::string& text) { overlay->Toast(text); });
    StartGame(*engine_, options_.firstScene);
    return true;
}

void Runtime::StartAnalytics() {
    if (!events_) events_ = std::make_unique<svc::EventLog>();
    eng::Platform* platform = platform_.get();
    const auto clock = [platform] { return static_cast<double>(platform->NowUtc()); };
    analytics_ = std::make_unique<svc::AnalyticsServices>(options_.dataDir, events_.get(), clock);
}

void Runtime::StopAnalytics() {
    // Their writers finish what is queued as they go.
    analytics_.reset();
}

void Runtime::FlushAnalytics() {
    if (analytics_) analytics_->Flush();
}

void Runtime::Stop() {
    stores_.reset();
    consent_.reset();
    if (engine_) {
        engine_->Shutdown();
        engine_.reset();
    }
    if (remoteConfig_) {
        svc::InstallRemoteConfig(nullptr);
        remoteConfig_.reset();
    }
    StopAnalytics();
    platform_->SetToastObserver({});
    overlay_.reset();
    ads_.reset();
    if (store_) {
        store_->Save();
        store_.reset();
    }
}

void Runtime::Step() {
    if (options_.headless && TakeRestartRequest()) {
        std::string error;
        if (!Relaunch(error)) eng::LogError("Restart after the update failed: {}", error);
    }
    if (scriptable_ && scriptable_->FollowsFrames()) scriptable_->AdvanceBy(kFixedStep);
    // Files finish loading within the frame that asked for them, so a script sees the same frames
    // whatever the machine's speed.
    engine_->GetResources().WaitForWorker();
    // The networks answer before the frame, as SDK callbacks do between two frames.
    ads_->Step(kFixedStep);
    engine_->Frame(kFixedStep);
    if (scriptable_) scriptable_->DeliverDueNotifications();
}

void Runtime::SetAdsPlayer(bool on) {
    adsPlayer_ = on;
    if (overlay_) overlay_->SetAdsPlayer(on);
}

void Runtime::StepAdsByWallClock() {
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const double seconds = lastAdsStep_ < 0 ? 0.0 : std::min(now - lastAdsStep_, 0.25);
    lastAdsStep_ = now;
    ads_->Step(seconds);
}

bool Runtime::Relaunch(std::string& error) {
    eng::LogInfo("Relaunch: the app ends and starts again on {}", options_.dataDir);
    Stop();
    if (scriptable_) scriptable_->ClearQuit();
    return Launch(error);
}

bool Runtime::Screenshot(const std::string& path, std::string& error) {
    if (!renderer_) renderer_ = backend::HeadlessRenderer::Create({1080, 1920}, engine_->ReferenceSize());
    if (!renderer_) {
        error = "no off-screen renderer";
        return false;
    }
    engine_->Render(*renderer_);
    std::error_code ec;
    if (auto parent = fs::path(path).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
    // Pictures come out at the default window size, which is what a player sees.
    return renderer_->SavePng(path, {540, 960}, &error);
}

void Runtime::NoteScreen(const std::string& label) {
    if (options_.screenshotDir.empty()) return;
    char name[64];
    std::snprintf(name, sizeof name, "%03d-", ++screenshotCount_);
    std::string err;
    const std::string path = (fs::path(options_.screenshotDir) / (name + label + ".png")).string();
    if (!Screenshot(path, err)) eng::LogWarn("Screenshot {} failed: {}", path, err);
}

void Runtime::SetNetwork(bool on) {
    if (scriptable_) scriptable_->SetNetwork(on);
}
void Runtime::SetFocus(bool focused) {
    if (scriptable_) scriptable_->SetFocus(focused);
}
void Runtime::SetClock(int64_t utcSeconds) {
    if (scriptable_) scriptable_->SetUtc(utcSeconds);
}
bool Runtime::AdvanceClock(double seconds) {
    return scriptable_ && scriptable_->Advance(seconds);
}

nlohmann::json Runtime::State() {
    return GameState(*engine_);
}

bool Runtime::SetUpdateOutcome(svc::UpdateOutcome outcome) {
    updateOutcome_ = outcome;
    if (stores_) stores_->Update().SetOutcome(outcome);
    return true;
}

bool Runtime::SetConsentOutcome(svc::ConsentOutcome outcome) {
    consentOutcome_ = outcome;
    if (consent_) consent_->Consent().SetOutcome(outcome);
    return true;
}

bool Runtime::ForgetConsent() {
    if (consent_) consent_->Consent().Forget();
    return true;
}

bool Runtime::SetTrackingOutcome(svc::TrackingOutcome outcome) {
    trackingOutcome_ = outcome;
    if (consent_) consent_->Tracking().SetOutcome(outcome);
    return true;
}

bool Runtime::QuitRequested() {
    return platform_->QuitRequested();
}

bool Runtime::AdsPlayerHasTheScreen() {
    return overlay_ && overlay_->AdsPlayer() && overlay_->CoversApp();
}

}  // namespace app
