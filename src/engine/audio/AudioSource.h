#pragma once

#include "engine/Component.h"

#include <cstdint>
#include <vector>

namespace eng {

class AudioSystem;
struct AudioClip;

// Plays clips from a game object. Volume and mute changes reach the playing voices in the same
// frame (LateUpdate). Disabling or destroying the source stops everything it plays.
class AudioSource final : public Component {
    TROVE_COMPONENT(AudioSource)

  public:
    ~AudioSource() override;

    const AudioClip* clip = nullptr;  // owned by the audio system
    float volume = 1.f;               // 0..1
    bool loop = false;
    bool mute = false;  // silences without stopping
    // Plays `clip` when the source becomes active and enabled (or at its first frame, when the clip
    // was set after it was added).
    bool playOnAwake = false;

    // Starts `clip` from the beginning, replacing what Play started before; one-shots go on.
    void Play();
    // Plays `clip` once over whatever is playing, at volume * volumeScale.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.f);
    // Stops every voice this source started.
    void Stop();
    // True while any voice of this source plays (one-shots included).
    [[nodiscard]] bool IsPlaying() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct OneShot {
        uint32_t voice = 0;
        float scale = 1.f;
    };
    [[nodiscard]] float EffectiveVolume(float scale) const;
    void ApplyVolume();
    void Prune();

    AudioSystem* system_ = nullptr;  // the engine's; outlives every scene
    uint32_t main_ = 0;
    std::vector<OneShot> oneShots_;
    float appliedVolume_ = 1.f;
    bool appliedMute_ = false;
    bool autoPlayed_ = false;
};

}  // namespace eng
