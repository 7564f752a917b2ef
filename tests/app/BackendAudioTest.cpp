/*
 * Checks that voices end on time and that samples are mixed correctly. One shared routine drives a
 * device through clips, voices and ticks, and runs against both the null device and an SDL device
 * opened without output, so the two must agree on when a voice ends. The mixer is tested on its
 * own by comparing the samples it writes with hand-worked sums.
 */
#include "backend/headless/NullAudioDevice.h"
#include "backend/sdl/AudioMixer.h"
#include "backend/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The value is constant so that mixed results are easy to predict; zero samples give an empty
// clip.
eng::AudioClipData Clip(size_t samples, float value = 0.5f) {
    eng::AudioClipData c;
    c.samples.assign(samples, value);
    return c;
}

// Whatever keeps time for a device without output must end voices exactly when their clip ends.
template <typename Device>
void ExpectVoiceLifetimes(Device& device) {
    // Half the sample rate is half a second of sound, which is 30 ticks of 1/60 s.
    const uint32_t half = device.CreateClip(Clip(eng::AudioClipData::kSampleRate / 2));
    const uint32_t empty = device.CreateClip(Clip(0));

    const uint32_t once = device.Play(half, 1.f, false);
    const uint32_t looped = device.Play(half, 0.3f, true);
    const uint32_t stopped = device.Play(half, 1.f, false);
    const uint32_t nothing = device.Play(empty, 1.f, false);
    // 9999 did not come from CreateClip. Play must still hand back a non-zero id, for a voice that
    // is already over.
    const uint32_t unknown = device.Play(9999, 1.f, false);
    for (uint32_t id : {once, looped, stopped, nothing, unknown}) EXPECT_NE(id, 0u);
    EXPECT_TRUE(device.IsPlaying(once));
    EXPECT_FALSE(device.IsPlaying(nothing));
    EXPECT_FALSE(device.IsPlaying(unknown));

    device.Stop(stopped);
    EXPECT_FALSE(device.IsPlaying(stopped));

    for (int frame = 1; frame <= 29; ++frame) device.Tick(1.f / 60.f);
    EXPECT_TRUE(device.IsPlaying(once)) << "29 frames are less than half a second";
    device.Tick(1.f / 60.f);
    EXPECT_FALSE(device.IsPlaying(once)) << "30 frames are half a second";

    // Ten more seconds, or twenty passes of the half-second clip, must not end a looped voice.
    for (int frame = 0; frame < 600; ++frame) device.Tick(1.f / 60.f);
    EXPECT_TRUE(device.IsPlaying(looped));
    device.Stop(looped);
    EXPECT_FALSE(device.IsPlaying(looped));
}

TEST(BackendAudio, NullDeviceEndsVoicesWhenTheirClipEnds) {
    backend::NullAudioDevice device;
    ExpectVoiceLifetimes(device);
    const uint32_t clip = device.CreateClip(Clip(100));
    const uint32_t voice = device.Play(clip, 0.5f, true);
    device.SetVolume(voice, 0.25f);
    EXPECT_EQ(device.Volume(voice), 0.25f);
    // A count of one also shows that the shared checks left no voice running on this device.
    EXPECT_EQ(device.PlayingCount(), 1u);
    device.Stop(voice);
    EXPECT_FALSE(device.Volume(voice).has_value());
}

TEST(BackendAudio, SdlDeviceWithoutOutputKeepsTimeLikeTheNullDevice) {
    backend::SdlAudioDevice device("no-such-driver");
    EXPECT_FALSE(device.HasOutput());
    ExpectVoiceLifetimes(device);
}

TEST(BackendAudio, MixerSumsVoicesWithVolumeLoopsAndClamps) {
    backend::AudioMixer mixer;
    eng::AudioClipData ramp;
    ramp.samples = {0.1f, 0.2f, 0.3f};
    const uint32_t rampClip = mixer.CreateClip(ramp);
    const uint32_t loud = mixer.CreateClip(Clip(2, 0.9f));

    const uint32_t once = mixer.Play(rampClip, 0.5f, false);
    const uint32_t looped = mixer.Play(rampClip, 1.f, true);
    // The -7 filler exposes a sample that Mix leaves unwritten or adds to instead of overwriting.
    std::vector<float> out(8 * 2, -7.f);
    mixer.Mix(out.data(), 8, 2);
    // Frame 0 is 0.1 * 0.5 + 0.1 = 0.15. After frame 2 the single voice is over and the loop
    // starts again alone at 0.1.
    const float want[8] = {0.15f, 0.3f, 0.45f, 0.1f, 0.2f, 0.3f, 0.1f, 0.2f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(out[i * 2], want[i], 1e-6f) << "frame " << i;
        EXPECT_EQ(out[i * 2 + 1], out[i * 2]) << "frame " << i;
    }
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(looped));

    // The loop goes on where it left off; two loud voices clip at 1.
    mixer.SetVolume(looped, 0.f);
    // Two voices at 0.9 sum to 1.8, which is held at 1. Their clip has two samples, so the third
    // frame has just the muted loop and is 0.
    mixer.Play(loud, 1.f, false);
    mixer.Play(loud, 1.f, false);
    std::vector<float> mono(3, -7.f);
    mixer.Mix(mono.data(), 3, 1);
    EXPECT_EQ(mono, (std::vector<float>{1.f, 1.f, 0.f}));

    mixer.Stop(looped);
    EXPECT_FALSE(mixer.IsPlaying(looped));
    mixer.Mix(mono.data(), 3, 1);
    EXPECT_EQ(mono, (std::vector<float>{0.f, 0.f, 0.f}));
}

}  // namespace
