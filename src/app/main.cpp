/*
 * Reads the command line and hands over to one way of running: the level check, the window, a
 * script, autoplay or a plain headless loop. Arguments are checked before any runtime is made, and
 * a wrong one ends with exit code 2; a runtime that cannot start gives 1. Past the window branch,
 * the runtime lives in main, and the script driver or the autoplayer works on it by reference.
 */
#include "app/AdsCommands.h"
#include "app/Autoplay.h"
#include "app/CheckLevelCommand.h"
#include "app/GameWiring.h"
#include "app/Runtime.h"
#include "app/ScenarioDriver.h"
#include "app/WindowApp.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace {

std::string FindAssets() {
    namespace fs = std::filesystem;
    // A non-empty environment variable wins without a check that the folder exists. Next comes the
    // folder set at build time, if it is there, and last "assets" relative to the working
    // directory.
    if (const char* env = std::getenv("TROVE_ASSETS"); env && *env) return env;
    if (fs::is_directory(TROVE_ASSETS_DIR)) return TROVE_ASSETS_DIR;
    return "assets";
}

// An empty path would quietly mean the default folder, or none at all.
const CLI::Validator kPath(
    [](const std::string& value) {
        // CLI11 takes an empty result as accepted and any other string as the error message.
        return value.empty() ? std::string("an empty path names nothing") : std::string();
    },
    "PATH");

constexpr const char* kUsage =
    "usage: trove [--headless] [--data-dir DIR] [--seed N] [--script FILE|-] [--autoplay] "
    "[--screenshot-dir DIR] [--scene NAME] | trove check-level [--figures FILE] FILE...\n";

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Trove, a hidden-object game"};
    bool headless = false;
    bool autoplay = false;
    std::string dataDir;
    std::string script;
    std::string screenshotDir;
    std::string firstScene;
    uint32_t seed = 0;
    cli.add_flag("--headless", headless, "Run without a window (fixed 1/60 s steps, off-screen rendering)");
    cli.add_option("--data-dir", dataDir, "Where saved settings and logs live")->check(kPath);
    cli.add_option("--seed", seed, "Seed of the random source");
    cli.add_option("--script", script, "Run a scenario script (- reads commands from standard input)")
        ->check(kPath);
    cli.add_flag("--autoplay", autoplay, "Let the game play itself and report what it did");
    cli.add_option("--screenshot-dir", screenshotDir, "Write a picture of every screen passed")->check(kPath);
    cli.add_option("--scene", firstScene,
                   "Start in this scene instead of the splash (e.g. SampleSceneForAds)");
    std::vector<std::string> levelFiles;
    auto* check = cli.add_subcommand("check-level", "Check level files; one line per fault");
    check->add_option("FILE", levelFiles, "Level files")->required();
    std::string figuresFile;
    check->add_option("--figures", figuresFile,
                      "Also write the difficulty figures of the files here (Markdown)");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "trove: " << e.what() << "\n" << kUsage;
        return 2;
    }
    // Needs no game, so it returns before any data folder or runtime is touched.
    if (check->parsed()) return app::CheckLevelCommand(levelFiles, std::cout, figuresFile);
    // Without --scene the name is empty and the list is not searched.
    if (const auto scenes = app::GameSceneNames();
        !firstScene.empty() && std::find(scenes.begin(), scenes.end(), firstScene) == scenes.end()) {
        std::cerr << "trove: no scene " << firstScene << "\n" << kUsage;
        return 2;
    }
    if (!script.empty() && autoplay) {
        std::cerr << "trove: --script and --autoplay cannot be used together\n";
        return 2;
    }
    // Before the game starts, so that a wrong path costs nothing and touches no saved data.
    if (std::string why;
        !script.empty() && script != "-" && !app::ScenarioDriver::CheckScriptFile(script, why)) {
        std::cerr << "trove: " << why << "\n";
        return 2;
    }

    app::RuntimeOptions options;
    options.dataDir = dataDir.empty() ? app::DefaultDataDir() : dataDir;
    options.assetsDir = FindAssets();
    options.seed = seed;
    options.screenshotDir = screenshotDir;
    options.firstScene = firstScene;
    // A script always runs without a window, whether or not --headless was given.
    options.headless = headless || !script.empty();

    // The window opens only when none of --headless, --script and --autoplay is given; autoplay
    // runs on the runtime made below.
    if (!options.headless && !autoplay) return app::RunWindow(options);

    std::string error;
    auto runtime = app::Runtime::Create(options, error);
    if (!runtime) {
        std::cerr << "trove: " << error << "\n";
        return 1;
    }
    // Full-screen ads are played as a patient player would unless a script takes them over.
    runtime->SetAdsPlayer(true);
    if (!script.empty()) {
        // Declared after the runtime, whose reference it holds, and so destroyed before it.
        app::ScenarioDriver driver(*runtime);
        // The ads commands get functions instead of the ads object, so each use asks the runtime
        // for its current one.
        app::RegisterAdsCommands(
            driver.Commands(), [&runtime] { return runtime->Ads(); },
            [&runtime](bool on) { runtime->SetAdsPlayer(on); });
        // The driver's result becomes the exit code of the process, so a calling shell can tell a
        // failed script from a passed one.
        if (script == "-") return driver.RunInteractive(std::cin, std::cout);
        return driver.RunFile(script, std::cout, std::cerr);
    }
    if (autoplay) return app::Autoplay(*runtime, std::cout);
    // Headless with nothing to do: run until the game quits.
    while (!runtime->QuitRequested()) runtime->Step();
    return 0;
}
