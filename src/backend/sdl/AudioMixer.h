#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace backend {

// The voices the SDL audio callback sums. Every call may come from any thread: the game calls
// Play/Stop on the main thread while the audio thread calls Mix.
class AudioMixer {
  public:
    uint32_t CreateClip(const eng::AudioClipData& clip);
    // Returns a voice id (never 0); an unknown or empty clip gives an id that is not playing.
    uint32_t Play(uint32_t clip, float volume, bool loop);
    void Stop(uint32_t voice);
    void SetVolume(uint32_t voice, float volume);
    [[nodiscard]] bool IsPlaying(uint32_t voice) const;

    // Writes `frames` frames of `channels` interleaved samples at the clips' rate; the same mono mix goes
    // to every channel, clamped to -1..1. Voices that reach their end are dropped.
    void Mix(float* out, int frames, int channels);

  private:
    using Samples = std::shared_ptr<const std::vector<float>>;
    struct Voice {
        uint32_t id = 0;
        Samples samples;
        size_t position = 0;
        float volume = 1.f;
        bool loop = false;
    };

    mutable std::mutex mutex_;
    std::unordered_map<uint32_t, Samples> clips_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    uint32_t nextClip_ = 1;
    uint32_t nextVoice_ = 1;
};

}  // namespace backend
