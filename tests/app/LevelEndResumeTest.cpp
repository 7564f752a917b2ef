// The whole game on a save an older build left when it was killed between the relaxing level's last
// find and that level's end: every object found and the bar full, no "Completed". The map keeps the
// level as the one to play, its card opens it, the level ends at once with its event and chest, and
// afterwards the map moves past it with nothing of the end coming again.

#include "DrivenGame.h"
#include "ShotPath.h"
#include "app/Runtime.h"
#include "app/ScenarioDriver.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/LevelAsset.h"
#include "game/core/SavedKeys.h"
#include "game/economy/OwedCoins.h"
#include "game/play/AreaHolder.h"
#include "game/play/Env_ObjectToFind.h"
#include "game/play/LevelManagerTrove.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The relaxing level's place in the play order; its events carry that plus one.
constexpr int kRoom = 5;

struct FoundOutLevel : testing_support::DrivenGame {
    void SetUp() override {
        Start(
            "trove-level-end-resume",
            {"pref-set TutorialPlayed int 1", "pref-set CompassTutorialPlayed int 1",
             "pref-set RemoveAds int 1", "pref-set Level_Unlocked_ int 5", "relaunch", "advance 8",
             "expect-state gamestate MainMenu", "tap-ui Card_Room", "advance 6", "expect-active Room",
             "wheel 540 900 10", "wheel 540 900 10", "wheel 540 900 10", "tap-ui SVDownBtn", "advance 0.5"});
    }
    void Run(const std::string& line) {
        const auto answer = driver->Execute(line);
        ASSERT_EQ(answer.status, app::ScenarioDriver::Status::Ok) << line << ": " << answer.message;
    }
    eng::SettingsStore& Prefs() { return runtime->Engine().Settings(); }
    int Paid() { return Prefs().GetInt("Coins", 0) + Prefs().GetInt(trove::OwedCoinKeys::CoinsOwed, 0); }
    // Taps the objects still to find, as a player would, until `count` are found.
    void FindUntil(int count) {
        std::vector<std::string> skipped;
        for (int guard = 0; guard < 3000; ++guard) {
            trove::LevelManagerTrove* level = trove::LevelManagerTrove::instance;
            ASSERT_NE(level, nullptr);
            if (level->totalHiddenObjectsFound >= count) return;
            eng::GameObject* target = nullptr;
            for (const auto& handle : level->activeHiddenObjectList)
                if (eng::GameObject* o = handle.Resolve();
                    o && o->ActiveInHierarchy() && o->CompareTag(trove::kHiddenObjectTag) &&
                    std::find(skipped.begin(), skipped.end(), o->Name()) == skipped.end()) {
                    target = o;
                    break;
                }
            if (!target) {
                // An area opening by itself, or the rest out of reach: wait, then try them all again.
                skipped.clear();
                Run("advance 0.5");
                continue;
            }
            std::string why;
            if (!driver->TapObject(target->Name(), why)) skipped.push_back(target->Name());
            Run("advance 0.2");
        }
        FAIL() << "only " << trove::LevelManagerTrove::instance->totalHiddenObjectsFound << " of " << count
               << " found";
    }
};

}  // namespace

TEST_F(FoundOutLevel, StaysOnTheMapAndEndsOnceWhenOpened) {
    trove::LevelManagerTrove* level = trove::LevelManagerTrove::instance;
    ASSERT_NE(level, nullptr);
    const trove::AreaHolder* holder = level->AreaHolderObj.Resolve();
    ASSERT_TRUE(holder && holder->isRelaxingLevel);
    const int total = holder->areaProps.AreaObjNum.back();
    ASSERT_NO_FATAL_FAILURE(FindUntil(total - 1));
    Run("advance 3");
    ASSERT_EQ(level->activeHiddenObjectList.size(), 1u);
    eng::GameObject* last = level->activeHiddenObjectList.front().Resolve();
    ASSERT_NE(last, nullptr);

    // The older build's last find, without the end that was to follow it two seconds later.
    eng::SettingsStore& prefs = Prefs();
    const int n = kRoom;
    prefs.SetInt(trove::Env_ObjectToFind::TakenKeyOf(*last), 1);
    prefs.SetInt(trove::savedkeys::TotalFound(n), total);
    prefs.SetInt(trove::savedkeys::Progress(false, n), total);
    prefs.SetInt(trove::savedkeys::PickedItems(n), prefs.GetInt(trove::savedkeys::PickedItems(n), 0) + 1);
    const std::string collected = trove::CollectedKey(n, last->Name());
    prefs.SetInt(collected, prefs.GetInt(collected, 0) + 1);
    prefs.SetInt(trove::OwedCoinKeys::CoinsOwed, prefs.GetInt(trove::OwedCoinKeys::CoinsOwed, 0) + 1);
    const int paid = Paid();
    ASSERT_FALSE(prefs.HasKey(trove::savedkeys::Completed(n)));

    Run("relaunch");
    Run("advance 8");
    Run("expect-state gamestate MainMenu");
    Run("expect-log 'Room' has all " + std::to_string(total) + " objects found but its end was never saved");
    Run("expect-active Card_Room/playButton");
    Run("expect-inactive Card_Room/completeBadge");
    Run("expect-inactive Card_Room/lockedPanel");
    Run("screenshot " + trove_test::ShotPath("found-out-level-map.png"));
    Run("mark");
    Run("tap-ui Card_Room");
    Run("advance 14");
    Run("expect-state gamestate LevelComplete");
    Run("expect-pref Level5Completed == 1");
    Run("expect-event firebase LVL6_C");
    Run("expect-active LevelCompleteDialog");
    Run("screenshot " + trove_test::ShotPath("found-out-level-ended.png"));
    EXPECT_GT(Prefs().GetInt("NewChest", 0), 0) << "the level's chest";
    EXPECT_EQ(Prefs().GetInt(trove::savedkeys::TotalFound(n), -1), 0);
    EXPECT_EQ(Paid(), paid) << "each find was paid once; the end pays no coin";
    const int chest = Prefs().GetInt("NewChest", 0);

    Run("relaunch");
    Run("advance 8");
    Run("mark");
    Run("expect-state gamestate MainMenu");
    Run("expect-active Card_Room/completeBadge");
    Run("expect-inactive Card_Room/playButton");
    Run("advance 2");
    Run("expect-no-event firebase LVL6_C");
    Run("expect-pref Level5Completed == 1");
    EXPECT_EQ(Prefs().GetInt("NewChest", 0), chest);
    EXPECT_EQ(Paid(), paid);
}
