#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/ads/FirebaseManager.h"
#include "services/ByteBrew.h"

#include <functional>
#include <string>
#include <string_view>

namespace trove {

// The ByteBrew mirror of the analytics hub: it keeps its own level context and the ads paid since
// the level started, and sends ByteBrew's custom, progression and ad events. One per app; a second
// copy destroys itself; it survives scene changes. Its object is active only while ByteBrew is
// enabled, so without it the mirror is off.
class ByteBrewHelper final : public eng::Component {
    TROVE_COMPONENT(ByteBrewHelper)

  public:
    static inline ByteBrewHelper* Instance = nullptr;

    int totalInterestitialAds = 0;  // paid since the level started
    int totalRewardedVideoAds = 0;
    int currentLevelNumber = -1;
    std::string currentLevelType = "Default";
    std::string currentLevelStatus = "Default";
    double LevelStartTime = 0;  // real seconds of the engine's clock
    // The game's hook for ByteBrew's remote values.
    std::function<void()> customRemoteValuesMethod;

    // The mirror when it may send: ByteBrew enabled, the helper in the scene and the SDK started.
    // Otherwise null, with one log line saying why.
    [[nodiscard]] static ByteBrewHelper* Mirror();

    // True once the SDK says it has started; until then each call asks it to start again.
    [[nodiscard]] bool isByteBrewInitialized();

    void logCustomEvent(std::string_view eventName, const svc::TextParams& params = {});
    void logLevelProgression(FirebaseManager::LevelStatus status, FirebaseManager::LevelType type, int n,
                             FirebaseManager::LevelFailReason reason);
    void logPowerUpUsage(FirebaseManager::PowerUpNames name, std::string_view powerUpNameAsPerGame);
    void logAdmobData(FirebaseManager::AdStatus status, FirebaseManager::AdFormats format,
                      Placeholders placement, const svc::AdmobAdValue* value);
    void logMaxAdData(FirebaseManager::AdStatus status, FirebaseManager::AdFormats format,
                      Placeholders placement, const svc::MaxAdInfo* info);
    // A paid ad: counts it for the level and sends ByteBrew's ad event of its format.
    void AdWatched(FirebaseManager::AdFormats format, Placeholders placement);

    void setRemoteConfigOnSuccess(std::function<void()> SuccessMethod);
    void fetchByteBrewRemoteConfig();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    [[nodiscard]] std::string TimeTaken() const;
    [[nodiscard]] svc::TextParams LevelReport() const;
    eng::Routine RetryRemoteConfig();
    eng::RoutineHandle retry_;
};

}  // namespace trove
