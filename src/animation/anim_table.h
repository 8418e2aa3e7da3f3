// The animation table: 642 slots, an animation id being a slot number. Slots 0 to 608 are filled
// once at start-up from the clip files (or as mirrored copies of other slots); the rest stay empty.
#pragma once
#include <cstdint>

#include "animation/anim_slot_list.h"
#include "animation/paf_clip.h"
#include "match_model/vector_maths.h"

struct ANIM_SLOT {
  PAF_ANIMATION* clip = nullptr;  // none in an empty slot
  int32_t mirrored = 0;           // 1: played reflected left to right
  uint8_t owns_clip = 1;          // 0 for a mirror slot, which shares its source's clip
  float total_turn = 0.0f;        // root yaw at the end minus at the start, wrapped
  uint8_t big_turn = 0;           // |total turn| above 30 degrees
};

struct ANIM_TABLE {
  ANIM_SLOT slots[ANIM_SLOT_COUNT];
};

extern ANIM_TABLE anim_table;

// Slot i of the table (no range check: ids come from the fixed list).
inline ANIM_SLOT& anim_slot(int id) { return anim_table.slots[id]; }

// Every slot empty, not mirrored, owning its clip. Clips the table loaded before are released.
void anim_table_clear();
// Reads one file into a new clip and makes it the slot's clip.
void paf_load(int slot, const char* path);
// The slot plays the source slot's clip reflected.
void anim_slot_mirror(int slot, int source_slot);
// Fills slots 0 to 608 (every file first, then the mirrors), derives the trims and turns, then
// builds the derived tables. A missing or malformed clip is fatal.
void anim_table_load();
// Trims (a mirror slot's trim shortens the shared clip), then the turn fields of slots 0 to 608.
// A clip left with fewer than two keys or no length is fatal.
void anim_table_derive();
// Adds n (zero or negative) to the key count of the slot's clip.
void anim_trim_keys(int slot, int n);
// The tables built from the clips: the standard skeleton, contact pairs, gaits, turns, end
// predictors and the set-piece clip ends, in that order.
void anim_derived_tables_init();

// Root motion of a slot's clip, in metres unless said otherwise; x is negated for a mirrored slot.
float anim_average_forward_speed(int slot);
float anim_forward_distance(int slot);
VECTOR_3D anim_root_displacement(int slot);
// The whole root keys up to the one whose interval holds t, without interpolation.
VECTOR_3D anim_root_displacement_to(int slot, float t);
// Interpolated root movement (centimetres, x and z only) from t0 to t1, both kept inside the clip;
// cache is the caller's key index, kept between calls so that a playing clip's interval is found
// from where it was last time.
void anim_root_displacement_between(int slot, float t0, float t1, VECTOR_3D& out, int32_t& cache);
