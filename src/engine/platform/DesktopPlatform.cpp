#include "engine/platform/DesktopPlatform.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace eng {

namespace {

const char* HapticName(Haptic kind) {
    switch (kind) {
        case Haptic::LightImpact:
            return "light impact";
        case Haptic::Vibrate:
            return "vibrate";
    }
    return "?";
}

}  // namespace

DesktopPlatform::DesktopPlatform(std::string appVersion) : version_(std::move(appVersion)) {}

DesktopPlatform::~DesktopPlatform() {
    ReapChildren();
}

RectF DesktopPlatform::SafeArea() const {
    if (safeArea_.w <= 0 || safeArea_.h <= 0)
        return {0, 0, static_cast<float>(screen_.x), static_cast<float>(screen_.y)};
    return safeArea_;
}

Orientation DesktopPlatform::ScreenOrientation() const {
    return screen_.x > screen_.y ? Orientation::LandscapeLeft : Orientation::Portrait;
}

void DesktopPlatform::SetFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    focusChanges_.push_back(focused);
}

std::vector<bool> DesktopPlatform::TakeFocusChanges() {
    std::vector<bool> out;
    out.swap(focusChanges_);
    return out;
}

bool DesktopPlatform::OpenUrl(const std::string& url) {
    ReapChildren();
    if (!CheckWebUrl(url)) return false;

    // The address goes to xdg-open as one argument; no shell ever sees it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Our stdout may carry the scenario protocol; whatever the launcher prints goes to stderr.
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        LogWarn("OpenUrl: cannot start xdg-open for {}: {}", url, std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    LogInfo("OpenUrl: {}", url);
    return true;
}

void DesktopPlatform::ReapChildren() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void DesktopPlatform::ShowToast(const std::string& text) {
    LogInfo("Toast: {}", text);
}

void DesktopPlatform::PlayHaptic(Haptic kind) {
    spdlog::debug("Haptic: {}", HapticName(kind));
}

bool DesktopPlatform::RequestNotificationPermission() {
    LogInfo("Notifications: permission granted (desktop)");
    return true;
}

void DesktopPlatform::ScheduleNotification(const LocalNotification& n) {
    LogInfo("Notifications: scheduled '{}' on channel '{}' at {}{}", n.title, n.channel,
            FormatIso8601(n.fireAtUtc),
            n.repeatSeconds > 0 ? fmt::format(", every {} s", n.repeatSeconds) : std::string());
}

void DesktopPlatform::CancelAllNotifications() {
    LogInfo("Notifications: all cancelled");
}

int64_t DesktopPlatform::NowUtc() const {
    using namespace std::chrono;
    return floor<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace eng
