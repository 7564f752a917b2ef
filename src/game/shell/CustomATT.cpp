/*
 * Reads the orientation once at start and switches one of two layouts on and the other off,
 * skipping an empty handle; a later rotation changes nothing here.
 */
#include "game/shell/CustomATT.h"

#include "engine/Engine.h"
#include "engine/platform/Platform.h"

namespace trove {

void CustomATT::Start() {
    const bool landscapeLeft =
        GetEngine().GetPlatform().ScreenOrientation() == eng::Orientation::LandscapeLeft;
    eng::GameObject* shown = (landscapeLeft ? landscape : portait).Resolve();
    eng::GameObject* hidden = (landscapeLeft ? portait : landscape).Resolve();
    if (hidden) hidden->SetActive(false);
    if (shown) shown->SetActive(true);
}

}  // namespace trove
