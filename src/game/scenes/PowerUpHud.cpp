/*
 * Builds the power-up part of a level's HUD: count and plus badges, the compass dial with its
 * needle, a marker in the world, the timer button and the main timer bar. BuildPowerUpHud creates
 * one object with a TimerManager and a TimerCompass, and the helpers build the visuals, whose
 * pointers end up in those two components or in b.ui. The compass and magnifier buttons are taken
 * from b.ui and must be there beforehand; a missing one loses its badges and tap, and without the
 * compass button there is no dial. The main taps are bound last, once the components hold their
 * parts.
 */
#include "game/scenes/PowerUpHud.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/world/SpriteRenderer.h"
#include "game/play/LevelLayers.h"
#include "game/play/RewardedOfferPanel.h"
#include "game/play/TimerCompass.h"
#include "game/play/TimerManager.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/LevelHudParts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace trove {

namespace {

using eng::Color;
using hud::Build;
using hud::kCentre;
using hud::kTop;
using uikit::Box;

// The compass sits above the icon strip on the left, clear of the buttons on the right.
constexpr glm::vec2 kDialCentre{170.f, 470.f};
// The dial's radius is 118 and the ring's 138. The ring is 14 thick, so its inner edge lies at
// 124, just outside the dial.
constexpr float kDialSize = 236.f;
constexpr float kRingSize = 276.f;
// Used both as the size of the art and as the size on screen, which gives one pixel for each UI
// unit.
constexpr glm::ivec2 kNeedlePixels{64, 204};
// The timer power-up goes above the compass and magnifier buttons.
constexpr float kTimerButtonY = 740.f;
// The main timer bar hangs under the area progress bar, as wide.
constexpr glm::vec2 kTimerBarSize{830.f, 68.f};
// Counted down from the top: with a height of 68, the bar covers 410 to 478.
constexpr float kTimerBarY = -444.f;
// The marker in the world, in world units (hidden objects are about one unit tall).
constexpr float kMarkerRing = 1.7f;
constexpr float kMarkerHand = 0.9f;
// Two above the magnifier, so the ring draws over it; the hand takes one more and draws over the
// ring.
constexpr int kMarkerSortingOrder = kMagnifierSortingOrder + 2;

constexpr Color kNeedleRed = Color::Hex(0xe5483c);
constexpr Color kNeedleTail = Color::Hex(0xf6efe0);
constexpr Color kNeedleEdge = Color::Hex(0x3a2300, 0.9f);
constexpr Color kBadgeRed = Color::Hex(0xe5483c);

// A diamond needle, red half up, with a gold cap at its centre, supersampled for clean edges.
eng::Image NeedleArt(int w, int h) {
    // Each pixel averages 16 samples. A sample is tested against the round cap, then the inner
    // diamond, then the outer one, whose remaining strip forms the dark rim; whatever misses all
    // three stays transparent.
    eng::Image img(w, h);
    const float cx = w * 0.5f, cy = h * 0.5f;
    const float edge = 3.f, cap = w * 0.24f;
    constexpr int kSamples = 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid: across pixel 0 they fall at
                    // 0.125, 0.375, 0.625 and 0.875.
                    const float px = x + (sx + 0.5f) / kSamples, py = y + (sy + 0.5f) / kSamples;
                    const float dx = std::abs(px - cx), dy = std::abs(py - cy);
                    // Diamond test: the sum is 0 at the centre and 1 on the outline. In a 64 by
                    // 204 image, a point 16 to the side and 51 up gives 0.5 + 0.5 = 1.
                    const float outer = dx / cx + dy / cy;
                    // The same test with half sizes of 29 and 96 instead of 32 and 102. The image
                    // must be wider than 6 and taller than 12 pixels, or these divisors drop to
                    // zero or below.
                    const float inner = dx / (cx - edge) + dy / (cy - edge * 2.f);
                    const float dist = std::hypot(px - cx, py - cy);
                    Color c = Color::Clear();
                    // The order of the tests matters: the cap covers the middle of both halves,
                    // and a point in the inner diamond also lies in the outer one, so inner has to
                    // come first.
                    if (dist <= cap)
                        c = dist >= cap - edge ? kNeedleEdge : palette::kGold;
                    else if (inner <= 1.f)
                        c = py < cy ? kNeedleRed : kNeedleTail;
                    else if (outer <= 1.f)
                        c = kNeedleEdge;
                    // Colour is weighted by alpha, so transparent samples do not darken the edge.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            uint8_t* p = img.At(x, y);
            const float n = kSamples * kSamples;
            // Adding 0.5 rounds to the nearest value: 0.5 becomes 128, where plain truncation
            // would give 127.
            const auto byte = [](float v) {
                return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
            };
            // Dividing by the summed alpha restores the full colour, and the check avoids 0 / 0 on
            // empty pixels. With 8 opaque red samples out of 16, the pixel stays fully red and its
            // alpha is 8 / 16.
            p[0] = byte(a > 0.f ? r / a : 0.f);
            p[1] = byte(a > 0.f ? g / a : 0.f);
            p[2] = byte(a > 0.f ? b / a : 0.f);
            p[3] = byte(a / n);
        }
    return img;
}

uikit::TextStyle BadgeText(int size) {
    return {.size = size,
            .color = Color::White(),
            .weight = eng::FontWeight::Bold,
            .outline = Color::Hex(0x5a1010, 0.8f)};
}

// `text` is a child of `count`, so hiding the count badge hides its number too.
struct Badges {
    eng::GameObject* count = nullptr;
    eng::ui::Text* text = nullptr;
    eng::GameObject* plus = nullptr;
};

// The count badge and the plus badge on a power-up button's top-right corner. The plus badge is a
// control of its own: with none left, "+" offers one more for a video.
Badges ButtonBadges(Build& b, eng::GameObject& button) {
    // Both badges use this box and cover each other, so only one should show at a time. They reach
    // 10 units past the button's corner.
    const Box corner{{1.f, 1.f}, {-22, -22}, {64, 64}};
    Badges out;
    auto& count =
        uikit::Picture(b.scene, "CountBadge", &button, corner, uikit::Drawn(b.scene, "hud:badge-red", [] {
                           return eng::Circle(64, kBadgeRed, 4.f, Color::White());
                       }));
    out.count = &count.GetGameObject();
    out.text = &uikit::Label(b.scene, "Count", out.count, {kCentre, {0, 1}, {56, 52}}, "0", BadgeText(36));
    out.text->shrinkToFit = true;
    // The number must not catch taps meant for what lies behind it.
    out.text->raycastTarget = false;
    auto& plus =
        uikit::Picture(b.scene, "PlusBadge", &button, corner, uikit::Drawn(b.scene, "hud:badge-green", [] {
                           return eng::Circle(64, palette::kGreenDeep, 4.f, Color::White());
                       }));
    out.plus = &plus.GetGameObject();
    uikit::Label(b.scene, "Plus", out.plus, {kCentre, {0, 3}, {56, 56}}, "+", BadgeText(50)).raycastTarget =
        false;
    plus.raycastTarget = true;
    // The button has no action yet; for the compass and magnifier, OfferOnPlus adds one.
    out.plus->AddComponent<eng::ui::Button>();
    out.plus->SetActive(false);
    return out;
}

// The dial, its countdown ring and texts, and the needle over it.
void CompassDial(Build& b, eng::GameObject& hudRoot, TimerCompass& compass, eng::GameObject& compassButton) {
    // Two layers share this root: `countdown`, with the dial, ring and seconds, and the needle
    // beside it. Hiding the countdown therefore leaves the needle showing.
    eng::GameObject& root = uikit::Fill(b.scene, "Compass", &hudRoot);
    // Everything of the countdown, placed in hudRoot's frame so part of it can sit on the button.
    eng::GameObject& countdown = uikit::Fill(b.scene, "CompassCountdown", &root);
    const Box dial{{0.f, 0.f}, kDialCentre, {kDialSize, kDialSize}};
    uikit::Picture(b.scene, "Dial", &countdown, dial, uikit::Drawn(b.scene, "hud:compass-dial", [] {
                       return eng::Circle(static_cast<int>(kDialSize), Color::Hex(0x2c1f5c, 0.92f), 6.f,
                                          palette::kGoldLine, 12.f);
                   }));
    // 236 - 70 = 166, the size the star is drawn at. If kDialSize changes, that number has to
    // follow, or the art will be scaled.
    uikit::Picture(b.scene, "Rose", &countdown, {{0.f, 0.f}, kDialCentre, {kDialSize - 70, kDialSize - 70}},
                   uikit::Drawn(b.scene, "hud:compass-rose",
                                [] { return eng::Star(166, Color::Hex(0xffeab0, 0.28f), 4, 0.22f); }));
    auto& ring = uikit::Picture(
        b.scene, "Fill", &countdown, {{0.f, 0.f}, kDialCentre, {kRingSize, kRingSize}},
        uikit::Drawn(b.scene, "hud:compass-ring", [] { return eng::Ring(276, 14.f, Color::White()); }),
        palette::kGold);
    // The compass's `dial` is the ring, not the picture named "Dial".
    compass.dial = &ring.GetGameObject();
    ring.type = eng::ui::Image::ImageType::Filled;
    ring.fillMethod = eng::ui::Image::FillMethod::Radial360;
    // The countdown masks the ring's own pixels as it empties.
    b.scene.GetEngine().GetTextures().KeepPixels(ring.sprite.texture);
    ring.fillOrigin = 2;
    ring.fillAmount = 1.f;

    const eng::PanelStyle pill{.radius = 34,
                               .fill = hud::kCream,
                               .fillBottom = hud::kCreamDeep,
                               .border = 4,
                               .borderColor = hud::kGoldLine,
                               .shadow = 10};
    // Centred at 470 + 138 + 38 = 646, so its lower edge at 610 sits just above the ring's top at
    // 608.
    eng::GameObject& seconds =
        uikit::Panel(b.scene, "SecondsBG", &countdown,
                     {{0.f, 0.f}, {kDialCentre.x, kDialCentre.y + kRingSize * 0.5f + 38.f}, {136, 72}}, pill,
                     false)
            .GetGameObject();
    auto& big = uikit::Label(b.scene, "Seconds", &seconds, {kCentre, {0, 1}, {124, 64}}, "30",
                             {.size = 52, .color = hud::kInk, .weight = eng::FontWeight::Bold});
    big.shrinkToFit = true;

    // The seconds left on the compass button too, where the thumb is.
    const eng::ui::RectTransform& at = eng::ui::RectOf(compassButton);
    // Copies the button's anchor and sits 58 units below its position, though its parent is
    // `countdown`. That only lines up while the button is placed in a frame like hudRoot's. The
    // position is read once, so the label does not follow a button moved later.
    eng::GameObject& onButton =
        uikit::Panel(b.scene, "ButtonSeconds", &countdown,
                     {at.anchorMin, at.anchoredPosition + glm::vec2{0.f, -58.f}, {96, 50}},
                     {.radius = 24, .fill = hud::kInk, .border = 3, .borderColor = hud::kGold}, false)
            .GetGameObject();
    auto& small = uikit::Label(b.scene, "Seconds", &onButton, {kCentre, {0, 1}, {88, 44}}, "30",
                               {.size = 34, .color = Color::White(), .weight = eng::FontWeight::Bold});
    small.shrinkToFit = true;

    auto& needle =
        uikit::Picture(b.scene, "Needle", &root, {{0.f, 0.f}, kDialCentre, glm::vec2(kNeedlePixels)},
                       uikit::Drawn(b.scene, "hud:compass-needle",
                                    [] { return NeedleArt(kNeedlePixels.x, kNeedlePixels.y); }));
    needle.preserveAspect = true;

    compass.compassImage = &needle;
    compass.compassCountDown = &big;
    compass.timerProgressText = &small;
    compass.timerFillImage = &ring;
    compass.TextBG = &countdown;
    compass.canvasRectTransform = &eng::ui::RectOf(root);
}

// A pulsing ring with a pointing hand, put on the compass target by the compass each frame.
eng::GameObject& WorldMarker(Build& b) {
    // The marker is made of sprites in the scene itself, not under the HUD, so its sizes are world
    // units.
    eng::Textures& textures = b.scene.GetEngine().GetTextures();
    eng::GameObject& marker = b.scene.CreateObject("CompassMarker");
    eng::GameObject& ring = b.scene.CreateObject("Ring", &marker);
    auto ringArt = textures.GetOrCreate("level:compass-marker",
                                        [] { return eng::Ring(256, 18.f, Color::Hex(0xffd45c, 0.95f)); });
    // 256 / 1.7 is about 150.6 pixels per unit, which makes the ring 1.7 units across.
    eng::Sprite ringSprite = textures.SpriteOf(ringArt, 256.f / kMarkerRing);
    ring.AddComponent<eng::SpriteRenderer>(ringSprite, kMarkerSortingOrder);
    // Swings between 1.7 and about 2 units across without end, 0.55 seconds each way.
    eng::tween::Scale(ring, 1.18f, 0.55f).SetEase(eng::Ease::InOutQuad).SetLoops(-1, eng::LoopType::Yoyo);

    eng::GameObject& hand = b.scene.CreateObject("Hand", &marker);
    // 0.85 + 0.405 = 1.255 above the centre. The hand is 0.9 tall, so its lower edge at 0.805 just
    // overlaps the ring.
    hand.GetTransform().SetLocalPosition({0.f, kMarkerRing * 0.5f + kMarkerHand * 0.45f});
    // Holds a handle because the step may run late; if the hand is gone by then, nothing is drawn.
    const auto draw = [handle = eng::Handle<eng::GameObject>(&hand)] {
        eng::GameObject* o = handle.Resolve();
        if (!o) return;
        eng::Textures& t = o->GetEngine().GetTextures();
        auto art = t.Emoji("👇", "CompassHand");
        // Dividing by the art's own height keeps the hand 0.9 units tall at any resolution: 128
        // pixels give about 142 per unit. Missing art falls back to 1, so no null pointer is read.
        const float h = art ? static_cast<float>(art->Height()) : 1.f;
        o->AddComponent<eng::SpriteRenderer>(t.SpriteOf(art, h / kMarkerHand), kMarkerSortingOrder + 1);
        // Bobs between 1.255 and 1.475. The start is read here, so the position has to be set
        // before this runs.
        eng::tween::LocalMove(*o, o->GetTransform().LocalPosition() + glm::vec2{0.f, 0.22f}, 0.45f)
            .SetEase(eng::Ease::InOutQuad)
            .SetLoops(-1, eng::LoopType::Yoyo);
    };
    // With a step list the drawing is queued; without one it happens at once. The hand object
    // exists either way.
    if (b.steps)
        b.steps->Add(draw);
    else
        draw();
    // Switching off the parent hides the ring and the hand with it.
    marker.SetActive(false);
    return marker;
}

eng::GameObject& MainTimerBar(Build& b, eng::GameObject& hudRoot) {
    // A radius of half the height gives the bar fully rounded ends.
    const eng::PanelStyle track{.radius = kTimerBarSize.y * 0.5f,
                                .fill = Color::Hex(0x1a1240, 0.9f),
                                .border = 4,
                                .borderColor = hud::kGoldLine,
                                .shadow = 10};
    eng::GameObject& bar =
        uikit::Panel(b.scene, "MainTimer", &hudRoot, {kTop, {62, kTimerBarY}, kTimerBarSize}, track, false)
            .GetGameObject();
    // Leaves a margin of 8 on every side: 814 by 52 inside the 830 by 68 track.
    const glm::ivec2 px{static_cast<int>(kTimerBarSize.x) - 16, static_cast<int>(kTimerBarSize.y) - 16};
    // White art: the level timer tints it from green through yellow to red.
    auto& fill = uikit::Picture(b.scene, "Fill", &bar, {kCentre, {0, 0}, glm::vec2(px)},
                                uikit::Drawn(b.scene, "hud:timerfill",
                                             [px] {
                                                 return eng::Panel(px.x, px.y,
                                                                   {.radius = px.y * 0.5f,
                                                                    .fill = Color::White(),
                                                                    .fillBottom = Color::Hex(0xd8d8d8),
                                                                    .highlight = 0.7f});
                                             }),
                                Color{0.f, 1.f, 0.f, 1.f});
    // The bar shortens by cutting the picture to fillAmount of its width, so its height and
    // rounding are not squashed.
    fill.type = eng::ui::Image::ImageType::Filled;
    fill.fillMethod = eng::ui::Image::FillMethod::Horizontal;
    fill.fillAmount = 1.f;
    hud::Glyph(b, "Clock", &bar, {{0.f, 0.5f}, {4, 2}, {84, 84}}, "⏰");
    auto& text = uikit::Label(b.scene, "Time", &bar, {kCentre, {0, 1}, {300, 62}}, "00",
                              {.size = 48,
                               .color = Color::White(),
                               .weight = eng::FontWeight::Bold,
                               .shadow = true,
                               .outline = Color::Hex(0x3a2300, 0.9f)});
    text.shrinkToFit = true;
    bar.SetActive(false);

    // These two are overwritten at each build, while the group below is kept once it is set.
    b.ui.Ch_TimerFillbarMain = &fill;
    b.ui.Ch_TimerTextmain = &text;
    // The bar is the special levels' in-level group: they show it while they run, whichever of
    // the two screens was built first.
    if (!b.ui.Ch_SpParent) b.ui.Ch_SpParent = &bar;
    return bar;
}

// The offer panel is built after this HUD, so the compass finds it at tap time.
void OfferOnPlus(eng::GameObject& plus, void (RewardedOfferPanel::*open)()) {
    // Two lookups happen at each tap: the compass instance, then its link to the offer panel,
    // which BuildOfferPanels fills in. If either is missing, the tap does nothing.
    if (auto* control = plus.GetComponent<eng::ui::Button>())
        hud::OnTap(*control, [open] {
            if (TimerCompass* compass = TimerCompass::instance)
                if (RewardedOfferPanel* offer = compass->RewOffScript.Resolve()) (offer->*open)();
        });
}

// Accepts a null button, so the caller can pass on a lookup that found nothing; an object without
// a Button component is skipped as well.
template <typename T>
void Bind(eng::GameObject* button, eng::Handle<T> target, void (T::*action)()) {
    if (!button) return;
    if (auto* control = button->GetComponent<eng::ui::Button>())
        hud::OnTap(*control, uikit::Calls(target, action));
}

}  // namespace

namespace hud {

// Call this before BuildOfferPanels, which searches the scene for the TimerCompass created here.
void BuildPowerUpHud(Build& b, eng::GameObject& hudRoot) {
    eng::GameObject& owner = b.scene.CreateObject("PowerUps");
    auto& timer = owner.AddComponent<TimerManager>();
    auto& compass = owner.AddComponent<TimerCompass>();
    b.ui.Timer = &timer;

    eng::GameObject* compassButton = b.ui.CompasBtn.Resolve();
    eng::GameObject* magnifierButton = b.ui.MagnifyBtn.Resolve();
    if (compassButton) {
        // ButtonBadges sets all three pointers, so `plus` can be dereferenced without a check.
        const Badges badges = ButtonBadges(b, *compassButton);
        compass.Notif_Cmps_Count_Gp_BG = badges.count;
        compass.Notif_Cmps_Count_Gp_Txt = badges.text;
        compass.CompPlusBtn = badges.plus;
        OfferOnPlus(*badges.plus, &RewardedOfferPanel::SetForCompass);
        compass.CompassBtn = compassButton->GetComponent<eng::ui::Button>();
        // Built only along with the button, because CompassDial places the second seconds label by
        // the button's position.
        CompassDial(b, hudRoot, compass, *compassButton);
    }
    if (magnifierButton) {
        const Badges badges = ButtonBadges(b, *magnifierButton);
        compass.Notif_Magnif_Count_Gp_BG = badges.count;
        compass.Notif_Magnif_Count_Gp_Txt = badges.text;
        compass.MagnifPlusBtn = badges.plus;
        OfferOnPlus(*badges.plus, &RewardedOfferPanel::SetForMagnif);
        compass.MagnifBtn = magnifierButton->GetComponent<eng::ui::Button>();
    }
    // The whole marker, ring and hand together, is made even when the compass button is missing.
    compass.compassTutorialHand = &WorldMarker(b);

    // Created here and not taken from b.ui, so unlike the other two it needs no null check.
    eng::GameObject& timerButton = PowerUpButton(b, hudRoot, "TimerButton", kTimerButtonY, "⏱️");
    const Badges timerBadges = ButtonBadges(b, timerButton);
    timer.TimerButton = &timerButton;
    timer.Notif_Timer_Count_Gp_BG = timerBadges.count;
    timer.Notif_Timer_Count_Gp_Txt = timerBadges.text;
    timer.Notif_plus_BG = timerBadges.plus;
    MainTimerBar(b, hudRoot);

    Bind(compassButton, eng::Handle<TimerCompass>(&compass), &TimerCompass::StartCompass);
    Bind(magnifierButton, eng::Handle<TimerCompass>(&compass), &TimerCompass::StartMagnifier);
    Bind(&timerButton, eng::Handle<TimerManager>(&timer), &TimerManager::AddTimer);
}

}  // namespace hud
}  // namespace trove
