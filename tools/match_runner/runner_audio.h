// The match runner's sound: its audio options, what the headless mixer plays (captured into a wave
// file), and a log of the loaded samples and of every change of the crowd's channels and the rain.
// The commentary's own log is runner_speech.h's.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MATCH_OPTIONS_VIEW;

// At the first step whose total game time reaches at, the match is frozen for seconds of clock.
struct RUNNER_PAUSE {
  double at = 0.0;
  double seconds = 0.0;
  bool done = false;
};

struct RUNNER_AUDIO_OPTIONS {
  int32_t weather = 0;
  int32_t venue = 21;
  bool no_sfx = false;
  bool no_crowd = false;
  bool no_commentary = false;
  int32_t sfx_volume = -1;  // -1: the default setting
  int32_t crowd_volume = -1;
  int32_t commentary_volume = -1;
  std::vector<RUNNER_PAUSE> pauses;
  std::string wav_path;  // empty: no capture
  std::string log_path;  // empty: no log
};

// The options' part of the usage text.
extern const char* const RUNNER_AUDIO_USAGE;

// Reads the audio option at argv[i], moving i past its value: 1 read, 0 not an audio option, -1 a
// bad or missing value. File names are made absolute, since the runner changes folder.
int parse_audio_option(int argc, char** argv, int& i, RUNNER_AUDIO_OPTIONS& o);

// Before start_match: the sound library, the settings and the seam, the weather and venue into the
// match's options and record, the capture and the log's first line.
void begin_match_audio(const RUNNER_AUDIO_OPTIONS& o, MATCH_OPTIONS_VIEW& options, int32_t* match_record);
// After start_match: a line per loaded sample (the commentary's phrases, names and join buffer
// too), then the channels as they start.
void log_match_audio_start();
// After every tick: the channels and the rain that changed.
void log_match_audio_tick();
// Runs the pauses that fall due at this total time, stepping the frozen match in step_ms frames.
void run_due_pauses(RUNNER_AUDIO_OPTIONS& o, uint32_t step_ms);
// After end_match: the log's last line, the capture written out.
void finish_match_audio();
