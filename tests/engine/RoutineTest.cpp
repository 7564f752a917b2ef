/*
 * Tests coroutines owned by a component: when they resume, how they await one another, and what
 * stops them. The component's routines append text to a log, often with the frame number, so one
 * comparison checks both order and timing. Each test loads a scene with a fresh host, starts
 * routines, advances the engine by a number of frames and compares the log. Frames last 1/60 s, so
 * a wait of 0.5 s ends 30 frames after it began.
 */
#include "TestEngine.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"

#include <stdexcept>

#include <gtest/gtest.h>

using namespace eng;
using testing_support::TestEngine;

namespace {

class Host : public Component {
    TROVE_COMPONENT(Host)
  public:
    std::vector<std::string> log;
    uint64_t Frame() const { return GetEngine().GetTime().FrameCount(); }

    Routine Steps() {
        log.push_back("begin@" + std::to_string(Frame()));
        co_await NextFrame();
        log.push_back("next@" + std::to_string(Frame()));
        co_await Wait(1.5f);
        log.push_back("waited@" + std::to_string(Frame()));
    }
    Routine Realtime(float s) {
        co_await WaitRealtime(s);
        log.push_back("real@" + std::to_string(Frame()));
    }
    Routine Child() {
        co_await Wait(0.5f);
        log.push_back("child@" + std::to_string(Frame()));
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent@" + std::to_string(Frame()));
    }
    // The routine keeps a reference to the caller's flag across frames, so the flag must outlive
    // the routine.
    Routine Until(bool& flag) {
        co_await WaitUntil([&flag] { return flag; });
        log.push_back("until@" + std::to_string(Frame()));
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    // The tag is taken by value so that it lives in the coroutine's own state. A reference to the
    // temporary made from "other" would dangle once StartCoroutine's statement ended.
    Routine Ticker(std::string tag) {
        for (;;) {
            co_await NextFrame();
            log.push_back(tag + "@" + std::to_string(Frame()));
        }
    }
    Routine AwaitsTicker() {
        co_await Ticker("child");
        log.push_back("parent-after");
    }
    Routine AwaitsAwaiter() {
        co_await AwaitsTicker();
        log.push_back("grandparent-after");
    }
    Routine Throws() {
        co_await Wait(0.1f);
        throw std::runtime_error("the card went missing");
    }
    Routine AwaitsThrower() {
        co_await Throws();
        log.push_back("parent-goes-on@" + std::to_string(Frame()));
    }
    // Takes a pointer because the handle does not exist until StartCoroutine returns. The first
    // NextFrame gives the caller time to store it before it is read here.
    Routine StopsItself(RoutineHandle* self) {
        co_await NextFrame();
        StopCoroutine(*self);
        log.push_back("after-stop");  // still runs to the next suspension point
        co_await NextFrame();
        log.push_back("never");
    }
};

struct RoutineTest : ::testing::Test {
    TestEngine t;
    // Points into the scene, which holds the component; it must not be used once its object is
    // destroyed.
    Host* host = nullptr;
    void SetUp() override {
        t.Load("S", [&](Scene& s) { host = &s.CreateObject("Host").AddComponent<Host>(); });
    }
};

}  // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenFollowsTheClock) {
    host->StartCoroutine(host->Steps());
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin@0"}));
    t.Frames(92);
    // Frame 1 resumes after NextFrame; 1.5 s of 1/60 s frames later is frame 91.
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin@0", "next@1", "waited@91"}));
}

TEST_F(RoutineTest, GameTimeWaitsPauseAtTimeScaleZeroRealTimeWaitsDoNot) {
    t.engine->GetTime().SetTimeScale(0.f);
    host->StartCoroutine(host->Steps());
    host->StartCoroutine(host->Realtime(0.5f));
    t.Frames(120);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin@0", "next@1", "real@30"}));
    t.engine->GetTime().SetTimeScale(1.f);
    // None of the 1.5 s passed while the scale was zero, so the full 90 frames are still due: 120
    // + 90 = 210.
    t.Frames(90);
    EXPECT_EQ(host->log.back(), "waited@210");
}

TEST_F(RoutineTest, AwaitedChildRunsFirstAndWaitUntilChecksEachFrame) {
    bool flag = false;
    host->StartCoroutine(host->Parent());
    host->StartCoroutine(host->Until(flag));
    t.Frames(40);
    // Set after frame 40 has run, so the condition is first seen true in frame 41. The parent logs
    // at 31 because it resumes one frame after its child ends at 30.
    flag = true;
    t.Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"child@30", "parent@31", "until@41"}));
}

TEST_F(RoutineTest, StoppedByHandleByDisableAndByDestroy) {
    auto h = host->StartCoroutine(host->Forever());
    t.Frames(3);
    EXPECT_EQ(host->log.size(), 3u);
    host->StopCoroutine(h);
    // Stopping also makes the caller's handle test false.
    EXPECT_FALSE(h);
    t.Frames(3);
    EXPECT_EQ(host->log.size(), 3u);

    host->StartCoroutine(host->Forever());
    host->SetEnabled(false);
    t.Frames(2);
    EXPECT_EQ(host->log.size(), 3u) << "disabling the owner stops its routines";
    host->SetEnabled(true);
    // The host is enabled again first, so the refusal comes from the empty routine and not from a
    // disabled owner.
    EXPECT_FALSE(host->StartCoroutine(Routine{}));  // an empty routine is refused

    host->StartCoroutine(host->Forever());
    t.Frames(1);
    host->GetScene().Destroy(host->GetGameObject());
    t.Frames(3);
    // Asks the engine for the count, since the host and its log went with the destroyed object.
    EXPECT_EQ(t.engine->GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    RoutineHandle self;
    self = host->StartCoroutine(host->StopsItself(&self));
    t.Frames(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"after-stop"}));
    EXPECT_EQ(t.engine->GetRoutines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutines) {
    host->GetGameObject().SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(host->Forever()));
}

TEST_F(RoutineTest, StoppingARoutineStopsTheSubStepsItAwaits) {
    struct Case {
        const char* what;
        bool grandchild;
    } cases[] = {
        {"a child", false},
        {"a grandchild", true},
    };
    // Frame numbers carry on from one case to the next, so the expected entries are computed from
    // the current frame instead of being fixed.
    for (const auto& c : cases) {
        host->log.clear();
        auto other = host->StartCoroutine(host->Ticker("other"));
        auto h = host->StartCoroutine(c.grandchild ? host->AwaitsAwaiter() : host->AwaitsTicker());
        t.Frames(2);
        // Two tickers over two frames give four entries. The awaiting routines add none, because a
        // ticker never finishes.
        EXPECT_EQ(host->log.size(), 4u) << c.what;
        host->StopCoroutine(h);
        const auto at = [&](int later) { return "other@" + std::to_string(host->Frame() + later); };
        const std::vector<std::string> expected{at(1), at(2), at(3)};
        t.Frames(3);
        // Skips the four entries from before the stop. A surviving child would add its own lines
        // here, and a stop that reached too far would remove those of the unrelated ticker.
        const std::vector<std::string> late(host->log.begin() + 4, host->log.end());
        EXPECT_EQ(late, expected) << c.what
                                  << " keeps ticking after its parent stopped, or the stop reached too far";
        host->StopCoroutine(other);
        EXPECT_EQ(t.engine->GetRoutines().Count(), 0u) << c.what;
    }
}

TEST_F(RoutineTest, AFailingChildLogsItsOwnersNameAndItsParentGoesOn) {
    const size_t mark = logging::Capture().Count();
    host->StartCoroutine(host->AwaitsThrower());
    t.Frames(10);
    bool named = false;
    for (const auto& line : logging::Capture().LinesSince(mark))
        named |= line.find("Routine on 'Host' failed: the card went missing") != std::string::npos;
    EXPECT_TRUE(named);
    // The 0.1 s wait ends in frame 6, where the child throws. The exception is not passed to the
    // parent, which resumes a frame later as after a normal finish.
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent-goes-on@7"}));
}
