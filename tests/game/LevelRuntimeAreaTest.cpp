// The area components on a small hand-made level: opening an area, the tutorial overlay, looping
// sprites and the covers that drift away.

#include "TestEngine.h"

#include "engine/gfx/Shapes.h"
#include "engine/gfx/Textures.h"
#include "engine/world/BoxCollider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/LevelAsset.h"
#include "game/play/AreaHolder.h"
#include "game/play/AreaRevealAnimation.h"
#include "game/play/AreaWiseFindAbles.h"
#include "game/play/Env_ObjectToFind.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace level_runtime {
namespace {

using testing_support::TestEngine;
using trove::GameMode;

// Pointers to what BuildMini made. The scene owns the objects, so they are good only while its
// TestEngine lives, and they stay null until the build callback has run.
struct MiniLevel {
    trove::AreaHolder* holder = nullptr;
    trove::AreaWiseFindAbles* area = nullptr;
    trove::GameManager* game = nullptr;
    std::vector<eng::GameObject*> objects;
    eng::GameObject* plane = nullptr;
    eng::GameObject* mask = nullptr;
    eng::SpriteRenderer* bg = nullptr;
};

eng::Sprite Square(eng::Engine& e, const char* key, eng::Color c) {
    eng::Textures& t = e.GetTextures();
    return t.SpriteOf(t.GetOrCreate(key, [c] { return eng::RoundedRect(16, 16, 0.f, c); }));
}

// A level with one area of three untagged objects, built in the scene's build (so it wakes
// when the scene starts).
MiniLevel BuildMini(eng::Scene& s) {
    MiniLevel m;
    m.game = &s.CreateObject("GameManager").AddComponent<trove::GameManager>();
    eng::GameObject& root = s.CreateObject("Mini");
    m.holder = &root.AddComponent<trove::AreaHolder>();
    eng::GameObject& group = s.CreateObject("Mini Area 1", &root);
    eng::GameObject& parent = s.CreateObject("Shells", &group);
    for (int i = 0; i < 3; ++i) {
        eng::GameObject& o = s.CreateObject("Shell", &parent);
        o.AddComponent<eng::SpriteRenderer>(Square(s.GetEngine(), "mini:a", eng::Color::White()));
        // No tag is set here, because the tests watch SetFindables and TutorialEnd do the tagging.
        o.AddComponent<trove::Env_ObjectToFind>();
        m.objects.push_back(&o);
    }
    eng::GameObject& box = s.CreateObject("Area Box 1", &root);
    m.holder->areaProps.areaColliders.push_back(&box.AddComponent<eng::BoxCollider2D>(glm::vec2{10.f, 10.f}));
    // Matches the three objects made above; change both together.
    m.holder->areaProps.AreaObjNum = {3};
    m.area = &box.AddComponent<trove::AreaWiseFindAbles>();
    m.area->areaHolder = m.holder;
    for (eng::GameObject* o : m.objects) m.area->AreaFindableObjects.push_back(o);
    m.plane = &s.CreateObject("Ambience", &root);
    m.plane->SetActive(false);
    m.holder->Plane = m.plane;
    m.mask = &s.CreateObject("tutorailmask", &root);
    m.mask->SetActive(false);
    m.holder->tutorailmask = m.mask;
    eng::GameObject& bg = s.CreateObject("TutorailBG", &root);
    m.bg = &bg.AddComponent<eng::SpriteRenderer>(Square(s.GetEngine(), "mini:bg", eng::Color::Black()));
    // Transparent and inactive, the state from which Tutorialstart fades the overlay in.
    m.bg->SetAlpha(0.f);
    bg.SetActive(false);
    m.holder->TutorailBG = m.bg;
    return m;
}

// The list starts with one object: 1 + 3 = 4 shows that the area added its three, while a relaxing
// level ends with 3, the size of the area's own list. In the regular mode with TutorialPlayed at 0
// the objects are listed but stay untagged, so they cannot be tapped yet.
TEST(LevelRuntimeArea, SetFindablesTagsTheAreaUnlessTheFirstTutorialIsStillToCome) {
    struct Case {
        GameMode mode;
        int tutorialPlayed;
        bool relaxing;
        bool tagged;
        size_t listSize;  // one object was in the list before
    };
    const Case cases[] = {
        {GameMode::Regular, 0, false, false, 4}, {GameMode::Regular, 1, false, true, 4},
        {GameMode::Ch_Hard, 0, false, true, 4},  {GameMode::CH_Special, 0, false, true, 4},
        {GameMode::Regular, 1, true, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(trove::GameModeName(c.mode)) + " tutorial " +
                     std::to_string(c.tutorialPlayed) + (c.relaxing ? " relaxing" : ""));
        TestEngine t;
        // Saved before the load, so the value is already there when the scene wakes.
        t.settings.SetInt("TutorialPlayed", c.tutorialPlayed);
        MiniLevel m;
        t.Load("Mini", [&](eng::Scene& s) { m = BuildMini(s); });
        m.game->gamemode = c.mode;
        m.holder->isRelaxingLevel = c.relaxing;
        eng::GameObject& earlier = t->Scenes().ActiveScene()->CreateObject("Earlier");
        m.holder->HiddenObjectList.push_back(&earlier);

        m.area->SetFindables();
        EXPECT_EQ(m.holder->HiddenObjectList.size(), c.listSize);
        for (eng::GameObject* o : m.objects) EXPECT_EQ(o->Tag(), c.tagged ? "HidddenObject" : "Untagged");
        // The tutorial's end makes the whole list tappable.
        m.holder->TutorialEnd();
        // Decisive for the first case; in the other four the objects were tagged already.
        for (eng::GameObject* o : m.objects) EXPECT_EQ(o->Tag(), "HidddenObject");
    }
}

TEST(LevelRuntimeArea, TheTutorialOverlayFadesInAndOutInHalfASecond) {
    TestEngine t;
    MiniLevel m;
    t.Load("Mini", [&](eng::Scene& s) { m = BuildMini(s); });
    t.Frames(1);  // TutorialPlayed is 0: the holder leaves the overlay to the tutorial
    EXPECT_FALSE(m.plane->ActiveSelf());

    m.holder->Tutorialstart();
    EXPECT_TRUE(m.mask->ActiveSelf());
    EXPECT_TRUE(m.bg->GetGameObject().ActiveSelf());
    t.Frames(15);
    EXPECT_NEAR(m.bg->Alpha(), 0.25f, 0.02f);  // in-quad: a quarter at half time
    t.Frames(16);
    EXPECT_FLOAT_EQ(m.bg->Alpha(), 1.f);

    m.holder->TutorialEnd();
    // The ambience and the mask switch at once, but the background has to stay active until its
    // fade is over, or the fade would not be seen.
    EXPECT_TRUE(m.plane->ActiveSelf());
    EXPECT_FALSE(m.mask->ActiveSelf());
    t.Frames(15);
    // The fade out has covered a quarter of its way at half time: 1 - 0.25 = 0.75.
    EXPECT_NEAR(m.bg->Alpha(), 0.75f, 0.02f);
    EXPECT_TRUE(m.bg->GetGameObject().ActiveSelf());
    t.Frames(16);
    EXPECT_FALSE(m.bg->GetGameObject().ActiveSelf());
}

TEST(LevelRuntimeArea, AnimatedObjectsLoopThroughTheirSpritesEachAtItsOwnPace) {
    TestEngine t;
    MiniLevel m;
    std::vector<eng::Sprite> frames;
    t.Load("Mini", [&](eng::Scene& s) {
        m = BuildMini(s);
        for (const char* k : {"mini:f0", "mini:f1", "mini:f2"})
            frames.push_back(Square(s.GetEngine(), k, eng::Color::White()));
        // Sprites and list are filled inside the build callback, before the scene starts. The
        // renderer and duration checked below are assigned by no line of this test, so they have
        // to come from the components' own setup during the load.
        for (eng::GameObject* o : m.objects) {
            auto* find = o->GetComponent<trove::Env_ObjectToFind>();
            find->ObjectsProperties.sprites = frames;
            m.holder->spriteRendererDataList.push_back(trove::Env_ObjectToFind::HandleTo(*find));
        }
    });
    std::vector<float> durations;
    for (eng::GameObject* o : m.objects) {
        const trove::SpriteRendererData& d = o->GetComponent<trove::Env_ObjectToFind>()->ObjectsProperties;
        EXPECT_EQ(d.spriteRenderer.Resolve(), o->GetComponent<eng::SpriteRenderer>());
        EXPECT_GE(d.duration, 0.25f);
        EXPECT_LE(d.duration, 0.4f);
        durations.push_back(d.duration);
    }
    // Two equal durations are allowed; the check fails only if all three objects share one pace.
    EXPECT_FALSE(durations[0] == durations[1] && durations[1] == durations[2]);

    // Watch one object: its sprite index advances once per period and wraps after the last.
    const auto& data = m.objects[0]->GetComponent<trove::Env_ObjectToFind>()->ObjectsProperties;
    auto* renderer = m.objects[0]->GetComponent<eng::SpriteRenderer>();
    std::vector<int> seen;
    // 240 frames are four seconds. Only changes are recorded and the first entry is the starting
    // index, so there is one switch fewer than there are entries.
    for (int frame = 0; frame < 240; ++frame) {
        t.Frames(1);
        if (seen.empty() || seen.back() != data.currentSpriteIndex) seen.push_back(data.currentSpriteIndex);
    }
    // Even at the longest duration, 0.4 s or 24 frames, four seconds bring about 10 switches, so 6
    // entries is a lenient floor.
    ASSERT_GE(seen.size(), 6u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 3);
    EXPECT_EQ(renderer->sprite.texture, frames[static_cast<size_t>(data.currentSpriteIndex)].texture);
    // A switch can happen only on a frame, so the period rounds up to whole frames: 0.33 s is 19.8
    // frames, hence 20, and four seconds hold 12 switches. The slack of 1.5 covers partial periods
    // at both ends.
    const float expectedSwitches = 4.f / (std::ceil(data.duration * 60.f) / 60.f);
    EXPECT_NEAR(static_cast<float>(seen.size() - 1), expectedSwitches, 1.5f);
}

// The cover starts at x = 4 and drifts by 6 in 2 s, so it has to end at x = 10, transparent enough
// to be switched off.
TEST(LevelRuntimeArea, ARevealDriftsItsCoverAwayOnceWhenSwitchedOn) {
    TestEngine t;
    eng::GameObject* coverObject = nullptr;
    trove::AreaRevealAnimation* reveal = nullptr;
    t.Load("Reveal", [&](eng::Scene& s) {
        eng::GameObject& box = s.CreateObject("Area Box 2");
        coverObject = &s.CreateObject("Clouds", &box);
        coverObject->GetTransform().SetPosition({4.f, 0.f});
        auto& cover = coverObject->AddComponent<eng::SpriteRenderer>(
            Square(s.GetEngine(), "mini:c", eng::Color::White()));
        reveal = &box.AddComponent<trove::AreaRevealAnimation>();
        reveal->cover = &cover;
        reveal->drift = {6.f, 0.f};
        reveal->duration = 2.f;
        // Disabled during the build, so the drift waits until the test enables it.
        reveal->SetEnabled(false);
    });
    t.Seconds(1.f);
    EXPECT_EQ(coverObject->GetTransform().Position(), glm::vec2(4.f, 0.f));
    reveal->SetEnabled(true);
    t.Seconds(1.f);
    auto* renderer = coverObject->GetComponent<eng::SpriteRenderer>();
    // Half way through, only the direction and the fading are checked, which leaves the easing
    // curve free to change.
    EXPECT_GT(coverObject->GetTransform().Position().x, 4.f);
    EXPECT_LT(renderer->Alpha(), 1.f);
    EXPECT_TRUE(coverObject->ActiveSelf());
    // Together with the first second this makes 2.05 s, just past the duration, so rounding of
    // frame times cannot leave the drift unfinished.
    t.Seconds(1.05f);
    EXPECT_LT(glm::distance(coverObject->GetTransform().Position(), glm::vec2(10.f, 0.f)), 1e-4f);
    EXPECT_FALSE(coverObject->ActiveSelf());
    // Switching it off and on again does not bring the cover back.
    reveal->SetEnabled(false);
    reveal->SetEnabled(true);
    t.Seconds(0.1f);
    EXPECT_FALSE(coverObject->ActiveSelf());
    EXPECT_TRUE(reveal->Played());
}

}  // namespace
}  // namespace level_runtime
