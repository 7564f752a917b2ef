/*
 * Fills a Scene with one of three interiors, spread over its width and worked region by region.
 * Each builder settles the palette first, then draws walls, floor and furniture through Scene and
 * the helpers, and last describes the zones that loose objects go into. Its zoneAt function
 * returns positions in s.zones, so the two must be changed together, and both are set before
 * Scatter and PlaceHidden run. BuildRoom alone also keeps a WallPlan per room: it records the
 * furniture there, then hands the plan to DressWall, which hangs more pieces where room is left.
 * The random choices made here draw on s.rng, so an extra draw shifts what later ones receive.
 */
#pragma once

// The indoor places: the mice's pantry, a sweet shop, a home. Built like the outdoor ones, with
// shelves and furniture where the outdoor places have trees and water.

#include "Pieces.h"

namespace levelgen {

// --- a world of mice: a warm pantry seen from inside the wall ---------------------------------
inline void BuildMice(Scene& s) {
    s.ChooseKinds({"Key",          "Coin",       "Ring",      "Needle",     "Yarn",         "Safety Pin",
                   "Paperclip",    "Pushpin",    "Chestnut",  "Strawberry", "Cherries",     "Grapes",
                   "Pretzel",      "Cookie",     "Croissant", "Egg",        "Feather",      "Bell",
                   "Magnet",       "Lock",       "Glasses",   "Top Hat",    "Sock",         "Glove",
                   "Scarf",        "Teapot",     "Trophy",    "Dice",       "Puzzle Piece", "Clock",
                   "Crystal Ball", "Magic Wand", "Thread",    "Peanut",     "Mushroom",     "Spoon",
                   "Oil Lamp",     "Candy",      "Ribbon",    "Light Bulb"});
    // Sunset changes only colours and opacities in this builder; positions and sizes come from the
    // same numbers either way.
    const bool sun = s.Sunset();
    // x runs from -W/2 to W/2 around zero and y grows upward. The wall fills floorY to 12 and the
    // floor -12 to floorY, so floorY is the line that most heights below are measured from.
    const double L = -s.W / 2, R = s.W / 2, floorY = -2.8;
    const LevelColor wallTop = Hex(sun ? "#9c6a4a" : "#d19a63"),
                     wallBottom = Hex(sun ? "#7a4e34" : "#b07844");
    const LevelColor wood = Hex(sun ? "#6e4428" : "#8c5a33"), shelfWood = Hex(sun ? "#8a5a3a" : "#a8703f");
    s.background = wallTop;
    s.cloudColor = Hex(sun ? "#f2e2d0" : "#fff7ea");
    s.coverColor = Hex(sun ? "#e6d3bf" : "#f6ecdd");
    s.Gradient(kSky, {L, R, floorY, 12}, wallTop, wallBottom);
    // Board seams every 1.6 units, the first one a full board in from the left edge. With W = 20
    // they run from -8.4 to 9.2, which makes twelve.
    for (double x = L + 1.6; x < R; x += 1.6)
        s.Path(kFar, {{x, floorY}, {x, 12}}, 0.07, WithAlpha(Shade(wallBottom, 0.7), 150));
    // The number of marks follows the width so that wide scenes look no emptier; the cast drops
    // the fraction, so W = 24 gives 14.4 and then 14.
    for (int i = 0; i < static_cast<int>(s.W * 0.6); ++i) {
        // Inside braces C++ evaluates left to right, so x is drawn before y. As plain function
        // arguments the two draws could happen in either order, and the layout could differ
        // between compilers.
        const V c{s.rng.Range(L, R), s.rng.Range(floorY + 0.5, 11.5)};
        s.Ellipse(kFar, c, {s.rng.Range(0.15, 0.35), s.rng.Range(0.4, 0.9)},
                  WithAlpha(Shade(wallBottom, 0.8), 110));
    }
    Planks(s, {L, R, -12, floorY}, 1.0, wood);
    // The skirting is 0.5 high and centred 0.2 above the floor line, so it reaches 0.05 below it
    // and covers the joint between wall and planks.
    s.Rect(kGround, {0, floorY + 0.2}, {s.W, 0.5}, Shade(wood, 0.7));

    const std::vector<Pick> pantry = {{"🫙", 3, 0.8, 1.2}, {"🍯", 2, 0.7, 1.0},    {"🥫", 2, 0.7, 1.0},
                                      {"🧀", 3, 0.8, 1.3}, {"📚", 1, 0.9, 1.3},    {"🍞", 1, 0.7, 1.0},
                                      {"🥖", 1, 0.8, 1.1}, {"🧺", 1, 0.8, 1.1}, {"🪴", 1, 0.8, 1.2},
                                      {"☕", 1, 0.6, 0.8},    {"🫖", 1, 0.7, 0.9}, {"🥛", 1, 0.6, 0.8},
                                      {"🍪", 1, 0.5, 0.7},    {"🐭", 2, 0.6, 0.8},    {"🧁", 1, 0.6, 0.8},
                                      {"🍎", 1, 0.5, 0.7},    {"🥚", 1, 0.5, 0.6}, {"🧂", 1, 0.5, 0.7}};
    std::vector<double> shelves;
    // The three shelf heights here are nominal: each board moves up or down by as much as 0.3. The
    // same three numbers are repeated for zoneAt further down and have to stay equal to these.
    for (size_t a = 0; a < s.regions.size(); ++a) {
        const Region& r = s.regions[a];
        for (double y : {1.2, 4.8, 8.4}) {
            // One inset serves both ends, which keeps the shelf centred in its region. A region 10
            // wide gets a shelf between 8.2 and 9.4 long.
            const double inset = s.rng.Range(0.3, 0.9);
            Shelf(s, r.x0 + inset, r.x1 - inset, y + s.rng.Range(-0.3, 0.3), shelfWood, pantry);
        }
        // Mouse holes along the skirting, with someone peeking out.
        for (double x = r.x0 + s.rng.Range(1.2, 2.5); x < r.x1 - 1.2; x += s.rng.Range(3.5, 6)) {
            // The ellipse makes the rounded top and the rectangle after it, just as wide, squares
            // off the foot at the skirting. Holes start at least 1.2 inside the region and are at
            // least 3.5 apart, so at 1.6 wide they don't touch one another.
            s.Ellipse(kDetail, {x, floorY + 0.9}, {1.6, 2.2}, Hex("#2b1a10"));
            s.Rect(kDetail, {x, floorY + 0.2}, {1.6, 0.45}, Hex("#2b1a10"));
            const char* who = s.rng.Chance(0.5) ? "🐭" : "🐁";
            s.Glyph(kDecor, who, {x, floorY + 0.6}, 0.8, 0, s.rng.Chance(0.5), {}, false);
        }
        // A cheese house and a ladder up to the shelves.
        const V house{s.rng.Range(r.x0 + 2, r.x1 - 2), s.rng.Range(-9, -5)};
        // Drawn into a variable ahead of the call, which leaves a single draw among the Glyph
        // arguments, whose order of evaluation C++ does not fix.
        const double houseScale = s.rng.Range(2.6, 3.4);
        s.Glyph(kDecor, "🧀", house, houseScale, s.rng.Range(-5, 5));
        // The ladder is 4.2 in size, so half of it is 2.1; a centre 2.3 above the floor line puts
        // its foot close to that line.
        const V ladder{s.rng.Range(r.x0 + 1, r.x1 - 1), floorY + 2.3};
        s.Glyph(kDecor, "🪜", ladder, 4.2, s.rng.Range(-8, 8));
        for (int k = 0; k < 2; ++k) {
            const V c{s.rng.Range(r.x0 + 1.5, r.x1 - 1.5), s.rng.Range(10.2, 11.2)};
            Picture(s, c, {1.6, 1.2}, Hex("#e0b060"), Hex("#8fd0f0"), Hex("#d8f0ff"), Hex("#7cb66a"));
        }
        s.Ellipse(kFar, {r.Center().x, 6}, {6, 6}, WithAlpha(Hex("#ffd27a"), sun ? 45 : 30));
    }
    const std::vector<Pick> floorPicks = {
        {"🐁", 3, 0.6, 0.9, 20},      {"🐭", 2, 0.6, 0.9, 10},      {"🌰", 1, 0.5, 0.7, 40},
        {"🥜", 1, 0.5, 0.7, 40},   {"🍄", 1, 0.9, 1.6, 6},       {"🍪", 0.6, 0.5, 0.7, 40},
        {"🥐", 0.6, 0.6, 0.8, 30}, {"🧵", 1, 0.8, 1.2, 10},   {"🧶", 1, 0.8, 1.2, 10},
        {"📦", 1, 1.1, 1.6, 4},       {"🪤", 1, 0.8, 1.1, 6},    {"🧺", 1, 1.0, 1.4, 4},
        {"☕", 1, 1.0, 1.3, 4},       {"🥄", 0.6, 0.7, 1.0, 60}, {"🧀", 0.8, 0.8, 1.3, 15},
        {"🍞", 1, 0.8, 1.1, 8},       {"🫖", 0.6, 1.0, 1.3, 4},  {"🪵", 0.6, 0.9, 1.3, 20},
        {"🥫", 0.8, 0.9, 1.2, 4},  {"🧄", 0.6, 0.5, 0.7, 20}, {"🧅", 0.6, 0.5, 0.7, 20},
        {"🥔", 0.6, 0.5, 0.7, 20}, {"🫘", 0.5, 0.4, 0.6, 20}, {"🥖", 0.5, 0.8, 1.1, 20},
        {"🍶", 0.4, 0.7, 0.9, 5},     {"🐀", 0.5, 0.7, 0.9, 10}};
    // A second pass, so the shelves, holes and ladders of all regions are placed before anything
    // is hung or stacked.
    for (size_t a = 0; a < s.regions.size(); ++a) {
        const Region& r = s.regions[a];
        // Things hung on nails between the shelves.
        for (int k = 0; k < 4; ++k) {
            // Both heights fall in the gaps between shelves: 2.9 lies 1.7 above the nominal 1.2
            // shelf and 1.9 below the one at 4.8, and 6.5 sits the same way between 4.8 and 8.4.
            const V nail{s.rng.Range(r.x0 + 0.8, r.x1 - 0.8), s.rng.Chance(0.5) ? 2.9 : 6.5};
            // Static, so the table is built once and outlives the call. That works because nothing
            // in it depends on the scene.
            static const std::vector<Pick> hung = {
                {"🧶", 1, 0.8, 1.0}, {"🥄", 1, 0.8, 1.0}, {"🍳", 1, 0.9, 1.1},   {"🧺", 1, 0.8, 1.0},
                {"🪔", 1, 0.7, 0.9}, {"🔑", 0.5, 0.6, 0.7},  {"🧵", 1, 0.7, 0.9}};
            // The result may be null, and then nail, string and object are all left out. The draws
            // for the nail's position have been used by then.
            const Pick* p = s.Choose(hung);
            if (!p) continue;
            const double sc = s.rng.Range(p->smin, p->smax), drop = s.rng.Range(0.4, 0.9);
            s.Ellipse(kDetail, nail, {0.14, 0.14}, Hex("#4a3020"));
            s.Path(kDetail, {nail, {nail.x, nail.y - drop}}, 0.04, Hex("#e8d8c0"));
            // The centre hangs slightly less than half the size below the string's end, so the two
            // overlap. With a nail at 2.9, drop 0.5 and size 1, the string ends at 2.4, the centre
            // is at 1.95 and the top at 2.45.
            s.Glyph(kDecor, p->emoji, {nail.x, nail.y - drop - sc * 0.45}, sc, 0, false, {}, false);
        }
        // A rug under the cheese house's doorstep and a stack of crates by the wall.
        s.Border(s.Ellipse(kDetail, {r.Center().x + s.rng.Range(-2, 2), -9.5},
                           {std::min(6.0, r.Width() * 0.6), 2.2}, Hex(sun ? "#9c4a4a" : "#c0504d")),
                 0.2, Hex("#f1c27d"));
        // Centre of a small pyramid of crates 1.2 in size. The first two stand at cx - 0.6 and cx
        // + 0.6, edge to edge, and the third sits at cx + 0.3, raised by 1.1 so that it rests on
        // both.
        const double cx = s.rng.Range(r.x0 + 1.2, r.x1 - 1.2);
        for (int k = 0; k < 3; ++k)
            s.Glyph(kDecor, "📦", {cx + (k == 2 ? 0.3 : (k - 0.5) * 1.2), floorY - 0.6 + (k == 2 ? 1.1 : 0)},
                    1.2);
    }
    // Position in this list is the zone number: 0 bare wall, 1 shelf tops, 2 floor. Moving an
    // entry means changing zoneAt, the Front call and the indexed assignments below as well.
    s.zones = {
        {{{"🐭", 1, 0.5, 0.7, 10}, {"🧵", 1, 0.5, 0.7, 20}, {"🔑", 0.5, 0.5, 0.6, 20}},
         0.06,
         true},         // bare wall
        {{}, 0, true},  // shelf tops: filled by the shelves
        {floorPicks,
         0.45,
         true,
         {{"🧀", 2, 0.6, 0.9, 20}, {"🥜", 1, 0.5, 0.7, 40}, {"🌰", 1, 0.5, 0.7, 40}}},  // floor
    };
    s.zones[1].occluders = {{"🥫", 1, 0.6, 0.9, 6}, {"🧃", 1, 0.6, 0.8, 6}, {"🍯", 1, 0.6, 0.8, 6}};
    // The 2 is the floor's position in the zone list; BuildRoom passes 1 because its floor is the
    // second zone.
    s.Front(2, Front::Cloth, Hex(sun ? "#b08a5a" : "#cfa874"), Hex(sun ? "#7a5a34" : "#96703f"));
    s.zones[0].occluders = {{"🕸", 1, 0.7, 1.0, 10}, {"🧄", 1, 0.6, 0.9, 3}};
    // Must be filled before the lambda below is created. The lambda copies the vector at that
    // moment, and with an empty copy it would never report a shelf.
    shelves = {1.2, 4.8, 8.4};
    // Captures by value because the function is kept in the scene after these locals are gone; a
    // reference capture would dangle.
    s.zoneAt = [=](V p) {
        if (p.y < floorY) return 2;
        // Each band runs from 0.4 under the nominal height to 1.5 above it, wide enough for a
        // board moved by 0.3. The bands are 0.8 to 2.7, 4.4 to 6.3 and 8.0 to 9.9, so y = 2.0 is
        // shelf and y = 3.0 is bare wall.
        for (double y : shelves)
            if (p.y > y - 0.4 && p.y < y + 1.5) return 1;
        return 0;
    };
    s.Scatter(1.0);
    s.PlaceHidden();
    // Floating bits are counted by width, with the fraction dropped (W = 20 gives 6), and their
    // box starts 0.5 above the floor line.
    s.Ambience({{"✨", 2, 0.35, 0.55, 0}, {"🫧", 1, 0.35, 0.6, 0}}, static_cast<int>(s.W / 3),
               {L, R, floorY + 0.5, 11.5});
}

// --- a sweet shop: striped walls, shelves of cakes, a glass counter, a tiled floor -------------
inline void BuildSweets(Scene& s) {
    s.ChooseKinds({"Teddy Bear", "Heart",     "Ribbon",     "Gift",      "Crown",  "Key",      "Ring",
                   "Lipstick",   "Cherries",  "Strawberry", "Lemon",     "Peach",  "Kiwi",     "Cookie",
                   "Pretzel",    "Spoon",     "Coffee",     "Teapot",    "Milk",   "Honey",    "Bell",
                   "Tulip",      "Butterfly", "Unicorn",    "Bunny",     "Kitten", "Chick",    "Star",
                   "Moon",       "Umbrella",  "Purse",      "High Heel", "Candy",  "Lollipop", "Love Letter",
                   "Balloon",    "Blossom",   "Donut",      "Cupcake",   "Grapes"});
    const bool sun = s.Sunset();
    // Three bands this time: tiles below -6.2, the counter from there up to -2.6, and the wall
    // above. The floor line is lower than in the other places to make room for the counter.
    const double L = -s.W / 2, R = s.W / 2, counterTop = -2.6, floorY = -6.2;
    const LevelColor stripeA = Hex(sun ? "#f3b6c8" : "#ffd1e1"), stripeB = Hex(sun ? "#f7cad6" : "#ffe6ef");
    const LevelColor mint = Hex(sun ? "#8fcdb6" : "#a8e6cf"), cream = Hex("#fff6e9");
    s.background = stripeA;
    s.cloudColor = Hex(sun ? "#fde3ea" : "#ffffff");
    s.coverColor = Hex(sun ? "#f6d7df" : "#fff0f5");
    Stripes(s, {L, R, floorY, 12}, 0.9, stripeA, stripeB);
    Checker(s, {L, R, -12, floorY}, 1.2, Hex(sun ? "#f2e4ea" : "#fff5f9"), Hex(sun ? "#d9a9bc" : "#f4bfd3"));
    s.Rect(kGround, {0, floorY + 0.15}, {s.W, 0.3}, Hex("#ffffff"));
    // Bunting under the ceiling.
    const std::vector<V> rope = Scene::Wave(L, R, 11.1, 0.35, 5, 0, 0.4);
    s.Path(kDetail, rope, 0.06, Hex("#b07090"));
    static const char* flags[] = {"#ff8fab", "#ffd166", "#8ecae6", "#b5e48c", "#cdb4db"};
    // Uses the odd points of the rope and leaves out both ends. Writing i + 1 < size avoids the
    // unsigned wrap that size - 1 would give on an empty rope. For i = 1, 3, 5, 7, 9 the half is 0
    // to 4, one flag colour each, and i = 11 starts again at the first.
    for (size_t i = 1; i + 1 < rope.size(); i += 2)
        s.Polygon(kDetail,
                  {{rope[i].x - 0.3, rope[i].y}, {rope[i].x + 0.3, rope[i].y}, {rope[i].x, rope[i].y - 0.7}},
                  Hex(flags[(i / 2) % 5]));

    // One table for the shelves, the counter and the tables, so a change here shows in all three.
    const std::vector<Pick> cakes = {
        {"🎂", 2, 0.9, 1.3},    {"🍰", 2, 0.7, 1.0}, {"🧁", 3, 0.6, 0.9}, {"🥧", 1, 0.8, 1.1},
        {"🍩", 2, 0.6, 0.9},    {"🍪", 1, 0.5, 0.7}, {"🍫", 1, 0.6, 0.8},    {"🍬", 1, 0.5, 0.7},
        {"🍭", 1, 0.6, 0.9},    {"🍮", 1, 0.6, 0.9}, {"🍯", 1, 0.7, 1.0},    {"🫙", 2, 0.8, 1.1},
        {"🍨", 1, 0.7, 0.9},    {"🍧", 1, 0.7, 0.9}, {"🧋", 1, 0.7, 0.9}, {"🍡", 1, 0.7, 0.9},
        {"🥐", 1, 0.6, 0.8}, {"🍓", 1, 0.5, 0.6}, {"🍥", 1, 0.5, 0.7},    {"🫖", 1, 0.7, 0.9}};
    for (size_t a = 0; a < s.regions.size(); ++a) {
        const Region& r = s.regions[a];
        const double cx = r.Center().x;
        Window(s, {cx, 7.4}, {std::min(4.0, r.Width() * 0.45), 2.6}, Hex("#ffffff"),
               Hex(sun ? "#f7a072" : "#7ec8f0"), Hex(sun ? "#ffd7a8" : "#dff4ff"),
               Hex(sun ? "#d06a8a" : "#ff8fab"));
        for (double y : {3.2, 5.2}) {
            // Each end has its own draw, unlike the pantry's shared inset, so these shelves can
            // sit off centre.
            const double x0 = r.x0 + s.rng.Range(0.4, 1.0), x1 = r.x1 - s.rng.Range(0.4, 1.0);
            Shelf(s, x0, x1, y, Hex("#ffffff"), cakes);
        }
        Shelf(s, r.x0 + 0.5, r.x1 - 0.5, 0.9, Hex("#ffffff"), cakes);
        // The glass counter with sweets behind the glass.
        const double x0 = r.x0 + 0.6, x1 = r.x1 - 0.6;
        // Centre and size both come from the edges: the middle of -2.6 and -6.2 is -4.4 and the
        // height is 3.6, so the counter follows if either line is moved.
        s.Border(s.Rect(kGround, {(x0 + x1) / 2, (counterTop + floorY) / 2}, {x1 - x0, counterTop - floorY},
                        mint, 0, 0.2),
                 0.12, Shade(mint, 0.75));
        s.Rect(kGround, {(x0 + x1) / 2, counterTop}, {x1 - x0 + 0.3, 0.3}, cream, 0, 0.1);
        // Sweet centres stay between -5.4 and -3.3. With sizes up to 0.9 they keep within the
        // counter's body and under its top slab. A null pick leaves a gap, and the loop's step
        // still moves x on.
        for (double x = x0 + 0.5; x < x1 - 0.5; x += s.rng.Range(0.7, 1.0)) {
            const Pick* p = s.Choose(cakes);
            if (!p) continue;
            const V at{x, s.rng.Range(floorY + 0.8, counterTop - 0.7)};
            s.Glyph(kDecor, p->emoji, at, s.rng.Range(0.6, 0.9), 0, false, {}, false);
        }
        // The pane is 2.6 high around -4.1, so it covers -5.4 to -2.8 and leaves a plain mint
        // strip at the counter's foot.
        s.Rect(kDetail, {(x0 + x1) / 2, (counterTop + floorY) / 2 + 0.3},
               {x1 - x0 - 0.4, counterTop - floorY - 1.0}, WithAlpha(Hex("#e8fbff"), 70), 0, 0.15);
        // Round tables with chairs on the tiles.
        for (double x = r.x0 + s.rng.Range(1.5, 2.5); x < r.x1 - 1.5; x += s.rng.Range(3.5, 5)) {
            // The leg goes down 1.2, so even the lowest table ends at -11.7, above the floor's
            // lower edge at -12. Tables are at least 3.5 apart: a chair 1.6 to the right reaches
            // about 2.3, and the next table top begins at 2.4.
            const double y = s.rng.Range(-10.5, -8.2);
            s.Path(kDetail, {{x, y}, {x, y - 1.2}}, 0.16, Hex("#c9a0b4"));
            s.Border(s.Ellipse(kDetail, {x, y}, {2.2, 0.7}, cream), 0.08, Hex("#e3b7c8"));
            s.Glyph(kDecor, "🪑", {x + 1.6, y - 0.7}, 1.4, 0, false, {}, true, false);
            const Pick* p = s.Choose(cakes);
            if (p) s.Glyph(kDecor, p->emoji, {x, y + 0.45}, 0.7, 0, false, {}, false);
        }
        s.Cluster({s.rng.Range(r.x0 + 1.5, r.x1 - 1.5), 9.8}, 1.2, 0.8, {{"🎈", 1, 0.7, 1.1, 15}}, 4);
    }
    const std::vector<Pick> floorPicks = {
        {"🍬", 3, 0.4, 0.6, 40},      {"🍭", 2, 0.5, 0.7, 30},   {"🍫", 1, 0.5, 0.7, 30},
        {"🧸", 0.4, 0.7, 1.0, 10}, {"🎀", 0.6, 0.5, 0.7, 20}, {"🐈", 0.4, 0.8, 1.1, 8},
        {"🪴", 0.4, 1.0, 1.4, 4},  {"🎈", 1, 0.7, 1.0, 10},   {"🍪", 1, 0.4, 0.6, 40},
        {"🧁", 1, 0.5, 0.7, 10},   {"🍩", 1, 0.5, 0.7, 20},   {"💐", 0.6, 0.8, 1.1, 6}};
    s.zones = {
        {{{"🎈", 1, 0.7, 1.0, 15}, {"🎀", 1, 0.5, 0.7, 15}, {"🌸", 1, 0.4, 0.6, 20}, {"✨", 1, 0.4, 0.6, 0}},
         0.1,
         true},                                                                      // wall
        {{}, 0, true},                                                               // counter
        {floorPicks, 0.35, true, {{"🍬", 1, 0.5, 0.7, 30}, {"🍭", 1, 0.5, 0.7, 30}}},  // floor
    };
    s.zones[1].occluders = {{"🍥", 1, 0.5, 0.8, 15}, {"🍡", 1, 0.6, 0.9, 20}, {"🥮", 1, 0.5, 0.7, 10}};
    s.zones[0].occluders = {{"🎏", 1, 0.6, 0.9, 10}, {"🪅", 1, 0.7, 1.0, 10}, {"🎐", 1, 0.6, 0.9, 5}};
    // Appended rather than assigned, so whatever the floor zone already holds in this list is
    // kept.
    s.zones[2].occluders.push_back({"🍥", 1, 0.5, 0.7, 20});
    s.zones[2].occluders.push_back({"🍡", 1, 0.6, 0.8, 20});
    s.Front(2, Front::Cloth, Hex(sun ? "#e7a9c0" : "#f7c6d9"), Hex(sun ? "#b86d8c" : "#d98fae"));
    // The floor test has to come before the counter test, since a floor point such as y = -8 is
    // below the counter's limit too. That limit, -2.4, lies just over the slab's upper edge at
    // -2.45. Shelves count as wall here, and the bunting's strip above 10.6 gets -1, which is no
    // position in the zone list.
    s.zoneAt = [=](V p) {
        if (p.y > 10.6) return -1;
        if (p.y < floorY) return 2;
        if (p.y < counterTop + 0.2) return 1;
        return 0;
    };
    s.Scatter(1.0);
    s.PlaceHidden();
    s.Ambience({{"🫧", 2, 0.4, 0.7, 0}, {"✨", 2, 0.35, 0.55, 0}}, static_cast<int>(s.W / 2.5),
               {L, R, -11.5, 11.5});
}

// The pieces hung on a room's wall where it is still bare: pictures of several kinds, a shelf of
// books, and what belongs to the room (hooks by the living room's door, plates in the kitchen, a
// mirror and flags in the bedroom, a pinboard in the study).
inline void DressWall(Scene& s, WallPlan& plan, int room, double floorY) {
    const double low = floorY + 0.6, high = 9.9;
    auto pictures = [&](int n) {
        // n is the number of tries, not a promised count.
        for (int k = 0; k < n; ++k) {
            const int kind = s.rng.Int(0, 5);
            // Kind 1 is upright, with its height fixed at 1.3 times the width: 1.0 wide gives 1.3
            // high. The others draw their proportions and may come out wide or tall.
            const double w = kind == 1 ? s.rng.Range(0.9, 1.2) : s.rng.Range(1.1, 1.9);
            const double h = kind == 1 ? w * 1.3 : w * s.rng.Range(0.65, 1.25);
            V at;
            if (plan.Find(s, {w, h}, low + 1.2, high, 0.3, at)) FramedPicture(s, at, {w, h}, kind);
        }
    };
    const std::vector<Pick> ends = {{"🪴", 1, 0.6, 0.8}, {"🏺", 1, 0.6, 0.8}, {"🌍", 1, 0.5, 0.7}};
    auto books = [&](double wmin, double wmax) {
        const double w = s.rng.Range(wmin, wmax);
        V at;
        // The space asked for is 1.3 high around the point found, while the board goes 0.45 below
        // that point. That leaves 1.1 above the board for the books and 0.2 beneath it.
        if (plan.Find(s, {w, 1.3}, low + 1.0, high - 1.4, 0.3, at))
            BookShelf(s, at.x - w / 2, at.x + w / 2, at.y - 0.45, Hex("#8a5a36"), ends);
    };
    auto sconces = [&](int n) {
        for (int k = 0; k < n; ++k) {
            V at;
            if (plan.Find(s, {1.0, 1.2}, low + 2.0, high - 1.5, 0.4, at)) Sconce(s, at, Hex("#6b6b6b"));
        }
    };
    V at;
    // Room numbers are those worked out in BuildRoom, and the default case serves number 4, the
    // bathroom.
    switch (room) {
        case 0:
            pictures(5);
            books(2.2, 3.2);
            books(1.6, 2.4);
            // The board goes 0.8 above the centre of a space 1.8 high, so it is near the top and
            // the rest is left for what hangs from it.
            if (plan.Find(s, {2.6, 1.8}, low + 1.2, 6, 0.3, at))
                CoatHooks(s, {at.x, at.y + 0.8}, 2.6, Hex("#7a4f2e"));
            sconces(2);
            break;
        case 1:
            // The search starts at 6.2 to keep the plates high, over the kitchen's wall shelf at
            // 5.0.
            if (plan.Find(s, {3.0, 1.2}, 6.2, high, 0.3, at)) WallPlates(s, at, 3);
            pictures(1);
            books(1.4, 2.0);
            break;
        case 2:
            if (plan.Find(s, {1.3, 1.8}, low + 1.5, high, 0.3, at)) Mirror(s, at, {1.2, 1.7}, Hex("#d4af37"));
            pictures(2);
            books(1.6, 2.4);
            if (plan.Find(s, {4.0, 0.8}, 8.6, high, 0.1, at)) Garland(s, at.x - 2, at.x + 2, at.y + 0.3);
            break;
        case 3:
            if (plan.Find(s, {2.2, 1.6}, low + 1.0, 8, 0.3, at)) Pinboard(s, at, {2.2, 1.6});
            pictures(2);
            sconces(1);
            break;
        default:
            pictures(1);
            sconces(1);
            break;
    }
}

// --- a home: living room, kitchen, bedroom, study (and a bathroom when there are five) --------
inline void BuildRoom(Scene& s) {
    s.ChooseKinds({"Key",       "Glasses",      "Sock",         "Phone",    "Watch",      "Ruler",
                   "Paperclip", "Pushpin",      "Coin",         "Ring",     "Teddy Bear", "Basketball",
                   "Dice",      "Puzzle Piece", "Bell",         "Magnet",   "Battery",    "Light Bulb",
                   "Camera",    "Headphones",   "Coffee",       "Apple",    "Banana",     "Cookie",
                   "Gift",      "Lock",         "Hammer",       "Wrench",   "Toothbrush", "Soap",
                   "Sponge",    "Clock",        "Hourglass",    "Red Book", "Green Book", "Set Square",
                   "Yo-yo",     "Game Pad",     "Nesting Doll", "Lotion",   "Spoon",      "Duck"});
    // Sunset only tints the cloud, cover, window and cloth colours here; wallpaper and furniture
    // look the same at both times of day.
    const bool sun = s.Sunset();
    const double L = -s.W / 2, R = s.W / 2, floorY = -3.0;
    struct Style {
        const char *wallA, *wallB, *floor;
        // wallB is read only for pattern 0; the other two patterns derive their second colour by
        // darkening wallA.
        int pattern;  // 0 stripes, 1 dots, 2 plain with a dado rail
        bool tiles;
    };
    // Indexed by room number, so the order must match the room branches below: the two tiled
    // entries, 1 and 4, are the kitchen and the bathroom. The lookup takes the remainder by 5, so
    // the table needs exactly that many rows.
    static const Style styles[] = {{"#f6e7c8", "#efdcb5", "#b5834f", 0, false},
                                   {"#d7efe6", "#ffffff", "#e9e4da", 1, true},
                                   {"#dcd6f7", "#cfc7f2", "#a87448", 0, false},
                                   {"#f3d9c2", "#e8c6a7", "#8f6040", 2, false},
                                   {"#d6ecf7", "#ffffff", "#dfe8ee", 1, true}};
    s.background = Hex(styles[0].wallA);
    s.cloudColor = Hex(sun ? "#fbe9dc" : "#ffffff");
    s.coverColor = Hex(sun ? "#f1ddd0" : "#f3efe6");
    const std::vector<Pick> books = {{"📚", 4, 0.8, 1.1},    {"📕", 1, 0.6, 0.8},      {"📗", 1, 0.6, 0.8},
                                     {"📘", 1, 0.6, 0.8},    {"📙", 1, 0.6, 0.8},      {"🪴", 1, 0.7, 1.0},
                                     {"🏺", 1, 0.7, 1.0}, {"🧸", 0.5, 0.6, 0.8}, {"📻", 0.5, 0.7, 0.9},
                                     {"🌵", 0.5, 0.5, 0.7},  {"🌍", 0.5, 0.6, 0.8},    {"📷", 0.3, 0.5, 0.7}};
    const std::vector<Pick> kitchen = {{"🫙", 2, 0.7, 1.0}, {"🍳", 1, 0.7, 0.9},    {"🫖", 1, 0.7, 0.9},
                                       {"☕", 1, 0.5, 0.7},    {"🥣", 1, 0.6, 0.8}, {"🧂", 1, 0.5, 0.7},
                                       {"🍞", 1, 0.6, 0.8},    {"🍎", 1, 0.5, 0.6},    {"🍌", 1, 0.5, 0.7},
                                       {"🥛", 1, 0.5, 0.7}, {"🍯", 1, 0.6, 0.8},    {"🧁", 0.5, 0.5, 0.7},
                                       {"🥫", 1, 0.6, 0.8}, {"🍋", 0.6, 0.4, 0.6},  {"🥚", 0.6, 0.4, 0.5}};
    const std::vector<Pick> bath = {{"🧴", 2, 0.6, 0.8}, {"🧼", 1, 0.5, 0.7}, {"🪥", 1, 0.6, 0.8},
                                    {"🧽", 1, 0.5, 0.7}, {"🦆", 1, 0.5, 0.7}, {"🪴", 1, 0.7, 0.9},
                                    {"🫧", 1, 0.5, 0.7}};
    for (size_t a = 0; a < s.regions.size(); ++a) {
        const Region& r = s.regions[a];
        const Style& st = styles[a % 5];
        const Region wall{r.x0, r.x1, floorY, 12};
        if (st.pattern == 0) {
            Stripes(s, wall, 0.8, Hex(st.wallA), Hex(st.wallB));
        } else {
            // The 15 is the wall's height from floorY = -3 to 12, written out. The partition
            // between rooms uses the same 15 with its centre at 4.5, so a new floorY means
            // changing those as well.
            s.Rect(kGround, wall.Center(), {wall.Width(), 15}, Hex(st.wallA));
            if (st.pattern == 1)
                Dots(s, wall, 1.1, 0.22, WithAlpha(Shade(Hex(st.wallA), 0.8), 200));
            else
                s.Rect(kGround, {wall.Center().x, floorY + 2.2}, {wall.Width(), 0.25},
                       Shade(Hex(st.wallA), 0.75));
        }
        const Region floor{r.x0, r.x1, -12, floorY};
        if (st.tiles)
            Checker(s, floor, 1.0, Hex(st.floor), Shade(Hex(st.floor), 0.85));
        else
            Planks(s, floor, 0.8, Hex(st.floor));
        s.Rect(kGround, {r.Center().x, floorY + 0.18}, {r.Width(), 0.36}, Hex("#fbf7f0"));
        // The first room has no neighbour on its left. The partition is centred on the border and
        // reaches 0.25 into each room, which is why the wall plan of later rooms begins 0.3 in.
        if (a > 0) {
            // The wall between two rooms, with a door.
            s.Rect(kDetail, {r.x0, 4.5}, {0.5, 15}, Hex("#e9dcc8"));
            s.Glyph(kDecor, "🚪", {r.x0 + 1.3, floorY + 1.7}, 3.2, 0, false, {}, true, false);
        }
        const double cx = r.Center().x, half = r.Width() / 2;
        // What stands on the wall already, so the pieces hung later keep clear of it.
        WallPlan plan{{r.x0 + (a > 0 ? 0.3 : 0.0), r.x1, floorY + 0.4, 10.0}, {}};
        // The shift is at most 0.2 of half the room and half the window at most 0.45 of it, so the
        // window stays well inside at any room width.
        const V window{cx + s.rng.Range(-0.2, 0.2) * half, 7.6};
        const double windowWide = std::min(3.6, half * 0.9);
        Window(s, window, {windowWide, 2.8}, Hex("#ffffff"), Hex(sun ? "#f59e6c" : "#76c1ef"),
               Hex(sun ? "#ffd6a0" : "#e0f4ff"), Hex(a % 2 ? "#7fa7d9" : "#d9887f"));
        // Keeps 0.7 free on each side of the window and 0.4 above and below it.
        plan.Take(window, {windowWide + 1.4, 3.6});
        if (a > 0) plan.Take({r.x0 + 1.3, floorY + 1.7}, {2.4, 3.6});
        // Beyond five regions the rooms repeat: index 5 is a living room again.
        const int room = static_cast<int>(a % 5);
        // Reserves the place of the shelf drawn just below and repeats its width formula, so
        // change both together. The space covers 4.5 to 6.3, which leaves 1.3 above the board at
        // 5.0. The study is skipped because its own shelves span the room.
        if (room != 3)
            plan.Take({r.x0 + 1.0 + std::min(4.5, half * 0.9) / 2, 5.4}, {std::min(4.5, half * 0.9), 1.8});
        if (room != 3)
            Shelf(s, r.x0 + 1.0, r.x0 + 1.0 + std::min(4.5, half * 0.9), 5.0, Hex("#a07048"),
                  room == 1   ? kitchen
                  : room == 4 ? bath
                              : books,
                  0.2);
        if (room == 0) {  // living room: sofa, rug, bookcase
            s.Border(s.Ellipse(kDetail, {cx, -8.5}, {r.Width() * 0.7, 3.2}, Hex("#c0504d")), 0.3,
                     Hex("#f1c27d"));
            s.Ellipse(kDetail, {cx, -8.5}, {r.Width() * 0.45, 1.8}, Hex("#d9735f"));
            s.Rect(kDetail, {cx - 2, floorY + 0.9}, {5.2, 1.6}, Hex("#5b7db1"), 0, 0.35);
            s.Rect(kDetail, {cx - 2, floorY + 2.1}, {5.2, 1.2}, Hex("#4d6a99"), 0, 0.35);
            for (double dx : {-1.3, 0.0, 1.3})
                s.Rect(kDetail, {cx - 2 + dx, floorY + 1.4}, {1.2, 0.6}, Hex("#7b9ccc"), 0, 0.2);
            // The bookcase is 9 high around 1.5, so it stands exactly on the floor line at -3 and
            // ends at 6. Its boards reach 1.4 to each side, inside a case that reaches 1.6.
            const double bx = r.x1 - 2.2;
            plan.Take({cx - 2, floorY + 1.4}, {5.4, 3.0});
            plan.Take({bx, 1.5}, {3.4, 9.4});
            s.Border(s.Rect(kDetail, {bx, 1.5}, {3.2, 9}, Hex("#8a5a36")), 0.12, Hex("#5e3c22"));
            for (double y : {-1.8, 0.6, 3.0, 5.4}) Shelf(s, bx - 1.4, bx + 1.4, y, Hex("#6e4428"), books);
        } else if (room == 1) {  // kitchen: counter, cupboards, fridge
            // The counter runs from 0.45 inside the left border to 2.05 short of the right one,
            // where it meets the fridge, whose left side is 2.1 short. The three reservations
            // cover the counter with what stands on it, the long shelf, and the fridge.
            plan.Take({cx - 0.8, floorY + 1.9}, {r.Width() - 2.3, 3.8});
            plan.Take({(r.x0 + r.x1 - 1.6) / 2, 5.5}, {r.Width() - 1.4, 1.8});
            plan.Take({r.x1 - 1.2, floorY + 3.2}, {2.0, 6.6});
            s.Border(s.Rect(kDetail, {cx - 0.8, floorY + 1.2}, {r.Width() - 2.5, 2.4}, Hex("#f4f1ea")), 0.1,
                     Hex("#c9c2b4"));
            for (double x = r.x0 + 0.9; x < r.x1 - 2.5; x += 1.3)
                s.Rect(kDetail, {x + 0.5, floorY + 1.0}, {0.1, 0.5}, Hex("#9a9286"));
            // The counter's body ends 2.4 above the floor, so this board lies on it as the worktop
            // and carries the kitchen things.
            Shelf(s, r.x0 + 0.6, r.x1 - 2.2, floorY + 2.55, Hex("#d8cbb8"), kitchen, 0.15);
            Shelf(s, r.x0 + 0.6, r.x1 - 2.2, 5.0, Hex("#d8cbb8"), kitchen, 0.15);
            s.Border(s.Rect(kDetail, {r.x1 - 1.2, floorY + 3.2}, {1.8, 6.4}, Hex("#f7f7f7"), 0, 0.2), 0.1,
                     Hex("#c8c8c8"));
            s.Rect(kDetail, {r.x1 - 0.6, floorY + 3.6}, {0.12, 1.2}, Hex("#9a9a9a"));
            s.Path(kDetail, {{cx - 1.5, -9}, {cx - 1.5, -7.2}}, 0.15, Hex("#7a5a3a"));
            s.Rect(kDetail, {cx - 1.5, -7.1}, {3.4, 0.3}, Hex("#a0744a"));
            s.Glyph(kDecor, "🪑", {cx + 0.9, -8.1}, 1.5, 0, false, {}, true, false);
        } else if (room == 2) {  // bedroom: bed, nightstand, rug
            const double bx = cx + 0.6;
            plan.Take({bx, floorY + 1.8}, {5.4, 3.8});
            plan.Take({r.x1 - 0.9, floorY + 1.5}, {1.6, 3.0});
            // The bed's parts overlap on one layer, so the order of the calls matters: boards and
            // frame first, then the sheet, the cover and the pillow.
            s.Rect(kDetail, {bx - 2.4, floorY + 1.6}, {0.4, 3.8}, Hex("#8a5a36"), 0, 0.1);
            s.Rect(kDetail, {bx + 2.4, floorY + 1.0}, {0.35, 2.2}, Hex("#8a5a36"), 0, 0.1);
            s.Rect(kDetail, {bx, floorY + 0.6}, {4.8, 1.4}, Hex("#9c6b3e"), 0, 0.1);
            s.Rect(kDetail, {bx, floorY + 1.5}, {4.6, 0.7}, Hex("#ffffff"), 0, 0.25);
            s.Rect(kDetail, {bx + 0.5, floorY + 1.5}, {3.6, 0.9}, Hex("#9f86d9"), 0, 0.3);
            s.Rect(kDetail, {bx - 1.7, floorY + 2.0}, {1.2, 0.6}, Hex("#f5f0ff"), 0, 0.3);
            s.Rect(kDetail, {r.x1 - 0.9, floorY + 0.8}, {1.4, 1.6}, Hex("#b98a5a"), 0, 0.1);
            // The nightstand is 1.6 high and 1.4 wide, and this shelf has the same width and
            // height, so its objects stand on top of it.
            Shelf(s, r.x1 - 1.6, r.x1 - 0.2, floorY + 1.6, Hex("#a07048"),
                  {{"🪔", 1, 0.6, 0.7}, {"🪴", 1, 0.6, 0.7}, {"📕", 1, 0.5, 0.6}}, 0.1);
            s.Ellipse(kDetail, {cx, -9}, {r.Width() * 0.6, 2.4}, Hex("#b6a6e6"));
        } else if (room == 3) {  // study: desk, bookshelves, globe
            plan.Take({cx, floorY + 1.5}, {4.8, 3.0});
            // Reserves a strip across the whole room for each long shelf, from 0.3 under the board
            // to 1.5 above it. The heights are repeated where the shelves are drawn and must
            // agree.
            for (double y : {5.4, 8.8}) plan.Take({cx, y + 0.6}, {r.Width(), 1.8});
            s.Rect(kDetail, {cx, floorY + 1.4}, {4.4, 0.3}, Hex("#7a4f2e"));
            for (double dx : {-2.0, 2.0})
                s.Rect(kDetail, {cx + dx, floorY + 0.7}, {0.2, 1.4}, Hex("#5e3c22"));
            // Set at the upper face of the desk top, which is 0.3 thick around 1.4, so the books
            // stand on the desk.
            Shelf(s, cx - 2.1, cx + 2.1, floorY + 1.55, Hex("#7a4f2e"), books, 0.3);
            for (double y : {5.4, 8.8}) Shelf(s, r.x0 + 0.5, r.x1 - 0.5, y, Hex("#7a4f2e"), books, 0.1);
            s.Border(s.Rect(kDetail, {cx, -8.8}, {r.Width() * 0.65, 2.6}, Hex("#3f6e5a"), 0, 0.2), 0.25,
                     Hex("#d9b56a"));
        } else {  // bathroom: tub, basin, mirror
            plan.Take({cx - 1.2, floorY + 1.0}, {3.6, 3.6});
            plan.Take({r.x1 - 1.8, 4.5}, {2.0, 2.6});
            plan.Take({cx, 2.2}, {r.Width(), 1.6});
            s.Glyph(kDecor, "🛁", {cx - 1.2, floorY + 1.0}, 3.4, 0, false, {}, true, false);
            s.Border(s.Ellipse(kDetail, {r.x1 - 1.8, 4.5}, {1.8, 2.4}, Hex("#d9f2ff")), 0.15, Hex("#b0b0b0"));
            Shelf(s, r.x0 + 0.6, r.x1 - 0.6, 1.6, Hex("#ffffff"), bath, 0.2);
        }
        // Has to come last in the loop: by now each branch has recorded its furniture, and
        // anything added to the room later would be unknown to the plan.
        DressWall(s, plan, room, floorY);
    }
    const std::vector<Pick> clutter = {
        {"🧸", 1, 0.7, 1.0, 10},  {"🧦", 1, 0.5, 0.7, 30},   {"👕", 1, 0.7, 1.0, 20},
        {"👟", 1, 0.5, 0.7, 20},     {"📦", 1, 0.8, 1.2, 5},       {"🧺", 1, 0.8, 1.1, 5},
        {"🎮", 1, 0.5, 0.7, 20},     {"🧩", 1, 0.4, 0.6, 40},   {"🪀", 0.6, 0.4, 0.6, 20},
        {"🐈", 0.6, 0.8, 1.1, 8},    {"🪴", 1, 1.0, 1.5, 3},    {"📚", 1, 0.7, 1.0, 10},
        {"🎸", 0.4, 1.0, 1.4, 20},   {"🏀", 0.6, 0.5, 0.7, 10},    {"🛹", 0.4, 0.8, 1.0, 20},
        {"🪑", 0.6, 1.1, 1.4, 3}, {"📺", 0.3, 1.0, 1.3, 0},     {"💻", 0.4, 0.7, 0.9, 5},
        {"🎲", 0.6, 0.4, 0.5, 30},   {"🧶", 0.5, 0.5, 0.7, 20}, {"🪁", 0.3, 0.8, 1.0, 20}};
    // Only two zones here, 0 for walls and 1 for floors. Shelves and furniture have no zone of
    // their own and count as wall.
    s.zones = {
        {{{"🎐", 1, 0.6, 0.8, 5}}, 0.03, true},  // walls
        {clutter,
         0.3,
         true,
         {{"🧺", 1, 0.7, 0.9, 5}, {"📦", 1, 0.7, 1.0, 5}, {"🧦", 1, 0.5, 0.6, 30}}},  // floors
    };
    s.Front(1, Front::Cloth, Hex(sun ? "#a77a9a" : "#c99ab8"), Hex(sun ? "#6e4a66" : "#8d5f80"));
    s.zones[0].occluders = {{"🎐", 1, 0.6, 0.9, 5}, {"🪴", 1, 0.8, 1.1, 4}};
    // The strip above 10.2 belongs to no zone. A point exactly on the floor line counts as wall.
    s.zoneAt = [=](V p) {
        if (p.y > 10.2) return -1;
        return p.y < floorY ? 1 : 0;
    };
    s.Scatter(1.0);
    s.PlaceHidden();
    s.Ambience({{"✨", 2, 0.35, 0.5, 0}, {"🫧", 1, 0.35, 0.5, 0}}, static_cast<int>(s.W / 4),
               {L, R, floorY + 3, 10});
}

}  // namespace levelgen
