#pragma once

#include <cstdint>
#include <string_view>

namespace trove {

// The mode being played; the value indexes GameManager::levelManagers.
enum class GameMode : int32_t { Regular = 0, Premium = 1, CH_Special = 2, Ch_Hard = 3 };

// Where the player is.
enum class GameState : int32_t { MainMenu = 0, GamePlay = 1, GameOver = 2, LevelComplete = 3 };

// The enumerators' names, as state dumps and scripts spell them.
[[nodiscard]] constexpr std::string_view GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Regular:
            return "Regular";
        case GameMode::Premium:
            return "Premium";
        case GameMode::CH_Special:
            return "CH_Special";
        case GameMode::Ch_Hard:
            return "Ch_Hard";
    }
    return "?";
}

[[nodiscard]] constexpr std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::MainMenu:
            return "MainMenu";
        case GameState::GamePlay:
            return "GamePlay";
        case GameState::GameOver:
            return "GameOver";
        case GameState::LevelComplete:
            return "LevelComplete";
    }
    return "?";
}

}  // namespace trove
