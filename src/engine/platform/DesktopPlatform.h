#pragma once

#include "engine/platform/NotificationSchedule.h"
#include "engine/platform/Platform.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The platform of a desktop run: the real clock and time zone, the browser through xdg-open, the
// machine's own network routes for reachability, local notifications kept in a file and shown
// through the backend's notifier while the game runs, and log lines where a phone would show a
// toast or vibrate. The backend reports the window's size, safe area and focus through the setters.
class DesktopPlatform final : public Platform {
  public:
    // `appVersion` is the game's version string.
    explicit DesktopPlatform(std::string appVersion);
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Backend setters. Physical pixels, y down; an empty safe area means the whole screen.
    void SetScreenSize(glm::ivec2 size) { screen_ = size; }
    void SetSafeArea(RectF area) { safeArea_ = area; }
    // Queues a focus change when the state differs.
    void SetFocus(bool focused);
    // Overrides what the route table says (tests); nullopt goes back to the route table.
    void SetReachability(std::optional<Reachability> r) { forced_ = r; }
    // Shows one notification on the desktop; false when it could not.
    using Notifier = std::function<bool(const LocalNotification&)>;
    void SetNotifier(Notifier notifier) { notifier_ = std::move(notifier); }
    // Where the schedule is kept between runs; read now, written on every change.
    void SetScheduleFile(std::string path);
    // Shows what is due now; the app calls it every frame.
    void DeliverDueNotifications();

    [[nodiscard]] glm::ivec2 ScreenSize() const override { return screen_; }
    [[nodiscard]] RectF SafeArea() const override;
    // Portrait while the window is at least as tall as it is wide.
    [[nodiscard]] Orientation ScreenOrientation() const override;
    [[nodiscard]] bool HasFocus() const override { return focused_; }
    [[nodiscard]] bool HasMouseWheel() const override { return true; }
    // Any interface other than the loopback with a route that is up counts as a local network.
    [[nodiscard]] Reachability InternetReachability() const override;

    [[nodiscard]] std::string ApplicationVersion() const override { return version_; }
    [[nodiscard]] std::string ApplicationIdentifier() const override { return "com.trove.hiddenobjects"; }
    [[nodiscard]] std::string ProductName() const override { return "Trove"; }

    void Quit() override { quit_ = true; }
    [[nodiscard]] bool QuitRequested() const override { return quit_; }
    bool OpenUrl(const std::string& url) override;
    void ShowToast(const std::string& text) override;
    void PlayHaptic(Haptic kind) override;

    bool RequestNotificationPermission() override;
    void ScheduleNotification(const LocalNotification& n) override;
    void CancelAllNotifications() override;

    [[nodiscard]] int64_t NowUtc() const override;
    [[nodiscard]] double NowUtcPrecise() const override;
    [[nodiscard]] int64_t UtcOffsetAt(int64_t utc) const override { return EnvironmentUtcOffsetAt(utc); }

    std::vector<bool> TakeFocusChanges() override;

  private:
    // Collects browser launchers that have exited, so none lingers as a zombie.
    void ReapChildren();

    std::string version_;
    glm::ivec2 screen_{1080, 1920};
    RectF safeArea_;
    bool focused_ = true;
    std::optional<Reachability> forced_;
    // The route table is read at most once a second.
    mutable Reachability routes_ = Reachability::NotReachable;
    mutable std::optional<std::chrono::steady_clock::time_point> routesReadAt_;
    NotificationSchedule schedule_;
    std::string scheduleFile_;
    Notifier notifier_;
    int64_t nextDueCheck_ = 0;
    void SaveSchedule() const;
    bool quit_ = false;
    std::vector<bool> focusChanges_;
    std::vector<pid_t> children_;
};

}  // namespace eng
