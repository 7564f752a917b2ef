// A level played in the real gameplay scene reports its start and its completion to the three
// analytics services, and every event reaches its service's file whole.

#include "LevelRunTestUtil.h"

#include "game/ads/FirebaseManager.h"
#include "game/ads/Karvex_AppsFlyer.h"
#include "game/scenes/Scenes.h"
#include "services/AnalyticsServices.h"
#include "services/EventLog.h"

#include <unistd.h>

#include <filesystem>

namespace level_run {
namespace {

namespace fs = std::filesystem;

// Adds recording services to a played level. They are created before the level runs and outlive
// it, so that events from its launch to its end are kept.
class AnalyticsLevelTest : public LevelRunTest {
  protected:
    void SetUp() override {
        LevelRunTest::SetUp();
        dir_ = fs::temp_directory_path() / ("trove-analytics-level-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        services_ =
            std::make_unique<svc::AnalyticsServices>(dir_.string(), &events, [] { return 1767225600.0; });
    }
    // The run ends before the services it reports to, and the folder is removed after them. The
    // base class is torn down last, the reverse of SetUp.
    void TearDown() override {
        run.reset();
        trove::FirebaseManager::ResetAnalytics();
        services_.reset();
        fs::remove_all(dir_);
        LevelRunTest::TearDown();
    }
    // The analytics object of the first scene, started as the start-up leaves it.
    void AfterLaunch() override {
        // Needs a run with an active scene, since the object is built into it. The attribution
        // start waits until a frame has passed.
        trove::BuildAnalyticsObject(*run->engine->Scenes().ActiveScene());
        trove::FirebaseManager::_FirebaseOkToUse = true;
        run->Frames(1);
        trove::Karvex_AppsFlyer::Instance().initAppsFlyer(true);
    }
    // Searches from position 0, so it covers the whole test.
    bool Has(const std::string& service, const std::string& name) const {
        for (const auto* r : events.Since(0))
            if (r->service == service && r->name == name) return true;
        return false;
    }
    // Call FlushFiles first. A record the reader had to skip fails the test here, which is how
    // damaged files are noticed.
    [[nodiscard]] std::vector<std::string> FileNames(const std::string& service) {
        std::vector<std::string> out;
        const auto read = svc::ReadEventFile(svc::EventFilePath(dir_.string(), service));
        EXPECT_EQ(read.skipped, 0u) << service;
        for (const auto& r : read.events) out.push_back(r.name);
        return out;
    }

    svc::EventLog events;

  private:
    fs::path dir_;
    std::unique_ptr<svc::AnalyticsServices> services_;

  protected:
    void FlushFiles() { services_->Flush(); }
};

TEST_F(AnalyticsLevelTest, StartAndCompletionReachTheirServicesAndTheirFiles) {
    SetNetwork(false);
    Play();
    UntilPlaying();
    // With n = 4 these are "LVL5_S" and "LVL5_C", while the attribution event further down is
    // "LevelComplete4".
    const std::string start = "LVL" + std::to_string(n + 1) + "_S";
    const std::string complete = "LVL" + std::to_string(n + 1) + "_C";
    EXPECT_TRUE(Has("firebase", start));
    EXPECT_TRUE(Has("bytebrew", start));
    EXPECT_FALSE(Has("firebase", complete));

    // A copy, so the list stays the same while areas are opened.
    const std::vector<int> thresholds = Holder()->areaProps.AreaObjNum;
    for (size_t area = 0; area < thresholds.size(); ++area) {
        while (Run().totalHiddenObjectsFound < thresholds[area]) FindNext(0.3f);
        Seconds(1.f);
        // The last area has no successor: with three areas, OpenNextArea is called twice.
        if (area + 1 < thresholds.size()) {
            Run().OpenNextArea();
            Seconds(2.5f);
        }
    }
    Seconds(2.f);
    // Stops the test here, because the checks below mean nothing for an unfinished level.
    ASSERT_TRUE(trove::GameManager::instance->IsLevelCompleteState());
    EXPECT_TRUE(Has("firebase", complete));
    EXPECT_TRUE(Has("bytebrew", complete));
    // The attribution event names the level number itself, without the + 1.
    EXPECT_TRUE(Has("appsflyer", "LevelComplete" + std::to_string(n)));

    // The services are still open, so their files are written out before being read.
    FlushFiles();
    const auto fb = FileNames("firebase");
    EXPECT_NE(std::find(fb.begin(), fb.end(), start), fb.end());
    EXPECT_NE(std::find(fb.begin(), fb.end(), complete), fb.end());
    // This compares positions in the file. The two checks before it are needed, since a missing
    // completion would give end() and pass as later.
    EXPECT_LT(std::find(fb.begin(), fb.end(), start), std::find(fb.begin(), fb.end(), complete));
    const auto bb = FileNames("bytebrew");
    EXPECT_NE(std::find(bb.begin(), bb.end(), complete), bb.end());
    const auto af = FileNames("appsflyer");
    EXPECT_NE(std::find(af.begin(), af.end(), "LevelComplete" + std::to_string(n)), af.end());
}

}  // namespace
}  // namespace level_run
