/*
 * Times a match phase and decides when it may hand over. One deadline field serves both the match
 * clock and the stopped-time clock, so each check must be paired with the setter of the same
 * clock. may_end picks the clock itself, by whether the match clock is running.
 */
#include "match_flow/match_phase.h"

#include "match_flow/controls_seam.h"
#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_model/team.h"

void MATCH_PHASE::set_deadline(float seconds) { deadline = match.get_match_time() + seconds; }

bool MATCH_PHASE::is_past_deadline() const { return match.get_match_time() > deadline; }

void MATCH_PHASE::set_stopped_deadline(float seconds) { deadline = match.get_stopped_time() + seconds; }

bool MATCH_PHASE::is_past_stopped_deadline() const { return match.get_stopped_time() > deadline; }

namespace {

constexpr uint32_t MOTION_ARRIVED = 1u << 9;
// Buttons beyond the four low ones skip a wait.
constexpr uint32_t SKIP_BUTTONS = 0xff00u;

bool all_arrived(const TEAM& team) {
  for (const PLAYER& player : team.players) {
    if ((player.motion_flags & MOTION_ARRIVED) == 0) return false;
  }
  return true;
}

// A controller's slot is its input device; its controller_device word is only the indicator shown
// for it, and asking that for buttons would never see one.
bool any_button_or_settled(const TEAM& team, bool settled) {
  for (int32_t k = 0; k < team.get_controller_count(); ++k) {
    int32_t device = CONTROLLER_SLOTS;
    PLAYER* player = nullptr;
    team.get_controller_slot(k, device, player);
    bool pressed = device >= 0 && device < CONTROLLER_SLOTS &&
                   (controls_seam().buttons_pressed(device) & SKIP_BUTTONS) != 0;
    // Settled counts here only for a team with a controller; may_end tests it again for teams
    // without one.
    if (pressed || settled) return true;
  }
  return false;
}

}  // namespace

bool MATCH_PHASE::may_end(int32_t team_index, bool all_at_rest) const {
  const TEAM& team = team_at(team_index);
  const TEAM& other = team_at(team_index == 0 ? 1 : 0);
  bool settled = false;
  if (all_at_rest) settled = all_arrived(team) && all_arrived(other);
  if (any_button_or_settled(team, settled)) return true;
  if (any_button_or_settled(other, settled)) return true;
  if (match.is_clock_running() && match.get_match_time() > deadline) return true;
  if (settled) return true;
  if (match.is_clock_running()) return false;
  // With the clock stopped, a controller on the team passed in rules out the timeout, so only a
  // button or settling ends the wait. The other team's controllers do not matter here, so the
  // order of the teams does.
  if (team.controller_count != 0) return false;
  return match.get_stopped_time() > deadline;
}

const char* MATCH_PHASE::name() const { return phase_name(id); }
