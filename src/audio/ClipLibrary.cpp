/*
 * Synthesises the game's sounds in code and hands them out by name. A table pairs each name with
 * the function that draws it; Get finds the row, takes that clip's lock and tries memory, then the
 * disk cache, then the function, whose result it stores on disk. Prepare does this for a list,
 * with a thread for each clip still to be drawn. The drawing functions share no mutable state and
 * seed their own noise, so a clip does not depend on the order or thread in which it is made.
 */
#include "audio/ClipLibrary.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipCache.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"
#include "platform/services/CacheDirectory.h"

using namespace engine;
using namespace engine::synth;

namespace {

// The lowest pitch EnginePitch returns, and its answer for an rpm that is not finite.
constexpr float kMinEnginePitch = 0.3f;

// ---- the sounds ----

struct Chord {
    // Notes are MIDI numbers, where 60 is middle C. The arpeggio tables index tones with 0 to 2
    // and use 3 for the first tone an octave higher.
    int bass;
    int tones[3];
};

AudioClipPtr MenuMusic() {
    // Relaxed C major, 100 bpm: I - vi - IV - V, four bars.
    constexpr double beat = 60.0 / 100.0;
    // The upper tones are inverted to stay close together: from the first chord to the second only
    // 67 moves, to 69, so the pads glide instead of jumping.
    const Chord chords[] = {{48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}}};
    // Sixteen beats of 0.6 s make 9.6 s, exactly four bars, so the repeat falls on the beat.
    Track tr(static_cast<float>(beat * 16), 2, true);
    Noise noise(11);
    static constexpr int kArp[8] = {0, 1, 2, 3, 2, 1, 3, 2};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = chords[bar];
        const double t0 = bar * 4 * beat;
        for (int tone : c.tones) Pad(tr, t0, MidiHz(tone), static_cast<float>(4 * beat), 0.07f);
        for (int e = 0; e < 8; ++e) {
            const int idx = kArp[e];
            // The arpeggio sits an octave above the pads. In the first bar index 1 gives 64 + 12 =
            // 76 and index 3 gives 60 + 12 + 12 = 84.
            const int note = (idx == 3 ? c.tones[0] + 12 : c.tones[idx]) + 12;
            Pluck(tr, t0 + e * beat / 2, MidiHz(note), 0.5f, 0.22f, e % 2 ? 0.35f : -0.35f);
        }
        // The bass plays root, root, fifth (+7) and octave (+12) at beats 0, 1.5, 2 and 3; in the
        // first bar that is 48, 48, 55, 60.
        Bass(tr, t0, MidiHz(c.bass), static_cast<float>(beat * 1.4), 0.32f);
        Bass(tr, t0 + 1.5 * beat, MidiHz(c.bass), static_cast<float>(beat * 0.45), 0.25f);
        Bass(tr, t0 + 2 * beat, MidiHz(c.bass + 7), static_cast<float>(beat * 0.9), 0.28f);
        Bass(tr, t0 + 3 * beat, MidiHz(c.bass + 12), static_cast<float>(beat * 0.9), 0.22f);
        Kick(tr, t0, 0.45f);
        Kick(tr, t0 + 2 * beat, 0.4f);
        Snare(tr, t0 + beat, 0.18f, noise);
        Snare(tr, t0 + 3 * beat, 0.18f, noise);
        for (int e = 0; e < 8; ++e) Hat(tr, t0 + e * beat / 2, e % 2 ? 0.05f : 0.08f, noise, 0.2f);
    }
    return Finish(ClipLibrary::kMenuMusic, tr, 0.55f, true);
}

AudioClipPtr GameplayMusic() {
    // Driving A minor, 128 bpm: i - VI - III - VII, four bars of sixteenth-note arpeggio.
    constexpr double beat = 60.0 / 128.0;
    const Chord chords[] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}};
    // Sixteen beats of 0.46875 s make a loop of 7.5 s.
    Track tr(static_cast<float>(beat * 16), 2, true);
    Noise noise(23);
    static constexpr int kArp[16] = {0, 1, 2, 1, 3, 2, 1, 2, 0, 1, 2, 3, 2, 1, 3, 1};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = chords[bar];
        const double t0 = bar * 4 * beat;
        for (int tone : c.tones) Pad(tr, t0, MidiHz(tone), static_cast<float>(4 * beat), 0.05f);
        for (int s = 0; s < 16; ++s) {
            const int idx = kArp[s];
            const int note = (idx == 3 ? c.tones[0] + 12 : c.tones[idx]) + 12;
            Pluck(tr, t0 + s * beat / 4, MidiHz(note), 0.2f, s % 4 == 0 ? 0.2f : 0.14f, s % 2 ? 0.4f : -0.4f, 0.07f);
        }
        for (int e = 0; e < 8; ++e) {
            // The last eighth of each half bar leaps an octave: 45, 45, 45, 57 in the first bar.
            const int note = c.bass + (e % 4 == 3 ? 12 : 0);
            Bass(tr, t0 + e * beat / 2, MidiHz(note), static_cast<float>(beat * 0.45), e % 2 ? 0.24f : 0.3f);
        }
        for (int b = 0; b < 4; ++b) Kick(tr, t0 + b * beat, 0.5f);
        Snare(tr, t0 + beat, 0.3f, noise);
        Snare(tr, t0 + 3 * beat, 0.3f, noise);
        // One extra snare, a quarter of a beat before the end, leads back into the start of the
        // loop.
        if (bar == 3) Snare(tr, t0 + 3.75 * beat, 0.2f, noise);
        // The louder hats fall halfway between beats, against the kick on each beat.
        for (int s = 0; s < 16; ++s) Hat(tr, t0 + s * beat / 4, s % 4 == 2 ? 0.1f : 0.04f, noise, -0.2f);
    }
    return Finish(ClipLibrary::kGameplayMusic, tr, 0.55f, true);
}

AudioClipPtr ButtonClick() {
    Track tr(0.06f, 1, false);
    Noise noise(3);
    for (int i = 0; i < tr.frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A short 1500 Hz ping under an even shorter noise tick. By the end of the 60 ms track the
        // ping has fallen to e^-7.5, under a thousandth, so cutting it there is not heard.
        const float tone = static_cast<float>(std::sin(kTwoPi * 1500.0 * t)) * std::exp(-t / 0.008f);
        const float tick = noise.Next() * std::exp(-t / 0.0015f) * 0.5f;
        tr.Add(i, tone + tick);
    }
    return Finish(ClipLibrary::kButtonClick, tr, 0.5f, false);
}

AudioClipPtr Coin() {
    Track tr(0.5f, 1, false);
    Tone(tr, 0.0, MidiHz(83), 0.09f, 0.6f, 0.002f, 1.0f);    // B5
    // Starts 10 ms before the first note ends and finishes at 0.08 + 0.42 = 0.5 s, the length of
    // the track.
    Tone(tr, 0.08, MidiHz(88), 0.42f, 0.6f, 0.002f, 0.14f);  // E6
    return Finish(ClipLibrary::kCoin, tr, 0.55f, false);
}

AudioClipPtr PowerUp() {
    Track tr(0.8f, 1, false);
    const int notes[] = {72, 76, 79, 84, 88, 91};
    for (int k = 0; k < 6; ++k) Tone(tr, k * 0.07, MidiHz(notes[k]), 0.35f, 0.35f, 0.003f, 0.1f);
    // A rising shimmer under the arpeggio.
    double phase = 0.0;
    for (int i = 0; i < tr.Frame(0.55); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The frequency changes with every sample, so the phase is summed step by step;
        // multiplying the current frequency by t would bend the pitch wrongly. The sweep climbs
        // from 300 Hz to about 1125 Hz at 0.55 s, wobbling by 20 Hz.
        phase += kTwoPi * (300.0 + 1500.0 * t + 20.0 * std::sin(kTwoPi * 18.0 * t)) / kRate;
        tr.Add(i, 0.12f * static_cast<float>(std::sin(phase)) * Envelope(t, 0.55f, 0.02f, 0.25f));
    }
    return Finish(ClipLibrary::kPowerUp, tr, 0.6f, false);
}

AudioClipPtr Boost() {
    Track tr(1.0f, 1, false);
    Noise noise(5);
    Svf f;
    double phase = 0.0;
    for (int i = 0; i < tr.frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Drives both the filter (400 to 3000 Hz) and the saw (80 to 240 Hz), which climb together
        // and level off at 0.6 s.
        const float rise = std::min(1.0f, t / 0.6f);
        // Fades in over 80 ms, holds until 0.55 s, then decays to about 2% at the end of the
        // track.
        const float env = std::min(1.0f, t / 0.08f) * (t > 0.55f ? std::exp(-(t - 0.55f) / 0.12f) : 1.0f);
        const float hiss = f.Step(noise.Next(), 400.0f + 2600.0f * rise, 0.5f);
        phase += kTwoPi * (80.0 + 160.0 * rise) / kRate;
        // The phase becomes a ramp from 0 to 1, is stretched to -1 to 1, and tanh rounds its
        // corners so the saw sounds less harsh.
        const float ph = static_cast<float>(std::fmod(phase, kTwoPi) / kTwoPi);
        const float saw = 0.5f * std::tanh(3.0f * (2.0f * ph - 1.0f));
        tr.Add(i, env * (0.8f * hiss + 0.4f * saw));
    }
    return Finish(ClipLibrary::kBoost, tr, 0.7f, false);
}

AudioClipPtr Unlock() {
    Track tr(1.4f, 1, false);
    const int notes[] = {79, 83, 86, 91};
    // Each bell starts 0.1 s later and is 0.1 s shorter, so all four end together at 1.4 s.
    for (int k = 0; k < 4; ++k) Bell(tr, k * 0.1, MidiHz(notes[k]), 1.4f - k * 0.1f, 0.3f);
    return Finish(ClipLibrary::kUnlock, tr, 0.6f, false);
}

AudioClipPtr Whoosh() {
    Track tr(0.55f, 1, false);
    Noise noise(7);
    Svf f;
    for (int i = 0; i < tr.frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float x = t / 0.55f;
        // Half a sine, from 0 to 1 and back. It moves the cutoff from 300 to 2500 Hz and down
        // again, and squared it is also the volume, which makes the ends softer.
        const float shape = std::sin(3.14159265f * x);
        const float cutoff = 300.0f + 2200.0f * shape;
        tr.Add(i, f.Step(noise.Next(), cutoff, 0.6f) * shape * shape);
    }
    return Finish(ClipLibrary::kWhoosh, tr, 0.5f, false);
}

AudioClipPtr LevelComplete() {
    Track tr(2.3f, 2, false);
    const int run[] = {72, 76, 79};
    for (int k = 0; k < 3; ++k) Pluck(tr, k * 0.13, MidiHz(run[k]), 0.4f, 0.35f, 0.0f, 0.15f);
    const int chord[] = {60, 64, 67, 72, 84};
    // The chord lands after the three-note run, and its longest notes end at 0.42 + 1.8 = 2.22 s,
    // inside the 2.3 s track.
    for (int n : chord) {
        Pluck(tr, 0.42, MidiHz(n), 1.8f, 0.22f, 0.0f, 0.6f);
        Pad(tr, 0.42, MidiHz(n), 1.8f, 0.06f);
    }
    Bass(tr, 0.42, MidiHz(48), 1.2f, 0.3f);
    Noise noise(13);
    Kick(tr, 0.42, 0.35f);
    Snare(tr, 0.42, 0.15f, noise);
    return Finish(ClipLibrary::kLevelComplete, tr, 0.65f, false);
}

AudioClipPtr LevelFail() {
    Track tr(2.1f, 1, false);
    const int notes[] = {67, 66, 65};
    for (int k = 0; k < 3; ++k) Tone(tr, k * 0.38, MidiHz(notes[k]), 0.36f, 0.4f, 0.01f, 0.4f);
    // The last note sags with a slow vibrato.
    const int start = tr.Frame(1.14), n = tr.Frame(0.95);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch wavers by 1.2% five times a second, about 4 Hz either side of 330 Hz. Summing
        // the phase keeps the wave unbroken while it does.
        phase += kTwoPi * MidiHz(64) * (1.0 + 0.012 * std::sin(kTwoPi * 5.0 * t)) / kRate;
        const float v = static_cast<float>(std::sin(phase) + 0.25 * std::sin(3 * phase));
        tr.Add(start + i, 0.4f * v * Envelope(t, 0.95f, 0.01f, 0.5f));
    }
    return Finish(ClipLibrary::kLevelFail, tr, 0.6f, false);
}

AudioClipPtr LevelFail2() {
    Track tr(1.7f, 1, false);
    const int notes[] = {62, 61, 60, 59};
    const float lengths[] = {0.3f, 0.3f, 0.3f, 0.75f};
    double at = 0.0;
    for (int k = 0; k < 4; ++k) {
        // Starts add up to 0, 0.3, 0.6 and 0.9 s, and the last note ends at 1.65 s of the 1.7 s
        // track.
        const int start = tr.Frame(at), n = tr.Frame(lengths[k]);
        double phase = 0.0;
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            phase += kTwoPi * MidiHz(notes[k]) / kRate;
            // A muted-horn "wah": the upper harmonics open and close over each note.
            const float open = std::sin(3.14159265f * std::min(1.0f, t / lengths[k]));
            float v = 0.0f;
            // Harmonic h has strength 1/h, and all but the first are scaled by open: a plain sine
            // at the ends of the note, close to a sawtooth in the middle.
            for (int h = 1; h <= 6; ++h) v += static_cast<float>(std::sin(h * phase)) / h * (h == 1 ? 1.0f : open);
            tr.Add(start + i, 0.3f * v * Envelope(t, lengths[k], 0.02f, 100.0f));
        }
        at += lengths[k];
    }
    return Finish(ClipLibrary::kLevelFail2, tr, 0.6f, false);
}

AudioClipPtr CountdownBeep() {
    Track tr(0.3f, 1, false);
    Tone(tr, 0.0, 440.0f, 0.26f, 0.5f, 0.004f, 100.0f);
    return Finish(ClipLibrary::kCountdownBeep, tr, 0.55f, false);
}

AudioClipPtr CountdownGo() {
    Track tr(0.75f, 1, false);
    // An octave above the countdown beep and nearly three times as long, so the start stands out
    // from the count.
    Tone(tr, 0.0, 880.0f, 0.72f, 0.5f, 0.004f, 0.35f);
    return Finish(ClipLibrary::kCountdownGo, tr, 0.6f, false);
}

AudioClipPtr Crash() {
    Track tr(0.9f, 1, false);
    Noise noise(17);
    Kick(tr, 0.0, 0.8f);
    float low = 0.0f;
    const float metal[] = {523.0f, 1187.0f, 1783.0f, 2511.0f};
    for (int i = 0; i < tr.frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A one-pole low-pass: each sample moves a quarter of the way to the new noise value,
        // leaving a dull thud. Draws from noise follow one sequence, so adding or moving one
        // changes everything drawn after it.
        low += 0.25f * (noise.Next() - low);
        float ring = 0.0f;
        // Higher partials die sooner, with time constants of 0.35, 0.29, 0.23 and 0.17 s, as
        // struck metal does.
        for (int k = 0; k < 4; ++k)
            ring += static_cast<float>(std::sin(kTwoPi * metal[k] * t)) * std::exp(-t / (0.35f - 0.06f * k));
        // Debris: sparse crackles that thin out.
        const float crackle = (noise.Next() > 0.985f - 0.02f * std::exp(-t / 0.2f)) ? noise.Next() : 0.0f;
        tr.Add(i, 0.9f * low * std::exp(-t / 0.12f) + 0.12f * ring + 0.3f * crackle * std::exp(-t / 0.4f));
    }
    return Finish(ClipLibrary::kCrash, tr, 0.8f, false);
}

AudioClipPtr Explosion() {
    Track tr(2.2f, 1, false);
    Noise noise(19);
    float low = 0.0f, prev = 0.0f;
    for (int i = 0; i < tr.frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The blast darkens as it fades: the cutoff falls from 2000 Hz to about 860 Hz at 0.3 s
        // and settles towards 200 Hz.
        const float cutoff = 200.0f + 1800.0f * std::exp(-t / 0.3f);
        // Turns the cutoff into the low-pass step. It stays between 0 and 1 for any positive
        // cutoff, so low cannot overshoot the noise.
        const float a = 1.0f - std::exp(static_cast<float>(-kTwoPi * cutoff / kRate));
        const float x = noise.Next();
        low += a * (x - low);
        // The difference between neighbouring samples keeps only the high end, giving a sharp
        // crack of about 25 ms. It needs the previous sample, so prev is updated afterwards.
        const float crack = (x - prev) * std::exp(-t / 0.025f);
        prev = x;
        const float rumble = static_cast<float>(std::sin(kTwoPi * 42.0 * t)) * std::exp(-t / 0.7f);
        tr.Add(i, Envelope(t, 2.2f, 0.004f, 0.6f) * 1.6f * low + 0.5f * rumble * std::min(1.0f, t / 0.01f) +
                      0.35f * crack);
    }
    return Finish(ClipLibrary::kExplosion, tr, 0.85f, false);
}

AudioClipPtr EngineLoop() {
    // A V8 burble at kEngineLoopRpm: firing at 60 Hz with a 30 Hz lope, in a one-second loop
    // (whole cycles only, so it repeats without a seam), plus intake hiss pulsed by the firing.
    constexpr int overlap = kRate / 10;
    // The tones repeat every second by themselves but the noise does not, so the track carries an
    // extra tenth of a second, which Finish receives as the overlap.
    Track tr(1.0f + static_cast<float>(overlap) / kRate, 1, false);
    Noise noise(29);
    // Entry 0 is for the 30 Hz lope, 1 to 16 for the harmonics of 60 Hz. Random phases keep their
    // peaks from piling up into one spike.
    float phases[17];
    for (float& p : phases) p = noise.Range(0.0f, 6.2831853f);
    float low = 0.0f;
    for (int i = 0; i < tr.frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        float v = 0.45f * static_cast<float>(std::sin(kTwoPi * 30.0 * t + phases[0]));
        for (int k = 1; k <= 16; ++k) {
            // Even harmonics are weakened on top of the general fall-off: 1.0, 0.43 and 0.56 for k
            // = 1, 2 and 3.
            const float amp = (k % 2 ? 1.0f : 0.6f) / (0.6f + 0.4f * k);
            v += amp * static_cast<float>(std::sin(kTwoPi * 60.0 * k * t + phases[k]));
        }
        low += 0.08f * (noise.Next() - low);
        const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(kTwoPi * 60.0 * t));
        tr.Add(i, 0.35f * v + 1.2f * low * pulse);
    }
    return Finish(ClipLibrary::kEngineLoop, tr, 0.6f, true, overlap);
}

AudioClipPtr CardShake() {
    Track tr(0.6f, 1, false);
    Noise noise(31);
    double at = 0.0;
    // Grains start 25 to 50 ms apart, so there are roughly 11 to 21 of them. The last starts
    // before 0.52 s and lasts 30 ms, which keeps it inside the track.
    while (at < 0.52) {
        const float hump = std::sin(3.14159265f * static_cast<float>(at / 0.55));
        // A new filter for each grain, so none carries over the ringing of the one before.
        Svf f;
        const int start = tr.Frame(at), n = tr.Frame(0.03);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            tr.Add(start + i, hump * f.Step(noise.Next(), 2500.0f, 0.5f) * std::exp(-t / 0.008f));
        }
        at += noise.Range(0.025f, 0.05f);
    }
    return Finish(ClipLibrary::kCardShake, tr, 0.5f, false);
}

AudioClipPtr CardFlip() {
    Track tr(0.3f, 1, false);
    Noise noise(37);
    Svf f;
    for (int i = 0; i < tr.Frame(0.13); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float shape = std::sin(3.14159265f * t / 0.13f);
        tr.Add(i, 0.6f * f.Step(noise.Next(), 1200.0f + 3000.0f * t / 0.13f, 0.7f) * shape);
    }
    // The tap starts 10 ms before the swish ends, so the two join without a gap.
    const int start = tr.Frame(0.12);
    for (int i = 0; i < tr.Frame(0.05); ++i) {
        const float t = static_cast<float>(i) / kRate;
        tr.Add(start + i, static_cast<float>(std::sin(kTwoPi * 2100.0 * t)) * std::exp(-t / 0.006f));
    }
    return Finish(ClipLibrary::kCardFlip, tr, 0.55f, false);
}

AudioClipPtr Crowd() {
    // Murmur of many voices: band-passed noise per side, swelling in whole cycles of the loop.
    constexpr int overlap = kRate / 2;
    constexpr double loopSeconds = 4.0;
    Track tr(static_cast<float>(loopSeconds) + static_cast<float>(overlap) / kRate, 2, false);
    // Separate noise left and right makes the murmur wide. The shouts have their own generator, so
    // changing the murmur's length leaves them as they are.
    Noise nl(41), nr(43), cheer(47);
    Svf fl, fr, fl2, fr2;
    float ql = 0.0f, qr = 0.0f;
    for (int i = 0; i < tr.frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // At 0.25 and 0.75 Hz the swell completes one and three cycles in 4 s, so its level
        // matches where the loop repeats. It stays between 0.4 and 1.0.
        const float swell = 0.7f + 0.2f * static_cast<float>(std::sin(kTwoPi * 0.25 * t)) +
                            0.1f * static_cast<float>(std::sin(kTwoPi * 0.75 * t + 1.0));
        const float l = fl.Step(nl.Next(), 650.0f, 0.9f) + 0.6f * fl2.Step(nl.Next(), 1400.0f, 1.2f);
        const float r = fr.Step(nr.Next(), 700.0f, 0.9f) + 0.6f * fr2.Step(nr.Next(), 1300.0f, 1.2f);
        // Voices carry little above a couple of kilohertz.
        ql += 0.22f * (l - ql);
        qr += 0.22f * (r - qr);
        tr.AddStereo(i, swell * ql, swell * qr);
    }
    // A few shouts rising out of the murmur.
    for (int k = 0; k < 6; ++k) {
        // The latest shout starts at 3.6 s and lasts 0.4 s, so all of them end within the 4 s loop
        // and stay out of the overlap.
        const double at = cheer.Range(0.0f, 3.6f);
        const float hz = cheer.Range(220.0f, 420.0f), pan = cheer.Range(-0.7f, 0.7f);
        const int start = tr.Frame(at), n = tr.Frame(0.4);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            // The pitch rises by 0.3 t, twice the factor written, because the phase is squared in
            // t: 300 Hz ends at 336 Hz after 0.4 s.
            const double ph = kTwoPi * hz * (1.0 + 0.15 * t) * t;
            const float v = static_cast<float>(std::sin(ph) + 0.5 * std::sin(2 * ph) + 0.3 * std::sin(3 * ph));
            tr.Add(start + i, 0.05f * v * std::sin(3.14159265f * t / 0.4f), pan);
        }
    }
    return Finish(ClipLibrary::kCrowd, tr, 0.5f, true, overlap);
}

AudioClipPtr Typing() {
    Track tr(0.05f, 1, false);
    Noise noise(53);
    float prev = 0.0f;
    for (int i = 0; i < tr.frames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float x = noise.Next();
        tr.Add(i, (x - prev) * std::exp(-t / 0.004f) +
                      0.6f * static_cast<float>(std::sin(kTwoPi * 3000.0 * t)) * std::exp(-t / 0.003f));
        prev = x;
    }
    return Finish(ClipLibrary::kTyping, tr, 0.4f, false);
}

using Maker = AudioClipPtr (*)();

// The single list of sounds: Get, Names and Has all read it, so a new sound needs a row here, and
// row order is the order of Names. Keys are views and must point at text that lasts as long as the
// program.
const std::vector<std::pair<std::string_view, Maker>>& Makers() {
    static const std::vector<std::pair<std::string_view, Maker>> makers = {
        {ClipLibrary::kMenuMusic, &MenuMusic},
        {ClipLibrary::kGameplayMusic, &GameplayMusic},
        {ClipLibrary::kButtonClick, &ButtonClick},
        {ClipLibrary::kCoin, &Coin},
        {ClipLibrary::kPowerUp, &PowerUp},
        {ClipLibrary::kBoost, &Boost},
        {ClipLibrary::kUnlock, &Unlock},
        {ClipLibrary::kWhoosh, &Whoosh},
        {ClipLibrary::kLevelComplete, &LevelComplete},
        {ClipLibrary::kLevelFail, &LevelFail},
        {ClipLibrary::kLevelFail2, &LevelFail2},
        {ClipLibrary::kCountdownBeep, &CountdownBeep},
        {ClipLibrary::kCountdownGo, &CountdownGo},
        {ClipLibrary::kCrash, &Crash},
        {ClipLibrary::kExplosion, &Explosion},
        {ClipLibrary::kEngineLoop, &EngineLoop},
        {ClipLibrary::kCardShake, &CardShake},
        {ClipLibrary::kCardFlip, &CardFlip},
        {ClipLibrary::kCrowd, &Crowd},
        {ClipLibrary::kTyping, &Typing},
    };
    return makers;
}

// Guards only the map in SlotOf and is held just for the lookup, never while a clip is made.
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}

// One clip's place in the library. Each has its own lock, so clips are made side by side
// (a worker drawing the music does not hold up a click asked for on the main thread), and
// a clip asked for twice at once is made once.
struct Slot {
    // Held through loading and drawing, so a second caller waits and then finds the clip.
    std::mutex making;
    AudioClipPtr clip;
    // Atomic so that IsMade can read it without taking the lock above.
    std::atomic<bool> ready{false};
};

Slot& SlotOf(std::string_view key) {
    static std::map<std::string_view, Slot> slots;
    std::lock_guard lock(CacheMutex());
    // An unknown key gets a new empty slot. The map keeps the view and not the text, so the
    // characters must outlive it.
    return slots[key];  // map nodes stay where they are
}

// The folder of clips kept by earlier start-ups, when the disk cache is in use.
std::optional<ClipCache> DiskCache(bool use) {
    // No cache is not an error: with the option off or no folder to be had, callers simply draw
    // the sound.
    if (!use) return std::nullopt;
    auto dir = CacheDirectory::Prepare();
    if (!dir) return std::nullopt;
    return ClipCache(*dir / ("sounds-" + ClipLibrary::DiskKey()));
}

// Fills an empty slot from the disk cache; the caller holds the slot's lock.
bool LoadKept(std::string_view key, Slot& slot, const std::optional<ClipCache>& disk) {
    // Without a disk cache the clip stays null and the answer is false, which sends the caller on
    // to drawing.
    if (disk) slot.clip = disk->Load(std::string(key));
    slot.ready = slot.clip != nullptr;
    return slot.ready;
}

}  // namespace

AudioClipPtr ClipLibrary::Get(std::string_view name) {
    for (const auto& [key, make] : Makers()) {
        if (key != name) continue;
        Slot& slot = SlotOf(key);
        // SlotOf has already let go of the map's lock, so slow work on this clip does not hold up
        // lookups of others.
        std::lock_guard lock(slot.making);
        if (slot.clip) return slot.clip;
        // From the disk cache when a start-up made it before with these very sounds.
        const std::optional<ClipCache> disk = DiskCache(diskCache_);
        if (!LoadKept(key, slot, disk)) {
            // If this gives null, nothing is stored and ready stays false, so the next call tries
            // again.
            slot.clip = make();
            if (disk && slot.clip) disk->Store(*slot.clip);
            slot.ready = slot.clip != nullptr;
        }
        return slot.clip;
    }
    Log::Error("ClipLibrary: no sound named '" + std::string(name) + "'");
    return nullptr;
}

void ClipLibrary::Prepare(const std::vector<std::string_view>& names) {
    // Kept clips are read here, one after another (a thread each would cost more than the
    // read); only those still to be drawn get threads of their own.
    const std::optional<ClipCache> disk = DiskCache(diskCache_);
    std::vector<std::future<AudioClipPtr>> making;
    for (std::string_view name : names) {
        // Unknown names are passed over silently here, while Get logs an error for them.
        if (!Has(name)) continue;
        Slot& slot = SlotOf(name);
        {
            // The inner block releases the lock before a worker starts, because Get takes the same
            // one.
            std::lock_guard lock(slot.making);
            if (slot.clip || LoadKept(name, slot, disk)) continue;
        }
        // A name listed twice may get two threads, but the second finds the clip already made. The
        // captured view stays valid since Prepare waits for every worker before it returns.
        making.push_back(std::async(std::launch::async, [name] { return Get(name); }));
    }
    // Uses wait and not get, so an exception in a worker stays in its future and is not thrown
    // here.
    for (auto& m : making) m.wait();
}

std::string ClipLibrary::DiskKey() {
    // The synthesiser's version and a digest of the sources that draw the sounds (CMake
    // hashes them), so an edited sound never comes back from an older cache.
    return "v" + std::to_string(synth::kVersion) + "-" + std::string(KT_SOUNDS_DIGEST).substr(0, 16);
}

const std::vector<std::string_view>& ClipLibrary::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& [key, make] : Makers()) out.push_back(key);
        return out;
    }();
    return names;
}

bool ClipLibrary::Has(std::string_view name) {
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

float ClipLibrary::EnginePitch(float rpm) {
    // Checked first because clamp would let a NaN through: every comparison with it is false.
    if (!std::isfinite(rpm)) return kMinEnginePitch;
    // At kEngineLoopRpm the loop plays at pitch 1 and at half of it 0.5; zero or negative rpm
    // gives the 0.3 floor.
    return std::clamp(rpm / kEngineLoopRpm, kMinEnginePitch, AudioSource::kMaxPitch);
}

void ClipLibrary::Preload() { Prepare(Names()); }

bool ClipLibrary::AllCached() {
    // Asks whether the clips are in memory; one that is only on disk does not count.
    return std::all_of(Names().begin(), Names().end(), [](std::string_view name) { return IsMade(name); });
}

// Has comes first so that an unknown name does not add a slot. While a clip is being made this
// returns false at once instead of waiting.
bool ClipLibrary::IsMade(std::string_view name) { return Has(name) && SlotOf(name).ready; }
