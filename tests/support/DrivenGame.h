#pragma once

// The real game in a scratch data folder, driven by the scenario driver's commands: a fixture base
// for tests that play a level or a screen as a script would, with GoogleTest's checks beside.

#include "app/Runtime.h"
#include "app/ScenarioDriver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

namespace testing_support {

struct DrivenGame : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<app::Runtime> runtime;
    std::unique_ptr<app::ScenarioDriver> driver;

    // Starts the game in a fresh folder named `name` (with the process id) and runs `lines`, each of
    // which must answer ok.
    void Start(const std::string& name, std::initializer_list<const char*> lines) {
        dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        app::RuntimeOptions options;
        options.dataDir = dir.string();
        options.assetsDir = TROVE_ASSETS;
        options.seed = 7;
        std::string error;
        runtime = app::Runtime::Create(options, error);
        ASSERT_TRUE(runtime) << error;
        driver = std::make_unique<app::ScenarioDriver>(*runtime);
        for (const char* line : lines) {
            const auto answer = driver->Execute(line);
            ASSERT_EQ(answer.status, app::ScenarioDriver::Status::Ok) << line << ": " << answer.message;
        }
    }
    void TearDown() override {
        driver.reset();
        runtime.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

// The first level's tutorial played through: its one find, its list hint and the pinch demonstration.
inline constexpr std::initializer_list<const char*> kPastTheTutorial = {
    "advance 10", "tap-object Volleyball", "advance 42", "expect-pref TutorialPlayed == 1",
    "expect-inactive TutorialPanel"};

}  // namespace testing_support
