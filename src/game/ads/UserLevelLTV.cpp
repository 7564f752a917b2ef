/*
 * Carries ad revenue from callback threads to the main thread and folds it into a saved running
 * total. updateUserLevelLTV adds to a sum under the mutex and raises a flag; Step lowers the flag,
 * takes the sum, saves the new total and reports the old and new totals. Start must run before the
 * first Step, or the total would grow from 0 and overwrite the saved one.
 */
#include "game/ads/UserLevelLTV.h"

#include "engine/Engine.h"
#include "engine/prefs/SettingsStore.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/KarvexLog.h"

#include <cmath>
#include <utility>

namespace trove {

UserLevelLTV& UserLevelLTV::Instance() {
    static UserLevelLTV ltv;
    return ltv;
}

void UserLevelLTV::updateUserLevelLTV(double value, std::string_view format) {
    // A revenue the network could not tell (-1) or a broken one must not move the total.
    if (!std::isfinite(value) || value <= 0) return;
    {
        std::lock_guard lock(mutex_);
        AdRevenueByFormat_ += value;
        AdFormat_ = std::string(format);
    }
    // Raised only after the sum is written; raised earlier, Step could clear the flag and miss
    // revenue not yet added.
    logLTV_ = true;
}

void UserLevelLTV::Start(eng::SettingsStore& store) {
    const float saved = store.GetFloat(kSavedKey, 0.f);
    previousOnedayAdRevenueCache_ = std::isfinite(saved) && saved > 0.f ? saved : 0.0;
    userLevelLTV_ = previousOnedayAdRevenueCache_;
}

void UserLevelLTV::Step(eng::SettingsStore& store) {
    if (logLTV_.exchange(false)) updateUserLevelLTVOnMainThread(store);
}

void UserLevelLTV::updateUserLevelLTVOnMainThread(eng::SettingsStore& store) {
    double revenue;
    std::string format;
    {
        std::lock_guard lock(mutex_);
        // Emptying the sum keeps revenue from counting twice. Payments of 0.02 and then 0.03
        // before one Step are reported as 0.05 under the later format.
        revenue = std::exchange(AdRevenueByFormat_, 0.0);
        format = AdFormat_;
    }
    userLevelLTV_ = previousOnedayAdRevenueCache_ + revenue;
    store.SetFloat(kSavedKey, static_cast<float>(userLevelLTV_));
    FirebaseManager::LogTcpaFirebaseAdRevenueEvent(previousOnedayAdRevenueCache_, userLevelLTV_, format);
    previousOnedayAdRevenueCache_ = userLevelLTV_;
}

void LTVHandOff::Awake() {
    UserLevelLTV::Instance().Start(GetEngine().Settings());
}

void LTVHandOff::Update() {
    UserLevelLTV::Instance().Step(GetEngine().Settings());
}

}  // namespace trove
