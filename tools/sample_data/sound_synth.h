// Small synthesis pieces for the generated match sounds: tones, filtered noise, envelopes and the
// turn into 16-bit samples. Buffers are floats in -1..1 at SYNTH_RATE; noise draws from the
// caller's family generator, so every sound is the same on every run.
#pragma once
#include <cstdint>
#include <vector>

#include "sample_data/sample_random.h"

constexpr int SYNTH_RATE = 22050;

using SYNTH_BUFFER = std::vector<float>;

// Sample count of a duration in seconds.
int synth_samples(float seconds);
// White noise in -1..1.
SYNTH_BUFFER synth_noise(int count, SAMPLE_RANDOM& random);
// One-pole low-pass (cutoff in Hz), applied in place; passes > 1 steepen it.
void synth_low_pass(SYNTH_BUFFER& buffer, float cutoff_hz, int passes = 1);
// One-pole high-pass, in place.
void synth_high_pass(SYNTH_BUFFER& buffer, float cutoff_hz);
// A sine whose frequency is base_hz swung by depth_hz at warble_hz, with a touch of its second
// harmonic; phase-continuous.
SYNTH_BUFFER synth_warbled_tone(int count, float base_hz, float warble_hz, float depth_hz);
// A sine gliding from start_hz to end_hz, phase-continuous.
SYNTH_BUFFER synth_glide(int count, float start_hz, float end_hz);
// Linear attack then exponential decay (time constant in seconds), multiplied in place.
void synth_attack_decay(SYNTH_BUFFER& buffer, float attack_seconds, float decay_seconds);
// Short linear fades at both ends (no clicks), in place.
void synth_fade_ends(SYNTH_BUFFER& buffer, float fade_seconds);
// Adds source into target from offset (target grows as needed), scaled by gain.
void synth_mix(SYNTH_BUFFER& target, const SYNTH_BUFFER& source, int offset, float gain);
// Scales so the largest magnitude is peak.
void synth_normalise(SYNTH_BUFFER& buffer, float peak);
// Rounds into 16-bit samples, clipping at full scale.
std::vector<int16_t> synth_pcm16(const SYNTH_BUFFER& buffer);
// The root-mean-square level of a stretch of 16-bit samples (0 when it is empty).
double pcm16_rms(const int16_t* samples, int count);
