/*
 * Drives a vertical scroll view with simulated fingers and wheel turns and checks where its
 * content ends up on screen. Each test builds its own ScrollWorld, sends input or sets a
 * normalized position, and then reads the top edge of the content. At rest that edge lies between
 * 560 (start of the content in view) and -640 (its end in view), since 2000 units of content in an
 * 800 unit window leave 1200 to travel. Screen y grows downwards, so scrolling towards the end
 * makes the edge smaller while the normalized y falls from 1 to 0.
 */
#include "UiTestUtil.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"

using namespace ui_test;

namespace {

// A 600x800 viewport at the centre of the screen (screen box x 240..840, y 560..1360) with a
// 600x2000 content pinned to its top, filled with a raycast-transparent image.
struct ScrollWorld : UiWorld {
    GameObject* view = nullptr;
    GameObject* viewport = nullptr;
    GameObject* content = nullptr;
    ui::ScrollRect* scroll = nullptr;
    ui::RectTransform* contentRect = nullptr;

    ScrollWorld() {
        view = &Make("Scroll", nullptr, {600, 800});
        viewport = &Make("Viewport", view);
        viewport->GetComponent<ui::RectTransform>()->SetStretch();
        // The width is 0 because the anchors set below span the viewport and the size is added to
        // that span, which gives 600. With the pivot on the top edge, position 0 puts that edge on
        // the viewport's top.
        content = &Make("Content", viewport, {0, 2000});
        contentRect = content->GetComponent<ui::RectTransform>();
        contentRect->SetAnchors({0, 1}, {1, 1});
        contentRect->pivot = {0.5f, 1.f};
        scroll = &view->AddComponent<ui::ScrollRect>();
        scroll->content = contentRect;
        scroll->viewport = viewport->GetComponent<ui::RectTransform>();
    }
    float ContentTop() const { return contentRect->ScreenRect().y; }
    // A 300x150 panel whose centre sits `below` units under the content's top edge.
    GameObject& Item(const std::string& name, float below) {
        // UI offsets count upwards, hence the minus. The position is measured from the anchors, so
        // they are moved from the content's centre to its top edge; left at the centre, an item
        // with `below` 200 would sit 1200 units down.
        GameObject& o = Panel(name, content, {300, 150}, {0, -below});
        o.GetComponent<ui::RectTransform>()->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
        return o;
    }
};

TEST(UiScroll, DraggingMovesTheContentWithTheFinger) {
    ScrollWorld w;
    EXPECT_NEAR(w.ContentTop(), 560.f, 0.01f);
    EXPECT_NEAR(w.scroll->NormalizedPosition().y, 1.f, 1e-4f);
    // Without inertia the content stays where the finger leaves it, so the result is exact: 560 -
    // 400 = 160.
    w.scroll->inertia = false;
    w.Drag({540, 1200}, {540, 800});
    EXPECT_NEAR(w.ContentTop(), 160.f, 0.5f);
    const float expected = 1.f - 400.f / 1200.f;
    EXPECT_NEAR(w.scroll->NormalizedPosition().y, expected, 1e-3f);
    // Horizontal is off: sideways travel does nothing.
    EXPECT_NEAR(w.contentRect->ScreenRect().x, 240.f, 0.01f);
}

TEST(UiScroll, PastTheEndItStretchesLessThanTheFingerAndSpringsBack) {
    ScrollWorld w;
    // The finger stays down so that the stretch can be measured before the spring-back starts: 600
    // units of travel must pull the content by more than 50 but less than 360.
    w.Drag({540, 700}, {540, 1300}, 6, false);
    const float pulled = w.ContentTop() - 560.f;
    EXPECT_GT(pulled, 50.f);
    EXPECT_LT(pulled, 600.f * 0.6f);
    w.Up({540, 1300});
    w.t.Seconds(1.f);
    EXPECT_NEAR(w.ContentTop(), 560.f, 0.5f);
    EXPECT_NEAR(w.scroll->NormalizedPosition().y, 1.f, 1e-3f);

    // And the bottom end, when the content is flung far up.
    w.scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(w.ContentTop(), 560.f - 1200.f, 0.5f);
    // Already at the bottom, this pulls 600 further and lets go; the wait gives the content time
    // to return to -640 and its velocity time to reach exactly zero.
    w.Drag({540, 1300}, {540, 700});
    w.t.Seconds(1.5f);
    EXPECT_NEAR(w.ContentTop(), 560.f - 1200.f, 0.5f);
    EXPECT_EQ(w.scroll->Velocity(), glm::vec2(0.f, 0.f));
}

TEST(UiScroll, AFlickGlidesOnAndSlowsDownWithinBounds) {
    ScrollWorld w;
    // Half way leaves room for the glide: the top starts at 560 - 600 = -40, the drag takes it to
    // -240, and 400 units remain before the end at -640.
    w.scroll->SetNormalizedPosition({0, 0.5f});
    const float start = w.ContentTop();
    w.Drag({540, 1200}, {540, 1000}, 4, false);
    EXPECT_NEAR(w.ContentTop() - start, -200.f, 0.5f);
    EXPECT_LT(w.scroll->Velocity().y, -100.f);
    w.Up({540, 1000});
    const float atRelease = w.ContentTop();
    w.t.Frames(10);
    EXPECT_LT(w.ContentTop(), atRelease - 20.f);
    w.t.Seconds(5.f);
    EXPECT_EQ(w.scroll->Velocity(), glm::vec2(0.f, 0.f));
    EXPECT_GE(w.ContentTop(), 560.f - 1200.f - 0.5f);
}

TEST(UiScroll, SetNormalizedPositionIsClampedAndReported) {
    ScrollWorld w;
    glm::vec2 heard{-1, -1};
    w.scroll->onValueChanged.Add([&](glm::vec2 p) { heard = p; });
    // A quarter from the bottom means three quarters of the 1200 are scrolled away: 900.
    w.scroll->SetNormalizedPosition({0, 0.25f});
    EXPECT_NEAR(w.ContentTop(), 560.f - 900.f, 0.5f);
    EXPECT_NEAR(heard.y, 0.25f, 1e-3f);
    w.scroll->SetNormalizedPosition({0, -3.f});
    EXPECT_NEAR(w.ContentTop(), 560.f - 1200.f, 0.5f);
    w.scroll->SetNormalizedPosition({0, 7.f});
    EXPECT_NEAR(w.ContentTop(), 560.f, 0.5f);
}

TEST(UiScroll, TheWheelScrollsAndStopsAtTheEnds) {
    ScrollWorld w;
    w.t->GetInput().Push(eng::WheelEvent{{540, 960}, -2.f});
    w.t.Frames(1);
    EXPECT_NEAR(w.ContentTop(), 560.f - 2.f * w.scroll->scrollSensitivity, 0.5f);
    w.t->GetInput().Push(eng::WheelEvent{{540, 960}, 50.f});
    w.t.Frames(1);
    EXPECT_NEAR(w.ContentTop(), 560.f, 0.5f);
    // The view takes the wheel even when it already stands at its top; a point outside its box is
    // not taken.
    EXPECT_TRUE(w.t->Ui().OnWheel(eng::WheelEvent{{540, 960}, 1.f}));
    EXPECT_FALSE(w.t->Ui().OnWheel(eng::WheelEvent{{20, 20}, 1.f}));
}

TEST(UiScroll, ADragThatStartsOnAButtonScrollsAndCancelsTheClick) {
    ScrollWorld w;
    w.scroll->inertia = false;
    GameObject& item = w.Item("Item", 200);
    int clicks = 0;
    item.AddComponent<ui::Button>().onClick.Add([&] { ++clicks; });
    const glm::vec2 at = item.GetComponent<ui::RectTransform>()->ScreenRect().Center();
    w.Tap(at);
    EXPECT_EQ(clicks, 1);

    // The button travels with the content, so the finger is still over it at release, both at y
    // 460. The click has to be cancelled by the drag itself, not by the finger leaving the button.
    w.Drag(at, at - glm::vec2{0, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(w.ContentTop(), 560.f - 300.f, 0.5f);
    EXPECT_FALSE(item.GetComponent<ui::Button>()->IsPressed());
}

TEST(UiScroll, TheViewportClipsDrawingAndHits) {
    ScrollWorld w;
    GameObject& inside = w.Item("Inside", 100);
    GameObject& below = w.Item("Below", 900);
    // 900 under the content's top edge is y 1460, 100 past the bottom of the viewport.
    const glm::vec2 belowAt = below.GetComponent<ui::RectTransform>()->ScreenRect().Center();
    EXPECT_GT(belowAt.y, 1360.f);
    // Outside the viewport nothing of the content is hit.
    EXPECT_EQ(w.t->Ui().HitTest(belowAt), nullptr);
    EXPECT_EQ(w.t->Ui().HitTest(inside.GetComponent<ui::RectTransform>()->ScreenRect().Center()), &inside);
    // Inside it, empty content area still drags the view.
    EXPECT_EQ(w.t->Ui().HitTest({300, 1300}), w.viewport);

    const eng::RenderList list = w.Render();
    // Stops the test before front() and back() could touch an empty list. The clip goes on before
    // the first quad and off after the last, or it would also cut what is drawn next.
    ASSERT_GE(list.items.size(), 4u);
    EXPECT_TRUE(list.items.front().setClip);
    EXPECT_TRUE(list.items.front().clipOn);
    ExpectRect(list.items.front().clip, {240, 560, 600, 800});
    EXPECT_TRUE(list.items.back().setClip);
    EXPECT_FALSE(list.items.back().clipOn);
}

}  // namespace
