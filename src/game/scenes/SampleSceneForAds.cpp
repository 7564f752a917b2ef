/*
 * Builds two small screens for trying out the ads facade. The first turns the kButtons table into
 * a column of buttons, each bound to a KX_SampleScript method through one shared handle; the
 * second has a title and a button that loads the first again. Both get their canvas and gradient
 * from Backdrop. The sample scene builds the Karvex object before its canvas, script and buttons.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/gfx/Shapes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/KX_SampleScript.h"
#include "game/scenes/Palette.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/UiKit.h"

#include <array>

namespace trove {

namespace {

using eng::Color;
using uikit::Box;

// One row of the table: the button's object name, its caption and the method a tap runs. The
// strings are held as plain pointers, so they have to be literals or live as long.
struct SampleButton {
    const char* name;
    const char* label;
    void (KX_SampleScript::*action)();
};

// Rows appear on screen from top to bottom in this order. The size must equal the number of rows:
// a larger one would still compile but leave null names and actions at the end.
constexpr std::array<SampleButton, 11> kButtons = {{
    {"InitButton", "Init (top positions)", &KX_SampleScript::InitSdk},
    {"InterButton", "Interstitial", &KX_SampleScript::ShowInterstitial},
    {"BannerButton", "Banner", &KX_SampleScript::ShowBanner},
    {"HideBannerButton", "Hide banner", &KX_SampleScript::HideBanner},
    {"MRecButton", "Medium rectangle", &KX_SampleScript::ShowBigBanner},
    {"HideMRecButton", "Hide medium rectangle", &KX_SampleScript::HideBigBanner},
    {"RVButton", "Rewarded video", &KX_SampleScript::ShowRewardedVideo},
    {"RVInterButton", "Rewarded interstitial", &KX_SampleScript::ShowRewardedInterstitial},
    {"RateUsButton", "Rate us + debugger", &KX_SampleScript::RateUs},
    {"SceneButton", "Go to KX_MainMenu", &KX_SampleScript::ChangeScene},
    {"PlacementButton", "Next placement", &KX_SampleScript::NextPlacement},
}};

eng::GameObject& Backdrop(eng::Scene& scene, const char* canvasName) {
    eng::GameObject& canvas = eng::ui::CreateCanvas(scene, canvasName);
    // The colour changes only from top to bottom, so 16 pixels of width are enough; stretching the
    // picture does the rest.
    auto sky = uikit::Drawn(scene, "kx:sky", [] {
        return eng::VerticalGradient(16, 960, Color::Hex(0x1d2540), Color::Hex(0x3a4a7a));
    });
    eng::ui::RectOf(uikit::Picture(scene, "Background", &canvas, {}, sky).GetGameObject()).SetStretch();
    return canvas;
}

}  // namespace

void BuildSampleSceneForAds(eng::Scene& scene, eng::LoadSteps&) {
    // The sample readies the facade itself (its Init button), so it has no bridge.
    BuildKarvexObject(scene);
    eng::GameObject& canvas = Backdrop(scene, "SampleCanvas");
    auto& sample = canvas.AddComponent<KX_SampleScript>();
    // Wraps the script's address once; the click handlers below are all made from this handle.
    const eng::Handle<KX_SampleScript> handle(&sample);

    uikit::Label(scene, "Title", &canvas, {uikit::kTop, {0, -120}, {1000, 110}}, "Karvex sample",
                 {.size = 80, .weight = eng::FontWeight::Bold, .shadow = true});
    sample.placementLabel =
        &uikit::Label(scene, "PlacementText", &canvas, {uikit::kTop, {0, -230}, {1000, 70}},
                      "Placement: Default", {.size = 46, .color = palette::kGold});
    const eng::PanelStyle style{.radius = 40,
                                .fill = Color::Hex(0x5cd483),
                                .fillBottom = Color::Hex(0x2e9c56),
                                .shadow = 10,
                                .highlight = 0.5f};
    for (size_t i = 0; i < kButtons.size(); ++i) {
        const SampleButton& b = kButtons[i];
        // Rows are 125 units apart, which leaves 21 between buttons 104 high. Row 0 sits at -340
        // and row 10 at -1590, measured from the top, so another row would land at -1715.
        const float y = -340.f - 125.f * static_cast<float>(i);
        auto& button =
            uikit::PanelButton(scene, b.name, &canvas, {uikit::kTop, {0, y}, {760, 104}}, style, b.label,
                               {.size = 44, .weight = eng::FontWeight::Bold, .shadow = true});
        button.onClick.Add(uikit::Calls(handle, b.action));
    }
}

// Has no script of its own, because its one button needs nothing but the scene manager.
void BuildKxMainMenuScene(eng::Scene& scene, eng::LoadSteps&) {
    eng::GameObject& canvas = Backdrop(scene, "KxMainMenuCanvas");
    uikit::Label(scene, "Title", &canvas, {uikit::kCentre, {0, 200}, {1000, 110}}, "KX_MainMenu",
                 {.size = 80, .weight = eng::FontWeight::Bold, .shadow = true});
    const eng::PanelStyle style{
        .radius = 40, .fill = Color::Hex(0x6d8cff), .fillBottom = Color::Hex(0x3d5ccf)};
    auto& back =
        uikit::PanelButton(scene, "BackButton", &canvas, {uikit::kCentre, {0, -100}, {600, 110}}, style,
                           "Back to the sample", {.size = 44, .weight = eng::FontWeight::Bold});
    // The click captures the engine, which outlives its scenes, instead of a reference to the
    // scene that the click itself leaves.
    eng::Engine* engine = &scene.GetEngine();
    back.onClick.Add([engine] { engine->Scenes().LoadScene(kSampleAdsScene); });
}

}  // namespace trove
