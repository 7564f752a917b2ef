/*
 * Builds the level map: a pair of toggles over one scroll view that holds two lists of cards,
 * regular levels and word levels. The looks come from the map's JSON file, and the regular ones
 * are matched by name to the level catalogue, which decides their number and order. The work is
 * queued as load steps that share references to scene objects and a few shared pointers, so a step
 * may use what an earlier one made. Cards are filled in over several steps and start out locked.
 * The last queued block hands the lists and toggles to the UI manager and the regular map to the
 * game manager.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/core/GameManager.h"
#include "game/flow/SimpleLevels_LevelManager.h"
#include "game/modes/LevelCardInfo.h"
#include "game/modes/LevelManagerWordMode.h"
#include "game/modes/LevelSelectionScript.h"
#include "game/modes/WordLevelSelectionScript.h"
#include "game/modes/mainMenuScript.h"
#include "game/play/ContentViewHandlers.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/HomeParts.h"
#include "game/scenes/LevelMapCards.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiKit.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <memory>

namespace trove {

namespace {

using eng::Color;
namespace pal = palette;

constexpr const char* kLevelMapFile = "config/level_map.json";
using uikit::kCentre;
// The vertical offsets in BuildCard are measured from the centre of this size, so a change of
// height moves the picture, the texts and the bar relative to the card's edges.
constexpr glm::vec2 kCardSize{940.f, 470.f};
// Leaves an even margin of 25 units: (940 - 890) / 2 at the sides, and 235 - 80 - 130 at the top,
// since BuildCard centres the picture 80 above the card's middle.
constexpr glm::vec2 kPictureSize{890.f, 260.f};
// The scroll view is shortened by this much, so its top edge starts right below the toggles.
constexpr float kToggleBarHeight = 190.f;
// Room under the last card for the tab bar that floats over the list.
constexpr float kListBottomRoom = 300.f;

// Takes exactly seven characters, a '#' and six hex digits, so "#6f8fe0" gives 0x6f8fe0. Short
// forms such as "#fff" fall back.
Color ReadColor(const nlohmann::json& record, std::string_view field, Color fallback) {
    const std::string text = eng::Get(record, field, "");
    unsigned value = 0;
    if (text.size() == 7 && text[0] == '#') {
        // from_chars reports success when it stops early, so the end pointer is checked too:
        // "#12zz45" parses as 0x12 without an error but ends after two digits and is refused.
        const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
        if (ec == std::errc{} && end == text.data() + 7) return Color::Hex(value);
    }
    // An absent or empty field takes the fallback silently; a warning is kept for text that is
    // there but malformed.
    if (!text.empty())
        eng::LogWarn("LevelMap: colour '{}' of {} is not #rrggbb; using the default", text, field);
    return fallback;
}

// Turns one authored entry into a look. Word cards show their key as the title; regular cards show
// "levelNameToShow" and fall back to the key. Where the picture or one of its colours is missing,
// the defaults of CardPicture stay, because each colour is passed in as its own fallback.
CardLook ReadLook(const nlohmann::json& entry, bool word) {
    CardLook look;
    look.levelName = eng::Get(entry, "levelName", "");
    look.title = word ? look.levelName : eng::Get(entry, "levelNameToShow", look.levelName.c_str());
    look.progressText = eng::Get(entry, "levelProgressText", "");
    if (const nlohmann::json* picture = eng::Field(entry, "picture"); picture && picture->is_object()) {
        look.picture.top = ReadColor(*picture, "top", look.picture.top);
        look.picture.bottom = ReadColor(*picture, "bottom", look.picture.bottom);
        look.picture.ground = ReadColor(*picture, "ground", look.picture.ground);
        // The limit of four matches the four slots in BuildPicture, which indexes them unchecked.
        // Entries that are not strings are skipped and do not use up a place.
        if (const nlohmann::json* emoji = eng::Field(*picture, "emoji"); emoji && emoji->is_array())
            for (const nlohmann::json& e : *emoji)
                if (e.is_string() && look.picture.emoji.size() < 4)
                    look.picture.emoji.push_back(e.get<std::string>());
    }
    return look;
}

// The parsed file, or null (logged) when it cannot be read.
std::shared_ptr<const eng::Asset> JsonFile(eng::Engine& engine, const std::string& file) {
    // A null asset, a failed load and a file that is not JSON all come back as null, so callers
    // test one pointer. They must hold the returned asset while they read, as the values they look
    // up point into it.
    std::shared_ptr<const eng::Asset> asset = engine.GetResources().LoadNow(file);
    if (asset && asset->ok && asset->isJson) return asset;
    eng::LogWarn("LevelMap: '{}' cannot be read: {}", file,
                 !asset ? "nothing loaded" : (asset->ok ? "not JSON" : asset->error));
    return nullptr;
}

}  // namespace

// The regular cards, one per level of the regular manager's catalogue and in its order, so a
// card's authored position is its level's editor index. The looks come from the map's data file.
std::vector<CardLook> RegularCards(eng::Engine& engine) {
    std::vector<CardLook> looks;
    // Looks are gathered first and then looked up by name, so the order of the map file does not
    // matter for regular cards.
    std::vector<CardLook> authored;
    if (const auto map = JsonFile(engine, kLevelMapFile))
        if (const nlohmann::json* list = eng::Field(map->json, "regular"); list && list->is_array())
            for (const nlohmann::json& e : *list)
                if (e.is_object()) authored.push_back(ReadLook(e, false));
    const auto levels = JsonFile(engine, kLevelListsFile);
    // Each lookup may fail, so null is carried along to the single test below. `levels` has to
    // stay in scope, as both pointers refer to its document.
    const nlohmann::json* section = levels ? eng::Field(levels->json, kRegularLevelsSection) : nullptr;
    const nlohmann::json* catalogue = section ? eng::Field(*section, "withCloudsLevels") : nullptr;
    // The catalogue decides which cards exist, so without it the result is empty even when
    // authored looks were read.
    if (!catalogue || !catalogue->is_array()) {
        eng::LogWarn("LevelMap: no regular level catalogue in '{}'; the map has no cards", kLevelListsFile);
        return looks;
    }
    for (const nlohmann::json& level : *catalogue) {
        // A malformed catalogue entry still yields a card, with an empty name. Dropping it would
        // shift all later cards away from their editor indices.
        const std::string name = level.is_object() ? eng::Get(level, "levelName", "") : "";
        CardLook look;
        look.levelName = look.title = name;
        // The search does not stop at a match, so among authored entries with the same name the
        // last one wins. A level without an entry keeps its key as title and the default picture.
        for (const CardLook& a : authored)
            if (a.levelName == name) look = a;
        looks.push_back(std::move(look));
    }
    return looks;
}

// Word levels are not checked against a catalogue: the authored list is itself the set of cards. A
// missing file or "word" section gives an empty list.
std::vector<CardLook> WordCards(eng::Engine& engine) {
    std::vector<CardLook> looks;
    if (const auto map = JsonFile(engine, kLevelMapFile))
        if (const nlohmann::json* list = eng::Field(map->json, "word"); list && list->is_array())
            for (const nlohmann::json& e : *list)
                if (e.is_object()) looks.push_back(ReadLook(e, true));
    return looks;
}

namespace {

// An emoji image drawn during the load's steps, so the loading bar keeps moving.
eng::ui::Image& LateEmoji(eng::Scene& scene, std::string name, eng::GameObject* parent, const uikit::Box& box,
                          std::string emoji, eng::LoadSteps& steps) {
    // Starts clear and without a sprite, so no blank white square shows before the drawing step
    // has run.
    auto& image = uikit::Picture(scene, std::move(name), parent, box, {}, Color::Clear());
    image.preserveAspect = true;
    // The step runs after this function has returned, so it holds a handle and does nothing if the
    // image has been destroyed by then. The emoji text is moved in for the same reason.
    steps.Add([handle = eng::Handle<eng::ui::Image>(&image), emoji = std::move(emoji)] {
        if (eng::ui::Image* im = handle.Resolve()) {
            eng::Textures& textures = im->GetEngine().GetTextures();
            im->sprite = textures.SpriteOf(textures.Emoji(emoji, im->GetGameObject().Name()));
            im->color = Color::White();
        }
    });
    return image;
}

// Used both for the card's own picture and for the `leveBg` of the level data, so the two show the
// same sky. The radius and border are fixed here and not authored.
eng::Sprite PictureSprite(eng::Textures& textures, const CardPicture& picture) {
    return eng::PanelSprite(textures, eng::PanelStyle{.radius = 30,
                                                      .fill = picture.top,
                                                      .fillBottom = picture.bottom,
                                                      .border = 4,
                                                      .borderColor = Color::Hex(0xffffff, 0.55f)});
}

// Expects at most four emoji, which ReadLook guarantees for authored looks; a default look has
// none and gets just the sky and ground.
void BuildPicture(eng::Scene& scene, eng::GameObject& picture, const CardPicture& look,
                  eng::LoadSteps& steps) {
    // The strip is 874 wide and 96 high, centred 52 above the picture's lower edge. It therefore
    // runs from 4 to 100 units up and stays clear of the picture's 4-unit border.
    uikit::Panel(
        scene, "Ground", &picture, {{0.5f, 0.f}, {0, 52}, {kPictureSize.x - 16, 96}},
        {.radius = 40, .fill = look.ground, .fillBottom = Color::Lerp(look.ground, Color::Black(), 0.2f)},
        false);
    // Big in the middle, smaller either side, standing on the ground.
    const glm::vec2 slots[] = {{0, 10}, {-270, -20}, {270, -20}, {-40, -40}};
    // Read in parallel with `slots`: the first emoji is the 190-unit one in the middle, and a
    // fourth is the smallest, low and a little to the left. The authored order thus picks the main
    // picture.
    const float sizes[] = {190, 140, 140, 110};
    for (size_t i = 0; i < look.emoji.size(); ++i)
        LateEmoji(scene, "Art" + std::to_string(i), &picture, {kCentre, slots[i], {sizes[i], sizes[i]}},
                  look.emoji[i], steps);
}

// Makes a display-only progress bar from a track, a fill and a Slider that drives the fill's rect.
// The caller stores the slider in the card's info.
eng::ui::Slider& BuildBar(eng::Scene& scene, eng::GameObject& card) {
    auto& back = uikit::Panel(
        scene, "_slider", &card, {kCentre, {-150, -198}, {560, 34}},
        {.radius = 17, .fill = Color::Hex(0x120b30), .border = 2, .borderColor = pal::kGoldLine}, false);
    eng::GameObject& bar = back.GetGameObject();
    auto& fill = uikit::Panel(scene, "Fill", &bar, {},
                              {.radius = 14, .fill = pal::kGreen, .fillBottom = pal::kGreenDeep}, false);
    auto& fillRect = eng::ui::RectOf(fill.GetGameObject());
    // Both x anchors start at the left edge and the width delta is zero, so the fill has no width
    // at first. Vertically it stretches with the track less 8 units: 26 high inside a 34-unit bar.
    fillRect.SetAnchors({0.f, 0.f}, {0.f, 1.f});
    fillRect.sizeDelta = {0.f, -8.f};
    fillRect.anchoredPosition = {0.f, 0.f};
    auto& slider = bar.AddComponent<eng::ui::Slider>();
    slider.fillRect = &fillRect;
    // The card takes the tap; the bar only shows progress.
    slider.interactable = false;
    return slider;
}

// One card with its three looks; starts locked, as a card outside the play order stays.
LevelCardInfo& BuildCard(eng::Scene& scene, eng::GameObject& list, const CardLook& look,
                         eng::LoadSteps& steps) {
    eng::Textures& textures = scene.GetEngine().GetTextures();
    // The card's face is its tap area, and the Button goes on this same object. The centre
    // position given here is provisional, as the list's layout group arranges its children.
    auto& face = uikit::Panel(scene, "Card_" + look.levelName, &list, {kCentre, {0, 0}, kCardSize},
                              {.radius = 44,
                               .fill = pal::kNight,
                               .fillBottom = pal::kNightDeep,
                               .border = 4,
                               .borderColor = pal::kGoldLine,
                               .shadow = 16,
                               .highlight = 0.4f},
                              true);
    eng::GameObject& card = face.GetGameObject();
    // The shade over the picture shows a locked card; the control's own greying would dim its name.
    card.AddComponent<eng::ui::Button>().disabledTint = Color::White();
    // This component collects the card's parts over three steps. The badge, play button, selection
    // frame and lock shade are still unset when BuildCard returns, so code that needs them has to
    // run after the later steps.
    LevelCardInfo& info = card.AddComponent<LevelCardInfo>();
    info.Name = look.levelName;

    auto& picture = uikit::Picture(scene, "levelImageBG", &card, {kCentre, {0, 80}, kPictureSize},
                                   PictureSprite(textures, look.picture));
    // Sliced, so the rounded corners and the border keep their size when the art is stretched to
    // the picture's 890 by 260.
    picture.type = eng::ui::Image::ImageType::Sliced;
    BuildPicture(scene, picture.GetGameObject(), look.picture, steps);
    info.levelImageBG = &picture;
    // The pill starts as a child of the picture and is moved to the card in the last step, once
    // the shade it must cover exists.
    auto& pill = uikit::Panel(
        scene, "Number", &picture.GetGameObject(), {{0.f, 1.f}, {110, -38}, {190, 56}},
        {.radius = 28, .fill = pal::kNightDeep.WithAlpha(0.8f), .border = 3, .borderColor = pal::kGoldLine},
        false);
    info.numberText = &uikit::Label(scene, "numberText", &pill.GetGameObject(), {kCentre, {0, 0}, {190, 56}},
                                    "", {.size = 34, .color = pal::kTitle, .weight = eng::FontWeight::Bold});

    info.levelName = &uikit::Label(scene, "levelName", &card, {kCentre, {-150, -95}, {580, 70}}, look.title,
                                   {.size = 58,
                                    .color = pal::kTitle,
                                    .weight = eng::FontWeight::Bold,
                                    .align = eng::ui::Text::TextAlign::Left,
                                    .shadow = true});
    info.progressText =
        &uikit::Label(scene, "progressText", &card, {kCentre, {-150, -148}, {580, 44}}, look.progressText,
                      {.size = 34, .color = Color::Hex(0xd8ccff), .align = eng::ui::Text::TextAlign::Left});
    info._slider = &BuildBar(scene, card);

    // The rest in two more steps: the first card draws most of the cards' looks.
    steps.Next([&scene, &card, &info, &steps] {
        // From here on the code runs after BuildCard has returned. The captured references must
        // still be valid, so a card may not be destroyed while its steps are pending.
        auto& play = uikit::Panel(scene, "playButton", &card, {kCentre, {320, -160}, {230, 110}},
                                  {.radius = 55,
                                   .fill = pal::kGreen,
                                   .fillBottom = pal::kGreenDeep,
                                   .border = 4,
                                   .borderColor = pal::kCream,
                                   .shadow = 10,
                                   .highlight = 0.5f},
                                  false);
        uikit::Label(scene, "Label", &play.GetGameObject(), {kCentre, {0, 0}, {230, 110}}, "Play",
                     {.size = 54, .weight = eng::FontWeight::Bold, .shadow = true});
        info.playButton = &play.GetGameObject();

        auto& badge = uikit::Panel(scene, "completeBadge", &card, {kCentre, {330, -160}, {200, 100}},
                                   {.radius = 50,
                                    .fill = pal::kGold,
                                    .fillBottom = pal::kGoldDeep,
                                    .border = 4,
                                    .borderColor = pal::kCream,
                                    .shadow = 10},
                                   false);
        LateEmoji(scene, "Tick", &badge.GetGameObject(), {kCentre, {0, 0}, {76, 76}}, "✅", steps);
        // Hidden at first because it lies almost exactly over the play button: centred at 330
        // against 320, at the same height. The two are meant to take turns.
        badge.GetGameObject().SetActive(false);
        info.completeBadge = &badge.GetGameObject();
    });
    // Queued after the step above so that the play button and badge already exist when levelLocked
    // is called at its end.
    steps.Next([&scene, &card, &info, &steps, &pill] {
        // The frontier's highlight: a bright frame just outside the card.
        auto& frame = uikit::Panel(
            scene, "selectedPanel", &card, {kCentre, {0, 0}, kCardSize + glm::vec2{24, 24}},
            {.radius = 54, .fill = Color::Clear(), .border = 8, .borderColor = pal::kGold}, false);
        // The frame is 964 by 494, so it stands out 12 units beyond the card on each side, and its
        // clear fill leaves the card visible.
        info.selectedPanel = &frame.GetGameObject();

        // A locked card dims its picture only: its name and number stay as legible as on any card.
        auto& shade = uikit::Panel(scene, "lockedPanel", &card, {kCentre, {0, 80}, kPictureSize},
                                   {.radius = 30, .fill = Color::Hex(0x0a0620, 0.62f)}, false);
        LateEmoji(scene, "Padlock", &shade.GetGameObject(), {kCentre, {0, 0}, {170, 170}}, "🔒", steps);
        info.lockedPanel = &shade.GetGameObject();
        // The number pill sits on the picture's top-left corner, over the shade.
        eng::GameObject& number = pill.GetGameObject();
        // Reparented only now, after the shade was added to the card; as a child of the picture
        // the pill would be covered along with it.
        number.SetParent(&card);
        eng::ui::RectTransform& at = eng::ui::RectOf(number);
        // The offset was measured from the picture's corner and is now measured from the card's,
        // so the 25-unit margin is added. x is 25 + 110 = 135 and y is -(235 - 80 - 130) - 38 =
        // -63, which leaves the pill where it was.
        at.anchorMin = at.anchorMax = {0.f, 1.f};
        at.anchoredPosition = glm::vec2{(kCardSize.x - kPictureSize.x) * 0.5f + 110.f,
                                        -(kCardSize.y * 0.5f - 80.f - kPictureSize.y * 0.5f) - 38.f};

        // Has to stay last: by now the parts created in all three steps have been assigned to
        // `info`.
        info.levelLocked();
    });
    return info;
}

// Makes an empty list, pinned to the top of the scroll view and as wide as it. The pivot is at the
// top edge, so the list grows downward as cards arrive and the first card stays in place.
eng::GameObject& List(eng::Scene& scene, std::string name, eng::GameObject& scroll) {
    eng::GameObject& list = eng::ui::CreateUiObject(scene, std::move(name), &scroll);
    auto& rect = eng::ui::RectOf(list);
    rect.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    rect.pivot = {0.5f, 1.f};
    rect.anchoredPosition = {0.f, 0.f};
    rect.sizeDelta = {0.f, 0.f};
    auto& layout = list.AddComponent<eng::ui::VerticalLayoutGroup>();
    layout.padding = {0.f, 0.f, 36.f, kListBottomRoom};
    layout.spacing = 44.f;
    layout.childAlignment = eng::ui::ChildAlignment::UpperCenter;
    // The height follows the cards. Three of them give 36 + 3 * 470 + 2 * 44 + 300 = 1834 units,
    // the last 300 being the room for the tab bar.
    layout.fitToContent = true;
    return list;
}

// One side of the map's toggle pair: the live button and its selected twin in the same place.
struct TogglePair {
    eng::ui::Button* live = nullptr;
    eng::GameObject* dummy = nullptr;
};

// Creates both faces of one toggle in the same box and leaves both active; the caller hides one of
// them. The dummy is a plain panel without a button, so the selected side has no action of its
// own.
TogglePair Toggle(eng::Scene& scene, eng::GameObject& bar, const std::string& name, const std::string& label,
                  float x) {
    // With x at -230 and 230 and a width of 440, the two sides cover -450 to -10 and 10 to 450,
    // leaving a gap of 20 between them.
    const uikit::Box box{kCentre, {x, 0}, {440, 120}};
    TogglePair pair;
    pair.live = &uikit::PanelButton(
        scene, name, &bar, box,
        {.radius = 60,
         .fill = Color::Hex(0x4b3a8f),
         .fillBottom = pal::kNightDeep,
         .border = 3,
         .borderColor = pal::kGoldLine,
         .shadow = 10},
        label, {.size = 52, .color = Color::Hex(0xd8ccff), .weight = eng::FontWeight::Bold});
    auto& dummy = uikit::Panel(scene, name + "Dummy", &bar, box,
                               {.radius = 60,
                                .fill = pal::kGold,
                                .fillBottom = pal::kGoldDeep,
                                .border = 4,
                                .borderColor = pal::kCream,
                                .shadow = 10,
                                .highlight = 0.5f},
                               false);
    uikit::Label(scene, "Label", &dummy.GetGameObject(), {kCentre, {0, 0}, box.size}, label,
                 {.size = 54, .color = pal::kInk, .weight = eng::FontWeight::Bold});
    pair.dummy = &dummy.GetGameObject();
    return pair;
}

}  // namespace

// Queues most of its work: on return just the toggle node and the "Levels" pair exist, and the
// fields of `ui` are not yet set. The steps keep references to the arguments, so scene, manager,
// panel and step list must outlive the load.
void BuildLevelMaps(eng::Scene& scene, UIManagerTrove& ui, eng::GameObject& levelSelectionPanel,
                    eng::LoadSteps& steps) {
    // The toggle pair along the top: regular levels on the left, word levels on the right.
    eng::GameObject& toggles = uikit::Node(scene, "MapToggles", &levelSelectionPanel,
                                           {{0.5f, 1.f}, {0, -kToggleBarHeight / 2}, {960, 140}});
    // A toggle a step.
    struct Pairs {
        TogglePair normal, word;
    };
    // Shared, because this function's locals are gone when the steps run. One step writes `word`
    // and a later one reads it.
    auto pairs = std::make_shared<Pairs>();
    pairs->normal = Toggle(scene, toggles, "NormalLevelsBtn", "Levels", -230);
    steps.Next([&scene, &toggles, pairs] {
        pairs->word = Toggle(scene, toggles, "WordLevelsBtn", "Words", 230);
        const TogglePair& normal = pairs->normal;
        const TogglePair& word = pairs->word;
        // The map opens on the regular levels, so that side shows its selected twin while the word
        // side shows its live button.
        normal.live->GetGameObject().SetActive(false);
        word.dummy->SetActive(false);
        // The menu is looked up at the moment of the tap, not captured, so a tap does nothing
        // while there is no instance. The word toggle works the same way.
        normal.live->onClick.Add([] {
            if (mainMenuScript* menu = mainMenuScript::instance) menu->openLevelSelection();
        });
        word.live->onClick.Add([] {
            if (UIManagerTrove* home = UIManagerTrove::instance) home->Ch_SwitchToWordMode();
        });
    });

    // The lists in the next step, then a card a step.
    steps.Next([&scene, &ui, &levelSelectionPanel, &steps, pairs] {
        eng::Engine& engine = scene.GetEngine();
        // Copied here and not earlier, because `word` was filled by the step before. The final
        // step captures these copies.
        const TogglePair normal = pairs->normal;
        const TogglePair word = pairs->word;
        eng::GameObject& scrollObject =
            eng::ui::CreateUiObject(scene, "regularLevelsScrollView", &levelSelectionPanel);
        auto& scrollRectT = eng::ui::RectOf(scrollObject);
        scrollRectT.SetStretch();
        // Takes the toggle bar's 190 units off the stretched height and moves the centre down by
        // half of that, so the bottom stays flush with the panel and the top is lowered by 190.
        scrollRectT.sizeDelta = {0.f, -kToggleBarHeight};
        scrollRectT.anchoredPosition = {0.f, -kToggleBarHeight / 2};
        // An invisible backing so a drag anywhere over the list scrolls it.
        scrollObject.AddComponent<eng::ui::Image>().color = Color::Clear();
        auto& scroll = scrollObject.AddComponent<eng::ui::ScrollRect>();
        scroll.horizontal = false;
        scroll.vertical = true;
        // One handler serves both maps: the regular and the word selection script each get it as
        // their `contentScript`.
        auto& snap = scrollObject.AddComponent<contentViewHandlerScript>();
        snap.isScrollBarVertical = true;

        eng::GameObject& simple = List(scene, "simpleLevelsContent", scrollObject);
        eng::GameObject& words = List(scene, "wordLevelsContent", scrollObject);
        // Both lists sit under the same scroll view, which moves one content rect at a time. It
        // starts with the regular list, in keeping with the toggles.
        scroll.content = simple.GetComponent<eng::ui::RectTransform>();

        // Regular cards, in the catalogue's order (their authored positions are editor indices); a
        // card a step.
        LevelSelectionScript& map = levelSelectionPanel.AddComponent<LevelSelectionScript>();
        map.contentScript = &snap;
        // Each step owns its look, because the vector returned by RegularCards is gone when the
        // loop ends, before the steps run.
        for (CardLook& look : RegularCards(engine))
            steps.Next([&scene, &simple, &map, &steps, look = std::move(look)] {
                LevelCardInfo& card = BuildCard(scene, simple, look, steps);
                if (eng::ui::Button* button = card.CardButton())
                    button->onClick.Add([handle = eng::Handle<LevelCardInfo>(&card)] {
                        // The tap can come long after the build, so the card is reached through a
                        // handle and a tap on a destroyed one is ignored.
                        if (LevelCardInfo* c = handle.Resolve()) {
                            c->buttonPressed();
                            c->LevelButtonPressed_SimpleLevel();
                        }
                    });
                // The card and its data are pushed in the same step, so an index means the same
                // level in both vectors and equals the catalogue index. Keep the two calls
                // together.
                map.levelCards.push_back({look.levelName, &card});
                map._levelsData.push_back(
                    {.levelName = look.levelName,
                     .levelNameToShow = look.title,
                     .levelProgressText = look.progressText,
                     .leveBg = PictureSprite(scene.GetEngine().GetTextures(), look.picture)});
            });

        // Word cards keep their authored order.
        auto wordMap = std::make_shared<WordLevelSelectionScript*>();
        // Queued ahead of the word cards, which push into this component. They capture the shared
        // pointer and not the component's address, since that address does not exist yet when they
        // are queued.
        steps.Next([&words, &snap, wordMap] {
            *wordMap = &words.AddComponent<WordLevelSelectionScript>();
            (*wordMap)->contentScript = &snap;
        });
        for (CardLook& look : WordCards(engine))
            steps.Next([&scene, &words, &steps, wordMap, look = std::move(look)] {
                LevelCardInfo& card = BuildCard(scene, words, look, steps);
                if (eng::ui::Button* button = card.CardButton())
                    button->onClick.Add([handle = eng::Handle<LevelCardInfo>(&card)] {
                        if (LevelCardInfo* c = handle.Resolve()) {
                            c->buttonPressed();
                            // Word cards make this extra call between the general press and the
                            // level press; it is the difference from a regular card's tap.
                            c->SetWordsLevelCheck();
                            c->LevelButtonPressed_WordLevel();
                        }
                    });
                (*wordMap)->levelCards.push_back({look.levelName, &card});
                (*wordMap)->_levelsData.push_back(
                    {.levelName = look.levelName,
                     .levelProgressText = look.progressText,
                     .leveBg = PictureSprite(scene.GetEngine().GetTextures(), look.picture)});
            });
        // Queued after the steps that create the cards. The word list is hidden here because it
        // occupies the same place as the regular one, which is shown first.
        steps.Next([&scene, &ui, &words, &scroll, &simple, &map, normal, word] {
            words.SetActive(false);

            scene.CreateObject("LevelManagerWordMode").AddComponent<LevelManagerWordMode>();

            ui.regularLevelsScrollView = &scroll;
            ui.simpleLevelsContent = &simple;
            ui.wordLevelsContent = &words;
            ui.NormalLevelsBtn = &normal.live->GetGameObject();
            ui.NormalLevelsBtnDummy = normal.dummy;
            ui.WordLevelsBtn = &word.live->GetGameObject();
            ui.WordLevelsBtnDummy = word.dummy;
            // The game manager must already be in the scene when this step runs. If it is not, the
            // map stays on screen but is not handed over, and a warning is logged.
            if (GameManager* game = scene.FindObjectOfType<GameManager>(true))
                game->levelSelectionScript = &map;
            else
                eng::LogWarn("LevelMap: no GameManager in the scene to hand the map to");
        });
    });
}

}  // namespace trove
