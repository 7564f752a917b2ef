/*
 * Builds the daily shop inside the store panel and, separately, the dialog for having too few
 * coins. BuildDailyShop works out the layout by arithmetic and returns its lower edge at once,
 * while the slot cards, the gift's coins and the re-roll button are queued as load steps that
 * share one State. Each SlotCard call appends its parts to parallel lists in Shop_Manager, so a
 * slot's index ties together what it shows and what a tap on it does. BuildStoreOverlays searches
 * the scene for the coin flight and gives it a target, so it has to run after the last of those
 * steps.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/Date_Counter_for_Shop_Manager.h"
#include "game/economy/RewardCatalog.h"
#include "game/economy/RewardData.h"
#include "game/modes/Shop_Manager.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/HomeParts.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiStyles.h"
#include "game/shell/CoinsAnimationForStore.h"
#include "game/shell/widgets/ImageMoveTowardTargetScript.h"

#include <string>

namespace trove {

namespace {

using eng::Color;
using uikit::Box;
using uikit::kCentre;
using uikit::kTop;
using namespace palette;

// Above the level's screen, whose coin counter shows over the home screen too.
constexpr int kOverlayCanvasOrder = 7;
constexpr glm::vec2 kCard{470.f, 390.f};
// Column centres lie this far left and right of the middle. With cards 470 wide the inner edges
// stand at -15 and 15, so the gap between columns is 30, the same as kRowGap.
constexpr float kColumn = 250.f;
constexpr float kRowGap = 30.f;
constexpr glm::vec2 kButton{400.f, 108.f};
constexpr int kFlyingCoins = 8;
constexpr float kCoinFlightSeconds = 0.55f;

// Used both for the offer buttons as built and for NormalButtonSprite, so a button given that
// sprite again looks as it did at first.
eng::PanelStyle GoldButtonStyle() {
    return {.radius = 42,
            .fill = kGold,
            .fillBottom = kGoldDeep,
            .border = 3,
            .borderColor = Color::Hex(0xb86d00),
            .shadow = 10,
            .highlight = 0.6f};
}

// Keeps the gold style's radius of 42 and border of 3, so the outline stays when the sprite is
// swapped; without shadow and highlight the button looks flat and spent.
eng::PanelStyle TakenButtonStyle() {
    return {.radius = 42,
            .fill = Color::Hex(0xd9d3e3),
            .fillBottom = Color::Hex(0xbdb4cc),
            .border = 3,
            .borderColor = Color::Hex(0xa59bb8)};
}

// The sparkle over a slot when it is taken: it pops up and fades out, then switches off.
class ShopBurst final : public eng::Component {
    TROVE_COMPONENT(ShopBurst)

  protected:
    // Runs each time the object is switched on, so SetActive(true) is all it takes to play the
    // effect. The scale must return to 0.4 first, because the previous showing left it at 1.25.
    void OnEnable() override {
        eng::GameObject& self = GetGameObject();
        self.GetTransform().SetLocalScale(0.4f);
        eng::tween::Scale(self, 1.25f, 0.35f).SetEase(eng::Ease::OutBack);
        StartCoroutine(Fade());
    }

  private:
    eng::Routine Fade() {
        // The wait is twice the 0.35 s of the pop, so the sparkle holds its full size for as long
        // again. Switching the object off also readies it for the next SetActive(true).
        co_await eng::Wait(0.7f);
        GetGameObject().SetActive(false);
    }
};

// What a later step needs from a finished slot. `card` stays null until a slot is stored, and the
// last step of BuildDailyShop tests for that.
struct Slot {
    eng::GameObject* card = nullptr;
    eng::GameObject* picture = nullptr;
};

// Builds one slot and registers it with the shop. `at` is the card's centre measured from the top
// middle of `content`, so its y is negative. Calls must come once per slot in rising index order,
// because the lists are filled by appending.
Slot SlotCard(eng::Scene& scene, eng::GameObject& content, Shop_Manager& shop, int index, glm::vec2 at,
              const ShopContent::Texts& texts, eng::LoadSteps& steps) {
    // Slot 0 is the gift: it has a ribbon instead of an offer name, a green button instead of a
    // gold one, and the claim word instead of a coin and a price. The rest is common to all slots.
    const bool gift = index == 0;
    eng::GameObject& card =
        uikit::Panel(scene, "ShopSlot" + std::to_string(index), &content, {kTop, at, kCard},
                     uikit::CardStyle({.radius = 44, .shadow = 20}), false)
            .GetGameObject();
    if (gift) {
        eng::GameObject& ribbon = uikit::Panel(scene, "Ribbon", &card, {kCentre, {0, 150}, {300, 70}},
                                               {.radius = 34,
                                                .fill = kGreen,
                                                .fillBottom = kGreenDeep,
                                                .border = 3,
                                                .borderColor = Color::Hex(0x24804a),
                                                .highlight = 0.5f},
                                               false)
                                      .GetGameObject();
        uikit::Label(scene, "Text", &ribbon, {kCentre, {0, 1}, {280, 60}}, texts.freeGift,
                     uikit::ButtonText(40))
            .shrinkToFit = true;
    } else {
        auto& name = uikit::Label(scene, "OfferName", &card, {kCentre, {0, 150}, {420, 60}}, "",
                                  {.size = 42, .color = kInk, .weight = eng::FontWeight::Bold});
        name.shrinkToFit = true;
        shop.OfferNames.emplace_back(&name);
    }
    // The gift has no name label, so an empty entry holds its place. Without it the label of slot
    // 1 would land at index 0, and each name would be one off from the other lists.
    if (gift) shop.OfferNames.emplace_back();

    const eng::Sprite glow = uikit::Drawn(
        scene, "shop:glow", [] { return eng::RadialGlow(256, Color::Hex(0xffd45c, 0.55f), 2.f); });
    uikit::Picture(scene, "Glow", &card, {kCentre, {0, 40}, {250, 250}}, glow);
    // Starts without a sprite; the shop reaches the image through PowerupImages. preserveAspect
    // keeps a picture that is not square from being distorted by the 150 by 150 box.
    auto& picture = uikit::Picture(scene, "PowerupImage", &card, {kCentre, {0, 42}, {150, 150}}, {});
    picture.preserveAspect = true;

    auto& count = uikit::Label(scene, "ItemCountText", &card, {kCentre, {118, -20}, {150, 70}}, "X1",
                               {.size = 52,
                                .color = Color::White(),
                                .weight = eng::FontWeight::Bold,
                                .shadow = true,
                                .outline = Color::Hex(0x241a52, 0.9f)});
    count.shrinkToFit = true;

    auto& button = uikit::Panel(scene, "ShopButton", &card, {kCentre, {0, -122}, kButton},
                                gift ? uikit::GreenButtonStyle() : GoldButtonStyle(), true);
    // The button carries two full-size layers: this one with the price or claim word, and
    // ClaimedMark, which starts hidden. Showing one and hiding the other changes the button
    // without rebuilding it.
    eng::GameObject& face = uikit::Fill(scene, "ActiveFace", &button.GetGameObject());
    eng::ui::Text* price = nullptr;
    if (gift) {
        price = &uikit::Label(scene, "PriceText", &face, {kCentre, {0, 2}, {360, 90}}, texts.claim,
                              uikit::ButtonText(54));
    } else {
        uikit::Glyph(scene, "Coin", &face, {kCentre, {-78, 2}, {70, 70}}, "🪙", &steps);
        price = &uikit::Label(scene, "PriceText", &face, {kCentre, {52, 2}, {180, 90}}, "0",
                              {.size = 56,
                               .color = Color::White(),
                               .weight = eng::FontWeight::Bold,
                               .align = eng::ui::Text::TextAlign::Left,
                               .shadow = true,
                               .outline = Color::Hex(0x8a4b00, 0.8f)});
    }
    // Both branches above set `price`, so it is not null here or when it is added to PriceText.
    price->shrinkToFit = true;
    eng::GameObject& mark = uikit::Fill(scene, "ClaimedMark", &button.GetGameObject());
    uikit::Glyph(scene, "Check", &mark, {kCentre, {-118, 2}, {60, 60}}, "✅", &steps);
    uikit::Label(scene, "Text", &mark, {kCentre, {42, 2}, {230, 80}}, texts.claimed,
                 {.size = 46,
                  .color = kInkSoft,
                  .weight = eng::FontWeight::Bold,
                  .align = eng::ui::Text::TextAlign::Left})
        .shrinkToFit = true;
    mark.SetActive(false);

    auto& burst = uikit::Glyph(scene, "Particles", &card, {kCentre, {0, 42}, {260, 260}}, "✨", &steps);
    burst.GetGameObject().AddComponent<ShopBurst>();
    // Left off after the build, so the next SetActive(true) is a real change and starts
    // ShopBurst's OnEnable.
    burst.GetGameObject().SetActive(false);

    auto& tap = button.GetGameObject().AddComponent<eng::ui::Button>();
    // The index is captured by value and equals the slot's position in the lists: a tap on the
    // fourth card calls PressForReward(3).
    tap.onClick.Add([handle = eng::Handle<Shop_Manager>(&shop), index] {
        if (Shop_Manager* s = handle.Resolve()) s->PressForReward(index);
    });
    // These seven lists and OfferNames each gain exactly one entry per slot, so one index fits
    // them all. A new part that some slots lack needs an empty entry for those, as OfferNames has
    // for the gift.
    shop.shopButtons.emplace_back(&tap);
    shop.PowerupImages.emplace_back(&picture);
    shop.PriceText.emplace_back(price);
    shop.ItemCountText.emplace_back(&count);
    shop.Particles.emplace_back(&burst.GetGameObject());
    shop.ActiveFaces.emplace_back(&face);
    shop.ClaimedMarks.emplace_back(&mark);
    return {&card, &picture.GetGameObject()};
}

// The coin pictures of the free coin gift, resting over the gift's picture.
void CoinFlight(eng::Scene& scene, Shop_Manager& shop, const Slot& gift, eng::LoadSteps& steps) {
    // Placed on the gift's card at the picture's own offset and size, so the coins rest exactly
    // over the picture.
    eng::GameObject& root =
        uikit::Node(scene, "coinsAnimationGameobject", gift.card, {kCentre, {0, 42}, {150, 150}});
    auto& flight = root.AddComponent<CoinsAnimationForStore>();
    for (int i = 0; i < kFlyingCoins; ++i) {
        auto& coin = uikit::Glyph(scene, "Coin" + std::to_string(i), &root, {kCentre, {0, 0}, {72, 72}},
                                  "🪙", &steps);
        auto& flier = coin.GetGameObject().AddComponent<ImageMoveTowardTargetScript>();
        flier.MoveSpeed = kCoinFlightSeconds;
        coin.GetGameObject().SetActive(false);
        // The three lists grow side by side, so entry i in each belongs to the same coin. Coins
        // are hidden one by one as well as through the root, so both have to be switched on for a
        // coin to show.
        flight.coinsImage.emplace_back(&coin.GetGameObject());
        flight.tempimagemove.emplace_back(&flier);
        flight.coinsImageTransform.emplace_back(&eng::ui::RectOf(coin.GetGameObject()));
    }
    // Comes after the loop, when the lists hold all eight coins and each still rests at the
    // centre.
    flight.SetInitialPosition();
    root.SetActive(false);
    // The flight has no target yet; BuildStoreOverlays sets FinalPos.
    shop.coinsAnimationGameobject = &flight;
}

}  // namespace

// `top` and the returned value are distances down from the top of `content`, both positive, while
// the positions passed to the widgets are negated. The panel, the content and `steps` must outlive
// the queued work, which holds references to them.
float BuildDailyShop(eng::Scene& scene, eng::GameObject& storePanel, eng::GameObject& content, float top,
                     eng::LoadSteps& steps) {
    eng::Engine& engine = scene.GetEngine();
    const RewardCatalog rewards = RewardCatalog::Load(engine);
    // Moved into the shared State further down, so code that reads `data` directly has to come
    // before that move.
    ShopContent data = ShopContent::Load(engine, rewards);
    auto& shop = storePanel.AddComponent<Shop_Manager>();
    shop.claimText = data.texts.claim;
    shop.noVideoText = data.texts.noVideo;

    eng::Textures& textures = engine.GetTextures();
    shop.FreeButtonSprite = eng::PanelSprite(textures, uikit::GreenButtonStyle());
    shop.NormalButtonSprite = eng::PanelSprite(textures, GoldButtonStyle());
    shop.ClaimedButtonSprite = eng::PanelSprite(textures, TakenButtonStyle());
    // The same tag, "ShopOffer", is passed here and in the lookup below, so the lookup asks for
    // the very pictures warmed here.
    for (const RewardData& offer : data.offers) uikit::WarmEmoji(scene, offer.picture, "ShopOffer");
    uikit::Later(scene, [&shop, &textures, pictures = data.offers] {
        // Sprites are added in the order of the offers, and `_rewardData` receives the same list
        // in the last step, so sprite i belongs to offer i. `pictures` is a copy because the
        // original is moved away further down.
        for (const RewardData& offer : pictures)
            shop.PowerupSprites.push_back(textures.SpriteOf(textures.Emoji(offer.picture, "ShopOffer")));
    });

    uikit::Label(scene, "ShopTitle", &content, {kTop, {0, -top - 30}, {900, 60}}, data.texts.title,
                 uikit::TitleText(50))
        .shrinkToFit = true;
    // A slot card a step, then the gift's coins and the re-roll button.
    struct State {
        ShopContent data;
        Slot gift;
        float y = 0.f;
    };
    // The steps can run after this function has returned, so they hold the state through a shared
    // pointer instead of referring to locals.
    auto st = std::make_shared<State>(State{std::move(data), {}, top + 70.f});
    // A copy, because st->y is advanced to the re-roll button's top below, before a queued slot
    // step would read it.
    const float slotsTop = st->y;
    for (int i = 0; i < st->data.slots; ++i)
        steps.Next([&scene, &content, &shop, &steps, st, i, slotsTop] {
            // Even slots go left, odd ones right, two to a row. With slotsTop at 70, slot 3 gets x
            // 250 and rowTop 70 + 1 * 420 = 490; half a card more, 195, puts its centre at y -685.
            const float x = (i % 2 == 0) ? -kColumn : kColumn;
            const float rowTop = slotsTop + static_cast<float>(i / 2) * (kCard.y + kRowGap);
            const Slot slot =
                SlotCard(scene, content, shop, i, {x, -rowTop - kCard.y * 0.5f}, st->data.texts, steps);
            // Only the gift is kept, for the coins that the last step lays over it.
            if (i == 0) st->gift = slot;
        });
    // Rounds up, so an odd last slot still takes a full row: five slots need (5 + 1) / 2 = 3 rows.
    const int rows = (st->data.slots + 1) / 2;
    st->y += static_cast<float>(rows) * (kCard.y + kRowGap);
    steps.Next([&scene, &content, &shop, &steps, st] {
        const float y = st->y;
        ShopContent& data = st->data;
        // The card is null when the content asks for no slots; the coins then have nothing to rest
        // on and are left out.
        if (st->gift.card) CoinFlight(scene, shop, st->gift, steps);

        auto& reroll = uikit::PanelButton(scene, "ReRollButton", &content, {kTop, {0, -y - 65}, {660, 130}},
                                          uikit::GreenButtonStyle(), "", uikit::ButtonText(52));
        eng::GameObject& face = reroll.GetGameObject();
        uikit::Glyph(scene, "Play", &face, {kCentre, {-250, 0}, {84, 84}}, "🎬", &steps);
        uikit::Label(scene, "Watch", &face, {kCentre, {40, 20}, {480, 60}}, data.texts.reroll,
                     uikit::ButtonText(50))
            .shrinkToFit = true;
        uikit::Label(scene, "Hint", &face, {kCentre, {40, -30}, {480, 44}}, data.texts.rerollHint,
                     {.size = 36, .color = Color::Hex(0xeafff0)})
            .shrinkToFit = true;
        reroll.onClick.Add(uikit::Calls(eng::Handle<Shop_Manager>(&shop), &Shop_Manager::WatchAdtoResetShop));
        // A re-roll video that paid out counts for the day's watch-videos mission.
        shop.RewardedVideoWatched.Add([] {
            // Live() can be null, and the video then goes uncounted.
            if (DailyRewardManager* missions = DailyRewardManager::Live()) missions->Watch_RewardedAds();
        });

        // Moved out only in this last step, after the slot cards are done. The offers reach the
        // shop before the day counter is connected, so a ResetShop it triggers finds them in
        // place.
        shop._rewardData = std::move(data.offers);

        // The shop's own day: its offers roll anew at local midnight and at the first start on a later day.
        auto& days =
            scene.CreateObject("Date_Counter_for_Shop_Manager").AddComponent<Date_Counter_for_Shop_Manager>();
        days.DayChanged.Add(uikit::Calls(eng::Handle<Shop_Manager>(&shop), &Shop_Manager::ResetShop));
    });
    // st->y is final here even if no step has run yet. The added 130 is the re-roll button's
    // height: with top 0 and six slots its top is 70 + 3 * 420 = 1330, and 1460 is returned.
    return st->y + 130.f;
}

// Needs the coin flight made by BuildDailyShop's last step and a coin counter already set in `ui`.
// Called earlier, it still builds the dialog but leaves the coins without a target.
void BuildStoreOverlays(eng::Scene& scene, UIManagerTrove& ui) {
    const ShopContent::Texts texts = ShopContent::LoadTexts(scene.GetEngine());
    eng::GameObject& canvas = eng::ui::CreateCanvas(scene, "StoreCanvas", kOverlayCanvasOrder);
    eng::GameObject& panel = uikit::Fill(scene, "notEnoughCoins", &canvas);
    uikit::Picture(scene, "Shade", &panel, {}, {}, Color::Hex(0x0d0820, 0.6f), true);
    // The shade was made with an empty box, so it gets its size from this stretch and covers the
    // whole canvas behind the card.
    eng::ui::RectOf(*panel.Find("Shade")).SetStretch();
    eng::GameObject& card =
        uikit::Panel(scene, "Card", &panel, {kCentre, {0, 40}, {860, 700}}, uikit::CardStyle())
            .GetGameObject();
    uikit::Glyph(scene, "Icon", &card, {kCentre, {0, 180}, {200, 200}}, "👛", nullptr);
    uikit::Label(scene, "Title", &card, {kCentre, {0, 20}, {760, 90}}, texts.notEnoughTitle,
                 {.size = 64, .color = kInk, .weight = eng::FontWeight::Bold})
        .shrinkToFit = true;
    auto& text = uikit::Label(scene, "Text", &card, {kCentre, {0, -95}, {740, 130}}, texts.notEnoughText,
                              {.size = 44, .color = kInkSoft});
    text.shrinkToFit = true;
    auto& ok = uikit::PanelButton(scene, "OkButton", &card, {kCentre, {0, -250}, {420, 120}},
                                  uikit::GreenButtonStyle(), texts.ok, uikit::ButtonText(56));
    ok.onClick.Add(uikit::Calls(eng::Handle<UIManagerTrove>(&ui), &UIManagerTrove::CloseOutOfCashPanel));
    panel.SetActive(false);
    // The dialog is handed over hidden, and its OK button calls CloseOutOfCashPanel on the same
    // manager, so showing and closing both rest with `ui`.
    ui.notEnoughCoins = &panel;

    // The gift's coins fly into the coin counter of the top bar.
    eng::ui::Text* counter = ui.coinText.Resolve();
    // `true` takes in hidden objects as well. CoinFlight switches the flight's root off, so a
    // search of active objects alone would miss it.
    auto* flight = scene.FindObjectOfType<CoinsAnimationForStore>(true);
    // The target is the object that holds the counter's text, not the text itself. If either is
    // absent the store still opens, and the warning tells why the coins have nowhere to go.
    if (counter && flight)
        flight->FinalPos = counter->GetGameObject().Parent();
    else
        eng::LogWarn("Store: no coin counter for the gift's coins to fly to");
}

}  // namespace trove
