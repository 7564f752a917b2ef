/*
 * Checks how audio sources start, stop and adjust their voices, with a sound device and without
 * one. FakeDevice takes the device's place and records each voice it is asked to play, while Rig
 * builds an engine on it, adds two silent clips and steps time in frames of 1/60 s. A test loads a
 * scene, keeps plain pointers to the sources made there, plays, runs some frames, and then
 * compares what the source says with the system's voice count and the device's record. Sources are
 * driven through public fields, and changes to those reach the voices when a frame runs.
 */
#include "Rig.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace eng;

namespace {

// Keeps time like the headless device and remembers every voice's volume.
class FakeDevice final : public AudioDevice {
  public:
    // Voices stay in the map after they stop or run out, so a test can still read the last volume
    // they were given.
    struct Voice {
        uint32_t clip;
        float volume;
        bool loop;
        // Seconds left. It keeps falling below zero, also for looping voices, where IsPlaying
        // ignores it.
        float remaining;
        bool stopped = false;
    };

    // Only the length is kept, as the time a voice lasts is all the fake needs from a clip.
    uint32_t CreateClip(const AudioClipData& clip) override {
        lengths_[nextClip_] = clip.Length();
        return nextClip_++;
    }
    // A voice starts with the whole clip length left. For an unknown clip, lengths_[clip] adds an
    // entry of 0, so that voice counts as ended at once unless it loops.
    uint32_t Play(uint32_t clip, float volume, bool loop) override {
        voices[nextVoice_] = {clip, volume, loop, lengths_[clip]};
        return nextVoice_++;
    }
    void Stop(uint32_t voice) override {
        if (auto it = voices.find(voice); it != voices.end()) it->second.stopped = true;
    }
    // The volume is stored even for a voice that has stopped; an id that was never handed out is
    // ignored.
    void SetVolume(uint32_t voice, float volume) override {
        if (auto it = voices.find(voice); it != voices.end()) it->second.volume = volume;
    }
    bool IsPlaying(uint32_t voice) const override {
        const auto it = voices.find(voice);
        return it != voices.end() && !it->second.stopped && (it->second.loop || it->second.remaining > 0.f);
    }
    void Tick(float seconds) override {
        for (auto& [id, v] : voices) v.remaining -= seconds;
    }

    // Voices still sounding, by clip.
    int Playing(uint32_t clip) const {
        int n = 0;
        for (const auto& [id, v] : voices) n += v.clip == clip && IsPlaying(id) ? 1 : 0;
        return n;
    }
    // The map is walked in rising id order and ids rise with each Play, so the last match is the
    // newest voice; null if the clip was never played. Adding to a std::map does not move its
    // entries, so a test can hold the pointer and watch the volume change.
    const Voice* Latest(uint32_t clip) const {
        const Voice* found = nullptr;
        for (const auto& [id, v] : voices)
            if (v.clip == clip) found = &v;
        return found;
    }

    std::map<uint32_t, Voice> voices;

  private:
    std::map<uint32_t, float> lengths_;
    uint32_t nextClip_ = 1;
    // Starting at 1 keeps voice ids apart from 0, which AudioSystem::Play returns when it starts
    // nothing.
    uint32_t nextVoice_ = 1;
};

// The samples are all zero; what counts is how many there are, since the clip's length comes from
// that.
AudioClipData Seconds(float s) {
    AudioClipData d;
    d.samples.assign(static_cast<size_t>(s * AudioClipData::kSampleRate), 0.f);
    return d;
}

enum class WithDevice { No, Yes };

// The device is made before the engine that plays on it.
struct WithFakeDevice {
    FakeDevice device;
};

// Bases are built in the order listed, so WithFakeDevice must stay first. They are destroyed in
// reverse, so the device also outlives the engine that holds its address.
struct Rig : WithFakeDevice, testing_support::Rig {
    const AudioClip* music = nullptr;  // 2 s
    const AudioClip* click = nullptr;  // 0.25 s

    explicit Rig(WithDevice with)
        : testing_support::Rig({.audio = with == WithDevice::Yes ? &device : nullptr}) {
        music = &engine->Audio().AddClip("music", ::Seconds(2.f));
        click = &engine->Audio().AddClip("click", ::Seconds(0.25f));
    }
    // The scene is loaded before this returns, so pointers that build fills in can be used right
    // after the call.
    Scene& Load(std::function<void(Scene&)> build) {
        engine->Scenes().Register("Test", [build](Scene& s, LoadSteps&) { build(s); });
        return *engine->Scenes().LoadNow("Test");
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a float product just under a whole
        // number loses none: 0.2 s gives 12 frames and 0.1 s gives 6.
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) engine->Frame(1.f / 60.f);
    }
};

}  // namespace

TEST(AudioSource, WithoutADeviceIsPlayingStillFollowsTheClipLength) {
    Rig rig(WithDevice::No);
    AudioSource* source = nullptr;
    AudioSource* looping = nullptr;
    rig.Load([&](Scene& s) {
        source = &s.CreateObject("Sfx").AddComponent<AudioSource>();
        looping = &s.CreateObject("Music").AddComponent<AudioSource>();
    });
    source->clip = rig.click;
    source->Play();
    looping->clip = rig.music;
    looping->loop = true;
    looping->Play();
    EXPECT_TRUE(source->IsPlaying());
    // 0.2 s is short of the 0.25 s click, and the next 0.1 s goes past its end. With no device to
    // ask, the system has to keep the time itself.
    rig.Run(0.2f);
    EXPECT_TRUE(source->IsPlaying());
    rig.Run(0.1f);
    EXPECT_FALSE(source->IsPlaying());
    // By now 5.3 s have gone by, more than two rounds of the 2 s clip, so only looping can keep it
    // playing.
    rig.Run(5.f);
    EXPECT_TRUE(looping->IsPlaying());
    looping->Stop();
    EXPECT_FALSE(looping->IsPlaying());
    EXPECT_EQ(rig.engine->Audio().PlayingCount(), 0u);
}

TEST(AudioSource, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    for (const WithDevice with : {WithDevice::No, WithDevice::Yes}) {
        Rig rig(with);
        AudioSource* source = nullptr;
        rig.Load([&](Scene& s) { source = &s.CreateObject("Player").AddComponent<AudioSource>(); });
        source->clip = rig.music;
        source->loop = true;
        source->Play();
        source->PlayOneShot(*rig.click);
        rig.Run(0.1f);
        source->PlayOneShot(*rig.click, 0.5f);
        // The music and two clicks: after 0.1 s the first click still has 0.15 s to go.
        EXPECT_EQ(rig.engine->Audio().PlayingCount(), 3u);
        if (with == WithDevice::Yes) {
            EXPECT_EQ(rig.device.Playing(rig.click->id), 2);
            EXPECT_FLOAT_EQ(rig.device.Latest(rig.click->id)->volume, 0.5f);
        }
        // The second click began at 0.1 s and ends at 0.35 s; this run goes on to 0.5 s.
        rig.Run(0.4f);
        EXPECT_EQ(rig.engine->Audio().PlayingCount(), 1u) << "the one-shots ended, the music goes on";
        EXPECT_TRUE(source->IsPlaying());

        // Play restarts the clip in place of the old voice; a one-shot in flight is not touched.
        source->PlayOneShot(*rig.click);
        source->Play();
        EXPECT_EQ(rig.engine->Audio().PlayingCount(), 2u);
        if (with == WithDevice::Yes) {
            EXPECT_EQ(rig.device.Playing(rig.music->id), 1);
        }
    }
}

TEST(AudioSource, StopSilencesOnlyTheSourcesOwnVoices) {
    Rig rig(WithDevice::Yes);
    AudioSource *a = nullptr, *b = nullptr;
    rig.Load([&](Scene& s) {
        a = &s.CreateObject("A").AddComponent<AudioSource>();
        b = &s.CreateObject("B").AddComponent<AudioSource>();
    });
    for (AudioSource* s : {a, b}) {
        s->clip = rig.music;
        s->Play();
        s->PlayOneShot(*rig.click);
    }
    a->Stop();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    // Each clip was playing twice, once for a and once for b. One left of each shows that Stop
    // ended a's clip and its one-shot and left b's alone.
    EXPECT_EQ(rig.device.Playing(rig.music->id), 1);
    EXPECT_EQ(rig.device.Playing(rig.click->id), 1);
}

TEST(AudioSource, MuteAndVolumeReachPlayingVoicesWithinTheFrame) {
    Rig rig(WithDevice::Yes);
    AudioSource* source = nullptr;
    rig.Load([&](Scene& s) { source = &s.CreateObject("Player").AddComponent<AudioSource>(); });
    source->clip = rig.music;
    source->loop = true;
    source->volume = 0.8f;
    source->Play();
    source->PlayOneShot(*rig.click, 0.5f);
    const FakeDevice::Voice* music = rig.device.Latest(rig.music->id);
    const FakeDevice::Voice* click = rig.device.Latest(rig.click->id);
    EXPECT_FLOAT_EQ(music->volume, 0.8f);
    // A one-shot's own volume is multiplied by the source's: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(click->volume, 0.4f);

    source->mute = true;
    // mute is a plain field, so the voices learn of it in the next frame.
    rig.Run(1.f / 60.f);
    EXPECT_FLOAT_EQ(music->volume, 0.f);
    EXPECT_FLOAT_EQ(click->volume, 0.f);
    EXPECT_TRUE(source->IsPlaying()) << "muted, not stopped";

    source->mute = false;
    source->volume = 0.5f;
    rig.Run(1.f / 60.f);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    // The one-shot keeps its own factor after the source's volume changes: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(click->volume, 0.25f);

    rig.engine->Audio().SetMasterVolume(0.5f);
    // No frame runs in between: SetMasterVolume has to reach playing voices at once, and 0.5 * 0.5
    // = 0.25.
    EXPECT_FLOAT_EQ(music->volume, 0.25f);
}

TEST(AudioSource, DisablingOrDestroyingTheSourceStopsItsVoices) {
    Rig rig(WithDevice::Yes);
    AudioSource *disabled = nullptr, *destroyed = nullptr, *inactive = nullptr;
    rig.Load([&](Scene& s) {
        disabled = &s.CreateObject("Disabled").AddComponent<AudioSource>();
        destroyed = &s.CreateObject("Destroyed").AddComponent<AudioSource>();
        inactive = &s.CreateObject("Inactive").AddComponent<AudioSource>();
    });
    for (AudioSource* s : {disabled, destroyed, inactive}) {
        s->clip = rig.music;
        s->loop = true;
        s->Play();
        s->PlayOneShot(*rig.click);
    }
    EXPECT_EQ(rig.engine->Audio().PlayingCount(), 6u);
    disabled->SetEnabled(false);
    inactive->GetGameObject().SetActive(false);
    // Disabling the component and deactivating its object both act without a frame, which leaves
    // the two voices of destroyed.
    EXPECT_EQ(rig.engine->Audio().PlayingCount(), 2u);

    destroyed->GetScene().Destroy(destroyed->GetGameObject());
    // Destroy gets one frame to take effect before the count is checked.
    rig.Run(1.f / 60.f);
    EXPECT_EQ(rig.engine->Audio().PlayingCount(), 0u);
    EXPECT_EQ(rig.device.Playing(rig.music->id) + rig.device.Playing(rig.click->id), 0);

    // A scene change ends the sounds of the scene too.
    disabled->SetEnabled(true);
    disabled->Play();
    EXPECT_EQ(rig.engine->Audio().PlayingCount(), 1u);
    rig.engine->Scenes().Register("Other", [](Scene& s, LoadSteps&) { s.CreateObject("Empty"); });
    rig.engine->Scenes().LoadScene("Other");
    // LoadScene gets a frame to make the change. The music loops, so it could not have ended by
    // itself in that time.
    rig.Run(1.f / 60.f);
    EXPECT_EQ(rig.device.Playing(rig.music->id), 0);
}

TEST(AudioSource, PlayOnAwakeStartsWhenTheSourceComesAlive) {
    Rig rig(WithDevice::No);
    AudioSource* built = nullptr;
    rig.Load([&](Scene& s) {
        built = &s.CreateObject("Ambience").AddComponent<AudioSource>();
        built->clip = rig.music;
        built->loop = true;
        // The flag and the clip are set while the scene is being built, so the source is already
        // playing when Load returns.
        built->playOnAwake = true;
    });
    EXPECT_TRUE(built->IsPlaying());

    // Added to a running scene, the clip is set after AddComponent: it starts with the first frame.
    AudioSource& late = built->GetScene().CreateObject("Late").AddComponent<AudioSource>();
    late.clip = rig.click;
    late.playOnAwake = true;
    EXPECT_FALSE(late.IsPlaying());
    rig.Run(1.f / 60.f);
    EXPECT_TRUE(late.IsPlaying());

    // Coming back to life plays again.
    built->GetGameObject().SetActive(false);
    EXPECT_FALSE(built->IsPlaying());
    built->GetGameObject().SetActive(true);
    EXPECT_TRUE(built->IsPlaying());
}

TEST(AudioSource, PlayWithoutAClipOrWhileInactiveLogsAndDoesNothing) {
    logging::Setup("", false);
    Rig rig(WithDevice::Yes);
    AudioSource* source = nullptr;
    rig.Load([&](Scene& s) { source = &s.CreateObject("Quiet").AddComponent<AudioSource>(); });
    // Marks the place in the log, so that only lines written from here on are searched.
    const size_t mark = logging::Capture().Count();
    source->Play();
    source->clip = rig.click;
    source->GetGameObject().SetActive(false);
    source->Play();
    source->PlayOneShot(*rig.click);
    EXPECT_EQ(rig.device.voices.size(), 0u);
    size_t lines = 0;
    for (const auto& line : logging::Capture().LinesSince(mark))
        lines += line.find("AudioSource on 'Quiet'") != std::string::npos ? 1 : 0;
    // One line for each refused call: Play with no clip, then Play and PlayOneShot on an inactive
    // object.
    EXPECT_EQ(lines, 3u);
}

TEST(AudioSystem, ClipsAreNamedAndReAddingOneUpdatesItInPlace) {
    // With a null device the system works on its own, and the test moves its time by calling Tick
    // directly.
    AudioSystem audio(nullptr);
    const AudioClip& first = audio.AddClip("pop", Seconds(0.5f));
    EXPECT_EQ(audio.Clip("pop"), &first);
    EXPECT_FLOAT_EQ(first.length, 0.5f);
    EXPECT_EQ(audio.Clip("missing"), nullptr);

    const uint32_t voice = audio.Play(first, 1.f, false);
    ASSERT_NE(voice, 0u);
    const AudioClip& second = audio.AddClip("pop", Seconds(1.f));
    EXPECT_EQ(&second, &first) << "pointers held by sources stay good";
    EXPECT_FLOAT_EQ(first.length, 1.f);

    // A clip built by hand, with an id this system did not give out: Play refuses it with 0, and 0
    // does not count as a playing voice.
    const AudioClip stranger{"stranger", 999, 1.f};
    EXPECT_EQ(audio.Play(stranger, 1.f, false), 0u);
    EXPECT_FALSE(audio.IsPlaying(0));
    // The voice began when the clip was 0.5 s long, so 0.6 s ends it although the clip now lasts 1
    // s.
    audio.Tick(0.6f);
    EXPECT_FALSE(audio.IsPlaying(voice));
}
