/*
 * Draws ready-made scenery by adding simple shapes to a Scene at positions worked out from a few
 * measures. Each piece adds its shapes from back to front, so the order of the calls inside a
 * function is part of the picture. Many sizes, shades and choices come from the shared s.rng,
 * which moves on with each draw; adding, dropping or reordering a draw therefore changes later
 * pieces too. WallPlan stands apart: it draws nothing, but hands out free places on a wall that
 * the caller can then fill with wall pieces.
 */
#pragma once

// Reusable bits of scenery: skylines, clouds, wallpaper, floors, shelves with things on them,
// pictures, umbrellas. Each draws into a Scene with its random source.

#include "Scene.h"

namespace levelgen {

// Turns v about the origin, counter-clockwise with y pointing up: {0, 1} by 90 degrees gives {-1,
// 0}.
inline V Rotated(V v, double degrees) {
    const double a = degrees * kPi / 180;
    return {v.x * Cos(a) - v.y * Sin(a), v.x * Sin(a) + v.y * Cos(a)};
}

// Flat building silhouettes standing on `base`, some with lit windows.
inline void Skyline(Scene& s, double x0, double x1, double base, double hmin, double hmax, LevelColor col,
                    LevelColor window) {
    // Only the left edge is tested against x1, so the last building may reach past it by nearly
    // its full width of up to 2.3.
    for (double x = x0; x < x1;) {
        const double w = s.rng.Range(0.9, 2.3), h = s.rng.Range(hmin, hmax);
        const LevelColor c = Shade(col, s.rng.Range(0.9, 1.08));
        s.Rect(kFar, {x + w / 2, base + h / 2}, {w, h}, c);
        if (s.rng.Chance(0.6)) {
            // Window rows start 0.5 above the base and stay 0.35 below the roof. A building 2 high
            // gets rows at 0.5, 1.05 and 1.6.
            for (double wy = base + 0.5; wy < base + h - 0.35; wy += 0.55)
                for (double wx = x + 0.25; wx < x + w - 0.2; wx += 0.45)
                    if (s.rng.Chance(0.35)) s.Rect(kFar, {wx + 0.1, wy}, {0.18, 0.24}, window);
        }
        // The next building overlaps this one by up to 0.2 or leaves a gap of up to 0.25. As w is
        // at least 0.9, x still moves forward every time.
        x += w + s.rng.Range(-0.2, 0.25);
    }
}

// Soft clouds made of overlapping ellipses.
inline void SkyClouds(Scene& s, Region sky, int n, LevelColor col) {
    for (int i = 0; i < n; ++i) {
        // The braces fix the order of the two draws, left to right; as function arguments their
        // order would be up to the compiler. The sky has to be at least 1.4 high for the y range
        // to stay in order.
        const V c{s.rng.Range(sky.x0, sky.x1), s.rng.Range(sky.y0 + 0.8, sky.y1 - 0.6)};
        const double w = s.rng.Range(2.0, 4.2);
        for (int k = 0; k < 4; ++k) {
            // Spreads four ellipses evenly around the centre: for w = 3 the offsets are -0.99,
            // -0.33, 0.33 and 0.99. Each is at least 0.35 of w wide against a spacing of 0.22, so
            // neighbours always overlap.
            const V at{c.x + (k - 1.5) * w * 0.22, c.y + s.rng.Range(-0.15, 0.35)};
            const V size{w * s.rng.Range(0.35, 0.5), w * s.rng.Range(0.22, 0.32)};
            s.Ellipse(kSky, at, size, col);
        }
    }
}

// Fills r with vertical stripes, b first and then a by turns. w must be above zero or the loop
// never ends.
inline void Stripes(Scene& s, Region r, double w, LevelColor a, LevelColor b) {
    int i = 0;
    // The 0.001 keeps summed rounding errors from adding one more stripe of almost no width at the
    // right edge.
    for (double x = r.x0; x < r.x1 - 0.001; x += w, ++i) {
        // Cuts the last stripe at the edge: a region 5 wide with w = 2 gets stripes of 2, 2 and 1.
        const double x1 = std::min(x + w, r.x1);
        s.Rect(kGround, {(x + x1) / 2, (r.y0 + r.y1) / 2}, {x1 - x, r.y1 - r.y0}, i % 2 ? a : b);
    }
}

// Odd rows are shifted by half a step, so the dots sit in a staggered pattern: with step 1 even
// rows start 0.5 from the left edge and odd rows 1. step must be above zero.
inline void Dots(Scene& s, Region r, double step, double size, LevelColor c) {
    int row = 0;
    for (double y = r.y0 + step / 2; y < r.y1; y += step, ++row)
        for (double x = r.x0 + (row % 2 ? step : step / 2); x < r.x1 - size; x += step)
            s.Ellipse(kGround, {x, y}, {size, size}, c);
}

// Colours follow the parity of column plus row, so the bottom left cell is b and cells sharing a
// side differ. Cells at the right and top edges are cut to fit, and cell must be above zero.
inline void Checker(Scene& s, Region r, double cell, LevelColor a, LevelColor b) {
    int j = 0;
    for (double y = r.y0; y < r.y1 - 0.001; y += cell, ++j) {
        int i = 0;
        for (double x = r.x0; x < r.x1 - 0.001; x += cell, ++i) {
            const double x1 = std::min(x + cell, r.x1), y1 = std::min(y + cell, r.y1);
            s.Rect(kGround, {(x + x1) / 2, (y + y1) / 2}, {x1 - x, y1 - y}, (i + j) % 2 ? a : b);
        }
    }
}

// Floorboards: rows of planks with staggered joints and a little variation in shade.
inline void Planks(Scene& s, Region r, double rowHeight, LevelColor wood) {
    for (double y = r.y0; y < r.y1 - 0.001; y += rowHeight) {
        const double y1 = std::min(y + rowHeight, r.y1);
        // Each row begins up to 2.5 left of the region, which is what staggers the joints; the
        // part outside is cut off below.
        for (double x = r.x0 - s.rng.Range(0, 2.5); x < r.x1;) {
            const double len = s.rng.Range(2.5, 4.5);
            const double a = std::max(x, r.x0), b = std::min(x + len, r.x1);
            // A remnant 0.05 wide or less is skipped, since its 0.04 border would leave nothing of
            // the plank to see.
            if (b > a + 0.05)
                s.Border(s.Rect(kGround, {(a + b) / 2, (y + y1) / 2}, {b - a, y1 - y},
                                Shade(wood, s.rng.Range(0.88, 1.08))),
                         0.04, Shade(wood, 0.7));
            x += len;
        }
    }
}

// A plank with things standing on it. The things are decor a hidden object may hide beside.
inline void Shelf(Scene& s, double x0, double x1, double y, LevelColor wood, const std::vector<Pick>& items,
                  double gap = 0.25) {
    // y is the surface things stand on: the board is 0.26 thick and centred 0.13 below it.
    s.Border(s.Rect(kDetail, {(x0 + x1) / 2, y - 0.13}, {x1 - x0, 0.26}, wood), 0.04, Shade(wood, 0.7));
    for (double bx : {x0 + 0.4, x1 - 0.4})
        s.Polygon(kDetail, {{bx - 0.2, y - 0.26}, {bx + 0.2, y - 0.26}, {bx, y - 0.75}}, Shade(wood, 0.8));
    for (double x = x0 + s.rng.Range(0.15, 0.5); x < x1 - 0.4;) {
        const Pick* p = s.Choose(items);
        // Nothing to choose from leaves a bare board with its brackets.
        if (!p) return;
        const double sc = s.rng.Range(p->smin, p->smax);
        // The first pick that would reach past the end finishes the shelf; no smaller one is tried
        // in its place.
        if (x + sc > x1 - 0.1) break;
        const double rot = s.rng.Range(-3, 3);
        const bool flip = s.rng.Chance(0.5);
        // A thing the area has enough of leaves room for the next pick.
        if (!s.Glyph(kDecor, p->emoji, {x + sc / 2, y + sc / 2 - 0.04}, sc, rot, flip, {}, false)) {
            // x has to move even when the glyph is refused. Without this step a shelf whose picks
            // are all refused would loop forever.
            x += 0.1;
            continue;
        }
        x += sc + s.rng.Range(0.05, gap);
    }
}

// A framed picture: a little landscape under a gradient sky.
inline void Picture(Scene& s, V c, V size, LevelColor frame, LevelColor top, LevelColor bottom,
                    LevelColor hill) {
    s.Border(s.Rect(kDetail, c, size, Shade(frame, 0.9)), 0.14, frame);
    // The sky is inset by 0.15, just inside the 0.14 frame, so size must be more than 0.3 both
    // ways.
    s.Gradient(
        kDetail,
        {c.x - size.x / 2 + 0.15, c.x + size.x / 2 - 0.15, c.y - size.y / 2 + 0.15, c.y + size.y / 2 - 0.15},
        top, bottom);
    s.Ellipse(kDetail, {c.x - size.x * 0.1, c.y - size.y * 0.32}, {size.x * 0.8, size.y * 0.45}, hill);
}

// A window onto the sky, with curtains.
inline void Window(Scene& s, V c, V size, LevelColor frame, LevelColor skyTop, LevelColor skyBottom,
                   LevelColor curtain) {
    const Region glass{c.x - size.x / 2, c.x + size.x / 2, c.y - size.y / 2, c.y + size.y / 2};
    s.Gradient(kDetail, glass, skyTop, skyBottom);
    s.Ellipse(kDetail, {c.x + size.x * 0.2, c.y + size.y * 0.15}, {size.x * 0.35, size.y * 0.14},
              WithAlpha(Hex("#ffffff"), 200));
    // The fill has zero alpha, so only the border of this rectangle shows and the sky drawn before
    // it stays visible.
    s.Border(s.Rect(kDetail, c, size, WithAlpha(frame, 0)), 0.18, frame);
    s.Rect(kDetail, c, {0.12, size.y}, frame);
    s.Rect(kDetail, c, {size.x, 0.12}, frame);
    s.Rect(kDetail, {c.x, glass.y0 - 0.12}, {size.x + 0.6, 0.24}, Shade(frame, 0.9));
    // One outline serves both curtains: multiplying the x offsets by side mirrors it. The inner
    // edge hangs straight down to mid-height and then swings 0.35 further towards the middle of
    // the window.
    for (double side : {-1.0, 1.0}) {
        const double x = c.x + side * size.x / 2;
        s.Polygon(kDetail,
                  {{x - side * 0.1, glass.y1 + 0.3},
                   {x + side * 0.55, glass.y1 + 0.3},
                   {x + side * 0.4, glass.y0 - 0.2},
                   {x - side * 0.45, glass.y0 - 0.2},
                   {x - side * 0.1, c.y}},
                  curtain);
    }
    // The rod comes last so that it covers the top edges of the curtains.
    s.Rect(kDetail, {c.x, glass.y1 + 0.32}, {size.x + 1.4, 0.12}, Shade(curtain, 0.6));
}

// A beach umbrella: striped canopy on a pole, with its shadow.
inline void Umbrella(Scene& s, V foot, double r, LevelColor a, LevelColor b) {
    // The rim of the canopy is 1.6 r above the foot and its crown another 0.55 r higher: for r = 2
    // that is 3.2 and 4.3.
    const double top = foot.y + r * 1.6;
    s.Ellipse(kDetail, {foot.x + 0.3, foot.y - 0.1}, {r * 2.2, r * 0.5}, WithAlpha(Hex("#000000"), 40));
    // The pole runs 0.3 r up into the canopy, which is drawn afterwards and hides that end.
    s.Path(kDetail, {foot, {foot.x, top + r * 0.3}}, 0.1, Hex("#f5f5f5"));
    const int n = 8;
    for (int k = 0; k < n; ++k) {
        // Cuts a half circle into n equal wedges from right to left, 22.5 degrees each for n = 8,
        // all meeting at the middle of the rim.
        const double a0 = kPi * k / n, a1 = kPi * (k + 1) / n;
        s.Polygon(kDetail,
                  {{foot.x, top},
                   {foot.x + Cos(a0) * r, top + Sin(a0) * r * 0.55},
                   {foot.x + Cos(a1) * r, top + Sin(a1) * r * 0.55}},
                  k % 2 ? a : b);
    }
}

// A towel or rug: a rotated rectangle with bands across it.
inline void Towel(Scene& s, V c, V size, double rot, LevelColor base, LevelColor band) {
    s.Rect(kDetail, c, size, base, rot, 0.08);
    for (double t : {-0.3, 0.0, 0.3}) {
        // The offset is turned by the same angle as the towel, otherwise the bands would slide off
        // a rotated one. With size.y = 2 and rot = 90, the offset {0, 0.6} becomes {-0.6, 0}.
        const V off = Rotated({0, t * size.y}, rot);
        s.Rect(kDetail, c + off, {size.x, size.y * 0.1}, band, rot);
    }
}

// A bench beside a path.
inline void Bench(Scene& s, V c, LevelColor wood) {
    s.Rect(kDetail, {c.x, c.y + 0.5}, {1.8, 0.22}, wood, 0, 0.05);
    s.Rect(kDetail, {c.x, c.y + 0.1}, {1.9, 0.2}, Shade(wood, 1.1), 0, 0.05);
    // The legs end 0.425 below c.y, so a bench meant to stand at height g needs c.y = g + 0.425.
    for (double dx : {-0.75, 0.75}) s.Rect(kDetail, {c.x + dx, c.y - 0.2}, {0.12, 0.45}, Hex("#4a4a4a"));
}

// --- things on a wall ----------------------------------------------------------------------

// Free room on a wall: boxes already taken, and a search for a spot for one more piece.
struct WallPlan {
    Region wall;
    // Boxes are stored at their bare size; the gap is added only during a search, so each call of
    // Find can ask for a different one.
    std::vector<Region> taken;

    // Reserves a box for something placed by hand. Call it before Find, which only avoids what is
    // already listed.
    void Take(V c, V size) {
        taken.push_back({c.x - size.x / 2, c.x + size.x / 2, c.y - size.y / 2, c.y + size.y / 2});
    }
    // A centre where a piece of `size` fits clear of the rest by `gap`, or false.
    bool Find(Scene& s, V size, double y0, double y1, double gap, V& out) {
        // Keeps both random ranges below in order: a piece needs 0.3 free on each side of the
        // wall, and its full height between y0 and y1. Only the x range of wall is read here; the
        // height band is the caller's.
        if (wall.x1 - wall.x0 < size.x + 0.6 || y1 - y0 < size.y) return false;
        // Tries 60 random spots, so false can also mean bad luck on a crowded wall. A failed
        // search leaves out and taken as they were, though s.rng has moved on once spots were
        // tried.
        for (int t = 0; t < 60; ++t) {
            const V c{s.rng.Range(wall.x0 + size.x / 2 + 0.3, wall.x1 - size.x / 2 - 0.3),
                      s.rng.Range(y0 + size.y / 2, y1 - size.y / 2)};
            bool clear = true;
            // Compares the piece, grown by gap on all sides, with each taken box. For a width of 2
            // and a gap of 0.2, a centre at x = 5 conflicts with a box to its right starting
            // before 6.2, provided their heights overlap too. Just touching still counts as clear.
            for (const Region& r : taken)
                if (c.x + size.x / 2 + gap > r.x0 && c.x - size.x / 2 - gap < r.x1 &&
                    c.y + size.y / 2 + gap > r.y0 && c.y - size.y / 2 - gap < r.y1)
                    clear = false;
            if (clear) {
                out = Snap(c);
                // Reserves the snapped centre, the same one the caller receives, so the list
                // matches what is drawn. The caller must not call Take again for this piece.
                Take(out, size);
                return true;
            }
        }
        return false;
    }
};

// A framed picture of one of several kinds: a landscape, a portrait in an oval, a vase of
// flowers, a boat at sea, or blocks of colour.
inline void FramedPicture(Scene& s, V c, V size, int kind) {
    static const char* const frames[] = {"#c99a5b", "#3b2f2f", "#f4efe6", "#8a5a36", "#d4af37"};
    // The bound given to Int is the length of the table, so adding a colour means changing both.
    // This one draw happens for every kind, which keeps later random values independent of kind.
    const LevelColor frame = Hex(frames[s.rng.Int(0, 5)]);
    const double in = 0.14;
    // The area within the frame; size must be more than 0.28 both ways. The motifs below scale
    // with it: a picture of 2 by 1.5 leaves 1.72 by 1.22.
    const Region inner{c.x - size.x / 2 + in, c.x + size.x / 2 - in, c.y - size.y / 2 + in,
                       c.y + size.y / 2 - in};
    const V is{inner.x1 - inner.x0, inner.y1 - inner.y0};
    // Handled before the switch because its frame is an oval, and the rectangular frame below must
    // not be drawn.
    if (kind == 1) {  // a portrait in an oval
        s.Border(s.Ellipse(kDetail, c, size, Hex("#efe3c8")), 0.13, frame);
        s.Ellipse(kDetail, {c.x, c.y - is.y * 0.36}, {is.x * 0.75, is.y * 0.42}, Hex("#4f5d75"));
        s.Ellipse(kDetail, {c.x, c.y + is.y * 0.08}, {is.x * 0.36, is.y * 0.36}, Hex("#e0b092"));
        s.Ellipse(kDetail, {c.x, c.y + is.y * 0.22}, {is.x * 0.4, is.y * 0.18}, Hex("#5a3a22"));
        return;
    }
    s.Border(s.Rect(kDetail, c, size, Shade(frame, 0.9)), in, frame);
    switch (kind) {
        case 0:  // hills under a sky
            s.Gradient(kDetail, inner, Hex("#9bd3f5"), Hex("#fef3d0"));
            s.Ellipse(kDetail, {c.x - is.x * 0.1, c.y - is.y * 0.35}, {is.x * 0.9, is.y * 0.5},
                      Hex("#6aa35a"));
            s.Ellipse(kDetail, {c.x + is.x * 0.3, c.y - is.y * 0.4}, {is.x * 0.7, is.y * 0.35},
                      Hex("#4f8a45"));
            break;
        case 2:  // a vase of flowers
            s.Rect(kDetail, inner.Center(), is, Hex("#f6e7d0"));
            s.Rect(kDetail, {c.x, c.y - is.y * 0.3}, {is.x * 0.28, is.y * 0.34}, Hex("#5b7db1"), 0, 0.05);
            for (int k = 0; k < 3; ++k) {
                // The middle flower stands higher, at 0.18 of the inner height against 0.1 for the
                // outer two.
                const V f{c.x + (k - 1) * is.x * 0.2, c.y + is.y * (0.1 + 0.08 * (k % 2))};
                s.Path(kDetail, {{c.x, c.y - is.y * 0.15}, f}, 0.03, Hex("#4f8a45"));
                // Uses the inner width for both axes so the blossom stays round whatever the shape
                // of the picture.
                s.Ellipse(kDetail, f, {is.x * 0.2, is.x * 0.2}, Hex(k == 1 ? "#e85d75" : "#f2a541"));
            }
            break;
        case 3:  // a sail on the sea
            // Sky and sea meet at a horizon 0.1 of the inner height below the centre; the sea
            // rectangle ends exactly where this gradient starts.
            s.Gradient(kDetail, {inner.x0, inner.x1, c.y - is.y * 0.1, inner.y1}, Hex("#cfe8f7"),
                       Hex("#f7e3c4"));
            s.Rect(kDetail, {c.x, c.y - is.y * 0.3}, {is.x, is.y * 0.4}, Hex("#3f7fb5"));
            s.Polygon(kDetail,
                      {{c.x - is.x * 0.05, c.y - is.y * 0.08},
                       {c.x + is.x * 0.22, c.y - is.y * 0.08},
                       {c.x - is.x * 0.05, c.y + is.y * 0.35}},
                      Hex("#ffffff"));
            s.Rect(kDetail, {c.x + is.x * 0.06, c.y - is.y * 0.12}, {is.x * 0.36, is.y * 0.07},
                   Hex("#7a4f2e"));
            break;
        // Also takes any kind without a case of its own, so an unknown number still gives a
        // finished picture.
        default:  // blocks of colour
            s.Rect(kDetail, inner.Center(), is, Hex("#fbf6ee"));
            s.Rect(kDetail, {c.x - is.x * 0.2, c.y + is.y * 0.15}, {is.x * 0.45, is.y * 0.5}, Hex("#e76f51"));
            s.Rect(kDetail, {c.x + is.x * 0.22, c.y - is.y * 0.2}, {is.x * 0.4, is.y * 0.45}, Hex("#2a9d8f"));
            s.Rect(kDetail, {c.x + is.x * 0.25, c.y + is.y * 0.28}, {is.x * 0.3, is.y * 0.2}, Hex("#e9c46a"));
            break;
    }
}

// A wall shelf of books drawn as spines: upright, a few leaning, now and then a bookend or a
// small thing at the end (decor a hidden object may sit beside).
inline void BookShelf(Scene& s, double x0, double x1, double y, LevelColor wood,
                      const std::vector<Pick>& ends) {
    s.Border(s.Rect(kDetail, {(x0 + x1) / 2, y - 0.1}, {x1 - x0, 0.2}, wood), 0.03, Shade(wood, 0.7));
    for (double bx : {x0 + 0.3, x1 - 0.3})
        s.Polygon(kDetail, {{bx - 0.16, y - 0.2}, {bx + 0.16, y - 0.2}, {bx, y - 0.6}}, Shade(wood, 0.8));
    static const char* const spines[] = {"#b23a48", "#2f6690", "#3a7d44", "#e0a458", "#6d597a",
                                         "#1d3557", "#c8553d", "#588b8b", "#f2e8cf", "#8c5e58"};
    double x = x0 + s.rng.Range(0.1, 0.3);
    // Ends the books 0.5 to 1.2 short of the board's end, which leaves room for the closing item.
    const double stop = x1 - s.rng.Range(0.5, 1.2);
    while (x < stop) {
        const double w = s.rng.Range(0.12, 0.26), h = s.rng.Range(0.55, 0.9);
        const LevelColor c = Hex(spines[s.rng.Int(0, 10)]);
        // Chance stands first so that its draw happens for every book, whether or not a flat one
        // would fit.
        if (s.rng.Chance(0.1) && x + h < stop) {  // one lying flat, a small pile
            s.Rect(kDetail, {x + h / 2, y + w / 2}, {h, w}, c, 0, 0.02);
            // A flat book swaps its sides: h runs along the shelf and w is the thickness. With w =
            // 0.2 the two books are centred 0.1 and 0.3 above the board, one resting on the other.
            s.Rect(kDetail, {x + h / 2, y + w * 1.5}, {h * 0.9, w}, Hex(spines[s.rng.Int(0, 10)]), 0, 0.02);
            x += h + 0.05;
            continue;
        }
        const double lean = s.rng.Chance(0.12) ? s.rng.Range(8, 16) : 0;
        // A leaning book is moved right in proportion to its angle, 0.12 for 10 degrees, to make
        // up for turning. The band on the spine below takes the same shift and angle so that it
        // stays on the book.
        s.Border(s.Rect(kDetail, {x + w / 2 + lean * 0.012, y + h / 2}, {w, h}, c, lean, 0.02), 0.02,
                 Shade(c, 0.7));
        s.Rect(kDetail, {x + w / 2 + lean * 0.012, y + h * 0.72}, {w * 0.8, 0.04}, Hex("#e9d8a6"), lean);
        x += w + (lean > 0 ? 0.12 : 0.01);
    }
    if (const Pick* p = s.Choose(ends)) {
        const double sc = s.rng.Range(p->smin, p->smax);
        // The item is placed 0.05 after the books, so this test keeps its right edge on the board.
        // If it is too wide or the glyph is refused, the end simply stays empty.
        if (x + sc < x1 - 0.05)
            s.Glyph(kDecor, p->emoji, {x + sc / 2 + 0.05, y + sc / 2 - 0.04}, sc, 0, false, {}, false);
    }
}

// An oval mirror with a sheen.
inline void Mirror(Scene& s, V c, V size, LevelColor frame) {
    s.Border(s.Ellipse(kDetail, c, size, Hex("#cfe3ee")), 0.14, frame);
    // Fill2 and Border both work on the item the shape call has just added, which is why the calls
    // are nested.
    s.Fill2(s.Ellipse(kDetail, {c.x, c.y - size.y * 0.05}, {size.x * 0.75, size.y * 0.8}, Hex("#e6f2f8")),
            Hex("#b9d3e0"));
    s.Path(kDetail, {{c.x - size.x * 0.2, c.y + size.y * 0.05}, {c.x - size.x * 0.05, c.y + size.y * 0.25}},
           0.06, WithAlpha(Hex("#ffffff"), 200));
}

// A cork board with notes pinned to it.
inline void Pinboard(Scene& s, V c, V size) {
    s.Border(s.Rect(kDetail, c, size, Hex("#c89b6d")), 0.1, Hex("#8a5a36"));
    static const char* const notes[] = {"#fff3b0", "#ffd6e0", "#cdeac0", "#cde7f0", "#ffffff"};
    const int n = s.rng.Int(4, 7);
    for (int k = 0; k < n; ++k) {
        // Only the centres are kept away from the edge, so the board must be at least 0.7 wide and
        // 0.6 high. Notes are not checked against each other and may overlap.
        const V at{s.rng.Range(c.x - size.x / 2 + 0.35, c.x + size.x / 2 - 0.35),
                   s.rng.Range(c.y - size.y / 2 + 0.3, c.y + size.y / 2 - 0.3)};
        const double w = s.rng.Range(0.35, 0.55), rot = s.rng.Range(-12, 12), tall = s.rng.Range(0.8, 1.2);
        const LevelColor paper = Hex(notes[s.rng.Int(0, 5)]);
        s.Rect(kDetail, at, {w, w * tall}, paper, rot);
        s.Path(kDetail, {{at.x - w * 0.3, at.y - 0.02}, {at.x + w * 0.25, at.y - 0.02}}, 0.025,
               Hex("#9a9a9a"));
        // The pin sits 0.35 of the width above the centre and is not turned with the paper, which
        // tilts by 12 degrees at most.
        s.Ellipse(kDetail, {at.x, at.y + w * 0.35}, {0.09, 0.09}, Hex(k % 2 ? "#d62828" : "#1d7dd4"));
    }
}

// Plates hung on the wall, each with a rim and a pattern.
inline void WallPlates(Scene& s, V c, int n) {
    static const char* const rims[] = {"#2f6690", "#c8553d", "#3a7d44"};
    for (int k = 0; k < n; ++k) {
        // Centres the row on c: three plates sit at -0.95, 0 and 0.95. Dividing by 2.0 matters for
        // even counts, as whole-number division would push four plates off centre. Odd plates hang
        // 0.35 higher than even ones.
        const V at{c.x + (k - (n - 1) / 2.0) * 0.95, c.y + (k % 2 ? 0.25 : -0.1)};
        const LevelColor rim = Hex(rims[k % 3]);
        s.Border(s.Ellipse(kDetail, at, {0.8, 0.8}, Hex("#fbf7f0")), 0.07, rim);
        // The inner ring has a fill of zero alpha, so the plate shows through and only the border
        // is seen.
        s.Border(s.Ellipse(kDetail, at, {0.42, 0.42}, WithAlpha(rim, 0)), 0.04, rim);
    }
}

// A row of hooks with things hanging from them (a scarf, a bag, a coat).
inline void CoatHooks(Scene& s, V c, double width, LevelColor wood) {
    s.Rect(kDetail, c, {width, 0.22}, wood, 0, 0.05);
    static const char* const cloth[] = {"#b23a48", "#2f6690", "#e0a458", "#3a7d44", "#6d597a"};
    // Hooks start 0.35 from the left end and stop short of the last 0.2. A rail 3 wide gets four,
    // at -1.15, -0.4, 0.35 and 1.1 from its centre.
    for (double x = c.x - width / 2 + 0.35; x < c.x + width / 2 - 0.2; x += 0.75) {
        s.Path(kDetail, {{x, c.y}, {x, c.y - 0.2}, {x + 0.1, c.y - 0.25}}, 0.05, Hex("#5a5a5a"));
        const LevelColor col = Hex(cloth[s.rng.Int(0, 5)]);
        switch (s.rng.Int(0, 3)) {
            case 0:  // a scarf
                s.Path(kDetail, {{x - 0.12, c.y - 0.2}, {x - 0.15, c.y - 1.2}}, 0.14, col);
                s.Path(kDetail, {{x + 0.12, c.y - 0.2}, {x + 0.18, c.y - 1.0}}, 0.14, Shade(col, 0.85));
                break;
            case 1:  // a bag on its strap
                s.Path(kDetail, {{x - 0.2, c.y - 0.7}, {x, c.y - 0.22}, {x + 0.2, c.y - 0.7}}, 0.04,
                       Shade(col, 0.7));
                s.Rect(kDetail, {x, c.y - 0.9}, {0.55, 0.45}, col, 0, 0.08);
                break;
            // The coat is the longest of the three and reaches 1.5 below the rail, so that much
            // wall should be free underneath.
            default:  // a coat
                s.Polygon(kDetail,
                          {{x - 0.15, c.y - 0.25},
                           {x + 0.15, c.y - 0.25},
                           {x + 0.32, c.y - 1.5},
                           {x - 0.32, c.y - 1.5}},
                          col);
                s.Path(kDetail, {{x, c.y - 0.3}, {x, c.y - 1.45}}, 0.03, Shade(col, 0.7));
                break;
        }
    }
}

// A little lamp on the wall with its glow.
inline void Sconce(Scene& s, V c, LevelColor metal) {
    // The glow goes first so that bracket and shade lie over it. Ellipse returns a reference to
    // the stored item, which lets soft be set after the call.
    s.Ellipse(kDetail, {c.x, c.y + 0.2}, {1.8, 1.8}, WithAlpha(Hex("#ffe9a0"), 130)).soft = 0.9f;
    s.Rect(kDetail, {c.x, c.y - 0.35}, {0.1, 0.5}, metal);
    s.Polygon(kDetail,
              {{c.x - 0.25, c.y}, {c.x + 0.25, c.y}, {c.x + 0.15, c.y + 0.45}, {c.x - 0.15, c.y + 0.45}},
              Hex("#f6e7c8"));
}

// Little flags on a string.
inline void Garland(Scene& s, double x0, double x1, double y) {
    const std::vector<V> rope = Scene::Wave(x0, x1, y, 0.15, (x1 - x0), 0, 0.35);
    s.Path(kDetail, rope, 0.04, Hex("#8a7a6a"));
    static const char* const flags[] = {"#ff8fab", "#ffd166", "#8ecae6", "#b5e48c", "#cdb4db"};
    // Skips the first and last points so that no flag hangs on the ends of the string. Writing i +
    // 1 < size keeps an empty rope from wrapping around.
    for (size_t i = 1; i + 1 < rope.size(); ++i)
        s.Polygon(
            kDetail,
            {{rope[i].x - 0.15, rope[i].y}, {rope[i].x + 0.15, rope[i].y}, {rope[i].x, rope[i].y - 0.4}},
            Hex(flags[i % 5]));
}

// foot is the ground point and h the height of the light's centre. The glow, post and lamp are
// added in that order, so the lamp covers the top of the post.
inline void LampPost(Scene& s, V foot, double h, LevelColor metal, LevelColor light) {
    s.Ellipse(kDetail, {foot.x, foot.y + h}, {1.8, 1.8}, WithAlpha(light, 90)).soft = 0.9f;
    s.Path(kDetail, {foot, {foot.x, foot.y + h}}, 0.12, metal);
    s.Ellipse(kDetail, {foot.x, foot.y + h}, {0.45, 0.5}, light);
}

}  // namespace levelgen
