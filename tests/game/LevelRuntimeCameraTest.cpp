// The camera over a level: zoom limits at level start, the area move with touch input off, the
// pan box, and the moves the level run offers.

#include "LevelRuntimeTestUtil.h"

#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/world/BoxCollider2D.h"
#include "game/play/AreaRevealAnimation.h"
#include "game/play/AreaWiseFindAbles.h"

#include <glm/geometric.hpp>

namespace level_runtime {
namespace {

// Runs shipped levels in a LevelWorld and checks the camera's place, zoom limits and pan box at
// set moments. Tests load a level by editor index, step the clock and compare the camera and touch
// state with the level's AreaHolder. Time counts from the moment the level is placed: setup
// follows after a second and the opening move takes two more, so tests that need a settled view
// first step a little over three seconds. Whether TutorialPlayed is stored beforehand decides if
// the first level opens with its tutorial view.
class LevelRuntimeCameraTest : public LevelRuntimeTest {
  protected:
    // Loads regular level `editorIndex` and runs until the area move has landed.
    void Load(LevelWorld& w, int editorIndex) {
        w.Frames(1);
        w.regular->SetlevelByCountSimple(editorIndex);
        ASSERT_TRUE(w.WaitForLevel());
    }
    void Drag(LevelWorld& w, glm::vec2 from, glm::vec2 to) {
        eng::Input& input = w.engine->GetInput();
        // Press, ten moves and release each get a frame of their own, so the game sees a finger
        // travelling and not one jump.
        input.Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 1, from});
        w.Frame();
        for (int i = 1; i <= 10; ++i) {
            // The float divisor matters: with integers the fraction would stay 0 until the last
            // step. From x 100 to 1000 the moves land on 190, 280 and so on up to 1000.
            input.Push(eng::PointerEvent{eng::PointerEvent::Type::Move, 1, from + (to - from) * (i / 10.f)});
            w.Frame();
        }
        input.Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 1, to});
        w.Frame();
    }
};

TEST_F(LevelRuntimeCameraTest, ZoomLimitsOpenCloseForHalfASecondThenFollowTheLevel) {
    struct Case {
        int editorIndex;
        float min;  // the first level of the order may come closer: remote "MinZoomValueFirstLevel"
    };
    for (const Case c : {Case{0, 5.f}, Case{4, 4.f}}) {
        SCOPED_TRACE(c.editorIndex);
        // The cases share one store, so the order and progress saved by the case before must go.
        store.DeleteAll();
        store.SetInt("TutorialPlayed", 1);
        LevelWorld w(store);
        Load(w, c.editorIndex);
        trove::AreaHolder* holder = w.Holder();
        ASSERT_NE(holder, nullptr);
        w.Frame();  // the holder starts
        EXPECT_EQ(w.touch->minZoom, c.min);
        EXPECT_EQ(w.touch->maxZoom, 9.f);
        EXPECT_EQ(holder->minCamValue, c.min);
        // Just past the half second during which the upper limit is held at 9. After it the
        // level's own 10 applies, and the lower limit does not change.
        w.Seconds(0.55f);
        EXPECT_EQ(w.touch->minZoom, c.min);
        EXPECT_EQ(w.touch->maxZoom, holder->maxCamValue);
        EXPECT_EQ(holder->maxCamValue, 10.f);  // as the level files author it
    }
}

TEST_F(LevelRuntimeCameraTest, TheFirstLevelsTutorialOpensOnACloseView) {
    // TutorialPlayed is left unset, which brings the tutorial's limits of 7 to 9 in place of the
    // usual 5 to 10.
    LevelWorld w(store);
    Load(w, 0);
    w.Seconds(3.1f);
    EXPECT_EQ(w.touch->minZoom, 7.f);
    EXPECT_EQ(w.touch->maxZoom, 9.f);
    EXPECT_GE(w.camera->orthographicSize, 7.f);
    // The tutorial's overlay is not up yet and the plane waits for its end.
    EXPECT_FALSE(w.Holder()->Plane->ActiveSelf());
}

TEST_F(LevelRuntimeCameraTest, PanningStopsAtTheNewestOpenAreasBox) {
    store.SetInt("TutorialPlayed", 1);
    LevelWorld w(store);
    Load(w, 0);
    // The level has only just been placed, so this covers the one second before setup and the two
    // seconds of the move, with a little to spare.
    w.Seconds(3.2f);
    ASSERT_TRUE(w.touch->Enabled());
    ASSERT_FALSE(w.CoverShowing());
    const eng::RectF box = w.Holder()->areaProps.areaColliders[0]->WorldBounds();
    // If the boundary were not this box, the drag below would prove nothing about it.
    ASSERT_EQ(w.touch->boundary, box);
    // A long drag to the right pulls the view left, far past the box.
    Drag(w, {100.f, 960.f}, {1000.f, 960.f});
    // Each drag covers 900 pixels; the second makes sure the view is pressed against the edge.
    Drag(w, {100.f, 960.f}, {1000.f, 960.f});
    w.Seconds(1.f);
    const eng::RectF view = w.camera->ViewRect();
    // The left edge must sit on the box's edge. Vertically the view only has to stay inside, as
    // the drag is level.
    EXPECT_NEAR(view.x, box.x, 1e-3f);
    EXPECT_GE(view.y, box.y - 1e-3f);
    EXPECT_LE(view.y + view.h, box.y + box.h + 1e-3f);
}

TEST_F(LevelRuntimeCameraTest, TheLevelOpensOnItsFirstAreaWithTheOpenAreasCoversParting) {
    struct Case {
        int savedArea;
    };
    for (const Case c : {Case{0}, Case{1}}) {
        SCOPED_TRACE(c.savedArea);
        store.DeleteAll();
        store.SetInt("TutorialPlayed", 1);
        LevelWorld w(store);
        w.Frames(1);
        // The view is somewhere else when the level comes, as after another level.
        w.camera->GetTransform().SetPosition({5.f, 3.f});
        w.regular->SetlevelByCountSimple(4);
        // The request has already saved the level number, 1 for this level, so the key becomes
        // Level1LatestUnlockedArea. It has to be stored before the level is built.
        const int n = store.GetInt("Level", -1);
        store.SetInt("Level" + std::to_string(n) + "LatestUnlockedArea", c.savedArea);
        ASSERT_TRUE(w.WaitForLevel());
        w.Frame();
        trove::AreaHolder* holder = w.Holder();
        ASSERT_NE(holder, nullptr);
        ASSERT_GE(holder->AreaCount(), 3u);
        // The view opens on area 0 even when area 1 is the newest open one.
        EXPECT_LT(glm::distance(w.CameraPosition(), holder->areaProps.AreaPos[0]->GetTransform().Position()),
                  1e-4f);
        EXPECT_NE(w.run->gameStatus, trove::GameStatus::PLAYING) << "still before play is armed";
        for (size_t a = 0; a < 3; ++a) {
            const auto* reveal = holder->Area(a)->GetGameObject().GetComponent<trove::AreaRevealAnimation>();
            ASSERT_NE(reveal, nullptr);
            // With a saved area of 1, areas 0 and 1 have played their reveal and area 2 has not.
            EXPECT_EQ(reveal->Played(), static_cast<int>(a) <= c.savedArea) << "area " << a;
        }
    }
}

TEST_F(LevelRuntimeCameraTest, CameraMovesTakeTheirTimeWithTouchInputOffAndLandExactly) {
    store.SetInt("TutorialPlayed", 1);
    LevelWorld w(store);
    Load(w, 4);
    w.Seconds(3.2f);
    const glm::vec2 home = w.Holder()->areaProps.AreaPos[0]->GetTransform().Position();
    const glm::vec2 away = home + glm::vec2{3.f, 1.f};

    struct Case {
        const char* name;
        std::function<void()> start;
        glm::vec2 target;
        float seconds;  // 0: at once
    };
    // The order matters: each move starts where the last one ended, going away, home, away, home.
    // A move to the place the camera already holds would pass without moving.
    const Case cases[] = {
        {"PanCamera", [&] { w.run->PanCamera(away); }, away, 2.f},
        {"CamMovementToInitialPos", [&] { w.run->CamMovementToInitialPos(); }, home, 1.f},
        {"PanCamera again", [&] { w.run->PanCamera(away); }, away, 2.f},
        {"makeCamMoveTowardsItsFirstPosition", [&] { w.run->makeCamMoveTowardsItsFirstPosition(); }, home,
         0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 from = w.CameraPosition();
        c.start();
        if (c.seconds > 0.f) {
            EXPECT_FALSE(w.touch->Enabled());
            w.Seconds(c.seconds * 0.5f);
            // In-out quad: half the way at half the time.
            EXPECT_NEAR(glm::distance(w.CameraPosition(), (from + c.target) * 0.5f), 0.f, 0.05f);
            EXPECT_FALSE(w.touch->Enabled());
            // The other half plus a small margin for frame steps: a 2 s pan is checked at 1 s and
            // again at 2.05 s.
            w.Seconds(c.seconds * 0.5f + 0.05f);
        }
        EXPECT_LT(glm::distance(w.CameraPosition(), c.target), 1e-4f);
        EXPECT_TRUE(w.touch->Enabled());
    }
}

TEST_F(LevelRuntimeCameraTest, CameraResizeFitsTheViewToTheScreensShape) {
    struct Case {
        glm::ivec2 screen;
        float size;
    };
    // The size times width over height is 3 in each case, so the visible width stays the same:
    // 1080 x 2340 gives 3 * 2340 / 1080 = 6.5, and both 16:9 screens give about 5.33.
    for (const Case c : {Case{{1080, 1920}, 3.f * 1920.f / 1080.f}, Case{{1080, 2340}, 6.5f},
                         Case{{720, 1280}, 3.f * 1280.f / 720.f}}) {
        LevelWorld w(store);
        // The screen must have its shape before the frame in which the component fits the view.
        w.platform.SetScreenSize(c.screen);
        w.camera->GetGameObject().AddComponent<trove::CameraResize>();
        w.Frame();
        EXPECT_NEAR(w.camera->orthographicSize, c.size, 1e-4f);
    }
}

}  // namespace
}  // namespace level_runtime
