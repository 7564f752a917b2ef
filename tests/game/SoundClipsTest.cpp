/*
 * Synthesises the game's sound recipes and checks the samples as numbers: length, peak, quiet
 * ends, a difference between any two effects and a smooth loop seam for the music. Made caches
 * what each recipe yields, so the sample tests in one process share the work. The last test leaves
 * that cache aside and loads the sounds scene twice in a real engine, to see that clips are found
 * by name and kept on the second load.
 */
#include "Rig.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "game/shell/GameSounds.h"
#include "game/shell/SoundsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace {

using eng::synth::Samples;
constexpr float kRate = static_cast<float>(eng::AudioClipData::kSampleRate);

// Each recipe once: the music takes a moment to make in a debug build.
const Samples& Made(const trove::SoundRecipe& recipe) {
    // Map nodes don't move on later inserts, so a returned reference stays good while other
    // recipes are made. The key is the name alone: two recipes sharing one would both get the
    // first one's samples.
    static std::map<std::string, Samples> made;
    auto [it, inserted] = made.try_emplace(std::string(recipe.name));
    if (inserted) it->second = recipe.make();
    return it->second;
}

float Seconds(const Samples& s) {
    return static_cast<float>(s.size()) / kRate;
}

bool AllFinite(const Samples& s) {
    return std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); });
}

TEST(SoundClips, EffectsAreShortAudibleWithinRangeAndStartAndEndWithoutAClick) {
    std::set<std::string> names;
    for (const trove::SoundRecipe& r : trove::SoundEffectRecipes()) {
        const Samples& s = Made(r);
        const std::string name(r.name);
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        EXPECT_GE(Seconds(s), 0.03f) << name;
        EXPECT_LE(Seconds(s), 2.5f) << name;
        // Asserted before the peak is taken, since comparisons with a NaN are false and it could
        // drop out of a maximum unseen.
        ASSERT_TRUE(AllFinite(s)) << name;
        const float peak = eng::synth::Peak(s);
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LE(peak, 1.f) << name;
        EXPECT_LT(std::fabs(s.front()), 0.01f) << name;
        EXPECT_LT(std::fabs(s.back()), 0.01f) << name;
    }
}

TEST(SoundClips, NoTwoEffectsSoundTheSame) {
    const auto effects = trove::SoundEffectRecipes();
    // Each pair once, a before b. Samples compare by size and value, so one differing sample is
    // enough to pass.
    for (size_t a = 0; a < effects.size(); ++a)
        for (size_t b = a + 1; b < effects.size(); ++b)
            EXPECT_NE(Made(effects[a]), Made(effects[b])) << effects[a].name << " and " << effects[b].name;
}

// Where the loop wraps, its last sample runs into its first as smoothly as any two neighbours
// inside it: the step and the bend there are no bigger than the largest inside.
TEST(SoundClips, MusicLoopsAreLongCalmAndMeetThemselvesSmoothly) {
    ASSERT_GE(trove::MusicRecipes().size(), 2u);
    for (const trove::SoundRecipe& r : trove::MusicRecipes()) {
        const Samples& s = Made(r);
        const std::string name(r.name);
        EXPECT_GE(Seconds(s), 8.f) << name;
        EXPECT_LE(Seconds(s), 30.f) << name;
        ASSERT_TRUE(AllFinite(s)) << name;
        const float peak = eng::synth::Peak(s);
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LE(peak, 1.f) << name;

        const size_t n = s.size();
        float step = 0.f, bend = 0.f;
        // step is the largest jump between neighbours, bend the largest change of that jump. For
        // 0, 0.1, 0.3 the point i = 1 gives a step of 0.1 and a bend of |0.3 - 0.2 + 0| = 0.1.
        for (size_t i = 1; i + 1 < n; ++i) {
            step = std::max(step, std::fabs(s[i] - s[i - 1]));
            bend = std::max(bend, std::fabs(s[i + 1] - 2.f * s[i] + s[i - 1]));
        }
        // The wrap adds one jump, last to first, and two bends, centred on the last sample and on
        // the first.
        EXPECT_LE(std::fabs(s[0] - s[n - 1]), step) << name;
        EXPECT_LE(std::fabs(s[0] - 2.f * s[n - 1] + s[n - 2]), bend) << name;
        EXPECT_LE(std::fabs(s[1] - 2.f * s[0] + s[n - 1]), bend) << name;
    }
}

// What the gameplay scene gets: every clip registered by name, the music after the load's steps,
// and nothing made twice when the scene is built again.
TEST(SoundClips, BuildingTheManagerRegistersEveryClipOnceAndAssignsThem) {
    testing_support::Rig rig;
    eng::Engine& engine = *rig;
    engine.Scenes().Register(
        "Sounds", [](eng::Scene& scene, eng::LoadSteps& steps) { trove::BuildSoundsManager(scene, steps); });

    ASSERT_NE(engine.Scenes().LoadNow("Sounds"), nullptr);
    eng::AudioSystem& audio = engine.Audio();
    std::map<std::string, uint32_t> ids;
    for (const auto& list : {trove::SoundEffectRecipes(), trove::MusicRecipes()})
        for (const trove::SoundRecipe& r : list) {
            const eng::AudioClip* clip = audio.Clip(r.name);
            ASSERT_NE(clip, nullptr) << r.name;
            EXPECT_GT(clip->length, 0.f) << r.name;
            ids[std::string(r.name)] = clip->id;
        }
    const trove::SoundsManager* sm = trove::SoundsManager::instance;
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(sm->backGroundSound.size(), trove::MusicRecipes().size());
    EXPECT_EQ(sm->itemCollectionSound.size(), 3u);
    EXPECT_EQ(sm->relaxingNodesSounds.size(), 5u);

    // The second load builds a new manager, so instance is read again below instead of using sm;
    // unchanged ids show that the clips were reused.
    ASSERT_NE(engine.Scenes().LoadNow("Sounds"), nullptr);
    engine.Frame(1.f / 60.f);
    for (const auto& [name, id] : ids) EXPECT_EQ(audio.Clip(name)->id, id) << name << " was made again";
    EXPECT_EQ(trove::SoundsManager::instance->levelWinSound, audio.Clip("levelWinSound"));
    engine.Shutdown();
}

}  // namespace
