/*
 * Plays tween sequences in a small world and compares positions at chosen times with values worked
 * out by hand. Children are appended, joined or inserted on a sequence's timeline, then the world
 * is stepped by seconds, by frames or by one long frame. Callbacks write into locals of each test,
 * which must outlive the stepping. Further tests cover loops, killed or orphaned sequences,
 * refused children, and long chains that must keep to the clock.
 */
#include "TweenTestUtil.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace eng;
using tween_test::World;
using tween_test::X;

namespace {

glm::vec2 At(const GameObject& o) {
    return o.GetTransform().LocalPosition();
}

// For positions in mid-motion, where adding up frame times leaves a small error. Finished
// positions are mostly compared exactly.
void ExpectNear(glm::vec2 got, glm::vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

TEST(Sequence, AMoveToAfterAnotherStartsWhereTheFirstEnded) {
    World w;
    GameObject& o = w.Make();
    int completions = 0;
    tween::Sequence(&o)
        .Append(tween::LocalMove(o, {1.f, 0.f}, 0.5f))
        .Append(tween::LocalMove(o, {1.f, 1.f}, 0.5f))
        .OnComplete([&] {
            EXPECT_EQ(At(o), glm::vec2(1.f, 1.f));
            ++completions;
        });
    // At 0.75 s the first move is over and the second is half done, hence x = 1 and y = 0.5.
    w.Seconds(0.75);
    ExpectNear(At(o), {1.f, 0.5f});
    w.Seconds(1.0);
    EXPECT_EQ(completions, 1);

    // One long frame crossing from the first into the second: the first lands before the second reads.
    GameObject& p = w.Make();
    tween::Sequence(&p)
        .Append(tween::LocalMove(p, {1.f, 0.f}, 0.5f))
        .Append(tween::LocalMove(p, {1.f, 1.f}, 0.5f));
    // The first move uses 0.5 s and the other 0.1 s goes to the second, a fifth of its length, so
    // y is 0.2. If the second read its start before the first had landed, x would fall short of 1.
    w.engine->Frame(0.6f);
    ExpectNear(At(p), {1.f, 0.2f});
}

TEST(Sequence, JoinInsertIntervalCallbackAndNesting) {
    World w;
    GameObject& a = w.Make("A");
    GameObject& b = w.Make("B");
    GameObject& c = w.Make("C");
    GameObject& d = w.Make("D");
    uint64_t calledOnFrame = 0;
    SequenceRef inner = tween::Sequence(&d).Append(tween::LocalMove(d, {1.f, 0.f}, 0.5f));
    // On the timeline a runs from 0 to 1 and b joins it from 0 to 0.5. The interval reaches 1.5,
    // where the callback sits. Insert uses absolute times: c runs from 0.25 to 0.75, and inner,
    // which moves d, from 1 to 1.5. The whole is therefore 1.5 s long.
    SequenceRef seq = tween::Sequence(&a)
                          .Append(tween::LocalMove(a, {1.f, 0.f}, 1.f))
                          .Join(tween::LocalMove(b, {1.f, 0.f}, 0.5f))
                          .AppendInterval(0.5f)
                          .AppendCallback([&] { calledOnFrame = w.FrameCount(); })
                          .Insert(0.25f, tween::LocalMove(c, {1.f, 0.f}, 0.5f))
                          .Insert(1.f, inner);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    w.Seconds(0.5);
    EXPECT_NEAR(X(a), 0.5f, 1e-4f);
    EXPECT_EQ(X(b), 1.f);
    // At 0.5 s c has run 0.25 s of its 0.5 s, so it is half way.
    EXPECT_NEAR(X(c), 0.5f, 1e-4f);
    EXPECT_EQ(X(d), 0.f);
    EXPECT_EQ(calledOnFrame, 0u);
    w.Seconds(0.75);
    EXPECT_NEAR(X(d), 0.5f, 1e-4f);
    EXPECT_TRUE(inner.IsActive());
    w.Seconds(0.25);
    // 1.5 s at 60 frames a second is frame 90.
    EXPECT_EQ(calledOnFrame, 90u);
    EXPECT_EQ(X(d), 1.f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

// Position is expected after at seconds; callbacks is the total once both loops are over.
struct SequenceLoopCase {
    const char* name;
    LoopType type;
    double at;
    glm::vec2 position;
    int callbacks;
};

class SequenceLoops : public testing::TestWithParam<SequenceLoopCase> {};

TEST_P(SequenceLoops, ChildrenRestartOrRunBack) {
    const SequenceLoopCase c = GetParam();
    World w;
    GameObject& o = w.Make();
    int callbacks = 0;
    int completions = 0;
    tween::Sequence(&o)
        .Append(tween::LocalMove(o, {1.f, 0.f}, 0.5f))
        .Append(tween::LocalMove(o, {1.f, 1.f}, 0.5f))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(2, c.type)
        .OnComplete([&] { ++completions; });
    // One pass lasts 1 s, so 1.25 s is a quarter into the second. Restart is then half through the
    // first move, at (0.5, 0). Yoyo runs back from the end and has undone half of the second move,
    // at (1, 0.5).
    w.Seconds(c.at);
    ExpectNear(At(o), c.position);
    w.Seconds(3.0);
    // The callback sits at the very end of a pass. Restart reaches it twice; Yoyo turns round on
    // it and counts it once.
    EXPECT_EQ(callbacks, c.callbacks);
    EXPECT_EQ(completions, 1);
    ExpectNear(At(o), c.type == LoopType::Yoyo ? glm::vec2(0.f) : glm::vec2(1.f));
}

INSTANTIATE_TEST_SUITE_P(Tween, SequenceLoops,
                         testing::Values(SequenceLoopCase{"Restart", LoopType::Restart, 1.25, {0.5f, 0.f}, 2},
                                         SequenceLoopCase{"Yoyo", LoopType::Yoyo, 1.25, {1.f, 0.5f}, 1}),
                         [](const testing::TestParamInfo<SequenceLoopCase>& info) {
                             return info.param.name;
                         });

TEST(Sequence, ChildWhoseTargetDiesIsDroppedAndTheRestGoesOn) {
    World w;
    GameObject& owner = w.Make("Owner");
    GameObject& a = w.Make("A");
    GameObject& b = w.Make("B");
    int completions = 0;
    SequenceRef seq = tween::Sequence(&owner)
                          .Append(tween::LocalMove(a, {1.f, 0.f}, 0.5f))
                          .Append(tween::LocalMove(b, {1.f, 0.f}, 0.5f))
                          .OnComplete([&] { ++completions; });
    w.Seconds(0.25);
    w.scene->Destroy(a);
    // Lets the destruction take effect and the sequence notice that its child has no target.
    w.Frames(2);
    EXPECT_TRUE(seq.IsActive());
    w.Seconds(1.0);
    EXPECT_EQ(X(b), 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(seq.IsActive());

    // The owner going takes the whole sequence with it.
    GameObject& owner2 = w.Make("Owner2");
    GameObject& e = w.Make("E");
    SequenceRef seq2 = tween::Sequence(&owner2).Append(tween::LocalMove(e, {1.f, 0.f}, 1.f)).OnComplete([&] {
        ++completions;
    });
    w.Seconds(0.25);
    w.scene->Destroy(owner2);
    w.Seconds(1.0);
    // The tween of e stops where it was when its owner went. The tolerance covers one more frame
    // of motion, about 0.017.
    EXPECT_NEAR(X(e), 0.25f, 0.02f);
    EXPECT_FALSE(seq2.IsActive());
    EXPECT_FALSE(w.Tweens().IsTweening(e.Id()));
    EXPECT_EQ(completions, 1);
}

TEST(Sequence, KillWithCompleteLandsEveryChildAndRunsWhatItCrosses) {
    World w;
    GameObject& a = w.Make("A");
    GameObject& b = w.Make("B");
    int marks = 0;
    int completions = 0;
    SequenceRef seq = tween::Sequence(&a)
                          .Append(tween::LocalMove(a, {1.f, 0.f}, 1.f))
                          .AppendCallback([&] { ++marks; })
                          .Append(tween::Scale(b, 2.f, 1.f).SetDelay(0.5f))
                          .OnComplete([&] { ++completions; });
    w.Seconds(0.5);
    // Killing with completion jumps to the end from 0.5 s. The callback at 1 s is crossed and
    // runs, and the scale lands on 2 though its delay had not even begun.
    seq.Kill(true);
    EXPECT_EQ(X(a), 1.f);
    EXPECT_EQ(b.GetTransform().LocalScale(), glm::vec2(2.f));
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(w.Tweens().ActiveCount(), 0u);
}

TEST(Sequence, RefusesWhatCannotGoIn) {
    World w;
    GameObject& o = w.Make("O");
    GameObject& p = w.Make("P");
    SequenceRef seq = tween::Sequence(&o).Append(tween::LocalMove(o, {1.f, 0.f}, 1.f));
    // A sequence inside itself would have no finite length; it is turned away and the duration
    // stays 1.
    seq.Append(seq);  // into itself
    TweenRef running = tween::LocalMove(p, {0.f, 5.f}, 1.f);
    // One frame is enough to start both the sequence and the loose tween, and from then on neither
    // can be combined further.
    w.Frames(1);
    SequenceRef late = tween::Sequence(&p).Append(running);  // already started: runs on its own
    EXPECT_EQ(late.Duration(), 0.f);
    seq.Append(tween::Scale(o, 3.f, 1.f));  // the sequence has started: the scale runs on its own
    EXPECT_FLOAT_EQ(seq.Duration(), 1.f);
    w.Seconds(1.0);
    EXPECT_EQ(At(o), glm::vec2(1.f, 0.f));
    EXPECT_EQ(At(p), glm::vec2(0.f, 5.f));
    // The scale began later than the move. One frame of it is about 0.033, which the tolerance
    // covers.
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 3.f, 0.05f);
}

struct ChainCase {
    const char* name;
    float step;
    bool sequence;
};

class NoDrift : public testing::TestWithParam<ChainCase> {};

// Sixty steps back to back end when the clock says they should, not a frame per step later.
TEST_P(NoDrift, ChainedStepsKeepToTheClock) {
    const ChainCase c = GetParam();
    World w;
    GameObject& o = w.Make();
    constexpr int kSteps = 60;
    uint64_t endFrame = 0;
    // The function calls itself through this variable, and completions hold a reference to it, so
    // it is declared where it outlives the whole chain.
    std::function<void(int)> next;
    if (c.sequence) {
        // This handle goes away at the end of the block while the sequence plays on, so the tween
        // system keeps it going.
        SequenceRef seq = tween::Sequence(&o);
        for (int i = 1; i <= kSteps; ++i)
            seq.Append(tween::LocalMove(o, {static_cast<float>(i), 0.f}, c.step));
        seq.OnComplete([&] { endFrame = w.FrameCount(); });
    } else {
        next = [&](int i) {
            if (i > kSteps) {
                endFrame = w.FrameCount();
                return;
            }
            // The index is copied, as the parameter is gone by the time the move completes.
            tween::LocalMove(o, {static_cast<float>(i), 0.f}, c.step).OnComplete([&next, i] { next(i + 1); });
        };
        next(1);
    }
    // Zero means not finished yet; the guard ends the wait if the chain stalls.
    for (int guard = 0; guard < 1000 && endFrame == 0; ++guard) w.Frames(1);
    // 60 steps of 0.1 s are 360 frames, and of 0.07 s 252. A step of 0.07 s is 4.2 frames, so
    // rounding each step up to a whole frame would end 48 frames late.
    const auto expected = static_cast<int64_t>(std::lround(kSteps * static_cast<double>(c.step) * 60.0));
    EXPECT_LE(std::llabs(static_cast<int64_t>(endFrame) - expected), 1) << "ended on frame " << endFrame;
    EXPECT_EQ(X(o), static_cast<float>(kSteps));
}

INSTANTIATE_TEST_SUITE_P(Tween, NoDrift,
                         testing::Values(ChainCase{"CompletionChainTenth", 0.1f, false},
                                         ChainCase{"CompletionChainOddStep", 0.07f, false},
                                         ChainCase{"SequenceTenth", 0.1f, true},
                                         ChainCase{"SequenceOddStep", 0.07f, true}),
                         [](const testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

}  // namespace
