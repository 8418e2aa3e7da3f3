/*
 * Builds sounds as float buffers that pass from generators through in-place filters and envelopes,
 * may be mixed together, and end as 16-bit samples. Mixing does not limit the sum, so a buffer can
 * pass 1 in magnitude until synth_normalise scales it or synth_pcm16 clips it.
 */
#include "sample_data/sound_synth.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float TWO_PI = 6.2831853f;

// The share of the gap between output and input that the filter closes on each sample; 1000 Hz at
// 22050 samples a second gives about 0.25.
float one_pole_coefficient(float cutoff_hz) {
  return 1.0f - std::exp(-TWO_PI * cutoff_hz / static_cast<float>(SYNTH_RATE));
}
}  // namespace

int synth_samples(float seconds) { return std::max(0, static_cast<int>(seconds * SYNTH_RATE + 0.5f)); }

SYNTH_BUFFER synth_noise(int count, SAMPLE_RANDOM& random) {
  SYNTH_BUFFER out(static_cast<size_t>(std::max(0, count)));
  // Maps a draw of 0 to -1 and a draw of 32767 to 1.
  for (float& s : out) s = static_cast<float>(random.next()) / 16383.5f - 1.0f;
  return out;
}

void synth_low_pass(SYNTH_BUFFER& buffer, float cutoff_hz, int passes) {
  const float a = one_pole_coefficient(cutoff_hz);
  for (int p = 0; p < passes; ++p) {
    float y = 0.0f;
    for (float& s : buffer) {
      y += a * (s - y);
      s = y;
    }
  }
}

void synth_high_pass(SYNTH_BUFFER& buffer, float cutoff_hz) {
  const float a = one_pole_coefficient(cutoff_hz);
  float low = 0.0f;
  for (float& s : buffer) {
    // Tracks the slow part of the signal with the same one-pole step, then subtracts it, so what
    // stays is the fast part.
    low += a * (s - low);
    s -= low;
  }
}

SYNTH_BUFFER synth_warbled_tone(int count, float base_hz, float warble_hz, float depth_hz) {
  SYNTH_BUFFER out(static_cast<size_t>(std::max(0, count)));
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / SYNTH_RATE;
    const double hz = base_hz + depth_hz * std::sin(TWO_PI * warble_hz * t);
    // The phase is summed sample by sample, so a changing frequency bends the wave without a jump.
    phase += TWO_PI * hz / SYNTH_RATE;
    out[i] = static_cast<float>(0.85 * std::sin(phase) + 0.15 * std::sin(2.0 * phase));
  }
  return out;
}

SYNTH_BUFFER synth_glide(int count, float start_hz, float end_hz) {
  SYNTH_BUFFER out(static_cast<size_t>(std::max(0, count)));
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    // A single-sample glide has no span to divide by and stays at start_hz.
    const double f = out.size() > 1 ? static_cast<double>(i) / static_cast<double>(out.size() - 1) : 0.0;
    phase += TWO_PI * (start_hz + (end_hz - start_hz) * f) / SYNTH_RATE;
    out[i] = static_cast<float>(std::sin(phase));
  }
  return out;
}

void synth_attack_decay(SYNTH_BUFFER& buffer, float attack_seconds, float decay_seconds) {
  // At least one sample of attack keeps the division below defined, so the first sample is
  // multiplied by 0 even when attack_seconds is 0.
  const int attack = std::max(1, synth_samples(attack_seconds));
  const float decay = std::max(1.0f, decay_seconds * SYNTH_RATE);
  for (size_t i = 0; i < buffer.size(); ++i) {
    const int n = static_cast<int>(i);
    const float gain = n < attack ? static_cast<float>(n) / attack : std::exp(-(n - attack) / decay);
    buffer[i] *= gain;
  }
}

void synth_fade_ends(SYNTH_BUFFER& buffer, float fade_seconds) {
  // Capping the fade at half the buffer keeps the two ramps from overlapping.
  const size_t fade = std::min(buffer.size() / 2, static_cast<size_t>(synth_samples(fade_seconds)));
  for (size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    buffer[i] *= g;
    buffer[buffer.size() - 1 - i] *= g;
  }
}

void synth_mix(SYNTH_BUFFER& target, const SYNTH_BUFFER& source, int offset, float gain) {
  offset = std::max(0, offset);
  if (target.size() < source.size() + static_cast<size_t>(offset)) target.resize(source.size() + offset, 0.0f);
  for (size_t i = 0; i < source.size(); ++i) target[i + offset] += gain * source[i];
}

void synth_normalise(SYNTH_BUFFER& buffer, float peak) {
  float largest = 0.0f;
  for (float s : buffer) largest = std::max(largest, std::fabs(s));
  // Silence has no peak to scale from and is left as it is.
  if (largest <= 0.0f) return;
  for (float& s : buffer) s *= peak / largest;
}

std::vector<int16_t> synth_pcm16(const SYNTH_BUFFER& buffer) {
  std::vector<int16_t> out(buffer.size());
  for (size_t i = 0; i < buffer.size(); ++i) {
    // Full scale is symmetric: -1 becomes -32767, not -32768.
    const float v = std::clamp(buffer[i], -1.0f, 1.0f) * 32767.0f;
    out[i] = static_cast<int16_t>(std::lround(v));
  }
  return out;
}

double pcm16_rms(const int16_t* samples, int count) {
  if (count <= 0) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return std::sqrt(sum / count);
}
