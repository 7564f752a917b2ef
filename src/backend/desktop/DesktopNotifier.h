#pragma once

#include "engine/platform/Platform.h"

#include <memory>

namespace backend {

// Shows local notifications as freedesktop desktop notifications (libnotify). Without a D-Bus
// session, or when the notification service does not answer, it says so once in the log and
// shows nothing from then on; the game goes on either way.
class DesktopNotifier {
  public:
    // `appName` is what the notification server shows as the sender.
    explicit DesktopNotifier(std::string appName);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // False when nothing was shown.
    bool Show(const eng::LocalNotification& n);

  private:
    bool Ready();

    std::string appName_;
    enum class State { Untried, Ready, Unavailable } state_ = State::Untried;
};

// True when the environment names a D-Bus session bus, or the user's standard bus socket exists.
[[nodiscard]] bool HasDbusSession();

}  // namespace backend
