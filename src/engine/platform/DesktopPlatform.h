#pragma once

#include "engine/platform/Platform.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace eng {

// The platform of a desktop run: the real clock and time zone, the browser through xdg-open, and
// log lines where a phone would show a toast, vibrate or post a notification. The backend reports
// the window's size, safe area and focus through the setters.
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
    // Reachable unless told otherwise.
    void SetReachability(Reachability r) { reachability_ = r; }

    [[nodiscard]] glm::ivec2 ScreenSize() const override { return screen_; }
    [[nodiscard]] RectF SafeArea() const override;
    // Portrait while the window is at least as tall as it is wide.
    [[nodiscard]] Orientation ScreenOrientation() const override;
    [[nodiscard]] bool HasFocus() const override { return focused_; }
    [[nodiscard]] Reachability InternetReachability() const override { return reachability_; }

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
    [[nodiscard]] int64_t UtcOffsetAt(int64_t utc) const override { return EnvironmentUtcOffsetAt(utc); }

    std::vector<bool> TakeFocusChanges() override;

  private:
    // Collects browser launchers that have exited, so none lingers as a zombie.
    void ReapChildren();

    std::string version_;
    glm::ivec2 screen_{1080, 1920};
    RectF safeArea_;
    bool focused_ = true;
    Reachability reachability_ = Reachability::ViaLocalNetwork;
    bool quit_ = false;
    std::vector<bool> focusChanges_;
    std::vector<pid_t> children_;
};

}  // namespace eng
