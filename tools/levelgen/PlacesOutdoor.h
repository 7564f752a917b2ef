/*
 * Fills a Scene passed in by reference with one of three outdoor settings, one function for each.
 * Control runs straight down: hidden kinds and the sunset flag first, then ground painted back to
 * front with larger decor on top, then the zone list and zoneAt, and last Scatter, PlaceHidden and
 * Ambience. The curves that shape the painting (shoreline, island outlines, paths, ponds) are
 * reused by zoneAt, so a change to one must reach both the picture and the zone map. Random values
 * come from the shared s.rng, so adding, dropping or reordering a draw shifts the ones after it.
 */
#pragma once

// The outdoor places: a city beach, an island, a city park. Each picks its hidden kinds, paints
// its ground, sets its zones (which decor grows where, where objects may hide), scatters and
// clusters decor, then hides objects.

#include "Pieces.h"

namespace levelgen {

// --- a city beach: skyline, sea, sand, a boardwalk -------------------------------------------
inline void BuildBeach(Scene& s) {
    // The kinds are plain strings, so a misspelt name still compiles; check new entries against
    // the spelling used elsewhere.
    s.ChooseKinds({"Shell",    "Crab",        "Flip-Flop",  "Bikini",    "Sun Hat", "Volleyball",
                   "Kite",     "Ice Cream",   "Watermelon", "Pineapple", "Coconut", "Lemon",
                   "Cocktail", "Camera",      "Glasses",    "Anchor",    "Compass", "Fish",
                   "Duck",     "Balloon",     "Bucket",     "Sandal",    "Ring",    "Key",
                   "Coin",     "Octopus",     "Snail",      "Lollipop",  "Frisbee", "Clock",
                   "Red Book", "Tennis Ball", "Popcorn",    "Cap",       "Star",    "Tropical Fish",
                   "Backpack", "Lotion",      "Shrimp",     "Donut"});
    // The flag is read once and kept, so that every colour pair below takes the same side, day or
    // sunset.
    const bool sun = s.Sunset();
    // The world is centred on x = 0 and runs from y = -12 at the bottom to 12 at the top, so with
    // W = 40 the sides are -20 and 20. The horizon and promenade heights are fixed; only the width
    // varies.
    const double L = -s.W / 2, R = s.W / 2, horizon = 5.5, promenade = -8.8;
    const LevelColor skyTop = Hex(sun ? "#f4845f" : "#4fa9e6"), skyBottom = Hex(sun ? "#ffd59e" : "#cdeefc");
    const LevelColor seaTop = Hex(sun ? "#6b5b95" : "#1f78b4"), seaBottom = Hex(sun ? "#e6948a" : "#5fc9e0");
    const LevelColor sand = Hex(sun ? "#f0c995" : "#f3dca2"), sandDeep = Hex(sun ? "#d9a877" : "#e2bf7a");
    const LevelColor haze = Hex(sun ? "#e7b6a1" : "#c9d6e3");
    s.background = skyTop;
    s.cloudColor = Hex(sun ? "#fff1e6" : "#ffffff");
    s.coverColor = Hex(sun ? "#f7dccb" : "#e6f0f6");

    // Areas in braces are given as left, right, bottom, top, unlike Rect, which takes a centre and
    // a size.
    s.Gradient(kSky, {L, R, horizon, 12}, skyTop, skyBottom);
    // Landmarks are placed by a share of the width, so they keep their relative position in any
    // scene: with W = 40 the sun is at x = 7.2 and the wheel at x = 12.8. The glow is painted
    // before the disc so that the disc lies over it.
    const V sunPos{L + s.W * 0.68, 9.4};
    s.Ellipse(kSky, sunPos, {5.5, 5.5}, WithAlpha(Hex("#fff4c2"), 70));
    s.Ellipse(kSky, sunPos, {2.6, 2.6}, Hex(sun ? "#ffb15c" : "#fff0a0"));
    SkyClouds(s, {L, R, horizon + 2, 12}, static_cast<int>(s.W / 4), WithAlpha(Hex("#ffffff"), 220));
    Skyline(s, L, R, horizon, 0.8, 4.6, Mix(skyBottom, Hex("#6f86a0"), 0.6), WithAlpha(Hex("#fff7c8"), 200));
    for (double x = L + s.rng.Range(0.5, 2); x < R - 1; x += s.rng.Range(2.2, 3.8)) {
        static const std::vector<const char*> towers = {"🏢", "🏨", "🏬", "🏦", "🏥", "🏩", "🏪", "🏤"};
        // The size is drawn first because the height depends on it: the glyph is lifted by 0.45 of
        // its size, so a tower of size 2.0 is placed at y = 5.5 + 0.9 = 6.4 and larger ones go
        // higher.
        const double sc = s.rng.Range(1.6, 2.7);
        s.Glyph(kFar, s.rng.Pick(towers), {x, horizon + sc * 0.45}, sc, 0, false, haze, true, false);
    }
    s.Glyph(kFar, "🎡", {L + s.W * 0.82, horizon + 1.9}, 4.0, 0, false, haze, true, false);

    const double p1 = s.rng.Range(0, 6), p2 = s.rng.Range(0, 6);
    // The waterline is the sum of two waves, 13 and 5.3 units long, with random phases. The
    // amplitudes add up to 1.0, so the result stays between -0.4 and 1.6; other heights below rely
    // on that range. It captures by value because zoneAt keeps a copy after this function has
    // returned.
    auto shore = [=](double x) {
        return 0.6 + 0.7 * Sin(x * 2 * kPi / 13 + p1) + 0.3 * Sin(x * 2 * kPi / 5.3 + p2);
    };
    // The sea goes down to -1, below the lowest possible waterline of -0.4, so no gap opens
    // between water and the sand painted later.
    s.Gradient(kGround, {L, R, -1, horizon}, seaTop, seaBottom);
    for (int i = 0; i < static_cast<int>(s.W * 2.2); ++i) {
        // The lower bound uses the waterline at x = 0 only, so some strokes land below the shore
        // at other places; the sand polygon is painted afterwards on the same layer and covers
        // them.
        const double y = s.rng.Range(shore(0) - 0.2, horizon - 0.2), x = s.rng.Range(L, R);
        // Strokes shrink towards the horizon to suggest distance: the factor is about 0.53 at y =
        // 5.3 and 1.5 at y = -0.5.
        const double len = s.rng.Range(0.5, 1.5) * (0.5 + (horizon - y) / 6);
        s.Path(kGround, {{x, y}, {x + len / 2, y + 0.08}, {x + len, y}}, 0.06,
               WithAlpha(Hex("#ffffff"), s.rng.Int(90, 170)));
    }
    std::vector<V> sandTop;
    // The 0.01 of slack keeps rounding from dropping the last sample at R. The wet band, the beach
    // and the foam are all built from these points, so they share one edge.
    for (double x = L; x <= R + 0.01; x += 0.5) sandTop.push_back({x, shore(x)});
    std::vector<V> wet = sandTop;
    // The band's outline runs left to right along the waterline, then back right to left 0.8
    // lower. The return must go backwards, or the polygon would cross itself.
    wet.push_back({R, shore(R) - 0.8});
    for (double x = R; x >= L - 0.01; x -= 0.5) wet.push_back({x, shore(x) - 0.8});
    std::vector<V> beach = sandTop;
    // Two bottom corners close the sand down to the edge of the world, passing under the
    // boardwalk, which is painted later.
    beach.push_back({R, -12});
    beach.push_back({L, -12});
    s.Fill2(s.Polygon(kGround, beach, sand), sandDeep);
    s.Polygon(kGround, wet, Shade(sand, 0.9));
    s.Path(kGround, sandTop, 0.2, WithAlpha(Hex("#ffffff"), 220));
    std::vector<V> foam;
    for (V p : sandTop) foam.push_back({p.x, p.y + 0.3});
    s.Path(kGround, foam, 0.08, WithAlpha(Hex("#ffffff"), 140));
    for (int i = 0; i < static_cast<int>(s.W * 1.5); ++i) {
        // x comes first because the upper limit for y depends on it. Stopping 1.2 below the
        // waterline keeps the start of each ripple clear of the wet band, which is 0.8 deep.
        const double x = s.rng.Range(L, R), y = s.rng.Range(promenade + 0.5, shore(x) - 1.2),
                     len = s.rng.Range(0.6, 1.6);
        s.Path(kGround, {{x, y}, {x + len / 2, y - 0.1}, {x + len, y}}, 0.05, Shade(sand, 0.86));
    }
    // The boardwalk along the bottom, with its rail.
    s.Rect(kGround, {0, (promenade - 12) / 2}, {s.W, 12 + promenade}, Hex("#b98456"));
    for (double x = L; x < R; x += 0.9)
        s.Rect(kGround, {x + 0.45, (promenade - 12) / 2}, {0.06, 12 + promenade}, Hex("#8d5f38"));
    s.Path(kDetail, {{L, promenade + 0.55}, {R, promenade + 0.55}}, 0.12, Hex("#f2f2f2"));
    // Each post is 0.7 high and centred at -8.55, so it spans -8.9 to -8.2: its foot overlaps the
    // boards and its top meets the rail at -8.25.
    for (double x = L + 0.5; x < R; x += 1.8)
        s.Rect(kDetail, {x, promenade + 0.25}, {0.12, 0.7}, Hex("#e0e0e0"));

    // Decor is dealt out region by region so that no part of a wide beach stays bare. The margins
    // reach 2 units from each side, so a region must be wider than 4 for the random ranges to keep
    // their lower bound below the upper.
    for (size_t a = 0; a < s.regions.size(); ++a) {
        const Region& r = s.regions[a];
        static const std::vector<std::pair<const char*, const char*>> stripes = {
            {"#e63946", "#ffffff"}, {"#2a9d8f", "#f1faee"}, {"#f4a261", "#264653"}, {"#ffb703", "#219ebc"}};
        for (int k = 0; k < 2; ++k) {
            const auto& c = s.rng.Pick(stripes);
            const V foot{s.rng.Range(r.x0 + 1.5, r.x1 - 1.5), s.rng.Range(-6, -2)};
            Umbrella(s, foot, s.rng.Range(1.1, 1.5), Hex(c.first), Hex(c.second));
        }
        for (int k = 0; k < 2; ++k) {
            const auto& c = s.rng.Pick(stripes);
            const V at{s.rng.Range(r.x0 + 1.2, r.x1 - 1.2), s.rng.Range(-7.5, -2.5)};
            Towel(s, at, {1.5, 2.6}, s.rng.Range(-25, 25), Hex(c.second), Hex(c.first));
        }
        // The random step gives uneven gaps of 2.5 to 4.5, and the random start keeps the palms
        // from lining up with the region's edge.
        for (double x = r.x0 + s.rng.Range(0.5, 2); x < r.x1 - 0.5; x += s.rng.Range(2.5, 4.5)) {
            const V at{x, shore(x) - s.rng.Range(1.8, 3.6)};
            // Size and tilt are drawn into locals before the call because C++ leaves the order of
            // argument evaluation open. With several draws inside one call, the same random
            // sequence could give different palms under different compilers.
            const double sc = s.rng.Range(2.4, 3.6), rot = s.rng.Range(-6, 6);
            s.Glyph(kDecor, "🌴", at, sc, rot, s.rng.Chance(0.5));
        }
        s.Cluster(
            {s.rng.Range(r.x0 + 2, r.x1 - 2), s.rng.Range(-6, -3)}, 1.6, 1.0,
            {{"🏰", 1, 1.2, 1.8, 4}, {"🪣", 1, 0.6, 0.9}, {"🐚", 2, 0.4, 0.7, 30}, {"🦀", 1, 0.5, 0.7, 20}},
            7);
        s.Cluster({s.rng.Range(r.x0 + 2, r.x1 - 2), shore(r.Center().x) - 1.2}, 2.0, 0.6,
                  {{"🪨", 3, 0.6, 1.2, 20},
                   {"🦀", 1, 0.5, 0.7, 20},
                   {"🐚", 2, 0.4, 0.6, 30},
                   {"🦐", 1, 0.4, 0.6, 20}},
                  8);
        // The height is -10.4, the middle line of the boardwalk, so the snacks and chairs gather
        // on the boards.
        s.Cluster({s.rng.Range(r.x0 + 2, r.x1 - 2), promenade - 1.6}, 2.2, 0.9,
                  {{"🍦", 1, 0.6, 0.9},
                   {"🌭", 1, 0.6, 0.9},
                   {"🍿", 1, 0.6, 0.9},
                   {"🥤", 1, 0.5, 0.8},
                   {"🪑", 2, 0.9, 1.3, 3}},
                  8);
    }

    const double farSea = horizon - 1.4;
    // An entry's position in this list is the number zoneAt returns for it, and the first argument
    // of Front follows the same numbering. Inserting or moving an entry means changing all three
    // places.
    s.zones = {
        {{}, 0, false},                                                                           // sky
        {{{"⛵", 2, 0.7, 1.1, 4}, {"🚤", 1, 0.6, 0.9, 4}, {"🛶", 1, 0.5, 0.8, 4}}, 0.06, false},  // far sea
        {{{"⛵", 1, 1.0, 1.6, 4},
          {"🚤", 1, 0.9, 1.3, 4},
          {"🐬", 1, 0.9, 1.4, 15},
          {"🐳", 0.5, 1.0, 1.6, 10},
          {"🌊", 2, 0.6, 1.0, 5},
          {"🛶", 1, 0.8, 1.2, 6},
          {"🦆", 0.6, 0.5, 0.7, 6}},
         0.28,
         true,
         {{"🌊", 1, 0.5, 0.9, 5}}},  // near sea
        {{{"🐚", 3, 0.4, 0.7, 40},      {"🦀", 2, 0.5, 0.8, 20},   {"🪨", 2, 0.5, 1.1, 30},
          {"🏐", 1, 0.5, 0.7, 30},   {"🪣", 1, 0.6, 0.8, 10},   {"🏰", 0.25, 1.0, 1.4, 4},
          {"🧺", 1, 0.7, 1.0, 6},    {"🍉", 1, 0.5, 0.8, 15},      {"🥤", 1, 0.5, 0.7, 8},
          {"🎾", 1, 0.4, 0.6, 30},      {"🐕", 0.6, 0.8, 1.1, 4},     {"🌾", 2, 0.7, 1.2, 6},
          {"👒", 0.8, 0.6, 0.8, 15},    {"🩴", 0.8, 0.5, 0.7, 30}, {"🐢", 0.4, 0.6, 0.9, 20},
          {"🥥", 0.8, 0.5, 0.7, 20}, {"🌞", 0.2, 0.6, 0.8, 0},     {"🦩", 0.4, 1.0, 1.4, 4},
          {"⛺", 0.3, 1.3, 1.8, 3},     {"🪁", 0.5, 0.6, 0.9, 20}, {"🦪", 1, 0.4, 0.6, 30},
          {"🦑", 0.5, 0.5, 0.7, 20}, {"🪸", 0.6, 0.5, 0.8, 10}, {"🪼", 0.4, 0.5, 0.7, 10},
          {"🐾", 0.6, 0.4, 0.6, 30},    {"🧃", 0.6, 0.5, 0.7, 8}},
         0.5,
         true,
         {{"🌾", 2, 0.6, 1.0, 6}, {"🪨", 1, 0.5, 0.9, 20}, {"🐚", 1, 0.4, 0.6, 30}}},  // sand
        {{{"🚲", 1, 0.9, 1.2, 3},
          {"🛴", 1, 0.8, 1.0, 3},
          {"🐦", 1, 0.5, 0.7, 10},
          {"🥤", 1, 0.5, 0.7, 8},
          {"🧃", 1, 0.5, 0.7, 8},
          {"🍦", 1, 0.5, 0.8, 8},
          {"🐕", 0.6, 0.8, 1.1, 4},
          {"🪑", 1, 0.8, 1.1, 3}},
         0.45,
         true,
         {{"🪑", 1, 0.8, 1.0, 3}}},  // boardwalk
    };
    s.Front(2, Front::Water, seaBottom, Mix(seaBottom, seaTop, 0.4));
    s.Front(3, Front::Sand, Lighten(sand, 0.1), sandDeep);
    s.Front(4, Front::Fence, Hex("#f2f2f2"), Hex("#b0b0b0"));
    // The tests run from top to bottom and each relies on the ones before having failed, so their
    // order matters. Where the waterline is at 1.0, y = 4.5 gives 1, y = 0.9 gives 2, y = -5 gives
    // 3 and y = -10 gives 4. The 0.2 lets the water zone reach slightly past the drawn edge.
    // Everything is captured by value because the locals end with this function.
    s.zoneAt = [=](V p) {
        if (p.y > horizon) return 0;
        if (p.y > farSea) return 1;
        if (p.y > shore(p.x) - 0.2) return 2;
        if (p.y > promenade) return 3;
        return 4;
    };
    s.Scatter(1.0);
    s.PlaceHidden();
    s.Ambience({{"🐦", 2, 0.5, 0.8, 10}, {"✨", 1, 0.4, 0.6, 0}}, static_cast<int>(s.W / 3),
               {L, R, horizon + 1, 11.5});
    // Here the sparkles stay over the water: 1.5 is just under the waterline's highest reach of
    // 1.6, and 5.0 is just below the horizon.
    s.Ambience({{"✨", 1, 0.35, 0.55, 0}}, static_cast<int>(s.W / 4), {L, R, 1.5, horizon - 0.5});
}

// --- an island: a big green island with a volcano, islets around it, open sea ---------------
inline void BuildIsland(Scene& s) {
    s.ChooseKinds({"Gem",       "Coin",      "Key",       "Compass",   "Skull",   "Bone",       "Mango",
                   "Coconut",   "Banana",    "Pineapple", "Shell",     "Crab",    "Lizard",     "Frog",
                   "Snake",     "Butterfly", "Ladybug",   "Bee",       "Drum",    "Flashlight", "Anchor",
                   "Crown",     "Ring",      "Hourglass", "Telescope", "Top Hat", "Mask",       "Trumpet",
                   "Money Bag", "Scroll",    "Boomerang", "Feather",   "Parrot",  "Turtle",     "Hibiscus",
                   "Amphora",   "Axe",       "Kiwi",      "Snail",     "Octopus"});
    const bool sun = s.Sunset();
    const double L = -s.W / 2, R = s.W / 2;
    const LevelColor deep = Hex(sun ? "#4b3f7a" : "#0f5f96"), shallowSea = Hex(sun ? "#c77a86" : "#2aa5c9");
    const LevelColor reef = Hex(sun ? "#f0a99a" : "#62d6d0"), sand = Hex(sun ? "#f2c48f" : "#f3dba0");
    const LevelColor grassTop = Hex(sun ? "#8fae4a" : "#7ccb52"),
                     grassBottom = Hex(sun ? "#55803a" : "#3f9a3a");
    s.background = deep;
    s.cloudColor = Hex(sun ? "#ffe8dc" : "#ffffff");
    s.coverColor = Hex(sun ? "#f3d6c8" : "#e3f3f7");
    // The island is seen from above, so there is no horizon and the sea fills the whole world on
    // the rearmost layer used here.
    s.Gradient(kSky, s.World(), deep, shallowSea);
    for (int i = 0; i < static_cast<int>(s.W * 4); ++i) {
        const double x = s.rng.Range(L, R), y = s.rng.Range(-11.8, 11.8), len = s.rng.Range(0.4, 1.3);
        s.Path(kFar, {{x, y}, {x + len / 2, y + 0.09}, {x + len, y}}, 0.06,
               WithAlpha(Hex("#ffffff"), s.rng.Int(50, 120)));
    }

    // Holds three outlines of one island around the centre c. The members reef and sand are point
    // lists, while the locals of the same names outside are colours; inside the lambda below,
    // is.sand is the shape and sand the paint.
    struct Isle {
        std::vector<V> reef, sand, grass;
        V c;
    };
    std::vector<Isle> isles;
    // Derives all three outlines from a single blob by scaling about the centre, so reef, sand and
    // grass follow the same coast. A coast point 5 units out gives reef at 6.1 and grass at 3.7.
    // Shapes are painted from largest to smallest, since each one covers the middle of the last.
    // The isle is then stored for the zone test and the palms.
    auto isle = [&](V c, double r, double sx, double sy) {
        const std::vector<V> base = s.Blob(c, r, sx, sy, 48, 0.12);
        Isle is;
        is.c = c;
        for (V p : base) {
            is.reef.push_back(c + (p - c) * 1.22);
            is.sand.push_back(p);
            is.grass.push_back(c + (p - c) * 0.74);
        }
        s.Polygon(kGround, is.reef, WithAlpha(reef, 190));
        s.Polygon(kGround, is.sand, sand);
        s.Path(kGround, is.sand, 0.16, WithAlpha(Hex("#ffffff"), 200));
        s.Fill2(s.Polygon(kGround, is.grass, grassTop), grassBottom);
        for (int k = 0; k < 8; ++k) {
            // The distance is at most half the radius and is stretched by sx and sy like the
            // island, so the dark patches stay centred well inside the grass, which reaches 0.74.
            const double a = s.rng.Range(0, 2 * kPi), d = s.rng.Range(0, 0.5) * r;
            const V size{r * s.rng.Range(0.3, 0.6), r * s.rng.Range(0.2, 0.4)};
            s.Ellipse(kGround, {c.x + Cos(a) * d * sx, c.y + Sin(a) * d * sy}, size,
                      WithAlpha(Shade(grassBottom, 0.8), 140), s.rng.Range(0, 180));
        }
        isles.push_back(std::move(is));
    };
    isle({0, -0.5}, 6.2, 1.1, 1.45);
    // Starts at 1 because the big island above takes the place of region 0. Every further region
    // gets two islets, one below the middle and one above it.
    for (size_t a = 1; a < s.regions.size(); ++a) {
        const Region& r = s.regions[a];
        const double w = r.Width();
        // The radius follows the region's width up to a cap: a width of 8 gives 2.88, while a
        // width of 12 would give 4.32 and is held at 3.2.
        isle({r.Center().x, s.rng.Range(-6.5, -3.5)}, std::min(3.2, w * 0.36), 1.0, 1.3);
        isle({r.Center().x + s.rng.Range(-0.15, 0.15) * w, s.rng.Range(3.5, 6.5)}, std::min(2.6, w * 0.3),
             1.0, 1.25);
    }
    // Copies the finished list, so it must be created after the last isle call; isles added later
    // would be painted but not found here. Within an isle the smallest outline is tested first,
    // because a point on the grass is also inside the sand and the reef. Where isles overlap, the
    // one added first decides.
    auto where = [isles](V p) {
        for (const Isle& is : isles) {
            if (Scene::InPolygon(is.grass, p)) return 3;
            if (Scene::InPolygon(is.sand, p)) return 2;
            if (Scene::InPolygon(is.reef, p)) return 1;
        }
        return 0;
    };
    // The volcano and the village on the big island.
    s.Glyph(kDecor, "🌋", {0, 3.4}, 4.8);
    s.Ellipse(kSky, {0, 6.6}, {3.5, 1.4}, WithAlpha(Hex("#9a9a9a"), 90));
    for (int k = 0; k < 3; ++k) {
        const V at{s.rng.Range(-4, 4), s.rng.Range(-5.5, -1.5)};
        s.Glyph(kDecor, "🛖", at, s.rng.Range(1.4, 1.9));
    }
    for (const Isle& is : isles) {
        // Every third coast point is a candidate and 45 percent of them are used, so an outline of
        // 48 points gives 16 candidates and about 7 palms.
        for (size_t k = 0; k < is.sand.size(); k += 3) {
            if (!s.rng.Chance(0.45)) continue;
            // A factor of 0.86 lies between the grass edge at 0.74 and the waterline at 1, which
            // puts the palm on the sand ring.
            const V p = is.c + (is.sand[k] - is.c) * 0.86;
            const double sc = s.rng.Range(1.8, 3.0), rot = s.rng.Range(-8, 8);
            s.Glyph(kDecor, "🌴", p, sc, rot, s.rng.Chance(0.5));
        }
        s.Cluster(is.c, 1.6, 1.6, {{"🌳", 1, 1.6, 2.4, 4}, {"🌿", 2, 0.7, 1.1}, {"🌺", 1, 0.5, 0.8}}, 6);
    }
    const std::vector<Pick> jungle = {
        {"🐛", 1, 0.4, 0.6, 20},      {"🪺", 0.5, 0.6, 0.8, 10}, {"🌾", 1, 0.6, 1.0, 8},
        {"🪻", 1, 0.5, 0.8, 10},   {"🦚", 0.3, 0.9, 1.2, 5},  {"🐜", 0.6, 0.3, 0.5, 30},
        {"🪵", 0.6, 0.7, 1.0, 20}, {"🌿", 4, 0.6, 1.2, 15},      {"🌱", 2, 0.4, 0.7, 15},
        {"🍃", 2, 0.4, 0.7, 40},      {"🌺", 2, 0.5, 0.8, 20},      {"🌸", 1, 0.4, 0.7, 20},
        {"🌼", 1, 0.4, 0.6, 20},      {"🍄", 1, 0.4, 0.6, 10},      {"🪨", 1, 0.6, 1.0, 20},
        {"🌳", 0.6, 1.4, 2.2, 4},     {"🦜", 0.5, 0.6, 0.9, 10}, {"🐒", 0.4, 0.7, 1.0, 10},
        {"🍌", 0.5, 0.5, 0.7, 20},    {"🥥", 0.6, 0.5, 0.7, 20}, {"🦎", 0.3, 0.5, 0.7, 30}};
    // The order matches the numbers from the where lambda: 0 open sea, 1 reef, 2 beach, 3 jungle.
    // The Front calls below use the same numbers.
    s.zones = {
        {{{"⛵", 2, 0.9, 1.4, 4},
          {"🛶", 2, 0.7, 1.0, 8},
          {"🐬", 1, 0.9, 1.4, 15},
          {"🐳", 1, 1.0, 1.6, 8},
          {"🐋", 0.6, 1.4, 2.0, 6},
          {"🦈", 0.5, 0.9, 1.2, 8},
          {"🚢", 0.3, 1.6, 2.0, 3}},
         0.1,
         false},  // open sea
        {{{"🐠", 2, 0.5, 0.8, 20},
          {"🐡", 1, 0.5, 0.7, 20},
          {"🪸", 2, 0.5, 0.9, 10},
          {"🐢", 1, 0.6, 0.9, 30},
          {"🪨", 1, 0.5, 0.9, 20},
          {"🦭", 0.3, 0.8, 1.1, 10}},
         0.45,
         true,
         {{"🪸", 1, 0.5, 0.8, 10}}},  // reef
        {{{"🐚", 3, 0.4, 0.7, 40},
          {"🦀", 2, 0.5, 0.7, 20},
          {"🪨", 2, 0.5, 1.0, 20},
          {"🥥", 1, 0.5, 0.7, 20},
          {"🐢", 1, 0.6, 0.9, 20},
          {"🪵", 1, 0.7, 1.1, 30},
          {"🦩", 0.3, 0.9, 1.3, 4}},
         0.5,
         true,
         {{"🪨", 1, 0.5, 0.8, 20}, {"🐚", 1, 0.4, 0.6, 30}}},  // beach
        {jungle,
         0.7,
         true,
         {{"🌿", 3, 0.6, 1.0, 15}, {"🍃", 1, 0.5, 0.8, 30}, {"🌱", 1, 0.5, 0.8, 15}}},  // jungle
    };
    s.Front(1, Front::Water, reef, Mix(reef, shallowSea, 0.6));
    s.Front(2, Front::Sand, Lighten(sand, 0.08), Shade(sand, 0.85));
    s.Front(3, Front::Leaves, Lighten(grassTop, 0.1), grassBottom);
    s.zoneAt = where;
    s.Scatter(0.95);
    s.PlaceHidden();
    s.Ambience({{"🐦", 2, 0.5, 0.8, 10}, {"🦋", 1, 0.4, 0.6, 10}, {"✨", 1, 0.35, 0.5, 0}},
               static_cast<int>(s.W / 2.5), s.World());
}

// --- a city park: paths, trees, a pond, a fountain, the city behind --------------------------
inline void BuildPark(Scene& s) {
    // As in the other places, the kinds are chosen before any drawing starts.
    s.ChooseKinds({"Kite",      "Soccer Ball", "Frisbee",     "Balloon",    "Ice Cream", "Hot Dog",
                   "Pretzel",   "Apple",       "Chestnut",    "Maple Leaf", "Mushroom",  "Snail",
                   "Ladybug",   "Bee",         "Butterfly",   "Key",        "Glasses",   "Cap",
                   "Blue Book", "Camera",      "Skateboard",  "Yo-yo",      "Newspaper", "Coffee",
                   "Sandwich",  "Headphones",  "Bone",        "Trophy",     "Clock",     "Bird",
                   "Duck",      "Frog",        "Fallen Leaf", "Basketball", "Backpack",  "Sneaker",
                   "Umbrella",  "Tennis Ball", "Turtle",      "Hedgehog",   "Clover"});
    const bool sun = s.Sunset();
    const double L = -s.W / 2, R = s.W / 2, skyline = 7.6;
    const LevelColor skyTop = Hex(sun ? "#f08a6a" : "#6db9ee"), skyBottom = Hex(sun ? "#ffd3a3" : "#d9f1ff");
    const LevelColor grassTop = Hex(sun ? "#8fb65a" : "#8ed36a"),
                     grassBottom = Hex(sun ? "#4c7f3a" : "#4c9e3e");
    const LevelColor pathCol = Hex("#e3d2a8"), pathEdge = Hex("#bda67a");
    s.background = skyTop;
    s.cloudColor = Hex(sun ? "#fff0e4" : "#ffffff");
    s.coverColor = Hex(sun ? "#f5dccd" : "#e9f5ea");
    s.Gradient(kSky, {L, R, skyline, 12}, skyTop, skyBottom);
    SkyClouds(s, {L, R, skyline + 1.5, 12}, static_cast<int>(s.W / 5), WithAlpha(Hex("#ffffff"), 220));
    Skyline(s, L, R, skyline - 0.3, 1.0, 3.6, Mix(skyBottom, Hex("#7c8ea5"), 0.6),
            WithAlpha(Hex("#fff7c8"), 200));
    for (double x = L + 0.6; x < R; x += s.rng.Range(1.2, 2.2)) {
        const char* tree = s.rng.Chance(0.6) ? "🌳" : "🌲";
        const double sc = s.rng.Range(1.6, 2.3);
        s.Glyph(kFar, tree, {x, skyline + 0.3}, sc, 0, s.rng.Chance(0.5), Hex("#9fbf9a"), true, false);
    }
    // Centre -2.2 and height 19.6 make the lawn span from -12 up to the skyline at 7.6.
    s.Fill2(s.Rect(kGround, {0, (skyline - 12) / 2}, {s.W, skyline + 12}, grassTop), grassBottom);
    for (int i = 0; i < static_cast<int>(s.W * 3); ++i) {
        const double x = s.rng.Range(L, R), y = s.rng.Range(-11.8, skyline - 0.4);
        const double lean = s.rng.Range(-0.1, 0.1);
        const LevelColor blade = s.rng.Chance(0.5) ? Shade(grassBottom, 0.85) : Lighten(grassTop, 0.3);
        s.Path(kGround, {{x, y}, {x + lean, y + 0.3}}, 0.06, WithAlpha(blade, 160));
    }
    // One long path across the park and a branch in each area.
    const double ph = s.rng.Range(0, 6);
    // The base, amplitude, wavelength and phase given here are repeated in mainY below. Change
    // both together: branches, benches, lamps and the path test all follow mainY, not these
    // points.
    const std::vector<V> main = Scene::Wave(L - 0.5, R + 0.5, -3.0, 3.2, 22, ph, 0.5);
    // The edge colour goes down first and a narrower stroke covers it, leaving a rim of 0.2 on
    // each side.
    s.Path(kGround, main, 2.3, pathEdge);
    s.Path(kGround, main, 1.9, pathCol);
    auto mainY = [=](double x) { return -3.0 + 3.2 * Sin(x * 2 * kPi / 22 + ph); };
    // Keeps the centre and the half-axes of a body of water, whereas Ellipse takes full widths;
    // that is why sizes are halved or doubled between the two.
    struct Pond {
        V c;
        double rx, ry;
    };
    std::vector<Pond> ponds;
    std::vector<std::vector<V>> branches;
    for (size_t a = 0; a < s.regions.size(); ++a) {
        const Region& r = s.regions[a];
        const double bx = s.rng.Range(r.x0 + 2, r.x1 - 2);
        std::vector<V> br;
        // The branch starts at the main path's height, between -6.2 and 0.2, and climbs to just
        // under 7.1, so it has points in every region. Adding the region index to the phase gives
        // each branch a different bend.
        for (double y = mainY(bx); y < skyline - 0.5; y += 0.5)
            br.push_back({bx + 0.8 * Sin(y * 0.7 + a), y});
        s.Path(kGround, br, 1.5, pathEdge);
        s.Path(kGround, br, 1.2, pathCol);
        branches.push_back(br);
        // The region index decides the main feature: 0 gets the fountain, 1 the carousel further
        // down, and the even ones from 2 on a pond.
        if (a == 0) {
            // The fountain plaza where the paths meet.
            const V c{bx, mainY(bx)};
            s.Ellipse(kGround, c, {6.0, 4.0}, Hex("#d8d0c2"));
            s.Border(s.Ellipse(kDetail, c, {3.2, 1.6}, Hex("#7fc8ee")), 0.25, Hex("#bdb6a8"));
            s.Glyph(kDecor, "⛲", {c.x, c.y + 0.9}, 3.0, 0, false, {}, true, false);
            // The basin is painted 3.2 by 1.6, so its half-axes are 1.6 and 0.8. Listing it as a
            // pond makes it count as water, both for zones and for keeping trees out.
            ponds.push_back({c, 1.6, 0.8});
        } else if (a % 2 == 0) {
            const V c{r.Center().x + s.rng.Range(-1, 1), s.rng.Range(-9.5, -7.5)};
            const double rx = std::min(3.2, r.Width() * 0.38), ry = 1.7;
            s.Border(s.Fill2(s.Ellipse(kGround, c, {rx * 2, ry * 2}, Hex("#7fcdee")), Hex("#3f8fc7")), 0.3,
                     Hex("#9a8f7a"));
            for (int k = 0; k < 5; ++k)
                s.Ellipse(kDetail, {c.x + s.rng.Range(-rx, rx) * 0.7, c.y + s.rng.Range(-ry, ry) * 0.6},
                          {0.6, 0.35}, Hex("#5aa845"));
            ponds.push_back({c, rx, ry});
        }
        // Flower beds, benches, a lamp or two.
        for (int k = 0; k < 2; ++k) {
            const V c{s.rng.Range(r.x0 + 1.8, r.x1 - 1.8), s.rng.Range(-11, skyline - 1.5)};
            s.Ellipse(kGround, c, {2.6, 1.3}, Hex("#8b5a3c"));
            s.Cluster(c, 1.1, 0.5,
                      {{"🌷", 2, 0.5, 0.7},
                       {"🌼", 2, 0.5, 0.7},
                       {"🌻", 1, 0.6, 0.9},
                       {"🌹", 1, 0.5, 0.7},
                       {"🌸", 1, 0.5, 0.7}},
                      9);
        }
        const double bench = s.rng.Range(r.x0 + 1.2, r.x1 - 1.2);
        // Bench and lamp take their height from the path at their own x. The painted path reaches
        // 1.15 from its centre line, so 1.6 above and 1.3 below put them just beside it.
        Bench(s, {bench, mainY(bench) + 1.6}, Hex("#9c6b3e"));
        const double lamp = s.rng.Range(r.x0 + 0.8, r.x1 - 0.8);
        LampPost(s, {lamp, mainY(lamp) - 1.3}, 2.6, Hex("#3c3c3c"), Hex(sun ? "#ffd27a" : "#fff6c8"));
        if (a == 1) {
            const V pos{r.Center().x, s.rng.Range(3, 5)};
            s.Ellipse(kGround, {pos.x, pos.y - 1.0}, {4.5, 1.6}, Hex("#e7c8a0"));
            s.Glyph(kDecor, "🎠", pos, 2.8, 0, false, {}, true, false);
        }
        // Picnic blanket.
        const V pc{s.rng.Range(r.x0 + 1.5, r.x1 - 1.5), s.rng.Range(1, 5)};
        Towel(s, pc, {2.2, 1.5}, s.rng.Range(-10, 10), Hex("#ffffff"), Hex("#e63946"));
        s.Cluster(
            pc, 0.8, 0.5,
            {{"🧺", 1, 0.7, 0.9, 4}, {"🍉", 1, 0.5, 0.7}, {"🥪", 1, 0.5, 0.7}, {"🥤", 1, 0.5, 0.6}}, 3);
    }
    // Scales the offset by the half-axes, so the rim becomes a unit circle. With half-axes 3.2 and
    // 1.7, an offset of (1.6, 0.85) gives 0.5 and is inside; a point exactly on the rim is not. It
    // holds a copy of the ponds, so it has to be created after the region loop.
    auto inPond = [ponds](V p) {
        for (const Pond& q : ponds) {
            const double dx = (p.x - q.c.x) / q.rx, dy = (p.y - q.c.y) / q.ry;
            if (dx * dx + dy * dy < 1) return true;
        }
        return false;
    };
    // The main path is tested by vertical distance, 1.0 against a painted half-width of 0.95.
    // Branches are tested by distance to their sample points; these lie less than 0.6 apart, so
    // circles of 0.65 overlap into an unbroken strip. Each call may walk through every branch
    // point, which adds up when it is called often.
    auto onPath = [=](V p) {
        if (std::abs(p.y - mainY(p.x)) < 1.0) return true;
        for (const auto& br : branches)
            for (V q : br)
                if (Dist(p, q) < 0.65) return true;
        return false;
    };
    // Trees everywhere the paths and ponds leave room.
    for (int i = 0; i < static_cast<int>(s.W * 0.9); ++i) {
        const V p{s.rng.Range(L + 0.5, R - 0.5), s.rng.Range(-11, skyline - 1)};
        if (onPath(p) || inPond(p)) continue;
        const char* tree = s.rng.Chance(0.65) ? "🌳" : "🌲";
        const double sc = s.rng.Range(2.0, 3.4);
        s.Glyph(kDecor, tree, p, sc, 0, s.rng.Chance(0.5));
    }
    // The order again matches zoneAt: 0 sky and city, 1 grass, 2 paths, 3 water.
    s.zones = {
        {{}, 0, false},  // sky and city
        {{{"🌿", 4, 0.6, 1.0, 15},   {"🌱", 3, 0.4, 0.7, 15},    {"🍀", 2, 0.4, 0.6, 30},
          {"🌼", 2, 0.4, 0.6, 20},   {"🍄", 1, 0.4, 0.6, 10},    {"🍂", 1, 0.4, 0.6, 40},
          {"🍁", 1, 0.4, 0.6, 40},   {"🪨", 1, 0.5, 0.9, 20}, {"🐕", 0.5, 0.8, 1.1, 5},
          {"🐈", 0.4, 0.7, 1.0, 5},  {"🐇", 0.5, 0.6, 0.8, 5},   {"🦔", 0.4, 0.5, 0.7, 10},
          {"🐦", 1, 0.5, 0.7, 10},   {"🌰", 0.6, 0.4, 0.6, 30},  {"🐌", 0.4, 0.4, 0.6, 10},
          {"🐛", 0.8, 0.4, 0.6, 20}, {"🐜", 0.6, 0.3, 0.5, 30},  {"🪺", 0.4, 0.6, 0.8, 10},
          {"🌾", 1, 0.6, 1.0, 8},    {"🍃", 1, 0.4, 0.7, 40},    {"🪻", 1, 0.5, 0.8, 10},
          {"🌷", 1, 0.4, 0.7, 10},   {"🌻", 0.5, 0.6, 0.9, 8},   {"🦗", 0.4, 0.4, 0.6, 20}},
         0.5,
         true,
         {{"🌿", 3, 0.6, 1.0, 15}, {"🌱", 1, 0.5, 0.8, 15}, {"🍀", 1, 0.4, 0.6, 30}}},  // grass
        {{{"🚲", 1, 0.9, 1.2, 3},
          {"🛴", 1, 0.8, 1.0, 3},
          {"🐕", 1, 0.8, 1.0, 5},
          {"🐦", 1, 0.5, 0.7, 10},
          {"🍂", 1, 0.4, 0.6, 40},
          {"🥤", 0.5, 0.5, 0.6, 10}},
         0.18,
         true},  // paths
        {{{"🦆", 2, 0.6, 0.8, 6},
          {"🦢", 1, 0.8, 1.1, 6},
          {"🪷", 2, 0.5, 0.8, 10},
          {"🐟", 0.5, 0.5, 0.7, 20}},
         0.35,
         true},  // water
    };
    s.Front(1, Front::Grass, Lighten(grassTop, 0.05), grassBottom);
    s.Front(2, Front::Fence, Hex("#f4efe6"), pathEdge);
    s.Front(3, Front::Water, Hex(sun ? "#8fa7c9" : "#6fc3e0"), Hex(sun ? "#5f6f9a" : "#3b8fc0"));
    // Water is tested before paths because the fountain's basin lies on the main path; the other
    // way round, the basin would count as path. Grass is whatever remains. The nested lambdas are
    // copied along with their ponds and branches, so the test stays valid after this function
    // returns.
    s.zoneAt = [=](V p) {
        if (p.y > skyline - 0.3) return 0;
        if (inPond(p)) return 3;
        if (onPath(p)) return 2;
        return 1;
    };
    // The zones, fronts and zoneAt are all set by this point; keep any new zone setup above this
    // line.
    s.Scatter(0.95);
    s.PlaceHidden();
    s.Ambience({{"🐦", 3, 0.5, 0.8, 10}, {"🦋", 1, 0.4, 0.6, 10}, {"🐝", 0.5, 0.35, 0.5, 10}},
               static_cast<int>(s.W / 4), {L, R, skyline + 1, 11.5});
}

}  // namespace levelgen
