#pragma once

#include <nlohmann/json.hpp>

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <vector>

namespace eng {
class Engine;
class GameObject;
struct RectF;
}  // namespace eng

namespace app {

class ScenarioHost;

// The whole observable state as one JSON object: scenes, state, objects, prefs, events, log.
[[nodiscard]] nlohmann::json DumpState(ScenarioHost& host, size_t logFrom);

// Where an object shows on screen (SCREEN pixels): its UI rectangle, or its world bounds seen
// through the main camera. Nothing for objects that draw nothing.
[[nodiscard]] std::optional<eng::RectF> ScreenRectOf(eng::Engine& engine, const eng::GameObject& object);
// The text an object shows itself (a UI text on it), if any.
[[nodiscard]] std::optional<std::string> TextOf(const eng::GameObject& object);
[[nodiscard]] bool IsUiObject(const eng::GameObject& object);

// The object's path from its scene root, names joined by '/'. A name that a sibling shares carries
// its sibling index, "Octopuses/Octopus[2]", so that every object of a scene has a path of its own;
// the paths of objects without such namesakes on the way are their plain paths.
[[nodiscard]] std::string UniquePath(const eng::GameObject& object);

// Whether `query` names the object: its name, or the tail of its path ("B/C" for "A/B/C"), plain
// or with the sibling indices of UniquePath ("Octopus[2]", "Octopuses/Octopus[2]").
[[nodiscard]] bool NamesObject(const eng::GameObject& object, const std::string& query);

// Every object the query names, in the loaded scenes (active scene first) in hierarchy order.
// `activeOnly` skips inactive ones, `uiOnly` keeps UI elements only.
[[nodiscard]] std::vector<eng::GameObject*> FindObjects(eng::Engine& engine, const std::string& nameOrPath,
                                                        bool activeOnly, bool uiOnly = false);
// The first of them, or null.
[[nodiscard]] eng::GameObject* FindObject(eng::Engine& engine, const std::string& nameOrPath, bool activeOnly,
                                          bool uiOnly = false);

}  // namespace app
