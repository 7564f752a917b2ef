// A window at rest draws nothing new: the engine draws a frame only when something happened since
// the last one it drew, and draws the very frame in which something does.

#include "UiTestUtil.h"

#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/gfx/Redraw.h"
#include "engine/gfx/Textures.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>
#include <vector>

using namespace eng;
using ui_test::UiWorld;

namespace {

class CountingDevice final : public RenderDevice {
  public:
    [[nodiscard]] glm::ivec2 ReferenceSize() const override { return {1080, 1920}; }
    uint32_t Upload(const Image&) override { return ++uploads; }
    void Release(uint32_t) override {}
    void Submit(const RenderList&) override { ++submits; }
    uint32_t uploads = 0;
    int submits = 0;
};

// Changes what it shows from Update when told to, as a countdown's text does when a second passes.
class Nudger final : public Component {
    TROVE_COMPONENT(Nudger)
  public:
    bool nudge = false;

    Routine WaitThenNothing(float seconds) { co_await Wait(seconds); }
    Routine PollForever() {
        for (;;) co_await NextFrame();
    }
    Routine WaitForFlag() {
        co_await WaitUntil([this] { return flag; });
    }
    bool flag = false;

  protected:
    void Update() override {
        if (!nudge) return;
        nudge = false;
        GetGameObject().GetComponent<ui::RectTransform>()->anchoredPosition.x += 10.f;
    }
};

struct Window {
    UiWorld w;
    CountingDevice device;
    GameObject* panel = nullptr;
    Nudger* nudger = nullptr;

    Window() {
        panel = &w.Panel("Panel");
        nudger = &panel->AddComponent<Nudger>();
        Frames(1);  // the first picture
    }
    // Runs `n` frames as the window does; the frames (1-based) that were drawn.
    std::vector<int> Frames(int n) {
        std::vector<int> drawn;
        for (int i = 1; i <= n; ++i) {
            w.t->Frame(1.f / 60.f);
            if (w.t->Render(device, Redraw::WhenChanged)) drawn.push_back(i);
        }
        return drawn;
    }
};

using Drawn = std::vector<int>;

TEST(Redraw, AtRestNothingIsDrawnAgain) {
    Window win;
    EXPECT_EQ(win.device.submits, 1);
    EXPECT_EQ(win.Frames(120), Drawn{});
    EXPECT_EQ(win.device.submits, 1);
}

TEST(Redraw, WhatHappensIsDrawnInTheFrameItHappens) {
    struct Case {
        std::string what;
        std::function<void(Window&)> act;  // done before the frames run
        int frames;
        Drawn drawn;  // frames drawn of those, 1-based
    };
    const std::vector<Case> cases = {
        // A tap on nothing changes no pixel, but a press is answered at once.
        {"input",
         [](Window& w) {
             w.w.Push(PointerEvent::Type::Down, {10, 10});
             w.w.Push(PointerEvent::Type::Up, {10, 10});
         },
         3,
         {1}},
        // The six frames of a 0.1 s scale, the landing one included; then rest again.
        {"tween", [](Window& w) { tween::Scale(*w.panel, 2.f, 0.1f); }, 12, {1, 2, 3, 4, 5, 6}},
        // A routine's start and the frame its 0.5 s wait ends, though it draws nothing.
        {"routine wait",
         [](Window& w) { w.nudger->StartCoroutine(w.nudger->WaitThenNothing(0.5f)); },
         40,
         {1, 30}},
        // A routine that only looks every frame keeps nothing awake once started.
        {"polling routine", [](Window& w) { w.nudger->StartCoroutine(w.nudger->PollForever()); }, 30, {1}},
        {"routine condition",
         [](Window& w) {
             w.nudger->StartCoroutine(w.nudger->WaitForFlag());
             w.Frames(5);
             w.nudger->flag = true;
         },
         3,
         {1}},
        // Something moved by a component's own Update: seen in the picture.
        {"update", [](Window& w) { w.nudger->nudge = true; }, 3, {1}},
        // The window was uncovered, or a layer outside the scenes changed.
        {"request", [](Window& w) { w.w.t->RequestRedraw(); }, 3, {1}},
        {"scene load",
         [](Window& w) {
             w.w.t->Scenes().Register("Other", [](Scene&, LoadSteps&) {});
             w.w.t->Scenes().LoadScene("Other", LoadMode::Additive);
         },
         3,
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Window win;
        ASSERT_EQ(win.Frames(10), Drawn{});
        c.act(win);
        EXPECT_EQ(win.Frames(c.frames), c.drawn);
        EXPECT_EQ(win.Frames(30), Drawn{});
    }
}

TEST(Redraw, AlwaysDrawsEveryFrameAsTheHeadlessRuntimeDoes) {
    Window win;
    for (int i = 0; i < 5; ++i) {
        win.w.t->Frame(1.f / 60.f);
        EXPECT_TRUE(win.w.t->Render(win.device, Redraw::Always));
    }
    EXPECT_EQ(win.device.submits, 6);
}

TEST(Redraw, ANewTextureIsDrawn) {
    Window win;
    auto* image = win.panel->GetComponent<ui::Image>();
    ASSERT_NE(image, nullptr);
    // Same place and size, new pixels.
    image->sprite = win.w.t->GetTextures().SpriteOf(win.w.t->GetTextures().Put("one", Image(4, 4)));
    EXPECT_EQ(win.Frames(2), Drawn{1});
    image->sprite = win.w.t->GetTextures().SpriteOf(win.w.t->GetTextures().Put("two", Image(4, 4)));
    EXPECT_EQ(win.Frames(2), Drawn{1});
}

}  // namespace
