#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <vector>

namespace eng {
class AudioSource;
class Engine;
class Platform;
class SettingsStore;
struct AudioClip;
}  // namespace eng

namespace trove {

// Plays the game's effects on `AS` and its background music on `BGAS`. Lives with the gameplay
// scene. The play operations do not look at the "Sound" switch: the callers do (see the cues
// below), and the tutorial sounds play whatever it says.
//
// Each operation taking a source does nothing when it is null, sets the source's volume, then
// either replaces what the source plays (clip set, loop off, started; nothing when the clip is
// missing or the source is muted) or plays the clip once over it.
class SoundsManager final : public eng::Component {
    TROVE_COMPONENT(SoundsManager)

  public:
    static inline SoundsManager* instance = nullptr;

    eng::Handle<eng::AudioSource> AS;    // effects
    eng::Handle<eng::AudioSource> BGAS;  // background music

    // Clips are owned by the engine's audio system, which outlives every scene.
    std::vector<const eng::AudioClip*> backGroundSound;
    const eng::AudioClip* levelWinSound = nullptr;
    const eng::AudioClip* levelFailSound = nullptr;
    const eng::AudioClip* tutorialHandTap = nullptr;
    const eng::AudioClip* barAppearSound = nullptr;
    const eng::AudioClip* firstZoomSound = nullptr;
    const eng::AudioClip* zoomWithHandsSound = nullptr;
    std::vector<const eng::AudioClip*> itemCollectionSound;  // at least three
    const eng::AudioClip* tutorial_ChestAppear = nullptr;
    const eng::AudioClip* tutorial_ChestOpen = nullptr;
    const eng::AudioClip* tutorial_ItemAppear = nullptr;
    const eng::AudioClip* tutorial_ItemCollect = nullptr;
    const eng::AudioClip* AssetFound_Trove = nullptr;
    const eng::AudioClip* AreaUnlock = nullptr;
    std::vector<const eng::AudioClip*> relaxingNodesSounds;
    const eng::AudioClip* relaxingCompleteSound = nullptr;
    std::vector<const eng::AudioClip*> coinCollectSounds;
    std::vector<const eng::AudioClip*> bonusCollectSounds;
    std::vector<const eng::AudioClip*> humanKillSounds;
    const eng::AudioClip* gemCollectSound = nullptr;
    const eng::AudioClip* selectionSound = nullptr;
    const eng::AudioClip* hitSound = nullptr;
    const eng::AudioClip* achivementSound = nullptr;

    int soundVal = 0;       // next clip of the item-collection cycle, 0..2
    int relaxingCount = 0;  // next clip of the relaxing-level sequence
    int ButtonClicksoundVal = 0;

    // The music ducking paces itself by this step, as the physics clock of the original did.
    static constexpr float kFixedDeltaTime = 0.02f;

    // backGroundSound[remote "BgMusicValue" - 1] at 0.3, looping.
    void PlayBackGroundSound(eng::AudioSource* bGAS);
    // backGroundSound[bgMusicValue - 1] (1-based); a value outside the list logs and plays nothing.
    void PlayBackGroundSound(eng::AudioSource* bGAS, int bgMusicValue);
    // Replaces at 0.7, and ducks the music under it (winSoundCor).
    void PlayLevelWinSound(eng::AudioSource* aS);
    void PlayLevelFailSound(eng::AudioSource* aS);
    void PlayLevelTutorialTapSound(eng::AudioSource* aS);
    // Over what plays, at 0.7.
    void PlayBarAppearSound(eng::AudioSource* aS);
    void PlayfirstZoomSound(eng::AudioSource* aS);
    void PlayZoomWithHandsSound(eng::AudioSource* aS);
    // itemCollectionSound[soundVal] over what plays at 0.05; soundVal then goes 0 -> 1 -> 2 -> 0.
    void PlayItemCollectionSound(eng::AudioSource* aS);
    // On AS, over what plays.
    void PlayChestAppearSound();
    void PlayChestOpenSound();
    void PlayItemAppearSound();
    void PlayItemCollectSound();
    // Starts `clip` on AS at its current volume, muted or not.
    void PlayTroveSound(const eng::AudioClip* clip);
    // The relaxing clips in order, then one silent call before they start again.
    void playRelaxingNode(eng::AudioSource* aS);
    void playRelaxingCompleteSound(eng::AudioSource* aS);
    // A clip of the list picked at random (uniform).
    void PlayCoinCollectSound(eng::AudioSource* aS);
    void PlayBonusCollectSound(eng::AudioSource* aS);
    void PlayHumanKillSounds(eng::AudioSource* aS);
    void PlayGemCollectSound(eng::AudioSource* aS);
    void PlaySelectionSound(eng::AudioSource* aS);
    void PlayHitSound(eng::AudioSource* aS);
    void PlayAchivementSound(eng::AudioSource* aS);
    // Kept for the callers the game was written with; plays nothing.
    void PlayButtonClipSound() {}

    // The running music ducking, if any.
    eng::RoutineHandle winSoundCorHandle;

    // A relaxing level plays without music: from SilenceMusic the music source plays on at volume
    // 0, whatever sets its volume meanwhile (a level start's music, a win's ducking), until
    // RestoreMusic gives it back the volume it had.
    void SilenceMusic();
    void RestoreMusic();
    [[nodiscard]] bool MusicSilenced() const { return musicSilenced_; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    enum class Looping { Off, On };
    // Replace: set the clip, loop, start. Nothing when the clip is missing or the source muted.
    static void PlaySound(eng::AudioSource& source, const eng::AudioClip* clip,
                          Looping looping = Looping::Off);
    static void PlayOver(eng::AudioSource& source, const eng::AudioClip* clip, float volume);
    static void Replace(eng::AudioSource* source, const eng::AudioClip* clip, float volume);
    void ReplaceRandom(eng::AudioSource* source, const std::vector<const eng::AudioClip*>& clips,
                       const char* what);
    // Music down to 0.01, 2 s of real time, then up to 0.4.
    eng::Routine winSoundCor();

    bool musicSilenced_ = false;
    float musicVolume_ = 0.f;  // what RestoreMusic gives back
};

// The "Sound" and "Vibrate" flags; a missing key reads 0.
[[nodiscard]] bool SoundIsOn(eng::SettingsStore& store);
[[nodiscard]] bool VibrateIsOn(eng::SettingsStore& store);

// What the level play calls for its sounds and haptics: each tests its switch first, and does
// nothing without a SoundsManager. The tutorial sounds are not here: they skip the test.
namespace cues {
// Level start: the music from the beginning.
void LevelMusic(eng::Engine& engine);
void ObjectFound(eng::Engine& engine);
void AreaUnlocked(eng::Engine& engine);
void RelaxingObjectFound(eng::Engine& engine);
void RelaxingLevelComplete(eng::Engine& engine);
void LevelComplete(eng::Engine& engine);
void GameOver(eng::Engine& engine);
// A flying icon arrived.
void ItemCollected(eng::Engine& engine);
// The light-impact haptic the level play gives, when "Vibrate" is 1.
void LightImpact(eng::Engine& engine);
}  // namespace cues

// The device vibrator. The game vibrates with the light-impact haptic instead; this stays for
// anything that wants a plain buzz. The platform's vibrator runs for a fixed time of its own, so
// `strength` (milliseconds) is not passed on.
struct My_Vibration {
    static void Vibrate_It(eng::Platform& platform, long strength);
};

}  // namespace trove
