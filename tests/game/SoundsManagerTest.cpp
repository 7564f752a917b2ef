/*
 * Drives the sounds manager in a real engine with silent clips and checks what its two sources
 * then do: which clip, how loud, looping or not, and for how long. Sounds are asked for in two
 * ways: through the cues, which look at the stored switches first, and straight on the manager,
 * which plays without them. Table cases get a SoundWorld of their own, because volumes, counters
 * and keys would carry over. The music source is followed over several seconds where ducking or
 * looping is the point.
 */
#include "SoundTestUtil.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using sound_test::kFrame;
using sound_test::SetSwitch;
using sound_test::SoundWorld;
using sound_test::Switch;
using trove::PlayerPrefKeys;
using trove::SoundsManager;

// Both flags, one value past each end, and no key at all (nullopt makes SetSwitch delete it).
const Switch kSwitchValues[] = {0, 1, 2, -1, std::nullopt};

std::string Describe(Switch s) {
    return s ? std::to_string(*s) : "missing";
}

// A switch is a 0/1 flag; a value past it reads as the nearest flag.
bool ReadsOn(Switch s) {
    // A missing key is off here, as for the cues; the settings panel is what turns a missing
    // "Sound" into 1.
    return s && *s >= 1;
}

bool AnyPlaying(const SoundWorld& w) {
    return w.Effects().IsPlaying() || w.Music().IsPlaying();
}

TEST(SoundsManager, WakeWritesVibrateOnceAndSavesItButLeavesSoundAlone) {
    struct Case {
        Switch vibrate;
        int expected;
        int saves;
    };
    // A stored 2 stays 2 with no save: the manager only fills in a missing key and does not bring
    // a value into range. Seeding the store adds nothing to SaveCount, as the 0 and 1 cases show,
    // so the one save in the first case is the manager's.
    for (const Case c : {Case{std::nullopt, 1, 1}, Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 2, 0}}) {
        SoundWorld w;
        SetSwitch(w.store, PlayerPrefKeys::Vibrate, c.vibrate);
        w.Load();
        EXPECT_EQ(w.store.GetInt(PlayerPrefKeys::Vibrate, -1), c.expected) << Describe(c.vibrate);
        EXPECT_EQ(w.store.SaveCount(), c.saves) << Describe(c.vibrate);
        // "Sound" belongs to the settings panel, which has not woken.
        EXPECT_FALSE(w.store.HasKey(PlayerPrefKeys::Sound));
        EXPECT_EQ(SoundsManager::instance, &w.Manager());
    }
}

TEST(SoundsManager, BuiltWithBothSourcesAndEveryClipAssigned) {
    SoundWorld w;
    SoundsManager& sm = w.Load();
    // Two separate sources, so an effect can replace the clip on one while the music loops on in
    // the other.
    EXPECT_NE(sm.AS.Resolve(), sm.BGAS.Resolve());
    EXPECT_EQ(sm.itemCollectionSound.size(), 3u);
    EXPECT_EQ(sm.backGroundSound.size(), trove::MusicRecipes().size());
    EXPECT_EQ(sm.AssetFound_Trove, &w.Clip("AssetFound_Trove"));
    EXPECT_EQ(sm.levelWinSound, &w.Clip("levelWinSound"));
    const std::vector<const eng::AudioClip*> singles{
        sm.levelWinSound,         sm.levelFailSound,       sm.tutorialHandTap,      sm.barAppearSound,
        sm.firstZoomSound,        sm.zoomWithHandsSound,   sm.tutorial_ChestAppear, sm.tutorial_ChestOpen,
        sm.tutorial_ItemAppear,   sm.tutorial_ItemCollect, sm.AssetFound_Trove,     sm.AreaUnlock,
        sm.relaxingCompleteSound, sm.gemCollectSound,      sm.selectionSound,       sm.hitSound,
        sm.achivementSound};
    EXPECT_EQ(std::count(singles.begin(), singles.end(), nullptr), 0);
    // A set drops repeated pointers, so a smaller size means one clip was assigned to two fields.
    EXPECT_EQ(std::set(singles.begin(), singles.end()).size(), singles.size()) << "two fields share a clip";
    for (const auto* list :
         {&sm.relaxingNodesSounds, &sm.coinCollectSounds, &sm.bonusCollectSounds, &sm.humanKillSounds})
        EXPECT_GE(list->size(), 2u);
}

// The calls the level play makes test "Sound" == 1 first; anything else, a missing key
// included, is silence.
TEST(SoundsManager, GatedCuesPlayOnlyWhenTheSoundFlagIsSet) {
    using Cue = void (*)(eng::Engine&);
    struct Case {
        const char* what;
        Cue cue;
    };
    const Case cues[] = {
        {"level music", trove::cues::LevelMusic},
        {"object found", trove::cues::ObjectFound},
        {"area unlocked", trove::cues::AreaUnlocked},
        {"relaxing find", trove::cues::RelaxingObjectFound},
        {"relaxing complete", trove::cues::RelaxingLevelComplete},
        {"level complete", trove::cues::LevelComplete},
        {"game over", trove::cues::GameOver},
        {"item collected", trove::cues::ItemCollected},
    };
    // Eight cues by five values make 40 worlds; a shared one would let a sound from the previous
    // value still be playing when silence is expected.
    for (const Case& c : cues)
        for (const Switch sound : kSwitchValues) {
            SoundWorld w;
            w.Load();
            // Set after Load, since the cue reads the key when it is called. With no settings
            // panel loaded, the missing case stays missing.
            SetSwitch(w.store, PlayerPrefKeys::Sound, sound);
            c.cue(*w.engine);
            w.Frames(1);
            EXPECT_EQ(AnyPlaying(w), ReadsOn(sound)) << c.what << " with Sound " << Describe(sound);
        }
}

// The tutorial's sounds skip the test.
TEST(SoundsManager, TutorialSoundsPlayWhateverSoundSays) {
    using Play = std::function<void(SoundsManager&)>;
    struct Case {
        const char* what;
        Play play;
    };
    const Case cases[] = {
        {"tutorial tap", [](SoundsManager& sm) { sm.PlayLevelTutorialTapSound(sm.AS.Resolve()); }},
        {"bar appear", [](SoundsManager& sm) { sm.PlayBarAppearSound(sm.AS.Resolve()); }},
        {"first zoom", [](SoundsManager& sm) { sm.PlayfirstZoomSound(sm.AS.Resolve()); }},
        {"zoom with hands", [](SoundsManager& sm) { sm.PlayZoomWithHandsSound(sm.AS.Resolve()); }},
        {"chest appear", [](SoundsManager& sm) { sm.PlayChestAppearSound(); }},
        {"chest open", [](SoundsManager& sm) { sm.PlayChestOpenSound(); }},
        {"item appear", [](SoundsManager& sm) { sm.PlayItemAppearSound(); }},
        {"item collect", [](SoundsManager& sm) { sm.PlayItemCollectSound(); }},
    };
    for (const Case& c : cases)
        for (const Switch sound : kSwitchValues) {
            SoundWorld w;
            SoundsManager& sm = w.Load();
            SetSwitch(w.store, PlayerPrefKeys::Sound, sound);
            c.play(sm);
            w.Frames(1);
            EXPECT_TRUE(w.Effects().IsPlaying()) << c.what << " with Sound " << Describe(sound);
        }
}

TEST(SoundsManager, OperationsSetTheirVolumeAndAMutedSourceSilencesOnlyTheReplacingOnes) {
    using Play = std::function<void(SoundsManager&)>;
    struct Case {
        const char* what;
        Play play;
        float volume;
        // Whether the source still reports playing when muted. The volume is expected to be set in
        // both cases.
        bool playsMuted;
    };
    const Case cases[] = {
        {"win", [](SoundsManager& sm) { sm.PlayLevelWinSound(sm.AS.Resolve()); }, 0.7f, false},
        {"fail", [](SoundsManager& sm) { sm.PlayLevelFailSound(sm.AS.Resolve()); }, 0.7f, false},
        {"tutorial tap", [](SoundsManager& sm) { sm.PlayLevelTutorialTapSound(sm.AS.Resolve()); }, 0.7f,
         false},
        {"relaxing", [](SoundsManager& sm) { sm.playRelaxingNode(sm.AS.Resolve()); }, 0.7f, false},
        {"relaxing complete", [](SoundsManager& sm) { sm.playRelaxingCompleteSound(sm.AS.Resolve()); }, 0.7f,
         false},
        {"coin", [](SoundsManager& sm) { sm.PlayCoinCollectSound(sm.AS.Resolve()); }, 0.7f, false},
        {"bonus", [](SoundsManager& sm) { sm.PlayBonusCollectSound(sm.AS.Resolve()); }, 0.7f, false},
        {"human kill", [](SoundsManager& sm) { sm.PlayHumanKillSounds(sm.AS.Resolve()); }, 0.7f, false},
        {"gem", [](SoundsManager& sm) { sm.PlayGemCollectSound(sm.AS.Resolve()); }, 0.7f, false},
        {"selection", [](SoundsManager& sm) { sm.PlaySelectionSound(sm.AS.Resolve()); }, 0.7f, false},
        {"hit", [](SoundsManager& sm) { sm.PlayHitSound(sm.AS.Resolve()); }, 0.7f, false},
        {"achievement", [](SoundsManager& sm) { sm.PlayAchivementSound(sm.AS.Resolve()); }, 0.7f, false},
        {"bar appear", [](SoundsManager& sm) { sm.PlayBarAppearSound(sm.AS.Resolve()); }, 0.7f, true},
        {"first zoom", [](SoundsManager& sm) { sm.PlayfirstZoomSound(sm.AS.Resolve()); }, 0.7f, true},
        {"zoom with hands", [](SoundsManager& sm) { sm.PlayZoomWithHandsSound(sm.AS.Resolve()); }, 0.7f,
         true},
        {"item collection", [](SoundsManager& sm) { sm.PlayItemCollectionSound(sm.AS.Resolve()); }, 0.05f,
         true},
        {"chest appear", [](SoundsManager& sm) { sm.PlayChestAppearSound(); }, 0.7f, true},
        {"chest open", [](SoundsManager& sm) { sm.PlayChestOpenSound(); }, 0.7f, true},
        {"item appear", [](SoundsManager& sm) { sm.PlayItemAppearSound(); }, 0.7f, true},
        {"item collect", [](SoundsManager& sm) { sm.PlayItemCollectSound(); }, 0.5f, true},
        {"trove", [](SoundsManager& sm) { sm.PlayTroveSound(sm.AssetFound_Trove); }, 0.25f, true},
    };
    for (const Case& c : cases)
        for (const bool muted : {false, true}) {
            SoundWorld w;
            SoundsManager& sm = w.Load();
            // 0.25 is none of the volumes the other operations set, so a match with the table
            // shows a real write, while 0.25 left in place shows none.
            w.Effects().volume = 0.25f;  // PlayTroveSound keeps what it finds
            w.Effects().mute = muted;
            c.play(sm);
            w.Frames(1);
            EXPECT_FLOAT_EQ(w.Effects().volume, c.volume) << c.what;
            EXPECT_EQ(w.Effects().IsPlaying(), !muted || c.playsMuted) << c.what << (muted ? " muted" : "");
        }
}

TEST(SoundsManager, ASourceThatIsMissingMeansNothingHappens) {
    SoundWorld w;
    SoundsManager& sm = w.Load();
    sm.PlayLevelWinSound(nullptr);
    sm.PlayItemCollectionSound(nullptr);
    sm.playRelaxingNode(nullptr);
    sm.PlayBackGroundSound(nullptr);
    sm.PlayCoinCollectSound(nullptr);
    // A call without a source must not use up a turn: both counters stay where the first clip is
    // next.
    EXPECT_EQ(sm.soundVal, 0);
    EXPECT_EQ(sm.relaxingCount, 0);
    w.Frames(1);
    EXPECT_EQ(w.engine->Audio().PlayingCount(), 0u);
    EXPECT_FLOAT_EQ(w.Music().volume, 1.f) << "no ducking without a source";
}

TEST(SoundsManager, ItemCollectionCyclesThroughItsThreeClips) {
    const std::vector<float> lengths{0.1f, 0.2f, 0.3f};
    // Lengths 0.1 s apart let the time heard tell which clip sounded.
    SoundWorld w({{"itemCollectionSound0", lengths[0]},
                  {"itemCollectionSound1", lengths[1]},
                  {"itemCollectionSound2", lengths[2]}});
    SoundsManager& sm = w.Load();
    std::vector<float> heard;
    for (int i = 0; i < 4; ++i) {
        sm.PlayItemCollectionSound(sm.AS.Resolve());
        heard.push_back(w.PlayingFor(w.Effects()));
    }
    const std::vector<size_t> expected{0, 1, 2, 0};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(heard[i], lengths[expected[i]], 1.5f * kFrame) << "call " << i;
    // Starting at 0, four calls leave the counter at 1, 2, 0 and 1: it names the clip to come, not
    // the one just heard.
    EXPECT_EQ(sm.soundVal, 1);
}

TEST(SoundsManager, RelaxingClipsSoundInOrderWithOneSilentCallBeforeTheyStartAgain) {
    SoundWorld w;
    SoundsManager& sm = w.Load();
    // Cut from five clips to three, so the silent call comes fourth and the restart fits in six
    // calls.
    sm.relaxingNodesSounds.resize(3);
    const std::vector<int> expected{0, 1, 2, -1, 0, 1};
    for (size_t call = 0; call < expected.size(); ++call) {
        // Without this stop the third clip would still be sounding during the silent fourth call
        // and hide it.
        w.Effects().Stop();
        sm.playRelaxingNode(sm.AS.Resolve());
        w.Frames(1);
        if (expected[call] < 0) {
            EXPECT_FALSE(w.Effects().IsPlaying()) << "call " << call;
        } else {
            EXPECT_TRUE(w.Effects().IsPlaying()) << "call " << call;
            EXPECT_EQ(w.Effects().clip, sm.relaxingNodesSounds[static_cast<size_t>(expected[call])])
                << "call " << call;
        }
    }
}

TEST(SoundsManager, MusicIsChosenByBgMusicValueAndLoops) {
    struct Case {
        const char* what;
        std::optional<int> value;  // none: the remote value, which stays at its in-app default here
        int clip;                  // index into backGroundSound, -1: nothing plays
    };
    // The value counts from 1: 1 picks index 0 and 2 picks index 1. With two music clips, 0 and 3
    // fall outside and have to play nothing instead of wrapping or being clamped.
    const Case cases[] = {
        {"no remote value", std::nullopt, 0},
        {"1", 1, 0},
        {"2", 2, 1},
        {"0", 0, -1},
        {"past the list", 3, -1},
    };
    for (const Case& c : cases) {
        SoundWorld w;
        SoundsManager& sm = w.Load();
        if (c.value)
            sm.PlayBackGroundSound(sm.BGAS.Resolve(), *c.value);
        else
            sm.PlayBackGroundSound(sm.BGAS.Resolve());
        // The volume is set even when no clip is chosen.
        EXPECT_FLOAT_EQ(w.Music().volume, 0.3f) << c.what;
        // Three clip lengths, 1.5 s, so music that did not loop would have ended before the check.
        w.Seconds(3.f * sound_test::kClipSeconds);
        EXPECT_EQ(w.Music().IsPlaying(), c.clip >= 0) << c.what;
        if (c.clip >= 0) {
            EXPECT_EQ(w.Music().clip, sm.backGroundSound[static_cast<size_t>(c.clip)]) << c.what;
            EXPECT_TRUE(w.Music().loop) << c.what;
        }
    }
}

TEST(SoundsManager, RandomListsPickEveryClipAndAnEmptyListPlaysNothing) {
    SoundWorld w;
    SoundsManager& sm = w.Load();
    std::set<const eng::AudioClip*> picked;
    // The pick is random, so 60 draws make missing a clip of a short list very unlikely. The clip
    // is read right after the call, without a frame between.
    for (int i = 0; i < 60; ++i) {
        sm.PlayCoinCollectSound(sm.AS.Resolve());
        picked.insert(w.Effects().clip);
    }
    EXPECT_EQ(picked, std::set(sm.coinCollectSounds.begin(), sm.coinCollectSounds.end()));

    // The last coin sound may still be running and would look like the empty list playing.
    w.Effects().Stop();
    sm.humanKillSounds.clear();
    sm.PlayHumanKillSounds(sm.AS.Resolve());
    w.Frames(1);
    EXPECT_FALSE(w.Effects().IsPlaying());
}

// On a win the music dips to 0.01 a step a frame, holds for 2 s of real time, then comes back
// up to 0.4 (louder than the 0.3 it had).
TEST(SoundsManager, WinDucksTheMusicAndBringsItBackToPointFour) {
    // At time scale 0 game time stands still, so the dip, the hold and the rise must run on real
    // time to pass.
    for (const float timeScale : {1.f, 0.f}) {
        SoundWorld w;
        SoundsManager& sm = w.Load();
        sm.PlayBackGroundSound(sm.BGAS.Resolve());
        w.engine->GetTime().SetTimeScale(timeScale);
        sm.PlayLevelWinSound(sm.AS.Resolve());

        // Already one step down, at about 0.26 and not 0.3, because the win call takes the first
        // step itself.
        float previous = w.Music().volume;
        int framesDown = 0;
        while (w.Music().volume > 0.0101f && framesDown < 60) {
            w.Frames(1);
            EXPECT_LE(w.Music().volume, previous);
            // One frame may lower the volume by at most one step of 0.04, so it goes 0.26, 0.22,
            // 0.18, 0.14, 0.10, 0.06, 0.02 and then 0.01, the last step being cut short at the
            // floor.
            EXPECT_LE(previous - w.Music().volume, 2.f * SoundsManager::kFixedDeltaTime + 1e-5f);
            previous = w.Music().volume;
            ++framesDown;
        }
        EXPECT_NEAR(w.Music().volume, 0.01f, 1e-5f) << "time scale " << timeScale;
        // 0.3 to 0.01 at 0.04 a step is 8 steps; the first is taken as the win sounds.
        EXPECT_EQ(framesDown, 7);

        // Stops 0.1 s short of the 2 s hold's end, so a rise that starts early would show.
        w.Seconds(1.9f);
        EXPECT_NEAR(w.Music().volume, 0.01f, 1e-5f) << "still held, time scale " << timeScale;
        // From 0.01 to 0.4 is 0.39, ten frames if the rise also goes by 0.04 a step, so 12 frames
        // leave a little to spare.
        w.Seconds(0.1f + 12.f * kFrame);
        EXPECT_NEAR(w.Music().volume, 0.4f, 1e-5f) << "time scale " << timeScale;
        w.Seconds(1.f);
        EXPECT_NEAR(w.Music().volume, 0.4f, 1e-5f);
        EXPECT_TRUE(w.Music().IsPlaying()) << "the music plays on under the win";
    }
}

TEST(SoundsManager, SilencedMusicStaysSilentUntilRestoredAsItWas) {
    SoundWorld w;
    SoundsManager& sm = w.Load();
    sm.PlayBackGroundSound(sm.BGAS.Resolve());
    sm.SilenceMusic();
    EXPECT_FLOAT_EQ(w.Music().volume, 0.f);
    EXPECT_TRUE(w.Music().IsPlaying()) << "silent, not stopped: it comes back where it is";
    // Neither a level start's music nor a win's ducking brings it back meanwhile.
    sm.PlayBackGroundSound(sm.BGAS.Resolve());
    EXPECT_FLOAT_EQ(w.Music().volume, 0.f);
    // A win normally ends by raising the music to 0.4; five seconds cover dip, hold and rise, so a
    // duck that ignored the silence would show up.
    sm.PlayLevelWinSound(sm.AS.Resolve());
    w.Seconds(5.f);
    EXPECT_FLOAT_EQ(w.Music().volume, 0.f);
    // A second silence keeps the volume of the first to come back to.
    sm.SilenceMusic();
    // The volume was already 0 at the second silence; had that been remembered, or the 0.4 of a
    // win, the check below would not see 0.3.
    sm.RestoreMusic();
    EXPECT_FLOAT_EQ(w.Music().volume, 0.3f);
    EXPECT_TRUE(w.Music().IsPlaying());
    // Restoring what is not silenced changes nothing.
    w.Music().volume = 0.4f;
    sm.RestoreMusic();
    EXPECT_FLOAT_EQ(w.Music().volume, 0.4f);
}

TEST(SoundsManager, BadAuthoringLogsAndGoesOn) {
    SoundWorld w;
    SoundsManager& sm = w.Load();
    // With one clip left, the counter still runs through three places: call one plays, calls two
    // and three find no clip and log. The null trove clip adds the third line.
    sm.itemCollectionSound.resize(1);
    const size_t before = eng::logging::Capture().Count();
    for (int i = 0; i < 3; ++i) sm.PlayItemCollectionSound(sm.AS.Resolve());
    sm.PlayTroveSound(nullptr);
    EXPECT_GE(eng::logging::Capture().Count() - before, 3u);
    EXPECT_EQ(sm.soundVal, 0) << "the cycle still turns";
}

TEST(SoundsManager, LightImpactHapticOnlyWhenTheVibrateFlagIsSet) {
    for (const Switch vibrate : kSwitchValues) {
        SoundWorld w;
        // Load is left out: a manager waking after this line would write "Vibrate" = 1 and the
        // missing case could not be tested.
        SetSwitch(w.store, PlayerPrefKeys::Vibrate, vibrate);
        trove::cues::LightImpact(*w.engine);
        const std::vector<eng::Haptic> expected =
            ReadsOn(vibrate) ? std::vector{eng::Haptic::LightImpact} : std::vector<eng::Haptic>{};
        EXPECT_EQ(w.platform.Haptics(), expected) << "Vibrate " << Describe(vibrate);
    }
}

}  // namespace
