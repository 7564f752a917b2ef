#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The report of one autoplay run on `dir`; `status` gets its wait status.
std::string Autoplay(const std::filesystem::path& dir, int& status) {
    const std::string command = std::string("'") + TROVE_BIN + "' --headless --data-dir '" + dir.string() +
                                "' --autoplay 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return "cannot start " + command;
    }
    std::string out;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) out += buffer.data();
    status = pclose(pipe);
    return out;
}

// A fresh install plays itself through the first-run tutorial and every level; a store played to
// the end has nothing left to play.
TEST(Autoplay, PlaysAFreshInstallThroughTheMapAndOneLevelOfEveryOtherSeries) {
    const auto dir = std::filesystem::temp_directory_path() / ("trove-autoplay-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    int status = 0;
    const std::string out = Autoplay(dir, status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("levels completed 9 (regular 6, word 1, special 1, hard 1)"), std::string::npos)
        << out;
    // The first visit home takes the shop's free gift.
    EXPECT_NE(out.find("autoplay: took the shop's free gift, "), std::string::npos) << out;
    // Every find pays one coin, and a fresh install starts with none; the gift may add some.
    const auto finds = out.find("finds ");
    const auto coins = out.find(", coins ");
    const auto gifts = out.find("shop gifts ");
    ASSERT_NE(finds, std::string::npos) << out;
    ASSERT_NE(coins, std::string::npos) << out;
    ASSERT_NE(gifts, std::string::npos) << out;
    EXPECT_EQ(std::stoi(out.substr(finds + 6)) + std::stoi(out.substr(gifts + 11)),
              std::stoi(out.substr(coins + 8)))
        << out;

    // Again on the same store: everything is played already, and that is no failure; not even when
    // the map's saved frontier lags behind the last completion, as it does until the map is shown.
    const auto script = dir / "lag.trove";
    std::ofstream(script) << "pref-set Level_Unlocked_ int 5\n";
    ASSERT_EQ(std::system(("'" + std::string(TROVE_BIN) + "' --headless --data-dir '" + dir.string() +
                           "' --script '" + script.string() + "' 2>/dev/null")
                              .c_str()),
              0);
    const std::string again = Autoplay(dir, status);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << again;
    EXPECT_NE(
        again.find("levels completed 9 (regular 6, word 1, special 1, hard 1), 9 of them in earlier runs, "
                   "finds 0"),
        std::string::npos)
        << again;
}

}  // namespace
