/*
 * Checks the in-level list of hidden-object icons, from the cells built for a level to how the
 * strip scrolls, in a real engine scene driven through the HUD helpers. A typical test creates
 * objects by name, passes them to PopulateHiddenObjectIcons and reads back names, totals, counters
 * and strip order. Counts found earlier come in through the settings store under CollectedKey and
 * are written by presets that run before the scene loads. Ticks, the progress bar, scrolling and
 * the name label need time, so tests run game seconds between an action and its check. The list
 * order and the strip order are separate things here: a finished kind changes place in the strip
 * but not in the list.
 */
#include "HudTestUtil.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/play/ContentViewHandlers.h"
#include "game/play/ItemsNameHandler.h"
#include "game/play/UiLocalPosition.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using trove::CollectedKey;

// The objects and saved counts are the input, the last three lists the expected result. Those
// three run in parallel: in the first row index 0 stands for Cup, with a total of 3 and the
// counter 0/3.
struct RebuildCase {
    const char* what;
    std::vector<std::string> objects;
    std::vector<std::pair<std::string, int>> savedCollected;  // level 3
    std::vector<std::string> icons;
    std::vector<int> totals;
    std::vector<std::string> counters;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of RebuildCase. A failure then shows the row's description instead of a dump of
// its bytes.
void PrintTo(const RebuildCase& c, std::ostream* os) {
    *os << c.what;
}

class IconListRebuild : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(IconListRebuild, OneIconPerNameInFirstSeenOrderWithSavedCounts) {
    const RebuildCase& c = GetParam();
    // Presets run after the fixture's own defaults, so this Level 3 replaces the 0 written there.
    // The keys carry the same 3; with another number the saved counts would belong to a level that
    // is not in play.
    hudtest::PlayingHud hud([&](eng::SettingsStore& s) {
        s.SetInt("Level", 3);
        for (const auto& [name, n] : c.savedCollected) s.SetInt(CollectedKey(3, name), n);
    });
    hud.Ui().PopulateHiddenObjectIcons(hud.Objects(c.objects));

    EXPECT_EQ(hud.IconNames(), c.icons);
    EXPECT_EQ(hud.Totals(), c.totals);
    EXPECT_EQ(hud.Counters(), c.counters);
    // No kind in the table is complete, the nearest being Shell with 2 of 3, so no cell has a
    // reason to move and the strip matches the list.
    EXPECT_EQ(hud.StripOrder(), c.icons);
    EXPECT_EQ(hud.Active("IconStrip"), !c.icons.empty());
    // Kinds with nothing found need a key as well. In the first row nothing is saved beforehand,
    // so the keys for Cup, Key and Map can only come from the run itself.
    for (const std::string& name : c.icons) EXPECT_TRUE(hud.settings.HasKey(CollectedKey(3, name))) << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, IconListRebuild,
                         ::testing::Values(RebuildCase{"shared names",
                                                       {"Cup", "Cup", "Key", "Cup", "Map"},
                                                       {},
                                                       {"Cup", "Key", "Map"},
                                                       {3, 1, 1},
                                                       {"0/3", "0/1", "0/1"}},
                                           RebuildCase{"two found earlier",
                                                       {"Shell", "Crab", "Shell", "Shell"},
                                                       {{"Shell", 2}},
                                                       {"Shell", "Crab"},
                                                       {3, 1},
                                                       {"2/3", "0/1"}},
                                           RebuildCase{"names are exact",
                                                       {"Money Bag", "money bag", "Money Bag "},
                                                       {},
                                                       {"Money Bag", "money bag", "Money Bag "},
                                                       {1, 1, 1},
                                                       {"0/1", "0/1", "0/1"}},
                                           RebuildCase{"nothing open", {}, {}, {}, {}, {}}),
                         [](const auto& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "two found earlier" becomes two_found_earlier. Descriptions must
                             // still differ after the replacement, since two equal test names are
                             // rejected.
                             std::string name = info.param.what;
                             // The cast matters for bytes above 127: where char is signed they are
                             // negative, and std::isalnum is undefined for such values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Opening an area passes the old and new objects together, and the totals are counted afresh. Axe
// is in both calls and stays at 2, where adding to the earlier total would give 4; Bone has one
// object in each area and grows from 1 to 2.
TEST(IconList, OpeningAnAreaAppendsNewKindsAndGrowsSharedTotals) {
    hudtest::PlayingHud hud;
    auto area0 = hud.Objects({"Axe", "Bone", "Axe"});
    hud.Ui().PopulateHiddenObjectIcons(area0);
    ASSERT_THAT(hud.IconNames(), ElementsAre("Axe", "Bone"));

    // The old objects go first, which keeps Axe and Bone ahead of the new kinds in first-seen
    // order.
    auto both = area0;
    for (eng::GameObject* o : hud.Objects({"Crab", "Bone", "Drum"})) both.push_back(o);
    hud.Ui().PopulateHiddenObjectIcons(both);

    EXPECT_THAT(hud.IconNames(), ElementsAre("Axe", "Bone", "Crab", "Drum"));
    EXPECT_THAT(hud.Totals(), ElementsAre(2, 2, 1, 1));
    EXPECT_THAT(hud.StripOrder(), ElementsAre("Axe", "Bone", "Crab", "Drum"));
    // Every cell that is not in the list went back to the pool.
    int returned = 0;
    for (const eng::GameObject* cell : hud.Find("IconPool").Children()) {
        EXPECT_FALSE(cell->ActiveSelf());
        EXPECT_NE(cell->Name(), "Axe");
        // The second call gives back two cells and needs four. If the returned ones are reused
        // before fresh ones, no cell with this name is left in the pool.
        returned += cell->Name() == "HiddenObjectReturned" ? 1 : 0;
    }
    EXPECT_EQ(returned, 0) << "returned cells are taken again first";
}

TEST(IconList, SpecialChallengeKeepsTheListHiddenAndWritesNoKeys) {
    hudtest::PlayingHud hud;
    hud.Gm().gamemode = trove::GameMode::CH_Special;
    hud.Ui().PopulateHiddenObjectIcons(hud.Objects({"Gem", "Gem", "Frog"}));
    // The icons are still built in this mode; what differs is that the strip stays hidden and no
    // count is saved.
    EXPECT_THAT(hud.IconNames(), ElementsAre("Gem", "Frog"));
    EXPECT_FALSE(hud.Active("IconStrip"));
    EXPECT_FALSE(hud.settings.HasKey(CollectedKey(0, "Gem")));
}

// Cells set up under the hidden list of a special level give no disable call when they go back to
// the pool; the next regular list still counts only its own objects.
TEST(IconList, AListBuiltWhileHiddenLeavesNoTotalsToTheNextLevel) {
    hudtest::PlayingHud hud;
    hud.Gm().gamemode = trove::GameMode::CH_Special;
    hud.Ui().PopulateHiddenObjectIcons(hud.Objects({"Gem", "Gem", "Gem", "Frog"}));
    ASSERT_FALSE(hud.Active("IconStrip"));
    hud.Gm().gamemode = trove::GameMode::Regular;
    // The same kinds come back in the other order and with one object apiece. A total left on a
    // cell would add to the new one: a cell that had counted three Gems would show 4 instead of 1.
    hud.Ui().PopulateHiddenObjectIcons(hud.Objects({"Frog", "Gem"}));
    EXPECT_THAT(hud.IconNames(), ElementsAre("Frog", "Gem"));
    EXPECT_THAT(hud.Totals(), ElementsAre(1, 1));
    EXPECT_THAT(hud.Counters(), ElementsAre("0/1", "0/1"));
    for (const eng::GameObject* cell : hud.Find("IconPool").Children()) {
        const auto* icon = cell->GetComponent<trove::SV_ObjectIcon>();
        if (icon) {
            EXPECT_EQ(icon->TotalObjects, 0) << "a pooled cell keeps no total";
        }
    }
}

// Kiwi starts complete, with 2 saved and two objects in the level, so its three seconds run from
// the moment the list is built. The waits of 2.9 and then 0.2 seconds look at both sides of that
// limit.
TEST(IconList, AFinishedKindTicksAndMovesToTheEndThreeSecondsAfterItsRefresh) {
    hudtest::PlayingHud hud([](eng::SettingsStore& s) {
        s.SetInt("Level", 0);
        s.SetInt(CollectedKey(0, "Kiwi"), 2);
    });
    hud.Ui().PopulateHiddenObjectIcons(hud.Objects({"Kiwi", "Drum", "Kiwi", "Crab"}));
    // The index is a place in the list, not in the strip, so 0 still means Kiwi after its cell has
    // moved to the end.
    auto tick = [&](int i) { return hud.Ui().IconAt(i)->tickmark->ActiveInHierarchy(); };

    hud.Seconds(2.9f);
    EXPECT_THAT(hud.StripOrder(), ElementsAre("Kiwi", "Drum", "Crab"));
    EXPECT_FALSE(tick(0));

    hud.Seconds(0.2f);
    EXPECT_THAT(hud.StripOrder(), ElementsAre("Drum", "Crab", "Kiwi"));
    EXPECT_TRUE(tick(0));
    EXPECT_FALSE(tick(1));
    // The list of icons keeps its order; only the strip moves the cell.
    EXPECT_THAT(hud.IconNames(), ElementsAre("Kiwi", "Drum", "Crab"));

    // A refresh takes the tick off again until its own three seconds have passed.
    hud.Ui().IconAt(0)->updateCollectedText();
    EXPECT_FALSE(tick(0));
    hud.Seconds(3.1f);
    EXPECT_TRUE(tick(0));
}

TEST(IconList, RelaxingLevelsShowIconsWithoutCounters) {
    // The pass with false is the control: a counter hidden in both kinds of level would fail it.
    // Both passes expect the picture.
    for (const bool relaxing : {false, true}) {
        hudtest::PlayingHud hud;
        hud.PlaceLevel(relaxing);
        hud.Ui().PopulateHiddenObjectIcons(hud.Objects({"Snail", "Snail"}));
        ASSERT_EQ(hud.IconNames().size(), 1u);
        EXPECT_EQ(hud.Ui().IconAt(0)->textParent->ActiveInHierarchy(), !relaxing) << relaxing;
        EXPECT_TRUE(hud.Ui().IconAt(0)->childImg->GetGameObject().ActiveSelf());
    }
}

struct WordCase {
    trove::GameMode mode;
    bool wordFlag;
    bool words;
};

// A word level names its kinds in writing; a challenge started after one keeps the flag and shows
// pictures again, and so does the next regular level on a reused cell.
TEST(IconList, WordLevelsWriteEachKindsNameInsteadOfItsPicture) {
    // The rows run in this order on one HUD, so each list takes over from the one before. The
    // second row must undo the word look, the third must ignore a flag that is still set, and the
    // fourth must bring the words back.
    const WordCase cases[] = {{trove::GameMode::Regular, true, true},
                              {trove::GameMode::Regular, false, false},
                              {trove::GameMode::Ch_Hard, true, false},
                              {trove::GameMode::Regular, true, true}};
    hudtest::PlayingHud hud;
    hud.PlaceLevel(false);
    for (const WordCase& c : cases) {
        hud.Gm().gamemode = c.mode;
        trove::LevelManagerTrove::instance->isWordLevel = c.wordFlag;
        hud.Ui().PopulateHiddenObjectIcons(hud.Objects({"Tropical Fish", "Crab", "Crab"}));
        ASSERT_THAT(hud.IconNames(), ElementsAre("Tropical Fish", "Crab"));
        for (int i = 0; i < 2; ++i) {
            trove::SV_ObjectIcon* icon = hud.Ui().IconAt(i);
            const std::string what = icon->IconName() + (c.words ? " as a word" : " as a picture");
            EXPECT_EQ(icon->wordText->GetGameObject().ActiveInHierarchy(), c.words) << what;
            // The image component is switched off rather than its object, and its sprite stays
            // assigned.
            EXPECT_EQ(icon->childImg->Enabled(), !c.words) << what;
            EXPECT_EQ(icon->wordText->GetText(), icon->IconName()) << what;
            // The picture stays behind the word: a find flies it into the cell.
            EXPECT_TRUE(icon->childImg->sprite) << what;
            EXPECT_TRUE(icon->textParent->ActiveInHierarchy()) << what;
            // The width follows the look of the cell, so a reused cell has to be resized in both
            // directions.
            EXPECT_EQ(eng::ui::RectOf(icon->GetGameObject()).sizeDelta.x,
                      c.words ? icon->wordWidth : icon->pictureWidth)
                << what;
        }
        EXPECT_THAT(hud.Counters(), ElementsAre("0/1", "0/2")) << "finds count as in every level";
    }
}

TEST(IconList, AFinishedWordGreysWithItsTick) {
    hudtest::PlayingHud hud([](eng::SettingsStore& s) {
        s.SetInt("Level", 9);
        s.SetInt(CollectedKey(9, "Kiwi"), 2);
    });
    hud.PlaceLevel(false);
    trove::LevelManagerTrove::instance->isWordLevel = true;
    hud.Ui().PopulateHiddenObjectIcons(hud.Objects({"Kiwi", "Drum", "Kiwi"}));
    // Pointers taken by list index before the wait still fit afterwards, because finishing a kind
    // moves its cell in the strip and leaves the list alone.
    trove::SV_ObjectIcon* kiwi = hud.Ui().IconAt(0);
    trove::SV_ObjectIcon* drum = hud.Ui().IconAt(1);
    EXPECT_EQ(kiwi->wordText->color, kiwi->wordColor);
    hud.Seconds(3.1f);
    EXPECT_TRUE(kiwi->tickmark->ActiveInHierarchy());
    EXPECT_EQ(kiwi->wordText->color, kiwi->foundWordColor);
    // Guards the check above: with two equal colours it would pass even if the word had not
    // changed.
    EXPECT_NE(kiwi->foundWordColor, kiwi->wordColor);
    EXPECT_EQ(drum->wordText->color, drum->wordColor);
    EXPECT_THAT(hud.StripOrder(), ElementsAre("Drum", "Kiwi"));
}

// With 45 kinds and 40 icons, five kinds get no icon. They share a single log line instead of
// writing one each.
TEST(IconList, MoreKindsThanIconsAreCountedWithOneLogLineAndNoCrash) {
    hudtest::PlayingHud hud;
    std::vector<std::string> names;
    for (int i = 0; i < 45; ++i) names.push_back("Kind" + std::to_string(i));
    // Marks the log before the list is built, so lines from starting the scene are not counted.
    const size_t before = eng::logging::Capture().Count();
    hud.Ui().PopulateHiddenObjectIcons(hud.Objects(names));
    EXPECT_EQ(hud.IconNames().size(), 40u);
    int lines = 0;
    for (const auto& line : eng::logging::Capture().LinesSince(before))
        lines += line.find("no icon") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

// The text shows the raw numbers while the fill stays between 0 and 1. A threshold of 0 gives an
// empty bar instead of a division by zero, and 9 of 6 is cut from 1.5 to 1.
struct ProgressCase {
    int found, threshold;
    const char* text;
    float fill;
};

TEST(IconList, ProgressTextAndBar) {
    const ProgressCase cases[] = {
        {0, 5, "0/5", 0.f}, {5, 12, "5/12", 5.f / 12.f}, {20, 20, "20/20", 1.f},
        {7, 0, "7/0", 0.f}, {9, 6, "9/6", 1.f},
    };
    hudtest::PlayingHud hud;
    for (const auto& c : cases) {
        hud.Ui().UpdateProgress(c.found, c.threshold);
        EXPECT_EQ(hud.Find("ProgressText").GetComponent<eng::ui::Text>()->GetText(), c.text);
        // The text is right at once, but the bar gets 0.3 seconds to arrive. The rows share one
        // HUD, so the bar also has to come back down, from full at 20/20 to empty at 7/0.
        hud.Seconds(0.3f);
        EXPECT_NEAR(hud.Ui().Sv_FillBar->fillAmount, c.fill, 1e-4f) << c.text;
    }
}

// The last of a dozen cells starts past the strip's right edge.
bool InView(hudtest::Hud& hud, int icon) {
    // Screen rectangles are read right after a layout pass, so they reflect the latest scroll
    // position. The check is horizontal, and half a unit at either edge absorbs rounding.
    hud.engine->Ui().Layout();
    const eng::RectF view = hud.Ui().scrollRect->ViewportRect()->ScreenRect();
    const eng::RectF cell = hud.Ui().IconAt(icon)->objRectTransform->ScreenRect();
    return cell.x >= view.x - 0.5f && cell.x + cell.w <= view.x + view.w + 0.5f;
}

std::vector<std::string> Dozen() {
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) names.push_back("Thing" + std::to_string(i));
    return names;
}

TEST(IconListScroll, ScrollToBringsAnIconIntoViewAndStaysWithinTheList) {
    hudtest::PlayingHud hud;
    hud.Ui().PopulateHiddenObjectIcons(hud.Objects(Dozen()));
    hud.Frames(2);
    ASSERT_FALSE(InView(hud, 11));
    ASSERT_TRUE(InView(hud, 0));

    const auto& cell = *hud.Ui().IconAt(11)->objRectTransform.Resolve();
    // SnapPositionFor works out the content position for the cell, and ScrollTo takes the list
    // there. For the last cell that movement has to stop at the end of the content, which the edge
    // comparison below checks.
    hud.Ui().ScrollTo(trove::uilocal::SnapPositionFor(*hud.Ui().scrollRect.Resolve(), cell));
    hud.Seconds(2.f);
    EXPECT_TRUE(InView(hud, 11));
    EXPECT_FALSE(InView(hud, 0));
    // It stops at the end of the list rather than leaving the strip half empty.
    const eng::RectF view = hud.Ui().scrollRect->ViewportRect()->ScreenRect();
    const eng::RectF content = hud.Ui().scrollRect->content->ScreenRect();
    EXPECT_NEAR(content.x + content.w, view.x + view.w, 1.f);

    // Back to the start.
    hud.Ui().ScrollTo(trove::uilocal::SnapPositionFor(*hud.Ui().scrollRect.Resolve(),
                                                      *hud.Ui().IconAt(0)->objRectTransform.Resolve()));
    hud.Seconds(2.f);
    EXPECT_TRUE(InView(hud, 0));
}

TEST(IconListScroll, ScrollToTargetWithoutATargetDoesNothing) {
    hudtest::PlayingHud hud;
    hud.Ui().PopulateHiddenObjectIcons(hud.Objects(Dozen()));
    hud.Frames(2);
    const glm::vec2 before = trove::uilocal::LocalPosition(*hud.Ui().scrollRect->content.Resolve());
    hud.Ui().ScrollToTarget(nullptr);
    // Time for a movement to show, had one been started; the position must then be exactly the
    // same.
    hud.Seconds(0.5f);
    EXPECT_EQ(trove::uilocal::LocalPosition(*hud.Ui().scrollRect->content.Resolve()), before);
}

TEST(IconListScroll, BottomBarSnapsOnlyHorizontalListsAndOnlyBeyondTenUnits) {
    hudtest::PlayingHud hud;
    hud.Ui().PopulateHiddenObjectIcons(hud.Objects(Dozen()));
    hud.Frames(2);
    auto* snapper = trove::contentViewHandlerForBottomBar::instance;
    ASSERT_NE(snapper, nullptr);
    auto& content = *hud.Ui().scrollRect->content.Resolve();
    auto& cell = *hud.Ui().IconAt(6)->objRectTransform.Resolve();
    // The start and target positions are computed from the current layout, so it is brought up to
    // date first.
    hud.engine->Ui().Layout();
    const glm::vec2 start = trove::uilocal::LocalPosition(content);
    const glm::vec2 target = trove::uilocal::SnapPositionFor(*hud.Ui().scrollRect.Resolve(), cell);

    snapper->isScrollBarHorizontal = false;
    snapper->snapToPosition(cell);
    hud.Seconds(0.3f);
    EXPECT_EQ(trove::uilocal::LocalPosition(content), start);

    snapper->isScrollBarHorizontal = true;
    snapper->snapToPosition(cell);
    hud.Seconds(0.3f);
    EXPECT_NEAR(trove::uilocal::LocalPosition(content).x, target.x, 0.5f);
    EXPECT_TRUE(InView(hud, 6));

    // Within ten units of where it would go: no move, so the list does not jiggle.
    trove::uilocal::SetLocalPosition(content, target + glm::vec2{8.f, 0.f});
    snapper->snapToPosition(cell);
    // Asked straight after the call, with no frame in between, so a short tween could not start
    // and finish unnoticed. The content sits 8 units from its target, inside the limit of ten.
    EXPECT_FALSE(hud.engine->Tweens().IsTweening(content.GetGameObject().Id()));
}

TEST(IconList, PressingAnIconShowsItsNameForAMoment) {
    hudtest::PlayingHud hud;
    hud.Ui().PopulateHiddenObjectIcons(hud.Objects({"Pineapple", "Skull"}));
    hud.Frames(2);
    auto* icon = hud.Ui().IconAt(1);
    ASSERT_FALSE(icon->textBG->ActiveInHierarchy());
    // The tap goes to the centre of the cell as a press and a release with a frame after each, so
    // the cell has to be in view.
    hud.TapUi(icon->GetGameObject());
    EXPECT_TRUE(icon->textBG->ActiveInHierarchy());
    EXPECT_EQ(icon->nameText->GetText(), "Skull");
    hud.Seconds(1.6f);
    EXPECT_FALSE(icon->textBG->ActiveInHierarchy());
}

struct NameCase {
    std::vector<std::string> names;
    const char* sprite;
    const char* shown;
};

// In the first row "cup" is found in "teacup_2" and becomes the result; "teacup" is then looked
// for in "cup" and fails, giving "Cup". In the second row "teacup" matches first and "cup" is
// found inside it, so the answer is the same. Matching depends on case, and a sprite name without
// a match comes back unchanged, without a capital.
TEST(ItemsNameHandler, EachMatchReplacesTheResultAndLaterNamesTestTheResult) {
    const NameCase cases[] = {
        {{"cup", "teacup"}, "teacup_2", "Cup"},
        {{"teacup", "cup"}, "teacup_2", "Cup"},
        {{"teacup", "Teacup"}, "teacup_2", "Teacup"},
        {{"bone", "axe"}, "skull_1", "skull_1"},
        {{"Money"}, "Money Bag", "Money"},
        {{}, "crab", "crab"},
        {{"crab"}, "Crab", "Crab"},
    };
    hudtest::PlayingHud hud;
    auto* names = trove::ItemsNameHandler::Instance;
    ASSERT_NE(names, nullptr);
    for (const auto& c : cases) {
        names->allNames = c.names;
        EXPECT_EQ(names->GetStringFromList(c.sprite), c.shown) << c.sprite;
    }
    EXPECT_EQ(trove::ItemsNameHandler::FirstCharToUpper(""), "");
    // The first letter takes two bytes in UTF-8 and is expected to stay as it is; the plain "x"
    // below is raised.
    EXPECT_EQ(trove::ItemsNameHandler::FirstCharToUpper("écu"), "écu");
    EXPECT_EQ(trove::ItemsNameHandler::FirstCharToUpper("x"), "X");
}

}  // namespace
