/*
 * Builds the splash screen in one pass: the service objects, a root with its scripts, the picture
 * from back to front, and last the links between them. BuildBackdrop, BuildLoading and
 * BuildConsentPanel each add their part to a single canvas. The end of BuildSplashScene hands the
 * resulting objects to Splash and MyLoading, which share one fill bar. Taps on the buttons and
 * links reach Splash through handles. Texts and page addresses come from one AppConfig read at the
 * start, and the load steps offered to the function are not used.
 */
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/scenes/AppConfig.h"
#include "game/scenes/IdleMotion.h"
#include "game/scenes/Palette.h"
#include "game/scenes/SaveProblemNoticeUi.h"
#include "game/scenes/Scenes.h"
#include "game/scenes/ServiceDialogs.h"
#include "game/scenes/UiKit.h"
#include "game/shell/ATTDialog.h"
#include "game/shell/MyLoading.h"
#include "game/shell/SetFirebaseDefaults.h"
#include "game/shell/Splash.h"

#include <array>

namespace trove {

namespace {

using eng::Color;
using uikit::Box;
using uikit::TextStyle;
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kBottom{0.5f, 0.f};

using namespace palette;
// The splash's own sky and links.
constexpr Color kSkyTop = Color::Hex(0x160f38);
constexpr Color kSkyBottom = Color::Hex(0x4d2a7c);
constexpr Color kMist = Color::Hex(0xd8ccff);
// Being declared in this unnamed namespace, it wins over a kInkSoft brought in by the palette
// directive for the functions here.
constexpr Color kInkSoft = Color::Hex(0x4d4262);
constexpr Color kLink = Color::Hex(0x5651d6);

// Where the decorative emoji float: x, y from the centre, size. The first is the large one.
struct DecorSpot {
    float x, y, size;
};
// Offsets and sizes suit a 1080 by 1920 layout: the spot at x 410 with size 140 reaches 480 of the
// half width 540, and the one at y 880 with size 90 reaches 925 of 960. Emoji are matched to spots
// by position, so the order in the config decides which one is large.
constexpr std::array<DecorSpot, 8> kDecorSpots{{{0, -40, 380},
                                                {-380, 790, 140},
                                                {390, 700, 130},
                                                {-410, 40, 120},
                                                {410, 90, 140},
                                                {-340, -330, 130},
                                                {360, -290, 115},
                                                {200, 880, 90}}};

// Looks the target up when the tap comes, so a tap after the target is gone does nothing. It fits
// only methods that take no arguments and return nothing.
template <typename T>
eng::ui::Button& OnTap(eng::ui::Button& button, eng::Handle<T> target, void (T::*action)()) {
    button.onClick.Add([target, action] {
        if (T* t = target.Resolve()) (t->*action)();
    });
    return button;
}

// The key, not the drawing function, identifies the picture, so two different drawings must never
// share one. The callers here keep to the prefix "splash:".
eng::Sprite MadeSprite(eng::Textures& textures, const std::string& key,
                       const std::function<eng::Image()>& make) {
    return textures.SpriteOf(textures.GetOrCreate(key, make));
}

// Adds sky, glow, emoji and words in that order. Later children lie over earlier ones, so moving
// the title up would let the drifting emoji cover it.
void BuildBackdrop(eng::Scene& scene, eng::GameObject& canvas, const AppConfig& config) {
    eng::Textures& textures = scene.GetEngine().GetTextures();
    // The colour changes only from top to bottom, so 16 pixels of width are enough: stretching
    // them sideways loses nothing, while the 960 rows keep the change smooth.
    auto sky = MadeSprite(textures, "splash:sky",
                          [] { return eng::VerticalGradient(16, 960, kSkyTop, kSkyBottom); });
    auto& background = uikit::Picture(scene, "Background", &canvas, {}, sky);
    // The box passed above is empty; this call is what makes the sky fill the canvas, whatever its
    // shape.
    eng::ui::RectOf(background.GetGameObject()).SetStretch();

    auto glow =
        MadeSprite(textures, "splash:glow", [] { return eng::RadialGlow(512, kGold.WithAlpha(0.5f), 2.2f); });
    // Centred at y 430 like the title, so the light falls behind the word.
    uikit::Picture(scene, "Glow", &canvas, {kCentre, {0, 430}, {1100, 1100}}, glow);

    eng::GameObject& decor = uikit::Fill(scene, "Decor", &canvas);
    for (size_t i = 0; i < config.decor.size(); ++i) {
        // The remainder lets the config list more emoji than there are spots: with nine, index 8
        // takes spot 0 again. An empty list adds none.
        const DecorSpot& spot = kDecorSpots[i % kDecorSpots.size()];
        auto& emoji = uikit::Emoji(scene, "Decor" + std::to_string(i), &decor,
                                   {kCentre, {spot.x, spot.y}, {spot.size, spot.size}}, config.decor[i]);
        emoji.SetAlpha(i == 0 ? 0.95f : 0.8f);
        auto& motion = emoji.GetGameObject().AddComponent<IdleMotion>();
        motion.bob = i == 0 ? 18.f : 12.f;
        motion.sway = i == 0 ? 3.f : 8.f;
        // Periods run 3.2, 3.6, 4.0 and repeat, so emoji 0 and 3 share one. The phase, 0 for the
        // first and 1.11 for the other, keeps such pairs from moving in step.
        motion.period = 3.2f + 0.4f * static_cast<float>(i % 3);
        motion.phase = 0.37f * static_cast<float>(i);
    }

    uikit::Label(scene, "Title", &canvas, {kCentre, {0, 430}, {1000, 280}}, config.title,
                 {.size = 210,
                  .color = kTitle,
                  .weight = eng::FontWeight::Bold,
                  .shadow = true,
                  .outline = Color::Hex(0x7a4300, 0.85f)});
    uikit::Label(scene, "Subtitle", &canvas, {kCentre, {0, 260}, {940, 90}}, config.subtitle,
                 {.size = 52, .color = kMist, .shadow = true});
}

// The bar MyLoading fills, its label, and what sits below it.
eng::GameObject& BuildLoading(eng::Scene& scene, eng::GameObject& canvas, const AppConfig& config,
                              eng::ui::Image*& fill) {
    eng::Textures& textures = scene.GetEngine().GetTextures();
    // Anchored to the bottom edge, so the bar keeps its height above it on taller screens. The
    // privacy link and version text are children of the canvas, not of this node, so hiding it
    // leaves them visible.
    eng::GameObject& loading = uikit::Node(scene, "Loading", &canvas, {kBottom, {0, 380}, {800, 170}});
    auto& label = uikit::Label(scene, "LoadingText", &loading, {{0.5f, 1.f}, {0, -36}, {600, 64}},
                               config.loadingText + "...", {.size = 42, .color = kMist, .shadow = true});
    auto& pulse = label.GetGameObject().AddComponent<IdleMotion>();
    pulse.breathe = 0.6f;
    pulse.period = 1.6f;

    eng::PanelStyle track{.radius = 30,
                          .fill = Color::Hex(0x0b0720, 0.55f),
                          .border = 3,
                          .borderColor = Color::Hex(0xffffff, 0.35f)};
    auto& bar = uikit::Panel(scene, "LoadingBar", &loading, {kBottom, {0, 40}, {760, 60}}, track, false);

    auto fillSprite = MadeSprite(textures, "splash:barfill", [] {
        return eng::Panel(744, 44, {.radius = 22, .fill = kGold, .fillBottom = kGoldDeep, .highlight = 0.6f});
    });
    // A 744 by 44 fill in a 760 by 60 track leaves a rim of 8 on each side, and the radii, 22 and
    // 30, differ by the same 8, so the curves run parallel. The image goes back through `fill`
    // because the caller gives it to two scripts.
    fill = &uikit::Picture(scene, "Fill", &bar.GetGameObject(), {kCentre, {0, 0}, {744, 44}}, fillSprite);
    // In this mode fillAmount, from 0 to 1, is the share of the bar that shows. Progress is then
    // one number, and the rectangle and its rounded picture stay as built. It starts empty at 0.
    fill->type = eng::ui::Image::ImageType::Filled;
    fill->fillMethod = eng::ui::Image::FillMethod::Horizontal;
    fill->fillAmount = 0.f;
    return loading;
}

// Each of the four controls goes to its own method of Splash. The panel is returned hidden, and
// the caller must store it in Splash, which has no other link to it.
eng::GameObject& BuildConsentPanel(eng::Scene& scene, eng::GameObject& canvas, const AppConfig& config,
                                   eng::Handle<Splash> splash) {
    const auto& text = config.consent;
    eng::GameObject& panel = uikit::Node(scene, "ConsentPanel", &canvas, {kCentre, {0, 0}, {1080, 1920}});
    // Big enough to cover the screen while the panel pops in from a smaller scale.
    uikit::Picture(scene, "Backdrop", &panel, {kCentre, {0, 0}, {3240, 5760}}, {},
                   Color::Hex(0x07041a, 0.62f), true);

    eng::PanelStyle cardStyle{.radius = 56,
                              .fill = Color::Hex(0xfffaf0),
                              .fillBottom = Color::Hex(0xf1e5cf),
                              .border = 5,
                              .borderColor = Color::Hex(0xe2b85a),
                              .shadow = 30,
                              .highlight = 0.5f};
    eng::GameObject& card =
        uikit::Panel(scene, "Card", &panel, {kCentre, {0, 0}, {940, 1300}}, cardStyle).GetGameObject();

    uikit::Emoji(scene, "ConsentIcon", &card, {kCentre, {0, 500}, {150, 150}}, "🛡️");
    uikit::Label(scene, "ConsentTitle", &card, {kCentre, {0, 365}, {820, 90}}, text.title,
                 {.size = 64, .color = kInk, .weight = eng::FontWeight::Bold});
    uikit::Label(scene, "ConsentText", &card, {kCentre, {0, 60}, {820, 500}}, text.text,
                 {.size = 36, .color = kInkSoft});

    eng::PanelStyle acceptStyle{.radius = 62,
                                .fill = Color::Hex(0x5cd483),
                                .fillBottom = Color::Hex(0x2e9c56),
                                .shadow = 14,
                                .highlight = 0.6f};
    OnTap(uikit::PanelButton(scene, "Accept", &card, {kCentre, {0, -300}, {660, 128}}, acceptStyle,
                             text.accept, {.size = 56, .weight = eng::FontWeight::Bold, .shadow = true}),
          splash, &Splash::Accept);
    eng::PanelStyle declineStyle{.radius = 56,
                                 .fill = Color::Hex(0xf1ecf7),
                                 .fillBottom = Color::Hex(0xdcd2ea),
                                 .border = 3,
                                 .borderColor = Color::Hex(0xc4b8d8)};
    OnTap(uikit::PanelButton(scene, "NoThanks", &card, {kCentre, {0, -450}, {660, 112}}, declineStyle,
                             text.decline, {.size = 46, .color = kInkSoft}),
          splash, &Splash::NoThanks);

    const TextStyle link{.size = 34, .color = kLink};
    // The two links share a line: 380 wide and centred at -210 and 210, they span -400 to -20 and
    // 20 to 400, which leaves 40 between their tap areas.
    OnTap(uikit::Link(scene, "PrivacyPolicy", &card, {kCentre, {-210, -565}, {380, 70}}, text.privacyLink,
                      link),
          splash, &Splash::PrivacyPolicy);
    OnTap(uikit::Link(scene, "Terms", &card, {kCentre, {210, -565}, {380, 70}}, text.termsLink, link), splash,
          &Splash::TermsAndCondition);

    // At 0.6 the 3240 by 5760 backdrop measures 1944 by 3456 and still covers 1080 by 1920. A
    // start scale below one third would let its edges show. The scale sits on the root, so
    // backdrop and card grow together.
    panel.GetTransform().SetLocalScale(0.6f);  // CheckConsent pops it up to full size
    panel.SetActive(false);
    return panel;
}

}  // namespace

void BuildSplashScene(eng::Scene& scene, eng::LoadSteps&) {
    const AppConfig config = LoadAppConfig(scene.GetEngine());
    BuildKarvexServices(scene);
    BuildKarvexObject(scene);
    BuildAdsBridge(scene);

    eng::GameObject& root = scene.CreateObject("Splash");
    // The scripts come before the canvas because the buttons need a Splash to point to. Their
    // object fields are filled at the end, once those objects exist, so nothing in between may
    // rely on them.
    Splash& splash = root.AddComponent<Splash>();
    MyLoading& myLoading = root.AddComponent<MyLoading>();
    root.AddComponent<SetFirebaseDefaults>();
    // The tracking pre-prompt has no screen of its own here: the platform's prompt is the one shown.
    scene.CreateObject("ATTDialog").AddComponent<ATTDialog>();
    splash.privacyPolicyUrl = config.privacyPolicyUrl;
    splash.termsUrl = config.termsUrl;

    eng::GameObject& canvas = eng::ui::CreateCanvas(scene, "SplashCanvas");
    BuildBackdrop(scene, canvas, config);

    // BuildLoading sets it on the next line, and it must have done so before the bar is handed out
    // below.
    eng::ui::Image* fill = nullptr;
    eng::GameObject& loading = BuildLoading(scene, canvas, config, fill);
    auto& consentLink = uikit::Link(scene, "PrivacyChoices", &canvas, {kBottom, {0, 190}, {520, 72}},
                                    config.consent.openLink, {.size = 38, .color = Color::Hex(0xc3b8ff)});
    OnTap(consentLink, eng::Handle<Splash>(&splash), &Splash::OpenConsentPanel);
    // Written again when the splash starts; here already for the picture the window shows before.
    auto& version = uikit::Label(scene, "VersionText", &canvas, {kBottom, {0, 90}, {500, 56}},
                                 scene.GetEngine().GetPlatform().ApplicationVersion(),
                                 {.size = 32, .color = Color::White().WithAlpha(0.55f)});
    // Built after the link and the version text so that it lies over them; its backdrop takes the
    // taps, which keeps the link beneath out of reach while the panel is open.
    eng::GameObject& consentPanel = BuildConsentPanel(scene, canvas, config, &splash);

    splash.consentPanel = &consentPanel;
    splash.loading = &loading;
    // The same image goes to MyLoading as FillBar below. If the bar is ever replaced, both fields
    // have to change together.
    splash.fillBar = fill;
    splash.versionText = &version;
    splash.myLoading = &myLoading;
    splash.consentLink = &consentLink.GetGameObject();
    myLoading.FillBar = fill;
    BuildSaveProblemNotice(scene);
    BuildAnalyticsObject(scene);
}

}  // namespace trove
