// The software renderer's shortcuts (cutting stretched copies down at the output's edge, keeping
// the still start of a frame, ready stretched and tinted copies) must draw what the plain path
// draws.

#include "backend/headless/HeadlessRenderer.h"
#include "engine/gfx/Textures.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using eng::Color;
using eng::DrawQuad;
using eng::RectF;
using eng::RenderList;

// Texels that differ from their neighbours in every channel, so any shift or resampling shows.
eng::Image Pattern(int w, int h, bool opaque) {
    eng::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.At(x, y);
            p[0] = static_cast<uint8_t>(x * 37 + y * 11);
            p[1] = static_cast<uint8_t>(x * 5 + y * 53);
            p[2] = static_cast<uint8_t>((x ^ y) * 29);
            p[3] = opaque ? 255 : static_cast<uint8_t>(40 + (x * 7 + y * 3) % 216);
        }
    return img;
}

struct Diff {
    int max = 0;
    double mean = 0.0;
};

// Channel differences of `a` at (ax, ay) and `b` at (bx, by) over a w x h window.
Diff Compare(const eng::Image& a, int ax, int ay, const eng::Image& b, int bx, int by, int w, int h) {
    Diff d;
    long sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                const int v = std::abs(a.At(ax + x, ay + y)[c] - b.At(bx + x, by + y)[c]);
                d.max = std::max(d.max, v);
                sum += v;
            }
    d.mean = static_cast<double>(sum) / (3.0 * w * h);
    return d;
}

// One device with its texture cache; draws a list `frames` times and reads the last frame back.
struct Device {
    explicit Device(glm::ivec2 size, glm::ivec2 reference = {1080, 1920},
                    backend::TextureFilter filter = backend::TextureFilter::Linear)
        : renderer(backend::HeadlessRenderer::Create(size, reference, filter)) {}
    eng::Image Draw(const RenderList& list, int frames = 1) {
        textures.Sync(*renderer);
        for (int i = 0; i < frames; ++i) renderer->Submit(list);
        return renderer->ReadPixels();
    }
    std::unique_ptr<backend::HeadlessRenderer> renderer;
    eng::Textures textures{nullptr};
};

TEST(SoftwareRenderPaths, StretchedCopyAcrossTheEdgeShowsWhatAWholeCopyShows) {
    // A wide output holds the copy whole; a narrow one, starting `cut` pixels in, sees it across
    // its left edge (and the right one), so the copy is cut down there.
    struct Case {
        const char* name;
        int texels;
        float size;  // output pixels the copy spans
        int cut;
        bool flip, opaque;
    } cases[] = {
        {"upscaled 3.75x, opaque", 64, 240.f, 131, false, true},
        {"upscaled 2.857x, blended", 70, 200.f, 97, false, false},
        {"upscaled 1.9x, mirrored", 100, 190.f, 77, true, false},
        {"downscaled, opaque", 300, 180.f, 61, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int wide = static_cast<int>(c.size) + 20, narrow = 60;
        Device whole({wide, 200}, {wide, 200});
        Device cut({narrow, 200}, {narrow, 200});
        RenderList list;
        list.clear = Color::Hex(0x204060);
        DrawQuad q;
        q.texture = whole.textures.Put("pattern", Pattern(c.texels, 40, c.opaque)).get();
        q.dst = {10.f, 20.f, c.size, 150.f};
        q.flipX = c.flip;
        list.Add(q);
        const eng::Image reference = whole.Draw(list);

        list.items[0].quad.texture = cut.textures.Put("pattern", Pattern(c.texels, 40, c.opaque)).get();
        list.items[0].quad.dst.x -= static_cast<float>(c.cut);
        const eng::Image seen = cut.Draw(list);
        const Diff d = Compare(seen, 0, 20, reference, c.cut, 20, narrow, 150);
        EXPECT_LE(d.max, 8);
        EXPECT_LT(d.mean, 0.5);
    }
}

// Many quads over a full-screen backdrop, one of them clipped, like a level under its interface.
RenderList Scene(eng::Textures& textures) {
    RenderList list;
    list.clear = Color::Hex(0x102030);
    DrawQuad back;
    back.texture = textures.Put("back", Pattern(96, 160, true)).get();
    back.dst = {0, 0, 1080, 1920};
    list.Add(back);
    auto glyph = textures.Put("glyph", Pattern(24, 24, false));
    for (int i = 0; i < 80; ++i) {
        DrawQuad q;
        q.texture = glyph.get();
        q.dst = {static_cast<float>(40 + (i % 10) * 100), static_cast<float>(100 + (i / 10) * 200), 70.f,
                 70.f};
        q.tint = i % 3 ? Color::White() : Color::Hex(0xffcc66, 0.7f);
        q.angle = i % 4 == 0 ? 15.f : 0.f;
        list.Add(q);
    }
    list.Clip({100, 1700, 600, 150});
    DrawQuad clipped;
    clipped.texture = glyph.get();
    clipped.dst = {50, 1650, 300, 300};
    list.Add(clipped);
    list.NoClip();
    return list;
}

TEST(SoftwareRenderPaths, LaterFramesOfAStillListDrawTheFirstFramesPixels) {
    // The last output is wider than the reference: bars either side.
    for (const glm::ivec2 size : {glm::ivec2{540, 960}, glm::ivec2{1080, 1920}, glm::ivec2{800, 960}}) {
        SCOPED_TRACE(size.x);
        Device device(size);
        const RenderList list = Scene(device.textures);
        const eng::Image first = device.Draw(list);
        const eng::Image later = device.Draw(list, 4);
        ASSERT_EQ(later.width, first.width);
        const Diff d = Compare(first, 0, 0, later, 0, 0, first.width, first.height);
        // Kept parts are exact; ready tinted copies blend with SDL's faster rounding.
        EXPECT_LE(d.max, 3);
    }
}

TEST(SoftwareRenderPaths, AChangeAfterStillFramesDrawsAsAFreshDeviceDoes) {
    struct Change {
        const char* name;
        void (*apply)(RenderList&);
    } changes[] = {
        {"backdrop moved", [](RenderList& l) { l.items[0].quad.dst.x += 3.f; }},
        {"a glyph in the middle tinted", [](RenderList& l) { l.items[40].quad.tint = Color::Hex(0x00ff00); }},
        {"the last glyph moved", [](RenderList& l) { l.items[80].quad.dst.y -= 40.f; }},
        {"the clip widened", [](RenderList& l) { l.items[81].clip.w = 900.f; }},
        {"glyphs dropped", [](RenderList& l) { l.items.erase(l.items.begin() + 10, l.items.begin() + 30); }},
        {"glyphs added", [](RenderList& l) { l.items.push_back(l.items[5]); }},
        {"the clear colour", [](RenderList& l) { l.clear = Color::Hex(0xff0000); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        Device warm({540, 960});
        RenderList list = Scene(warm.textures);
        warm.Draw(list, 3);
        c.apply(list);
        const eng::Image changed = warm.Draw(list);
        const eng::Image again = warm.Draw(list, 3);

        Device fresh({540, 960});
        RenderList reference = Scene(fresh.textures);
        c.apply(reference);
        const eng::Image want = fresh.Draw(reference);
        EXPECT_LE(Compare(changed, 0, 0, want, 0, 0, 540, 960).max, 3);
        EXPECT_LE(Compare(again, 0, 0, want, 0, 0, 540, 960).max, 3);
    }
}

TEST(SoftwareRenderPaths, ReadyCopiesOfStretchedTintedQuadsMatchTheDirectDraw) {
    struct Case {
        const char* name;
        RectF dst;
        Color tint;
        backend::TextureFilter filter;
    } cases[] = {
        {"downscaled, tinted",
         {100, 100, 40, 40},
         Color::Hex(0xff8040, 0.6f),
         backend::TextureFilter::Linear},
        {"upscaled, untinted", {300, 200, 150, 130}, Color::White(), backend::TextureFilter::Linear},
        {"same size, half clear",
         {600, 400, 64, 64},
         Color::White().WithAlpha(0.5f),
         backend::TextureFilter::Linear},
        {"upscaled, nearest",
         {100, 700, 150, 130},
         Color::Hex(0x80ffff, 0.9f),
         backend::TextureFilter::Nearest},
        {"across the clip", {0, 1000, 200, 200}, Color::Hex(0xffffff, 0.8f), backend::TextureFilter::Linear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Device device({1080, 1920}, {1080, 1920}, c.filter);
        RenderList list;
        list.clear = Color::Hex(0x335577);
        list.Clip({0, 1050, 1080, 870});
        DrawQuad q;
        q.texture = device.textures.Put("glyph", Pattern(64, 64, false)).get();
        q.dst = c.dst;
        q.tint = c.tint;
        list.Add(q);
        list.NoClip();
        const eng::Image direct = device.Draw(list);
        const eng::Image ready = device.Draw(list, 3);
        EXPECT_LE(Compare(direct, 0, 0, ready, 0, 0, 1080, 1920).max, 3);
    }
}

TEST(SoftwareRenderPaths, BarsBesideTheReferenceStayBlackInKeptFrames) {
    Device device({800, 960});
    const RenderList list = Scene(device.textures);
    device.Draw(list, 4);
    // The whole output, bars included: SDL reads only the reference area while it is set.
    eng::Image all(800, 960);
    SDL_Renderer* sdl = device.renderer->Device().Renderer();
    SDL_RenderSetLogicalSize(sdl, 0, 0);
    ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, all.pixels.data(), 800 * 4), 0);
    SDL_RenderSetLogicalSize(sdl, 1080, 1920);
    for (const int x : {0, 100, 699, 799}) {
        SCOPED_TRACE(x);
        const uint8_t* p = all.At(x, 480);
        // The reference drawn at half size is 540 wide, centred.
        const bool bar = x < 130 || x >= 670;
        const int sum = p[0] + p[1] + p[2];
        if (bar) {
            EXPECT_EQ(sum, 0);
        } else {
            EXPECT_GT(sum, 0);
        }
    }
}

TEST(SoftwareRenderPaths, ATextureReleasedWhileKeptIsNoLongerDrawn) {
    Device device({540, 960});
    RenderList list = Scene(device.textures);
    auto extra = device.textures.Put("extra", Pattern(30, 30, false));
    DrawQuad q;
    q.texture = extra.get();
    q.dst = {500, 900, 200, 200};
    q.tint = Color::Hex(0xff00ff, 0.5f);
    list.Add(q);
    device.Draw(list, 3);
    device.renderer->Release(extra->DeviceId());
    const eng::Image after = device.Draw(list, 2);

    Device fresh({540, 960});
    const eng::Image want = fresh.Draw(Scene(fresh.textures));
    EXPECT_LE(Compare(after, 0, 0, want, 0, 0, 540, 960).max, 3);
}

TEST(SoftwareRenderPaths, ReadyCopiesOfAKeptPictureStayWhileItShowsAndDrawTheMoveAfter) {
    Device device({540, 960});
    RenderList list = Scene(device.textures);
    device.Draw(list, 3);
    const size_t made = device.renderer->Device().PreparedBytes();
    ASSERT_GT(made, 0u) << "the stretched backdrop and the tinted glyphs have copies";
    // Long at rest: the kept picture shows them all the while, though none is drawn again.
    device.Draw(list, 400);
    EXPECT_EQ(device.renderer->Device().PreparedBytes(), made);

    // Then everything moves, as under a drag, and draws as a fresh device draws it.
    for (auto& item : list.items) item.quad.dst.x += 6.f;
    const eng::Image moved = device.Draw(list);
    Device fresh({540, 960});
    RenderList reference = Scene(fresh.textures);
    for (auto& item : reference.items) item.quad.dst.x += 6.f;
    EXPECT_LE(Compare(moved, 0, 0, fresh.Draw(reference), 0, 0, 540, 960).max, 3);
}

TEST(SoftwareRenderPaths, TimeAtRestMakesTheCopiesTheLastFrameDrewWithout) {
    Device device({540, 960});
    const RenderList list = Scene(device.textures);
    const eng::Image direct = device.Draw(list);
    // Only the glyphs drawn alike many times in the frame have copies; the backdrop, seen once,
    // has none.
    const size_t drawn = device.renderer->Device().PreparedBytes();
    device.renderer->Device().WarmUp(10.0);
    const size_t warmed = device.renderer->Device().PreparedBytes();
    EXPECT_GE(warmed, drawn + size_t{540 * 960 * 4}) << "the stretched backdrop";
    device.renderer->Device().WarmUp(10.0);
    EXPECT_EQ(device.renderer->Device().PreparedBytes(), warmed) << "each is made once";
    // The next frame is drawn from them, with the pixels of the direct draw.
    EXPECT_LE(Compare(device.Draw(list), 0, 0, direct, 0, 0, 540, 960).max, 3);
    EXPECT_EQ(device.renderer->Device().PreparedBytes(), warmed) << "nothing more was needed";
}

}  // namespace

namespace {

// A frame's art, on screen and just outside it: stretched, tinted and turned quads.
RenderList WithArtAhead(eng::Textures& textures) {
    RenderList list;
    list.clear = Color::Hex(0x183048);
    auto glyph = textures.Put("glyph", Pattern(40, 40, false));
    const auto quad = [&](RectF dst, float angle, Color tint) {
        DrawQuad q;
        q.texture = glyph.get();
        q.dst = dst;
        q.angle = angle;
        q.pivot = {0.3f, 0.6f};
        q.tint = tint;
        return q;
    };
    list.Add(quad({200.f, 400.f, 150.f, 150.f}, 0.f, Color::White()));
    list.Add(quad({500.f, 900.f, 120.f, 120.f}, 21.f, Color::White()));
    // Right of the view, and below it.
    list.ahead.push_back(quad({1200.f, 500.f, 170.f, 170.f}, 0.f, Color::Hex(0xffcc66, 0.8f)));
    list.ahead.push_back(quad({1300.5f, 1100.25f, 130.f, 130.f}, -13.5f, Color::White()));
    list.ahead.push_back(quad({300.f, 2000.f, 90.f, 90.f}, 0.f, Color::White()));
    return list;
}

// The list as a pan of `by` reference pixels leaves it: the art ahead comes in.
RenderList Panned(RenderList list, glm::vec2 by) {
    for (DrawQuad& q : list.ahead) list.Add(q);
    list.ahead.clear();
    for (auto& item : list.items) item.quad.dst.x += by.x, item.quad.dst.y += by.y;
    return list;
}

}  // namespace

TEST(SoftwareRenderPaths, ArtJustOutsideTheViewIsReadiedBeforeItComesInAndDrawsAsDirectly) {
    for (const glm::vec2 pan : {glm::vec2{-700.f, 0.f}, glm::vec2{-533.5f, -180.75f}}) {
        Device device({1080, 1920});
        const RenderList list = WithArtAhead(device.textures);
        device.Draw(list);
        backend::SdlRenderDevice& d = device.renderer->Device();
        ASSERT_EQ(d.AheadKeys().size(), 3u) << "the stretched, tinted and turned art ahead";
        d.WarmUp(10.0);
        for (const auto& key : d.AheadKeys()) EXPECT_TRUE(d.HasPrepared(key));
        const size_t ready = d.PreparedBytes();

        // The pan brings it in: drawn from the copies, it shows what drawing it directly shows.
        const RenderList moved = Panned(list, pan);
        const eng::Image seen = device.Draw(moved);
        Device fresh({1080, 1920});
        const eng::Image want = fresh.Draw(Panned(WithArtAhead(fresh.textures), pan));
        EXPECT_LE(Compare(seen, 0, 0, want, 0, 0, 1080, 1920).max, 3);
        EXPECT_EQ(d.PreparedBytes(), ready) << "nothing more was needed";
    }
}

TEST(SoftwareRenderPaths, ACopyOfATurnedQuadDrawsWhatTheTurnedDrawShowsWhereverItLands) {
    // Unscaled output: scaled, turned quads are drawn as they come.
    for (const float x : {100.f, 101.5f, 333.3f, -40.f, 1010.f}) {
        SCOPED_TRACE(x);
        Device device({1080, 1920});
        RenderList list;
        list.clear = Color::Hex(0x304050);
        DrawQuad q;
        q.texture = device.textures.Put("glyph", Pattern(48, 40, false)).get();
        q.dst = {x, 700.7f, 130.f, 110.f};
        q.angle = 27.f;
        q.pivot = {0.5f, 0.8f};
        q.tint = Color::Hex(0xddeeff, 0.9f);
        q.flipX = x > 1000.f;
        list.Add(q);
        const eng::Image direct = device.Draw(list);
        device.renderer->Device().WarmUp(10.0);
        ASSERT_GT(device.renderer->Device().PreparedBytes(), 0u) << "made at rest";
        list.clear = Color::Hex(0x304051);  // not the kept picture: drawn anew, from the copy
        const eng::Image copied = device.Draw(list);
        Device fresh({1080, 1920});
        list.items[0].quad.texture = fresh.textures.Put("glyph", Pattern(48, 40, false)).get();
        EXPECT_LE(Compare(copied, 0, 0, fresh.Draw(list), 0, 0, 1080, 1920).max, 3);
        EXPECT_LE(Compare(direct, 0, 0, copied, 0, 0, 1080, 1920).max, 3);
    }
}

TEST(SoftwareRenderPaths, ADrawnFrameReadiesOnlyASliceOfTheArtAhead) {
    Device device({1080, 1920});
    RenderList list;
    auto glyph = device.textures.Put("glyph", Pattern(40, 40, false));
    for (int i = 0; i < 24; ++i) {
        DrawQuad q;
        q.texture = glyph.get();
        q.dst = {1100.f + static_cast<float>(i), 100.f, 200.f + static_cast<float>(i), 200.f};
        list.ahead.push_back(q);
    }
    backend::SdlRenderDevice& d = device.renderer->Device();
    const auto allReady = [&d] {
        return std::all_of(d.AheadKeys().begin(), d.AheadKeys().end(),
                           [&d](const auto& key) { return d.HasPrepared(key); });
    };
    size_t before = 0;
    int frames = 0;
    do {
        device.Draw(list);
        ++frames;
        EXPECT_LE(d.PreparedBytes() - before, backend::SdlRenderDevice::kAheadSlicePixels * 4);
        before = d.PreparedBytes();
    } while (frames < 40 && !allReady());
    EXPECT_EQ(d.AheadKeys().size(), 24u);
    EXPECT_TRUE(allReady());
    // Some 1.1 million output pixels in slices of a quarter of that.
    EXPECT_GE(frames, 4) << "spread over frames";
}

TEST(SoftwareRenderPaths, CopiesForArtAheadLeaveTheirShareOfTheBudgetToWhatShows) {
    auto renderer = backend::HeadlessRenderer::Create({200, 200}, {200, 200});
    ASSERT_TRUE(renderer);
    SDL_Renderer* sdl = renderer->Device().Renderer();
    SDL_Texture* source =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 16, 16);
    ASSERT_TRUE(source);
    const size_t budget = size_t{1} << 20;
    backend::SdlPreparedCopies copies(sdl, backend::SdlPreparedCopies::Filter::Linear, budget);
    const auto key = [](int i) {
        backend::SdlPreparedCopies::Key k;
        k.texture = 7;
        k.srcW = k.srcH = 16;
        k.w = k.h = 100 + i;  // each about 40 KB
        return k;
    };
    int i = 0;
    while (copies.Warm(key(i), source, backend::SdlPreparedCopies::Use::Ahead)) ++i;
    EXPECT_GT(i, 5);
    EXPECT_LE(copies.Bytes(), backend::SdlPreparedCopies::AheadShare(budget));
    EXPECT_GT(copies.Bytes() + static_cast<size_t>((100 + i) * (100 + i) * 4),
              backend::SdlPreparedCopies::AheadShare(budget));
    // What the last frame drew without a copy still gets one, up to the whole budget.
    while (copies.Warm(key(i), source)) ++i;
    EXPECT_GT(copies.Bytes(), backend::SdlPreparedCopies::AheadShare(budget));
    EXPECT_LE(copies.Bytes(), budget);
    SDL_DestroyTexture(source);
}

TEST(SoftwareRenderPaths, AFadingStretchedQuadIsDrawnFromItsPlainCopyWithTheDirectDrawsPixels) {
    // An area's cover: stretched far up from a few texels, then faded out over the frames.
    Device device({540, 960});
    RenderList list;
    list.clear = Color::Hex(0x203040);
    DrawQuad cover;
    cover.texture = device.textures.Put("cover", Pattern(30, 50, false)).get();
    cover.dst = {40.f, 200.f, 900.f, 1500.f};
    list.Add(cover);
    device.Draw(list);
    device.renderer->Device().WarmUp(10.0);
    const size_t plain = device.renderer->Device().PreparedBytes();
    ASSERT_GE(plain, size_t{450 * 750 * 4});
    for (const float alpha : {0.9f, 0.6f, 0.25f}) {
        SCOPED_TRACE(alpha);
        list.items[0].quad.tint = Color{1.f, 0.95f, 0.9f, alpha};
        list.items[0].quad.dst.x += 3.f;
        const eng::Image seen = device.Draw(list);
        EXPECT_EQ(device.renderer->Device().PreparedBytes(), plain) << "no copy for each step of the fade";
        Device fresh({540, 960});
        RenderList direct = list;
        direct.items[0].quad.texture = fresh.textures.Put("cover", Pattern(30, 50, false)).get();
        EXPECT_LE(Compare(seen, 0, 0, fresh.Draw(direct), 0, 0, 540, 960).max, 3);
    }
}
