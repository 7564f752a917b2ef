#pragma once

#include "engine/audio/AudioDevice.h"

#include <optional>
#include <unordered_map>

namespace backend {

// Plays nothing but keeps time: a voice ends once its clip's length has passed in Tick; a looping
// voice plays until stopped. Used headless, and when no sound output can be opened.
class NullAudioDevice final : public eng::AudioDevice {
  public:
    uint32_t CreateClip(const eng::AudioClipData& clip) override;
    uint32_t Play(uint32_t clip, float volume, bool loop) override;
    void Stop(uint32_t voice) override;
    void SetVolume(uint32_t voice, float volume) override;
    [[nodiscard]] bool IsPlaying(uint32_t voice) const override;
    void Tick(float seconds) override;

    [[nodiscard]] size_t PlayingCount() const { return voices_.size(); }
    // The volume of a playing voice; nothing once it ended.
    [[nodiscard]] std::optional<float> Volume(uint32_t voice) const;

  private:
    struct Voice {
        double remaining = 0.;  // seconds
        float volume = 1.f;
        bool loop = false;
    };
    std::unordered_map<uint32_t, double> clipLengths_;  // seconds, by clip id
    std::unordered_map<uint32_t, Voice> voices_;
    uint32_t nextClip_ = 1;
    uint32_t nextVoice_ = 1;
};

}  // namespace backend
