#include "game/economy/OwedCoins.h"

#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/GamePlayerPrefKeys.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace trove {

namespace {

int SavedDebt(const eng::SettingsStore& store) {
    const int owed = store.GetInt(OwedCoinKeys::CoinsOwed, 0);
    const int sound = std::clamp(owed, 0, kMaxOwedCoins);
    if (sound != owed)
        eng::LogWarn("OwedCoins: the saved \"{}\" of {} is out of range; using {}", OwedCoinKeys::CoinsOwed,
                     owed, sound);
    return sound;
}

void WriteDebt(eng::SettingsStore& store, int owed) {
    if (owed > 0) {
        store.SetInt(OwedCoinKeys::CoinsOwed, owed);
    } else {
        store.DeleteKey(OwedCoinKeys::CoinsOwed);
    }
}

}  // namespace

void OweCoin(eng::SettingsStore& store) {
    WriteDebt(store, std::min(SavedDebt(store) + 1, kMaxOwedCoins));
}

void SettleOwedCoin(eng::SettingsStore& store) {
    WriteDebt(store, SavedDebt(store) - 1);
}

int PayOwedCoins(eng::SettingsStore& store) {
    if (!store.HasKey(OwedCoinKeys::CoinsOwed)) return 0;
    const eng::CommitUnit unit(store);
    const int owed = SavedDebt(store);
    const int coins = std::max(store.GetInt(GamePlayerPrefKeys::Coins, 0), 0);
    store.SetInt(GamePlayerPrefKeys::Coins,
                 static_cast<int>(std::min<int64_t>(int64_t{coins} + owed, INT_MAX)));
    store.DeleteKey(OwedCoinKeys::CoinsOwed);
    store.Save();
    if (owed > 0) eng::LogInfo("OwedCoins: paid {} coin(s) whose flight never landed", owed);
    return owed;
}

}  // namespace trove
