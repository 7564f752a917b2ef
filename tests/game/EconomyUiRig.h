#pragma once

// A real engine over the scriptable platform and in-memory settings, with one running scene and a
// canvas, driven at 60 frames a second.

#include "Rig.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace rig {

using testing_support::kFrame;

struct Rig : testing_support::Rig {
    eng::Scene* scene = nullptr;
    eng::GameObject* canvas = nullptr;

    explicit Rig(std::string assetsDir = TROVE_ASSETS)
        : testing_support::Rig({.assetsDir = std::move(assetsDir), .seed = 11, .captureLog = true}) {
        scene = &Load("UiHelpers");
        canvas = &eng::ui::CreateCanvas(*scene, "Canvas");
    }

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
