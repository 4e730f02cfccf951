/*
 * Draws notes by adding samples into a Track, then turns the track into a clip. Each instrument
 * converts its start and length to frames, computes a waveform from the time since the note began,
 * shapes it and adds it, so notes can overlap and their sum can pass 1. Finish comes last: it
 * masters the channels in place, scales them to the wanted peak and moves a mono track's samples
 * out, so the track is spent afterwards.
 */
#include "platform/audio/Synth.h"

#include <string>

namespace engine::synth {

namespace {

// ---- mastering ----

void RemoveMean(std::vector<float>& ch) {
    if (ch.empty()) return;
    double sum = 0.0;
    for (float s : ch) sum += s;
    const float mean = static_cast<float>(sum / ch.size());
    for (float& s : ch) s -= mean;
}

// One-pole high-pass near 15 Hz: takes out any offset a one-shot's shape left behind.
void BlockDc(std::vector<float>& ch) {
    float x1 = 0.0f, y1 = 0.0f;
    for (float& s : ch) {
        // A steady input does not differ from one sample to the next, so only the shrinking
        // feedback is left: a constant 1 comes out as 1, 0.998, 0.996 and so on.
        const float y = s - x1 + 0.998f * y1;
        x1 = s;
        y1 = y;
        s = y;
    }
}

void FadeEnds(std::vector<float>& ch) {
    // Two milliseconds at each end, or a quarter of a very short clip so that the two fades cannot
    // meet. Under four samples n is 0 and nothing changes.
    const int n = std::min<int>(static_cast<int>(ch.size()) / 4, kRate / 500);
    for (int i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / n;
        ch[i] *= g;
        ch[ch.size() - 1 - i] *= g;
    }
}

// Blends the clip's tail over its head so a noise-based loop has no seam. The track must have
// been drawn `overlap` frames longer than the loop.
void CrossfadeLoop(std::vector<float>& ch, int overlap) {
    const int loop = static_cast<int>(ch.size()) - overlap;
    for (int i = 0; i < overlap; ++i) {
        const float g = static_cast<float>(i) / overlap;
        // With 1000 frames and an overlap of 100, loop is 900: frame 0 becomes old frame 900, the
        // one that followed 899, and frame 50 is half old 50 and half old 950.
        ch[i] = ch[i] * g + ch[loop + i] * (1.0f - g);
    }
    ch.resize(loop);
}

}  // namespace

float Envelope(float t, float length, float attack, float decay) {
    float e = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    // A 0.04 s note fades over its last 0.01 s, a 1 s note over its last 0.02 s.
    const float release = std::min(0.02f, length * 0.25f);
    if (t > length - release) e *= std::max(0.0f, (length - t) / release);
    return e;
}

// ---- instruments ----

void Pluck(Track& tr, double at, float hz, float length, float amp, float pan, float decay) {
    if (decay < 0) decay = length * 0.35f;
    const int start = tr.Frame(at), n = tr.Frame(length);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const double ph = kTwoPi * hz * t;
        const float tone = static_cast<float>(std::sin(ph) + 0.35 * std::sin(2 * ph) * std::exp(-t * 8.0) +
                                              0.12 * std::sin(3 * ph) * std::exp(-t * 12.0));
        tr.Add(start + i, amp * tone * Envelope(t, length, 0.004f, decay), pan);
    }
}

void Pad(Track& tr, double at, float hz, float length, float amp) {
    const int start = tr.Frame(at), n = tr.Frame(length);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Rise and fall are multiplied, so a note too short for both never reaches full level: 0.2
        // s into a 0.4 s note, 0.8 × 0.667 is about 0.53.
        float e = std::min(1.0f, t / 0.25f) * std::min(1.0f, (length - t) / 0.3f);
        e = std::max(e, 0.0f);
        // The sides are tuned slightly apart so that they drift against each other: 200 Hz becomes
        // 199.4 on the left and 200.6 on the right. A mono track takes the left alone.
        const float l = Triangle(kTwoPi * hz * 0.997 * t), r = Triangle(kTwoPi * hz * 1.003 * t);
        tr.AddStereo(start + i, amp * e * l, amp * e * r);
    }
}

void Bass(Track& tr, double at, float hz, float length, float amp) {
    const int start = tr.Frame(at), n = tr.Frame(length);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const double ph = kTwoPi * hz * t;
        const float tone = std::tanh(1.5f * static_cast<float>(std::sin(ph) + 0.3 * std::sin(2 * ph)));
        tr.Add(start + i, amp * tone * Envelope(t, length, 0.006f, 0.3f));
    }
}

void Kick(Track& tr, double at, float amp) {
    const int start = tr.Frame(at), n = tr.Frame(0.32);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const double hz = 45.0 + 75.0 * std::exp(-t / 0.035);
        // The frequency falls from 120 Hz towards 45, so the phase is summed step by step; hz × t
        // would apply each new frequency to the time already past.
        phase += kTwoPi * hz / kRate;
        tr.Add(start + i, amp * static_cast<float>(std::sin(phase)) * Envelope(t, 0.32f, 0.002f, 0.12f));
    }
}

void Snare(Track& tr, double at, float amp, Noise& noise) {
    const int start = tr.Frame(at), n = tr.Frame(0.22);
    Svf f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float body = static_cast<float>(std::sin(kTwoPi * 185.0 * t)) * std::exp(-t / 0.04f);
        const float hiss = f.Step(noise.Next(), 3500.0f, 0.8f) * std::exp(-t / 0.07f);
        // A decay of 10 s barely moves in 0.22 s, so Envelope gives only the attack and the
        // release here; the fall comes from the two exp factors above.
        tr.Add(start + i, amp * (0.5f * body + hiss) * Envelope(t, 0.22f, 0.001f, 10.0f));
    }
}

void Hat(Track& tr, double at, float amp, Noise& noise, float pan) {
    const int start = tr.Frame(at), n = tr.Frame(0.05);
    float prev = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float x = noise.Next();
        const float high = x - prev;  // a first difference keeps only the fizz
        prev = x;
        tr.Add(start + i, amp * high * std::exp(-t / 0.012f) * Envelope(t, 0.05f, 0.0005f, 10.0f), pan);
    }
}

void Tone(Track& tr, double at, float hz, float length, float amp, float attack, float decay) {
    const int start = tr.Frame(at), n = tr.Frame(length);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const double ph = kTwoPi * hz * t;
        const float tone = static_cast<float>(std::sin(ph) + 0.25 * std::sin(3 * ph) + 0.1 * std::sin(5 * ph));
        tr.Add(start + i, amp * tone * Envelope(t, length, attack, decay));
    }
}

void Bell(Track& tr, double at, float hz, float length, float amp, float pan) {
    const int start = tr.Frame(at), n = tr.Frame(length);
    // Ratios that are not whole numbers give a metallic ring, and the higher partials die sooner:
    // after 0.3 s the first is at 0.61 of its start and the last at 0.02.
    static constexpr float kRatio[] = {1.0f, 2.76f, 5.40f, 8.93f};
    static constexpr float kGain[] = {1.0f, 0.45f, 0.22f, 0.1f};
    static constexpr float kDecay[] = {0.6f, 0.3f, 0.15f, 0.08f};
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float v = 0.0f;
        for (int k = 0; k < 4; ++k)
            v += kGain[k] * static_cast<float>(std::sin(kTwoPi * hz * kRatio[k] * t)) * std::exp(-t / kDecay[k]);
        tr.Add(start + i, amp * v * Envelope(t, length, 0.002f, 100.0f), pan);
    }
}

AudioClipPtr Finish(std::string_view name, Track& tr, float peak, bool loop, int crossfade) {
    std::vector<float>* chans[] = {&tr.left, &tr.right};
    const int count = tr.channels;
    for (int c = 0; c < count; ++c) {
        auto& ch = *chans[c];
        // This comes first, since the mean has to be taken over the samples that stay.
        if (crossfade > 0) CrossfadeLoop(ch, crossfade);
        if (loop) {
            RemoveMean(ch);
        } else {
            BlockDc(ch);
            FadeEnds(ch);
        }
    }
    float top = 0.0f;
    for (int c = 0; c < count; ++c)
        for (float s : *chans[c]) top = std::max(top, std::fabs(s));
    // One gain, taken from the louder side, keeps the balance between left and right. A silent
    // track keeps gain 1 instead of dividing by zero.
    const float gain = top > 0.0f ? peak / top : 1.0f;
    std::vector<float> out;
    if (count == 1) {
        out = std::move(tr.left);
        for (float& s : out) s *= gain;
    } else {
        out.resize(tr.left.size() * 2);
        for (std::size_t i = 0; i < tr.left.size(); ++i) {
            out[2 * i] = tr.left[i] * gain;
            out[2 * i + 1] = tr.right[i] * gain;
        }
    }
    return AudioClip::Create(std::string(name), std::move(out), count);
}

}  // namespace engine::synth
