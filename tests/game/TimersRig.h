#pragma once

// A real engine over the scriptable platform (manual clock, fixed zone) and an in-memory store
// that outlives relaunches, as the device's store outlives the app.

#include "Rig.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace timers_rig {

// 2026-12-25T00:00:00Z in seconds since 1970 (calendar.timegm).
inline constexpr int64_t kChristmasUtc = 1'798'156'800;
inline constexpr int64_t kHour = 3'600;
inline constexpr int64_t kDay = 86'400;

struct Rig : testing_support::Rig {
    eng::Scene* scene = nullptr;

    explicit Rig(int64_t utc = kChristmasUtc, int64_t utcOffset = 0)
        : testing_support::Rig({.utc = utc, .utcOffset = utcOffset, .captureLog = true}) {
        scene = &Load("Timers");
    }

    // Ends the app and starts it again on the same store; components are added anew.
    void Relaunch() {
        testing_support::Rig::Relaunch();
        scene = &Load("Timers");
    }
    template <typename T>
    T& Add(const std::string& name) {
        return scene->CreateObject(name).AddComponent<T>();
    }
};

// Log lines written from construction on.
class LogWindow {
  public:
    LogWindow() : from_(eng::logging::Capture().Count()) {}
    [[nodiscard]] int Count(const std::string& needle) const {
        int n = 0;
        for (const auto& line : eng::logging::Capture().LinesSince(from_))
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }

  private:
    size_t from_;
};

}  // namespace timers_rig
