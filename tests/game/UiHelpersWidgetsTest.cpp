/*
 * Exercises small UI widgets: show and hide callbacks, flying coins, a shine sweep, a radial dial,
 * a highlight on a model and coloured log lines. The animated ones are started and then sampled as
 * the rig steps 60 frames a second, so the expected values are eased shares of a distance or a
 * colour. Each test has its own rig, so no widget state passes from one test to the next.
 */
#include "EconomyUiRig.h"

#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/SpriteRenderer.h"
#include "game/shell/widgets/ButtonShineEffect.h"
#include "game/shell/widgets/CoinFlyAnimation.h"
#include "game/shell/widgets/ColorSwitchAndBounceScript.h"
#include "game/shell/widgets/EnablerEvent.h"
#include "game/shell/widgets/ImageMoveTowardTargetScript.h"
#include "game/shell/widgets/OnEnableDisable.h"
#include "game/shell/widgets/RadialSlider2.h"
#include "game/shell/widgets/myPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using rig::Near;
using rig::Rig;

TEST(UiHelpersWidgets, OnEnableDisableAndEnablerEventRunTheirActionsOnEveryShowAndHide) {
    Rig r;
    eng::GameObject& panel = r.Dormant("Panel");
    auto& actions = panel.AddComponent<trove::OnEnableDisable>();
    auto& enabler = panel.AddComponent<trove::EnablerEvent>();
    int shown = 0, hidden = 0, reloads = 0;
    actions.OnEnableAction.Add([&] { ++shown; });
    actions.OnDisableAction.Add([&] { ++hidden; });
    enabler.StartupData.Add([&] { ++reloads; });
    for (int i = 0; i < 3; ++i) {
        // No frame is stepped, so the callbacks have to run inside SetActive itself. StartupData
        // counts once per round, not for both the show and the hide.
        panel.SetActive(true);
        panel.SetActive(false);
    }
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(hidden, 3);
    EXPECT_EQ(reloads, 3);
}

TEST(UiHelpersWidgets, CoinFlyAnimationRisesInPointEightSecondsAndFadesFromPointFourToOnePointFour) {
    Rig r;
    eng::GameObject& coin = r.Ui("CoinEffect");
    auto& image = coin.AddComponent<eng::ui::Image>();
    // Red, transparent and small to begin with, so the checks after the call can tell that the
    // flight resets colour, alpha and scale.
    image.color = eng::Color::Hex(0xff0000, 0.f);
    coin.GetTransform().SetLocalScale(0.3f);
    auto& fly = coin.AddComponent<trove::CoinFlyAnimation>();
    auto& rect = eng::ui::RectOf(coin);

    fly.AnimateCoins({300.f, 1500.f});
    EXPECT_TRUE(Near(rect.ScreenPosition(), {300.f, 1500.f}));
    EXPECT_TRUE(image.GetColor() == eng::Color::White());
    EXPECT_TRUE(Near(coin.GetTransform().LocalScale(), {1, 1}));

    r.Seconds(0.4f);
    EXPECT_FLOAT_EQ(image.Alpha(), 1.f);
    // Half of the 0.8 s rise is three quarters of 100 under OutQuad, so y is 1425. The fade is
    // only about to start at 0.4 s and runs for 1 s; at 0.9 s it has therefore reached one half.
    const float rise = 100.f * eng::ApplyEase(eng::Ease::OutQuad, 0.5f);
    EXPECT_TRUE(Near(rect.ScreenPosition(), {300.f, 1500.f - rise}, 0.01f));
    r.Seconds(0.4f);
    EXPECT_TRUE(Near(rect.ScreenPosition(), {300.f, 1400.f}, 0.01f));
    r.Seconds(0.1f);
    EXPECT_NEAR(image.Alpha(), 0.5f, 1e-3f);
    r.Seconds(0.5f);
    EXPECT_FLOAT_EQ(image.Alpha(), 0.f);

    // The next find starts it over from its new point.
    fly.AnimateCoins({500.f, 900.f});
    r.Seconds(0.8f);
    EXPECT_TRUE(Near(rect.ScreenPosition(), {500.f, 800.f}, 0.01f));
}

TEST(UiHelpersWidgets, ImageMoveTowardTargetFliesInAQuarterSecondRunsItsActionOnceAndHides) {
    Rig r;
    eng::GameObject& counter = r.Ui("CoinCounter", nullptr, {400.f, 850.f});
    eng::GameObject& coin = r.Ui("FlyingCoin", nullptr, {-200.f, -300.f});
    auto& mover = coin.AddComponent<trove::ImageMoveTowardTargetScript>();
    int arrivals = 0;
    mover.SetData(
        counter, [&] { ++arrivals; }, nullptr, eng::Ease::InQuad, true, 2.f);
    const glm::vec2 from = eng::ui::RectOf(coin).ScreenPosition();
    const glm::vec2 to = eng::ui::RectOf(counter).ScreenPosition();

    r.Frames(6);  // 0.1 s
    const float t = eng::ApplyEase(eng::Ease::InQuad, 0.4f);
    EXPECT_TRUE(Near(eng::ui::RectOf(coin).ScreenPosition(), from + (to - from) * t, 0.05f));
    // Fourteen frames are 0.233 s, so the coin is still in flight; by the fifteenth it has landed,
    // run its action and hidden itself.
    r.Frames(8);
    EXPECT_TRUE(coin.ActiveSelf());
    r.Frames(1);  // 0.25 s
    EXPECT_TRUE(Near(eng::ui::RectOf(coin).ScreenPosition(), to, 0.01f));
    EXPECT_FALSE(coin.ActiveSelf());
    EXPECT_EQ(arrivals, 1);
    // The extra arguments change nothing: scale untouched.
    EXPECT_TRUE(Near(coin.GetTransform().LocalScale(), {1, 1}));
    r.Seconds(1.f);
    EXPECT_EQ(arrivals, 1);
}

TEST(UiHelpersWidgets, ButtonShineEffectRestsTwoSecondsSweepsOneAndStartsAgain) {
    Rig r;
    eng::GameObject& button = r.Ui("PlayButton", nullptr, {0, 0}, {400, 140});
    auto& shine = button.AddComponent<trove::ButtonShineEffect>();
    r.Frames(1);  // it starts
    eng::GameObject* band = shine.shine.Resolve();
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->ActiveInHierarchy());
    const float startX = eng::ui::RectOf(*band).ScreenPosition().x;
    EXPECT_LT(startX, eng::ui::RectOf(button).ScreenRect().x);  // parked off the button's left edge

    // location sweeps from 0.24 to 0.75, so the middle is 0.495. A cycle is 2 s of rest and 1 s of
    // sweep: 5.5 s and 32.5 s both come down to 2.5 s into a cycle, after one and after ten full
    // rounds.
    const float mid = 0.24f + (0.75f - 0.24f) * 0.5f;
    struct Check {
        float at;
        float location;
    };
    // Seconds since the first frame (the shine starts on it).
    for (const Check c : {Check{1.5f, 0.24f}, Check{2.5f, mid}, Check{2.95f, 0.24f + 0.51f * 0.95f},
                          Check{3.5f, 0.24f}, Check{5.5f, mid}, Check{32.5f, mid}}) {
        // Steps to an absolute frame number, the target less the frames already run, so rounding
        // does not add up between checks. From 1.5 s to 2.5 s that is 150 - 90 = 60 frames.
        r.Frames(static_cast<int>(std::lround(c.at * 60.f)) -
                 static_cast<int>(r.engine->GetTime().FrameCount()));
        EXPECT_NEAR(shine.location, c.location, 0.01f) << "at " << c.at << " s";
    }
    EXPECT_GT(eng::ui::RectOf(*band).ScreenPosition().x, startX);
}

TEST(UiHelpersWidgets, ButtonShineEffectStaysDarkWithoutFlareStartCheck) {
    Rig r;
    eng::GameObject& button = r.Dormant("Button");
    auto& shine = button.AddComponent<trove::ButtonShineEffect>();
    shine.FlareStartCheck = false;
    button.SetActive(true);
    r.Seconds(3.f);
    EXPECT_FALSE(shine.shine);
    EXPECT_FLOAT_EQ(shine.location, 0.24f);
}

struct DialCase {
    float degrees;  // direction from the dial's centre to the pointer, counter-clockwise from the right
    bool moves;
    // This and text are not read when moves is false.
    float fill;
    const char* text;
};

class UiHelpersRadialSlider : public ::testing::TestWithParam<DialCase> {};

// The dial covers a sweep of 270 degrees, clockwise from 225 to -45, and three quarters of the
// ring counts as full. At 180 degrees the fill is (225 - 180) / 360 = 0.125 and the value 0.125 /
// 0.75 = 16.7 percent, shown rounded as 17.
TEST_P(UiHelpersRadialSlider, TurnsTheHandleFillsTheRingAndShowsTheValue) {
    const DialCase& c = GetParam();
    Rig r;
    eng::GameObject& dial = r.Ui("Dial", nullptr, {0, 0}, {400, 400});
    eng::GameObject& arm = r.Ui("Arm", &dial);
    auto& ring = r.Ui("Ring", &dial).AddComponent<eng::ui::Image>();
    ring.type = eng::ui::Image::ImageType::Filled;
    ring.fillMethod = eng::ui::Image::FillMethod::Radial360;
    // 0.3 of the ring matches the label's 40 and differs from each fill in the moving cases, so a
    // change made by a pointer in the dead quarter would be noticed.
    ring.fillAmount = 0.3f;
    auto& label = r.Ui("Value", &dial).AddComponent<eng::ui::Text>("40");
    auto& slider = dial.AddComponent<trove::RadialSlider2>();
    slider.handle = &eng::ui::RectOf(arm);
    slider.fill = &ring;
    slider.valtxt = &label;

    const float rad = c.degrees * 3.14159265f / 180.f;
    const glm::vec2 centre = eng::ui::RectOf(arm).ScreenPosition();
    // The sine is negated because screen y grows downward: 90 degrees gives a point 150 above the
    // centre.
    slider.OnHandleDrag(centre + glm::vec2{std::cos(rad), -std::sin(rad)} * 150.f);

    if (!c.moves) {
        EXPECT_FLOAT_EQ(ring.fillAmount, 0.3f);
        EXPECT_EQ(label.GetText(), "40");
        EXPECT_FLOAT_EQ(arm.GetTransform().LocalRotation(), 0.f);
        return;
    }
    EXPECT_NEAR(ring.fillAmount, c.fill, 1e-4f);
    EXPECT_EQ(label.GetText(), c.text);
    // The rotation is compared without wrapping: -45 is first folded to 315, so the handle is
    // expected at 450 degrees, not 90.
    EXPECT_NEAR(arm.GetTransform().LocalRotation(), std::fmod(c.degrees + 360.f, 360.f) + 135.f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Directions, UiHelpersRadialSlider,
                         ::testing::Values(DialCase{225.f, true, 0.f, "0"},  // lower left: empty
                                           DialCase{180.f, true, 0.125f, "17"},
                                           DialCase{90.f, true, 0.375f, "50"},  // straight up: half
                                           DialCase{0.f, true, 0.625f, "83"},
                                           DialCase{-45.f, true, 0.75f, "100"},  // lower right: full
                                           DialCase{270.f, false, 0.f, ""},      // the dead quarter
                                           DialCase{250.f, false, 0.f, ""}));

TEST(UiHelpersWidgets, RadialSliderFollowsADrag) {
    Rig r;
    eng::GameObject& dial = r.Ui("Dial", nullptr, {0, 0}, {400, 400});
    auto& label = r.Ui("Value", &dial).AddComponent<eng::ui::Text>("");
    auto& slider = dial.AddComponent<trove::RadialSlider2>();
    slider.handle = &eng::ui::RectOf(dial);
    slider.valtxt = &label;
    const glm::vec2 centre = eng::ui::RectOf(dial).ScreenPosition();
    slider.OnBeginDrag(centre + glm::vec2{150.f, 0.f});
    // OnBeginDrag takes a point and OnDrag a step from it: (150, 0) plus (-150, -150) is (0, -150)
    // from the centre. No ring is set here, so the slider must cope with an empty fill.
    slider.OnDrag({-150.f, -150.f});  // now straight above the centre
    EXPECT_EQ(label.GetText(), "50");
}

TEST(UiHelpersWidgets, ColorSwitchAndBounceHighlightsAModelAfterItIsReady) {
    Rig r;
    eng::GameObject& model = r.scene->CreateObject("Vase");
    model.SetActive(false);
    auto& sprite = model.AddComponent<eng::SpriteRenderer>();
    sprite.color = eng::Color::Hex(0x3366cc);
    auto& fx = model.AddComponent<trove::ColorSwitchAndBounceScript>();
    fx.ObjectMesh = &model;
    fx.MeshRenderers.emplace_back(&sprite);
    fx.OtherMaterial = {eng::Color::Hex(0xffcc00)};
    fx.color1 = eng::Color::White();
    fx.TotalParticleSpawn = 2;
    fx.ParticleObject = [](eng::GameObject&) {};
    model.SetActive(true);
    // The particle children are made during activation, which is why the model is switched off
    // while the fields are filled in.
    ASSERT_EQ(model.ChildCount(), 2u);

    fx.ColorChangeFunction();  // not ready yet
    EXPECT_TRUE(sprite.color == eng::Color::Hex(0x3366cc));
    r.Seconds(1.f);
    ASSERT_TRUE(fx.Ready());

    fx.ColorChangeFunction();
    EXPECT_TRUE(sprite.color == eng::Color::Hex(0xffcc00));
    r.Seconds(0.15f);
    EXPECT_TRUE(Near(model.GetTransform().LocalScale(), {1.25f, 1.5f}));
    // 0.15 s into a 0.35 s swing from the other colour to white.
    const eng::Color pulsed = eng::Color::Lerp(eng::Color::Hex(0xffcc00), eng::Color::White(), 0.15f / 0.35f);
    // Blue is the channel to compare, since it runs from 0 to 1 between the two colours while red
    // stays at 1. The expected value is about 0.43.
    EXPECT_NEAR(sprite.color.b, pulsed.b, 0.03f);
    r.Seconds(0.1f);  // SwitchDelay: the first particle shows and the model's colour is back
    // The 0.35 s colour swing is cut off at 0.25 s and must not write over the restored colour.
    // The bounce goes on until 0.3 s.
    EXPECT_TRUE(sprite.color == eng::Color::Hex(0x3366cc));
    EXPECT_TRUE(model.Child(0)->ActiveSelf());
    EXPECT_FALSE(model.Child(1)->ActiveSelf());
    r.Seconds(0.05f);
    EXPECT_TRUE(Near(model.GetTransform().LocalScale(), {1, 1}));

    // The second run takes the next child in turn, so after another 0.25 s the second particle
    // shows.
    fx.ColorChangeFunction();
    r.Seconds(0.25f);
    EXPECT_TRUE(model.Child(1)->ActiveSelf());
}

TEST(UiHelpersWidgets, MyPrintWrapsEachLineInItsColourTag) {
    Rig r;
    // The log window is opened first so that the five lines fall inside it. Each count looks for
    // the text together with both tags, so a stray letter elsewhere in the log does not matter.
    rig::LogWindow log;
    trove::myPrint::yellow("chest ready");
    trove::myPrint::green("a");
    trove::myPrint::red("b");
    trove::myPrint::orange("c");
    trove::myPrint::blue("d");
    EXPECT_EQ(log.Count("<color=yellow>chest ready</color>"), 1);
    EXPECT_EQ(log.Count("<color=green>a</color>"), 1);
    EXPECT_EQ(log.Count("<color=red>b</color>"), 1);
    EXPECT_EQ(log.Count("<color=orange>c</color>"), 1);
    EXPECT_EQ(log.Count("<color=blue>d</color>"), 1);
}

}  // namespace
