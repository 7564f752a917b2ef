#include "app/StateDump.h"

#include "app/ScenarioHost.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/Collider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldSystem.h"

#include <algorithm>

namespace app {

using nlohmann::json;

bool IsUiObject(const eng::GameObject& object) {
    return object.GetComponent<eng::ui::RectTransform>() != nullptr;
}

std::optional<eng::RectF> ScreenRectOf(eng::Engine& engine, const eng::GameObject& object) {
    if (const auto* rt = object.GetComponent<eng::ui::RectTransform>()) return rt->ScreenRect();
    std::optional<eng::RectF> world;
    if (const auto* sr = object.GetComponent<eng::SpriteRenderer>()) world = sr->WorldBounds();
    if (const auto* col = object.GetComponent<eng::Collider2D>()) world = col->WorldBounds();
    if (!world) return std::nullopt;
    const eng::Camera* cam = engine.World().MainCamera();
    if (!cam) return std::nullopt;
    // World y grows up, screen y grows down: the top-left corner comes from (x, y + h).
    const glm::vec2 a = cam->WorldToScreen({world->x, world->y + world->h});
    const glm::vec2 b = cam->WorldToScreen({world->x + world->w, world->y});
    return eng::RectF{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

std::optional<std::string> TextOf(const eng::GameObject& object) {
    if (const auto* t = object.GetComponent<eng::ui::Text>()) return t->GetText();
    return std::nullopt;
}

eng::GameObject* FindObject(eng::Engine& engine, const std::string& nameOrPath, bool activeOnly,
                            bool uiOnly) {
    const bool isPath = nameOrPath.find('/') != std::string::npos;
    eng::GameObject* found = nullptr;
    for (eng::Scene* scene : engine.Scenes().LoadedScenes()) {
        scene->ForEachObject([&](eng::GameObject& o) {
            if (found) return;
            if (activeOnly && !o.ActiveInHierarchy()) return;
            if (uiOnly && !IsUiObject(o)) return;
            if (isPath) {
                const std::string path = o.Path();
                // A path may start anywhere in the hierarchy: it must match the tail of the full path.
                if (path == nameOrPath ||
                    (path.size() > nameOrPath.size() &&
                     path.compare(path.size() - nameOrPath.size(), nameOrPath.size(), nameOrPath) == 0 &&
                     path[path.size() - nameOrPath.size() - 1] == '/'))
                    found = &o;
            } else if (o.Name() == nameOrPath) {
                found = &o;
            }
        });
        if (found) break;
    }
    return found;
}

namespace {

json PrefValueJson(const eng::SettingsStore::Entry& e) {
    switch (e.type) {
        case eng::PrefType::Int:
            return std::get<int>(e.value);
        case eng::PrefType::Float:
            return std::get<float>(e.value);
        case eng::PrefType::String:
            return std::get<std::string>(e.value);
    }
    return nullptr;
}

}  // namespace

json DumpState(ScenarioHost& host, size_t logFrom) {
    eng::Engine& engine = host.Engine();
    json out;
    json scenes = json::array();
    for (eng::Scene* s : engine.Scenes().LoadedScenes()) scenes.push_back(s->Name());
    out["scenes"] = scenes;
    out["state"] = host.State();

    json objects = json::array();
    for (eng::Scene* scene : engine.Scenes().LoadedScenes()) {
        scene->ForEachObject([&](eng::GameObject& o) {
            json j;
            j["path"] = o.Path();
            j["name"] = o.Name();
            j["tag"] = o.Tag();
            j["active"] = o.ActiveInHierarchy();
            if (auto r = ScreenRectOf(engine, o))
                j["screen"] = {r->x, r->y, r->w, r->h};
            else
                j["screen"] = nullptr;
            if (auto t = TextOf(o)) j["text"] = *t;
            if (const auto* b = o.GetComponent<eng::ui::Button>()) j["interactable"] = b->interactable;
            json comps = json::array();
            for (const auto& c : o.Components()) comps.push_back(c->TypeName());
            j["components"] = comps;
            objects.push_back(std::move(j));
        });
    }
    out["objects"] = std::move(objects);

    json prefs = json::object();
    for (const auto& e : engine.Settings().All()) prefs[e.key] = PrefValueJson(e);
    out["prefs"] = std::move(prefs);
    out["events"] = json::array();
    out["log"] = eng::logging::Capture().LinesSince(logFrom);
    return out;
}

}  // namespace app
