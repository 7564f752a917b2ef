/*
 * Checks what the level HUD shows after a tap: the popup, flying image and coin of a find, the
 * miss marker, and the loading panel's text. Each test builds a PlayingHud, starts an effect on
 * its UI manager and steps time to either side of the moment a change is due. Finds run as a
 * coroutine on that manager, so nothing moves until frames are run. Coins are read from the
 * settings, where the payment ends up.
 */
#include "HudTestUtil.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/play/FoundObjectFeedback.h"
#include "game/play/InfoImage.h"
#include "game/play/ItemsNameHandler.h"
#include "game/play/UiLocalPosition.h"

namespace {

using trove::CollectedKey;
using trove::GameMode;

// One mode and what a find must show in it. The first four values set the find up; the rest are
// expected on screen or in the balance.
struct FeedbackCase {
    const char* what;
    GameMode mode;
    bool tutorialPlayed;
    bool popable;
    bool relaxing;
    bool popupShows;
    bool flies;
    float paidAfter;  // seconds from the find to its coin
    bool coinRises;
};
// GoogleTest finds this by its name and prints the case by it instead of dumping the struct's
// bytes.
void PrintTo(const FeedbackCase& c, std::ostream* os) {
    *os << c.what;
}

class FindFeedback : public ::testing::TestWithParam<FeedbackCase> {};

// Everything a find shows, and the one coin it pays, at the times the player sees them.
TEST_P(FindFeedback, ShowsWhatTheModeAsksAndPaysOneCoin) {
    const FeedbackCase& c = GetParam();
    hudtest::PlayingHud hud([&](eng::SettingsStore& s) {
        s.SetInt("TutorialPlayed", c.tutorialPlayed ? 1 : 0);
        s.SetInt("Coins", 10);
    });
    hud.Gm().gamemode = c.mode;
    hud.PlaceLevel(c.relaxing);
    // Crown is listed twice on purpose: the first icon stands for an object that can be found more
    // than once.
    hud.Ui().PopulateHiddenObjectIcons(hud.Objects({"Crown", "Feather", "Crown"}));
    hud.Frames(1);
    // What the level play does first: the icon's count goes up.
    hud.settings.SetInt(CollectedKey(c.mode, 0, "Crown"), 1);

    trove::FoundObjectFeedback f;
    f.HitPos = {540, 800};
    f.InfoPanelPos = {540, 1150};
    f.coinAnimationPos = {540, 955};
    f.relaxingLevel = c.relaxing;
    f.isPopable = c.popable;
    f.itemSprite = hud.Ui().IconAt(0)->childImg->sprite;
    // Started on the UI manager, as the routine has to be driven by the HUD's own frames.
    hud.Ui().StartCoroutine(trove::GetSnapToPositionToBringChildIntoView(hud.Ui().IconAt(0), 0, f));

    // Nothing may show at 0.1 s, and by 0.25 s whatever the mode asks for must be there.
    hud.Seconds(0.1f);
    EXPECT_FALSE(hud.Active("InfoPopup"));
    EXPECT_FALSE(hud.Active("FlyingImage0"));
    hud.Seconds(0.15f);
    EXPECT_EQ(hud.Active("InfoPopup"), c.popupShows);
    EXPECT_EQ(hud.Active("FlyingImage0"), c.flies);
    EXPECT_EQ(hud.Active("CoinEffect0"), c.coinRises);

    // Time since the find, kept so that the balance can be read 0.1 s before and after the
    // payment. With paidAfter at 1.2 it waits 0.85 s to reach 1.1 and finds 10 coins, then 0.2 s
    // to reach 1.3 and finds 11. With 0.2 the early check is skipped, as 0.1 s is already past.
    float now = 0.25f;
    if (c.paidAfter - 0.1f > now) {
        hud.Seconds(c.paidAfter - 0.1f - now);
        now = c.paidAfter - 0.1f;
        EXPECT_EQ(hud.settings.GetInt("Coins"), 10) << "paid early";
    }
    hud.Seconds(c.paidAfter + 0.1f - now);
    EXPECT_EQ(hud.settings.GetInt("Coins"), 11) << "not paid on time";
    // Long enough for the effects to end, so a second payment on arrival would show.
    hud.Seconds(3.f);
    EXPECT_EQ(hud.settings.GetInt("Coins"), 11) << "paid twice";
    EXPECT_FALSE(hud.Active("FlyingImage0"));
    if (c.mode != GameMode::CH_Special) {
        EXPECT_EQ(hud.Ui().IconAt(0)->CollectedObjectsText->GetText(), "1");
    }
    // The coin counter follows the balance.
    EXPECT_EQ(hud.Find("CoinText").GetComponent<eng::ui::Text>()->GetText(), "11");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FindFeedback,
    ::testing::Values(
        FeedbackCase{"Regular", GameMode::Regular, true, false, false, true, true, 1.2f, true},
        FeedbackCase{"FirstLevelTutorial", GameMode::Regular, false, false, false, false, true, 1.2f, true},
        FeedbackCase{"Relaxing", GameMode::Regular, true, false, true, true, true, 1.2f, true},
        FeedbackCase{"Hard", GameMode::Ch_Hard, true, false, false, true, true, 1.2f, true},
        FeedbackCase{"SpecialFlying", GameMode::CH_Special, true, false, false, true, true, 2.2f, true},
        FeedbackCase{"SpecialPopable", GameMode::CH_Special, true, true, false, false, false, 0.2f, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(FindFeedback, TheListSnapsToTheFoundIconUnlessTheLevelIsRelaxing) {
    for (const bool relaxing : {false, true}) {
        hudtest::PlayingHud hud;
        std::vector<std::string> names;
        // Twelve icons make the list long enough that bringing number 8 into view has to move it.
        for (int i = 0; i < 12; ++i) names.push_back("Thing" + std::to_string(i));
        hud.Ui().PopulateHiddenObjectIcons(hud.Objects(names));
        // The icons need frames to be laid out before the starting position means anything.
        hud.Frames(2);
        auto& content = *hud.Ui().scrollRect->content.Resolve();
        const float before = trove::uilocal::LocalPosition(content).x;
        trove::FoundObjectFeedback f;
        f.relaxingLevel = relaxing;
        hud.Ui().StartCoroutine(trove::GetSnapToPositionToBringChildIntoView(hud.Ui().IconAt(8), 8, f));
        hud.Frames(3);
        // The content must have moved exactly when the level is not relaxing; how far is not
        // checked.
        EXPECT_EQ(trove::uilocal::LocalPosition(content).x != before, !relaxing) << relaxing;
    }
}

TEST(FindFeedback, PoolNumbersGoRoundThePool) {
    EXPECT_EQ(trove::NextPoolIndex(0, 4), 1);
    EXPECT_EQ(trove::NextPoolIndex(3, 4), 0);
    EXPECT_EQ(trove::NextPoolIndex(0, 1), 0);
    // An empty pool gives 0 instead of a division by zero.
    EXPECT_EQ(trove::NextPoolIndex(5, 0), 0);
    // A number beyond the pool starts over at 0; plain wrapping would give (9 + 1) % 4 = 2.
    EXPECT_EQ(trove::NextPoolIndex(9, 4), 0);
}

TEST(InfoImage, ShowsTheCountOrTheDisplayName) {
    hudtest::PlayingHud hud;
    trove::ItemsNameHandler::Instance->allNames = {"bag"};
    auto* info = hud.Ui().infoImg.at(0).Resolve();
    ASSERT_NE(info, nullptr);
    info->SetInfovalues("2/3", {}, true, "Money bag");
    EXPECT_EQ(info->Txt->GetText(), "Money bag\n2/3");
    // Without the count, the known name "bag" found in "Money bag" is shown, with a capital.
    info->SetInfovalues("2/3", {}, false, "Money bag");
    EXPECT_EQ(info->Txt->GetText(), "Bag");
}

TEST(InfoImage, FadesAwayByItselfAndStartsOverWhenShownAgain) {
    hudtest::PlayingHud hud;
    eng::GameObject& popup = hud.Find("InfoPopup");
    popup.SetActive(true);
    hud.Seconds(1.2f);
    popup.SetActive(false);
    popup.SetActive(true);
    popup.GetComponent<eng::ui::CanvasGroup>()->alpha = 1.f;
    // By now 2.4 s have passed since the first showing but only 1.2 s since the second. The popup
    // must still be there, which it is only if its time started over; by 1.8 s it has to be gone.
    hud.Seconds(1.2f);
    EXPECT_TRUE(popup.ActiveSelf());
    hud.Seconds(0.6f);
    EXPECT_FALSE(popup.ActiveSelf());
}

TEST(MissMarker, ShowsAtTheTapAndGoesAway) {
    hudtest::PlayingHud hud;
    hud.Ui().ShowCross({300, 700});
    // Lays the UI out at once, so the marker's new position can be read without running a frame.
    hud.engine->Ui().Layout();
    eng::GameObject& cross = hud.Find("CrossMarker");
    EXPECT_TRUE(cross.ActiveInHierarchy());
    const glm::vec2 at = eng::ui::RectOf(cross).ScreenPosition();
    EXPECT_NEAR(at.x, 300.f, 0.5f);
    EXPECT_NEAR(at.y, 700.f, 0.5f);
    hud.Seconds(1.2f);
    // Checks the marker's own flag, so it must have switched itself off and not just be hidden by
    // a parent.
    EXPECT_FALSE(cross.ActiveSelf());
}

TEST(LoadingPanel, CarriesAReadableMessage) {
    hudtest::PlayingHud hud;
    hud.Ui().ShowLoading(true, "The level could not be read: levels/Room.json is not JSON");
    EXPECT_TRUE(hud.Active("LoadingPanel"));
    EXPECT_EQ(hud.Find("LoadingMessage").GetComponent<eng::ui::Text>()->GetText(),
              "The level could not be read: levels/Room.json is not JSON");
    // Hiding the panel has to clear the text too, or an old error would show up at the next
    // loading.
    hud.Ui().ShowLoading(false);
    EXPECT_FALSE(hud.Active("LoadingPanel"));
    EXPECT_EQ(hud.Find("LoadingMessage").GetComponent<eng::ui::Text>()->GetText(), "");
}

}  // namespace
