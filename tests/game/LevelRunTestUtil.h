#pragma once

// The real gameplay scene past its tutorial, playing the first level of the order, with helpers
// that find its objects and make picks as the touch camera reports them.

#include "FirstLaunchTestUtil.h"

#include "engine/res/Resources.h"
#include "game/ads/FirebaseManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LevelAsset.h"
#include "game/modes/LevelCardInfo.h"
#include "game/modes/LevelSelectionScript.h"
#include "game/play/AreaHolder.h"
#include "game/play/Env_ObjectToFind.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManagerTrove.h"

namespace level_run {

using first_launch::FirstLaunchTest;
using first_launch::GameRun;

class LevelRunTest : public FirstLaunchTest {
  protected:
    // Launches "GamePlay" on the home screen (tutorial done) and presses its play button.
    void Play() {
        store.SetInt("TutorialPlayed", 1);
        store.SetInt("CompassTutorialPlayed", 1);
        if (!store.HasKey("Level")) store.SetInt("Level", 0);
        // The in-level ad pause is kept per process; each test is a fresh one.
        trove::FirebaseManager::Time1ForAds = INT64_MIN;
        run = std::make_unique<GameRun>(store);
        run->platform.SetNetwork(network_);
        run->Launch(trove::kGamePlayScene);
        AfterLaunch();
        run->Frames(2);
        // The map's frontier card, as a player taps it.
        const trove::LevelSelectionScript* map = trove::LevelSelectionScript::instance;
        ASSERT_NE(map, nullptr);
        trove::LevelCardInfo* card = map->CardAt(static_cast<size_t>(map->currentUnlockedNumber));
        ASSERT_NE(card, nullptr);
        auto* play = card->GetGameObject().GetComponent<eng::ui::Button>();
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(play->interactable);
        play->Click();
        Seconds(0.5f);
        for (int i = 0; i < 600 && !Holder(); ++i) Frame();
        ASSERT_NE(Holder(), nullptr) << "the level never came";
        n = Int("Level");
    }
    // One frame; files are read on a worker thread, which each frame first lets finish, so a load
    // takes the same frames on every machine.
    void Frame() {
        run->engine->GetResources().WaitForWorker();
        run->Frames(1);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.f + 0.5f); ++i) Frame();
    }
    // Runs until the level is set up and the camera has arrived.
    void UntilPlaying() {
        Seconds(3.5f);
        ASSERT_EQ(Run().gameStatus, trove::GameStatus::PLAYING);
    }

    // Runs once the gameplay scene is built, before its first frame.
    virtual void AfterLaunch() {}

    // Before Play: whether the device is online.
    void SetNetwork(bool on) { network_ = on; }

    trove::LevelManagerTrove& Run() { return *trove::LevelManagerTrove::instance; }
    trove::AreaHolder* Holder() {
        auto* r = trove::LevelManagerTrove::instance;
        return r ? r->AreaHolderObj.Resolve() : nullptr;
    }
    // The open objects still to find, in list order.
    std::vector<eng::GameObject*> Remaining() {
        std::vector<eng::GameObject*> out;
        for (const auto& h : Run().activeHiddenObjectList)
            if (eng::GameObject* o = h.Resolve()) out.push_back(o);
        return out;
    }
    // Picks the next remaining object and lets its feedback play.
    void FindNext(float settle = 0.05f) {
        auto left = Remaining();
        ASSERT_FALSE(left.empty());
        Run().OnPickItemLM(*left.front());
        Seconds(settle);
    }
    int Int(const std::string& key) { return store.GetInt(key, -1); }
    std::string Text(const std::string& path) {
        auto* t = run->Get<eng::ui::Text>(path);
        return t ? t->GetText() : "<none>";
    }

    // A per-level key: `head` + the level number (or the level number + 1) + `tail`.
    [[nodiscard]] std::string Key(const std::string& head, const std::string& tail = "", int add = 0) const {
        return head + std::to_string(n + add) + tail;
    }

    std::unique_ptr<GameRun> run;
    int n = 0;  // the level number being played

  private:
    bool network_ = true;
};

inline const std::string kProgressText = "LevelHudCanvas/SafeArea/LevelHud/ProgressBar/ProgressText";

}  // namespace level_run
