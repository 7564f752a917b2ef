// The whole game under kill -9. The headless game plays itself (autoplay) on one data folder and
// is killed with SIGKILL at random moments, again and again; every launch goes on from what the last
// one left. After each kill: the database is whole, the game starts on it again and ends cleanly,
// no saved progress went backwards, and no find is torn (an object saved as taken that no count
// has). At the end autoplay completes every level from the surviving store.
//
// TROVE_KILL_SEED repeats a run (the seed is printed); TROVE_KILLS sets how many kills.

#include "GameProcess.h"
#include "PrefsTestUtil.h"
#include "game/core/SavedKeys.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Each kill costs a launch up to the first level (a couple of seconds, most of it making sounds and
// pictures), whatever the build; the sanitizers' build gets fewer so that it stays within minutes.
#ifdef __SANITIZE_ADDRESS__
constexpr int kDefaultKills = 45;
#else
constexpr int kDefaultKills = 60;
#endif
// A share of the kills lands while the game starts (the store opening, the first-run wipe, the
// scenes being built); the others once the level is there, at most this share of the start-up time
// later, which over a few dozen launches plays the whole game.
constexpr double kStartKills = 0.2;
constexpr double kPlayWindow = 0.8;
// Level numbers looked at for the per-level keys; the game has far fewer.
constexpr int kLevelNumbers = 64;
constexpr const char* kLevelLoaded = "Scene 'GamePlay' loaded";

// The saved whole numbers, as a kill left them.
using Saved = std::map<std::string, long long>;

Saved ReadInts(const fs::path& db) {
    Saved out;
    sqlite3* handle = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(handle, "SELECT key, value FROM prefs WHERE type = 0", -1, &stmt, nullptr) ==
            SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            if (const unsigned char* key = sqlite3_column_text(stmt, 0))
                out[reinterpret_cast<const char*>(key)] = sqlite3_column_int64(stmt, 1);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return out;
}

long long Get(const Saved& saved, const std::string& key) {
    const auto it = saved.find(key);
    return it == saved.end() ? 0 : it->second;
}

bool IsTakenKey(const std::string& key) {
    constexpr std::string_view kSuffix = "_IsTaken";
    return key.size() > kSuffix.size() &&
           key.compare(key.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

long long Taken(const Saved& saved) {
    long long n = 0;
    for (const auto& [key, value] : saved) n += IsTakenKey(key) && value != 0 ? 1 : 0;
    return n;
}

long long CompletedLevels(const Saved& saved) {
    long long n = 0;
    for (int level = 0; level < kLevelNumbers; ++level)
        n += Get(saved, trove::savedkeys::Completed(level)) == 1;
    return n;
}

// Objects saved as taken that no level's found count has, or counted finds with no object.
long long TornFinds(const Saved& saved) {
    long long counted = 0;
    for (int level = 0; level < kLevelNumbers; ++level)
        counted += Get(saved, trove::savedkeys::TotalFound(level));
    return std::llabs(Taken(saved) - counted);
}

// Coins (paid or owed) fewer than the finds of the regular levels, each of which pays one.
long long Shortfall(const Saved& saved) {
    long long picked = 0;
    for (int level = 0; level < kLevelNumbers; ++level)
        picked += Get(saved, trove::savedkeys::PickedItems(level));
    const long long coins =
        Get(saved, trove::GamePlayerPrefKeys::Coins) + Get(saved, trove::OwedCoinKeys::CoinsOwed);
    return std::max(0LL, picked - coins);
}

// What went backwards from `before` to `after`, one line each.
std::vector<std::string> Regressions(const Saved& before, const Saved& after) {
    std::vector<std::string> out;
    const auto value = [](const Saved& s, const std::string& key) { return Get(s, key); };
    const auto noLess = [&](const std::string& what, long long was, long long now) {
        if (now < was)
            out.push_back("\"" + what + "\" " + std::to_string(was) + " -> " + std::to_string(now));
    };
    const auto keyNoLess = [&](const std::string& key) {
        noLess(key, value(before, key), value(after, key));
    };
    const std::string& coins = trove::GamePlayerPrefKeys::Coins;
    const std::string& owed = trove::OwedCoinKeys::CoinsOwed;
    // Every find pays a coin and autoplay spends none: a coin missing that was there before is lost.
    if (const long long lost = Shortfall(after) - Shortfall(before); lost > 0)
        out.push_back(std::to_string(lost) + " coin(s) earned by finds lost");
    // Until the first tutorial has been played every launch starts from nothing, as it should.
    if (value(before, trove::LaunchPrefKeys::TutorialPlayed) != 1) return out;

    noLess(coins + " + " + owed, value(before, coins) + value(before, owed),
           value(after, coins) + value(after, owed));
    for (const std::string* key :
         {&trove::LaunchPrefKeys::TutorialPlayed, &trove::PlayerPrefKeys::levelUnlocked,
          &trove::PlayerPrefKeys::WordLevelUnlocked, &trove::PlayerPrefKeys::Ch_Hard_MaxPlayed,
          &trove::PlayerPrefKeys::Ch_Sp_MaxPlayed})
        keyNoLess(*key);
    for (int level = 0; level < kLevelNumbers; ++level) {
        keyNoLess(trove::savedkeys::Completed(level));
        keyNoLess(trove::savedkeys::PickedItems(level));
        keyNoLess(trove::savedkeys::Progress(false, level));
        keyNoLess(trove::savedkeys::Progress(true, level));
        // A completed level starts its running counts again.
        if (value(after, trove::savedkeys::Completed(level)) != 1) {
            keyNoLess(trove::savedkeys::TotalFound(level));
            keyNoLess(trove::savedkeys::LatestUnlockedArea(level));
        }
    }
    // A level's taken objects are forgotten only when it is completed.
    if (CompletedLevels(after) == CompletedLevels(before)) {
        for (const auto& [key, taken] : before)
            if (IsTakenKey(key) && taken != 0 && value(after, key) == 0)
                out.push_back("\"" + key + "\" forgotten");
    }
    return out;
}

std::optional<long long> EnvNumber(const char* name) {
    const char* text = std::getenv(name);
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const long long n = std::strtoll(text, &end, 10);
    if (*end != '\0' || n < 0) return std::nullopt;
    return n;
}

std::string Slurp(const fs::path& p) {
    std::ifstream f(p);
    return {std::istreambuf_iterator<char>(f), {}};
}

std::string Tail(const fs::path& log) {
    const std::string text = Slurp(log);
    return text.size() > 3000 ? "..." + text.substr(text.size() - 3000) : text;
}

// Waits until the run's log says the level is there; false when the run ended first or never got there.
bool WaitForLevel(trove_test::Child& game, const fs::path& log, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (Slurp(log).find(kLevelLoaded) != std::string::npos) return true;
        if (!game.Running()) return false;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

class WholeProcessKill : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(restartScript) << "frames 2\n";
    }
    void TearDown() override {
        // What a failed run left stays for a look.
        if (HasFailure())
            std::printf("kill test: the data folder is kept in %s\n", dir.c_str());
        else
            fs::remove_all(dir);
    }

    [[nodiscard]] std::vector<std::string> Autoplay() const {
        return {TROVE_BIN, "--headless", "--seed", "7", "--data-dir", data.string(), "--autoplay"};
    }

    // Counts what a snapshot of the store shows, with a line for each fault.
    void Check(const Saved& before, const Saved& after, const std::string& when) {
        if (const long long t = TornFinds(after); t != 0) {
            torn += t;
            std::printf("%s: %lld torn find(s): %lld objects saved as taken\n", when.c_str(), t,
                        Taken(after));
        }
        for (const std::string& line : Regressions(before, after)) {
            ++regressions;
            std::printf("%s: went backwards: %s\n", when.c_str(), line.c_str());
        }
    }

    const fs::path dir = fs::temp_directory_path() / ("trove-kill-" + std::to_string(::getpid()));
    const fs::path data = dir / "data";
    const fs::path db = data / "settings.db";
    const fs::path runLog = dir / "run.log";
    const fs::path restartScript = dir / "restart.trove";
    long long torn = 0;
    int regressions = 0;
};

TEST_F(WholeProcessKill, SavedProgressSurvivesKillsAtRandomMomentsAndTheGameStillEnds) {
    const auto seed = static_cast<unsigned>(EnvNumber("TROVE_KILL_SEED").value_or(std::random_device()()));
    const int kills = static_cast<int>(EnvNumber("TROVE_KILLS").value_or(kDefaultKills));
    std::printf("kill test: seed %u, %d kills (TROVE_KILL_SEED and TROVE_KILLS change them)\n", seed, kills);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto started = Clock::now();

    // Start-up until the level is there, as the last run took it.
    double loadSeconds = 2.0;
    int inPlay = 0, rounds = 1;
    Saved baseline;
    for (int kill = 0; kill < kills;) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        // Gone before the launch, so that the last run's lines are never taken for this one's.
        fs::remove(runLog);
        trove_test::Child game;
        ASSERT_TRUE(game.Start(Autoplay(), {}, runLog));
        const auto launched = Clock::now();
        if (unit(rng) < kStartKills) {
            std::this_thread::sleep_for(std::chrono::duration<double>(unit(rng) * loadSeconds));
        } else if (WaitForLevel(game, runLog, 120s)) {
            loadSeconds = std::chrono::duration<double>(Clock::now() - launched).count();
            std::this_thread::sleep_for(std::chrono::duration<double>(unit(rng) * loadSeconds * kPlayWindow));
            ++inPlay;
        }
        const int status = game.Kill();
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            // Only a game that played everything ends by itself: the next round starts from nothing.
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "the game ended by itself (status " << status << "):\n"
                << Tail(runLog);
            fs::remove_all(data);
            baseline.clear();
            ++rounds;
            continue;
        }
        ++kill;
        if (!fs::exists(db)) {
            // Killed before the store was made: nothing was saved yet, and nothing may have been.
            EXPECT_TRUE(baseline.empty()) << "the store is gone";
            continue;
        }
        ASSERT_EQ(prefs_test::Query(db.string(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
        const Saved left = ReadInts(db);
        Check(baseline, left, "kill " + std::to_string(kill));

        // The game starts again on what the kill left and ends cleanly.
        trove_test::Child restart;
        ASSERT_TRUE(restart.Start(
            {TROVE_BIN, "--headless", "--data-dir", data.string(), "--script", restartScript.string()}, {},
            runLog));
        const auto restarted = restart.WaitExit(120s);
        ASSERT_TRUE(restarted && WIFEXITED(*restarted) && WEXITSTATUS(*restarted) == 0)
            << "the game did not start again on what the kill left:\n"
            << Tail(runLog);
        ASSERT_TRUE(prefs_test::FilesStartingWith(data, "settings.db.corrupt").empty());
        const Saved again = ReadInts(db);
        Check(left, again, "restart after kill " + std::to_string(kill));
        baseline = again;
    }

    // What survived plays on to the end.
    trove_test::Child last;
    ASSERT_TRUE(last.Start(Autoplay(), {}, runLog));
    const auto ended = last.WaitExit(300s);
    ASSERT_TRUE(ended && WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << Tail(runLog);
    const std::string report = Slurp(runLog);
    EXPECT_NE(report.find("levels completed 9 (regular 6, word 1, special 1, hard 1)"), std::string::npos)
        << Tail(runLog);
    const Saved end = ReadInts(db);
    Check(baseline, end, "the last run");

    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf(
        "kill test: kills %d (%d once the level was there, %d round(s)), torn finds %lld, "
        "regressions %d, %.0f s\n",
        kills, inPlay, rounds, torn, regressions, seconds);
    RecordProperty("kills", kills);
    RecordProperty("torn_finds", static_cast<int>(torn));
    RecordProperty("regressions", regressions);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(regressions, 0);
}

}  // namespace
