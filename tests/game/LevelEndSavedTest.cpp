// A level whose every object is found must have its end saved: the relaxing level, which shows its
// end a few seconds after the last find, saves it (and earns its chest) with that find; and a save an older
// build left with a full bar and no end (killed in between) keeps the level on the map until it is played to
// its end, which then comes once, with its rewards once.

#include "LevelRunTestUtil.h"

#include "game/core/GameManager.h"
#include "game/core/SavedKeys.h"
#include "game/economy/OwedCoins.h"
#include "game/play/AreaHolder.h"

namespace level_run {
namespace {

// The relaxing level's place in the play order.
constexpr int kRelaxingPosition = 5;
// Set-up, the last area's wait, the showcase, and a margin.
constexpr float kUntilTheEnd = 1.f + 2.f + 6.5f + 1.5f;

class LevelEndSavedTest : public LevelRunTest {
  protected:
    void PlayTheRelaxingLevel() {
        store.SetInt("Level_Unlocked_", kRelaxingPosition);
        SetNetwork(false);
        Play();
        UntilPlaying();
        ASSERT_EQ(n, kRelaxingPosition);
        ASSERT_TRUE(Holder()->isRelaxingLevel);
        total_ = Holder()->areaProps.AreaObjNum.back();
    }
    // Finds until `count` objects are found; a relaxing level opens its areas by itself.
    void FindUntil(int count) {
        for (int guard = 0; guard < 2000 && Run().totalHiddenObjectsFound < count; ++guard) {
            if (Remaining().empty())
                Seconds(0.5f);
            else
                FindNext(0.1f);
        }
        ASSERT_EQ(Run().totalHiddenObjectsFound, count);
    }
    [[nodiscard]] bool IsTakenKey(const std::string& key) const { return key.ends_with("_IsTaken"); }
    [[nodiscard]] int TakenKeys() const {
        int taken = 0;
        for (const auto& [key, value] : Saved()) taken += IsTakenKey(key) && value == "1" ? 1 : 0;
        return taken;
    }
    [[nodiscard]] int Paid() {
        return std::max(0, Int("Coins")) + std::max(0, Int(trove::OwedCoinKeys::CoinsOwed));
    }

    int total_ = 0;
};

TEST_F(LevelEndSavedTest, TheRelaxingLevelSavesItsEndWithItsLastFindAndShowsItLater) {
    PlayTheRelaxingLevel();
    FindUntil(total_ - 1);
    ASSERT_FALSE(store.HasKey("NewChest"));
    // Every state written from here on: a full bar never stands without the level's end and chest.
    std::vector<std::string> torn;
    store.onWrite = [&](const std::vector<eng::SettingsStore::Entry>& entries) {
        int progress = 0, completed = 0, chest = 0;
        for (const auto& e : entries)
            if (const int* i = std::get_if<int>(&e.value)) {
                if (e.key == Key("Level_Progress_")) progress = *i;
                if (e.key == Key("Level", "Completed")) completed = *i;
                if (e.key == "NewChest") chest = *i;
            }
        if (progress >= total_ && (completed != 1 || chest == 0))
            torn.push_back(std::to_string(progress) + " found, end " + std::to_string(completed) +
                           ", chest " + std::to_string(chest));
    };
    FindNext(0.f);
    EXPECT_EQ(Int(Key("Level", "Completed")), 1) << "saved with the find";
    EXPECT_GT(Int("NewChest"), 0) << "earned with the find";
    EXPECT_EQ(Int(Key("Level_Progress_")), total_);
    EXPECT_EQ(TakenKeys(), 0);
    EXPECT_EQ(analytics.Count(Key("LVL", "_C", 1)), 1);
    EXPECT_FALSE(trove::GameManager::instance->IsLevelCompleteState()) << "the showcase comes first";
    Seconds(kUntilTheEnd);
    store.onWrite = nullptr;
    EXPECT_TRUE(torn.empty()) << torn.size() << " states with a full bar and no end or chest, the first: "
                              << (torn.empty() ? "" : torn[0]);
    EXPECT_TRUE(trove::GameManager::instance->IsLevelCompleteState());
    EXPECT_EQ(analytics.Count(Key("LVL", "_C", 1)), 1) << "the end is not saved or sent twice";
    EXPECT_EQ(Int(Key("Level", "Completed")), 1);
}

TEST_F(LevelEndSavedTest, AFullBarWithoutItsEndStaysOnTheMapAndPlayingItEndsTheLevelOnce) {
    PlayTheRelaxingLevel();
    FindUntil(total_ - 1);
    Seconds(1.f);
    // What an older build saved when killed between the last find and the end, two seconds later:
    // the find's own keys, with its coin owed.
    eng::GameObject* last = Remaining().empty() ? nullptr : Remaining().front();
    ASSERT_NE(last, nullptr);
    store.SetInt(trove::Env_ObjectToFind::TakenKeyOf(*last), 1);
    store.SetInt(Key("totalHiddenObjectsFound Level "), total_);
    store.SetInt(Key("Level_Progress_"), total_);
    store.SetInt(Key("Level_", "PickedItems", 1), Int(Key("Level_", "PickedItems", 1)) + 1);
    const std::string collected = trove::CollectedKey(n, last->Name());
    store.SetInt(collected, std::max(0, Int(collected)) + 1);
    store.SetInt(trove::OwedCoinKeys::CoinsOwed, std::max(0, Int(trove::OwedCoinKeys::CoinsOwed)) + 1);
    ASSERT_FALSE(store.HasKey(Key("Level", "Completed")));
    ASSERT_EQ(TakenKeys(), total_);
    run.reset();
    const int paid = Paid();
    const int ended = analytics.Count(Key("LVL", "_C", 1));

    // The map keeps the level as its frontier and its card opens it.
    store.DeleteKey("Level");
    Play();
    ASSERT_EQ(n, kRelaxingPosition) << "the frontier moved past a level that never ended";
    EXPECT_TRUE(Logged("has all " + std::to_string(total_) + " objects found but its end was never saved"));
    // Nothing is left to find: the level goes straight on to its end.
    Seconds(kUntilTheEnd);
    EXPECT_TRUE(trove::GameManager::instance->IsLevelCompleteState());
    EXPECT_EQ(Int(Key("Level", "Completed")), 1);
    EXPECT_EQ(analytics.Count(Key("LVL", "_C", 1)), ended + 1);
    EXPECT_GT(Int("NewChest"), 0) << "the level's chest";
    EXPECT_EQ(Int(Key("totalHiddenObjectsFound Level ")), 0);
    EXPECT_EQ(TakenKeys(), 0);
    EXPECT_EQ(Int(Key("Level_Progress_")), total_);
    EXPECT_EQ(Paid(), paid) << "the finds were paid once, and the end pays no coin";

    // Home and back: the map moves past the level now, and nothing of its end comes again.
    const int chest = Int("NewChest");
    run.reset();
    store.SetInt("Level_Unlocked_", kRelaxingPosition);
    run = std::make_unique<GameRun>(store);
    run->Launch(trove::kGamePlayScene);
    Seconds(2.f);
    const trove::LevelSelectionScript* map = trove::LevelSelectionScript::instance;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->currentUnlockedNumber, kRelaxingPosition + 1);
    EXPECT_TRUE(map->CardAt(kRelaxingPosition)->isCompleted());
    EXPECT_EQ(analytics.Count(Key("LVL", "_C", 1)), ended + 1);
    EXPECT_EQ(Int(Key("Level", "Completed")), 1);
    EXPECT_EQ(Int("NewChest"), chest);
    EXPECT_EQ(Paid(), paid);
}

TEST_F(LevelEndSavedTest, AResultStillToComeIsDroppedWhenThePlayerGoesHomeAndOpensAnotherLevel) {
    PlayTheRelaxingLevel();
    FindUntil(total_);
    ASSERT_EQ(Int(Key("Level", "Completed")), 1);
    // Home during the showcase (its result is then on its way), and straight into a level finished
    // before.
    Seconds(2.5f);
    ASSERT_FALSE(trove::GameManager::instance->IsLevelCompleteState());
    trove::UIManagerTrove* ui = trove::UIManagerTrove::instance;
    ASSERT_NE(ui, nullptr);
    ui->BackToHome();
    Seconds(1.f);
    const trove::LevelSelectionScript* map = trove::LevelSelectionScript::instance;
    ASSERT_NE(map, nullptr);
    trove::LevelCardInfo* card = map->CardAt(0);
    ASSERT_NE(card, nullptr);
    auto* play = card->GetGameObject().GetComponent<eng::ui::Button>();
    ASSERT_NE(play, nullptr);
    play->Click();
    Seconds(0.5f);
    for (int i = 0; i < 600 && Int("Level") == kRelaxingPosition; ++i) Frame();
    ASSERT_NE(Int("Level"), kRelaxingPosition) << "the other level never came";
    Seconds(kUntilTheEnd);
    EXPECT_FALSE(trove::GameManager::instance->IsLevelCompleteState())
        << "the relaxing level's result came over the level played now";
    EXPECT_EQ(Run().gameStatus, trove::GameStatus::PLAYING);
}

}  // namespace
}  // namespace level_run
