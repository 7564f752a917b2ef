// Two games on one data folder would overwrite each other's progress: the second says so and stops.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream f(p);
    return {std::istreambuf_iterator<char>(f), {}};
}

TEST(DataFolderLock, ASecondGameOnTheSameFolderSaysSoAndStops) {
    // The process id keeps two builds testing at once apart.
    const fs::path dir = fs::temp_directory_path() / ("trove-lock-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string data = "--headless --data-dir '" + (dir / "data").string() + "'";
    const std::string bin = std::string("'") + TROVE_BIN + "' ";

    // The first game runs interactively and waits for its next command.
    const fs::path firstOut = dir / "first.txt";
    FILE* first = popen((bin + data + " --script - >'" + firstOut.string() + "' 2>/dev/null").c_str(), "w");
    ASSERT_NE(first, nullptr);
    std::fputs("pref-set Coins int 5\n", first);
    std::fflush(first);
    // Its answer means it has the folder.
    for (int i = 0; i < 600 && Slurp(firstOut).find("ok") == std::string::npos; ++i) usleep(50 * 1000);
    ASSERT_NE(Slurp(firstOut).find("ok"), std::string::npos) << Slurp(firstOut);

    const fs::path script = dir / "s.trove";
    std::ofstream(script) << "advance 0.1\npref-set Coins int 99\n";
    const fs::path secondErr = dir / "second.txt";
    const int status = std::system(
        (bin + data + " --script '" + script.string() + "' 2>'" + secondErr.string() + "'").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_NE(Slurp(secondErr).find("another game is already running on the data folder"), std::string::npos)
        << Slurp(secondErr);

    // The first goes on undisturbed, and once it has ended the folder is free again.
    std::fputs("expect-pref Coins == 5\n", first);
    EXPECT_EQ(pclose(first), 0) << Slurp(firstOut);
    EXPECT_EQ(Slurp(firstOut), "ok\nok\n");
    std::ofstream(script) << "expect-pref Coins == 5\n";
    EXPECT_EQ(std::system((bin + data + " --script '" + script.string() + "' 2>/dev/null").c_str()), 0);
    fs::remove_all(dir);
}

}  // namespace
