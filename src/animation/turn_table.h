// Turns on the spot measured from their clips: three entries per set (empty-handed, with the
// ball), each a clip, the yaw it ends at and the angle below which it is chosen.
#pragma once
#include <cstdint>

constexpr int TURN_TABLE_ENTRIES = 3;

struct TURN_ENTRY {
  int32_t anim = -1;
  float yaw = 0.0f;
  float threshold = 0.0f;
};

struct TURN_TABLE {
  TURN_ENTRY entries[2][TURN_TABLE_ENTRIES];

  // Entries 0 and 1 take their clip's yaw at its end; entry 2 is the half turn.
  void set_entry(int entry, int32_t anim, int set);
  void finish();
  // The clips 59-61 and 65-67, then the thresholds.
  void build();
};

extern TURN_TABLE turn_table;

// The turn for an angle (radians, positive one way): none below half the smallest turn; the clip
// three slots higher turns the other way.
bool pick_turn_anim(float angle, int32_t& out, int set);
