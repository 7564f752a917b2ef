/*
 * Fills an AppConfig from a JSON file, starting from the defaults built into the struct.
 * LoadAppConfig reads the top-level fields first, then the "consent" and "home" sections through
 * Section, so a gap in one part leaves the others intact.
 */
#include "game/scenes/AppConfig.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"

namespace trove {

namespace {
constexpr const char* kConfigPath = "config/app.json";

// Gives a static empty object when the section is absent or not an object, so callers can read
// fields without a check and end up with the defaults. Being static, it outlives the call, as the
// returned reference needs.
const nlohmann::json& Section(const nlohmann::json& record, std::string_view name) {
    static const nlohmann::json kEmpty = nlohmann::json::object();
    const nlohmann::json* section = eng::Field(record, name);
    return section && section->is_object() ? *section : kEmpty;
}
}  // namespace

AppConfig LoadAppConfig(eng::Engine& engine) {
    AppConfig config;
    const auto asset = engine.GetResources().LoadNow(kConfigPath);
    // The null test has to come first, since the later ones look inside the asset.
    if (!asset || !asset->ok || !asset->isJson || !asset->json.is_object()) {
        eng::LogWarn("App config '{}' unreadable ({}); using built-in defaults", kConfigPath,
                     asset && !asset->error.empty() ? asset->error : "not a JSON object");
        return config;
    }
    const nlohmann::json& r = asset->json;
    // Each field passes its own current value as the fallback, so the defaults are written only in
    // the struct.
    config.title = eng::Get(r, "title", config.title);
    config.subtitle = eng::Get(r, "subtitle", config.subtitle);
    config.loadingText = eng::Get(r, "loadingText", config.loadingText);
    config.privacyPolicyUrl = eng::Get(r, "privacyPolicyUrl", config.privacyPolicyUrl);
    config.termsUrl = eng::Get(r, "termsUrl", config.termsUrl);
    config.storePageUrl = eng::Get(r, "storePageUrl", config.storePageUrl);
    config.decor = eng::Get(r, "decor", config.decor);

    const nlohmann::json& c = Section(r, "consent");
    AppConfig::Consent& consent = config.consent;
    consent.title = eng::Get(c, "title", consent.title);
    consent.text = eng::Get(c, "text", consent.text);
    consent.accept = eng::Get(c, "accept", consent.accept);
    consent.decline = eng::Get(c, "decline", consent.decline);
    consent.privacyLink = eng::Get(c, "privacyLink", consent.privacyLink);
    consent.termsLink = eng::Get(c, "termsLink", consent.termsLink);
    consent.openLink = eng::Get(c, "openLink", consent.openLink);

    const nlohmann::json& h = Section(r, "home");
    config.home.title = eng::Get(h, "title", config.home.title);
    config.home.subtitle = eng::Get(h, "subtitle", config.home.subtitle);
    config.home.tabs = eng::Get(h, "tabs", config.home.tabs);
    return config;
}

}  // namespace trove
