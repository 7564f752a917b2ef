/*
 * Checks the tween system from easing curves up to callbacks that kill or start tweens in the
 * middle of a step. Tests create tweens through the factories, set them up by chaining on the
 * returned TweenRef, then advance a World in frames or seconds and read back transforms, counters
 * and the manager's active count. Nothing moves between those calls, so handles and callbacks can
 * be set up before the first step. Two parameterised tables cover easing shapes and loop modes;
 * the other tests each build their own small scene.
 */
#include "TweenTestUtil.h"

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace eng;
using tween_test::Probe;
using tween_test::World;
using tween_test::X;

namespace {

// Expected eased progress at 25% and 50% of the time. Both ends are left out of the table because
// the test requires exactly 0 and 1 there for each ease.
struct EaseCase {
    Ease ease;
    float quarter;
    float half;
};

class EaseTable : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, EndsExactlyAndShapesTheMiddle) {
    const EaseCase c = GetParam();
    EXPECT_EQ(ApplyEase(c.ease, 0.f), 0.f);
    EXPECT_EQ(ApplyEase(c.ease, 1.f), 1.f);
    EXPECT_NEAR(ApplyEase(c.ease, 0.25f), c.quarter, 1e-5f);
    EXPECT_NEAR(ApplyEase(c.ease, 0.5f), c.half, 1e-5f);

    // The same shape through a real tween on the 60 fps clock: 1 s from x = 0 to x = 1.
    World w;
    GameObject& o = w.Make();
    tween::LocalMove(o, {1.f, 0.f}, 1.f).SetEase(c.ease);
    // 15 frames at 60 fps are 0.25 s, a quarter of the tween, and the next 15 reach the half. The
    // tolerance is wider than for the direct call because frame times are summed.
    w.Frames(15);
    EXPECT_NEAR(X(o), c.quarter, 1e-4f);
    w.Frames(15);
    EXPECT_NEAR(X(o), c.half, 1e-4f);
    w.Frames(30);
    EXPECT_EQ(X(o), 1.f);
    EXPECT_EQ(w.Tweens().ActiveCount(), 0u);
}

// The Back eases leave the 0 to 1 range: InBack first pulls below the start, and OutBack is its
// mirror, so its value at half time is 1 + 0.0876975.
INSTANTIATE_TEST_SUITE_P(Tween, EaseTable,
                         testing::Values(EaseCase{Ease::Linear, 0.25f, 0.5f},
                                         EaseCase{Ease::InQuad, 0.0625f, 0.25f},
                                         EaseCase{Ease::OutQuad, 0.4375f, 0.75f},
                                         EaseCase{Ease::InOutQuad, 0.125f, 0.5f},
                                         EaseCase{Ease::InBack, -0.0641366f, -0.0876975f},
                                         EaseCase{Ease::OutBack, 0.8174097f, 1.0876975f}));

TEST(Tween, FactoriesLandOnTheirTargets) {
    World w;
    GameObject& parent = w.Make("Parent");
    parent.GetTransform().SetLocalPosition({10.f, 0.f});
    GameObject& o = w.Make("Child", &parent);
    tween::Move(o, {3.f, 4.f}, 0.5f);
    // Lasts half as long as the other two, so it has already ended at the first check and must
    // hold its value while they finish.
    tween::Scale(o, 2.f, 0.25f);
    tween::Rotate(o, 450.f, 0.5f);
    w.Seconds(0.25);
    EXPECT_NEAR(o.GetTransform().Rotation(), 225.f, 1e-3f);  // literally, not the short way round
    w.Seconds(0.25);
    EXPECT_EQ(o.GetTransform().Position(), glm::vec2(3.f, 4.f));  // world, through the parent
    // The parent sits at x = 10, so world x = 3 is local x = 3 - 10 = -7.
    EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec2(-7.f, 4.f));
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec2(2.f, 2.f));
    EXPECT_NEAR(o.GetTransform().Rotation(), 450.f, 1e-4f);
}

TEST(Tween, DelayWaitsAndStartValuesAreReadWhenItEnds) {
    World w;
    GameObject& o = w.Make();
    int updates = 0;
    TweenRef t = tween::LocalMove(o, {10.f, 0.f}, 1.f).SetDelay(0.5f).OnUpdate([&] { ++updates; });
    w.Frames(10);
    o.GetTransform().SetLocalPosition({2.f, 0.f});  // moved by someone else during the delay
    // 10 + 19 = 29 frames, one short of the 30 that make up the 0.5 s delay, so no update may have
    // run yet.
    w.Frames(19);
    EXPECT_EQ(X(o), 2.f);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(t.Elapsed(), 0.f);
    // 29 + 31 = 60 frames: 30 for the delay and 30 of the tween itself. Starting from the 2 set
    // during the delay, halfway to 10 is 2 + 8 * 0.5 = 6.
    w.Frames(31);
    EXPECT_NEAR(X(o), 6.f, 1e-3f);  // halfway from where it was when the delay ended
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
    w.Seconds(0.5);
    EXPECT_EQ(X(o), 10.f);
    EXPECT_FALSE(t.IsActive());
}

// One moment in a looping tween from x = 0 to x = 1, one second a loop: at is the time in seconds,
// x the position expected then, and a negative loops means it does not end. No ease is set, so
// progress is linear. Example: a forever yoyo at 101.25 s has finished 101 loops, an odd number,
// so it is on its way back and a quarter of the way gives 0.75.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    double at;
    float x;
    bool active;
};

class LoopTable : public testing::TestWithParam<LoopCase> {};

TEST_P(LoopTable, RunsEachLoop) {
    const LoopCase c = GetParam();
    World w;
    GameObject& o = w.Make();
    int completions = 0;
    TweenRef t =
        tween::LocalMove(o, {1.f, 0.f}, 1.f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    w.Seconds(c.at);
    EXPECT_NEAR(X(o), c.x, 1e-4f);
    EXPECT_EQ(t.IsActive(), c.active);
    EXPECT_EQ(completions, c.active ? 0 : 1);
    // Longer than what is left of the finite cases, at most 1.5 s, so those have ended by now and
    // a repeated completion would show up in the count.
    w.Seconds(3.0);
    EXPECT_EQ(completions, c.loops < 0 ? 0 : 1);  // once, at the very end
}

INSTANTIATE_TEST_SUITE_P(Tween, LoopTable,
                         testing::Values(LoopCase{"RestartSecondLoop", 3, LoopType::Restart, 1.5, 0.5f, true},
                                         LoopCase{"RestartThirdLoop", 3, LoopType::Restart, 2.25, 0.25f,
                                                  true},
                                         LoopCase{"RestartEnd", 3, LoopType::Restart, 3.0, 1.f, false},
                                         LoopCase{"YoyoComingBack", 2, LoopType::Yoyo, 1.25, 0.75f, true},
                                         LoopCase{"YoyoEndsAtStart", 2, LoopType::Yoyo, 2.0, 0.f, false},
                                         LoopCase{"YoyoOddEndsAtEnd", 3, LoopType::Yoyo, 3.0, 1.f, false},
                                         LoopCase{"ForeverRestart", -1, LoopType::Restart, 100.5, 0.5f, true},
                                         LoopCase{"ForeverYoyo", -1, LoopType::Yoyo, 101.25, 0.75f, true}),
                         [](const testing::TestParamInfo<LoopCase>& info) { return info.param.name; });

TEST(Tween, OnCompleteRunsOnceAfterTheFinalValue) {
    World w;
    GameObject& o = w.Make();
    std::vector<float> seen;
    int updatesAtComplete = -1;
    int updates = 0;
    // 0.2 s at 60 fps is 12 frames, which is where the 12 updates below come from. OutBack
    // overshoots on the way, yet the value seen at completion must be exactly the target.
    tween::LocalMove(o, {0.3f, 0.f}, 0.2f)
        .SetEase(Ease::OutBack)
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] {
            seen.push_back(X(o));
            updatesAtComplete = updates;
        });
    w.Seconds(1.0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 0.3f);
    EXPECT_EQ(updatesAtComplete, 12);  // the last update, with the final value, came first
    EXPECT_EQ(updates, 12);
}

TEST(Tween, KillStopsWhereItIsOrCompletes) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "plain");
        World w;
        GameObject& o = w.Make();
        int completions = 0;
        TweenRef t = tween::LocalMove(o, {1.f, 0.f}, 1.f).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
            EXPECT_EQ(X(o), 0.f);  // a yoyo of two loops ends where it began
            ++completions;
        });
        w.Seconds(0.5);
        // Half a second is the middle of the first of two loops. A plain kill leaves x at 0.5; a
        // completing one jumps to the end of the whole yoyo, back at 0, not to the end of the
        // current loop at 1.
        t.Kill(complete);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(w.Tweens().ActiveCount(), 0u);
        EXPECT_EQ(X(o), complete ? 0.f : 0.5f);
        // Runs on past the kill to show that no later frame moves the object or fires the
        // callback.
        w.Seconds(1.0);
        EXPECT_EQ(X(o), complete ? 0.f : 0.5f);
        EXPECT_EQ(completions, complete ? 1 : 0);
        t.Kill(true);  // an ended tween stays ended
        EXPECT_EQ(completions, complete ? 1 : 0);
    }
}

TEST(Tween, KillPauseAndPlayByTarget) {
    World w;
    GameObject& a = w.Make("A");
    GameObject& b = w.Make("B");
    Probe& probe = a.AddComponent<Probe>();
    tween::LocalMove(a, {1.f, 0.f}, 1.f);
    // Owned by the Probe component rather than by its object, so it is found under the probe's id
    // as well as through the object's.
    tween::To(
        &probe, [&] { return probe.value; }, [&](float v) { probe.value = v; }, 1.f, 1.f);
    tween::LocalMove(b, {1.f, 0.f}, 1.f);
    w.Seconds(0.25);
    EXPECT_TRUE(w.Tweens().IsTweening(probe.Id()));

    // The object's id reaches the tweens on its components too.
    w.Tweens().Kill(a.Id());
    EXPECT_FALSE(w.Tweens().IsTweening(a.Id()));
    EXPECT_FALSE(w.Tweens().IsTweening(probe.Id()));
    EXPECT_TRUE(w.Tweens().IsTweening(b.Id()));
    EXPECT_EQ(w.Tweens().ActiveCount(), 1u);

    w.Tweens().Pause(b.Id());
    // While b is paused, a and the probe must also hold the 0.25 they had when their tweens were
    // killed.
    w.Seconds(0.5);
    EXPECT_NEAR(X(b), 0.25f, 1e-4f);
    EXPECT_NEAR(probe.value, 0.25f, 1e-4f);
    EXPECT_NEAR(X(a), 0.25f, 1e-4f);
    EXPECT_TRUE(w.Tweens().IsTweening(b.Id()));  // paused, still there
    w.Tweens().Play(b.Id());
    // The paused 0.5 s does not count: 0.25 s before the pause and 0.25 s after it give 0.5.
    w.Seconds(0.25);
    EXPECT_NEAR(X(b), 0.5f, 1e-4f);

    w.Tweens().Kill(b.Id(), true);
    EXPECT_EQ(X(b), 1.f);
    EXPECT_EQ(w.Tweens().ActiveCount(), 0u);
}

TEST(Tween, DiesSilentlyWithItsTarget) {
    World w;
    GameObject& doomed = w.Make("Doomed");
    Probe& probe = doomed.AddComponent<Probe>();
    GameObject& other = w.Make("Other");
    int completions = 0;
    // One tween targets the object and one a component on it. Destroying the object must end both
    // without their completions, since a completion callback could reach for what is gone.
    TweenRef move = tween::Shake(doomed, 1.f, 1.f).OnComplete([&] { ++completions; });
    TweenRef fade = tween::To(
                        &probe, [&] { return probe.value; }, [&](float v) { probe.value = v; }, 1.f, 1.f)
                        .OnComplete([&] { ++completions; });
    TweenRef survivor = tween::LocalMove(other, {1.f, 0.f}, 1.f);
    w.Seconds(0.5);
    w.scene->Destroy(doomed);
    w.Seconds(1.0);  // the doomed object is freed at the end of the first of these frames
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(completions, 0);
    // The survivor ran 0.5 s before the destruction and had another full second after it, enough
    // for its one-second move.
    EXPECT_EQ(X(other), 1.f);
    EXPECT_FALSE(survivor.IsActive());
    EXPECT_EQ(w.Tweens().ActiveCount(), 0u);
}

TEST(Tween, UnscaledTimeRunsWhileGameTimeStands) {
    World w;
    GameObject& panel = w.Make("Panel");
    GameObject& world = w.Make("World");
    int completions = 0;
    tween::LocalMove(panel, {1.f, 0.f}, 1.f).SetUpdate(TimeMode::Unscaled).OnComplete([&] { ++completions; });
    TweenRef frozen = tween::LocalMove(world, {1.f, 0.f}, 1.f);
    // A scale of 0 stops game time while frames keep coming, as in a pause menu whose panels still
    // have to animate.
    w.engine->GetTime().SetTimeScale(0.f);
    w.Seconds(0.5);
    EXPECT_NEAR(X(panel), 0.5f, 1e-4f);
    EXPECT_EQ(X(world), 0.f);
    w.Seconds(0.5);
    EXPECT_EQ(X(panel), 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(frozen.IsPlaying());
    w.engine->GetTime().SetTimeScale(2.f);
    // At scale 2, a quarter of a second of frames is half a second of game time, so the frozen
    // tween gets to 0.5 from its start.
    w.Seconds(0.25);
    EXPECT_NEAR(X(world), 0.5f, 1e-4f);
}

TEST(Tween, CallbacksMayKillAndStartTweensWhileStepping) {
    World w;
    GameObject& a = w.Make("A");
    GameObject& b = w.Make("B");
    GameObject& c = w.Make("C");

    // Kills itself from its own update: no completion, stays where it was.
    int selfCompletions = 0;
    // Declared ahead of the chain because the callback captures it by reference. It is assigned
    // before the first frame steps the tween, so the callback finds a filled handle.
    TweenRef self;
    self = tween::LocalMove(a, {1.f, 0.f}, 1.f)
               .OnUpdate([&] {
                   if (X(a) >= 0.5f) self.Kill();
               })
               .OnComplete([&] { ++selfCompletions; });

    // Completes itself from its own update: one completion, at the end value.
    int finishCompletions = 0;
    TweenRef finisher;
    // Kills on its first update, while the tween is still being stepped. The step must not go on
    // to complete it a second time.
    finisher = tween::LocalMove(b, {1.f, 0.f}, 1.f).OnUpdate([&] { finisher.Kill(true); }).OnComplete([&] {
        ++finishCompletions;
    });

    // Its completion kills a tween stepped after it in the same frame and starts a new one.
    TweenRef later;
    TweenRef started;
    // Created before the scale tween, so it is stepped first and its completion finds that tween
    // still waiting for its turn in the frame.
    tween::Delay(&c, 0.25f).OnComplete([&] {
        later.Kill();
        started = tween::LocalMove(c, {5.f, 0.f}, 0.25f);
    });
    later = tween::Scale(c, 3.f, 1.f);

    w.Seconds(0.25);
    EXPECT_FALSE(later.IsActive());
    EXPECT_TRUE(started.IsActive());
    w.Seconds(1.0);
    // The kill comes on the first frame where x reaches 0.5. One frame moves x by 1/60, about
    // 0.017, so the tolerance covers a stop one frame late.
    EXPECT_NEAR(X(a), 0.5f, 0.02f);
    EXPECT_EQ(selfCompletions, 0);
    EXPECT_EQ(X(b), 1.f);
    EXPECT_EQ(finishCompletions, 1);
    // The scale was heading from 1 to 3 over a second and was killed near 0.25 s, at about 1.5.
    // Had it gone on, it would be past 2 by now.
    EXPECT_LT(c.GetTransform().LocalScale().x, 2.f);
    EXPECT_EQ(X(c), 5.f);

    // Everything killed from a callback in the middle of a step.
    tween::LocalMove(a, {9.f, 0.f}, 1.f);
    // Sits between the moves of a and c, so the list is emptied with one tween already stepped in
    // that frame and one still to come.
    tween::Delay(&b, 0.1f).OnComplete([&] { w.Tweens().KillAll(); });
    tween::LocalMove(c, {9.f, 0.f}, 1.f);
    w.Seconds(0.5);
    EXPECT_EQ(w.Tweens().ActiveCount(), 0u);
    EXPECT_LT(X(c), 9.f);
}

TEST(Tween, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    World w;
    GameObject& a = w.Make("A");
    GameObject& b = w.Make("B");
    tween::Delay(&a, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    // The getter is called for the start value and throws there, so this covers an exception from
    // outside the completion callback. Neither throw may stop the move of b or leave a tween
    // counted as active.
    tween::To(
        &a, []() -> float { throw std::runtime_error("no getter"); }, [](float) {}, 1.f, 0.2f);
    tween::LocalMove(b, {1.f, 0.f}, 0.5f);
    w.Seconds(1.0);
    EXPECT_EQ(X(b), 1.f);
    EXPECT_EQ(w.Tweens().ActiveCount(), 0u);
}

TEST(Tween, BadArgumentsAreRefusedQuietly) {
    World w;
    GameObject& o = w.Make();
    Handle<Object> gone(&o);
    w.scene->Destroy(o);
    // Destruction takes effect as the frame ends, so the handle needs this frame to go empty.
    w.Frames(1);
    EXPECT_FALSE(tween::Delay(gone, 1.f).IsActive());
    EXPECT_FALSE(tween::To(Handle<Object>(), nullptr, nullptr, 1.f, 1.f).IsActive());
    TweenRef none;
    // A reference without a tween still returns itself from the setters, so a chain on a refused
    // tween needs no check in the caller.
    none.SetEase(Ease::InQuad).SetLoops(3).Kill(true);
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.Duration(), 0.f);

    GameObject& p = w.Make();
    TweenRef t = tween::LocalMove(p, {1.f, 0.f}, 0.5f).SetLoops(0);  // not a count: runs once
    EXPECT_EQ(t.Duration(), 0.5f);
    w.Seconds(0.25);
    t.SetDelay(3.f).SetLoops(4);  // too late: it has started
    EXPECT_EQ(t.Duration(), 0.5f);
    // 0.5 s in total. The move ends on its first schedule, which shows that the late delay and
    // loop count had no effect.
    w.Seconds(0.25);
    EXPECT_EQ(X(p), 1.f);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, PunchAndShakeReturnToWhereTheyBegan) {
    World w;
    GameObject& puncher = w.Make("Punch");
    puncher.GetTransform().SetLocalScale({1.f, 1.f});
    GameObject& bumper = w.Make("Bump");
    bumper.GetTransform().SetLocalPosition({2.f, 3.f});
    GameObject& shaker = w.Make("Shake");
    shaker.GetTransform().SetLocalPosition({-1.f, 1.f});

    tween::PunchScale(puncher, {0.5f, 0.5f}, 0.5f);
    tween::PunchPosition(bumper, {0.f, 1.f}, 0.5f, 6, 0.f);
    tween::Shake(shaker, 0.4f, 0.5f);
    float maxScale = 1.f;
    float minBumpY = 3.f;
    float maxShake = 0.f;
    // The peaks come somewhere in the middle, so the extremes are sampled after each of the 30
    // frames that make up the shared 0.5 s.
    for (int i = 0; i < 30; ++i) {
        w.Frames(1);
        maxScale = std::max(maxScale, puncher.GetTransform().LocalScale().x);
        minBumpY = std::min(minBumpY, bumper.GetTransform().LocalPosition().y);
        maxShake =
            std::max(maxShake, glm::length(shaker.GetTransform().LocalPosition() - glm::vec2(-1.f, 1.f)));
    }
    EXPECT_GT(maxScale, 1.2f);
    // The punch adds at most its own 0.5 to the starting scale of 1.
    EXPECT_LE(maxScale, 1.5f);
    EXPECT_FLOAT_EQ(minBumpY, 3.f);  // no elasticity: never swings back past the start
    EXPECT_GT(maxShake, 0.1f);
    EXPECT_LE(maxShake, 0.4f + 1e-5f);
    // Compared exactly: the final frame must restore the start value itself, without any leftover
    // from the swing.
    EXPECT_EQ(puncher.GetTransform().LocalScale(), glm::vec2(1.f, 1.f));
    EXPECT_EQ(bumper.GetTransform().LocalPosition(), glm::vec2(2.f, 3.f));
    EXPECT_EQ(shaker.GetTransform().LocalPosition(), glm::vec2(-1.f, 1.f));
}

}  // namespace
