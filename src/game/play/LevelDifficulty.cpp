/*
 * Scores how hard hidden objects are to find by drawing the art round each one into small tiles
 * and reading the pixels back. MeasureLevel keeps what lies under the object, the object itself
 * and what covers it in separate tiles, then combines them to get visibility and contrast;
 * look-alikes come from a list of glyphs instead. ObjectDifficulty weighs these into one number,
 * and their mean becomes the level's score. Glyph pictures and mean colours are cached for the
 * length of one measurement. CheckFigures and FiguresMarkdown work from finished figures and draw
 * nothing.
 */
#include "game/play/LevelDifficulty.h"

#include "game/play/ArtRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>

namespace trove {

namespace {

// Measured at a coarser density than the bake: enough for shares and mean colours, cheap to draw.
constexpr float kTexelsPerUnit = 32.f;
// The level every built-in order starts with: the player's first level, kept easy.
constexpr std::string_view kFirstLevelName = "CityBeach";
// Colours nearer than this (0..1, RGB distance) read as alike; sizes within this factor too.
constexpr float kLikeColour = 0.22f;
constexpr float kLikeSize = 2.f;
// Contrast at which an object stands out plainly; look-alikes that make a crowd.
constexpr float kPlainContrast = 0.35f;
constexpr float kCrowd = 6.f;
// Cover up to this opacity is seen through (light, shade); from the next, it hides.
constexpr float kSeeThrough = 0.4f;
constexpr float kSolidCover = 0.8f;

struct Rgb {
    float r = 0, g = 0, b = 0;
};

// Divided by the length of the RGB cube's diagonal, so black to white is 1 and the colour
// thresholds above are shares of that.
float Distance(Rgb a, Rgb b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db) / std::sqrt(3.f);
}

// Cache for one MeasureLevel call. It holds the picture source by reference, so the source must
// outlive it.
struct Glyphs {
    const EmojiImages& source;
    std::map<std::string, std::unique_ptr<art::GlyphMips>> mips;
    std::map<std::string, Rgb> mean;

    // Fills both maps together. An emoji without a picture is stored too, with default mips and a
    // black mean, so the source is asked once per emoji. The returned pointer survives later
    // insertions.
    const art::GlyphMips* Get(const std::string& emoji) {
        auto it = mips.find(emoji);
        if (it != mips.end()) return it->second.get();
        auto m = std::make_unique<art::GlyphMips>();
        Rgb avg;
        if (std::optional<eng::Image> img = source(emoji)) {
            *m = art::MakeGlyphMips(*img);
            double r = 0, g = 0, b = 0, a = 0;
            for (size_t i = 0; i + 3 < img->pixels.size(); i += 4) {
                // The alpha is straight, so colours are weighted by it: one opaque red pixel
                // beside a fully transparent one averages to red, whatever colour the transparent
                // one holds.
                const double w = img->pixels[i + 3] / 255.0;
                r += img->pixels[i] * w, g += img->pixels[i + 1] * w, b += img->pixels[i + 2] * w, a += w;
            }
            if (a > 0) avg = {float(r / a / 255), float(g / a / 255), float(b / a / 255)};
        }
        mean[emoji] = avg;
        return (mips[emoji] = std::move(m)).get();
    }
    float Aspect(const std::string& emoji) {
        const art::GlyphMips* g = Get(emoji);
        // A glyph without height counts as square, which also avoids a division by zero.
        return g->height > 0 ? float(g->width) / float(g->height) : 1.f;
    }
    Rgb Mean(const std::string& emoji, LevelColor tint) {
        // Called for its side effect: it fills `mean`. Without it the lookup below would insert
        // black for an emoji not yet loaded.
        Get(emoji);
        Rgb c = mean[emoji];
        // A default tint leaves the colour alone; another scales it channel by channel, so 51
        // keeps a fifth.
        if (!(tint == LevelColor{})) c = {c.r * tint.r / 255.f, c.g * tint.g / 255.f, c.b * tint.b / 255.f};
        return c;
    }
};

ArtItemAsset GlyphItem(const std::string& emoji, glm::vec2 at, float scale, float rotation, bool flip) {
    ArtItemAsset it;
    it.kind = ArtKind::Glyph;
    it.emoji = emoji;
    it.center = at;
    it.scale = scale;
    it.rotation = rotation;
    it.flipX = flip;
    return it;
}

void Draw(art::Tile& tile, const art::ArtSpace& space, const ArtItemAsset& item, Glyphs& glyphs) {
    const bool glyph = item.kind == ArtKind::Glyph;
    const float aspect = glyph ? glyphs.Aspect(item.emoji) : 1.f;
    // All the art of a level is offered for each object, so items that miss the tile are dropped
    // before the costly drawing.
    if (art::ItemBounds(space, item, aspect).Intersect(tile.Rect()).Empty()) return;
    art::DrawItem(tile, space, item, glyph ? glyphs.Get(item.emoji) : nullptr);
}

// Shifts 0, 8 and 16 give red, green and blue, 24 gives alpha.
float Channel(art::Pixel p, int shift) {
    return float((p >> shift) & 0xffu) / 255.f;
}

// Premultiplied `top` over `bottom`.
art::Pixel Over(art::Pixel top, art::Pixel bottom) {
    const uint32_t ia = 255u - (top >> 24);
    art::Pixel out = 0;
    for (int s = 0; s < 32; s += 8) {
        // Adding 127 rounds the division to the nearest value: 128 at alpha 128 over 200 gives 128
        // + 100 = 228. The cap below keeps a channel brighter than its alpha from spilling into
        // the next byte.
        const uint32_t v = ((top >> s) & 0xffu) + (((bottom >> s) & 0xffu) * ia + 127u) / 255u;
        out |= std::min(v, 255u) << s;
    }
    return out;
}

// The four parts are clamped to 0..1 and their weights add up to 1, so the result stays in 0..1.
// Cover counts in full at the visible minimum, smallness at half scale; a scale of 1 or more adds
// nothing. For example, visible 0.75, contrast 0.07, 3 look-alikes and scale 0.8 give parts of
// 0.5, 0.8, 0.5 and 0.4, so 0.2 + 0.2 + 0.075 + 0.08 = 0.555.
float ObjectDifficulty(const ObjectFigures& o) {
    const float covered = std::clamp((1.f - o.visible) / (1.f - kMinVisibleFraction), 0.f, 1.f);
    const float blend = 1.f - std::clamp(o.contrast / kPlainContrast, 0.f, 1.f);
    const float crowd = std::clamp(float(o.distractors) / kCrowd, 0.f, 1.f);
    const float small = std::clamp((1.f - o.scale) / 0.5f, 0.f, 1.f);
    return 0.4f * covered + 0.25f * blend + 0.15f * crowd + 0.2f * small;
}

}  // namespace

// The first match wins, so the order matters: a "Word_" level in mode "Ch_Hard" is Hard. Modes are
// compared exactly, case included, and an unknown one falls through to the name tests and then to
// Regular.
DifficultySeries SeriesOf(const LevelAsset& level) {
    const std::string& mode = level.LevelInfo.gameMode;
    if (mode == "Ch_Hard") return DifficultySeries::Hard;
    if (mode == "CH_Special") return DifficultySeries::Timed;
    if (level.name.rfind("Word_", 0) == 0) return DifficultySeries::Word;
    if (level.LevelInfo.LevelName == kFirstLevelName) return DifficultySeries::First;
    return DifficultySeries::Regular;
}

std::string_view SeriesName(DifficultySeries series) {
    switch (series) {
        case DifficultySeries::First:
            return "first";
        case DifficultySeries::Regular:
            return "regular";
        case DifficultySeries::Word:
            return "word";
        case DifficultySeries::Timed:
            return "timed";
        case DifficultySeries::Hard:
            return "hard";
    }
    return "regular";
}

DifficultyBand BandOf(DifficultySeries series) {
    switch (series) {
        case DifficultySeries::First:
            return {18.f, 32.f};
        case DifficultySeries::Regular:
            return {28.f, 47.f};
        case DifficultySeries::Word:
            return {25.f, 43.f};
        case DifficultySeries::Timed:
            return {27.f, 44.f};
        case DifficultySeries::Hard:
            return {34.f, 60.f};
    }
    // A value outside the enum gets the default band 0..100, which takes in the whole range of
    // scores.
    return {};
}

// A level without hidden objects keeps the default figures. Its score of 0 lies below the bands of
// all five series, so CheckFigures reports it.
LevelFigures MeasureLevel(const LevelAsset& level, const EmojiImages& emoji) {
    LevelFigures fig;
    fig.series = SeriesOf(level);
    Glyphs glyphs{emoji, {}, {}};

    std::vector<const ArtLayerAsset*> layers;
    for (const ArtLayerAsset& l : level.layers) layers.push_back(&l);
    // Stable, so layers that share a sorting order keep the order they have in the level.
    std::stable_sort(layers.begin(), layers.end(), [](const ArtLayerAsset* a, const ArtLayerAsset* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    // Tappable extras draw just over the hidden objects.
    std::vector<ArtItemAsset> extras;
    for (const auto* list : {&level.treasureBoxes, &level.apples})
        for (const LevelExtraAsset& e : *list)
            extras.push_back(GlyphItem(e.sprite, e.position, e.scale, 0.f, false));
    constexpr int kExtrasOrder = kHiddenObjectSortingOrder + 2;

    struct Look {
        std::string emoji;
        glm::vec2 at;
        float scale;
        LevelColor tint;
    };
    std::vector<Look> looks;  // every glyph on screen, for look-alikes
    for (const ArtLayerAsset* l : layers)
        for (const ArtItemAsset& it : l->items)
            if (it.kind == ArtKind::Glyph) looks.push_back({it.emoji, it.center, it.scale, it.tint});
    // The hidden objects go into `looks` last and in the order of `refs`; the test that skips the
    // object itself relies on this.
    const std::vector<ObjectRef> refs = level.AllObjects();
    for (ObjectRef ref : refs) {
        const HiddenObjectAsset& o = level.Object(ref);
        looks.push_back({o.sprite, o.position, o.scale, {}});
    }

    art::Tile under, object, cover;
    for (size_t n = 0; n < refs.size(); ++n) {
        const HiddenObjectAsset& o = level.Object(refs[n]);
        ObjectFigures f;
        f.path = level.ObjectPath(refs[n]);
        f.name = o.name;
        f.scale = o.scale;
        // Half the tile's side in world units: the scale, widened for a broad glyph, a tenth to
        // spare, and a margin for the surroundings. A square glyph at scale 1 gives 1.5, so a tile
        // 96 texels wide.
        const float half = o.scale * std::max(1.f, glyphs.Aspect(o.sprite)) * 1.1f + 0.4f;
        const art::ArtSpace space{o.position.x - half, o.position.y + half, kTexelsPerUnit};
        const int side = int(std::ceil(2.f * half * kTexelsPerUnit));
        // The background goes into `under` alone; in `cover` it would count as something hiding
        // the object.
        under.Reset(0, 0, side, side, art::Tile::Premultiplied(level.background));
        object.Reset(0, 0, side, side);
        cover.Reset(0, 0, side, side);
        bool extrasDrawn = false;
        for (const ArtLayerAsset* l : layers) {
            // The extras go in ahead of the first layer sorted above them, so that layer can still
            // paint over them.
            if (l->sortingOrder > kExtrasOrder && !extrasDrawn) {
                for (const ArtItemAsset& e : extras) Draw(cover, space, e, glyphs);
                extrasDrawn = true;
            }
            art::Tile& into = l->sortingOrder < o.sortingOrder ? under : cover;
            // Such a layer lands in neither tile, though its glyphs still count as look-alikes.
            if (l->sortingOrder == o.sortingOrder) continue;  // drawn beside it, not over it
            for (const ArtItemAsset& it : l->items) Draw(into, space, it, glyphs);
        }
        // No layer was sorted above the extras, so the loop did not reach the point of drawing
        // them.
        if (!extrasDrawn)
            for (const ArtItemAsset& e : extras) Draw(cover, space, e, glyphs);
        // Other hidden objects are not drawn into these tiles; they take part as look-alikes.
        Draw(object, space, GlyphItem(o.sprite, o.position, o.scale, o.rotation, o.flipX), glyphs);

        // In view: the object's coverage left by what is over it. Its seen colour against the
        // ring just outside it, in the finished picture.
        double total = 0, seen = 0, ring = 0;
        Rgb objSum, ringSum;
        // The tile is centred on the object, so `cx` serves for both axes. The ring reaches one
        // object scale from the centre, 32 texels at scale 1.
        const float cx = float(side) * 0.5f, ringOut = o.scale * kTexelsPerUnit;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const art::Pixel op = *object.At(x, y), cp = *cover.At(x, y);
                const art::Pixel shown = Over(cp, Over(op, *under.At(x, y)));
                const float oa = Channel(op, 24), ca = Channel(cp, 24);
                const float r = Channel(shown, 0), g = Channel(shown, 8), b = Channel(shown, 16);
                // A texel with the slightest coverage belongs to the object, so its soft edge does
                // not leak into the ring's colour.
                if (oa > 0.f) {
                    total += oa;
                    // Light and shade drawn over it leave it in view; solid cover hides it.
                    const float w =
                        oa * std::clamp((kSolidCover - ca) / (kSolidCover - kSeeThrough), 0.f, 1.f);
                    // A solid object texel under cover of opacity 0.6 counts half: (0.8 - 0.6) /
                    // 0.4. The same weight goes to its colour, so hidden parts do not sway the
                    // contrast.
                    seen += w;
                    objSum.r += w * r, objSum.g += w * g, objSum.b += w * b;
                } else {
                    const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cx;
                    // Everything inside the circle that the object leaves empty counts as ring,
                    // gaps within the glyph included.
                    if (dx * dx + dy * dy <= ringOut * ringOut) {
                        ring += 1;
                        ringSum.r += r, ringSum.g += g, ringSum.b += b;
                    }
                }
            }
        }
        // An object that drew nothing counts as fully hidden, which CheckFigures then reports.
        f.visible = total > 0 ? float(seen / total) : 0.f;
        // With nothing seen, or no ring to compare with, contrast stays 0 and ObjectDifficulty
        // takes the object as blending in completely.
        if (seen > 0 && ring > 0) {
            const Rgb a{float(objSum.r / seen), float(objSum.g / seen), float(objSum.b / seen)};
            const Rgb b{float(ringSum.r / ring), float(ringSum.g / ring), float(ringSum.b / ring)};
            f.contrast = Distance(a, b);
        }
        const Rgb mine = glyphs.Mean(o.sprite, {});
        for (size_t k = 0; k < looks.size(); ++k) {
            const Look& l = looks[k];
            // With 40 looks of which the last 5 are hidden objects, object 2 sits at 40 - 5 + 2 =
            // 37. Comparing positions or emoji instead could also drop a genuine twin.
            if (k == looks.size() - refs.size() + n) continue;  // itself
            const glm::vec2 d = l.at - o.position;
            if (d.x * d.x + d.y * d.y > kDistractorRadius * kDistractorRadius) continue;
            // Both limits are included: beside an object of scale 1, glyphs from 0.5 to 2 count.
            const float ratio = l.scale / o.scale;
            if (ratio > kLikeSize || ratio < 1.f / kLikeSize) continue;
            // Shape plays no part: a different emoji of similar mean colour counts, and so does
            // one hidden by cover. The layer's tint is applied, since it changes what the player
            // sees.
            if (Distance(glyphs.Mean(l.emoji, l.tint), mine) < kLikeColour) ++f.distractors;
        }
        f.difficulty = ObjectDifficulty(f);
        fig.objects.push_back(std::move(f));
    }

    // Guards the divisions by the object count below.
    if (!fig.objects.empty()) {
        double score = 0, vis = 0, con = 0, dis = 0, covered = 0;
        for (const ObjectFigures& f : fig.objects) {
            score += f.difficulty, vis += f.visible, con += f.contrast, dis += f.distractors;
            covered += f.visible < 0.95f ? 1 : 0;
            fig.minVisible = std::min(fig.minVisible, f.visible);
        }
        const double n = double(fig.objects.size());
        fig.score = float(100 * score / n);
        fig.meanVisible = float(vis / n);
        fig.meanContrast = float(con / n);
        fig.meanDistractors = float(dis / n);
        fig.coveredShare = float(covered / n);
    }
    return fig;
}

// An empty result means the figures pass. Both ends of the band are allowed, and a message too
// long for the buffer is cut short.
std::vector<std::string> CheckFigures(const LevelFigures& figures) {
    std::vector<std::string> faults;
    char line[256];
    const DifficultyBand band = BandOf(figures.series);
    if (figures.score < band.low || figures.score > band.high) {
        std::snprintf(line, sizeof line, "difficulty %.1f lies outside the %s band %.0f..%.0f", figures.score,
                      std::string(SeriesName(figures.series)).c_str(), band.low, band.high);
        faults.emplace_back(line);
    }
    for (const ObjectFigures& f : figures.objects)
        if (f.visible < kMinVisibleFraction) {
            std::snprintf(line, sizeof line, "%s (%s) is only %.0f%% in view (at least %.0f%%)",
                          f.path.c_str(), f.name.c_str(), 100.f * f.visible, 100.f * kMinVisibleFraction);
            faults.emplace_back(line);
        }
    return faults;
}

std::string FiguresMarkdown(const std::vector<std::pair<std::string, LevelFigures>>& levels) {
    std::string out =
        "# Level difficulty\n\n"
        "Written by `trove check-level --figures assets/levels/DIFFICULTY.md assets/levels/*.json`; a test\n"
        "checks that this file is what the check writes. How the figures are made: `FORMAT.md`,\n"
        "\"Difficulty\".\n\n"
        "| level | series | band | score | objects | in view (min / mean) | covered | contrast | look-alikes "
        "|\n"
        "|---|---|---|---|---|---|---|---|---|\n";
    // Sorting pointers avoids copying the figures. They point into `levels`, which outlives them,
    // and ordering by name makes the rows independent of the order in which distinct files were
    // given.
    std::vector<const std::pair<std::string, LevelFigures>*> sorted;
    for (const auto& l : levels) sorted.push_back(&l);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    char line[320];
    for (const auto* entry : sorted) {
        const auto& [file, f] = *entry;
        const DifficultyBand band = BandOf(f.series);
        std::snprintf(line, sizeof line,
                      "| %s | %s | %.0f..%.0f | %.1f | %zu | %.2f / %.2f | %.0f%% | %.2f | %.1f |\n",
                      file.c_str(), std::string(SeriesName(f.series)).c_str(), band.low, band.high, f.score,
                      f.objects.size(), f.minVisible, f.meanVisible, 100.f * f.coveredShare, f.meanContrast,
                      f.meanDistractors);
        out += line;
    }
    return out;
}

}  // namespace trove
