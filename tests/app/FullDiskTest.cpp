// The whole game on a full disk. It runs under a file-size limit, the failure a full disk gives,
// made without root, set and lifted while it runs.

#include "GameProcess.h"
#include "SavedStoreFile.h"
#include "backend/sdl/SdlImage.h"
#include "engine/gfx/Image.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// One saved value, read from the database file through a connection of the test's own.
std::string SavedValue(const fs::path& db, const std::string& key) {
    return trove_test::PeekPref(db, key).value_or("(none)");
}

class FullDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The headless game on the test's data folder, taking commands one line at a time.
    bool StartGame() {
        return game.StartTalking(
            {TROVE_BIN, "--headless", "--data-dir", (dir / "data").string(), "--script", "-"}, {},
            dir / "game.log");
    }
    // The game's answer to one command.
    std::string Ask(const std::string& line) {
        EXPECT_TRUE(game.Say(line)) << line;
        return game.ReadLine(120s).value_or("(no answer)");
    }

    const fs::path dir = fs::temp_directory_path() / ("trove-full-disk-" + std::to_string(::getpid()));
    trove_test::Child game;
};

// What is played while nothing can be saved is kept, the player is told, and it reaches the file as
// soon as there is room again, with no quit needed: the game is killed, not closed, after that.
TEST_F(FullDisk, ProgressPlayedWhileNothingCanBeSavedIsToldAndWrittenOnceThereIsRoom) {
    ASSERT_TRUE(StartGame());
    const fs::path db = dir / "data" / "settings.db";
    // On the first level, past the first launch's defaults (which would set the coins again).
    ASSERT_EQ(Ask("advance 6"), "ok") << Slurp(dir / "game.log");
    ASSERT_EQ(Ask("expect-scene GamePlay"), "ok");
    ASSERT_EQ(Ask("expect-inactive SaveProblemLine"), "ok");

    // Not even one page more fits into the database or its log.
    ASSERT_TRUE(game.LimitFileSize(4096));
    EXPECT_EQ(Ask("pref-set Coins int 77"), "ok");
    EXPECT_EQ(Ask("advance 0.5"), "ok");
    EXPECT_EQ(Ask("expect-active SaveProblemLine"), "ok");
    EXPECT_EQ(Ask("expect-pref Coins == 77"), "ok");
    EXPECT_NE(SavedValue(db, "Coins"), "77");

    ASSERT_TRUE(game.LimitFileSize(std::nullopt));
    EXPECT_EQ(Ask("advance 1"), "ok");
    const int status = game.Kill();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(SavedValue(db, "Coins"), "77") << Slurp(dir / "game.log");
}

// `dump` and `screenshot`: a file that cannot be written whole is not written at all, the old one
// stays, and the answer says so. Once there is room again both write as before.
TEST_F(FullDisk, DumpAndScreenshotThatCannotBeWrittenWholeFailAndLeaveTheOldFile) {
    ASSERT_TRUE(StartGame());
    ASSERT_EQ(Ask("advance 0.5"), "ok") << Slurp(dir / "game.log");

    struct Case {
        std::string command;
        fs::path file;
    } cases[] = {{"dump", dir / "state.json"}, {"screenshot", dir / "shot.png"}};
    // Both are far larger than this at any moment of the game.
    constexpr rlim_t kRoom = 4096;
    ASSERT_TRUE(game.LimitFileSize(kRoom));
    for (const Case& c : cases) {
        std::ofstream(c.file) << "old";
        const std::string answer = Ask(c.command + " " + c.file.string());
        EXPECT_EQ(answer,
                  "fail: " + c.command + " failed: cannot write " + c.file.string() + ": File too large");
        const std::string now = Slurp(c.file);
        EXPECT_TRUE(now == "old") << c.command << " left " << now.size() << " bytes in place of the old file";
        EXPECT_FALSE(fs::exists(c.file.string() + ".tmp")) << c.command;
    }

    ASSERT_TRUE(game.LimitFileSize(std::nullopt));
    for (const Case& c : cases) EXPECT_EQ(Ask(c.command + " " + c.file.string()), "ok") << c.command;
    EXPECT_TRUE(nlohmann::json::parse(Slurp(dir / "state.json"), nullptr, false).contains("scenes"));
    const eng::Image shot = backend::LoadImageFile((dir / "shot.png").string());
    EXPECT_EQ(shot.width, 540);
    EXPECT_EQ(shot.height, 960);
}

}  // namespace
