/*
 * Both public log calls go through one filter, so the switch and the one-off notice treat info and
 * error lines alike. Two atomics hold all the state, without a lock.
 */
#include "game/ads/KarvexLog.h"

#include "engine/Log.h"

#include <atomic>

namespace trove {

namespace {
std::atomic<bool> gEnabled{true};
std::atomic<bool> gDisabledNoticeWritten{false};

enum class Level { Info, Error };

void Write(Level level, std::string_view msg) {
    if (!gEnabled.load()) {
        // The exchange lets just one of several racing threads write the notice; the message that
        // triggered it is dropped.
        if (!gDisabledNoticeWritten.exchange(true)) eng::LogInfo("Karvex: All Logs are Disabled");
        return;
    }
    if (level == Level::Error)
        eng::LogError("Karvex: {}", msg);
    else
        eng::LogInfo("Karvex: {}", msg);
}
}  // namespace

void KarvexLog::log(std::string_view msg) {
    Write(Level::Info, msg);
}

void KarvexLog::error(std::string_view msg) {
    Write(Level::Error, msg);
}

bool KarvexLog::Enabled() {
    return gEnabled.load();
}

void KarvexLog::SetEnabled(bool on) {
    gEnabled.store(on);
}

void KarvexLog::Restart() {
    gEnabled.store(true);
    gDisabledNoticeWritten.store(false);
}

}  // namespace trove
