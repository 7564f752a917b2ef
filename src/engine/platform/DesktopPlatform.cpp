/*
 * Answers platform calls with POSIX and standard library means. Focus changes gather in a queue
 * until they are taken, and route lookups are cached. Notifications run through schedule_:
 * scheduling and cancelling write it to scheduleFile_, while DeliverDueNotifications takes what is
 * due, saves, then calls notifier_. SetScheduleFile belongs before the first notification is
 * scheduled, since a file that parses replaces what schedule_ holds, and without a path nothing is
 * saved.
 */
#include "engine/platform/DesktopPlatform.h"

#include "engine/Log.h"
#include "engine/platform/RouteTable.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

// POSIX leaves it to the program to declare this.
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
    // Does not wait: a launcher still running is left to finish by itself.
    ReapChildren();
}

RectF DesktopPlatform::SafeArea() const {
    if (safeArea_.w <= 0 || safeArea_.h <= 0)
        return {0, 0, static_cast<float>(screen_.x), static_cast<float>(screen_.y)};
    return safeArea_;
}

Orientation DesktopPlatform::ScreenOrientation() const {
    // A square window counts as portrait.
    return screen_.x > screen_.y ? Orientation::LandscapeLeft : Orientation::Portrait;
}

void DesktopPlatform::SetFocus(bool focused) {
    // Only real transitions are queued, so repeated reports of the same state add nothing.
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
    // Launchers from earlier calls are collected here, even when the new address is then refused.
    ReapChildren();
    if (!CheckWebUrl(url)) return false;

    // The address goes to xdg-open as one argument; no shell ever sees it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With /dev/null as its input, the launcher cannot consume what is meant for our stdin.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Our stdout may carry the scenario protocol; whatever the launcher prints goes to stderr.
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    // Local copies, because argv wants pointers to mutable characters.
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so rc goes to strerror and errno is not
    // consulted.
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
        // waitpid gives 0 while the child still runs, which keeps it in the list. ECHILD means
        // there is no such child to wait for, so its pid is dropped too.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void DesktopPlatform::ShowToast(const std::string& text) {
    LogInfo("Toast: {}", text);
    NotifyToast(text);
}

void DesktopPlatform::PlayHaptic(Haptic kind) {
    spdlog::debug("Haptic: {}", HapticName(kind));
}

bool DesktopPlatform::RequestNotificationPermission() {
    LogInfo("Notifications: permission granted (desktop)");
    return true;
}

Reachability DesktopPlatform::InternetReachability() const {
    // A forced answer leaves the cached route untouched.
    if (forced_) return *forced_;
    const auto now = std::chrono::steady_clock::now();
    // Uses the steady clock, so changing the system time cannot stretch or cut the wait. After a
    // read at 10.0 s, a call at 10.9 s gets the cached answer and one at 11.0 s reads again.
    if (!routesReadAt_ || now - *routesReadAt_ >= std::chrono::seconds(1)) {
        routes_ = SystemHasNetworkRoute() ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
        routesReadAt_ = now;
    }
    return routes_;
}

void DesktopPlatform::ScheduleNotification(const LocalNotification& n) {
    schedule_.Schedule(n, NowUtc());
    SaveSchedule();
    LogInfo("Notifications: scheduled '{}' on channel '{}' at {}{}", n.title, n.channel,
            FormatIso8601(n.fireAtUtc),
            n.repeatSeconds > 0 ? fmt::format(", every {} s", n.repeatSeconds) : std::string());
}

void DesktopPlatform::CancelAllNotifications() {
    schedule_.CancelAll();
    SaveSchedule();
    LogInfo("Notifications: all cancelled");
}

void DesktopPlatform::SetScheduleFile(std::string path) {
    scheduleFile_ = std::move(path);
    std::ifstream f(scheduleFile_);
    // A file that cannot be opened, as on a first run, is no error; the path is kept for later
    // saves.
    if (!f) return;
    // The false turns exceptions off; malformed text comes back as a discarded value instead.
    const nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    if (j.is_discarded()) {
        LogWarn("Notifications: {} does not read; the schedule starts empty", scheduleFile_);
        return;
    }
    schedule_.FromJson(j);
}

void DesktopPlatform::SaveSchedule() const {
    if (scheduleFile_.empty()) return;
    // Written beside and renamed over, so a crash leaves the old schedule or the new one.
    const std::string temp = scheduleFile_ + ".tmp";
    {
        std::ofstream f(temp, std::ios::trunc);
        f << schedule_.ToJson().dump();
        if (!f) {
            LogWarn("Notifications: cannot write {}; the schedule is kept for this run only", temp);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, scheduleFile_, ec);
    if (ec) LogWarn("Notifications: cannot replace {}: {}", scheduleFile_, ec.message());
}

void DesktopPlatform::DeliverDueNotifications() {
    const int64_t now = NowUtc();
    // Once a second is plenty for a reminder counted in hours.
    if (now == nextDueCheck_ || schedule_.Empty()) return;
    nextDueCheck_ = now;
    const std::vector<LocalNotification> due = schedule_.TakeDue(now);
    if (due.empty()) return;
    // Saved before anything is shown, so a run that ends during the loop does not find the same
    // notifications due again at the next start.
    SaveSchedule();
    for (const LocalNotification& n : due) {
        LogInfo("Notifications: due '{}': {}", n.title, n.text);
        if (notifier_) notifier_(n);
    }
}

int64_t DesktopPlatform::NowUtc() const {
    using namespace std::chrono;
    // Rounds down to whole seconds: 12.9 gives 12.
    return floor<seconds>(system_clock::now().time_since_epoch()).count();
}

double DesktopPlatform::NowUtcPrecise() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace eng
