/*
 * Checks sliders, toggles, layout groups, images and text by the values, rectangles and draw quads
 * they produce. The widgets sit around the screen centre at (540, 960), so expected positions
 * follow from sizes: a 400 wide object starts at x 340. Input tests push pointer events and run
 * frames, layout tests call Layout() and compare screen rectangles, and drawing tests render and
 * look at what Quads() keeps of the render list. Tables of cases feed the tests for clamping,
 * linear fills and wrapping.
 */
#include "UiTestUtil.h"

#include "engine/gfx/Textures.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <string>
#include <vector>

using namespace ui_test;

namespace {

// Copies the drawn quads in draw order and leaves out the items that only switch clipping, so that
// counts and indices in the tests refer to drawing alone.
std::vector<eng::DrawQuad> Quads(const eng::RenderList& list) {
    std::vector<eng::DrawQuad> out;
    for (const auto& item : list.items)
        if (!item.setClip) out.push_back(item.quad);
    return out;
}

// --- Slider ---------------------------------------------------------------------------------------

struct SliderWorld : UiWorld {
    ui::Slider* slider = nullptr;
    ui::RectTransform* fill = nullptr;
    ui::RectTransform* handle = nullptr;
    SliderWorld() {
        GameObject& s = Panel("Slider", nullptr, {500, 40});  // screen x 290..790
        // Fill and handle sit in areas stretched over the whole slider, so a fraction of the value
        // range is the same fraction of the 500 px width: 0.75 is x 665 for both.
        GameObject& fillArea = Make("FillArea", &s);
        fillArea.GetComponent<ui::RectTransform>()->SetStretch();
        fill = Panel("Fill", &fillArea).GetComponent<ui::RectTransform>();
        fill->SetStretch();
        GameObject& handleArea = Make("HandleArea", &s);
        handleArea.GetComponent<ui::RectTransform>()->SetStretch();
        handle = Panel("Handle", &handleArea, {40, 40}).GetComponent<ui::RectTransform>();
        slider = &s.AddComponent<ui::Slider>();
        slider->maxValue = 10.f;
        slider->fillRect = fill;
        slider->handleRect = handle;
    }
};

// One value given to a slider with the range min..max, and what must be read back. With `whole`
// set it also goes to the nearest whole number: 3.4 becomes 3 and 3.6 becomes 4.
struct ClampCase {
    float min, max;
    bool whole;
    float in, out;
};

class SliderClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(SliderClamp, ValuesStayInRange) {
    const ClampCase& c = GetParam();
    SliderWorld w;
    w.slider->minValue = c.min;
    w.slider->maxValue = c.max;
    w.slider->wholeNumbers = c.whole;
    // SetValue corrects the value at once, so no frame is needed before reading it.
    w.slider->SetValue(c.in);
    EXPECT_FLOAT_EQ(w.slider->Value(), c.out);
    // Direct writes are clamped by the next frame.
    w.slider->value = c.in;
    w.t.Frames(1);
    EXPECT_FLOAT_EQ(w.slider->value, c.out);
}

INSTANTIATE_TEST_SUITE_P(Ui, SliderClamp,
                         ::testing::Values(ClampCase{0, 10, false, -5, 0}, ClampCase{0, 10, false, 15, 10},
                                           ClampCase{0, 10, false, 3.25f, 3.25f},
                                           ClampCase{0, 10, true, 3.4f, 3}, ClampCase{-1, 1, false, -2, -1},
                                           ClampCase{2, 4, true, 3.6f, 4}));

TEST(UiSlider, PressingAndDraggingSetTheValueAndMoveFillAndHandle) {
    SliderWorld w;
    std::vector<float> heard;
    w.slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
    // 290 is the slider's left end, so this press lies at 75% of its width and sets 7.5 without
    // any move.
    w.Down({290 + 0.75f * 500, 960});
    EXPECT_NEAR(w.slider->Value(), 7.5f, 1e-3f);
    EXPECT_NEAR(w.fill->anchorMax.x, 0.75f, 1e-4f);
    EXPECT_NEAR(w.handle->ScreenRect().Center().x, 290 + 0.75f * 500, 0.01f);
    // The finger is now right of the slider's end (790) and below its bottom edge (980), yet the
    // pressed slider goes on following it and stops at the maximum. Releasing at the same point
    // changes nothing, so just two values are heard.
    w.Move({1000, 1000});
    w.Up({1000, 1000});
    EXPECT_FLOAT_EQ(w.slider->Value(), 10.f);
    EXPECT_EQ(heard, (std::vector<float>{7.5f, 10.f}));
    // The same value again is not news.
    w.slider->SetValue(10.f);
    EXPECT_EQ(heard.size(), 2u);
    w.slider->interactable = false;
    // A press at the left end would set 0 if the slider still reacted.
    w.Down({290, 960});
    EXPECT_FLOAT_EQ(w.slider->Value(), 10.f);
}

TEST(UiToggle, ATapFlipsItAndTheCheckmarkFollows) {
    UiWorld w;
    GameObject& t = w.Panel("Toggle");
    GameObject& mark = w.Panel("Check", &t, {50, 50});
    auto& toggle = t.AddComponent<ui::Toggle>();
    toggle.checkmark = &mark;
    // The toggle starts off; one frame lets it bring the checkmark in line with that.
    w.t.Frames(1);
    EXPECT_FALSE(mark.ActiveSelf());
    std::vector<bool> heard;
    toggle.onValueChanged.Add([&](bool on) { heard.push_back(on); });
    w.Tap({540, 960});
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(mark.ActiveSelf());
    // The checkmark now covers the tapped point and takes hits itself, being a Panel, so the tap
    // has to find its way to the parent that holds the toggle.
    w.Tap({540, 960});
    EXPECT_FALSE(mark.ActiveSelf());
    // Updates the checkmark but tells no listener: `heard` keeps its two entries.
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark.ActiveSelf());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// --- Layout groups ---------------------------------------------------------------------------------

std::vector<GameObject*> Children(UiWorld& w, GameObject& parent, const std::vector<glm::vec2>& sizes) {
    std::vector<GameObject*> out;
    // The groups place the children in the order in which they are made here.
    for (size_t i = 0; i < sizes.size(); ++i)
        out.push_back(&w.Panel("C" + std::to_string(i), &parent, sizes[i]));
    return out;
}

TEST(UiLayout, AVerticalGroupStacksActiveChildrenInsideItsPadding) {
    UiWorld w;
    GameObject& panel = w.Make("List", nullptr, {400, 1000});  // screen x 340..740, y 460..1460
    auto& group = panel.AddComponent<ui::VerticalLayoutGroup>();
    // Left, right, top, bottom: the first child starts at x 340 + 10 and y 460 + 30.
    group.padding = {10, 20, 30, 40};
    group.spacing = 5;
    auto kids = Children(w, panel, {{100, 50}, {200, 80}, {100, 100}, {50, 50}});
    // An inactive child takes neither height nor spacing: the second child ends at 545 + 80 = 625,
    // and the fourth follows one gap later at 630.
    kids[2]->SetActive(false);
    w.t->Ui().Layout();
    ExpectRect(kids[0]->GetComponent<ui::RectTransform>()->ScreenRect(), {350, 490, 100, 50});
    ExpectRect(kids[1]->GetComponent<ui::RectTransform>()->ScreenRect(), {350, 545, 200, 80});
    ExpectRect(kids[3]->GetComponent<ui::RectTransform>()->ScreenRect(), {350, 630, 50, 50});

    // Centring uses the width inside the padding, 400 - 10 - 20 = 370 from x 350 on, so the 100
    // wide child starts at 350 + 135 = 485 and the 200 wide one at 350 + 85 = 435.
    group.childAlignment = ui::ChildAlignment::UpperCenter;
    kids[3]->AddComponent<ui::LayoutElement>().ignoreLayout = true;
    w.t->Ui().Layout();
    ExpectRect(kids[0]->GetComponent<ui::RectTransform>()->ScreenRect(), {485, 490, 100, 50});
    ExpectRect(kids[1]->GetComponent<ui::RectTransform>()->ScreenRect(), {435, 545, 200, 80});
}

TEST(UiLayout, AHorizontalGroupCanShareItsWidthOut) {
    UiWorld w;
    GameObject& row = w.Make("Row", nullptr, {400, 100});  // screen x 340..740, y 910..1010
    auto& group = row.AddComponent<ui::HorizontalLayoutGroup>();
    group.spacing = 10;
    group.childControlWidth = true;
    group.childForceExpandWidth = true;
    group.childAlignment = ui::ChildAlignment::MiddleLeft;
    auto kids = Children(w, row, {{50, 50}, {80, 50}, {10, 50}});
    w.t->Ui().Layout();
    // Two gaps of 10 leave 380 for three children, about 126.67 each whatever their own widths.
    // Heights are not controlled: the 50 high children stay so and are centred in the 100 high
    // row, at y 935.
    const float share = 380.f / 3.f;
    for (size_t i = 0; i < 3; ++i)
        ExpectRect(kids[i]->GetComponent<ui::RectTransform>()->ScreenRect(),
                   {340 + i * (share + 10), 935, share, 50});
}

TEST(UiLayout, AGridFillsRowsOfItsColumnCount) {
    UiWorld w;
    GameObject& grid = w.Make("Grid", nullptr, {400, 400});  // screen x 340..740, y 760..1160
    auto& g = grid.AddComponent<ui::GridLayoutGroup>();
    g.cellSize = {100, 100};
    g.spacing = {10, 10};
    g.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 3;
    // The 1x1 sizes must not show in the result, as the grid gives its children the cell size.
    auto kids = Children(w, grid, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    w.t->Ui().Layout();
    // One step is a cell plus its spacing, 110. Child 4 lands in column 1 of row 1, at (450, 870).
    for (size_t i = 0; i < kids.size(); ++i)
        ExpectRect(kids[i]->GetComponent<ui::RectTransform>()->ScreenRect(),
                   {340.f + (i % 3) * 110.f, 760.f + (i / 3) * 110.f, 100, 100});
    g.constraint = ui::GridLayoutGroup::Constraint::Flexible;  // 400 wide: still 3 columns of 110
    // Three columns take 3 * 100 + 2 * 10 = 320 and a fourth would need 430. In a width of 200 not
    // even two fit (210), so five children make five rows.
    EXPECT_EQ(g.GridShape(5, 400), glm::ivec2(3, 2));
    EXPECT_EQ(g.GridShape(5, 200), glm::ivec2(1, 5));
}

TEST(UiLayout, AGroupThatFitsItsContentGrowsWithItsChildren) {
    UiWorld w;
    GameObject& list = w.Make("List", nullptr, {400, 10});
    auto& group = list.AddComponent<ui::VerticalLayoutGroup>();
    group.fitToContent = true;
    group.spacing = 10;
    group.padding.top = 5;
    group.padding.bottom = 5;
    Children(w, list, {{100, 50}, {100, 50}, {100, 50}});
    w.t->Ui().Layout();
    // Three children of 50, two gaps of 10 and 5 + 5 of padding make 180 in place of the original
    // 10. The fourth child adds its 50 and one more gap.
    EXPECT_NEAR(list.GetComponent<ui::RectTransform>()->Size().y, 180.f, 0.01f);
    w.Panel("C3", &list, {100, 50});
    w.t->Ui().Layout();
    EXPECT_NEAR(list.GetComponent<ui::RectTransform>()->Size().y, 240.f, 0.01f);
}

// --- Images ----------------------------------------------------------------------------------------

struct FillCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    ui::Image::FillMethod method;
    // The side the fill grows from: 0 is left or bottom, 1 is right or top.
    int origin;
    float amount;
    // `dst` is in screen pixels, `src` in pixels of the texture; y runs downwards in both.
    RectF dst, src;
};

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, CropsSourceAndDestinationAlike) {
    const FillCase& c = GetParam();
    UiWorld w;
    auto& image = w.Make("Bar", nullptr, {400, 200}).AddComponent<ui::Image>();  // screen 340,860 400x200
    // The texture is half as large as the rect each way, so mixing up screen and texture units
    // would show.
    image.sprite = w.t->GetTextures().SpriteOf(w.t->GetTextures().Put("bar", eng::Image(200, 100)));
    image.type = ui::Image::ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    const auto quads = Quads(w.Render());
    ASSERT_EQ(quads.size(), 1u);
    ExpectRect(quads[0].dst, c.dst);
    ExpectRect(quads[0].src, c.src);
    // A linear fill only crops: the quad still uses the sprite's own texture.
    EXPECT_EQ(quads[0].texture, image.sprite.texture.get());
}

using Fill = ui::Image::FillMethod;
// A quarter is 100 wide or 50 high on screen, and 50 wide or 25 high in the texture. Fills from
// the right or the bottom skip the first three quarters: x 340 + 300 = 640 with source x 150, y
// 860 + 150 = 1010 with source y 75.
INSTANTIATE_TEST_SUITE_P(
    Ui, ImageFill,
    ::testing::Values(FillCase{"FromLeft", Fill::Horizontal, 0, .25f, {340, 860, 100, 200}, {0, 0, 50, 100}},
                      FillCase{
                          "FromRight", Fill::Horizontal, 1, .25f, {640, 860, 100, 200}, {150, 0, 50, 100}},
                      FillCase{"FromBottom", Fill::Vertical, 0, .25f, {340, 1010, 400, 50}, {0, 75, 200, 25}},
                      FillCase{"FromTop", Fill::Vertical, 1, .25f, {340, 860, 400, 50}, {0, 0, 200, 25}},
                      FillCase{"Full", Fill::Horizontal, 0, 1.f, {340, 860, 400, 200}, {0, 0, 200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiImage, RadialFillDrawsAMaskedCopyAndNothingWhenEmpty) {
    UiWorld w;
    auto& image = w.Make("Timer", nullptr, {200, 200}).AddComponent<ui::Image>();
    image.sprite = w.t->GetTextures().SpriteOf(w.t->GetTextures().Put("disc", eng::Image(64, 64)));
    image.type = ui::Image::ImageType::Filled;
    image.fillMethod = Fill::Radial360;
    image.fillAmount = 0.5f;
    auto quads = Quads(w.Render());
    ASSERT_EQ(quads.size(), 1u);
    ASSERT_NE(quads[0].texture, nullptr);
    // Cropping a rectangle can't cut out a sector, so the quad carries another texture, as wide as
    // the sprite's, and covers the whole rect.
    EXPECT_NE(quads[0].texture, image.sprite.texture.get());
    EXPECT_EQ(quads[0].texture->Width(), 64);
    ExpectRect(quads[0].dst, {440, 860, 200, 200});
    // Zero must give no quad at all, not one with nothing visible in it.
    image.fillAmount = 0.f;
    EXPECT_TRUE(Quads(w.Render()).empty());
}

TEST(UiImage, SlicedImagesKeepTheirCornersAndShrinkThemInSmallRects) {
    UiWorld w;
    auto& image = w.Make("Panel", nullptr, {300, 100}).AddComponent<ui::Image>();  // screen 390,910
    image.sprite = w.t->GetTextures().SpriteOf(w.t->GetTextures().Put("nine", eng::Image(60, 60)));
    // With 20 on all four sides the 60x60 texture falls into nine parts of 20x20.
    for (float& b : image.sprite.border) b = 20;
    image.type = ui::Image::ImageType::Sliced;
    auto quads = Quads(w.Render());
    ASSERT_EQ(quads.size(), 9u);
    // Quad 0 is the top left corner, 4 the centre and 8 the bottom right corner. Corners keep
    // their 20x20 and the centre takes the rest, 300 - 40 by 100 - 40.
    ExpectRect(quads[0].dst, {390, 910, 20, 20});
    ExpectRect(quads[0].src, {0, 0, 20, 20});
    ExpectRect(quads[4].dst, {410, 930, 260, 60});
    ExpectRect(quads[4].src, {20, 20, 20, 20});
    ExpectRect(quads[8].dst, {670, 990, 20, 20});
    ExpectRect(quads[8].src, {40, 40, 20, 20});

    // Two borders of 20 don't fit into 30, so they shrink by 30 / 40 to 15 each.
    image.GetGameObject().GetComponent<ui::RectTransform>()->sizeDelta = {30, 30};
    quads = Quads(w.Render());
    ExpectRect(quads.front().dst, {525, 945, 15, 15});
}

TEST(UiImage, CanvasGroupAlphaMultipliesDownTheTree) {
    UiWorld w;
    GameObject& outer = w.Make("Outer");
    outer.AddComponent<ui::CanvasGroup>().alpha = 0.5f;
    GameObject& inner = w.Make("Inner", &outer);
    inner.AddComponent<ui::CanvasGroup>().alpha = 0.4f;
    // The image's own alpha counts too: 0.5 * 0.4 * 0.5 = 0.1.
    w.Panel("Image", &inner).GetComponent<ui::Image>()->SetAlpha(0.5f);
    auto quads = Quads(w.Render());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].tint.a, 0.1f, 1e-5f);
    // Drops the outer group's factor but keeps the inner one: 0.4 * 0.5 = 0.2.
    inner.GetComponent<ui::CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_NEAR(Quads(w.Render())[0].tint.a, 0.2f, 1e-5f);
}

// --- Text ------------------------------------------------------------------------------------------

struct WrapCase {
    // Used as the test's name, under the same limits as in FillCase.
    const char* name;
    std::string text;
    bool wrap;
    std::vector<std::string> lines;
};

class TextWrap : public ::testing::TestWithParam<WrapCase> {};

// Without a font service a line is drawn (and measured) half the font size per byte: 10 px here.
TEST_P(TextWrap, WrapsAtSpacesToTheRectWidth) {
    const WrapCase& c = GetParam();
    UiWorld w;
    // At 10 px per byte the 100 px wide rect holds ten bytes a line.
    auto& text = w.Make("Label", nullptr, {100, 400}).AddComponent<ui::Text>(c.text, 20);
    text.wrap = c.wrap;
    text.alignment = ui::Text::TextAlign::Left;
    EXPECT_EQ(text.Lines(), c.lines);
    size_t drawn = 0;
    // An empty line counts in Lines() but draws no quad.
    for (const auto& line : c.lines) drawn += line.empty() ? 0 : 1;
    const auto quads = Quads(w.Render());
    ASSERT_EQ(quads.size(), drawn);
    // Lines start at the rect's left edge, 540 - 50, even when they are too long for it.
    for (const auto& q : quads) EXPECT_NEAR(q.dst.x, 490.f, 0.01f);
}

// "aaaa bbbb" takes 90 px and fits, while a third word would make it 140. A word wider than the
// rect stays whole and runs over its edge. Wrapping drops spaces at both ends and shrinks runs of
// them to one. Empty text still gives one line, an empty one.
INSTANTIATE_TEST_SUITE_P(
    Ui, TextWrap,
    ::testing::Values(WrapCase{"Fits", "short", true, {"short"}},
                      WrapCase{"TwoLines", "aaaa bbbb cccc", true, {"aaaa bbbb", "cccc"}},
                      WrapCase{"Newlines", "one\ntwo three four", true, {"one", "two three", "four"}},
                      WrapCase{"LongWord", "averyveryverylongword x", true, {"averyveryverylongword", "x"}},
                      WrapCase{"NoWrap", "aaaa bbbb cccc", false, {"aaaa bbbb cccc"}},
                      WrapCase{"Spaces", "  aaaa   bbbb  ", true, {"aaaa bbbb"}},
                      WrapCase{"Empty", "", true, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiText, LinesAreStackedAndAlignedWithShadowAndOutlineUnderneath) {
    UiWorld w;
    auto& text = w.Make("Label", nullptr, {400, 200}).AddComponent<ui::Text>("ab cd", 20);  // 340,860
    text.wrap = false;
    text.alignment = ui::Text::TextAlign::Right;
    text.verticalAlign = ui::Text::VerticalAlign::Top;
    text.color = eng::Color::Hex(0x336699);
    auto quads = Quads(w.Render());
    ASSERT_EQ(quads.size(), 1u);
    // 50 px wide, right-aligned; the 20 px high texture is centred in a 24 px line at the top.
    ExpectRect(quads[0].dst, {690, 862, 50, 20});
    EXPECT_EQ(quads[0].tint, text.color);

    text.shadow = true;
    text.outline = eng::Color::Black();
    quads = Quads(w.Render());
    // Shadow and outline add nine quads, and the text itself comes last, so it is painted on top
    // with its place and colour unchanged.
    ASSERT_EQ(quads.size(), 10u);
    ExpectRect(quads.back().dst, {690, 862, 50, 20});
    EXPECT_EQ(quads.back().tint, text.color);
}

}  // namespace
