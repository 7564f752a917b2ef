/*
 * Runs two pause-the-game offer screens against a scene built by hand in the rig and checks what
 * the player, the saved counts and the analytics would see. The first half drives
 * inAppPanelManager: a panel is opened, a rewarded video is asked for, and the rig's fake video
 * layer decides whether it pays out. The second half drives RewardedOfferPanel, whose badge reads
 * the saved count of the offered item. Both fixtures wire the component's references themselves
 * and run the rig before the test body starts. Opening sets the time scale to 0 and closing sets
 * it back to 1, so that pair of values recurs throughout.
 */
#include "InLevelRewardsRig.h"

#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/play/RewardedOfferPanel.h"
#include "game/play/inAppPanelManager.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using in_level_rewards::Rig;
using trove::inAppPanelManager;

// The order is part of the test: First() turns the value into an index into sections, so a new
// entry must match the pairs assigned in SetUp.
enum class PowerUp { Compass, Magnifier, Timer };

// Holds one manager with its whole panel tree, put into a state that differs from what an opening
// should produce.
class PowerUpPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Scene& s = *rig.scene;
        eng::GameObject& canvas = eng::ui::CreateCanvas(s, "Canvas");
        eng::GameObject& holder = eng::ui::CreateUiObject(s, "Offers", &canvas);
        manager = &holder.AddComponent<inAppPanelManager>();
        eng::GameObject& panel = Make("Panel", holder);
        eng::GameObject& page = Make("MainPage", panel);
        eng::GameObject& view = Make("View", page);
        scroll = &view.AddComponent<eng::ui::ScrollRect>();
        eng::GameObject& content = Make("Content", view);
        scroll->content = &eng::ui::RectOf(content);
        // Starts scrolled away from the top, so that the later check for (0, 0) shows that opening
        // really moved the content.
        eng::ui::RectOf(content).anchoredPosition = {0.f, 640.f};
        manager->MainCanvasGO = &panel;
        manager->mainPanelGO = &page;
        manager->mainPanelExitButton = &Make("Exit", page);
        manager->content = &content;
        for (size_t i = 0; i < sections.size(); ++i) {
            sections[i] = &Make("Section" + std::to_string(i), content);
            // Even sections start on and odd ones off. Every main section and sub panel pair is
            // therefore half wrong for both outcomes, and an opening has to switch sections on as
            // well as off.
            sections[i]->SetActive(i % 2 == 0);  // whatever the last opening left
        }
        // Each power-up takes two neighbouring slots, main section first: 0 and 1, 2 and 3, 4 and
        // 5.
        manager->CompassMain = sections[0];
        manager->CompassSubPanel = sections[1];
        manager->MagnifierMain = sections[2];
        manager->MagnifierSubPanel = sections[3];
        manager->TimerMain = sections[4];
        manager->TimerSubPanel = sections[5];
        // The page inside stays active, but the panel and its exit control start hidden, so an
        // opening has to show both.
        panel.SetActive(false);
        manager->mainPanelExitButton.Resolve()->SetActive(false);
        rig.Frames();
    }
    eng::GameObject& Make(const std::string& name, eng::GameObject& parent) {
        return eng::ui::CreateUiObject(*rig.scene, name, &parent);
    }
    // There is no default branch, so a compiler that warns about unhandled enum values will point
    // here when a power-up is added.
    void Open(PowerUp p) {
        switch (p) {
            case PowerUp::Compass:
                return manager->openCompass();
            case PowerUp::Magnifier:
                return manager->openMagnifier();
            case PowerUp::Timer:
                return manager->openTimer();
        }
    }
    void Watch(PowerUp p) {
        switch (p) {
            case PowerUp::Compass:
                return manager->showRewardedVideoCompass();
            case PowerUp::Magnifier:
                return manager->showRewardedVideoMagnifier();
            case PowerUp::Timer:
                return manager->showRewardedVideoTimer();
        }
    }
    // Looks at the panel's own flag, not at whether its parents are active.
    bool PanelOpen() const { return manager->MainCanvasGO.Resolve()->ActiveSelf(); }
    float TimeScale() { return rig.engine->GetTime().TimeScale(); }

    Rig rig;
    // This and the pointers below do not own anything. They point into the rig's scene and are
    // valid only while their objects exist there, so a test that destroys the holder must not use
    // manager afterwards.
    inAppPanelManager* manager = nullptr;
    eng::ui::ScrollRect* scroll = nullptr;
    std::array<eng::GameObject*, 6> sections{};
};

// One power-up together with the store key that holds its count and the analytics event that a
// paid video sends.
struct OfferCase {
    PowerUp powerUp;
    const char* key;
    const char* event;
};

class PowerUpPanelCaseTest : public PowerUpPanelTest, public ::testing::WithParamInterface<OfferCase> {
  protected:
    // Index of the power-up's main section; its sub panel is the next one. Magnifier has the value
    // 1, so this gives 2 and its sections are 2 and 3.
    [[nodiscard]] size_t First() const { return static_cast<size_t>(GetParam().powerUp) * 2; }
};

TEST_P(PowerUpPanelCaseTest, OpeningPausesTheGameAndShowsOnlyThatPowerUpsSections) {
    Open(GetParam().powerUp);
    EXPECT_EQ(TimeScale(), 0.f);
    EXPECT_TRUE(PanelOpen());
    EXPECT_TRUE(manager->mainPanelGO.Resolve()->ActiveSelf());
    EXPECT_TRUE(manager->mainPanelExitButton.Resolve()->ActiveSelf());
    // Halving an index gives its pair. With Magnifier, First() / 2 is 1, and only i = 2 and i = 3
    // give 1 as well; the other four must be off.
    for (size_t i = 0; i < sections.size(); ++i)
        EXPECT_EQ(sections[i]->ActiveSelf(), i / 2 == First() / 2) << "section " << i;
    EXPECT_EQ(eng::ui::RectOf(*manager->content.Resolve()).anchoredPosition, glm::vec2(0.f, 0.f));
    EXPECT_FALSE(scroll->vertical);
    EXPECT_FALSE(rig.store.HasKey(GetParam().key)) << "opening spends and grants nothing";
    // The rig still runs its frames for a second, but with a time scale of 0 the scaled delta
    // stays 0.
    rig.Seconds(1.f);
    EXPECT_EQ(rig.engine->GetTime().DeltaTime(), 0.f) << "game time stands still";
}

TEST_P(PowerUpPanelCaseTest, APaidVideoAddsExactlyOneSendsItsEventAndResumes) {
    const OfferCase c = GetParam();
    // The video layer has to be in place before the watch call, which otherwise does nothing.
    rig.videos.Install();
    // Starting from a stored 0 makes the payout visible as exactly 1. The fallback of -1 in the
    // reads below would give away a missing key.
    rig.store.SetInt(c.key, 0);
    Open(c.powerUp);
    Watch(c.powerUp);
    ASSERT_EQ(rig.videos.placements, std::vector<std::string>{"Default"});
    // The video is running but has not paid yet, so the count must not have moved.
    EXPECT_EQ(rig.store.GetInt(c.key, -1), 0);
    rig.videos.PayOut();
    EXPECT_EQ(rig.store.GetInt(c.key, -1), 1);
    EXPECT_EQ(rig.analytics.events, std::vector<std::string>{c.event});
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(TimeScale(), 1.f);
}

TEST_P(PowerUpPanelCaseTest, AVideoThatDoesNotPayLeavesThePanelOpenAndTheGamePaused) {
    const OfferCase c = GetParam();
    rig.videos.Install();
    Open(c.powerUp);
    Watch(c.powerUp);
    // Dropping the pending payout stands for a video that ends without a reward. Nothing calls
    // back, so the panel has to stay as it was.
    rig.videos.pending = nullptr;
    rig.Seconds(0.5f);
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(TimeScale(), 0.f);
    // No count was stored beforehand, so even writing a 0 here would fail the check.
    EXPECT_FALSE(rig.store.HasKey(c.key));
    EXPECT_TRUE(rig.analytics.events.empty());
}

// Runs the three tests above once per power-up, which also catches a key or event swapped between
// two of them.
INSTANTIATE_TEST_SUITE_P(PowerUps, PowerUpPanelCaseTest,
                         ::testing::Values(OfferCase{PowerUp::Compass, "COMPASS", "Rewarded_Compass"},
                                           OfferCase{PowerUp::Magnifier, "MAGNIFIER", "Rewarded_Magnifier"},
                                           OfferCase{PowerUp::Timer, "TIMER", "Rewarded_Timer"}));

TEST_F(PowerUpPanelTest, TheCloseControlHidesThePanelAndResumes) {
    manager->openTimer();
    manager->closeMainPanel();
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(TimeScale(), 1.f);
}

// The payout can arrive after the scene has dropped the panel. The callback then has to notice
// that its owner is gone instead of granting the item.
TEST_F(PowerUpPanelTest, APayoutForAPanelThatWentAwayIsDropped) {
    rig.videos.Install();
    manager->openCompass();
    manager->showRewardedVideoCompass();
    rig.scene->Destroy(manager->GetGameObject());
    // The frame lets the destruction take effect before the instance is checked and the late
    // payout arrives.
    rig.Frames();
    EXPECT_EQ(inAppPanelManager::instance, nullptr);
    rig.videos.PayOut();
    EXPECT_FALSE(rig.store.HasKey("COMPASS"));
}

// Install is deliberately not called here, unlike in the payout tests.
TEST_F(PowerUpPanelTest, WithoutAnAdsLayerTheWatchControlsDoNothing) {
    manager->openMagnifier();
    manager->showRewardedVideoMagnifier();
    EXPECT_TRUE(PanelOpen());
    EXPECT_FALSE(rig.store.HasKey("MAGNIFIER"));
}

// A later manager in the same scene must not take over the static instance, or callers would reach
// a panel they did not open.
TEST_F(PowerUpPanelTest, TheFirstPanelStaysTheInstance) {
    ASSERT_EQ(inAppPanelManager::instance, manager);
    auto& second = eng::ui::CreateUiObject(*rig.scene, "Second").AddComponent<inAppPanelManager>();
    rig.Frames();
    EXPECT_EQ(inAppPanelManager::instance, manager);
    EXPECT_NE(&second, manager);
}

// --- The compass / magnifier offer ---------------------------------------------------------------

class OfferPanelTest : public ::testing::Test {
  protected:
    // Builds the panel with a child for each reference the offer fills in, and leaves it hidden so
    // that setting an offer has to show it.
    void SetUp() override {
        eng::Scene& s = *rig.scene;
        eng::GameObject& canvas = eng::ui::CreateCanvas(s, "Canvas");
        eng::GameObject& holder = eng::ui::CreateUiObject(s, "Offer", &canvas);
        offer = &holder.AddComponent<trove::RewardedOfferPanel>();
        eng::GameObject& panel = eng::ui::CreateUiObject(s, "Panel", &holder);
        offer->OfferPanel = &panel;
        offer->IconImg = &eng::ui::CreateUiObject(s, "Icon", &panel).AddComponent<eng::ui::Image>();
        offer->HeadingTxt = &eng::ui::CreateUiObject(s, "Heading", &panel).AddComponent<eng::ui::Text>();
        offer->DetailTxt = &eng::ui::CreateUiObject(s, "Detail", &panel).AddComponent<eng::ui::Text>();
        eng::GameObject& badge = eng::ui::CreateUiObject(s, "Badge", &panel);
        offer->NotifBg = &badge;
        offer->NotifText = &eng::ui::CreateUiObject(s, "Count", &panel).AddComponent<eng::ui::Text>();
        // No pictures are loaded. The two sprites differ only in this number, which is how the
        // tests tell which one was put on the icon.
        offer->CompassSprite.pixelsPerUnit = 11.f;
        offer->magnifSprite.pixelsPerUnit = 22.f;
        offer->CompassHeading = "Compass";
        offer->MagnifHeading = "Magnifier";
        offer->CompDetail = "Points the way.";
        offer->magnifDetail = "Circles one.";
        offer->CompRewBtn = &eng::ui::CreateUiObject(s, "CompRewBtn", &panel);
        offer->MagnifRewBtn = &eng::ui::CreateUiObject(s, "MagnifRewBtn", &panel);
        panel.SetActive(false);
        rig.Frames();
    }
    std::string Badge() const { return offer->NotifText.Resolve()->GetText(); }
    bool BadgeShown() const { return offer->NotifBg.Resolve()->ActiveSelf(); }

    Rig rig;
    trove::RewardedOfferPanel* offer = nullptr;
};

// A saved count for one of the two items, with the badge text and visibility it should lead to.
struct BadgeCase {
    bool compass;
    int count;
    const char* text;
    bool shown;
};

class OfferBadgeTest : public OfferPanelTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(OfferBadgeTest, TheBadgeShowsTheSavedCountAndHidesAtZero) {
    const BadgeCase c = GetParam();
    rig.store.SetInt(c.compass ? "COMPASS" : "MAGNIFIER", c.count);
    // The other item gets 7, a count no case expects, so reading the wrong key shows up as a wrong
    // text.
    rig.store.SetInt(c.compass ? "MAGNIFIER" : "COMPASS", 7);
    if (c.compass)
        offer->SetForCompass();
    else
        offer->SetForMagnif();
    EXPECT_EQ(Badge(), c.text);
    EXPECT_EQ(BadgeShown(), c.shown);
}

// A count of 0 hides the badge although its text is still set to "0"; 12 covers a count of two
// digits.
INSTANTIATE_TEST_SUITE_P(Counts, OfferBadgeTest,
                         ::testing::Values(BadgeCase{true, 0, "0", false}, BadgeCase{true, 3, "3", true},
                                           BadgeCase{false, 0, "0", false}, BadgeCase{false, 3, "3", true},
                                           BadgeCase{true, 12, "12", true}));

TEST_F(OfferPanelTest, TheBadgeOfAMissingKeyReadsZero) {
    offer->SetForMagnif();
    EXPECT_EQ(Badge(), "0");
    EXPECT_FALSE(BadgeShown());
}

TEST_F(OfferPanelTest, EachOfferShowsItsOwnPictureTextsAndControlAndPauses) {
    offer->SetForCompass();
    EXPECT_TRUE(offer->OfferPanel.Resolve()->ActiveSelf());
    EXPECT_EQ(rig.engine->GetTime().TimeScale(), 0.f);
    EXPECT_TRUE(offer->CompRewBtn.Resolve()->ActiveSelf());
    EXPECT_FALSE(offer->MagnifRewBtn.Resolve()->ActiveSelf());
    EXPECT_EQ(offer->IconImg.Resolve()->sprite.pixelsPerUnit, 11.f);
    EXPECT_EQ(offer->HeadingTxt.Resolve()->GetText(), "Compass");
    EXPECT_EQ(offer->DetailTxt.Resolve()->GetText(), "Points the way.");

    // Switches over without closing first, so the second offer must also undo what the first one
    // showed.
    offer->SetForMagnif();
    EXPECT_FALSE(offer->CompRewBtn.Resolve()->ActiveSelf());
    EXPECT_TRUE(offer->MagnifRewBtn.Resolve()->ActiveSelf());
    EXPECT_EQ(offer->IconImg.Resolve()->sprite.pixelsPerUnit, 22.f);
    EXPECT_EQ(offer->HeadingTxt.Resolve()->GetText(), "Magnifier");
    EXPECT_EQ(offer->DetailTxt.Resolve()->GetText(), "Circles one.");
}

TEST_F(OfferPanelTest, ClosingResumesAndHides) {
    offer->SetForCompass();
    offer->CloseOfferPanel();
    EXPECT_FALSE(offer->OfferPanel.Resolve()->ActiveSelf());
    EXPECT_EQ(rig.engine->GetTime().TimeScale(), 1.f);
}

}  // namespace
