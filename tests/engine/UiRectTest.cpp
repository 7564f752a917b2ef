/*
 * Checks where RectTransforms land on a 1080 by 1920 screen and in which order canvases draw and
 * take hits. Layout values have y growing upwards from the parent's bottom-left corner, while
 * screen rects have y growing downwards from the top left, so most expected numbers include that
 * flip. Tests build a small tree in a UiWorld, read ScreenRect, and in several cases compare it
 * with a hit test or the rendered quads. Those are separate ways to the same geometry and must
 * agree.
 */
#include "UiTestUtil.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <functional>

using namespace ui_test;

namespace {

// The layout inputs followed by the screen rect they must give. Example, BottomLeft: 20 up from
// the bottom and 50 high gives a top edge at 1920 - 20 - 50 = 1850.
struct RectCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, pos, size;
    RectF screen;
};

class RectMath : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectMath, ScreenRectFollowsAnchorsPivotAndOffsets) {
    const RectCase& c = GetParam();
    UiWorld w;
    auto* rt = w.Make("Box").GetComponent<ui::RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.pos;
    rt->sizeDelta = c.size;
    ExpectRect(rt->ScreenRect(), c.screen);
    const glm::vec2 p = rt->ScreenPosition();
    EXPECT_NEAR(p.x, c.screen.x + c.screen.w * c.pivot.x, 0.01f);
    // The pivot's y counts from the bottom and the screen's from the top, hence 1 - pivot.y.
    // TopRight has pivot y 1 and so lands on the rect's top edge, y = 20.
    EXPECT_NEAR(p.y, c.screen.y + c.screen.h * (1.f - c.pivot.y), 0.01f);
}

// With anchors apart, the size is added to the span between them: StretchInset is 1080 - 100 = 980
// wide and 1920 - 200 = 1720 high. With anchors together, the size stands by itself.
INSTANTIATE_TEST_SUITE_P(
    Ui, RectMath,
    ::testing::Values(
        RectCase{"Centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}, {490, 910, 100, 100}},
        RectCase{"BottomLeft", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 1850, 100, 50}},
        RectCase{"TopRight", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}, {870, 20, 200, 100}},
        RectCase{"StretchInset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -200}, {50, 100, 980, 1720}},
        RectCase{"TopBar", {0, 1}, {1, 1}, {.5f, 1}, {0, -50}, {0, 120}, {0, 50, 1080, 120}},
        RectCase{
            "OffsetCentre", {.5f, .5f}, {.5f, .5f}, {0, 1}, {100, -100}, {300, 200}, {640, 1060, 300, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiRect, ChildIsPlacedInsideItsParentRect) {
    UiWorld w;
    GameObject& panel = w.Make("Panel", nullptr, {400, 400});
    auto* child = w.Make("Child", &panel).GetComponent<ui::RectTransform>();
    child->SetAnchors({0, 0}, {0, 0});
    child->pivot = {0, 0};
    ExpectRect(panel.GetComponent<ui::RectTransform>()->ScreenRect(), {340, 760, 400, 400});
    // The panel's bottom edge is at 760 + 400 = 1160, so a child 100 high standing on it starts at
    // 1060.
    ExpectRect(child->ScreenRect(), {340, 1060, 100, 100});

    child->SetStretch();
    ExpectRect(child->ScreenRect(), {340, 760, 400, 400});
    // Under stretched anchors sizeDelta is only a difference from the parent's 400 by 400. SetSize
    // takes the final size instead, and Size() must give it back.
    child->SetSize({100, 50});
    EXPECT_NEAR(child->Size().x, 100.f, 0.01f);
    EXPECT_NEAR(child->Size().y, 50.f, 0.01f);
}

TEST(UiRect, ScaleAppliesAboutThePivotToTheObjectAndItsChildren) {
    UiWorld w;
    GameObject& box = w.Make("Box", nullptr, {200, 100});
    auto* rt = box.GetComponent<ui::RectTransform>();
    rt->pivot = {0, 0};
    box.GetTransform().SetLocalScale(2.f);
    // Grows up and to the right from its bottom-left corner.
    ExpectRect(rt->ScreenRect(), {540, 760, 400, 200});

    GameObject& parent = w.Make("Parent", nullptr, {400, 400});
    parent.GetTransform().SetLocalScale(0.5f);
    // The parent's scale of 0.5 shrinks the child's offset as well as its size: the centre is at
    // 540 + 50 = 590, and 50 wide puts the left edge at 565.
    auto* child = w.Make("Child", &parent, {100, 100}, {100, 0}).GetComponent<ui::RectTransform>();
    ExpectRect(child->ScreenRect(), {565, 935, 50, 50});
}

TEST(UiRect, SetScreenPositionPutsThePivotThereUnderAScaledParent) {
    UiWorld w;
    GameObject& parent = w.Make("Parent", nullptr, {400, 400}, {50, 50});
    parent.GetTransform().SetLocalScale(glm::vec2{2.f, 0.5f});
    auto* child = w.Make("Child", &parent).GetComponent<ui::RectTransform>();
    // Getting there means undoing the parent's offset and its different scales in x and y. Reading
    // the position back shows that both directions of the conversion agree.
    child->SetScreenPosition({100, 1500});
    const glm::vec2 p = child->ScreenPosition();
    EXPECT_NEAR(p.x, 100.f, 0.01f);
    EXPECT_NEAR(p.y, 1500.f, 0.01f);
}

TEST(UiRect, RotationTurnsTheHitAreaAboutThePivot) {
    UiWorld w;
    GameObject& bar = w.Panel("Bar", nullptr, {400, 40});
    // The bar spans x 340 to 740 and y 940 to 980, so a point 150 to the side is on it and one 150
    // above is not. After a quarter turn the two swap.
    EXPECT_EQ(w.t->Ui().HitTest({540 + 150, 960}), &bar);
    EXPECT_EQ(w.t->Ui().HitTest({540, 960 - 150}), nullptr);
    bar.GetTransform().SetLocalRotation(90.f);
    EXPECT_EQ(w.t->Ui().HitTest({540 + 150, 960}), nullptr);
    EXPECT_EQ(w.t->Ui().HitTest({540, 960 - 150}), &bar);
    // The drawn quad turns clockwise on screen by minus the rotation.
    const eng::RenderList list = w.Render();
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_NEAR(list.items[0].quad.angle, -90.f, 0.01f);
    // The quad's rect stays as it was before the turn; the rotation travels in the angle alone.
    ExpectRect(list.items[0].quad.dst, {340, 940, 400, 40});
}

TEST(UiRect, NestedCanvasTakesItsRectFromItsParentAndSortsOnlyWhenAskedTo) {
    UiWorld w;
    GameObject& panel = w.Make("Panel", nullptr, {400, 400});
    GameObject& nested = w.Make("Nested", &panel);
    nested.GetComponent<ui::RectTransform>()->SetStretch();
    auto& nestedCanvas = nested.AddComponent<ui::Canvas>();
    nested.AddComponent<ui::Image>();
    ExpectRect(nested.GetComponent<ui::RectTransform>()->ScreenRect(), {340, 760, 400, 400});
    EXPECT_FALSE(nestedCanvas.IsRoot());

    // A second root canvas drawn later, covering everything.
    GameObject& top = ui::CreateCanvas(*w.scene, "Top", 5);
    GameObject& cover = ui::CreateUiObject(*w.scene, "Cover", &top);
    cover.GetComponent<ui::RectTransform>()->SetStretch();
    cover.AddComponent<ui::Image>();
    EXPECT_EQ(w.t->Ui().HitTest({540, 960}), &cover);

    // From here the nested canvas sorts by its own order, and 10 beats the cover's 5. Its area
    // does not grow: (100, 100) is outside its 340 to 740 span and still goes to the cover.
    nestedCanvas.overrideSorting = true;
    nestedCanvas.sortingOrder = 10;
    EXPECT_EQ(w.t->Ui().HitTest({540, 960}), &nested);
    EXPECT_EQ(w.t->Ui().HitTest({100, 100}), &cover);
    // Drawn last too, still in its parent's rect.
    const eng::RenderList list = w.Render();
    ASSERT_FALSE(list.items.empty());
    ExpectRect(list.items.back().quad.dst, {340, 760, 400, 400});
}

TEST(UiRect, CanvasesDrawInSortingOrderThenLoadOrder) {
    UiWorld w;
    auto tinted = [&](const char* name, int order, float red) {
        GameObject& c = ui::CreateCanvas(*w.scene, name, order);
        GameObject& img = ui::CreateUiObject(*w.scene, std::string(name) + "Image", &c);
        img.AddComponent<ui::Image>().color = {red, 0, 0, 1};
    };
    // The red value marks each canvas in the render list. Orders 3, -1, 3, 0 sort to B, D, A, C,
    // with A before C because it was made first.
    tinted("A", 3, 0.3f);
    tinted("B", -1, 0.1f);
    tinted("C", 3, 0.4f);
    tinted("D", 0, 0.2f);
    const eng::RenderList list = w.Render();
    ASSERT_EQ(list.items.size(), 4u);
    const float want[] = {0.1f, 0.2f, 0.3f, 0.4f};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(list.items[i].quad.tint.r, want[i]) << i;
}

}  // namespace

TEST(UiRect, KeptRectsFollowEveryChangeAboveThem) {
    UiWorld w;
    GameObject& left = w.Make("Left", nullptr, {200, 200}, {-300, 0});
    GameObject& right = w.Make("Right", nullptr, {400, 400}, {300, 0});
    GameObject& middle = w.Make("Middle", &left, {100, 100});
    GameObject& leaf = w.Panel("Leaf", &middle, {20, 20}, {10, 0});
    auto* leafRect = leaf.GetComponent<ui::RectTransform>();
    auto* leftRect = left.GetComponent<ui::RectTransform>();
    auto* rightRect = right.GetComponent<ui::RectTransform>();
    // Left's centre is at 540 - 300 = 240 and the leaf's 10 further right at 250, so a leaf 20
    // wide starts at 240. Reading it here also gives a kept rect something to go stale.
    ExpectRect(leafRect->ScreenRect(), {240, 950, 20, 20});

    // The steps build on each other: each expected rect holds after that change and those before
    // it, so their order matters.
    struct Step {
        const char* what;
        std::function<void()> change;
        RectF leaf;
    };
    // In the scaling step the leaf's offset of 10 doubles too, so its centre is at 340 + 20 = 360
    // and its left edge at 340. In the last step the right edge of the 800 wide parent is at 840 +
    // 400 = 1240, which is past the screen, yet the rect and the hit test must still agree there.
    const Step steps[] = {
        {"a field of the grandparent written directly",
         [&] { leftRect->anchoredPosition.x = -200; },
         {340, 950, 20, 20}},
        {"the grandparent scaled through its transform",
         [&] { left.GetTransform().SetLocalScale(2.f); },
         {340, 940, 40, 40}},
        {"the middle object moved under the other parent",
         [&] { middle.SetParent(&right); },
         {840, 950, 20, 20}},
        {"an object without a rect put between",
         [&] { middle.SetParent(&w.scene->CreateObject("Plain", &right)); },
         {840, 950, 20, 20}},
        {"the new parent moved", [&] { rightRect->anchoredPosition.y = 100; }, {840, 850, 20, 20}},
        {"the middle object stretched over it, the leaf at its right edge",
         [&] {
             middle.GetComponent<ui::RectTransform>()->SetStretch();
             rightRect->sizeDelta = {800, 400};
             leafRect->SetAnchors({1, .5f}, {1, .5f});
         },
         {1240, 850, 20, 20}},
    };
    for (const Step& s : steps) {
        s.change();
        ExpectRect(leafRect->ScreenRect(), s.leaf);
        // The UI's own walk, which works the rects out afresh, agrees.
        EXPECT_EQ(w.t->Ui().HitTest({s.leaf.x + 1, s.leaf.y + 1}), &leaf) << s.what;
        // One pixel to the left of the leaf. Together with the hit just inside the corner, this
        // pins the left edge to within a pixel.
        EXPECT_EQ(w.t->Ui().HitTest({s.leaf.x - 1, s.leaf.y + 1}), nullptr) << s.what;
    }
}

TEST(UiRect, AParentCanvasAddedOrGoneChangesWhereANestedRectSits) {
    UiWorld w;
    GameObject& holder = w.Make("Holder", nullptr, {200, 200}, {300, 0});
    GameObject& inner = w.Make("Inner", &holder, {50, 50});
    auto* rt = inner.GetComponent<ui::RectTransform>();
    // The holder's centre is at 540 + 300 = 840, and half of 50 off that gives 815. Adding a
    // canvas of its own must leave this unchanged.
    ExpectRect(rt->ScreenRect(), {815, 935, 50, 50});
    auto& own = inner.AddComponent<ui::Canvas>();
    EXPECT_FALSE(rt->IsCanvasRoot()) << "a canvas under another is not a root";
    ExpectRect(rt->ScreenRect(), {815, 935, 50, 50});
    // Out from under the canvas, its own canvas is a root and covers the screen.
    inner.SetParent(nullptr);
    EXPECT_TRUE(rt->IsCanvasRoot());
    ExpectRect(rt->ScreenRect(), {0, 0, 1080, 1920});
    w.scene->Destroy(own);
    // The canvas component is gone once this frame has run. With neither a canvas nor a parent,
    // the rect goes back to its own 50 by 50 size, centred on the screen: 540 - 25 = 515.
    w.t.Frames(1);
    EXPECT_FALSE(rt->IsCanvasRoot());
    ExpectRect(rt->ScreenRect(), {515, 935, 50, 50});
}
