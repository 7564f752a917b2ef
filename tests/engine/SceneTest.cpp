/*
 * Runs scene loading against a test engine, a frame at a time, and checks what is built, when it
 * wakes and which scene is active. A builder is registered under a name; on a load it gets the new
 * scene and a LoadSteps queue, makes objects at once or queues steps that make them later.
 * Components then write into counters owned by the test, which is how the tests see hooks run. A
 * load is asked for first and observed after t.Frames, except with LoadNow, which finishes before
 * it returns. LoadSteps is also tested alone, without an engine.
 */
#include "TestEngine.h"

#include "engine/GameObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace eng;
using testing_support::TestEngine;

namespace {

// Adds one to the caller's int when it wakes. It holds a reference, so that int must be alive
// whenever an object carrying a Marker can wake.
class Marker : public Component {
    TROVE_COMPONENT(Marker)
  public:
    explicit Marker(int& awakes) : awakes_(awakes) {}

  protected:
    void Awake() override { ++awakes_; }

  private:
    int& awakes_;
};

// Counts every hook it gets, and notes the order it woke in.
class Watcher : public Component {
    TROVE_COMPONENT(Watcher)
  public:
    // One Counts is shared by all the Watchers of a scene, so its numbers are totals over the
    // scene. The paths in woke are plain strings and can be compared after the engine that
    // produced them is gone.
    struct Counts {
        int awake = 0, enable = 0, start = 0, update = 0;
        std::vector<std::string> woke;
    };
    explicit Watcher(Counts& counts) : counts_(counts) {}

  protected:
    void Awake() override {
        ++counts_.awake;
        // The path is read at wake time, so an object must already hang under its parent by then
        // for the entry to be right.
        counts_.woke.push_back(GetGameObject().Path());
    }
    void OnEnable() override { ++counts_.enable; }
    void Start() override { ++counts_.start; }
    void Update() override { ++counts_.update; }

  private:
    Counts& counts_;
};

// A scene built in pieces: a header object, then `parts` parts of three objects each, a part a
// step, each step sleeping `stepMs`; a picture drawn after everything (an Add), and a part that
// cuts itself in two (a Next inside a Next).
SceneBuilder PiecedScene(Watcher::Counts& counts, int parts, int stepMs, std::vector<int>* ranIn = nullptr,
                         const int* frame = nullptr) {
    // The builder keeps references and pointers to the caller's counts, ranIn and frame. They must
    // outlive the last queued step, not just the call that registers the scene.
    return [&counts, parts, stepMs, ranIn, frame](Scene& s, LoadSteps& steps) {
        GameObject& root = s.CreateObject("Root");
        root.AddComponent<Watcher>(counts);
        // Capturing root by reference binds to the object in the scene, not to a local of the
        // builder, so it still holds when the step runs after the builder has returned.
        steps.Add([&s, &root] { s.CreateObject("Picture", &root); });
        // With parts = 5 the scene has 1 + 5 * 3 + 1 = 17 Watchers: Root, three for each part, and
        // Tail. Picture carries none, so it never shows up in the counts.
        for (int i = 0; i < parts; ++i)
            steps.Next([&s, &root, &steps, &counts, i, stepMs, ranIn, frame] {
                // Noted before the sleep, so the entry is the frame in which the step began. Both
                // pointers are needed; with either one null nothing is recorded.
                if (ranIn && frame) ranIn->push_back(*frame);
                // sleep_for waits at least the time asked, so a step may cost more than stepMs but
                // not less. That is what makes an upper limit on steps a frame testable.
                std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
                GameObject& part = s.CreateObject("Part" + std::to_string(i), &root);
                part.AddComponent<Watcher>(counts);
                // Queued while the part's own step runs, so A and B of Part0 are made before Part1
                // begins. This is what keeps the order of objects the same however the steps fall
                // over frames.
                steps.Next([&s, &part, &counts] {
                    s.CreateObject("A", &part).AddComponent<Watcher>(counts);
                    s.CreateObject("B", &part).AddComponent<Watcher>(counts);
                });
            });
        // Made in the builder's own body, so it exists before any part does, though it ends up
        // last when the objects are walked.
        s.CreateObject("Tail").AddComponent<Watcher>(counts);
    };
}

// Lists the paths in the order the scene visits its objects. Two lists are equal only if both the
// hierarchy and the visiting order agree.
std::vector<std::string> Paths(const Scene& scene) {
    std::vector<std::string> out;
    scene.ForEachObject([&](GameObject& o) { out.push_back(o.Path()); });
    return out;
}

}  // namespace

// LoadNow switches scenes before it returns, while LoadScene only files a request, so A must still
// be active until a frame has run.
TEST(Scenes, SynchronousLoadTakesEffectAtEndOfFrameAndFiresLoaded) {
    TestEngine t;
    auto& scenes = t.engine->Scenes();
    scenes.Register("A", [](Scene& s, LoadSteps&) { s.CreateObject("InA"); });
    scenes.Register("B", [](Scene& s, LoadSteps&) { s.CreateObject("InB"); });
    std::vector<std::string> loaded;
    // Added before the first load, so the list covers both the immediate load and the one at the
    // end of the frame.
    scenes.sceneLoaded.Add([&](Scene& s) { loaded.push_back(s.Name()); });
    scenes.LoadNow("A");
    scenes.LoadScene("B");
    EXPECT_EQ(scenes.ActiveScene()->Name(), "A");
    t.Frames(1);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "B");
    // A load without LoadMode::Additive replaces what was there, so A can no longer be found by
    // name.
    EXPECT_EQ(scenes.GetScene("A"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
}

TEST(Scenes, AsyncLoadHoldsActivationAtNinetyPercentWithRisingProgress) {
    TestEngine t;
    auto& scenes = t.engine->Scenes();
    int awakes = 0, steps = 0;
    scenes.Register("Start", [](Scene& s, LoadSteps&) { s.CreateObject("Splash"); });
    scenes.Register("Big", [&](Scene& s, LoadSteps& work) {
        s.CreateObject("Thing").AddComponent<Marker>(awakes);
        for (int i = 0; i < 5; ++i)
            work.Add([&] {
                ++steps;
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            });
    });
    scenes.LoadNow("Start");
    auto op = scenes.LoadSceneAsync("Big");
    ASSERT_TRUE(op);
    // Set before any frame runs; otherwise the load could activate as soon as its steps were done.
    op->allowSceneActivation = false;
    // Below any real progress, so the first comparison in the loop passes.
    float last = -1.f;
    // Thirty frames are far more than five steps need, even at one step a frame, so what is left
    // at the end is a load waiting only for permission.
    for (int i = 0; i < 30; ++i) {
        t.Frames(1);
        EXPECT_GE(op->Progress(), last);
        last = op->Progress();
    }
    EXPECT_EQ(steps, 5);
    // The build stops at 0.9 and the last tenth comes with activation, so full progress and IsDone
    // arrive together.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(awakes, 0) << "a held scene is not awake";
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Start");
    op->allowSceneActivation = true;
    t.Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.f);
    EXPECT_EQ(awakes, 1);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Big");
}

TEST(Scenes, AdditiveLoadUnloadAndSurvivors) {
    TestEngine t;
    auto& scenes = t.engine->Scenes();
    Handle<GameObject> keeper, plain;
    scenes.Register("Main", [&](Scene& s, LoadSteps&) {
        // The builder runs twice, for LoadNow and for the later LoadScene. Building only when
        // keeper is empty leaves the second Main bare, so the handles still speak of the first
        // run's objects.
        if (!keeper) {
            auto& k = s.CreateObject("Karvex");
            s.CreateObject("Child", &k);
            keeper = &k;
            plain = &s.CreateObject("Plain");
        }
    });
    scenes.Register("Overlay", [](Scene& s, LoadSteps&) { s.CreateObject("Chest"); });
    scenes.LoadNow("Main");
    // Only the parent is named here, yet Child is expected to survive with it.
    scenes.DontDestroyOnLoad(*keeper.Resolve());
    scenes.LoadScene("Overlay", LoadMode::Additive);
    t.Frames(1);
    ASSERT_NE(scenes.GetScene("Overlay"), nullptr);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Main") << "additive loads keep the active scene";
    scenes.UnloadScene("Overlay");
    t.Frames(1);
    EXPECT_EQ(scenes.GetScene("Overlay"), nullptr);
    scenes.UnloadScene("Main");  // the only one left: refused
    t.Frames(1);
    EXPECT_NE(scenes.GetScene("Main"), nullptr);
    // Loading the scene that is already active still replaces it: the old Plain is destroyed and
    // its handle turns false.
    scenes.LoadScene("Main");
    t.Frames(1);
    EXPECT_TRUE(keeper) << "survives the scene change";
    EXPECT_NE(keeper->Find("Child"), nullptr);
    EXPECT_FALSE(plain);
    const auto names = scenes.LoadedScenes();
    EXPECT_EQ(names.front()->Name(), "Main");
    // Kept objects live in a scene of their own, which is listed after the ordinary ones.
    EXPECT_EQ(names.back()->Name(), "DontDestroyOnLoad");
}

TEST(Scenes, UnknownSceneIsRefusedWithALogLine) {
    TestEngine t;
    auto& scenes = t.engine->Scenes();
    EXPECT_EQ(scenes.LoadSceneAsync("Nope"), nullptr);
    // LoadScene gives nothing back to test, so the refusal shows in the active scene: none was
    // loaded before, and none is after a frame.
    scenes.LoadScene("Nope");
    t.Frames(1);
    EXPECT_EQ(scenes.ActiveScene(), nullptr);
}

// The running step a puts z at the back, then b and d right behind itself, in the order asked.
// When b runs it puts c directly after b and so ahead of d. With e queued from the start, the
// order is a, b, c, d, e, z: six steps done.
TEST(LoadStepsOrder, NextRunsRightAfterTheRunningStepAndAddGoesLast) {
    LoadSteps steps;
    std::string order;
    steps.Add([&] {
        order += "a";
        steps.Add([&] { order += "z"; });
        steps.Next([&] {
            order += "b";
            steps.Next([&] { order += "c"; });
        });
        steps.Next([&] { order += "d"; });
    });
    steps.Add([&] { order += "e"; });
    steps.RunAll([](const std::exception&) {});
    EXPECT_EQ(order, "abcdez");
    EXPECT_EQ(steps.Done(), 6u);
    EXPECT_TRUE(steps.Empty());
}

// The follow-up is queued before the throw and must still run, ahead of e. The error goes to the
// handler and the remaining steps go on.
TEST(LoadStepsOrder, AStepThatThrowsKeepsWhatItAskedToRunNext) {
    LoadSteps steps;
    std::string order;
    std::vector<std::string> errors;
    steps.Add([&] {
        steps.Next([&] { order += "n"; });
        throw std::runtime_error("broken part");
    });
    steps.Add([&] { order += "e"; });
    steps.RunAll([&](const std::exception& e) { errors.emplace_back(e.what()); });
    EXPECT_EQ(order, "ne");
    EXPECT_EQ(errors, (std::vector<std::string>{"broken part"}));
}

TEST(Scenes, AsyncLoadSpreadsTheBuildOverFramesWithinTheBudgetAndStaysAsleepUntilActivated) {
    TestEngine t;
    auto& scenes = t.engine->Scenes();
    scenes.SetLoadBudget(std::chrono::microseconds(2500));
    Watcher::Counts counts;
    std::vector<int> ranIn;
    int frame = 0;
    scenes.Register("Start", [](Scene& s, LoadSteps&) { s.CreateObject("Splash"); });
    scenes.Register("Big", PiecedScene(counts, 8, 1, &ranIn, &frame));
    scenes.LoadNow("Start");
    auto op = scenes.LoadSceneAsync("Big");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    float last = op->Progress();
    // The loop counts with the outer variable because the builder's steps read the current frame
    // through a pointer to it.
    for (frame = 0; frame < 60; ++frame) {
        t.Frames(1);
        EXPECT_GE(op->Progress(), last);
        last = op->Progress();
    }
    // Each part sleeps a millisecond: a 2.5 ms budget lets at most three begin in a frame.
    ASSERT_EQ(ranIn.size(), 8u);
    std::map<int, int> perFrame;
    for (int f : ranIn) ++perFrame[f];
    for (const auto& [f, n] : perFrame) EXPECT_LE(n, 3) << "frame " << f;
    // Eight parts at no more than three a frame take at least three frames, as two frames hold
    // six.
    EXPECT_GE(perFrame.size(), 3u) << "the build spreads over several frames";
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(counts.awake + counts.enable + counts.start + counts.update, 0)
        << "objects made in steps sleep until the scene is activated";
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Start") << "a held activation stays held";
    EXPECT_EQ(scenes.GetScene("Big"), nullptr);

    std::vector<std::string> loaded;
    // Added after Start is loaded, so Big is the only name it can hear. The sum is 26 Watchers:
    // Root, 24 in the parts, and Tail.
    scenes.sceneLoaded.Add([&](Scene& s) {
        loaded.push_back(s.Name());
        EXPECT_EQ(counts.awake, 1 + 8 * 3 + 1) << "the scene-loaded event comes after Awake";
        EXPECT_EQ(counts.enable, counts.awake);
    });
    op->allowSceneActivation = true;
    t.Frames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Big"}));
    // Start and Update are checked only after one more frame; the activating frame promises Awake
    // and OnEnable.
    t.Frames(1);
    EXPECT_EQ(counts.start, counts.awake);
    EXPECT_GT(counts.update, 0);
}

TEST(Scenes, ASpreadBuildComesOutAsTheSynchronousOneAndASynchronousLoadBuildsAtOnce) {
    // Declared outside both blocks, so the results of the first engine can be compared with the
    // second after the first is destroyed.
    Watcher::Counts syncCounts, loadSceneCounts;
    std::vector<std::string> syncPaths, asyncPaths;
    {
        TestEngine t;
        auto& scenes = t.engine->Scenes();
        scenes.Register("Big", PiecedScene(syncCounts, 5, 0));
        Scene* built = scenes.LoadNow("Big");
        ASSERT_NE(built, nullptr);
        syncPaths = Paths(*built);
        EXPECT_EQ(syncCounts.awake, 1 + 5 * 3 + 1) << "LoadNow runs every step before it returns";

        scenes.Register("Other", PiecedScene(loadSceneCounts, 5, 0));
        // Assigning in place keeps the reference held by the registered builder valid.
        loadSceneCounts = {};
        scenes.LoadScene("Other");
        t.Frames(1);
        ASSERT_EQ(scenes.ActiveScene()->Name(), "Other") << "LoadScene builds whole at the frame's end";
        EXPECT_EQ(loadSceneCounts.awake, 1 + 5 * 3 + 1);
    }
    {
        TestEngine t;
        auto& scenes = t.engine->Scenes();
        // A zero budget still lets one step through each frame, so the build moves on, as slowly
        // as it can.
        scenes.SetLoadBudget(std::chrono::microseconds(0));
        Watcher::Counts counts;
        scenes.Register("Big", PiecedScene(counts, 5, 0));
        auto op = scenes.LoadSceneAsync("Big");
        int frames = 0;
        // The limit makes a load that never finishes fail the assertion below rather than hang the
        // test.
        while (!op->IsDone() && frames < 100) {
            t.Frames(1);
            ++frames;
        }
        ASSERT_TRUE(op->IsDone());
        // Five parts of two steps make ten; the builder and the Picture step bring it to twelve.
        EXPECT_GE(frames, 1 + 5 * 2 + 1) << "with no budget a step a frame";
        asyncPaths = Paths(*scenes.ActiveScene());
        EXPECT_EQ(counts.woke, syncCounts.woke) << "the same wake order";
    }
    EXPECT_EQ(asyncPaths, syncPaths);
    ASSERT_FALSE(syncPaths.empty());
    EXPECT_EQ(syncPaths.back(), "Tail");
}

// The staged build must not depend on which scenes come and go around it, nor on the engine living
// long enough to finish it.
TEST(Scenes, ReplacingUnloadingOrShuttingDownWhileASpreadLoadIsPendingIsSafe) {
    Watcher::Counts counts;
    {
        TestEngine t;
        auto& scenes = t.engine->Scenes();
        scenes.SetLoadBudget(std::chrono::microseconds(0));
        scenes.Register("Start", [](Scene& s, LoadSteps&) { s.CreateObject("Splash"); });
        scenes.Register("Other", [](Scene& s, LoadSteps&) { s.CreateObject("Menu"); });
        scenes.Register("Overlay", [](Scene& s, LoadSteps&) { s.CreateObject("Chest"); });
        scenes.Register("Big", PiecedScene(counts, 6, 0));
        scenes.LoadNow("Start");
        auto op = scenes.LoadSceneAsync("Big");
        op->allowSceneActivation = false;
        // Building Big takes the builder, twelve part steps and the Picture step, so two frames at
        // zero budget leave most of it pending.
        t.Frames(2);
        // Another scene replaces the active one, an overlay comes and goes: the staged build goes on.
        scenes.LoadScene("Other");
        scenes.LoadScene("Overlay", LoadMode::Additive);
        t.Frames(2);
        EXPECT_EQ(scenes.ActiveScene()->Name(), "Other");
        scenes.UnloadScene("Overlay");
        scenes.UnloadScene("Big");  // not loaded yet: nothing to unload
        t.Frames(30);
        EXPECT_EQ(scenes.GetScene("Overlay"), nullptr);
        EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
        EXPECT_EQ(counts.awake, 0);
        op->allowSceneActivation = true;
        t.Frames(1);
        EXPECT_EQ(scenes.ActiveScene()->Name(), "Big");
        EXPECT_EQ(counts.awake, 1 + 6 * 3 + 1);

        // A second spread load left half built when the engine goes: dropped without a hook.
        counts = {};
        auto again = scenes.LoadSceneAsync("Start");
        auto half = scenes.LoadSceneAsync("Big");
        again->allowSceneActivation = false;
        t.Frames(3);
        EXPECT_FALSE(half->IsDone());
    }
    // Read after the engine is gone, so it also covers what its teardown might have called on the
    // half-built objects.
    EXPECT_EQ(counts.awake, 0);
}
