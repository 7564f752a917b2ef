#pragma once

#include "backend/headless/NullAudioDevice.h"
#include "backend/sdl/AudioMixer.h"

#include <string>

namespace backend {

// Plays clips through SDL audio (44.1 kHz float, mixed in SDL's callback). When no output can be
// opened (no sound card, as on CI) it logs one line and keeps time like the headless device.
class SdlAudioDevice final : public eng::AudioDevice {
  public:
    // `driver` picks an SDL audio driver by name; empty lets SDL choose.
    explicit SdlAudioDevice(const std::string& driver = {});
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    uint32_t CreateClip(const eng::AudioClipData& clip) override;
    uint32_t Play(uint32_t clip, float volume, bool loop) override;
    void Stop(uint32_t voice) override;
    void SetVolume(uint32_t voice, float volume) override;
    [[nodiscard]] bool IsPlaying(uint32_t voice) const override;
    // The callback plays; this only keeps time when there is no output.
    void Tick(float seconds) override;

    // False when sound is silent for want of an output.
    [[nodiscard]] bool HasOutput() const { return device_ != 0; }

  private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    AudioMixer mixer_;
    NullAudioDevice silent_;
    uint32_t device_ = 0;
    int channels_ = 1;
    bool subsystem_ = false;
};

}  // namespace backend
