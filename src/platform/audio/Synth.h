#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

// The synthesiser the game's sounds are drawn with: noise, a filter, a few instruments and
// the mastering that turns a drawn track into a clip. What it plays is the game's business.
namespace engine::synth {

constexpr int kRate = AudioClip::kDefaultFrequency;
constexpr double kTwoPi = 6.283185307179586;
// Bumped whenever an instrument or the mastering changes what it draws, so anything kept
// from an earlier build is known to be stale.
constexpr int kVersion = 1;

// Its own deterministic noise, so synthesis never disturbs the game's random sequence.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }
};

// Chamberlin state-variable filter: band and low outputs, cheap and stable below ~7 kHz.
struct Svf {
    float low = 0, band = 0;
    float Step(float in, float cutoffHz, float q, float* lowOut = nullptr) {
        const float f = 2.0f * std::sin(static_cast<float>(3.141592653589793 * std::min(cutoffHz, 7000.0f) / kRate));
        low += f * band;
        const float high = in - low - q * band;
        band += f * high;
        if (lowOut) *lowOut = low;
        return band;
    }
};

inline float MidiHz(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

inline float Triangle(double phase) { return static_cast<float>(2.0 / 3.141592653589793 * std::asin(std::sin(phase))); }

// A buffer being drawn into. Loops wrap what runs past the end back to the start, so a note
// ringing over the loop point continues seamlessly.
struct Track {
    int frames;
    int channels;
    bool wrap;
    std::vector<float> left, right;
    Track(float seconds, int channelCount, bool loop)
        : frames(static_cast<int>(std::lround(seconds * kRate))),
          channels(channelCount),
          wrap(loop),
          left(frames, 0.0f),
          right(channelCount == 2 ? frames : 0, 0.0f) {}
    int Frame(double seconds) const { return static_cast<int>(std::lround(seconds * kRate)); }
    void Add(int i, float value, float pan = 0.0f) {
        if (i < 0) return;
        if (i >= frames) {
            if (!wrap) return;
            i %= frames;
        }
        if (channels == 1) {
            left[i] += value;
            return;
        }
        left[i] += value * (pan > 0.0f ? 1.0f - pan : 1.0f);
        right[i] += value * (pan < 0.0f ? 1.0f + pan : 1.0f);
    }
    void AddStereo(int i, float l, float r) {
        if (i < 0) return;
        if (i >= frames) {
            if (!wrap) return;
            i %= frames;
        }
        left[i] += l;
        if (channels == 2) right[i] += r;
    }
};

// Attack, then exponential decay, then a short fade at the note's end so nothing clicks.
float Envelope(float t, float length, float attack, float decay);

void Pluck(Track& tr, double at, float hz, float length, float amp, float pan = 0.0f, float decay = -1.0f);
void Pad(Track& tr, double at, float hz, float length, float amp);
void Bass(Track& tr, double at, float hz, float length, float amp);
void Kick(Track& tr, double at, float amp);
void Snare(Track& tr, double at, float amp, Noise& noise);
void Hat(Track& tr, double at, float amp, Noise& noise, float pan = 0.0f);
void Tone(Track& tr, double at, float hz, float length, float amp, float attack, float decay);
void Bell(Track& tr, double at, float hz, float length, float amp, float pan = 0.0f);

// Masters a track into a named clip peaking at `peak`: loops lose their offset and, with
// `crossfade` extra frames drawn, their seam; one-shots lose low rumble and fade at the ends.
AudioClipPtr Finish(std::string_view name, Track& tr, float peak, bool loop, int crossfade = 0);

}  // namespace engine::synth
