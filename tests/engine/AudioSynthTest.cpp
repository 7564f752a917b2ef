/*
 * Checks the sound builders by measuring the samples they return: length, peak, brightness, and
 * how smoothly a loop joins at its wrap. The helpers turn seconds into sample counts and the bend
 * at a wrap into a ratio, so one limit serves sounds of different pitch and loudness. Tone, Chord,
 * Arpeggio, Noise and Drone return new samples, while MixInto, CrossfadeLoop and FoldTail change
 * the buffer they are given. Tests of the last two therefore note the old size or samples before
 * the call.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace eng::synth;

namespace {

constexpr float kRate = static_cast<float>(eng::AudioClipData::kSampleRate);

// Rounds to the nearest sample, and sizes are compared exactly, so a builder that cut the fraction
// off could come out one sample short.
size_t SamplesFor(float seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}

// Bend (second difference) where the sound wraps from its end to its start, against the largest
// bend inside it. A click at the wrap makes it huge; a seamless loop bends there like anywhere else.
float SeamBend(const Samples& s) {
    auto bend = [&s](size_t a, size_t b, size_t c) { return std::fabs(s[a] - 2.f * s[b] + s[c]); };
    const size_t n = s.size();
    float inside = 0.f;
    for (size_t i = 1; i + 1 < n; ++i) inside = std::max(inside, bend(i - 1, i, i + 1));
    // Two groups of three samples cross the wrap: the last two with the first, and the last with
    // the first two. The sound needs at least three samples and some bend inside, as that bend is
    // the divisor.
    return std::max(bend(n - 2, n - 1, 0), bend(n - 1, 0, 1)) / inside;
}

bool AllFinite(const Samples& s) {
    return std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); });
}

constexpr Wave kWaves[] = {Wave::Sine, Wave::Triangle, Wave::Square, Wave::SoftSaw};

}  // namespace

TEST(AudioSynth, BuildersMakeTheLengthsAskedFor) {
    const float triad[] = {261.63f, 329.63f, 392.f};
    ToneDef def;
    def.seconds = 0.35f;
    struct Case {
        const char* what;
        Samples samples;
        size_t expected;
    };
    // The arpeggio's third note starts after two steps of 0.1 s and rings for its full 0.35 s,
    // hence the sum. Zero, negative and NaN lengths must give an empty sound, since turning them
    // straight into an unsigned size could ask for a huge buffer.
    const Case cases[] = {
        {"tone", Tone(def), SamplesFor(0.35f)},
        {"chord", Chord(triad, def), SamplesFor(0.35f)},
        {"arpeggio", Arpeggio(triad, 0.1f, def), SamplesFor(0.2f) + SamplesFor(0.35f)},
        {"noise", Noise({.seconds = 0.125f}), SamplesFor(0.125f)},
        {"silence", Silence(1.5f), SamplesFor(1.5f)},
        {"drone", Drone(triad, 2.f), SamplesFor(2.f)},
        {"zero tone", Tone({.seconds = 0.f}), 0},
        {"negative noise", Noise({.seconds = -1.f}), 0},
        {"nan tone", Tone({.seconds = std::nanf("")}), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.samples.size(), c.expected) << c.what;
}

TEST(AudioSynth, EverythingStaysWithinFullScaleEvenWhenPushed) {
    std::vector<float> many;
    // Seven notes, from 36 to 90 in steps of nine semitones, so that a chord of them has many
    // voices to fit under full scale.
    for (int midi = 36; midi < 96; midi += 9) many.push_back(NoteFrequency(midi));
    for (const Wave wave : kWaves) {
        // Each tone glides to three times its start, so the sweeps reach from 20 Hz up to 90000
        // Hz.
        for (const float frequency : {20.f, 440.f, 8000.f, 30000.f}) {
            ToneDef def{.wave = wave,
                        .frequency = frequency,
                        .glideTo = frequency * 3.f,
                        .seconds = 0.2f,
                        .amplitude = 1.f};
            for (const Samples& s : {Tone(def), Chord(many, def), Arpeggio(many, 0.01f, def)}) {
                // Checked before the peak, because comparisons with NaN are false and a search for
                // the largest value can pass over one.
                ASSERT_TRUE(AllFinite(s));
                EXPECT_LE(Peak(s), 1.f) << static_cast<int>(wave) << " at " << frequency;
                // The lower bound stops a builder from passing by returning silence or a sound
                // scaled far down.
                EXPECT_GT(Peak(s), 0.5f) << static_cast<int>(wave) << " at " << frequency;
            }
        }
        EXPECT_LE(Peak(Drone(many, 0.5f, wave, 1.f)), 1.f);
    }
    for (const Filter filter : {Filter::None, Filter::LowPass, Filter::HighPass, Filter::BandPass}) {
        // A sweep over a wide range with high resonance is hard on a filter, whose feedback can
        // grow without limit, so finiteness is checked here too.
        const Samples s = Noise({.seconds = 0.3f,
                                 .amplitude = 1.f,
                                 .filter = filter,
                                 .cutoff = 100.f,
                                 .cutoffEnd = 20000.f,
                                 .resonance = 20.f});
        ASSERT_TRUE(AllFinite(s));
        EXPECT_LE(Peak(s), 1.f);
    }

    // Mixing may pile up; the clip is brought back into range, not clipped.
    Samples loud;
    // loud starts empty and grows to fit the first tone. Six equal tones in step add up to about 6
    // * 0.9 = 5.4, far above full scale.
    for (int i = 0; i < 6; ++i) MixInto(loud, Tone({.frequency = 220.f, .amplitude = 0.9f}));
    EXPECT_GT(Peak(loud), 1.f);
    const eng::AudioClipData clip = ToClip(loud);
    EXPECT_LE(Peak(clip.samples), 1.f);
    EXPECT_NEAR(clip.Length(), 0.3f, 1e-3f);
}

TEST(AudioSynth, NotesStartAndEndAtSilence) {
    for (const Wave wave : kWaves) {
        const Samples s = Tone({.wave = wave,
                                .frequency = 330.f,
                                .seconds = 0.25f,
                                .amplitude = 0.8f,
                                .envelope = {.attack = 0.f, .decay = 0.f, .sustain = 1.f, .release = 0.f}});
        // Even with no ramps asked for, the first and last few samples are near zero.
        EXPECT_LT(std::fabs(s.front()), 0.02f) << static_cast<int>(wave);
        EXPECT_LT(std::fabs(s.back()), 0.001f) << static_cast<int>(wave);
        EXPECT_NEAR(Peak(s), 0.8f, 0.05f) << static_cast<int>(wave);
    }
    // In a note of 1 s the release fills the last 0.2 s, from 0.8 s on. At 0.05 s the attack is
    // half done, giving 0.5. At 0.9 s the release is half done: a straight line from 0.5 would
    // give 0.25, but the curve expected here gives 0.5 * 0.5 * 0.5 = 0.125.
    const Envelope env{.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f};
    EXPECT_NEAR(EnvelopeAt(env, 0.05f, 1.f), 0.5f, 1e-4f);
    EXPECT_NEAR(EnvelopeAt(env, 0.1f, 1.f), 1.f, 1e-4f);
    EXPECT_NEAR(EnvelopeAt(env, 0.5f, 1.f), 0.5f, 1e-4f);
    EXPECT_NEAR(EnvelopeAt(env, 0.9f, 1.f), 0.125f, 1e-4f);
    EXPECT_EQ(EnvelopeAt(env, 1.f, 1.f), 0.f);
}

TEST(AudioSynth, NoteNamesAndNumbers) {
    struct Case {
        const char* name;
        int midi;  // -1: not a note
    };
    // Letters may be of either case, and a sharp can cross into the next octave: B#3 is the same
    // key as C4, 60. The range is 0 to 127, so G9 is the last note and G#9, which would be 128, is
    // refused.
    const Case cases[] = {
        {"A4", 69},   {"a4", 69},  {"C4", 60},  {"C#5", 73},  {"Eb3", 51}, {"bb3", 58},
        {"B#3", 60},  {"c-1", 0},  {"G9", 127}, {"H4", -1},   {"A", -1},   {"A100", -1},
        {"Ab-2", -1}, {"G#9", -1}, {"", -1},    {"A#b4", -1}, {"4A", -1},  {"C 4", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(NoteNumber(c.name).value_or(-1), c.midi) << c.name;
    EXPECT_FLOAT_EQ(NoteFrequency(69), 440.f);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.626.
    EXPECT_NEAR(NoteFrequency("C4"), 261.626f, 1e-3f);
    EXPECT_NEAR(NoteFrequency("A5"), 880.f, 1e-3f);
    EXPECT_EQ(NoteFrequency("nope"), 0.f);
}

TEST(AudioSynth, NoiseRepeatsBySeedAndFiltersShapeIt) {
    const NoiseDef def{.seconds = 0.5f,
                       .envelope = {.attack = 0.f, .decay = 0.f, .sustain = 1.f, .release = 0.f}};
    // Equal definitions, seed included, must give exactly equal samples.
    EXPECT_EQ(Noise(def), Noise(def));
    NoiseDef other = def;
    other.seed = 2;
    EXPECT_NE(Noise(def), Noise(other));

    // Brightness: how much the signal moves from one sample to the next, against its size.
    auto brightness = [](const Samples& s) {
        double steps = 0, level = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            steps += std::fabs(s[i] - s[i - 1]);
            level += std::fabs(s[i]);
        }
        // Dividing by the level takes loudness out, so a filter that merely made the noise quieter
        // would not change the result.
        return steps / level;
    };
    NoiseDef low = def, high = def, band = def;
    low.filter = Filter::LowPass;
    low.cutoff = 400.f;
    high.filter = Filter::HighPass;
    high.cutoff = 6000.f;
    band.filter = Filter::BandPass;
    band.cutoff = 2000.f;
    const double white = brightness(Noise(def));
    EXPECT_LT(brightness(Noise(low)), white * 0.2);
    EXPECT_GT(brightness(Noise(high)), white);
    EXPECT_GT(brightness(Noise(band)), brightness(Noise(low)));
    EXPECT_LT(brightness(Noise(band)), brightness(Noise(high)));
}

TEST(AudioSynth, CrossfadedLoopsMeetWithoutAJump) {
    // Two tones that fit no whole number of periods into the buffer: a hard click at the wrap.
    Samples s(SamplesFor(1.013f));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // 440 Hz over 1.013 s makes about 445.7 periods, so the end does not line up with the
        // start.
        s[i] = 0.4f * std::sin(2.f * std::numbers::pi_v<float> * 440.f * t + 0.3f) +
               0.3f * std::sin(2.f * std::numbers::pi_v<float> * 661.3f * t);
    }
    // Makes sure the raw sound does click at the wrap; otherwise the check after the fade would
    // prove nothing.
    ASSERT_GT(SeamBend(s), 10.f);
    const size_t before = s.size();
    CrossfadeLoop(s, 0.05f);
    // The fade lays one end of the sound over the other, so the loop gets shorter by the fade:
    // 1.013 s becomes 0.963 s.
    EXPECT_EQ(s.size(), before - SamplesFor(0.05f));
    EXPECT_LE(SeamBend(s), 1.5f);

    // A fade longer than half the sound is cut to half; nothing to fade is left alone.
    Samples shortOne(100, 0.5f);
    CrossfadeLoop(shortOne, 10.f);
    // The 10 s fade is cut to half of the 100 samples, and those 50 are then taken off the length.
    EXPECT_EQ(shortOne.size(), 50u);
    Samples empty;
    CrossfadeLoop(empty, 1.f);
    EXPECT_TRUE(empty.empty());
}

TEST(AudioSynth, DronesAndFoldedTailsLoopSeamlessly) {
    // 333.3 Hz does not fit a whole number of periods into the 1.37 s below (about 456.6), so the
    // drone has to make the ends meet itself.
    const float pad[] = {NoteFrequency("A2"), NoteFrequency("E3"), NoteFrequency("C#4"), 333.3f};
    for (const Wave wave : {Wave::Sine, Wave::Triangle, Wave::SoftSaw}) {
        const Samples d = Drone(pad, 1.37f, wave);
        EXPECT_LE(SeamBend(d), 1.5f) << static_cast<int>(wave);
        EXPECT_GT(Peak(d), 0.3f);
    }

    // A bar of notes whose last one rings past the bar line: folded, the ring carries into the start.
    const float notes[] = {NoteFrequency("C5"), NoteFrequency("E5"), NoteFrequency("G5"),
                           NoteFrequency("C6")};
    Samples bar = Arpeggio(notes, 0.25f, {.wave = Wave::Triangle, .seconds = 0.6f});
    // The notes start at 0, 0.25, 0.5 and 0.75 s. The last rings until 1.35 s, which leaves 0.35 s
    // past the bar line to fold.
    ASSERT_GT(bar.size(), SamplesFor(1.f));
    // Both samples are read before FoldTail, which cuts them off the end of the buffer.
    const float ringAtBarLine = bar[SamplesFor(1.f)];
    const float firstAfterTheBar = bar[SamplesFor(1.f) + 10];
    FoldTail(bar, 1.f);
    EXPECT_EQ(bar.size(), SamplesFor(1.f));
    // The first note starts at silence, so sample 0 holds the ring alone. Ten samples in the note
    // has begun, and the result must be the ring plus the same sample of an arpeggio that was not
    // folded.
    EXPECT_NEAR(bar[0], ringAtBarLine, 1e-6f);
    EXPECT_NEAR(bar[10],
                firstAfterTheBar + Arpeggio(notes, 0.25f, {.wave = Wave::Triangle, .seconds = 0.6f})[10],
                1e-5f);
    EXPECT_LE(SeamBend(bar), 1.5f);
}
