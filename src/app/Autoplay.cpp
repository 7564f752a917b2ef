#include "app/Autoplay.h"

#include "app/Runtime.h"
#include "app/ScenarioDriver.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

#include <ostream>

namespace app {

int Autoplay(Runtime& runtime, std::ostream& report) {
    ScenarioDriver driver(runtime);
    auto& scenes = runtime.Engine().Scenes();
    std::string lastScene;
    auto noteScene = [&] {
        eng::Scene* s = scenes.ActiveScene();
        const std::string name = s ? s->Name() : "";
        if (name != lastScene) {
            lastScene = name;
            runtime.NoteScreen(name.empty() ? "none" : name);
        }
    };
    // Launch and wait for the game scene, taking a picture of each screen on the way.
    constexpr int kMaxFrames = 60 * 10;
    int frames = 0;
    noteScene();
    for (; frames < kMaxFrames; ++frames) {
        driver.Frames(1);
        if (frames == 30) runtime.NoteScreen("splash-loading");
        noteScene();
        if (lastScene == "GamePlay" && frames > 60 * 4) break;
    }
    report << "autoplay: reached scene \"" << lastScene << "\" after " << frames / 60.0 << " s\n";
    report << "autoplay: levels completed 0, finds 0, misses 0 (no levels to play yet)\n";
    return 0;
}

}  // namespace app
