#include "backend/desktop/DesktopNotifier.h"

#include "engine/Log.h"

#include <libnotify/notify.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace backend {

bool HasDbusSession() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string dir = runtime && *runtime ? runtime : "/run/user/" + std::to_string(::getuid());
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(dir) / "bus", ec);
}

DesktopNotifier::DesktopNotifier(std::string appName) : appName_(std::move(appName)) {}

DesktopNotifier::~DesktopNotifier() {
    if (state_ == State::Ready) notify_uninit();
}

bool DesktopNotifier::Ready() {
    if (state_ != State::Untried) return state_ == State::Ready;
    if (!HasDbusSession()) {
        eng::LogInfo("Notifications: no D-Bus session; desktop notifications are not shown this run");
        state_ = State::Unavailable;
        return false;
    }
    if (!notify_init(appName_.c_str())) {
        eng::LogWarn(
            "Notifications: the desktop notification service does not start; none are shown this run");
        state_ = State::Unavailable;
        return false;
    }
    state_ = State::Ready;
    return true;
}

bool DesktopNotifier::Show(const eng::LocalNotification& n) {
    if (!Ready()) return false;
    NotifyNotification* note = notify_notification_new(n.title.c_str(), n.text.c_str(), nullptr);
    if (!note) return false;
    notify_notification_set_category(note, n.channel.c_str());
    GError* error = nullptr;
    const bool shown = notify_notification_show(note, &error);
    if (!shown) {
        // The server went away; once is enough to hear about it.
        eng::LogWarn("Notifications: cannot show '{}': {}; none are shown this run", n.title,
                     error && error->message ? error->message : "no answer");
        state_ = State::Unavailable;
    }
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(note));
    return shown;
}

}  // namespace backend
