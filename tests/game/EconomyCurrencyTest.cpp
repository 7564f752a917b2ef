/*
 * Runs the coin handler against saved settings and checks that the saved balance, the handler's
 * own Coins field and the text on screen agree after each change. CoinScreen builds the scene in
 * the order the handler needs: settings first, then GameData, then the handler, woken only once
 * its text is set. The settings hold the real balance, so several tests write to them behind the
 * handler's back and watch when it catches up.
 */
#include "EconomyUiRig.h"

#include "engine/ui/Text.h"
#include "game/core/GameData.h"
#include "game/core/GamePlayerPrefKeys.h"
#include "game/core/SavedNumbers.h"
#include "game/economy/GameCurrencyHandler.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using rig::Rig;
using trove::GameCurrencyHandler;

// GameData and the handler as the gameplay scene has them, the handler showing on a coin text.
struct CoinScreen {
    explicit CoinScreen(int savedCoins, bool withGameData = true) {
        // Must be saved before GameData is created: without this key GameData writes its defaults
        // on waking and the balance under test would become 0.
        r.settings.SetInt("GameVersion1", 1);
        r.settings.SetInt(trove::GamePlayerPrefKeys::Coins, savedCoins);
        if (withGameData) r.scene->CreateObject("GameData").AddComponent<trove::GameData>();
        text = &r.Ui("CoinText").AddComponent<eng::ui::Text>("?");
        eng::GameObject& o = r.scene->CreateObject("GameCurrencyHandler");
        // Kept inactive while CoinText is assigned, so the handler already has its text when it
        // wakes.
        o.SetActive(false);
        handler = &o.AddComponent<GameCurrencyHandler>();
        handler->CoinText = text;
        o.SetActive(true);
        r.Frames(1);
    }
    // The fallback of -1 tells a missing key from a saved balance of 0.
    [[nodiscard]] int Saved() const { return r.settings.GetInt(trove::GamePlayerPrefKeys::Coins, -1); }

    Rig r;
    eng::ui::Text* text = nullptr;
    GameCurrencyHandler* handler = nullptr;
};

TEST(EconomyCurrency, WakesOnTheSavedBalanceAndShowsItOnItsFirstFrame) {
    CoinScreen s(42);
    EXPECT_EQ(GameCurrencyHandler::instance, s.handler);
    EXPECT_EQ(s.handler->Coins, 42);
    EXPECT_EQ(s.text->GetText(), "42");
}

struct AddCase {
    int saved;
    int amount;
    int expected;
};

class EconomyAddToCoins : public ::testing::TestWithParam<AddCase> {};

TEST_P(EconomyAddToCoins, SavesTheNewBalanceNeverBelowZeroAndShowsIt) {
    const AddCase c = GetParam();
    CoinScreen s(c.saved);
    s.handler->AddToCoins(c.amount);
    EXPECT_EQ(s.Saved(), c.expected);
    EXPECT_EQ(s.handler->Coins, c.expected);
    EXPECT_EQ(s.text->GetText(), std::to_string(c.expected));
}

// The last rows show that a negative saved balance counts as 0 before the amount is added: -5 plus
// 1 gives 1, where clamping only the sum -4 would give 0. INT_MAX - 1 plus 5, and INT_MIN plus
// INT_MIN, do not fit in an int, so they also check that the addition does not wrap round.
INSTANTIATE_TEST_SUITE_P(Cases, EconomyAddToCoins,
                         ::testing::Values(AddCase{0, 1, 1},        // a find pays one coin
                                           AddCase{120, -100, 20},  // a purchase
                                           AddCase{30, -100, 0},    // more than the balance leaves 0
                                           AddCase{7, -7, 0},
                                           // A balance stops at the top of its range.
                                           AddCase{INT_MAX - 1, 5, trove::savedrange::kCountMax},
                                           AddCase{trove::savedrange::kCountMax, INT_MAX,
                                                   trove::savedrange::kCountMax},
                                           AddCase{-5, 1, 1}, AddCase{INT_MIN, INT_MIN, 0}));

TEST(EconomyCurrency, AddsToTheSavedBalanceNotToAStaleCopy) {
    CoinScreen s(10);
    // A coin reward or a shop purchase writes the saved balance directly.
    s.r.settings.SetInt(trove::GamePlayerPrefKeys::Coins, 60);
    // Adding to the 10 read on waking would save 11 and lose the 50 coins written since.
    s.handler->AddToCoins(1);
    EXPECT_EQ(s.Saved(), 61);
    EXPECT_EQ(s.text->GetText(), "61");
}

TEST(EconomyCurrency, TheUpdateNotificationRefreshesTheCoinText) {
    CoinScreen s(5);
    s.r.settings.SetInt(trove::GamePlayerPrefKeys::Coins, 25);
    // Writing the setting alone does not redraw the text; the old 5 stays until the notification
    // is invoked.
    EXPECT_EQ(s.text->GetText(), "5");
    s.handler->Update_.Invoke();
    EXPECT_EQ(s.text->GetText(), "25");
    EXPECT_EQ(s.handler->Coins, 25);
}

TEST(EconomyCurrency, WorksOnTheSavedKeyWhenTheSceneHasNoGameData) {
    CoinScreen s(9, false);
    s.handler->AddToCoins(-4);
    EXPECT_EQ(s.Saved(), 5);
    EXPECT_EQ(s.text->GetText(), "5");
}

TEST(EconomyCurrency, WithoutACoinTextTheBalanceStillChanges) {
    CoinScreen s(3);
    s.handler->CoinText = {};
    s.handler->AddToCoins(2);
    EXPECT_EQ(s.Saved(), 5);
}

TEST(EconomyCurrency, ADestroyedHandlerIsNoLongerTheInstance) {
    CoinScreen s(1);
    s.r.scene->Destroy(s.handler->GetGameObject());
    // The check comes a frame after Destroy, so it holds whether the removal is immediate or waits
    // for the frame.
    s.r.Frames(1);
    EXPECT_EQ(GameCurrencyHandler::instance, nullptr);
}

}  // namespace
