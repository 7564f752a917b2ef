/*
 * Builds the tutorial canvas and hands its pieces to UIManagerTrove. FirstLevelPanels makes the
 * logo, the hints and the zoom demonstration; ChestPanels makes the chest and compass panels, and
 * takes the chest and its glow over from the in-level screen. Pieces are shown and moved later
 * through the fields set on `ui` and the ZoomIn and ZoomOut triggers. The fields for the chest,
 * its glow and the two power-up buttons are read during the build, so they have to be set before
 * BuildTutorialHud runs.
 */
#include "game/scenes/TutorialHud.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/TutorialHandScript.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/LevelHudParts.h"
#include "game/scenes/UiKit.h"

namespace trove {

namespace {

using namespace hud;

// Over the in-level screen, under nothing.
constexpr int kTutorialCanvasOrder = 6;
constexpr Color kOverlay = Color::Hex(0x07041a, 0.78f);
// Offsets of the right hand from the centre; the left hand takes the negated value. The hands thus
// stand 520 units apart when open and 140 when closed.
constexpr glm::vec2 kZoomHandsApart{260.f, 0.f}, kZoomHandsTogether{70.f, 0.f};
constexpr float kZoomHandSeconds = 1.4f;

eng::PanelStyle HintStyle() {
    return {.radius = 40,
            .fill = kCream,
            .fillBottom = kCreamDeep,
            .border = 5,
            .borderColor = kGoldLine,
            .shadow = 16,
            .highlight = 0.5f};
}

uikit::TextStyle HintText(int size) {
    return {.size = size, .color = kInk, .weight = eng::FontWeight::Bold};
}

// A cream card with one line of advice; it takes no taps.
eng::GameObject& HintCard(eng::Scene& scene, std::string name, eng::GameObject& parent, const uikit::Box& box,
                          const std::string& text, int size = 50) {
    eng::GameObject& card =
        uikit::Panel(scene, std::move(name), &parent, box, HintStyle(), false).GetGameObject();
    // The text box is the card less 50 by 20: a 700 by 150 card leaves 650 by 130, which is 25
    // free at each side and 10 above and below.
    uikit::Label(scene, "Text", &card, {kCentre, {0, 0}, box.size - glm::vec2{50.f, 20.f}}, text,
                 HintText(size));
    return card;
}

eng::GameObject& Hand(eng::Scene& scene, std::string name, eng::GameObject& parent, const uikit::Box& box,
                      const std::string& emoji) {
    eng::GameObject& hand = uikit::Emoji(scene, std::move(name), &parent, box, emoji).GetGameObject();
    hand.AddComponent<TutorialHandScript>();
    return hand;
}

void Hide(eng::GameObject& o) {
    o.SetActive(false);
}

void FirstLevelPanels(eng::Scene& scene, eng::GameObject& canvas, UIManagerTrove& ui) {
    eng::GameObject& panel = uikit::Fill(scene, "TutorialPanel", &canvas);

    eng::GameObject& logo = uikit::Panel(scene, "TutorialLogo", &panel, {kCentre, {0, 330}, {760, 330}},
                                         uikit::CardStyle(), false)
                                .GetGameObject();
    uikit::Emoji(scene, "Gem", &logo, {kCentre, {0, 70}, {150, 150}}, "💎");
    uikit::Label(scene, "Title", &logo, {kCentre, {0, -80}, {700, 110}}, "Trove", uikit::TitleText(96));
    ui.tutorialLogo = &logo;

    eng::GameObject& hint = HintCard(scene, "TutInfoGp", panel, {kTop, {0, -560}, {700, 150}},
                                     "Find the glowing object and tap it!", 46);
    ui.TutInfoGp = &hint;
    eng::GameObject& hand = Hand(scene, "TutInfoGpHand", panel, {kTop, {0, -760}, {150, 150}}, "👇");
    ui.TutInfoGpHand = &hand;
    eng::GameObject& bar = HintCard(scene, "TutInfoBar", panel, {kBottom, {0, 420}, {820, 150}},
                                    "Everything to find is listed here", 46);
    Hand(scene, "Hand", bar, {kBottom, {0, -60}, {120, 120}}, "👇");
    ui.TutInfoBar = &bar;

    // The pinch: two hands close in and open out while the camera does the same.
    eng::GameObject& zoom = uikit::Fill(scene, "ZoomTutorialPanel", &panel);
    // On a desktop the wheel is the way to zoom that a player has at hand.
    const bool wheel = scene.GetEngine().GetPlatform().HasMouseWheel();
    // The wheel is asked about once, while building, so the wording stays as chosen here. The
    // longer text takes size 42 instead of 50 because the card is the same width for both.
    eng::GameObject& info =
        HintCard(scene, "ZoomInfo", zoom, {kCentre, {0, 420}, {760, 150}},
                 wheel ? "Pinch or turn the mouse wheel to zoom in and out" : "Pinch to zoom in and out",
                 wheel ? 42 : 50);
    eng::GameObject& left = Hand(scene, "LeftHand", zoom, {kCentre, -kZoomHandsApart, {170, 170}}, "👉");
    eng::GameObject& right = Hand(scene, "RightHand", zoom, {kCentre, kZoomHandsApart, {170, 170}}, "👈");
    auto& anim = zoom.AddComponent<eng::ui::Animator>();
    // The triggers run after this function has returned, so they hold handles; a hand that is gone
    // by then does not resolve and is skipped, while the other still moves.
    auto pinch = [l = eng::Handle<eng::GameObject>(&left),
                  r = eng::Handle<eng::GameObject>(&right)](glm::vec2 x) {
        if (eng::GameObject* o = l.Resolve())
            eng::tween::AnchoredMove(eng::ui::RectOf(*o), -x, kZoomHandSeconds).SetEase(eng::Ease::InOutQuad);
        if (eng::GameObject* o = r.Resolve())
            eng::tween::AnchoredMove(eng::ui::RectOf(*o), x, kZoomHandSeconds).SetEase(eng::Ease::InOutQuad);
    };
    anim.AddTrigger("ZoomIn", [pinch, r = eng::Handle<eng::GameObject>(&right)](eng::GameObject&) {
        pinch(kZoomHandsTogether);
        // The right hand alone plays the sound, so the pair does not play it twice.
        if (eng::GameObject* o = r.Resolve())
            if (auto* script = o->GetComponent<TutorialHandScript>()) script->PlayZoomInSound();
    });
    anim.AddTrigger("ZoomOut", [pinch](eng::GameObject&) { pinch(kZoomHandsApart); });
    ui.zoomTutorialPanel = &zoom;
    ui.zoomTutorialInfoImage = &info;
    ui.zoomTutorialLeftHand = &left;
    ui.zoomTutorialRightHand = &right;

    // Each of these has to be activated separately from the panel. The logo is left out and so
    // comes up together with TutorialPanel, as the bar's own hand does with the bar.
    for (eng::GameObject* o : {&hint, &hand, &bar, &zoom}) Hide(*o);
    Hide(panel);
    ui.TutorialPanel = &panel;
}

void ChestPanels(eng::Scene& scene, eng::GameObject& canvas, UIManagerTrove& ui) {
    eng::GameObject& root = uikit::Fill(scene, "ChestTutorial", &canvas);
    // A fifth larger than the reference size, so it reaches a tenth past each edge: 1200 for a
    // reference width of 1000. Unlike the hint cards it is a raycast target, so it catches taps
    // while it shows.
    eng::GameObject& overlay =
        uikit::Picture(scene, "BgOverlay", &root,
                       {kCentre, {0, 0}, glm::vec2(scene.GetEngine().ReferenceSize()) * 1.2f}, {}, kOverlay,
                       true)
            .GetGameObject();
    ui.bgOverlay = &overlay;

    // Has no graphic of its own: it marks the spot, 120 above the centre, where the glow and the
    // burst sit.
    eng::GameObject& final = uikit::Node(scene, "TreasureBoxFinalPos", &root, {kCentre, {0, 120}, {10, 10}});
    ui.treasureBoxFinalPos = &final;
    // The in-level screen's chest sits small at the end of the progress bar and opens over the
    // overlay, so it moves to this canvas; its glow waits where the chest opens.
    if (eng::GameObject* glow = ui.treasureBgGlow.Resolve()) {
        glow->SetParent(&final);
        eng::ui::RectOf(*glow).anchoredPosition = {0.f, 0.f};
    }
    // The burst shines from behind the chest.
    eng::GameObject& blast =
        uikit::Emoji(scene, "ConfettiBlast", &root, {kCentre, {0, 120}, {760, 760}}, "✨").GetGameObject();
    ui.confettiBlastTreasureBox = &blast;
    // Without a chest the block is skipped and no ChestOnBar is made. The node comes after the
    // burst among the children of `root`, which keeps the burst behind the chest. Position and
    // size are set after SetParent because the old values belonged to the chest's place on the
    // other screen.
    if (eng::GameObject* chest = ui.treasureBoxImage.Resolve()) {
        eng::GameObject& spot = uikit::Node(scene, "ChestOnBar", &root, {kTop, {455, -340}, {96, 96}});
        chest->SetParent(&spot);
        eng::ui::RectTransform& rect = eng::ui::RectOf(*chest);
        rect.anchoredPosition = {0.f, 0.f};
        rect.sizeDelta = {96.f, 96.f};
    }
    eng::GameObject& confetti =
        uikit::Emoji(scene, "BarConfetti", &root, {kTop, {380, -340}, {120, 120}}, "🎊").GetGameObject();
    ui.itemCollectionBarConfetti = &confetti;
    eng::GameObject& compass =
        uikit::Emoji(scene, "CompassReward", &root, {kCentre, {-190, 120}, {130, 130}}, "🧭")
            .GetGameObject();
    eng::GameObject& magnifier =
        uikit::Emoji(scene, "MagnifierReward", &root, {kCentre, {190, 120}, {130, 130}}, "🔍").GetGameObject();
    ui.campasReward = &compass;
    ui.magnifierReward = &magnifier;
    // They fly into the buttons they teach.
    ui.campasRewardFinalPos = ui.CompasBtn;
    // Both targets are taken from the fields as they stand now, so assigning another button to
    // `ui` later does not change them.
    ui.magnifierRewardFinalPos = ui.MagnifyBtn;

    // The compass panel: its button closes it.
    eng::GameObject& bg =
        uikit::Picture(scene, "CompassTutPanel", &root,
                       {kCentre, {0, 0}, glm::vec2(scene.GetEngine().ReferenceSize()) * 1.2f}, {}, kOverlay,
                       true)
            .GetGameObject();
    // A picture of the compass button: raycast is off and it has no Button component, so closing
    // goes through "Got it!" below. The hand stands 150 to its left and points right, at it.
    eng::GameObject& button = uikit::Panel(scene, "CompassTutButton", &bg,
                                           {{1.f, 0.f}, {-100, 560}, {152, 152}}, PowerUpButtonStyle(), false)
                                  .GetGameObject();
    uikit::Emoji(scene, "Icon", &button, {kCentre, {0, 2}, {96, 96}}, "🧭");
    eng::GameObject& hand = Hand(scene, "CompassHand", bg, {{1.f, 0.f}, {-250, 560}, {200, 200}}, "👉");
    eng::GameObject& info =
        uikit::Panel(scene, "CompassInfo", &bg, {kCentre, {0, 80}, {860, 560}}, uikit::CardStyle(), false)
            .GetGameObject();
    uikit::Label(scene, "Title", &info, {kCentre, {0, 170}, {780, 100}}, "Compass", uikit::TitleText(78));
    uikit::Label(scene, "Text", &info, {kCentre, {0, 20}, {760, 170}},
                 "Stuck? The compass points at a hidden object for a while. The magnifier circles one.",
                 HintText(42));
    auto& done = uikit::PanelButton(scene, "CompassTutorialDone", &info, {kCentre, {0, -175}, {520, 140}},
                                    uikit::GreenButtonStyle(), "Got it!", uikit::ButtonText(62));
    // Looks the manager up at the moment of the tap and captures nothing, so it holds no pointer
    // that could go stale. With no manager the tap does nothing; hiding the panel is left to
    // TutorialPlayedDone.
    done.onClick.Add([] {
        if (LevelManagerTrove* manager = LevelManagerTrove::instance) manager->TutorialPlayedDone();
    });
    ui.CompassTutPanel = {.panelBg = &bg, .compasButton = &button, .compasHand = &hand, .compasInfo = &info};

    // The chest, its glow and the nodes that carry them are not in this list, so this step leaves
    // their active state alone. The compass panel's parts are hidden one by one as well as their
    // background, so showing the background alone gives a bare dark sheet.
    for (eng::GameObject* o : {&overlay, &confetti, &blast, &compass, &magnifier, &button, &hand, &info, &bg})
        Hide(*o);
}

}  // namespace

void BuildTutorialHud(eng::Scene& scene, UIManagerTrove& ui) {
    eng::GameObject& canvas = eng::ui::CreateCanvas(scene, "TutorialCanvas", kTutorialCanvasOrder);
    FirstLevelPanels(scene, canvas, ui);
    ChestPanels(scene, canvas, ui);
}

}  // namespace trove
