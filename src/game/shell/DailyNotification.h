#pragma once

#include "engine/Component.h"

#include <string>

namespace trove {

// The daily reminder: at the first start of a process the app's notifications are cancelled and
// one is scheduled `Hours` hours from now, repeating every `Hours` hours. So the reminder always
// counts from the last launch.
class DailyNotification final : public eng::Component {
    TROVE_COMPONENT(DailyNotification)

  public:
    std::string channelID = "DailyNotification";
    std::string channelName = "DailyNotificationCH";
    int NotificationID = 1234;
    int Hours = 24;
    std::string MessageText;

    // Once per process; a new launch of the app starts with it clear.
    static inline bool isOnceDone = false;

  protected:
    void Start() override;
};

}  // namespace trove
