// `dump` and `screenshot` on a full disk. The game runs under a file-size limit, the failure a full
// disk gives, made without root: a file that cannot be written whole is not written at all, the
// old one stays, and the answer says so. Once there is room again both write as before.

#include "GameProcess.h"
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

// The game's part of the test; the game has ended when it returns.
void RunUnderLimit(const fs::path& dir) {
    trove_test::Child game;
    ASSERT_TRUE(
        game.StartTalking({TROVE_BIN, "--headless", "--data-dir", (dir / "data").string(), "--script", "-"},
                          {}, dir / "game.log"));
    const auto ask = [&](const std::string& line) {
        EXPECT_TRUE(game.Say(line)) << line;
        return game.ReadLine(120s).value_or("(no answer)");
    };
    ASSERT_EQ(ask("advance 0.5"), "ok") << Slurp(dir / "game.log");

    struct Case {
        std::string command;
        fs::path file;
    } cases[] = {{"dump", dir / "state.json"}, {"screenshot", dir / "shot.png"}};
    // Both are far larger than this at any moment of the game.
    constexpr rlim_t kRoom = 4096;
    ASSERT_TRUE(game.LimitFileSize(kRoom));
    for (const Case& c : cases) {
        std::ofstream(c.file) << "old";
        const std::string answer = ask(c.command + " " + c.file.string());
        EXPECT_EQ(answer,
                  "fail: " + c.command + " failed: cannot write " + c.file.string() + ": File too large");
        const std::string now = Slurp(c.file);
        EXPECT_TRUE(now == "old") << c.command << " left " << now.size() << " bytes in place of the old file";
        EXPECT_FALSE(fs::exists(c.file.string() + ".tmp")) << c.command;
    }

    ASSERT_TRUE(game.LimitFileSize(std::nullopt));
    for (const Case& c : cases) EXPECT_EQ(ask(c.command + " " + c.file.string()), "ok") << c.command;
    EXPECT_TRUE(nlohmann::json::parse(Slurp(dir / "state.json"), nullptr, false).contains("scenes"));
    const eng::Image shot = backend::LoadImageFile((dir / "shot.png").string());
    EXPECT_EQ(shot.width, 540);
    EXPECT_EQ(shot.height, 960);
}

TEST(FullDiskFiles, DumpAndScreenshotThatCannotBeWrittenWholeFailAndLeaveTheOldFile) {
    const fs::path dir = fs::temp_directory_path() / ("trove-full-disk-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    RunUnderLimit(dir);
    fs::remove_all(dir);
}

}  // namespace
