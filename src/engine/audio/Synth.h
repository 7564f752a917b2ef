#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Small synthesiser for the game's sounds, which are built at start-up rather than loaded. Every
// builder returns mono samples at AudioClipData::kSampleRate within -1..1.
namespace eng::synth {

using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, SoftSaw };
enum class Filter { None, LowPass, HighPass, BandPass };

// Seconds and a 0..1 sustain level. Attack and release never go below a couple of milliseconds,
// so no note starts or ends with a click.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.08f;
    float sustain = 0.6f;
    float release = 0.12f;
};

struct ToneDef {
    Wave wave = Wave::Sine;
    float frequency = 440.f;  // Hz (for a chord: the root that glideTo is relative to)
    float glideTo = 0.f;      // Hz reached at the end (exponential glide); 0: none
    float seconds = 0.3f;     // whole length, release included
    float amplitude = 0.5f;   // peak, 0..1
    Envelope envelope;
};

struct NoiseDef {
    float seconds = 0.2f;
    float amplitude = 0.4f;
    Filter filter = Filter::None;
    float cutoff = 2000.f;   // Hz (centre for BandPass)
    float cutoffEnd = 0.f;   // Hz at the end, for sweeps; 0: fixed
    float resonance = 0.7f;  // filter Q
    Envelope envelope{0.002f, 0.05f, 0.5f, 0.1f};
    uint32_t seed = 1;  // same seed, same burst
};

// Equal temperament, A4 (MIDI 69) = 440 Hz.
[[nodiscard]] float NoteFrequency(int midi);
// "A4", "C#5", "Eb3", "c-1": the MIDI number, or nullopt for anything else.
[[nodiscard]] std::optional<int> NoteNumber(std::string_view name);
// The frequency of a named note; 0 (and a log line) for a bad name.
[[nodiscard]] float NoteFrequency(std::string_view name);

// Envelope gain at `t` seconds into a note `seconds` long.
[[nodiscard]] float EnvelopeAt(const Envelope& env, float t, float seconds);

[[nodiscard]] Samples Silence(float seconds);
[[nodiscard]] Samples Tone(const ToneDef& def);
// The notes of `def` at each frequency together, normalised to def.amplitude.
[[nodiscard]] Samples Chord(std::span<const float> frequencies, const ToneDef& def);
// Notes one after another every `stepSeconds`, each def.seconds long (they may overlap),
// normalised to def.amplitude when they add up louder.
[[nodiscard]] Samples Arpeggio(std::span<const float> frequencies, float stepSeconds, const ToneDef& def);
[[nodiscard]] Samples Noise(const NoiseDef& def);

// Adds `src` times `gain` into `dst` from `atSeconds` on, growing `dst` as needed.
void MixInto(Samples& dst, std::span<const float> src, float atSeconds = 0.f, float gain = 1.f);
// Scales so the loudest sample is `peak` (silence stays silence).
void Normalize(Samples& s, float peak = 0.9f);
[[nodiscard]] float Peak(std::span<const float> s);

// Loops without a click --------------------------------------------------------------------------
// Ends the sound by fading its last `seconds` into its beginning (equal-power), shortening it by
// that much; playing it in a loop then runs on without a jump.
void CrossfadeLoop(Samples& s, float seconds);
// For music written on a loop grid: everything past `loopSeconds` (ringing tails) is added onto the
// beginning, and the sound cut (or padded with silence) to exactly `loopSeconds`.
void FoldTail(Samples& s, float loopSeconds);
// A steady tone of the given frequencies (a drone or pad) exactly `seconds` long, each frequency
// nudged by a fraction of a hertz so whole periods fit; loops seamlessly as it is.
[[nodiscard]] Samples Drone(std::span<const float> frequencies, float seconds, Wave wave = Wave::Sine,
                            float amplitude = 0.4f);

// The clip for `s`, scaled down should it exceed -1..1.
[[nodiscard]] AudioClipData ToClip(Samples s);

}  // namespace eng::synth
