#pragma once

// The machinery every scene kind shares: the world and its area strips, art layers, decor that is
// scattered by zone, hidden objects tucked among the decor, the reveal covers, and the assembly of
// the level model. The kinds themselves (Kinds.h) only say what a place looks like.

#include "Emoji.h"
#include "Random.h"

#include "core/LevelAsset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace levelgen {

// NOTE: the order of function arguments is unspecified, so every random draw here is its own
// statement (or sits in a braced list, which runs left to right): otherwise two compilers would
// write different levels from one seed.

using trove::LevelColor;

struct V {
    double x = 0, y = 0;
};
inline V operator+(V a, V b) {
    return {a.x + b.x, a.y + b.y};
}
inline V operator-(V a, V b) {
    return {a.x - b.x, a.y - b.y};
}
inline V operator*(V a, double k) {
    return {a.x * k, a.y * k};
}
inline double Dist(V a, V b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}
inline V Snap(V p) {
    return {Q(p.x), Q(p.y)};
}
inline glm::vec2 G(V p) {
    return {static_cast<float>(Q(p.x)), static_cast<float>(Q(p.y))};
}

[[noreturn]] inline void Fail(const std::string& why) {
    std::fprintf(stderr, "levelgen: %s\n", why.c_str());
    std::exit(1);
}

inline LevelColor Hex(const char* s) {
    std::optional<LevelColor> c = trove::ParseLevelColor(s);
    if (!c) Fail(std::string("bad colour ") + s);
    return *c;
}
inline uint8_t Byte(double v) {
    return static_cast<uint8_t>(Clamp(static_cast<double>(RoundToInt(v)), 0, 255));
}
inline LevelColor Mix(LevelColor a, LevelColor b, double t) {
    return {Byte(a.r + (b.r - a.r) * t), Byte(a.g + (b.g - a.g) * t), Byte(a.b + (b.b - a.b) * t),
            Byte(a.a + (b.a - a.a) * t)};
}
inline LevelColor Shade(LevelColor c, double f) {
    return {Byte(c.r * f), Byte(c.g * f), Byte(c.b * f), c.a};
}
inline LevelColor Lighten(LevelColor c, double t) {
    return Mix(c, LevelColor{255, 255, 255, c.a}, t);
}
inline LevelColor WithAlpha(LevelColor c, int a) {
    return {c.r, c.g, c.b, static_cast<uint8_t>(a)};
}

enum class Layout { Strips, CentreOut };
enum class Mood { Day, Sunset };

// A short description of one level file; the scene kind does the rest.
struct Theme {
    std::string file;   // output stem, also the root object's name
    std::string level;  // LevelInfo.LevelName
    std::string kind;   // beach, island, mice, sweets, park, room
    std::string description;
    uint64_t seed = 1;
    std::vector<int> counts;  // hidden objects per area
    int kinds = 20;           // distinct hidden-object names
    trove::RevealKind reveal = trove::RevealKind::Clouds;
    Mood mood = Mood::Day;
    Layout layout = Layout::Strips;
    std::string gameMode = "Regular";
    bool relaxing = false;  // relaxing levels close with a showcase of their first kinds
    bool popable = false;
    double depth = 0.5;        // 0..1: how far objects are tucked away, shrunk and turned
    std::string tutorialKind;  // the kind of the first-level hint's object; empty = any
    int treasureBoxes = 0;     // tappable extras, placed after everything else from a stream of
    int apples = 0;            // their own, so adding them moves nothing that was there
    // A themed set of kinds that the level hides instead of its place's own.
    std::vector<const char*> hides;
    // Kinds the level never hides.
    std::vector<const char*> avoid;
};

struct Region {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    [[nodiscard]] V Center() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
    [[nodiscard]] double Width() const { return x1 - x0; }
    [[nodiscard]] bool Contains(V p, double margin) const {
        return p.x >= x0 + margin && p.x <= x1 - margin && p.y >= y0 + margin && p.y <= y1 - margin;
    }
};

struct Pick {
    const char* emoji;
    double weight;
    double smin, smax;  // glyph height range, world units
    double rot = 8;     // rotation jitter, degrees either way
};

// What grows or stands in front of an object's lower part where it lies.
enum class Front { None, Grass, Sand, Water, Fence, Cloth, Leaves };

struct Zone {
    std::vector<Pick> decor;
    double fill = 0.5;            // chance that one grid cell gets a glyph
    bool hidden = true;           // hidden objects may sit here
    std::vector<Pick> occluders;  // foreground glyphs that may overlap an object's edge
    LevelColor tint{};
    Front front = Front::None;
    LevelColor frontA{}, frontB{};  // its colours, light and dark
    bool wet = false;               // water: only what swims or floats is hidden here
};

// What may lie in water: what lives there and what floats.
inline bool Floats(std::string_view name) {
    static const char* const names[] = {"Fish",    "Tropical Fish", "Blowfish", "Octopus",    "Shrimp",
                                        "Lobster", "Crab",          "Shell",    "Turtle",     "Duck",
                                        "Frog",    "Anchor",        "Coconut",  "Volleyball", "Soccer Ball",
                                        "Droplet", "Flip-Flop",     "Bucket",   "Balloon",    "Snail"};
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// Findable kinds that would read as a control or reward of the interface around the scene
// (counters, power-ups, the chest, timers, locks): never hidden.
inline bool LooksLikeInterface(std::string_view name) {
    static const char* const names[] = {
        "Coin",      "Compass", "Gem",    "Star", "Lock",    "Trophy",    "Medal", "Clock",     "Alarm Clock",
        "Hourglass", "Watch",   "Ticket", "Gift", "Package", "Money Bag", "Heart", "Lightning", "Light Bulb"};
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

enum LayerId : size_t { kSky, kFar, kGround, kDetail, kDecor, kForeground, kAmbience, kLayerCount };

class Scene {
  public:
    explicit Scene(const Theme& theme) : theme(theme), rng(theme.seed, 7) {
        const size_t n = theme.counts.size();
        if (n == 0) Fail(theme.file + ": no areas");
        static const double widths[] = {0, 20, 28, 36, 40, 48, 56};
        W = widths[std::min<size_t>(n, 6)];
        H = 24;
        Layout();
        static const char* names[] = {"Sky", "Far", "Ground", "Details", "Decor", "Foreground", "Ambience"};
        static const int orders[] = {-100, -80, -60, -45, -20, 40, 50};
        for (size_t i = 0; i < kLayerCount; ++i) layers_.push_back({names[i], orders[i], {}});
    }

    const Theme& theme;
    Pcg32 rng;
    double W = 40, H = 24;
    std::vector<Region> regions;  // the ground each area opens
    std::vector<Region> boxes;    // pan boxes: every region opened so far
    std::function<int(V)> zoneAt = [](V) { return -1; };
    std::vector<Zone> zones;

    [[nodiscard]] Region World() const { return {-W / 2, W / 2, -H / 2, H / 2}; }
    [[nodiscard]] bool Sunset() const { return theme.mood == Mood::Sunset; }

    // Picks the level's hidden kinds from `pool` before any decor exists, so decor never shows a
    // glyph the player is asked to find.
    void ChooseKinds(std::vector<const char*> pool) {
        if (!theme.hides.empty()) pool = theme.hides;
        std::erase_if(pool, [&](const char* name) {
            return std::any_of(theme.avoid.begin(), theme.avoid.end(),
                               [&](const char* a) { return std::string_view(a) == name; });
        });
        std::vector<const Kind*> kinds;
        for (const char* name : pool)
            if (!LooksLikeInterface(name)) kinds.push_back(&KindNamed(name));
        rng.Shuffle(kinds);
        if (static_cast<int>(kinds.size()) < theme.kinds) Fail(theme.file + ": the kind pool is too small");
        kinds.resize(static_cast<size_t>(theme.kinds));
        // The first-level hint teaches with a kind chosen for it.
        if (!theme.tutorialKind.empty()) {
            const Kind* want = &KindNamed(theme.tutorialKind);
            if (std::find(kinds.begin(), kinds.end(), want) == kinds.end()) kinds.back() = want;
        }
        kinds_ = kinds;
        for (const Kind* k : kinds_) {
            reserved_.insert(k->emoji);
            for (const char* f : k->frames) reserved_.insert(f);
        }
    }

    void Front(size_t zone, levelgen::Front front, LevelColor light, LevelColor dark) {
        zones[zone].front = front;
        zones[zone].frontA = light;
        zones[zone].frontB = dark;
        zones[zone].wet = front == levelgen::Front::Water;
    }

    // Small drawn bits over the ground (tufts, pebbles, ripples), so the ground is not one flat
    // colour between the glyphs.
    void Speckle(double cell = 0.9) {
        const Region r = World();
        for (double y = r.y0; y < r.y1 - cell; y += cell) {
            for (double x = r.x0; x < r.x1 - cell; x += cell) {
                const V p{x + rng.Range(0.1, 0.9) * cell, y + rng.Range(0.1, 0.9) * cell};
                const int z = zoneAt(p);
                const double roll = rng.Unit();
                if (z < 0 || roll > 0.3) continue;
                const Zone& zone = zones[static_cast<size_t>(z)];
                const double w = rng.Range(0.22, 0.42), h = rng.Range(0.18, 0.36), t = rng.Unit();
                const bool flat = zone.front == levelgen::Front::Sand || zone.front == levelgen::Front::Fence;
                const double turn = flat ? rng.Range(-30, 30) : 0;
                // Every other one is enough to break up the ground, and keeps the bake light.
                if (++speckles_ % 2 == 0) continue;
                switch (zone.front) {
                    case levelgen::Front::Grass:
                    case levelgen::Front::Leaves:
                        Polygon(kDetail,
                                {{p.x - w / 2, p.y},
                                 {p.x - w / 4, p.y + h * 0.8},
                                 {p.x - w / 8, p.y + 0.03},
                                 {p.x, p.y + h},
                                 {p.x + w / 8, p.y + 0.03},
                                 {p.x + w / 4, p.y + h * 0.7},
                                 {p.x + w / 2, p.y}},
                                Shade(Mix(zone.frontA, zone.frontB, t), 0.85));
                        break;
                    case levelgen::Front::Sand:
                    case levelgen::Front::Fence:
                        Ellipse(kDetail, p, {w * 0.6, h * 0.45},
                                WithAlpha(Shade(zone.frontB, 0.8 + 0.15 * t), 150), turn);
                        break;
                    case levelgen::Front::Water:
                        Path(kDetail, {{p.x - w, p.y}, {p.x, p.y + 0.06}, {p.x + w, p.y}}, 0.04,
                             WithAlpha(Hex("#ffffff"), 80));
                        break;
                    case levelgen::Front::None:
                    case levelgen::Front::Cloth:
                        break;
                }
            }
        }
    }

    [[nodiscard]] bool Reserved(const std::string& emoji) const { return reserved_.count(emoji) > 0; }

    // --- shapes ---------------------------------------------------------------------------
    trove::ArtItemAsset& Add(size_t layer, trove::ArtItemAsset item) {
        layers_[layer].items.push_back(std::move(item));
        return layers_[layer].items.back();
    }
    trove::ArtItemAsset& Gradient(size_t layer, Region r, LevelColor top, LevelColor bottom) {
        trove::ArtItemAsset it;
        it.kind = trove::ArtKind::Gradient;
        it.center = G(r.Center());
        it.size = G({r.x1 - r.x0, r.y1 - r.y0});
        it.fill = top;
        it.fill2 = bottom;
        return Add(layer, it);
    }
    trove::ArtItemAsset& Rect(size_t layer, V c, V size, LevelColor fill, double rot = 0, double radius = 0) {
        trove::ArtItemAsset it;
        it.kind = trove::ArtKind::Rect;
        it.center = G(c);
        it.size = G(size);
        it.rotation = static_cast<float>(Q(rot));
        it.radius = static_cast<float>(Q(radius));
        it.fill = fill;
        return Add(layer, it);
    }
    trove::ArtItemAsset& Ellipse(size_t layer, V c, V size, LevelColor fill, double rot = 0) {
        trove::ArtItemAsset it;
        it.kind = trove::ArtKind::Ellipse;
        it.center = G(c);
        it.size = G(size);
        it.rotation = static_cast<float>(Q(rot));
        it.fill = fill;
        return Add(layer, it);
    }
    trove::ArtItemAsset& Polygon(size_t layer, const std::vector<V>& pts, LevelColor fill) {
        trove::ArtItemAsset it;
        it.kind = trove::ArtKind::Polygon;
        for (V p : pts) it.points.push_back(G(p));
        it.fill = fill;
        return Add(layer, it);
    }
    trove::ArtItemAsset& Path(size_t layer, const std::vector<V>& pts, double width, LevelColor color) {
        trove::ArtItemAsset it;
        it.kind = trove::ArtKind::Path;
        for (V p : pts) it.points.push_back(G(p));
        it.width = static_cast<float>(Q(width));
        it.fill = color;
        return Add(layer, it);
    }
    static trove::ArtItemAsset& Border(trove::ArtItemAsset& it, double width, LevelColor color) {
        it.border = static_cast<float>(Q(width));
        it.borderColor = color;
        return it;
    }
    static trove::ArtItemAsset& Fill2(trove::ArtItemAsset& it, LevelColor bottom) {
        it.fill2 = bottom;
        return it;
    }

    // Points along y = base + amp * sin(x * 2pi / wavelength + phase), from x0 to x1.
    static std::vector<V> Wave(double x0, double x1, double base, double amp, double wavelength, double phase,
                               double step = 0.5) {
        std::vector<V> pts;
        for (double x = x0;; x += step) {
            if (x > x1) x = x1;
            pts.push_back({x, base + amp * Sin(x * 2 * kPi / wavelength + phase)});
            if (x >= x1) break;
        }
        return pts;
    }
    // A closed blob around c: radius r * (1 + wobble) scaled by (sx, sy).
    std::vector<V> Blob(V c, double r, double sx, double sy, int n, double wobble) {
        const double p1 = rng.Range(0, 2 * kPi), p2 = rng.Range(0, 2 * kPi);
        std::vector<V> pts;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * kPi * i / n;
            const double k = r * (1 + wobble * Sin(3 * a + p1) + wobble * 0.6 * Sin(5 * a + p2));
            pts.push_back({c.x + Cos(a) * k * sx, c.y + Sin(a) * k * sy});
        }
        return pts;
    }
    static bool InPolygon(const std::vector<V>& poly, V p) {
        bool in = false;
        for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
                p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
                in = !in;
        }
        return in;
    }

    // --- glyphs ---------------------------------------------------------------------------
    // A placed glyph. `fixed` ones (features) are never thinned out around hidden objects;
    // `anchor` ones are places a hidden object may be tucked beside.
    bool Glyph(size_t layer, const char* emoji, V pos, double scale, double rot = 0, bool flip = false,
               LevelColor tint = {}, bool fixed = true, bool anchor = true) {
        if (Reserved(emoji)) return false;
        // Loose decor seen too often in one area makes a wallpaper of it; past the cap it is left out.
        if (!fixed && layer == kDecor) {
            int& seen = repeats_[{emoji, AreaOf(pos)}];
            if (seen >= kRepeatCap) return false;
            ++seen;
        }
        glyphs_.push_back(
            {emoji, Snap(pos), Q(scale), Q(rot), flip, tint, HueOf(emoji), layer, fixed, anchor, true});
        return true;
    }

    // A pick by weight, skipping reserved glyphs; points into `picks`, so keep it alive.
    const Pick* Choose(std::vector<Pick>&&) = delete;
    const Pick* Choose(const std::vector<Pick>& picks) {
        double sum = 0;
        for (const Pick& p : picks)
            if (!Reserved(p.emoji)) sum += p.weight;
        if (sum <= 0) return nullptr;
        double r = rng.Unit() * sum;
        for (const Pick& p : picks) {
            if (Reserved(p.emoji)) continue;
            if (r < p.weight) return &p;
            r -= p.weight;
        }
        for (auto it = picks.rbegin(); it != picks.rend(); ++it)
            if (!Reserved(it->emoji)) return &*it;
        return nullptr;
    }

    void Place(const Pick& p, V pos, size_t layer, LevelColor tint, bool fixed = false) {
        const double scale = rng.Range(p.smin, p.smax), rot = rng.Range(-p.rot, p.rot);
        const bool flip = rng.Chance(0.5);
        Glyph(layer, p.emoji, pos, scale, rot, flip, tint, fixed);
    }
    // World units at the top and bottom of the world that the interface covers at the widest view.
    static constexpr double kHeaderBand = 2.0, kBannerBand = 1.6;
    // Of one loose decor glyph in one area, at most this many.
    static constexpr int kRepeatCap = 7;

    [[nodiscard]] int AreaOf(V p) const {
        for (size_t a = 0; a < regions.size(); ++a)
            if (p.x >= regions[a].x0 && p.x < regions[a].x1) return static_cast<int>(a);
        return 0;
    }

    // Decor over the whole world on a jittered grid, each cell by the zone under it.
    void Scatter(double cell, Region r) {
        const int nx = static_cast<int>((r.x1 - r.x0) / cell), ny = static_cast<int>((r.y1 - r.y0) / cell);
        for (int gy = 0; gy < ny; ++gy) {
            for (int gx = 0; gx < nx; ++gx) {
                const V p{r.x0 + (gx + rng.Range(0.1, 0.9)) * cell, r.y0 + (gy + rng.Range(0.1, 0.9)) * cell};
                const int z = zoneAt(p);
                const double roll = rng.Unit();
                // Easier levels are less crowded, harder ones more.
                if (z < 0 || roll >= zones[static_cast<size_t>(z)].fill * (0.6 + 0.6 * theme.depth)) continue;
                // A second pick when the first has used up its share of the area.
                for (int t = 0; t < 2; ++t) {
                    const Pick* pick = Choose(zones[static_cast<size_t>(z)].decor);
                    if (!pick) break;
                    if (repeats_[{pick->emoji, AreaOf(p)}] >= kRepeatCap) continue;
                    Place(*pick, p, kDecor, zones[static_cast<size_t>(z)].tint);
                    break;
                }
            }
        }
    }
    void Scatter(double cell) { Scatter(cell, World()); }

    // A dense patch of decor: `n` glyphs within `radius` of `c` (an ellipse when ry differs).
    void Cluster(V c, double rx, double ry, const std::vector<Pick>& picks, int n, size_t layer = kDecor,
                 LevelColor tint = {}) {
        for (int i = 0; i < n; ++i) {
            V p;
            do {
                p = {rng.Range(-1, 1), rng.Range(-1, 1)};
            } while (p.x * p.x + p.y * p.y > 1);
            if (const Pick* pick = Choose(picks)) Place(*pick, {c.x + p.x * rx, c.y + p.y * ry}, layer, tint);
        }
    }

    // Glyphs that drift over everything (birds, bubbles); kept clear of every hidden object.
    void Ambience(const std::vector<Pick>& picks, int n, Region r) {
        for (int i = 0, tries = 0; i < n && tries < n * 40; ++tries) {
            const Pick* pick = Choose(picks);
            if (!pick) return;
            const V p{rng.Range(r.x0 + 0.6, r.x1 - 0.6), rng.Range(r.y0 + 0.6, r.y1 - 0.6)};
            const double s = rng.Range(pick->smin, pick->smax);
            if (!ClearOfHidden(p, s * 0.5 + 0.15)) continue;
            const double rot = rng.Range(-pick->rot, pick->rot);
            Glyph(kAmbience, pick->emoji, p, s, rot, rng.Chance(0.5), {}, true, false);
            ++i;
        }
    }

    // --- hidden objects -------------------------------------------------------------------
    void PlaceHidden() {
        Speckle();
        int total = 0;
        for (int c : theme.counts) total += c;
        // Every kind at least twice, the rest spread at random, then dealt to the areas in turn.
        std::vector<const Kind*> bag;
        for (int i = 0; i < total; ++i) bag.push_back(kinds_[static_cast<size_t>(i) % kinds_.size()]);
        rng.Shuffle(bag);
        if (!theme.tutorialKind.empty()) {
            const Kind* want = &KindNamed(theme.tutorialKind);
            std::swap(bag.front(), *std::find(bag.begin(), bag.end(), want));
        }
        size_t next = 0;
        for (size_t a = 0; a < regions.size(); ++a) {
            for (int i = 0; i < theme.counts[a]; ++i) {
                const Kind* kind = bag[next++];
                const bool tutorial = a == 0 && i == 0;
                if (!PlaceOne(kind, a, tutorial)) Fail(theme.file + ": no room for a " + kind->name);
            }
        }
        ThinDecor();
        Occlude();
        Lights();
    }

    [[nodiscard]] bool ClearOfHidden(V p, double r) const {
        for (const Hidden& h : hidden_)
            if (Dist(p, h.pos) < r + h.scale * trove::kTapRadiusPerScale) return false;
        return true;
    }

    // The model of the whole level; call once, after PlaceHidden and any ambience.
    trove::LevelAsset Build();

    LevelColor background = Hex("#87ceeb");
    LevelColor cloudColor = Hex("#ffffff");
    LevelColor coverColor = Hex("#e8eef3");
    // At the widest the view (13.5 x 24 at 12) stays smaller than the ground every way, so the
    // search always pans.
    double minCam = 4, maxCam = 10;

  private:
    struct PlacedGlyph {
        std::string emoji;
        V pos;
        double scale, rot;
        bool flip;
        LevelColor tint;
        Hue hue;
        size_t layer;
        bool fixed, anchor, alive;
    };
    struct Hidden {
        const Kind* kind;
        V pos;
        double scale, rot;
        bool flip;
        size_t area;
        bool tutorial;
    };

    void Layout() {
        const size_t n = theme.counts.size();
        const double first = n == 1 ? W : 16;
        if (theme.layout == Layout::Strips || n < 3) {
            const double rest = n > 1 ? (W - first) / static_cast<double>(n - 1) : 0;
            double x = -W / 2;
            for (size_t i = 0; i < n; ++i) {
                const double w = i == 0 ? first : rest;
                regions.push_back({x, x + w, -H / 2, H / 2});
                x += w;
            }
        } else {
            const size_t right = n / 2, left = (n - 1) / 2;
            const double side = (W - first) / 2;
            regions.push_back({-first / 2, first / 2, -H / 2, H / 2});
            double xr = first / 2, xl = -first / 2;
            for (size_t i = 1; i < n; ++i) {
                if (i % 2 == 1) {
                    const double w = side / static_cast<double>(right);
                    regions.push_back({xr, xr + w, -H / 2, H / 2});
                    xr += w;
                } else {
                    const double w = side / static_cast<double>(left);
                    regions.push_back({xl - w, xl, -H / 2, H / 2});
                    xl -= w;
                }
            }
        }
        Region box = regions[0];
        for (const Region& r : regions) {
            box = {std::min(box.x0, r.x0), std::max(box.x1, r.x1), -H / 2, H / 2};
            boxes.push_back(box);
        }
    }

    bool Fits(const Kind* kind, V p, double r, size_t area) const {
        if (!regions[area].Contains(p, r + 0.15)) return false;
        // With the camera at the world's edge the header covers the top of the screen and the
        // banner the bottom, at the widest view most: nothing is hidden where they would sit on it.
        if (p.y + r > H / 2 - kHeaderBand || p.y - r < -H / 2 + kBannerBand) return false;
        const int z = zoneAt(p);
        if (z < 0 || !zones[static_cast<size_t>(z)].hidden) return false;
        if (zones[static_cast<size_t>(z)].wet && !Floats(kind->name)) return false;
        for (const Hidden& h : hidden_)
            if (Dist(p, h.pos) < 1.2 * (r + h.scale * trove::kTapRadiusPerScale) + 0.05) return false;
        return true;
    }

    bool PlaceOne(const Kind* kind, size_t area, bool tutorial) {
        const double turn = 10 + 40 * theme.depth;
        auto commit = [&](V p, double s) {
            hidden_.push_back({kind, Snap(p), Q(s), tutorial ? 0.0 : Q(rng.Range(-turn, turn)),
                               !tutorial && rng.Chance(0.5), area, tutorial});
            return true;
        };
        if (tutorial) {
            // The first-level hint points at this one: near the home view, upright, clear of clutter.
            const V home = regions[0].Center();
            for (int t = 0; t < 400; ++t) {
                const V p{home.x + rng.Range(-2.5, 2.5), home.y + rng.Range(-3, 1)};
                if (Fits(kind, p, 0.45, area)) return commit(p, 0.9);
            }
        }
        // Camouflage: on harder levels an object mostly lies beside decor of its own colour; on
        // easy ones mostly beside decor of another, where it shows.
        const bool camouflage = rng.Chance(0.2 + 0.8 * theme.depth);
        std::vector<size_t> anchors, matching;
        for (size_t i = 0; i < glyphs_.size(); ++i) {
            const PlacedGlyph& g = glyphs_[i];
            if (!g.anchor || (g.layer != kDecor && g.layer != kDetail) || !regions[area].Contains(g.pos, 0.3))
                continue;
            anchors.push_back(i);
            if ((g.hue == kind->hue) == camouflage) matching.push_back(i);
        }
        for (int t = 0; t < 240; ++t) {
            const std::vector<size_t>& pool = (t < 120 && !matching.empty()) ? matching : anchors;
            if (pool.empty()) break;
            const PlacedGlyph& g = glyphs_[rng.Pick(pool)];
            // Harder levels shrink their objects further and let them match their neighbours' size.
            const double lo = 0.75 - 0.3 * theme.depth, hi = 1.12 - 0.4 * theme.depth;
            const double s =
                g.scale > 1.6 ? rng.Range(lo, hi - 0.1) : Clamp(g.scale * rng.Range(0.7, 1.15), lo, hi);
            const double r = s * trove::kTapRadiusPerScale, gr = g.scale * 0.5;
            const double a = rng.Range(0, 2 * kPi);
            const double d = g.scale > 1.6 ? rng.Range(0, 0.6) * gr : rng.Range(0.4, 0.8) * (gr + r);
            const V p{g.pos.x + Cos(a) * d, g.pos.y + Sin(a) * d};
            if (Fits(kind, p, r, area)) return commit(p, s);
        }
        const Region& reg = regions[area];
        for (int t = 0; t < 2000; ++t) {
            const double s = t < 1000 ? rng.Range(0.55, 0.85) : 0.5;
            const V p{rng.Range(reg.x0, reg.x1), rng.Range(reg.y0, reg.y1)};
            if (Fits(kind, p, s * trove::kTapRadiusPerScale, area)) return commit(p, s);
        }
        return false;
    }

    // Small decor right under an object's centre only makes a muddle; let the object have it.
    void ThinDecor() {
        for (PlacedGlyph& g : glyphs_) {
            if (g.fixed || g.layer != kDecor) continue;
            for (const Hidden& h : hidden_) {
                const double limit = h.tutorial ? 0.5 * g.scale + 0.6 : 0.3 * (g.scale * 0.5 + h.scale * 0.5);
                if (Dist(g.pos, h.pos) < limit) g.alive = false;
            }
        }
    }

    static bool Thin(std::string_view name) {
        static const char* const names[] = {
            "Spoon",     "Needle",      "Safety Pin", "Paperclip", "Ruler",      "Cutlery",
            "Wrench",    "Screwdriver", "Key",        "Feather",   "Magic Wand", "Anchor",
            "Telescope", "Trumpet",     "Saxophone",  "Broom",     "Toothbrush", "Lipstick",
            "Pushpin",   "Set Square",  "Bone",       "Axe",       "Hammer",     "Boomerang",
            "Lollipop",  "Moon",        "Banana",     "Glasses",   "Cherries",   "Snake"};
        for (const char* n : names)
            if (name == n) return true;
        return false;
    }

    // The part of an emoji's box its picture fills, as a disc: radius per unit of scale.
    static constexpr double kInk = 0.45;
    // A sand drift is at most this wide and tall for an object of scale 1.
    static constexpr double kDriftWide = 1.7, kDriftTall = 0.9;

    // Share of the disc (c, r) inside the disc (q, rq), on a sample grid (plain arithmetic only).
    static double DiscShareIn(V c, double r, V q, double rq) {
        int in = 0, all = 0;
        for (int j = 0; j < 20; ++j)
            for (int i = 0; i < 20; ++i) {
                const V p{c.x + r * ((i + 0.5) / 10 - 1), c.y + r * ((j + 0.5) / 10 - 1)};
                if (Dist(p, c) > r) continue;
                ++all;
                if (Dist(p, q) <= rq) ++in;
            }
        return all ? static_cast<double>(in) / all : 0;
    }
    // Share of a disc of radius r below the line `h` above its lowest point.
    static double DiscShareBelow(double r, double h) {
        int in = 0, all = 0;
        for (int j = 0; j < 40; ++j)
            for (int i = 0; i < 40; ++i) {
                const double x = r * ((i + 0.5) / 20 - 1), y = r * ((j + 0.5) / 20 - 1);
                if (x * x + y * y > r * r) continue;
                ++all;
                if (y + r <= h) ++in;
            }
        return all ? static_cast<double>(in) / all : 0;
    }

    // Many objects are partly tucked behind what grows or stands where they lie: grass, a sand
    // drift, a wave, a fence, a fold of cloth, leaves, or a glyph over one side. Each covers a
    // share chosen for the level's depth and never more than well under half of the object, so a
    // player who finds it sees that it was there all along; the first-level hint's object stays clear.
    void Occlude() {
        for (const Hidden& h : hidden_) {
            if (h.tutorial || !rng.Chance(0.1 + 0.8 * theme.depth)) continue;
            const int z = zoneAt(h.pos);
            if (z < 0) continue;
            const Zone& zone = zones[static_cast<size_t>(z)];
            // Thin things (a needle, a spoon) vanish behind less.
            const double share =
                rng.Range(0.15, 0.18 + 0.12 * theme.depth) * (Thin(h.kind->name) ? 0.5 : 1.0);
            const double r = h.scale * kInk;
            const bool band = zone.front != Front::None && rng.Chance(0.65);
            if (band && FrontOver(h, zone, r, share)) continue;
            GlyphOver(h, zone, r, share);
        }
    }

    bool FrontOver(const Hidden& h, const Zone& zone, double r, double share) {
        double lo = 0, hi = 2 * r;
        for (int i = 0; i < 24; ++i) {
            const double mid = (lo + hi) / 2;
            (DiscShareBelow(r, mid) < share ? lo : hi) = mid;
        }
        // Tips and fringes rise a little over the line; the line sits lower to make up for them.
        const double fringe = 0.35 * r;
        // A cover reaches a little past its object, by a margin that shrinks with a small object
        // so that a button or a bead is not buried under a dune of its own.
        const double pad = std::min(0.25, 0.5 * r);
        const double top = h.pos.y - r + lo - 0.4 * fringe, bottom = h.pos.y - r - pad;
        const double xa = h.pos.x - 1.35 * r - pad, xb = h.pos.x + 1.35 * r + pad;
        // A sand drift's half height and width, held to the object's own size.
        const double e = std::min(top - bottom + std::min(0.1, 0.3 * r), kDriftTall * h.scale / 2);
        const double driftWide = std::min(xb - xa + std::min(0.3, 0.6 * r), kDriftWide * h.scale);
        const double low = zone.front == Front::Sand ? top - 2 * e : bottom;
        for (const Hidden& o : hidden_) {
            if (&o == &h) continue;
            const double orr = o.scale * kInk;
            if (o.pos.x + orr > xa - 0.2 && o.pos.x - orr < xb + 0.2 && o.pos.y - orr < top + fringe + 0.1 &&
                o.pos.y + orr > low)
                return false;
        }
        const LevelColor a = zone.frontA, b = zone.frontB;
        switch (zone.front) {
            case Front::None:
                return false;
            case Front::Grass: {
                std::vector<V> pts{{xa, bottom}};
                const int n = std::max(3, static_cast<int>((xb - xa) / 0.16));
                const double w = (xb - xa) / n;
                for (int k = 0; k < n; ++k) {
                    pts.push_back({xa + k * w, top - rng.Range(0.04, 0.14)});
                    pts.push_back(
                        {xa + (k + 0.5) * w + rng.Range(-0.05, 0.05), top + rng.Range(0.0, fringe)});
                }
                pts.push_back({xb, top - 0.08});
                pts.push_back({xb, bottom});
                Fill2(Polygon(kForeground, pts, a), WithAlpha(b, 0));
                return true;
            }
            case Front::Leaves: {
                Fill2(Polygon(kForeground,
                              Blob({(xa + xb) / 2, (top + bottom) / 2 - 0.05}, 1, (xb - xa) / 2 - 0.05,
                                   (top - bottom) / 2 + 0.05, 16, 0.06),
                              b),
                      WithAlpha(Shade(b, 0.8), 0));
                for (double x = xa + 0.15; x < xb - 0.1; x += rng.Range(0.22, 0.34)) {
                    const double ang = rng.Range(-60, 60);
                    Ellipse(kForeground, {x, top - rng.Range(0.0, 0.1) * r},
                            {rng.Range(0.7, 1.0) * fringe * 2, fringe}, Mix(a, b, rng.Unit()), ang);
                }
                return true;
            }
            case Front::Sand: {
                const double shift = rng.Range(-0.1, 0.1) * std::min(1.0, h.scale);
                Fill2(Ellipse(kForeground, {h.pos.x + shift, top - e}, {driftWide, 2 * e}, a), b);
                const double gx = driftWide / 2 - 0.1;
                for (int k = 0; k < 4; ++k)
                    Ellipse(kForeground,
                            {rng.Range(h.pos.x - gx, h.pos.x + gx), rng.Range(top - 2 * e + 0.1, top - 0.1)},
                            {0.06, 0.05}, Shade(b, 0.85));
                return true;
            }
            case Front::Water: {
                std::vector<V> pts = Wave(xa, xb, top, 0.05, 0.55, rng.Range(0, 6), 0.1);
                std::vector<V> foam = pts;
                pts.push_back({xb, bottom});
                pts.push_back({xa, bottom});
                Fill2(Polygon(kForeground, pts, WithAlpha(a, 235)), WithAlpha(b, 235));
                Path(kForeground, foam, 0.06, WithAlpha(Hex("#ffffff"), 210));
                return true;
            }
            case Front::Fence: {
                for (double x = xa + 0.1; x < xb - 0.05; x += 0.3)
                    Border(Polygon(kForeground,
                                   {{x - 0.08, bottom},
                                    {x + 0.08, bottom},
                                    {x + 0.08, top - 0.08},
                                    {x, top + 0.04},
                                    {x - 0.08, top - 0.08}},
                                   a),
                           0.02, b);
                Rect(kForeground, {(xa + xb) / 2, top - 0.25}, {xb - xa, 0.09}, b);
                return true;
            }
            case Front::Cloth: {
                // A fold of cloth: a soft lump with a crease, fading where it meets the floor.
                const V c{(xa + xb) / 2, (top + bottom) / 2 - 0.05};
                Fill2(Polygon(kForeground, Blob(c, 1, (xb - xa) / 2, (top - bottom) / 2 + 0.05, 20, 0.05), a),
                      WithAlpha(b, 60));
                Path(kForeground, {{xa + 0.3, top - 0.12}, {c.x, top - 0.2}, {xb - 0.3, top - 0.1}}, 0.04,
                     WithAlpha(Shade(b, 0.8), 150));
                return true;
            }
        }
        return false;
    }

    void GlyphOver(const Hidden& h, const Zone& zone, double r, double share) {
        const Pick* pick = Choose(zone.occluders);
        if (!pick) return;
        for (int t = 0; t < 8; ++t) {
            // Never much bigger than what it covers, whatever the piece's own size range.
            const double s =
                std::min(Clamp(h.scale * rng.Range(0.8, 1.25), pick->smin, pick->smax), 1.25 * h.scale);
            const double q = s * kInk, ang = rng.Range(0, 2 * kPi);
            const V dir{Cos(ang), Sin(ang)};
            // The nearer the cover, the more it hides: find the distance that hides `share`.
            double lo = 0, hi = r + q;
            for (int i = 0; i < 20; ++i) {
                const double mid = (lo + hi) / 2;
                (DiscShareIn(h.pos, r, h.pos + dir * mid, q) > share ? lo : hi) = mid;
            }
            const V p = h.pos + dir * hi;
            bool clear = true;
            for (const Hidden& o : hidden_)
                if (&o != &h && DiscShareIn(o.pos, o.scale * kInk, p, q) > 0.08) clear = false;
            if (!clear) continue;
            const double rot = rng.Range(-pick->rot, pick->rot);
            Glyph(kForeground, pick->emoji, p, s, rot, rng.Chance(0.5), zone.tint, true, false);
            return;
        }
    }

    // Light that changes how things read: a soft shade and a warm pool in every area, and a glow
    // over the whole scene at sunset. Kept faint enough that nothing under it is hidden. Each
    // fades out smoothly to its rim; the shade is the ground's own colour, darker and cooler, so
    // it reads as shade on that ground rather than as a grey patch over it.
    void Lights() {
        for (const Region& reg : regions) {
            const V shade{rng.Range(reg.x0 + 2, reg.x1 - 2), rng.Range(-9, -1)};
            const double w = rng.Range(4, 6.5);
            const double tall = rng.Range(0.5, 0.75);
            Ellipse(kForeground, shade, {w, w * tall}, WithAlpha(ShadeOf(ColourAt(shade)), 72)).soft = 0.75f;
            const V lamp{rng.Range(reg.x0 + 2, reg.x1 - 2), rng.Range(-6, 4)};
            const double lw = Sunset() ? rng.Range(6, 9) : rng.Range(3, 4.5);
            Ellipse(kForeground, lamp, {lw, lw * 0.8}, WithAlpha(Hex(Sunset() ? "#ff9a52" : "#fff1a8"), 52))
                .soft = 0.8f;
        }
    }

    // Shade on a ground of colour c: its own hue, richer and darker and a little cooler, so that
    // even a pale ground darkens into its own tone instead of into grey.
    static LevelColor ShadeOf(LevelColor c) {
        const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
        const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
        double hue = 0;  // degrees
        if (d > 1e-6) {
            if (hi == r)
                hue = 60 * std::fmod((g - b) / d + 6, 6.0);
            else if (hi == g)
                hue = 60 * ((b - r) / d + 2);
            else
                hue = 60 * ((r - g) / d + 4);
        }
        const double sat = hi > 0 ? d / hi : 0;
        const double s2 = Clamp(sat * 1.6 + 0.22, 0, 0.75), v2 = 0.5 * hi + 0.05;
        const double cc = v2 * s2, x = cc * (1 - std::fabs(std::fmod(hue / 60, 2.0) - 1)), m = v2 - cc;
        double rr = 0, gg = 0, bb = 0;
        switch (static_cast<int>(hue / 60) % 6) {
            case 0:
                rr = cc, gg = x;
                break;
            case 1:
                rr = x, gg = cc;
                break;
            case 2:
                gg = cc, bb = x;
                break;
            case 3:
                gg = x, bb = cc;
                break;
            case 4:
                rr = x, bb = cc;
                break;
            default:
                rr = cc, bb = x;
                break;
        }
        // Cooled by a fifth of deep blue (mixed, not turned round the hue circle, which would
        // take a yellow sand through red).
        return Mix({Byte((rr + m) * 255), Byte((gg + m) * 255), Byte((bb + m) * 255), 255}, Hex("#1a2a5c"),
                   0.2);
    }

    // The colour the art shows at p: the last opaque shape under it on the ground layers (the
    // small bits strewn over the ground left out), else the background.
    [[nodiscard]] LevelColor ColourAt(V p) const {
        for (size_t l : {kDetail, kGround, kFar, kSky}) {
            const std::vector<trove::ArtItemAsset>& items = layers_[l].items;
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
                if (it->fill.a < 200) continue;
                const V c{it->center.x, it->center.y}, half{it->size.x / 2.0, it->size.y / 2.0};
                auto mixed = [&](double y) {
                    if (!it->fill2) return it->fill;
                    return Mix(it->fill, *it->fill2, Clamp((c.y + half.y - y) / (2 * half.y), 0, 1));
                };
                switch (it->kind) {
                    case trove::ArtKind::Gradient:
                    case trove::ArtKind::Rect:
                        if (it->size.x >= 1 && it->size.y >= 1 && std::fabs(p.x - c.x) <= half.x &&
                            std::fabs(p.y - c.y) <= half.y)
                            return mixed(p.y);
                        break;
                    case trove::ArtKind::Ellipse: {
                        if (it->size.x < 1 || it->size.y < 1) break;
                        const double dx = (p.x - c.x) / half.x, dy = (p.y - c.y) / half.y;
                        if (dx * dx + dy * dy <= 1) return mixed(p.y);
                        break;
                    }
                    case trove::ArtKind::Polygon: {
                        std::vector<V> poly;
                        for (glm::vec2 q : it->points) poly.push_back({q.x, q.y});
                        double y0 = 1e9, y1 = -1e9;
                        for (V q : poly) y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
                        if (y1 - y0 >= 1 && InPolygon(poly, p)) return it->fill;
                        break;
                    }
                    case trove::ArtKind::Path:
                    case trove::ArtKind::Glyph:
                        break;
                }
            }
        }
        return background;
    }

    // Treasure boxes stand on the lower ground, apples hang in the upper part of the first area: the
    // one open from the start, since a cover hides but does not stop a tap. Both keep clear of the
    // hidden objects, whose taps they would take.
    void PlaceExtras(trove::LevelAsset& level) {
        Pcg32 extras(theme.seed, 11);
        const auto place = [&](const Region& reg, double y0, double y1, double scale, V& out) {
            const double r = scale * trove::kTapRadiusPerScale;
            for (int t = 0; t < 2000; ++t) {
                // Near the middle, where the first view of the level looks.
                const double x = reg.Center().x;
                const V p =
                    Snap({extras.Range(std::max(reg.x0 + 1.5, x - 4.5), std::min(reg.x1 - 1.5, x + 4.5)),
                          extras.Range(y0, y1)});
                bool clear = ClearOfHidden(p, r + 0.3);
                for (const auto* list : {&level.treasureBoxes, &level.apples})
                    for (const trove::LevelExtraAsset& e : *list)
                        clear = clear && Dist(p, {e.position.x, e.position.y}) > r + e.TapRadius() + 0.3;
                if (clear) {
                    out = p;
                    return true;
                }
            }
            return false;
        };
        for (int i = 0; i < theme.treasureBoxes; ++i) {
            V p;
            if (!place(regions[0], -6, -1, 1.1, p)) Fail(theme.file + ": no room for a treasure box");
            level.treasureBoxes.push_back({"TreasureBox " + std::to_string(i + 1), "🎁", G(p), 1.1f});
        }
        for (int i = 0; i < theme.apples; ++i) {
            V p;
            if (!place(regions[0], 1, 6, 0.8, p)) Fail(theme.file + ": no room for an apple");
            level.apples.push_back({"Apple " + std::to_string(i + 1), "🍎", G(p), 0.8f});
        }
        if (theme.relaxing) {
            trove::ShowcaseAsset showcase;
            std::set<const Kind*> seen;
            for (const Hidden& o : hidden_)
                if (o.area == 0 && showcase.objects.size() < 5 && seen.insert(o.kind).second)
                    showcase.objects.push_back(o.kind->emoji);
            level.AreaHolder.showcase = std::move(showcase);
        }
    }

    std::vector<trove::ArtLayerAsset> layers_;
    std::vector<PlacedGlyph> glyphs_;
    std::map<std::pair<std::string, int>, int> repeats_;
    int speckles_ = 0;  // decor glyphs placed, by emoji and area
    std::vector<const Kind*> kinds_;
    std::set<std::string> reserved_;
    std::vector<Hidden> hidden_;
};

inline trove::LevelAsset Scene::Build() {
    trove::LevelAsset level;
    level.name = theme.file;
    level.worldSize = G({W, H});
    level.background = background;
    level.LevelInfo = {theme.gameMode, false, theme.level, theme.description};
    trove::AreaHolderAsset& h = level.AreaHolder;
    h.isRelaxingLevel = theme.relaxing;
    h.minCamValue = static_cast<float>(minCam);
    h.maxCamValue = static_cast<float>(maxCam);
    h.Plane = layers_[kAmbience].name;
    h.MagnifyingCircle = {"MagnifyingCircle", 1.1f, 0.12f, Hex("#fff3b0")};
    h.TutorailBG = {"TutorailBG", LevelColor{0, 0, 0, 180}};
    for (const Hidden& o : hidden_)
        if (o.tutorial)
            h.tutorailmask = {"tutorailmask", G(o.pos), static_cast<float>(Q(o.scale * 0.5 * 1.6 + 0.35))};
    trove::AreaPropsAsset& props = h.areaProps;
    props.isPopable = theme.popable;

    int running = 0;
    for (size_t a = 0; a < regions.size(); ++a) {
        trove::AreaGroupAsset group;
        group.name = theme.file + " Area " + std::to_string(a + 1);
        std::map<const Kind*, size_t> parentOf;
        trove::AreaColliderAsset box;
        for (const Hidden& o : hidden_) {
            if (o.area != a) continue;
            auto [it, fresh] = parentOf.emplace(o.kind, group.parents.size());
            if (fresh) group.parents.push_back({PluralOf(*o.kind), {}});
            trove::ParentGroupAsset& parent = group.parents[it->second];
            trove::HiddenObjectAsset obj;
            obj.name = o.kind->name;
            obj.sprite = o.kind->emoji;
            obj.position = G(o.pos);
            obj.scale = static_cast<float>(o.scale);
            obj.rotation = static_cast<float>(o.rot);
            obj.flipX = o.flip;
            obj.tag = std::string(o.tutorial ? trove::kHiddenObjectTag : trove::kUntaggedTag);
            for (const char* f : o.kind->frames) obj.frames.push_back(f);
            box.AreaFindableObjects.push_back(group.name + "/" + parent.name + "/" +
                                              std::to_string(parent.objects.size()));
            parent.objects.push_back(std::move(obj));
            ++running;
        }
        level.areas.push_back(std::move(group));

        const Region& reg = regions[a];
        props.AreaPos.push_back({"AreaPos " + std::to_string(a + 1), G(reg.Center())});
        props.AreaObjNum.push_back(running);
        box.name = "Area Box " + std::to_string(a + 1);
        box.center = G(boxes[a].Center());
        box.size = G({boxes[a].x1 - boxes[a].x0, boxes[a].y1 - boxes[a].y0});

        // The cover leaves away from the ground already open: up for the first area, outwards
        // for the others.
        trove::RevealAsset& rv = box.reveal;
        rv.kind = theme.reveal;
        rv.center = G(reg.Center());
        rv.size = G({reg.x1 - reg.x0, reg.y1 - reg.y0});
        const double side = reg.Center().x >= 0 ? 1 : -1;
        rv.drift = a == 0 ? G({0, 16}) : G({side * 14, 0});
        rv.duration = rv.kind == trove::RevealKind::Clouds ? 2.5f : 1.8f;
        rv.color = rv.kind == trove::RevealKind::Clouds ? cloudColor : coverColor;
        if (rv.kind == trove::RevealKind::Clouds) {
            const double step = 2.4;
            for (double y = reg.y0 - 0.4; y <= reg.y1 + 0.4; y += step)
                for (double x = reg.x0 - 0.4; x <= reg.x1 + 0.4; x += step)
                    rv.puffs.push_back({G({x + rng.Range(-0.6, 0.6), y + rng.Range(-0.6, 0.6)}),
                                        static_cast<float>(Q(rng.Range(1.6, 2.4)))});
        }
        props.areaColliders.push_back(std::move(box));
    }

    PlaceExtras(level);

    level.layers = layers_;
    for (size_t l = 0; l < kLayerCount; ++l) {
        std::vector<const PlacedGlyph*> list;
        for (const PlacedGlyph& g : glyphs_)
            if (g.alive && g.layer == l) list.push_back(&g);
        // Farther (higher) things first, so nearer ones overlap them.
        std::stable_sort(list.begin(), list.end(),
                         [](const PlacedGlyph* a, const PlacedGlyph* b) { return a->pos.y > b->pos.y; });
        for (const PlacedGlyph* g : list) {
            trove::ArtItemAsset it;
            it.kind = trove::ArtKind::Glyph;
            it.emoji = g->emoji;
            it.center = G(g->pos);
            it.scale = static_cast<float>(g->scale);
            it.rotation = static_cast<float>(g->rot);
            it.flipX = g->flip;
            it.tint = g->tint;
            level.layers[l].items.push_back(std::move(it));
        }
    }
    return level;
}

}  // namespace levelgen
