// The crowd's sample records and its looping channels with their volume faders. A fade is planned
// in frames at an assumed 60 frames a second and taken one step at a time: once per tick by game
// time, or by frame number while a replay plays during a pause. A channel that fades down to 1 is
// stopped and must be started again before it can be faded up.
#pragma once
#include <cstdint>

#include "audio/sfx_bank.h"

constexpr float CROWD_FRAMES_PER_SECOND = 60.0f;

// An effect record that knows whether it loops; its name holds the whole file name.
struct CROWD_SAMPLE : SFX_SAMPLE {
  uint8_t looping = 0;

  CROWD_SAMPLE() = default;
  // name + ".FKA" inside the effects folder.
  void set_name(const char* sample_name, uint8_t looping_byte);
  // Reads the compressed file whole and installs it in the first free library slot. A missing file
  // is fatal ("File not found: %s"); an empty name loads nothing.
  void load();
};

struct CROWD_CHANNEL {
  CROWD_SAMPLE* sample = nullptr;
  uint8_t volume = 1;
  uint8_t target = 1;
  float time = 0.0f;
  float fade_seconds = 0.0f;
  float last_step_time = 0.0f;
  int32_t last_step_frame = 0;
  int32_t frames_per_step = 0;  // gentle fade: one volume step every this many steps
  int32_t counter = 0;
  int32_t step_size = 0;  // steep fade: the volume change of every step
  int32_t voice = -1;

  void bind(CROWD_SAMPLE* new_sample, int32_t new_volume, int32_t new_voice);
  void fade_to(int32_t new_target, float seconds);
  void plan_fade();
  // Plays the sample from its start unless it already plays.
  void start(int32_t start_volume, bool loop);
  void step_time(float game_time);
  void step_frame(int32_t frame);

  bool is_playing() const;
  // The library slot of the bound sample, SFX_NO_HANDLE when there is none.
  int32_t handle() const;

 private:
  // False when the step found the sample silent and cancelled the fade.
  bool step_volume();
  void cancel_fade();
};
