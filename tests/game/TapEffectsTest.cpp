#include "LevelRunTestUtil.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldSystem.h"
#include "game/core/LevelAsset.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/Scenes.h"
#include "game/shell/ObjectPool.h"
#include "game/shell/widgets/TapEffect.h"

#include <glm/geometric.hpp>

namespace level_run {
namespace {

using Copies = std::vector<eng::Handle<eng::GameObject>>;

// Tap effects of a find and the miss marker, in the real gameplay scene.
class TapEffects : public LevelRunTest {
  protected:
    void SetUp() override {
        LevelRunTest::SetUp();
        // Offline: no appreciation panel comes up between the finds.
        SetNetwork(false);
        Play();
        UntilPlaying();
    }

    trove::ObjectPool& Pool() { return *trove::ObjectPool::Instance; }
    eng::WorldSystem& World() { return run->engine->World(); }
    glm::vec2 ScreenOf(const eng::GameObject& o) {
        return World().MainCamera()->WorldToScreen(o.GetTransform().Position());
    }

    // A press and release at a SCREEN point, as a finger makes them.
    void Tap(glm::vec2 screen) {
        run->engine->GetInput().Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 1, screen});
        Frame();
        run->engine->GetInput().Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 1, screen});
        Frame();
    }
    // An object still to find that a tap on its centre picks, away from the screen's bars.
    eng::GameObject* Tappable() {
        for (eng::GameObject* o : Remaining()) {
            const glm::vec2 at = ScreenOf(*o);
            if (at.x > 150.f && at.x < 850.f && at.y > 450.f && at.y < 1400.f && World().Raycast(at) == o)
                return o;
        }
        return nullptr;
    }
    static std::vector<eng::GameObject*> Active(const Copies& copies) {
        std::vector<eng::GameObject*> out;
        for (const auto& h : copies)
            if (eng::GameObject* o = h.Resolve(); o && o->ActiveInHierarchy()) out.push_back(o);
        return out;
    }
    // The effect's parts that are on and can be seen.
    static int Showing(const eng::GameObject& effect) {
        int n = 0;
        for (const eng::GameObject* part : effect.Children())
            if (const auto* sprite = part->GetComponent<eng::SpriteRenderer>())
                n += part->ActiveInHierarchy() && sprite->sprite.texture && sprite->Alpha() > 0.f;
        return n;
    }
};

TEST_F(TapEffects, AFindShowsAHitOnTheObjectThatGoesBackToThePool) {
    eng::GameObject* target = Tappable();
    ASSERT_NE(target, nullptr) << "no object to tap in view";
    const glm::vec2 tap = ScreenOf(*target) + glm::vec2{6.f, -4.f};
    ASSERT_EQ(World().Raycast(tap), target);
    Tap(tap);
    ASSERT_FALSE(target->ActiveSelf()) << "the tap found nothing";

    auto out = Active(Pool().SwordHitObjects);
    ASSERT_EQ(out.size(), 1u);
    eng::GameObject* hit = out.front();
    EXPECT_EQ(hit, Pool().SwordHitObjects.front().Resolve()) << "the first free copy wins";
    EXPECT_TRUE(Active(Pool().PoofObjects).empty()) << "the burst is for the first level's tutorial";
    EXPECT_EQ(Run().clickprt.Resolve(), hit);
    // On the object, under the finger.
    EXPECT_EQ(hit->GetTransform().Position(), target->GetTransform().Position());
    EXPECT_LT(glm::distance(ScreenOf(*hit), tap), 10.f);

    Seconds(0.1f);
    const int parts = static_cast<int>(hit->GetComponent<trove::TapEffect>()->parts.size());
    EXPECT_GE(parts, 4);
    EXPECT_EQ(Showing(*hit), parts);
    // Played out before the pool takes it back, then off.
    Seconds(0.55f);
    EXPECT_TRUE(hit->ActiveSelf());
    EXPECT_EQ(Showing(*hit), 0);
    Seconds(0.4f);
    EXPECT_FALSE(hit->ActiveSelf());

    // Handed out again, it plays from the start.
    eng::GameObject* next = Tappable();
    ASSERT_NE(next, nullptr);
    Tap(ScreenOf(*next));
    ASSERT_EQ(Active(Pool().SwordHitObjects), std::vector<eng::GameObject*>{hit});
    EXPECT_EQ(hit->GetTransform().Position(), next->GetTransform().Position());
    Seconds(0.05f);
    EXPECT_EQ(Showing(*hit), parts);
}

TEST_F(TapEffects, AFindInTheFirstLevelsTutorialAlsoPuffs) {
    // The pick reads the tutorial's flag as the find happens.
    store.SetInt("TutorialPlayed", 0);
    FindNext(0.1f);
    const auto poofs = Active(Pool().PoofObjects);
    const auto hits = Active(Pool().SwordHitObjects);
    ASSERT_EQ(poofs.size(), 1u);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(poofs.front()->GetTransform().Position(), hits.front()->GetTransform().Position());
    EXPECT_EQ(Run().clickprt.Resolve(), hits.front()) << "the hit comes second";
    EXPECT_GT(Showing(*poofs.front()), 0);
    Seconds(1.f);
    EXPECT_TRUE(Active(Pool().PoofObjects).empty());
    EXPECT_TRUE(Active(Pool().SwordHitObjects).empty());
}

TEST_F(TapEffects, AMissShowsTheMarkerAtTheTapAndNoEffect) {
    // The first point down the middle of the screen with nothing findable under it: the level's
    // bare art, or the box of its open areas.
    const auto bareAt = [&](glm::vec2 at) {
        const eng::GameObject* o = World().Raycast(at);
        return !o || !o->CompareTag(trove::kHiddenObjectTag);
    };
    glm::vec2 bare{0.f, 0.f};
    for (float y = 500.f; y < 1400.f && bare.y == 0.f; y += 20.f)
        for (float x = 200.f; x < 880.f; x += 20.f)
            if (bareAt({x, y})) {
                bare = {x, y};
                break;
            }
    ASSERT_NE(bare.y, 0.f) << "no bare ground in view";
    const int found = Run().totalHiddenObjectsFound;
    Tap(bare);
    eng::GameObject* cross = trove::UIManagerTrove::instance->crossImg.Resolve();
    ASSERT_NE(cross, nullptr);
    EXPECT_TRUE(cross->ActiveInHierarchy());
    run->engine->Ui().Layout();
    EXPECT_LT(glm::distance(eng::ui::RectOf(*cross).ScreenPosition(), bare), 1.f);
    EXPECT_TRUE(Active(Pool().SwordHitObjects).empty());
    EXPECT_TRUE(Active(Pool().PoofObjects).empty());
    EXPECT_EQ(Run().totalHiddenObjectsFound, found);
    Seconds(1.2f);
    EXPECT_FALSE(cross->ActiveSelf());
}

TEST_F(TapEffects, FindsBeyondThePoolShowNothingMoreAndStillCount) {
    const size_t each = Pool().SwordHitObjects.size();
    ASSERT_GE(each, 1u);
    const int before = Run().totalHiddenObjectsFound;
    // One more find than there are copies, all within one frame.
    for (size_t i = 0; i <= each; ++i) {
        auto left = Remaining();
        ASSERT_FALSE(left.empty());
        Run().OnPickItemLM(*left.front());
    }
    EXPECT_EQ(Run().totalHiddenObjectsFound, before + static_cast<int>(each) + 1);
    EXPECT_EQ(Active(Pool().SwordHitObjects).size(), each);
    // The last find got none; the last handed out is still the one remembered.
    EXPECT_EQ(Run().clickprt.Resolve(), Pool().SwordHitObjects.back().Resolve());

    Seconds(1.1f);
    EXPECT_TRUE(Active(Pool().SwordHitObjects).empty());
    FindNext(0.05f);
    EXPECT_EQ(Active(Pool().SwordHitObjects),
              std::vector<eng::GameObject*>{Pool().SwordHitObjects.front().Resolve()});
}

TEST_F(TapEffects, AnEffectInFlightDiesWithTheSceneAndTheNewPoolStartsFree) {
    FindNext(0.1f);
    const auto out = Active(Pool().SwordHitObjects);
    ASSERT_EQ(out.size(), 1u);
    const eng::Handle<eng::GameObject> old(out.front());
    const eng::Handle<trove::ObjectPool> oldPool(&Pool());
    ASSERT_NE(run->engine->Scenes().LoadNow(trove::kGamePlayScene), nullptr);
    Seconds(1.5f);
    EXPECT_EQ(old.Resolve(), nullptr);
    EXPECT_EQ(oldPool.Resolve(), nullptr);
    ASSERT_NE(trove::ObjectPool::Instance, nullptr);
    EXPECT_FALSE(Pool().SwordHitObjects.empty());
    EXPECT_TRUE(Active(Pool().SwordHitObjects).empty());
    EXPECT_EQ(Pool().GetSwordHitObject(), Pool().SwordHitObjects.front().Resolve());
}

}  // namespace
}  // namespace level_run
