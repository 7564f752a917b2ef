/*
 * Draws shapes in software, sampling at pixel centres, and turns panels into cached nine-slice
 * sprites. Boxes and stars go through a signed distance (negative inside), which ShapeColor makes
 * into fill, border and edge coverage; rings, gradients and glows compute their pixels directly.
 * RoundedRect and Circle only fill in a style and hand it on to Panel. PanelSprite sizes its image
 * from the same ShadowMargins that Panel uses, so the slice borders and the drawn corners agree.
 * The drawing functions share no state; only PanelSprite reaches a cache, through Textures.
 */
#include "engine/gfx/Shapes.h"

#include "engine/gfx/Textures.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace eng {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Eases from 0 at `e0` to 1 at `e1`, flat at both ends. The edges must differ, since their gap is
// the divisor.
float SmoothStep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

// Signed distance to a rounded box centred at `c` with half-size `half` and corner radius `r`.
float RoundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
    // Taking abs folds the four corners into one. Outside, the length term measures to the nearest
    // edge or corner; inside, it is zero and the min term gives the depth.
    const glm::vec2 q = glm::abs(p - c) - (half - glm::vec2{r, r});
    return glm::length(glm::max(q, glm::vec2{0.f, 0.f})) + std::min(std::max(q.x, q.y), 0.f) - r;
}

// Signed distance to a closed polygon (negative inside).
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    // Distances stay squared until the single square root at the end. The sign flips at each edge
    // that a level ray from `p` crosses, so an odd number of crossings means inside. `v` must not
    // be empty.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * Clamp01(glm::dot(w, e) / glm::dot(e, e));
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Source over destination, non-premultiplied.
Color Over(Color src, Color dst) {
    const float a = src.a + dst.a * (1.f - src.a);
    // With no coverage the division in `mix` would be by zero; the destination's colour is kept at
    // alpha 0.
    if (a <= 0.f) return src.a > 0.f ? src : dst.WithAlpha(0.f);
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1.f - src.a)) / a; };
    return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

uint8_t Byte(float v) {
    // Rounding, not truncating, lets a byte read by Get and written back by Put come out
    // unchanged.
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f));
}

void Put(Image& img, int x, int y, Color c) {
    uint8_t* p = img.At(x, y);
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(c.a);
}

Color Get(const Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

// Fill, border and coverage of a shape at a pixel from its signed distance `d`.
Color ShapeColor(float d, Color fill, float border, Color borderColor) {
    Color c = fill;
    if (border > 0.f) {
        // With a border of 4, d = -2 gives 0 (all border), d = -4 gives 0.5 and d = -6 gives 1
        // (all fill), so the inner edge is blended over one pixel.
        const float inner = Clamp01(0.5f - (d + border));
        c = Color::Lerp(borderColor, fill, inner);
    }
    // A pixel centre on the outline (d = 0) is half covered; full coverage starts half a pixel
    // inside and ends half a pixel outside.
    c.a *= Clamp01(0.5f - d);
    return c;
}

float Drop(float shadow, float drop) {
    return drop < 0.f ? shadow * 0.4f : drop;
}

}  // namespace

ShapeMargins ShadowMargins(float shadow, float drop) {
    if (shadow <= 0.f) return {};
    const float fall = Drop(shadow, drop);
    // A drop moves room from the top to the bottom. Shadow 10 with the default drop falls 4,
    // giving margins of 10, 6, 10 and 14 (left, top, right, bottom); a drop beyond the blur width
    // leaves the top at 0.
    return {shadow, std::max(0.f, shadow - fall), shadow, shadow + fall};
}

Image Panel(int w, int h, const PanelStyle& style) {
    if (w <= 0 || h <= 0) return {};
    Image img(w, h);
    const ShapeMargins m = ShadowMargins(style.shadow, style.shadowDrop);
    const float drop = style.shadow > 0.f ? Drop(style.shadow, style.shadowDrop) : 0.f;
    const glm::vec2 lo{m.left, m.top}, hi{w - m.right, h - m.bottom};
    // Margins larger than the image would give a negative half-size, so it stops at 0, which also
    // keeps the radius range below valid.
    const glm::vec2 half = glm::max((hi - lo) * 0.5f, glm::vec2{0.f, 0.f}), centre = (lo + hi) * 0.5f;
    const float radius = std::clamp(style.radius, 0.f, std::min(half.x, half.y));
    // Fully clear pixels keep a colour of their surroundings so filtering makes no dark fringe.
    const Color clear = (style.shadow > 0.f ? style.shadowColor : style.fill).WithAlpha(0.f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const glm::vec2 p{x + 0.5f, y + 0.5f};
            const float d = RoundBox(p, centre, half, radius);
            Color fill = style.fill;
            if (style.fillBottom && hi.y > lo.y)
                fill = Color::Lerp(style.fill, *style.fillBottom, Clamp01((p.y - lo.y) / (hi.y - lo.y)));
            if (style.highlight > 0.f) {
                // A thin light line just inside the top edge.
                const float band = Clamp01(1.f - std::abs(d + style.border + 1.5f) / 1.5f);
                // Fades the line out on its way down the sides: a radius of 24 gives it 30.8
                // pixels from the shape's top.
                const float upper = Clamp01(1.f - (p.y - lo.y) / (radius * 1.2f + 2.f));
                const float k = Clamp01(style.highlight) * band * upper;
                fill = Color::Lerp(fill, Color::White().WithAlpha(fill.a), k);
            }
            Color c = ShapeColor(d, fill, style.border, style.borderColor);
            if (style.shadow > 0.f) {
                const float ds = RoundBox(p, centre + glm::vec2{0.f, drop}, half, radius);
                // The shadow is the same box moved down by `drop`. A blur of 10 is full from 3.5
                // pixels inside its edge and gone 10 pixels outside, which is just what the side
                // margins hold.
                const float k = 1.f - SmoothStep(-style.shadow * 0.35f, style.shadow, ds);
                const Color sh = style.shadowColor.WithAlpha(style.shadowColor.a * k);
                c = Over(c, sh);
            }
            Put(img, x, y, c.a > 0.f ? c : clear);
        }
    return img;
}

Image RoundedRect(int w, int h, float radius, Color fill, float border, Color borderColor, float shadow) {
    PanelStyle s;
    s.radius = radius;
    s.fill = fill;
    s.border = border;
    s.borderColor = borderColor;
    s.shadow = shadow;
    return Panel(w, h, s);
}

Image Circle(int d, Color fill, float border, Color borderColor, float shadow) {
    // The diameter passed as radius is far too large on purpose: Panel clamps it to half the
    // shape, which makes the box round. With the default drop the margins take equal width and
    // height, so it stays a circle.
    return RoundedRect(d, d, static_cast<float>(d), fill, border, borderColor, shadow);
}

Image Ring(int d, float thickness, Color color) {
    if (d <= 0) return {};
    Image img(d, d);
    const float c = d * 0.5f;
    const float t = std::clamp(thickness, 0.f, c);
    // The band's outer edge sits half a pixel inside the image, leaving room for its soft edge.
    // For d = 64 and thickness 8 the centre line is at 27.5 and the band runs from 23.5 to 31.5.
    const float mid = c - 0.5f - t * 0.5f;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            const float r = std::hypot(x + 0.5f - c, y + 0.5f - c);
            const float dist = std::abs(r - mid) - t * 0.5f;
            Put(img, x, y, color.WithAlpha(color.a * Clamp01(0.5f - dist)));
        }
    return img;
}

Image Star(int d, Color fill, int points, float innerRatio, float border, Color borderColor,
           float roundness) {
    if (d <= 0) return {};
    Image img(d, d);
    points = std::clamp(points, 3, 64);
    const float c = d * 0.5f;
    const float round = std::max(0.f, roundness);
    // Rounding later grows the outline by `round`, so the polygon is drawn that much smaller and
    // the tips still end a pixel from the image edge.
    const float outer = c - 1.f - round;
    const float inner = outer * Clamp01(innerRatio);
    std::vector<glm::vec2> v;
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top, as y points down, and alternates tip and inner corner; five points
        // make ten vertices 36 degrees apart.
        const float a = -pi * 0.5f + pi * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({c + r * std::cos(a), c + r * std::sin(a)});
    }
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            const float dist = Polygon({x + 0.5f, y + 0.5f}, v) - round;
            const Color col = ShapeColor(dist, fill, border, borderColor);
            Put(img, x, y, col.a > 0.f ? col : fill.WithAlpha(0.f));
        }
    return img;
}

Image VerticalGradient(int w, int h, Color top, Color bottom) {
    if (w <= 0 || h <= 0) return {};
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 makes the last row exactly `bottom`; a single row takes `top` instead
        // of dividing by zero.
        const Color c = Color::Lerp(top, bottom, h > 1 ? static_cast<float>(y) / (h - 1) : 0.f);
        for (int x = 0; x < w; ++x) Put(img, x, y, c);
    }
    return img;
}

Image HorizontalGradient(int w, int h, Color left, Color right) {
    if (w <= 0 || h <= 0) return {};
    Image img(w, h);
    for (int x = 0; x < w; ++x) {
        const Color c = Color::Lerp(left, right, w > 1 ? static_cast<float>(x) / (w - 1) : 0.f);
        for (int y = 0; y < h; ++y) Put(img, x, y, c);
    }
    return img;
}

Image RadialGlow(int d, Color color, float falloff) {
    if (d <= 0) return {};
    Image img(d, d);
    RadialGlowRows(img, 0, d, color, falloff);
    return img;
}

void RadialGlowRows(Image& img, int y0, int y1, Color color, float falloff) {
    const int d = img.width;
    const float c = d * 0.5f;
    // The exponent stays above zero so that the edge, where the base is 0, still comes out fully
    // clear.
    const float k = std::max(0.01f, falloff);
    for (int y = std::max(0, y0); y < std::min(y1, img.height); ++y)
        for (int x = 0; x < d; ++x) {
            // Measured from the centre of the whole image, not of the band, so separately drawn
            // bands join without a seam. Halfway out, a falloff of 2 leaves a quarter of the
            // alpha.
            const float r = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
            Put(img, x, y, color.WithAlpha(color.a * std::pow(Clamp01(1.f - r), k)));
        }
}

void Composite(Image& dst, const Image& src, int ox, int oy) {
    // A negative offset skips the source rows or columns that fall outside: with ox = -3, source
    // column 3 lands on column 0.
    for (int y = std::max(0, -oy); y < src.height && y + oy < dst.height; ++y)
        for (int x = std::max(0, -ox); x < src.width && x + ox < dst.width; ++x) {
            const Color s = Get(src, x, y);
            if (s.a <= 0.f) continue;
            Put(dst, x + ox, y + oy, Over(s, Get(dst, x + ox, y + oy)));
        }
}

Image Tinted(const Image& src, Color tint) {
    Image out = src;
    for (size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
        // Alpha is multiplied too, and a tint above 1 saturates at 255 in Byte.
        out.pixels[i] = Byte(out.pixels[i] / 255.f * tint.r);
        out.pixels[i + 1] = Byte(out.pixels[i + 1] / 255.f * tint.g);
        out.pixels[i + 2] = Byte(out.pixels[i + 2] / 255.f * tint.b);
        out.pixels[i + 3] = Byte(out.pixels[i + 3] / 255.f * tint.a);
    }
    return out;
}

// Anything that changes Panel's pixels must be part of this key, or two looks would share one
// texture. Lengths are written to two decimals, so radii of 12.001 and 12.004 count as the same.
std::string PanelKey(const PanelStyle& s) {
    auto hex = [](Color c) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        return std::string(buf);
    };
    char nums[96];
    std::snprintf(nums, sizeof nums, "r%.2f:b%.2f:s%.2f:d%.2f:h%.2f", s.radius, s.border, s.shadow,
                  s.shadowDrop, s.highlight);
    return "panel:" + std::string(nums) + ":" + hex(s.fill) + ":" +
           (s.fillBottom ? hex(*s.fillBottom) : "-") + ":" + hex(s.borderColor) + ":" + hex(s.shadowColor);
}

Sprite PanelSprite(Textures& textures, const PanelStyle& style) {
    const ShapeMargins m = ShadowMargins(style.shadow, style.shadowDrop);
    const float r = std::max(0.f, style.radius);
    // Each slice border holds the margin, the corner and a pixel of the straight edge.
    const float l = std::ceil(m.left + r + 1.f), t = std::ceil(m.top + r + 1.f);
    const float rr = std::ceil(m.right + r + 1.f), b = std::ceil(m.bottom + r + 1.f);
    // Four extra pixels form the stretchable middle. Radius 24 with shadow 10 gives borders of 35,
    // 31, 35 and 39, hence a 74 x 74 image. The size follows from the style alone, so the key
    // needs no size.
    const int w = static_cast<int>(l + rr) + 4, h = static_cast<int>(t + b) + 4;
    Sprite s = textures.SpriteOf(textures.GetOrCreate(PanelKey(style), [&] { return Panel(w, h, style); }));
    s.border[0] = l;
    s.border[1] = t;
    s.border[2] = rr;
    s.border[3] = b;
    return s;
}

Sprite PanelSprite(Textures& textures, float radius, Color fill, float border, Color borderColor,
                   float shadow) {
    PanelStyle s;
    s.radius = radius;
    s.fill = fill;
    s.border = border;
    s.borderColor = borderColor;
    s.shadow = shadow;
    return PanelSprite(textures, s);
}

}  // namespace eng
