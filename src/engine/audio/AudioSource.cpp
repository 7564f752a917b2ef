/*
 * Ties voices of the audio system to the life of a component. Play keeps one main voice and
 * PlayOneShot a list of extra ones, each with its own scale; both refuse while the source is
 * inactive or disabled. LateUpdate forgets voices that ended, then passes volume and mute changes
 * on to the rest. OnDisable, OnDestroy and the destructor all go through Stop, which may run
 * several times.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace eng {

AudioSource::~AudioSource() {
    // A scene freed without hooks still must not leave voices running.
    Stop();
}

void AudioSource::Awake() {
    system_ = &GetEngine().Audio();
}

void AudioSource::OnEnable() {
    // autoPlayed_ is shared with Start, so a clip started here is not started again at the first
    // frame.
    if (playOnAwake && clip && !autoPlayed_) {
        autoPlayed_ = true;
        Play();
    }
}

void AudioSource::Start() {
    // The clip may have been set right after AddComponent, when OnEnable had already run.
    if (playOnAwake && clip && !autoPlayed_) {
        autoPlayed_ = true;
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
    // Lets the next OnEnable start the clip again.
    autoPlayed_ = false;
}

void AudioSource::OnDestroy() {
    Stop();
}

float AudioSource::EffectiveVolume(float scale) const {
    return mute ? 0.f : volume * scale;
}

void AudioSource::Play() {
    // Play can be called before Awake has set system_.
    if (!system_) system_ = &GetEngine().Audio();
    if (!clip) {
        LogWarn("AudioSource on '{}': Play without a clip", GetGameObject().Path());
        return;
    }
    if (!IsActiveAndEnabled()) {
        LogWarn("AudioSource on '{}': cannot play '{}' while inactive or disabled", GetGameObject().Path(),
                clip->name);
        return;
    }
    if (main_) system_->Stop(main_);
    // May be 0, for an empty clip for instance; the old voice is stopped all the same.
    main_ = system_->Play(*clip, EffectiveVolume(1.f), loop);
    appliedVolume_ = volume;
    appliedMute_ = mute;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!system_) system_ = &GetEngine().Audio();
    if (!IsActiveAndEnabled()) {
        LogWarn("AudioSource on '{}': cannot play '{}' while inactive or disabled", GetGameObject().Path(),
                oneShot.name);
        return;
    }
    Prune();
    // A voice of 0 means nothing started, so there is nothing to keep.
    if (const uint32_t voice = system_->Play(oneShot, EffectiveVolume(volumeScale), false))
        oneShots_.push_back({voice, volumeScale});
}

void AudioSource::Stop() {
    if (!system_) return;
    if (main_) system_->Stop(main_);
    main_ = 0;
    for (const OneShot& s : oneShots_) system_->Stop(s.voice);
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    if (!system_) return false;
    if (main_ && system_->IsPlaying(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [this](const OneShot& s) { return system_->IsPlaying(s.voice); });
}

void AudioSource::LateUpdate() {
    Prune();
    if (volume != appliedVolume_ || mute != appliedMute_) ApplyVolume();
}

void AudioSource::ApplyVolume() {
    appliedVolume_ = volume;
    appliedMute_ = mute;
    if (!system_) return;
    if (main_) system_->SetVolume(main_, EffectiveVolume(1.f));
    // Each one-shot keeps its own scale: at volume 0.5, one played at 0.4 gets 0.2.
    for (const OneShot& s : oneShots_) system_->SetVolume(s.voice, EffectiveVolume(s.scale));
}

void AudioSource::Prune() {
    if (!system_) return;
    if (main_ && !system_->IsPlaying(main_)) main_ = 0;
    std::erase_if(oneShots_, [this](const OneShot& s) { return !system_->IsPlaying(s.voice); });
}

}  // namespace eng
