#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace app {

// The game's version string ("1.0": a decimal number, as the testing-build switch reads it).
[[nodiscard]] std::string GameVersionString();
// Registers the game's scenes and loads the first one: `firstScene`, or the splash when empty.
void StartGame(eng::Engine& engine, const std::string& firstScene = {});
// The scenes a run can start in.
[[nodiscard]] std::vector<std::string> GameSceneNames();
// gamestate, gamemode, level number and time scale, for dumps and expect-state.
[[nodiscard]] nlohmann::json GameState(eng::Engine& engine);
// What the rewarded video the game asked for on frame `frame` or the one before pays ("1 Compass"),
// once: the next call answers empty. Empty for a video that came some other way.
[[nodiscard]] std::string TakeRewardText(uint64_t frame);

}  // namespace app
