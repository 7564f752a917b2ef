// The first level's zoom hint names the ways to zoom the device has: pinch on a phone, pinch or the
// mouse wheel where there is one.

#include "ShotPath.h"
#include "app/Runtime.h"
#include "app/ScenarioDriver.h"
#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/platform/ScriptablePlatform.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// One kind of device and the exact sentence it must show; wheel also picks the screenshot's file
// name and the suffix of the test's name.
struct HintCase {
    bool wheel;
    const char* text;
};

struct ZoomHint : ::testing::TestWithParam<HintCase> {};

TEST_P(ZoomHint, NamesTheWaysToZoomTheDeviceHas) {
    // The process id keeps test processes that run at the same time out of each other's data.
    // Wiping the directory first makes the run start as a first launch, even if an earlier process
    // had the same id.
    const fs::path dir = fs::temp_directory_path() / ("trove-zoom-hint-" + std::to_string(getpid()));
    fs::remove_all(dir);
    app::RuntimeOptions options;
    options.dataDir = dir.string();
    options.assetsDir = TROVE_ASSETS;
    options.seed = 7;
    auto platform = std::make_unique<eng::ScriptablePlatform>();
    platform->SetFollowsFrames(true);
    // Both settings go in before Create, since the pointer is moved into the runtime there and
    // platform is null afterwards.
    platform->SetMouseWheel(GetParam().wheel);
    std::string error;
    auto runtime = app::Runtime::Create(options, error, std::move(platform));
    ASSERT_TRUE(runtime) << error;
    {
        // The driver is built on *runtime, so this inner block ends its life before
        // runtime.reset().
        app::ScenarioDriver driver(*runtime);
        for (const char* line :
             {"advance 10", "tap-object Volleyball", "advance 18", "expect-active ZoomTutorialPanel"}) {
            // The steps build on each other: a failed one ends the test here, because the text
            // check means little unless the panel is up.
            const auto answer = driver.Execute(line);
            ASSERT_EQ(answer.status, app::ScenarioDriver::Status::Ok) << line << ": " << answer.message;
        }
        // The hint has spaces in it, so it is passed in quotes, as in expect-text ZoomInfo "Pinch
        // to zoom in and out".
        const auto answer = driver.Execute(std::string("expect-text ZoomInfo \"") + GetParam().text + "\"");
        EXPECT_EQ(answer.status, app::ScenarioDriver::Status::Ok) << answer.message;
        const std::string shot = trove_test::ShotPath(std::string("zoom-hint-") +
                                                      (GetParam().wheel ? "desktop" : "phone") + ".png");
        EXPECT_EQ(driver.Execute("screenshot " + shot).status, app::ScenarioDriver::Status::Ok);
    }
    // The runtime goes first, so that it is no longer using the directory when that is deleted.
    runtime.reset();
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Device, ZoomHint,
                         ::testing::Values(HintCase{false, "Pinch to zoom in and out"},
                                           HintCase{true,
                                                    "Pinch or turn the mouse wheel to zoom in and out"}),
                         [](const auto& info) { return info.param.wheel ? "Desktop" : "Phone"; });

}  // namespace
