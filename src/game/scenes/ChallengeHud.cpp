/*
 * Builds the challenge tab and its in-level overlays in queued steps: two switch buttons, a scroll
 * list of cards for each mode, and a canvas with the side timer, info panel and fail panels. The
 * steps share one state object whose pointers are set by earlier steps and used by later ones, so
 * they must run in the order queued. The widgets reach the game logic through handles stored in
 * UIManagerTrove and in the two challenge managers. A tap on a card goes to its Ch_Button, then to
 * the manager with the card's index.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameManager.h"
#include "game/modes/Ch_Button.h"
#include "game/modes/Ch_ChallengeTab.h"
#include "game/modes/Ch_HardModeLevelmanager.h"
#include "game/modes/Ch_InfoPanel.h"
#include "game/modes/Ch_SpLevelManager.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/ChallengeConfig.h"
#include "game/scenes/HomeParts.h"
#include "game/scenes/LevelHudParts.h"
#include "game/shell/widgets/AssignMultipleScaleOnStart.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace trove {

namespace {

using eng::Color;
using hud::kCentre;
using hud::kTop;

// Over the in-level screen: the info panel covers the level and its HUD.
constexpr int kCanvasOrder = 6;

// LevelCard and FitContent both work from these sizes, spacings and paddings, so a change here
// moves the cards and resizes the scroll content together.
constexpr glm::vec2 kCardSize{940.f, 250.f};
constexpr float kCardSpacing = 26.f;
constexpr float kListPadTop = 16.f, kListPadBottom = 40.f;
// In the challenge tab, below its title banner: the switch row, then the lists to the bottom.
constexpr float kSwitchY = -225.f;
constexpr glm::vec2 kSwitchSize{420.f, 112.f};
constexpr float kListTop = 300.f, kListBottom = 0.f;

constexpr Color kUnlocked = Color::White();
// A card's title and level line, between the picture and the play or lock badge.
constexpr float kTextLeft = -210.f, kTextRight = 304.f;
constexpr int kTitleSize = 50;

// Formats seconds as minutes and two-digit seconds. Rounding to a whole second comes before the
// split, so 59.6 gives "1:00" and not "0:60"; 65 gives "1:05".
std::string Clock(float seconds) {
    const int s = static_cast<int>(std::lround(seconds));
    const std::string ss = std::to_string(s % 60);
    return std::to_string(s / 60) + ":" + (ss.size() < 2 ? "0" + ss : ss);
}

// Both looks have the same radius, so a switch keeps its outline when the selected twin takes the
// button's place.
eng::PanelStyle PillStyle(bool selected) {
    if (selected)
        return {.radius = 50,
                .fill = hud::kGold,
                .fillBottom = hud::kGoldDeep,
                .border = 4,
                .borderColor = hud::kTitle,
                .shadow = 12,
                .highlight = 0.6f};
    return {.radius = 50,
            .fill = hud::kNight,
            .fillBottom = hud::kNightDeep,
            .border = 3,
            .borderColor = hud::kGoldLine,
            .shadow = 10,
            .highlight = 0.3f};
}

// The live switch button and its selected-look twin at the same place.
void SwitchPair(hud::Build& b, eng::GameObject& parent, const std::string& stem, const std::string& label,
                float x, GameMode mode, eng::Handle<eng::GameObject>& live,
                eng::Handle<eng::GameObject>& dummy) {
    // One box serves both the button and its twin, and both labels use size 54, so swapping them
    // does not shift anything on screen.
    const uikit::Box box{kTop, {x, kSwitchY}, kSwitchSize};
    auto& button =
        uikit::PanelButton(b.scene, stem, &parent, box, PillStyle(false), label, uikit::TitleText(54));
    button.onClick.Add([mode] { SwitchChallengeList(mode); });
    // The twin is a plain panel with no click handler, so a tap on the list that is already
    // selected does nothing.
    eng::GameObject& twin =
        uikit::Panel(b.scene, stem + "Dummy", &parent, box, PillStyle(true)).GetGameObject();
    uikit::Label(b.scene, "Label", &twin, {kCentre, {0, 0}, {380, 100}}, label,
                 {.size = 54,
                  .color = Color::White(),
                  .weight = eng::FontWeight::Bold,
                  .shadow = true,
                  .outline = hud::kTitleOutline});
    // Both objects are still active at this point; the last build step hides one of each pair.
    live = &button.GetGameObject();
    dummy = &twin;
}

// A vertical scroll list filling the space between the switch row and the tab bar; returns its
// content, which PlaceCards sizes to its cards.
eng::GameObject& ScrollList(hud::Build& b, eng::GameObject& panel) {
    // The panel stretches with its parent, less kListTop above and kListBottom below. In a parent
    // 1500 high, sizeDelta makes it 1200 high and the offset of -150 lowers its centre, so it runs
    // from 300 below the top down to the bottom edge.
    auto& rect = eng::ui::RectOf(panel);
    rect.anchorMin = {0.f, 0.f};
    rect.anchorMax = {1.f, 1.f};
    rect.pivot = {0.5f, 0.5f};
    rect.sizeDelta = {0.f, -(kListTop + kListBottom)};
    rect.anchoredPosition = {0.f, (kListBottom - kListTop) * 0.5f};
    // The content starts with zero height and gets its real one from FitContent after the cards
    // are built. It is 40 wider than a card, which leaves 20 on each side.
    eng::GameObject& content =
        uikit::Node(b.scene, "Content", &panel, {kTop, {0, 0}, {kCardSize.x + 40.f, 0}});
    // With the pivot on the top edge, setting the height later extends the content downward and
    // the first card stays at the top.
    eng::ui::RectOf(content).pivot = {0.5f, 1.f};
    auto& scroll = panel.AddComponent<eng::ui::ScrollRect>();
    scroll.horizontal = false;
    scroll.vertical = true;
    scroll.content = &eng::ui::RectOf(content);
    // The panel is its own viewport, so the visible window is the area worked out above.
    scroll.viewport = &rect;
    return content;
}

// Sets the scroll height to the paddings, the cards and the gaps between them: three cards give 16
// + 40 + 750 + 52 = 858. The lower bound on the gap count matters for an empty list, which would
// otherwise lose one spacing; it comes to 56.
void FitContent(eng::GameObject& content, size_t cards) {
    const float n = static_cast<float>(cards);
    eng::ui::RectOf(content).sizeDelta.y =
        kListPadTop + kListPadBottom + n * kCardSize.y + std::max(0.f, n - 1.f) * kCardSpacing;
}

// One challenge level button: picture, title, level line, and the padlock while locked.
Ch_Button& LevelCard(hud::Build& b, eng::GameObject& content, const ChallengeConfig& config, GameMode mode,
                     size_t index, const ChallengeLevel& level) {
    // Object names count from 1, as does the level line on the card, while the index handed to the
    // managers counts from 0.
    const std::string name =
        (mode == GameMode::Ch_Hard ? "HardLevel" : "SpecialLevel") + std::to_string(index + 1);
    // Placed once here rather than by a layout group, so the cards are where they show from the
    // first frame on.
    const float y =
        kListPadTop + static_cast<float>(index) * (kCardSize.y + kCardSpacing) + kCardSize.y * 0.5f;
    // y is the distance from the top of the content to the card's centre: 141 for the first card
    // and 417 for the second, 276 further down. It is negated because y grows upward.
    auto& background = uikit::Panel(b.scene, name, &content, {kTop, {0, -y}, kCardSize}, uikit::CardStyle());
    eng::GameObject& card = background.GetGameObject();
    auto& button = card.AddComponent<eng::ui::Button>();
    // The lock tint alone shows a locked card; the control's own greying would wash it out.
    button.disabledTint = Color::White();
    // The component gets its texts and colours here and its widgets at the end of the function,
    // once they exist. Whether the card is locked is not decided here.
    auto& ch = card.AddComponent<Ch_Button>();
    ch.ButtonInfoScriptable = {level.title, level.description};
    ch.lockedColor = palette::kLockedTint;
    ch.UnlockedColor = kUnlocked;

    const eng::PanelStyle tileStyle{
        .radius = 40,
        .fill = mode == GameMode::Ch_Hard ? Color::Hex(0x7a2f5c) : hud::kNight,
        .fillBottom = mode == GameMode::Ch_Hard ? Color::Hex(0x4e1a3a) : hud::kNightDeep,
        .border = 3,
        .borderColor = hud::kGoldLine,
        .highlight = 0.4f};
    auto& tile = uikit::Panel(b.scene, "Tile", &card, {{0.f, 0.5f}, {150, 4}, {168, 168}}, tileStyle, false);
    auto& picture =
        hud::Glyph(b, "Picture", &tile.GetGameObject(), {kCentre, {0, 0}, {124, 124}}, level.picture);
    // Every title at one size; a long one takes a second line rather than shrinking or running
    // into the badge, and the level line stays right below it.
    const float textX = (kTextLeft + kTextRight) * 0.5f, textW = kTextRight - kTextLeft;
    // The title box spans -32 to 92 and the level line's box -92 to -36. Bottom alignment
    // therefore keeps a one-line title just above the level line, and a second line grows upward.
    auto& title = uikit::Label(b.scene, "Title", &card, {kCentre, {textX, 30}, {textW, 124}}, level.title,
                               {.size = kTitleSize,
                                .color = hud::kInk,
                                .weight = eng::FontWeight::Bold,
                                .align = eng::ui::Text::TextAlign::Left});
    title.wrap = true;
    title.verticalAlign = eng::ui::Text::VerticalAlign::Bottom;
    // A special level reads like "Level 3  ·  Time 1:30"; a hard one shows the no-timer text
    // instead, whatever totalTime its entry holds.
    std::string line = config.texts.level + " " + std::to_string(index + 1) + "  ·  ";
    line +=
        mode == GameMode::Ch_Hard ? config.texts.noTimer : config.texts.time + " " + Clock(level.totalTime);
    uikit::Label(b.scene, "Line", &card, {kCentre, {textX, -64}, {textW, 56}}, line,
                 {.size = 38, .color = palette::kInkMid, .align = eng::ui::Text::TextAlign::Left});

    const eng::PanelStyle round{.radius = 48,
                                .fill = hud::kGreen,
                                .fillBottom = hud::kGreenDeep,
                                .border = 3,
                                .borderColor = Color::Hex(0x24804a),
                                .shadow = 6,
                                .highlight = 0.6f};
    auto& play = uikit::Panel(b.scene, "Play", &card, {{1.f, 0.5f}, {-90, 0}, {104, 104}}, round, false);
    uikit::Label(b.scene, "Arrow", &play.GetGameObject(), {kCentre, {4, 0}, {80, 80}}, "▶",
                 {.size = 54, .color = Color::White(), .weight = eng::FontWeight::Bold, .shadow = true});
    const eng::PanelStyle lockStyle{
        .radius = 48, .fill = Color::Hex(0x4a4460), .fillBottom = Color::Hex(0x2e2a40)};
    // The padlock has the same box as the play badge. It starts hidden and is handed to Ch_Button
    // as lockBadge.
    eng::GameObject& lock =
        uikit::Panel(b.scene, "Lock", &card, {{1.f, 0.5f}, {-90, 0}, {104, 104}}, lockStyle, false)
            .GetGameObject();
    hud::Glyph(b, "Padlock", &lock, {kCentre, {0, 0}, {70, 70}}, "🔒");
    lock.SetActive(false);

    ch.buttonImage = &picture;
    ch.TitleText = &title;
    // These are the three graphics given to Ch_Button as a group; the play badge and the level
    // line are not among them.
    ch.allSprites = {&background, &tile, &picture};
    ch.lockBadge = &lock;
    return ch;
}

// The frame is centred on its parent, so the y values of the buttons placed on it count from the
// middle of the card.
eng::GameObject& Card(hud::Build& b, eng::GameObject& parent, std::string name, glm::vec2 size) {
    return uikit::Panel(b.scene, std::move(name), &parent, {kCentre, {0, 0}, size}, uikit::CardStyle())
        .GetGameObject();
}

// The main action of a card, 140 high against 110 for SoftButton. In the fail frames they sit at
// -230 and -380, which leaves a gap of 25 between them.
eng::ui::Button& GreenButton(hud::Build& b, eng::GameObject& card, std::string name, float y,
                             const std::string& label) {
    return uikit::PanelButton(b.scene, std::move(name), &card, {kCentre, {0, y}, {580, 140}},
                              uikit::GreenButtonStyle(), label, uikit::ButtonText(62));
}

// The secondary choice on a card, as wide as the green button so that their edges line up.
eng::ui::Button& SoftButton(hud::Build& b, eng::GameObject& card, std::string name, float y,
                            const std::string& label) {
    return uikit::PanelButton(b.scene, std::move(name), &card, {kCentre, {0, y}, {580, 110}},
                              uikit::SoftButtonStyle(), label, uikit::SoftButtonText());
}

// The shared info panel: title, picture, description and the start button the managers rebind.
void InfoPanel(hud::Build& b, eng::GameObject& canvas, const ChallengeConfig& config) {
    // Builds the panel hidden and with empty texts, to be filled when a card is tapped. It has to
    // exist before CreateManager runs, which looks it up through UIManagerTrove.
    eng::GameObject& panel = uikit::Fill(b.scene, "Ch_SpInfoPanel", &canvas);
    hud::Shade(b, panel);
    eng::GameObject& card = hud::PopCard(b, panel, {900, 1180});
    auto& info = panel.AddComponent<SpecialLevelInfoPanel>();
    info.Title = &hud::CardHeader(b, card, "", 820, {.textSize = 72});
    // From here the parts stack downward from the card's centre: picture 390 to 30, description 5
    // to -185, time pill -207 to -303, start button -350 to -490. Making one taller means moving
    // those below it.
    auto& picture = uikit::Picture(b.scene, "Picture", &card, {kCentre, {0, 210}, {360, 360}}, {});
    picture.preserveAspect = true;
    info.popupImage = &picture;
    info.discription = &hud::BodyText(b, card, "Description", {kCentre, {0, -90}, {760, 190}}, "");
    // How long the countdown runs, on a pill of its own so that it reads at a glance.
    const eng::PanelStyle pill{.radius = 40,
                               .fill = hud::kNight,
                               .fillBottom = hud::kNightDeep,
                               .border = 3,
                               .borderColor = hud::kGoldLine,
                               .highlight = 0.3f};
    eng::GameObject& time =
        uikit::Panel(b.scene, "TimeLimit", &card, {kCentre, {0, -255}, {640, 96}}, pill, false)
            .GetGameObject();
    auto& timeText = uikit::Label(b.scene, "TimeText", &time, {kCentre, {0, 0}, {600, 80}}, "",
                                  {.size = 48, .color = Color::White(), .weight = eng::FontWeight::Bold});
    timeText.shrinkToFit = true;
    timeText.wrap = false;
    info.timeText = &timeText;
    // The text is stored with its {seconds} mark still in it, because the time depends on the
    // level picked later.
    info.timeLimitText = config.texts.timeLimit;
    info.noTimeText = config.texts.noTimer;
    // The button gets no click handler here; it is only published in UIManagerTrove.
    auto& start = GreenButton(b, card, "StartButton", -420, config.texts.start);
    b.ui.Ch_SpInfoPanel = &info;
    b.ui.infoPanelStartButton = &start;
    panel.SetActive(false);
}

// A fail panel with its two frames, its buttons bound to `manager`.
void FailPanel(hud::Build& b, eng::GameObject& canvas, const std::string& name, const ChallengeConfig& config,
               Ch_ChallengeLevelManager& manager, void (*missOut)(Ch_ChallengeLevelManager&)) {
    // The panel holds two frames of the same size in the same place: first the offer of more time,
    // then the video prompt. `manager` must already have its rewardedTime, since the texts are
    // made from it once and do not follow later changes.
    eng::GameObject& panel = uikit::Fill(b.scene, name, &canvas);
    hud::Shade(b, panel);
    // The button callbacks hold this handle and resolve it at each tap, so a tap after the manager
    // is gone does nothing.
    const eng::Handle<Ch_ChallengeLevelManager> handle(&manager);
    const glm::vec2 size{880, 1000};

    eng::GameObject& offer = Card(b, panel, "TimeOfferFrame", size);
    hud::CardHeader(b, offer, config.texts.timeUpTitle, 800, {.textSize = 72});
    hud::Glyph(b, "Clock", &offer, {kCentre, {0, 170}, {230, 230}}, "⏰");
    hud::BodyText(b, offer, "Text", {kCentre, {0, -40}, {740, 150}},
                  WithSeconds(config.texts.timeUpText, manager.rewardedTime));
    GreenButton(b, offer, "MoreTimeButton", -230, config.texts.moreTime)
        .onClick.Add(uikit::Calls(handle, &Ch_ChallengeLevelManager::ProceedToPlayRewBtnClicked));
    // missOut is passed in by the caller because MissOutBtn is called on the concrete manager
    // class, while this function knows only the base.
    SoftButton(b, offer, "GiveUpButton", -380, config.texts.giveUp).onClick.Add([handle, missOut] {
        if (Ch_ChallengeLevelManager* m = handle.Resolve()) missOut(*m);
    });

    eng::GameObject& video = Card(b, panel, "PlayVideoFrame", size);
    hud::CardHeader(b, video, config.texts.videoTitle, 800, {.textSize = 72});
    hud::Glyph(b, "Video", &video, {kCentre, {0, 170}, {230, 230}}, "🎬");
    hud::BodyText(b, video, "Text", {kCentre, {0, -40}, {740, 150}},
                  WithSeconds(config.texts.videoText, manager.rewardedTime));
    GreenButton(b, video, "PlayVideoButton", -230, config.texts.playVideo)
        .onClick.Add(uikit::Calls(handle, &Ch_ChallengeLevelManager::PlayRewBtnClicked));
    SoftButton(b, video, "GiveUpButton", -380, config.texts.giveUp).onClick.Add([handle, missOut] {
        if (Ch_ChallengeLevelManager* m = handle.Resolve()) missOut(*m);
    });
    // The offer frame stays active and the video frame starts hidden, so opening the panel begins
    // with the offer.
    video.SetActive(false);

    auto& pop = panel.AddComponent<AssignMultipleScaleOnStart>();
    // Both frames are listed, so the pop from 0.6 to full size is set up for whichever of them is
    // shown.
    pop.ObjToScale = {&offer, &video};
    pop.ScaleStart = {0.6f, 0.6f};
    pop.ScaleEnd = {1.f, 1.f};
    pop.speed = 0.35f;
    pop.DelayFactor = 0.f;
    pop.OnEnableBool = true;
    pop.SpeedType = eng::Ease::OutBack;

    // The manager gets the panel and both frames, so it can show and hide them itself.
    manager.FailPanel = &panel;
    manager.TimeOfferFrame = &offer;
    manager.PlayVideoFrame = &video;
    panel.SetActive(false);
}

// The hard challenge's own timer group: a small bar at the side of the in-level screen.
void SideTimer(hud::Build& b, eng::GameObject& canvas) {
    // The group wraps the bar and its number so that both are switched with one object. It starts
    // hidden, with a full green bar and "00" as the text.
    eng::GameObject& group = uikit::Fill(b.scene, "Ch_HardParent", &canvas);
    const eng::PanelStyle track{
        .radius = 30, .fill = Color::Hex(0x1a1240, 0.9f), .border = 3, .borderColor = hud::kGoldLine};
    eng::GameObject& bar =
        uikit::Panel(b.scene, "SideTimer", &group, {{0.f, 0.5f}, {70, 200}, {60, 420}}, track, false)
            .GetGameObject();
    auto& fill =
        uikit::Picture(b.scene, "Fill", &bar, {kCentre, {0, 0}, {40, 400}}, {}, Color{0.f, 1.f, 0.f, 1.f});
    fill.type = eng::ui::Image::ImageType::Filled;
    fill.fillMethod = eng::ui::Image::FillMethod::Vertical;
    fill.fillAmount = 1.f;
    // The bar ends at -10 and this label begins at -20, so the number stands just below the bar.
    auto& text =
        uikit::Label(b.scene, "Time", &group, {{0.f, 0.5f}, {70, -50}, {120, 60}}, "00",
                     {.size = 44, .color = Color::White(), .weight = eng::FontWeight::Bold, .shadow = true});
    b.ui.Ch_HardParent = &group;
    b.ui.Ch_TimerFillbarSide = &fill;
    b.ui.Ch_TimerTextSide = &text;
    group.SetActive(false);
}

// Creates one mode's manager on an object of its own and copies its settings from the list. The
// home panels, the timer and the info panel are read from UIManagerTrove at this moment, so they
// must be filled in beforehand; anything set there later is not picked up.
template <typename Manager>
Manager& CreateManager(hud::Build& b, const char* name, const ChallengeList& list) {
    auto& manager = b.scene.CreateObject(name).AddComponent<Manager>();
    manager.UI = &b.ui;
    manager.rewardedTime = list.rewardedTime;
    // One time per level in list order, so the index a card passes on also finds that level's
    // time.
    for (const ChallengeLevel& level : list.levels) manager.totalTime.push_back(level.totalTime);
    manager.MainUIPanel = b.ui.HomeUIPanels;
    manager.timerManager = b.ui.Timer;
    manager.InfoPanel =
        b.ui.Ch_SpInfoPanel.Resolve() ? &b.ui.Ch_SpInfoPanel.Resolve()->GetGameObject() : nullptr;
    return manager;
}

}  // namespace

// Loads the config at once, because the number of levels decides how many steps are queued, but
// creates the widgets only as the steps run. `scene`, `ui`, `challengePanels` and `steps` are kept
// by reference or pointer and must stay alive until the last step is done.
void BuildChallengeLists(eng::Scene& scene, UIManagerTrove& ui, eng::GameObject& challengePanels,
                         eng::LoadSteps& steps) {
    // A part a step, each list card one, in the order of one go; the steps share `st`.
    struct State {
        State(eng::Scene& scene, UIManagerTrove& ui, eng::LoadSteps& steps)
            : config(LoadChallengeConfig(scene.GetEngine())), b{scene, ui, hudConfig, &steps} {}
        // Members are initialised in the order they are declared, so hudConfig has to stay above
        // b, which is built from it.
        const ChallengeConfig config;
        const LevelHudConfig hudConfig;
        hud::Build b;
        eng::GameObject* specialContent = nullptr;
        eng::GameObject* hardContent = nullptr;
        eng::GameObject* hardPanel = nullptr;
        Ch_SpecialLevelManager* special = nullptr;
        Ch_HardModeLevelmanager* hard = nullptr;
    };
    // Each step holds a copy of this pointer, so the state outlives this function and remains
    // until the last step is released.
    auto st = std::make_shared<State>(scene, ui, steps);
    const ChallengeConfig& config = st->config;

    steps.Next([st, &challengePanels] {
        UIManagerTrove& ui = st->b.ui;
        SwitchPair(st->b, challengePanels, "Ch_UperbtnSpecial", st->config.texts.special, -230.f,
                   GameMode::CH_Special, ui.Ch_UperbtnSpecial, ui.Ch_UperbtnSpecialDummy);
    });
    steps.Next([st, &challengePanels] {
        UIManagerTrove& ui = st->b.ui;
        SwitchPair(st->b, challengePanels, "Ch_UperbtnHrd", st->config.texts.hard, 230.f, GameMode::Ch_Hard,
                   ui.Ch_UperbtnHrd, ui.Ch_UperbtnHardDummy);
    });
    // Creates both lists before any card, since the card steps use the content pointers stored
    // here. Both panels stay active while they are being filled.
    steps.Next([st, &challengePanels] {
        UIManagerTrove& ui = st->b.ui;
        eng::GameObject& specialPanel = uikit::Node(st->b.scene, "Ch_SpecialPanel", &challengePanels, {});
        st->hardPanel = &uikit::Node(st->b.scene, "Ch_HardPanel", &challengePanels, {});
        st->specialContent = &ScrollList(st->b, specialPanel);
        st->hardContent = &ScrollList(st->b, *st->hardPanel);
        ui.Ch_SpecialPanel = &specialPanel;
        ui.Ch_HardPanel = st->hardPanel;
        ui.specialLevelsContent = st->specialContent;
        ui.hardLevelsContent = st->hardContent;
    });

    // The order inside this step matters: the info panel comes before the managers, which take a
    // handle to it, and the managers come before the fail panels, which read their reward time and
    // bind buttons to them.
    steps.Next([st] {
        eng::GameObject& canvas = eng::ui::CreateCanvas(st->b.scene, "ChallengeCanvas", kCanvasOrder);
        SideTimer(st->b, canvas);
        InfoPanel(st->b, canvas, st->config);
        st->special =
            &CreateManager<Ch_SpecialLevelManager>(st->b, "Ch_SpecialLevelManager", st->config.special);
        st->hard = &CreateManager<Ch_HardModeLevelmanager>(st->b, "Ch_HardModeLevelmanager", st->config.hard);
        // The cast is valid only because each fail panel is given the manager of the very type its
        // function casts to; the two must be changed together.
        FailPanel(st->b, canvas, "FailPanelSP", st->config, *st->special,
                  [](Ch_ChallengeLevelManager& m) { static_cast<Ch_SpecialLevelManager&>(m).MissOutBtn(); });
        FailPanel(st->b, canvas, "FailPanelHard", st->config, *st->hard,
                  [](Ch_ChallengeLevelManager& m) { static_cast<Ch_HardModeLevelmanager&>(m).MissOutBtn(); });
        UIManagerTrove& ui = st->b.ui;
        // A parent that is already set is kept. Otherwise the object around the main timer bar is
        // used, if that bar resolves and has a parent.
        if (!ui.Ch_SpParent)
            if (eng::ui::Image* bar = ui.Ch_TimerFillbarMain.Resolve())
                ui.Ch_SpParent = bar->GetGameObject().Parent();
    });

    // Each tap fills the info panel, then starts its level.
    for (size_t i = 0; i < config.special.levels.size(); ++i)
        steps.Next([st, i] {
            Ch_Button& button = LevelCard(st->b, *st->specialContent, st->config, GameMode::CH_Special, i,
                                          st->config.special.levels[i]);
            auto* control = button.GetGameObject().GetComponent<eng::ui::Button>();
            control->onClick.Add(uikit::Calls(eng::Handle<Ch_Button>(&button), &Ch_Button::OnButtonClicked));
            // The handle is made while this step runs, when the manager already exists. The
            // callback holds only that handle and the index, not `st`, so the click handlers do
            // not keep the build state alive.
            control->onClick.Add(
                [handle = eng::Handle<Ch_SpecialLevelManager>(st->special), n = static_cast<int>(i)] {
                    if (Ch_SpecialLevelManager* m = handle.Resolve()) m->SetlevelByCount_Ch_SP(n);
                });
            // Buttons are added in list order, so entry i here belongs to the same level as entry
            // i of the manager's totalTime.
            st->special->LevelsBtn.emplace_back(&button);
        });
    // Counts the config entries rather than the children; the two agree because the loop above
    // makes one card for each entry.
    steps.Next([st] { FitContent(*st->specialContent, st->config.special.levels.size()); });
    for (size_t i = 0; i < config.hard.levels.size(); ++i)
        steps.Next([st, i] {
            Ch_Button& button = LevelCard(st->b, *st->hardContent, st->config, GameMode::Ch_Hard, i,
                                          st->config.hard.levels[i]);
            // The handlers are added in the same order as for the special cards: Ch_Button first,
            // then the manager, here with the index into the hard list.
            auto* control = button.GetGameObject().GetComponent<eng::ui::Button>();
            control->onClick.Add(uikit::Calls(eng::Handle<Ch_Button>(&button), &Ch_Button::OnButtonClicked));
            control->onClick.Add(
                [handle = eng::Handle<Ch_HardModeLevelmanager>(st->hard), n = static_cast<int>(i)] {
                    if (Ch_HardModeLevelmanager* m = handle.Resolve()) m->SetlevelByCount_Ch_Hard(n);
                });
            st->hard->LevelsBtn.emplace_back(&button);
        });
    // Runs last, since it hides objects and registers managers that the steps before it create.
    steps.Next([st] {
        FitContent(*st->hardContent, st->config.hard.levels.size());
        // The special list is the tab's default.
        st->hardPanel->SetActive(false);
        UIManagerTrove& ui = st->b.ui;
        // These handles were filled by the two switch steps. Hiding this button and the hard twin
        // leaves "special" looking selected and "hard" ready to be tapped.
        ui.Ch_UperbtnSpecial.Resolve()->SetActive(false);
        ui.Ch_UperbtnHardDummy.Resolve()->SetActive(false);

        eng::Scene& scene = st->b.scene;
        // The slot is the mode's numeric value, so levelManagers has to cover both challenge
        // modes. Without a GameManager the lists are still built, but neither manager is
        // registered.
        if (GameManager* game = scene.FindObjectOfType<GameManager>(true)) {
            game->levelManagers[static_cast<size_t>(GameMode::CH_Special)] = st->special;
            game->levelManagers[static_cast<size_t>(GameMode::Ch_Hard)] = st->hard;
        } else {
            eng::LogWarn("Challenges: no GameManager in '{}'; the challenge managers are not registered",
                         scene.Name());
        }
    });
}

}  // namespace trove
