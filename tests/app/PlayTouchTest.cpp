// Touches on the first level's scene, as a person makes them: quick drags, taps near an object's
// edge, taps on what lies under the icon strip.

#include "DrivenGame.h"
#include "app/Runtime.h"
#include "app/ScenarioDriver.h"
#include "app/StateDump.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Camera.h"
#include "engine/world/TouchCamera.h"
#include "engine/world/WorldSystem.h"
#include "game/play/FreeView.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/TimerCompass.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct PlayTouch : testing_support::DrivenGame {
    void SetUp() override { Start("trove-play-touch", testing_support::kPastTheTutorial); }
    app::CommandOutcome Run(const std::string& line) { return driver->Execute(line); }
    eng::Engine& Engine() { return runtime->Engine(); }
    void Push(eng::PointerEvent::Type type, glm::vec2 at) {
        Engine().GetInput().Push(eng::PointerEvent{type, 0, at});
    }
    void Frames(int n) { driver->Frames(n); }
    eng::Camera& Cam() { return *Engine().World().MainCamera(); }
    // Where the view is, in screen px along x.
    float ViewX() { return Cam().GetTransform().Position().x * Cam().PixelsPerUnit(); }

    // The middle of a findable object in view, clear of the interface.
    std::optional<glm::vec2> FindableInView() {
        std::optional<glm::vec2> at;
        Engine().Scenes().ActiveScene()->ForEachObject([&](eng::GameObject& o) {
            if (at || !o.ActiveInHierarchy() || !o.CompareTag("HidddenObject")) return;
            const auto r = app::ScreenRectOf(Engine(), o);
            if (!r) return;
            const glm::vec2 c{r->x + r->w * 0.5f, r->y + r->h * 0.5f};
            if (c.x < 80 || c.y < 420 || c.x > 1000 || c.y > 1400 || Engine().Ui().IsOverUi(c)) return;
            at = c;
        });
        return at;
    }
    // One finger down at `from`, moved evenly to `to` over `frames` frames and lifted there at once.
    void Flick(glm::vec2 from, glm::vec2 to, int frames) {
        Push(eng::PointerEvent::Type::Down, from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            Push(eng::PointerEvent::Type::Move, from + (to - from) * (static_cast<float>(i) / frames));
            Frames(1);
        }
        Push(eng::PointerEvent::Type::Up, to);
    }
    void CloseInAtAreaCentre() {
        ASSERT_EQ(Run("wheel 540 900 5").status, app::ScenarioDriver::Status::Ok);
        ASSERT_EQ(Run("wheel 540 900 5").status, app::ScenarioDriver::Status::Ok);
        Frames(10);
        Cam().GetTransform().SetPosition({-12.f, 0.f});  // the first area's middle: room on both sides
    }
};

}  // namespace

TEST_F(PlayTouch, EveryPressOnAFindableObjectFindsIt) {
    eng::GameObject* cross = app::FindObject(Engine(), "CrossMarker", false, false);
    ASSERT_TRUE(cross);
    const auto found = [&] { return Engine().Settings().GetInt("totalHiddenObjectsFound Level 0", 0); };
    struct Case {
        const char* what;
        int heldFrames;
        glm::vec2 wobble;
    };
    // A person's taps: quick, slow, a long look before letting go, a finger that shifts a little.
    for (const Case& c : {Case{"quick", 3, {0, 0}}, Case{"slow", 20, {0, 0}}, Case{"held 0.6 s", 36, {0, 0}},
                          Case{"held 2 s", 120, {0, 0}}, Case{"shifting", 10, {12, -10}}}) {
        const auto at = FindableInView();
        ASSERT_TRUE(at) << c.what;
        cross->SetActive(false);
        const int before = found();
        Push(eng::PointerEvent::Type::Down, *at);
        Frames(c.heldFrames);
        Push(eng::PointerEvent::Type::Move, *at + c.wobble);
        Frames(1);
        Push(eng::PointerEvent::Type::Up, *at + c.wobble);
        Frames(2);
        EXPECT_EQ(found(), before + 1) << c.what << " press at " << at->x << "," << at->y;
        EXPECT_FALSE(cross->ActiveSelf()) << c.what;
        Frames(40);
    }
    // A long press on the bare sky is a miss like a quick one.
    Push(eng::PointerEvent::Type::Down, {540, 560});
    Frames(90);
    Push(eng::PointerEvent::Type::Up, {540, 560});
    Frames(2);
    EXPECT_TRUE(cross->ActiveSelf());
}

TEST_F(PlayTouch, ADragMovesTheViewAsFarAsTheFingerAndAFlickGlidesALittle) {
    CloseInAtAreaCentre();
    const glm::vec2 from{540, 900}, to{720, 900};
    // 180 px in 0.67 s, lifted while moving: the view goes 180 px and stays.
    float start = ViewX();
    Flick(from, to, 40);
    Frames(1);
    EXPECT_NEAR(start - ViewX(), 180.f, 1.f);
    Frames(120);
    EXPECT_NEAR(start - ViewX(), 180.f, 1.f) << "no glide after an ordinary drag";

    // 180 px in 0.2 s: still an ordinary drag.
    Cam().GetTransform().SetPosition({-12.f, 0.f});
    start = ViewX();
    Flick(from, to, 12);
    Frames(120);
    EXPECT_NEAR(start - ViewX(), 180.f, 1.f);

    // A real flick, 180 px in 0.07 s: it glides on the same way, a short way, and soon stops.
    Cam().GetTransform().SetPosition({-12.f, 0.f});
    start = ViewX();
    Flick(from, to, 4);
    const float atRelease = start - ViewX();
    EXPECT_NEAR(atRelease, 180.f, 1.f);
    Frames(45);
    const float glide = start - ViewX() - atRelease;
    EXPECT_GT(glide, 20.f);
    EXPECT_LE(glide, 121.f);
    const eng::TouchCamera* touch = Cam().GetGameObject().GetComponent<eng::TouchCamera>();
    ASSERT_TRUE(touch);
    EXPECT_FALSE(touch->IsMoving()) << "a glide is over within 0.75 s";
}

namespace {

// The first level again, now with the compass and magnifier at hand.
struct PowerUpFraming : PlayTouch {
    void SetUp() override {
        PlayTouch::SetUp();
        for (const char* line : {"pref-set CompassTutorialPlayed int 1", "pref-set COMPASS int 50",
                                 "pref-set MAGNIFIER int 50", "tap-ui HomeBtnInGP", "advance 2",
                                 "tap-ui Card_CityBeach", "advance 5", "expect-active CompassButton"}) {
            const auto answer = Run(line);
            ASSERT_EQ(answer.status, app::ScenarioDriver::Status::Ok) << line << ": " << answer.message;
        }
    }
    // The lowest world y an object may have and still show above the banner's room at some view.
    float LowestShown() {
        const eng::TouchCamera* touch = Cam().GetGameObject().GetComponent<eng::TouchCamera>();
        return touch->boundary.y + (1920.f - 1770.f) / (1920.f / (2.f * touch->minZoom)) + 0.6f;
    }
    // Every findable object of the open areas, in the level's order.
    std::vector<eng::GameObject*> Findables() {
        std::vector<eng::GameObject*> out;
        for (const auto& h : trove::LevelManagerTrove::instance->activeHiddenObjectList)
            if (eng::GameObject* o = h.Resolve()) out.push_back(o);
        return out;
    }
    // Where the object shows, and whether it is clear of the interface with `room` px round it.
    bool Clear(const eng::GameObject& o, float room) {
        return trove::play::ClearOfInterface(Engine(), Cam().WorldToScreen(o.GetTransform().Position()),
                                             room);
    }
};

}  // namespace

TEST_F(PowerUpFraming, TheMagnifierFramesEachObjectWhereTheInterfaceLeavesTheScreenFree) {
    trove::LevelManagerTrove* run = trove::LevelManagerTrove::instance;
    ASSERT_TRUE(run);
    const std::vector<eng::GameObject*> all = Findables();
    ASSERT_GE(all.size(), 10u);
    // Below the interface lies the banner's room; an object the pan box lets no view lift above
    // it cannot be framed by any hint (the level's to mend, and left out here).
    const float lowest = LowestShown();
    int tried = 0;
    for (eng::GameObject* o : all) {
        const glm::vec2 at = o->GetTransform().Position();
        if (at.y < lowest) continue;
        ++tried;
        // The magnifier takes a random remaining object: here it is this one.
        run->activeHiddenObjectList = {eng::Handle<eng::GameObject>(o)};
        run->MagnifyHint();
        Run("advance 2.2");
        const glm::vec2 shown = Cam().WorldToScreen(at);
        // The object, not only its middle, is clear of the strip, buttons and bars.
        EXPECT_TRUE(Clear(*o, 0.5f * Cam().PixelsPerUnit()))
            << app::UniquePath(*o) << " shows at " << shown.x << "," << shown.y;
        run->StopMagnifier();
        Run("tap-ui SVUpBtn");
        Run("wheel 540 900 -10");
        Run("advance 0.5");
    }
    EXPECT_GE(tried, 20);
}

TEST_F(PowerUpFraming, TheCompassBringsATargetTheViewLeftUnderTheStripIntoTheClearOnce) {
    trove::LevelManagerTrove* run = trove::LevelManagerTrove::instance;
    trove::TimerCompass* compass = trove::TimerCompass::instance;
    ASSERT_TRUE(run && compass);
    // An object in the middle of the area, put under the icon strip by the view.
    std::vector<eng::GameObject*> all = Findables();
    ASSERT_FALSE(all.empty());
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) {
        return a->GetTransform().Position().y < b->GetTransform().Position().y;
    });
    eng::GameObject* low = all[all.size() / 2];
    const float ppu = Cam().PixelsPerUnit();
    const glm::vec2 at = low->GetTransform().Position();
    // Screen y 1620 is in the middle of the strip: the camera sits (1620 - 960) px above the object.
    Cam().GetTransform().SetPosition({at.x, at.y + (1620.f - 960.f) / ppu});
    Run("frames 2");
    ASSERT_FALSE(Clear(*low, 0.f)) << "the object starts under the strip";

    run->activeHiddenObjectList = {eng::Handle<eng::GameObject>(low)};
    compass->StartCompass();
    ASSERT_TRUE(compass->timerRunning);
    Run("advance 1.5");
    EXPECT_TRUE(Clear(*low, 0.4f * ppu)) << "shows at " << Cam().WorldToScreen(at).y;

    // The player puts it back under the strip: the player leads from now on.
    const glm::vec2 shown = Cam().WorldToScreen(at);
    Run("drag 540 800 540 " + std::to_string(static_cast<int>(800 + 1620 - shown.y)) + " 0.5");
    Run("advance 1.5");
    EXPECT_FALSE(Clear(*low, 0.f));
    EXPECT_TRUE(compass->timerRunning);
}
