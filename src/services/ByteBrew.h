#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace svc {

// Text parameters of a ByteBrew or AppsFlyer event, in the order they were given.
using TextParams = std::vector<std::pair<std::string, std::string>>;

enum class ByteBrewProgressionType { Started, Completed, Failed };
enum class ByteBrewAdType { Interstitial, Reward, Banner };

[[nodiscard]] std::string_view ProgressionTypeName(ByteBrewProgressionType type);
[[nodiscard]] std::string_view ByteBrewAdTypeName(ByteBrewAdType type);

// The second analytics service (ByteBrew) as the analytics hub sees it: custom events with text
// parameters, progression events, ad events and its remote values.
class ByteBrew {
  public:
    virtual ~ByteBrew() = default;
    // Asks the service to start; it says when it has through IsByteBrewInitialized.
    virtual void InitializeByteBrew() = 0;
    [[nodiscard]] virtual bool IsByteBrewInitialized() const = 0;
    virtual void NewCustomEvent(std::string_view name, const TextParams& params = {}) = 0;
    virtual void NewProgressionEvent(ByteBrewProgressionType type, std::string_view environment,
                                     std::string_view stage) = 0;
    virtual void TrackAdEvent(ByteBrewAdType type, std::string_view placement) = 0;
    // `onUpdate` runs on the main thread whenever the service's remote values were updated.
    virtual void RemoteConfigsUpdated(std::function<void()> onUpdate) = 0;
};

namespace detail {
class NoByteBrew final : public ByteBrew {
  public:
    void InitializeByteBrew() override {}
    [[nodiscard]] bool IsByteBrewInitialized() const override { return false; }
    void NewCustomEvent(std::string_view, const TextParams&) override {}
    void NewProgressionEvent(ByteBrewProgressionType, std::string_view, std::string_view) override {}
    void TrackAdEvent(ByteBrewAdType, std::string_view) override {}
    void RemoteConfigsUpdated(std::function<void()>) override {}
};
inline ByteBrew*& InstalledByteBrew() {
    static ByteBrew* service = nullptr;
    return service;
}
}  // namespace detail

// The service installed last, or one that never starts. Main thread only.
[[nodiscard]] inline ByteBrew& CurrentByteBrew() {
    static detail::NoByteBrew none;
    ByteBrew* service = detail::InstalledByteBrew();
    return service ? *service : none;
}

// Installs `service` (not owned; it must outlive its installation). Null uninstalls it.
inline void InstallByteBrew(ByteBrew* service) {
    detail::InstalledByteBrew() = service;
}

}  // namespace svc
