#include "WorldTestUtil.h"

#include "engine/world/BoxCollider2D.h"

#include <gtest/gtest.h>

// A touch in progress when focus goes or the scene changes must not land as a tap afterwards.
TEST(InputCancel, CancelledPressNeverBecomesATapOrPick) {
    world_test::World w;
    auto& touch = w.AddTouchCamera();
    w.scene->CreateObject("Shell").AddComponent<eng::BoxCollider2D>();
    int taps = 0, picks = 0;
    touch.onTap.Add([&](glm::vec2) { ++taps; });
    touch.onPick.Add([&](eng::GameObject&) { ++picks; });
    w.Frames(1);
    const glm::vec2 centre{540.f, 960.f};

    w.Down(0, centre);
    w.engine->GetInput().CancelAll();
    w.Up(0, centre);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(picks, 0);

    w.Down(0, centre);  // the next real tap still counts
    w.Up(0, centre);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(picks, 1);
}
