// The match's three kinds of time: the real time between frames, the running time of the half,
// and the stopped and total game times that keep counting while the match clock is stopped.
#pragma once
#include <cstdint>

struct MATCH_CLOCK {
  float stopped_time = 0.0f;
  float frame_delta = 0.0f;
  float total_time = 0.0f;
  uint32_t last_real_ms = 0;
  uint32_t previous_real_ms = 0;

  // The next frame's delta starts now.
  void reset();
  float get_stopped_time() const { return stopped_time; }
  void add_stopped_time(float dt) { stopped_time += dt; }
  float get_total_time() const { return total_time; }
  void add_total_time(float dt) { total_time += dt; }
};

struct HALF_CLOCK {
  float running_time = 0.0f;
  float added_time = 0.0f;

  void advance(float dt) { running_time += dt; }
  void clear_added_time() { added_time = 0.0f; }
};

// Seconds since the last call, never below 1 ms: a clock that stands still or seems to go back
// counts one millisecond.
float clock_real_delta(MATCH_CLOCK& clock);

// The late-game moods of both teams for whole-second time left and a score difference (team 0
// minus team 1); false where the table leaves the moods as they are. Time up in the second half
// adds a last window at any time left.
bool team_moods_for(float time_left, int32_t difference, uint32_t& mood_0, uint32_t& mood_1,
                    bool second_half_time_up = false);
