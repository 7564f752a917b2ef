#pragma once

#include "game/economy/DateCalculator.h"
#include "game/economy/TimerPrefKeys.h"

namespace trove {

// The day detector of the daily shop: the missions' one on the shop's own keys.
class Date_Counter_for_Shop_Manager final : public CalendarDayDetector {
    TROVE_COMPONENT(Date_Counter_for_Shop_Manager)

  public:
    static inline Date_Counter_for_Shop_Manager* instance = nullptr;
    static inline const std::string& LastCheckedDateKey = TimerPrefKeys::LastCheckedDateShop;

  protected:
    [[nodiscard]] DayDetectorKeys Keys() const override;
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace trove
