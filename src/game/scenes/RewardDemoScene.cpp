/*
 * Builds the chest-opening screen on one canvas and hands its parts to the RewardVisualizer
 * attached to that canvas. The pictures and texts that depend on a reward start empty; the code
 * here fixes only their place, size and style. Once the tree is complete, the visualizer's fields
 * are pointed at those parts, together with two target positions and a builder for summary items.
 * Input takes a single path: a tap on the full-screen shade calls RewardVisualizer::OnTap.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/gfx/Shapes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/economy/RewardVisualizer.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiStyles.h"

namespace trove {

namespace {

using eng::Color;
using uikit::kCentre;
using namespace palette;

// Over every screen of the game, below the save-problem notice.
constexpr int kCanvasOrder = 40;
// Offset from the canvas centre, 430 units below it. The chest and RewardImage both start here, so
// changing it moves the start of the reveal as well; the end positions given to the visualizer are
// separate values.
constexpr glm::vec2 kChestAt{0.f, -430.f};
constexpr glm::vec2 kChestSize{440.f, 385.f};

// Returns the panel's object rather than the panel, because the visualizer's background fields
// take objects.
eng::GameObject& Banner(eng::Scene& scene, std::string name, eng::GameObject& parent, glm::vec2 at,
                        glm::vec2 size, const eng::PanelStyle& style) {
    return uikit::Panel(scene, std::move(name), &parent, {kCentre, at, size}, style, false).GetGameObject();
}

// A summary item: the reward's picture over its amount.
Prefab SummaryItem(eng::Scene& scene) {
    // The returned function can run long after this call. It holds the scene by reference, so it
    // must not be used once that scene is gone.
    return [&scene](eng::GameObject& root) {
        eng::ui::RectOf(root).sizeDelta = {210, 236};
        uikit::Panel(scene, "Card", &root, {kCentre, {0, 0}, {210, 236}},
                     uikit::CardStyle({.radius = 34, .shadow = 14}), false);
        // The card spans -118 to 118 in height. The picture covers -44 to 92 and the amount -108
        // to -48, which leaves 4 units between them; enlarging either one makes them overlap.
        auto& picture = uikit::Picture(scene, "Picture", &root, {kCentre, {0, 24}, {136, 136}}, {});
        picture.preserveAspect = true;
        uikit::Label(scene, "Amount", &root, {kCentre, {0, -78}, {190, 60}}, "",
                     {.size = 46, .color = kInk, .weight = eng::FontWeight::Bold})
            .shrinkToFit = true;
    };
}

}  // namespace

void BuildRewardDemoScene(eng::Scene& scene, eng::LoadSteps&) {
    eng::GameObject& canvas = eng::ui::CreateCanvas(scene, "RewardCanvas", kCanvasOrder);
    // The closing `true` makes the shade take taps. Stretched over the canvas, it catches a tap on
    // any spot where nothing else does.
    auto& shade = uikit::Picture(scene, "RewardDemoTap", &canvas, {}, {}, Color::Hex(0x120b2e, 0.9f), true);
    eng::ui::RectOf(shade.GetGameObject()).SetStretch();
    // Added before the button, since the click handler needs a handle to an existing visualizer.
    auto& visualizer = canvas.AddComponent<RewardVisualizer>();
    shade.GetGameObject().AddComponent<eng::ui::Button>().onClick.Add(
        uikit::Calls(eng::Handle<RewardVisualizer>(&visualizer), &RewardVisualizer::OnTap));

    const eng::Sprite glow = uikit::Drawn(
        scene, "reward:glow", [] { return eng::RadialGlow(512, Color::Hex(0xffd45c, 0.55f), 1.8f); });
    uikit::Picture(scene, "Glow", &canvas, {kCentre, {0, 260}, {1100, 1100}}, glow);
    const eng::Sprite rays = uikit::Drawn(
        scene, "reward:rays", [] { return eng::Star(512, Color::Hex(0xfff3c4, 0.18f), 12, 0.25f); });
    uikit::Picture(scene, "Rays", &canvas, {kCentre, {0, 330}, {900, 900}}, rays);

    // The chest, with the count of rewards still inside on a badge.
    auto& chest = uikit::Picture(scene, "ChestImage", &canvas, {kCentre, kChestAt, kChestSize}, {});
    chest.preserveAspect = true;
    const eng::Sprite badge = uikit::Drawn(
        scene, "reward:badge", [] { return eng::Circle(120, Color::Hex(0xff4d5e), 6, Color::White(), 6); });
    // A child of the chest, so the badge moves along with it. Its centre at (190, 150) puts it
    // over the chest's top right corner, sticking out 30 units to the side and 17.5 above.
    eng::GameObject& count = uikit::Picture(scene, "RemainingBadge", &chest.GetGameObject(),
                                            {kCentre, {190, 150}, {120, 120}}, badge)
                                 .GetGameObject();
    auto& remaining = uikit::Label(scene, "RemainingRewards", &count, {kCentre, {0, 2}, {100, 80}}, "",
                                   {.size = 58,
                                    .color = Color::White(),
                                    .weight = eng::FontWeight::Bold,
                                    .outline = Color::Hex(0x7a1020, 0.6f)});

    // The reward being revealed: it rises out of the chest to its place above the texts.
    auto& image = uikit::Picture(scene, "RewardImage", &canvas, {kCentre, kChestAt, {320, 320}}, {});
    image.preserveAspect = true;

    // The three banners stack without touching: the name covers y 88 to 212, the quantity -32 to
    // 72 and the description -215 to -65. A change of height or position has to keep those gaps.
    eng::GameObject& nameBg = Banner(scene, "NameTextBg", canvas, {0, 150}, {760, 124},
                                     uikit::HeaderStyle({.radius = 46, .border = 4, .shadow = 14}));
    auto& name =
        uikit::Label(scene, "RewardName", &nameBg, {kCentre, {0, 2}, {700, 100}}, "", uikit::TitleText(64));
    name.shrinkToFit = true;
    eng::GameObject& quantityBg = Banner(scene, "QuantityTextBg", canvas, {0, 20}, {340, 104},
                                         uikit::CardStyle({.radius = 40, .shadow = 12}));
    // Icon and number share the 340-wide banner: the icon ends at x -53 and the number's box
    // begins at -51.
    auto& icon = uikit::Picture(scene, "RewardIcon", &quantityBg, {kCentre, {-92, 0}, {78, 78}}, {});
    icon.preserveAspect = true;
    auto& quantity = uikit::Label(scene, "RewardQuantity", &quantityBg, {kCentre, {44, 0}, {190, 84}}, "",
                                  {.size = 60, .color = kGoldDeep, .weight = eng::FontWeight::Bold});
    quantity.shrinkToFit = true;
    eng::GameObject& descriptionBg =
        Banner(scene, "DescriptionTextBg", canvas, {0, -140}, {860, 150},
               {.radius = 36, .fill = Color::Hex(0x3b2a78, 0.9f), .border = 3, .borderColor = kGoldLine});
    auto& description =
        uikit::Label(scene, "RewardDescription", &descriptionBg, {kCentre, {0, 0}, {800, 130}}, "",
                     {.size = 42, .color = kCream, .weight = eng::FontWeight::Bold});
    description.shrinkToFit = true;

    eng::GameObject& summary = uikit::Node(scene, "Summary", &canvas, {kCentre, {0, 560}, {1000, 10}});
    // With the pivot on the top edge, y 560 is where the summary begins, and added height extends
    // it downwards only.
    eng::ui::RectOf(summary).pivot = {0.5f, 1.f};
    uikit::Label(scene, "Hint", &canvas, {kCentre, {0, -800}, {900, 70}}, "Tap to continue",
                 {.size = 44, .color = kTitle, .weight = eng::FontWeight::Bold, .shadow = true});

    // The visualizer is given its parts through these fields, so an element added above that has
    // to change with the reward needs a field here too.
    visualizer.quantity = &quantity;
    visualizer.rewardName = &name;
    visualizer.rewardDiscription = &description;
    visualizer.remainingRewardsTxt = &remaining;
    visualizer.rewardImage = &image;
    visualizer.rewardIcon = &icon;
    visualizer.chestImage = &chest;
    // Both targets are measured from the canvas centre, like kChestAt: 420 is 850 units above the
    // reward's start, and -330 is 100 above the chest's.
    visualizer.RewardMovePosition = {0.f, 420.f};
    visualizer.ChestFinalPos = {0.f, -330.f};
    visualizer.nameTextBg = &nameBg;
    visualizer.quantityTextBg = &quantityBg;
    visualizer.RewardDiscriptionTextBg = &descriptionBg;
    visualizer.ImagetoInstantiatel = SummaryItem(scene);
    visualizer.parentPos = &summary;
    // A builder that adds nothing, so the field holds something callable.
    visualizer.parenttoinatsntiate = [](eng::GameObject&) {};
}

}  // namespace trove
