#include "EconomyUiRig.h"

#include "engine/Component.h"
#include "game/shell/ObjectPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rig::Rig;
using trove::ObjectPool;

// Counts the hooks a pooled copy gets.
class Probe final : public eng::Component {
    TROVE_COMPONENT(Probe)

  public:
    int awakes = 0;
    int enables = 0;

  protected:
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
};

struct PoolScene {
    explicit PoolScene(int effects = 3, int icons = 4, int seconds = 1) {
        eng::GameObject& o = r.scene->CreateObject("ObjectPool");
        container = &r.scene->CreateObject("PoolContainer");
        pool = &o.AddComponent<ObjectPool>();
        pool->SwordHitObj = [](eng::GameObject& copy) { copy.AddComponent<Probe>(); };
        pool->PoofObj = [](eng::GameObject& copy) { copy.AddComponent<Probe>(); };
        pool->HiddenObj = [](eng::GameObject& copy) { copy.AddComponent<Probe>(); };
        pool->PoolContainer = container;
        pool->amountToPoolEach = effects;
        pool->amountOfPoolForHiddenObjects = icons;
        pool->deactivateObjectTimeInSeconds = seconds;
        r.Frames(1);  // the pool fills when it starts
    }
    [[nodiscard]] static int IndexOf(const std::vector<eng::Handle<eng::GameObject>>& copies,
                                     eng::GameObject* o) {
        for (size_t i = 0; i < copies.size(); ++i)
            if (copies[i].Resolve() == o) return static_cast<int>(i);
        return -1;
    }

    Rig r;
    eng::GameObject* container = nullptr;
    ObjectPool* pool = nullptr;
};

TEST(UiHelpersPool, FillsThreeFixedPoolsOfInactiveCopiesWhenItStarts) {
    PoolScene s(3, 4);
    EXPECT_EQ(ObjectPool::Instance, s.pool);
    EXPECT_EQ(s.pool->SwordHitObjects.size(), 3u);
    EXPECT_EQ(s.pool->PoofObjects.size(), 3u);
    EXPECT_EQ(s.pool->HiddenObjects.size(), 4u);
    eng::GameObject& self = s.pool->GetGameObject();
    // In creation order: the sword hits, then the poofs under the pool, then the icons.
    ASSERT_EQ(self.ChildCount(), 6u);
    EXPECT_EQ(self.Child(0), s.pool->SwordHitObjects[0].Resolve());
    EXPECT_EQ(self.Child(3), s.pool->PoofObjects[0].Resolve());
    EXPECT_EQ(s.container->ChildCount(), 4u);
    for (const auto* list : {&s.pool->SwordHitObjects, &s.pool->PoofObjects, &s.pool->HiddenObjects})
        for (const auto& h : *list) {
            ASSERT_NE(h.Resolve(), nullptr);
            EXPECT_FALSE(h->ActiveSelf());
            // Nothing of a copy wakes before it is first handed out.
            EXPECT_EQ(h->GetComponent<Probe>()->awakes, 0);
        }
}

TEST(UiHelpersPool, AnExhaustedPoolGivesNoneAndTheFirstCopyToExpireIsHandedOutNext) {
    PoolScene s(3, 0, 1);
    auto& copies = s.pool->SwordHitObjects;
    std::vector<eng::GameObject*> out;
    out.push_back(s.pool->GetSwordHitObject());  // t = 1/60
    s.r.Seconds(0.5f);
    out.push_back(s.pool->GetSwordHitObject());
    s.r.Seconds(0.1f);
    out.push_back(s.pool->GetSwordHitObject());
    EXPECT_EQ(PoolScene::IndexOf(copies, out[0]), 0);
    EXPECT_EQ(PoolScene::IndexOf(copies, out[1]), 1);
    EXPECT_EQ(PoolScene::IndexOf(copies, out[2]), 2);
    EXPECT_EQ(out[0]->GetComponent<Probe>()->awakes, 1);

    EXPECT_EQ(s.pool->GetSwordHitObject(), nullptr);
    // Copy 0 goes off exactly 1 s after it was handed out, and is the one handed out next.
    s.r.Seconds(0.4f - 1.f / 60.f);
    EXPECT_TRUE(out[0]->ActiveSelf());
    EXPECT_EQ(s.pool->GetSwordHitObject(), nullptr);
    s.r.Frames(1);
    EXPECT_FALSE(out[0]->ActiveSelf());
    EXPECT_TRUE(out[1]->ActiveSelf());
    EXPECT_EQ(s.pool->GetSwordHitObject(), out[0]);
    EXPECT_EQ(s.pool->GetSwordHitObject(), nullptr);
    // The tap-effect pools are separate.
    EXPECT_EQ(PoolScene::IndexOf(s.pool->PoofObjects, s.pool->GetPoofObject()), 0);
}

TEST(UiHelpersPool, ACopySwitchedOffEarlyAndHandedOutAgainRunsItsNewTimeInFull) {
    PoolScene s(1, 0, 1);
    eng::GameObject* copy = s.pool->GetSwordHitObject();
    s.r.Seconds(0.5f);
    copy->SetActive(false);
    ASSERT_EQ(s.pool->GetSwordHitObject(), copy);
    s.r.Seconds(0.75f);  // past the first hand-out's second
    EXPECT_TRUE(copy->ActiveSelf());
    s.r.Seconds(0.25f);
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST(UiHelpersPool, EffectsUnderAnInactiveParentCountAsFreeButIconsGoByTheirOwnFlag) {
    PoolScene s(2, 2);
    eng::GameObject* icon = s.pool->GetHiddenObject();
    eng::GameObject* effect = s.pool->GetPoofObject();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(effect, nullptr);
    s.container->SetActive(false);
    s.pool->GetGameObject().SetActive(false);
    // The effect under the switched-off pool is free again: the first copy is handed out again.
    EXPECT_EQ(s.pool->GetPoofObject(), effect);
    // The icon keeps its own flag on, so it is still in use.
    eng::GameObject* second = s.pool->GetHiddenObject();
    EXPECT_NE(second, icon);
    EXPECT_EQ(PoolScene::IndexOf(s.pool->HiddenObjects, second), 1);
    EXPECT_EQ(s.pool->GetHiddenObject(), nullptr);
}

TEST(UiHelpersPool, IconsComeBackByBeingSwitchedOffLowestFirst) {
    PoolScene s(0, 3);
    std::vector<eng::GameObject*> icons;
    for (int i = 0; i < 3; ++i) icons.push_back(s.pool->GetHiddenObject());
    EXPECT_EQ(s.pool->GetHiddenObject(), nullptr);
    icons[2]->SetActive(false);
    icons[1]->SetActive(false);
    EXPECT_EQ(s.pool->GetHiddenObject(), icons[1]);
    // Icons do not time out.
    s.r.Seconds(3.f);
    EXPECT_TRUE(icons[0]->ActiveSelf());
    s.pool->turnEveryHiddentFalse();
    for (auto* icon : icons) EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(s.pool->GetHiddenObject(), icons[0]);
}

TEST(UiHelpersPool, TheFirstPoolToWakeIsTheInstanceAndDestructionClearsIt) {
    PoolScene s;
    s.r.scene->CreateObject("SecondPool").AddComponent<ObjectPool>();
    EXPECT_EQ(ObjectPool::Instance, s.pool);
    s.r.scene->Destroy(s.pool->GetGameObject());
    s.r.Frames(1);
    // The second pool woke while the first was there, so it never became the instance.
    EXPECT_EQ(ObjectPool::Instance, nullptr);
}

}  // namespace
