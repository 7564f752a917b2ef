#include "backend/desktop/DesktopNotifier.h"
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

size_t CountLines(size_t from, const std::string& text) {
    const auto lines = eng::logging::Capture().LinesSince(from);
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                             [&](const std::string& l) { return l.find(text) != l.npos; }));
}

// A session bus that is named but not there: the notification library is loaded, starts, and
// cannot deliver; the game hears it once and is not held up again.
TEST(DesktopNotifier, ABusThatDoesNotAnswerIsReportedOnceAndNothingIsShown) {
    const ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS",
                        "unix:path=/tmp/trove-no-bus-" + std::to_string(::getpid()));
    const size_t from = eng::logging::Capture().Count();
    backend::DesktopNotifier notifier("Trove test");
    const eng::LocalNotification note{.channel = "rewards", .title = "Chest ready", .text = "Open it"};
    EXPECT_FALSE(notifier.Show(note));
    EXPECT_FALSE(notifier.Show(note));
    EXPECT_EQ(CountLines(from, "Notifications: cannot show 'Chest ready'"), 1u);
    EXPECT_EQ(CountLines(from, "cannot be loaded"), 0u);
}

}  // namespace
