/*
 * Mixes playing voices into one mono signal and copies it to each output channel. Play turns a
 * stored clip into a voice with its own read position, and Mix advances those positions and drops
 * finished voices. One mutex guards clips, voices and the scratch buffer.
 */
#include "backend/sdl/AudioMixer.h"

#include "engine/Log.h"

#include <algorithm>

namespace backend {

uint32_t AudioMixer::CreateClip(const eng::AudioClipData& clip) {
    // The samples are copied before the lock is taken, so a long clip does not keep Mix waiting.
    auto samples = std::make_shared<const std::vector<float>>(clip.samples);
    std::lock_guard lock(mutex_);
    const uint32_t id = nextClip_++;
    clips_[id] = std::move(samples);
    return id;
}

uint32_t AudioMixer::Play(uint32_t clip, float volume, bool loop) {
    std::lock_guard lock(mutex_);
    // The id is used up even when nothing will play, so it cannot match a later voice.
    const uint32_t id = nextVoice_++;
    auto it = clips_.find(clip);
    if (it == clips_.end()) {
        eng::LogWarn("Audio: no clip {} to play", clip);
        return id;
    }
    if (it->second->empty()) return id;
    voices_.push_back({id, it->second, 0, volume, loop});
    return id;
}

void AudioMixer::Stop(uint32_t voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::SetVolume(uint32_t voice, float volume) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.id == voice) v.volume = volume;
}

bool AudioMixer::IsPlaying(uint32_t voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::Mix(float* out, int frames, int channels) {
    if (frames <= 0 || channels <= 0) return;
    const auto count = static_cast<size_t>(frames);
    std::lock_guard lock(mutex_);
    scratch_.assign(count, 0.f);
    for (auto& v : voices_) {
        const std::vector<float>& s = *v.samples;
        for (size_t i = 0; i < count; ++i) {
            if (v.position >= s.size()) {
                if (!v.loop) break;
                // With 3 samples and 5 frames, a loop reads 0, 1, 2, 0, 1 and resumes at 2 next
                // time. Play keeps empty clips out, so index 0 exists.
                v.position = 0;
            }
            scratch_[i] += s[v.position++] * v.volume;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.samples->size(); });
    for (size_t i = 0; i < count; ++i) {
        const float m = std::clamp(scratch_[i], -1.f, 1.f);
        for (int c = 0; c < channels; ++c) out[i * channels + c] = m;
    }
}

}  // namespace backend
