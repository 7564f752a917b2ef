/*
 * Gives the shared day detector the shop's key names and tracks the live instance; the comparing
 * and saving stay in CalendarDayDetector.
 */
#include "game/economy/Date_Counter_for_Shop_Manager.h"

namespace trove {

DayDetectorKeys Date_Counter_for_Shop_Manager::Keys() const {
    return {TimerPrefKeys::LastCheckedDateShop, TimerPrefKeys::DateCheckedShop,
            TimerPrefKeys::CanInitializeDataShop, TimerPrefKeys::DayIsStartedShop};
}

void Date_Counter_for_Shop_Manager::Awake() {
    instance = this;
}

void Date_Counter_for_Shop_Manager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace trove
