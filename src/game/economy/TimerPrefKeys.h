#pragma once

#include <string>

namespace trove {

// Saved keys of the day detectors and the countdown stores. These strings are the saved format:
// never rename. Stems are followed by an id.
struct TimerPrefKeys {
    // The local date of the last day change, "yyyy-MM-dd 00:00:00".
    static inline const std::string LastCheckedDate = "LastCheckedDate";
    // 1 while a day change is being handled.
    static inline const std::string DateChecked = "DateChecked";
    static inline const std::string LastCheckedDateShop = "LastCheckedDatefor_Shop_Manager";
    static inline const std::string DateCheckedShop = "DateCheckedfor_Shop_Manager";
    // 0 asks the missions (and the shop) for a new draw; theirs to read.
    static inline const std::string CanInitializeData = "CanInitializeData";
    static inline const std::string CanInitializeDataShop = "CanInitializeDatafor_Shop_Manager";

    // The day countdown record, and its started marker; the missions use id 0.
    static inline const std::string Day = "Day";
    static inline const std::string DayIsStarted = "DayIsStarted";
    static inline const std::string DayIsStartedShop = "DayIsStartedfor_Shop_Manager";

    // A chest slot's countdown record. Not "Chest" + id: "Chest1" and "Chest2" are the missions
    // bar's chest states, so slots 1 and 2 would overwrite them.
    static inline const std::string ChestTimer = "ChestTimer";
    // Where older saves kept the slot countdown, as text; read once and moved to ChestTimer.
    static inline const std::string LegacyChest = "Chest";
    // 1 while a slot's countdown runs.
    static inline const std::string IsStarted = "IsStarted";
};

}  // namespace trove
