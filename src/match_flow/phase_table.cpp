/*
 * Turns a phase id into its phase object or its name, both taken from one list that is expanded
 * twice. The two arrays therefore run in the same order, and a lookup is a range check and one
 * index. Only the phases' addresses and identifiers are used, so a lookup reads nothing from a
 * phase itself. The id written in a row takes no part: the row's place in the list decides which
 * id finds it.
 */
#include "match_flow/phase_table.h"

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

// Every phase by id, each defined with its own class.
#define TRYZONE_PHASES(PHASE)                 \
  PHASE(1, kick_off_setup_phase)             \
  PHASE(2, kick_off_kick_phase)              \
  PHASE(3, kick_off_flight_phase)            \
  PHASE(4, kick_off_receipt_phase)           \
  PHASE(5, kick_off_option_phase)            \
  PHASE(6, restart_setup_phase)              \
  PHASE(7, restart_kick_phase)               \
  PHASE(8, restart_flight_phase)             \
  PHASE(9, restart_receipt_phase)            \
  PHASE(10, restart_option_phase)            \
  PHASE(11, open_play_phase)                   \
  PHASE(12, free_kick_award_phase)             \
  PHASE(13, free_kick_option_phase)            \
  PHASE(14, free_kick_tap_setup_phase)         \
  PHASE(15, free_kick_tap_phase)               \
  PHASE(16, free_kick_touch_setup_phase)       \
  PHASE(17, free_kick_touch_kick_phase)        \
  PHASE(18, free_kick_touch_flight_phase)      \
  PHASE(19, free_kick_touch_result_phase)      \
  PHASE(20, penalty_award_phase)               \
  PHASE(21, penalty_option_phase)              \
  PHASE(22, penalty_tap_setup_phase)           \
  PHASE(23, penalty_tap_phase)                 \
  PHASE(24, penalty_touch_setup_phase)         \
  PHASE(25, penalty_touch_kick_phase)          \
  PHASE(26, penalty_touch_flight_phase)        \
  PHASE(27, penalty_touch_result_phase)        \
  PHASE(28, goal_kick_setup_phase)             \
  PHASE(29, goal_kick_phase)                   \
  PHASE(30, goal_kick_result_phase)            \
  PHASE(31, penalty_goal_phase)                \
  PHASE(32, penalty_goal_missed_phase)         \
  PHASE(33, lineout_setup_phase)               \
  PHASE(34, lineout_throw_phase)               \
  PHASE(35, lineout_contest_phase)             \
  PHASE(36, lineout_end_phase)                 \
  PHASE(37, scrum_setup_phase)                 \
  PHASE(38, scrum_bind_phase)                  \
  PHASE(39, scrum_engage_phase)                \
  PHASE(40, scrum_feed_phase)                  \
  PHASE(41, scrum_hook_phase)                  \
  PHASE(42, scrum_back_row_phase)              \
  PHASE(43, scrum_release_phase)               \
  PHASE(44, ruck_forming_phase)                \
  PHASE(45, ruck_contest_phase)                \
  PHASE(46, maul_forming_phase)                \
  PHASE(47, maul_contest_phase)                \
  PHASE(48, contest_exit_phase)                \
  PHASE(49, try_phase)                         \
  PHASE(50, conversion_setup_phase)            \
  PHASE(51, conversion_kick_phase)             \
  PHASE(52, conversion_result_phase)           \
  PHASE(53, conversion_good_phase)             \
  PHASE(54, conversion_missed_phase)           \
  PHASE(55, drop_goal_phase)                   \
  PHASE(56, drop_goal_missed_phase)            \
  PHASE(57, drop_out_setup_phase)            \
  PHASE(58, drop_out_kick_phase)             \
  PHASE(59, drop_out_flight_phase)           \
  PHASE(60, drop_out_receipt_phase)          \
  PHASE(61, drop_out_option_phase)           \
  PHASE(62, match_start_phase)                 \
  PHASE(63, half_time_phase)                   \
  PHASE(64, half_time_idle_phase)              \
  PHASE(65, full_time_idle_phase)              \
  PHASE(66, score_replay_phase)

namespace {

// The number is dropped, so the rows must stay in id order without gaps. Swapping rows 46 and 47
// would still compile and make id 46 return the maul contest.
#define TRYZONE_POINTER(number, object) &object,
// The conversion to the base pointer needs each phase's full class, hence the includes above. A
// row too many fails to compile, but a missing one does not: the ids after it shift by one and the
// last entry is null.
MATCH_PHASE* const phases[PHASE_COUNT] = {TRYZONE_PHASES(TRYZONE_POINTER)};

// The identifier itself becomes the text, so renaming a phase object also changes what phase_name
// returns for it.
#define TRYZONE_NAME(number, object) #object,
const char* const names[PHASE_COUNT] = {TRYZONE_PHASES(TRYZONE_NAME)};

}  // namespace

// Id 0, which phase_id_of gives for no phase, comes back as null, so the two functions agree on
// "none". Callers must expect null for ids out of range.
MATCH_PHASE* phase_by_id(int32_t id) {
  if (id < 1 || id > PHASE_COUNT) return nullptr;
  // Ids start at 1 and the array at 0: id 46 reads entry 45, maul_forming_phase, and id 66 the
  // last, entry 65.
  return phases[id - 1];
}

// Ids out of range get a text instead of null, so the result can be printed unchecked. The strings
// are literals that last for the whole run and are not to be freed.
const char* phase_name(int32_t id) {
  if (id < 1 || id > PHASE_COUNT) return "unknown_phase";
  return names[id - 1];
}
