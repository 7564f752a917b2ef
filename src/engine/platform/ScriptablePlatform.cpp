/*
 * Plays the device from values that a script sets, and records what the game asks of it. The clock
 * is whole seconds plus a fraction, and only explicit calls move it. Notifications wait in the
 * schedule until DeliverDueNotifications compares them with that clock, so moving the clock alone
 * shows nothing.
 */
#include "engine/platform/ScriptablePlatform.h"

#include "engine/Log.h"

#include <cmath>

namespace eng {

ScriptablePlatform::ScriptablePlatform(std::string appVersion, int64_t startUtc)
    : version_(std::move(appVersion)), utc_(startUtc) {}

void ScriptablePlatform::SetUtc(int64_t utcSeconds) {
    utc_ = utcSeconds;
    fraction_ = 0.0;
}

bool ScriptablePlatform::Advance(double seconds) {
    // A million years either way is past any date the game can show.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 3.2e13) {
        LogWarn("ScriptablePlatform: clock not moved by {} s", seconds);
        return false;
    }
    // Flooring keeps the fraction in 0..1 in both directions: 0.75 + 0.5 leaves 1 and 0.25, while
    // 0.25 - 0.5 leaves -1 and 0.75.
    const double total = fraction_ + seconds;
    const double whole = std::floor(total);
    int64_t moved = 0;
    // The sum goes to a temporary, so an overflow leaves the clock untouched.
    if (__builtin_add_overflow(utc_, static_cast<int64_t>(whole), &moved)) {
        LogWarn("ScriptablePlatform: clock not moved by {} s past the end of time", seconds);
        return false;
    }
    utc_ = moved;
    fraction_ = total - whole;
    return true;
}

void ScriptablePlatform::AdvanceBy(float frameSeconds) {
    if (followsFrames_) Advance(frameSeconds);
}

int64_t ScriptablePlatform::UtcOffsetAt(int64_t utc) const {
    // A fixed offset of zero still counts as set and overrides the environment.
    return fixedOffset_ ? *fixedOffset_ : EnvironmentUtcOffsetAt(utc);
}

void ScriptablePlatform::SetFocus(bool focused) {
    // Setting the same state again queues nothing, so queued changes alternate.
    if (focused == focused_) return;
    focused_ = focused;
    focusChanges_.push_back(focused);
}

std::vector<bool> ScriptablePlatform::TakeFocusChanges() {
    std::vector<bool> out;
    // Swapping empties the queue, so each change is handed out once.
    out.swap(focusChanges_);
    return out;
}

RectF ScriptablePlatform::SafeArea() const {
    // One side of zero or less is enough to fall back to the whole screen.
    if (safeArea_.w <= 0 || safeArea_.h <= 0)
        return {0, 0, static_cast<float>(screen_.x), static_cast<float>(screen_.y)};
    return safeArea_;
}

bool ScriptablePlatform::OpenUrl(const std::string& url) {
    if (!CheckWebUrl(url)) return false;
    urls_.push_back(url);
    LogInfo("OpenUrl: {}", url);
    return true;
}

void ScriptablePlatform::ShowToast(const std::string& text) {
    toasts_.push_back(text);
    LogInfo("Toast: {}", text);
    NotifyToast(text);
}

void ScriptablePlatform::PlayHaptic(Haptic kind) {
    haptics_.push_back(kind);
}

bool ScriptablePlatform::RequestNotificationPermission() {
    ++permissionRequests_;
    return permission_;
}

std::vector<LocalNotification> ScriptablePlatform::Notifications() const {
    std::vector<LocalNotification> out;
    for (const auto& e : schedule_.Entries()) out.push_back(e.notification);
    return out;
}

void ScriptablePlatform::DeliverDueNotifications() {
    // TakeDue removes or reschedules what it returns, so a second call at the same time shows
    // nothing again.
    for (LocalNotification& n : schedule_.TakeDue(utc_)) {
        LogInfo("Notifications: shown '{}': {}", n.title, n.text);
        delivered_.push_back(std::move(n));
    }
}

void ScriptablePlatform::ScheduleNotification(const LocalNotification& n) {
    schedule_.Schedule(n, utc_);
    LogInfo("Notifications: scheduled '{}' on channel '{}' at {}", n.title, n.channel,
            FormatIso8601(n.fireAtUtc));
}

void ScriptablePlatform::CancelAllNotifications() {
    schedule_.CancelAll();
}

// Also drops pending notifications; the clock, device state and queued focus changes stay.
void ScriptablePlatform::ClearRecords() {
    urls_.clear();
    toasts_.clear();
    haptics_.clear();
    schedule_.CancelAll();
    delivered_.clear();
    permissionRequests_ = 0;
}

}  // namespace eng
