// The saved format: every key builder yields the string that saves on players' phones hold.

#include "game/core/SavedKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace trove;

// One row of the builder table: a label for failure messages, the call that makes the key, and the
// literal text it must equal.
struct KeyCase {
    // Only printed, not looked up, so rows may share a label, as the two "PickedItems" rows do.
    const char* builder;
    // Held as a callable so that builders with different parameters fit one table; each row's
    // lambda binds its own arguments and runs only when the loop below calls it.
    std::function<std::string()> build;
    // A plain pointer that owns nothing: literals last for the whole program, and a row built from
    // a constant's c_str() needs that string to outlive the table.
    const char* historic;
};

// The numbering isn't uniform, and the rows pin that down: PickedItems(9) gives
// "Level_10PickedItems", one above its argument, while LatestUnlockedArea(12) keeps the 12.
// Evening this out in a builder would make it look under a different key, and the value already
// saved would read as missing.
TEST(SavedKeys, EveryBuilderYieldsItsHistoricString) {
    // Completed(0) and ShopClaimed(0) are each checked twice, against the literal and against a
    // DotSystemKeys constant, because the builder and the constant must reach the same entry in
    // the store.
    const KeyCase cases[] = {
        {"GameVersion", [] { return savedkeys::GameVersion(1); }, "GameVersion1"},
        {"LatestUnlockedArea", [] { return savedkeys::LatestUnlockedArea(0); }, "Level0LatestUnlockedArea"},
        {"LatestUnlockedArea", [] { return savedkeys::LatestUnlockedArea(12); }, "Level12LatestUnlockedArea"},
        {"PickedItems", [] { return savedkeys::PickedItems(0); }, "Level_1PickedItems"},
        {"PickedItems", [] { return savedkeys::PickedItems(9); }, "Level_10PickedItems"},
        {"TotalFound", [] { return savedkeys::TotalFound(3); }, "totalHiddenObjectsFound Level 3"},
        {"Completed", [] { return savedkeys::Completed(0); }, "Level0Completed"},
        {"Completed", [] { return savedkeys::Completed(0); }, DotSystemKeys::Level0Completed.c_str()},
        {"Progress", [] { return savedkeys::Progress(false, 4); }, "Level_Progress_4"},
        {"Progress word", [] { return savedkeys::Progress(true, 10); }, "WordLevelProgress_10"},
        {"ProgressTotal", [] { return savedkeys::ProgressTotal(false, 4); }, "Level_Progress_Total_4"},
        {"ProgressTotal word", [] { return savedkeys::ProgressTotal(true, 10); }, "WordLevelProgressTotal10"},
        {"CollectedObjectsCountEvent", [] { return savedkeys::CollectedObjectsCountEvent(0); },
         "CollectedObjectsCountEvent_1"},
        {"ShopOrder", [] { return savedkeys::ShopOrder(3); }, "Order3"},
        {"ShopClaimed", [] { return savedkeys::ShopClaimed(0); }, "Claimed0"},
        {"ShopClaimed", [] { return savedkeys::ShopClaimed(0); }, DotSystemKeys::FreeGiftClaimed.c_str()},
        {"ShopQuantity", [] { return savedkeys::ShopQuantity(2); }, "ShopQuantity2"},
        {"Taken", [] { return savedkeys::Taken("Area 1", "Octopus", 2); }, "Area 1_Octopus2_IsTaken"},
        {"Taken without group", [] { return savedkeys::Taken("", "Cup", 0); }, "_Cup0_IsTaken"},
        {"Collected", [] { return CollectedKey(0, "Money Bag"); }, "Level: 0 : Money BagCollected"},
        {"Collected regular", [] { return CollectedKey(GameMode::Regular, 5, "Cup"); },
         "Level: 5 : CupCollected"},
        {"Collected hard", [] { return CollectedKey(GameMode::Ch_Hard, 0, "Cup"); },
         "Ch_Hard_Level: 0 : CupCollected"},
        {"Collected special", [] { return CollectedKey(GameMode::CH_Special, 2, "Cup"); },
         "Ch_Sp_Level: 2 : CupCollected"},
    };
    // Compares text, not pointers, since build() returns a std::string. EXPECT carries on after a
    // mismatch, so one run reports each key that changed.
    for (const KeyCase& c : cases) EXPECT_EQ(c.build(), c.historic) << c.builder;
}

// Constants may be renamed freely, but their text may not change: Consent holds "Consents" and
// magnifier holds "MAGNIFIER", and correcting such a spelling would lose the saved value.
TEST(SavedKeys, FixedKeysKeepTheirHistoricSpelling) {
    // The first member is a reference, so each row looks at the constant itself, not a copy.
    // FreeGiftClaimed is here with its literal "Claimed0" and also in the builder table, which
    // ties the builder, the constant and the text together.
    const std::pair<const std::string&, const char*> fixed[] = {
        {GamePlayerPrefKeys::Coins, "Coins"},
        {GamePlayerPrefKeys::Level, "Level"},
        {GamePlayerPrefKeys::LevelsIndex, "LevelsIndex"},
        {GamePlayerPrefKeys::LevelsRandomizationOrder, "LevelsRandomizationOrder"},
        {GamePlayerPrefKeys::LevelAttemptRate, "LevelAttemptRate"},
        {PlayerPrefKeys::Consent, "Consents"},
        {PlayerPrefKeys::Sound, "Sound"},
        {PlayerPrefKeys::Vibrate, "Vibrate"},
        {PlayerPrefKeys::ConsentGrantValue, "ConsentGrantValue"},
        {PlayerPrefKeys::FirstAppOpen, "FirstAppOpen"},
        {PlayerPrefKeys::magnifier, "MAGNIFIER"},
        {PlayerPrefKeys::compass, "COMPASS"},
        {PlayerPrefKeys::timer, "TIMER"},
        {PlayerPrefKeys::removeAds, "RemoveAds"},
        {PlayerPrefKeys::levelUnlocked, "Level_Unlocked_"},
        {PlayerPrefKeys::WordLevelUnlocked, "WordLevelUnlocked_"},
        {PlayerPrefKeys::CompassTutorail, "CompassTutorialPlayed"},
        {PlayerPrefKeys::ItemCoutForFirstAd, "ItemCoutForFirstAd"},
        {PlayerPrefKeys::Ch_Hard_MaxPlayed, "Ch_Hard_MaxPlayed"},
        {PlayerPrefKeys::Ch_Sp_MaxPlayed, "Ch_Sp_MaxPlayed"},
        {PlayerPrefKeys::LevelOrderPrefs, "LevelOrderPrefs"},
        {LaunchPrefKeys::TutorialPlayed, "TutorialPlayed"},
        {LaunchPrefKeys::FT, "FT"},
        {DotSystemKeys::istTimeOpened, "istTimeOpened"},
        {DotSystemKeys::HardOpened, "HardOpened"},
        {DotSystemKeys::FirstTimeForWordLevel, "1stTimeForWordLevel"},
        {DotSystemKeys::TotalClaimed, "TotalClaimed"},
        {DotSystemKeys::TotalCompleted, "TotalCompleted"},
        {DotSystemKeys::FreeGiftClaimed, "Claimed0"},
        {ShopKeys::CanInitializeData, "CanInitializeDatafor_Shop_Manager"},
    };
    // No label is needed here, as a failed comparison prints both strings.
    for (const auto& [key, historic] : fixed) EXPECT_EQ(key, historic);
}

}  // namespace
