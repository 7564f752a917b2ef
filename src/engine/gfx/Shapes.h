#pragma once

#include "engine/gfx/Color.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Texture.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace eng {

class Textures;

// Procedural art: anti-aliased shapes drawn into RGBA images (non-premultiplied, rows top to
// bottom). Sizes are pixels. Shapes with a drop shadow keep a margin inside the image for it:
// `shadow` on the left, right and top, `shadow` plus the drop below; the shape fills the rest.

// The look of a rounded panel or button.
struct PanelStyle {
    float radius = 24.f;
    Color fill = Color::White();
    std::optional<Color> fillBottom;  // vertical gradient from `fill` (top) to this
    float border = 0.f;               // width, drawn inside the edge
    Color borderColor = Color::Black();
    float shadow = 0.f;  // blur width of the drop shadow
    Color shadowColor{0.f, 0.f, 0.f, 0.35f};
    float shadowDrop = -1.f;  // how far the shadow falls below; negative: shadow * 0.4
    float highlight = 0.f;    // 0..1: a light line along the top inside edge
};

// Margins the shadow takes inside a shape's image.
struct ShapeMargins {
    float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
};
[[nodiscard]] ShapeMargins ShadowMargins(float shadow, float drop = -1.f);

[[nodiscard]] Image Panel(int w, int h, const PanelStyle& style);
[[nodiscard]] Image RoundedRect(int w, int h, float radius, Color fill, float border = 0.f,
                                Color borderColor = {}, float shadow = 0.f);
// A disc `d` wide (shadow margins included), optionally with a border.
[[nodiscard]] Image Circle(int d, Color fill, float border = 0.f, Color borderColor = {}, float shadow = 0.f);
// A ring `d` wide whose band is `thickness` thick.
[[nodiscard]] Image Ring(int d, float thickness, Color color);
// A star with `points` tips; the inner corners lie at innerRatio of the outer radius.
[[nodiscard]] Image Star(int d, Color fill, int points = 5, float innerRatio = 0.5f, float border = 0.f,
                         Color borderColor = {}, float roundness = 0.f);
[[nodiscard]] Image VerticalGradient(int w, int h, Color top, Color bottom);
[[nodiscard]] Image HorizontalGradient(int w, int h, Color left, Color right);
// A soft glow: `color` at the centre fading to nothing at the edge; falloff > 1 keeps it tighter.
[[nodiscard]] Image RadialGlow(int d, Color color, float falloff = 2.f);
// Rows [y0, y1) of that glow into `img`, which is d x d: a large glow drawn a band at a time comes
// out the same as in one go.
void RadialGlowRows(Image& img, int y0, int y1, Color color, float falloff = 2.f);

// Draws `src` over `dst` with its top-left at (x, y), alpha blended, clipped to dst.
void Composite(Image& dst, const Image& src, int x, int y);
// The image with every pixel's colour multiplied by `tint`.
[[nodiscard]] Image Tinted(const Image& src, Color tint);

// A nine-sliced panel sprite (see PanelStyle), cached in `textures` under a key made from the
// style, so asking again is cheap. Its corners hold the radius, border and shadow margins; with a
// fillBottom gradient the colour change stays in the top and bottom slices.
[[nodiscard]] Sprite PanelSprite(Textures& textures, const PanelStyle& style);
[[nodiscard]] Sprite PanelSprite(Textures& textures, float radius, Color fill, float border = 0.f,
                                 Color borderColor = {}, float shadow = 0.f);
// The cache key PanelSprite uses.
[[nodiscard]] std::string PanelKey(const PanelStyle& style);

}  // namespace eng
