#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace svc {

// One parameter of an event: text, whole number or number. Order within an event is kept.
struct AnalyticsParam {
    std::string name;
    std::variant<std::string, int64_t, double> value;

    bool operator==(const AnalyticsParam&) const = default;
};

// The main analytics service (Firebase Analytics) as the analytics hub sees it. The hub decides
// what is sent and when; a service only receives. The app installs the real sink; until then (and
// in tests that do not care) events go nowhere.
class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void LogEvent(std::string_view name) = 0;
    // An event with parameters, in order; a sink that keeps only names drops them.
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParam>& params) {
        (void)params;
        LogEvent(name);
    }
    // Firebase Messaging's device token: `onToken` runs (main thread) with every new token.
    virtual void OnMessagingToken(std::function<void(const std::string& token)> onToken) { (void)onToken; }
};

namespace detail {
class NoAnalytics final : public Analytics {
  public:
    void LogEvent(std::string_view) override {}
    void LogEvent(std::string_view, const std::vector<AnalyticsParam>&) override {}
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
