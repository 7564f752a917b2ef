/*
 * Plays the level in its real scene and checks what picks leave behind in saved keys, run
 * counters, on-screen text and analytics. The scene tests start with Play, which opens the level
 * and sets its number n; UntilPlaying then waits for the setup, and FindNext or OnPickItemLM makes
 * the picks. Network state and seeded keys have to be in place before Play launches the run. Int
 * reads a missing key as -1, so an expected 0 also proves that the key exists.
 */
#include "LevelRunTestUtil.h"

#include "engine/world/TouchCamera.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/SV_ObjectIcon.h"

namespace level_run {
namespace {

// Every saved key with its value, for "nothing was written" checks.
using Snapshot = std::vector<std::pair<std::string, std::string>>;

// Five picks arrive with no frame between them, so the first has to mark the object at once for
// the other four to be ignored. The two seconds let its coin land before the totals are read. Some
// keys carry n and others n + 1, which is why PickedItems passes 1 to Key.
TEST_F(LevelRunTest, AFoundObjectCountsOnceHoweverFastTheTapsCome) {
    Play();
    UntilPlaying();
    eng::GameObject* first = Remaining().front();
    const std::string taken = trove::Env_ObjectToFind::TakenKeyOf(*first);
    for (int i = 0; i < 5; ++i) Run().OnPickItemLM(*first);
    Seconds(2.f);
    EXPECT_EQ(Run().totalHiddenObjectsFound, 1);
    EXPECT_EQ(Int(Key("totalHiddenObjectsFound Level ")), 1);
    EXPECT_EQ(Int(Key("Level_Progress_")), 1);
    EXPECT_EQ(Int(Key("Level_", "PickedItems", 1)), 1);
    EXPECT_EQ(Int("ItemCoutForFirstAd"), 1);
    EXPECT_EQ(Int("Coins"), 1);
    EXPECT_EQ(Int(taken), 1);
    EXPECT_EQ(Int(trove::CollectedKey(n, first->Name())), 1);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(Text(kProgressText), "1/" + std::to_string(Holder()->areaProps.AreaObjNum[0]));
}

// A settle time of 0.05 s runs three frames, so the 12 finds take 36 frames, or 0.6 s. Coins are
// paid later than the finds, hence the long wait before counting.
TEST_F(LevelRunTest, FindsFasterThanTheFlyingIconsStillPayOneCoinEach) {
    Play();
    UntilPlaying();
    // Faster than a flight lasts, so every pooled flying image is reused while still in the air.
    constexpr int kFinds = 12;
    for (int i = 0; i < kFinds; ++i) FindNext(0.05f);
    Seconds(3.f);
    EXPECT_EQ(Run().totalHiddenObjectsFound, kFinds);
    EXPECT_EQ(Int("Coins"), kFinds);
}

// States in which a pick has to be dropped without a trace.
enum class Ignored { BeforeSetup, CameraMoving, Untagged, AlreadyFound };

class IgnoredTaps : public LevelRunTest, public ::testing::WithParamInterface<Ignored> {};

// The switch brings the level into the wanted state and chooses a target; one pick is then
// compared against a snapshot of the whole store, which also catches keys that no check names.
TEST_P(IgnoredTaps, WriteNoKey) {
    Play();
    eng::GameObject* target = nullptr;
    switch (GetParam()) {
        case Ignored::BeforeSetup:
            ASSERT_EQ(Run().gameStatus, trove::GameStatus::NEXT);
            // Tagged by hand, so that a missing tag cannot be the reason the pick is ignored and
            // the unfinished setup alone decides.
            target =
                &Holder()->GetGameObject().GetComponentInChildren<trove::Env_ObjectToFind>()->GetGameObject();
            target->SetTag(std::string(trove::kHiddenObjectTag));
            break;
        case Ignored::CameraMoving:
            UntilPlaying();
            Run().PanCamera({3.f, 0.f});
            // Two frames get the pan under way, so the pick comes while the camera is still
            // travelling.
            Frame();
            Frame();
            target = Remaining().front();
            break;
        case Ignored::Untagged:
            UntilPlaying();
            target = Remaining().front();
            target->SetTag("Untagged");
            break;
        case Ignored::AlreadyFound:
            UntilPlaying();
            target = Remaining().front();
            Run().OnPickItemLM(*target);
            // Delayed writes of the first pick, such as its coin, have to be over before the
            // snapshot, or they would be blamed on the second pick.
            Seconds(2.f);
            break;
    }
    ASSERT_NE(target, nullptr);
    const Snapshot before = Saved();
    const int found = Run().totalHiddenObjectsFound;
    Run().OnPickItemLM(*target);
    Frame();
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(Run().totalHiddenObjectsFound, found);
    if (GetParam() == Ignored::BeforeSetup) return;  // setting the level up writes keys of its own
    // Compares again later, because a wrongly accepted pick could pay its coin only after the
    // first comparison.
    Seconds(2.f);
    EXPECT_EQ(Saved(), before);
}

INSTANTIATE_TEST_SUITE_P(Taps, IgnoredTaps,
                         ::testing::Values(Ignored::BeforeSetup, Ignored::CameraMoving, Ignored::Untagged,
                                           Ignored::AlreadyFound),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Ignored::BeforeSetup:
                                     return std::string("BeforeSetup");
                                 case Ignored::CameraMoving:
                                     return std::string("CameraMoving");
                                 case Ignored::Untagged:
                                     return std::string("Untagged");
                                 case Ignored::AlreadyFound:
                                     return std::string("AlreadyFound");
                             }
                             return std::string("Unknown");
                         });

// Thresholds are running totals for the level, not counts per area: with 26 and 60, the second
// area would open at 26 finds and the level complete at 60. Each pass stops one find short, checks
// that nothing has opened yet, then makes the deciding find.
TEST_F(LevelRunTest, EachThresholdOpensTheNextAreaAndTheLastCompletesTheLevel) {
    SetNetwork(false);
    Play();
    UntilPlaying();
    auto* ui = trove::UIManagerTrove::instance;
    // A copy, so the checks after completion do not reach into the holder.
    const std::vector<int> thresholds = Holder()->areaProps.AreaObjNum;
    const int areas = static_cast<int>(thresholds.size());
    ASSERT_GE(areas, 2);
    for (int area = 0; area < areas; ++area) {
        // At a person's pace: each find's coin lands before the next find.
        while (Run().totalHiddenObjectsFound < thresholds[area] - 1) FindNext(0.3f);
        Seconds(1.f);
        EXPECT_EQ(Text(kProgressText),
                  std::to_string(thresholds[area] - 1) + "/" + std::to_string(thresholds[area]));
        EXPECT_EQ(Int(Key("Level", "LatestUnlockedArea")), area);
        FindNext(0.5f);
        if (area < areas - 1) {
            EXPECT_TRUE(ui->NewAreaPanle.Resolve()->ActiveSelf());
            // The unlock is saved as soon as the threshold is reached, while the bar's maximum
            // moves on only with OpenNextArea.
            EXPECT_EQ(Int(Key("Level", "LatestUnlockedArea")), area + 1);
            EXPECT_EQ(Run().maxHiddenObjectToFound, thresholds[area]) << "the bar waits for the button";
            Run().OpenNextArea();
            Seconds(2.5f);
            EXPECT_FALSE(ui->NewAreaPanle.Resolve()->ActiveSelf());
            EXPECT_EQ(Text(kProgressText),
                      std::to_string(thresholds[area]) + "/" + std::to_string(thresholds[area + 1]));
        }
    }
    Seconds(2.f);
    EXPECT_EQ(Int(Key("Level", "Completed")), 1);
    // Completion removes the area key, sets the found total back to 0 and leaves Level_Progress_
    // at the final count.
    EXPECT_FALSE(store.HasKey(Key("Level", "LatestUnlockedArea")));
    EXPECT_EQ(Int(Key("totalHiddenObjectsFound Level ")), 0);
    EXPECT_EQ(Int(Key("Level_Progress_")), thresholds.back());
    EXPECT_EQ(Int("Coins"), thresholds.back());
    for (const auto& [key, value] : Saved()) {
        EXPECT_EQ(key.find("_IsTaken"), std::string::npos) << key;
        // These event counters also contain "Collected" but outlive the level, so they are left
        // out of the search for leftovers.
        if (key.rfind("CollectedObjectsCountEvent", 0) != 0) {
            EXPECT_EQ(key.find("Collected"), std::string::npos) << key;
        }
    }
    EXPECT_TRUE(trove::GameManager::instance->IsLevelCompleteState());
    EXPECT_EQ(analytics.Count(Key("LVL", "_S", 1)), 1);
    EXPECT_EQ(analytics.Count(Key("LVL", "_C", 1)), 1);
}

// From 15, the 5th find reaches 20, the 15th reaches 30 and the 16th leaves 31. The mark at 10
// lies below the start, so its event must not be sent.
TEST_F(LevelRunTest, EveryTenthCountedFindSendsItsEventAndTheCounterSurvivesTheLevel) {
    SetNetwork(false);
    // The level number is read only in Play, so the counters of levels 1 to 6 are all seeded; the
    // one checked later is n + 1.
    for (int level = 1; level <= 6; ++level)
        store.SetInt("CollectedObjectsCountEvent_" + std::to_string(level), 15);
    Play();
    UntilPlaying();
    for (int i = 0; i < 16; ++i) FindNext();
    EXPECT_EQ(Int(Key("CollectedObjectsCountEvent_", "", 1)), 31);
    EXPECT_EQ(analytics.Count(Key("LVL", "_20", 1)), 1);
    EXPECT_EQ(analytics.Count(Key("LVL", "_30", 1)), 1);
    EXPECT_EQ(analytics.Count(Key("LVL", "_10", 1)), 0);
}

// One row of the rule: the saved state before the level, the finds to make and what shows after
// the last one.
struct AppreciationCase {
    const char* name;
    int itemsBefore;  // "ItemCoutForFirstAd" before the level
    bool network;
    bool removeAds;
    int finds;
    // Independent of the text: with ads removed the sentence is still set, although the panel
    // stays hidden.
    bool shown;
    const char* text;  // "" when no text is expected
};

class Appreciation : public LevelRunTest, public ::testing::WithParamInterface<AppreciationCase> {};

// The panel is read straight after the last find, so it has to appear within the three frames that
// FindNext runs.
TEST_P(Appreciation, FollowsTheCountsTheNetworkAndRemoveAds) {
    const AppreciationCase& c = GetParam();
    SetNetwork(c.network);
    store.SetInt("ItemCoutForFirstAd", c.itemsBefore);
    if (c.removeAds) store.SetInt("RemoveAds", 1);
    Play();
    UntilPlaying();
    // A second apart: the ad pause counts whole seconds of the device clock.
    for (int i = 0; i < c.finds; ++i) {
        run->platform.SetUtc(run->platform.NowUtc() + 2);
        FindNext();
    }
    auto* ui = trove::UIManagerTrove::instance;
    EXPECT_EQ(ui->Appericiatepanel.Resolve()->ActiveSelf(), c.shown);
    // An empty string skips the check; it does not demand an empty label.
    if (*c.text) {
        EXPECT_EQ(ui->ApperText.Resolve()->GetText(), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Rule, Appreciation,
                         ::testing::Values(
                             // Past the first 20 of the game: the 4th find of the level arms it, 26 - 3 - 1
                             // left in the first area.
                             AppreciationCase{"FourthFind", 100, true, false, 4, true,
                                              "Only 22 are left to be found to unlock next area."},
                             AppreciationCase{"ThreeFindsAreTooFew", 100, true, false, 3, false, ""},
                             // The first 20 finds of the whole game never show it.
                             AppreciationCase{"NewPlayer", 0, true, false, 8, false, ""},
                             AppreciationCase{"Offline", 100, false, false, 4, false, ""},
                             AppreciationCase{"AdsRemoved", 100, true, true, 4, false,
                                              "Only 22 are left to be found to unlock next area."}),
                         [](const auto& info) { return std::string(info.param.name); });

// 11 and 21 are here because they end in 1: the wording goes by the whole count, not by its last
// digit.
TEST(AppreciationText, SaysIsForOneAndAreForEveryOtherCount) {
    const std::pair<int, const char*> cases[] = {{1, "Only 1 is left to be found to unlock next area."},
                                                 {2, "Only 2 are left to be found to unlock next area."},
                                                 {11, "Only 11 are left to be found to unlock next area."},
                                                 {21, "Only 21 are left to be found to unlock next area."}};
    for (const auto& [left, text] : cases) EXPECT_EQ(trove::AppreciationText(left), text);
}

// The index counts from zero and the name shows it plus one, so 8 gives LVL9. Regular index 9 is
// an exception with its own prefix and the number 1; index 11 gives LVL12, so the exception does
// not shift later numbers.
TEST(LevelEvents, NameByModeAndLevel) {
    using trove::GameMode;
    using trove::LevelEvent;
    struct Case {
        GameMode mode;
        int n;
        LevelEvent which;
        const char* expected;
    } cases[] = {
        {GameMode::Regular, 0, LevelEvent::Start, "LVL1_S"},
        {GameMode::Regular, 8, LevelEvent::Complete, "LVL9_C"},
        {GameMode::Regular, 9, LevelEvent::Start, "WORD_LVL1_S"},
        {GameMode::Regular, 11, LevelEvent::Complete, "LVL12_C"},
        {GameMode::CH_Special, 2, LevelEvent::Start, "CHSP_LVL3_S"},
        {GameMode::Ch_Hard, 4, LevelEvent::Complete, "CHHR_LVL5_C"},
    };
    for (const Case& c : cases) EXPECT_EQ(trove::LevelEventOf(c.mode, c.n, c.which), c.expected);
}

// Each remaining object is a valid hint, so the test asks 20 times and checks membership instead
// of expecting a certain one.
TEST_F(LevelRunTest, AHintIsARemainingObjectOrTheFallbackWhenNoneIsLeft) {
    Play();
    UntilPlaying();
    for (int i = 0; i < 20; ++i) {
        eng::GameObject* hint = Run().ObjForHint();
        ASSERT_NE(hint, nullptr);
        auto left = Remaining();
        EXPECT_NE(std::find(left.begin(), left.end(), hint), left.end());
    }
    // With the active list emptied by hand, the result hangs on awain: null before it is set here,
    // its object afterwards.
    Run().activeHiddenObjectList.clear();
    EXPECT_EQ(Run().ObjForHint(), nullptr);
    auto* find = Holder()->HiddenObjectList.back().Resolve()->GetComponent<trove::Env_ObjectToFind>();
    Run().awain = trove::Env_ObjectToFind::HandleTo(*find);
    EXPECT_EQ(Run().ObjForHint(), &find->GetGameObject());
}

}  // namespace
}  // namespace level_run
