/*
 * Asks the world which collider lies under a point and compares the answer with geometry worked
 * out by hand. OverlapPoint and OverlapPointAll take world positions, while Raycast and RaycastAll
 * take screen pixels, so those probes go through the camera's WorldToScreen first. Each test
 * builds its own World, places colliders, picks, changes something and picks again. Some changes
 * are followed by Frames() and others by an immediate pick, because a pick must give the current
 * answer in both situations. Creation order matters throughout, since it decides between colliders
 * of equal sorting order.
 */
#include "WorldTestUtil.h"

#include "engine/world/BoxCollider2D.h"
#include "engine/world/CircleCollider2D.h"
#include "engine/world/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace eng;
using world_test::World;

namespace {

// The object starts unturned, unscaled and without a SpriteRenderer, so it picks as sorting order
// 0 until a test adds one. The scene owns it; the returned reference is good until the object is
// destroyed and a frame has run.
GameObject& Box(Scene& scene, const char* name, glm::vec2 at, glm::vec2 size = {1.f, 1.f}) {
    GameObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(at);
    o.AddComponent<BoxCollider2D>(size);
    return o;
}

}  // namespace

TEST(WorldPick, TopmostBySortingOrderThenMostRecent) {
    World w;
    GameObject& low = Box(*w.scene, "Low", {0, 0});
    low.AddComponent<SpriteRenderer>().sortingOrder = 5;
    GameObject& high = Box(*w.scene, "High", {0, 0});
    high.AddComponent<SpriteRenderer>().sortingOrder = 9;
    GameObject& plain = Box(*w.scene, "NoSprite", {0, 0});  // counts as order 0
    const glm::vec2 centre = w.camera->WorldToScreen({0.f, 0.f});

    EXPECT_EQ(w.W().Raycast(centre), &high);
    // Sorting order is compared before age: 9, then 5, then 0 for the object without a sprite,
    // although that one was created last.
    EXPECT_EQ(w.W().RaycastAll(centre), (std::vector<GameObject*>{&high, &low, &plain}));

    // One unit wide and centred at x = 0.2, it spans -0.3 to 0.7 and so still covers the picked
    // centre.
    GameObject& twin = Box(*w.scene, "Twin", {0.2f, 0});
    twin.AddComponent<SpriteRenderer>().sortingOrder = 9;
    EXPECT_EQ(w.W().Raycast(centre), &twin);  // same order: the newer one is on top

    high.GetComponent<SpriteRenderer>()->sortingOrder = 10;  // read at pick time
    EXPECT_EQ(w.W().Raycast(centre), &high);
    EXPECT_EQ(w.W().Raycast(w.camera->WorldToScreen({3.f, 3.f})), nullptr);
}

TEST(WorldPick, ShapesRespectRotationAndScale) {
    struct Case {
        const char* what;
        bool circle;
        glm::vec2 size;  // box size, or (radius, _)
        // Given in the object's own space, so the object's scale and rotation apply to it: offset
        // (2, 0) turned by 90 becomes (0, 2), which puts the box at (2, 3).
        glm::vec2 offset;
        float rotation;
        glm::vec2 scale;
        glm::vec2 probe;  // world, object at (2, 1)
        bool hit;
    };
    // Probes sit close to the edges. For the unit box turned 45, the probe (2.45, 1.45) is (0.45,
    // 0.45) from the centre, which turned back is (0.64, 0), past the half size 0.5; (2.65, 1)
    // turns back to (0.46, -0.46) and hits. The unit circle takes (0.7, 0.7) at distance 0.99 and
    // refuses (0.75, 0.75) at 1.06. Scaled by (0.5, 2), its radius is 2, so 1.9 hits and 2.1
    // misses.
    const Case cases[] = {
        {"box centre", false, {2, 1}, {0, 0}, 0, {1, 1}, {2, 1}, true},
        {"box inside the long side", false, {2, 1}, {0, 0}, 0, {1, 1}, {2.9f, 1}, true},
        {"box past the short side", false, {2, 1}, {0, 0}, 0, {1, 1}, {2, 1.6f}, false},
        {"box turned 90: long side up", false, {2, 1}, {0, 0}, 90, {1, 1}, {2, 1.9f}, true},
        {"box turned 90: short side across", false, {2, 1}, {0, 0}, 90, {1, 1}, {2.7f, 1}, false},
        {"box turned 45: corner of the axis box", false, {1, 1}, {0, 0}, 45, {1, 1}, {2.45f, 1.45f}, false},
        {"box turned 45: along the diagonal", false, {1, 1}, {0, 0}, 45, {1, 1}, {2.65f, 1}, true},
        {"box scaled 3 on x", false, {1, 1}, {0, 0}, 0, {3, 1}, {3.4f, 1}, true},
        {"box scaled 3 on x, y unchanged", false, {1, 1}, {0, 0}, 0, {3, 1}, {2, 1.6f}, false},
        {"box negative scale mirrors the offset", false, {1, 1}, {1, 0}, 0, {-1, 1}, {1, 1}, true},
        {"box offset turned with the object", false, {1, 1}, {2, 0}, 90, {1, 1}, {2, 3}, true},
        {"box offset not at its unturned place", false, {1, 1}, {2, 0}, 90, {1, 1}, {4, 1}, false},
        {"circle inside", true, {1, 0}, {0, 0}, 0, {1, 1}, {2.7f, 1.7f}, true},
        {"circle outside on the diagonal", true, {1, 0}, {0, 0}, 0, {1, 1}, {2.75f, 1.75f}, false},
        {"circle scaled by the larger axis", true, {1, 0}, {0, 0}, 0, {0.5f, 2}, {3.9f, 1}, true},
        {"circle scaled, beyond", true, {1, 0}, {0, 0}, 0, {0.5f, 2}, {4.1f, 1}, false},
        {"circle offset turned", true, {0.5f, 0}, {1, 0}, 180, {1, 1}, {1, 1}, true},
        {"circle offset turned, old side", true, {0.5f, 0}, {1, 0}, 180, {1, 1}, {3, 1}, false},
    };
    for (const Case& c : cases) {
        // A fresh world per case leaves the shape as its sole collider, so a miss can't be hidden
        // by something left from the case before.
        World w;
        GameObject& o = w.scene->CreateObject("Shape");
        o.GetTransform().SetPosition({2, 1});
        o.GetTransform().SetRotation(c.rotation);
        o.GetTransform().SetLocalScale(c.scale);
        if (c.circle)
            o.AddComponent<CircleCollider2D>(c.size.x, c.offset);
        else
            o.AddComponent<BoxCollider2D>(c.size, c.offset);
        EXPECT_EQ(w.W().OverlapPoint(c.probe) == &o, c.hit) << c.what;
        // The same answer is expected through the camera, even for probes outside the view: x =
        // 3.4 lies beyond the right edge at 2.8125.
        EXPECT_EQ(w.W().Raycast(w.camera->WorldToScreen(c.probe)) == &o, c.hit) << c.what << " (screen)";
    }
}

TEST(WorldPick, ParentTransformsApply) {
    World w;
    GameObject& parent = w.scene->CreateObject("Parent");
    parent.GetTransform().SetPosition({-3, 0});
    parent.GetTransform().SetRotation(90);
    parent.GetTransform().SetLocalScale(2.f);
    GameObject& child = w.scene->CreateObject("Child", &parent);
    // Scale applies first, then rotation, then position: (1, 0) doubles to (2, 0), turns to (0, 2)
    // and moves by (-3, 0).
    child.GetTransform().SetLocalPosition({1, 0});            // world (-3, 2)
    child.AddComponent<BoxCollider2D>(glm::vec2{1.f, 0.5f});  // in the world: 1 wide, 2 tall
    EXPECT_EQ(w.W().OverlapPoint({-3.f, 2.f}), &child);
    // The next three probes tell the turned box from an unturned one. It reaches 0.5 sideways and
    // 1 upwards, so 0.4 across and 0.9 up hit while 0.7 across misses; a box 2 wide and 1 tall
    // would give the opposite for the last two.
    EXPECT_EQ(w.W().OverlapPoint({-3.4f, 2.f}), &child);
    EXPECT_EQ(w.W().OverlapPoint({-3.f, 2.9f}), &child);
    EXPECT_EQ(w.W().OverlapPoint({-3.7f, 2.f}), nullptr);
}

TEST(WorldPick, InactiveDisabledAndDestroyedCollidersAreIgnored) {
    World w;
    GameObject& under = Box(*w.scene, "Under", {0, 0});
    GameObject& over = Box(*w.scene, "Over", {0, 0});
    over.AddComponent<SpriteRenderer>().sortingOrder = 1;
    EXPECT_EQ(w.W().OverlapPoint({0, 0}), &over);

    over.SetActive(false);
    EXPECT_EQ(w.W().OverlapPoint({0, 0}), &under);
    over.SetActive(true);
    // Switching off the component alone must have the same effect on picking as deactivating the
    // whole object.
    over.GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(w.W().OverlapPoint({0, 0}), &under);
    over.GetComponent<BoxCollider2D>()->SetEnabled(true);
    EXPECT_EQ(w.W().OverlapPoint({0, 0}), &over);

    GameObject& holder = w.scene->CreateObject("Holder");
    GameObject& inside = Box(*w.scene, "Inside", {5, 5});
    inside.SetParent(&holder);
    holder.SetActive(false);  // inactive through a parent
    EXPECT_EQ(w.W().OverlapPoint({5, 5}), nullptr);

    // The reference `over` must not be used once the frame below has run.
    w.scene->Destroy(over);  // gone at once for picking, freed at the end of the frame
    EXPECT_EQ(w.W().OverlapPoint({0, 0}), &under);
    w.Frames();
    EXPECT_EQ(w.W().OverlapPoint({0, 0}), &under);
    // Just Under is left: Over has been destroyed, and Inside doesn't count while its parent is
    // inactive.
    EXPECT_EQ(w.W().ColliderCount(), 1u);
}

TEST(WorldPick, MovedOrReshapedCollidersAreFoundWhereTheyAreNow) {
    World w;
    GameObject& o = Box(*w.scene, "Mover", {0, 0});
    EXPECT_EQ(w.W().OverlapPoint({0, 0}), &o);

    o.GetTransform().SetPosition({2, 3});
    w.Frames();
    EXPECT_EQ(w.W().OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(w.W().OverlapPoint({2, 3}), &o);

    // A parent's move carries the child's collider.
    GameObject& parent = w.scene->CreateObject("Parent");
    // The parent is still at the origin, so the child stays at (2, 3); moving the parent by (-1,
    // -1) then brings it to (1, 2).
    o.SetParent(&parent, true);
    parent.GetTransform().SetPosition({-1, -1});
    w.Frames();
    EXPECT_EQ(w.W().OverlapPoint({1, 2}), &o);

    // Setters are seen at once, and so is a direct field write.
    auto* box = o.GetComponent<BoxCollider2D>();
    // Around (1, 2) a size of 4 reaches x = 3, which takes in 2.8. Back at size 1 the box ends at
    // x = 1.5 and the same probe misses.
    box->SetSize({4, 4});
    EXPECT_EQ(w.W().OverlapPoint({2.8f, 2.f}), &o);
    box->size = {1, 1};
    w.Frames();
    EXPECT_EQ(w.W().OverlapPoint({2.8f, 2.f}), nullptr);

    // An explicit refresh before a pick within the frame does no harm.
    o.GetTransform().SetPosition({7, 7});
    w.W().InvalidateColliders();
    EXPECT_EQ(w.W().OverlapPoint({7, 7}), &o);
}

TEST(WorldPick, DynamicCollidersAreTestedWhereTheyAre) {
    World w;
    GameObject& o = Box(*w.scene, "Flying", {0, 0});
    o.GetComponent<BoxCollider2D>()->SetDynamic(true);
    // No frame runs between a move and its pick, so a dynamic collider has to be tested at its
    // transform's current position rather than at a stored one.
    for (float x : {0.f, 1.5f, 4.f}) {
        o.GetTransform().SetPosition({x, 0});
        EXPECT_EQ(w.W().OverlapPoint({x, 0}), &o);
    }
    EXPECT_EQ(w.W().OverlapPoint({0, 0}), nullptr);
}

TEST(WorldPick, IndexAgreesWithTheShapesAmongManyColliders) {
    World w;
    // A fixed seed repeats the same layout from run to run, so a failure can be reproduced. The
    // values are drawn inside braces, which are evaluated left to right, keeping x before y.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-60.f, 60.f), size(0.2f, 4.f), angle(0.f, 360.f);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 600; ++i) {
        GameObject& o = w.scene->CreateObject("O");
        o.GetTransform().SetPosition({pos(rng), pos(rng)});
        o.GetTransform().SetRotation(angle(rng));
        if (i % 3 == 0)
            o.AddComponent<CircleCollider2D>(size(rng) * 0.5f);
        else
            o.AddComponent<BoxCollider2D>(glm::vec2{size(rng), size(rng)});
        // A fifth of the objects get orders from 0 to 3, so the results mix sprites with colliders
        // that have none.
        if (i % 5 == 0) o.AddComponent<SpriteRenderer>().sortingOrder = i % 4;
        objects.push_back(&o);
    }
    // One large backdrop collider spanning everything.
    GameObject& backdrop = Box(*w.scene, "Backdrop", {0, 0}, {200, 200});
    // Compares the index with a plain walk over the shapes: Contains is asked of each object in
    // turn, and OverlapPointAll must return exactly those plus the backdrop. Equal counts rule out
    // extras, and the search rules out missing ones.
    auto agree = [&](const char* stage) {
        for (int i = 0; i < 1000; ++i) {
            const glm::vec2 p{pos(rng), pos(rng)};
            std::vector<GameObject*> expected;
            for (GameObject* o : objects)
                if (o->GetComponent<Collider2D>()->Contains(p)) expected.push_back(o);
            const auto all = w.W().OverlapPointAll(p);
            // A failed ASSERT returns from this lambda alone, so the test goes on to its next
            // stage.
            ASSERT_EQ(all.size(), expected.size() + 1) << stage << " at " << p.x << "," << p.y;
            for (GameObject* e : expected)
                EXPECT_NE(std::find(all.begin(), all.end(), e), all.end()) << stage;
            if (expected.empty()) {
                EXPECT_EQ(all.front(), &backdrop) << stage;
            }
        }
    };
    agree("built");
    // A few moved, then all of them: both must be found where they went.
    std::vector<glm::vec2> oldPlaces;
    for (size_t i = 0; i < 10; ++i) {
        oldPlaces.push_back(objects[i * 7]->GetTransform().Position());
        // Adding 200 puts x between 140 and 260, while the backdrop ends at 100. The probes in
        // `agree` can't reach these ten, so they are looked up separately below, at the new place
        // and at the old.
        objects[i * 7]->GetTransform().SetPosition({pos(rng) + 200.f, pos(rng)});  // off the backdrop
    }
    w.Frames();
    agree("a few moved");
    for (size_t i = 0; i < 10; ++i) {
        const auto there = w.W().OverlapPointAll(objects[i * 7]->GetTransform().Position());
        EXPECT_NE(std::find(there.begin(), there.end(), objects[i * 7]), there.end());
        const auto before = w.W().OverlapPointAll(oldPlaces[i]);
        EXPECT_EQ(std::find(before.begin(), before.end(), objects[i * 7]), before.end());
    }
    // Turning keeps the centres but changes the area a box covers, so bounds kept from before the
    // turn would give wrong answers near the corners.
    for (GameObject* o : objects) o->GetTransform().SetRotation(angle(rng));
    w.Frames();
    agree("all turned");
}

TEST(WorldPick, BadPositionsNeverHitOrCrash) {
    World w;
    Box(*w.scene, "Fine", {0, 0});
    GameObject& lost = Box(*w.scene, "Lost", {0, 0});
    lost.GetTransform().SetPosition({std::numeric_limits<float>::quiet_NaN(), 0.f});
    // Lost and Flat are both newer than Fine at the same order, so either would come out on top if
    // its NaN position or zero width counted as a hit.
    GameObject& flat = Box(*w.scene, "Flat", {0, 0});
    flat.GetTransform().SetLocalScale({0.f, 1.f});
    EXPECT_EQ(w.W().OverlapPoint({0, 0})->Name(), "Fine");
    EXPECT_EQ(w.W().OverlapPoint({std::numeric_limits<float>::infinity(), 0.f}), nullptr);
    EXPECT_EQ(w.W().OverlapPoint({std::numeric_limits<float>::quiet_NaN(), 0.f}), nullptr);
    // Finite, but far outside the range of an int, so the point can't simply be converted to a
    // grid cell number.
    EXPECT_EQ(w.W().OverlapPoint({1e30f, -1e30f}), nullptr);
}

TEST(WorldPick, MovesAreSeenByTheNextPickWithinTheFrame) {
    World w;
    GameObject& holder = w.scene->CreateObject("Holder");
    GameObject& other = w.scene->CreateObject("Other");
    other.GetTransform().SetPosition({0, -3});
    GameObject& o = Box(*w.scene, "Item", {0, 0});
    o.SetParent(&holder);
    // Many still colliders around it, so the index is a real grid.
    for (int i = 0; i < 200; ++i)
        Box(*w.scene, "Still", {10.f + static_cast<float>(i % 20), 10.f + static_cast<float>(i / 20)});
    EXPECT_EQ(w.W().OverlapPoint({0, 0}), &o);

    struct Step {
        const char* what;
        std::function<void()> change;
        glm::vec2 now, before;
    };
    auto* box = o.GetComponent<BoxCollider2D>();
    // The steps build on one another, so their order matters. The holder goes to (2, 0) and turns
    // about itself, which leaves the item in place; local (1, 0) then points up, to (2, 1). Under
    // `other` the local position is kept, giving (1, -3), and scale 3 makes it (3, -3). Size 0.2
    // becomes 0.6 in the world, so x = 3.5 misses, and offset (0, 1) becomes 3 units up, to (3,
    // 0).
    const Step steps[] = {
        {"the parent moved",
         [&] {
             holder.GetTransform().SetPosition({2, 0});
         },
         {2, 0},
         {0, 0}},
        {"the parent turned", [&] { holder.GetTransform().SetRotation(90); }, {2, 0}, {}},
        {"the object itself moved",
         [&] {
             o.GetTransform().SetLocalPosition({1, 0});
         },
         {2, 1},
         {2, 0}},
        {"the object put under another parent", [&] { o.SetParent(&other); }, {1, -3}, {2, 1}},
        {"the new parent scaled", [&] { other.GetTransform().SetLocalScale(3.f); }, {3, -3}, {1, -3}},
        {"its size written directly",
         [&] {
             box->size = {0.2f, 0.2f};
         },
         {3, -3},
         {3.5f, -3}},
        {"its offset written directly",
         [&] {
             box->offset = {0.f, 1.f};
         },
         {3, 0},
         {3, -3}},
    };
    for (const Step& s : steps) {
        s.change();
        // No frame between the change and the pick.
        EXPECT_EQ(w.W().OverlapPoint(s.now), &o) << s.what;
        if (s.before != glm::vec2{}) {
            EXPECT_EQ(w.W().OverlapPoint(s.before), nullptr) << s.what;
        }
    }
    w.Frames();
    // Running a frame must not change the answer already given within the frame.
    EXPECT_EQ(w.W().OverlapPoint({3, 0}), &o);
}

TEST(WorldPick, AMovedHierarchyOfManyCollidersIsFoundWhereItWent) {
    World w;
    GameObject& group = w.scene->CreateObject("Group");
    std::vector<GameObject*> items;
    for (int i = 0; i < 100; ++i) {
        GameObject& o =
            Box(*w.scene, "Item", {static_cast<float>(i % 10) * 2.f, static_cast<float>(i / 10) * 2.f});
        o.SetParent(&group, true);
        items.push_back(&o);
    }
    // Item 32 is column 2 of row 3, two units apart, hence (4, 6). Picking before the move also
    // means the index already holds the old places.
    EXPECT_EQ(w.W().OverlapPoint({4, 6}), items[32]);
    // More colliders move than are worth testing one by one: the grid is built again.
    group.GetTransform().SetPosition({-100, 0});
    EXPECT_EQ(w.W().OverlapPoint({4, 6}), nullptr);
    EXPECT_EQ(w.W().OverlapPoint({-96, 6}), items[32]);
    // A collider that goes away while its move is pending is simply gone.
    items[33]->GetTransform().SetPosition({50, 50});
    w.scene->Destroy(*items[33]);
    w.Frames();
    EXPECT_EQ(w.W().OverlapPoint({50, 50}), nullptr);
    EXPECT_EQ(w.W().OverlapPoint({-94, 6}), nullptr);
}
