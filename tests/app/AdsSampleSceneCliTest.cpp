// The ads sample scene, reached from the command line as an integrator would.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class AdsSampleScene : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        // Named after both the process and the test, so the tests of this fixture can run side by
        // side without sharing a data directory or a script.
        dir = fs::temp_directory_path() / ("trove-ads-sample-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program on the script and returns its exit code. Both output streams go to out.txt
    // in the test's directory.
    int Trove(const std::string& args, const std::string& script) {
        const fs::path in = dir / "script.trove";
        std::ofstream(in) << script;
        const std::string cmd = std::string("'") + TROVE_BIN + "' --headless --data-dir '" +
                                (dir / "data").string() + "' " + args + " --script '" + in.string() + "' >'" +
                                (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        // A process ended by a signal has no exit code; -1 stands for that and matches neither of
        // the codes the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(AdsSampleScene, EveryButtonReachesTheFacadeAndNothingQuits) {
    // The order matters: the rewarded button is tapped before Init to get the refusal logged, and
    // the placement changes before the interstitial, whose log line then has to name Menu.
    const std::string script = R"(frames 2
expect-scene SampleSceneForAds
expect-text PlacementText "Placement: Default"
tap-ui RVButton
expect-log !!!!SDK is not Initialized. Make sure you have called init funtion.!!!
tap-ui InitButton
expect-log SDK VERSION: Karvexs_4.2
tap-ui PlacementButton
expect-text PlacementText "Placement: Menu"
tap-ui InterButton
expect-log Trying to show ad for Menu
tap-ui BannerButton
tap-ui HideBannerButton
tap-ui MRecButton
tap-ui HideMRecButton
tap-ui RVInterButton
tap-ui RateUsButton
expect-log Rate Us asked at level 3
expect-log mediation debugger opened
tap-ui SceneButton
frames 2
expect-scene KX_MainMenu
tap-ui BackButton
frames 2
expect-scene SampleSceneForAds
# Its facade's start-up runs, but holds and releases no game scene over the sample.
advance 12
expect-log StartOpenAdLogic:
expect-log No MainMenu is loaded in the background here.
expect-scene SampleSceneForAds
)";
    EXPECT_EQ(Trove("--scene SampleSceneForAds", script), 0);
}

TEST_F(AdsSampleScene, AnUnknownSceneIsAUsageError) {
    // The script asks for nothing that could fail by itself, so the 2 comes from the scene's name.
    EXPECT_EQ(Trove("--scene NoSuchScene", "frames 1\n"), 2);
}

}  // namespace
