/*
 * Keeps a saved count of coins still to be paid: OweCoin raises it, SettleOwedCoin lowers it, and
 * PayOwedCoins moves the whole count into the balance.
 */
#include "game/economy/OwedCoins.h"

#include "engine/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/GamePlayerPrefKeys.h"
#include "game/core/SavedNumbers.h"

#include <algorithm>

namespace trove {

namespace {

constexpr SavedRange kDebt{"count of coins owed", 0, kMaxOwedCoins, 0};

int SavedDebt(eng::SettingsStore& store) {
    return ReadSaved(store, OwedCoinKeys::CoinsOwed, kDebt);
}

void WriteDebt(eng::SettingsStore& store, int owed) {
    if (owed > 0) {
        store.SetInt(OwedCoinKeys::CoinsOwed, owed);
    } else {
        // No debt means no key, which lets PayOwedCoins return early on HasKey.
        store.DeleteKey(OwedCoinKeys::CoinsOwed);
    }
}

}  // namespace

void OweCoin(eng::SettingsStore& store) {
    WriteDebt(store, std::min(SavedDebt(store) + 1, kMaxOwedCoins));
}

void SettleOwedCoin(eng::SettingsStore& store) {
    // With nothing owed this passes -1, which deletes the key, so a negative debt is not stored.
    WriteDebt(store, SavedDebt(store) - 1);
}

int PayOwedCoins(eng::SettingsStore& store) {
    if (!store.HasKey(OwedCoinKeys::CoinsOwed)) return 0;
    // Holds the payment and the removal of the debt together, so one is not committed without the
    // other.
    const eng::CommitUnit unit(store);
    const int owed = SavedDebt(store);
    AddSaved(store, GamePlayerPrefKeys::Coins, savedrange::Coins, owed);
    store.DeleteKey(OwedCoinKeys::CoinsOwed);
    store.Save();
    if (owed > 0) eng::LogInfo("OwedCoins: paid {} coin(s) whose flight never landed", owed);
    return owed;
}

}  // namespace trove
