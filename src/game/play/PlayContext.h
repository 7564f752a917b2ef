#pragma once

#include "game/core/GameState.h"

#include <string>

namespace eng {
class Engine;
}

// What the in-level UI asks about the game around it, with safe answers when a piece is missing
// (a test scene without a GameManager, say).
namespace trove {
class LevelInfo;
}

namespace trove::play {

// The saved level number (through GameData when the scene has one).
[[nodiscard]] int LevelNumber(eng::Engine& engine);
// What the level screens call level number `n`: a challenge level's own title (its LevelName),
// "Word 3" while a word level runs (their numbers start past the regular ones), "Level n+1"
// otherwise.
[[nodiscard]] std::string LevelLabel(int n);
// The LevelInfo of the level the run holds; null before one is placed.
[[nodiscard]] const LevelInfo* RunningLevelInfo();
// The mode being played; Regular without a GameManager.
[[nodiscard]] GameMode CurrentMode();
// "TutorialPlayed" is non-zero.
[[nodiscard]] bool TutorialPlayed(eng::Engine& engine);
// The level being played is a relaxing one, as the level itself says.
[[nodiscard]] bool RelaxingLevel();
// A word level is being played: the word flag set, in the regular mode (a challenge started
// after a word level keeps the flag but is no word level).
[[nodiscard]] bool WordLevel();
// Pays `amount` coins through the currency handler, or straight into the saved balance without one.
void AddCoins(eng::Engine& engine, int amount);
// Pays the coin a find owes (its flight landed) and settles that debt, as one unit of commit.
void PayFindCoin(eng::Engine& engine);

}  // namespace trove::play
