/*
 * Draws a picture into a tile from a chain of ever smaller copies. MakeGlyphMips multiplies the
 * colours by alpha, puts one transparent texel around the picture and keeps halving it; DrawGlyph
 * chooses a copy, clips the turned rectangle to the tile and walks it row by row in 16.16 fixed
 * point. Both rely on the same rule: a level's width and height include the border, so the picture
 * itself is 2 smaller each way.
 */
#include "game/play/ArtPixels.h"

namespace trove::art {

namespace pixels {

// A glyph turned, flipped and tinted, sampled bilinearly from the closest copy not smaller than
// the drawn size.
void DrawGlyph(Tile& t, const ArtSpace& s, const ArtItemAsset& item, const GlyphMips& g) {
    if (g.Empty() || g.height <= 0) return;
    const float hpx = item.scale * s.texelsPerUnit;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (!(hpx > 0.f)) return;
    const float aspect = static_cast<float>(g.width) / static_cast<float>(g.height);
    // With picture heights 64, 32 and 16 and a drawn height of 20, the loop stops at 32, since 16
    // would have to be enlarged. Above 64 it stays on level 0.
    size_t level = 0;
    while (level + 1 < g.levels.size() && static_cast<float>(g.levels[level + 1].height - 2) >= hpx) ++level;
    const GlyphLevel& img = g.levels[level];
    const float wl = static_cast<float>(img.width - 2), hl = static_cast<float>(img.height - 2);
    const float k = hpx / hl;  // drawn pixels per source texel
    const Frame f = FrameOf(s, item.center, item.rotation);
    // The extra k is the transparent border texel at drawn size, which keeps the softened edge
    // inside the box; the further pixel is a margin for rounding.
    const PixelRect box = Around(f.centre, TurnedHalf(f, glm::vec2{hpx * aspect * 0.5f + k, hpx * 0.5f + k}) +
                                               glm::vec2{1.f, 1.f})
                              .Intersect(t.Rect());
    if (box.Empty()) return;
    const float fs = item.flipX ? -1.f : 1.f;
    // Source steps for one pixel to the right. Mirroring changes the sign of source x only.
    const float dsx = fs * f.cs / k, dsy = f.sn / k;
    // Filtered reads take the texel and its right and lower neighbours.
    const float maxX = static_cast<float>(img.width) - 1.001f, maxY = static_cast<float>(img.height) - 1.001f;
    const bool tinted = !(item.tint == LevelColor{});
    const Pixel tint = PremulOf(item.tint, 255);
    // Adding the top bit stretches 255 to 256, so a full channel passes the later >> 8 unchanged:
    // 255 * 256 >> 8 is 255.
    const uint32_t ta = (tint >> 24) + ((tint >> 24) >> 7);  // 0..256
    const uint32_t tr = (tint & 0xff) + ((tint & 0xff) >> 7),
                   tg = ((tint >> 8) & 0xff) + (((tint >> 8) & 0xff) >> 7),
                   tb = ((tint >> 16) & 0xff) + (((tint >> 16) & 0xff) >> 7);
    const Pixel* src = img.px.data();
    const size_t stride = size_t(img.width);
    constexpr float kOne = 65536.f;
    for (int j = box.y0; j < box.y1; ++j) {
        const float dy = static_cast<float>(j) + 0.5f - f.centre.y;
        const float dx0 = static_cast<float>(box.x0) + 0.5f - f.centre.x;
        // Padded source coordinates of the row's first texel (the pad and the texel-centre shift
        // together add 0.5).
        const float sx0 = fs * (f.cs * dx0 - f.sn * dy) / k + wl * 0.5f + 0.5f;
        // At the glyph's centre both offsets are zero, so a picture 64 texels high is read at
        // 32.5, halfway between padded rows 32 and 33, its two middle rows.
        const float sy0 = (f.sn * dx0 + f.cs * dy) / k + hl * 0.5f + 0.5f;
        const float bx0 = static_cast<float>(box.x0);
        float from = bx0, to = static_cast<float>(box.x1 - 1);
        // Each call narrows the span to the pixels whose source coordinate stays in range on one
        // axis; after both, the sampling loop has little left to reject.
        KeepWhere(sx0, dsx, 0.f, maxX, bx0, from, to);
        KeepWhere(sy0, dsy, 0.f, maxY, bx0, from, to);
        const int x0 = std::max(box.x0, CeilI(from)), x1 = std::min(box.x1 - 1, FloorI(to));
        if (x1 < x0) continue;
        const float off = static_cast<float>(x0 - box.x0);
        int32_t fx = static_cast<int32_t>((sx0 + dsx * off) * kOne),
                fy = static_cast<int32_t>((sy0 + dsy * off) * kOne);
        const int32_t stepX = static_cast<int32_t>(dsx * kOne), stepY = static_cast<int32_t>(dsy * kOne);
        const int32_t limX = static_cast<int32_t>(maxX * kOne), limY = static_cast<int32_t>(maxY * kOne);
        Pixel* d = t.At(x0, j);
        for (int x = x0; x <= x1; ++x, ++d, fx += stepX, fy += stepY) {
            // The span was found in floats while the steps are truncated to fixed point, so the
            // ends can be slightly off. For a level 66 wide the limit is 64.999, so the last texel
            // pair read is 64 and 65.
            if (fx < 0 || fy < 0 || fx > limX || fy > limY) continue;
            const uint32_t ix = static_cast<uint32_t>(fx) >> 16, iy = static_cast<uint32_t>(fy) >> 16;
            // The weights are the top 8 bits of the fraction: 10.75 gives texel 10 and weight 192.
            const uint32_t wx = (static_cast<uint32_t>(fx) >> 8) & 0xff,
                           wy = (static_cast<uint32_t>(fy) >> 8) & 0xff;
            const Pixel* p0 = src + size_t(iy) * stride + ix;
            // Four texels with zero alpha add nothing, so the blend is skipped.
            if ((p0[0] | p0[1] | p0[stride] | p0[stride + 1]) >> 24 == 0) continue;
            Pixel v = Bilinear(p0, stride, wx, wy);
            if (tinted) {
                v = Pack(((v & 0xff) * tr) >> 8, (((v >> 8) & 0xff) * tg) >> 8,
                         (((v >> 16) & 0xff) * tb) >> 8, ((v >> 24) * ta) >> 8);
            }
            *d = Over(*d, v);
        }
    }
}

}  // namespace pixels

using namespace pixels;

GlyphMips MakeGlyphMips(const eng::Image& src) {
    GlyphMips g;
    if (src.Empty()) return g;
    g.width = src.width;
    g.height = src.height;
    GlyphLevel level{src.width + 2, src.height + 2, {}};
    // The zero fill is what makes the border transparent; only the inner texels are written below.
    level.px.assign(size_t(level.width) * size_t(level.height), 0);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const uint8_t* p = src.At(x, y);
            const uint32_t a = p[3];
            // Multiplying by alpha before any averaging keeps the colour of transparent texels
            // from bleeding into the edges.
            level.px[size_t(y + 1) * size_t(level.width) + size_t(x + 1)] =
                Pack(Div255(p[0] * a), Div255(p[1] * a), Div255(p[2] * a), a);
        }
    g.levels.push_back(std::move(level));
    // Stops once either side is 4 or less: 64 by 16 gives 32 by 8, then 16 by 4, and ends there.
    while (g.levels.back().height - 2 > 4 && g.levels.back().width - 2 > 4) {
        // This refers into g.levels, so it must not be used after the push_back below, which may
        // move the elements.
        const GlyphLevel& prev = g.levels.back();
        const int w = (prev.width - 2) / 2, h = (prev.height - 2) / 2;
        GlyphLevel next{w + 2, h + 2, {}};
        next.px.assign(size_t(next.width) * size_t(next.height), 0);
        const size_t ps = size_t(prev.width);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Pixel* p = &prev.px[size_t(2 * y + 1) * ps + size_t(2 * x + 1)];
                const Pixel q[4] = {p[0], p[1], p[ps], p[ps + 1]};
                // Averages two channels in one addition. Each sum is at most 4 * 255 + 2 = 1022,
                // which fits its 16-bit half, so nothing carries into the other channel. The added
                // 2 rounds to nearest: 1, 2, 2, 2 gives 9 >> 2 = 2.
                const uint32_t rb =
                    ((q[0] & kRB) + (q[1] & kRB) + (q[2] & kRB) + (q[3] & kRB) + 0x00020002u) >> 2;
                // These channels were moved down by 8 and must return there, so dividing by 4
                // becomes a left shift of 8 - 2 = 6.
                const uint32_t ag = (((q[0] >> 8) & kRB) + ((q[1] >> 8) & kRB) + ((q[2] >> 8) & kRB) +
                                     ((q[3] >> 8) & kRB) + 0x00020002u)
                                    << 6;
                next.px[size_t(y + 1) * size_t(next.width) + size_t(x + 1)] = (rb & kRB) | (ag & ~kRB);
            }
        g.levels.push_back(std::move(next));
    }
    return g;
}

}  // namespace trove::art
