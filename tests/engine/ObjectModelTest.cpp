/*
 * Checks the life cycle of components and the tree of objects by running small scenes in a test
 * engine. A test builds its scene in the Load callback, steps it with Frames, and compares the
 * strings that its Recorder components appended to a vector owned by the test. Hooks may run
 * inside SetActive, SetEnabled or AddComponent as well as inside Frames, so several tests clear
 * the log between steps to tell the sources apart. The remaining tests look at handles, sibling
 * order, paths and transforms directly.
 */
#include "TestEngine.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;
using testing_support::TestEngine;

namespace {

// Records every hook it hears, as "name:Hook".
class Recorder : public Component {
    TROVE_COMPONENT(Recorder)
  public:
    // Keeps a reference to the log, not a copy, so the vector must live longer than the component.
    // That is why tests declare it ahead of the engine.
    Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    // Optional; runs after the Update entry is logged, so a callback that changes the scene does
    // so in the middle of the update pass.
    std::function<void()> onUpdate;

  protected:
    void Awake() override { log_.push_back(name_ + ":Awake"); }
    void OnEnable() override { log_.push_back(name_ + ":OnEnable"); }
    void Start() override { log_.push_back(name_ + ":Start"); }
    void Update() override {
        log_.push_back(name_ + ":Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { log_.push_back(name_ + ":OnDisable"); }
    void OnDestroy() override { log_.push_back(name_ + ":OnDestroy"); }

  private:
    std::vector<std::string>& log_;
    std::string name_;
};

// Counts before it throws, so updates tells how often Update was entered even though it never
// returns normally.
class Thrower : public Component {
    TROVE_COMPONENT(Thrower)
  public:
    int updates = 0;

  protected:
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

}  // namespace

TEST(ObjectModel, HooksHeldDuringBuildThenAwakeEnableStartUpdate) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still logs hooks
    TestEngine t;
    t.Load("S", [&](Scene& s) {
        auto& a = s.CreateObject("A");
        a.AddComponent<Recorder>(log, "a");
        // B is a child of A, and the expected log has the parent first, with an object's Awake
        // followed at once by its own OnEnable rather than all Awakes coming first.
        auto& b = s.CreateObject("B", &a);
        b.AddComponent<Recorder>(log, "b");
        auto& off = s.CreateObject("Off");
        // Switched off before the component is added, so "off" gets not even an Awake and is
        // missing from both expected logs.
        off.SetActive(false);
        off.AddComponent<Recorder>(log, "off");
        EXPECT_TRUE(log.empty()) << "nothing may run while the scene is built";
    });
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    log.clear();
    t.Frames(2);
    // Both Starts come before the first Update of either object, and the second frame adds only
    // Updates.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update", "a:Update",
                                             "b:Update"}));
}

TEST(ObjectModel, DeactivationCascadesChildrenFirstAndReactivationSkipsAwake) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still logs hooks
    TestEngine t;
    GameObject* parent = nullptr;
    t.Load("S", [&](Scene& s) {
        parent = &s.CreateObject("P");
        parent->AddComponent<Recorder>(log, "p");
        s.CreateObject("C", parent).AddComponent<Recorder>(log, "c");
    });
    // Uses up Start and the first Update, so the logs below hold only what the switching causes.
    t.Frames(1);
    log.clear();
    parent->SetActive(false);
    // No frame runs between SetActive and this check: the hooks are called before SetActive
    // returns.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "p:OnDisable"}));
    log.clear();
    t.Frames(1);
    EXPECT_TRUE(log.empty()) << "inactive objects get no Update";
    parent->SetActive(true);
    // Waking goes the other way, parent before child, and brings no second Awake.
    EXPECT_EQ(log, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
}

TEST(ObjectModel, DestroyIsDeferredToEndOfFrameAndHandlesGoStale) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still logs hooks
    TestEngine t;
    Scene* scene = nullptr;
    Handle<GameObject> child;
    Handle<Recorder> rec;
    t.Load("S", [&](Scene& s) {
        scene = &s;
        auto& p = s.CreateObject("P");
        auto& c = s.CreateObject("C", &p);
        rec = &c.AddComponent<Recorder>(log, "c");
        child = &c;
        auto& killer = s.CreateObject("Killer").AddComponent<Recorder>(log, "k");
        // Asks for the destruction from inside an Update, the case where freeing at once would
        // pull objects from under the running pass. Find guards against a later call, when P is
        // already gone.
        killer.onUpdate = [&] {
            if (auto* p2 = scene->Find("P")) {
                scene->Destroy(*p2);
                // Only P is named in Destroy; C goes with it as its child, yet its handle must
                // hold until the frame ends.
                EXPECT_TRUE(child) << "still alive until the end of the frame";
            }
        };
    });
    t.Frames(1);
    EXPECT_FALSE(child);
    // The handle to the component goes stale together with its object.
    EXPECT_FALSE(rec);
    EXPECT_EQ(scene->Find("P"), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "c:OnDestroy"), log.end());
    const auto disable = std::find(log.begin(), log.end(), "c:OnDisable");
    const auto destroy = std::find(log.begin(), log.end(), "c:OnDestroy");
    // Were OnDisable missing, find would return end(), which is not less than destroy, so this
    // check covers that too.
    EXPECT_LT(disable, destroy);
}

TEST(ObjectModel, SceneReloadMakesEveryOldHandleStale) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still logs hooks
    TestEngine t;
    Handle<GameObject> old;
    // Registered by name, so that the same builder can run for both loads.
    t.engine->Scenes().Register("S", [&](Scene& s, LoadSteps&) {
        auto& o = s.CreateObject("O");
        o.AddComponent<Recorder>(log, "o");
        // Keeps the O of the first load. A stale handle also reads as false, so the check below
        // needs the first O to be still alive while the second scene is built; otherwise old would
        // be pointed at the new one.
        if (!old) old = &o;
    });
    t.engine->Scenes().LoadNow("S");
    ASSERT_TRUE(old);
    // Unlike LoadNow, whose result is checked at once, this load is given a frame to take place.
    t.engine->Scenes().LoadScene("S");
    t.Frames(1);
    EXPECT_FALSE(old);
    ASSERT_NE(t.engine->Scenes().ActiveScene()->Find("O"), nullptr);
}

TEST(ObjectModel, SiblingIndexFindAndPath) {
    TestEngine t;
    GameObject* root = nullptr;
    t.Load("S", [&](Scene& s) {
        root = &s.CreateObject("Root");
        for (const char* n : {"a", "b", "c"}) s.CreateObject(n, root);
        s.CreateObject("deep", root->Find("b"));
    });
    EXPECT_EQ(root->Find("c")->SiblingIndex(), 2);
    // Indexes count from zero: a, b, c becomes c, a, b, which moves a from 0 to 1.
    root->Find("c")->SetSiblingIndex(0);
    EXPECT_EQ(root->Child(0)->Name(), "c");
    EXPECT_EQ(root->Find("a")->SiblingIndex(), 1);
    root->Find("c")->SetAsLastSibling();
    EXPECT_EQ(root->Child(2)->Name(), "c");
    // An object's Find takes a path relative to itself, while Path and the scene's Find begin with
    // the root's name.
    EXPECT_EQ(root->Find("b/deep")->Path(), "Root/b/deep");
    EXPECT_EQ(root->GetScene().Find("Root/b/deep"), root->Find("b/deep"));
    EXPECT_EQ(root->Find("nope"), nullptr);
}

TEST(ObjectModel, ReparentKeepsWorldPositionWhenAsked) {
    TestEngine t;
    GameObject *a = nullptr, *b = nullptr, *o = nullptr;
    t.Load("S", [&](Scene& s) {
        a = &s.CreateObject("A");
        a->GetTransform().SetLocalPosition({10, 0});
        a->GetTransform().SetLocalScale(2.f);
        b = &s.CreateObject("B");
        b->GetTransform().SetLocalRotation(90.f);
        o = &s.CreateObject("O", a);
        o->GetTransform().SetLocalPosition({1, 1});
    });
    // The parent's scale applies to the local offset: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
    EXPECT_NEAR(o->GetTransform().Position().x, 12.f, 1e-4);
    EXPECT_NEAR(o->GetTransform().Position().y, 2.f, 1e-4);
    // B sits at the origin, turned by 90 degrees and unscaled, so O's local transform has to
    // change for its world position to stay at (12, 2).
    o->SetParent(b, true);
    EXPECT_NEAR(o->GetTransform().Position().x, 12.f, 1e-4);
    EXPECT_NEAR(o->GetTransform().Position().y, 2.f, 1e-4);
    // Passes O itself only if the move to B worked. Otherwise it passes null, which leaves O
    // without B as parent and fails the next check.
    o->SetParent(o->Parent() == b ? o : nullptr);  // under itself: refused
    EXPECT_EQ(o->Parent(), b);
}

TEST(ObjectModel, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still logs hooks
    TestEngine t;
    Thrower* thrower = nullptr;
    t.Load("S", [&](Scene& s) {
        thrower = &s.CreateObject("Bad").AddComponent<Thrower>();
        s.CreateObject("Good").AddComponent<Recorder>(log, "g");
    });
    // The capture may hold lines from earlier on, so only those after this mark are searched.
    const size_t before = logging::Capture().Count();
    t.Frames(2);
    // Two frames, two calls: throwing once does not switch the component off.
    EXPECT_EQ(thrower->updates, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "g:Update"), 2);
    bool found = false;
    for (const auto& line : logging::Capture().LinesSince(before))
        found |= line.find("Thrower on 'Bad' failed in Update: boom") != std::string::npos;
    EXPECT_TRUE(found);
}

TEST(ObjectModel, ComponentDisabledStopsUpdatesAndAddedAtRuntimeAwakesAtOnce) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still logs hooks
    TestEngine t;
    Scene* scene = nullptr;
    t.Load("S", [&](Scene& s) { scene = &s; });
    auto& r = scene->CreateObject("Late").AddComponent<Recorder>(log, "late");
    // With the scene already running, AddComponent calls both hooks before it returns, instead of
    // holding them as during a build.
    EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
    t.Frames(1);
    r.SetEnabled(false);
    // Cleared after the switch, so only hooks from the following frame could show up.
    log.clear();
    t.Frames(1);
    EXPECT_TRUE(log.empty());
    r.SetEnabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"late:OnEnable"}));
}

TEST(ObjectModel, StartComesOnceToEveryComponentWhenItIsFirstOn) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still logs hooks
    TestEngine t;
    Scene* scene = nullptr;
    GameObject* sleeper = nullptr;
    Recorder* waker = nullptr;
    t.Load("S", [&](Scene& s) {
        scene = &s;
        s.CreateObject("Early").AddComponent<Recorder>(log, "early");
        waker = &s.CreateObject("Waker").AddComponent<Recorder>(log, "waker");
        sleeper = &s.CreateObject("Sleeper");
        sleeper->AddComponent<Recorder>(log, "sleeper");
        sleeper->SetActive(false);
    });
    t.Frames(3);
    // Reads log by reference, so it counts whatever was added since the last clear.
    auto count = [&](const std::string& entry) { return std::count(log.begin(), log.end(), entry); };
    EXPECT_EQ(count("early:Start"), 1);
    EXPECT_EQ(count("sleeper:Start"), 0) << "an inactive object's components wait";

    // Added long after the scene started: Start once, before its first Update.
    log.clear();
    scene->CreateObject("Late").AddComponent<Recorder>(log, "late");
    t.Frames(3);
    EXPECT_EQ(count("late:Start"), 1);
    EXPECT_LT(std::find(log.begin(), log.end(), "late:Start"),
              std::find(log.begin(), log.end(), "late:Update"));

    // Woken from another's Update: it starts in the next frame's pass, once, even when switched off
    // and on again before that.
    log.clear();
    bool woken = false;
    waker->onUpdate = [&] {
        if (woken) return;
        woken = true;
        sleeper->SetActive(true);
        sleeper->SetActive(false);
        sleeper->SetActive(true);
    };
    t.Frames(3);
    EXPECT_EQ(count("sleeper:Start"), 1);
    // Three frames give two Updates: the first frame only wakes the sleeper, after its Start pass;
    // the second starts and updates it; the third updates it again.
    EXPECT_EQ(count("sleeper:Update"), 2);
    // The log was cleared before these frames, so zero means that nobody who had already started
    // was started again.
    EXPECT_EQ(count("early:Start") + count("late:Start") + count("waker:Start"), 0);
}
