/*
 * Renders worlds into a RenderList and reads the list back, so nothing has to reach a screen.
 * Render puts the visible sprites into `items` in paint order, those just outside the view into
 * `ahead`, and the camera's background into `clear`. MakeSprite gives each sprite a texture of its
 * own, which lets DrawnNames and AheadNames turn quads back into object names by comparing texture
 * pointers. Expected pixels follow from the 1080x1920 screen: at size 5 one unit is 192 px and the
 * view's centre is (540, 960).
 */
#include "WorldTestUtil.h"

#include "engine/gfx/RenderList.h"
#include "engine/world/SpriteRenderer.h"

#include <gtest/gtest.h>

using namespace eng;
using world_test::MakeTexture;
using world_test::World;

namespace {

// 100x100 texels at 100 per unit: one world unit, 192 px at size 5.
SpriteRenderer& MakeSprite(Scene& scene, const char* name, glm::vec2 at, int order = 0) {
    // The texture is made anew on each call; sharing one would make the name lookups below match
    // several sprites for one quad.
    GameObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(at);
    return o.AddComponent<SpriteRenderer>(eng::Sprite{MakeTexture(100, 100)}, order);
}

// Returns names in paint order, back to front. Each pointer in `sprites` is dereferenced, so
// destroyed ones must be taken out first, and a drawn sprite that isn't in the vector is left out
// of the result.
std::vector<std::string> DrawnNames(World& w, const std::vector<SpriteRenderer*>& sprites) {
    RenderList list;
    w.W().Render(list);
    std::vector<std::string> out;
    for (const auto& item : list.items)
        for (SpriteRenderer* s : sprites)
            if (item.quad.texture == s->sprite.texture.get()) out.push_back(s->GetGameObject().Name());
    return out;
}

}  // namespace

TEST(WorldRender, QuadPlacementSizeAndTurn) {
    World w;
    w.camera->backgroundColor = Color::Hex(0x203040);
    SpriteRenderer& s = MakeSprite(*w.scene, "S", {1.f, 0.f});
    s.color = Color{1, 0, 0, 0.5f};
    s.GetTransform().SetRotation(30.f);
    RenderList list;
    w.W().Render(list);
    EXPECT_EQ(list.clear, Color::Hex(0x203040));
    ASSERT_EQ(list.items.size(), 1u);
    const DrawQuad& q = list.items[0].quad;
    EXPECT_EQ(q.texture, s.sprite.texture.get());
    // One unit right of the centre is 540 + 192, and half the width takes it back to the left edge
    // at 636. The rectangle is that of the unturned quad; the turn is carried by `angle` alone.
    EXPECT_NEAR(q.dst.x, 540.f + 192.f - 96.f, 1e-2f);
    EXPECT_NEAR(q.dst.y, 960.f - 96.f, 1e-2f);
    EXPECT_NEAR(q.dst.w, 192.f, 1e-2f);
    EXPECT_NEAR(q.dst.h, 192.f, 1e-2f);
    EXPECT_NEAR(q.angle, -30.f, 1e-3f);  // counter-clockwise in the world is clockwise on screen
    EXPECT_EQ(q.tint, s.color);
    EXPECT_FALSE(q.flipX);
}

TEST(WorldRender, PivotScaleAndMirror) {
    World w;
    SpriteRenderer& s = MakeSprite(*w.scene, "S", {0.f, 0.f});
    s.sprite.pivot = {0.f, 1.f};  // bottom-left (pivot is y down)
    s.GetTransform().SetLocalScale({2.f, 0.5f});
    RenderList list;
    w.W().Render(list);
    ASSERT_EQ(list.items.size(), 1u);
    // With the pivot at the bottom-left corner the sprite grows right and up from the origin: 2 *
    // 192 = 384 wide, 0.5 * 192 = 96 tall, with its top at 960 - 96 = 864.
    EXPECT_NEAR(list.items[0].quad.dst.x, 540.f, 1e-2f);
    EXPECT_NEAR(list.items[0].quad.dst.y, 960.f - 96.f, 1e-2f);
    EXPECT_NEAR(list.items[0].quad.dst.w, 384.f, 1e-2f);
    EXPECT_NEAR(list.items[0].quad.dst.h, 96.f, 1e-2f);

    // A negative x scale mirrors about the pivot: the quad now extends to the left.
    s.GetTransform().SetLocalScale({-2.f, 0.5f});
    // Starting from an empty list keeps the count below to this one render.
    list = {};
    w.W().Render(list);
    ASSERT_EQ(list.items.size(), 1u);
    const DrawQuad& q = list.items[0].quad;
    EXPECT_TRUE(q.flipX);
    EXPECT_NEAR(q.dst.x, 540.f - 384.f, 1e-2f);
    // The remainder treats 0 and a full turn as equal, so the check doesn't depend on which of
    // them the mirrored quad carries.
    EXPECT_NEAR(std::remainder(q.angle, 360.f), 0.f, 1e-3f);
    // World bounds keep a positive width under a negative scale: from -2 to 0. Here y points up,
    // so b.y is the bottom edge, at the pivot.
    const RectF b = s.WorldBounds();
    EXPECT_NEAR(b.x, -2.f, 1e-4f);
    EXPECT_NEAR(b.w, 2.f, 1e-4f);
    EXPECT_NEAR(b.y, 0.f, 1e-4f);
}

TEST(WorldRender, SortedBySortingOrderThenCreationAndResortedOnChange) {
    World w;
    std::vector<SpriteRenderer*> all = {
        &MakeSprite(*w.scene, "A", {0, 0}, 2), &MakeSprite(*w.scene, "B", {0, 0}, 0),
        &MakeSprite(*w.scene, "C", {0, 0}, 2), &MakeSprite(*w.scene, "D", {0, 0}, 1)};
    // Orders are A 2, B 0, C 2, D 1; A and C tie, and the older A is painted first.
    EXPECT_EQ(DrawnNames(w, all), (std::vector<std::string>{"B", "D", "A", "C"}));
    all[1]->sortingOrder = 5;  // a direct write
    EXPECT_EQ(DrawnNames(w, all), (std::vector<std::string>{"D", "A", "C", "B"}));
    all[0]->SetSortingOrder(-1);
    EXPECT_EQ(DrawnNames(w, all), (std::vector<std::string>{"A", "D", "C", "B"}));
    all[2]->GetGameObject().SetActive(false);
    all[3]->SetEnabled(false);
    EXPECT_EQ(DrawnNames(w, all), (std::vector<std::string>{"A", "B"}));
    all[2]->GetGameObject().SetActive(true);
    // C returns to the place its order 2 gives it, between A at -1 and B at 5. D is still
    // disabled.
    EXPECT_EQ(DrawnNames(w, all), (std::vector<std::string>{"A", "C", "B"}));
    w.scene->Destroy(all[0]->GetGameObject());
    w.Frames();
    // The frame has freed A, and DrawnNames would read through the pointer.
    all.erase(all.begin());
    EXPECT_EQ(DrawnNames(w, all), (std::vector<std::string>{"C", "B"}));
}

TEST(WorldRender, OffScreenSpritesAreCulled) {
    World w;
    MakeSprite(*w.scene, "Centre", {0.f, 0.f});
    MakeSprite(*w.scene, "FarRight", {40.f, 0.f});
    MakeSprite(*w.scene, "JustInside", {2.8125f + 0.45f, 0.f});  // its left edge is still in view
    // Its top edge is at -5.1, just under the view's bottom at -5.
    MakeSprite(*w.scene, "JustOutside", {0.f, -5.6f});
    SpriteRenderer& turned = MakeSprite(*w.scene, "TurnedCorner", {2.8125f + 0.6f, 0.f});
    // Unturned, its left edge would be at 2.9125, outside the view's 2.8125. The turned corner
    // reaches 3.4125 - 0.707 = 2.705, so culling has to use the turned bounds.
    turned.GetTransform().SetRotation(45.f);  // the corner reaches 0.707 back into view
    RenderList list;
    w.W().Render(list);
    EXPECT_EQ(list.items.size(), 3u);
    EXPECT_EQ(w.W().LastDrawCount(), 3u);

    w.camera->GetTransform().SetPosition({40.f, 0.f});
    list = {};
    w.W().Render(list);
    EXPECT_EQ(list.items.size(), 1u);
}

TEST(WorldRender, SpritesOfEveryLoadedSceneDraw) {
    World w;
    MakeSprite(*w.scene, "Here", {0, 0});
    w.engine->Scenes().Register("Extra", [](Scene& s, LoadSteps&) {
        GameObject& o = s.CreateObject("There");
        o.AddComponent<SpriteRenderer>(eng::Sprite{MakeTexture(100, 100)});
    });
    // Additive loading leaves the first scene and its camera in place, and that one camera shows
    // the sprites of both.
    w.engine->Scenes().LoadNow("Extra", LoadMode::Additive);
    RenderList list;
    w.W().Render(list);
    EXPECT_EQ(list.items.size(), 2u);
    // Without a camera nothing is drawn.
    w.camera->SetEnabled(false);
    list = {};
    w.W().Render(list);
    EXPECT_TRUE(list.items.empty());
}

namespace {

// Same lookup as DrawnNames, but over `ahead` and in the order of handing on. The list belongs to
// the caller and stays filled, so a test can look at its quads afterwards.
std::vector<std::string> AheadNames(World& w, const std::vector<SpriteRenderer*>& sprites, RenderList& list) {
    list = {};
    w.W().Render(list);
    std::vector<std::string> out;
    for (const DrawQuad& q : list.ahead)
        for (SpriteRenderer* s : sprites)
            if (q.texture == s->sprite.texture.get()) out.push_back(s->GetGameObject().Name());
    return out;
}

}  // namespace

TEST(WorldRender, SpritesJustOutsideTheViewAreHandedOnNearestFirstAtTheCurrentZoom) {
    // At size 5 the view is 5.625 x 10 units: a quarter of it either side is 1.406 across, 2.5 up.
    World w;
    const float right = 2.8125f + 0.5f;  // a unit sprite's centre where it touches the right edge
    std::vector<SpriteRenderer*> all{
        &MakeSprite(*w.scene, "Centre", {0.f, 0.f}),
        &MakeSprite(*w.scene, "FarRight", {right + 1.2f, 0.f}),
        &MakeSprite(*w.scene, "NearRight", {right + 0.3f, 0.f}),
        &MakeSprite(*w.scene, "Below", {0.f, -5.5f - 0.6f}),
        &MakeSprite(*w.scene, "BeyondRight", {right + 1.6f, 0.f}),
        &MakeSprite(*w.scene, "BeyondAbove", {0.f, 5.5f + 2.7f}),
        &MakeSprite(*w.scene, "InViewWhenFar", {1.40625f + 0.5f + 0.2f, 0.f}),
    };
    RenderList list;
    // The gaps to the view's edge are 0.3, 0.6 and 1.2, which sets the order. BeyondRight at 1.6
    // and BeyondAbove at 2.7 exceed the margins of 1.406 and 2.5.
    EXPECT_EQ(AheadNames(w, all, list), (std::vector<std::string>{"NearRight", "Below", "FarRight"}));
    EXPECT_EQ(list.items.size(), 2u) << "only what shows is drawn";
    EXPECT_EQ(list.ahead[0].dst.w, 192.f) << "at the size it would be drawn";

    // Closer in, the view and its margin shrink: what showed is now just outside, at the new size.
    w.camera->orthographicSize = 2.5f;
    // Half the view is now 1.406 wide, and the sprite's left edge at 1.606 lies 0.2 outside it.
    // NearRight is 1.7 away, beyond the new margin of 0.703.
    EXPECT_EQ(AheadNames(w, all, list), (std::vector<std::string>{"InViewWhenFar"}));
    EXPECT_EQ(list.ahead[0].dst.w, 384.f);

    w.W().SetAheadMargin(0.f);
    EXPECT_TRUE(AheadNames(w, all, list).empty());
}

TEST(WorldRender, WhatAPanLeavesBehindIsHandedOnLast) {
    World w;
    const float edge = 2.8125f + 0.5f;
    std::vector<SpriteRenderer*> all{
        &MakeSprite(*w.scene, "NearLeft", {-edge - 0.2f, 0.f}),
        &MakeSprite(*w.scene, "FartherRight", {edge + 0.9f, 0.f}),
    };
    RenderList list;
    // No pan has happened yet, so distance alone decides: 0.2 before 0.9.
    EXPECT_EQ(AheadNames(w, all, list), (std::vector<std::string>{"NearLeft", "FartherRight"}));
    // The view moves right: what lies right of it comes in first, however far.
    w.camera->GetTransform().SetPosition({0.05f, 0.f});
    // The shift is tiny, and NearLeft is still much closer at 0.25 against 0.85, so the new order
    // can come just from the direction of the move since the previous render.
    EXPECT_EQ(AheadNames(w, all, list), (std::vector<std::string>{"FartherRight", "NearLeft"}));
    w.camera->GetTransform().SetPosition({-0.05f, 0.f});
    EXPECT_EQ(AheadNames(w, all, list), (std::vector<std::string>{"NearLeft", "FartherRight"}));
}
