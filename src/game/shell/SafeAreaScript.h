#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/gfx/RenderList.h"
#include "engine/platform/Platform.h"

#include <glm/ext/vector_int2.hpp>

#include <optional>

namespace eng::ui {
class RectTransform;
}

namespace trove {

// Keeps a stretched UI panel inside the device's safe area (clear of notches and the home bar) by
// setting its anchors, and again whenever the safe area, the screen size or the orientation
// changes. Put it on an object that has its RectTransform already and fills its parent with no
// offsets; without a RectTransform the object is removed with an error line.
class SafeAreaScript final : public eng::Component {
    TROVE_COMPONENT(SafeAreaScript)

  public:
    // Follow the safe area across (x) and up and down (y); off uses the full screen on that axis.
    bool ConformX = true;
    bool ConformY = true;
    // One log line each time a new safe area is applied.
    bool Logging = false;

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Refresh();
    void ApplySafeArea(eng::RectF area);

    eng::Handle<eng::ui::RectTransform> Panel;
    eng::RectF LastSafeArea{0, 0, 0, 0};
    glm::ivec2 LastScreenSize{0, 0};
    // None until the first check, which a device always fails since it always reports one.
    std::optional<eng::Orientation> LastOrientation;
};

}  // namespace trove
