#pragma once

// A level's static art baked into a few large upright textures. Layers that nothing dynamic draws
// between are flattened into one run; each run is cut into tiles that are drawn item by item over
// as many steps as the budget asks, so a load never stalls a frame. Only tiles something touches
// are made.

#include "engine/gfx/Texture.h"
#include "game/core/LevelAsset.h"
#include "game/play/ArtRaster.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {
class Textures;
}

namespace trove {

// Texel density and tile size of baked level art.
inline constexpr float kArtTexelsPerUnit = 48.f;
inline constexpr int kArtTileTexels = 512;

// Glyphs prepared for baking, by emoji. A level's build uses them and then trims the library, so
// what the next level likely shares stays ready and the rest goes.
class GlyphLibrary {
  public:
    // The glyph's mips, made from the texture cache's emoji the first time.
    const art::GlyphMips& Get(eng::Textures& textures, const std::string& emoji);
    [[nodiscard]] bool Has(const std::string& emoji) const { return glyphs_.count(emoji) != 0; }
    // Lets the longest unused glyphs go until the rest takes at most `bytes`.
    void Trim(size_t bytes);
    [[nodiscard]] size_t Bytes() const { return bytes_; }

    static GlyphLibrary& Shared();

  private:
    struct Entry {
        std::weak_ptr<const eng::Texture> source;
        art::GlyphMips mips;
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, Entry> glyphs_;
    size_t bytes_ = 0;
    uint64_t uses_ = 0;
};

// What the glyph library keeps between level builds.
inline constexpr size_t kGlyphLibraryKeepBytes = size_t{4} << 20;

// Consecutive layers (by sorting order) drawn as one, with nothing dynamic between them.
struct ArtRun {
    std::string name;  // the layer's name, or the names joined by "+"
    int sortingOrder = 0;
    std::vector<size_t> layers;  // indices into LevelAsset::layers, bottom first
    bool isPlane = false;        // the layer the holder shows once the tutorial overlay is gone
};

// Groups the level's layers into runs. The Plane layer always stands alone (it is switched on and
// off); a run never spans the sorting order of a hidden object. Empty layers drop out, except
// the Plane.
[[nodiscard]] std::vector<ArtRun> PlanArtRuns(const LevelAsset& level);

// One finished tile: where it goes (world centre, size) and its texture.
struct BakedTile {
    size_t run = 0;
    int column = 0, row = 0;
    glm::vec2 worldCentre{0.f};
    glm::vec2 worldSize{0.f};
    eng::Sprite sprite;
};

// Bakes arbitrary art items (a level's runs, a reveal's clouds) into tiles, a budget at a time.
class ArtBake {
  public:
    struct Layer {
        std::vector<const ArtItemAsset*> items;  // drawn in order
        std::optional<LevelColor> base;          // fills the tiles first (the backdrop)
    };

    // `space` maps the world box [worldMin, worldMax] to art pixels; textures go into the cache under
    // keyPrefix + run + column + row, so later bakes with the same prefix reuse the slots.
    ArtBake(std::vector<Layer> layers, glm::vec2 worldMin, glm::vec2 worldMax, float texelsPerUnit,
            std::string keyPrefix, int tileTexels = kArtTileTexels);

    // Emoji the items need; get them into the glyph library before stepping.
    [[nodiscard]] std::vector<std::string> Emoji() const;
    // Draws until about `budget` cost units are spent (at least one item, unless all is done);
    // gives the units spent.
    int64_t Step(eng::Textures& textures, GlyphLibrary& glyphs, int64_t budget);
    [[nodiscard]] bool Done() const { return next_ >= work_.size(); }
    // Tiles finished so far, in the order they finished.
    [[nodiscard]] const std::vector<BakedTile>& Tiles() const { return tiles_; }
    // Cost units of the whole bake (for tests and benchmarks).
    [[nodiscard]] int64_t TotalCost() const { return totalCost_; }
    [[nodiscard]] const art::ArtSpace& Space() const { return space_; }

  private:
    struct Work {
        size_t layer = 0;
        int column = 0, row = 0;
        art::PixelRect rect;                     // content texels
        std::vector<const ArtItemAsset*> items;  // the layer's items that touch it
        std::vector<int64_t> costs;
    };
    void Finish(eng::Textures& textures, const Work& w);
    [[nodiscard]] bool Opaque(const Work& w) const;
    [[nodiscard]] int64_t FinishCost(const Work& w) const;

    std::vector<Layer> layers_;
    art::ArtSpace space_;
    std::string keyPrefix_;
    int tileTexels_;
    std::vector<Work> work_;
    size_t next_ = 0;      // tile being drawn
    size_t nextItem_ = 0;  // its next item
    art::Tile tile_;       // the tile being drawn, its memory reused for the next
    bool drawing_ = false;
    std::vector<BakedTile> tiles_;
    int64_t totalCost_ = 0;
};

}  // namespace trove
