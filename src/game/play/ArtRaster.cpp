/*
 * Draws art items into a tile of premultiplied pixels and turns the finished tile into an image.
 * DrawItem picks a routine by the item's kind. The shape routines here convert the item to pixel
 * space, clip it to the tile, and go row by row, blending whole runs of texels at once and working
 * out coverage singly near the edges. Each item is blended over what the tile already holds, so
 * the order of DrawItem calls decides what lies on top. A tile needs its Reset before drawing, and
 * ToImage comes last, since it converts to straight alpha.
 */
#include "game/play/ArtRaster.h"

#include "game/play/ArtPixels.h"

#include <array>
#include <bit>
#include <cstring>

namespace trove::art {

using namespace pixels;

namespace {

// Has no bounds check of its own: FillSpan clips the row and the span before it calls this.
void BlendOne(Tile& t, int x, int y, LevelColor c, float coverage) {
    const uint32_t cv = CoverageByte(coverage);
    if (cv) *t.At(x, y) = Over(*t.At(x, y), PremulOf(c, cv));
}

// One row of texels between the pixel edges xa and xb (the end texels blended by how much of
// them is covered), all at `rowCoverage`.
void FillSpan(Tile& t, int y, float xa, float xb, LevelColor c, float rowCoverage) {
    if (y < t.y0 || y >= t.y0 + t.height || rowCoverage <= 0.f) return;
    xa = std::max(xa, static_cast<float>(t.x0));
    xb = std::min(xb, static_cast<float>(t.x0 + t.width));
    if (!(xb > xa)) return;
    // A span from 2.25 to 5.5 gives texel 2 a coverage of 0.75, fills texels 3 and 4 whole, and
    // gives texel 5 a coverage of 0.5.
    const int ia = FloorI(xa), ib = FloorI(xb);
    if (ia == ib) {
        // Both ends fall in one texel, so its coverage is simply the width of the span.
        BlendOne(t, ia, y, c, (xb - xa) * rowCoverage);
        return;
    }
    BlendOne(t, ia, y, c, (static_cast<float>(ia) + 1.f - xa) * rowCoverage);
    if (ib > ia + 1) BlendRun(t.At(ia + 1, y), ib - ia - 1, PremulOf(c, CoverageByte(rowCoverage)));
    // A span that ends on the tile's right edge has ib one past the last texel, which must not be
    // written.
    if (ib < t.x0 + t.width) BlendOne(t, ib, y, c, (xb - static_cast<float>(ib)) * rowCoverage);
}

// An upright box between the pixel corners lt and rb, coloured from top to bottom.
void DrawBox(Tile& t, glm::vec2 lt, glm::vec2 rb, LevelColor top, LevelColor bottom) {
    const float h = rb.y - lt.y;
    if (!(h > 0.f)) return;
    const int j0 = std::max(FloorI(lt.y), t.y0), j1 = std::min(CeilI(rb.y), t.y0 + t.height);
    const bool flat = top == bottom;
    for (int j = j0; j < j1; ++j) {
        const float jf = static_cast<float>(j);
        // The part of this texel row that the box covers. A top edge at 1.5 gives row 1 a coverage
        // of 0.5, which FillSpan multiplies with the coverage across.
        const float rowCov = std::min(jf + 1.f, rb.y) - std::max(jf, lt.y);
        // The gradient is sampled at the row's centre. In a partly covered first or last row that
        // can lie outside the box, hence the clamp.
        const LevelColor c = flat ? top : Lerp(top, bottom, Clamp01((jf + 0.5f - lt.y) / h));
        FillSpan(t, j, lt.x, rb.x, c, rowCov);
    }
}

// Where the row y crosses a turned box of half extents `half`: false when it misses.
bool BoxRowSpan(const Frame& f, glm::vec2 half, float y, float& lo, float& hi) {
    if (!(half.x > 0.f && half.y > 0.f)) return false;
    const glm::vec2 c[4] = {f.ToPixels({-half.x, -half.y}), f.ToPixels({half.x, -half.y}),
                            f.ToPixels({half.x, half.y}), f.ToPixels({-half.x, half.y})};
    // Starting inverted means that a row which crosses no edge ends with hi < lo and is reported
    // as a miss.
    lo = 1e30f;
    hi = -1e30f;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 a = c[i], b = c[(i + 1) % 4];
        // Counting y on one side only skips level edges, which would divide by zero below.
        if ((a.y <= y) == (b.y <= y)) continue;
        const float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return hi >= lo;
}

// Where the row y crosses a turned ellipse of radii `half`.
bool EllipseRowSpan(const Frame& f, glm::vec2 half, float y, float& lo, float& hi) {
    if (!(half.x > 0.f && half.y > 0.f)) return false;
    const float ia = 1.f / (half.x * half.x), ib = 1.f / (half.y * half.y);
    const float dy = y - f.centre.y;
    // (cs dx - sn dy)^2 ia + (sn dx + cs dy)^2 ib <= 1, a quadratic in dx.
    const float qa = f.cs * f.cs * ia + f.sn * f.sn * ib;
    const float qb = 2.f * dy * f.cs * f.sn * (ib - ia);
    const float qc = dy * dy * (f.sn * f.sn * ia + f.cs * f.cs * ib) - 1.f;
    // Upright with radii 10 and 5 and dy = 3: qa = 0.01, qb = 0, qc = -0.64, so root = 0.16 and
    // the row spans 8 either side of the centre.
    const float disc = qb * qb - 4.f * qa * qc;
    if (disc < 0.f) return false;
    const float root = std::sqrt(disc);
    lo = f.centre.x + (-qb - root) / (2.f * qa);
    hi = f.centre.x + (-qb + root) / (2.f * qa);
    return true;
}

float RoundBoxDistance(glm::vec2 l, glm::vec2 half, float r) {
    // Signed distance, negative inside, measured from the box shrunk by r. With half (10, 6) and r
    // = 2 the centre gives q = (-8, -4) and so -6, the way to the nearest side; the square corner
    // (10, 6) gives about 0.83, outside the rounding.
    const glm::vec2 q = glm::abs(l) - (half - glm::vec2{r, r});
    return glm::length(glm::max(q, glm::vec2{0.f, 0.f})) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float EllipseDistance(glm::vec2 l, glm::vec2 half) {
    // An estimate that is zero on the rim and exact along both axes: with radii 10 and 5 the point
    // (12, 0) has k0 = 1.2 and k1 = 0.12, giving 2.
    const float k0 = glm::length(l / half);
    const float k1 = glm::length(l / (half * half));
    // At the centre k1 is zero and the formula would divide by it, so the smaller radius is
    // returned as the depth.
    if (!(k1 > 0.f)) return -std::min(half.x, half.y);
    return k0 * (k0 - 1.f) / k1;
}

enum class Sdf { RoundBox, Ellipse };

// A turned, rounded box or an ellipse with an optional vertical gradient and an inside border.
// The distance field is only evaluated where coverage or colour changes (the outer edge and the
// border's inner edge); the solid parts of each row are filled as runs.
void DrawSdfShape(Tile& t, const ArtSpace& s, const ArtItemAsset& item, Sdf kind) {
    const Frame f = FrameOf(s, item.center, item.rotation);
    const glm::vec2 half = glm::abs(item.size) * 0.5f * s.texelsPerUnit;
    if (!(half.x > 0.f && half.y > 0.f)) return;
    // Limited to the smaller half size, so that the corner circles fit inside the box.
    const float radius = std::clamp(item.radius * s.texelsPerUnit, 0.f, std::min(half.x, half.y));
    const float border = std::max(item.border * s.texelsPerUnit, 0.f);
    // Coverage runs on half a texel past the outline, so the box gets a texel of margin before it
    // is clipped.
    const PixelRect box = Around(f.centre, TurnedHalf(f, half) + glm::vec2{1.f, 1.f}).Intersect(t.Rect());
    if (box.Empty()) return;
    const LevelColor top = item.fill, bottom = item.fill2.value_or(item.fill);
    const bool flat = top == bottom;
    const Pixel solidFill = PremulOf(top, 255), solidBorder = PremulOf(item.borderColor, 255);
    // Spans of the row, outside in: the reach of the edge, the whole texels inside the edge, the
    // start of the border's inner edge, the whole texels of fill. Rounded corners are kept out
    // of the inner spans by the radius; outside the border's inner edge a corner only gets
    // further from the fill, so that span needs no such margin.
    const float corner = kind == Sdf::RoundBox ? radius : 0.f;
    // For an upright box with half (30, 20), radius 4 and border 10, the inner three come to
    // (24.5, 14.5), (21.5, 11.5) and (14.5, 4.5). On the middle row, texels within 14.5 of the
    // centre are plain fill, those from 21.5 to 24.5 are solid border, and the others out to 31
    // have their distance worked out.
    const glm::vec2 reach = half + glm::vec2{1.f, 1.f};
    const glm::vec2 inside = half - glm::vec2{corner + 1.5f, corner + 1.5f};
    const glm::vec2 borderEdge = half - glm::vec2{border - 1.5f, border - 1.5f};
    const glm::vec2 fillInside = half - glm::vec2{corner + border + 1.5f, corner + border + 1.5f};
    auto span = [&](glm::vec2 h, float y, float& lo, float& hi) {
        // A small shape or a wide border can shrink a size to zero or below, which means that the
        // span does not exist.
        if (!(h.x > 0.f && h.y > 0.f)) return false;
        return kind == Sdf::Ellipse ? EllipseRowSpan(f, h, y, lo, hi) : BoxRowSpan(f, h, y, lo, hi);
    };
    // Texels whose centres lie in the row's span of a shape of half size `h`, as an inclusive
    // index range (empty when the row misses it).
    auto texels = [&](bool want, glm::vec2 h, float y, int& a, int& b) {
        float lo = 0.f, hi = 0.f;
        const bool hit = want && span(h, y, lo, hi);
        // The centre of texel x is x + 0.5, hence the shift. A span from 2.3 to 6.8 gives texels 2
        // to 6; a miss gives 1 to 0, which is empty.
        a = hit ? CeilI(lo - 0.5f) : 1;
        b = hit ? FloorI(hi - 0.5f) : 0;
    };
    for (int j = box.y0; j < box.y1; ++j) {
        const float sy = static_cast<float>(j) + 0.5f;
        int xa, xb, ia, ib, ba, bb, fa, fb;
        texels(true, reach, sy, xa, xb);
        xa = std::max(xa, box.x0);
        xb = std::min(xb, box.x1 - 1);
        if (xb < xa) continue;
        texels(true, inside, sy, ia, ib);
        if (border > 0.f) {
            texels(border > 3.f, borderEdge, sy, ba, bb);
            if (border <= 3.f) ba = ia, bb = ib;  // no solid border band: all of it is edge
            texels(true, fillInside, sy, fa, fb);
        } else {
            // Without a border everything inside the edge is fill. ba and bb only need some value,
            // as the solid border test below asks for a border above 3.
            ba = bb = 0;
            fa = ia;
            fb = ib;
        }
        const float dy = sy - f.centre.y;
        auto local = [&](int x) {
            const float dx = static_cast<float>(x) + 0.5f - f.centre.x;
            // The transposed turn of Frame::ToPixels, which takes the texel's centre back to the
            // item's own axes.
            return glm::vec2{f.cs * dx - f.sn * dy, f.sn * dx + f.cs * dy};
        };
        auto shade = [&](glm::vec2 l, float dist) {
            LevelColor c = flat ? top : Lerp(top, bottom, Clamp01((l.y + half.y) / (2.f * half.y)));
            // The border blends into the fill over one texel around its inner edge. With a border
            // of 2, a distance of -1.5 is all border, -2 is half and half, and -2.5 is all fill.
            if (border > 0.f) c = Lerp(item.borderColor, c, Clamp01(0.5f - (dist + border)));
            return c;
        };
        Pixel* row = t.At(box.x0, j);
        // An upright gradient keeps one colour along a row.
        const bool rowFlat = flat || std::fabs(f.sn) < 1e-6f;
        // The distance of -1e6 lies far past any ordinary border, so shade returns the plain fill.
        // Any x of the row would do, since the colour does not change along it. The 0 stands for a
        // colour that varies and is not used.
        const Pixel rowFill = flat ? solidFill : rowFlat ? PremulOf(shade(local(xa), -1e6f), 255) : 0;
        for (int x = xa; x <= xb; ++x) {
            Pixel& d = row[x - box.x0];
            if (x >= fa && x <= fb) {
                if (rowFlat) {
                    const int end = std::min(fb, xb);
                    BlendRun(&d, end - x + 1, rowFill);
                    // Jumps to the end of the run just blended; the loop's own step then moves to
                    // the next texel.
                    x = end;
                } else {
                    d = Over(d, PremulOf(shade(local(x), -1e6f), 255));
                }
                continue;
            }
            const bool inEdge = x >= ia && x <= ib;
            const bool pastBorderEdge = x >= ba && x <= bb;
            // The fill was dealt with above, so a texel here that is inside the outer edge but
            // outside the border's inner one is border alone and needs no distance.
            if (border > 3.f && inEdge && !pastBorderEdge) {
                d = Over(d, solidBorder);
                continue;
            }
            const glm::vec2 l = local(x);
            const float dist =
                kind == Sdf::Ellipse ? EllipseDistance(l, half) : RoundBoxDistance(l, half, radius);
            // A centre right on the outline gets half coverage, half a texel further in gets all
            // of it, and half a texel out gets none.
            const uint32_t cv = CoverageByte(0.5f - dist);
            if (cv) d = Over(d, PremulOf(shade(l, dist), cv));
        }
    }
}

// An ellipse that fades out towards its rim: full inside 1 - soft of its radius, then a smooth
// falloff to nothing at the rim, worked out per texel so pools of light and shade show no rings.
// The fill's colours at every coverage are made once a row (once for a flat fill).
void DrawSoftEllipse(Tile& t, const ArtSpace& s, const ArtItemAsset& item) {
    const Frame f = FrameOf(s, item.center, item.rotation);
    const glm::vec2 half = glm::abs(item.size) * 0.5f * s.texelsPerUnit;
    if (!(half.x > 0.f && half.y > 0.f)) return;
    const PixelRect box = Around(f.centre, TurnedHalf(f, half) + glm::vec2{1.f, 1.f}).Intersect(t.Rect());
    if (box.Empty()) return;
    // The lower limit keeps the division by soft in the weight table away from zero.
    const float soft = std::clamp(item.soft, 1e-3f, 1.f), solid = 1.f - soft;
    const LevelColor top = item.fill, bottom = item.fill2.value_or(item.fill);
    const glm::vec2 inv{1.f / half.x, 1.f / half.y};
    const bool upright = std::fabs(f.sn) < 1e-6f;
    std::array<Pixel, 256> shades{};
    LevelColor made{0, 0, 0, 0};
    bool any = false;
    auto colours = [&](LevelColor c) {
        // The table is rebuilt when the colour differs from the last one made. The flag is needed
        // because a real first colour could equal the initial value of made while the table is
        // still unfilled.
        if (any && c == made) return;
        for (uint32_t k = 0; k < 256; ++k) shades[k] = PremulOf(c, k);
        made = c;
        any = true;
    };
    // Smoothstep by 1/255 steps of the normalised distance squared, so a texel costs a look-up.
    constexpr int kSteps = 1024;
    std::array<uint8_t, kSteps + 1> weight{};
    for (int k = 0; k <= kSteps; ++k) {
        // The index stands for the squared distance, so the square root is taken here and not per
        // texel. With soft = 0.5, entry 576 has rho = 0.75 and u = 0.5, which gives a weight of
        // 128.
        const float rho = std::sqrt(static_cast<float>(k) / kSteps);
        const float u = Clamp01((1.f - rho) / soft);
        weight[size_t(k)] = static_cast<uint8_t>(CoverageByte(rho <= solid ? 1.f : u * u * (3.f - 2.f * u)));
    }
    for (int j = box.y0; j < box.y1; ++j) {
        const float sy = static_cast<float>(j) + 0.5f;
        float lo = 0.f, hi = 0.f;
        // The bare radii suffice, without the margin the hard-edged shapes use, because the
        // coverage has already faded to nothing at the rim.
        if (!EllipseRowSpan(f, half, sy, lo, hi)) continue;
        const int xa = std::max(CeilI(lo - 0.5f), box.x0), xb = std::min(FloorI(hi - 0.5f), box.x1 - 1);
        if (xb < xa) continue;
        const float dy = sy - f.centre.y;
        if (top == bottom) {
            colours(top);
        } else if (upright) {
            colours(Lerp(top, bottom, Clamp01((dy + half.y) / (2.f * half.y))));
        }
        Pixel* row = t.At(xa, j);
        for (int x = xa; x <= xb; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - f.centre.x;
            const glm::vec2 l{(f.cs * dx - f.sn * dy) * inv.x, (f.sn * dx + f.cs * dy) * inv.y};
            const float q = l.x * l.x + l.y * l.y;
            // Rounding may put an end texel of the row just past the rim. Keeping q below 1 also
            // keeps the index below within the table.
            if (!(q < 1.f)) continue;
            // The colour changes along the row in this case, so it is asked for at each texel. l.y
            // runs from -1 to 1 here, already divided by the radius.
            if (top != bottom && !upright) colours(Lerp(top, bottom, Clamp01((l.y + 1.f) * 0.5f)));
            const uint8_t w = weight[size_t(q * kSteps)];
            if (w) row[x - xa] = Over(row[x - xa], shades[w]);
        }
    }
}

// Per-row coverage of spans: partial texels in `cover`, whole runs as steps in `delta`, summed
// when the row is blended.
struct RowCoverage {
    std::vector<float> cover, delta;
    int lo = 0, hi = -1;  // touched texels, inclusive

    void Reset(int width) {
        // Two slots more than there are texels: a span ending at the right edge writes slot width,
        // and DrawPolygon clears one slot past the last one touched.
        cover.assign(size_t(width) + 2, 0.f);
        delta.assign(size_t(width) + 2, 0.f);
        // An empty range, with lo past hi, so the first span sets both ends and an untouched row
        // can be told apart.
        lo = width + 1;
        hi = -1;
    }
    // xa, xb relative to the row's first texel, within [0, width].
    void AddSpan(float xa, float xb, float w) {
        if (!(xb > xa)) return;
        const int ia = FloorI(xa), ib = FloorI(xb);
        if (ia == ib) {
            cover[size_t(ia)] += (xb - xa) * w;
        } else {
            // For a span from 1.25 to 4.5 with weight 0.25, cover[1] gains 0.1875 and cover[4]
            // gains 0.125, while delta goes up by 0.25 at 2 and down again at 4. Texels 2 and 3
            // then get the full 0.25 from the running sum, however long the run is.
            cover[size_t(ia)] += (static_cast<float>(ia) + 1.f - xa) * w;
            delta[size_t(ia) + 1] += w;
            delta[size_t(ib)] -= w;
            cover[size_t(ib)] += (xb - static_cast<float>(ib)) * w;
        }
        lo = std::min(lo, ia);
        hi = std::max(hi, ib);
    }
};

// A filled polygon (even-odd), anti-aliased over four sub-rows per texel row.
void DrawPolygon(Tile& t, const ArtSpace& s, const ArtItemAsset& item) {
    if (item.points.size() < 3) return;
    std::vector<glm::vec2> pts;
    pts.reserve(item.points.size());
    glm::vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (glm::vec2 p : item.points) {
        pts.push_back(s.ToPixels(p));
        lo = glm::min(lo, pts.back());
        hi = glm::max(hi, pts.back());
    }
    const PixelRect box = PixelRect{FloorI(lo.x), FloorI(lo.y), CeilI(hi.x), CeilI(hi.y)}.Intersect(t.Rect());
    if (box.Empty()) return;
    const int width = box.x1 - box.x0;
    const float left = static_cast<float>(box.x0), right = static_cast<float>(box.x1);
    const LevelColor top = item.fill, bottom = item.fill2.value_or(item.fill);
    // The floor keeps the gradient's division defined for a polygon with no height.
    const float h = std::max(hi.y - lo.y, 1e-3f);
    RowCoverage row;
    row.Reset(width);
    constexpr int kSub = 4;
    std::vector<float> xs[kSub];
    for (int j = box.y0; j < box.y1; ++j) {
        bool simple = true;  // one span on every sub-row
        for (int k = 0; k < kSub; ++k) {
            const float sy = static_cast<float>(j) + (static_cast<float>(k) + 0.5f) / kSub;
            std::vector<float>& v = xs[k];
            v.clear();
            // p trails i by one and starts at the last point, so the edge that closes the outline
            // is included.
            for (size_t i = 0, p = pts.size() - 1; i < pts.size(); p = i++) {
                const glm::vec2 a = pts[p], b = pts[i];
                // An end exactly on the sub-row counts for one side only. Crossings therefore come
                // in pairs, and level edges, which would divide by zero, are skipped.
                if ((a.y <= sy) != (b.y <= sy)) v.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(v.begin(), v.end());
            // Crossings are moved to the box's edge and not dropped, as dropping one would break
            // the pairing. A pair that lies wholly outside ends up with no width.
            for (float& x : v) x = std::clamp(x, left, right);
            simple = simple && v.size() == 2;
        }
        const LevelColor c =
            top == bottom ? top : Lerp(top, bottom, Clamp01((static_cast<float>(j) + 0.5f - lo.y) / h));
        const Pixel full = PremulOf(c, 255);
        if (simple) {
            // The texels all four sub-rows cover are whole; only the ends need their coverage.
            float minL = right, maxL = left, minR = right, maxR = left;
            for (const std::vector<float>& v : xs) {
                minL = std::min(minL, v[0]);
                maxL = std::max(maxL, v[0]);
                minR = std::min(minR, v[1]);
                maxR = std::max(maxR, v[1]);
            }
            // With left crossings between 2.1 and 2.8 and right ones between 7.3 and 7.9, texels 3
            // to 6 are whole and texels 2 and 7 are fringe. If no texel is whole, the row goes
            // through the general sums below.
            const int inA = CeilI(maxL), inB = FloorI(minR) - 1;
            const int leftA = FloorI(minL), rightB = std::min(CeilI(maxR) - 1, box.x1 - 1);
            if (inB >= inA) {
                // Averages how much of the texel each sub-row covers: 1, 0.75, 0.5 and 0.25 make
                // 0.625.
                auto fringe = [&](int x) {
                    float cov = 0.f;
                    const float x0 = static_cast<float>(x), x1 = x0 + 1.f;
                    for (const std::vector<float>& v : xs)
                        cov += std::max(0.f, std::min(x1, v[1]) - std::max(x0, v[0]));
                    if (const uint32_t cv = CoverageByte(cov / kSub))
                        *t.At(x, j) = Over(*t.At(x, j), PremulOf(c, cv));
                };
                for (int x = leftA; x < inA; ++x) fringe(x);
                BlendRun(t.At(inA, j), inB - inA + 1, full);
                for (int x = inB + 1; x <= rightB; ++x) fringe(x);
                // This way out leaves the row sums untouched, so they need no clearing.
                continue;
            }
        }
        // Even-odd filling: sorted crossings are taken two at a time and the gaps between pairs
        // stay empty. Each sub-row adds a quarter of the coverage.
        for (const std::vector<float>& v : xs)
            for (size_t i = 0; i + 1 < v.size(); i += 2)
                row.AddSpan(v[i] - left, v[i + 1] - left, 1.f / kSub);
        if (row.hi < row.lo) continue;
        float run = 0.f;
        // hi equals width when a span ends on the right edge. That slot has no texel behind it.
        const int end = std::min(row.hi, width - 1);
        Pixel* d = t.At(box.x0, j);
        for (int x = row.lo; x <= end; ++x) {
            // The sum can start at lo because no step was recorded before it.
            run += row.delta[size_t(x)];
            const float cov = row.cover[size_t(x)] + run;
            // Float sums may end slightly off 1 or 0. The two limits let nearly whole texels take
            // the ready-made colour and skip traces too faint to matter.
            if (cov >= 0.999f)
                d[x] = Over(d[x], full);
            else if (cov > 0.002f)
                d[x] = Over(d[x], PremulOf(c, CoverageByte(cov)));
        }
        // Clears only the slots that were touched. They must be back at zero before the next row,
        // which adds onto them.
        std::fill(row.cover.begin() + row.lo, row.cover.begin() + row.hi + 2, 0.f);
        std::fill(row.delta.begin() + row.lo, row.delta.begin() + row.hi + 2, 0.f);
        row.lo = width + 1;
        row.hi = -1;
    }
}

// Where the row y crosses the capsule of radius rho around the segment ab.
bool CapsuleRowSpan(glm::vec2 a, glm::vec2 b, float rho, float y, float& lo, float& hi) {
    if (!(rho > 0.f)) return false;
    lo = 1e30f;
    hi = -1e30f;
    // The capsule is the union of a disc at each end and the straight band between them. It is
    // convex, so the smallest and largest x of the parts give its whole span. From (0, 0) to (10,
    // 0) with rho = 2, the row y = 0 has discs [-2, 2] and [8, 12] and band [0, 10], together [-2,
    // 12].
    for (glm::vec2 end : {a, b}) {
        const float dy = y - end.y;
        if (std::fabs(dy) > rho) continue;
        const float w = std::sqrt(rho * rho - dy * dy);
        lo = std::min(lo, end.x - w);
        hi = std::max(hi, end.x + w);
    }
    const glm::vec2 ab = b - a;
    const float len = glm::length(ab);
    // A segment without length has no direction. It is left to the discs and comes out as a dot.
    if (len > 1e-5f) {
        const glm::vec2 u = ab / len, n{-u.y, u.x};
        // Along the segment within [0, len], across it within [-rho, rho]; both linear in x.
        float from = -1e30f, to = 1e30f;
        // The first argument is the distance along the segment at x = 0, which is why x0 is passed
        // as 0. The next call does the same for the distance across.
        KeepWhere(u.y * (y - a.y) - u.x * a.x, u.x, 0.f, len, 0.f, from, to);
        KeepWhere(n.y * (y - a.y) - n.x * a.x, n.x, -rho, rho, 0.f, from, to);
        if (to >= from) {
            lo = std::min(lo, from);
            hi = std::max(hi, to);
        }
    }
    return hi >= lo;
}

// A stroke along the points with round ends and joins; where segments overlap it blends once.
// Per row, the union of the segments' insides is whole; distances are only worked out for the
// texels near an edge that no segment covers whole.
void DrawPath(Tile& t, const ArtSpace& s, const ArtItemAsset& item) {
    if (item.points.size() < 2) return;
    // A stroke is drawn at least one texel wide, so thin lines do not break up or vanish when the
    // scale is small.
    const float r = std::max(item.width * s.texelsPerUnit * 0.5f, 0.5f);
    std::vector<glm::vec2> pts;
    glm::vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (glm::vec2 p : item.points) {
        pts.push_back(s.ToPixels(p));
        lo = glm::min(lo, pts.back());
        hi = glm::max(hi, pts.back());
    }
    const float reach = r + 1.f;
    const PixelRect box =
        PixelRect{FloorI(lo.x - reach), FloorI(lo.y - reach), CeilI(hi.x + reach), CeilI(hi.y + reach)}
            .Intersect(t.Rect());
    if (box.Empty()) return;
    const int width = box.x1 - box.x0;
    // Only the segments that reach into the tile, each with the rows it can touch.
    struct Segment {
        size_t index;
        float top, bottom;
    };
    std::vector<Segment> segments;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const glm::vec2 a = pts[i], b = pts[i + 1];
        // The same reach as the box uses, so no row where the segment still has coverage is left
        // out.
        const float top = std::min(a.y, b.y) - reach, bottom = std::max(a.y, b.y) + reach;
        if (std::max(a.x, b.x) + reach < static_cast<float>(box.x0) ||
            std::min(a.x, b.x) - reach > static_cast<float>(box.x1) || bottom < static_cast<float>(box.y0) ||
            top > static_cast<float>(box.y1))
            continue;
        segments.push_back({i, top, bottom});
    }
    if (segments.empty()) return;
    // The strongest coverage found for each texel of the current row, indexed from box.x0. It is
    // all zero at the start of a row.
    std::vector<float> cov(size_t(width), 0.f);
    struct Hit {
        int xa, xb;  // texels the segment touches
        int ia, ib;  // of which whole
        size_t segment;
    };
    std::vector<Hit> hits;
    const Pixel full = PremulOf(item.fill, 255);
    for (int j = box.y0; j < box.y1; ++j) {
        const float sy = static_cast<float>(j) + 0.5f;
        hits.clear();
        int rowLo = width, rowHi = -1;
        for (const Segment& seg : segments) {
            if (sy < seg.top || sy > seg.bottom) continue;
            const size_t i = seg.index;
            float olo, ohi, ilo, ihi;
            // Coverage falls to zero at r + 0.5 from the centre line, so the wider capsule bounds
            // the touched texels. The one at r - 0.5 below bounds the whole ones.
            if (!CapsuleRowSpan(pts[i], pts[i + 1], r + 0.5f, sy, olo, ohi)) continue;
            const int xa = std::max(box.x0, CeilI(olo - 0.5f)) - box.x0;
            const int xb = std::min(box.x1 - 1, FloorI(ohi - 0.5f)) - box.x0;
            if (xb < xa) continue;
            // Starts with no whole texels: ia = xb + 1 and ib = xb make the first edge loop below
            // run over the full range and the second over nothing.
            Hit h{xa, xb, xb + 1, xb, i};
            if (r > 0.5f && CapsuleRowSpan(pts[i], pts[i + 1], r - 0.5f, sy, ilo, ihi)) {
                h.ia = std::max(xa, CeilI(ilo - 0.5f) - box.x0);
                h.ib = std::min(xb, FloorI(ihi - 0.5f) - box.x0);
                if (h.ib >= h.ia)
                    std::fill(cov.begin() + h.ia, cov.begin() + h.ib + 1, 1.f);
                else
                    h.ia = xb + 1, h.ib = xb;
            }
            hits.push_back(h);
            rowLo = std::min(rowLo, xa);
            rowHi = std::max(rowHi, xb);
        }
        if (hits.empty()) continue;
        // A second pass, run when the segments have all marked their whole texels, so edge can
        // skip those and a joint inside the stroke costs no distance.
        for (const Hit& h : hits) {
            const glm::vec2 a = pts[h.segment], ab = pts[h.segment + 1] - a;
            // The floor avoids dividing zero by zero for repeated points. ab is zero then, and the
            // distance is simply the one to a.
            const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
            auto edge = [&](int x) {
                float& slot = cov[size_t(x)];
                if (slot >= 1.f) return;
                const glm::vec2 p{static_cast<float>(x + box.x0) + 0.5f, sy};
                const float tt = Clamp01(glm::dot(p - a, ab) / len2);
                // Takes the strongest coverage instead of adding, so a translucent stroke is no
                // darker at its joints. With r = 2, a texel 2.25 from the centre line gets 0.25.
                // The slot starts at zero or more, so negative results drop out.
                slot = std::max(slot, std::min(r + 0.5f - glm::length(p - (a + ab * tt)), 1.f));
            };
            for (int x = h.xa; x < std::min(h.ia, h.xb + 1); ++x) edge(x);
            for (int x = std::max(h.ib + 1, h.ia); x <= h.xb; ++x) edge(x);
        }
        Pixel* d = t.At(box.x0, j);
        for (int x = rowLo; x <= rowHi; ++x) {
            const float c = cov[size_t(x)];
            if (c >= 1.f)
                d[x] = Over(d[x], full);
            else if (const uint32_t cv = CoverageByte(c))
                d[x] = Over(d[x], PremulOf(item.fill, cv));
            // Leaves the slot at zero for the next row. rowLo to rowHi spans the hits, so nothing
            // written this row is missed.
            cov[size_t(x)] = 0.f;
        }
    }
}

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    // Rectangles that do not meet give an inverted or zero-sized result, so the drawing routines
    // test Empty() before they use it.
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void Tile::Reset(int x, int y, int w, int h, Pixel fill) {
    x0 = x;
    y0 = y;
    width = w;
    height = h;
    // Earlier contents are discarded. fill must already be premultiplied, and w and h must not be
    // negative, as the casts would turn that into a huge size.
    px.assign(size_t(w) * size_t(h), fill);
}

Pixel Tile::Premultiplied(LevelColor c) {
    // Coverage 255 leaves the colour's own alpha unchanged.
    return PremulOf(c, 255);
}

void Tile::Fill(LevelColor c) {
    // Overwrites the texels, alpha included, where the drawing routines blend over them.
    std::fill(px.begin(), px.end(), PremulOf(c, 255));
}

// The texels an item may touch, not clipped to a tile. The margins follow the drawing routines
// above, so a change to their reach has to be made here too. glyphAspect, width over height,
// matters for glyphs alone.
PixelRect ItemBounds(const ArtSpace& s, const ArtItemAsset& item, float glyphAspect) {
    switch (item.kind) {
        case ArtKind::Gradient:
        case ArtKind::Rect:
        case ArtKind::Ellipse: {
            // A gradient's rotation is ignored, just as DrawItem draws it as an upright box.
            const Frame f = FrameOf(s, item.center, item.kind == ArtKind::Gradient ? 0.f : item.rotation);
            return Around(f.centre,
                          TurnedHalf(f, glm::abs(item.size) * 0.5f * s.texelsPerUnit) + glm::vec2{1.f, 1.f});
        }
        case ArtKind::Polygon:
        case ArtKind::Path: {
            if (item.points.empty()) return {};
            const float reach =
                item.kind == ArtKind::Path ? std::max(item.width * s.texelsPerUnit * 0.5f, 0.5f) + 1.f : 1.f;
            glm::vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
            for (glm::vec2 p : item.points) {
                lo = glm::min(lo, s.ToPixels(p));
                hi = glm::max(hi, s.ToPixels(p));
            }
            return {FloorI(lo.x - reach), FloorI(lo.y - reach), CeilI(hi.x + reach), CeilI(hi.y + reach)};
        }
        case ArtKind::Glyph: {
            const Frame f = FrameOf(s, item.center, item.rotation);
            // The scale gives the glyph's height. At 40 pixels high with an aspect of 0.5, an
            // unturned glyph reaches 12 by 22 from its centre, margin included.
            const float hpx = item.scale * s.texelsPerUnit;
            return Around(f.centre, TurnedHalf(f, glm::vec2{hpx * glyphAspect * 0.5f, hpx * 0.5f}) +
                                        glm::vec2{2.f, 2.f});
        }
    }
    return {};
}

// A relative weight from the kind and a few options. Neither the item's size nor its number of
// points enters into it.
int ItemCostWeight(const ArtItemAsset& item) {
    switch (item.kind) {
        case ArtKind::Gradient:
            return 1;
        case ArtKind::Rect:
        case ArtKind::Ellipse:
            if (item.soft > 0.f) return 2;
            // The conditional applies to the whole chain of tests: a second fill, a border or a
            // turn each make it 2, and with none of them it is 1.
            return item.fill2 || item.border > 0.f || item.rotation != 0.f ? 2 : 1;
        case ArtKind::Polygon:
            return 3;
        case ArtKind::Path:
            return 1;
        case ArtKind::Glyph:
            return 4;
    }
    return 1;
}

void DrawItem(Tile& t, const ArtSpace& s, const ArtItemAsset& item, const GlyphMips* glyph) {
    switch (item.kind) {
        case ArtKind::Gradient: {
            const glm::vec2 c = s.ToPixels(item.center), half = glm::abs(item.size) * 0.5f * s.texelsPerUnit;
            // Without a second fill both ends get the same colour, which DrawBox takes as flat.
            DrawBox(t, c - half, c + half, item.fill, item.fill2.value_or(item.fill));
            return;
        }
        case ArtKind::Rect:
            // A plain upright box gets its coverage from exact edge overlap, with no distance
            // work. A turn, rounding or a border needs the distance field.
            if (item.rotation == 0.f && item.radius <= 0.f && item.border <= 0.f) {
                const glm::vec2 c = s.ToPixels(item.center),
                                half = glm::abs(item.size) * 0.5f * s.texelsPerUnit;
                DrawBox(t, c - half, c + half, item.fill, item.fill2.value_or(item.fill));
            } else {
                DrawSdfShape(t, s, item, Sdf::RoundBox);
            }
            return;
        case ArtKind::Ellipse:
            if (item.soft > 0.f)
                DrawSoftEllipse(t, s, item);
            else
                DrawSdfShape(t, s, item, Sdf::Ellipse);
            return;
        case ArtKind::Polygon:
            DrawPolygon(t, s, item);
            return;
        case ArtKind::Path:
            DrawPath(t, s, item);
            return;
        case ArtKind::Glyph:
            // A glyph item that comes without its mips draws nothing.
            if (glyph) DrawGlyph(t, s, item, *glyph);
            return;
    }
}

// opaque is the caller's promise that every texel has alpha 255. It is not checked, and other
// texels would be copied with their colours still multiplied.
eng::Image ToImage(const Tile& t, bool opaque) {
    eng::Image img;
    img.width = t.width;
    img.height = t.height;
    const size_t n = t.px.size();
    // Pack puts red in the low byte, so on a little-endian machine memory already holds red,
    // green, blue, alpha in that order. Other machines go through the loop, which takes the bytes
    // out by shifting.
    if (opaque && std::endian::native == std::endian::little) {
        // Premultiplied and straight alpha agree where everything is opaque.
        const auto* bytes = reinterpret_cast<const uint8_t*>(t.px.data());
        img.pixels.assign(bytes, bytes + n * 4);
        return img;
    }
    img.pixels.assign(n * 4, 0);
    bool anyClear = false;
    for (size_t i = 0; i < n; ++i) {
        const Pixel p = t.px[i];
        const uint32_t a = p >> 24;
        uint8_t* d = &img.pixels[i * 4];
        if (a == 0) {
            anyClear = true;
            // The pixel stays all zero for now. Dividing by its alpha is not possible, and the
            // pass below may give it a colour.
            continue;
        }
        if (a == 255) {
            d[0] = static_cast<uint8_t>(p);
            d[1] = static_cast<uint8_t>(p >> 8);
            d[2] = static_cast<uint8_t>(p >> 16);
        } else {
            // Undoes the multiplication, rounding by half of a: 64 at alpha 128 gives (16320 + 64)
            // / 128 = 128. The limit holds back a channel that is larger than its alpha.
            d[0] = static_cast<uint8_t>(std::min<uint32_t>(255, ((p & 0xff) * 255 + a / 2) / a));
            d[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (((p >> 8) & 0xff) * 255 + a / 2) / a));
            d[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (((p >> 16) & 0xff) * 255 + a / 2) / a));
        }
        d[3] = static_cast<uint8_t>(a);
    }
    if (!anyClear) return img;
    // Clear texels next to coloured ones take their neighbours' colour (still clear), so filtering
    // at an edge blends towards the art's colour instead of towards black.
    const int w = t.width, h = t.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* d = img.At(x, y);
            if (d[3] != 0) continue;
            uint32_t sum[3] = {0, 0, 0}, count = 0;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                // Only neighbours with some alpha count. Texels coloured by this pass stay clear,
                // so the colour spreads by one texel and the order of the scan does not matter.
                if ((t.px[size_t(ny[k]) * size_t(w) + size_t(nx[k])] >> 24) == 0) continue;
                const uint8_t* q = img.At(nx[k], ny[k]);
                for (int c = 0; c < 3; ++c) sum[c] += q[c];
                ++count;
            }
            if (count == 0) continue;
            // The plain average of the neighbours found: reds of 200 and 100 give 150. Alpha is
            // left at zero, so the texel stays invisible.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(sum[c] / count);
        }
    return img;
}

}  // namespace trove::art
