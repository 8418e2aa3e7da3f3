/*
 * Keeps the one table of function pointers through which the actions call into the match flow, and
 * supplies a do-nothing table for when no match flow is installed. A call goes through
 * actions_world_seam() to whichever table the installed pointer names. That pointer starts at the
 * null table, so callers need no null check even before the first install.
 */
#include "actions/actions_world_seam.h"

#include "core/seam_table.h"
#include "match_model/contest_group.h"

namespace {

int32_t first_half() { return 1; }
float no_time() { return 0.0f; }
void keep_no_lead(int32_t, uint8_t) {}
void ask_no_camera(int32_t) {}
// -1 rather than 0, because 0 is a valid team index; ruck_team shares this stub for the same
// reason.
int32_t award_nobody() { return -1; }
int32_t no_judge_state(const PERSON&) { return 0; }
void keep_no_judge_state(PERSON&, int32_t) {}
void track_no_bits(uint32_t) {}
void track_no_kicker(PLAYER&) {}
void post_nothing(int32_t, PLAYER*, PLAYER*, int32_t, const VECTOR_3D&, int32_t, int32_t) {}
int32_t no_phase() { return 0; }
void count_nothing(int32_t, int32_t) {}
void take_no_pair(PLAYER*, PLAYER*) {}
int32_t not_decided() { return 0; }
void nothing() {}
void say_nothing_of(int32_t, PLAYER*, PLAYER*) {}
void say_nothing(int32_t) {}
void no_player(PLAYER*) {}
void note_no_position(float, float) {}
void track_no_pair(PLAYER*, PLAYER*) {}
void note_no_bits(int32_t) {}

int32_t no_grounding() { return 0; }
void keep_no_grounding(PLAYER*) {}
int32_t no_decision() { return -1; }
void track_nothing(PLAYER&) {}
void track_no_flags(PLAYER&, uint32_t) {}
int32_t no_contest() { return 0; }
// The out parameter has to be written even here, or the caller would go on with whatever its
// vector held before.
void no_push_body(VECTOR_3D& out) { out = ZERO_VECTOR; }
void keep_no_flag(uint8_t) {}
void count_no_strike(int32_t) {}
// Static, so the returned pointer stays valid after the call; the empty initialiser zeroes all
// MAUL_PLACES offsets.
const VECTOR_3D* no_shape() {
  static const VECTOR_3D at_push_body[MAUL_PLACES] = {};
  return at_push_body;
}

// Entries are matched to the struct's members by position alone. Many share a signature, so two
// swapped entries still compile: a member added in the middle of the struct needs its stub at the
// same place here.
const ACTIONS_WORLD_SEAM null_seam = {first_half,       no_time,          no_time,           keep_no_lead,
                                      ask_no_camera,    award_nobody,     no_judge_state,    keep_no_judge_state,
                                      track_no_bits,    track_no_bits,    track_no_kicker,   no_grounding,
                                      keep_no_grounding, no_decision,     track_nothing,     track_nothing,
                                      track_nothing,    track_no_flags,   track_nothing,     post_nothing,
                                      no_phase,         count_nothing,    take_no_pair,      not_decided,
                                      nothing,          nothing,          nothing,           say_nothing_of,
                                      say_nothing,      no_player,        note_no_position,  track_no_pair,
                                      note_no_bits,     no_player,        no_contest,        no_push_body,
                                      no_contest,       no_push_body,     count_no_strike,   nothing,
                                      nothing,          nothing,
                                      nothing,          award_nobody,     nothing,           keep_no_flag,
                                      keep_no_flag,     keep_no_flag,     no_push_body,      no_contest,
                                      no_shape,         no_player};
// Has static storage because the installed pointer may go on naming it after the install call
// returns.
ACTIONS_WORLD_SEAM filled = null_seam;
const ACTIONS_WORLD_SEAM* installed = &null_seam;

}  // namespace

void install_actions_world_seam(const ACTIONS_WORLD_SEAM* seam) {
  installed = seam_table_to_install(seam, null_seam, filled);
}

const ACTIONS_WORLD_SEAM& actions_world_seam() { return *installed; }
