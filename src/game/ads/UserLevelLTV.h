#pragma once

#include "engine/Component.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

namespace eng {
class SettingsStore;
}

namespace trove {

// The player's accumulated ad revenue (US dollars) and its hand-over from the ad networks'
// callback threads to the main thread, where the LTV threshold events go out. Saved as
// "userLevelLTV" (float).
class UserLevelLTV {
  public:
    static constexpr const char* kSavedKey = "userLevelLTV";

    [[nodiscard]] static UserLevelLTV& Instance();

    // Any thread: adds a paid revenue; values that arrive before the next frame are summed.
    void updateUserLevelLTV(double value, std::string_view format);
    // A new run: the saved total is where the next revenue adds on (0 when missing or unusable).
    void Start(eng::SettingsStore& store);
    // Main thread, every frame: takes the waiting revenue, saves the new total and sends the
    // threshold events it crosses.
    void Step(eng::SettingsStore& store);

    [[nodiscard]] double userLevelLTV() const { return userLevelLTV_; }
    [[nodiscard]] double previousOnedayAdRevenueCache() const { return previousOnedayAdRevenueCache_; }

  private:
    void updateUserLevelLTVOnMainThread(eng::SettingsStore& store);

    std::mutex mutex_;
    double AdRevenueByFormat_ = 0;  // waiting, under mutex_
    std::string AdFormat_;          // under mutex_
    std::atomic<bool> logLTV_{false};
    double userLevelLTV_ = 0;
    double previousOnedayAdRevenueCache_ = 0;
};

// Runs the hand-over every frame. Sits on the analytics object, which survives scene changes.
class LTVHandOff final : public eng::Component {
    TROVE_COMPONENT(LTVHandOff)

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace trove
