#include "TestEngine.h"

#include "engine/GameObject.h"

#include <gtest/gtest.h>

#include <thread>

using namespace eng;
using testing_support::TestEngine;

namespace {

class Marker : public Component {
    TROVE_COMPONENT(Marker)
  public:
    explicit Marker(int& awakes) : awakes_(awakes) {}

  protected:
    void Awake() override { ++awakes_; }

  private:
    int& awakes_;
};

}  // namespace

TEST(Scenes, SynchronousLoadTakesEffectAtEndOfFrameAndFiresLoaded) {
    TestEngine t;
    auto& scenes = t.engine->Scenes();
    scenes.Register("A", [](Scene& s, std::vector<LoadStep>&) { s.CreateObject("InA"); });
    scenes.Register("B", [](Scene& s, std::vector<LoadStep>&) { s.CreateObject("InB"); });
    std::vector<std::string> loaded;
    scenes.sceneLoaded.Add([&](Scene& s) { loaded.push_back(s.Name()); });
    scenes.LoadNow("A");
    scenes.LoadScene("B");
    EXPECT_EQ(scenes.ActiveScene()->Name(), "A");
    t.Frames(1);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "B");
    EXPECT_EQ(scenes.GetScene("A"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
}

TEST(Scenes, AsyncLoadHoldsActivationAtNinetyPercentWithRisingProgress) {
    TestEngine t;
    auto& scenes = t.engine->Scenes();
    int awakes = 0, steps = 0;
    scenes.Register("Start", [](Scene& s, std::vector<LoadStep>&) { s.CreateObject("Splash"); });
    scenes.Register("Big", [&](Scene& s, std::vector<LoadStep>& work) {
        s.CreateObject("Thing").AddComponent<Marker>(awakes);
        for (int i = 0; i < 5; ++i)
            work.push_back([&] {
                ++steps;
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            });
    });
    scenes.LoadNow("Start");
    auto op = scenes.LoadSceneAsync("Big");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    float last = -1.f;
    for (int i = 0; i < 30; ++i) {
        t.Frames(1);
        EXPECT_GE(op->Progress(), last);
        last = op->Progress();
    }
    EXPECT_EQ(steps, 5);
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
    scenes.Register("Main", [&](Scene& s, std::vector<LoadStep>&) {
        if (!keeper) {
            auto& k = s.CreateObject("Karvex");
            s.CreateObject("Child", &k);
            keeper = &k;
            plain = &s.CreateObject("Plain");
        }
    });
    scenes.Register("Overlay", [](Scene& s, std::vector<LoadStep>&) { s.CreateObject("Chest"); });
    scenes.LoadNow("Main");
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
    scenes.LoadScene("Main");
    t.Frames(1);
    EXPECT_TRUE(keeper) << "survives the scene change";
    EXPECT_NE(keeper->Find("Child"), nullptr);
    EXPECT_FALSE(plain);
    const auto names = scenes.LoadedScenes();
    EXPECT_EQ(names.front()->Name(), "Main");
    EXPECT_EQ(names.back()->Name(), "DontDestroyOnLoad");
}

TEST(Scenes, UnknownSceneIsRefusedWithALogLine) {
    TestEngine t;
    auto& scenes = t.engine->Scenes();
    EXPECT_EQ(scenes.LoadSceneAsync("Nope"), nullptr);
    scenes.LoadScene("Nope");
    t.Frames(1);
    EXPECT_EQ(scenes.ActiveScene(), nullptr);
}
