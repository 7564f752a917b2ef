/*
 * Computes sounds sample by sample into plain buffers. Tone multiplies an oscillator by an
 * envelope; Chord and Arpeggio call Tone for each note and add the results with MixInto. Noise
 * filters a seeded random sequence before shaping it, and Drone fits whole periods into its length
 * instead of using an envelope. CrossfadeLoop and FoldTail rework a finished buffer so that it can
 * repeat, and ToClip turns a buffer into clip data within range. Nothing is kept between calls, so
 * equal arguments give equal sounds.
 */
#include "engine/audio/Synth.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::synth {

namespace {

constexpr float kRate = static_cast<float>(AudioClipData::kSampleRate);
constexpr float kNyquist = kRate * 0.5f;
constexpr float kMaxSeconds = 600.f;
constexpr float kMinAttack = 0.002f;
constexpr float kMinRelease = 0.004f;
constexpr float kPi = std::numbers::pi_v<float>;

size_t Count(float seconds) {
    // NaN, infinite, zero and negative lengths all make an empty buffer.
    if (!std::isfinite(seconds) || seconds <= 0.f) return 0;
    if (seconds > kMaxSeconds) {
        LogWarn("Synth: {} s asked for, {} s made", seconds, kMaxSeconds);
        seconds = kMaxSeconds;
    }
    // Rounded to the nearest sample: 0.3 s is 13230 samples.
    return static_cast<size_t>(std::lround(seconds * kRate));
}

// Smooths the jump of a naive square at a phase wrap (dt = phase step per sample).
float PolyBlep(float t, float dt) {
    // Just after the wrap the correction runs from -1 to 0, and just before it from 0 to 1. Added
    // to the square's jump from -1 to 1, both sides meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

// One sample of `wave` at `phase` (0..1) for a tone whose phase moves `dt` a sample. Every wave
// starts at (or near) zero and stays within -1..1.
float Oscillator(Wave wave, float phase, float dt) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.f * kPi * phase);
        case Wave::Triangle: {
            // The quarter shift makes the wave start at zero: phase 0 gives t = 0.25 and a value
            // of 0, phase 0.25 gives the peak of 1.
            float t = phase + 0.25f;
            t -= std::floor(t);
            return 1.f - 4.f * std::fabs(t - 0.5f);
        }
        case Wave::Square: {
            float v = phase < 0.5f ? 1.f : -1.f;
            v += PolyBlep(phase, dt);
            // The falling edge lies half a period on, so the same correction is taken at a shifted
            // phase and subtracted.
            float shifted = phase + 0.5f;
            shifted -= std::floor(shifted);
            v -= PolyBlep(shifted, dt);
            return v;
        }
        // The number of harmonics shrinks as the pitch rises, to keep them below half the sample
        // rate. At 4410 Hz dt is 0.1, so 4 are summed, the highest at 17640 Hz; low tones get 16.
        case Wave::SoftSaw: {
            // A few harmonics falling faster than a saw's: warm, and free of aliasing.
            const int harmonics = std::max(1, static_cast<int>(std::min(16.f, dt > 0.f ? 0.45f / dt : 1.f)));
            const float x = 2.f * kPi * phase;
            // Each further sine comes from the two before it, sin((n+1)x) = 2 cos(x) sin(nx) -
            // sin((n-1)x), which saves a call to sin per harmonic.
            const float c = 2.f * std::cos(x);
            float prev = 0.f, cur = std::sin(x), sum = 0.f;
            for (int n = 1; n <= harmonics; ++n) {
                sum += cur / (static_cast<float>(n) * std::sqrt(static_cast<float>(n)));
                const float next = c * cur - prev;
                prev = cur;
                cur = next;
            }
            return sum * 0.9f;  // the 16-harmonic sum peaks near 1.09
        }
    }
    return 0.f;
}

float ShapedDecay(float x) {
    // Falls fast at first: x = 0.5 already gives about 0.92. The divisor makes x = 1 give exactly
    // 1, so the decay meets the sustain level without a step.
    return (1.f - std::exp(-5.f * x)) / (1.f - std::exp(-5.f));
}

bool GoodFrequency(float f) {
    return std::isfinite(f) && f > 0.f;
}

}  // namespace

float NoteFrequency(int midi) {
    // Twelve notes double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
    return 440.f * std::exp2((static_cast<float>(midi) - 69.f) / 12.f);
}

std::optional<int> NoteNumber(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty()) return std::nullopt;
    // Setting this bit turns an ASCII capital into its small letter, so both cases are accepted.
    const char letter = static_cast<char>(name[0] | 0x20);
    if (letter < 'a' || letter > 'g') return std::nullopt;
    // Counted from C. An accidental may take it to -1 or 12, which carries into the next octave:
    // Cb4 comes out as 59, the same as B3.
    int semitone = kSemitone[letter - 'a'];
    size_t at = 1;
    if (at < name.size() && name[at] == '#') {
        ++semitone;
        ++at;
    } else if (at < name.size() && name[at] == 'b') {
        --semitone;
        ++at;
    }
    bool negative = false;
    if (at < name.size() && name[at] == '-') {
        negative = true;
        ++at;
    }
    // One or two digits must follow, and nothing after them.
    if (at >= name.size() || name.size() - at > 2) return std::nullopt;
    int octave = 0;
    for (; at < name.size(); ++at) {
        if (name[at] < '0' || name[at] > '9') return std::nullopt;
        octave = octave * 10 + (name[at] - '0');
    }
    if (negative) octave = -octave;
    // Octave -1 starts at 0, hence the + 1: A4 is 5 * 12 + 9 = 69. The highest name accepted is
    // G9, 127.
    const int midi = (octave + 1) * 12 + semitone;
    if (midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

float NoteFrequency(std::string_view name) {
    if (const auto midi = NoteNumber(name)) return NoteFrequency(*midi);
    LogWarn("Synth: '{}' is not a note name (like A4, C#5 or Eb3)", name);
    return 0.f;
}

float EnvelopeAt(const Envelope& env, float t, float seconds) {
    // Written as a negation so that a NaN length also gives 0.
    if (!(seconds > 0.f) || t < 0.f || t >= seconds) return 0.f;
    float attack = std::max(env.attack, kMinAttack);
    float release = std::max(env.release, kMinRelease);
    // A note too short for both ramps gets shorter ramps, in proportion.
    if (attack + release > seconds) {
        // With attack 0.005, release 0.12 and a note of 0.1 s, k is 0.8: the ramps become 0.004
        // and 0.096 s and fill the note exactly.
        const float k = seconds / (attack + release);
        attack *= k;
        release *= k;
    }
    const float decay = std::max(env.decay, 0.f);
    const float sustain = std::clamp(env.sustain, 0.f, 1.f);
    // The level before release. It is also read at releaseStart, so a release that cuts into the
    // decay goes on from the level reached there, without a jump.
    auto held = [&](float at) {
        if (at < attack) return at / attack;
        if (decay > 0.f && at < attack + decay)
            return 1.f - (1.f - sustain) * ShapedDecay((at - attack) / decay);
        return sustain;
    };
    const float releaseStart = seconds - release;
    if (t < releaseStart) return held(t);
    // Quadratic: the level lands on zero with zero slope, so the end makes no click.
    const float u = (seconds - t) / release;
    return held(releaseStart) * u * u;
}

Samples Silence(float seconds) {
    return Samples(Count(seconds), 0.f);
}

Samples Tone(const ToneDef& def) {
    // A bad frequency still returns the full length in silence, so the timing of a mix is
    // unchanged.
    Samples out(Count(def.seconds), 0.f);
    if (!GoodFrequency(def.frequency)) {
        LogWarn("Synth: a tone of {} Hz is silent", def.frequency);
        return out;
    }
    const float f0 = std::min(def.frequency, kNyquist * 0.95f);
    const float f1 = GoodFrequency(def.glideTo) ? std::min(def.glideTo, kNyquist * 0.95f) : f0;
    const float amplitude = std::clamp(def.amplitude, 0.f, 1.f);
    // Taken from the real sample count, so a rounded or capped length still ends with its whole
    // release.
    const float seconds = static_cast<float>(out.size()) / kRate;
    // Exponential glide: the same factor every sample. Doubles, so long notes do not drift.
    const double glide = std::pow(static_cast<double>(f1) / f0, 1.0 / static_cast<double>(out.size()));
    double f = f0;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Phase step per sample, which Oscillator needs for its edge smoothing and harmonic limit.
        const auto dt = static_cast<float>(f / kRate);
        out[i] = Oscillator(def.wave, static_cast<float>(phase), dt) * EnvelopeAt(def.envelope, t, seconds) *
                 amplitude;
        phase += dt;
        // Oscillator expects a phase within 0..1.
        phase -= std::floor(phase);
        f *= glide;
    }
    // Only turns down: a soft saw can peak a little over 1.
    if (Peak(out) > amplitude) Normalize(out, amplitude);
    return out;
}

Samples Chord(std::span<const float> frequencies, const ToneDef& def) {
    Samples out(Count(def.seconds), 0.f);
    // With a root of 440 gliding to 880, a note at 660 glides to 1320, so the intervals hold
    // throughout.
    ToneDef note = def;
    for (const float f : frequencies) {
        note.frequency = f;
        // A chord glides as a whole: every note by the ratio asked of the root.
        note.glideTo = GoodFrequency(def.glideTo) && GoodFrequency(def.frequency)
                           ? def.glideTo * f / def.frequency
                           : 0.f;
        MixInto(out, Tone(note));
    }
    // Scaled up or down, so the number of notes does not change the loudness.
    Normalize(out, std::clamp(def.amplitude, 0.f, 1.f));
    return out;
}

Samples Arpeggio(std::span<const float> frequencies, float stepSeconds, const ToneDef& def) {
    Samples out;
    ToneDef note = def;
    // Notes of an arpeggio hold their pitch, whatever glide `def` asks for.
    note.glideTo = 0.f;
    const float step = std::isfinite(stepSeconds) ? std::max(stepSeconds, 0.f) : 0.f;
    for (size_t i = 0; i < frequencies.size(); ++i) {
        note.frequency = frequencies[i];
        // Three notes of 0.3 s at a step of 0.1 s start at 0, 0.1 and 0.2 s and make 0.5 s in all.
        MixInto(out, Tone(note), step * static_cast<float>(i));
    }
    const float amplitude = std::clamp(def.amplitude, 0.f, 1.f);
    if (Peak(out) > amplitude) Normalize(out, amplitude);
    return out;
}

Samples Noise(const NoiseDef& def) {
    Samples out(Count(def.seconds), 0.f);
    if (out.empty()) return out;
    // A state of 0 would stay 0 under the shifts and xors below, so seed 0 is played as seed 1.
    uint32_t state = def.seed ? def.seed : 1u;
    auto white = [&state] {
        // xorshift32: cheap, and the same burst for the same seed on every machine.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.f - 1.f;
    };
    // The upper limit keeps tan below finite and moderate; it grows without bound towards half the
    // sample rate.
    auto clampCutoff = [](float f) { return std::isfinite(f) ? std::clamp(f, 20.f, kRate * 0.45f) : 1000.f; };
    const float c0 = clampCutoff(def.cutoff);
    const float c1 = def.cutoffEnd > 0.f ? clampCutoff(def.cutoffEnd) : c0;
    const float k = 1.f / std::clamp(std::isfinite(def.resonance) ? def.resonance : 0.7f, 0.1f, 20.f);
    // State-variable filter (trapezoidal): stable at every cutoff, and sweeps without zipper noise.
    float ic1 = 0.f, ic2 = 0.f;
    const float n = static_cast<float>(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = white();
        if (def.filter == Filter::None) {
            out[i] = x;
            continue;
        }
        // Sweeps by equal ratios: from 2000 to 500 Hz the halfway point is 1000 Hz.
        const float cutoff = c0 == c1 ? c0 : c0 * std::pow(c1 / c0, static_cast<float>(i) / n);
        // The tangent makes up for the frequency warping of the trapezoidal rule, so the filter's
        // corner lands on `cutoff`.
        const float g = std::tan(kPi * cutoff / kRate);
        const float a1 = 1.f / (1.f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = x - ic2;
        // v1 is the band-pass output and v2 the low-pass; the high-pass is what remains of x. ic1
        // and ic2 carry the two integrators' state to the next sample.
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.f * v1 - ic1;
        ic2 = 2.f * v2 - ic2;
        switch (def.filter) {
            case Filter::LowPass:
                out[i] = v2;
                break;
            case Filter::HighPass:
                out[i] = x - k * v1 - v2;
                break;
            case Filter::BandPass:
                out[i] = v1;
                break;
            case Filter::None:
                break;
        }
    }
    // Done before the envelope, so loudness does not depend on how much the filter took away. The
    // envelope then only lowers it.
    Normalize(out, 1.f);
    const float amplitude = std::clamp(def.amplitude, 0.f, 1.f);
    const float seconds = n / kRate;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] *= EnvelopeAt(def.envelope, static_cast<float>(i) / kRate, seconds) * amplitude;
    return out;
}

void MixInto(Samples& dst, std::span<const float> src, float atSeconds, float gain) {
    if (!std::isfinite(gain)) return;
    // A negative or non-finite start counts as 0.
    const size_t start = Count(atSeconds);
    // Growing may move the samples, so `src` must not be a view of `dst`.
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.f);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

float Peak(std::span<const float> s) {
    float peak = 0.f;
    for (const float v : s)
        if (std::isfinite(v)) peak = std::max(peak, std::fabs(v));
    return peak;
}

void Normalize(Samples& s, float peak) {
    const float current = Peak(s);
    // Near silence is left alone, as dividing by its peak would blow up rounding noise.
    if (current < 1e-9f || !std::isfinite(peak)) return;
    const float scale = std::clamp(peak, 0.f, 1.f) / current;
    for (float& v : s) v = std::isfinite(v) ? v * scale : 0.f;
}

void CrossfadeLoop(Samples& s, float seconds) {
    const size_t n = s.size();
    // At most half the sound, so the head and the tail being mixed do not overlap.
    const size_t fade = std::min(Count(seconds), n / 2);
    if (fade == 0) return;
    // The head fades in while the tail fades out over it; the new end then runs straight into the
    // beginning, which now starts with what followed it.
    for (size_t i = 0; i < fade; ++i) {
        // The squares of the two gains add up to 1, which keeps the power even. With 1000 samples
        // and a fade of 100, s[0] becomes the old s[900], just what followed the new last sample
        // s[899].
        const float w = static_cast<float>(i) / static_cast<float>(fade) * (kPi * 0.5f);
        s[i] = s[i] * std::sin(w) + s[n - fade + i] * std::cos(w);
    }
    s.resize(n - fade);
}

void FoldTail(Samples& s, float loopSeconds) {
    const size_t loop = Count(loopSeconds);
    if (loop == 0) {
        s.clear();
        return;
    }
    // The remainder lets a long tail wrap more than once: with a loop of 100, sample 250 lands on
    // 50.
    for (size_t i = loop; i < s.size(); ++i) s[i % loop] += s[i];
    s.resize(loop, 0.f);
}

Samples Drone(std::span<const float> frequencies, float seconds, Wave wave, float amplitude) {
    const size_t n = Count(seconds);
    Samples out(n, 0.f);
    if (n == 0) return out;
    for (const float f : frequencies) {
        if (!GoodFrequency(f)) continue;
        // Whole periods in n samples: the phase is computed exactly, so the end meets the start.
        const auto periods = static_cast<uint64_t>(
            std::max(1.0, std::round(std::min(f, kNyquist * 0.95f) * static_cast<double>(n) / kRate)));
        // The step of the nudged tone, not of `f`: 440.3 Hz over one second becomes 440 periods.
        const float dt = static_cast<float>(periods) / static_cast<float>(n);
        for (size_t i = 0; i < n; ++i) {
            // Integer arithmetic leaves no rounding to build up, and sample n would have phase 0
            // again. The product needs 64 bits for long drones.
            const float phase = static_cast<float>((i * periods) % n) / static_cast<float>(n);
            out[i] += Oscillator(wave, phase, dt);
        }
    }
    Normalize(out, amplitude);
    return out;
}

AudioClipData ToClip(Samples s) {
    for (float& v : s)
        if (!std::isfinite(v)) v = 0.f;
    // Quieter sounds keep their level; only those over 1 are scaled, to just under full range.
    if (Peak(s) > 1.f) Normalize(s, 0.99f);
    AudioClipData clip;
    clip.samples = std::move(s);
    return clip;
}

}  // namespace eng::synth
