/*
 * Builds the in-level screen on a canvas of its own and hands its pieces to the components that
 * drive it. BuildLevelHud cuts the work into parts that run at once or as load steps. The helpers
 * reach the scene, the UI manager, the texts and the steps through one Build record, and store
 * what they make in UIManagerTrove's fields. Objects that later parts need travel through a shared
 * State, so the parts depend on their order. The last part fills the object pool and connects the
 * dialogs to the GameManager.
 */
#include "game/scenes/LevelHud.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/gfx/Textures.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/BannerRoom.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCheck.h"
#include "game/play/AnimatdImage.h"
#include "game/play/ContentViewHandlers.h"
#include "game/play/GameOverManager.h"
#include "game/play/InfoImage.h"
#include "game/play/ItemsNameHandler.h"
#include "game/play/LevelCompleteManager.h"
#include "game/play/SV_ObjectIcon.h"
#include "game/play/UIManager.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/AppConfig.h"
#include "game/scenes/LevelHudParts.h"
#include "game/scenes/OfferPanels.h"
#include "game/scenes/PowerUpHud.h"
#include "game/scenes/TapEffects.h"
#include "game/shell/CurrencyAnimationHandler.h"
#include "game/shell/ObjectPool.h"
#include "game/shell/SafeAreaScript.h"
#include "game/shell/widgets/CoinFlyAnimation.h"
#include "game/shell/widgets/DelayDisable.h"

#include <functional>
#include <memory>

namespace trove {

namespace {

using eng::Color;
using hud::Build;
using hud::kBottom;
using hud::kCentre;
using hud::kTop;
using uikit::Box;

constexpr const char* kConfigPath = "config/level_hud.json";
constexpr int kCanvasOrder = 5;

// The icon strip along the bottom.
constexpr glm::vec2 kStripSize{1060.f, 272.f};
constexpr float kStripBottom = 16.f;
// The bar's pivot is on its bottom edge, so -(272 - 10) = -262 leaves the strip's top 10 units
// above the bottom of the screen area, with the tab that raises it still in reach.
constexpr float kStripCollapsed = -(kStripSize.y - 10.f);
constexpr float kStripSlideSeconds = 0.3f;
constexpr glm::vec2 kCellSize{188.f, 210.f};
// A word level's cell: wide enough for "Watermelon" in letters a player reads at arm's length.
constexpr float kWordCellWidth = 252.f;
constexpr float kCellSpacing = 14.f;

// Pools of the find's feedback.
constexpr int kFlyingImages = 4;
constexpr int kRisingCoins = 4;
constexpr int kShowerCoins = 8;
// Tap effects of each kind, and how long one stays out: a player taps at most a few finds a
// second, and a tutorial find takes one of each kind.
constexpr int kTapEffectsEach = 6;
constexpr int kTapEffectSeconds = 1;

// A missing section, or one that is not an object, becomes an empty object, so the lookups made in
// it fall back to their defaults. The empty object is static because a reference to it is
// returned; a section that is found belongs to `record`, which must stay alive while it is read.
const nlohmann::json& Section(const nlohmann::json& record, std::string_view name) {
    static const nlohmann::json kEmpty = nlohmann::json::object();
    const nlohmann::json* section = eng::Field(record, name);
    return section && section->is_object() ? *section : kEmpty;
}

// Changes the pivot alone: the anchored position keeps its numbers and from then on places the new
// pivot. With {0.5, 0}, a y of 16 means that the bottom edge sits 16 above the anchor.
eng::ui::RectTransform& Pivot(eng::GameObject& o, glm::vec2 pivot) {
    auto& rect = eng::ui::RectOf(o);
    rect.pivot = pivot;
    return rect;
}

// --- Top bars ------------------------------------------------------------------------------------

eng::PanelStyle BarStyle() {
    return {.radius = 48,
            .fill = Color::Hex(0x2c1f5c, 0.94f),
            .fillBottom = Color::Hex(0x1a1240),
            .border = 4,
            .borderColor = hud::kGoldLine,
            .shadow = 16,
            .highlight = 0.35f};
}

// Both bars hang from the top edge by their bottom: anchored y is where that edge sits.
eng::GameObject& LevelNumberBar(Build& b, eng::GameObject& parent) {
    // The two bars share an anchor and are laid out as a pair: this one spans x from -480 to -30,
    // the coin counter from 120 to 480. Widening either changes the gap of 150 between them.
    eng::GameObject& bar = uikit::Panel(b.scene, "LevelNumberBar", &parent,
                                        {kTop, {-255, UIManager::kBarShown}, {450, 130}}, BarStyle(), false)
                               .GetGameObject();
    Pivot(bar, {0.5f, 0.f});
    auto& text = uikit::Label(b.scene, "LevelNumberText", &bar, {kCentre, {0, 2}, {370, 100}}, "Level 1",
                              uikit::TitleText(60));
    // A challenge level's title stays on one line, a little smaller when it is long.
    text.wrap = false;
    text.shrinkToFit = true;
    b.ui.levelNumberText = &text;
    return bar;
}

// Hands the coin's picture back through `coinIcon` as well as the bar, because the coin shower
// built in the last part needs it as its target.
eng::GameObject& CoinCounter(Build& b, eng::GameObject& parent, eng::GameObject*& coinIcon) {
    eng::GameObject& bar = uikit::Panel(b.scene, "CoinCounter", &parent,
                                        {kTop, {300, UIManager::kBarShown}, {360, 130}}, BarStyle(), false)
                               .GetGameObject();
    Pivot(bar, {0.5f, 0.f});
    coinIcon = &hud::Glyph(b, "CoinIcon", &bar, {kCentre, {-112, 2}, {96, 96}}, "🪙").GetGameObject();
    // The icon ends at -112 + 48 = -64 and this label starts at 48 - 105 = -57, so they do not
    // overlap. Left alignment keeps the number beside the icon, and a long amount shrinks instead
    // of running past the bar.
    auto& text = uikit::Label(b.scene, "CoinText", &bar, {kCentre, {48, 2}, {210, 100}}, "0",
                              {.size = 62,
                               .color = Color::White(),
                               .weight = eng::FontWeight::Bold,
                               .align = eng::ui::Text::TextAlign::Left,
                               .shadow = true});
    text.shrinkToFit = true;
    b.ui.coinText = &text;
    b.ui.GemCounter = coinIcon;
    return bar;
}

// --- Progress and buttons ------------------------------------------------------------------------

void ProgressRow(Build& b, eng::GameObject& hudRoot) {
    const eng::PanelStyle round{.radius = 56,
                                .fill = hud::kCream,
                                .fillBottom = hud::kCreamDeep,
                                .border = 4,
                                .borderColor = hud::kGoldLine,
                                .shadow = 12};
    eng::GameObject& home =
        uikit::Panel(b.scene, "HomeBtnInGP", &hudRoot, {{0.f, 1.f}, {90, -340}, {116, 116}}, round)
            .GetGameObject();
    hud::Glyph(b, "Icon", &home, {kCentre, {0, 2}, {70, 70}}, "🏠");
    hud::OnTap(home.AddComponent<eng::ui::Button>(),
               uikit::Calls(eng::Handle<UIManagerTrove>(&b.ui), &UIManagerTrove::BackToHome));
    b.ui.HomeBtnInGP = &home;

    const glm::vec2 barSize{830.f, 76.f};
    const eng::PanelStyle track{.radius = barSize.y * 0.5f,
                                .fill = Color::Hex(0x1a1240, 0.88f),
                                .border = 4,
                                .borderColor = hud::kGoldLine,
                                .shadow = 10};
    eng::GameObject& bar =
        uikit::Panel(b.scene, "ProgressBar", &hudRoot, {kTop, {62, -340}, barSize}, track, false)
            .GetGameObject();
    // The fill is drawn at its on-screen size so its rounded end keeps its shape.
    const glm::ivec2 fillPixels{static_cast<int>(barSize.x) - 16, static_cast<int>(barSize.y) - 16};
    // The track's 830 by 76 less 16 gives a picture of 814 by 60, which leaves a margin of 8 on
    // each side inside the border. The lambda copies the size, so it does not lean on this
    // function's locals.
    const eng::Sprite fillSprite = uikit::Drawn(b.scene, "hud:progressfill", [fillPixels] {
        return eng::Panel(fillPixels.x, fillPixels.y,
                          {.radius = fillPixels.y * 0.5f,
                           .fill = hud::kGold,
                           .fillBottom = hud::kGoldDeep,
                           .highlight = 0.7f});
    });
    auto& fill = uikit::Picture(b.scene, "Fill", &bar, {kCentre, {0, 0}, glm::vec2(fillPixels)}, fillSprite);
    // Progress is shown by changing fillAmount, with the rectangle left at its full size; resizing
    // the rectangle would squash the rounded ends. The bar starts empty, matching the "0/0" label.
    fill.type = eng::ui::Image::ImageType::Filled;
    fill.fillMethod = eng::ui::Image::FillMethod::Horizontal;
    fill.fillAmount = 0.f;
    auto& text = uikit::Label(b.scene, "ProgressText", &bar, {kCentre, {0, 1}, {400, 70}}, "0/0",
                              {.size = 46,
                               .color = Color::White(),
                               .weight = eng::FontWeight::Bold,
                               .shadow = true,
                               .outline = Color::Hex(0x3a2300, 0.9f)});
    b.ui.Sv_FillBar = &fill;
    b.ui.Sv_fillText = &text;
}

// --- The icon strip ------------------------------------------------------------------------------

// One cell of the list, as the icon pool copies it.
Prefab IconCell() {
    // The returned function captures nothing and takes the scene from the root it is given, so the
    // pool can keep it after the Build record is gone. It has to stay that way: a captured `b`
    // would dangle once the HUD is built.
    return [](eng::GameObject& root) {
        eng::Scene& scene = root.GetScene();
        auto& rect = eng::ui::RectOf(root);
        rect.sizeDelta = kCellSize;
        auto& icon = root.AddComponent<SV_ObjectIcon>();

        // What the player sees hangs under this one child, while the root holds the SV_ObjectIcon
        // and the cell's size. The content can thus be addressed through allParent apart from the
        // root.
        eng::GameObject& all = uikit::Fill(scene, "Cell", &root);
        const eng::PanelStyle cellStyle{.radius = 34,
                                        .fill = hud::kCream,
                                        .fillBottom = hud::kCreamDeep,
                                        .border = 3,
                                        .borderColor = Color::Hex(0xd9c08a),
                                        .shadow = 8};
        auto& background =
            uikit::Panel(scene, "Background", &all, {kCentre, {0, 0}, kCellSize}, cellStyle, true);
        // The cell is wider in word levels; its card follows.
        eng::ui::RectOf(background.GetGameObject()).SetStretch();
        auto& picture = uikit::Picture(scene, "Icon", &all, {kCentre, {0, 24}, {124, 124}}, {});
        picture.preserveAspect = true;
        // Up to two lines between the cell's top and its counter, clear of the tick's corner.
        auto& word = uikit::Label(scene, "Word", &picture.GetGameObject(),
                                  {kCentre, {0, 0}, {kWordCellWidth - 16.f, 128}}, "",
                                  {.size = 40, .color = hud::kInk, .weight = eng::FontWeight::Bold});
        word.shrinkToFit = true;
        word.lineSpacing = 1.1f;
        // A cell starts out as a picture cell. The label is 252 - 16 = 236 wide, more than the 188
        // of a picture cell, so showing it calls for the word width as well. It is a child of the
        // picture's object and disappears if that object is deactivated.
        word.GetGameObject().SetActive(false);

        const eng::PanelStyle pill{.radius = 24, .fill = hud::kNight, .fillBottom = hud::kNightDeep};
        eng::GameObject& counter =
            uikit::Panel(scene, "Counter", &all, {kCentre, {0, -62}, {148, 50}}, pill, false).GetGameObject();
        const uikit::TextStyle digits{.size = 36, .color = Color::White(), .weight = eng::FontWeight::Bold};
        // The two numbers are aligned towards the slash, so 3/12 reads as one group however many
        // digits either side has.
        uikit::TextStyle left = digits;
        left.align = eng::ui::Text::TextAlign::Right;
        uikit::TextStyle right = digits;
        right.align = eng::ui::Text::TextAlign::Left;
        // The three labels tile the counter's width of 148 exactly: -74 to -10 for this one, -10
        // to 10 for the slash and 10 to 74 for the total. A longer number shrinks inside its 64
        // units.
        auto& collected =
            uikit::Label(scene, "Collected", &counter, {kCentre, {-42, 0}, {64, 48}}, "0", left);
        uikit::Label(scene, "Slash", &counter, {kCentre, {0, 0}, {20, 48}}, "/",
                     {.size = 34, .color = hud::kTitle, .weight = eng::FontWeight::Bold});
        auto& total = uikit::Label(scene, "Total", &counter, {kCentre, {42, 0}, {64, 48}}, "0", right);
        collected.shrinkToFit = true;
        total.shrinkToFit = true;

        // Anchored to the cell's top right corner, not its centre, so it stays in the corner when
        // the cell widens from 188 to 252.
        eng::GameObject& tick =
            uikit::Emoji(scene, "Tick", &all, {{1.f, 1.f}, {-32, -32}, {58, 58}}, "✅").GetGameObject();
        tick.SetActive(false);

        const eng::PanelStyle tag{
            .radius = 20, .fill = Color::Hex(0x1a1240, 0.94f), .border = 2, .borderColor = hud::kGoldLine};
        eng::GameObject& nameBg =
            uikit::Panel(scene, "NameBG", &all, {kCentre, {0, -62}, {184, 58}}, tag, false).GetGameObject();
        auto& name = uikit::Label(scene, "Name", &nameBg, {kCentre, {0, 0}, {176, 52}}, "",
                                  {.size = 32, .color = Color::White(), .weight = eng::FontWeight::Bold});
        name.shrinkToFit = true;
        name.wrap = false;
        // The name tag stands on the same spot as the counter, at y -62, and at 184 by 58 covers
        // its 148 by 50, so the two are not meant to be seen together. The cell starts with the
        // counter.
        nameBg.SetActive(false);

        // These pointers lead to the parts of this very cell, as the function runs anew for
        // another root. A part that SV_ObjectIcon has to change must be handed over here.
        icon.childImg = &picture;
        icon.CollectedObjectsText = &collected;
        icon.TotalObjectsText = &total;
        icon.tickmark = &tick;
        icon.nameText = &name;
        icon.textBG = &nameBg;
        icon.textParent = &counter;
        icon.allParent = &all;
        icon.wordText = &word;
        icon.wordColor = hud::kInk;
        icon.foundWordColor = hud::kInkSoft;
        icon.pictureWidth = kCellSize.x;
        icon.wordWidth = kWordCellWidth;
    };
}

void IconStrip(Build& b, eng::GameObject& hudRoot) {
    // Two nested objects split the work: this outer bar is what slides, while the panel inside it
    // is what gets switched on and off. Sliding therefore leaves the panel's active state alone.
    eng::GameObject& bar =
        uikit::Node(b.scene, "IconBar", &hudRoot, {kBottom, {0, kStripBottom}, kStripSize});
    Pivot(bar, {0.5f, 0.f});
    auto& anim = bar.AddComponent<eng::ui::Animator>();
    // Makes the action for one trigger. The height is copied into the inner function because the
    // outer call has returned by the time the trigger fires; x is read at that moment, so only the
    // height is animated.
    const auto slide = [](float y) {
        return [y](eng::GameObject& o) {
            auto& rect = eng::ui::RectOf(o);
            eng::tween::AnchoredMove(rect, {rect.anchoredPosition.x, y}, kStripSlideSeconds)
                .SetEase(eng::Ease::OutQuad);
        };
    };
    anim.AddTrigger("UP", slide(kStripBottom));
    anim.AddTrigger("Down", slide(kStripCollapsed));
    b.ui.SvAnim = &anim;

    const eng::PanelStyle stripStyle{.radius = 44,
                                     .fill = Color::Hex(0x2c1f5c, 0.9f),
                                     .fillBottom = Color::Hex(0x1a1240, 0.95f),
                                     .border = 4,
                                     .borderColor = hud::kGoldLine,
                                     .shadow = 12,
                                     .highlight = 0.3f};
    eng::GameObject& strip =
        uikit::Panel(b.scene, "IconStrip", &bar, {kCentre, {0, 0}, kStripSize}, stripStyle, true)
            .GetGameObject();
    eng::ui::RectOf(strip).SetStretch();

    eng::GameObject& viewport = uikit::Fill(b.scene, "Viewport", &strip);
    auto& viewRect = eng::ui::RectOf(viewport);
    viewRect.pivot = {0.f, 0.5f};
    // Inside the panel's border and drop shadow.
    viewRect.sizeDelta = {-48.f, -48.f};
    // The viewport stretches with the strip, so the negative size is an inset: 1060 - 48 = 1012
    // wide and 272 - 48 = 224 high. With the pivot on the left edge, an x of 24 splits the 48
    // evenly between both sides.
    viewRect.anchoredPosition = {24.f, 2.f};

    // Starts with no width; the layout group below sizes it to its cells. Anchor and pivot are
    // both on the left, so added cells extend the row to the right. The height of 218 is a cell's
    // 210 plus the padding of 4 above and below.
    eng::GameObject& content =
        uikit::Node(b.scene, "Content", &viewport, {{0.f, 0.5f}, {0, 0}, {0, kCellSize.y + 8.f}});
    Pivot(content, {0.f, 0.5f});
    auto& row = content.AddComponent<eng::ui::HorizontalLayoutGroup>();
    row.spacing = kCellSpacing;
    row.padding = {.left = 6.f, .right = 6.f, .top = 4.f, .bottom = 4.f};
    row.childAlignment = eng::ui::ChildAlignment::MiddleLeft;
    // The width follows the cells, and with it whether there is anything to scroll. Five picture
    // cells need 5 * 188 + 4 * 14 + 12 = 1008 and fit the viewport's 1012; four word cells need 4
    // * 252 + 3 * 14 + 12 = 1062 and do not.
    row.fitToContent = true;

    auto& scroll = strip.AddComponent<eng::ui::ScrollRect>();
    scroll.horizontal = true;
    scroll.vertical = false;
    scroll.content = &eng::ui::RectOf(content);
    scroll.viewport = &viewRect;
    strip.AddComponent<contentViewHandlerForBottomBar>().isScrollBarHorizontal = true;

    const eng::PanelStyle tabStyle{
        .radius = 26, .fill = Color::Hex(0x2c1f5c, 0.95f), .border = 3, .borderColor = hud::kGoldLine};
    // A tab's bottom edge sits 4 below the strip's top, so 58 of its 62 units stand above the
    // panel. With the strip collapsed and its top at 10, the tab still covers heights 6 to 68 and
    // can be tapped. Being a child of the strip, it is hidden along with it.
    const auto tab = [&](std::string name, std::string arrow, void (UIManagerTrove::*action)()) {
        auto& button = uikit::PanelButton(b.scene, std::move(name), &strip, {kTop, {0, -4}, {150, 62}},
                                          tabStyle, std::move(arrow), {.size = 36, .color = hud::kTitle});
        Pivot(button.GetGameObject(), {0.5f, 0.f});
        hud::OnTap(button, uikit::Calls(eng::Handle<UIManagerTrove>(&b.ui), action));
        return &button.GetGameObject();
    };
    eng::GameObject* down = tab("SVDownBtn", "▼", &UIManagerTrove::DropDownTheSV);
    eng::GameObject* up = tab("SVUpBtn", "▲", &UIManagerTrove::UpTheSV);
    // Both tabs occupy the same place, so one of them has to be off. The bar is built in its
    // raised position, which makes the lowering tab the one to show first.
    up->SetActive(false);

    b.ui.scrollRect = &scroll;
    // The same content object goes into two fields of the UI manager, so replacing the row means
    // updating both.
    b.ui.hiddenObjectIconHolder = &content;
    b.ui._container = &content;
    b.ui.SVDownBtn = down;
    b.ui.SVUpBtn = up;
    // Empty until the first area opens.
    strip.SetActive(false);
}

// --- Feedback ------------------------------------------------------------------------------------

void FeedbackMarks(Build& b, eng::GameObject& layer) {
    auto& cross = hud::Glyph(b, "CrossMarker", &layer, {kCentre, {0, 0}, {120, 120}}, "❌");
    auto& fade = cross.GetGameObject().AddComponent<DelayDisable>();
    fade.Delay = 0.6f;
    cross.GetGameObject().SetActive(false);
    b.ui.crossImg = &cross.GetGameObject();

    const eng::PanelStyle cardStyle{.radius = 36,
                                    .fill = hud::kCream,
                                    .fillBottom = hud::kCreamDeep,
                                    .border = 4,
                                    .borderColor = hud::kGoldLine,
                                    .shadow = 18};
    eng::GameObject& popup =
        uikit::Panel(b.scene, "InfoPopup", &layer, {kCentre, {0, 0}, {540, 170}}, cardStyle, false)
            .GetGameObject();
    // The popup lies over the level, and with raycasts off it lets taps through to what is beneath
    // it.
    auto& group = popup.AddComponent<eng::ui::CanvasGroup>();
    group.blocksRaycasts = false;
    group.interactable = false;
    auto& picture = uikit::Picture(b.scene, "Picture", &popup, {kCentre, {-188, 0}, {124, 124}}, {});
    picture.preserveAspect = true;
    auto& text = uikit::Label(b.scene, "Text", &popup, {kCentre, {68, 0}, {370, 150}}, "",
                              {.size = 42,
                               .color = hud::kInk,
                               .weight = eng::FontWeight::Bold,
                               .align = eng::ui::Text::TextAlign::Left});
    text.shrinkToFit = true;
    auto& info = popup.AddComponent<InfoImage>();
    info.img = &picture;
    info.Txt = &text;
    popup.SetActive(false);
    // There is a single popup, and the assignment replaces whatever the list held before.
    b.ui.infoImg = {&info};
    b.ui.infoImageCount = 0;
}

void FlyingLayer(Build& b, eng::GameObject& layer) {
    for (int i = 0; i < kFlyingImages; ++i) {
        auto& image = uikit::Picture(b.scene, "FlyingImage" + std::to_string(i), &layer,
                                     {kCentre, {0, 0}, {140, 140}}, {});
        image.preserveAspect = true;
        eng::GameObject& o = image.GetGameObject();
        o.GetTransform().SetLocalScale(AnimatdImage::kRestScale);
        auto& flying = o.AddComponent<AnimatdImage>();
        flying.myImg = &image;
        o.SetActive(false);
        // Entries are appended to the UI manager's list, here and for the coins below, so this
        // function should run once for a given UIManagerTrove. A second run would add another set
        // beside the first.
        b.ui.AnimatedImage.emplace_back(&flying);
    }
    for (int i = 0; i < kRisingCoins; ++i) {
        auto& coin =
            hud::Glyph(b, "CoinEffect" + std::to_string(i), &layer, {kCentre, {0, 0}, {76, 76}}, "🪙");
        eng::GameObject& o = coin.GetGameObject();
        auto& rise = o.AddComponent<CoinFlyAnimation>();
        o.SetActive(false);
        b.ui.coinCollectionAnimation.emplace_back(&rise);
    }
    auto& gem = hud::Glyph(b, "FlyingGem", &layer, {kCentre, {0, 0}, {100, 100}}, "🪙");
    gem.GetGameObject().SetActive(false);
    b.ui.FlyingGem = &gem.GetGameObject();
}

// Scene components the screen needs, made here unless the scene already has them.
void PoolAndShower(Build& b, eng::GameObject& canvas, eng::GameObject& showerParent,
                   eng::GameObject& coinIcon) {
    // The container is inactive, so cells parented to it are not drawn while they wait. It hangs
    // under the canvas itself and not under SafeArea, where the visible layers are.
    eng::GameObject& poolRoot = uikit::Node(b.scene, "IconPool", &canvas, {kCentre, {0, 0}, {0, 0}});
    poolRoot.SetActive(false);
    ObjectPool* pool = b.scene.FindObjectOfType<ObjectPool>(true);
    if (!pool) {
        pool = &b.scene.CreateObject("ObjectPool").AddComponent<ObjectPool>();
        pool->amountToPoolEach = kTapEffectsEach;
        pool->deactivateObjectTimeInSeconds = kTapEffectSeconds;
    }
    // A pool already in the scene keeps what it was given: here and below, an effect, cell or
    // container is filled in only where the field is still empty.
    if (!pool->SwordHitObj) pool->SwordHitObj = SwordHitEffect();
    if (!pool->PoofObj) pool->PoofObj = PoofEffect();
    // Drawn while the scene loads, so the pool's copies find their pictures ready.
    auto drawEffects = [&textures = b.scene.GetEngine().GetTextures()] { DrawTapEffectArt(textures); };
    // With steps, the drawing is queued while the last part is running, otherwise it happens on
    // the spot. The lambda refers to the engine's textures and not to `b`, so it does not depend
    // on this call still being active.
    if (b.steps)
        b.steps->Add(drawEffects);
    else
        drawEffects();
    if (!pool->HiddenObj) pool->HiddenObj = IconCell();
    if (!pool->PoolContainer) pool->PoolContainer = &poolRoot;
    // Set on a pool found in the scene too, unlike the two settings above, which apply to a newly
    // made pool.
    pool->amountOfPoolForHiddenObjects = static_cast<int>(kHiddenObjectIconPoolSize);

    // A handler already in the scene keeps its own coins, parent and target. Everything after this
    // return concerns the shower alone, so work needed in both cases belongs above it.
    if (b.scene.FindObjectOfType<CurrencyAnimationHandler>(true)) return;
    auto& shower = showerParent.AddComponent<CurrencyAnimationHandler>();
    shower.CoinTotalCreation = kShowerCoins;
    shower.CoinParent = &showerParent;
    shower.CoinTarget = &coinIcon;
    // Like the icon cell, this captures nothing and gets the textures through the root it is
    // handed, so it can be kept and run later. The coins ignore raycasts so that a shower does not
    // block the buttons under it.
    shower.CoinPrefab = [](eng::GameObject& root) {
        eng::Textures& textures = root.GetEngine().GetTextures();
        auto& rect = eng::ui::RectOf(root);
        rect.sizeDelta = {84.f, 84.f};
        auto& image = root.AddComponent<eng::ui::Image>(textures.SpriteOf(textures.Emoji("🪙", "Coin")));
        image.preserveAspect = true;
        image.raycastTarget = false;
    };
}

}  // namespace

namespace hud {

// Adds the build's steps to the plain uikit call, so HUD pieces made through it have their emoji
// drawn during the load. The steps are null when the HUD is built in one go.
eng::ui::Image& Glyph(Build& b, std::string name, eng::GameObject* parent, const Box& box,
                      const std::string& emoji) {
    return uikit::Glyph(b.scene, std::move(name), parent, box, emoji, b.steps);
}

eng::PanelStyle PowerUpButtonStyle() {
    return {.radius = 76,
            .fill = kNight,
            .fillBottom = kNightDeep,
            .border = 5,
            .borderColor = kGold,
            .shadow = 16,
            .highlight = 0.4f};
}

// Anchored to the lower right corner, with `y` counted upwards. The button comes back inactive and
// with no tap action attached; both are left to the code that uses it.
eng::GameObject& PowerUpButton(Build& b, eng::GameObject& hudRoot, std::string name, float y,
                               const std::string& emoji) {
    eng::GameObject& button = uikit::Panel(b.scene, std::move(name), &hudRoot,
                                           {{1.f, 0.f}, {-100, y}, {152, 152}}, PowerUpButtonStyle())
                                  .GetGameObject();
    Glyph(b, "Icon", &button, {kCentre, {0, 2}, {96, 96}}, emoji);
    button.AddComponent<eng::ui::Button>();
    button.SetActive(false);
    return button;
}

void OnTap(eng::ui::Button& button, std::function<void()> action) {
    button.onClick.Add(std::move(action));
}

}  // namespace hud

LevelHudConfig LoadLevelHudConfig(eng::Engine& engine) {
    LevelHudConfig config;
    const auto asset = engine.GetResources().LoadNow(kConfigPath);
    // The order of the tests matters, since the later ones read through `asset`. A file that
    // parses but holds, say, an array has no error text of its own, so the log then says "not a
    // JSON object".
    if (!asset || !asset->ok || !asset->isJson || !asset->json.is_object()) {
        eng::LogWarn("Level HUD config '{}' unreadable ({}); using built-in texts", kConfigPath,
                     asset && !asset->error.empty() ? asset->error : "not a JSON object");
        return config;
    }
    const nlohmann::json& r = asset->json;
    config.itemNames = eng::Get(r, "itemNames", config.itemNames);
    config.loading = eng::Get(r, "loading", config.loading);
    const nlohmann::json& lc = Section(r, "levelComplete");
    // Here and below, the current value is the fallback, so a file may name just the texts it
    // changes. One with nothing but gameOver.title replaces that title and leaves the other texts
    // built in.
    config.levelComplete.title = eng::Get(lc, "title", config.levelComplete.title);
    config.levelComplete.coins = eng::Get(lc, "coins", config.levelComplete.coins);
    config.levelComplete.next = eng::Get(lc, "next", config.levelComplete.next);
    config.levelComplete.home = eng::Get(lc, "home", config.levelComplete.home);
    const nlohmann::json& na = Section(r, "newArea");
    config.newArea.title = eng::Get(na, "title", config.newArea.title);
    config.newArea.text = eng::Get(na, "text", config.newArea.text);
    config.newArea.button = eng::Get(na, "button", config.newArea.button);
    const nlohmann::json& ap = Section(r, "appreciation");
    config.appreciation.title = eng::Get(ap, "title", config.appreciation.title);
    config.appreciation.button = eng::Get(ap, "button", config.appreciation.button);
    const nlohmann::json& go = Section(r, "gameOver");
    config.gameOver.title = eng::Get(go, "title", config.gameOver.title);
    config.gameOver.text = eng::Get(go, "text", config.gameOver.text);
    config.gameOver.retry = eng::Get(go, "retry", config.gameOver.retry);
    config.gameOver.home = eng::Get(go, "home", config.gameOver.home);
    return config;
}

// Without steps the whole HUD exists on return. With steps, only the managers, the canvas,
// SafeArea and the empty LevelHud do; the rest appears as the steps run, so the UI manager's
// fields must not be relied on before that. `scene`, `ui` and `steps` have to stay alive until
// then.
void BuildLevelHud(eng::Scene& scene, UIManagerTrove& ui, eng::LoadSteps* steps) {
    // With steps, a part a step in the order of one go; the build and its pieces share `state`.
    struct State {
        State(eng::Scene& scene, UIManagerTrove& ui, LevelHudConfig c, eng::LoadSteps* steps)
            : config(std::move(c)), b{scene, ui, config, steps} {}
        // Declared ahead of `b` because members are initialised in the order of declaration and
        // `b` is made from `config`. Swapping the two would hand `b` a config that is not yet
        // constructed.
        LevelHudConfig config;
        Build b;
        eng::GameObject* canvas = nullptr;
        eng::GameObject* safe = nullptr;
        eng::GameObject* hudRoot = nullptr;
        eng::GameObject* coinShowerStart = nullptr;
        eng::GameObject* completeDialog = nullptr;
        eng::GameObject* overHard = nullptr;
        eng::GameObject* overSpecial = nullptr;
        eng::GameObject* levelBar = nullptr;
        eng::GameObject* coinBar = nullptr;
        eng::GameObject* coinIcon = nullptr;
        eng::GameObject* shower = nullptr;
    };
    // On the heap and shared, because queued steps run after this function has returned. Each step
    // holds a share, so the state keeps one address and is freed when its last holder goes.
    auto state = std::make_shared<State>(scene, ui, LoadLevelHudConfig(scene.GetEngine()), steps);
    State& st = *state;
    // Runs a piece of work at once or queues it, in the order of the calls either way. The queued
    // lambda copies the shared pointer; a part must take its data from the State& it is given and
    // not capture `st` or other locals by reference.
    const auto part = [&](std::function<void(State&)> work) {
        if (steps)
            steps->Next([state, work = std::move(work)] { work(*state); });
        else
            work(st);
    };
    ui.storePageAddress = LoadAppConfig(scene.GetEngine()).storePageUrl;

    scene.CreateObject("ItemsNameHandler").AddComponent<ItemsNameHandler>().allNames = st.config.itemNames;
    auto& complete = scene.CreateObject("LevelCompleteManager").AddComponent<LevelCompleteManager>();
    auto& over = scene.CreateObject("GameOverManager").AddComponent<GameOverManager>();
    auto& dialogs = scene.CreateObject("UIManager").AddComponent<UIManager>();

    st.canvas = &eng::ui::CreateCanvas(scene, "LevelHudCanvas", kCanvasOrder);
    st.safe = &uikit::Fill(scene, "SafeArea", st.canvas);
    st.safe->AddComponent<SafeAreaScript>();

    // Back to front: the level's own UI, the marks of a tap, panels, dialogs, the top bars (the
    // coins fly into them over the dialogs), what flies, the chest, the loading cover.
    st.hudRoot = &uikit::Fill(scene, "LevelHud", st.safe);
    // The level's own UI stands on the banner when one shows.
    st.hudRoot->AddComponent<BannerRoom>();
    // The order of the parts fixes more than what is drawn on top: the last part dereferences the
    // coin icon, the bars and the shower, which earlier parts store in the state. Moving it ahead
    // of them would read null pointers.
    part([](State& s) { ProgressRow(s.b, *s.hudRoot); });
    part([](State& s) { IconStrip(s.b, *s.hudRoot); });
    part([](State& s) {
        // At 560 and 380 the buttons are 180 apart, which leaves a gap of 28 between their
        // 152-unit squares.
        s.b.ui.CompasBtn = &hud::PowerUpButton(s.b, *s.hudRoot, "CompassButton", 560, "🧭");
        s.b.ui.MagnifyBtn = &hud::PowerUpButton(s.b, *s.hudRoot, "MagnifierButton", 380, "🔍");
    });
    part([](State& s) { hud::BuildPowerUpHud(s.b, *s.hudRoot); });
    part([](State& s) {
        // Switched off once its pieces are built. The layers made from here on are its siblings
        // under SafeArea, so the feedback marks, dialogs and bars can show while the level's own
        // UI is hidden.
        s.hudRoot->SetActive(false);
        FeedbackMarks(s.b, uikit::Fill(s.b.scene, "FeedbackLayer", s.safe));
    });
    part([](State& s) { s.b.ui.NewAreaPanle = &hud::NewAreaPanel(s.b, *s.safe); });
    part([](State& s) { s.b.ui.Appericiatepanel = &hud::AppreciationPanel(s.b, *s.safe); });
    // Yields two results: the dialog, and through the last argument the object where the coin
    // shower starts, which the last part passes on to the LevelCompleteManager.
    part([](State& s) { s.completeDialog = &hud::LevelCompleteDialog(s.b, *s.safe, s.coinShowerStart); });
    // The same builder makes both game-over dialogs, so a change to it shows in both. They differ
    // in name and in the UIManager field they end up in.
    part([](State& s) { s.overHard = &hud::GameOverDialog(s.b, *s.safe, "GameOverDialog"); });
    part([](State& s) { s.overSpecial = &hud::GameOverDialog(s.b, *s.safe, "GameOverDialogSP"); });
    part([](State& s) { BuildOfferPanels(s.b, *s.safe); });
    part([](State& s) {
        eng::GameObject& bars = uikit::Fill(s.b.scene, "TopBars", s.safe);
        s.levelBar = &LevelNumberBar(s.b, bars);
        s.coinBar = &CoinCounter(s.b, bars, s.coinIcon);
    });
    part([](State& s) {
        eng::GameObject& flying = uikit::Fill(s.b.scene, "FlyingLayer", s.safe);
        FlyingLayer(s.b, flying);
        // Made after the flying images and coins under the same parent, so the shower's coins are
        // drawn over them.
        s.shower = &uikit::Fill(s.b.scene, "CoinShower", &flying);
    });
    part([](State& s) { hud::TreasureBox(s.b, *s.safe); });
    part([](State& s) { hud::LoadingPanel(s.b, *s.safe); });
    // The three captured references name components owned by the scene and not locals of this
    // function, so they still hold when the part runs as a later step, as long as those components
    // exist.
    part([&complete, &over, &dialogs](State& s) {
        PoolAndShower(s.b, *s.canvas, *s.shower, *s.coinIcon);

        complete.coinShowerStart = s.coinShowerStart;
        // Takes the value as it stands when this part runs, so the home screen's panels must have
        // been stored in the UI manager by then.
        dialogs.MainMenuDialogue = s.b.ui.HomeUIPanels;
        dialogs.GamePlayDialogue = s.hudRoot;
        dialogs.LevelCompleteDialogue = s.completeDialog;
        dialogs.GameOverDialogueHard = s.overHard;
        dialogs.GameOverDialogueSP = s.overSpecial;
        dialogs.CoinTextParent = &eng::ui::RectOf(*s.coinBar);
        dialogs.GamePlayLevelNumberParent = &eng::ui::RectOf(*s.levelBar);

        // The search includes inactive objects. Without a GameManager the HUD is still complete
        // and the three managers exist, but nothing here connects them to the game, hence the
        // warning.
        if (GameManager* gm = s.b.scene.FindObjectOfType<GameManager>(true)) {
            gm->UI = &dialogs;
            gm->levelCompleteManager = &complete;
            gm->gameOverManager = &over;
        } else {
            eng::LogWarn("Level HUD: no GameManager in '{}'; the level-end dialogs are not wired",
                         s.b.scene.Name());
        }
    });
}

}  // namespace trove
