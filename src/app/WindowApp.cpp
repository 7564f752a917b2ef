#include "app/WindowApp.h"

#include "app/GameWiring.h"
#include "backend/desktop/DesktopNotifier.h"
#include "backend/sdl/SdlAudioDevice.h"
#include "backend/sdl/SdlWindow.h"
#include "engine/Engine.h"
#include "engine/platform/DesktopPlatform.h"

#include <filesystem>
#include <iostream>

namespace app {

int RunWindow(const RuntimeOptions& options) {
    // Made here for the notifier's name; the runtime takes it over on its own thread below.
    auto platform = std::make_unique<eng::DesktopPlatform>(GameVersionString());
    eng::DesktopPlatform* desktop = platform.get();
    // The desktop has no scheduler of its own for us: the schedule lives in the data folder, and
    // what comes due while the game runs is shown through the desktop's notification service.
    backend::DesktopNotifier notifier(desktop->ProductName());
    std::unique_ptr<Runtime> runtime;
    std::string error;
    // The game starts (store, fonts, sounds, the first scene's build) while the renderer starts:
    // it needs only the window's size, and the renderer is the slow part of opening the window.
    auto window = backend::SdlWindowApp::Create({}, [&](glm::ivec2 pixels) {
        desktop->SetScreenSize(pixels);
        desktop->SetSafeArea({0, 0, static_cast<float>(pixels.x), static_cast<float>(pixels.y)});
        desktop->SetNotifier([&notifier](const eng::LocalNotification& n) { return notifier.Show(n); });
        desktop->SetScheduleFile((std::filesystem::path(options.dataDir) / "notifications.json").string());
        RuntimeOptions opts = options;
        opts.headless = false;
        // On its own thread nothing may escape: it would end the process.
        try {
            auto audio = std::make_unique<backend::SdlAudioDevice>();
            runtime = Runtime::Create(opts, error, std::move(platform), std::move(audio));
        } catch (const std::exception& e) {
            runtime.reset();
            error = e.what();
        }
    });
    if (!window) {
        std::cerr << "trove: cannot open a window (no display?); try --headless --autoplay\n";
        return 1;
    }
    if (!runtime) {
        std::cerr << "trove: " << error << "\n";
        return 1;
    }
    window->onFocus = [desktop](bool gained) { desktop->SetFocus(gained); };
    window->onResize = [desktop](glm::ivec2 px) {
        desktop->SetScreenSize(px);
        desktop->SetSafeArea({0, 0, static_cast<float>(px.x), static_cast<float>(px.y)});
    };
    Runtime* rt = runtime.get();
    window->Run(runtime->Engine(), [desktop, rt] {
        rt->StepAdsByWallClock();
        desktop->DeliverDueNotifications();
        // An installed update restarts the app: this one ends, the player starts the new one.
        if (rt->TakeRestartRequest()) desktop->Quit();
    });
    // The game goes before the window, whose renderer its textures live in.
    runtime.reset();
    return 0;
}

}  // namespace app
