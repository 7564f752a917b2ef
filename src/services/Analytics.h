#pragma once

#include <string_view>

namespace svc {

// Where the game reports its own analytics events. The ads layer installs the real sink when it
// starts; until then (and in tests that do not care) events go nowhere.
class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void LogEvent(std::string_view name) = 0;
};

namespace detail {
class NoAnalytics final : public Analytics {
  public:
    void LogEvent(std::string_view) override {}
};
inline Analytics*& InstalledAnalytics() {
    static Analytics* sink = nullptr;
    return sink;
}
}  // namespace detail

// The sink installed last, or one that drops every event. Main thread only.
[[nodiscard]] inline Analytics& CurrentAnalytics() {
    static detail::NoAnalytics none;
    Analytics* sink = detail::InstalledAnalytics();
    return sink ? *sink : none;
}

// Installs `sink` (not owned; it must outlive its installation). Null goes back to dropping events.
inline void InstallAnalytics(Analytics* sink) {
    detail::InstalledAnalytics() = sink;
}

}  // namespace svc
