/*
 * Keeps the named clips and a table of running voices, under ids of its own that are separate from
 * the device's. With a device, each voice is passed on to it and the device says when it has
 * ended; without one, Tick counts the clip's length down. Voices store their volume before the
 * master volume, which is multiplied in whenever a level goes to the device.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace eng {

namespace {

float Clamp01(float v) {
    // NaN and both infinities become 0, so a bad volume is silent.
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}

}  // namespace

AudioSystem::~AudioSystem() {
    StopAll();
}

const AudioClip& AudioSystem::AddClip(std::string name, AudioClipData data) {
    const float length = data.Length();
    const uint32_t id = device_ ? device_->CreateClip(data) : nextClip_++;
    // The AudioClip object of a known name is reused, so pointers held by sources stay good while
    // its id and length change.
    auto& slot = clips_[name];
    if (!slot) {
        slot = std::make_unique<AudioClip>();
        slot->name = std::move(name);
    } else {
        // The old id must go, or Play would still accept it.
        clipsById_.erase(slot->id);
    }
    slot->id = id;
    slot->length = length;
    clipsById_[id] = slot.get();
    return *slot;
}

const AudioClip* AudioSystem::Clip(std::string_view name) const {
    const auto it = clips_.find(std::string(name));
    return it == clips_.end() ? nullptr : it->second.get();
}

uint32_t AudioSystem::Play(const AudioClip& clip, float volume, bool loop) {
    if (!clipsById_.count(clip.id)) {
        LogWarn("Audio: cannot play '{}': not a clip of this audio system", clip.name);
        return 0;
    }
    // An empty clip has nothing to play, looped or not.
    if (!(clip.length > 0.f)) return 0;
    Voice v;
    v.volume = Clamp01(volume);
    v.remaining = clip.length;
    v.loop = loop;
    if (device_) {
        // A volume of 0.5 under a master of 0.5 reaches the device as 0.25, while v.volume stays
        // 0.5 for later master changes.
        v.device = device_->Play(clip.id, v.volume * master_, loop);
        if (v.device == 0) return 0;
    }
    // Skip 0 when the counter wraps: 0 means "no voice".
    if (nextVoice_ == 0) ++nextVoice_;
    const uint32_t id = nextVoice_++;
    voices_[id] = v;
    return id;
}

void AudioSystem::Stop(uint32_t voice) {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (device_) device_->Stop(it->second.device);
    voices_.erase(it);
}

void AudioSystem::SetVolume(uint32_t voice, float volume) {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.volume = Clamp01(volume);
    if (device_) device_->SetVolume(it->second.device, it->second.volume * master_);
}

bool AudioSystem::Alive(const Voice& v) const {
    // With a device its answer alone counts; `remaining` is ignored.
    if (device_) return device_->IsPlaying(v.device);
    return v.loop || v.remaining > 0.f;
}

bool AudioSystem::IsPlaying(uint32_t voice) const {
    const auto it = voices_.find(voice);
    return it != voices_.end() && Alive(it->second);
}

void AudioSystem::StopAll() {
    if (device_)
        for (const auto& [id, v] : voices_) device_->Stop(v.device);
    voices_.clear();
}

size_t AudioSystem::PlayingCount() const {
    return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(),
                                             [this](const auto& entry) { return Alive(entry.second); }));
}

void AudioSystem::SetMasterVolume(float volume) {
    master_ = Clamp01(volume);
    if (device_)
        for (const auto& [id, v] : voices_) device_->SetVolume(v.device, v.volume * master_);
}

void AudioSystem::Tick(float seconds) {
    if (device_) device_->Tick(seconds);
    // A bad or negative duration counts as no time, so it cannot lengthen a voice or turn
    // `remaining` into NaN.
    if (!std::isfinite(seconds) || seconds < 0.f) seconds = 0.f;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.loop) v.remaining -= seconds;
        // erase returns the next entry, which keeps the walk valid while voices are removed.
        it = Alive(v) ? std::next(it) : voices_.erase(it);
    }
}

}  // namespace eng
