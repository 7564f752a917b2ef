#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace eng::ui {
class RectTransform;
}

namespace trove {

// Keeps a stretched UI panel clear of the bottom banner: while a banner is shown its bottom edge
// sits on the banner's top, otherwise on its parent's bottom. Put it on an object with a
// RectTransform that fills its parent (the safe area) with no offsets.
class BannerRoom final : public eng::Component {
    TROVE_COMPONENT(BannerRoom)

  public:
    // Canvas units per density-independent pixel of the banner (a 1080-wide phone at 3x).
    static constexpr float kUnitsPerDp = 3.f;
    // The room the banner takes now, in canvas units.
    [[nodiscard]] float Room() const { return room_; }

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    eng::Handle<eng::ui::RectTransform> panel_;
    float room_ = 0.f;
};

}  // namespace trove
