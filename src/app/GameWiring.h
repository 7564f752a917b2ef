#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace eng {
class Engine;
}

namespace app {

// The game's version string ("1.0": a decimal number, as the testing-build switch reads it).
[[nodiscard]] std::string GameVersionString();
// Registers the game's scenes and loads the first one.
void StartGame(eng::Engine& engine);
// gamestate, gamemode, level number and time scale, for dumps and expect-state.
[[nodiscard]] nlohmann::json GameState(eng::Engine& engine);

}  // namespace app
