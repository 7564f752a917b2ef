#pragma once

#include "game/core/SavedKeys.h"

namespace eng {
class SettingsStore;
}

namespace trove {

// Coins earned by finds whose flying icon has not landed yet. A find owes its coin in the same unit
// of commit that saves the find; the landing pays it and settles the debt in one unit; a flight that
// never lands (the app was killed, the scene changed under it) is paid when the gameplay scene starts
// again. So a coin earned is never lost, and never paid twice. The debt is OwedCoinKeys::CoinsOwed.
// More than any burst of finds can have in the air at once; a larger saved count is not ours.
inline constexpr int kMaxOwedCoins = 100;

// Records one more coin owed. Call inside the find's unit of commit.
void OweCoin(eng::SettingsStore& store);
// Takes one coin off the debt, if any. Call in the same unit that pays the coin.
void SettleOwedCoin(eng::SettingsStore& store);
// Adds every owed coin to "Coins" and clears the debt, as one unit, and saves; returns the coins
// paid. A saved debt out of range is logged and read as the nearest sound value.
int PayOwedCoins(eng::SettingsStore& store);

}  // namespace trove
