/*
 * Checks how a camera maps screen pixels to world units and back, and which camera becomes the
 * main one. A camera's size is half the height it shows, so at size 5 the 1920 px of the screen
 * cover 10 units, 192 px each, and the width follows from the screen's shape. World y grows
 * upwards and screen y downwards, which flips the sign between the two.
 */
#include "WorldTestUtil.h"

#include <gtest/gtest.h>

using namespace eng;
using world_test::World;

TEST(WorldCamera, ScreenCentreIsTheCameraAndHeightIsTwiceTheSize) {
    World w({3.f, -2.f}, 5.f);
    const glm::vec2 centre = w.camera->ScreenToWorld({540.f, 960.f});
    EXPECT_FLOAT_EQ(centre.x, 3.f);
    EXPECT_FLOAT_EQ(centre.y, -2.f);
    // Top-left of the screen: y up in the world, y down on screen.
    const glm::vec2 topLeft = w.camera->ScreenToWorld({0.f, 0.f});
    EXPECT_FLOAT_EQ(topLeft.y, 3.f);
    EXPECT_FLOAT_EQ(topLeft.x, 3.f - 5.f * 1080.f / 1920.f);
    const RectF view = w.camera->ViewRect();
    EXPECT_FLOAT_EQ(view.h, 10.f);
    EXPECT_FLOAT_EQ(view.w, 10.f * 1080.f / 1920.f);
    // The view rect starts at its lowest world y, the bottom edge: -2 - 5 = -7.
    EXPECT_FLOAT_EQ(view.y, -7.f);
}

TEST(WorldCamera, ScreenWorldRoundTripAtSeveralZooms) {
    struct Case {
        glm::vec2 at;
        float size;
    };
    const Case cases[] = {{{0, 0}, 5.f}, {{10, -4}, 1.f}, {{-250, 80}, 40.f}, {{0.5f, 0.25f}, 0.75f}};
    // The last point lies off the screen; the mapping must carry on there without clamping.
    const glm::vec2 points[] = {{0, 0}, {1080, 1920}, {123.5f, 1700.25f}, {540, 960}, {-50, 2500}};
    for (const Case& c : cases) {
        World w(c.at, c.size);
        for (glm::vec2 p : points) {
            const glm::vec2 back = w.camera->WorldToScreen(w.camera->ScreenToWorld(p));
            EXPECT_NEAR(back.x, p.x, 1e-2f) << "size " << c.size;
            EXPECT_NEAR(back.y, p.y, 1e-2f) << "size " << c.size;
        }
        // One world unit spans 1920 / (2 * size) pixels.
        const glm::vec2 a = w.camera->WorldToScreen(c.at),
                        b = w.camera->WorldToScreen(c.at + glm::vec2{1.f, 1.f});
        EXPECT_NEAR(b.x - a.x, 1920.f / (2.f * c.size), 1e-2f);
        EXPECT_NEAR(b.y - a.y, -1920.f / (2.f * c.size), 1e-2f);
    }
}

TEST(WorldCamera, MainCameraIsTheFirstActiveOne) {
    World w;
    GameObject& second = w.scene->CreateObject("Second");
    Camera& other = second.AddComponent<Camera>(2.f);
    EXPECT_EQ(w.W().MainCamera(), w.camera);
    w.camera->GetGameObject().SetActive(false);
    EXPECT_EQ(w.W().MainCamera(), &other);
    // Order decides, not which camera became active last: the first one takes over again.
    w.camera->GetGameObject().SetActive(true);
    EXPECT_EQ(w.W().MainCamera(), w.camera);
    w.scene->Destroy(w.camera->GetGameObject());
    // A frame runs before the next look. w.camera points to a destroyed object from here on and
    // must not be used.
    w.Frames();
    EXPECT_EQ(w.W().MainCamera(), &other);
    // Disabling the component alone also rules a camera out, though its object stays active.
    other.SetEnabled(false);
    EXPECT_EQ(w.W().MainCamera(), nullptr);
    // Without a camera nothing can be picked, and that is no error.
    EXPECT_EQ(w.W().Raycast({540.f, 960.f}), nullptr);
}
