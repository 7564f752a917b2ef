/*
 * Builds the missions tab: a day countdown, a progress bar with two chests, the list for mission
 * rows and a panel of four chest slots. Chest data is loaded and given its pictures first, then
 * shared by pointer between the store and the managers. The reward manager receives the widgets,
 * the navigation callbacks and a prefab that builds a row on demand. Taps go the other way, from
 * buttons through handles to the managers, rows and slots. The managers must be created before the
 * widgets that refer to them.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/gfx/Shapes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/economy/Chest.h"
#include "game/economy/ChestManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/DailyTaskDefinerSc.h"
#include "game/economy/MissionsCountdown.h"
#include "game/economy/RewardCatalog.h"
#include "game/modes/mainMenuScript.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/ChestArt.h"
#include "game/scenes/HomeParts.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiStyles.h"
#include "game/shell/widgets/EnablerEvent.h"

#include <array>
#include <string>

namespace trove {

namespace {

using eng::Color;
using uikit::Box;
using uikit::kCentre;
using uikit::kTop;
using namespace palette;

// Where things sit in the tab panel (1080 wide, 1260 tall), canvas units from its top.
constexpr float kCountdownY = -44.f;
// The centre of the card, which spans -98 to -294. That fits between the countdown pill, ending at
// -84, and the rows, starting at -306.
constexpr float kBarCardY = -196.f;
constexpr glm::vec2 kBarCard{1000.f, 196.f};
constexpr float kBarWidth = 700.f;
// Left of the middle, so the bar covers -460 to 240 in a card that reaches 500. The space on the
// right is for the chest at the bar's end.
constexpr float kBarX = -110.f;  // centre of the bar in its card
constexpr float kRowsTop = -306.f;
// Rows are 142 high, which leaves 8 units between them. Four rows fill the 600-unit list built in
// BuildMissionsTab.
constexpr float kRowPitch = 150.f;
constexpr glm::vec2 kRow{1000.f, 142.f};
// Four rows end at -306 - 600 = -906, so the panel starts 10 below them. With its height of 336 it
// ends at -1252, just inside the 1260-unit tab; a fifth row would run into it.
constexpr float kChestPanelTop = -916.f;
constexpr glm::vec2 kChestPanel{1000.f, 336.f};
constexpr glm::vec2 kSlot{226.f, 246.f};
// Slots are 226 wide, so 14 units separate them. Four take 3 * 240 + 226 = 946 of the panel's
// 1000.
constexpr float kSlotPitch = 240.f;
// ChestSlots indexes `data.slotTimes` with this count, so the loaded data must have a time for
// each slot.
constexpr int kSlots = 4;

const uikit::CardLook kCard{.radius = 40, .shadow = 16};

eng::PanelStyle GoStyle() {
    return {.radius = 40,
            .fill = Color::Hex(0x6e8bff),
            .fillBottom = Color::Hex(0x4257c9),
            .border = 3,
            .borderColor = Color::Hex(0x2f3f9c),
            .shadow = 8,
            .highlight = 0.6f};
}

eng::PanelStyle TrackStyle() {
    return {.radius = 16,
            .fill = Color::Hex(0xe4dcef),
            .fillBottom = Color::Hex(0xd2c6e4),
            .border = 2,
            .borderColor = Color::Hex(0xb9aacf)};
}

eng::PanelStyle NightStyle() {
    return {.radius = 36,
            .fill = Color::Hex(0x3b2a78, 0.96f),
            .fillBottom = Color::Hex(0x241a52, 0.96f),
            .border = 4,
            .borderColor = Color::Hex(0xe2b85a, 0.85f),
            .shadow = 14,
            .highlight = 0.25f};
}

// A filled bar: a rounded track with a horizontal fill over it.
eng::ui::Image& Bar(eng::Scene& scene, std::string name, eng::GameObject& parent, const Box& box, Color from,
                    Color to) {
    eng::GameObject& track =
        uikit::Panel(scene, std::move(name), &parent, box, TrackStyle(), false).GetGameObject();
    const std::string key = "missions:fill:" + std::to_string(from.r) + std::to_string(to.g);
    const eng::Sprite fillArt = uikit::Drawn(scene, key, [from, to] {
        // The gradient is rectangular, so its alpha, channel 3, is copied from a rounded white
        // shape of the same size. Both images must keep the same 256 by 32 dimensions.
        eng::Image band = eng::HorizontalGradient(256, 32, from, to);
        eng::Image mask = eng::RoundedRect(256, 32, 14, Color::White());
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 256; ++x) band.At(x, y)[3] = mask.At(x, y)[3];
        return band;
    });
    auto& fill =
        uikit::Picture(scene, "Fill", &track, {kCentre, {0, 0}, {box.size.x - 8, box.size.y - 8}}, fillArt);
    // A filled image uncovers its sprite from one side and does not stretch it, so the end colour
    // appears only as the bar nears full. It starts empty until its owner sets an amount.
    fill.type = eng::ui::Image::ImageType::Filled;
    fill.fillMethod = eng::ui::Image::FillMethod::Horizontal;
    fill.SetFillAmount(0.f);
    return fill;
}

// One mission row, made by the manager for each of today's missions.
Prefab MissionRow(eng::Scene& scene, eng::GameObject& flightTarget) {
    // Nothing is built here: the returned function runs later, once for each row. It therefore
    // holds the flight target by handle, and the scene must outlive the prefab.
    return [&scene, target = eng::Handle<eng::GameObject>(&flightTarget)](eng::GameObject& root) {
        eng::ui::RectOf(root).sizeDelta = kRow;
        auto& row = root.AddComponent<DailyTaskDefinerSc>();
        uikit::Panel(scene, "Card", &root, {kCentre, {0, 0}, kRow + glm::vec2{0.f, 12.f}},
                     uikit::CardStyle(kCard), false);

        auto& text = uikit::Label(scene, "Description", &root, {kCentre, {-112, 26}, {720, 62}}, "",
                                  {.size = 42,
                                   .color = kInk,
                                   .weight = eng::FontWeight::Bold,
                                   .align = eng::ui::Text::TextAlign::Left});
        // One line that shrinks, because a second line would run down into the progress bar below
        // it.
        text.wrap = false;
        text.shrinkToFit = true;
        auto& fill = Bar(scene, "Progress", root, {kCentre, {-162, -30}, {620, 28}}, Color::Hex(0x7be0a0),
                         Color::Hex(0x2e9c56));
        auto& count = uikit::Label(scene, "Count", &root, {kCentre, {222, -30}, {104, 44}}, "0/1",
                                   {.size = 34, .color = kInkSoft, .weight = eng::FontWeight::Bold});
        count.shrinkToFit = true;

        // The Go button, the Claim button and the claimed mark share this box, so at most one of
        // them should be active. All three start hidden, and the row is given each of them below
        // to switch between.
        const Box control{kCentre, {378, 0}, {206, 92}};
        auto& go =
            uikit::PanelButton(scene, "GoButton", &root, control, GoStyle(), "Go", uikit::ButtonText(44));
        auto& claim = uikit::PanelButton(scene, "ClaimButton", &root, control, uikit::GreenButtonStyle(),
                                         "Claim", uikit::ButtonText(44));
        eng::GameObject& claimed = uikit::Node(scene, "ClaimedMark", &root, control);
        uikit::Emoji(scene, "Tick", &claimed, {kCentre, {-74, 0}, {56, 56}}, "✅");
        uikit::Label(scene, "Label", &claimed, {kCentre, {18, 0}, {136, 56}}, "Claimed",
                     {.size = 34, .color = kInkSoft, .weight = eng::FontWeight::Bold})
            .shrinkToFit = true;
        go.GetGameObject().SetActive(false);
        claim.GetGameObject().SetActive(false);
        claimed.SetActive(false);
        const eng::Handle<DailyTaskDefinerSc> handle(&row);
        go.onClick.Add(uikit::Calls(handle, &DailyTaskDefinerSc::GoNow));
        claim.onClick.Add(uikit::Calls(handle, &DailyTaskDefinerSc::MewFillBar));

        // The sparks that fly to the bar; they draw above the rows, so they ride on the target.
        auto& flight = root.AddComponent<ClaimFlight>();
        // The target lies outside the row, on an object that comes after the list, and is shared
        // by all rows made from this prefab.
        flight.target = target;
        const eng::Sprite spark = uikit::Drawn(scene, "missions:spark", [] {
            return eng::Star(64, Color::Hex(0xffe27a), 5, 0.45f, 3, Color::Hex(0xef9a1c), 0.2f);
        });
        // The sparks are made in advance and kept inactive, so a claim has its five pieces ready
        // and needs no new objects.
        for (int i = 0; i < 5; ++i) {
            auto& piece =
                uikit::Picture(scene, "Spark" + std::to_string(i), &root, {kCentre, {0, 0}, {64, 64}}, spark);
            piece.GetGameObject().SetActive(false);
            flight.pieces.emplace_back(&piece.GetGameObject());
        }

        // The row component is added first but gets its parts here, after they all exist. A widget
        // added to the row has to be assigned here as well before DailyTaskDefinerSc can use it.
        row.descriptionText = &text;
        row.progressFill = &fill;
        row.progressText = &count;
        row.goButton = &go.GetGameObject();
        row.claimButton = &claim.GetGameObject();
        row.claimedMark = &claimed;
        row.hatanim = &flight;
    };
}

// A chest picture for a slot; kind 0 copper, 1 silver, 2 gold.
Prefab SlotChest(eng::Scene& scene, int kind) {
    return [&scene, kind](eng::GameObject& root) {
        // The same size as the ChestPos node of a slot, so the picture fills the place reserved
        // for it.
        eng::ui::RectOf(root).sizeDelta = {168, 147};
        auto& image = root.AddComponent<eng::ui::Image>(ChestSprite(scene, kind));
        image.preserveAspect = true;
        // The picture lies over the slot's face, which holds the button, so it must let taps
        // through.
        image.raycastTarget = false;
        // The id carries the kind, which ties a spawned picture back to the chest it stands for.
        root.AddComponent<Chest_to_Select>().id = kind;
    };
}

void Countdown(eng::Scene& scene, eng::GameObject& main) {
    eng::GameObject& pill =
        uikit::Panel(scene, "DayCountdown", &main, {kTop, {0, kCountdownY}, {700, 80}}, NightStyle(), false)
            .GetGameObject();
    uikit::Emoji(scene, "Icon", &pill, {kCentre, {-296, 0}, {54, 54}}, "⏳");
    auto& label = uikit::Label(scene, "Label", &pill, {kCentre, {-90, 0}, {340, 60}}, "New missions in",
                               {.size = 36, .color = kTitle, .weight = eng::FontWeight::Bold});
    label.wrap = false;
    label.shrinkToFit = true;
    auto& time = uikit::Label(
        scene, "DayTimer", &pill, {kCentre, {214, 0}, {210, 64}}, "",
        {.size = 44, .color = kGold, .weight = eng::FontWeight::Bold, .outline = Color::Hex(0x7a4300, 0.6f)});
    time.shrinkToFit = true;
    // The component sits on the tab's main object, not on the pill, and writes to the label, which
    // is empty until then.
    main.AddComponent<MissionsCountdown>().timerDisplayer = &time;
}

// Builds the bar and its two chests and stores them in the manager, which must already exist. The
// manager is later reached by handle when a chest is tapped.
void MainBar(eng::Scene& scene, eng::GameObject& main, DailyRewardManager& manager) {
    eng::GameObject& card = uikit::Panel(scene, "MainBar", &main, {kTop, {0, kBarCardY}, kBarCard},
                                         uikit::CardStyle(kCard), false)
                                .GetGameObject();
    uikit::Label(scene, "Caption", &card, {kCentre, {kBarX, 52}, {kBarWidth, 54}},
                 "Claim missions to fill the bar",
                 {.size = 34,
                  .color = kInkSoft,
                  .weight = eng::FontWeight::Bold,
                  .align = eng::ui::Text::TextAlign::Left})
        .shrinkToFit = true;
    auto& fill = Bar(scene, "BarFiller", card, {kCentre, {kBarX, -30}, {kBarWidth, 44}}, Color::Hex(0xffe27a),
                     Color::Hex(0xef9a1c));
    manager.BarFiller = &fill;

    // The first chest stands where the bar passes half-way, the second at its end.
    const std::array<float, 2> xs{kBarX, kBarX + kBarWidth * 0.5f + 92.f};
    for (int i = 0; i < 2; ++i) {
        // The first chest is at the bar's centre, -110. The second is at -110 + 350 + 92 = 332;
        // being 150 wide it starts at 257, clear of the bar's end at 240.
        const glm::vec2 at{xs[static_cast<size_t>(i)], i == 0 ? 2.f : -6.f};
        const glm::vec2 size = i == 0 ? glm::vec2{112, 98} : glm::vec2{150, 131};
        const eng::Sprite glow = uikit::Drawn(scene, "missions:chestglow", [] {
            return eng::RadialGlow(256, Color::Hex(0xffe27a, 0.8f), 2.f);
        });
        // Chest art is taken from kind i + 1, so the half-way chest is silver and the end one
        // gold.
        auto& chest = uikit::Picture(scene, "BarChest" + std::to_string(i + 1), &card, {kCentre, at, size},
                                     ChestSprite(scene, i + 1), Color::White(), true);
        chest.preserveAspect = true;
        uikit::Picture(scene, "Glow", &chest.GetGameObject(), {kCentre, {0, 0}, size * 1.6f}, glow)
            .GetGameObject()
            .SetSiblingIndex(0);
        auto& button = chest.GetGameObject().AddComponent<eng::ui::Button>();
        // A chest cannot be tapped until something enables its button, so the bar's reward is not
        // open from the start.
        button.SetInteractable(false);
        // The manager is given the zero-based index, while the object names count from one. The
        // same index is used for both button arrays below.
        const int num = i;
        button.onClick.Add([handle = eng::Handle<DailyRewardManager>(&manager), num] {
            if (DailyRewardManager* m = handle.Resolve()) m->SelectChest(num);
        });
        auto& opened = uikit::Picture(scene, "BarChestOpened" + std::to_string(i + 1), &card,
                                      {kCentre, at, size}, ChestSprite(scene, i + 1, true));
        opened.preserveAspect = true;
        // The opened picture has the closed one's place and size, so it stays hidden until the two
        // are swapped.
        opened.GetGameObject().SetActive(false);
        manager.chestButtons[static_cast<size_t>(i)] = &button;
        manager._Open_chestButtons[static_cast<size_t>(i)] = &opened.GetGameObject();
    }
}

// Builds the slot panel and its ChestManager, then links each slot to the manager and the manager
// to each slot. The data must already have its chest pictures set.
void ChestSlots(eng::Scene& scene, eng::GameObject& panel, const ChestData& data,
                ChestStore_ScriptableObject& store) {
    eng::GameObject& box =
        uikit::Panel(scene, "ChestPanel", &panel,
                     {kTop, {0, kChestPanelTop - kChestPanel.y * 0.5f}, kChestPanel}, NightStyle(), false)
            .GetGameObject();
    uikit::Label(scene, "Title", &box, {kTop, {0, -34}, {600, 52}}, "Chests", uikit::TitleText(42));
    auto& manager = box.AddComponent<ChestManager>();
    manager.cheststore = &store;
    manager.chest = data.chest;
    manager.checker = data.checker;
    // The index is the chest kind, so entry 2 builds the gold picture. The order of this array
    // must follow that numbering.
    for (int k = 0; k < 3; ++k) manager.chesttoSelect[static_cast<size_t>(k)] = SlotChest(scene, k);
    manager.StartSpawnPos = &uikit::Node(scene, "StartSpawnPos", &box, {kTop, {0, -40}, {10, 10}});

    const eng::PanelStyle slotStyle{.radius = 28,
                                    .fill = Color::Hex(0x2a1d5e),
                                    .fillBottom = Color::Hex(0x1c1342),
                                    .border = 3,
                                    .borderColor = Color::Hex(0x8c78c8, 0.8f)};
    for (int i = 0; i < kSlots; ++i) {
        // Centres the four slots on the panel: x is -360, -120, 120 and 360. The 1.5 is half of (4
        // - 1) and has to change along with kSlots.
        const float x = (static_cast<float>(i) - 1.5f) * kSlotPitch;
        eng::GameObject& face =
            uikit::Panel(scene, "Slot" + std::to_string(i), &box, {kCentre, {x, -24}, kSlot}, slotStyle, true)
                .GetGameObject();
        auto& slot = face.AddComponent<Slot>();
        slot.id = i;
        slot.time = data.slotTimes[static_cast<size_t>(i)];
        slot.chestPos = &uikit::Node(scene, "ChestPos", &face, {kCentre, {0, 22}, {168, 147}});
        auto& timer = uikit::Label(scene, "SlotTimer", &face, {kCentre, {0, -86}, {206, 52}}, "Empty",
                                   {.size = 32, .color = kTitle, .weight = eng::FontWeight::Bold});
        timer.shrinkToFit = true;
        timer.wrap = false;
        slot.timerDisplayer = &timer;
        slot._chestManager = &manager;
        face.AddComponent<eng::ui::Button>().onClick.Add(
            uikit::Calls(eng::Handle<Slot>(&slot), &Slot::selectChest));
        // Pushed in loop order, so a slot's id is also its index in this list.
        manager.slots.emplace_back(&slot);
    }
}

}  // namespace

// Loads the data, creates the store and the managers, then builds the widgets that point at them.
// `main` takes the countdown, the bar and the missions, while the chest slots go straight on
// `panel`.
MissionsTab BuildMissionsTab(eng::Scene& scene, eng::GameObject& panel, eng::GameObject& main,
                             mainMenuScript& menu) {
    eng::Engine& engine = scene.GetEngine();
    // The rewards come first because loading the chests needs them.
    const RewardCatalog rewards = RewardCatalog::Load(engine);
    ChestData chests = ChestData::Load(engine, rewards);
    // The chests are held by pointer, so a picture set here is seen by each later holder of the
    // same chest. Entries in `chest` must not be null, whereas a bar chest may be missing and is
    // checked.
    for (const auto& c : chests.chest) c->chestImage = ChestSprite(scene, static_cast<int>(c->GetKind()));
    for (const auto& c : chests.barChests)
        if (c) c->chestImage = ChestSprite(scene, static_cast<int>(c->GetKind()));

    // Both live on objects that are always active, so play counts and a half-done opening is paid
    // whatever tab is shown.
    auto& store = scene.CreateObject("ChestStore").AddComponent<ChestStore_ScriptableObject>();
    // The store knows the ordinary chests followed by the bar chests that exist. The manager below
    // gets the bar list unfiltered, so that a chest keeps its position there.
    store.knownChests = chests.chest;
    for (const auto& c : chests.barChests)
        if (c) store.knownChests.push_back(c);
    auto& manager = scene.CreateObject("DailyRewardManager").AddComponent<DailyRewardManager>();
    manager._Task_Describer = Daily_Task_Describer_Scriptable::Load(engine);
    manager.chests = chests.barChests;
    manager.ChestStore = &store;
    manager.rowPitch = kRowPitch;

    const eng::Handle<mainMenuScript> nav(&menu);
    manager.openLevelSelection = uikit::Calls(nav, &mainMenuScript::openLevelSelection);
    manager.openChallengePanel = uikit::Calls(nav, &mainMenuScript::openChellengePanel);
    manager.switchToSpecial = [] {
        if (UIManagerTrove* ui = UIManagerTrove::instance) ui->Ch_SwitchToSpecial();
    };
    manager.switchToHard = [] {
        if (UIManagerTrove* ui = UIManagerTrove::instance) ui->Ch_SwitchToHard();
    };

    Countdown(scene, main);
    MainBar(scene, main, manager);
    // The node is placed by its centre, so half of the 600-unit height is taken off to bring its
    // top edge to kRowsTop.
    eng::GameObject& list =
        uikit::Node(scene, "MissionList", &main, {kTop, {0, kRowsTop - 300.f}, {kRow.x, 600}});
    manager.TaskDefinerSpawnPos = &list;
    // The sparks of a claim fly to the bar on an object after the rows, so they draw over them.
    eng::GameObject& flightTarget =
        uikit::Node(scene, "ClaimTarget", &main, {kTop, {kBarX, kBarCardY - 30.f}, {10, 10}});
    // The target repeats the bar's place in tab coordinates: same x, and the card's centre less
    // the 30 units by which the bar sits below it.
    manager.hatposFinalTransforn = &flightTarget;
    // Must follow the creation of the target, since the prefab takes a handle to it.
    manager.taskDefinerPrefab = MissionRow(scene, flightTarget);
    // Connected once the row prefab, the list and the target are all set, so StartupData finds
    // them in place.
    main.AddComponent<EnablerEvent>().StartupData.Add(
        uikit::Calls(eng::Handle<DailyRewardManager>(&manager), &DailyRewardManager::StartupData));

    ChestSlots(scene, panel, chests, store);

    auto& roll = scene.CreateObject("RandomizeChest").AddComponent<RandomizeChest>();
    // The same probabilities that ChestSlots gives to the ChestManager.
    roll.probability = chests.checker;
    return {manager, store, roll};
}

}  // namespace trove
