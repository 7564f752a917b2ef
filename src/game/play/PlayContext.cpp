/*
 * Answers questions about the level in play, and pays coins, through whichever game objects exist
 * at the moment of the call. Nothing is cached here, so an answer can change as soon as the mode,
 * the saved number or the held level does. Where an object is absent, the functions fall back to
 * the saved settings or to a neutral answer such as null, false or the regular mode.
 */
#include "game/play/PlayContext.h"

#include "engine/Engine.h"
#include "engine/prefs/SettingsStore.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/core/LevelRecords.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/economy/OwedCoins.h"
#include "game/play/AreaHolder.h"
#include "game/play/LevelInfo.h"
#include "game/play/LevelManagerTrove.h"

namespace trove::play {

// Without GameData the number is read under the key StoreLevelNumber writes in that same case, and
// a missing key reads as 0.
int LevelNumber(eng::Engine& engine) {
    if (GameData* data = GameData::instance) return data->GetLevelNumber();
    return ReadSaved(engine.Settings(), GamePlayerPrefKeys::Level, savedrange::LevelNumber.Missing(0));
}

const LevelInfo* RunningLevelInfo() {
    const LevelManagerTrove* run = LevelManagerTrove::instance;
    const AreaHolder* holder = run ? run->AreaHolderObj.Resolve() : nullptr;
    return holder ? holder->GetGameObject().GetComponent<LevelInfo>() : nullptr;
}

std::string LevelLabel(int n) {
    // A challenge level's number counts within its own list, so it would read as a map level
    // ("Level 1" while the map is at level 3): it goes by the title its card and panel show.
    const GameMode mode = CurrentMode();
    if (mode == GameMode::CH_Special || mode == GameMode::Ch_Hard)
        if (const LevelInfo* info = RunningLevelInfo(); info && !info->LevelName.empty())
            return info->LevelName;
    // A challenge whose level is not placed yet, or has no title, falls through to the labels
    // below.
    const LevelManagerTrove* run = LevelManagerTrove::instance;
    // The first word level gives "Word 1" and the one two numbers later "Word 3"; a number below
    // the word range takes the plain label even with the flag set.
    if (run && run->isWordLevel && n >= kFirstWordLevelNumber)
        return "Word " + std::to_string(n - kFirstWordLevelNumber + 1);
    // Level numbers count from 0, so 0 reads "Level 1".
    return "Level " + std::to_string(n + 1);
}

GameMode CurrentMode() {
    if (GameManager* gm = GameManager::instance) return gm->gamemode;
    return GameMode::Regular;
}

bool TutorialPlayed(eng::Engine& engine) {
    return ReadSavedFlag(engine.Settings(), LaunchPrefKeys::TutorialPlayed);
}

bool RelaxingLevel() {
    const LevelManagerTrove* run = LevelManagerTrove::instance;
    return run && run->checkForRelaxingLevel();
}

bool WordLevel() {
    const LevelManagerTrove* run = LevelManagerTrove::instance;
    return run && run->isWordLevel && CurrentMode() == GameMode::Regular;
}

// Each branch returns after paying, so the amount is added by one route only: the currency handler
// first, then GameData, then the bare settings.
void AddCoins(eng::Engine& engine, int amount) {
    if (GameCurrencyHandler* currency = GameCurrencyHandler::instance) {
        currency->AddToCoins(amount);
        return;
    }
    if (GameData* data = GameData::instance) {
        data->SetCoins(SavedSum(data->GetCoins(), amount, savedrange::Coins));
        return;
    }
    AddSaved(engine.Settings(), GamePlayerPrefKeys::Coins, savedrange::Coins, amount);
}

void PayFindCoin(eng::Engine& engine) {
    // Declared before both calls because the unit lasts until the function returns; between them
    // the coin is already paid while its debt still stands.
    const eng::CommitUnit unit(engine.Settings());
    AddCoins(engine, 1);
    SettleOwedCoin(engine.Settings());
}

}  // namespace trove::play
