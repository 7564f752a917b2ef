#include "backend/sdl/SdlAudioDevice.h"

#include "engine/Log.h"

#include <SDL2/SDL.h>

namespace backend {

SdlAudioDevice::SdlAudioDevice(const std::string& driver) {
    if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!subsystem_) {
        eng::LogWarn("Audio: no sound output ({}); playing silently", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = eng::AudioClipData::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 23 ms: short enough for taps to feel immediate
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the channel count may differ from what was asked; SDL converts everything else.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        // The subsystem stays up until the game ends: shutting it down waits for SDL's device
        // watcher (up to a tenth of a second), which would hold back the first frame.
        eng::LogWarn("Audio: no sound output ({}); playing silently", SDL_GetError());
        return;
    }
    channels_ = have.channels;
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float)) / device->channels_;
    device->mixer_.Mix(reinterpret_cast<float*>(stream), frames, device->channels_);
}

uint32_t SdlAudioDevice::CreateClip(const eng::AudioClipData& clip) {
    return HasOutput() ? mixer_.CreateClip(clip) : silent_.CreateClip(clip);
}

uint32_t SdlAudioDevice::Play(uint32_t clip, float volume, bool loop) {
    return HasOutput() ? mixer_.Play(clip, volume, loop) : silent_.Play(clip, volume, loop);
}

void SdlAudioDevice::Stop(uint32_t voice) {
    if (HasOutput())
        mixer_.Stop(voice);
    else
        silent_.Stop(voice);
}

void SdlAudioDevice::SetVolume(uint32_t voice, float volume) {
    if (HasOutput())
        mixer_.SetVolume(voice, volume);
    else
        silent_.SetVolume(voice, volume);
}

bool SdlAudioDevice::IsPlaying(uint32_t voice) const {
    return HasOutput() ? mixer_.IsPlaying(voice) : silent_.IsPlaying(voice);
}

void SdlAudioDevice::Tick(float seconds) {
    if (!HasOutput()) silent_.Tick(seconds);
}

}  // namespace backend
