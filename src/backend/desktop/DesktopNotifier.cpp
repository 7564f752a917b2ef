/*
 * Sends local notifications to the desktop through libnotify, which is opened at run time instead
 * of being linked. Show first asks Ready, whose first call looks for a session bus, loads the
 * function table and initialises the library; the outcome is kept in state_, so later calls skip
 * that work. A failed step, or a notification that cannot be shown, moves state_ to Unavailable,
 * and nothing leads back from there.
 */
#include "backend/desktop/DesktopNotifier.h"

#include "engine/Log.h"
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>
#include <libnotify/notify.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace backend {

bool HasDbusSession() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An unset and an empty variable are treated alike: user id 1000 then gives /run/user/1000,
    // and the socket looked for is /run/user/1000/bus.
    const std::string dir = runtime && *runtime ? runtime : "/run/user/" + std::to_string(::getuid());
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as no session.
    return std::filesystem::exists(std::filesystem::path(dir) / "bus", ec);
}

namespace {

// libnotify brings GLib, GIO and a dozen more libraries with it; loading them at process start
// would hold back the first frame for a service the game needs only when a notification is due.
struct Notify {
    // The symbols are bound by name at run time, so these types must match the C signatures in
    // libnotify and GLib.
    gboolean (*init)(const char*);
    void (*uninit)();
    NotifyNotification* (*notification_new)(const char*, const char*, const char*);
    void (*set_category)(NotifyNotification*, const char*);
    gboolean (*show)(NotifyNotification*, GError**);
    void (*error_free)(GError*);
    void (*object_unref)(gpointer);
};

// Null, with a log line, when the library cannot be loaded; loaded once for the process.
const Notify* LoadNotify() {
    // The static's initialiser runs once even with several threads calling, and a null result is
    // kept as well, so a failed load is not tried again.
    static const Notify* const loaded = []() -> const Notify* {
        // RTLD_NOW resolves the library's functions here, so a missing one fails this call and not
        // a later one.
        void* lib = ::dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            eng::LogWarn("Notifications: libnotify cannot be loaded ({})", ::dlerror());
            return nullptr;
        }
        // Static because its address is returned and must outlive the lambda.
        static Notify n{};
        // GLib's functions are found through libnotify's own dependencies.
        if (!(eng::BindSymbol(lib, "notify_init", n.init) &&
              eng::BindSymbol(lib, "notify_uninit", n.uninit) &&
              eng::BindSymbol(lib, "notify_notification_new", n.notification_new) &&
              eng::BindSymbol(lib, "notify_notification_set_category", n.set_category) &&
              eng::BindSymbol(lib, "notify_notification_show", n.show) &&
              eng::BindSymbol(lib, "g_error_free", n.error_free) &&
              eng::BindSymbol(lib, "g_object_unref", n.object_unref))) {
            eng::LogWarn("Notifications: libnotify lacks a function it needs ({})", ::dlerror());
            return nullptr;
        }
        return &n;
    }();
    return loaded;
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::string appName) : appName_(std::move(appName)) {}

DesktopNotifier::~DesktopNotifier() {
    // Ready state is reached only after LoadNotify gave a table, so the pointer is not null here.
    if (state_ == State::Ready) LoadNotify()->uninit();
}

bool DesktopNotifier::Ready() {
    if (state_ != State::Untried) return state_ == State::Ready;
    if (!HasDbusSession()) {
        eng::LogInfo("Notifications: no D-Bus session; desktop notifications are not shown this run");
        state_ = State::Unavailable;
        return false;
    }
    const Notify* notify = LoadNotify();
    if (!notify) {
        state_ = State::Unavailable;
        return false;
    }
    if (!notify->init(appName_.c_str())) {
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
    const Notify* notify = LoadNotify();
    NotifyNotification* note = notify->notification_new(n.title.c_str(), n.text.c_str(), nullptr);
    if (!note) return false;
    notify->set_category(note, n.channel.c_str());
    GError* error = nullptr;
    // The call fills error on failure; its message is read for the log before the error is freed
    // below.
    const bool shown = notify->show(note, &error);
    if (!shown) {
        // The server went away; once is enough to hear about it.
        eng::LogWarn("Notifications: cannot show '{}': {}; none are shown this run", n.title,
                     error && error->message ? error->message : "no answer");
        state_ = State::Unavailable;
    }
    if (error) notify->error_free(error);
    notify->object_unref(note);
    return shown;
}

}  // namespace backend
