#pragma once

// Shared set-up of the UI tests: a real engine with one scene holding a canvas, and pointer input
// pushed through the engine's input queue the way the backend does.

#include "TestEngine.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/RenderList.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace ui_test {

using eng::GameObject;
using eng::PointerEvent;
using eng::RectF;
namespace ui = eng::ui;

struct UiWorld {
    testing_support::TestEngine t;
    eng::Scene* scene = nullptr;
    GameObject* canvas = nullptr;

    UiWorld() {
        scene = &t.Load("Ui", [this](eng::Scene& s) { canvas = &ui::CreateCanvas(s, "Canvas"); });
    }

    // A UI object under `parent` (default: the canvas) with anchors at the centre.
    GameObject& Make(const std::string& name, GameObject* parent = nullptr, glm::vec2 size = {100, 100},
                     glm::vec2 pos = {0, 0}) {
        GameObject& o = ui::CreateUiObject(*scene, name, parent ? parent : canvas);
        auto* rt = o.GetComponent<ui::RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = pos;
        return o;
    }
    // Same, with a solid Image so that it takes hits.
    GameObject& Panel(const std::string& name, GameObject* parent = nullptr, glm::vec2 size = {100, 100},
                      glm::vec2 pos = {0, 0}) {
        GameObject& o = Make(name, parent, size, pos);
        o.AddComponent<ui::Image>();
        return o;
    }

    void Push(PointerEvent::Type type, glm::vec2 at, int pointer = 0) {
        t->GetInput().Push(PointerEvent{type, pointer, at});
    }
    void Down(glm::vec2 at) {
        Push(PointerEvent::Type::Down, at);
        t.Frames(1);
    }
    void Move(glm::vec2 at) {
        Push(PointerEvent::Type::Move, at);
        t.Frames(1);
    }
    void Up(glm::vec2 at) {
        Push(PointerEvent::Type::Up, at);
        t.Frames(1);
    }
    void Tap(glm::vec2 at) {
        Down(at);
        Up(at);
    }
    // A press dragged from `from` to `to` in `steps` frames.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 6, bool release = true) {
        Down(from);
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / steps));
        if (release) Up(to);
    }
    eng::RenderList Render() {
        eng::RenderList list;
        t->Ui().Render(list);
        return list;
    }
};

inline void ExpectRect(const RectF& got, const RectF& want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.w, want.w, tol);
    EXPECT_NEAR(got.h, want.h, tol);
}

}  // namespace ui_test
