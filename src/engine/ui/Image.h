#pragma once

#include "engine/gfx/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace eng::ui {

// A sprite (or, without one, a solid rectangle in `color`) stretched over the object's rect.
// Sliced: a sprite with nine-slice borders keeps its corners at texel size (times borderScale) and
// stretches the edges and the centre. Filled: shows `fillAmount` (0..1) of the image:
//   Horizontal  fillOrigin 0 = from the left, 1 = from the right
//   Vertical    fillOrigin 0 = from the bottom, 1 = from the top
//   Radial360   fillOrigin 0 = bottom, 1 = right, 2 = top, 3 = left; clockwise unless fillClockwise
//               is false (drawn from a cached masked copy, fill quantised to 1/120).
class Image final : public Graphic {
    TROVE_COMPONENT(Image)

  public:
    enum class ImageType { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Image() = default;
    explicit Image(Sprite s) : sprite(std::move(s)) {}

    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Simple and Filled: fit the sprite inside the rect keeping its aspect, centred.
    bool preserveAspect = false;
    // Sliced: multiplies the drawn size of the borders.
    float borderScale = 1.f;

    void SetSprite(Sprite s) { sprite = std::move(s); }
    void SetFillAmount(float f);
    // Sets the rect's size to the sprite's size in texels.
    void SetNativeSize();

    void Draw(const UiDrawContext& ctx) override;

  private:
    void DrawSimple(const UiDrawContext& ctx, const RectF& area) const;
    void DrawSliced(const UiDrawContext& ctx) const;
    void DrawFilled(const UiDrawContext& ctx, const RectF& area);
    std::shared_ptr<const Texture> radial_;  // keeps the masked copy in use alive
    bool warnedNoPixels_ = false;
};

}  // namespace eng::ui
