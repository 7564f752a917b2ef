#pragma once

// Reusable bits of scenery: skylines, clouds, wallpaper, floors, shelves with things on them,
// pictures, umbrellas. Each draws into a Scene with its random source.

#include "Scene.h"

namespace levelgen {

inline V Rotated(V v, double degrees) {
    const double a = degrees * kPi / 180;
    return {v.x * Cos(a) - v.y * Sin(a), v.x * Sin(a) + v.y * Cos(a)};
}

// Flat building silhouettes standing on `base`, some with lit windows.
inline void Skyline(Scene& s, double x0, double x1, double base, double hmin, double hmax, LevelColor col,
                    LevelColor window) {
    for (double x = x0; x < x1;) {
        const double w = s.rng.Range(0.9, 2.3), h = s.rng.Range(hmin, hmax);
        const LevelColor c = Shade(col, s.rng.Range(0.9, 1.08));
        s.Rect(kFar, {x + w / 2, base + h / 2}, {w, h}, c);
        if (s.rng.Chance(0.6)) {
            for (double wy = base + 0.5; wy < base + h - 0.35; wy += 0.55)
                for (double wx = x + 0.25; wx < x + w - 0.2; wx += 0.45)
                    if (s.rng.Chance(0.35)) s.Rect(kFar, {wx + 0.1, wy}, {0.18, 0.24}, window);
        }
        x += w + s.rng.Range(-0.2, 0.25);
    }
}

// Soft clouds made of overlapping ellipses.
inline void SkyClouds(Scene& s, Region sky, int n, LevelColor col) {
    for (int i = 0; i < n; ++i) {
        const V c{s.rng.Range(sky.x0, sky.x1), s.rng.Range(sky.y0 + 0.8, sky.y1 - 0.6)};
        const double w = s.rng.Range(2.0, 4.2);
        for (int k = 0; k < 4; ++k) {
            const V at{c.x + (k - 1.5) * w * 0.22, c.y + s.rng.Range(-0.15, 0.35)};
            const V size{w * s.rng.Range(0.35, 0.5), w * s.rng.Range(0.22, 0.32)};
            s.Ellipse(kSky, at, size, col);
        }
    }
}

inline void Stripes(Scene& s, Region r, double w, LevelColor a, LevelColor b) {
    int i = 0;
    for (double x = r.x0; x < r.x1 - 0.001; x += w, ++i) {
        const double x1 = std::min(x + w, r.x1);
        s.Rect(kGround, {(x + x1) / 2, (r.y0 + r.y1) / 2}, {x1 - x, r.y1 - r.y0}, i % 2 ? a : b);
    }
}

inline void Dots(Scene& s, Region r, double step, double size, LevelColor c) {
    int row = 0;
    for (double y = r.y0 + step / 2; y < r.y1; y += step, ++row)
        for (double x = r.x0 + (row % 2 ? step : step / 2); x < r.x1 - size; x += step)
            s.Ellipse(kGround, {x, y}, {size, size}, c);
}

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
        for (double x = r.x0 - s.rng.Range(0, 2.5); x < r.x1;) {
            const double len = s.rng.Range(2.5, 4.5);
            const double a = std::max(x, r.x0), b = std::min(x + len, r.x1);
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
    s.Border(s.Rect(kDetail, {(x0 + x1) / 2, y - 0.13}, {x1 - x0, 0.26}, wood), 0.04, Shade(wood, 0.7));
    for (double bx : {x0 + 0.4, x1 - 0.4})
        s.Polygon(kDetail, {{bx - 0.2, y - 0.26}, {bx + 0.2, y - 0.26}, {bx, y - 0.75}}, Shade(wood, 0.8));
    for (double x = x0 + s.rng.Range(0.15, 0.5); x < x1 - 0.4;) {
        const Pick* p = s.Choose(items);
        if (!p) return;
        const double sc = s.rng.Range(p->smin, p->smax);
        if (x + sc > x1 - 0.1) break;
        const double rot = s.rng.Range(-3, 3);
        const bool flip = s.rng.Chance(0.5);
        // A thing the area has enough of leaves room for the next pick.
        if (!s.Glyph(kDecor, p->emoji, {x + sc / 2, y + sc / 2 - 0.04}, sc, rot, flip, {}, false)) {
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
    s.Border(s.Rect(kDetail, c, size, WithAlpha(frame, 0)), 0.18, frame);
    s.Rect(kDetail, c, {0.12, size.y}, frame);
    s.Rect(kDetail, c, {size.x, 0.12}, frame);
    s.Rect(kDetail, {c.x, glass.y0 - 0.12}, {size.x + 0.6, 0.24}, Shade(frame, 0.9));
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
    s.Rect(kDetail, {c.x, glass.y1 + 0.32}, {size.x + 1.4, 0.12}, Shade(curtain, 0.6));
}

// A beach umbrella: striped canopy on a pole, with its shadow.
inline void Umbrella(Scene& s, V foot, double r, LevelColor a, LevelColor b) {
    const double top = foot.y + r * 1.6;
    s.Ellipse(kDetail, {foot.x + 0.3, foot.y - 0.1}, {r * 2.2, r * 0.5}, WithAlpha(Hex("#000000"), 40));
    s.Path(kDetail, {foot, {foot.x, top + r * 0.3}}, 0.1, Hex("#f5f5f5"));
    const int n = 8;
    for (int k = 0; k < n; ++k) {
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
        const V off = Rotated({0, t * size.y}, rot);
        s.Rect(kDetail, c + off, {size.x, size.y * 0.1}, band, rot);
    }
}

// A bench beside a path.
inline void Bench(Scene& s, V c, LevelColor wood) {
    s.Rect(kDetail, {c.x, c.y + 0.5}, {1.8, 0.22}, wood, 0, 0.05);
    s.Rect(kDetail, {c.x, c.y + 0.1}, {1.9, 0.2}, Shade(wood, 1.1), 0, 0.05);
    for (double dx : {-0.75, 0.75}) s.Rect(kDetail, {c.x + dx, c.y - 0.2}, {0.12, 0.45}, Hex("#4a4a4a"));
}

inline void LampPost(Scene& s, V foot, double h, LevelColor metal, LevelColor light) {
    s.Ellipse(kDetail, {foot.x, foot.y + h}, {1.6, 1.6}, WithAlpha(light, 50));
    s.Path(kDetail, {foot, {foot.x, foot.y + h}}, 0.12, metal);
    s.Ellipse(kDetail, {foot.x, foot.y + h}, {0.45, 0.5}, light);
}

}  // namespace levelgen
