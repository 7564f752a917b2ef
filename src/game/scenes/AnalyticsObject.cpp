#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/json/Records.h"
#include "engine/res/Resources.h"
#include "game/ads/ByteBrewHelper.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/KarvexSettings.h"
#include "game/ads/Karvex_AppsFlyer.h"
#include "game/ads/PlaceholderReader.h"
#include "game/ads/UserLevelLTV.h"
#include "game/scenes/Scenes.h"

namespace trove {

namespace {

constexpr const char* kAnalyticsConfig = "config/Analytics.json";

// A text member read without ever echoing it: the developer key must not reach the log, even as
// the value of a mistyped field.
std::string SecretText(const nlohmann::json& record, const char* field) {
    const auto it = record.find(field);
    if (it == record.end() || it->is_null()) return {};
    if (!it->is_string()) {
        eng::LogWarn("Analytics settings: \"{}\" is not text; left unset", field);
        return {};
    }
    return it->get<std::string>();
}

// The hub's switches start as the built-in ads configuration's "Configs" sets them.
void ApplyBuiltInConfigs(eng::Engine& engine) {
    KarvexSettings settings;
    if (!PlaceholderReader::Instance().getfromFile(engine.GetResources(), settings)) return;
    FirebaseManager::ApplyAnalyticsSwitches(settings);
}

}  // namespace

void BuildAnalyticsObject(eng::Scene& scene) {
    eng::Engine& engine = scene.GetEngine();
    // A new run of the hub: level context and thresholds start afresh.
    FirebaseManager::ResetAnalytics();
    ApplyBuiltInConfigs(engine);

    nlohmann::json r = nlohmann::json::object();
    const auto asset = engine.GetResources().LoadNow(kAnalyticsConfig);
    if (asset && asset->ok && asset->isJson && asset->json.is_object())
        r = asset->json;
    else
        eng::LogWarn("Analytics settings '{}' unreadable; ByteBrew off and AppsFlyer without its keys",
                     kAnalyticsConfig);
    FirebaseManager::switches.EnableByteBrew = eng::Get(r, "EnableByteBrew", false);
    FirebaseManager::switches.isChildDirected = eng::Get(r, "isChildDirected", false);

    eng::GameObject& object = scene.CreateObject("Analytics");
    object.AddComponent<LTVHandOff>();
    Karvex_AppsFlyer& af = object.AddComponent<Karvex_AppsFlyer>();
    af.AppsFlyerDevKey = SecretText(r, "AppsFlyerDevKey");
    af.ItunesID = eng::Get(r, "ItunesID", std::string());
    // The mirror's object is active only while ByteBrew is enabled.
    eng::GameObject& byteBrew = scene.CreateObject("ByteBrewHelperObj");
    byteBrew.SetParent(&object);
    byteBrew.AddComponent<ByteBrewHelper>();
    byteBrew.SetActive(FirebaseManager::switches.EnableByteBrew);
}

}  // namespace trove
