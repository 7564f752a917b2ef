/*
 * Plays effects and background music on engine audio sources, either by swapping the source's clip
 * or by laying a one-shot over it. The sound cues at the end read the saved switch first and then
 * call the live manager. Starting music, the ducking coroutine run by a win, and silencing all set
 * the music volume. Silencing takes precedence: it stops the ducking, and while it lasts a win
 * starts no new one and newly started music stays at volume 0.
 */
#include "game/shell/SoundsManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/SettingsStore.h"
#include "game/ads/FirebaseManager.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/core/SavedNumbers.h"

#include <cmath>

namespace trove {

namespace {

constexpr float kEffectVolume = 0.7f;
constexpr float kMusicVolume = 0.3f;
constexpr float kItemCollectionVolume = 0.05f;
constexpr float kItemCollectVolume = 0.5f;
constexpr int kItemCollectionCycle = 3;

constexpr float kDuckedVolume = 0.01f;
constexpr float kDuckHoldSeconds = 2.f;
// Above kMusicVolume: music that was at 0.3 before a win is at 0.4 after it, until
// PlayBackGroundSound sets 0.3 again.
constexpr float kRestoredVolume = 0.4f;

// Returns the target itself once it is within one step, so the loops in winSoundCor reach their
// limit exactly and end instead of swinging around it.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace

void SoundsManager::Awake() {
    instance = this;
    eng::SettingsStore& store = GetEngine().Settings();
    // A missing flag reads as 0, so a fresh store would start with vibration off; a choice already
    // saved is left alone.
    if (!store.HasKey(PlayerPrefKeys::Vibrate)) {
        store.SetInt(PlayerPrefKeys::Vibrate, 1);
        store.Save();
    }
}

void SoundsManager::OnDestroy() {
    // A manager that woke later has already taken the pointer, and destroying the older one must
    // not clear it.
    if (instance == this) instance = nullptr;
}

void SoundsManager::PlaySound(eng::AudioSource& source, const eng::AudioClip* clip, Looping looping) {
    if (!clip || source.mute) return;
    source.clip = clip;
    // The engine's source takes `loop` when it starts, so music is set looping before, not after.
    source.loop = looping == Looping::On;
    source.Play();
}

void SoundsManager::PlayOver(eng::AudioSource& source, const eng::AudioClip* clip, float volume) {
    source.volume = volume;
    if (!clip) {
        eng::LogWarn("SoundsManager: no clip to play over '{}'", source.GetGameObject().Name());
        return;
    }
    source.PlayOneShot(*clip);
}

void SoundsManager::Replace(eng::AudioSource* source, const eng::AudioClip* clip, float volume) {
    if (!source) return;
    source->volume = volume;
    PlaySound(*source, clip);
}

void SoundsManager::ReplaceRandom(eng::AudioSource* source, const std::vector<const eng::AudioClip*>& clips,
                                  const char* what) {
    if (!source) return;
    source->volume = kEffectVolume;
    if (clips.empty()) {
        eng::LogWarn("SoundsManager: no {} clips", what);
        return;
    }
    // Relies on Range leaving out its upper bound: four clips give 0 to 3.
    const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(clips.size()));
    PlaySound(*source, clips[static_cast<size_t>(pick)]);
}

void SoundsManager::PlayBackGroundSound(eng::AudioSource* bGAS) {
    const double remote = FirebaseManager::GetBgMusicValue();
    // A remote value that is no whole number in range chooses no clip.
    const bool whole =
        std::isfinite(remote) && remote >= 1.0 && remote <= 1e6 && remote == std::floor(remote);
    // Zero lies outside the 1-based list, so 2.5 or NaN ends in the other overload's warning. The
    // 1e6 cap keeps the cast to int defined.
    PlayBackGroundSound(bGAS, whole ? static_cast<int>(remote) : 0);
}

void SoundsManager::PlayBackGroundSound(eng::AudioSource* bGAS, int value) {
    if (!bGAS) return;
    // While the music is silenced, the level-start volume goes into musicVolume_ for RestoreMusic
    // and the source stays at 0. Another source passed in gets 0.3 as usual.
    if (musicSilenced_ && bGAS == BGAS.Resolve()) {
        musicVolume_ = kMusicVolume;
        bGAS->volume = 0.f;
    } else {
        bGAS->volume = kMusicVolume;
    }
    // Zero has to be caught by the first test: it is not above the size, and value - 1 would then
    // index outside the list.
    if (value < 1 || static_cast<size_t>(value) > backGroundSound.size()) {
        eng::LogWarn("SoundsManager: BgMusicValue {} is outside 1..{}", value, backGroundSound.size());
        return;
    }
    PlaySound(*bGAS, backGroundSound[static_cast<size_t>(value - 1)], Looping::On);
    // PlaySound returns before setting the flag when the source is muted or the clip null; the
    // music source is set looping in those cases too.
    bGAS->loop = true;
}

void SoundsManager::PlayLevelWinSound(eng::AudioSource* aS) {
    if (!aS) return;
    Replace(aS, levelWinSound, kEffectVolume);
    // Two duckings at once would pull the same volume both ways, so an earlier one is stopped; the
    // new one goes on from the volume it left.
    if (winSoundCorHandle) StopCoroutine(winSoundCorHandle);
    winSoundCorHandle = {};
    // Silent music has nothing to duck, and must not come back at the end of it.
    if (!musicSilenced_) winSoundCorHandle = StartCoroutine(winSoundCor());
}

void SoundsManager::SilenceMusic() {
    eng::AudioSource* music = BGAS.Resolve();
    // Only the first call saves the volume. A second one would read the 0 set below, and
    // RestoreMusic would bring back silence. The ducking has to stop too, as its second loop would
    // raise the volume to 0.4.
    if (!musicSilenced_) {
        StopCoroutine(winSoundCorHandle);
        winSoundCorHandle = {};
        musicVolume_ = music ? music->volume : kMusicVolume;
        musicSilenced_ = true;
    }
    if (music) music->volume = 0.f;
}

void SoundsManager::RestoreMusic() {
    // Without a SilenceMusic before it there is no volume to give back, and musicVolume_ may still
    // be its initial 0.
    if (!musicSilenced_) return;
    musicSilenced_ = false;
    if (eng::AudioSource* music = BGAS.Resolve()) music->volume = musicVolume_;
}

// Fades per frame, not per second: 0.04 a step down, 0.06 a step up. From 0.3 the music takes 8
// steps (0.26, 0.22 ... 0.02, 0.01), holds, then takes 7 up (0.07, 0.13 ... 0.37, 0.4). The source
// is resolved again after each frame because it can go away while the coroutine is suspended; the
// loops then end.
eng::Routine SoundsManager::winSoundCor() {
    for (eng::AudioSource* music = BGAS.Resolve(); music && music->volume > kDuckedVolume;
         music = BGAS.Resolve()) {
        music->volume = MoveTowards(music->volume, kDuckedVolume, 2.f * kFixedDeltaTime);
        co_await eng::NextFrame();
    }
    co_await eng::WaitRealtime(kDuckHoldSeconds);
    for (eng::AudioSource* music = BGAS.Resolve(); music && music->volume < kRestoredVolume;
         music = BGAS.Resolve()) {
        music->volume = MoveTowards(music->volume, kRestoredVolume, 3.f * kFixedDeltaTime);
        co_await eng::NextFrame();
    }
    winSoundCorHandle = {};
}

void SoundsManager::PlayLevelFailSound(eng::AudioSource* aS) {
    Replace(aS, levelFailSound, kEffectVolume);
}

void SoundsManager::PlayLevelTutorialTapSound(eng::AudioSource* aS) {
    Replace(aS, tutorialHandTap, kEffectVolume);
}

void SoundsManager::PlayBarAppearSound(eng::AudioSource* aS) {
    if (aS) PlayOver(*aS, barAppearSound, kEffectVolume);
}

void SoundsManager::PlayfirstZoomSound(eng::AudioSource* aS) {
    if (aS) PlayOver(*aS, firstZoomSound, kEffectVolume);
}

void SoundsManager::PlayZoomWithHandsSound(eng::AudioSource* aS) {
    if (aS) PlayOver(*aS, zoomWithHandsSound, kEffectVolume);
}

void SoundsManager::PlayItemCollectionSound(eng::AudioSource* aS) {
    if (!aS) return;
    if (soundVal >= 0 && static_cast<size_t>(soundVal) < itemCollectionSound.size()) {
        PlayOver(*aS, itemCollectionSound[static_cast<size_t>(soundVal)], kItemCollectionVolume);
    } else {
        aS->volume = kItemCollectionVolume;
        eng::LogWarn("SoundsManager: no item-collection clip {} (of {})", soundVal,
                     itemCollectionSound.size());
    }
    // Wraps at three whatever the list's length, and a value out of range such as 7 goes back to
    // 0. It advances after a missing clip too.
    soundVal = soundVal >= 0 && soundVal < kItemCollectionCycle - 1 ? soundVal + 1 : 0;
}

void SoundsManager::PlayChestAppearSound() {
    if (eng::AudioSource* source = AS.Resolve()) PlayOver(*source, tutorial_ChestAppear, kEffectVolume);
}

void SoundsManager::PlayChestOpenSound() {
    if (eng::AudioSource* source = AS.Resolve()) PlayOver(*source, tutorial_ChestOpen, kEffectVolume);
}

void SoundsManager::PlayItemAppearSound() {
    if (eng::AudioSource* source = AS.Resolve()) PlayOver(*source, tutorial_ItemAppear, kEffectVolume);
}

void SoundsManager::PlayItemCollectSound() {
    if (eng::AudioSource* source = AS.Resolve()) PlayOver(*source, tutorial_ItemCollect, kItemCollectVolume);
}

void SoundsManager::PlayTroveSound(const eng::AudioClip* clip) {
    eng::AudioSource* source = AS.Resolve();
    if (!source) return;
    if (!clip) {
        eng::LogWarn("SoundsManager: PlayTroveSound without a clip");
        return;
    }
    source->clip = clip;
    source->loop = false;
    source->Play();
}

void SoundsManager::playRelaxingNode(eng::AudioSource* aS) {
    if (!aS) return;
    aS->volume = kEffectVolume;
    // With three clips, calls one to three play them, the fourth plays nothing and resets the
    // count, and the fifth starts over. The count moves on even when PlaySound ignores a muted
    // source.
    if (relaxingCount >= 0 && static_cast<size_t>(relaxingCount) < relaxingNodesSounds.size()) {
        PlaySound(*aS, relaxingNodesSounds[static_cast<size_t>(relaxingCount)]);
        ++relaxingCount;
    } else {
        relaxingCount = 0;
    }
}

void SoundsManager::playRelaxingCompleteSound(eng::AudioSource* aS) {
    Replace(aS, relaxingCompleteSound, kEffectVolume);
}

void SoundsManager::PlayCoinCollectSound(eng::AudioSource* aS) {
    ReplaceRandom(aS, coinCollectSounds, "coin-collect");
}

void SoundsManager::PlayBonusCollectSound(eng::AudioSource* aS) {
    ReplaceRandom(aS, bonusCollectSounds, "bonus-collect");
}

void SoundsManager::PlayHumanKillSounds(eng::AudioSource* aS) {
    ReplaceRandom(aS, humanKillSounds, "human-kill");
}

void SoundsManager::PlayGemCollectSound(eng::AudioSource* aS) {
    Replace(aS, gemCollectSound, kEffectVolume);
}

void SoundsManager::PlaySelectionSound(eng::AudioSource* aS) {
    Replace(aS, selectionSound, kEffectVolume);
}

void SoundsManager::PlayHitSound(eng::AudioSource* aS) {
    Replace(aS, hitSound, kEffectVolume);
}

void SoundsManager::PlayAchivementSound(eng::AudioSource* aS) {
    Replace(aS, achivementSound, kEffectVolume);
}

bool SoundIsOn(eng::SettingsStore& store) {
    return ReadSavedFlag(store, PlayerPrefKeys::Sound);
}

bool VibrateIsOn(eng::SettingsStore& store) {
    return ReadSavedFlag(store, PlayerPrefKeys::Vibrate);
}

namespace cues {

namespace {

// The manager, when there is one and "Sound" is 1.
SoundsManager* Audible(eng::Engine& engine) {
    return SoundIsOn(engine.Settings()) ? SoundsManager::instance : nullptr;
}

}  // namespace

void LevelMusic(eng::Engine& engine) {
    if (SoundsManager* sm = Audible(engine)) sm->PlayBackGroundSound(sm->BGAS.Resolve());
}

void ObjectFound(eng::Engine& engine) {
    if (SoundsManager* sm = Audible(engine)) sm->PlayTroveSound(sm->AssetFound_Trove);
}

void AreaUnlocked(eng::Engine& engine) {
    if (SoundsManager* sm = Audible(engine)) sm->PlayTroveSound(sm->AreaUnlock);
}

void RelaxingObjectFound(eng::Engine& engine) {
    if (SoundsManager* sm = Audible(engine)) sm->playRelaxingNode(sm->AS.Resolve());
}

void RelaxingLevelComplete(eng::Engine& engine) {
    if (SoundsManager* sm = Audible(engine)) sm->playRelaxingCompleteSound(sm->AS.Resolve());
}

void LevelComplete(eng::Engine& engine) {
    if (SoundsManager* sm = Audible(engine)) sm->PlayLevelWinSound(sm->AS.Resolve());
}

void GameOver(eng::Engine& engine) {
    if (SoundsManager* sm = Audible(engine)) sm->PlayLevelFailSound(sm->AS.Resolve());
}

void ItemCollected(eng::Engine& engine) {
    if (SoundsManager* sm = Audible(engine)) sm->PlayItemCollectionSound(sm->AS.Resolve());
}

// Goes straight to the platform and so needs no SoundsManager, unlike the sound cues.
void LightImpact(eng::Engine& engine) {
    if (VibrateIsOn(engine.Settings())) engine.GetPlatform().PlayHaptic(eng::Haptic::LightImpact);
}

}  // namespace cues

// Does not read the "Vibrate" flag; a caller that should respect it has to test VibrateIsOn first.
void My_Vibration::Vibrate_It(eng::Platform& platform, long /*strength*/) {
    platform.PlayHaptic(eng::Haptic::Vibrate);
}

}  // namespace trove
