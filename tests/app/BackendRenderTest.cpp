/*
 * Draws small lists of quads off screen and probes single pixels of the result. The fixture holds
 * a renderer, a texture store and a render list; a test fills the list, then Draw uploads
 * textures, submits the list and reads the frame back. The background is blue, so a probe that
 * finds blue means nothing was drawn there. The last tests work on the renderer directly to check
 * scaled output and saved PNG files.
 */
#include "backend/headless/HeadlessRenderer.h"
#include "backend/sdl/SdlImage.h"
#include "backend/sdl/SdlRenderDevice.h"
#include "engine/gfx/Textures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using eng::Color;
using eng::DrawQuad;
using eng::RectF;
using eng::RenderList;

// Alpha is left out, as the colour probes compare just what is seen.
struct Rgb {
    int r, g, b;
};

const Color kBlue = Color::Hex(0x0000ff);
const Color kRed = Color::Hex(0xff0000);

Rgb At(const eng::Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 3) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    // The failure text carries both colours, since a bare false from a list of probes would not
    // show what was drawn.
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ")";
}

// Sets no texture, so the quad shows its tint alone. The pivot is a fraction of the rectangle:
// {0.5, 0.5} is the centre and {0, 0.5} the middle of the left edge.
DrawQuad Solid(RectF dst, Color tint, float angle = 0.f, glm::vec2 pivot = {0.5f, 0.5f}) {
    DrawQuad q;
    q.dst = dst;
    q.tint = tint;
    q.angle = angle;
    q.pivot = pivot;
    return q;
}

// 2x2 texels: red, green / blue, white.
eng::Image Quadrants() {
    // i % 2 picks the column and i / 2 the row, so i = 2 lands on (0, 1) and is blue. Four
    // different colours make a swapped axis or a flip show up.
    eng::Image img(2, 2);
    const uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int i = 0; i < 4; ++i) {
        uint8_t* p = img.At(i % 2, i / 2);
        p[0] = colours[i][0], p[1] = colours[i][1], p[2] = colours[i][2], p[3] = 255;
    }
    return img;
}

// Members are destroyed in reverse order, so the textures go before the renderer they were
// uploaded to. Keep the renderer declared first.
class BackendRender : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = backend::HeadlessRenderer::Create();
        ASSERT_NE(renderer, nullptr);
        list.clear = kBlue;
    }
    eng::Image Draw() {
        // Sync has to come before Submit: a quad whose texture the renderer does not hold is
        // skipped.
        textures.Sync(*renderer);
        renderer->Submit(list);
        return renderer->ReadPixels();
    }

    std::unique_ptr<backend::HeadlessRenderer> renderer;
    // No font source is passed, as these tests draw no text or emoji.
    eng::Textures textures{nullptr};
    RenderList list;
};

TEST_F(BackendRender, SolidQuadCoversItsRectangleOnly) {
    list.Add(Solid({100, 200, 300, 400}, kRed));
    // Half red over blue gives about (128, 0, 127), which is the value probed at (650, 1550).
    list.Add(Solid({600, 1500, 100, 100}, kRed.WithAlpha(0.5f)));
    const eng::Image img = Draw();
    ASSERT_EQ(img.width, 1080);
    ASSERT_EQ(img.height, 1920);
    // Probes sit a pixel or two either side of each edge. The first quad spans x from 100 to 400,
    // so 101 and 398 are red while 98 and 402 stay blue.
    struct Probe {
        int x, y;
        Rgb want;
    } probes[] = {
        {101, 201, {255, 0, 0}},   {398, 598, {255, 0, 0}},    {250, 400, {255, 0, 0}},
        {98, 400, {0, 0, 255}},    {402, 400, {0, 0, 255}},    {250, 198, {0, 0, 255}},
        {250, 602, {0, 0, 255}},   {650, 1550, {128, 0, 127}}, {0, 0, {0, 0, 255}},
        {1079, 1919, {0, 0, 255}},
    };
    for (const auto& p : probes) EXPECT_TRUE(Near(At(img, p.x, p.y), p.want)) << "at " << p.x << "," << p.y;
    EXPECT_EQ(img.At(0, 0)[3], 255);
}

TEST_F(BackendRender, TexturedQuadMapsTexelsSourceRectsTintAndFlip) {
    auto tex = textures.Put("quadrants", Quadrants());
    DrawQuad whole;
    // The quad keeps a bare pointer, so tex must stay alive until the frame is drawn.
    whole.texture = tex.get();
    whole.dst = {0, 0, 400, 400};
    list.Add(whole);

    DrawQuad flipped = whole;
    flipped.dst = {500, 0, 400, 400};
    // Swaps left and right only: x = 540 is near the left edge but now shows the green texel from
    // the right column.
    flipped.flipX = true;
    list.Add(flipped);

    DrawQuad green = whole;  // the top-right texel only
    // The source rectangle is in texels, and this one texel is stretched over 200 by 200 pixels.
    green.src = {1, 0, 1, 1};
    green.dst = {0, 500, 200, 200};
    list.Add(green);

    DrawQuad tinted = whole;  // the white texel, tinted
    tinted.src = {1, 1, 1, 1};
    tinted.dst = {500, 500, 200, 200};
    // The tint multiplies the texel, so white times 0xffcc00 gives (255, 204, 0).
    tinted.tint = Color::Hex(0xffcc00);
    list.Add(tinted);

    const eng::Image img = Draw();
    struct Probe {
        int x, y;
        Rgb want;
    } probes[] = {
        // Quadrant centres are far from the bilinear seams.
        {40, 40, {255, 0, 0}},       {360, 40, {0, 255, 0}},  {40, 360, {0, 0, 255}},
        {360, 360, {255, 255, 255}}, {540, 40, {0, 255, 0}},  {860, 40, {255, 0, 0}},
        {860, 360, {0, 0, 255}},     {100, 600, {0, 255, 0}}, {600, 600, {255, 204, 0}},
        {450, 200, {0, 0, 255}},
    };
    for (const auto& p : probes) EXPECT_TRUE(Near(At(img, p.x, p.y), p.want)) << "at " << p.x << "," << p.y;
}

TEST_F(BackendRender, ClipLimitsDrawingUntilItIsLifted) {
    auto tex = textures.Put("quadrants", Quadrants());
    DrawQuad textured;
    textured.texture = tex.get();
    textured.dst = {0, 1000, 800, 800};

    // Clips that start inside the quads, for solid, turned and textured quads alike.
    list.Clip({100, 100, 300, 200});
    list.Add(Solid({0, 0, 1080, 900}, kRed));
    list.Clip({600, 100, 300, 200});
    // A square turned 90 degrees about its centre covers the same area, so the edges found by the
    // probes come from the clip and not from the turn.
    list.Add(Solid({550, 50, 400, 400}, kRed, 90.f));
    list.Clip({500, 1100, 200, 200});
    // The clip lies inside the top-right quarter of the quad, x 400 to 800 and y 1000 to 1400, so
    // green is expected. Red would mean the clip had shifted the texture.
    list.Add(textured);
    list.NoClip();
    // Lies outside the clips set above, so it shows only if NoClip really lifted them.
    list.Add(Solid({980, 1820, 100, 100}, Color::White()));
    list.Clip({10, 10, 0, 0});  // empty: nothing shows
    list.Add(Solid({0, 0, 1080, 1920}, Color::White()));
    const eng::Image img = Draw();
    struct Probe {
        int x, y;
        Rgb want;
    } probes[] = {
        {102, 102, {255, 0, 0}},       {398, 298, {255, 0, 0}},  {98, 200, {0, 0, 255}},
        {402, 200, {0, 0, 255}},       {200, 302, {0, 0, 255}},  {602, 102, {255, 0, 0}},
        {898, 298, {255, 0, 0}},       {902, 200, {0, 0, 255}},  {750, 98, {0, 0, 255}},
        {600, 1200, {0, 255, 0}},      {498, 1200, {0, 0, 255}}, {600, 1302, {0, 0, 255}},
        {1000, 1900, {255, 255, 255}}, {5, 5, {0, 0, 255}},
    };
    for (const auto& p : probes) EXPECT_TRUE(Near(At(img, p.x, p.y), p.want)) << "at " << p.x << "," << p.y;
}

TEST_F(BackendRender, RotationTurnsClockwiseAboutThePivot) {
    // A bar 400 long pointing right from its pivot at (340, 960); a quarter turn clockwise points it down.
    list.Add(Solid({340, 940, 400, 40}, kRed, 90.f, {0.f, 0.5f}));
    // A centred square turned 45 degrees reaches past its corners' old x.
    list.Add(Solid({440, 300, 200, 200}, Color::White(), 45.f));
    const eng::Image img = Draw();
    // After the turn the bar covers x 320 to 360 and y 960 to 1360. The blue probe at x = 600 lies
    // where the bar would be without the turn.
    EXPECT_TRUE(Near(At(img, 340, 1100), {255, 0, 0}));
    EXPECT_TRUE(Near(At(img, 340, 1330), {255, 0, 0}));
    EXPECT_TRUE(Near(At(img, 600, 960), {0, 0, 255}));
    EXPECT_TRUE(Near(At(img, 340, 900), {0, 0, 255}));
    // The centre is (540, 400) and half the diagonal is about 141, so the corner reaches y = 259
    // and the probe at 265 is just inside.
    EXPECT_TRUE(Near(At(img, 540, 400 - 135), {255, 255, 255}));  // the top corner
    EXPECT_TRUE(Near(At(img, 445, 305), {0, 0, 255}));            // the old corner
}

TEST_F(BackendRender, QuadWithoutDeviceTextureIsSkipped) {
    // Built outside the texture store, so Sync does not upload it.
    eng::Texture stray("stray", Quadrants());
    DrawQuad q;
    q.texture = &stray;
    q.dst = {0, 0, 1080, 1920};
    list.Add(q);
    auto released = textures.Put("released", Quadrants());
    textures.Sync(*renderer);
    // This one was uploaded and then dropped, so the quad refers to an id the renderer no longer
    // holds. Draw runs Sync again, and the quad must still be skipped.
    renderer->Release(released->DeviceId());
    q.texture = released.get();
    list.Add(q);
    const eng::Image img = Draw();
    EXPECT_TRUE(Near(At(img, 540, 960), {0, 0, 255}));
}

TEST(BackendHeadless, SmallerOutputKeepsReferenceCoordinates) {
    auto renderer = backend::HeadlessRenderer::Create({540, 960});
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->ReferenceSize(), glm::ivec2(1080, 1920));
    RenderList list;
    list.clear = kBlue;
    // Given in reference units, so at half size it covers 270 by 480 pixels; the probes at 268 and
    // 272 stand on either side of its corner.
    list.Add(Solid({0, 0, 540, 960}, kRed));
    renderer->Submit(list);
    const eng::Image img = renderer->ReadPixels();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    EXPECT_TRUE(Near(At(img, 268, 478), {255, 0, 0}));
    EXPECT_TRUE(Near(At(img, 272, 482), {0, 0, 255}));
}

TEST(BackendHeadless, SavePngWritesAReadableFileAtEitherSize) {
    auto renderer = backend::HeadlessRenderer::Create();
    ASSERT_NE(renderer, nullptr);
    RenderList list;
    list.clear = kBlue;
    list.Add(Solid({0, 0, 540, 1920}, kRed));
    renderer->Submit(list);

    // The process id keeps test runs going on at the same time out of each other's files.
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("trove_backend_png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        std::string file;
        glm::ivec2 size;
    } cases[] = {{"full.png", {1080, 1920}}, {"half.png", {540, 960}}};
    for (const auto& c : cases) {
        const std::string path = (dir / c.file).string();
        // The full size goes through the call without a size, so both ways of saving are covered.
        const bool ok =
            c.size == glm::ivec2(1080, 1920) ? renderer->SavePng(path) : renderer->SavePng(path, c.size);
        ASSERT_TRUE(ok) << path;
        const eng::Image back = backend::LoadImageFile(path);
        ASSERT_EQ(back.width, c.size.x) << path;
        ASSERT_EQ(back.height, c.size.y) << path;
        // The quarter points lie well inside the red and blue halves, away from the seam that
        // scaling may blend.
        EXPECT_TRUE(Near(At(back, c.size.x / 4, c.size.y / 2), {255, 0, 0})) << path;
        EXPECT_TRUE(Near(At(back, c.size.x * 3 / 4, c.size.y / 2), {0, 0, 255})) << path;
    }
    std::filesystem::remove_all(dir);

    // Saving into a folder that does not exist must report failure, and loading from there must
    // give an empty image.
    EXPECT_FALSE(renderer->SavePng("/nonexistent-dir/trove/shot.png"));
    EXPECT_TRUE(backend::LoadImageFile("/nonexistent-dir/trove/shot.png").Empty());
}

}  // namespace
