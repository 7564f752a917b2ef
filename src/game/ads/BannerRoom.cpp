#include "game/ads/BannerRoom.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "engine/world/WorldSystem.h"
#include "game/ads/Karvex.h"

namespace trove {

void BannerRoom::Awake() {
    panel_ = GetGameObject().GetComponent<eng::ui::RectTransform>();
}

void BannerRoom::LateUpdate() {
    eng::ui::RectTransform* panel = panel_.Resolve();
    if (!panel) return;
    float room = 0.f;
    if (const Karvex* kx = Karvex::Instance(); kx && kx->getbannerBeingShown()) {
        const AdmobBannerAds* admob = kx->formats.admobBanners;
        // Either network's banner is as high as the AdMob size asked for (50 for a standard one).
        const int heightDp =
            admob ? admob->CurrentSimpleBannerSize().height : svc::kAdmobStandardBanner.height;
        room = static_cast<float>(heightDp) * kUnitsPerDp;
    }
    // The world view under the banner: the level's bottom edge can be panned up above it.
    eng::Engine& engine = GetEngine();
    if (eng::Camera* camera = engine.World().MainCamera())
        if (auto* touch = camera->GetGameObject().GetComponent<eng::TouchCamera>()) {
            const float reference = static_cast<float>(engine.ReferenceSize().y);
            const float inset = reference > 0.f ? room * camera->ScreenSize().y / reference : 0.f;
            if (inset != touch->bottomInset) {
                touch->bottomInset = inset;
                touch->ClampView();
            }
        }
    if (room == room_) return;
    room_ = room;
    // Stretched anchors: the bottom edge moves up by `room`, the top edge stays.
    panel->sizeDelta.y = -room;
    panel->anchoredPosition.y = room * panel->pivot.y;
}

}  // namespace trove
