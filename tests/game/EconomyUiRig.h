#pragma once

// A real engine over the scriptable platform and in-memory settings, with one running scene and a
// canvas, driven at 60 frames a second.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/ScriptablePlatform.h"
#include "engine/prefs/MemorySettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace rig {

inline constexpr float kFrame = 1.f / 60.f;

struct Rig {
    eng::ScriptablePlatform platform;
    eng::MemorySettingsStore settings;
    std::unique_ptr<eng::Engine> engine;
    eng::Scene* scene = nullptr;
    eng::GameObject* canvas = nullptr;

    explicit Rig(std::string assetsDir = TROVE_ASSETS) {
        eng::logging::Setup("", false);
        eng::EngineServices s;
        s.platform = &platform;
        s.settings = &settings;
        s.assetsDir = std::move(assetsDir);
        s.seed = 11;
        engine = std::make_unique<eng::Engine>(s);
        engine->Scenes().Register("UiHelpers", [](eng::Scene&, std::vector<eng::LoadStep>&) {});
        scene = engine->Scenes().LoadNow("UiHelpers");
        canvas = &eng::ui::CreateCanvas(*scene, "Canvas");
    }
    ~Rig() { engine->Shutdown(); }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // A UI object under `parent` (the canvas when null), centred at `position` from the parent's
    // centre (canvas units, y up).
    eng::GameObject& Ui(std::string name, eng::GameObject* parent = nullptr, glm::vec2 position = {0, 0},
                        glm::vec2 size = {100, 100}) {
        eng::GameObject& o = eng::ui::CreateUiObject(*scene, std::move(name), parent ? parent : canvas);
        auto& rect = eng::ui::RectOf(o);
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return o;
    }
    // An inactive object, so a component's fields can be set before it wakes.
    eng::GameObject& Dormant(std::string name, eng::GameObject* parent = nullptr) {
        eng::GameObject& o = Ui(std::move(name), parent);
        o.SetActive(false);
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    [[nodiscard]] double Now() const { return engine->GetTime().GameTime(); }
};

// Log lines written from construction on.
class LogWindow {
  public:
    LogWindow() : from_(eng::logging::Capture().Count()) {}
    [[nodiscard]] int Count(const std::string& needle) const {
        int n = 0;
        for (const auto& line : eng::logging::Capture().LinesSince(from_))
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }

  private:
    size_t from_;
};

inline ::testing::AssertionResult Near(glm::vec2 got, glm::vec2 want, float tolerance = 1e-3f) {
    if (std::fabs(got.x - want.x) <= tolerance && std::fabs(got.y - want.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << ") want (" << want.x << ", " << want.y << ")";
}

}  // namespace rig
