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
    auto window = backend::SdlWindowApp::Create();
    if (!window) {
        std::cerr << "trove: cannot open a window (no display?); try --headless --autoplay\n";
        return 1;
    }
    auto platform = std::make_unique<eng::DesktopPlatform>(GameVersionString());
    eng::DesktopPlatform* desktop = platform.get();
    desktop->SetScreenSize(window->OutputSize());
    desktop->SetSafeArea(
        {0, 0, static_cast<float>(window->OutputSize().x), static_cast<float>(window->OutputSize().y)});
    // The desktop has no scheduler of its own for us: the schedule lives in the data folder, and
    // what comes due while the game runs is shown through the desktop's notification service.
    backend::DesktopNotifier notifier(desktop->ProductName());
    desktop->SetNotifier([&notifier](const eng::LocalNotification& n) { return notifier.Show(n); });
    desktop->SetScheduleFile((std::filesystem::path(options.dataDir) / "notifications.json").string());
    std::string error;
    RuntimeOptions opts = options;
    opts.headless = false;
    auto runtime =
        Runtime::Create(opts, error, std::move(platform), std::make_unique<backend::SdlAudioDevice>());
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
    return 0;
}

}  // namespace app
