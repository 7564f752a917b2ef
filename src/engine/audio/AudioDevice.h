#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// Mono float samples at `kSampleRate`, -1..1.
struct AudioClipData {
    static constexpr int kSampleRate = 44100;
    std::vector<float> samples;
    [[nodiscard]] float Length() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

// Plays clips. The SDL backend mixes for real; the headless one only keeps time.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual uint32_t CreateClip(const AudioClipData& clip) = 0;
    // Starts a voice; returns its id (never 0).
    virtual uint32_t Play(uint32_t clip, float volume, bool loop) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual void SetVolume(uint32_t voice, float volume) = 0;
    [[nodiscard]] virtual bool IsPlaying(uint32_t voice) const = 0;
    // Called once a frame with the real time that passed (the headless device ends voices here).
    virtual void Tick(float seconds) = 0;
};

}  // namespace eng
