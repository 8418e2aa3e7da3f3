/*
 * Turns the platform's millisecond counter into frame deltas in seconds, and picks two mood values
 * from the time left and a signed difference. The mood lookup keeps no state: constant tables give
 * a window by time, then a row by difference.
 */
#include "match_flow/match_clock.h"

#include "platform/clock.h"

void MATCH_CLOCK::reset() { last_real_ms = platform::Clock::now_ms() - 1u; }

float clock_real_delta(MATCH_CLOCK& clock) {
  clock.previous_real_ms = clock.last_real_ms;
  clock.last_real_ms = platform::Clock::now_ms();
  // A counter that stood still or went back counts as 1 ms, so the delta is never zero: 500 then
  // 500 stores 501 and returns 0.001.
  if (static_cast<int32_t>(clock.previous_real_ms) >= static_cast<int32_t>(clock.last_real_ms)) {
    clock.last_real_ms = clock.previous_real_ms + 1u;
  }
  return static_cast<float>(clock.last_real_ms - clock.previous_real_ms) * 0.001f;
}

namespace {

struct MOOD_ROW {
  int32_t low;   // difference range, inclusive
  int32_t high;
  uint32_t mood_0;
  uint32_t mood_1;
};

constexpr int32_t ANY_LOW = -1000000;
constexpr int32_t ANY_HIGH = 1000000;

struct MOOD_WINDOW {
  float from;  // time left, from inclusive to below
  float to;
  MOOD_ROW rows[7];
  // Unlisted rows are zero-filled and would match a difference of 0, so this must equal the rows
  // written.
  int32_t row_count;
};

const MOOD_WINDOW mood_windows[] = {
    {180.0f, 240.0f, {{14, ANY_HIGH, 16, 67}, {ANY_LOW, -14, 67, 16}, {10, 13, 16, 3}, {-13, -10, 3, 16}}, 4},
    {120.0f, 180.0f,
     {{11, ANY_HIGH, 16, 67}, {ANY_LOW, -11, 67, 16}, {8, 10, 16, 3}, {-10, -8, 3, 16}, {0, 0, 2, 2}},
     5},
    {60.0f, 120.0f,
     {{8, ANY_HIGH, 16, 71}, {ANY_LOW, -8, 71, 16}, {4, 7, 16, 1}, {-7, -4, 1, 16}, {1, 3, 48, 2},
      {-3, -1, 2, 48}, {0, 0, 2, 2}},
     7},
    {0.0f, 60.0f,
     {{8, ANY_HIGH, 16, 103}, {ANY_LOW, -8, 103, 16}, {4, 7, 16, 101}, {-7, -4, 101, 16}, {1, 3, 48, 98},
      {-3, -1, 98, 48}, {0, 0, 2, 2}},
     7},
};

const MOOD_WINDOW last_window = {
    -1.0e9f, 1.0e9f, {{4, 7, 8, 101}, {-7, -4, 101, 8}, {1, 3, 8, 102}, {-3, -1, 102, 8}, {0, 0, 2, 2}}, 5};

bool apply_window(const MOOD_WINDOW& window, int32_t difference, uint32_t& mood_0, uint32_t& mood_1) {
  bool set = false;
  for (int32_t r = 0; r < window.row_count; ++r) {
    const MOOD_ROW& row = window.rows[r];
    if (difference < row.low || difference > row.high) continue;
    mood_0 = row.mood_0;
    mood_1 = row.mood_1;
    set = true;
  }
  return set;
}

}  // namespace

// With no matching row both moods keep the caller's values and the result is false, as at
// time_left 200 and difference 5.
bool team_moods_for(float time_left, int32_t difference, uint32_t& mood_0, uint32_t& mood_1,
                    bool second_half_time_up) {
  bool set = false;
  for (const MOOD_WINDOW& window : mood_windows) {
    if (time_left < window.from || time_left >= window.to) continue;
    set = apply_window(window, difference, mood_0, mood_1) || set;
  }
  // Applied last to override the timed window: at time_left 30, difference 5 turns 16/101 into
  // 8/101, while 9 has no row here and keeps 16/103.
  if (second_half_time_up) set = apply_window(last_window, difference, mood_0, mood_1) || set;
  return set;
}
