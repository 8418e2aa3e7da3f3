/*
 * Builds the contact table from its source rows and samples it by row. Each row gets a loaded
 * track, the primary clip's root displacement and its angle window, so the clip table must be
 * filled first: both the mirroring and the displacement come from it. The readers index rows
 * unchecked and follow the track pointer, so they need contact_table_init to have run.
 */
#include "animation/contact_pairs.h"

#include <string>

#include "animation/anim_table.h"

CONTACT_PAIR contact_pairs[CONTACT_PAIR_COUNT];

namespace {

VECTOR_3D key_offset(const DLT_KEY& k) { return VECTOR_3D(k.x, k.y, k.z); }

}  // namespace

void contact_pair_set(int row, int32_t primary, int32_t partner, const char* path, float upper, float lower,
                      float facing, int32_t kind) {
  CONTACT_PAIR& pair = contact_pairs[row];
  // Releases the track of an earlier fill; on the first fill it is null, which dlt_free accepts.
  dlt_free(pair.track);
  pair.primary = primary;
  pair.partner = partner;
  pair.track = dlt_load(path, anim_slot(primary).mirrored);
  pair.end_displacement = anim_root_displacement(primary);
  pair.upper = upper;
  pair.lower = lower;
  pair.facing = facing;
  pair.kind = kind;
}

void contact_table_init() {
  for (int row = 0; row < CONTACT_PAIR_COUNT; ++row) {
    const CONTACT_PAIR_SOURCE& s = CONTACT_PAIR_SOURCES[row];
    const std::string path = std::string(CONTACT_TRACK_FOLDER) + s.file;
    contact_pair_set(row, s.primary, s.partner, path.c_str(), s.upper, s.lower, s.facing, s.kind);
  }
}

void CONTACT_PAIR::end_displacement_of(int row, VECTOR_3D& out, float scale) {
  out = contact_pairs[row].end_displacement * scale;
}

void CONTACT_PAIR::find_key(int row, float t, int32_t& cursor) {
  const DLT_TRACK* track = contact_pairs[row].track;
  const int32_t last = track->key_count - 1;
  // A cursor left over from another row may be out of range, so it restarts at 0. With keys at 0,
  // 0.1 and 0.2, t = 0.15 moves it from 0 to 1.
  if (cursor < 0 || cursor > last || t < track->keys[cursor].time) cursor = 0;
  while (cursor < last && track->keys[cursor + 1].time <= t) ++cursor;
}

void CONTACT_PAIR::partner_offset_at(int row, float t, int32_t& cursor, VECTOR_3D& out, float scale) {
  find_key(row, t, cursor);
  const DLT_TRACK* track = contact_pairs[row].track;
  // The cursor reaches the last key only at or after its time: that key is held.
  if (cursor >= track->key_count - 1) {
    out = key_offset(track->keys[track->key_count - 1]) * scale;
    return;
  }
  const DLT_KEY& a = track->keys[cursor];
  const DLT_KEY& b = track->keys[cursor + 1];
  // The parser accepts only rising times, so the divisor is above zero. Between keys at 0.2 and
  // 0.4, t = 0.25 gives 0.25.
  const float f = (t - a.time) / (b.time - a.time);
  out = (key_offset(a) + (key_offset(b) - key_offset(a)) * f) * scale;
}

void CONTACT_PAIR::get(int row, VECTOR_3D& start_offset, float& heading_offset, int32_t& primary, int32_t& partner,
                       float& upper, float& lower, float& facing, int32_t& kind, float scale) {
  const CONTACT_PAIR& pair = contact_pairs[row];
  // The start offset is the first key, scaled to the body; the heading offset is an angle and
  // stays unscaled.
  start_offset = key_offset(pair.track->keys[0]) * scale;
  heading_offset = pair.track->heading_offset;
  primary = pair.primary;
  partner = pair.partner;
  upper = pair.upper;
  lower = pair.lower;
  facing = pair.facing;
  kind = pair.kind;
}
