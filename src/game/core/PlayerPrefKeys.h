#pragma once

#include <string>

namespace trove {

// Saved keys shared across the game. These strings are the saved format: never rename, odd
// spellings included. Stems ending in "_" (or followed by a number) get a level number appended.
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

}  // namespace trove
