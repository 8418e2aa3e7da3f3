/*
 * Fills the animation slots from files and mirrors, then derives what is asked of a clip: its
 * total turn, its forward speed and how far its root moves. anim_table_load fixes the order:
 * clear, read files, make mirrors, trim and check the clips, then build the tables that rest on
 * them. A mirror slot shares the clip of its source, and only a slot that read a clip owns it. The
 * displacement functions add up root steps and flip x for a mirrored slot.
 */
#include "animation/anim_table.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>

#include "animation/contact_pairs.h"
#include "animation/end_predictors.h"
#include "animation/gait_table.h"
#include "animation/skeleton.h"
#include "animation/turn_table.h"
#include "core/fatal_error.h"

ANIM_TABLE anim_table;

namespace {

constexpr float BIG_TURN = 0.5235988f;

std::string slot_path(int slot) {
  const ANIM_SLOT_SOURCE& source = ANIM_SLOT_SOURCES[slot];
  return std::string(ANIM_FOLDER_PREFIX) + source.folder + "/" + source.file;
}

// The root track's displacement keys of a clip, or null when it has none.
const VECTOR_3D* root_keys(const PAF_ANIMATION* clip) {
  if (clip == nullptr || clip->bone_count == 0) return nullptr;
  return clip->tracks[0].position_key_count > 0 ? clip->tracks[0].position_keys : nullptr;
}

// Each key holds the step from the key before it, not a position, so a displacement is a sum, and
// key 0 is left out because no interval leads to it. Steps in x of 5, 3 and 4 with last = 2 give
// 7, or -7 in a mirrored slot.
VECTOR_3D sum_root_keys(int slot, int32_t last) {
  const ANIM_SLOT& s = anim_slot(slot);
  const VECTOR_3D* keys = root_keys(s.clip);
  VECTOR_3D sum;
  if (keys == nullptr) return sum;
  for (int32_t i = 1; i <= last; ++i) {
    sum.x += keys[i].x;
    sum.z += keys[i].z;
  }
  if (s.mirrored) sum.x = -sum.x;
  return sum;
}

}  // namespace

void anim_table_clear() {
  for (ANIM_SLOT& slot : anim_table.slots) {
    // A mirror holds the same pointer as its source, so freeing it here as well would free the
    // clip twice.
    if (slot.owns_clip && slot.clip != nullptr) paf_free(slot.clip);
    slot = ANIM_SLOT();
  }
}

void paf_load(int slot, const char* path) {
  ANIM_SLOT& s = anim_slot(slot);
  if (s.owns_clip && s.clip != nullptr) paf_free(s.clip);
  s.clip = paf_read(path);
  s.mirrored = 0;
  s.owns_clip = 1;
}

void anim_slot_mirror(int slot, int source_slot) {
  ANIM_SLOT& s = anim_slot(slot);
  if (s.owns_clip && s.clip != nullptr) paf_free(s.clip);
  // The pointer is copied as it stands: the source must be loaded first, and the mirror made again
  // if the source is reloaded.
  s.clip = anim_slot(source_slot).clip;
  s.mirrored = 1;
  s.owns_clip = 0;
}

void anim_table_load() {
  anim_table_clear();
  // Some mirror slots come before their source, so every file is read before any mirror is made.
  for (int slot = 0; slot < ANIM_FILLED_SLOT_COUNT; ++slot) {
    if (ANIM_SLOT_SOURCES[slot].mirror_of < 0) paf_load(slot, slot_path(slot).c_str());
  }
  for (int slot = 0; slot < ANIM_FILLED_SLOT_COUNT; ++slot) {
    if (ANIM_SLOT_SOURCES[slot].mirror_of >= 0) anim_slot_mirror(slot, ANIM_SLOT_SOURCES[slot].mirror_of);
  }
  anim_table_derive();
  anim_derived_tables_init();
}

// n is zero or negative: 20 keys with n = -3 leave the first 17. The clip is shared, so its
// mirrors become shorter too, and a second call cuts again. Where assert is compiled out, a
// positive n changes nothing.
void anim_trim_keys(int slot, int n) {
  assert(n <= 0);
  PAF_ANIMATION* clip = anim_slot(slot).clip;
  if (clip == nullptr || n > 0) return;
  clip->key_count = std::max(0, clip->key_count + n);
}

void anim_table_derive() {
  for (const ANIM_SLOT_TRIM& trim : ANIM_SLOT_TRIMS) anim_trim_keys(trim.slot, -trim.keys_removed);
  // A clip without length would never reach its end, so the table refuses it here.
  for (int slot = 0; slot < ANIM_FILLED_SLOT_COUNT; ++slot) {
    const PAF_ANIMATION* clip = anim_slot(slot).clip;
    if (clip == nullptr) continue;
    // Two keys are the least that make an interval. The negated comparison also refuses an end
    // time that is NaN.
    if (clip->key_count < 2 || !(anim_get_end_time(clip) > 0.0f)) {
      // A mirror has no file of its own, so the message names the file of its source.
      const int owner = ANIM_SLOT_SOURCES[slot].mirror_of >= 0 ? ANIM_SLOT_SOURCES[slot].mirror_of : slot;
      char text[512];
      std::snprintf(text, sizeof text, "Couldn't load file: %s (no length left after trimming)", slot_path(owner).c_str());
      fatal_error_text(text, 0, 0, __FILE__, __LINE__);
    }
  }
  for (int slot = 0; slot < ANIM_FILLED_SLOT_COUNT; ++slot) {
    ANIM_SLOT& s = anim_slot(slot);
    if (s.clip == nullptr) continue;
    float end_yaw = 0.0f;
    float start_yaw = 0.0f;
    anim_root_yaw(end_yaw, slot, anim_get_end_time(s.clip));
    anim_root_yaw(start_yaw, slot, 0.0f);
    s.total_turn = angle_difference(end_yaw, start_yaw);
    // The size of the turn counts, not its direction: -0.6 sets big_turn and 0.5 does not.
    s.big_turn = std::fabs(s.total_turn) > BIG_TURN ? 1 : 0;
  }
}

void anim_derived_tables_init() {
  load_standard_skeleton();
  contact_table_init();
  gait_table.build();
  turn_table.build();
  build_lineout_predictors();
  build_catch_predictors();
  build_pack_tables();
  set_piece_anim_ends_init();
}

float anim_average_forward_speed(int slot) {
  const PAF_ANIMATION* clip = anim_slot(slot).clip;
  if (clip == nullptr || clip->key_count < 2) return 0.0f;
  // The steps are stored in units a hundred times smaller than the result: 450 along z over a time
  // of 1.5 gives 3. The check above keeps a clip without an interval from being divided by its
  // length.
  return sum_root_keys(slot, clip->key_count - 1).z / anim_get_end_time(clip) / 100.0f;
}

float anim_forward_distance(int slot) {
  const PAF_ANIMATION* clip = anim_slot(slot).clip;
  if (clip == nullptr || clip->key_count < 2) return 0.0f;
  return sum_root_keys(slot, clip->key_count - 1).z / 100.0f;
}

VECTOR_3D anim_root_displacement(int slot) {
  const PAF_ANIMATION* clip = anim_slot(slot).clip;
  if (clip == nullptr) return VECTOR_3D();
  return sum_root_keys(slot, clip->key_count - 1) / 100.0f;
}

// Counts whole steps only, without interpolating. With time codes 0, 1 and 2, t = 1.5 gives just
// the step of key 1, and so does t = 2, because the comparison is strict.
VECTOR_3D anim_root_displacement_to(int slot, float t) {
  const PAF_ANIMATION* clip = anim_slot(slot).clip;
  if (clip == nullptr) return VECTOR_3D();
  int32_t j = 0;
  while (j + 1 < clip->key_count && t > clip->time_codes[j + 1]) ++j;
  return sum_root_keys(slot, j) / 100.0f;
}

// Adds part steps at both ends to the whole steps between them. With time codes 0, 1, 2 and x
// steps of 10 and 20, going from 0.5 to 1.5 gives 5 + 10 = 15. The result stays in clip units, not
// divided by 100, and out.y is not written. t0 must not be later than t1, as the walk only goes
// forward.
void anim_root_displacement_between(int slot, float t0, float t1, VECTOR_3D& out, int32_t& cache) {
  out.x = 0.0f;
  out.z = 0.0f;
  const ANIM_SLOT& s = anim_slot(slot);
  const VECTOR_3D* keys = root_keys(s.clip);
  if (keys == nullptr || s.clip->key_count < 2) return;
  const float* tc = s.clip->time_codes;
  const int32_t last_interval = s.clip->key_count - 2;
  const float end = tc[s.clip->key_count - 1];
  // Times and the cached key stay inside the clip so that no time code past the last is read.
  t0 = std::clamp(t0, 0.0f, end);
  t1 = std::clamp(t1, 0.0f, end);
  cache = std::clamp(cache, 0, last_interval);
  // cache remembers the interval of the last call, so steady forward play need not search from the
  // start. A t0 before that interval, as after a loop, starts the search again.
  if (t0 < tc[cache]) cache = 0;
  while (cache < last_interval && tc[cache + 1] <= t0) ++cache;
  float ts = tc[cache];
  float te = tc[cache + 1];
  if (t1 <= te) {
    const float f = (t1 - t0) / (te - ts);
    out.x = f * keys[cache + 1].x;
    out.z = f * keys[cache + 1].z;
  } else {
    const float f = (te - t0) / (te - ts);
    out.x = f * keys[cache + 1].x;
    out.z = f * keys[cache + 1].z;
    while (cache < last_interval) {
      ++cache;
      ts = te;
      te = tc[cache + 1];
      // An interval that ends before t1 counts in full; the one that reaches t1 gives only its
      // share and ends the walk.
      if (te < t1) {
        out.x += keys[cache + 1].x;
        out.z += keys[cache + 1].z;
      } else {
        const float g = (t1 - ts) / (te - ts);
        out.x += g * keys[cache + 1].x;
        out.z += g * keys[cache + 1].z;
        break;
      }
    }
  }
  if (s.mirrored) out.x = -out.x;
}
