/*
 * Checks the small start-up components one at a time, outside the real splash scene. A test
 * registers its own "Boot" scene, launches it and then steps game time to just before and just
 * after the moment something should happen. The scene switches lead to the game's real scenes,
 * which GameRun has already registered.
 */
#include "FirstLaunchTestUtil.h"

#include "game/shell/ATTDialog.h"
#include "game/shell/CustomATT.h"
#include "game/shell/LoadScene.h"
#include "game/shell/Loading.h"
#include "game/shell/SplashScript.h"

using first_launch::FirstLaunchTest;
using first_launch::GameRun;

namespace {

// A first scene holding only `T`, set up by `setup`.
template <typename T>
T* LaunchWith(GameRun& run, std::function<void(T&)> setup = {}) {
    // `setup` is captured by copy because the registered builder outlives this call. It runs while
    // the scene is being built, so a field such as DelayTime is set before the first frame.
    run.engine->Scenes().Register("Boot", [setup](eng::Scene& s, eng::LoadSteps&) {
        T& c = s.CreateObject("Boot").AddComponent<T>();
        if (setup) setup(c);
    });
    run.Launch("Boot");
    return run.Get<T>("Boot");
}

}  // namespace

TEST_F(FirstLaunchTest, TimedLoadersSwitchAfterTheirDelayAndNotBefore) {
    store.SetInt("TutorialPlayed", 1);  // keep the gameplay scene on its home screen
    {
        GameRun run(store);
        LaunchWith<trove::SplashScript>(run, [](trove::SplashScript& s) { s.DelayTime = 0.5f; });
        run.Seconds(0.4f);
        EXPECT_EQ(run.ActiveSceneName(), "Boot");
        // Still in Boot at 0.4 s and gone within another 0.3 s: the switch falls between 0.4 and
        // 0.7 s, around the 0.5 s asked for.
        EXPECT_GT(run.FramesUntilScene(trove::kGamePlayScene, 0.3f), 0);
    }
    {
        GameRun run(store);
        LaunchWith<trove::LoadScene>(run, [](trove::LoadScene& s) { s.waitTime = 0.5f; });
        run.Seconds(0.4f);
        EXPECT_EQ(run.ActiveSceneName(), "Boot");
        EXPECT_GT(run.FramesUntilScene(trove::kGamePlayScene, 0.3f), 0);
    }
    {
        GameRun run(store);
        // A delay of 60 s rules the timer out, so a switch within 0.1 s can come only from
        // RetryScene.
        auto* s = LaunchWith<trove::SplashScript>(run, [](trove::SplashScript& c) { c.DelayTime = 60.f; });
        s->RetryScene();
        EXPECT_GT(run.FramesUntilScene(trove::kSplashScene, 0.1f), 0);
    }
}

TEST_F(FirstLaunchTest, LoadingRoutineHoldsTheSceneUntilNinetyPercent) {
    store.SetInt("TutorialPlayed", 1);
    GameRun run(store);
    auto* loading = LaunchWith<trove::Loading>(run);
    ASSERT_NE(loading, nullptr);
    run.Seconds(2.f);
    EXPECT_EQ(run.ActiveSceneName(), "Boot") << "nothing starts it by itself";

    loading->StartCoroutine(loading->LoadScene());  // its default scene name is not one of ours
    // This is past the routine's 1 s wait, so the missing operation means the unknown scene was
    // refused, not that it is still waiting.
    run.Seconds(1.2f);
    EXPECT_EQ(loading->asyncOperation, nullptr);
    EXPECT_EQ(run.ActiveSceneName(), "Boot");

    loading->SceneToLoad = trove::kGamePlayScene;
    loading->StartCoroutine(loading->LoadScene());
    run.Seconds(0.9f);
    EXPECT_EQ(run.ActiveSceneName(), "Boot") << "it waits 1 s first";
    // With the 0.9 s already run, the switch has to come by 1.4 s.
    EXPECT_GT(run.FramesUntilScene(trove::kGamePlayScene, 0.5f), 0);
}

TEST_F(FirstLaunchTest, TrackingScreensPickTheirVariantByOrientation) {
    // The two components differ in the cases between: the dialog uses its portrait panel for
    // Portrait alone, the custom one its landscape panel for LandscapeLeft alone. On
    // LandscapeRight the dialog therefore shows landscape and the custom one portrait.
    const struct {
        eng::Orientation orientation;
        bool dialogPortrait;
        bool customLandscape;
    } cases[] = {{eng::Orientation::Portrait, true, false},
                 {eng::Orientation::PortraitUpsideDown, false, false},
                 {eng::Orientation::LandscapeLeft, false, true},
                 {eng::Orientation::LandscapeRight, false, false}};
    for (const auto& c : cases) {
        GameRun run(store);
        // The orientation is set before the launch, so it is already in place when the components
        // start.
        run.platform.SetOrientation(c.orientation);
        run.engine->Scenes().Register("Boot", [](eng::Scene& s, eng::LoadSteps&) {
            eng::GameObject& dialog = s.CreateObject("Dialog");
            auto& att = dialog.AddComponent<trove::ATTDialog>();
            att.portrait = &s.CreateObject("DialogPortrait", &dialog);
            att.landscape = &s.CreateObject("DialogLandscape", &dialog);
            eng::GameObject& custom = s.CreateObject("Custom");
            auto& customAtt = custom.AddComponent<trove::CustomATT>();
            customAtt.portait = &s.CreateObject("CustomPortrait", &custom);
            customAtt.landscape = &s.CreateObject("CustomLandscape", &custom);
        });
        run.Launch("Boot");
        run.Frames(1);
        const int o = static_cast<int>(c.orientation);
        // Both panels of a pair are checked, so showing both or neither fails as well.
        EXPECT_EQ(run.Find("Dialog/DialogPortrait")->ActiveSelf(), c.dialogPortrait) << o;
        EXPECT_EQ(run.Find("Dialog/DialogLandscape")->ActiveSelf(), !c.dialogPortrait) << o;
        EXPECT_EQ(run.Find("Custom/CustomLandscape")->ActiveSelf(), c.customLandscape) << o;
        EXPECT_EQ(run.Find("Custom/CustomPortrait")->ActiveSelf(), !c.customLandscape) << o;
    }
    GameRun run(store);
    LaunchWith<trove::ATTDialog>(run)->OKClicked();
    EXPECT_TRUE(Logged("Karvex: Showing ATT Dialog."));
}
