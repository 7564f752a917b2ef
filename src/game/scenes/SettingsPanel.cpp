/*
 * Builds the settings card once, hidden, and leaves its behaviour to a settingsPanelScript on the
 * panel's root. The root, backdrop, card and header are made at once; the two switch rows and the
 * two buttons go through the `later` helper, which queues them as load steps while the scene is
 * loading and runs them on the spot otherwise. A tap travels from its button through OnTap's
 * handle to a method of the script. Each switch row also hands the script its ON and OFF looks, so
 * the script can show one of the two. The queued steps rely on the card and the script staying
 * alive until they have run.
 */
#include "game/scenes/SettingsPanel.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "game/scenes/AppConfig.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiKit.h"
#include "game/shell/settingsPanelScript.h"

#include <functional>
#include <string>
#include <utility>

namespace trove {

namespace {

using eng::Color;
using uikit::Box;
using uikit::TextStyle;
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.f};

using namespace palette;
constexpr Color kOnGreen = palette::kGreen;
constexpr Color kOnGreenDeep = palette::kGreenDeep;
constexpr Color kOffGrey = Color::Hex(0xd9d2e4);
constexpr Color kOffGreyDeep = Color::Hex(0xbdb3cc);

constexpr glm::vec2 kSwitchSize{220.f, 108.f};
constexpr float kSwitchX = 255.f;  // from the row's centre
constexpr float kKnob = 112.f;     // the knob's image, its drop shadow included

// Binds a tap to a method through a handle rather than a raw pointer. The target is looked up at
// each tap, so a button that outlives its script does nothing instead of calling into a dead
// object.
template <typename T>
void OnTap(eng::ui::Button& button, eng::Handle<T> target, void (T::*action)()) {
    button.onClick.Add([target, action] {
        if (T* t = target.Resolve()) (t->*action)();
    });
}

// One look of a switch: a pill track with the knob at one end and ON or OFF at the other.
eng::GameObject& SwitchLook(eng::Scene& scene, std::string name, eng::GameObject& parent, bool on) {
    // A radius of half the height, 108 / 2 = 54, makes both ends full half circles. Size and place
    // do not depend on `on`, so the two looks lie exactly over each other and swapping them reads
    // as one switch flipping.
    const eng::PanelStyle track{.radius = kSwitchSize.y * 0.5f,
                                .fill = on ? kOnGreen : kOffGrey,
                                .fillBottom = on ? kOnGreenDeep : kOffGreyDeep,
                                .border = 3,
                                .borderColor = on ? Color::Hex(0x24804a) : Color::Hex(0xa89cba),
                                .highlight = 0.5f};
    eng::GameObject& look =
        uikit::Panel(scene, std::move(name), &parent, {kCentre, {kSwitchX, 0}, kSwitchSize}, track, false)
            .GetGameObject();
    // Distance from the track's centre to the centre of either round end: 110 - 54 = 56. The ON
    // look has its knob at 56 and its word at -50.4, and the OFF look mirrors both.
    const float side = kSwitchSize.x * 0.5f - kSwitchSize.y * 0.5f;
    uikit::Label(scene, "State", &look, {kCentre, {on ? -side * 0.9f : side * 0.9f, 0}, {110, 60}},
                 on ? "ON" : "OFF",
                 {.size = 34, .color = on ? Color::White() : kInkSoft, .weight = eng::FontWeight::Bold});
    eng::Textures& textures = scene.GetEngine().GetTextures();
    // The looks of both rows ask for the same key and share one circle, so what the lambda draws
    // must not depend on `on`.
    auto knob = textures.SpriteOf(textures.GetOrCreate(
        "settings:knob", [] { return eng::Circle(static_cast<int>(kKnob), Color::White(), 0, {}, 8); }));
    uikit::Picture(scene, "Knob", &look, {kCentre, {on ? side : -side, 0}, {kKnob, kKnob}}, knob);
    return look;
}

// A row the whole of which is the toggle's button: label, and the two looks of the switch, each
// with its own icon at the row's left (a muted speaker when the sound is off).
eng::ui::Button& ToggleRow(eng::Scene& scene, std::string name, eng::GameObject& card, float y,
                           const std::string& onEmoji, const std::string& offEmoji, const std::string& label,
                           eng::GameObject*& onLook, eng::GameObject*& offLook) {
    const eng::PanelStyle rowStyle{.radius = 44,
                                   .fill = Color::Hex(0xf7f1ff),
                                   .fillBottom = Color::Hex(0xebe2f7),
                                   .border = 3,
                                   .borderColor = Color::Hex(0xd6cae8)};
    // Taken before `name` is moved into the panel below. "SoundToggle" gives "Sound", and the
    // looks become "SoundOn" and "SoundOff". The ending is cut by length alone, so a row's name
    // has to end in "Toggle".
    const std::string stem = name.substr(0, name.size() - std::string("Toggle").size());
    eng::GameObject& row =
        uikit::Panel(scene, std::move(name), &card, {kCentre, {0, y}, {800, 170}}, rowStyle, true)
            .GetGameObject();
    uikit::Label(scene, "Label", &row, {kCentre, {-60, 0}, {380, 90}}, label,
                 {.size = 56,
                  .color = kInk,
                  .weight = eng::FontWeight::Bold,
                  .align = eng::ui::Text::TextAlign::Left});
    // Both looks occupy the same place and neither is switched off here; choosing between them is
    // left to the script, which gets them from the caller through these two references.
    onLook = &SwitchLook(scene, stem + "On", row, true);
    offLook = &SwitchLook(scene, stem + "Off", row, false);
    // The looks sit kSwitchX right of the row's centre; the icon goes near its left end.
    const Box icon{kCentre, {-315.f - kSwitchX, 0}, {96, 96}};
    // Each icon is a child of its look, not of the row, so it appears and vanishes with it.
    // Measured from the look the offset is -315 - 255 = -570, which is 315 left of the row's
    // centre. At 96 wide the icon ends at -267, just short of the label's left edge at -250.
    uikit::Emoji(scene, "Icon", onLook, icon, onEmoji);
    uikit::Emoji(scene, "Icon", offLook, icon, offEmoji);
    return row.AddComponent<eng::ui::Button>();
}

}  // namespace

// May return before the rows and buttons exist, as they are still queued while a load is running.
// A caller should not search for them until those steps have run.
eng::GameObject& BuildSettingsPanel(eng::Scene& scene, eng::GameObject* parentCanvas) {
    eng::GameObject* canvas =
        parentCanvas ? parentCanvas : &eng::ui::CreateCanvas(scene, "SettingsCanvas", 10);
    eng::GameObject& panel = uikit::Node(scene, "SettingsPanel", canvas, {kCentre, {0, 0}, {1080, 1920}});
    auto& script = panel.AddComponent<settingsPanelScript>();
    script.storePageAddress = LoadAppConfig(scene.GetEngine()).storePageUrl;
    // The buttons get this handle, while the row steps store their looks through the plain
    // `script` reference. That reference holds only while the panel lives, so the panel must not
    // be destroyed with steps pending.
    const eng::Handle<settingsPanelScript> handle(&script);

    // Wider than the screen, so it still covers it on taller or wider displays; takes the taps.
    uikit::Picture(scene, "Backdrop", &panel, {kCentre, {0, 0}, {3240, 5760}}, {},
                   Color::Hex(0x07041a, 0.62f), true);

    const eng::PanelStyle cardStyle{.radius = 56,
                                    .fill = kCream,
                                    .fillBottom = kCreamDeep,
                                    .border = 5,
                                    .borderColor = kGoldLine,
                                    .shadow = 30,
                                    .highlight = 0.5f};
    eng::GameObject& card =
        uikit::Panel(scene, "Card", &panel, {kCentre, {0, 0}, {900, 1120}}, cardStyle).GetGameObject();

    const eng::PanelStyle headerStyle{.radius = 44,
                                      .fill = kNight,
                                      .fillBottom = kNightDeep,
                                      .border = 3,
                                      .borderColor = kGoldLine,
                                      .highlight = 0.4f};
    eng::GameObject& header =
        uikit::Panel(scene, "Header", &card, {kTop, {0, -120}, {820, 170}}, headerStyle, false)
            .GetGameObject();
    uikit::Emoji(scene, "TitleIcon", &header, {kCentre, {-250, 0}, {104, 104}}, "⚙️");
    uikit::Label(scene, "Title", &header, {kCentre, {30, 0}, {480, 110}}, "Settings",
                 {.size = 84,
                  .color = kTitle,
                  .weight = eng::FontWeight::Bold,
                  .shadow = true,
                  .outline = Color::Hex(0x7a4300, 0.85f)});

    // The rows and the buttons in steps after the card while a load builds the scene.
    const auto later = [&scene](std::function<void()> work) {
        // Steps() is null when no load is stepping through the scene; the work then runs here and
        // the panel is whole on return. Queued work can run after this function has ended, so the
        // lambdas capture the scene, card and script, which live on, and none of the local styles.
        if (eng::LoadSteps* steps = scene.Steps())
            steps->Next(std::move(work));
        else
            work();
    };
    later([&scene, &card, &script, handle] {
        eng::GameObject* soundOn = nullptr;
        eng::GameObject* soundOff = nullptr;
        // ToggleRow fills the two pointers, so they may be read only after this statement.
        OnTap(ToggleRow(scene, "SoundToggle", card, 185, "🔊", "🔇", "Sound", soundOn, soundOff), handle,
              &settingsPanelScript::soundManagerFunction);
        script.soundOnGO = soundOn;
        script.soundOffGO = soundOff;
    });
    later([&scene, &card, &script, handle] {
        eng::GameObject* vibrationOn = nullptr;
        eng::GameObject* vibrationOff = nullptr;
        // Row centres are 200 apart, at 185 and -15, and rows are 170 high. The sound row ends at
        // 100 and this one begins at 70, a gap of 30.
        OnTap(
            ToggleRow(scene, "VibrationToggle", card, -15, "📳", "📴", "Vibration", vibrationOn, vibrationOff),
            handle, &settingsPanelScript::vibrationManagerFunction);
        script.vibrationOnGO = vibrationOn;
        script.vibrationOffGO = vibrationOff;
    });
    // The two buttons have no looks to hand over, so this step needs the handle but not `script`.
    later([&scene, &card, handle] {
        const eng::PanelStyle rateStyle{
            .radius = 62, .fill = kGold, .fillBottom = kGoldDeep, .shadow = 14, .highlight = 0.6f};
        auto& rate = uikit::PanelButton(scene, "RateButton", &card, {kCentre, {0, -250}, {640, 130}},
                                        rateStyle, "Rate Us",
                                        {.size = 56,
                                         .weight = eng::FontWeight::Bold,
                                         .shadow = true,
                                         .outline = Color::Hex(0x9a5a00, 0.8f)});
        uikit::Emoji(scene, "Star", &rate.GetGameObject(), {kCentre, {-215, 4}, {84, 84}}, "⭐");
        OnTap(rate, handle, &settingsPanelScript::rateUS);

        const eng::PanelStyle backStyle{.radius = 56,
                                        .fill = Color::Hex(0xf1ecf7),
                                        .fillBottom = Color::Hex(0xdcd2ea),
                                        .border = 3,
                                        .borderColor = Color::Hex(0xc4b8d8)};
        OnTap(uikit::PanelButton(scene, "BackButton", &card, {kCentre, {0, -410}, {640, 116}}, backStyle,
                                 "Back", {.size = 50, .color = kInkSoft, .weight = eng::FontWeight::Bold}),
              handle, &settingsPanelScript::backBtn);
    });
    // Hidden now, so a caller may show it; what the steps add under it is hidden with it.
    panel.SetActive(false);
    return panel;
}

}  // namespace trove
