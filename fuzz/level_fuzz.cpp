// A level file: the check the command runs, the parse the loader runs, and, for a level both
// accept, the bake's plan and the art bounds and drawing it does.

#include "core/LevelCheck.h"
#include "engine/gfx/Image.h"
#include "game/play/ArtRaster.h"
#include "game/play/LevelArt.h"

#include <cstdlib>
#include <string_view>

namespace {

const trove::art::GlyphMips& Glyph() {
    static const trove::art::GlyphMips mips = [] {
        eng::Image img(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                uint8_t* p = img.At(x, y);
                p[0] = p[1] = p[2] = 200;
                p[3] = 255;
            }
        return trove::art::MakeGlyphMips(img);
    }();
    return mips;
}

// Draws the item into small tiles at its corner and its middle, as the bake's tiles meet it.
void Draw(const trove::art::ArtSpace& space, const trove::ArtItemAsset& item) {
    const trove::art::PixelRect b = trove::art::ItemBounds(space, item, 1.f);
    if (b.Empty()) return;
    constexpr int kSide = 12;
    const int mx = b.x0 + (b.x1 - b.x0) / 2, my = b.y0 + (b.y1 - b.y0) / 2;
    for (const auto& [x, y] : {std::pair{b.x0, b.y0}, std::pair{mx, my}}) {
        trove::art::Tile tile(x, y, kSide, kSide);
        trove::art::DrawItem(tile, space, item, &Glyph());
        (void)trove::art::ToImage(tile);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > trove::kLevelFileMaxBytes) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> faults = trove::CheckLevelText(text);
    const trove::LevelParseResult parsed = trove::ParseLevelText(text);
    // The loader parses what the check reads: a level the check passes must parse.
    if (faults.empty() && !parsed.ok()) std::abort();
    if (!faults.empty() || !parsed.ok()) return 0;
    const trove::LevelAsset& level = parsed.value();
    // The bake's plan: runs of layers, then tiles over the world box and each item's cost.
    std::vector<trove::ArtBake::Layer> layers;
    for (const trove::ArtRun& run : trove::PlanArtRuns(level)) {
        trove::ArtBake::Layer& layer = layers.emplace_back();
        for (size_t index : run.layers)
            for (const trove::ArtItemAsset& item : level.layers[index].items) layer.items.push_back(&item);
    }
    const trove::ArtBake bake(std::move(layers), -level.worldSize * 0.5f, level.worldSize * 0.5f,
                              trove::kArtTexelsPerUnit, "fuzz:");
    const trove::art::ArtSpace space{-level.worldSize.x * 0.5f, level.worldSize.y * 0.5f,
                                     trove::kArtTexelsPerUnit};
    for (const trove::ArtLayerAsset& layer : level.layers)
        for (const trove::ArtItemAsset& item : layer.items) Draw(space, item);
    return 0;
}
