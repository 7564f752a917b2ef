/*
 * Builds the overlay pieces of the in-level screen: new-area and appreciation panels,
 * level-complete and game-over dialogs, loading cover and treasure box. Each builder takes the
 * shared Build, reads its wording from b.config, creates objects in b.scene under the given parent
 * and returns the root object. The card panels share one order: a filled root, the backdrop, a
 * popping card, the card's contents, then deactivation. Widgets that change later are left as
 * pointers in b.ui or in the dialog's view component, and buttons call back into UIManagerTrove or
 * GameManager.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/gfx/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameManager.h"
#include "game/play/LevelCompleteView.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/LevelHudParts.h"
#include "game/shell/widgets/AssignMultipleScaleOnStart.h"
#include "game/shell/widgets/TweenAnimationSystem.h"

namespace trove::hud {

namespace {

using uikit::Box;

constexpr float kBackdrop = 3.f;  // screens: wider and taller than any display

// Calls a game-manager button handler when the game manager is there.
std::function<void()> OnGameManager(void (GameManager::*action)(), const char* what) {
    // The manager is looked up at tap time, not when the button is built, so a dialog can be made
    // before a GameManager exists and still reach the current one. The lambda keeps the raw
    // pointer `what`, so callers must pass text that outlives the button, such as a string
    // literal.
    return [action, what] {
        if (GameManager* gm = GameManager::instance)
            (gm->*action)();
        else
            eng::LogWarn("Level HUD: no GameManager for the {} button", what);
    };
}

}  // namespace

eng::ui::Text& CardHeader(Build& b, eng::GameObject& card, const std::string& title, float width,
                          const HeaderLook& look) {
    eng::GameObject& header =
        uikit::Panel(b.scene, "Header", &card, {kTop, {0, look.y}, {width, look.height}},
                     uikit::HeaderStyle(), false)
            .GetGameObject();
    // The title box is 60 narrower than the header, 30 on each side: a width of 780 leaves 720 for
    // the text.
    auto& text = uikit::Label(b.scene, "Title", &header, {kCentre, {0, 0}, {width - 60, look.height - 30}},
                              title, uikit::TitleText(look.textSize));
    // Titles come from the config and may be any length. With wrapping off, a long one gets
    // smaller on a single line instead of breaking into a second.
    text.shrinkToFit = true;
    text.wrap = false;
    return text;
}

// Used both for fixed config text and for text filled in later. The returned reference lets the
// caller keep the label, as AppreciationPanel does.
eng::ui::Text& BodyText(Build& b, eng::GameObject& parent, std::string name, const Box& box, std::string text,
                        int size) {
    auto& label = uikit::Label(b.scene, std::move(name), &parent, box, std::move(text),
                               {.size = size, .color = kInk, .weight = eng::FontWeight::Regular});
    label.shrinkToFit = true;
    return label;
}

// Shared by the trophy in LevelCompleteDialog and the chest in TreasureBox, so a change to the
// colour or falloff shows in both.
eng::Sprite GlowSprite(Build& b) {
    return uikit::Drawn(b.scene, "hud:glow",
                        [] { return eng::RadialGlow(256, Color::Hex(0xffe39a, 0.9f), 1.6f); });
}

// Call this before PopCard, as the panels here do, so that the backdrop is the panel's first child
// and the card follows it.
void Shade(Build& b, eng::GameObject& panel) {
    // The size follows the engine's reference size. A reference width of 1000 gives a backdrop
    // 3000 wide, reaching 1500 to each side of the centre.
    const glm::vec2 screen = b.scene.GetEngine().ReferenceSize();
    uikit::Picture(b.scene, "Backdrop", &panel, {kCentre, {0, 0}, screen * kBackdrop}, {}, kShade, true);
}

eng::GameObject& PopCard(Build& b, eng::GameObject& panel, glm::vec2 size, glm::vec2 position) {
    eng::GameObject& card =
        uikit::Panel(b.scene, "Card", &panel, {kCentre, position, size}, uikit::CardStyle()).GetGameObject();
    // The scaling component sits on the panel, not on the card, because the panel is the object
    // that gets switched on and off. The card grows from 0.6 to full size, so one 860 wide starts
    // at 516, and OutBack carries it slightly past full size before it settles.
    auto& pop = panel.AddComponent<AssignMultipleScaleOnStart>();
    pop.ObjToScale = {&card};
    pop.ScaleStart = {0.6f, 0.6f};
    pop.ScaleEnd = {1.f, 1.f};
    pop.speed = 0.35f;
    pop.OnEnableBool = true;
    pop.SpeedType = eng::Ease::OutBack;
    return card;
}

eng::GameObject& NewAreaPanel(Build& b, eng::GameObject& parent) {
    eng::GameObject& panel = uikit::Fill(b.scene, "NewAreaPanel", &parent);
    Shade(b, panel);
    eng::GameObject& card = PopCard(b, panel, {860, 820});
    CardHeader(b, card, b.config.newArea.title, 780);
    Glyph(b, "Map", &card, {kCentre, {0, 90}, {230, 230}}, "🗺️");
    BodyText(b, card, "Text", {kCentre, {0, -110}, {720, 140}}, b.config.newArea.text);
    auto& button =
        uikit::PanelButton(b.scene, "NewAreaButton", &card, {kCentre, {0, -290}, {560, 150}},
                           uikit::GreenButtonStyle(), b.config.newArea.button, uikit::ButtonText(64));
    // No tap handler is attached here, unlike the buttons of the other panels; the button is
    // handed over through ui.
    b.ui.newAreaButton = &button;
    panel.SetActive(false);
    return panel;
}

eng::GameObject& AppreciationPanel(Build& b, eng::GameObject& parent) {
    eng::GameObject& panel = uikit::Fill(b.scene, "AppreciationPanel", &parent);
    Shade(b, panel);
    eng::GameObject& card = PopCard(b, panel, {860, 760});
    CardHeader(b, card, b.config.appreciation.title, 780);
    Glyph(b, "Star", &card, {kCentre, {0, 100}, {200, 200}}, "🌟");
    // Built with empty text. The pointer in ui is how the words get in later, and BodyText's
    // shrinking keeps a long phrase inside the 740 by 150 box.
    b.ui.ApperText = &BodyText(b, card, "AppreciationText", {kCentre, {0, -90}, {740, 150}}, "");
    auto& button =
        uikit::PanelButton(b.scene, "AppreciationButton", &card, {kCentre, {0, -260}, {560, 140}},
                           uikit::GreenButtonStyle(), b.config.appreciation.button, uikit::ButtonText(58));
    OnTap(button, uikit::Calls(eng::Handle<UIManagerTrove>(&b.ui), &UIManagerTrove::CloseAppericiation));
    // The panel is returned inactive, so it stays hidden until something activates it.
    panel.SetActive(false);
    return panel;
}

// Besides returning the dialog, this sets the caller's coinShowerStart to the coin icon's object
// in the coins row.
eng::GameObject& LevelCompleteDialog(Build& b, eng::GameObject& parent, eng::GameObject*& coinShowerStart) {
    eng::GameObject& dialog = uikit::Fill(b.scene, "LevelCompleteDialog", &parent);
    Shade(b, dialog);
    eng::GameObject& card = PopCard(b, dialog, {900, 1260}, {0, -30});
    CardHeader(b, card, b.config.levelComplete.title, 820);
    auto& view = dialog.AddComponent<LevelCompleteView>();

    const eng::Sprite star = uikit::Drawn(
        b.scene, "hud:star", [] { return eng::Star(160, kGold, 5, 0.48f, 6, kGoldDeep, 0.25f); });
    // Offsets from the card's centre, as the row node sits at 0, 0. The middle star is larger and
    // 40 higher. It spans -95 to 95 across and the side stars begin at 145, which leaves gaps of
    // 50.
    const struct { float x, y, size; } stars[] = {{-220, 310, 150}, {0, 350, 190}, {220, 310, 150}};
    eng::GameObject& starRow = uikit::Node(b.scene, "Stars", &card, {kCentre, {0, 0}, {900, 600}});
    for (size_t i = 0; i < std::size(stars); ++i) {
        auto& s = uikit::Picture(b.scene, "Star" + std::to_string(i), &starRow,
                                 {kCentre, {stars[i].x, stars[i].y}, {stars[i].size, stars[i].size}}, star);
        // The order of view.stars is left, middle, right, following the table above.
        view.stars.emplace_back(&s.GetGameObject());
    }
    uikit::Picture(b.scene, "TrophyGlow", &card, {kCentre, {0, 100}, {420, 420}}, GlowSprite(b));
    Glyph(b, "Trophy", &card, {kCentre, {0, 100}, {250, 250}}, "🏆");
    // "Level 1" here and "+0" below are starting texts; the view keeps pointers to both labels so
    // they can be replaced.
    view.levelText = &uikit::Label(b.scene, "LevelText", &card, {kCentre, {0, -90}, {700, 80}}, "Level 1",
                                   {.size = 58, .color = kInk, .weight = eng::FontWeight::Bold});

    const eng::PanelStyle rowStyle{.radius = 40,
                                   .fill = Color::Hex(0xf7f1ff),
                                   .fillBottom = Color::Hex(0xebe2f7),
                                   .border = 3,
                                   .borderColor = Color::Hex(0xd6cae8)};
    eng::GameObject& row =
        uikit::Panel(b.scene, "CoinsRow", &card, {kCentre, {0, -205}, {680, 116}}, rowStyle, false)
            .GetGameObject();
    uikit::Label(b.scene, "CoinsLabel", &row, {kCentre, {-110, 0}, {400, 80}}, b.config.levelComplete.coins,
                 {.size = 44,
                  .color = kInkSoft,
                  .weight = eng::FontWeight::Bold,
                  .align = eng::ui::Text::TextAlign::Left});
    coinShowerStart = &Glyph(b, "CoinsIcon", &row, {kCentre, {165, 0}, {84, 84}}, "🪙").GetGameObject();
    // Left-aligned so the amount grows away from the coin icon. The box runs from 195 to 335, just
    // inside the row's right edge at 340.
    view.coinsText = &uikit::Label(b.scene, "CoinsText", &row, {kCentre, {265, 0}, {140, 80}}, "+0",
                                   {.size = 54,
                                    .color = kGoldDeep,
                                    .weight = eng::FontWeight::Bold,
                                    .align = eng::ui::Text::TextAlign::Left});

    auto& next =
        uikit::PanelButton(b.scene, "NextButton", &card, {kCentre, {0, -355}, {600, 140}},
                           uikit::GreenButtonStyle(), b.config.levelComplete.next, uikit::ButtonText(66));
    OnTap(next, OnGameManager(&GameManager::NextBtn, "Next"));
    // Next covers -425 to -285 and Home -547 to -443, a gap of 18, with the card's bottom edge at
    // -630. Keep these in step when resizing either button.
    auto& home =
        uikit::PanelButton(b.scene, "HomeButton", &card, {kCentre, {0, -495}, {600, 104}},
                           uikit::SoftButtonStyle(), b.config.levelComplete.home, uikit::SoftButtonText());
    OnTap(home, uikit::Calls(eng::Handle<UIManagerTrove>(&b.ui), &UIManagerTrove::BackToHomeForNext));
    dialog.SetActive(false);
    return dialog;
}

// The caller supplies the object name, so several of these dialogs can be built and told apart.
eng::GameObject& GameOverDialog(Build& b, eng::GameObject& parent, std::string name) {
    eng::GameObject& dialog = uikit::Fill(b.scene, std::move(name), &parent);
    Shade(b, dialog);
    eng::GameObject& card = PopCard(b, dialog, {860, 960});
    CardHeader(b, card, b.config.gameOver.title, 780);
    Glyph(b, "Clock", &card, {kCentre, {0, 150}, {230, 230}}, "⏰");
    BodyText(b, card, "Text", {kCentre, {0, -40}, {720, 140}}, b.config.gameOver.text);
    auto& retry =
        uikit::PanelButton(b.scene, "RetryButton", &card, {kCentre, {0, -220}, {560, 140}},
                           uikit::GreenButtonStyle(), b.config.gameOver.retry, uikit::ButtonText(62));
    OnTap(retry, OnGameManager(&GameManager::RetryBtn, "Retry"));
    auto& home =
        uikit::PanelButton(b.scene, "HomeButton", &card, {kCentre, {0, -360}, {560, 110}},
                           uikit::SoftButtonStyle(), b.config.gameOver.home, uikit::SoftButtonText());
    // Leaves through BackToHome, whereas the level-complete dialog's home button calls
    // BackToHomeForNext.
    OnTap(home, uikit::Calls(eng::Handle<UIManagerTrove>(&b.ui), &UIManagerTrove::BackToHome));
    dialog.SetActive(false);
    return dialog;
}

eng::GameObject& LoadingPanel(Build& b, eng::GameObject& parent) {
    eng::GameObject& panel = uikit::Fill(b.scene, "LoadingPanel", &parent);
    // The colour changes only from top to bottom, so a strip 16 pixels wide is enough to stretch
    // over the whole backdrop.
    const eng::Sprite sky = uikit::Drawn(b.scene, "hud:loading", [] {
        return eng::VerticalGradient(16, 960, Color::Hex(0x22184d), Color::Hex(0x5a3a8c));
    });
    const glm::vec2 screen = b.scene.GetEngine().ReferenceSize();
    uikit::Picture(b.scene, "Backdrop", &panel, {kCentre, {0, 0}, screen * kBackdrop}, sky, Color::White(),
                   true);
    auto& compass = Glyph(b, "Spinner", &panel, {kCentre, {0, 180}, {220, 220}}, "🧭");
    auto& spin = compass.GetGameObject().AddComponent<TweenAnimationSystem>();
    spin.enableRotationAnimation = true;
    // One full turn ends at the angle it began with, so the Restart loop shows no jump; a half
    // turn would snap back on each repeat.
    spin.Rotation_ = -360.f;
    spin.rotationSpeed = 2.f;
    spin.rotationLoopType = eng::LoopType::Restart;
    uikit::Label(b.scene, "LoadingTitle", &panel, {kCentre, {0, -20}, {800, 110}}, b.config.loading,
                 uikit::TitleText(80));
    // Starts empty and is reached through ui.loadingMessage; shrinking lets a longer message fit
    // the box.
    auto& message = uikit::Label(b.scene, "LoadingMessage", &panel, {kCentre, {0, -200}, {900, 220}}, "",
                                 {.size = 44, .color = Color::Hex(0xffc9c9), .shadow = true});
    message.shrinkToFit = true;
    b.ui.loadingPanel = &panel;
    b.ui.loadingMessage = &message;
    panel.SetActive(false);
    return panel;
}

// Unlike the panels above, the returned root stays active and only its two pieces are hidden, so
// activating a piece is enough to show it.
eng::GameObject& TreasureBox(Build& b, eng::GameObject& parent) {
    eng::GameObject& box = uikit::Node(b.scene, "TreasureBox", &parent, {kCentre, {0, 120}, {600, 600}});
    // Each piece shows on its own when the chest tutorial calls for it.
    eng::GameObject& glowObject =
        uikit::Picture(b.scene, "TreasureGlow", &box, {kCentre, {0, 0}, {600, 600}}, GlowSprite(b))
            .GetGameObject();
    eng::GameObject& chest =
        Glyph(b, "TreasureBoxImage", &box, {kCentre, {0, 0}, {320, 320}}, "🎁").GetGameObject();
    b.ui.treasureBgGlow = &glowObject;
    b.ui.treasureBoxImage = &chest;
    // This may run in a later load step, after this function has returned, so it captures a handle
    // to the UI instead of the Build reference, and does nothing if the handle no longer resolves.
    auto open = [ui = eng::Handle<UIManagerTrove>(&b.ui)] {
        if (UIManagerTrove* u = ui.Resolve()) {
            eng::Textures& t = u->GetEngine().GetTextures();
            u->openTreasureSprite = t.SpriteOf(t.Emoji("🎉", "OpenTreasure"));
        }
    };
    // With load steps the opened-chest picture is drawn when its step runs, so openTreasureSprite
    // is not set by this function until then. Without them it is set before returning.
    if (b.steps)
        b.steps->Add(std::move(open));
    else
        open();
    glowObject.SetActive(false);
    chest.SetActive(false);
    return box;
}

}  // namespace trove::hud
