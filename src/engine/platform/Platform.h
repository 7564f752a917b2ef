#pragma once

#include "engine/gfx/RenderList.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
enum class Reachability { NotReachable, ViaCarrier, ViaLocalNetwork };
enum class Haptic { LightImpact, Vibrate };

// A calendar date-time on the device clock.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

struct LocalNotification {
    std::string channel;
    std::string title;
    std::string text;
    int64_t fireAtUtc = 0;      // seconds since the epoch
    int64_t repeatSeconds = 0;  // 0: once
};

// The device around the game. Desktop and scriptable (headless, tests) implementations exist.
class Platform {
  public:
    virtual ~Platform() = default;

    // Window or screen in physical pixels, and the safe area within it (y down).
    [[nodiscard]] virtual glm::ivec2 ScreenSize() const = 0;
    [[nodiscard]] virtual RectF SafeArea() const = 0;
    [[nodiscard]] virtual Orientation ScreenOrientation() const = 0;
    [[nodiscard]] virtual bool HasFocus() const = 0;
    [[nodiscard]] virtual Reachability InternetReachability() const = 0;
    // A mouse with a wheel is at hand (a desktop), beside or instead of touch.
    [[nodiscard]] virtual bool HasMouseWheel() const { return false; }

    [[nodiscard]] virtual std::string ApplicationVersion() const = 0;
    [[nodiscard]] virtual std::string ApplicationIdentifier() const = 0;
    [[nodiscard]] virtual std::string ProductName() const = 0;

    // Asks the app to end after the current frame.
    virtual void Quit() = 0;
    [[nodiscard]] virtual bool QuitRequested() const = 0;
    // Opens an http(s) page in the system browser, never through a shell. Other schemes are refused.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual void ShowToast(const std::string& text) = 0;
    virtual void PlayHaptic(Haptic kind) = 0;

    virtual bool RequestNotificationPermission() = 0;
    virtual void ScheduleNotification(const LocalNotification& n) = 0;
    virtual void CancelAllNotifications() = 0;

    // Seconds since the epoch, UTC.
    [[nodiscard]] virtual int64_t NowUtc() const = 0;
    // The same with the fraction of the current second, for gaps shorter than a second.
    [[nodiscard]] virtual double NowUtcPrecise() const { return static_cast<double>(NowUtc()); }
    // Offset of local time from UTC in seconds at `utc` (time zone from the environment).
    [[nodiscard]] virtual int64_t UtcOffsetAt(int64_t utc) const = 0;
    [[nodiscard]] DateTime LocalNow() const;
    [[nodiscard]] DateTime UtcNow() const;

    // Focus changes observed since the last call, in order (true = gained). The engine delivers
    // them to the game.
    virtual std::vector<bool> TakeFocusChanges() = 0;

    // Who else hears of every toast (the app draws them over the game); empty for nobody.
    void SetToastObserver(std::function<void(const std::string&)> observer) {
        toastObserver_ = std::move(observer);
    }

  protected:
    void NotifyToast(const std::string& text) {
        if (toastObserver_) toastObserver_(text);
    }

  private:
    std::function<void(const std::string&)> toastObserver_;
};

// Breaks seconds since the epoch into a calendar date-time (proleptic Gregorian, no time zone).
[[nodiscard]] DateTime ToDateTime(int64_t seconds);
[[nodiscard]] int64_t ToSeconds(const DateTime& dt);
// "2026-12-22T21:44:02" (an optional trailing "Z" or "+hh:mm" offset is honoured when parsing).
// Without an offset the time is read as UTC. On failure `utcSeconds` is left as it was.
[[nodiscard]] bool ParseIso8601(std::string_view text, int64_t& utcSeconds);
// "2026-12-22T21:44:02Z"
[[nodiscard]] std::string FormatIso8601(int64_t utcSeconds);

// True for an absolute http or https address that is safe to hand to a browser: a host, and no
// spaces, quotes or control characters.
[[nodiscard]] bool IsWebUrl(std::string_view url);
// IsWebUrl, and one log line naming the refused address when it is not.
[[nodiscard]] bool CheckWebUrl(std::string_view url);
// Offset of local time from UTC at `utc` in seconds, from the environment's time zone (TZ).
[[nodiscard]] int64_t EnvironmentUtcOffsetAt(int64_t utc);

}  // namespace eng
