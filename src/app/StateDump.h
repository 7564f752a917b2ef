#pragma once

#include <nlohmann/json.hpp>

#include <glm/vec2.hpp>

#include <optional>
#include <string>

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

// Finds an object by name or by a path "A/B/C" in the loaded scenes (active scene first).
// `activeOnly` skips inactive ones.
[[nodiscard]] eng::GameObject* FindObject(eng::Engine& engine, const std::string& nameOrPath, bool activeOnly,
                                          bool uiOnly = false);

}  // namespace app
