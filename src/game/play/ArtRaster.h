#pragma once

// Draws level art (gradients, shapes, strokes, glyphs) into premultiplied RGBA tiles. Pure pixel
// code with no engine objects, so the bake can be split into small steps and tests can read the
// pixels back.

#include "engine/gfx/Image.h"
#include "game/core/LevelAsset.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace trove::art {

// Art pixels: x = (worldX - left) * texelsPerUnit, y = (top - worldY) * texelsPerUnit (y down).
struct ArtSpace {
    float left = 0.f;
    float top = 0.f;
    float texelsPerUnit = 64.f;

    [[nodiscard]] glm::vec2 ToPixels(glm::vec2 world) const {
        return {(world.x - left) * texelsPerUnit, (top - world.y) * texelsPerUnit};
    }
};

// Half-open box of art pixels.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    [[nodiscard]] bool Empty() const { return x1 <= x0 || y1 <= y0; }
    [[nodiscard]] int64_t Area() const { return Empty() ? 0 : int64_t{x1 - x0} * (y1 - y0); }
    [[nodiscard]] PixelRect Intersect(const PixelRect& o) const;
};

// Premultiplied RGBA8 packed as r | g << 8 | b << 16 | a << 24.
using Pixel = uint32_t;

// A premultiplied working image over the art pixels [x0, x0 + width) x [y0, y0 + height).
struct Tile {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<Pixel> px;

    Tile() = default;
    Tile(int x, int y, int w, int h) : x0(x), y0(y), width(w), height(h), px(size_t(w) * size_t(h), 0) {}
    [[nodiscard]] PixelRect Rect() const { return {x0, y0, x0 + width, y0 + height}; }
    // The texel at (x, y); the texels to its right follow it.
    [[nodiscard]] Pixel* At(int x, int y) { return &px[size_t(y - y0) * size_t(width) + size_t(x - x0)]; }
    // Moves the tile and fills it with `fill` (premultiplied; clear by default), keeping its memory.
    void Reset(int x, int y, int w, int h, Pixel fill = 0);
    void Fill(LevelColor c);
    // A colour as tile pixels are stored.
    [[nodiscard]] static Pixel Premultiplied(LevelColor c);
};

// One premultiplied copy of a glyph, padded by a clear texel on every side so that filtered reads
// never leave it.
struct GlyphLevel {
    int width = 0, height = 0;  // padded
    std::vector<Pixel> px;
};

// A glyph ready for drawing: copies at halving sizes.
struct GlyphMips {
    int width = 0, height = 0;  // of the original, in texels
    std::vector<GlyphLevel> levels;

    [[nodiscard]] bool Empty() const { return levels.empty(); }
};
[[nodiscard]] GlyphMips MakeGlyphMips(const eng::Image& straightAlpha);

// The art pixels an item may touch (its anti-aliased fringe included); glyphs need their aspect.
[[nodiscard]] PixelRect ItemBounds(const ArtSpace& space, const ArtItemAsset& item, float glyphAspect = 1.f);
// Relative cost of drawing one pixel of the item's bounds, for spreading a bake over frames.
[[nodiscard]] int ItemCostWeight(const ArtItemAsset& item);

// Draws the item into the tile, clipped to it. A glyph item needs its mips (null draws nothing).
void DrawItem(Tile& tile, const ArtSpace& space, const ArtItemAsset& item, const GlyphMips* glyph = nullptr);

// The tile's pixels with straight alpha, as textures take them. `opaque` promises every texel is
// fully opaque (a tile that started from an opaque fill), which skips the conversion.
[[nodiscard]] eng::Image ToImage(const Tile& tile, bool opaque = false);

}  // namespace trove::art
