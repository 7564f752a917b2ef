#pragma once

// The whole saved format of the game in one place: every fixed key and every function that builds
// a key from a number or a name. Saves on players' phones are read with these strings, so none
// of them may change, odd spellings included; a new family of keys gets a new builder here.

#include "game/core/GameState.h"

#include <string>
#include <string_view>

namespace trove {

// --- Fixed keys and stems ------------------------------------------------------------------------

// The progress accessor (GameData).
struct GamePlayerPrefKeys {
    // Followed by the version number: "GameVersion1" marks that the first-run defaults were written.
    static inline const std::string GameVersion = "GameVersion";
    static inline const std::string Coins = "Coins";
    static inline const std::string Level = "Level";
    static inline const std::string LevelsIndex = "LevelsIndex";
    static inline const std::string LevelsRandomizationOrder = "LevelsRandomizationOrder";
    static inline const std::string LevelAttemptRate = "LevelAttemptRate";
};

// Keys shared across the game. Stems ending in "_" (or followed by a number) get a level number
// appended; the builders below do that.
struct PlayerPrefKeys {
    static inline const std::string Consent = "Consents";
    static inline const std::string Sound = "Sound";
    static inline const std::string Vibrate = "Vibrate";
    static inline const std::string ConsentGrantValue = "ConsentGrantValue";
    static inline const std::string FirstAppOpen = "FirstAppOpen";
    static inline const std::string magnifier = "MAGNIFIER";
    static inline const std::string compass = "COMPASS";
    static inline const std::string timer = "TIMER";
    static inline const std::string removeAds = "RemoveAds";
    // Used without a suffix.
    static inline const std::string levelUnlocked = "Level_Unlocked_";
    static inline const std::string WordLevelUnlocked = "WordLevelUnlocked_";
    static inline const std::string levelProgress = "Level_Progress_";
    static inline const std::string WordLevelProgress = "WordLevelProgress_";
    static inline const std::string levelProgressTotal = "Level_Progress_Total_";
    // No separator before the level number.
    static inline const std::string WordLevelProgressTotal = "WordLevelProgressTotal";
    static inline const std::string CompassTutorail = "CompassTutorialPlayed";
    // Followed by "_" and the level number plus one.
    static inline const std::string CollectedObjectsCountEvent = "CollectedObjectsCountEvent";
    static inline const std::string ItemCoutForFirstAd = "ItemCoutForFirstAd";
    static inline const std::string Ch_Hard_MaxPlayed = "Ch_Hard_MaxPlayed";
    static inline const std::string Ch_Sp_MaxPlayed = "Ch_Sp_MaxPlayed";
    static inline const std::string LevelOrderPrefs = "LevelOrderPrefs";
};

// Keys that start-up reads before any table above is in play.
struct LaunchPrefKeys {
    // 1 once the first level's tutorial has been finished; until then every launch starts afresh.
    static inline const std::string TutorialPlayed = "TutorialPlayed";
    // First-time marker, written after the first-run wipe.
    static inline const std::string FT = "FT";
};

// The home screen's first-time flags, and the keys its dots read that other parts write.
struct DotSystemKeys {
    // 1 once the special challenge list was shown after the first regular level was completed.
    static inline const std::string istTimeOpened = "istTimeOpened";
    static inline const std::string HardOpened = "HardOpened";
    static inline const std::string FirstTimeForWordLevel = "1stTimeForWordLevel";
    // Written by the level run when regular level 0 is completed (CompletedKey(0)).
    static inline const std::string Level0Completed = "Level0Completed";
    // The daily missions' claimed and completed counts.
    static inline const std::string TotalClaimed = "TotalClaimed";
    static inline const std::string TotalCompleted = "TotalCompleted";
    // The daily shop's free-gift flag: "Claimed" followed by the slot, 0.
    static inline const std::string FreeGiftClaimed = "Claimed0";
};

// The daily shop. Stems are followed by the slot index.
struct ShopKeys {
    // int, the offer index shown in the slot.
    static inline const std::string Order = "Order";
    // int, 1 once the slot was taken in the current roll.
    static inline const std::string Claimed = "Claimed";
    // int, the units the slot holds in the current roll, so a restart sells what was rolled.
    static inline const std::string Quantity = "ShopQuantity";
    // int, 1 once a roll exists; the shop's day change writes 0 just before rolling.
    static inline const std::string CanInitializeData = "CanInitializeDatafor_Shop_Manager";
};

// Coins earned by finds whose flying icon has not landed yet (OwedCoins).
struct OwedCoinKeys {
    // int, the number of coins owed; missing when none is.
    static inline const std::string CoinsOwed = "CoinsOwed";
};

// The daily missions. Per-mission keys are built from the mission kind's name (MissionKeys below).
struct DailyMissionKeys {
    // 1 once today's missions are drawn; 0 asks for a new draw (the day detectors write it too).
    static inline const std::string CanInitializeData = "CanInitializeData";
    // The states of the bar's two chests: 0 locked, 1 earned and not opened, 2 opened.
    static inline const std::string Chest1 = "Chest1";
    static inline const std::string Chest2 = "Chest2";
};

// Chests waiting for a slot and the four chest slots (slot countdowns: TimerPrefKeys).
struct ChestKeys {
    // 0 nothing pending; 1 copper, 2 silver, 3 gold.
    static inline const std::string NewChest = "NewChest";
    static inline const std::string totalEquipedSlots = "totalEquipedSlots";
    // A chest being opened: its id (string) and the index of its next reward to grant (int). Saved
    // with the opening and each grant, so a game closed mid-opening pays the rest at its next start.
    static inline const std::string OpeningChest = "OpeningChest";
    static inline const std::string OpeningChestReward = "OpeningChestReward";
};

// --- Keys built from a number or a name ----------------------------------------------------------
// `n` is the saved level number ("Level"), 0-based.

namespace savedkeys {

// "GameVersion" + version.
[[nodiscard]] std::string GameVersion(int version);
// "Level" + n + "LatestUnlockedArea": the newest open area of a level left half-way.
[[nodiscard]] std::string LatestUnlockedArea(int n);
// "Level_" + (n + 1) + "PickedItems": finds in that level, never reset.
[[nodiscard]] std::string PickedItems(int n);
// "totalHiddenObjectsFound Level " + n: the running found count of a regular level.
[[nodiscard]] std::string TotalFound(int n);
// "Level" + n + "Completed": 1 once that regular level was completed.
[[nodiscard]] std::string Completed(int n);
// "Level_Progress_" + n, or "WordLevelProgress_" + n for a word level.
[[nodiscard]] std::string Progress(bool wordLevel, int n);
// "Level_Progress_Total_" + n, or "WordLevelProgressTotal" + n for a word level.
[[nodiscard]] std::string ProgressTotal(bool wordLevel, int n);
// "CollectedObjectsCountEvent_" + (n + 1): counted finds, for the every-tenth-object event.
[[nodiscard]] std::string CollectedObjectsCountEvent(int n);
// "Order" + slot, "Claimed" + slot, "ShopQuantity" + slot: the daily shop's slot keys.
[[nodiscard]] std::string ShopOrder(int slot);
[[nodiscard]] std::string ShopClaimed(int slot);
[[nodiscard]] std::string ShopQuantity(int slot);
// The found flag of a hidden object: area group + "_" + object name + sibling index + "_IsTaken".
[[nodiscard]] std::string Taken(std::string_view group, std::string_view object, int siblingIndex);

// What a series of levels puts before its per-icon counters. Regular and word levels use none
// (saves rely on that); the challenge series use the stem of their other keys ("Ch_Hard_",
// "Ch_Sp_" as in "Ch_Hard_MaxPlayed"), so a hard level never shares a counter with the regular
// level of the same number.
[[nodiscard]] std::string_view SeriesStem(GameMode mode);

// Row i of today's missions: i + "RandomizedNum", the pool index drawn for it.
[[nodiscard]] std::string RandomizedNum(int row);
// The chest slot keys, i the slot index: "Slot" + i (1 while it holds a chest), "SlotChest" + i
// (the kind index of that chest), "ReadyToUse" + i (1 once its countdown has finished).
[[nodiscard]] std::string Slot(int slot);
[[nodiscard]] std::string SlotChest(int slot);
[[nodiscard]] std::string ReadyToUse(int slot);

}  // namespace savedkeys

// The keys of one daily mission, from its kind's name T ("Compass", "CollectThings", ...):
// T + "quantityToGiven" (today's target), T + "CurrentQuantity" (progress), T + "isCompleted" and
// T + "Claimed" (0/1).
struct MissionKeys {
    std::string quantityToGiven;
    std::string CurrentQuantity;
    std::string isCompleted;
    std::string Claimed;
};
[[nodiscard]] MissionKeys MissionKeysFor(std::string_view kindName);

// The per-icon counter: series stem + "Level: " + n + " : " + icon name + "Collected", how many
// objects of that kind the player found in the level. Without a mode, the regular series.
[[nodiscard]] std::string CollectedKey(GameMode mode, int level, std::string_view iconName);
[[nodiscard]] std::string CollectedKey(int level, std::string_view iconName);

}  // namespace trove
