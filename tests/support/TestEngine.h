#pragma once

// A real engine over in-memory settings and a fixed clock, for unit tests.

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/MemorySettingsStore.h"

#include <memory>
#include <vector>

namespace testing_support {

class FixedPlatform final : public eng::Platform {
  public:
    glm::ivec2 ScreenSize() const override { return {1080, 1920}; }
    eng::RectF SafeArea() const override { return {0, 0, 1080, 1920}; }
    eng::Orientation ScreenOrientation() const override { return eng::Orientation::Portrait; }
    bool HasFocus() const override { return true; }
    eng::Reachability InternetReachability() const override { return eng::Reachability::ViaLocalNetwork; }
    std::string ApplicationVersion() const override { return "1.0.0"; }
    std::string ApplicationIdentifier() const override { return "com.trove.test"; }
    std::string ProductName() const override { return "Trove"; }
    void Quit() override { quit = true; }
    bool QuitRequested() const override { return quit; }
    bool OpenUrl(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    void ShowToast(const std::string&) override {}
    void PlayHaptic(eng::Haptic) override {}
    bool RequestNotificationPermission() override { return true; }
    void ScheduleNotification(const eng::LocalNotification&) override {}
    void CancelAllNotifications() override {}
    int64_t NowUtc() const override { return now; }
    int64_t UtcOffsetAt(int64_t) const override { return 0; }
    std::vector<bool> TakeFocusChanges() override { return {}; }

    bool quit = false;
    int64_t now = 1'766'000'000;
    std::vector<std::string> urls;
};

struct TestEngine {
    FixedPlatform platform;
    eng::MemorySettingsStore settings;
    std::unique_ptr<eng::Engine> engine;

    TestEngine() {
        eng::EngineServices s;
        s.platform = &platform;
        s.settings = &settings;
        engine = std::make_unique<eng::Engine>(s);
    }
    eng::Engine& operator*() { return *engine; }
    eng::Engine* operator->() { return engine.get(); }

    // Registers a scene built by `build` and loads it now.
    eng::Scene& Load(const std::string& name, std::function<void(eng::Scene&)> build) {
        engine->Scenes().Register(name, [build](eng::Scene& s, std::vector<eng::LoadStep>&) { build(s); });
        return *engine->Scenes().LoadNow(name);
    }
    void Frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
};

}  // namespace testing_support
