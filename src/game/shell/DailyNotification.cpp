/*
 * Replaces the app's scheduled notifications with one repeating reminder, once per process. A
 * refused permission does not stop the scheduling.
 */
#include "game/shell/DailyNotification.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/Platform.h"

#include <exception>

namespace trove {

void DailyNotification::Start() {
    if (isOnceDone) return;
    eng::Platform& platform = GetEngine().GetPlatform();
    if (!platform.RequestNotificationPermission())
        eng::LogInfo("Notification: permission not granted; the schedule is kept for when it is");
    // Cancelling has its own try block, so a failure there still lets the new reminder be
    // scheduled.
    try {
        platform.CancelAllNotifications();
    } catch (const std::exception& e) {
        eng::LogWarn("Notification: Exception in Scheduling... {}", e.what());
    }
    try {
        // A zero or negative interval would fire at once and for ever.
        const int hours = Hours > 0 ? Hours : 24;
        if (hours != Hours) eng::LogWarn("Notification: Hours must be above 0, not {}; 24 is used", Hours);
        eng::LocalNotification n;
        n.channel = channelID;
        n.title = platform.ProductName();
        n.text = MessageText;
        // Widened before multiplying, so a large Hours cannot overflow int; 24 hours give 86400
        // seconds.
        n.fireAtUtc = platform.NowUtc() + int64_t{hours} * 3600;
        n.repeatSeconds = int64_t{hours} * 3600;
        platform.ScheduleNotification(n);
    } catch (const std::exception& e) {
        eng::LogWarn("Notification: Exception in Creating... {}", e.what());
    }
    // Also set after a caught exception, so a failed attempt is not repeated in this process.
    isOnceDone = true;
}

}  // namespace trove
