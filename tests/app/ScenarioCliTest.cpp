// The command line and the scenario driver, run as a player's automation would: the real binary.

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Starts the built game through the shell once per run and judges it from outside, by exit code,
// standard output and standard error. The fixture gives each test an empty folder; Trove() puts
// the input there, sends both outputs there and reads them back into a RunResult. Scripts come
// from a file and stop at the first bad line, with 1 for a failed expectation and 2 for a usage
// error, while `--script -` reads a conversation from standard input and answers line by line.
struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

class ScenarioCli : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders; what an earlier process with the same id left is removed first.
        dir = fs::temp_directory_path() /
              ("trove-cli-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        // The stream is a temporary, closed at the end of this statement, so the text is fully on
        // disk before the shell opens the file.
        std::ofstream(p) << text;
        return p;
    }
    static std::string Slurp(const fs::path& p) {
        std::ifstream f(p);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    // `launcher` goes before the binary (a time limit, an environment).
    RunResult Trove(const std::string& args, const std::string& stdinText = {},
                    const std::string& launcher = {}) {
        // Input comes from a file even when it is empty, so a run meets the end of its input
        // instead of waiting on the terminal.
        const fs::path in = Write("stdin.txt", stdinText);
        // Paths made here are put in single quotes, but `args` goes in as it stands: callers quote
        // their own paths, which also lets them pass '' as an empty argument.
        const std::string cmd = launcher + " '" + TROVE_BIN + "' " + args + " <'" + in.string() + "' >'" +
                                (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        const int status = std::system(cmd.c_str());
        RunResult r;
        // system() returns a wait status, not an exit code. If the shell did not exit normally the
        // code is -1, which equals none of the expected codes.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(dir / "out.txt");
        r.err = Slurp(dir / "err.txt");
        return r;
    }
    // The data folder is named here but not created, so a test can also check that a refused start
    // left none behind.
    std::string Data() const { return "--headless --data-dir '" + (dir / "data").string() + "'"; }
};

}  // namespace

TEST_F(ScenarioCli, ExitCodesName0PassedFailedExpectationAndUsage) {
    struct Case {
        const char* script;
        int code;
        const char* errHas;
    } cases[] = {
        {"advance 0.1\nexpect-scene SplashScene\n", 0, ""},
        {"# comment\n\nexpect-scene GamePlay\n", 1,
         ":3: expect-scene GamePlay: active scene is \"SplashScene\""},
        {"advance 0.1\nfly away\n", 2, ":2: fly away: unknown command 'fly'"},
        {"advance soon\n", 2, ":1: advance soon: usage: advance SECONDS"},
        {"pref-set Coins int lots\n", 2, "not an int"},
        {"expect-pref Coins == 3\n", 1, "no saved key \"Coins\""},
    };
    for (const auto& c : cases) {
        const auto script = Write("s.trove", c.script);
        const RunResult r = Trove(Data() + " --script '" + script.string() + "'");
        EXPECT_EQ(r.code, c.code) << c.script << r.err;
        // The passing case has an empty `errHas`, which find() meets at position 0 of any text, so
        // there the exit code alone decides. The others expect the script's line number, which
        // counts comments and blank lines: the third line is reported as :3.
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.script << "\nstderr: " << r.err;
    }
}

TEST_F(ScenarioCli, BadArgumentsAndMissingFilesAreUsageErrors) {
    EXPECT_EQ(Trove("--no-such-flag").code, 2);
    EXPECT_EQ(Trove("--seed many").code, 2);
    const RunResult missing = Trove(Data() + " --script '" + (dir / "nope.trove").string() + "'");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("nope.trove"), std::string::npos);
}

TEST_F(ScenarioCli, UnusableDataFolderIsNamed) {
    Write("occupied", "a file where the folder should be");
    const RunResult r = Trove("--headless --data-dir '" + (dir / "occupied").string() + "' --autoplay");
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find((dir / "occupied").string()), std::string::npos) << r.err;
}

TEST_F(ScenarioCli, InteractiveModeAnswersEveryLineOnce) {
    const RunResult r = Trove(Data() + " --script -",
                              "advance 0.2\n"
                              "expect-scene Nowhere\n"
                              "bogus\n"
                              "pref-set Coins int 12\n"
                              "expect-pref Coins == 12\n"
                              "dump -\n");
    // Two of the six lines fail, yet the code is 0: in a conversation a failure is an answer, not
    // the end of the run.
    EXPECT_EQ(r.code, 0);
    std::vector<std::string> lines;
    std::string line;
    for (std::istringstream s(r.out); std::getline(s, line);) lines.push_back(line);
    // Asserted, not just expected, because the lines are indexed up to 5 below.
    ASSERT_EQ(lines.size(), 6u) << r.out;
    EXPECT_EQ(lines[0], "ok");
    EXPECT_EQ(lines[1].rfind("fail: active scene is", 0), 0u);
    EXPECT_EQ(lines[2].rfind("fail: unknown command", 0), 0u);
    EXPECT_EQ(lines[3], "ok");
    EXPECT_EQ(lines[4], "ok");
    // The dump is one JSON line with every section.
    for (const char* key : {"\"scenes\"", "\"state\"", "\"objects\"", "\"prefs\"", "\"events\"", "\"log\""})
        EXPECT_NE(lines[5].find(key), std::string::npos) << key;
    EXPECT_NE(lines[5].find("\"Coins\":12"), std::string::npos);
}

TEST_F(ScenarioCli, ACorruptStoreIsMovedAsideAndTheGameGoesOn) {
    fs::create_directories(dir / "data");
    Write("data/settings.db", std::string(4096, '\x5a'));
    const auto script = Write("s.trove", "advance 6\nexpect-scene GamePlay\nexpect-pref FT == 1\n");
    const RunResult r = Trove(Data() + " --script '" + script.string() + "'");
    EXPECT_EQ(r.code, 0) << r.err;
    bool movedAside = false;
    for (const auto& e : fs::directory_iterator(dir / "data"))
        movedAside |= e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0;
    EXPECT_TRUE(movedAside);
}

// Numbers too large for what the command does with them are refused, not wrapped round: a script
// stops with a usage error, a conversation answers with an error line and goes on.
TEST_F(ScenarioCli, TimesAndCountsThatDoNotFitAreRefused) {
    // The limits come from a 32-bit frame count at 60 frames a second: 35791394 s is 2147483640
    // frames and still fits, one second more is 2147483700 and does not. 4294967297 is 2^32 + 1,
    // which would wrap round to a single frame.
    struct Case {
        const char* line;
        const char* errHas;
    } cases[] = {
        {"frames 4294967297", "frames: N is from 0 to 2147483647"},
        {"frames 2147483648", "frames: N is from 0 to 2147483647"},
        {"advance 1e30", "advance: SECONDS is from 0 to 35791394"},
        {"advance 40000000", "advance: SECONDS is from 0 to 35791394"},
        {"drag 100 900 900 900 1e12", "drag: SECONDS is from 0 to 35791394"},
        {"pinch 540 900 200 400 5e9", "pinch: SECONDS is from 0 to 35791394"},
        {"clock advance 1e30", "clock advance: the clock cannot move by 1e30 s"},
    };
    std::string conversation;
    for (const auto& c : cases) {
        conversation += std::string(c.line) + "\n";
        // The bad line stands second, hence the ":2:" below. If the script went on past it, the
        // last line would fail as an expectation and the code would be 1 instead of 2.
        const auto script =
            Write("s.trove", std::string("advance 0.1\n") + c.line + "\nexpect-scene Nowhere\n");
        const RunResult r = Trove(Data() + " --script '" + script.string() + "'", {}, "timeout 60");
        EXPECT_EQ(r.code, 2) << c.line << "\nstderr: " << r.err;
        EXPECT_NE(r.err.find(std::string(":2: ") + c.line + ": " + c.errHas), std::string::npos)
            << c.line << "\nstderr: " << r.err;
    }
    // The same lines go to one process this time, and the good `frames 2` at the end shows that it
    // still takes commands after every refusal.
    const RunResult r = Trove(Data() + " --script -", conversation + "frames 2\n", "timeout 60");
    EXPECT_EQ(r.code, 0) << r.err;
    std::istringstream answers(r.out);
    std::string line;
    for (const auto& c : cases) {
        ASSERT_TRUE(std::getline(answers, line)) << r.out;
        EXPECT_EQ(line, std::string("fail: ") + c.errHas);
    }
    ASSERT_TRUE(std::getline(answers, line)) << r.out;
    EXPECT_EQ(line, "ok");
}

// A path that names nothing usable stops the game before it starts, as a usage error, and nothing
// is written anywhere (not into the default data folder either).
TEST_F(ScenarioCli, PathsThatNameNoUsableFileOrFolderAreUsageErrors) {
    fs::create_directories(dir / "folder");
    const std::string script = "'" + Write("s.trove", "advance 0.1\n").string() + "'";
    struct Case {
        std::string args;
        const char* errHas;
    } cases[] = {
        {Data() + " --script '" + (dir / "folder").string() + "'", "not a regular file"},
        {Data() + " --script /dev/null", "not a regular file"},
        {"--headless --data-dir '' --script " + script, "--data-dir: an empty path names nothing"},
        {Data() + " --script ''", "--script: an empty path names nothing"},
        {Data() + " --screenshot-dir '' --script " + script, "--screenshot-dir: an empty path names nothing"},
    };
    // Both variables that lead to the default data folder point below a folder that does not
    // exist, so a write there would have to create it and would be seen.
    const fs::path home = dir / "home";
    for (const auto& c : cases) {
        const RunResult r = Trove(
            c.args, {},
            "timeout 60 env HOME='" + home.string() + "' XDG_DATA_HOME='" + (home / "share").string() + "'");
        EXPECT_EQ(r.code, 2) << c.args << "\nstderr: " << r.err;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.args << "\nstderr: " << r.err;
        EXPECT_FALSE(fs::exists(home)) << c.args;
        EXPECT_FALSE(fs::exists(dir / "data")) << c.args;
    }
}
