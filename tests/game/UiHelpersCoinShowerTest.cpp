/*
 * Runs the coin shower on a stepped clock and checks where its coins are, and what the counter
 * reads, at chosen frames. Shower builds the scene in the order the code needs: the saved balance,
 * the optional counter, then the handler, whose fields are set before it wakes and makes its
 * coins. Run starts a flight, and the tests then step frames of 1/60 s, so an event due at 1.04 s
 * shows at frame 63, the first one past it.
 */
#include "EconomyUiRig.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GamePlayerPrefKeys.h"
#include "game/economy/GameCurrencyHandler.h"
#include "game/shell/CurrencyAnimationHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using rig::Near;
using rig::Rig;
using trove::CurrencyAnimationHandler;

constexpr glm::vec2 kBurst{540.f, 1100.f};  // SCREEN
constexpr glm::vec2 kInitialScale{1.5f, 1.5f};
constexpr glm::vec2 kFinalScale{0.6f, 0.6f};

struct Shower {
    explicit Shower(bool withCounter = true) {
        // Saved before the counter wakes, so that its text starts at 100.
        r.settings.SetInt(trove::GamePlayerPrefKeys::Coins, 100);
        parent = &r.Ui("CoinParent");
        eng::ui::RectOf(*parent).SetStretch();
        target = &r.Ui("CoinIcon", nullptr, {420.f, 860.f}, {90.f, 90.f});
        if (withCounter) {
            text = &r.Ui("CoinText", nullptr, {300.f, 860.f}, {200.f, 90.f}).AddComponent<eng::ui::Text>("");
            eng::GameObject& c = r.scene->CreateObject("GameCurrencyHandler");
            // Switched off while the component is added, so the handler wakes with CoinText
            // already set.
            c.SetActive(false);
            c.AddComponent<trove::GameCurrencyHandler>().CoinText = text;
            c.SetActive(true);
        }
        eng::GameObject& h = r.Dormant("CurrencyAnimationHandler");
        handler = &h.AddComponent<CurrencyAnimationHandler>();
        handler->CoinPrefab = [](eng::GameObject& coin) {
            eng::ui::RectOf(coin).sizeDelta = {80.f, 80.f};
            coin.AddComponent<eng::ui::Image>().color = eng::Color::Hex(0xf5c542);
        };
        handler->CoinParent = parent;
        handler->CoinTarget = target;
        h.SetActive(true);
        r.Frames(1);
    }
    [[nodiscard]] std::vector<eng::GameObject*> Coins() const {
        std::vector<eng::GameObject*> out;
        // Resolves the handles afresh on each call, in the handler's own order; the tests rely on
        // index k being the coin that leaves k-th.
        for (const auto& h : handler->Coins) out.push_back(h.Resolve());
        return out;
    }
    void Run() { handler->RunGemAnimation(kBurst, {0.f, 0.f}, kInitialScale, kFinalScale); }

    Rig r;
    eng::GameObject* parent = nullptr;
    eng::GameObject* target = nullptr;
    eng::ui::Text* text = nullptr;
    CurrencyAnimationHandler* handler = nullptr;
};

TEST(UiHelpersCoinShower, MakesItsCoinsOnceAsItWakesInactiveUnderTheirParent) {
    Shower s;
    EXPECT_EQ(CurrencyAnimationHandler::instance, s.handler);
    const auto coins = s.Coins();
    ASSERT_EQ(coins.size(), 4u);
    for (auto* coin : coins) {
        ASSERT_NE(coin, nullptr);
        EXPECT_FALSE(coin->ActiveSelf());
        EXPECT_EQ(coin->Parent(), s.parent);
        EXPECT_TRUE(Near(eng::ui::RectOf(*coin).anchoredPosition, {0, 0}));
    }
    // The count is taken after the coins exist, so two full runs leave it unchanged only if they
    // reuse the same coins. The 2 s between them is past the last landing at 1.12 s.
    const size_t objects = s.r.scene->ObjectCount();
    s.Run();
    s.r.Seconds(2.f);
    s.Run();
    EXPECT_EQ(s.r.scene->ObjectCount(), objects);
}

TEST(UiHelpersCoinShower, CoinsBurstAroundThePointAndLandOneAfterAnotherOnTheCounter) {
    Shower s;
    s.Run();
    const auto coins = s.Coins();
    std::vector<glm::vec2> starts;
    for (auto* coin : coins) {
        EXPECT_TRUE(coin->ActiveSelf());
        // The coins now hang under the target, so their anchored positions are offsets from it and
        // a flight ends at zero.
        EXPECT_EQ(coin->Parent(), s.target);
        const glm::vec2 p = eng::ui::RectOf(*coin).ScreenPosition();
        // The burst spreads up to 50 units each way on each axis; the extra 0.01 absorbs float
        // rounding.
        EXPECT_LE(std::fabs(p.x - kBurst.x), 50.01f);
        EXPECT_LE(std::fabs(p.y - kBurst.y), 50.01f);
        EXPECT_TRUE(Near(coin->GetTransform().LocalScale(), kInitialScale));
        starts.push_back(eng::ui::RectOf(*coin).anchoredPosition);
    }
    // The coins must scatter, not start stacked on one spot.
    EXPECT_NE(starts[0], starts[1]);

    // 0.05 s in: the first two are on their way, the third (0.08 s) and fourth (0.12 s) wait.
    s.r.Frames(3);
    EXPECT_FALSE(Near(eng::ui::RectOf(*coins[0]).anchoredPosition, starts[0]));
    EXPECT_TRUE(Near(eng::ui::RectOf(*coins[2]).anchoredPosition, starts[2]));
    EXPECT_TRUE(Near(eng::ui::RectOf(*coins[3]).anchoredPosition, starts[3]));

    // Halfway through its second the first coin is halfway there, linearly, scale included.
    s.r.Frames(27);
    // With the end at offset zero, halfway is simply half the start offset. The scale is halfway
    // between 1.5 and 0.6, that is 1.05.
    EXPECT_TRUE(Near(eng::ui::RectOf(*coins[0]).anchoredPosition, starts[0] * 0.5f, 0.01f));
    EXPECT_TRUE(Near(coins[0]->GetTransform().LocalScale(), (kInitialScale + kFinalScale) * 0.5f));

    // Coin k lands and goes off at 1 s + 0.04 s * k.
    const int landing[] = {60, 63, 65, 68};  // frames: 1.00, 1.04, 1.08, 1.12 s
    // Frames already stepped in this test: 3 + 27.
    int frame = 30;
    for (size_t k = 0; k < coins.size(); ++k) {
        // Stops one frame short of the landing to see the coin still on, then steps the last frame
        // to see it go off. For coin 1 that is 63 - 1 - 60 = 2 frames, then 1.
        s.r.Frames(landing[k] - 1 - frame);
        EXPECT_TRUE(coins[k]->ActiveSelf()) << "coin " << k;
        s.r.Frames(1);
        frame = landing[k];
        EXPECT_FALSE(coins[k]->ActiveSelf()) << "coin " << k;
        EXPECT_TRUE(
            Near(eng::ui::RectOf(*coins[k]).ScreenPosition(), eng::ui::RectOf(*s.target).ScreenPosition()));
        EXPECT_TRUE(Near(coins[k]->GetTransform().LocalScale(), kFinalScale));
    }
}

TEST(UiHelpersCoinShower, WithFourCoinsTheCounterShowsTheNewBalance116SecondsInAndBumps) {
    Shower s;
    EXPECT_EQ(s.text->GetText(), "100");
    // The level-complete reward was saved before the shower started.
    s.r.settings.SetInt(trove::GamePlayerPrefKeys::Coins, 150);
    s.Run();
    // The update falls one 0.04 s step after the last landing: 1 s + 4 * 0.04 s = 1.16 s. Frame 69
    // is at 1.15 s, so the old balance must still show although the new one is already saved.
    s.r.Frames(69);  // 1.15 s
    EXPECT_EQ(s.text->GetText(), "100");
    EXPECT_TRUE(Near(s.target->GetTransform().LocalScale(), {1, 1}));
    s.r.Frames(1);  // 1.1667 s: the first frame past 1.16 s
    EXPECT_EQ(s.text->GetText(), "150");
    // The bump is caught on its way, 0.05 s after the text changes; half a second later the icon
    // must be back at its own size.
    s.r.Frames(3);
    EXPECT_GT(s.target->GetTransform().LocalScale().x, 1.01f);
    s.r.Seconds(0.5f);
    EXPECT_TRUE(Near(s.target->GetTransform().LocalScale(), {1, 1}));
}

TEST(UiHelpersCoinShower, WithoutACoinCounterTheCoinsStillFly) {
    // No counter text and no GameCurrencyHandler exist here, so the flight must finish without
    // either; 1.5 s is past both the last landing and the moment of the counter update.
    Shower s(false);
    s.Run();
    s.r.Seconds(1.5f);
    for (auto* coin : s.Coins()) EXPECT_FALSE(coin->ActiveSelf());
}

}  // namespace
