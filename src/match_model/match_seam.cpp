/*
 * Keeps a pointer to the table of match functions in force and hands it out by reference. The
 * pointer starts at a constant table of neutral functions, so calls through it work before
 * anything is installed. Installing gives the new table, the neutral one and a writable copy to a
 * shared helper, then adopts whichever table that returns.
 */
#include "match_model/match_seam.h"

#include "core/seam_table.h"

namespace {

float neutral_strength(int32_t) { return 0.5f; }
float no_time() { return 0.0f; }
int32_t fine_weather() { return 0; }
int32_t no_phase() { return 0; }
void no_scrums(int32_t, float& push_gain, int32_t& put_ins, int32_t& won) {
  push_gain = 0.0f;
  put_ins = 0;
  won = 0;
}

void no_packs(float& min_x, float& max_x, float& min_z, float& max_z) {
  min_x = min_z = 10000.0f;
  max_x = max_z = -10000.0f;
}

void at_origin(VECTOR_3D& out) { out = ZERO_VECTOR; }
int32_t not_running() { return 0; }
float no_heading() { return 0.0f; }
void no_lead(int32_t) {}
void no_push(PLAYER&) {}
int32_t no_restart_kick() { return 0; }
void nothing() {}
int32_t no_officials() { return 0; }
void no_decision(PENDING_DECISION& out) { out = PENDING_DECISION{}; }
void no_mark(PLAYER&, const VECTOR_3D&, float) {}
void no_added_time(float) {}
// Answers null, so callers must test the pointer before counting.
int32_t* no_statistics(int32_t, int32_t) { return nullptr; }

// Entries are matched by position to the fields of MATCH_SEAM. Many share a signature, so two
// swapped entries would still compile.
constexpr MATCH_SEAM null_seam = {neutral_strength, no_time,         fine_weather, no_phase,     no_scrums,
                                  no_packs,         no_time,         at_origin,    not_running,  not_running,
                                  no_heading,       no_lead,         no_push,      no_restart_kick, nothing,
                                  no_officials,     at_origin,    not_running,  not_running,  nothing,
                                  no_decision,      no_mark,
                                  not_running,      no_time,      no_added_time, no_statistics};
MATCH_SEAM filled = null_seam;
const MATCH_SEAM* installed = &null_seam;

}  // namespace

void install_match_seam(const MATCH_SEAM* seam) { installed = seam_table_to_install(seam, null_seam, filled); }

const MATCH_SEAM& match_seam() { return *installed; }
