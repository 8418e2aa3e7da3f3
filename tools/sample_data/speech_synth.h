// Speech for the commentary samples: texts spoken by espeak-ng's library at its own 22,050 Hz, in
// synchronous mode with the data folder given explicitly, so that one installed espeak-ng speaks
// the same samples for the same text and settings on every run. The library keeps global state, so
// every process speaks on its own; speech_run_jobs shares a list of texts over worker processes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int SPEECH_SAMPLE_RATE = 22050;

// A voice and its delivery: espeak-ng's voice name, words a minute, base pitch and pitch range
// (0-100 each).
struct SPEECH_VOICE {
  const char* voice = "en";
  int rate = 175;
  int pitch = 50;
  int range = 50;
  bool operator==(const SPEECH_VOICE& other) const;
};

// Starts the library in this process; false (with a line on stderr) when it cannot.
bool speech_start();
// The text spoken in the voice, untrimmed; empty when the library refuses it.
std::vector<int16_t> speech_say(const std::string& text, const SPEECH_VOICE& voice);

// Scales the speech so its peak is SPEECH_PEAK, then trims each end to SPEECH_MARGIN_SAMPLES (20 ms)
// short of the first and the last sample at SPEECH_TRIM_LEVEL or above. Integer arithmetic only.
// Empty for silence.
constexpr int32_t SPEECH_PEAK = 26000;
constexpr int32_t SPEECH_TRIM_LEVEL = 600;
constexpr int32_t SPEECH_MARGIN_SAMPLES = 441;
std::vector<int16_t> speech_shape(const std::vector<int16_t>& samples);

// One piece of speech for a worker: the text, its voice, and what its samples become.
struct SPEECH_JOB {
  std::string text;
  SPEECH_VOICE voice;
};
// The bytes a job's shaped samples are written as (a compressed record, a wave file).
using SPEECH_ENCODER = std::function<std::vector<uint8_t>(const std::vector<int16_t>& samples, size_t job)>;
// Speaks every job over up to `workers` processes, each a share of the list by index, and gathers
// the encoded bytes in job order. A job the library cannot speak, or a worker that fails, stops the
// run with a line naming it.
std::vector<std::vector<uint8_t>> speech_run_jobs(const std::vector<SPEECH_JOB>& jobs, int workers,
                                                  const SPEECH_ENCODER& encode);
