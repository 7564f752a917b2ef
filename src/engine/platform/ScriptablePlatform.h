#pragma once

#include "engine/platform/NotificationSchedule.h"
#include "engine/platform/Platform.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {

// A platform that tests and scenario scripts set up and read back: a clock that stands still
// unless moved, network and focus switches, screen geometry, and records of every page opened,
// toast shown, haptic played and notification scheduled. Nothing leaves the process.
class ScriptablePlatform final : public Platform {
  public:
    // 2026-01-01T00:00:00Z: runs start at the same moment unless a script sets the clock.
    static constexpr int64_t kDefaultStartUtc = 1767225600;

    explicit ScriptablePlatform(std::string appVersion = "1.0.0", int64_t startUtc = kDefaultStartUtc);

    // --- Clock --------------------------------------------------------------------------------
    void SetUtc(int64_t utcSeconds);
    // Moves the clock by `seconds` (fractions add up; negative moves it back). False (and a log
    // line), the clock left as it was, for a move that is not a number or goes past any date.
    bool Advance(double seconds);
    // When on, AdvanceBy moves the clock with frame time; off by default, so times repeat.
    void SetFollowsFrames(bool follows) { followsFrames_ = follows; }
    [[nodiscard]] bool FollowsFrames() const { return followsFrames_; }
    // Called by the app every frame with the frame's real duration.
    void AdvanceBy(float frameSeconds);
    // A fixed offset of local time from UTC; without one the environment's time zone applies.
    void SetUtcOffset(int64_t seconds) { fixedOffset_ = seconds; }
    void ClearUtcOffset() { fixedOffset_.reset(); }

    // --- Device state -------------------------------------------------------------------------
    void SetNetwork(bool on) {
        reachability_ = on ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
    }
    void SetReachability(Reachability r) { reachability_ = r; }
    // Queues a focus change when the state differs.
    void SetFocus(bool focused);
    // Physical pixels, y down; an empty safe area means the whole screen.
    void SetScreenSize(glm::ivec2 size) { screen_ = size; }
    void SetSafeArea(RectF area) { safeArea_ = area; }
    void SetOrientation(Orientation o) { orientation_ = o; }
    void SetApplicationVersion(std::string version) { version_ = std::move(version); }
    // Whether the device reports a mouse wheel (off by default: a phone).
    void SetMouseWheel(bool present) { mouseWheel_ = present; }
    // What RequestNotificationPermission answers (granted by default).
    void SetNotificationPermission(bool granted) { permission_ = granted; }
    // Clears a quit request, for a relaunch on the same platform.
    void ClearQuit() { quit_ = false; }

    // --- Records ------------------------------------------------------------------------------
    [[nodiscard]] const std::vector<std::string>& OpenedUrls() const { return urls_; }
    [[nodiscard]] const std::vector<std::string>& Toasts() const { return toasts_; }
    [[nodiscard]] const std::vector<Haptic>& Haptics() const { return haptics_; }
    // Notifications scheduled and not cancelled, in order (with the next time of each).
    [[nodiscard]] std::vector<LocalNotification> Notifications() const;
    // Notifications that came due on the clock, in the order they were shown. They stay on record
    // across CancelAllNotifications, as a shown notification stays in the tray.
    [[nodiscard]] const std::vector<LocalNotification>& DeliveredNotifications() const { return delivered_; }
    // Shows what is due at the clock's time; the app calls it every frame.
    void DeliverDueNotifications();
    [[nodiscard]] int PermissionRequests() const { return permissionRequests_; }
    void ClearRecords();

    // --- Platform -----------------------------------------------------------------------------
    [[nodiscard]] glm::ivec2 ScreenSize() const override { return screen_; }
    [[nodiscard]] RectF SafeArea() const override;
    [[nodiscard]] Orientation ScreenOrientation() const override { return orientation_; }
    [[nodiscard]] bool HasFocus() const override { return focused_; }
    [[nodiscard]] bool HasMouseWheel() const override { return mouseWheel_; }
    [[nodiscard]] Reachability InternetReachability() const override { return reachability_; }

    [[nodiscard]] std::string ApplicationVersion() const override { return version_; }
    [[nodiscard]] std::string ApplicationIdentifier() const override { return "com.trove.hiddenobjects"; }
    [[nodiscard]] std::string ProductName() const override { return "Trove"; }

    void Quit() override { quit_ = true; }
    [[nodiscard]] bool QuitRequested() const override { return quit_; }
    // Records http(s) pages; refuses everything else like the desktop does.
    bool OpenUrl(const std::string& url) override;
    void ShowToast(const std::string& text) override;
    void PlayHaptic(Haptic kind) override;

    bool RequestNotificationPermission() override;
    void ScheduleNotification(const LocalNotification& n) override;
    void CancelAllNotifications() override;

    [[nodiscard]] int64_t NowUtc() const override { return utc_; }
    [[nodiscard]] double NowUtcPrecise() const override { return static_cast<double>(utc_) + fraction_; }
    [[nodiscard]] int64_t UtcOffsetAt(int64_t utc) const override;

    std::vector<bool> TakeFocusChanges() override;

  private:
    std::string version_;
    int64_t utc_;
    double fraction_ = 0.0;  // of a second, 0..1, not yet on the clock
    bool followsFrames_ = false;
    std::optional<int64_t> fixedOffset_;

    glm::ivec2 screen_{1080, 1920};
    RectF safeArea_;
    Orientation orientation_ = Orientation::Portrait;
    bool focused_ = true;
    bool mouseWheel_ = false;
    Reachability reachability_ = Reachability::ViaLocalNetwork;
    bool permission_ = true;
    bool quit_ = false;

    std::vector<bool> focusChanges_;
    std::vector<std::string> urls_;
    std::vector<std::string> toasts_;
    std::vector<Haptic> haptics_;
    NotificationSchedule schedule_;
    std::vector<LocalNotification> delivered_;
    int permissionRequests_ = 0;
};

}  // namespace eng
