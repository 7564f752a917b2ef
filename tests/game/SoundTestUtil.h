#pragma once

// A real engine without a sound device (voices last as long as their clips and make no sound),
// over in-memory settings and the scriptable platform, with the gameplay scene's sound objects.

#include "Rig.h"

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/scenes/SettingsPanel.h"
#include "game/shell/GameSounds.h"
#include "game/shell/SoundsManager.h"
#include "game/shell/settingsPanelScript.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace sound_test {

using testing_support::kFrame;
inline constexpr float kClipSeconds = 0.5f;

// What a "Sound" or "Vibrate" key holds before a case: a value, or nothing.
using Switch = std::optional<int>;

inline void SetSwitch(eng::SettingsStore& store, const std::string& key, Switch value) {
    if (value)
        store.SetInt(key, *value);
    else
        store.DeleteKey(key);
}

class SoundWorld : public testing_support::Rig {
  public:
    // `lengths` overrides the length of a clip by name; every other clip lasts kClipSeconds.
    explicit SoundWorld(std::map<std::string, float> lengths = {}) {
        // Silent stand-ins under the game's names, so nothing is synthesised and the clips are
        // told apart by length.
        for (const auto& list : {trove::SoundEffectRecipes(), trove::MusicRecipes()})
            for (const trove::SoundRecipe& r : list) {
                const std::string name(r.name);
                const auto it = lengths.find(name);
                engine->Audio().AddClip(
                    name, {eng::synth::Silence(it == lengths.end() ? kClipSeconds : it->second)});
            }
    }
    enum class Panel { None, Hidden, Shown };

    // The sounds manager, and the settings panel when asked, in a scene loaded now.
    trove::SoundsManager& Load(Panel panel = Panel::None) {
        engine->Scenes().Register("Sounds", [this, panel](eng::Scene& scene, eng::LoadSteps& steps) {
            trove::BuildSoundsManager(scene, steps);
            if (panel != Panel::None) {
                panelObject = &trove::BuildSettingsPanel(scene, nullptr);
                if (panel == Panel::Shown) panelObject->SetActive(true);
            }
        });
        scene = engine->Scenes().LoadNow("Sounds");
        return *trove::SoundsManager::instance;
    }

    [[nodiscard]] trove::SoundsManager& Manager() const { return *trove::SoundsManager::instance; }
    [[nodiscard]] eng::AudioSource& Effects() const { return *Manager().AS.Resolve(); }
    [[nodiscard]] eng::AudioSource& Music() const { return *Manager().BGAS.Resolve(); }
    [[nodiscard]] trove::settingsPanelScript& PanelScript() const {
        return *panelObject->GetComponent<trove::settingsPanelScript>();
    }
    [[nodiscard]] const eng::AudioClip& Clip(const std::string& name) const {
        return *engine->Audio().Clip(name);
    }

    // How long `source` goes on playing from now, to the frame.
    float PlayingFor(const eng::AudioSource& source, float limit = 5.f) {
        float played = 0.f;
        while (source.IsPlaying() && played < limit) {
            engine->Frame(kFrame);
            played += kFrame;
        }
        return played;
    }

    eng::MemorySettingsStore& store = settings;
    eng::Scene* scene = nullptr;
    eng::GameObject* panelObject = nullptr;
};

}  // namespace sound_test
