/*
 * Steps a simulated UI clock and checks where tweened positions, scales, rotations and fades stand
 * at chosen moments. Each test builds a fresh rig, fills in a widget's public fields, then
 * advances time and compares against a hand-worked value. The fields have to be set before the
 * object is activated, or before the first frame when it is already active, because the tweens
 * begin then. Many samples fall in mid-run, where a wrong delay, duration or easing shows up.
 */
#include "EconomyUiRig.h"

#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "game/shell/widgets/AssignMultiplePosition.h"
#include "game/shell/widgets/AssignMultipleScaleOnStart.h"
#include "game/shell/widgets/DelayDisable.h"
#include "game/shell/widgets/ScaleTweenAnimation.h"
#include "game/shell/widgets/TweenAnimationSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rig::Near;
using rig::Rig;

// Three buttons sliding in from below, staggered.
struct Slides {
    Slides() {
        panel = &r.Dormant("Panel");
        for (int i = 0; i < 3; ++i)
            rects.push_back(&eng::ui::RectOf(r.Ui("Button" + std::to_string(i), panel)));
        slide = &panel->AddComponent<trove::AssignMultiplePosition>();
        for (auto* rect : rects) slide->ObjToPosition.emplace_back(rect);
        // The three lists run in parallel: entry i of the starts and ends belongs to object i.
        // Each object travels 1100 units, for instance from -1000 to 100, which the expected
        // positions below rely on.
        slide->PositionsStart = {{0, -1000}, {0, -1100}, {0, -1200}};
        slide->PositionsEnd = {{0, 100}, {0, 0}, {0, -100}};
        slide->speed = 0.5f;
        slide->initialDelay = 0.1f;
        slide->DelayFactor = 0.2f;
        slide->OnEnableBool = true;
    }
    Rig r;
    eng::GameObject* panel = nullptr;
    std::vector<eng::ui::RectTransform*> rects;
    trove::AssignMultiplePosition* slide = nullptr;
};

TEST(UiHelpersTweens, AssignMultiplePositionSlidesEachObjectInAfterItsOwnDelay) {
    Slides s;
    s.panel->SetActive(true);
    EXPECT_TRUE(Near(s.rects[2]->anchoredPosition, {0, -1200}));
    // Object i starts at 0.1 + 0.2 i and takes 0.5 s, linearly.
    s.r.Seconds(0.35f);
    // At 0.35 s object 0 has played 0.25 of its 0.5 s and stands at -450, object 1 has played 0.05
    // s and stands at -990, and object 2 still waits for 0.5 s.
    EXPECT_TRUE(Near(s.rects[0]->anchoredPosition, {0, -1000 + 1100 * 0.5f}, 0.05f));
    EXPECT_TRUE(Near(s.rects[1]->anchoredPosition, {0, -1100 + 1100 * 0.1f}, 0.05f));
    EXPECT_TRUE(Near(s.rects[2]->anchoredPosition, {0, -1200}));
    s.r.Seconds(0.75f);  // 1.1 s: the last one arrives
    EXPECT_TRUE(Near(s.rects[0]->anchoredPosition, {0, 100}));
    EXPECT_TRUE(Near(s.rects[2]->anchoredPosition, {0, -100}));
}

TEST(UiHelpersTweens, AssignMultiplePositionPausesWhenDisabledAndClosesBackToTheStarts) {
    Slides s;
    s.panel->SetActive(true);
    s.r.Seconds(0.35f);
    const glm::vec2 paused = s.rects[0]->anchoredPosition;
    s.slide->SetEnabled(false);
    s.r.Seconds(1.f);
    EXPECT_TRUE(Near(s.rects[0]->anchoredPosition, paused));

    // The component is still disabled when this is called, and the objects must travel home all
    // the same. Object 2 had not left its start yet, so object 0 is the one that shows the
    // movement.
    s.slide->CloseEverything();
    s.r.Seconds(1.1f);
    EXPECT_TRUE(Near(s.rects[0]->anchoredPosition, {0, -1000}));
    EXPECT_TRUE(Near(s.rects[2]->anchoredPosition, {0, -1200}));
}

TEST(UiHelpersTweens, AssignMultipleScaleOnStartPopsTheObjectsInOneAfterAnother) {
    Rig r;
    eng::GameObject& panel = r.Dormant("Panel");
    auto& pop = panel.AddComponent<trove::AssignMultipleScaleOnStart>();
    std::vector<eng::GameObject*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(&r.Ui("Item" + std::to_string(i), &panel));
        pop.ObjToScale.emplace_back(items.back());
    }
    pop.speed = 0.3f;
    pop.DelayFactor = 0.1f;
    pop.OnEnableBool = true;
    panel.SetActive(true);
    EXPECT_TRUE(Near(items[2]->GetTransform().LocalScale(), {0, 0}));
    // No initial delay is set, so item i begins at 0.1 i: after 0.15 s item 0 has played half of
    // its 0.3 s, item 1 a sixth, and item 2 starts only at 0.2 s.
    r.Seconds(0.15f);
    EXPECT_TRUE(Near(items[0]->GetTransform().LocalScale(), {0.5f, 0.5f}));
    EXPECT_TRUE(Near(items[1]->GetTransform().LocalScale(), {1.f / 6, 1.f / 6}));
    EXPECT_TRUE(Near(items[2]->GetTransform().LocalScale(), {0, 0}));
    r.Seconds(0.35f);
    for (auto* item : items) EXPECT_TRUE(Near(item->GetTransform().LocalScale(), {1, 1}));
    // Hidden mid-way, the pops freeze.
    pop.AssignScales();
    r.Seconds(0.1f);
    panel.SetActive(false);
    const glm::vec2 frozen = items[0]->GetTransform().LocalScale();
    r.Seconds(1.f);
    EXPECT_TRUE(Near(items[0]->GetTransform().LocalScale(), frozen));
}

TEST(UiHelpersTweens, TweenAnimationSystemLoopsEachTweenYoyoAndResumesWhereItWasPaused) {
    Rig r;
    eng::GameObject& o = r.Dormant("Arrow");
    auto& anim = o.AddComponent<trove::TweenAnimationSystem>();
    anim.enablePositionAnimation = true;
    anim.Movement = {0, 60};
    anim.positionSpeed = 0.5f;
    anim.enableRotationAnimation = true;
    anim.Rotation_ = 90.f;
    anim.rotationDelay = 0.5f;
    anim.enableScaleAnimation = true;
    anim.Scale = {2.f, 2.f};
    anim.scaleLoop = 1;
    o.SetActive(true);
    auto& rect = eng::ui::RectOf(o);

    r.Seconds(0.25f);
    EXPECT_TRUE(Near(rect.anchoredPosition, {0, 30}));
    EXPECT_FLOAT_EQ(o.GetTransform().LocalRotation(), 0.f);
    r.Seconds(0.25f);
    EXPECT_TRUE(Near(rect.anchoredPosition, {0, 60}));
    r.Seconds(0.5f);  // 1 s: the yoyo is back; the rotation is half way after its delay
    EXPECT_TRUE(Near(rect.anchoredPosition, {0, 0}));
    EXPECT_NEAR(o.GetTransform().LocalRotation(), 45.f, 0.01f);
    EXPECT_TRUE(Near(o.GetTransform().LocalScale(), {2, 2}));

    // Hidden time must not count. Had the 0.7 s been played, the next step would find the position
    // at 6 on its way back instead of 30, and the rotation at 49.5 degrees instead of 67.5.
    o.SetActive(false);
    r.Seconds(0.7f);
    o.SetActive(true);
    r.Seconds(0.25f);  // 1.25 s of play
    EXPECT_TRUE(Near(rect.anchoredPosition, {0, 30}));
    EXPECT_NEAR(o.GetTransform().LocalRotation(), 67.5f, 0.01f);
    // One run of the scale, then it stays.
    EXPECT_TRUE(Near(o.GetTransform().LocalScale(), {2, 2}));

    anim.StopAnimation();
    r.Seconds(0.5f);
    EXPECT_TRUE(Near(rect.anchoredPosition, {0, 30}));
    // Play continues the leg from 30, so 0.25 s more reaches 60; a restart from the beginning
    // would only be at 30 again.
    anim.PlayAnimation();
    r.Seconds(0.25f);
    EXPECT_TRUE(Near(rect.anchoredPosition, {0, 60}));
}

TEST(UiHelpersTweens, TweenAnimationSystemMovesAUiObjectToAScreenPointWhenNotLocal) {
    Rig r;
    eng::GameObject& o = r.Dormant("Badge");
    auto& anim = o.AddComponent<trove::TweenAnimationSystem>();
    anim.enablePositionAnimation = true;
    anim.localPosition = false;
    anim.Movement = {740.f, 760.f};  // SCREEN; the object starts at the centre (540, 960)
    anim.positionLoop = 1;
    o.SetActive(true);
    r.Seconds(0.5f);
    EXPECT_TRUE(Near(eng::ui::RectOf(o).ScreenPosition(), {640.f, 860.f}, 0.01f));
    r.Seconds(0.5f);
    EXPECT_TRUE(Near(eng::ui::RectOf(o).ScreenPosition(), {740.f, 760.f}, 0.01f));
}

TEST(UiHelpersTweens, ScaleTweenAnimationBreathesInOutQuadEverySecondForever) {
    Rig r;
    eng::GameObject& o = r.Ui("Glow");
    o.AddComponent<trove::ScaleTweenAnimation>().ToScale = {1.2f, 1.2f};
    // InOutQuad at a quarter of the time is 2 * 0.25 * 0.25 = 0.125, so this is a scale of 1.025,
    // an eighth of the way to 1.2.
    const float half = 1.f + 0.2f * eng::ApplyEase(eng::Ease::InOutQuad, 0.25f);
    r.Seconds(0.25f);  // it starts on the first frame
    EXPECT_TRUE(Near(o.GetTransform().LocalScale(), {half, half}));
    r.Seconds(0.75f);
    EXPECT_TRUE(Near(o.GetTransform().LocalScale(), {1.2f, 1.2f}));
    r.Seconds(1.f);
    EXPECT_TRUE(Near(o.GetTransform().LocalScale(), {1, 1}));
    // 12.25 s altogether: six full two-second breaths and then 0.25 s into the next one, hence the
    // first sample's value.
    r.Seconds(10.25f);
    EXPECT_TRUE(Near(o.GetTransform().LocalScale(), {half, half}));
}

TEST(UiHelpersTweens, DelayDisableShrinksAndFadesAfterItsDelayThenHidesAndIsReadyToShowAgain) {
    Rig r;
    eng::GameObject& toast = r.Dormant("Toast");
    auto& image = toast.AddComponent<eng::ui::Image>();
    auto& delay = toast.AddComponent<trove::DelayDisable>();
    delay.Delay = 1.f;
    toast.SetActive(true);
    r.Seconds(1.f);
    EXPECT_TRUE(toast.ActiveSelf());
    EXPECT_NEAR(image.Alpha(), 1.f, 1e-4f);
    EXPECT_TRUE(Near(toast.GetTransform().LocalScale(), {1, 1}));
    r.Seconds(0.1f);
    // Out-quad: half the fade's time is three quarters of its way.
    EXPECT_NEAR(image.Alpha(), 0.25f, 1e-3f);
    // The shrink heads for 0.7 over 0.3 s while the fade takes 0.2 s, so the object hides before
    // the shrink is done. After 0.1 s the ease is 5/9 and the scale about 0.833.
    const float shrink = 1.f - 0.3f * eng::ApplyEase(eng::Ease::OutQuad, 0.1f / 0.3f);
    EXPECT_TRUE(Near(toast.GetTransform().LocalScale(), {shrink, shrink}));
    r.Seconds(0.1f - 1.f / 60);
    EXPECT_TRUE(toast.ActiveSelf());
    r.Frames(1);  // 1.2 s: the fade ends
    EXPECT_FALSE(toast.ActiveSelf());
    // Alpha and scale are both put back on hiding; otherwise the next show would begin transparent
    // and shrunken.
    EXPECT_FLOAT_EQ(image.Alpha(), 1.f);
    EXPECT_TRUE(Near(toast.GetTransform().LocalScale(), {1, 1}));
}

TEST(UiHelpersTweens, DelayDisableWithoutAnimationsGoesAtTheEndOfEachShowsDelay) {
    Rig r;
    eng::GameObject& hint = r.Dormant("Hint");
    auto& delay = hint.AddComponent<trove::DelayDisable>();
    delay.useAnimations = false;
    hint.SetActive(true);
    r.Seconds(0.5f);
    // Shown again: the clock starts anew and nothing it did not change is touched.
    hint.SetActive(false);
    hint.GetTransform().SetLocalScale(0.5f);
    hint.SetActive(true);
    // Delay keeps its default of 2 s, counted from the second show. If the first 0.5 s had been
    // carried over, the object would be gone after 1.5 s.
    r.Seconds(2.f - 1.f / 60);
    EXPECT_TRUE(hint.ActiveSelf());
    r.Frames(1);
    EXPECT_FALSE(hint.ActiveSelf());
    EXPECT_TRUE(Near(hint.GetTransform().LocalScale(), {0.5f, 0.5f}));
}

}  // namespace
