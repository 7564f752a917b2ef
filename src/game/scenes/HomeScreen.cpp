/*
 * Builds the home screen as a chain of load steps: the sky, the tab panels, the header and the tab
 * bar. BuildHomeScreen reads the texts, makes the menu and the dot system at once, and queues
 * steps that share one Build. The builders hang their objects under a given parent and leave
 * pointers to them in the menu, the dot system and UIManagerTrove. The order of the steps matters:
 * the tab panels need a parent that an earlier step makes, and the last step looks for list
 * switches that come with the map and the challenge lists.
 */
#include "game/scenes/HomeScreen.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/json/Records.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/GameManager.h"
#include "game/core/GamePlayerPrefKeys.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/modes/EventsUIManager.h"
#include "game/modes/mainMenuScript.h"
#include "game/modes/storeScript.h"
#include "game/play/ContentViewHandlers.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/HomeParts.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiStyles.h"
#include "game/shell/DotSystem.h"
#include "game/shell/settingsPanelScript.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace trove {

namespace {

using eng::Color;
using uikit::Box;
using uikit::kBottom;
using uikit::kCentre;
using uikit::kTop;
using namespace palette;

constexpr const char* kConfigPath = "config/app.json";
constexpr Color kSkyTop = Color::Hex(0x22184d);
constexpr Color kSkyBottom = Color::Hex(0x5a3a8c);
constexpr Color kDotRed = Color::Hex(0xff4d5e);

// Where things sit, canvas units from the top and bottom edges. The level screen's top bars (the
// level number and the coin counter) hang above the header row and stay on over the home screen.
constexpr float kHeaderY = -330.f;  // centre of the header row, from the top
// The titles in the header row are 124 high around 330, so they end at 392; panels that start at
// 410 stay 18 units clear of them.
constexpr float kPanelsTop = 410.f;
// Leaves room for the selected tab, which is taller than the bar: it stands at 118 - 95 + 12 = 35
// from the bottom and is 214 high, so it ends at 249, just under the panels.
constexpr float kPanelsBottom = 250.f;
constexpr float kBarY = 118.f;  // centre of the tab bar, from the bottom
constexpr glm::vec2 kBarSize{1048.f, 190.f};
// Four tabs at this spacing have their outer centres at 393 from the middle. A selected outer tab,
// 252 wide, then reaches 519, still inside the bar's half width of 524.
constexpr float kTabSpacing = 262.f;
constexpr glm::ivec2 kTabSelected{252, 214};
constexpr glm::ivec2 kTabUnselected{218, 164};
constexpr float kDot = 48.f;
// The home screen's cards and tab titles, a touch tighter and heavier than the level's dialogs.
constexpr uikit::CardLook kHomeCard{.radius = 52, .shadow = 24};
constexpr uikit::BannerLook kHomeBanner{.radius = 46, .border = 4, .shadow = 14};

// One build of the home screen; its steps share it.
struct Build {
    // The scene, the UI manager and the steps are held by reference, so they have to outlive the
    // queued steps. The texts are a copy, because the steps read them after BuildHomeScreen has
    // returned.
    eng::Scene& scene;
    UIManagerTrove& ui;
    const HomeTexts texts;
    eng::LoadSteps& steps;
};

// --- Building blocks -------------------------------------------------------------------------------

// An emoji drawn during the load's steps, so the loading bar keeps moving.
eng::ui::Image& Glyph(Build& b, std::string name, eng::GameObject* parent, const Box& box,
                      const std::string& emoji) {
    return uikit::Glyph(b.scene, std::move(name), parent, box, emoji, &b.steps);
}

// The rect of `object` inset from its parent's edges (canvas units).
void Inset(eng::GameObject& object, float left, float top, float right, float bottom) {
    // With the anchors on the parent's corners, sizeDelta is what the rect loses against its
    // parent, and the position moves it by half the difference of opposite insets, which suits a
    // pivot in the middle. With 410 above and 250 below, the height shrinks by 660 and the centre
    // drops by 80; on a parent 1920 high that gives 1260.
    eng::ui::RectTransform& rect = eng::ui::RectOf(object);
    rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect.sizeDelta = {-(left + right), -(top + bottom)};
    rect.anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void OnTap(eng::ui::Button& button, eng::Handle<mainMenuScript> menu, void (mainMenuScript::*action)()) {
    button.onClick.Add(uikit::Calls(menu, action));
}

// The radius is a little under half of the 124-unit buttons in the header, which makes them nearly
// round.
eng::PanelStyle RoundButtonStyle() {
    return {.radius = 58,
            .fill = kCream,
            .fillBottom = kCreamDeep,
            .border = 4,
            .borderColor = kGoldLine,
            .shadow = 12,
            .highlight = 0.5f};
}

// A tab panel: the space between the header row and the tab bar, with its title in the header.
eng::GameObject& TabPanel(Build& b, std::string name, eng::GameObject& parent, const std::string& title) {
    eng::GameObject& panel = uikit::Node(b.scene, std::move(name), &parent, {});
    Inset(panel, 0, kPanelsTop, 0, kPanelsBottom);
    if (!title.empty()) {
        // The banner is a child of the panel but stands outside its rect: 410 - 330 puts its
        // centre 80 above the panel's top edge, which is the header row. As a child it is shown
        // and hidden together with its tab. An empty title makes no banner.
        eng::GameObject& banner =
            uikit::Panel(b.scene, "Title", &panel, {kTop, {0, kPanelsTop + kHeaderY}, {600, 124}},
                         uikit::HeaderStyle(kHomeBanner), false)
                .GetGameObject();
        // The title comes from the config, so its length isn't known here; shrinking keeps a long
        // one inside the banner.
        uikit::Label(b.scene, "Text", &banner, {kCentre, {0, 2}, {560, 100}}, title, uikit::TitleText(64))
            .shrinkToFit = true;
    }
    return panel;
}

// A red dot with a white rim at the top-right corner of `parent`; hidden until the dots say.
eng::GameObject& Dot(Build& b, std::string name, eng::GameObject& parent) {
    // The dots share one picture under this key, so a dot with another look would need a key of
    // its own.
    const eng::Sprite sprite = uikit::Drawn(b.scene, "home:dot", [] {
        return eng::Circle(static_cast<int>(kDot), kDotRed, 6, Color::White(), 4);
    });
    // The centre lies 20 units inside the corner and the dot's half size is 24, so it sticks out 4
    // units past both edges.
    eng::GameObject& dot =
        uikit::Picture(b.scene, std::move(name), &parent, {{1.f, 1.f}, {-20, -20}, {kDot, kDot}}, sprite)
            .GetGameObject();
    dot.SetActive(false);
    return dot;
}

eng::ui::Button& RoundButton(Build& b, std::string name, eng::GameObject& parent, const Box& box,
                             const std::string& emoji) {
    eng::GameObject& face =
        uikit::Panel(b.scene, std::move(name), &parent, box, RoundButtonStyle()).GetGameObject();
    // The icon is a child at 60 percent of the button's box, about 74 units on a 124-unit button,
    // raised a little to sit above the panel's shadow.
    Glyph(b, "Icon", &face, {kCentre, {0, 3}, {box.size.x * 0.6f, box.size.y * 0.6f}}, emoji);
    return face.AddComponent<eng::ui::Button>();
}

// A vertical list filling `parent`: a clipping viewport and a content rect hanging from its top.
eng::GameObject& List(Build& b, std::string name, eng::GameObject& parent, float contentHeight,
                      eng::ui::ScrollRect*& scroll) {
    eng::GameObject& view = uikit::Fill(b.scene, std::move(name), &parent);
    eng::GameObject& viewport = uikit::Fill(b.scene, "Viewport", &view);
    eng::GameObject& content =
        uikit::Node(b.scene, "Content", &viewport, {kTop, {0, 0}, {1080, contentHeight}});
    // With the pivot on the top edge, a change of height moves the lower end alone. StorePanel
    // relies on this: it makes the list with height 0 and sets the real height later.
    eng::ui::RectOf(content).pivot = {0.5f, 1.f};
    // The caller gets the scroll view through the reference parameter and the content as the
    // result. The ScrollRect sits on the outer object, not on the viewport or the content.
    scroll = &view.AddComponent<eng::ui::ScrollRect>();
    scroll->content = &eng::ui::RectOf(content);
    scroll->viewport = &eng::ui::RectOf(viewport);
    scroll->movementType = eng::ui::ScrollRect::MovementType::Clamped;
    return content;
}

// --- The sky ---------------------------------------------------------------------------------------

// Night sky with a glow behind the header and a scatter of stars; takes the taps that would
// otherwise reach the level scene behind it.
void Sky(Build& b, eng::GameObject& home) {
    // The colour changes from top to bottom only, so a strip 16 pixels wide can be stretched over
    // the whole screen.
    const eng::Sprite sky =
        uikit::Drawn(b.scene, "home:sky", [] { return eng::VerticalGradient(16, 960, kSkyTop, kSkyBottom); });
    auto& background = uikit::Picture(b.scene, "Background", &home, {}, sky, Color::White(), true);
    eng::ui::RectOf(background.GetGameObject()).SetStretch();

    // Both glows are handed the load steps, as the emoji are, so that drawing these large pictures
    // is part of the stepped load.
    uikit::Glow(b.scene, "Glow", &home, {kTop, {0, -520}, {1500, 1100}}, "home:glow", 512,
                Color::Hex(0xb58cff, 0.55f), 2.2f, &b.steps);
    uikit::Glow(b.scene, "HorizonGlow", &home, {kBottom, {0, 180}, {1700, 900}}, "home:lowglow", 512,
                Color::Hex(0xffb36b, 0.35f), 2.f, &b.steps);

    // One star picture serves the whole sky; the places below vary its size and its alpha, so no
    // further textures are needed.
    const eng::Sprite star = uikit::Drawn(
        b.scene, "home:star", [] { return eng::Star(48, Color::Hex(0xfff3c4), 4, 0.38f, 0, {}, 0.3f); });
    // Fixed places, so every start looks the same; kept out of the header row.
    struct Twinkle {
        // Offset from the middle of the top edge, with y negative downwards.
        glm::vec2 at;
        float size;
        float alpha;
    };
    // The header row covers about 268 to 392 below the top. The upper stars end at 150 and the
    // next ones begin at 470, so keep that gap when adding or moving one.
    constexpr std::array<Twinkle, 14> kStars{{{{-470, -140}, 34, 0.9f},
                                              {{-330, -90}, 18, 0.6f},
                                              {{-120, -60}, 26, 0.8f},
                                              {{60, -110}, 16, 0.5f},
                                              {{250, -70}, 30, 0.85f},
                                              {{440, -150}, 20, 0.6f},
                                              {{-500, -470}, 22, 0.55f},
                                              {{500, -480}, 26, 0.7f},
                                              {{-420, -760}, 16, 0.45f},
                                              {{460, -820}, 20, 0.5f},
                                              {{-480, -1120}, 24, 0.5f},
                                              {{490, -1180}, 18, 0.45f},
                                              {{-430, -1460}, 20, 0.4f},
                                              {{450, -1500}, 24, 0.45f}}};
    for (size_t i = 0; i < kStars.size(); ++i) {
        const Twinkle& t = kStars[i];
        uikit::Picture(b.scene, "Star" + std::to_string(i), &home, {kTop, t.at, {t.size, t.size}}, star,
                       Color::White().WithAlpha(t.alpha));
    }
}

// --- Tab panels ------------------------------------------------------------------------------------

void StorePanel(Build& b, eng::GameObject& parent, mainMenuScript& menu) {
    eng::GameObject& panel = TabPanel(b, "StorePanel", parent, b.texts.storeTitle);
    auto& store = panel.AddComponent<storeScript>();
    eng::ui::ScrollRect* scroll = nullptr;
    // The height isn't known until the shop has been laid out, so the list starts at 0 and the
    // step at the end sets it.
    eng::GameObject& content = List(b, "StoreList", panel, 0, scroll);
    auto& scroller = scroll->GetGameObject().AddComponent<contentViewHandlerScript>();
    scroller.isScrollBarVertical = true;

    // Centred 112 down and 184 high, the card covers 20 to 204 from the top of the list. The shop
    // is told to start at 224, which leaves the same gap of 20; a change to this card has to move
    // that number too.
    eng::GameObject& row = uikit::Panel(b.scene, "CoinBalance", &content, {kTop, {0, -112}, {940, 184}},
                                        uikit::CardStyle(kHomeCard))
                               .GetGameObject();
    const eng::Sprite disc = uikit::Drawn(
        b.scene, "home:coindisc", [] { return eng::Circle(164, Color::Hex(0xfff0c2), 5, kGoldLine, 0); });
    uikit::Picture(b.scene, "CoinDisc", &row, {kCentre, {-330, 0}, {144, 144}}, disc);
    Glyph(b, "CoinIcon", &row, {kCentre, {-330, 2}, {104, 104}}, "🪙");
    uikit::Label(b.scene, "Label", &row, {kCentre, {20, 36}, {520, 64}}, b.texts.coinsLabel,
                 {.size = 44,
                  .color = kInkSoft,
                  .weight = eng::FontWeight::Bold,
                  .align = eng::ui::Text::TextAlign::Left});
    auto& coins = uikit::Label(b.scene, "CoinsText", &row, {kCentre, {20, -30}, {520, 88}}, "0",
                               {.size = 76,
                                .color = kGoldDeep,
                                .weight = eng::FontWeight::Bold,
                                .align = eng::ui::Text::TextAlign::Left,
                                .outline = Color::Hex(0x7a4300, 0.35f)});
    coins.shrinkToFit = true;

    const float height = BuildDailyShop(b.scene, panel, content, 224.f, b.steps);
    // After the shop's own steps.
    b.steps.Next([&panel, &content, &store, &scroller, &row, &coins, &menu, height] {
        eng::ui::RectOf(content).sizeDelta.y = height;

        store.contentScript = &scroller;
        store.target = &eng::ui::RectOf(row);
        store.coinsText = &coins;
        menu.StorePanel = &store;
        // Hidden last, once the list has its height and the store and the menu have their
        // pointers.
        panel.SetActive(false);
    });
}

void DailyTaskPanel(Build& b, eng::GameObject& parent, mainMenuScript& menu) {
    eng::GameObject& panel = TabPanel(b, "DailyTaskPanel", parent, b.texts.dailyTitle);
    // This panel and the locked one below both fill the tab and would overlap. Neither is switched
    // off here; the menu gets pointers to both, and to the text of the locked one.
    eng::GameObject& main = uikit::Fill(b.scene, "DailyTaskMainPanel", &panel);
    // The managers made in here live on objects that stay active, so hiding the tab at the end of
    // this method doesn't switch them off.
    BuildMissionsTab(b.scene, panel, main, menu);

    eng::GameObject& locked = uikit::Fill(b.scene, "DailyTaskLockedInfoPanel", &panel);
    eng::GameObject& card =
        uikit::Panel(b.scene, "Card", &locked, {kTop, {0, -450}, {900, 640}}, uikit::CardStyle(kHomeCard))
            .GetGameObject();
    const eng::Sprite glow = uikit::Drawn(
        b.scene, "home:lockglow", [] { return eng::RadialGlow(256, Color::Hex(0xffd45c, 0.6f), 2.f); });
    uikit::Picture(b.scene, "Glow", &card, {kCentre, {0, 120}, {360, 360}}, glow);
    Glyph(b, "Lock", &card, {kCentre, {0, 120}, {220, 220}}, "🔒");
    // Left empty on purpose: the text is reached through the menu's DailyTaskLocked_text. It can
    // be of any length, hence the shrinking.
    auto& text = uikit::Label(b.scene, "DailyTaskLocked_text", &card, {kCentre, {0, -150}, {780, 200}}, "",
                              {.size = 54, .color = kInk, .weight = eng::FontWeight::Bold});
    text.shrinkToFit = true;

    menu.DailyTaskPanel = &panel;
    menu.DailyTaskMainPanel = &main;
    menu.DailyTaskLockedInfoPanel = &locked;
    menu.DailyTaskLocked_text = &text;
    panel.SetActive(false);
}

// One event card: picture, name and hours on top, the rewards along the bottom.
eng::GameObject& EventCard(Build& b, eng::GameObject& parent, const EventsContent& content,
                           const EventsInfoScriptable& event, float y) {
    // The y passed in is the card's centre measured from the top of the list, so it is negative
    // and has to include half of the card's height.
    eng::GameObject& card =
        uikit::Panel(b.scene, "EventCard", &parent, {kTop, {0, y}, {950, 560}}, uikit::CardStyle(kHomeCard))
            .GetGameObject();
    auto& info = card.AddComponent<EvemtInfoHandler>();

    const eng::Sprite disc = uikit::Drawn(
        b.scene, "home:eventdisc", [] { return eng::Circle(240, Color::Hex(0x3b2a78), 6, kGoldLine, 0); });
    // Laid out from the top down so the reward chips keep clear of the card's rim and shadow.
    uikit::Picture(b.scene, "IconDisc", &card, {kCentre, {-300, 115}, {240, 240}}, disc);
    // Starts without a sprite. The load step at the end of this method puts the event's emoji in
    // once it has been drawn.
    auto& icon = uikit::Picture(b.scene, "EventIcon", &card, {kCentre, {-300, 118}, {170, 170}}, {});
    icon.preserveAspect = true;
    auto& name = uikit::Label(b.scene, "EventName", &card, {kCentre, {120, 170}, {560, 100}}, "",
                              {.size = 56,
                               .color = kInk,
                               .weight = eng::FontWeight::Bold,
                               .align = eng::ui::Text::TextAlign::Left});
    name.wrap = false;
    name.shrinkToFit = true;
    Glyph(b, "TimerIcon", &card, {kCentre, {-130, 70}, {64, 64}}, "⏳");
    auto& timer = uikit::Label(b.scene, "EventTimer", &card, {kCentre, {-20, 70}, {140, 80}}, "",
                               {.size = 60,
                                .color = kGoldDeep,
                                .weight = eng::FontWeight::Bold,
                                .align = eng::ui::Text::TextAlign::Left});
    uikit::Label(b.scene, "TimerLabel", &card, {kCentre, {210, 66}, {320, 70}}, content.timeLabel,
                 {.size = 42,
                  .color = kInkSoft,
                  .weight = eng::FontWeight::Bold,
                  .align = eng::ui::Text::TextAlign::Left});

    uikit::Picture(b.scene, "Divider", &card, {kCentre, {0, -20}, {840, 4}}, {}, Color::Hex(0xe2b85a, 0.5f));
    uikit::Label(b.scene, "RewardsLabel", &card, {kCentre, {0, -66}, {600, 60}}, content.rewardsLabel,
                 {.size = 40, .color = kInkSoft, .weight = eng::FontWeight::Bold});
    const eng::PanelStyle chipStyle{.radius = 40,
                                    .fill = Color::Hex(0xf7f1ff),
                                    .fillBottom = Color::Hex(0xebe2f7),
                                    .border = 3,
                                    .borderColor = Color::Hex(0xd6cae8)};
    // Three is what fits: chips 256 wide at a spacing of 280 take 816 of the card's 950 units, and
    // a fourth would need 1096. Further rewards get no chip but stay in the card's rewards.
    const size_t shown = std::min<size_t>(event.rewards.size(), 3);
    for (size_t i = 0; i < shown; ++i) {
        const EventReward& reward = event.rewards[i];
        // Centres the row whatever the number of chips: one sits at 0, two at -140 and 140, three
        // at -280, 0 and 280. With no rewards the loop isn't entered, so the unsigned shown - 1 is
        // not evaluated at zero.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(shown - 1)) * 280.f;
        eng::GameObject& chip = uikit::Panel(b.scene, "Reward" + std::to_string(i), &card,
                                             {kCentre, {x, -156}, {256, 110}}, chipStyle, false)
                                    .GetGameObject();
        // The reward type is used as an index into the configured glyphs, so their order has to
        // follow RewardTypes. A type beyond the list, or a negative one, which turns into a huge
        // number here, gets the gift box.
        const size_t kind = static_cast<size_t>(reward.reward);
        Glyph(b, "Icon", &chip, {kCentre, {-80, 0}, {76, 76}},
              kind < content.rewardGlyphs.size() ? content.rewardGlyphs[kind] : "🎁");
        uikit::Label(b.scene, "Amount", &chip, {kCentre, {41, 0}, {150, 70}},
                     "x" + std::to_string(reward.amount),
                     {.size = 46,
                      .color = kInk,
                      .weight = eng::FontWeight::Bold,
                      .align = eng::ui::Text::TextAlign::Left})
            .shrinkToFit = true;
    }

    // The card's widgets, its event and its rewards are set before LoadData is called, so that it
    // finds them in place. This first call runs without pictures; the load step calls it again
    // when they exist.
    info.eventNameText = &name;
    info.eventIcon = &icon;
    info.eventTimerText = &timer;
    info.infoScriptable = event;
    info.rewards = event.rewards;
    info.LoadData();
    // The pictures are drawn with the load's steps, one a step; the card shows them once they are.
    uikit::WarmEmoji(b.scene, event.eventGlyph.empty() ? "🎉" : event.eventGlyph, "EventIcon");
    // The glyph and the tag, "EventIcon" or "Reward", have to be the same here as in the Emoji
    // calls below, so that the step asks for the pictures that were prepared.
    for (const std::string& glyph : content.rewardGlyphs) uikit::WarmEmoji(b.scene, glyph, "Reward");
    // The step runs after this method has returned. It therefore holds the card by handle and
    // gives up if the card is gone, and it takes its own copy of the glyphs instead of a reference
    // to the content.
    b.steps.Add([handle = eng::Handle<EvemtInfoHandler>(&info), glyphs = content.rewardGlyphs] {
        EvemtInfoHandler* card = handle.Resolve();
        if (!card) return;
        eng::Textures& textures = card->GetEngine().GetTextures();
        // Repeats the fallback used when the picture was prepared. If the two differed, an event
        // without a glyph would ask for a picture other than the prepared one.
        const std::string glyph =
            card->infoScriptable.eventGlyph.empty() ? "🎉" : card->infoScriptable.eventGlyph;
        card->infoScriptable.eventSprite = textures.SpriteOf(textures.Emoji(glyph, "EventIcon"));
        // Cleared first, so that the list holds one entry per glyph with nothing left from before.
        // The position of a glyph in the list again gives its reward type.
        card->sprites.clear();
        for (size_t kind = 0; kind < glyphs.size(); ++kind)
            card->sprites.push_back(
                {static_cast<RewardTypes>(kind), textures.SpriteOf(textures.Emoji(glyphs[kind], "Reward"))});
        card->LoadData();
    });
    return card;
}

void EventPanel(Build& b, eng::GameObject& parent, mainMenuScript& menu) {
    const EventsContent content = LoadEventsContent(b.scene.GetEngine());
    eng::GameObject& panel = TabPanel(b, "eventPanel", parent, content.title);
    auto& events = panel.AddComponent<EventsUIManager>();
    panel.AddComponent<EventsManager>();

    constexpr float kCard = 560.f, kGap = 44.f;
    // One gap above each card and one after the last. Three events give 3 * 604 + 44 = 1856.
    const float height = static_cast<float>(content.events.size()) * (kCard + kGap) + kGap;
    eng::ui::ScrollRect* scroll = nullptr;
    eng::GameObject& list = List(b, "EventList", panel, height, scroll);
    // A card a step.
    auto shared = std::make_shared<const EventsContent>(content);
    // The steps share one copy of the content, since the local one is gone when they run. The
    // Build is taken by reference: it stays alive because the later steps of BuildHomeScreen still
    // hold it through their shared pointer.
    for (size_t i = 0; i < content.events.size(); ++i)
        b.steps.Next([&b, &list, shared, i] {
            // Centres of the cards from the top of the list: -324 for the first, -928 for the
            // second. With three events the last card ends at 1812, one gap short of the list's
            // height.
            const float y = -kGap - kCard * 0.5f - static_cast<float>(i) * (kCard + kGap);
            EventCard(b, list, *shared, shared->events[i], y);
        });
    // Queued after the cards because it searches the list for the first of them and lends its
    // widgets and rewards to the events manager. Without events the search finds nothing and those
    // fields stay as they were, but the panel is still handed to the menu and hidden.
    b.steps.Next([&list, &events, &panel, &menu] {
        if (EvemtInfoHandler* first = list.GetComponentInChildren<EvemtInfoHandler>(true)) {
            events.eventNameText = first->eventNameText;
            events.eventIcon = first->eventIcon;
            events.eventTimerText = first->eventTimerText;
            events.rewards = first->rewards;
        }
        menu.eventPanel = &panel;
        panel.SetActive(false);
    });
}

// --- Header and tab bar ----------------------------------------------------------------------------

void Header(Build& b, eng::GameObject& home, mainMenuScript& menu, DotSystem& dots) {
    const eng::Handle<mainMenuScript> handle(&menu);
    auto& settings =
        RoundButton(b, "SettingsButton", home, {{1.f, 1.f}, {-96, kHeaderY}, {124, 124}}, "⚙️");
    OnTap(settings, handle, &mainMenuScript::settingsPressed);

    // Mirrors the settings button on the other side: the same height and the same 96 units from
    // the edge, with the anchor in the left corner.
    auto& daily = RoundButton(b, "DailyMissionButton", home, {{0.f, 1.f}, {96, kHeaderY}, {124, 124}}, "📋");
    OnTap(daily, handle, &mainMenuScript::open_Daily_Task_Pannel);
    // The dot hangs from the button, so it moves and hides with it, while the dot system keeps the
    // pointer that switches it.
    dots.Dotfor_DailyTask = &Dot(b, "Dotfor_DailyTask", daily.GetGameObject());
    b.ui.dailyMissionBtn = &daily.GetGameObject();
}

// The two looks of a tab. They are made once and shared by the four tabs, which differ in icon and
// label.
struct TabArt {
    eng::Sprite selected, unselected;
};

TabArt TabSprites(eng::Scene& scene) {
    const eng::PanelStyle on{.radius = 44,
                             .fill = kGold,
                             .fillBottom = kGoldDeep,
                             .border = 5,
                             .borderColor = kCream,
                             .shadow = 12,
                             .highlight = 0.7f};
    const eng::PanelStyle off{.radius = 40,
                              .fill = Color::Hex(0x4a3690),
                              .fillBottom = Color::Hex(0x2c1f5c),
                              .border = 3,
                              .borderColor = Color::Hex(0xe2b85a, 0.55f),
                              .highlight = 0.25f};
    // The pictures are drawn at the sizes the tabs have on the bar, because Tab takes its size
    // from its sprite. The styles are copied into the draw functions, so these don't depend on the
    // locals above.
    return {
        uikit::Drawn(scene, "home:tab:on", [on] { return eng::Panel(kTabSelected.x, kTabSelected.y, on); }),
        uikit::Drawn(scene, "home:tab:off",
                     [off] { return eng::Panel(kTabUnselected.x, kTabUnselected.y, off); })};
}

eng::ui::Image& Tab(Build& b, eng::GameObject& bar, size_t index, const std::string& name,
                    const TabArt& art) {
    // Subtracting 1.5 centres four tabs: index 0 to 3 gives -393, -131, 131 and 393. Another
    // number of tabs needs another offset.
    const float x = (static_cast<float>(index) - 1.5f) * kTabSpacing;
    // Half the bar's height down and 12 up again puts the tab's foot 12 units above the bar's
    // lower edge. An unselected tab, 164 high, ends at 176 inside the 190 of the bar; a selected
    // one ends at 226, 36 above it.
    auto& tab = uikit::Picture(b.scene, name, &bar, {kCentre, {x, -kBarSize.y * 0.5f + 12}, {}},
                               art.unselected, Color::White(), true);
    // Standing on the bar's floor: the selected tab, taller, rises above the bar.
    eng::ui::RectOf(tab.GetGameObject()).pivot = {0.5f, 0.f};
    tab.SetNativeSize();

    // The icon and the label take fixed shares of the tab, so they grow with the selected look.
    eng::GameObject& icon = uikit::Node(b.scene, "IconArea", &tab.GetGameObject(), {});
    eng::ui::RectTransform& iconRect = eng::ui::RectOf(icon);
    // The icon's lower edge and the label's upper edge meet at 0.34, so the two don't overlap at
    // either size. The icon's area is 0.58 of the height: about 95 units on an unselected tab and
    // 124 on a selected one.
    iconRect.SetAnchors({0.2f, 0.34f}, {0.8f, 0.92f});
    iconRect.sizeDelta = {0, 0};
    iconRect.anchoredPosition = {0, 0};
    // LoadHomeTexts accepts the configured glyphs only as a set of four, but the index is checked
    // here all the same, and a missing glyph shows as a question mark.
    auto& glyph =
        Glyph(b, "Icon", &icon, {}, index < b.texts.tabGlyphs.size() ? b.texts.tabGlyphs[index] : "❔");
    eng::ui::RectOf(glyph.GetGameObject()).SetStretch();

    eng::GameObject& label = uikit::Node(b.scene, "LabelArea", &tab.GetGameObject(), {});
    eng::ui::RectTransform& labelRect = eng::ui::RectOf(label);
    labelRect.SetAnchors({0.f, 0.06f}, {1.f, 0.34f});
    labelRect.sizeDelta = {-16, 0};
    labelRect.anchoredPosition = {0, 0};
    auto& text = uikit::Label(b.scene, "Label", &label, {},
                              index < b.texts.tabLabels.size() ? b.texts.tabLabels[index] : "",
                              {.size = 32,
                               .color = Color::White(),
                               .weight = eng::FontWeight::Bold,
                               .shadow = true,
                               .outline = Color::Hex(0x1a1240, 0.6f)});
    eng::ui::RectOf(text.GetGameObject()).SetStretch();
    text.shrinkToFit = true;
    return tab;
}

eng::GameObject& LowerBar(Build& b, eng::GameObject& canvas, mainMenuScript& menu, DotSystem& dots) {
    const eng::PanelStyle barStyle{.radius = 50,
                                   .fill = Color::Hex(0x2c1f5c, 0.95f),
                                   .fillBottom = Color::Hex(0x1a1240),
                                   .border = 4,
                                   .borderColor = Color::Hex(0xe2b85a, 0.85f),
                                   .shadow = 20,
                                   .highlight = 0.3f};
    // The bar hangs from the canvas and not from the home panels, so hiding those leaves it on
    // screen. That is why UIManagerTrove is given the two separately.
    eng::GameObject& bar =
        uikit::Panel(b.scene, "LowerBar", &canvas, {kBottom, {0, kBarY}, kBarSize}, barStyle).GetGameObject();
    auto& items = bar.AddComponent<LowerbarItems>();
    const TabArt art = TabSprites(b.scene);
    const eng::Handle<mainMenuScript> handle(&menu);

    // The names are more than labels: BuildHomeScreen finds "homeButton" and "challengeModeButton"
    // by name, and if either is renamed here, the list dots are left out without a warning.
    auto& shop = Tab(b, bar, 0, "shopButton", art);
    auto& home = Tab(b, bar, 1, "homeButton", art);
    auto& challenge = Tab(b, bar, 2, "challengeModeButton", art);
    auto& events = Tab(b, bar, 3, "eventsButton", art);
    OnTap(shop.GetGameObject().AddComponent<eng::ui::Button>(), handle, &mainMenuScript::openStore);
    OnTap(home.GetGameObject().AddComponent<eng::ui::Button>(), handle, &mainMenuScript::openLevelSelection);
    OnTap(challenge.GetGameObject().AddComponent<eng::ui::Button>(), handle,
          &mainMenuScript::openChellengePanel);
    OnTap(events.GetGameObject().AddComponent<eng::ui::Button>(), handle, &mainMenuScript::openEventPanel);

    items.shopButton = &shop;
    items.homeButton = &home;
    items.challengeModeButton = &challenge;
    items.eventsButton = &events;
    // Both looks are assigned before Select is called below, since the tabs have so far been given
    // the unselected sprite alone.
    items.shopButtonSelected = items.homeButtonSelected = items.challengeModeButtonSelected =
        items.eventsButtonSelected = art.selected;
    items.shopButtonUnSelected = items.homeButtonUnSelected = items.challengeModeButtonUnSelected =
        items.eventsButtonUnSelected = art.unselected;
    // The home screen opens on the level map.
    items.Select(LowerTab::Home);

    dots.Dotfor_ShopManager = &Dot(b, "Dotfor_ShopManager", shop.GetGameObject());
    dots.Dotfor_ChalangeModes = &Dot(b, "Dotfor_ChalangeModes", challenge.GetGameObject());
    menu.lowerbarItems = &items;
    return bar;
}

// The hard-challenge and word-level dots sit on the list switches those lists come with; without
// them, on the tab that holds the list.
void ListDots(Build& b, DotSystem& dots, eng::GameObject& challengeTab, eng::GameObject& homeTab) {
    // Has to run after the level maps and the challenge lists are built, because these two handles
    // are what they leave in the UI manager. Run earlier, both would come out empty and the dots
    // would land on the tabs.
    eng::GameObject* hard = b.ui.Ch_UperbtnHrd.Resolve();
    dots.Dotfor_Hard_ChalangeModes = &Dot(b, "Dotfor_Hard_ChalangeModes", hard ? *hard : challengeTab);
    eng::GameObject* words = b.ui.WordLevelsBtn.Resolve();
    dots.Dotfor_WordLevels = &Dot(b, "Dotfor_WordLevels", words ? *words : homeTab);
}

}  // namespace

HomeTexts LoadHomeTexts(eng::Engine& engine) {
    HomeTexts texts;
    const auto asset = engine.GetResources().LoadNow(kConfigPath);
    // A missing, failed or non-JSON asset ends up as null here, the same as a missing section.
    // Otherwise the pointer leads into the asset's own JSON, so the asset has to stay in scope
    // until the last text is read.
    const nlohmann::json* home =
        asset && asset->ok && asset->isJson ? eng::Field(asset->json, "home") : nullptr;
    if (!home || !home->is_object()) {
        eng::LogWarn("Home: no \"home\" section in '{}'; the home screen uses its built-in texts",
                     kConfigPath);
        return texts;
    }
    const auto glyphs = eng::Get(*home, "tabs", texts.tabGlyphs);
    const auto labels = eng::Get(*home, "tabLabels", texts.tabLabels);
    // Glyphs and labels are accepted as a pair, so that an icon can't end up over a label from the
    // other set: four glyphs with three labels bring back both built-in lists. A list that is
    // absent from the config counts as the built-in one.
    if (glyphs.size() == 4 && labels.size() == 4) {
        texts.tabGlyphs = glyphs;
        texts.tabLabels = labels;
    } else {
        eng::LogWarn("Home: '{}' needs four tab glyphs and four tab labels; using the built-in tabs",
                     kConfigPath);
    }
    // Unlike the tabs, the titles stand alone: a missing one keeps its built-in text and leaves
    // the others as configured.
    texts.challengesTitle = eng::Get(*home, "challengesTitle", texts.challengesTitle);
    texts.storeTitle = eng::Get(*home, "storeTitle", texts.storeTitle);
    texts.coinsLabel = eng::Get(*home, "coinsLabel", texts.coinsLabel);
    texts.dailyTitle = eng::Get(*home, "dailyTitle", texts.dailyTitle);
    return texts;
}

void BuildHomeScreen(eng::Scene& scene, eng::GameObject& canvas, UIManagerTrove& ui,
                     eng::GameObject& settingsPanel, eng::LoadSteps& steps) {
    // The steps run after this function may have returned, so the Build lives on the heap and
    // stays until the last step that holds it is gone.
    auto b = std::make_shared<Build>(Build{scene, ui, LoadHomeTexts(scene.GetEngine()), steps});

    // Made right away and not in a step, because the steps below capture references to both.
    auto& menu = scene.CreateObject("MainMenu").AddComponent<mainMenuScript>();
    auto& dots = scene.CreateObject("DotSystem").AddComponent<DotSystem>();
    menu.SettingsPanel = &settingsPanel;
    // A settings panel without this component is accepted; its exit button is then not connected
    // to the menu. The callback holds a handle, so a press after the menu is gone does nothing.
    if (auto* settings = settingsPanel.GetComponent<settingsPanelScript>())
        settings->exitSettingsBtn = [handle = eng::Handle<mainMenuScript>(&menu)] {
            if (mainMenuScript* m = handle.Resolve()) m->exitSettingsBtn();
        };

    // A tab panel a step (the map and the lists cut theirs finer), in the order of one go.
    eng::GameObject& home = uikit::Fill(scene, "HomeUIPanels", &canvas);
    steps.Next([b, &home] { Sky(*b, home); });
    // A shared slot for the parent of the tab panels. It stays null until the next step fills it,
    // and the steps after that dereference it unchecked, so none of them may be moved ahead.
    auto panels = std::make_shared<eng::GameObject*>();
    steps.Next([b, &home, &menu, panels] {
        *panels = &uikit::Fill(b->scene, "mainMenuPanelsGO", &home);
        menu.mainMenuPanelsGO = *panels;
        // The map's own switch between regular and word levels stands where the other tabs' titles do.
        eng::GameObject& map = TabPanel(*b, "LevelSelectionPanel", **panels, "");
        menu.LevelSelectionPanel = &map;
        // Adds steps of its own while this one is running, so the map may be unfinished when this
        // call returns.
        BuildLevelMaps(b->scene, b->ui, map, b->steps);
    });
    steps.Next([b, &menu, panels] {
        eng::GameObject& challenges = TabPanel(*b, "ChallengePanelsGO", **panels, b->texts.challengesTitle);
        menu.ChallengePanelsGO = &challenges;
        BuildChallengeLists(b->scene, b->ui, challenges, b->steps);
    });
    steps.Next([b, &menu, panels] { EventPanel(*b, **panels, menu); });
    steps.Next([b, &menu, panels] { StorePanel(*b, **panels, menu); });
    steps.Next([b, &menu, panels] { DailyTaskPanel(*b, **panels, menu); });
    steps.Next([b, &home, &menu, &dots] { Header(*b, home, menu, dots); });
    steps.Next([b, &canvas, &home, &menu, &dots] {
        eng::GameObject& bar = LowerBar(*b, canvas, menu, dots);
        // The lookup by name is needed because LowerBar returns the bar alone.
        eng::GameObject* challengeTab = bar.Find("challengeModeButton");
        eng::GameObject* homeTab = bar.Find("homeButton");
        if (challengeTab && homeTab) ListDots(*b, dots, *challengeTab, *homeTab);

        b->ui.HomeUIPanels = &home;
        b->ui.lowerBar_Buttons = &bar;
        // The search includes inactive objects. Without a game manager the screen still works as
        // built, but nothing that goes through its _dotSystem will reach the dots.
        if (GameManager* game = b->scene.FindObjectOfType<GameManager>(true))
            game->_dotSystem = &dots;
        else
            eng::LogWarn("Home: no GameManager in '{}'; the dots are not wired", b->scene.Name());
    });
}

}  // namespace trove
