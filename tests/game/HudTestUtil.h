#pragma once

// A real engine running a "GamePlay" scene with the game manager, the progress accessor and the
// in-level screen, over the scriptable platform and in-memory settings, at 60 frames a second.

#include "Rig.h"

#include "engine/GameObject.h"
#include "engine/gfx/Textures.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/SpriteRenderer.h"
#include "game/core/GameData.h"
#include "game/core/GameManager.h"
#include "game/play/AreaHolder.h"
#include "game/play/LevelManagerTrove.h"
#include "game/play/SV_ObjectIcon.h"
#include "game/play/UIManagerTrove.h"
#include "game/scenes/LevelHud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hudtest {

using testing_support::kFrame;

// The first object of that name in the scene, depth first; fails the test when there is none.
inline eng::GameObject* Named(const eng::Scene& scene, const std::string& name) {
    eng::GameObject* found = nullptr;
    scene.ForEachObject([&](eng::GameObject& o) {
        if (!found && o.Name() == name) found = &o;
    });
    return found;
}

struct Hud : testing_support::Rig {
    // `presets` run on the store before the scene loads; without them the tutorial counts as done.
    explicit Hud(const std::function<void(eng::SettingsStore&)>& presets = {})
        : Rig({.assetsDir = TROVE_ASSETS, .seed = 5, .captureLog = true}) {
        engine->Scenes().Register("GamePlay", [](eng::Scene& scene, eng::LoadSteps&) {
            scene.CreateObject("GameData").AddComponent<trove::GameData>();
            scene.CreateObject("GameManager").AddComponent<trove::GameManager>();
            auto& ui = scene.CreateObject("UIManagerTrove").AddComponent<trove::UIManagerTrove>();
            eng::GameObject& home = eng::ui::CreateCanvas(scene, "HomeCanvas");
            ui.HomeUIPanels = &eng::ui::CreateUiObject(scene, "HomeUIPanels", &home);
            ui.lowerBar_Buttons = &eng::ui::CreateUiObject(scene, "LowerBar", &home);
            trove::BuildLevelHud(scene, ui);
        });
        settings.SetInt("TutorialPlayed", 1);
        // A store past its first run, so the progress accessor keeps what the presets write.
        settings.SetInt("GameVersion1", 1);
        settings.SetInt("Level", 0);
        if (presets) presets(settings);
        engine->Scenes().LoadNow("GamePlay");
        // The icon pool fills itself on the first frame.
        Frames(1);
    }
    [[nodiscard]] eng::Scene& Scene() const { return *engine->Scenes().ActiveScene(); }
    [[nodiscard]] trove::UIManagerTrove& Ui() const { return *trove::UIManagerTrove::instance; }
    [[nodiscard]] trove::GameManager& Gm() const { return *trove::GameManager::instance; }
    [[nodiscard]] eng::GameObject& Find(const std::string& name) const {
        eng::GameObject* o = Named(Scene(), name);
        EXPECT_NE(o, nullptr) << "no object named " << name;
        return *o;
    }
    [[nodiscard]] bool Active(const std::string& name) const {
        eng::GameObject* o = Named(Scene(), name);
        return o && o->ActiveInHierarchy();
    }

    // Hidden objects in the world, one per name, each showing a placeholder glyph.
    std::vector<eng::GameObject*> Objects(const std::vector<std::string>& names) {
        eng::GameObject& root = Scene().CreateObject("Level");
        std::vector<eng::GameObject*> out;
        eng::Textures& textures = engine->GetTextures();
        for (const std::string& name : names) {
            eng::GameObject& o = Scene().CreateObject(name, &root);
            o.AddComponent<eng::SpriteRenderer>(textures.SpriteOf(textures.Emoji("\xF0\x9F\x8E\x81", name)));
            out.push_back(&o);
        }
        return out;
    }

    // The list as a player reads it: icon names in list order and their counters.
    [[nodiscard]] std::vector<std::string> IconNames() const {
        std::vector<std::string> names;
        for (const auto& h : Ui().SV_IconList)
            if (const auto* icon = h.Resolve()) names.push_back(icon->GetGameObject().Name());
        return names;
    }
    [[nodiscard]] std::vector<int> Totals() const {
        std::vector<int> totals;
        for (const auto& h : Ui().SV_IconList)
            if (const auto* icon = h.Resolve()) totals.push_back(icon->TotalObjects);
        return totals;
    }
    [[nodiscard]] std::vector<std::string> Counters() const {
        std::vector<std::string> shown;
        for (const auto& h : Ui().SV_IconList)
            if (const auto* icon = h.Resolve())
                shown.push_back(icon->CollectedObjectsText->GetText() + "/" +
                                icon->TotalObjectsText->GetText());
        return shown;
    }
    // Names of the list's cells in the order they sit in the strip.
    [[nodiscard]] std::vector<std::string> StripOrder() const {
        std::vector<std::string> names;
        for (const eng::GameObject* child : Ui()._container->Children())
            if (child->ActiveSelf()) names.push_back(child->Name());
        return names;
    }

    // A level in play, relaxing or not, as the level run holds it (the in-level screen asks it).
    void PlaceLevel(bool relaxing) {
        eng::GameObject& level = Scene().CreateObject("PlacedLevel");
        auto& holder = level.AddComponent<trove::AreaHolder>();
        holder.isRelaxingLevel = relaxing;
        trove::LevelManagerTrove* run = trove::LevelManagerTrove::instance;
        if (!run) run = &Scene().CreateObject("LevelManagerTrove").AddComponent<trove::LevelManagerTrove>();
        run->AreaHolderObj = &holder;
    }

    // What a mode's level manager does when its level starts: the in-level screen comes up.
    void StartLevel() {
        Gm().GameStart();
        Frames(1);
    }

    // A press and release at a SCREEN point, through the same path as a finger's.
    void Tap(glm::vec2 screen) {
        engine->GetInput().Push(eng::PointerEvent{eng::PointerEvent::Type::Down, 1, screen});
        Frames(1);
        engine->GetInput().Push(eng::PointerEvent{eng::PointerEvent::Type::Up, 1, screen});
        Frames(1);
    }
    // Taps the centre of a UI object.
    void TapUi(eng::GameObject& object) {
        engine->Ui().Layout();
        const eng::RectF r = eng::ui::RectOf(object).ScreenRect();
        Tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    }
};

// A level under way from the start.
struct PlayingHud : Hud {
    explicit PlayingHud(const std::function<void(eng::SettingsStore&)>& presets = {}) : Hud(presets) {
        StartLevel();
    }
};

}  // namespace hudtest
