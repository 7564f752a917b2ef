// Baked level art: how layers group into runs, what the rasterizer covers, that a bake spread
// over many steps gives the same pixels, and that a loaded level draws its art as a few tiles.

#include "LevelRuntimeTestUtil.h"
#include "TestEngine.h"

#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldSystem.h"
#include "game/play/ArtRaster.h"
#include "game/play/Env_ObjectToFind.h"
#include "game/play/LevelArt.h"

#include <cmath>
#include <numbers>

namespace level_runtime {
namespace {

using trove::ArtItemAsset;
using trove::ArtKind;
using trove::LevelColor;
namespace art = trove::art;

constexpr float kPi = std::numbers::pi_v<float>;

ArtItemAsset Item(ArtKind kind, glm::vec2 centre, glm::vec2 size, float rotation = 0.f) {
    ArtItemAsset a;
    a.kind = kind;
    a.center = centre;
    a.size = size;
    a.rotation = rotation;
    a.fill = {200, 40, 40, 255};
    return a;
}

// Texels' worth of alpha in a tile.
double Coverage(const art::Tile& t) {
    double sum = 0.0;
    for (art::Pixel p : t.px) sum += static_cast<double>(p >> 24) / 255.0;
    return sum;
}

TEST(LevelRuntimeArt, LayersWithNothingDynamicBetweenThemBakeAsOneRun) {
    trove::LevelAsset level;
    auto layer = [&](const char* name, int order, bool empty = false) {
        trove::ArtLayerAsset l;
        l.name = name;
        l.sortingOrder = order;
        if (!empty) l.items.push_back(Item(ArtKind::Rect, {0, 0}, {1, 1}));
        level.layers.push_back(l);
    };
    // Listed out of order on purpose: runs follow the sorting order.
    layer("Far", -80);
    layer("Sky", -100);
    layer("Nothing", -90, true);
    layer("Decor", -20);
    layer("AtObjects", 30);
    layer("Foreground", 40);
    layer("Ambience", 50, true);
    layer("Top", 60);
    level.AreaHolder.Plane = "Ambience";
    level.areas.push_back({"Area", {{"Parent", {trove::HiddenObjectAsset{}}}}});  // one object at order 30

    const std::vector<trove::ArtRun> runs = trove::PlanArtRuns(level);
    struct Expect {
        const char* name;
        int order;
        bool plane;
    };
    const Expect expect[] = {{"Sky+Far+Decor", -20, false},
                             {"AtObjects", 30, false},
                             {"Foreground", 40, false},
                             {"Ambience", 50, true},
                             {"Top", 60, false}};
    ASSERT_EQ(runs.size(), std::size(expect));
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].name, expect[i].name);
        EXPECT_EQ(runs[i].sortingOrder, expect[i].order);
        EXPECT_EQ(runs[i].isPlane, expect[i].plane);
    }
}

TEST(LevelRuntimeArt, ShapesCoverTheirAreaAndNoMore) {
    // 16 texels a unit over a 16 x 16 unit world; shapes in the middle.
    const art::ArtSpace space{0.f, 16.f, 16.f};
    const float tpu = space.texelsPerUnit;
    ArtItemAsset rounded = Item(ArtKind::Rect, {8, 8}, {6, 4});
    rounded.radius = 1.f;
    ArtItemAsset bordered = Item(ArtKind::Ellipse, {8, 8}, {8, 5});
    bordered.border = 0.5f;
    bordered.borderColor = {0, 0, 0, 255};
    ArtItemAsset triangle;
    triangle.kind = ArtKind::Polygon;
    triangle.points = {{2, 2}, {14, 2}, {8, 12}};
    triangle.fill = {0, 90, 200, 255};
    ArtItemAsset stroke;
    stroke.kind = ArtKind::Path;
    stroke.points = {{3, 3}, {13, 3}, {13, 11}};
    stroke.width = 0.5f;
    stroke.fill = {255, 255, 255, 255};
    ArtItemAsset gradient = Item(ArtKind::Gradient, {8, 8}, {10, 6});
    gradient.fill2 = LevelColor{0, 0, 255, 255};

    struct Case {
        const char* name;
        ArtItemAsset item;
        double units;  // area in square world units
    };
    const Case cases[] = {
        {"rect", Item(ArtKind::Rect, {8, 8}, {6, 4}), 24.0},
        {"turned rect", Item(ArtKind::Rect, {8, 8}, {6, 4}, 30.f), 24.0},
        {"rounded rect", rounded, 24.0 - (4.0 - kPi) * 1.0},
        {"ellipse", Item(ArtKind::Ellipse, {8, 8}, {8, 5}), kPi * 4.0 * 2.5},
        {"turned ellipse", Item(ArtKind::Ellipse, {8, 8}, {8, 5}, 70.f), kPi * 4.0 * 2.5},
        {"bordered ellipse", bordered, kPi * 4.0 * 2.5},
        {"polygon", triangle, 60.0},
        // Two segments, round ends: the length times the width plus one disc.
        {"path", stroke, 18.0 * 0.5 + kPi * 0.25 * 0.25},
        {"gradient", gradient, 60.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        art::Tile tile(0, 0, 256, 256);
        art::DrawItem(tile, space, c.item);
        EXPECT_NEAR(Coverage(tile) / (tpu * tpu), c.units, c.units * 0.01 + 0.05);
        // Nothing outside the item's bounds is touched.
        const art::PixelRect bounds = art::ItemBounds(space, c.item);
        for (int y = 0; y < tile.height; ++y)
            for (int x = 0; x < tile.width; ++x)
                if (x < bounds.x0 || x >= bounds.x1 || y < bounds.y0 || y >= bounds.y1) {
                    ASSERT_EQ(*tile.At(x, y), 0u) << x << "," << y;
                }
    }
}

TEST(LevelRuntimeArt, ABorderTakesItsShareOfTheShapeInItsOwnColour) {
    const art::ArtSpace space{0.f, 16.f, 16.f};
    ArtItemAsset box = Item(ArtKind::Rect, {8, 8}, {8, 6});
    box.fill = {255, 0, 0, 255};
    box.border = 1.f;
    box.borderColor = {0, 0, 255, 255};
    art::Tile tile(0, 0, 256, 256);
    art::DrawItem(tile, space, box);
    double blue = 0.0;
    for (art::Pixel p : tile.px) blue += static_cast<double>((p >> 16) & 0xff) / 255.0;
    // The frame is 8 x 6 minus the 6 x 4 inside.
    EXPECT_NEAR(blue / 256.0, 24.0, 0.5);
}

// A soft ellipse (a pool of light or shade) is full in its middle and fades to nothing at its
// rim with no step a player could see as a ring, along any direction, turned or not.
TEST(LevelRuntimeArt, ASoftEllipseFadesSmoothlyFromItsMiddleToItsRim) {
    const art::ArtSpace space{0.f, 16.f, 16.f};
    for (const float turn : {0.f, 35.f}) {
        SCOPED_TRACE(turn);
        ArtItemAsset pool = Item(ArtKind::Ellipse, {8, 8}, {12, 8}, turn);
        pool.fill = {255, 240, 160, 200};
        pool.soft = 0.8f;
        art::Tile tile(0, 0, 256, 256);
        art::DrawItem(tile, space, pool);
        const float rad = turn * kPi / 180.f;
        for (const float along : {0.f, 0.6f, 1.3f}) {
            // From the centre out to past the rim, in texels, along the ellipse's own axes.
            const glm::vec2 dir{std::cos(along), std::sin(along)};
            const glm::vec2 half{6.f * 16.f, 4.f * 16.f};
            int last = -1, steps = 0;
            for (float t = 0.f; t <= 1.1f; t += 0.005f) {
                const glm::vec2 l{dir.x * half.x * t, dir.y * half.y * t};
                const glm::vec2 px{128.f + std::cos(rad) * l.x - std::sin(rad) * l.y,
                                   128.f - (std::sin(rad) * l.x + std::cos(rad) * l.y)};
                const int a =
                    static_cast<int>(*tile.At(static_cast<int>(px.x), static_cast<int>(px.y)) >> 24);
                if (t < 0.15f) {
                    EXPECT_EQ(a, 200) << t;
                }
                if (t > 1.01f) {
                    EXPECT_EQ(a, 0) << t;
                }
                if (last >= 0) {
                    EXPECT_LE(a, last + 2) << "rises again at " << t;
                    EXPECT_LE(last - a, 8) << "a step at " << t;
                    steps += a != last;
                }
                last = a;
            }
            // A falloff, not a hard edge.
            EXPECT_GT(steps, 40);
        }
    }
}

TEST(LevelRuntimeArt, GlyphsAreDrawnToScaleTurnedAndFlipped) {
    // A 40 x 40 glyph: red on the left half, blue on the right.
    eng::Image src(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            uint8_t* p = src.At(x, y);
            p[0] = x < 20 ? 255 : 0;
            p[2] = x < 20 ? 0 : 255;
            p[3] = 255;
        }
    const art::GlyphMips mips = art::MakeGlyphMips(src);
    const art::ArtSpace space{0.f, 16.f, 16.f};
    ArtItemAsset glyph;
    glyph.kind = ArtKind::Glyph;
    glyph.center = {8, 8};
    glyph.scale = 4.f;  // 64 texels tall
    struct Case {
        float rotation;
        bool flip;
    };
    for (const Case c : {Case{0.f, false}, Case{0.f, true}, Case{45.f, false}, Case{-20.f, true}}) {
        SCOPED_TRACE(std::to_string(c.rotation) + (c.flip ? " flipped" : ""));
        glyph.rotation = c.rotation;
        glyph.flipX = c.flip;
        art::Tile tile(0, 0, 256, 256);
        art::DrawItem(tile, space, glyph, &mips);
        EXPECT_NEAR(Coverage(tile), 64.0 * 64.0, 64.0 * 64.0 * 0.02);
        // Left of the centre, along the glyph's own x axis.
        const float rad = c.rotation * kPi / 180.f;
        const glm::vec2 left =
            space.ToPixels(glm::vec2{8.f, 8.f} - glm::vec2{std::cos(rad), std::sin(rad)} * 1.f);
        const art::Pixel p = *tile.At(static_cast<int>(left.x), static_cast<int>(left.y));
        const bool red = (p & 0xff) > 200;
        EXPECT_EQ(red, !c.flip);
    }
}

TEST(LevelRuntimeArt, ABakeSpreadOverStepsGivesTheSamePixels) {
    testing_support::TestEngine t;
    std::vector<ArtItemAsset> items;
    for (int i = 0; i < 40; ++i) {
        ArtItemAsset a = Item(i % 2 ? ArtKind::Ellipse : ArtKind::Rect,
                              {static_cast<float>(i % 10) * 3.f, static_cast<float>(i / 10) * 3.f},
                              {2.5f, 1.5f}, static_cast<float>(i * 17));
        a.fill = {static_cast<uint8_t>(i * 6), 120, 200, static_cast<uint8_t>(i % 3 ? 255 : 140)};
        items.push_back(a);
    }
    auto layers = [&] {
        std::vector<trove::ArtBake::Layer> ls(2);
        for (size_t i = 0; i < items.size(); ++i) ls[i % 2].items.push_back(&items[i]);
        ls[0].base = LevelColor{10, 20, 30, 255};
        return ls;
    };
    trove::ArtBake whole(layers(), {-2.f, -2.f}, {30.f, 12.f}, 20.f, "test-whole:", 128);
    trove::ArtBake pieces(layers(), {-2.f, -2.f}, {30.f, 12.f}, 20.f, "test-pieces:", 128);
    trove::GlyphLibrary glyphs;
    whole.Step(t->GetTextures(), glyphs, int64_t{1} << 40);
    ASSERT_TRUE(whole.Done());
    int steps = 0;
    while (!pieces.Done()) {
        pieces.Step(t->GetTextures(), glyphs, 1);
        ++steps;
    }
    EXPECT_GT(steps, 40);
    ASSERT_EQ(whole.Tiles().size(), pieces.Tiles().size());
    for (size_t i = 0; i < whole.Tiles().size(); ++i) {
        const trove::BakedTile &a = whole.Tiles()[i], &b = pieces.Tiles()[i];
        EXPECT_EQ(a.worldCentre, b.worldCentre);
        EXPECT_EQ(a.sprite.texture->Pixels().pixels, b.sprite.texture->Pixels().pixels) << "tile " << i;
    }
    // The backdrop layer fills its whole grid; the clear one only makes the tiles it needs, cut
    // to what its items touch.
    size_t backdrop = 0;
    for (const trove::BakedTile& tile : whole.Tiles()) backdrop += tile.run == 0;
    EXPECT_EQ(backdrop, 5u * 3u);
    for (const trove::BakedTile& tile : whole.Tiles())
        if (tile.run == 1) {
            EXPECT_LE(tile.worldSize.x, 128.f / 20.f);
        }
}

class LevelRuntimeArtLevelTest : public LevelRuntimeTest {};

TEST_F(LevelRuntimeArtLevelTest, ALoadedLevelDrawsItsArtAsAFewUprightTiles) {
    store.SetInt("TutorialPlayed", 1);
    LevelWorld w(store);
    w.Frames(1);
    w.regular->SetlevelByCountSimple(4);  // CityPark, the widest level
    ASSERT_TRUE(w.WaitForLevel());
    eng::GameObject* root = w.LevelRoot();
    ASSERT_NE(root, nullptr);

    std::vector<eng::SpriteRenderer*> sprites;
    root->GetComponentsInChildren(sprites, true);
    eng::GameObject* art = root->Find("Scene Art");
    ASSERT_NE(art, nullptr);
    size_t tiles = 0, objects = 0;
    for (eng::SpriteRenderer* s : sprites) {
        if (s->GetGameObject().IsChildOf(*art)) {
            ++tiles;
            EXPECT_EQ(s->GetTransform().Rotation(), 0.f);
            EXPECT_LE(s->sprite.texture->Width(), trove::kArtTileTexels + 2);
            EXPECT_LE(s->sprite.texture->Height(), trove::kArtTileTexels + 2);
        } else if (s->GetGameObject().GetComponent<trove::Env_ObjectToFind>()) {
            ++objects;
        }
    }
    const size_t areas = w.Holder()->AreaCount();
    // Everything else: one cover per area, the magnifier's circle, the tutorial overlay and its ring,
    // and the park's treasure box and two apples.
    EXPECT_EQ(sprites.size(), tiles + objects + areas + 3 + 3);
    EXPECT_EQ(objects, 90u);
    // Hundreds of art items, a few dozen tiles at most.
    EXPECT_LE(tiles, 40u);
    EXPECT_GE(tiles, 18u);
}

}  // namespace
}  // namespace level_runtime
