#include "app/Autoplay.h"

#include "app/Runtime.h"
#include "app/ScenarioDriver.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "engine/world/WorldSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAsset.h"
#include "game/play/LevelManagerTrove.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace app {

namespace {

constexpr int kFps = 60;
constexpr int kLevelsToPlay = 2;
// A whole level, tutorial and all, takes a few minutes of game time; anything past this is stuck.
constexpr int kMaxFrames = kFps * 60 * 20;

eng::GameObject* ActiveObject(eng::Engine& engine, const std::string& name) {
    eng::GameObject* found = nullptr;
    for (eng::Scene* scene : engine.Scenes().LoadedScenes())
        scene->ForEachObject([&](eng::GameObject& o) {
            if (!found && o.Name() == name && o.ActiveInHierarchy()) found = &o;
        });
    return found;
}

// What the player is looking at, as far as the next move goes.
class Player {
  public:
    Player(Runtime& runtime, std::ostream& report) : runtime_(runtime), driver_(runtime), report_(report) {}

    int Run() {
        eng::Engine& engine = runtime_.Engine();
        while (frames_ < kMaxFrames && completed_ < kLevelsToPlay) Step(engine);
        const int coins = engine.Settings().GetInt("Coins", 0);
        report_ << "autoplay: levels completed " << completed_ << ", finds " << finds_ << ", misses "
                << misses_ << ", coins " << coins << " after " << frames_ / kFps << " s of game time\n";
        if (completed_ < kLevelsToPlay) {
            report_ << "autoplay: stopped before the end: " << (stuck_.empty() ? "out of time" : stuck_)
                    << "\n";
            return 1;
        }
        return 0;
    }

  private:
    void Wait(int frames) {
        driver_.Frames(frames);
        frames_ += frames;
    }

    bool TapUi(const std::string& name) {
        const auto outcome = driver_.Execute("tap-ui " + name);
        Wait(kFps / 4);
        return outcome.status == ScenarioDriver::Status::Ok;
    }

    void Step(eng::Engine& engine) {
        trove::GameManager* gm = trove::GameManager::instance;
        trove::LevelManagerTrove* run = trove::LevelManagerTrove::instance;
        if (!gm || !run) return Wait(kFps / 2);

        if (gm->IsLevelCompleteState() && ActiveObject(engine, "LevelCompleteDialog")) {
            ++completed_;
            report_ << "autoplay: level " << gm->GetEngine().Settings().GetInt("Level", 0) << " complete\n";
            runtime_.NoteScreen("level-complete");
            zoomed_ = false;
            closeUp_ = true;
            skipped_.clear();
            if (completed_ >= kLevelsToPlay) return;
            TapUi("NextButton");
            return Wait(kFps * 3);
        }
        if (gm->IsMainMenuState()) {
            if (ActiveObject(engine, "PlayButton")) TapUi("PlayButton");
            return Wait(kFps * 3);
        }
        // Panels first, as a person would close them.
        if (ActiveObject(engine, "AppreciationPanel")) {
            TapUi("AppreciationButton");
            return;
        }
        if (ActiveObject(engine, "NewAreaPanel")) {
            runtime_.NoteScreen("new-area");
            TapUi("NewAreaButton");
            return Wait(kFps * 5 / 2);
        }
        if (ActiveObject(engine, "CompassInfo")) {
            TapUi("CompassTutorialDone");
            return;
        }
        if (ActiveObject(engine, "BgOverlay") || ActiveObject(engine, "CompassTutPanel"))
            return Wait(kFps / 4);

        eng::Camera* view = engine.World().MainCamera();
        eng::TouchCamera* touch = view ? view->GetGameObject().GetComponent<eng::TouchCamera>() : nullptr;
        if (run->gameStatus != trove::GameStatus::PLAYING || !touch || !touch->Enabled() || touch->IsMoving())
            return Wait(kFps / 4);

        eng::GameObject* target = NextTarget(*run, skipped_);
        if (!target && !skipped_.empty()) {
            // Everything left was out of reach at this zoom: try the others at another one.
            skipped_.clear();
            driver_.Execute(closeUp_ ? "wheel 540 900 -6" : "wheel 540 900 10");
            closeUp_ = !closeUp_;
            return Wait(kFps / 2);
        }
        if (!target) return Wait(kFps / 4);
        // Once the tutorial lets go of the camera: closer in, and the list folded, so that
        // nothing along the edges hides under it.
        if (!zoomed_ && !run->TutorialRunning() && touch->panEnabled) {
            zoomed_ = true;
            for (int i = 0; i < 3; ++i) driver_.Execute("wheel 540 900 10");
            TapUi("SVDownBtn");
        }
        const int before = run->totalHiddenObjectsFound;
        std::string why;
        if (!driver_.TapObject(target->Name(), why)) {
            stuck_ = why;
            skipped_.push_back(target->Name());
            if (++unreachable_ > 400) frames_ = kMaxFrames;
            return Wait(kFps / 4);
        }
        Wait(kFps / 5);
        trove::LevelManagerTrove* after = trove::LevelManagerTrove::instance;
        if (after && after->totalHiddenObjectsFound > before)
            finds_ += after->totalHiddenObjectsFound - before;
        else
            ++misses_;
    }

    // The first object still to find that can be tapped now.
    static eng::GameObject* NextTarget(trove::LevelManagerTrove& run,
                                       const std::vector<std::string>& skipped) {
        for (const auto& handle : run.activeHiddenObjectList)
            if (eng::GameObject* o = handle.Resolve();
                o && o->ActiveInHierarchy() && o->CompareTag(trove::kHiddenObjectTag) &&
                std::find(skipped.begin(), skipped.end(), o->Name()) == skipped.end())
                return o;
        return nullptr;
    }

    Runtime& runtime_;
    ScenarioDriver driver_;
    std::ostream& report_;
    int frames_ = 0;
    int completed_ = 0;
    int finds_ = 0;
    int misses_ = 0;
    bool zoomed_ = false;
    bool closeUp_ = true;
    int unreachable_ = 0;
    std::vector<std::string> skipped_;  // names out of reach at the current zoom
    std::string stuck_;
};

}  // namespace

int Autoplay(Runtime& runtime, std::ostream& report) {
    runtime.NoteScreen("launch");
    return Player(runtime, report).Run();
}

}  // namespace app
