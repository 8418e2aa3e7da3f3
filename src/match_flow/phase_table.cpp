/*
 * Ties phase ids to the global phase objects. One macro list is expanded several times: to define
 * the objects of UNBUILT entries, to fill the pointer table and to fill the name table, so the two
 * tables keep the same order. Lookups by id index these tables at id - 1 after a range check.
 * Entering an UNBUILT_PHASE goes through a replaceable handler, which by default stops the game
 * with a fatal error.
 */
#include "match_flow/phase_table.h"

#include <cstdio>

#include "core/fatal_error.h"
#include "match_flow/contest_controls.h"
#include "match_flow/lineout_phases.h"
#include "match_flow/goal_kick_phases.h"
#include "match_flow/maul_phases.h"
#include "match_flow/open_play_phase.h"
#include "match_flow/penalty_phases.h"
#include "match_flow/period_phases.h"
#include "match_flow/restart_phases.h"
#include "match_flow/ruck_phases.h"
#include "match_flow/scoring_phases.h"
#include "match_flow/scrum_phases.h"

// The phases built elsewhere are listed as BUILT and left out of the definitions below.
#define TRYZONE_PHASES(UNBUILT, BUILT)         \
  BUILT(1, kick_off_setup_phase)             \
  BUILT(2, kick_off_kick_phase)              \
  BUILT(3, kick_off_flight_phase)            \
  BUILT(4, kick_off_receipt_phase)           \
  BUILT(5, kick_off_option_phase)            \
  BUILT(6, restart_setup_phase)              \
  BUILT(7, restart_kick_phase)               \
  BUILT(8, restart_flight_phase)             \
  BUILT(9, restart_receipt_phase)            \
  BUILT(10, restart_option_phase)            \
  BUILT(11, open_play_phase)                   \
  BUILT(12, free_kick_award_phase)             \
  BUILT(13, free_kick_option_phase)            \
  BUILT(14, free_kick_tap_setup_phase)         \
  BUILT(15, free_kick_tap_phase)               \
  BUILT(16, free_kick_touch_setup_phase)       \
  BUILT(17, free_kick_touch_kick_phase)        \
  BUILT(18, free_kick_touch_flight_phase)      \
  BUILT(19, free_kick_touch_result_phase)      \
  BUILT(20, penalty_award_phase)               \
  BUILT(21, penalty_option_phase)              \
  BUILT(22, penalty_tap_setup_phase)           \
  BUILT(23, penalty_tap_phase)                 \
  BUILT(24, penalty_touch_setup_phase)         \
  BUILT(25, penalty_touch_kick_phase)          \
  BUILT(26, penalty_touch_flight_phase)        \
  BUILT(27, penalty_touch_result_phase)        \
  BUILT(28, goal_kick_setup_phase)             \
  BUILT(29, goal_kick_phase)                   \
  BUILT(30, goal_kick_result_phase)            \
  BUILT(31, penalty_goal_phase)                \
  BUILT(32, penalty_goal_missed_phase)         \
  BUILT(33, lineout_setup_phase)               \
  BUILT(34, lineout_throw_phase)               \
  BUILT(35, lineout_contest_phase)             \
  BUILT(36, lineout_end_phase)                 \
  BUILT(37, scrum_setup_phase)                 \
  BUILT(38, scrum_bind_phase)                  \
  BUILT(39, scrum_engage_phase)                \
  BUILT(40, scrum_feed_phase)                  \
  BUILT(41, scrum_hook_phase)                  \
  BUILT(42, scrum_back_row_phase)              \
  BUILT(43, scrum_release_phase)               \
  BUILT(44, ruck_forming_phase)                \
  BUILT(45, ruck_contest_phase)                \
  BUILT(46, maul_forming_phase)                \
  BUILT(47, maul_contest_phase)                \
  BUILT(48, contest_exit_phase)                \
  BUILT(49, try_phase)                         \
  BUILT(50, conversion_setup_phase)            \
  BUILT(51, conversion_kick_phase)             \
  BUILT(52, conversion_result_phase)           \
  BUILT(53, conversion_good_phase)             \
  BUILT(54, conversion_missed_phase)           \
  BUILT(55, drop_goal_phase)                   \
  BUILT(56, drop_goal_missed_phase)            \
  BUILT(57, drop_out_setup_phase)            \
  BUILT(58, drop_out_kick_phase)             \
  BUILT(59, drop_out_flight_phase)           \
  BUILT(60, drop_out_receipt_phase)          \
  BUILT(61, drop_out_option_phase)           \
  BUILT(62, match_start_phase)                 \
  BUILT(63, half_time_phase)                   \
  BUILT(64, half_time_idle_phase)              \
  BUILT(65, full_time_idle_phase)              \
  BUILT(66, score_replay_phase)

// Only UNBUILT entries become objects here. A BUILT one is defined beside its own class, and a
// second definition would clash with it at link time.
#define TRYZONE_DEFINE_UNBUILT(number, object) UNBUILT_PHASE object(number);
#define TRYZONE_SKIP(number, object)
// With every entry listed as BUILT this expands to nothing. An entry changed to UNBUILT gets its
// object from this line, and phase_table.h does not declare it for other files.
TRYZONE_PHASES(TRYZONE_DEFINE_UNBUILT, TRYZONE_SKIP)

namespace {

#define TRYZONE_POINTER(number, object) &object,
// The number in an entry is ignored here; its position decides the slot. Entry 20 must therefore
// stand twentieth, or phase_by_id(20) returns another phase. An entry too many fails to compile,
// while one too few leaves a null pointer at the end.
MATCH_PHASE* const phases[PHASE_COUNT] = {TRYZONE_PHASES(TRYZONE_POINTER, TRYZONE_POINTER)};

// Turns the object's identifier into text, so renaming a phase object also changes what
// phase_name() returns.
#define TRYZONE_NAME(number, object) #object,
const char* const names[PHASE_COUNT] = {TRYZONE_PHASES(TRYZONE_NAME, TRYZONE_NAME)};

void stop_on_unbuilt_phase(const MATCH_PHASE& phase) {
  char text[128];
  // snprintf cuts a long name to fit the buffer and still ends the text with a zero.
  std::snprintf(text, sizeof text, "Match phase %d %s is not built", static_cast<int>(phase.id), phase.name());
  fatal_error_text(text, 0, 0, __FILE__, __LINE__);
}

// Starts with the default, so the pointer can be called before anything is installed.
UNBUILT_PHASE_HANDLER unbuilt_handler = stop_on_unbuilt_phase;

}  // namespace

// If an installed handler returns, the match stays in this phase: its updates are empty and its
// next() returns itself.
void UNBUILT_PHASE::enter() { unbuilt_handler(*this); }

void install_unbuilt_phase_handler(UNBUILT_PHASE_HANDLER handler) {
  // Null brings back the default instead of being stored, which keeps the call in enter() free of
  // a null check.
  unbuilt_handler = handler != nullptr ? handler : stop_on_unbuilt_phase;
}

MATCH_PHASE* phase_by_id(int32_t id) {
  // Id 0, which phase_id_of() gives for no phase, comes back as null, and so does 67; id 66 reads
  // the last slot, 65.
  if (id < 1 || id > PHASE_COUNT) return nullptr;
  return phases[id - 1];
}

const char* phase_name(int32_t id) {
  // Returns readable text instead of null, so the result can go straight into a message. Id 20
  // reads names[19], "penalty_award_phase".
  if (id < 1 || id > PHASE_COUNT) return "unknown_phase";
  return names[id - 1];
}
