/*
 * Runs MapPiecesAssign inside a loaded scene and checks that it pairs sprites with renderers by
 * index. The load callback fills both lists and a single frame follows, so the pairing is observed
 * as the component's own work in the running scene.
 */
#include "TestEngine.h"

#include "engine/GameObject.h"
#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/world/SpriteRenderer.h"
#include "game/modes/MapPiecesAssign.h"

#include <gtest/gtest.h>

namespace trove {
namespace {

// Each call needs its own key, because the texture is looked up by key and the test tells sprites
// apart by texture alone.
eng::Sprite Solid(eng::Engine& engine, const std::string& key, eng::Color color) {
    eng::Textures& textures = engine.GetTextures();
    return textures.SpriteOf(textures.GetOrCreate(key, [color] { return eng::Circle(8, color); }));
}

TEST(MapPiecesAssign, GivesEachRendererTheSpriteAtItsPlaceAndSkipsMissingOnes) {
    testing_support::TestEngine t;
    eng::SpriteRenderer* first = nullptr;
    eng::SpriteRenderer* second = nullptr;
    MapPiecesAssign* assign = nullptr;
    t.Load("Map", [&](eng::Scene& scene) {
        first = &scene.CreateObject("A").AddComponent<eng::SpriteRenderer>();
        second = &scene.CreateObject("B").AddComponent<eng::SpriteRenderer>();
        assign = &scene.CreateObject("Pieces").AddComponent<MapPiecesAssign>();
        // Three sprites, two renderers: the third has nowhere to go.
        assign->allSprites = {Solid(*t, "red", eng::Color{1, 0, 0, 1}),
                              Solid(*t, "green", eng::Color{0, 1, 0, 1}),
                              Solid(*t, "blue", eng::Color{0, 0, 1, 1})};
        assign->allSpritesRenders = {first, second};
    });
    t.Frames(1);
    EXPECT_EQ(first->sprite.texture, assign->allSprites[0].texture);
    EXPECT_EQ(second->sprite.texture, assign->allSprites[1].texture);
    // Without this, three sprites sharing one texture would satisfy both checks above even if the
    // order were swapped.
    EXPECT_NE(first->sprite.texture, second->sprite.texture);
}

}  // namespace
}  // namespace trove
