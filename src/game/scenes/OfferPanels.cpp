/*
 * Builds a level's three offer panels and wires them to the components that run them.
 * BuildOfferPanels loads the texts, adds three manager components to one root object and passes
 * each to a builder, which creates its panel under that root and stores pointers to the parts in
 * the manager. The managers have to exist first, since the builders write into them and bind taps
 * to their methods. Each builder ends by switching its panel off. The reward sprites are set in
 * steps given to uikit::Later, so nothing here may count on them when a builder returns.
 */
#include "game/scenes/OfferPanels.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/gfx/Textures.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/play/InGameRewardedItemsManager.h"
#include "game/play/RewardedOfferPanel.h"
#include "game/play/TimerCompass.h"
#include "game/play/inAppPanelManager.h"
#include "game/scenes/LevelHudParts.h"

namespace trove {

namespace {

using hud::Build;
using hud::kCentre;
using hud::kTop;
using uikit::Box;

constexpr const char* kConfigPath = "config/offer_panels.json";
// Starting scale of a popping card: one 860 units wide begins at 516 and grows to full size.
constexpr float kPopFrom = 0.6f;
constexpr float kPopSeconds = 0.35f;

// The pictures of the rewards, in the order the treasure box draws them.
constexpr const char* kCompassEmoji = "🧭";
constexpr const char* kMagnifierEmoji = "🔍";
constexpr const char* kTimerEmoji = "⏱️";

// Calls the level's compass controller when there is one.
std::function<void()> OnCompass(void (TimerCompass::*action)()) {
    // The controller is looked up at each tap, not when the button is built, so only the method
    // pointer is captured and a compass created later is still found.
    return [action] {
        if (TimerCompass* compass = TimerCompass::instance)
            (compass->*action)();
        else
            eng::LogWarn("Offer panels: no compass controller for the reward button");
    };
}

// The defaults come in by value and each one is passed on as the fallback for its own key, so a
// section with only a "name" keeps the built-in detail. An absent section, or one that is not an
// object, returns the defaults untouched.
OfferPanelsConfig::PowerUp ReadPowerUp(const nlohmann::json& record, std::string_view name,
                                       OfferPanelsConfig::PowerUp fallback) {
    const nlohmann::json* section = eng::Field(record, name);
    if (!section || !section->is_object()) return fallback;
    fallback.name = eng::Get(*section, "name", fallback.name);
    fallback.detail = eng::Get(*section, "detail", fallback.detail);
    return fallback;
}

// Pops a card in whenever its panel shows, on real time: the panels that pause the game would
// otherwise hold it at its first size.
class UnscaledPop final : public eng::Component {
    TROVE_COMPONENT(UnscaledPop)

  public:
    // Empty until PausedCard fills it, just after adding the component; an OnEnable that comes
    // earlier finds no card and does nothing.
    eng::Handle<eng::GameObject> card;

  protected:
    void OnEnable() override {
        eng::GameObject* c = card.Resolve();
        if (!c) return;
        // Reset at every showing. Without this, a second opening would start at full size and the
        // tween would run from 1 to 1.
        c->GetTransform().SetLocalScale(kPopFrom);
        // OutBack overshoots full size a little before it settles at 1.
        eng::tween::Scale(*c, 1.f, kPopSeconds)
            .SetEase(eng::Ease::OutBack)
            .SetUpdate(eng::TimeMode::Unscaled);
    }
};

// The pop goes on the panel and not on the card, so switching the panel on is what starts it.
eng::GameObject& PausedCard(Build& b, eng::GameObject& panel, glm::vec2 size) {
    eng::GameObject& card =
        uikit::Panel(b.scene, "Card", &panel, {kCentre, {0, 0}, size}, uikit::CardStyle()).GetGameObject();
    panel.AddComponent<UnscaledPop>().card = &card;
    return card;
}

// The close cross on a card's top-right corner.
eng::ui::Button& CloseCross(Build& b, eng::GameObject& card, std::string name, glm::vec2 cardSize) {
    // The radius is half the button's 100 units, which turns the square panel into a circle.
    const eng::PanelStyle round{.radius = 50,
                                .fill = hud::kNight,
                                .fillBottom = hud::kNightDeep,
                                .border = 4,
                                .borderColor = hud::kGoldLine,
                                .shadow = 10};
    // Measured from the card's centre, 40 units in from the top and right edges. On an 860 by 900
    // card that is (390, 410), so the cross reaches 10 units past both edges.
    auto& button =
        uikit::PanelButton(b.scene, std::move(name), &card,
                           {kCentre, {cardSize.x * 0.5f - 40.f, cardSize.y * 0.5f - 40.f}, {100, 100}}, round,
                           "✕", {.size = 54, .color = hud::kTitle, .weight = eng::FontWeight::Bold});
    return button;
}

// A green watch-a-video button with the reward under its label.
eng::ui::Button& WatchButton(Build& b, eng::GameObject& parent, std::string name, const Box& box,
                             const OfferPanelsConfig& config) {
    // The button's own label stays empty, because the two labels below take its place.
    auto& button = uikit::PanelButton(b.scene, std::move(name), &parent, box, uikit::GreenButtonStyle(), "",
                                      uikit::ButtonText(52));
    eng::GameObject& face = button.GetGameObject();
    // 70 units in from the left edge: on a button 620 wide the glyph is centred at -240 and ends
    // at -198.
    hud::Glyph(b, "Play", &face, {kCentre, {-box.size.x * 0.5f + 70.f, 0}, {84, 84}}, "🎬");
    // 180 units narrower than the button and moved 40 to the right: at a width of 620 the text
    // runs from -180 to 260, clear of the glyph.
    auto& label = uikit::Label(b.scene, "Watch", &face, {kCentre, {40, 20}, {box.size.x - 180.f, 60}},
                               config.watch, uikit::ButtonText(48));
    label.shrinkToFit = true;
    auto& reward = uikit::Label(b.scene, "Reward", &face, {kCentre, {40, -30}, {box.size.x - 180.f, 44}},
                                config.reward, {.size = 36, .color = eng::Color::Hex(0xeafff0)});
    reward.shrinkToFit = true;
    return button;
}

// --- The power-up panel ---------------------------------------------------------------------------

struct Section {
    // The row with the picture, name and detail.
    eng::GameObject* main = nullptr;
    // The row below it that holds the watch button.
    eng::GameObject* sub = nullptr;
};

// The three sections are built at the same place in the content and would overlap if shown
// together, so both rows come back switched off. `key` prefixes the object names, as in
// "CompassMain" and "CompassSubPanel".
Section PowerUpSection(Build& b, eng::GameObject& content, const std::string& key, const char* emoji,
                       const OfferPanelsConfig::PowerUp& text, const OfferPanelsConfig& config,
                       std::function<void()> watch) {
    const eng::PanelStyle rowStyle{.radius = 40,
                                   .fill = eng::Color::Hex(0xf7f1ff),
                                   .fillBottom = eng::Color::Hex(0xebe2f7),
                                   .border = 3,
                                   .borderColor = eng::Color::Hex(0xd6cae8)};
    // Offsets count down from the top of the content. This row covers 60 to 460 and the button row
    // 480 to 680, which leaves a gap of 20 and fits the content's height of 740.
    eng::GameObject& main =
        uikit::Panel(b.scene, key + "Main", &content, {kTop, {0, -260}, {740, 400}}, rowStyle, false)
            .GetGameObject();
    auto glow = hud::GlowSprite(b);
    uikit::Picture(b.scene, "Glow", &main, {kCentre, {0, 60}, {320, 320}}, glow);
    hud::Glyph(b, "Icon", &main, {kCentre, {0, 70}, {190, 190}}, emoji);
    auto& name = uikit::Label(b.scene, "Name", &main, {kCentre, {0, -70}, {680, 70}}, text.name,
                              {.size = 56, .color = hud::kInk, .weight = eng::FontWeight::Bold});
    name.shrinkToFit = true;
    hud::BodyText(b, main, "Detail", {kCentre, {0, -140}, {680, 90}}, text.detail, 38);

    eng::GameObject& sub = uikit::Node(b.scene, key + "SubPanel", &content, {kTop, {0, -580}, {740, 200}});
    hud::OnTap(WatchButton(b, sub, key + "WatchButton", {kCentre, {0, 0}, {620, 150}}, config),
               std::move(watch));
    main.SetActive(false);
    sub.SetActive(false);
    return {&main, &sub};
}

void PowerUpPanel(Build& b, eng::GameObject& parent, inAppPanelManager& manager,
                  const OfferPanelsConfig& config) {
    eng::GameObject& panel = uikit::Fill(b.scene, "PowerUpPanel", &parent);
    hud::Shade(b, panel);
    const glm::vec2 cardSize{860.f, 900.f};
    eng::GameObject& card = PausedCard(b, panel, cardSize);
    hud::CardHeader(b, card, config.powerUpsTitle, 760, {.y = -100, .height = 150, .textSize = 72});

    // The sections scroll in a view of their own; only one power-up's pair shows at a time.
    eng::GameObject& view = uikit::Node(b.scene, "ScrollView", &card, {kCentre, {0, -60}, {780, 740}});
    auto& scroll = view.AddComponent<eng::ui::ScrollRect>();
    scroll.horizontal = false;
    eng::GameObject& content = uikit::Node(b.scene, "Content", &view, {kTop, {0, 0}, {780, 740}});
    // The pivot on the top edge makes the content hang from the top of the view; with a centred
    // pivot half of it, 370 units, would stick out above.
    eng::ui::RectOf(content).pivot = {0.5f, 1.f};
    scroll.content = &eng::ui::RectOf(content);

    // The tap callbacks outlive this function, so they carry a handle to the manager instead of
    // the reference.
    const eng::Handle<inAppPanelManager> handle(&manager);
    const Section compass =
        PowerUpSection(b, content, "Compass", kCompassEmoji, config.compass, config,
                       uikit::Calls(handle, &inAppPanelManager::showRewardedVideoCompass));
    const Section magnifier =
        PowerUpSection(b, content, "Magnifier", kMagnifierEmoji, config.magnifier, config,
                       uikit::Calls(handle, &inAppPanelManager::showRewardedVideoMagnifier));
    const Section timer = PowerUpSection(b, content, "Timer", kTimerEmoji, config.timer, config,
                                         uikit::Calls(handle, &inAppPanelManager::showRewardedVideoTimer));
    auto& exit = CloseCross(b, card, "ExitButton", cardSize);
    hud::OnTap(exit, uikit::Calls(handle, &inAppPanelManager::closeMainPanel));

    // MainCanvasGO is the whole panel with its shade, while mainPanelGO is only the card inside
    // it.
    manager.MainCanvasGO = &panel;
    manager.mainPanelGO = &card;
    manager.mainPanelExitButton = &exit.GetGameObject();
    manager.CompassMain = compass.main;
    manager.CompassSubPanel = compass.sub;
    manager.MagnifierMain = magnifier.main;
    manager.MagnifierSubPanel = magnifier.sub;
    manager.TimerMain = timer.main;
    manager.TimerSubPanel = timer.sub;
    manager.content = &content;
    // From here on, switching the panel on triggers its UnscaledPop.
    panel.SetActive(false);
}

// --- The compass / magnifier offer ----------------------------------------------------------------

void OfferPanel(Build& b, eng::GameObject& parent, RewardedOfferPanel& offer,
                const OfferPanelsConfig& config) {
    // One panel serves both power-ups. It is built showing the compass's texts, and `offer`
    // receives the headings, details, sprites and watch buttons of both, so the same labels and
    // picture can be refilled for either.
    eng::GameObject& panel = uikit::Fill(b.scene, "OfferPanel", &parent);
    hud::Shade(b, panel);
    const glm::vec2 cardSize{820.f, 900.f};
    eng::GameObject& card = PausedCard(b, panel, cardSize);
    auto& heading =
        uikit::Label(b.scene, "Heading", &card, {kTop, {0, -100}, {700, 110}}, config.compass.name,
                     {.size = 70,
                      .color = hud::kInk,
                      .weight = eng::FontWeight::Bold,
                      .outline = eng::Color::Hex(0xffffff, 0.6f)});
    heading.shrinkToFit = true;

    auto glow = hud::GlowSprite(b);
    uikit::Picture(b.scene, "Glow", &card, {kCentre, {0, 110}, {380, 380}}, glow);
    // Created without a sprite; the two it can show are stored in `offer` by the deferred steps
    // below.
    auto& icon = uikit::Picture(b.scene, "Icon", &card, {kCentre, {0, 120}, {230, 230}}, {});
    icon.preserveAspect = true;

    // The badge: how many the player has now.
    const eng::PanelStyle badgeStyle{.radius = 40,
                                     .fill = eng::Color::Hex(0xe8454b),
                                     .fillBottom = eng::Color::Hex(0xb9262c),
                                     .border = 4,
                                     .borderColor = eng::Color::White(),
                                     .shadow = 8};
    eng::GameObject& badge =
        uikit::Panel(b.scene, "NotifBg", &card, {kCentre, {110, 220}, {84, 84}}, badgeStyle, false)
            .GetGameObject();
    auto& count = uikit::Label(b.scene, "NotifText", &card, {kCentre, {110, 222}, {84, 70}}, "0",
                               {.size = 48, .color = eng::Color::White(), .weight = eng::FontWeight::Bold});
    // As a child of the badge, the number is hidden and shown with it. Its position has to be set
    // again afterwards, because (110, 222) was counted from the card's centre and the new parent
    // sits at (110, 220).
    count.GetGameObject().SetParent(&badge);
    eng::ui::RectOf(count.GetGameObject()).anchoredPosition = {0.f, 2.f};

    auto& detail =
        hud::BodyText(b, card, "Detail", {kCentre, {0, -100}, {700, 130}}, config.compass.detail, 44);

    // Both watch buttons share one box, so only one of them may be on at a time.
    auto& compassButton = WatchButton(b, card, "CompRewBtn", {kCentre, {0, -280}, {620, 150}}, config);
    hud::OnTap(compassButton, OnCompass(&TimerCompass::ShowRewardedForCompass));
    auto& magnifierButton = WatchButton(b, card, "MagnifRewBtn", {kCentre, {0, -280}, {620, 150}}, config);
    hud::OnTap(magnifierButton, OnCompass(&TimerCompass::ShowRewardedFormagnifier));
    auto& exit = CloseCross(b, card, "CloseButton", cardSize);
    hud::OnTap(exit,
               uikit::Calls(eng::Handle<RewardedOfferPanel>(&offer), &RewardedOfferPanel::CloseOfferPanel));

    eng::Textures& textures = b.scene.GetEngine().GetTextures();
    offer.OfferPanel = &panel;
    offer.IconImg = &icon;
    offer.HeadingTxt = &heading;
    offer.DetailTxt = &detail;
    offer.NotifText = &count;
    offer.NotifBg = &badge;
    // One step for each picture. The steps capture `offer` and `textures` by reference, so both
    // must still exist when they run.
    uikit::Later(b.scene, [&offer, &textures] {
        offer.CompassSprite = textures.SpriteOf(textures.Emoji(kCompassEmoji, "OfferCompass"));
    });
    uikit::Later(b.scene, [&offer, &textures] {
        offer.magnifSprite = textures.SpriteOf(textures.Emoji(kMagnifierEmoji, "OfferMagnifier"));
    });
    offer.CompassHeading = config.compass.name;
    offer.MagnifHeading = config.magnifier.name;
    offer.CompDetail = config.compass.detail;
    offer.magnifDetail = config.magnifier.detail;
    offer.CompRewBtn = &compassButton.GetGameObject();
    offer.MagnifRewBtn = &magnifierButton.GetGameObject();
    // The compass button stays on, to match the heading and detail the panel starts with.
    magnifierButton.GetGameObject().SetActive(false);
    panel.SetActive(false);
}

// --- The treasure-box reward panel ----------------------------------------------------------------

void RewardPanel(Build& b, eng::GameObject& parent, InGameRewardedItemsManager& manager,
                 const OfferPanelsConfig& config) {
    // This card comes from hud::PopCard and not from PausedCard, so the panel gets no UnscaledPop.
    eng::GameObject& panel = uikit::Fill(b.scene, "TreasureRewardPanel", &parent);
    hud::Shade(b, panel);
    eng::GameObject& card = hud::PopCard(b, panel, {860, 1000});
    hud::CardHeader(b, card, config.treasureTitle, 760, {.y = -100, .height = 150, .textSize = 72});
    auto glow = hud::GlowSprite(b);
    uikit::Picture(b.scene, "Glow", &card, {kCentre, {0, 90}, {420, 420}}, glow);
    auto& picture = uikit::Picture(b.scene, "RewardPicture", &card, {kCentre, {0, 100}, {250, 250}}, {});
    picture.preserveAspect = true;
    hud::BodyText(b, card, "Text", {kCentre, {0, -110}, {720, 120}}, config.treasureText, 44);

    // No tap is bound here: the manager receives the button itself as collectionButton. The link
    // below it is bound at once.
    auto& collect = uikit::PanelButton(b.scene, "CollectButton", &card, {kCentre, {0, -275}, {600, 150}},
                                       uikit::GreenButtonStyle(), "", uikit::ButtonText(60));
    // The glyph ends at -178 and the label starts at -170, so the two stay 8 units apart.
    hud::Glyph(b, "Play", &collect.GetGameObject(), {kCentre, {-220, 0}, {84, 84}}, "🎬");
    uikit::Label(b.scene, "Collect", &collect.GetGameObject(), {kCentre, {40, 0}, {420, 100}}, config.collect,
                 uikit::ButtonText(60));
    auto& noThanks =
        uikit::Link(b.scene, "NoThanksButton", &card, {kCentre, {0, -420}, {500, 80}}, config.noThanks,
                    {.size = 44, .color = hud::kInkSoft, .weight = eng::FontWeight::Bold});
    hud::OnTap(noThanks, uikit::Calls(eng::Handle<InGameRewardedItemsManager>(&manager),
                                      &InGameRewardedItemsManager::NoThanksButton));

    eng::Textures& textures = b.scene.GetEngine().GetTextures();
    manager.ItemPickablePanel = &panel;
    manager.icon_Image = &picture;
    manager.collectionButton = &collect;
    // The emoji and key pairs must match those in the step below, or the pictures warmed here
    // would not be the ones it asks for.
    uikit::WarmEmoji(b.scene, kCompassEmoji, "RewardCompass");
    uikit::WarmEmoji(b.scene, kMagnifierEmoji, "RewardMagnifier");
    uikit::WarmEmoji(b.scene, kTimerEmoji, "RewardTimer");
    uikit::Later(b.scene, [&manager, &textures] {
        // The position is the reward's index: 0 compass, 1 magnifier, 2 timer. Another order would
        // put the wrong picture on a reward.
        manager.iconSprites = {textures.SpriteOf(textures.Emoji(kCompassEmoji, "RewardCompass")),
                               textures.SpriteOf(textures.Emoji(kMagnifierEmoji, "RewardMagnifier")),
                               textures.SpriteOf(textures.Emoji(kTimerEmoji, "RewardTimer"))};
    });
    panel.SetActive(false);
}

}  // namespace

// Starts from the built-in texts and passes each one as the fallback for its own key, so a file
// holding just "watch" changes that text alone.
OfferPanelsConfig LoadOfferPanelsConfig(eng::Engine& engine) {
    OfferPanelsConfig config;
    const auto asset = engine.GetResources().LoadNow(kConfigPath);
    // The order matters: a null asset must be caught before its members are read. A file whose top
    // level is a JSON array also ends here.
    if (!asset || !asset->ok || !asset->isJson || !asset->json.is_object()) {
        // The asset is tested again because a null one leads here too. A loader error is printed
        // if there is one, otherwise the fixed text.
        eng::LogWarn("Offer panels config '{}' unreadable ({}); using built-in texts", kConfigPath,
                     asset && !asset->error.empty() ? asset->error : "not a JSON object");
        return config;
    }
    const nlohmann::json& r = asset->json;
    config.powerUpsTitle = eng::Get(r, "powerUpsTitle", config.powerUpsTitle);
    config.compass = ReadPowerUp(r, "compass", config.compass);
    config.magnifier = ReadPowerUp(r, "magnifier", config.magnifier);
    config.timer = ReadPowerUp(r, "timer", config.timer);
    config.watch = eng::Get(r, "watch", config.watch);
    config.reward = eng::Get(r, "reward", config.reward);
    config.treasureTitle = eng::Get(r, "treasureTitle", config.treasureTitle);
    config.treasureText = eng::Get(r, "treasureText", config.treasureText);
    config.collect = eng::Get(r, "collect", config.collect);
    config.noThanks = eng::Get(r, "noThanks", config.noThanks);
    return config;
}

// Run this after the level's TimerCompass has been created, because the link from the compass to
// the offer is made once, at the end.
eng::GameObject& BuildOfferPanels(Build& b, eng::GameObject& parent) {
    const OfferPanelsConfig config = LoadOfferPanelsConfig(b.scene.GetEngine());
    eng::GameObject& root = uikit::Fill(b.scene, "OfferPanels", &parent);
    auto& powerUps = root.AddComponent<inAppPanelManager>();
    auto& offer = root.AddComponent<RewardedOfferPanel>();
    auto& rewards = root.AddComponent<InGameRewardedItemsManager>();
    PowerUpPanel(b, root, powerUps, config);
    OfferPanel(b, root, offer, config);
    RewardPanel(b, root, rewards, config);
    // A link that is already set is kept, so building the panels again does not replace it.
    // Without a compass the panels are still built, just not linked.
    if (TimerCompass* compass = b.scene.FindObjectOfType<TimerCompass>(true);
        compass && !compass->RewOffScript)
        compass->RewOffScript = &offer;
    return root;
}

}  // namespace trove
