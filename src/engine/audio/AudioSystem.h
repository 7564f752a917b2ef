#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

// A registered sound. Lives as long as the audio system; re-adding a name updates it in place.
struct AudioClip {
    std::string name;
    uint32_t id = 0;
    float length = 0.f;  // seconds
};

// Named clips and the voices playing them. Without a device everything is silent, but voices still
// last as long as their clips, so game logic that waits for a sound behaves the same headless.
class AudioSystem {
  public:
    explicit AudioSystem(AudioDevice* device) : device_(device) {}
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    const AudioClip& AddClip(std::string name, AudioClipData data);
    // Null when no clip has that name.
    [[nodiscard]] const AudioClip* Clip(std::string_view name) const;

    // Starts a voice; returns its id (0 for an unknown clip). `volume` 0..1 before the master volume.
    uint32_t Play(const AudioClip& clip, float volume, bool loop);
    void Stop(uint32_t voice);
    void SetVolume(uint32_t voice, float volume);
    [[nodiscard]] bool IsPlaying(uint32_t voice) const;
    void StopAll();
    [[nodiscard]] size_t PlayingCount() const;

    // Scales every voice, 0..1 (1 by default).
    void SetMasterVolume(float volume);
    [[nodiscard]] float MasterVolume() const { return master_; }
    [[nodiscard]] bool HasDevice() const { return device_ != nullptr; }

    // Once a frame with the real time that passed: ends voices whose clips ran out.
    void Tick(float seconds);

  private:
    struct Voice {
        uint32_t device = 0;  // the device's voice, 0 without a device
        float volume = 1.f;   // before the master volume
        float remaining = 0.f;
        bool loop = false;
    };
    [[nodiscard]] bool Alive(const Voice& v) const;

    AudioDevice* device_;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::unordered_map<uint32_t, const AudioClip*> clipsById_;
    std::unordered_map<uint32_t, Voice> voices_;
    uint32_t nextClip_ = 1;
    uint32_t nextVoice_ = 1;
    float master_ = 1.f;
};

}  // namespace eng
