#include "game/shell/GameSounds.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/shell/SoundsManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <span>
#include <string>

namespace trove {

namespace {

using eng::synth::Filter;
using eng::synth::MixInto;
using eng::synth::Samples;
using eng::synth::Wave;

float Hz(int midi) {
    return eng::synth::NoteFrequency(midi);
}

// MIDI numbers of the notes used below.
// clang-format off
enum Note : int {
    D2 = 38, F2 = 41, G2 = 43, A2 = 45, Bb2 = 46,
    C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, Bb3 = 58, B3 = 59,
    C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, Bb4 = 70, B4 = 71,
    C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83,
    C6 = 84, D6 = 86, E6 = 88, G6 = 91, A6 = 93, B6 = 95, C7 = 96,
};
// clang-format on

// One additive note: sine partials at multiples of `frequency`, each fading on its own. The
// phases turn by a fixed rotation a sample, so a note costs a few multiplications a sample and
// the long notes of the music stay cheap to make at start-up.
struct Partial {
    float ratio = 1.f;  // of the note's frequency
    float amp = 1.f;
    float decay = 0.f;  // seconds to fall to 1/e of the way down to `sustain`; 0: held
};
struct VoiceDef {
    float frequency = 440.f;
    float seconds = 0.5f;
    float attack = 0.004f;
    float release = 0.05f;  // ends on zero with zero slope
    float sustain = 0.f;    // what decaying partials settle at, 0..1
};

void AddVoice(Samples& out, float at, const VoiceDef& v, std::span<const Partial> partials, float gain) {
    constexpr double kRate = eng::AudioClipData::kSampleRate;
    const auto n = static_cast<size_t>(std::lround(std::max(v.seconds, 0.f) * kRate));
    const auto start = static_cast<size_t>(std::lround(std::max(at, 0.f) * kRate));
    if (n == 0) return;
    if (out.size() < start + n) out.resize(start + n, 0.f);
    auto attackN = static_cast<double>(std::max(1L, std::lround(v.attack * kRate)));
    auto releaseN = static_cast<double>(std::max(1L, std::lround(v.release * kRate)));
    if (attackN + releaseN > static_cast<double>(n)) {
        const double k = static_cast<double>(n) / (attackN + releaseN);
        attackN = std::max(1.0, attackN * k);
        releaseN = std::max(1.0, releaseN * k);
    }
    // Each partial runs as kLanes phasors a sample apart that turn kLanes samples at a time, so
    // the lanes do not wait on each other and the loop vectorises. Floats drift by far less than
    // can be heard over a note of a few seconds.
    constexpr size_t kLanes = 8;
    const double floor = std::clamp(static_cast<double>(v.sustain), 0.0, 1.0);
    std::vector<float> acc(n, 0.f);
    for (const Partial& p : partials) {
        const double f = static_cast<double>(v.frequency) * p.ratio;
        if (!(f > 0.0) || f >= kRate * 0.45) continue;
        const double w = 2.0 * std::numbers::pi * f / kRate;
        const double fall = p.decay > 0.f ? std::exp(-1.0 / (static_cast<double>(p.decay) * kRate)) : 1.0;
        std::array<float, kLanes> re{}, im{}, level{};
        for (size_t j = 0; j < kLanes; ++j) {
            re[j] = static_cast<float>(std::cos(w * static_cast<double>(j)));
            im[j] = static_cast<float>(std::sin(w * static_cast<double>(j)));
            level[j] = static_cast<float>(std::pow(fall, static_cast<double>(j)));
        }
        const auto c = static_cast<float>(std::cos(w * kLanes));
        const auto sn = static_cast<float>(std::sin(w * kLanes));
        const auto fallN = static_cast<float>(std::pow(fall, kLanes));
        const auto held = static_cast<float>(p.amp * floor);
        const auto decaying = static_cast<float>(p.amp * (1.0 - floor));
        const size_t whole = n - n % kLanes;
        for (size_t i = 0; i < whole; i += kLanes) {
            for (size_t j = 0; j < kLanes; ++j) {
                acc[i + j] += (held + decaying * level[j]) * im[j];
                const float r = re[j] * c - im[j] * sn;
                im[j] = re[j] * sn + im[j] * c;
                re[j] = r;
                level[j] *= fallN;
            }
        }
        for (size_t j = 0; whole + j < n; ++j) acc[whole + j] += (held + decaying * level[j]) * im[j];
    }
    const double releaseStart = static_cast<double>(n) - releaseN;
    for (size_t i = 0; i < n; ++i) {
        const auto t = static_cast<double>(i);
        double g = t < attackN ? t / attackN : 1.0;
        if (t >= releaseStart) {
            const double u = (static_cast<double>(n) - t) / releaseN;
            g *= u * u;
        }
        out[start + i] += static_cast<float>(gain * g * acc[i]);
    }
}

Samples Voice(const VoiceDef& v, std::initializer_list<Partial> partials, float gain) {
    Samples s;
    AddVoice(s, 0.f, v, std::span(partials.begin(), partials.size()), gain);
    return s;
}

// A struck, decaying note: the fundamental with a softer octave and twelfth that fade sooner,
// which reads as a small bell or a glass.
Samples Bell(int midi, float seconds, float amplitude, float brightness = 0.35f) {
    const float b = brightness;
    return Voice({.frequency = Hz(midi), .seconds = seconds, .attack = 0.003f, .release = 0.05f},
                 {{1.f, 1.f, seconds * 0.3f}, {2.f, b, seconds * 0.15f}, {3.f, b * 0.4f, seconds * 0.07f}},
                 amplitude);
}

enum class Timbre { Sine, Soft, Reed };

// A plucked note: quick attack, decay to `sustain`. Soft has a triangle's odd harmonics, Reed a
// square's.
Samples Pluck(Timbre timbre, int midi, float seconds, float amplitude, float sustain = 0.15f) {
    const float d = seconds * 0.25f;
    const VoiceDef v{.frequency = Hz(midi),
                     .seconds = seconds,
                     .attack = 0.004f,
                     .release = seconds * 0.3f,
                     .sustain = sustain};
    switch (timbre) {
        case Timbre::Sine:
            return Voice(v, {{1.f, 1.f, d}}, amplitude);
        case Timbre::Soft:
            return Voice(v, {{1.f, 1.f, d}, {3.f, 1.f / 9.f, d * 0.6f}, {5.f, 1.f / 25.f, d * 0.4f}},
                         amplitude);
        case Timbre::Reed:
            return Voice(v,
                         {{1.f, 1.f, d},
                          {3.f, 1.f / 3.f, d * 0.7f},
                          {5.f, 1.f / 5.f, d * 0.5f},
                          {7.f, 1.f / 7.f, d * 0.4f}},
                         amplitude * 0.8f);
    }
    return {};
}

// A held, brassy note for fanfares.
Samples Brass(int midi, float seconds, float amplitude) {
    return Voice({.frequency = Hz(midi),
                  .seconds = seconds,
                  .attack = 0.015f,
                  .release = std::min(0.15f, seconds * 0.4f),
                  .sustain = 0.65f},
                 {{1.f, 1.f, 0.12f},
                  {2.f, 0.47f, 0.12f},
                  {3.f, 0.3f, 0.1f},
                  {4.f, 0.22f, 0.08f},
                  {5.f, 0.17f, 0.07f},
                  {6.f, 0.14f, 0.06f}},
                 amplitude * 0.45f);
}

// A soft held chord note with a slow swell: a sine pair a few cents apart, and a faint octave.
void AddPad(Samples& out, float at, int midi, float seconds, float attack, float release, float gain) {
    static constexpr Partial kPad[] = {{1.f, 0.6f}, {1.003f, 0.5f}, {2.f, 0.12f}};
    AddVoice(out, at, {.frequency = Hz(midi), .seconds = seconds, .attack = attack, .release = release}, kPad,
             gain);
}

// Air moving: band-passed noise sweeping from `from` to `to` Hz.
Samples Whoosh(float seconds, float from, float to, uint32_t seed) {
    return eng::synth::Noise({.seconds = seconds,
                              .amplitude = 0.8f,
                              .filter = Filter::BandPass,
                              .cutoff = from,
                              .cutoffEnd = to,
                              .resonance = 1.4f,
                              .envelope = {.attack = seconds * 0.45f,
                                           .decay = seconds * 0.2f,
                                           .sustain = 0.7f,
                                           .release = seconds * 0.4f},
                              .seed = seed});
}

Samples Finish(Samples s, float peak) {
    eng::synth::Normalize(s, peak);
    return s;
}

// Notes one after another `step` seconds apart, each made by `make`.
template <typename Make>
Samples Run(std::initializer_list<int> notes, float step, Make make) {
    Samples out;
    float at = 0.f;
    for (const int note : notes) {
        MixInto(out, make(note), at);
        at += step;
    }
    return out;
}

// A sound made in pieces of a note or a few on one buffer, so a scene load can spread it over
// its frames; the pieces run in the same order whether spread or not, so the sound is the same.
using LoopPiece = std::function<void(Samples&)>;

Samples FromPieces(const std::vector<LoopPiece>& pieces) {
    Samples out;
    for (const LoopPiece& piece : pieces) piece(out);
    return out;
}

// --- Effects -----------------------------------------------------------------------------------

// A find: a soft two-note chime, a fifth apart.
Samples AssetFound() {
    Samples s = Bell(E6, 0.55f, 0.6f);
    MixInto(s, Bell(B6, 0.6f, 0.45f), 0.07f);
    return Finish(std::move(s), 0.8f);
}

// A new area: a rising major arpeggio that rings out on the octave.
Samples AreaUnlockSound() {
    Samples s = Run({C5, E5, G5}, 0.085f, [](int n) { return Pluck(Timbre::Soft, n, 0.35f, 0.5f, 0.2f); });
    MixInto(s, Bell(C6, 0.9f, 0.55f), 0.255f);
    MixInto(s, Bell(G6, 0.7f, 0.2f), 0.3f);
    return Finish(std::move(s), 0.8f);
}

// A win: a short brass call landing on a full major chord with a sparkle on top.
std::vector<LoopPiece> LevelWinPieces() {
    return {
        [](Samples& s) {
            const std::array<std::pair<int, float>, 4> call{
                {{G4, 0.f}, {C5, 0.13f}, {E5, 0.26f}, {G5, 0.39f}}};
            for (const auto& [note, at] : call) MixInto(s, Brass(note, 0.16f, 0.5f), at);
            MixInto(s, Brass(E5, 0.14f, 0.45f), 0.62f);
        },
        [](Samples& s) { MixInto(s, Brass(G5, 0.95f, 0.55f), 0.76f); },
        [](Samples& s) {
            for (const int note : {C4, E4, G4, C5}) AddPad(s, 0.76f, note, 0.95f, 0.02f, 0.3f, 0.3f);
        },
        [](Samples& s) {
            MixInto(s, Run({C6, E6, G6, C7}, 0.06f, [](int n) { return Bell(n, 0.5f, 0.18f, 0.2f); }), 0.8f);
            eng::synth::Normalize(s, 0.85f);
        }};
}

Samples LevelWin() {
    return FromPieces(LevelWinPieces());
}

// A fail: a low minor figure that sinks a little at the end.
Samples LevelFail() {
    Samples s;
    const auto note = [](int midi, float seconds, float glide) {
        return eng::synth::Tone(
            {.wave = Wave::Triangle,
             .frequency = Hz(midi),
             .glideTo = glide > 0.f ? Hz(midi) * glide : 0.f,
             .seconds = seconds,
             .amplitude = 0.55f,
             .envelope = {.attack = 0.02f, .decay = 0.15f, .sustain = 0.6f, .release = seconds * 0.35f}});
    };
    MixInto(s, note(A3, 0.3f, 0.f), 0.f);
    MixInto(s, note(F3, 0.3f, 0.f), 0.28f);
    MixInto(s, note(D3, 0.95f, 0.96f), 0.56f);
    MixInto(s, Pluck(Timbre::Sine, D2, 1.f, 0.4f, 0.3f), 0.56f);
    return Finish(std::move(s), 0.75f);
}

// The tutorial hand's tap: a soft wooden knock.
Samples TutorialHandTap() {
    Samples s =
        eng::synth::Tone({.wave = Wave::Sine,
                          .frequency = 900.f,
                          .glideTo = 520.f,
                          .seconds = 0.09f,
                          .amplitude = 0.7f,
                          .envelope = {.attack = 0.002f, .decay = 0.06f, .sustain = 0.f, .release = 0.02f}});
    MixInto(s, eng::synth::Noise(
                   {.seconds = 0.03f,
                    .amplitude = 0.25f,
                    .filter = Filter::BandPass,
                    .cutoff = 2500.f,
                    .resonance = 1.f,
                    .envelope = {.attack = 0.001f, .decay = 0.02f, .sustain = 0.f, .release = 0.008f},
                    .seed = 11}));
    return Finish(std::move(s), 0.7f);
}

// The tutorial bar sliding in: a short upward swish ending on a pop.
Samples BarAppear() {
    Samples s = Whoosh(0.28f, 500.f, 3200.f, 21);
    MixInto(s, Pluck(Timbre::Sine, G5, 0.18f, 0.5f, 0.f), 0.22f);
    return Finish(std::move(s), 0.7f);
}

// The first zoom into the level: a long rising whoosh.
Samples FirstZoom() {
    return Finish(Whoosh(0.65f, 300.f, 2600.f, 31), 0.7f);
}

// The tutorial hand's pinch: a shorter falling whoosh.
Samples ZoomWithHands() {
    return Finish(Whoosh(0.45f, 2400.f, 450.f, 41), 0.65f);
}

// Three item-collection plinks climbing a pentatonic step each, so a run of finds walks upward.
Samples ItemCollection(int midi) {
    Samples s = Bell(midi, 0.32f, 0.7f, 0.5f);
    MixInto(s, Pluck(Timbre::Soft, midi + 12, 0.12f, 0.15f, 0.f));
    return Finish(std::move(s), 0.9f);
}
Samples ItemCollection0() {
    return ItemCollection(G5);
}
Samples ItemCollection1() {
    return ItemCollection(A5);
}
Samples ItemCollection2() {
    return ItemCollection(C6);
}

// The chest of the power-up tutorial drops in: a soft thump and a twinkle.
Samples ChestAppear() {
    Samples s =
        eng::synth::Tone({.wave = Wave::Sine,
                          .frequency = 190.f,
                          .glideTo = 80.f,
                          .seconds = 0.3f,
                          .amplitude = 0.8f,
                          .envelope = {.attack = 0.003f, .decay = 0.25f, .sustain = 0.f, .release = 0.05f}});
    MixInto(s, Run({E6, G6}, 0.07f, [](int n) { return Bell(n, 0.35f, 0.3f); }), 0.12f);
    return Finish(std::move(s), 0.8f);
}

// The chest opens: a puff of air and a quick magic glissando.
Samples ChestOpen() {
    Samples s =
        eng::synth::Noise({.seconds = 0.25f,
                           .amplitude = 0.4f,
                           .filter = Filter::LowPass,
                           .cutoff = 1800.f,
                           .cutoffEnd = 600.f,
                           .envelope = {.attack = 0.005f, .decay = 0.15f, .sustain = 0.2f, .release = 0.08f},
                           .seed = 51});
    MixInto(s, Run({C5, E5, G5, B5, D6, G6}, 0.05f, [](int n) { return Bell(n, 0.4f, 0.4f, 0.25f); }), 0.06f);
    return Finish(std::move(s), 0.8f);
}

// A power-up pops out: a short high sparkle.
Samples ItemAppear() {
    return Finish(Run({E6, G6, B6}, 0.045f, [](int n) { return Bell(n, 0.3f, 0.45f, 0.2f); }), 0.75f);
}

// A power-up is taken: an upward blip and a chime.
Samples ItemCollect() {
    Samples s =
        eng::synth::Tone({.wave = Wave::Triangle,
                          .frequency = 600.f,
                          .glideTo = 1250.f,
                          .seconds = 0.16f,
                          .amplitude = 0.5f,
                          .envelope = {.attack = 0.005f, .decay = 0.1f, .sustain = 0.4f, .release = 0.05f}});
    MixInto(s, Bell(E6, 0.4f, 0.45f), 0.12f);
    return Finish(std::move(s), 0.8f);
}

// The relaxing levels: each find rings the next note of a slow pentatonic line.
Samples RelaxingNode(int midi) {
    Samples s = Bell(midi, 1.1f, 0.6f, 0.25f);
    MixInto(s, Pluck(Timbre::Sine, midi - 12, 1.f, 0.18f, 0.1f));
    return Finish(std::move(s), 0.75f);
}
Samples RelaxingNode0() {
    return RelaxingNode(C5);
}
Samples RelaxingNode1() {
    return RelaxingNode(D5);
}
Samples RelaxingNode2() {
    return RelaxingNode(E5);
}
Samples RelaxingNode3() {
    return RelaxingNode(G5);
}
Samples RelaxingNode4() {
    return RelaxingNode(A5);
}

// A relaxing level done: a slow rolled chord that rings.
std::vector<LoopPiece> RelaxingCompletePieces() {
    std::vector<LoopPiece> pieces;
    // As Run lays them: each note `step` seconds after the one before.
    float at = 0.f;
    for (const int note : {C4, G4, D5, E5, G5, C6}) {
        pieces.emplace_back([note, at](Samples& s) { MixInto(s, Bell(note, 1.5f, 0.4f, 0.2f), at); });
        at += 0.11f;
    }
    pieces.emplace_back([](Samples& s) { eng::synth::Normalize(s, 0.75f); });
    return pieces;
}

Samples RelaxingComplete() {
    return FromPieces(RelaxingCompletePieces());
}

// Coins: the classic two-step ping, two pitches.
Samples Coin(int first, int second) {
    Samples s = Pluck(Timbre::Reed, first, 0.07f, 0.3f, 0.6f);
    MixInto(s, Pluck(Timbre::Reed, second, 0.28f, 0.3f, 0.2f), 0.065f);
    MixInto(s, Bell(second, 0.3f, 0.35f), 0.065f);
    return Finish(std::move(s), 0.7f);
}
Samples CoinCollect0() {
    return Coin(B5, E6);
}
Samples CoinCollect1() {
    return Coin(A5, D6);
}

// Bonuses: a quick triad up.
Samples BonusCollect0() {
    return Finish(
        Run({C5, E5, G5, C6}, 0.05f, [](int n) { return Pluck(Timbre::Soft, n, 0.18f, 0.5f, 0.2f); }), 0.75f);
}
Samples BonusCollect1() {
    return Finish(
        Run({D5, G5, B5, D6}, 0.05f, [](int n) { return Pluck(Timbre::Soft, n, 0.18f, 0.5f, 0.2f); }), 0.75f);
}

// A knock-down: a dull thump, two weights.
Samples Thump(float from, float to, uint32_t seed) {
    Samples s =
        eng::synth::Tone({.wave = Wave::Sine,
                          .frequency = from,
                          .glideTo = to,
                          .seconds = 0.22f,
                          .amplitude = 0.8f,
                          .envelope = {.attack = 0.002f, .decay = 0.18f, .sustain = 0.f, .release = 0.04f}});
    MixInto(s, eng::synth::Noise(
                   {.seconds = 0.1f,
                    .amplitude = 0.35f,
                    .filter = Filter::LowPass,
                    .cutoff = 900.f,
                    .envelope = {.attack = 0.001f, .decay = 0.07f, .sustain = 0.f, .release = 0.02f},
                    .seed = seed}));
    return Finish(std::move(s), 0.75f);
}
Samples HumanKill0() {
    return Thump(170.f, 60.f, 61);
}
Samples HumanKill1() {
    return Thump(130.f, 50.f, 62);
}

// A gem: a bright, glassy pair.
Samples GemCollect() {
    Samples s = Bell(A6, 0.4f, 0.5f, 0.5f);
    MixInto(s, Bell(E6, 0.5f, 0.4f, 0.3f), 0.06f);
    return Finish(std::move(s), 0.75f);
}

// A selection: a small tick.
Samples Selection() {
    return Finish(Pluck(Timbre::Soft, E6, 0.06f, 0.6f, 0.f), 0.6f);
}

Samples Hit() {
    return Thump(150.f, 55.f, 71);
}

// An achievement: a little brass run onto a chord.
Samples Achivement() {
    Samples s = Run({C5, E5, G5}, 0.09f, [](int n) { return Brass(n, 0.12f, 0.45f); });
    for (const int note : {C5, E5, G5, C6}) AddPad(s, 0.27f, note, 0.7f, 0.01f, 0.25f, 0.3f);
    MixInto(s, Bell(G6, 0.5f, 0.2f), 0.3f);
    return Finish(std::move(s), 0.8f);
}

// A button: a short, soft click.
Samples ButtonClick() {
    Samples s =
        eng::synth::Tone({.wave = Wave::Sine,
                          .frequency = 1500.f,
                          .glideTo = 1000.f,
                          .seconds = 0.045f,
                          .amplitude = 0.6f,
                          .envelope = {.attack = 0.001f, .decay = 0.03f, .sustain = 0.f, .release = 0.01f}});
    MixInto(s, eng::synth::Noise(
                   {.seconds = 0.02f,
                    .amplitude = 0.2f,
                    .filter = Filter::HighPass,
                    .cutoff = 3000.f,
                    .envelope = {.attack = 0.001f, .decay = 0.01f, .sustain = 0.f, .release = 0.006f},
                    .seed = 81}));
    return Finish(std::move(s), 0.6f);
}

// --- Music ---------------------------------------------------------------------------------------

// A loop is this many bars of four beats.
constexpr int kMusicBars = 4;

struct Bar {
    int bass;
    std::array<int, 4> pad;
};
struct MelodyNote {
    int midi;
    float beat;   // from the loop's start
    float beats;  // held
};
struct Song {
    float bpm;
    std::array<Bar, kMusicBars> bars;
    std::vector<MelodyNote> melody;
    bool musicBox;  // eighth-note broken chords above the pad
};

// A calm loop: soft pads a bar each, a plucked bass on beats one and three, a bell
// melody, and tails folded back onto the start so the loop runs on without a seam. Made in
// pieces of a note or two each, so a scene load can spread a loop over its frames; the pieces
// run in this order on one buffer whether spread or not, so the loop is the same either way.
float LoopSeconds(const Song& song) {
    return 4.f * 60.f / song.bpm * static_cast<float>(kMusicBars);
}

std::vector<LoopPiece> MusicPieces(const Song& song) {
    const float beat = 60.f / song.bpm;
    const float bar = 4.f * beat;
    const float loop = LoopSeconds(song);
    std::vector<LoopPiece> pieces;
    pieces.emplace_back([loop](Samples& out) { out = eng::synth::Silence(loop); });
    for (size_t i = 0; i < song.bars.size(); ++i) {
        const Bar& b = song.bars[i];
        const float at = bar * static_cast<float>(i);
        // Each chord swells in and rings past its bar into the next one.
        for (const int note : b.pad)
            pieces.emplace_back([=](Samples& out) { AddPad(out, at, note, bar + 1.2f, 0.6f, 1.2f, 0.3f); });
        for (int half = 0; half < 2; ++half)
            pieces.emplace_back([=](Samples& out) {
                MixInto(out, Pluck(Timbre::Sine, b.bass, 2.f * beat + 0.3f, 1.f, 0.25f),
                        at + 2.f * beat * static_cast<float>(half), 0.32f);
            });
        if (song.musicBox) {
            static constexpr std::array<size_t, 8> kPattern{0, 1, 2, 3, 2, 1, 2, 3};
            for (size_t e = 0; e < kPattern.size(); ++e)
                pieces.emplace_back([=](Samples& out) {
                    MixInto(out, Bell(b.pad[kPattern[e]] + 12, 0.7f, 1.f, 0.15f),
                            at + 0.5f * beat * static_cast<float>(e), 0.08f);
                });
        }
    }
    for (const MelodyNote& m : song.melody)
        pieces.emplace_back([=](Samples& out) {
            MixInto(out, Bell(m.midi, m.beats * beat + 0.6f, 1.f, 0.2f), m.beat * beat, 0.26f);
        });
    pieces.emplace_back([loop](Samples& out) {
        eng::synth::FoldTail(out, loop);
        eng::synth::Normalize(out, 0.8f);
    });
    return pieces;
}

Samples MusicLoop(const Song& song) {
    return FromPieces(MusicPieces(song));
}

// C major at 72 bpm: Cmaj7, Am7, Fmaj7, G6, with a slow singing line.
const Song& Song0() {
    static const Song song{
        72.f,
        {{{C3, {E4, G4, B4, C5}}, {A2, {C4, E4, G4, A4}}, {F2, {A3, C4, E4, F4}}, {G2, {B3, D4, E4, G4}}}},
        {{G5, 0, 1.5f},
         {E5, 1.5f, 0.5f},
         {D5, 2, 0.5f},
         {E5, 2.5f, 1.5f},
         {C5, 4, 1},
         {E5, 5, 1},
         {A5, 6, 2},
         {A5, 8, 1},
         {G5, 9, 1},
         {E5, 10, 1},
         {C5, 11, 1},
         {D5, 12, 1.5f},
         {B4, 13.5f, 0.5f},
         {D5, 14, 2}},
        false};
    return song;
}

// F major at 66 bpm: Fmaj7, Dm7, Bbmaj7, C6, carried by a music box with a sparse line above.
const Song& Song1() {
    static const Song song{
        66.f,
        {{{F2, {A3, C4, E4, F4}}, {D3, {C4, D4, F4, A4}}, {Bb2, {D4, F4, A4, Bb4}}, {C3, {E4, G4, A4, C5}}}},
        {{C6, 0, 2}, {A5, 3, 1}, {F5, 4, 3}, {D6, 8, 2}, {C6, 10, 2}, {G5, 12, 4}},
        true};
    return song;
}

Samples BackgroundMusic0() {
    return MusicLoop(Song0());
}

Samples BackgroundMusic1() {
    return MusicLoop(Song1());
}

constexpr std::array kEffects{
    SoundRecipe{"AssetFound_Trove", AssetFound},
    SoundRecipe{"AreaUnlock", AreaUnlockSound},
    SoundRecipe{"levelWinSound", LevelWin},
    SoundRecipe{"levelFailSound", LevelFail},
    SoundRecipe{"tutorialHandTap", TutorialHandTap},
    SoundRecipe{"barAppearSound", BarAppear},
    SoundRecipe{"firstZoomSound", FirstZoom},
    SoundRecipe{"zoomWithHandsSound", ZoomWithHands},
    SoundRecipe{"itemCollectionSound0", ItemCollection0},
    SoundRecipe{"itemCollectionSound1", ItemCollection1},
    SoundRecipe{"itemCollectionSound2", ItemCollection2},
    SoundRecipe{"tutorial_ChestAppear", ChestAppear},
    SoundRecipe{"tutorial_ChestOpen", ChestOpen},
    SoundRecipe{"tutorial_ItemAppear", ItemAppear},
    SoundRecipe{"tutorial_ItemCollect", ItemCollect},
    SoundRecipe{"relaxingNodesSounds0", RelaxingNode0},
    SoundRecipe{"relaxingNodesSounds1", RelaxingNode1},
    SoundRecipe{"relaxingNodesSounds2", RelaxingNode2},
    SoundRecipe{"relaxingNodesSounds3", RelaxingNode3},
    SoundRecipe{"relaxingNodesSounds4", RelaxingNode4},
    SoundRecipe{"relaxingCompleteSound", RelaxingComplete},
    SoundRecipe{"coinCollectSounds0", CoinCollect0},
    SoundRecipe{"coinCollectSounds1", CoinCollect1},
    SoundRecipe{"bonusCollectSounds0", BonusCollect0},
    SoundRecipe{"bonusCollectSounds1", BonusCollect1},
    SoundRecipe{"humanKillSounds0", HumanKill0},
    SoundRecipe{"humanKillSounds1", HumanKill1},
    SoundRecipe{"gemCollectSound", GemCollect},
    SoundRecipe{"selectionSound", Selection},
    SoundRecipe{"hitSound", Hit},
    SoundRecipe{"achivementSound", Achivement},
    SoundRecipe{"ButtonClick", ButtonClick},
};

constexpr std::array kMusic{
    SoundRecipe{"backGroundSound0", BackgroundMusic0},
    SoundRecipe{"backGroundSound1", BackgroundMusic1},
};
// The effects long enough to be made in pieces during a load.
struct PiecedEffect {
    std::string_view name;
    std::vector<LoopPiece> (*pieces)();
};
constexpr std::array kPiecedEffects{
    PiecedEffect{"levelWinSound", LevelWinPieces},
    PiecedEffect{"relaxingCompleteSound", RelaxingCompletePieces},
};
// The songs of kMusic, in its order.
constexpr std::array kSongs{Song0, Song1};

void Register(eng::AudioSystem& audio, std::span<const SoundRecipe> recipes) {
    for (const SoundRecipe& r : recipes)
        if (!audio.Clip(r.name)) audio.AddClip(std::string(r.name), eng::synth::ToClip(r.make()));
}

// The clips registered as stem0, stem1, ... in order, up to the first missing one.
std::vector<const eng::AudioClip*> ClipList(const eng::AudioSystem& audio, std::string_view stem) {
    std::vector<const eng::AudioClip*> clips;
    for (int i = 0;; ++i) {
        const eng::AudioClip* clip = audio.Clip(std::string(stem) + std::to_string(i));
        if (!clip) return clips;
        clips.push_back(clip);
    }
}

}  // namespace

std::span<const SoundRecipe> SoundEffectRecipes() {
    return kEffects;
}

std::span<const SoundRecipe> MusicRecipes() {
    return kMusic;
}

void RegisterSoundEffects(eng::AudioSystem& audio) {
    Register(audio, kEffects);
}

void RegisterMusic(eng::AudioSystem& audio) {
    Register(audio, kMusic);
}

void AssignSoundClips(SoundsManager& m, const eng::AudioSystem& audio) {
    const auto clip = [&audio](std::string_view name) { return audio.Clip(name); };
    m.backGroundSound = ClipList(audio, "backGroundSound");
    m.levelWinSound = clip("levelWinSound");
    m.levelFailSound = clip("levelFailSound");
    m.tutorialHandTap = clip("tutorialHandTap");
    m.barAppearSound = clip("barAppearSound");
    m.firstZoomSound = clip("firstZoomSound");
    m.zoomWithHandsSound = clip("zoomWithHandsSound");
    m.itemCollectionSound = ClipList(audio, "itemCollectionSound");
    m.tutorial_ChestAppear = clip("tutorial_ChestAppear");
    m.tutorial_ChestOpen = clip("tutorial_ChestOpen");
    m.tutorial_ItemAppear = clip("tutorial_ItemAppear");
    m.tutorial_ItemCollect = clip("tutorial_ItemCollect");
    m.AssetFound_Trove = clip("AssetFound_Trove");
    m.AreaUnlock = clip("AreaUnlock");
    m.relaxingNodesSounds = ClipList(audio, "relaxingNodesSounds");
    m.relaxingCompleteSound = clip("relaxingCompleteSound");
    m.coinCollectSounds = ClipList(audio, "coinCollectSounds");
    m.bonusCollectSounds = ClipList(audio, "bonusCollectSounds");
    m.humanKillSounds = ClipList(audio, "humanKillSounds");
    m.gemCollectSound = clip("gemCollectSound");
    m.selectionSound = clip("selectionSound");
    m.hitSound = clip("hitSound");
    m.achivementSound = clip("achivementSound");
}

eng::GameObject& BuildSoundsManager(eng::Scene& scene, eng::LoadSteps& steps) {
    eng::GameObject& root = scene.CreateObject("SoundsManager");
    SoundsManager& manager = root.AddComponent<SoundsManager>();
    manager.AS = &scene.CreateObject("AS", &root).AddComponent<eng::AudioSource>();
    manager.BGAS = &scene.CreateObject("BGAS", &root).AddComponent<eng::AudioSource>();

    // An effect a step, the clips handed to the manager once all are there; then the music loops,
    // a note or two a step, after the rest of the scene.
    eng::AudioSystem& audio = scene.GetEngine().Audio();
    const eng::Handle<SoundsManager> handle(&manager);
    for (const SoundRecipe& recipe : kEffects) {
        const auto pieced = std::find_if(kPiecedEffects.begin(), kPiecedEffects.end(),
                                         [&](const PiecedEffect& e) { return e.name == recipe.name; });
        if (pieced == kPiecedEffects.end()) {
            steps.Next([&audio, recipe] { Register(audio, std::span(&recipe, 1)); });
            continue;
        }
        auto samples = std::make_shared<Samples>();
        const std::string name(recipe.name);
        for (LoopPiece& piece : pieced->pieces())
            steps.Next([&audio, samples, name, piece = std::move(piece)] {
                if (!audio.Clip(name)) piece(*samples);
            });
        steps.Next([&audio, samples, name] {
            if (!audio.Clip(name)) audio.AddClip(name, eng::synth::ToClip(std::move(*samples)));
        });
    }
    steps.Next([handle] {
        if (SoundsManager* m = handle.Resolve()) AssignSoundClips(*m, m->GetEngine().Audio());
    });
    for (size_t i = 0; i < kMusic.size(); ++i) {
        struct Loop {
            Samples samples;
            bool skip = false;
        };
        auto loop = std::make_shared<Loop>();
        const std::string name(kMusic[i].name);
        steps.Add([&audio, loop, name] { loop->skip = audio.Clip(name) != nullptr; });
        for (LoopPiece& piece : MusicPieces(kSongs[i]()))
            steps.Add([loop, piece = std::move(piece)] {
                if (!loop->skip) piece(loop->samples);
            });
        steps.Add([&audio, handle, loop, name] {
            if (!loop->skip && !audio.Clip(name))
                audio.AddClip(name, eng::synth::ToClip(std::move(loop->samples)));
            loop->samples = {};
            if (SoundsManager* m = handle.Resolve()) m->backGroundSound = ClipList(audio, "backGroundSound");
        });
    }
    return root;
}

}  // namespace trove
