/*
 * Builds the no-internet and rate-us dialogs with the service object that refers to them, and
 * separately the daily notification. Wording comes from a JSON config laid over built-in defaults,
 * so a missing file or key still leaves usable text. Each dialog is a parent with a portrait and a
 * landscape layout beneath it, and parents and layouts all start inactive. BuildKarvexServices
 * does nothing once a KarvexServices instance exists, while BuildDailyNotification creates a new
 * object on each call.
 */
#include "game/scenes/ServiceDialogs.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/ads/GooglePlayReviewManager.h"
#include "game/ads/KarvexServices.h"
#include "game/core/GameManager.h"
#include "game/scenes/Palette.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiStyles.h"
#include "game/shell/DailyNotification.h"
#include "game/shell/NoInternetDialog.h"
#include "game/shell/RateUSManager.h"

#include <string>

namespace trove {

namespace {

using eng::Color;
using uikit::kCentre;
using uikit::kTop;
using namespace palette;

constexpr const char* kConfigPath = "config/services.json";
// Over every canvas of the game; the store's own sheets stand over these.
constexpr int kDialogOrder = 900;

// The initial values are the fallbacks: ReadTexts passes each field as the default for its own
// key, so a key absent from the config keeps what is written here.
struct Texts {
    int hours = 24;
    std::string message = "Your daily treasure hunt is waiting.";
    std::string noInternetTitle = "No Internet";
    std::string noInternetText = "Check your network, then tap Retry.";
    std::string retry = "Retry";
    std::string quit = "Quit";
    std::string rateTitle = "Enjoying Trove?";
    std::string rateText = "Tap the stars to rate your hunt.";
};

Texts ReadTexts(eng::Engine& engine) {
    Texts t;
    const auto asset = engine.GetResources().LoadNow(kConfigPath);
    // The order matters, as each test relies on the one before: an asset must exist before its
    // flags are read, and its JSON is examined only after a good load. Any failure returns the
    // defaults untouched.
    if (!asset || !asset->ok || !asset->isJson || !asset->json.is_object()) {
        eng::LogWarn("Services config '{}' unreadable; built-in texts are used", kConfigPath);
        return t;
    }
    // Static because the lambda below returns a reference to it.
    static const nlohmann::json kEmpty = nlohmann::json::object();
    // A section that is absent or not an object reads as empty, so one bad section costs only its
    // own texts. If "noInternet" were a plain string, its title would stay "No Internet" while
    // "rateUs" was still read.
    const auto section = [&](const char* name) -> const nlohmann::json& {
        const nlohmann::json* s = eng::Field(asset->json, name);
        return s && s->is_object() ? *s : kEmpty;
    };
    const nlohmann::json& n = section("notification");
    t.hours = eng::Get(n, "hours", t.hours);
    t.message = eng::Get(n, "message", t.message);
    const nlohmann::json& ni = section("noInternet");
    t.noInternetTitle = eng::Get(ni, "title", t.noInternetTitle);
    t.noInternetText = eng::Get(ni, "text", t.noInternetText);
    t.retry = eng::Get(ni, "retry", t.retry);
    t.quit = eng::Get(ni, "quit", t.quit);
    const nlohmann::json& r = section("rateUs");
    t.rateTitle = eng::Get(r, "title", t.rateTitle);
    t.rateText = eng::Get(r, "text", t.rateText);
    return t;
}

// The dimmed game behind a dialog; it takes the taps that miss the card.
void Backdrop(eng::Scene& scene, eng::GameObject& parent) {
    // A fixed size instead of a stretch: centred on the parent, it reaches 1620 units to each side
    // and 2880 up and down.
    uikit::Picture(scene, "Backdrop", &parent, {kCentre, {0, 0}, {3240, 5760}}, {},
                   Color::Hex(0x07041a, 0.66f), true);
}

// The header's parts are derived from the card's width. For a card 900 wide, the header is 820
// wide, the icon sits 300 left of the centre, and the title's box is 600 wide, shifted 30 to the
// right in favour of the icon.
eng::GameObject& Card(eng::Scene& scene, eng::GameObject& parent, glm::vec2 size, const std::string& title,
                      const std::string& emoji) {
    eng::GameObject& card =
        uikit::Panel(scene, "Card", &parent, {kCentre, {0, 0}, size}, uikit::CardStyle()).GetGameObject();
    eng::GameObject& header = uikit::Panel(scene, "Header", &card, {kTop, {0, -110}, {size.x - 80, 160}},
                                           uikit::HeaderStyle(), false)
                                  .GetGameObject();
    uikit::Emoji(scene, "TitleIcon", &header, {kCentre, {-(size.x / 2 - 150), 0}, {96, 96}}, emoji);
    uikit::Label(scene, "Title", &header, {kCentre, {30, 0}, {size.x - 300, 110}}, title,
                 uikit::TitleText(72));
    return card;
}

// Builds one layout of the dialog. Both layouts call the same script, which sits on the parent, so
// the buttons act alike whichever layout is showing.
void NoInternetVariant(eng::Scene& scene, eng::GameObject& dialog, const char* name, glm::vec2 size,
                       const Texts& t, eng::Handle<NoInternetDialog> script) {
    eng::GameObject& variant = uikit::Fill(scene, name, &dialog);
    Backdrop(scene, variant);
    eng::GameObject& card = Card(scene, variant, size, t.noInternetTitle, "📡");
    // Heights are counted from the card's upper or lower edge, so the contents keep their distance
    // from it in both layouts. At 1100 high the signal is at y 220 and Retry at -260; at 1000 high
    // they are at 170 and -210.
    uikit::Emoji(scene, "Signal", &card, {kCentre, {0, size.y / 2 - 330}, {200, 200}}, "📶");
    uikit::Label(scene, "Message", &card, {kCentre, {0, size.y / 2 - 520}, {size.x - 120, 160}},
                 t.noInternetText, {.size = 46, .color = kInk});
    auto& retry =
        uikit::PanelButton(scene, "RetryButton", &card, {kCentre, {0, -size.y / 2 + 290}, {560, 130}},
                           uikit::GreenButtonStyle(), t.retry, uikit::ButtonText(58));
    retry.onClick.Add(uikit::Calls(script, &NoInternetDialog::retry));
    auto& quit = uikit::PanelButton(scene, "QuitButton", &card, {kCentre, {0, -size.y / 2 + 130}, {560, 110}},
                                    uikit::SoftButtonStyle(), t.quit, uikit::SoftButtonText());
    quit.onClick.Add(uikit::Calls(script, &NoInternetDialog::quite));
    // Activating the parent alone shows neither layout; one of them has to be switched on as well.
    variant.SetActive(false);
}

// Unlike the no-internet layouts, each of these carries its own manager with its own stars and
// buttons. The manager's parentObj leads back to the dialog that holds both layouts.
eng::GameObject& RateVariant(eng::Scene& scene, eng::GameObject& dialog, const char* name, glm::vec2 size,
                             const Texts& t) {
    eng::GameObject& variant = uikit::Fill(scene, name, &dialog);
    RateUSManager& manager = variant.AddComponent<RateUSManager>();
    manager.parentObj = &dialog;
    Backdrop(scene, variant);
    eng::GameObject& card = Card(scene, variant, size, t.rateTitle, "⭐");
    uikit::Label(scene, "Message", &card, {kCentre, {0, size.y / 2 - 270}, {size.x - 120, 100}}, t.rateText,
                 {.size = 46, .color = kInk});
    // Stars stand at most 170 apart and move closer on a narrow card: 940 wide gives 800 / 5 =
    // 160, while 1000 gives 172, which is cut to 170.
    const float step = std::min(170.f, (size.x - 140) / 5.f);
    for (int i = 1; i <= 5; ++i) {
        // Subtracting 3 centres the row: with a step of 160, star 1 is at x -320, star 3 at 0 and
        // star 5 at 320.
        const glm::vec2 at{(i - 3) * step, size.y / 2 - 440};
        eng::ui::Image& empty =
            uikit::Emoji(scene, "EmptyStar" + std::to_string(i), &card, {kCentre, at, {140, 140}}, "⭐");
        empty.color = Color::Hex(0x6a5f80, 0.35f);
        // The image has to accept taps for the Button on the same object to receive them.
        empty.raycastTarget = true;
        empty.GetGameObject().AddComponent<eng::ui::Button>();
        EmptyStarModel& star = empty.GetGameObject().AddComponent<EmptyStarModel>();
        star.manager = &manager;
        // Star numbers run from 1 to 5, but the filled stars are appended in loop order, so the
        // picture for star i is the i-th one added, not the one at index i.
        star.currentIndex = i;
        // A centred child of the same size, so it covers the faded star exactly and follows it.
        eng::ui::Image& filled =
            uikit::Emoji(scene, "FilledStar", &empty.GetGameObject(), {kCentre, {0, 0}, {140, 140}}, "⭐");
        manager.filledStars.emplace_back(&filled.GetGameObject());
    }
    // The caption is the manager's own constant, which keeps the button's first text equal to the
    // manager's wording.
    auto& main =
        uikit::PanelButton(scene, "NotNowButton", &card, {kCentre, {0, -size.y / 2 + 140}, {560, 130}},
                           uikit::GreenButtonStyle(), RateUSManager::kNotNow, uikit::ButtonText(58));
    manager.NotNowBtn = &main;
    // Relies on the button's text child being called "Label"; a change of that name in the UI kit
    // has to be repeated here.
    manager.NotNowButtonTxt = main.GetGameObject().Find("Label")->GetComponent<eng::ui::Text>();
    // Anchored to the card's top right corner, so it keeps its place there at either card size.
    auto& close = uikit::PanelButton(scene, "CloseButton", &card, {{1.f, 1.f}, {-40, -40}, {110, 110}},
                                     uikit::SoftButtonStyle(), "✕", uikit::SoftButtonText());
    manager.CloseBtn = &close;
    variant.SetActive(false);
    return variant;
}

}  // namespace

void BuildKarvexServices(eng::Scene& scene) {
    eng::Engine& engine = scene.GetEngine();
    if (KarvexServices::instance) return;  // the run's one copy is already up
    // Read after the check above, so a repeated call neither loads the config nor creates a
    // canvas.
    const Texts t = ReadTexts(engine);

    eng::GameObject& canvas = eng::ui::CreateCanvas(scene, "KarvexDialogs", kDialogOrder);
    eng::GameObject& noInternet = uikit::Fill(scene, "NoInternetDialog", &canvas);
    NoInternetDialog& noInternetScript = noInternet.AddComponent<NoInternetDialog>();
    NoInternetVariant(scene, noInternet, "Portrait", {900, 1100}, t, &noInternetScript);
    NoInternetVariant(scene, noInternet, "Landscape", {1000, 1000}, t, &noInternetScript);
    // NoInternetVariant returns nothing, so its layouts are looked up by the names passed just
    // above; the strings must stay equal.
    noInternetScript.portrait = noInternet.Find("Portrait");
    noInternetScript.landscape = noInternet.Find("Landscape");
    noInternet.SetActive(false);

    eng::GameObject& rateUs = uikit::Fill(scene, "RateUsDialog", &canvas);
    RateUsOrientationManager& orientation = rateUs.AddComponent<RateUsOrientationManager>();
    orientation.PortraitDialog = &RateVariant(scene, rateUs, "PortraitDialog", {940, 900}, t);
    orientation.LandscapeDialog = &RateVariant(scene, rateUs, "LandscapeDialog", {1000, 820}, t);
    rateUs.SetActive(false);

    // Kept outside the dialog canvas, so the services do not depend on a dialog being active.
    eng::GameObject& object = scene.CreateObject("KarvexServices");
    object.AddComponent<GooglePlayReviewManager>();
    KarvexServices& services = object.AddComponent<KarvexServices>();
    // These are the inactive parents, not the layouts; the choice of layout belongs to the script
    // on each parent.
    services.NoInternetDialog = &noInternet;
    services.RateUsDialog = &rateUs;
    services.dialogCanvas = &canvas;
}

void BuildDailyNotification(eng::Scene& scene, GameManager& game) {
    // Reads the config for itself, so it works whether or not the dialogs have been built.
    const Texts t = ReadTexts(scene.GetEngine());
    DailyNotification& n = scene.CreateObject("DailyNotification").AddComponent<DailyNotification>();
    n.Hours = t.hours;
    n.MessageText = t.message;
    // The game gets the notification only after its hours and message are set.
    game.dailyNotification = &n;
}

}  // namespace trove
