#include "backend/headless/NullAudioDevice.h"

#include "engine/Log.h"

namespace backend {

namespace {

// Half a sample: frame times summed in floating point must not leave a voice one frame too long.
constexpr double kEpsilon = 0.5 / eng::AudioClipData::kSampleRate;

}  // namespace

uint32_t NullAudioDevice::CreateClip(const eng::AudioClipData& clip) {
    const uint32_t id = nextClip_++;
    clipLengths_[id] = static_cast<double>(clip.samples.size()) / eng::AudioClipData::kSampleRate;
    return id;
}

uint32_t NullAudioDevice::Play(uint32_t clip, float volume, bool loop) {
    const uint32_t id = nextVoice_++;
    auto it = clipLengths_.find(clip);
    if (it == clipLengths_.end()) {
        eng::LogWarn("Audio: no clip {} to play", clip);
        return id;
    }
    // An empty clip is over before it starts, looping or not.
    if (it->second <= 0.) return id;
    voices_[id] = {it->second, volume, loop};
    return id;
}

void NullAudioDevice::Stop(uint32_t voice) {
    voices_.erase(voice);
}

void NullAudioDevice::SetVolume(uint32_t voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool NullAudioDevice::IsPlaying(uint32_t voice) const {
    return voices_.contains(voice);
}

void NullAudioDevice::Tick(float seconds) {
    if (seconds <= 0.f) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.loop) it->second.remaining -= seconds;
        if (!it->second.loop && it->second.remaining <= kEpsilon)
            it = voices_.erase(it);
        else
            ++it;
    }
}

std::optional<float> NullAudioDevice::Volume(uint32_t voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return std::nullopt;
    return it->second.volume;
}

}  // namespace backend
