/*
 * Feeds touches and wheel turns to a TouchCamera and checks where the camera ends up and which
 * events fire. Input is queued with Push and handled when a frame runs, so a gesture is a series
 * of pushes with frames between them; World's Down, Move, Up and Drag bundle the two. Panning and
 * zooming share one rule: the world point under the finger, the pinch centre or the cursor stays
 * there, unless a boundary or switch prevents it. Many tests turn inertia off, so that the camera
 * rests where the finger left it.
 */
#include "WorldTestUtil.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/BoxCollider2D.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;
using world_test::World;

namespace {

// The tolerance is absolute and applies per axis, so it is in the unit of the arguments, world
// units for positions and pixels for taps.
void ExpectNear(glm::vec2 a, glm::vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// Two fingers from centre +- half to centre +- half2 (horizontal), over `steps` frames.
void Pinch(World& w, glm::vec2 centre, float half, float half2, int steps = 8) {
    w.Down(1, centre - glm::vec2{half, 0});
    w.Down(2, centre + glm::vec2{half, 0});
    for (int i = 1; i <= steps; ++i) {
        const float h = half + (half2 - half) * static_cast<float>(i) / steps;
        // Both moves go in before one frame runs. With a frame between them the fingers' centre
        // would shift for a moment, and the gesture would pan as well as zoom.
        w.Push(PointerEvent::Type::Move, 1, centre - glm::vec2{h, 0});
        w.Push(PointerEvent::Type::Move, 2, centre + glm::vec2{h, 0});
        w.Frames();
    }
    // The last step ended at half2, so lifting there adds no movement. The finger still down for
    // one more frame stays put and doesn't pan.
    w.Up(1, centre - glm::vec2{half2, 0});
    w.Up(2, centre + glm::vec2{half2, 0});
}

}  // namespace

TEST(WorldTouchCamera, PanMovesTheCameraByTheFingersWorldDelta) {
    World w({1.f, 2.f});
    TouchCamera& tc = w.AddTouchCamera();
    tc.inertia = false;
    const glm::vec2 from{540, 960}, to{340, 660};
    const glm::vec2 grabbed = w.camera->ScreenToWorld(from);
    // Worked out before the drag, because ScreenToWorld changes as the camera moves. The finger
    // goes 200 px left and 300 px up, so the camera goes 200 / 192 right and 300 / 192 down, from
    // (1, 2) to about (2.04, 0.44).
    const glm::vec2 expected = w.CameraPosition() + grabbed - w.camera->ScreenToWorld(to);
    w.Drag(from, to);
    ExpectNear(w.CameraPosition(), expected);
    ExpectNear(w.camera->ScreenToWorld(to), grabbed);  // the world followed the finger
    EXPECT_FALSE(tc.IsMoving());

    tc.panEnabled = false;
    const glm::vec2 before = w.CameraPosition();
    w.Drag(from, to);
    ExpectNear(w.CameraPosition(), before);
}

TEST(WorldTouchCamera, PinchZoomsAboutTheFingersCentreWithinLimits) {
    struct Case {
        float half, half2, size;
    };
    // Spreading the fingers zooms in (smaller orthographic size).
    const Case cases[] = {{100, 200, 2.5f}, {200, 100, 10.f}, {300, 10, 20.f}, {50, 500, 1.f}};
    for (const Case& c : cases) {
        World w({0.f, 0.f}, 5.f);
        TouchCamera& tc = w.AddTouchCamera();
        tc.inertia = false;
        tc.minZoom = 1.f;
        tc.maxZoom = 20.f;
        // Away from the middle of the screen, so zooming about the view's centre instead would
        // move the world point under the fingers and fail, also in the cases that hit a limit.
        const glm::vec2 centre{300, 700};
        const glm::vec2 under = w.camera->ScreenToWorld(centre);
        Pinch(w, centre, c.half, c.half2);
        EXPECT_NEAR(w.camera->orthographicSize, c.size, 1e-3f) << c.half << " -> " << c.half2;
        ExpectNear(w.camera->ScreenToWorld(centre), under);
    }
}

TEST(WorldTouchCamera, PinchIsNeverATapAndTheLastFingerPans) {
    World w;
    TouchCamera& tc = w.AddTouchCamera();
    tc.inertia = false;
    int taps = 0;
    tc.onTap.Add([&](glm::vec2) { ++taps; });
    w.Down(1, {500, 900});
    w.Down(2, {600, 900});
    EXPECT_TRUE(tc.IsPinching());
    w.Up(2, {600, 900});
    const glm::vec2 before = w.CameraPosition();
    // Measured after the second finger lifts: from here on the remaining finger must hold the
    // point under it, without a jump from the pinch centre at x = 550.
    const glm::vec2 grabbed = w.camera->ScreenToWorld({500, 900});
    w.Move(1, {500, 1000});
    ExpectNear(w.camera->ScreenToWorld({500, 1000}), grabbed);
    EXPECT_NE(w.CameraPosition().y, before.y);
    // This finger was down for the whole pinch, and its release must not count as a tap either.
    w.Up(1, {500, 1000});
    EXPECT_EQ(taps, 0);
}

TEST(WorldTouchCamera, WheelZoomsAboutTheCursorWithinLimits) {
    World w({0.f, 0.f}, 5.f);
    TouchCamera& tc = w.AddTouchCamera();
    tc.minZoom = 2.f;
    tc.maxZoom = 8.f;
    const glm::vec2 cursor{900, 200};
    const glm::vec2 under = w.camera->ScreenToWorld(cursor);
    struct Step {
        float delta, size;
    };
    // Sizes carry over from step to step: 5 goes to 4.5 and back to 5, then large turns run into
    // the limits 2 and 8. A positive delta zooms in.
    const Step steps[] = {{1.f, 4.5f}, {-1.f, 5.f}, {30.f, 2.f}, {-60.f, 8.f}};
    for (const Step& s : steps) {
        w.engine->GetInput().Push(WheelEvent{cursor, s.delta});
        w.Frames();
        EXPECT_NEAR(w.camera->orthographicSize, s.size, 1e-3f) << s.delta;
        ExpectNear(w.camera->ScreenToWorld(cursor), under);
    }
}

TEST(WorldTouchCamera, WheelZoomSwitchedOffIgnoresTheWheelOnly) {
    World w({0.f, 0.f}, 5.f);
    TouchCamera& tc = w.AddTouchCamera();
    tc.minZoom = 2.f;
    tc.maxZoom = 8.f;
    tc.wheelZoom = false;
    w.engine->GetInput().Push(WheelEvent{{540, 960}, 1.f});
    w.Frames();
    EXPECT_FLOAT_EQ(w.camera->orthographicSize, 5.f);
    // A pinch still zooms.
    Pinch(w, {540, 960}, 200.f, 400.f);
    // Doubling the finger distance would bring size 5 to 2.5, well inside the limits, so the wheel
    // turn below has room to zoom out again.
    EXPECT_LT(w.camera->orthographicSize, 5.f);
    const float pinched = w.camera->orthographicSize;
    tc.wheelZoom = true;
    w.engine->GetInput().Push(WheelEvent{{540, 960}, -1.f});
    w.Frames();
    EXPECT_GT(w.camera->orthographicSize, pinched);
}

TEST(WorldTouchCamera, ViewStaysInsideTheBoundary) {
    World w({50.f, 0.f}, 5.f);
    TouchCamera& tc = w.AddTouchCamera();
    tc.inertia = false;
    tc.maxZoom = 20.f;
    // Given as x, y, width and height, so the box runs from -10 to 10 on both axes.
    tc.boundary = {-10.f, -10.f, 20.f, 20.f};
    const float halfWidth = 5.f * 1080.f / 1920.f;
    w.Frames();  // Start clamps the view into the box
    // The camera starts at x = 50 and is brought back until the view's right edge, 2.8125 from its
    // centre, meets the box at 10.
    ExpectNear(w.CameraPosition(), {10.f - halfWidth, 0.f});

    // Dragging the world right and down takes the camera left and up, as far as the box allows.
    for (int i = 0; i < 4; ++i) w.Drag({100, 100}, {1000, 1800});
    ExpectNear(w.CameraPosition(), {-10.f + halfWidth, 5.f});

    // A view taller than the box is centred on that axis and still clamped on the other.
    w.engine->GetInput().Push(WheelEvent{{540, 960}, -50.f});
    w.Frames();
    EXPECT_NEAR(w.camera->orthographicSize, 20.f, 1e-3f);
    // At size 20 the view is 40 tall and 22.5 wide, larger than the box both ways, so both axes
    // are centred.
    ExpectNear(w.CameraPosition(), {0.f, 0.f});
    tc.ZoomAbout({540, 960}, 12.f);  // 24 tall: centred; 13.5 wide: x within +-3.25
    EXPECT_NEAR(w.CameraPosition().y, 0.f, 1e-3f);
    EXPECT_LE(std::fabs(w.CameraPosition().x), 10.f - 12.f * 1080.f / 1920.f + 1e-3f);
    const RectF view = w.camera->ViewRect();
    EXPECT_GE(view.x, -10.f - 1e-3f);
    EXPECT_LE(view.x + view.w, 10.f + 1e-3f);
}

TEST(WorldTouchCamera, ABottomInsetLetsTheBoxsBottomEdgeShowAboveWhatCoversTheScreen) {
    World w({0.f, 50.f}, 5.f);
    TouchCamera& tc = w.AddTouchCamera();
    tc.inertia = false;
    tc.boundary = {-10.f, -10.f, 20.f, 20.f};
    w.Frames();
    // Without an inset the view's bottom sits on the box's bottom.
    w.camera->GetTransform().SetPosition({0.f, -50.f});
    tc.ClampView();
    EXPECT_NEAR(w.camera->ViewRect().y, -10.f, 1e-3f);

    // 192 of 1920 screen px covered: the view may reach a tenth of its height (1 unit) lower, so the
    // box's bottom edge sits just above the cover; the top limit stays.
    tc.bottomInset = 192.f;
    w.camera->GetTransform().SetPosition({0.f, -50.f});
    tc.ClampView();
    EXPECT_NEAR(w.camera->ViewRect().y, -11.f, 1e-3f);
    w.camera->GetTransform().SetPosition({0.f, 50.f});
    tc.ClampView();
    EXPECT_NEAR(w.camera->ViewRect().y + w.camera->ViewRect().h, 10.f, 1e-3f);

    // A nonsense inset is held to half the screen.
    tc.bottomInset = 1e9f;
    w.camera->GetTransform().SetPosition({0.f, -50.f});
    tc.ClampView();
    // Half of a view 10 units tall is 5, so the bottom may go from -10 to -15 and no lower.
    EXPECT_NEAR(w.camera->ViewRect().y, -15.f, 1e-3f);
}

TEST(WorldTouchCamera, ShortStillPressIsATapAndPicks) {
    struct Case {
        float travel;  // px
        int frames;    // press to release, 1/60 s each
        bool tap;
    };
    // The cases bracket both limits: 23 px is still a tap and 30 px is not, and 29 frames is still
    // a tap while 31 is not. Either limit alone is enough to refuse, as 0 px over 31 frames and
    // 100 px over 5 frames show.
    const Case cases[] = {{0, 1, true},    {10, 5, true}, {23, 10, true}, {30, 5, false},
                          {100, 5, false}, {0, 29, true}, {0, 31, false}, {23, 40, false}};
    for (const Case& c : cases) {
        World w;
        TouchCamera& tc = w.AddTouchCamera();
        GameObject& target = w.scene->CreateObject("Target");
        target.AddComponent<BoxCollider2D>(glm::vec2{2.f, 2.f});
        std::vector<glm::vec2> taps;
        std::vector<GameObject*> picks;
        tc.onTap.Add([&](glm::vec2 p) { taps.push_back(p); });
        tc.onPick.Add([&](GameObject& o) { picks.push_back(&o); });

        const glm::vec2 at{540, 960}, end = at + glm::vec2{c.travel, 0};
        w.Push(PointerEvent::Type::Down, 0, at);
        w.Frames();
        w.Push(PointerEvent::Type::Move, 0, end);
        // The press has already used one frame, so running frames - 1 more makes the release come
        // c.frames frames after it.
        w.Frames(c.frames - 1);
        w.Push(PointerEvent::Type::Up, 0, end);
        w.Frames();
        ASSERT_EQ(taps.size(), c.tap ? 1u : 0u) << c.travel << " px, " << c.frames << " frames";
        if (!c.tap) continue;
        // The tap is reported in screen pixels at the place of release, not of the press. The
        // target reaches 192 px either side of the centre, so a tap moved by 23 px still picks it.
        ExpectNear(taps[0], end);
        EXPECT_EQ(picks, std::vector<GameObject*>{&target});
    }
}

TEST(WorldTouchCamera, TapOnEmptyWorldHasNoPick) {
    World w;
    TouchCamera& tc = w.AddTouchCamera();
    int taps = 0, picks = 0;
    tc.onTap.Add([&](glm::vec2) { ++taps; });
    tc.onPick.Add([&](GameObject&) { ++picks; });
    w.Tap({100, 100});
    // onTap reports the touch itself and fires without a collider under it; onPick needs one.
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(picks, 0);
}

TEST(WorldTouchCamera, DisabledIgnoresInputAndDropsTheGestureInHand) {
    World w;
    TouchCamera& tc = w.AddTouchCamera();
    tc.inertia = false;
    int taps = 0;
    tc.onTap.Add([&](glm::vec2) { ++taps; });

    tc.SetEnabled(false);
    w.Tap({540, 960});
    w.Drag({540, 960}, {100, 100});
    w.engine->GetInput().Push(WheelEvent{{540, 960}, 3.f});
    w.Frames();
    EXPECT_EQ(taps, 0);
    ExpectNear(w.CameraPosition(), {0.f, 0.f});
    EXPECT_FLOAT_EQ(w.camera->orthographicSize, 5.f);

    // Switched off in the middle of a drag: the rest of that touch does nothing.
    tc.SetEnabled(true);
    w.Down(0, {540, 960});
    w.Move(0, {540, 800});
    EXPECT_TRUE(tc.IsMoving());
    // The camera has already followed the finger for 160 px. That part of the drag stays, and just
    // the rest must be dropped.
    const glm::vec2 atSwitch = w.CameraPosition();
    tc.SetEnabled(false);
    EXPECT_FALSE(tc.IsMoving());
    w.Move(0, {540, 500});
    // Enabled again while the finger is still down: the touch must not be taken up halfway, so the
    // next move and the release do nothing until there is a new press.
    tc.SetEnabled(true);
    w.Move(0, {540, 400});
    w.Up(0, {540, 400});
    ExpectNear(w.CameraPosition(), atSwitch);
    EXPECT_EQ(taps, 0);
}

TEST(WorldTouchCamera, FlickGlidesThenStopsAndAHeldDragDoesNot) {
    World w;
    TouchCamera& tc = w.AddTouchCamera();
    w.Drag({540, 1400}, {540, 600}, 6);  // fast: 800 px in 0.1 s
    const float released = w.CameraPosition().y;
    EXPECT_TRUE(tc.IsMoving());
    w.Frames(10);
    EXPECT_LT(w.CameraPosition().y, released);  // still going the way of the drag (camera down)
    // Ten seconds at 60 frames each, ample time for the glide to die out.
    w.Frames(600);
    EXPECT_FALSE(tc.IsMoving());

    // A press stops the glide; a drag that rests before release does not fling.
    w.Drag({540, 1400}, {540, 600}, 6);
    w.Down(0, {540, 960});
    EXPECT_FALSE(tc.IsMoving());
    w.Up(0, {540, 960});
    w.Down(0, {540, 1400});
    // The same fast movement as the flick, written out because Drag would release at once. The 30
    // frames of rest that follow, half a second, have to bring the release speed down to nothing.
    for (int i = 1; i <= 6; ++i) w.Move(0, {540, 1400 - 800 * i / 6.f});
    w.Frames(30);
    w.Up(0, {540, 600});
    const glm::vec2 rest = w.CameraPosition();
    w.Frames(10);
    ExpectNear(w.CameraPosition(), rest);
    EXPECT_FALSE(tc.IsMoving());
}

TEST(WorldTouchCamera, UiTakesATouchBeforeTheWorld) {
    World w;
    TouchCamera& tc = w.AddTouchCamera();
    tc.inertia = false;
    GameObject& target = w.scene->CreateObject("Target");
    target.AddComponent<BoxCollider2D>(glm::vec2{20.f, 20.f});  // under the whole screen
    int taps = 0, picks = 0;
    tc.onTap.Add([&](glm::vec2) { ++taps; });
    tc.onPick.Add([&](GameObject&) { ++picks; });

    ui::CreateCanvas(*w.scene, "Canvas");
    GameObject& panel = ui::CreateUiObject(*w.scene, "Panel", w.scene->Find("Canvas"));
    ui::RectOf(panel).sizeDelta = {400.f, 400.f};  // centred on the screen
    panel.AddComponent<ui::Image>();

    w.Tap({540, 960});
    // The drag starts on the panel and moves away from its centre by 660 px; the camera must stay
    // still for the whole touch, since the UI took its press.
    w.Drag({540, 960}, {540, 300});
    EXPECT_EQ(taps, 0);
    ExpectNear(w.CameraPosition(), {0.f, 0.f});

    w.Tap({100, 100});
    EXPECT_EQ(taps, 1);
    // The count runs over the whole test, so a single pick here also shows that the tap on the
    // panel didn't reach the target behind it.
    EXPECT_EQ(picks, 1);
}
