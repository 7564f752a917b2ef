#pragma once

#include "engine/SceneManager.h"
#include "engine/audio/Synth.h"

#include <span>
#include <string_view>
#include <vector>

namespace eng {
class AudioSystem;
class GameObject;
class Scene;
}  // namespace eng

namespace trove {

class SoundsManager;

// The game's sounds are synthesised, not loaded: each recipe builds one clip, registered in the
// engine's audio system under its name. Effects are short and cheap; the music loops are long,
// so they are made apart and can be spread over the frames of a scene load.
struct SoundRecipe {
    std::string_view name;
    eng::synth::Samples (*make)();
};

// Every effect: the clips SoundsManager plays plus the button click.
[[nodiscard]] std::span<const SoundRecipe> SoundEffectRecipes();
// The background loops, in the order of backGroundSound ("BgMusicValue" 1 is the first).
[[nodiscard]] std::span<const SoundRecipe> MusicRecipes();

// Synthesises and registers what is not registered yet, so a scene reload costs nothing.
void RegisterSoundEffects(eng::AudioSystem& audio);
void RegisterMusic(eng::AudioSystem& audio);

// Points the manager's clip fields and lists at the registered clips of those names; a clip not
// registered (yet) stays null and its play operation does nothing.
void AssignSoundClips(SoundsManager& manager, const eng::AudioSystem& audio);

// The "SoundsManager" object with its effects source ("AS") and music source ("BGAS") as children.
// The effects are made in steps that run next, an effect each, then handed to the manager; the
// music loops after the rest of the load, a note or two a step, each assigning its clip when done
// (a synchronous load runs them all at once).
eng::GameObject& BuildSoundsManager(eng::Scene& scene, eng::LoadSteps& steps);

}  // namespace trove
