/*
 * Turns a level's art layers into textured tiles. PlanArtRuns decides which layers can share a
 * picture; ArtBake's constructor cuts its layers into tiles with a cost for each, and repeated
 * calls to Step draw and finish them in that order, spending a budget per call. Glyph items take
 * their scaled pictures from GlyphLibrary, which keeps them until Trim discards the least recently
 * used.
 */
#include "game/play/LevelArt.h"

#include "engine/gfx/Textures.h"
#include "game/play/LevelLayers.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

namespace trove {

namespace {
// Glyph bounds are planned before the glyphs exist; emoji are about square, so this is generous.
constexpr float kPlanningGlyphAspect = 1.25f;
// Cost per texel of finishing a tile: the copy for the texture cache and the upload; a tile with
// clear parts is also converted to straight alpha.
constexpr int64_t kFinishOpaqueCost = 4, kFinishClearCost = 8;
}  // namespace

GlyphLibrary& GlyphLibrary::Shared() {
    static GlyphLibrary library;
    return library;
}

// The reference points into the library's entry, so it holds only until Trim drops that entry or a
// later call makes it again.
const art::GlyphMips& GlyphLibrary::Get(eng::Textures& textures, const std::string& emoji) {
    std::shared_ptr<const eng::Texture> texture = textures.Emoji(emoji);
    Entry& entry = glyphs_[emoji];
    entry.lastUsed = ++uses_;
    // Made again when the texture was (the cache let it go, or it was replaced).
    if (!entry.mips.Empty() && entry.source.lock() == texture) return entry.mips;
    // The old size comes off before the rebuild and the new one goes on after it, which keeps
    // bytes_ equal to the sum over the entries. Trim relies on that.
    bytes_ -= entry.bytes;
    // The texture gives its pixels up once uploaded; the cache draws them again then.
    entry.mips = texture->Pixels().Empty() ? art::MakeGlyphMips(textures.EmojiPixels(emoji))
                                           : art::MakeGlyphMips(texture->Pixels());
    // Held weakly: the library can tell whether the texture is still the same one without keeping
    // it alive.
    entry.source = texture;
    entry.bytes = 0;
    for (const art::GlyphLevel& level : entry.mips.levels)
        entry.bytes += level.px.size() * sizeof(art::Pixel);
    bytes_ += entry.bytes;
    return entry.mips;
}

// Drops entries in order of last use until the total fits. With sizes 30, 50 and 40 from oldest to
// newest and a limit of 80, the first two go and 40 remains.
void GlyphLibrary::Trim(size_t bytes) {
    if (bytes_ <= bytes) return;
    std::vector<std::pair<uint64_t, std::string>> order;
    order.reserve(glyphs_.size());
    for (const auto& [emoji, entry] : glyphs_) order.emplace_back(entry.lastUsed, emoji);
    std::sort(order.begin(), order.end());
    for (const auto& [used, emoji] : order) {
        if (bytes_ <= bytes) break;
        auto it = glyphs_.find(emoji);
        bytes_ -= it->second.bytes;
        glyphs_.erase(it);
    }
}

std::vector<ArtRun> PlanArtRuns(const LevelAsset& level) {
    // Sorting orders where something other than baked art draws.
    std::set<int> dynamic = {kRevealSortingOrder, kMagnifierSortingOrder, kTutorialBgSortingOrder,
                             kTutorialMaskSortingOrder};
    for (const AreaGroupAsset& g : level.areas)
        for (const ParentGroupAsset& p : g.parents)
            for (const HiddenObjectAsset& o : p.objects) dynamic.insert(o.sortingOrder);

    // Layers with equal sorting orders keep their order in the level, because the sort is stable.
    std::vector<size_t> order(level.layers.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return level.layers[a].sortingOrder < level.layers[b].sortingOrder;
    });

    // Which gap between dynamic orders a layer falls in; a layer on a dynamic order stands alone.
    auto band = [&](int sortingOrder) {
        // Counts the dynamic orders below the given one. If they were 10 and 20, order 5 would
        // give 0, 15 and 20 would give 1, and 25 would give 2. As 20 shares its number with 15,
        // the band alone cannot separate them.
        return static_cast<int>(std::distance(dynamic.begin(), dynamic.lower_bound(sortingOrder)));
    };
    std::vector<ArtRun> runs;
    bool lastAlone = true;
    int lastBand = -1;
    for (size_t index : order) {
        const ArtLayerAsset& layer = level.layers[index];
        const bool plane = !level.AreaHolder.Plane.empty() && layer.name == level.AreaHolder.Plane;
        // An empty layer makes no run, except the plane, which is kept even without items.
        if (layer.items.empty() && !plane) continue;
        const bool alone = plane || dynamic.count(layer.sortingOrder) != 0;
        const int b = band(layer.sortingOrder);
        // The lastAlone test matters after the plane: the next layer can fall in the same band and
        // would otherwise be merged into it.
        if (runs.empty() || alone || lastAlone || b != lastBand) {
            runs.push_back({layer.name, layer.sortingOrder, {index}, plane});
        } else {
            ArtRun& run = runs.back();
            run.name += "+" + layer.name;
            // The run takes its highest order. Layers at 12 and 17 between dynamic orders 10 and
            // 20 draw at 17, still on the same side of both.
            run.sortingOrder = layer.sortingOrder;
            run.layers.push_back(index);
        }
        lastAlone = alone;
        lastBand = b;
    }
    return runs;
}

// Plans all the work but draws nothing. The layers hold pointers to their items, so the level's
// art must outlive the bake.
ArtBake::ArtBake(std::vector<Layer> layers, glm::vec2 worldMin, glm::vec2 worldMax, float texelsPerUnit,
                 std::string keyPrefix, int tileTexels)
    : layers_(std::move(layers)),
      space_{worldMin.x, worldMax.y, texelsPerUnit},
      keyPrefix_(std::move(keyPrefix)),
      tileTexels_(std::max(tileTexels, 16)) {
    // The small subtraction absorbs rounding error: 512.0002 texels become 512, not 513. Even an
    // area of no width gets one texel.
    const int width =
        std::max(1, static_cast<int>(std::ceil((worldMax.x - worldMin.x) * texelsPerUnit - 1e-3f)));
    const int height =
        std::max(1, static_cast<int>(std::ceil((worldMax.y - worldMin.y) * texelsPerUnit - 1e-3f)));
    // Rounds up, so 1000 texels in tiles of 512 make two columns, the second 488 wide.
    const int columns = (width + tileTexels_ - 1) / tileTexels_,
              rows = (height + tileTexels_ - 1) / tileTexels_;
    for (size_t l = 0; l < layers_.size(); ++l) {
        const Layer& layer = layers_[l];
        std::vector<art::PixelRect> bounds;
        bounds.reserve(layer.items.size());
        for (const ArtItemAsset* item : layer.items)
            bounds.push_back(art::ItemBounds(space_, *item, kPlanningGlyphAspect));
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column) {
                Work w;
                w.layer = l;
                w.column = column;
                w.row = row;
                w.rect = {column * tileTexels_, row * tileTexels_,
                          std::min(width, (column + 1) * tileTexels_),
                          std::min(height, (row + 1) * tileTexels_)};
                // The tile draws one texel past its content on every side, so filtering at the
                // seams reads real neighbours.
                const art::PixelRect padded{w.rect.x0 - 1, w.rect.y0 - 1, w.rect.x1 + 1, w.rect.y1 + 1};
                // Starts inside out, so the first item hit sets all four edges and later ones can
                // only widen them.
                art::PixelRect used{padded.x1, padded.y1, padded.x0, padded.y0};
                for (size_t i = 0; i < layer.items.size(); ++i) {
                    const art::PixelRect hit = bounds[i].Intersect(padded);
                    if (hit.Empty()) continue;
                    w.items.push_back(layer.items[i]);
                    // Charges only the part of the item inside this tile; an item across a seam is
                    // drawn, and paid for, in both tiles.
                    w.costs.push_back(hit.Area() * art::ItemCostWeight(*layer.items[i]));
                    used = {std::min(used.x0, hit.x0), std::min(used.y0, hit.y0), std::max(used.x1, hit.x1),
                            std::max(used.y1, hit.y1)};
                }
                // A tile without items is still needed over a base colour, or the fill would have
                // a hole there.
                if (w.items.empty() && !layer.base) continue;
                // Over a clear base only the part the items touch is kept: a sparse layer makes
                // small textures.
                if (!layer.base) w.rect = w.rect.Intersect(used);
                // An item may touch only the one-texel border: in a tile from 0 to 512, one that
                // starts at 512 leaves nothing after the cut. The neighbouring tile shows it.
                if (w.rect.Empty()) continue;
                // Must come after the cut, because FinishCost reads the final rectangle. The sum
                // equals what Step spends over the whole bake.
                totalCost_ += FinishCost(w) + std::accumulate(w.costs.begin(), w.costs.end(), int64_t{0});
                work_.push_back(std::move(w));
            }
    }
}

std::vector<std::string> ArtBake::Emoji() const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const Layer& layer : layers_)
        for (const ArtItemAsset* item : layer.items)
            if (item->kind == ArtKind::Glyph && seen.insert(item->emoji).second) out.push_back(item->emoji);
    return out;
}

// Can stop after any item and resume there, as next_, nextItem_ and drawing_ keep the place. The
// budget is checked after the work, so a call with work left always advances and may overshoot:
// with a budget of 100 and two items of 60 it returns 120. If the last item uses the budget up,
// the tile is finished by the next call.
int64_t ArtBake::Step(eng::Textures& textures, GlyphLibrary& glyphs, int64_t budget) {
    int64_t spent = 0;
    while (next_ < work_.size()) {
        const Work& w = work_[next_];
        if (!drawing_) {
            const std::optional<LevelColor>& base = layers_[w.layer].base;
            // The origin moves one texel up and left and the size grows by two, so a rectangle 100
            // wide gets a tile 102 wide.
            tile_.Reset(w.rect.x0 - 1, w.rect.y0 - 1, w.rect.x1 - w.rect.x0 + 2, w.rect.y1 - w.rect.y0 + 2,
                        base ? art::Tile::Premultiplied(*base) : 0);
            drawing_ = true;
        }
        while (nextItem_ < w.items.size()) {
            const ArtItemAsset& item = *w.items[nextItem_];
            // Fetched anew for the item and not kept across calls, so the library may be trimmed
            // between steps.
            const art::GlyphMips* glyph =
                item.kind == ArtKind::Glyph ? &glyphs.Get(textures, item.emoji) : nullptr;
            art::DrawItem(tile_, space_, item, glyph);
            spent += w.costs[nextItem_++];
            if (spent >= budget) return spent;
        }
        Finish(textures, w);
        spent += FinishCost(w);
        drawing_ = false;
        nextItem_ = 0;
        ++next_;
        if (spent >= budget) break;
    }
    return spent;
}

bool ArtBake::Opaque(const Work& w) const {
    const std::optional<LevelColor>& base = layers_[w.layer].base;
    return base && base->a == 255;
}

int64_t ArtBake::FinishCost(const Work& w) const {
    // The first factor is 64-bit, so the product is too. A 510 x 510 rectangle counts as 512 x 512
    // = 262144 texels, costing 1048576 when opaque and twice that when not.
    const int64_t texels = int64_t{w.rect.x1 - w.rect.x0 + 2} * (w.rect.y1 - w.rect.y0 + 2);
    return texels * (Opaque(w) ? kFinishOpaqueCost : kFinishClearCost);
}

void ArtBake::Finish(eng::Textures& textures, const Work& w) {
    // Layer, column and row tell the tiles of one bake apart; keeping different bakes apart is up
    // to the prefix.
    const std::string key =
        keyPrefix_ + std::to_string(w.layer) + ":" + std::to_string(w.column) + ":" + std::to_string(w.row);
    BakedTile baked;
    baked.run = w.layer;
    baked.column = w.column;
    baked.row = w.row;
    const float tpu = space_.texelsPerUnit;
    // Texel rows run down from the top while world y runs up, hence the subtraction for y below.
    // With left at -5 and 100 texels per unit, columns 0 to 512 are centred at -5 + 2.56 = -2.44.
    const float cx = (static_cast<float>(w.rect.x0 + w.rect.x1) * 0.5f) / tpu;
    const float cy = (static_cast<float>(w.rect.y0 + w.rect.y1) * 0.5f) / tpu;
    baked.worldCentre = {space_.left + cx, space_.top - cy};
    baked.worldSize = {static_cast<float>(w.rect.x1 - w.rect.x0) / tpu,
                       static_cast<float>(w.rect.y1 - w.rect.y0) / tpu};
    // A tile that starts from an opaque fill stays opaque whatever is drawn over it.
    baked.sprite.texture = textures.Put(key, art::ToImage(tile_, Opaque(w)));
    // Skips the border texel, so neighbouring tiles meet without overlapping while filtering can
    // still read past the edge.
    baked.sprite.rect = {1.f, 1.f, static_cast<float>(w.rect.x1 - w.rect.x0),
                         static_cast<float>(w.rect.y1 - w.rect.y0)};
    baked.sprite.pixelsPerUnit = tpu;
    tiles_.push_back(std::move(baked));
}

}  // namespace trove
