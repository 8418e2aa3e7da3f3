/*
 * Chooses a play for a lineout or scrum, runs it and learns from the result. A team with
 * controllers chooses through a timed menu, repeating the call each tick until it returns true;
 * otherwise past averages, fixed rules and random draws decide. apply_play sets the formation and
 * marks the play running, update waits for its trigger and then feeds each role's steps to its
 * player as actions, and finish_play can score the ball's gain into the history behind those
 * averages. Menu state and run speeds are shared by both teams, and init must have run first.
 */
#include "match_model/set_play_control.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "match_model/actions_seam.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/game_input.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/settings_seam.h"
#include "match_model/team.h"

namespace {

// Shared by both teams' controls: one menu serves a set piece, whoever has controllers.
uint8_t menu_open = 0;
// Starts at 1 because no selection is in progress; while it is 0, update and finish_play leave a
// play marked as running.
uint8_t selection_over = 1;
float menu_timer = 0.0f;
// By team index. A side without controllers is marked as having chosen when the menu opens.
uint8_t has_chosen[2] = {};
float run_speeds[GAIT_ROW_COUNT] = {};

constexpr int32_t BEST_START = -127;
// A best average this far over the one before it is trusted; a closer race is drawn at random.
constexpr int32_t CLEAR_MARGIN = 15;
constexpr int32_t DEFAULT_OWN_PLAY = 4;
constexpr int32_t DEFAULT_AGAINST_PLAY = 8;
constexpr int32_t LINEOUT_AGAINST_THROW_PLAY = 11;
constexpr int32_t SCRUM_NEAR_OWN_LINE_PLAY = 9;
// Offered to a defending scrum only near touch.
constexpr int32_t SCRUM_TOUCH_ONLY_PLAY = 10;
// A defending scrum within 8 m of its own try line, and more than 8 m in from touch.
constexpr float NEAR_OWN_LINE_X = 42.0f;
constexpr float IN_FROM_TOUCH_Z = 26.5f;
constexpr int32_t PHASE_OPEN_PLAY_ID = 11;
constexpr int32_t PHASE_TRY_ID = 49;
constexpr int32_t PHASE_DROP_GOAL_ID = 55;
constexpr int32_t TRY_BONUS = 30;
constexpr int32_t DROP_GOAL_BONUS = 20;
constexpr int32_t NEAREST_BONUS = 5;
constexpr int32_t NOT_NEAREST_PENALTY = -15;
constexpr int32_t OUTCOME_LIMIT = 127;

// The menu's buttons in the order they are tested: the screen-frame directions up, right, down
// and left, newly pressed, choose entries 0 to 3.
constexpr uint16_t MENU_BUTTONS[SET_PLAY_MENU_ENTRIES] = {0x10, 0x80, 0x20, 0x40};

bool valid_play(int32_t play_value) { return play_value >= 0 && play_value < SET_PLAYS_PER_KIND; }

bool is_lineout_kind(int32_t kind) { return kind == MENU_LINEOUT_OWN || kind == MENU_LINEOUT_AGAINST; }

VECTOR_3D decision_mark() {
  PENDING_DECISION d;
  match_seam().pending_decision(d);
  return d.mark;
}

// A random one of the count candidates; none to draw from gives the default play.
int32_t draw_among(const int32_t* candidates, int32_t count) {
  if (count <= 0) return DEFAULT_OWN_PLAY;
  return candidates[random_int() % count];
}

// The best average among the candidates, ties drawn at random.
int32_t best_of(const int8_t* averages, const int32_t* candidates, int32_t count) {
  // One below the lowest possible average, -127, so that the first candidate always replaces it
  // and the tied list is empty only when there are no candidates.
  int32_t best = BEST_START - 1;
  int32_t tied[SET_PLAYS_PER_KIND];
  int32_t tied_count = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t value = averages[candidates[i]];
    if (value > best) {
      best = value;
      tied_count = 0;
    }
    if (value == best) tied[tied_count++] = candidates[i];
  }
  return draw_among(tied, tied_count);
}

int8_t clamp_outcome(int32_t gain) { return static_cast<int8_t>(std::clamp(gain, -OUTCOME_LIMIT, OUTCOME_LIMIT)); }

// Newest outcome first, the oldest dropped. Unused entries count as 0, so a first outcome of 30
// averages 10; adding 20 to 10, 4, -3 leaves 20, 10, 4 and an average of 11.
void record_in(int8_t (&history)[SET_PLAY_HISTORY], int8_t& average, int8_t outcome) {
  history[2] = history[1];
  history[1] = history[0];
  history[0] = outcome;
  // Integer division truncates toward zero, as the averages do.
  average = static_cast<int8_t>((history[0] + history[1] + history[2]) / 3);
}

}  // namespace

float set_play_run_speed(int32_t index) {
  if (index < 0 || index >= GAIT_ROW_COUNT) return 0.0f;
  return run_speeds[index];
}

bool set_play_menu_open() { return menu_open != 0; }
bool set_play_selection_over() { return selection_over != 0; }
float set_play_menu_time_left() { return menu_timer; }

void reset_set_play_menu() {
  menu_open = 0;
  selection_over = 1;
  menu_timer = 0.0f;
  has_chosen[0] = has_chosen[1] = 0;
}

// Entries follow the order of MENU_BUTTONS, so up calls play 0 in both menus and left calls
// lineout play 6 or scrum play 3.
void SET_PLAY_CONTROL::set_default_menus() {
  const int32_t lineout[SET_PLAY_MENU_ENTRIES] = {0, 1, 2, 6};
  const int32_t scrum[SET_PLAY_MENU_ENTRIES] = {0, 4, 1, 3};
  std::copy(lineout, lineout + SET_PLAY_MENU_ENTRIES, lineout_menu);
  std::copy(scrum, scrum + SET_PLAY_MENU_ENTRIES, scrum_menu);
}

bool SET_PLAY_CONTROL::set_lineout_menu_entry(int32_t entry, int32_t play_value) {
  if (entry < 0 || entry >= SET_PLAY_MENU_ENTRIES || !valid_play(play_value)) return false;
  lineout_menu[entry] = play_value;
  return true;
}

bool SET_PLAY_CONTROL::set_scrum_menu_entry(int32_t entry, int32_t play_value) {
  if (entry < 0 || entry >= SET_PLAY_MENU_ENTRIES || !valid_play(play_value)) return false;
  scrum_menu[entry] = play_value;
  return true;
}

void SET_PLAY_CONTROL::init(TEAM* owner) {
  team = owner;
  play = nullptr;
  play_index = 0;
  menu_open = 0;
  selection_over = 1;
  // Marked as already recorded, so finish_play has nothing to score until apply_play clears the
  // flag.
  flags = SET_PLAY_RECORDED;
  for (auto& h : lineout_history) std::fill(h, h + SET_PLAY_HISTORY, int8_t{0});
  for (auto& h : scrum_history) std::fill(h, h + SET_PLAY_HISTORY, int8_t{0});
  std::fill(lineout_average, lineout_average + SET_PLAYS_PER_KIND, int8_t{0});
  std::fill(scrum_average, scrum_average + SET_PLAYS_PER_KIND, int8_t{0});
  std::fill(run_indices, run_indices + SET_PLAY_ROLES, SET_PLAY_NO_RUN);
  std::fill(role_players, role_players + SET_PLAY_ROLES, nullptr);
  for (int32_t row = 0; row < GAIT_ROW_COUNT; ++row) {
    const GAIT_ROW gait = animation_seam().gait_row(0, row);
    run_speeds[row] = (gait.base_speed + gait.upper_speed) * 0.5f;
  }
}

// Keeps the address of the chosen play, which must therefore outlive its use. Clearing the
// triggered and recorded flags makes update wait for the trigger again and lets finish_play score
// this run once.
void SET_PLAY_CONTROL::apply_play(const SET_PLAY& chosen, int32_t index) {
  play = &chosen;
  play_index = index;
  const VECTOR_3D mark = decision_mark();
  team->set_formation(chosen.get_formation(mark.z), mark, mark.z <= 0.0f ? 1 : 0);
  flags = (flags & ~(SET_PLAY_TRIGGERED | SET_PLAY_RECORDED)) | SET_PLAY_RUNNING;
}

// False means the menu is still counting down and the call must be repeated. On success the play
// is applied here even if the menu had already applied a default, because a button press sets play
// and play_index but not the formation.
bool SET_PLAY_CONTROL::choose_lineout_play(bool own_throw, int32_t device) {
  if (team->get_controller_count() > 0) {
    if (!choose_by_menu(own_throw ? MENU_LINEOUT_OWN : MENU_LINEOUT_AGAINST, device)) return false;
  } else {
    pick_lineout_play(own_throw);
  }
  apply_play(lineout_plays[play_index], play_index);
  team->disable_formation_squeeze();
  return true;
}

bool SET_PLAY_CONTROL::choose_scrum_play(bool own_feed, int32_t device) {
  if (team->get_controller_count() > 0) {
    if (!choose_by_menu(own_feed ? MENU_SCRUM_OWN : MENU_SCRUM_AGAINST, device)) return false;
  } else {
    pick_scrum_play(own_feed);
  }
  apply_play(scrum_plays[play_index], play_index);
  team->defer_squeeze_to_backs();
  return true;
}

void SET_PLAY_CONTROL::pick_lineout_play(bool own_throw) {
  if (!own_throw) {
    play_index = LINEOUT_AGAINST_THROW_PLAY;
    play = &lineout_plays[play_index];
    return;
  }
  const int32_t team_id = team->get_team_id();
  int32_t candidates[SET_PLAY_OWN_CANDIDATES];
  int32_t count = 0;
  int32_t best = BEST_START;
  int32_t previous_best = BEST_START;
  int32_t tied[SET_PLAY_OWN_CANDIDATES];
  int32_t tied_count = 0;
  for (int32_t i = 0; i < SET_PLAY_OWN_CANDIDATES; ++i) {
    if (!lineout_plays[i].admits_team(team_id)) continue;
    candidates[count++] = i;
    const int32_t value = lineout_average[i];
    if (value > best) {
      // This keeps the value that best had before it was last raised, which need not be the
      // runner-up. Averages 0, 10, 20 in that order leave 10, a margin of 10, and the draw is
      // among all candidates; 20, 10, 0 leave -127 and play 0 is taken. With no admitted play both
      // stay at -127 and draw_among returns its default.
      previous_best = best;
      best = value;
      tied_count = 0;
      tied[tied_count++] = i;
    } else if (value == best) {
      tied[tied_count++] = i;
    }
  }
  play_index = best - previous_best > CLEAR_MARGIN ? draw_among(tied, tied_count) : draw_among(candidates, count);
  play = &lineout_plays[play_index];
}

// Unlike the lineout, the best average wins here without any margin, ties drawn at random. A
// defending team first checks the mark: side 0 has its own line at negative x, so a mark at x =
// -45 gives it play 9 directly.
void SET_PLAY_CONTROL::pick_scrum_play(bool own_feed) {
  int32_t candidates[SET_PLAYS_PER_KIND];
  int32_t count = 0;
  if (own_feed) {
    const int32_t team_id = team->get_team_id();
    for (int32_t i = 0; i < SET_PLAY_OWN_CANDIDATES; ++i) {
      if (scrum_plays[i].admits_team(team_id)) candidates[count++] = i;
    }
  } else {
    const VECTOR_3D mark = decision_mark();
    const bool near_own_line = team->side == 0 ? mark.x < -NEAR_OWN_LINE_X : mark.x > NEAR_OWN_LINE_X;
    if (near_own_line) {
      play_index = SCRUM_NEAR_OWN_LINE_PLAY;
      play = &scrum_plays[play_index];
      return;
    }
    const bool in_from_touch = std::fabs(mark.z) < IN_FROM_TOUCH_Z;
    for (int32_t i = SET_PLAY_DEFENCE_BASE; i < SET_PLAYS_PER_KIND; ++i) {
      if (in_from_touch && i == SCRUM_TOUCH_ONLY_PLAY) continue;
      candidates[count++] = i;
    }
  }
  play_index = best_of(scrum_average, candidates, count);
  play = &scrum_plays[play_index];
}

bool SET_PLAY_CONTROL::choose_by_menu(int32_t kind, int32_t device) {
  const SETTINGS_SEAM& settings = settings_seam();
  const bool home_human = teams[0].get_controller_count() > 0;
  const bool away_human = teams[1].get_controller_count() > 0;
  // The first call of either team opens the menu for both. menu_open stays 1 after the countdown,
  // so the other team's later call does not start a new one.
  if (menu_open == 0) {
    has_chosen[0] = home_human ? 0 : 1;
    has_chosen[1] = away_human ? 0 : 1;
    menu_open = 1;
    menu_timer = SET_PLAY_MENU_SECONDS;
    selection_over = 0;
    if (home_human && away_human) {
      settings.show_play_selection(1, 1, 1, 1);
    } else if (team->side == 0) {
      settings.show_play_selection(1, 0, 1, 0);
    } else {
      settings.show_play_selection(0, 1, 0, 1);
    }
  }
  // The one countdown of the tick: team 0's call, or team 1's when team 0 has nobody choosing.
  if (team->team_index == 0 || !home_human) {
    menu_timer -= match_seam().frame_time();
    // Testing selection_over as well closes the display once, although the timer stays below zero
    // on later calls.
    if (menu_timer < 0.0f && selection_over == 0) {
      selection_over = 1;
      settings.close_play_selection();
    }
  }
  const int32_t own = team->team_index == 1 ? 1 : 0;
  // Until this team presses a button the default play is reapplied on each call, so its formation
  // stands during the countdown and play_index already holds the default if time runs out.
  if (has_chosen[own] == 0) {
    const bool lineout = is_lineout_kind(kind);
    const int32_t fallback = kind == MENU_LINEOUT_OWN || kind == MENU_SCRUM_OWN ? DEFAULT_OWN_PLAY : DEFAULT_AGAINST_PLAY;
    apply_play(lineout ? lineout_plays[fallback] : scrum_plays[fallback], fallback);
    team->disable_formation_squeeze();
  }
  const uint16_t pressed = get_buttons_pressed(device);
  // The first pressed button in table order wins, so up and right together choose entry 0. The
  // loop also runs after a choice, so a later press replaces it until the selection ends.
  for (int32_t c = 0; c < SET_PLAY_MENU_ENTRIES; ++c) {
    if ((pressed & MENU_BUTTONS[c]) == 0) continue;
    int32_t chosen = 0;
    switch (kind) {
      case MENU_LINEOUT_OWN: chosen = lineout_menu[c]; break;
      case MENU_SCRUM_OWN: chosen = scrum_menu[c]; break;
      // The defending kinds have no configurable menu; the buttons map straight to the plays from
      // SET_PLAY_DEFENCE_BASE on.
      default: chosen = SET_PLAY_DEFENCE_BASE + c; break;
    }
    // A menu entry that names no play (the setter refuses one) keeps the default play.
    if (!valid_play(chosen)) chosen = DEFAULT_OWN_PLAY;
    play_index = chosen;
    play = is_lineout_kind(kind) ? &lineout_plays[chosen] : &scrum_plays[chosen];
    settings.show_play_descriptions(team->team_index == 0 ? 1 : 0, kind, c);
    has_chosen[own] = 1;
    break;
  }
  return selection_over != 0;
}

// The triggered flag stays set once the condition has held, even if it lapses later. An unknown
// trigger never fires.
bool SET_PLAY_CONTROL::check_trigger() {
  int32_t parameter = 0;
  const int32_t trigger = play->get_start_trigger(parameter);
  bool fires = false;
  switch (trigger) {
    case TRIGGER_AT_ONCE: fires = true; break;
    case TRIGGER_OPEN_PLAY: fires = match_seam().phase_id() == PHASE_OPEN_PLAY_ID; break;
    case TRIGGER_BALL_NOT_CARRIED: fires = !ball.has_carrier(); break;
    case TRIGGER_CATCHER_IS_SLOT: fires = team->catcher != nullptr && team->catcher->slot == parameter; break;
    default: break;
  }
  if (fires) flags |= SET_PLAY_TRIGGERED;
  return (flags & SET_PLAY_TRIGGERED) != 0;
}

void SET_PLAY_CONTROL::update() {
  if ((flags & SET_PLAY_RUNNING) == 0 || play == nullptr) return;
  if ((flags & SET_PLAY_TRIGGERED) == 0) {
    if (!check_trigger()) return;
    // Each index is one role, and its step kind is the formation slot whose player takes it. The
    // first steps are loaded now and run from the next update.
    for (int32_t i = 0; i < play->get_step_count(); ++i) {
      role_players[i] = team->find_player_by_formation_slot(play->get_step_kind(i));
      run_indices[i] = 0;
      load_role_step(i);
    }
    start_x = ball.body.position.x;
    return;
  }
  bool all_finished = true;
  for (int32_t i = 0; i < play->get_step_count(); ++i) {
    if (run_indices[i] == SET_PLAY_NO_RUN) continue;
    run_role_step(i);
    if (run_indices[i] != SET_PLAY_NO_RUN) all_finished = false;
  }
  // A play can run out while the selection is still counting down. Clearing menu_open then would
  // make the next choose_by_menu call reopen the menu with a full timer.
  if (all_finished && selection_over != 0) {
    menu_open = 0;
    flags &= ~SET_PLAY_RUNNING;
  }
}

void SET_PLAY_CONTROL::advance_role(int32_t role) {
  ++run_indices[role];
  load_role_step(role);
}

// Runs one step of one role per update, so a step loaded by advance_role starts on the next one.
// The player is not null here, because load_role_step ends a role that has none.
void SET_PLAY_CONTROL::run_role_step(int32_t role) {
  PLAYER* p = role_players[role];
  SET_PLAY_RUN& run = current_runs[role];
  const ACTIONS_SEAM& actions = actions_seam();
  ACTION_STORAGE storage;
  switch (run.kind) {
    case RUN_WAIT: {
      // Counts down in the role's own copy of the step, leaving the play's data unchanged for its
      // next use.
      run.float_parameter -= match_seam().frame_time();
      if (const PLAYER_ACTION* stand = actions.build_stand(storage.bytes, p, SET_PLAY_ROLE_PRIORITY)) {
        p->push_action(*stand);
      }
      if (run.float_parameter < 0.0f) advance_role(role);
      break;
    }
    case RUN_TO_RELATIVE_POINT:
    case RUN_TO_STORED_POINT: {
      const VECTOR_3D facing = ball.body.position;
      const PLAYER_ACTION* order = actions.build_run_to(storage.bytes, p, SET_PLAY_ROLE_PRIORITY, run.point,
                                                        set_play_run_speed(run.int_parameter), facing);
      if (order != nullptr) p->push_action(*order);
      const float dx = run.point.x - p->kinematics.position.x;
      const float dz = run.point.z - p->kinematics.position.z;
      // Compared as a squared distance: load_role_step has squared the radius of a relative run,
      // so 2 arrives here as 4. Resting also counts as arrival, and a stored-point run ends early
      // once the player has the ball.
      const bool arrived = (p->motion_flags & MOTION_REST_A) != 0 || dx * dx + dz * dz < run.float_parameter;
      const bool carries = run.kind == RUN_TO_STORED_POINT && (p->flags & PERSON_CARRIES_BALL) != 0;
      if (arrived || carries) advance_role(role);
      break;
    }
    case RUN_KICK_28:
    case RUN_KICK_30: {
      // Doubles as the end of the step: the kick is ordered again on each update until the ball
      // has left the player, and is skipped if he never had it.
      if ((p->flags & PERSON_CARRIES_BALL) == 0) {
        advance_role(role);
        break;
      }
      const int32_t kind = run.kind == RUN_KICK_28 ? PUNT_ACTION_KIND : UP_AND_UNDER_ACTION_KIND;
      if (const PLAYER_ACTION* kick = actions.build_kick(storage.bytes, p, SET_PLAY_ROLE_PRIORITY, kind, run.point)) {
        p->push_action(*kick);
      }
      break;
    }
    default: break;
  }
}

void SET_PLAY_CONTROL::load_role_step(int32_t role) {
  SET_PLAY_RUN run;
  PLAYER* p = role_players[role];
  // A role whose formation slot no player holds has nobody to run: it is over.
  if (p == nullptr || !play->get_run(role, run_indices[role], run)) {
    run_indices[role] = SET_PLAY_NO_RUN;
    return;
  }
  // Points are written for side 0 and an unmirrored formation, so x flips for side 1 and z for a
  // mirrored one. A relative point is then fixed from where the player stands now: (5, 3) with
  // both flips and a player at (10, -4) gives (5, -7). Kick points are flipped but not offset, and
  // stored points stay as they are.
  if (run.kind == RUN_TO_RELATIVE_POINT || run.kind == RUN_KICK_28 || run.kind == RUN_KICK_30) {
    if (p->side == 1) run.point.x = -run.point.x;
    if (team->get_formation_mirror() != 0) run.point.z = -run.point.z;
    if (run.kind == RUN_TO_RELATIVE_POINT) {
      run.point = run.point + p->kinematics.position;
      run.float_parameter *= run.float_parameter;
    }
  }
  current_runs[role] = run;
}

// Scoring comes before the running flag is cleared and needs a triggered, unrecorded play;
// score_play sets the recorded flag, so a second call adds nothing.
void SET_PLAY_CONTROL::finish_play(bool record_outcome) {
  if (record_outcome && (flags & SET_PLAY_RECORDED) == 0 && (flags & SET_PLAY_TRIGGERED) != 0) score_play();
  if ((flags & SET_PLAY_RUNNING) != 0 && selection_over != 0) {
    menu_open = 0;
    flags &= ~SET_PLAY_RUNNING;
  }
}

// The gain is the ball's whole metres along x since the trigger, negated for side 1: from 10 to
// -4.6 is -14, so 14 for that side. A try or drop goal awaiting decision for this team adds its
// bonus.
void SET_PLAY_CONTROL::score_play() {
  int32_t gain = static_cast<int32_t>(std::trunc(ball.body.position.x - start_x));
  if (team->side == 1) gain = -gain;
  PENDING_DECISION decision;
  match_seam().pending_decision(decision);
  if (decision.pending != 0 && decision.team == team->team_index) {
    if (decision.next_phase == PHASE_TRY_ID) gain += TRY_BONUS;
    if (decision.next_phase == PHASE_DROP_GOAL_ID) gain += DROP_GOAL_BONUS;
  } else {
    const PLAYER* ours = team->by_ball_distance[0];
    const PLAYER* theirs = team->opponents != nullptr ? team->opponents->by_ball_distance[0] : nullptr;
    // Equal distances count as not nearer, and without an opposing player ours is nearer. A gain
    // of 14 thus ends as 19 or -1.
    const bool nearer = ours != nullptr && (theirs == nullptr || ours->ball_distance_sq < theirs->ball_distance_sq);
    gain += nearer ? NEAREST_BONUS : NOT_NEAREST_PENALTY;
  }
  const int8_t outcome = clamp_outcome(gain);
  if (play != nullptr && valid_play(play_index)) {
    if (play->type == SET_PLAY_LINEOUT_OWN_THROW || play->type == SET_PLAY_LINEOUT_AGAINST_THROW) {
      record_in(lineout_history[play_index], lineout_average[play_index], outcome);
    } else if (play->type == SET_PLAY_SCRUM_OWN_FEED || play->type == SET_PLAY_SCRUM_AGAINST_FEED) {
      record_in(scrum_history[play_index], scrum_average[play_index], outcome);
    }
  }
  flags |= SET_PLAY_RECORDED;
}

namespace {

// Writes matching play numbers in ascending order; out needs room for SET_PLAYS_PER_KIND entries,
// since all may match.
int32_t list_plays(const SET_PLAY* plays, int32_t type, int32_t team_id, int32_t* out) {
  int32_t count = 0;
  for (int32_t i = 0; i < SET_PLAYS_PER_KIND; ++i) {
    if (plays[i].type == type && plays[i].admits_team(team_id)) out[count++] = i;
  }
  return count;
}

}  // namespace

int32_t list_lineout_plays(int32_t team_id, int32_t* out) {
  return list_plays(lineout_plays, SET_PLAY_LINEOUT_OWN_THROW, team_id, out);
}

int32_t list_scrum_plays(int32_t team_id, int32_t* out) {
  return list_plays(scrum_plays, SET_PLAY_SCRUM_OWN_FEED, team_id, out);
}

SET_PLAY_CONTROL& team_set_play_control(int team_index) { return team_at(team_index).set_play_control; }
