/*
 * Finds scene objects by name or path and writes the running game's state as JSON. FindObjects
 * walks the loaded scenes and lets NamesObject judge each object; DumpState makes the same walk
 * and records each object's UniquePath. Because NamesObject also accepts that indexed form, a path
 * copied from a dump works as a query. Paths are computed from the hierarchy at the moment of the
 * call, so they change when siblings are added, removed or renamed.
 */
#include "app/StateDump.h"

#include "services/AnalyticsRecord.h"
#include "services/EventLog.h"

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

// A UI rectangle is returned as it is, without the camera. For a world object the collider's
// bounds replace the sprite's when it has both. The result is empty when there are no bounds or no
// main camera to see them through.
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
    // The smaller corner and the absolute differences keep width and height from going negative,
    // whichever way the camera maps the corners. Corners (100, 50) and (180, 90) give x 100, y 50,
    // width 80, height 40.
    return eng::RectF{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

std::optional<std::string> TextOf(const eng::GameObject& object) {
    if (const auto* t = object.GetComponent<eng::ui::Text>()) return t->GetText();
    return std::nullopt;
}

namespace {

// The object's own step of a unique path: its name, with its sibling index when a sibling shares it.
std::string UniqueSegment(const eng::GameObject& object) {
    const eng::GameObject* parent = object.Parent();
    // An object without a parent is compared with the other roots of its scene, so roots of the
    // same name are told apart too.
    const auto& siblings = parent ? parent->Children() : object.GetScene().Roots();
    const bool shared = std::any_of(siblings.begin(), siblings.end(), [&](const eng::GameObject* s) {
        return s != &object && s->Name() == object.Name();
    });
    // Each of the namesakes gets an index, the first one included, since each sees the other.
    // Adding a second "Octopus" therefore changes the unique path of the one already there.
    if (!shared) return object.Name();
    return object.Name() + "[" + std::to_string(object.SiblingIndex()) + "]";
}

// `path` ends with `tail` at a step boundary.
bool EndsWithSteps(const std::string& path, const std::string& tail) {
    // The size test comes first: without it the unsigned subtraction would wrap round for a tail
    // longer than the path.
    if (path.size() < tail.size() || path.compare(path.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    // The character before the tail must be a slash, unless the tail is the whole path. "B/C" fits
    // "A/B/C", where index 5 - 3 - 1 = 1 holds the slash; "C" does not fit "A/BC".
    return path.size() == tail.size() || path[path.size() - tail.size() - 1] == '/';
}

}  // namespace

std::string UniquePath(const eng::GameObject& object) {
    // Built from the object upwards, each parent put in front, so the root's step ends up first
    // with no slash before it.
    std::string path = UniqueSegment(object);
    for (const eng::GameObject* p = object.Parent(); p; p = p->Parent())
        path = UniqueSegment(*p) + "/" + path;
    return path;
}

bool NamesObject(const eng::GameObject& object, const std::string& query) {
    if (query == object.Name()) return true;
    // The last step must be the name itself or the name with an index; anything else is no match,
    // and most objects are ruled out here without building a path.
    const size_t slash = query.rfind('/');
    // A view into `query`, so that ruling an object out copies no string.
    const std::string_view last =
        slash == std::string::npos ? std::string_view(query) : std::string_view(query).substr(slash + 1);
    const std::string& name = object.Name();
    // For an object "Octopus", the step "Octopus[2]" passes both tests, while "Octopuses" shares
    // the beginning but fails on the "s" after it. Once the beginning is equal, a different size
    // means that `last` is longer, so the character at name.size() exists.
    if (last.substr(0, name.size()) != name) return false;
    if (last.size() != name.size() && last[name.size()] != '[') return false;
    // The plain path is tried only for a query with a slash, as a bare name was settled above. The
    // query has to fit one form as a whole: for an object at "A[0]/B[1]", both "A/B" and
    // "A[0]/B[1]" match, but "A/B[1]" does not.
    return (slash != std::string::npos && EndsWithSteps(object.Path(), query)) ||
           EndsWithSteps(UniquePath(object), query);
}

std::vector<eng::GameObject*> FindObjects(eng::Engine& engine, const std::string& nameOrPath, bool activeOnly,
                                          bool uiOnly) {
    // The pointers refer to objects that belong to their scenes, so they must not be kept beyond a
    // change that may destroy those objects.
    std::vector<eng::GameObject*> found;
    for (eng::Scene* scene : engine.Scenes().LoadedScenes())
        scene->ForEachObject([&](eng::GameObject& o) {
            if (activeOnly && !o.ActiveInHierarchy()) return;
            if (uiOnly && !IsUiObject(o)) return;
            if (NamesObject(o, nameOrPath)) found.push_back(&o);
        });
    return found;
}

eng::GameObject* FindObject(eng::Engine& engine, const std::string& nameOrPath, bool activeOnly,
                            bool uiOnly) {
    // When several objects match, the first in walk order wins and nothing tells the caller about
    // the others; use FindObjects where that matters.
    const auto found = FindObjects(engine, nameOrPath, activeOnly, uiOnly);
    return found.empty() ? nullptr : found.front();
}

namespace {

// The stored type picks the alternative to read, so each setting keeps its own JSON type. std::get
// throws if the type and the value held ever disagree.
json PrefValueJson(const eng::SettingsStore::Entry& e) {
    switch (e.type) {
        case eng::PrefType::Int:
            return std::get<int>(e.value);
        case eng::PrefType::Float:
            return std::get<float>(e.value);
        case eng::PrefType::String:
            return std::get<std::string>(e.value);
    }
    // Reached only for a type outside the three cases; the setting then shows as null.
    return nullptr;
}

}  // namespace

// `logFrom` shortens the log only; the analytics events are listed from the first one, whatever
// its value.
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
            j["path"] = UniquePath(o);
            j["name"] = o.Name();
            j["tag"] = o.Tag();
            j["active"] = o.ActiveInHierarchy();
            // "screen" is present for every object and null when it has no rectangle, whereas
            // "text" and "interactable" are left out where they do not apply. A reader must test
            // for those two keys first.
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
    // Stays an empty array when the host keeps no events, so the "events" key is there either way.
    json events = json::array();
    if (const svc::EventLog* log = host.AnalyticsEvents())
        for (const svc::AnalyticsRecord* r : log->Since(0)) {
            json params = json::array();
            for (const auto& p : r->params) {
                json v;
                // The visit assigns whichever alternative the parameter holds, so a number stays a
                // number and a string a string.
                std::visit([&v](const auto& x) { v = x; }, p.value);
                params.push_back(
                    {{"name", p.name}, {"type", svc::ParamTypeName(p)}, {"value", std::move(v)}});
            }
            events.push_back({{"service", r->service}, {"name", r->name}, {"params", std::move(params)}});
        }
    out["events"] = std::move(events);
    out["log"] = eng::logging::Capture().LinesSince(logFrom);
    return out;
}

}  // namespace app
