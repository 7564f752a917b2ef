// The software renderer drawing a busy frame: a full-screen background and 400 emoji quads of 64 px,
// at 540x960 and 1080x1920 output, with linear and nearest texture filtering. Rotated quads take SDL's
// slow path; upright ones are there for comparison (the device draws those from ready stretched
// copies after the first frames).

#include "backend/headless/HeadlessRenderer.h"
#include "backend/sdl/SdlFonts.h"
#include "engine/gfx/Textures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

eng::Image Gradient(int w, int h) {
    eng::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.At(x, y);
            p[0] = static_cast<uint8_t>(40 + 60 * y / h);
            p[1] = static_cast<uint8_t>(120 + 80 * y / h);
            p[2] = static_cast<uint8_t>(200 - 40 * x / w);
            p[3] = 255;
        }
    return img;
}

void BM_RenderFrame(benchmark::State& state) {
    const glm::ivec2 output{static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 16 / 9};
    const bool rotated = state.range(1) != 0;
    const auto filter =
        state.range(2) != 0 ? backend::TextureFilter::Nearest : backend::TextureFilter::Linear;
    auto renderer = backend::HeadlessRenderer::Create(output, {1080, 1920}, filter);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    backend::SdlFonts fonts;
    eng::Textures textures(&fonts);
    auto background = textures.Put("background", Gradient(1080, 1920));
    std::vector<std::shared_ptr<const eng::Texture>> glyphs;
    for (const char* e : {"🐚", "🦀", "🌴", "🍩", "🐭", "⚓", "🎁", "🧭", "🔍"})
        glyphs.push_back(textures.Emoji(e, e));
    textures.Sync(*renderer);

    eng::RenderList list;
    eng::DrawQuad bg;
    bg.texture = background.get();
    bg.dst = {0, 0, 1080, 1920};
    list.Add(bg);
    for (int i = 0; i < 400; ++i) {
        eng::DrawQuad q;
        q.texture = glyphs[i % glyphs.size()].get();
        q.dst = {static_cast<float>((i * 137) % 1016), static_cast<float>((i * 311) % 1856), 64, 64};
        q.angle = rotated ? static_cast<float>((i * 29) % 360) : 0.f;
        list.Add(q);
    }
    // The backdrop moves by a fraction of a pixel every other frame: the same pixels, but a frame
    // the device cannot keep from the last one, so every frame is drawn whole.
    int frame = 0;
    for (auto _ : state) {
        list.items[0].quad.dst.x = (frame++ % 2) * 0.25f;
        renderer->Submit(list);
    }
    state.counters["quads/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 401, benchmark::Counter::kIsRate);
    state.SetLabel(fonts.HasEmojiFont() ? "emoji" : "placeholders");
}

BENCHMARK(BM_RenderFrame)
    ->ArgNames({"width", "rotated", "nearest"})
    ->ArgsProduct({{540, 1080}, {1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
