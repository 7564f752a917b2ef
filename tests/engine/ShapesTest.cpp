/*
 * Draws shapes into images and checks them by reading single pixels at telling places: corners,
 * centres, edges and the spots where a shadow or glow should have faded. Comparisons at soft edges
 * use limits rather than exact values, so small changes in anti-aliasing pass. The later tests go
 * past plain drawing, to panel sprites shared through the texture cache and to pasting one image
 * onto another.
 */
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"

#include <gtest/gtest.h>

namespace {

using eng::Color;

// The channels are ints, so a failed check prints a number; gtest would print a uint8_t as a
// character.
struct Px {
    int r, g, b, a;
};

// Reads four bytes, red, green, blue, alpha, without a range check of its own. The caller must
// pass a point inside the image.
Px At(const eng::Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(Shapes, RoundedRectHasClearCornersAFilledCentreAndItsBorderAtTheEdge) {
    const Color fill = Color::Hex(0x3366cc), border = Color::Hex(0xffcc00);
    const eng::Image img = eng::RoundedRect(120, 80, 24, fill, 4, border);
    ASSERT_EQ(img.width, 120);
    ASSERT_EQ(img.height, 80);
    EXPECT_EQ(At(img, 0, 0).a, 0);
    EXPECT_EQ(At(img, 119, 79).a, 0);
    const Px centre = At(img, 60, 40);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(centre.r, 0x33);
    EXPECT_EQ(centre.b, 0xcc);
    const Px edge = At(img, 60, 1);  // inside the 4 px band along the top
    EXPECT_EQ(edge.a, 255);
    EXPECT_EQ(edge.r, 0xff);
    EXPECT_EQ(edge.g, 0xcc);
    // The edge is anti-aliased: somewhere along the corner curve the coverage is partial.
    bool partial = false;
    // The corner radius is 24, so this square holds the whole top left curve.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const int a = At(img, x, y).a;
            partial = partial || (a > 0 && a < 255);
        }
    EXPECT_TRUE(partial);
}

TEST(Shapes, ADropShadowFallsBelowTheShapeAndFadesOut) {
    // The 200 by 200 size includes the room for the shadow, so the shape itself is smaller by the
    // margins.
    const eng::Image img = eng::RoundedRect(200, 200, 20, Color::White(), 0, {}, 20);
    const eng::ShapeMargins m = eng::ShadowMargins(20);
    EXPECT_GT(m.bottom, m.top);
    // Both samples lie four pixels outside the shape, one under it and one over it. The upper row
    // is held at 0 when the top margin is four pixels or less.
    const int below = At(img, 100, 200 - static_cast<int>(m.bottom) + 4).a;
    const int above = At(img, 100, static_cast<int>(m.top) - 4 > 0 ? static_cast<int>(m.top) - 4 : 0).a;
    EXPECT_GT(below, 0);
    EXPECT_GT(below, above);
    EXPECT_LT(below, 255);
    EXPECT_EQ(At(img, 100, 199).a, 0);
    const Px centre = At(img, 100, 100);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(centre.r, 255);
}

TEST(Shapes, DiscsRingsAndStarsCoverWhatTheyShould) {
    const eng::Image disc = eng::Circle(64, Color::Hex(0x00ff00));
    EXPECT_EQ(At(disc, 0, 0).a, 0);
    EXPECT_EQ(At(disc, 32, 32).a, 255);
    EXPECT_EQ(At(disc, 32, 32).g, 255);
    // So close to the rim the pixel may be partly covered, so a minimum is asked for instead of
    // 255.
    EXPECT_EQ(At(disc, 32, 1).a > 100, true);

    const eng::Image ring = eng::Ring(64, 8, Color::White());
    EXPECT_EQ(At(ring, 32, 32).a, 0);
    // The band is 8 pixels wide, so row 4 is about its middle and must be fully opaque.
    EXPECT_EQ(At(ring, 32, 4).a, 255);
    EXPECT_EQ(At(ring, 0, 0).a, 0);

    const eng::Image star = eng::Star(100, Color::Hex(0xffd700), 5, 0.45f);
    EXPECT_EQ(At(star, 50, 50).a, 255);
    EXPECT_EQ(At(star, 50, 3).a, 255);  // the top tip
    EXPECT_EQ(At(star, 0, 0).a, 0);
    EXPECT_EQ(At(star, 50, 97).a, 0);  // between the two lower tips
}

TEST(Shapes, GradientsAndGlowRunBetweenTheirColours) {
    const eng::Image v = eng::VerticalGradient(4, 11, Color::Black(), Color::White());
    EXPECT_EQ(At(v, 0, 0).r, 0);
    EXPECT_EQ(At(v, 3, 10).r, 255);
    // Row 5 of 0 to 10 is exactly half way, 127.5, and the tolerance accepts rounding either way.
    EXPECT_NEAR(At(v, 2, 5).r, 128, 1);
    const eng::Image h = eng::HorizontalGradient(11, 2, Color::Hex(0xff0000), Color::Hex(0x0000ff));
    EXPECT_EQ(At(h, 0, 1).r, 255);
    EXPECT_EQ(At(h, 10, 0).b, 255);
    const eng::Image glow = eng::RadialGlow(64, Color::Hex(0xffffff, 0.8f));
    // An alpha of 0.8 is 204 of 255; the lower limit allows for the sampled pixel lying slightly
    // off the true centre.
    EXPECT_GT(At(glow, 32, 32).a, 190);
    EXPECT_EQ(At(glow, 0, 0).a, 0);
    EXPECT_GT(At(glow, 32, 32).a, At(glow, 32, 16).a);
}

TEST(Shapes, PanelSpritesAreNineSlicedAndCachedByTheirLook) {
    eng::Textures textures(nullptr);
    const eng::Sprite a = eng::PanelSprite(textures, 24, Color::Hex(0x223344), 3, Color::White(), 12);
    const eng::Sprite b = eng::PanelSprite(textures, 24, Color::Hex(0x223344), 3, Color::White(), 12);
    // The fill differs by one step of blue, so a cache key that rounded colours would wrongly
    // share the texture.
    const eng::Sprite c = eng::PanelSprite(textures, 24, Color::Hex(0x223345), 3, Color::White(), 12);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_NE(a.texture, c.texture);
    EXPECT_TRUE(a.Sliced());
    // The borders run left, top, right, bottom, as the width and height checks below use them.
    EXPECT_GT(a.border[3], a.border[1]);  // the shadow falls below
    EXPECT_GT(a.texture->Width(), a.border[0] + a.border[2]);
    EXPECT_GT(a.texture->Height(), a.border[1] + a.border[3]);
    // The centre slice is the fill colour.
    const int cx = static_cast<int>(a.border[0]) + 1, cy = static_cast<int>(a.border[1]) + 1;
    const Px centre = At(a.texture->Pixels(), cx, cy);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(centre.r, 0x22);
    EXPECT_EQ(textures.Count(), 2u);
}

TEST(Shapes, CompositeBlendsAndClips) {
    eng::Image dst(4, 4);
    eng::Image src(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = src.At(x, y);
            p[0] = 255;
            p[3] = 255;
        }
    // Source pixel (0, 1) lands on (3, 0). Source row 0 would fall on y = -1 and source column 1
    // on x = 4, both outside.
    eng::Composite(dst, src, 3, -1);  // only one pixel lands
    EXPECT_EQ(At(dst, 3, 0).r, 255);
    EXPECT_EQ(At(dst, 3, 0).a, 255);
    EXPECT_EQ(At(dst, 2, 0).a, 0);
    EXPECT_EQ(At(dst, 3, 1).a, 0);
}

}  // namespace
