// The home screen's cards at the game's screen: every challenge title drawn at one size and whole,
// clear of its badge; locked map cards keep their name out of the shade; the events' reward chips
// inside their card.

#include "DrivenGame.h"
#include "app/Runtime.h"
#include "app/ScenarioDriver.h"
#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Drives the real game to its home screen by script commands, then measures the laid-out
// rectangles of named objects to check that labels, badges, shades and chips do not collide or
// spill over. The fixture starts the game past the tutorial; each test opens the tab it needs,
// lets half a second pass so the screen can settle, and looks objects up by name. Containment
// allows half a pixel of rounding on each side, while overlap is strict, so boxes that merely
// touch count as apart.
bool Inside(const eng::RectF& inner, const eng::RectF& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.w <= outer.x + outer.w + 0.5f && inner.y + inner.h <= outer.y + outer.h + 0.5f;
}
bool Overlap(const eng::RectF& a, const eng::RectF& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

struct HomeLabels : testing_support::DrivenGame {
    void SetUp() override {
        // The tutorial flag is saved before the relaunch, so the second start already finds it
        // set.
        Start("trove-home-labels",
              {"pref-set TutorialPlayed int 1", "relaunch", "advance 12", "expect-scene GamePlay"});
    }
    // A failed assertion here leaves only this helper; the calling test carries on and reports its
    // own failures as well.
    void Run(const std::string& line) {
        const auto answer = driver->Execute(line);
        ASSERT_EQ(answer.status, app::ScenarioDriver::Status::Ok) << line << ": " << answer.message;
    }
    eng::RectF Rect(const eng::GameObject& o) {
        return o.GetComponent<eng::ui::RectTransform>()->ScreenRect();
    }
    // Looks at direct children only and gives null when there is none of that name, which callers
    // use for parts a card may lack.
    eng::GameObject* Child(eng::GameObject& o, const std::string& name) {
        for (eng::GameObject* c : o.Children())
            if (c->Name() == name) return c;
        return nullptr;
    }
};

TEST_F(HomeLabels, ChallengeTitlesAreWholeAtOneSizeAndClearOfTheirBadge) {
    Run("tap-ui challengeModeButton");
    Run("advance 0.5");
    int size = 0, cards = 0;
    for (const char* list : {"SpecialLevel", "HardLevel"})
        for (int i = 1; i <= 6; ++i) {
            eng::GameObject* card = app::FindObject(runtime->Engine(), list + std::to_string(i), false);
            // A missing card is skipped here, but the total of 12 (two lists of six) at the end
            // still fails the test.
            if (!card) continue;
            ++cards;
            eng::GameObject* titleObject = Child(*card, "Title");
            ASSERT_TRUE(titleObject) << card->Name();
            auto* title = titleObject->GetComponent<eng::ui::Text>();
            ASSERT_TRUE(title);
            // The first title found sets the size that the other titles are held to.
            if (size == 0) size = title->fontSize;
            EXPECT_EQ(title->fontSize, size) << title->GetText();
            // With shrinking on, the drawn letters could be smaller than fontSize, and equal font
            // sizes would prove nothing.
            EXPECT_FALSE(title->shrinkToFit) << title->GetText();
            const eng::RectF box = Rect(*titleObject);
            // The size the text asks for is compared with the box it has, so a title that would be
            // cut off is caught without looking at pixels.
            const glm::vec2 wanted = title->PreferredSize();
            EXPECT_LE(wanted.x, box.w + 0.5f) << title->GetText() << " runs past its box";
            EXPECT_LE(wanted.y, box.h + 0.5f) << title->GetText() << " runs past its box";
            for (const char* badge : {"Lock", "Play", "Line"}) {
                if (eng::GameObject* b = Child(*card, badge)) {
                    EXPECT_FALSE(Overlap(box, Rect(*b))) << title->GetText() << " meets the " << badge;
                }
            }
        }
    EXPECT_EQ(cards, 12);
}

TEST_F(HomeLabels, ALockedMapCardShadesItsPictureAndNotItsName) {
    eng::GameObject* card = app::FindObject(runtime->Engine(), "Card_CityPark", false);
    ASSERT_TRUE(card);
    eng::GameObject* shade = Child(*card, "lockedPanel");
    eng::GameObject* name = Child(*card, "levelName");
    eng::GameObject* number = Child(*card, "Number");
    ASSERT_TRUE(shade && name && number);
    ASSERT_TRUE(shade->ActiveSelf()) << "the second card is locked on a fresh map";
    EXPECT_FALSE(Overlap(Rect(*shade), Rect(*name)));
    // The number pill is drawn after the shade.
    EXPECT_GT(number->SiblingIndex(), shade->SiblingIndex());
}

TEST_F(HomeLabels, EventRewardChipsSitInsideTheirCard) {
    Run("tap-ui eventsButton");
    Run("advance 0.5");
    const auto cards = app::FindObjects(runtime->Engine(), "EventCard", true);
    ASSERT_FALSE(cards.empty());
    int chips = 0;
    for (eng::GameObject* card : cards) {
        // The card's shadow and rim take the outer 30 px; a chip keeps some room inside them.
        eng::RectF inner = Rect(*card);
        // Takes 40 px off each side: a card at x 100 and 400 wide leaves 140 to 460 for the chips.
        inner = {inner.x + 40.f, inner.y + 40.f, inner.w - 80.f, inner.h - 80.f};
        // "RewardsLabel" also begins with "Reward", so the heading has to be excluded by name.
        for (eng::GameObject* c : card->Children())
            if (c->Name().rfind("Reward", 0) == 0 && c->Name() != "RewardsLabel") {
                ++chips;
                EXPECT_TRUE(Inside(Rect(*c), inner)) << c->Name();
            }
    }
    // Without a minimum count, the test would pass if no chip were found at all.
    EXPECT_GE(chips, 2);
}

}  // namespace
