#pragma once

#include "Rig.h"
#include "SavedText.h"

// A gameplay-like scene in a real engine: the camera with its touch controller, the level run,
// the regular level manager, the loading cover and the game's managers, over an in-memory store
// and the scriptable platform. One LevelWorld is one process of the game.

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/res/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/play/AreaHolder.h"
#include "game/play/CameraResize.h"
#include "game/play/LevelInfo.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManagerTrove.h"
#include "game/shell/ResourceLoader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace level_runtime {

using testing_support::kFrame;

class LevelWorld : public testing_support::Rig {
  public:
    explicit LevelWorld(eng::MemorySettingsStore& store, std::string assetsDir = TROVE_ASSETS)
        : Rig(store, {.assetsDir = std::move(assetsDir),
                      // A fresh process: the asset cache starts empty.
                      .freshProcess = [] { trove::ResourceLoader::Pool.clear(); }}) {
        engine->Scenes().Register("GamePlay", [this](eng::Scene& s, eng::LoadSteps&) { Build(s); });
        scene = engine->Scenes().LoadNow("GamePlay");
    }
    // Each frame first lets the file worker finish, so a load takes the same frames everywhere.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Runs frames until the regular manager has no load in flight; false past `maxSeconds` of
    // game time. Files are read on a worker thread: each frame first lets it finish, so the
    // number of frames a load takes does not depend on the machine.
    bool WaitForLevel(float maxSeconds = 10.f) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            if (!regular->IsLoading()) return true;
            Frame();
        }
        return !regular->IsLoading();
    }
    void Frame() {
        engine->GetResources().WaitForWorker();
        engine->Frame(kFrame);
    }

    [[nodiscard]] eng::GameObject* LevelParent() const { return regular->LevelParent.Resolve(); }
    [[nodiscard]] eng::GameObject* LevelRoot() const {
        eng::GameObject* parent = LevelParent();
        return parent && parent->ChildCount() > 0 ? parent->Child(0) : nullptr;
    }
    [[nodiscard]] trove::AreaHolder* Holder() const {
        eng::GameObject* root = LevelRoot();
        return root ? root->GetComponent<trove::AreaHolder>() : nullptr;
    }
    [[nodiscard]] glm::vec2 CameraPosition() const { return camera->GetTransform().Position(); }
    // The loading cover (the UI manager's loadingPanel) and what it says.
    [[nodiscard]] bool CoverShowing() const {
        const eng::GameObject* panel = ui->loadingPanel.Resolve();
        return panel && panel->ActiveInHierarchy();
    }
    [[nodiscard]] std::string CoverMessage() const {
        const eng::ui::Text* text = ui->loadingMessage.Resolve();
        return text ? text->GetText() : std::string();
    }
    [[nodiscard]] std::vector<eng::GameObject*> Tagged(const std::string& tag) const {
        std::vector<eng::GameObject*> out;
        scene->ForEachObject([&](eng::GameObject& o) {
            if (o.CompareTag(tag) && !o.IsDestroying()) out.push_back(&o);
        });
        return out;
    }

    eng::Scene* scene = nullptr;
    eng::Camera* camera = nullptr;
    eng::TouchCamera* touch = nullptr;
    trove::GameManager* game = nullptr;
    trove::SimpleLevels_LevelManager* regular = nullptr;
    trove::LevelManagerTrove* run = nullptr;
    trove::UIManagerTrove* ui = nullptr;

  private:
    void Build(eng::Scene& s) {
        s.CreateObject("GameData").AddComponent<trove::GameData>();
        game = &s.CreateObject("GameManager").AddComponent<trove::GameManager>();
        eng::GameObject& cam = s.CreateObject("Main Camera");
        camera = &cam.AddComponent<eng::Camera>();
        touch = &cam.AddComponent<eng::TouchCamera>();
        cam.AddComponent<trove::CameraResize>();
        ui = &s.CreateObject("UIManagerTrove").AddComponent<trove::UIManagerTrove>();
        // Only the loading cover of the level screen.
        eng::GameObject& canvas = eng::ui::CreateCanvas(s, "LevelCanvas", 100);
        eng::GameObject& panel = eng::ui::CreateUiObject(s, "LoadingPanel", &canvas);
        eng::ui::RectOf(panel).SetStretch();
        panel.AddComponent<eng::ui::Image>();
        eng::GameObject& message = eng::ui::CreateUiObject(s, "LoadingMessage", &panel);
        ui->loadingPanel = &panel;
        ui->loadingMessage = &message.AddComponent<eng::ui::Text>();
        panel.SetActive(false);
        run = &s.CreateObject("LevelManagerTrove").AddComponent<trove::LevelManagerTrove>();
        regular =
            &s.CreateObject("SimpleLevels_LevelManager").AddComponent<trove::SimpleLevels_LevelManager>();
        game->levelManagers[0] = regular;
    }
};

// Captures the log lines written during one test.
class LevelRuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::logging::Setup("", false);
        MarkLog();
    }
    // Log lines are looked for from here on.
    void MarkLog() { logMark_ = eng::logging::Capture().Count(); }

    [[nodiscard]] std::vector<std::string> LinesWith(const std::string& needle) const {
        std::vector<std::string> out;
        for (const auto& line : eng::logging::Capture().LinesSince(logMark_))
            if (line.find(needle) != std::string::npos) out.push_back(line);
        return out;
    }
    // Every saved key with its value as text.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> Saved() const {
        return testing_support::SavedAsText(store);
    }
    [[nodiscard]] std::vector<std::string> KeysWith(const std::string& needle) const {
        std::vector<std::string> out;
        for (const auto& e : store.All())
            if (e.key.find(needle) != std::string::npos) out.push_back(e.key);
        return out;
    }

    eng::MemorySettingsStore store;

  private:
    size_t logMark_ = 0;
};

// An assets folder of its own for a test, removed afterwards.
class ScratchAssets {
  public:
    ScratchAssets() {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("trove-level-runtime-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_ / "levels");
        std::filesystem::create_directories(dir_ / "config");
    }
    ~ScratchAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(dir_ / relative, std::ios::binary) << text;
    }
    void Copy(const std::filesystem::path& from, const std::string& relative) const {
        std::filesystem::copy_file(from, dir_ / relative, std::filesystem::copy_options::overwrite_existing);
    }
    [[nodiscard]] std::string Dir() const { return dir_.string(); }

  private:
    std::filesystem::path dir_;
};

}  // namespace level_runtime
