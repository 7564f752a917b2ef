#pragma once

#include "engine/Component.h"
#include "game/ads/FirebaseManager.h"
#include "services/AdmobNetwork.h"
#include "services/ByteBrew.h"
#include "services/MaxNetwork.h"

#include <string>
#include <string_view>

namespace trove {

// The attribution service's side of the ads layer: it starts AppsFlyer, passes on every paid
// impression of either network with its format, and sends the attribution events. A scene
// component that survives scene changes. Without one in the scene, Instance() answers a bare copy
// that refuses every call with a log line.
class Karvex_AppsFlyer final : public eng::Component {
    TROVE_COMPONENT(Karvex_AppsFlyer)

  public:
    bool AppsFlyerInit_Sent = false;
    bool ObjAddedToScene = false;  // true once the scene created the component
    // Authored (assets/config/Analytics.json). The developer key is a secret: it goes to the SDK
    // and nowhere else, never to a log line, an event or a saved setting.
    std::string AppsFlyerDevKey;
    std::string ItunesID;
    bool callbackNotSet = true;

    // The scene's component, or the bare one.
    [[nodiscard]] static Karvex_AppsFlyer& Instance();

    // Starts the SDK (once Firebase has started, or with false when it cannot).
    void initAppsFlyer(bool firebaseAvailable);

    static void trackAdmobRevenue(const svc::AdmobAdValue& value, FirebaseManager::AdFormats format);
    static void trackMaxRevenue(const svc::MaxAdInfo& info, FirebaseManager::AdFormats format);
    // An in-app attribution event ("af_level_achieved", "LevelComplete3"...).
    static void logEvent(std::string_view eventName, const svc::TextParams& values = {});

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    // False, with the refusal's log line, while the SDK has not been started from the scene.
    [[nodiscard]] bool Ready() const;
    static inline Karvex_AppsFlyer* instance_ = nullptr;
};

}  // namespace trove
