/*
 * Holds the match after a score or a missed kick at goal, then moves it on. The scorer and his
 * team are taken from the live decision into two shared variables, which the reactions, the camera
 * and the next decision read. Most endings post a decision that names the phase to follow while
 * next() still returns the same phase; only the action replay and the return to open play are
 * returned directly. The replay phase sits between a try or drop goal and its follow-up decision,
 * and posts that decision itself.
 */
#include "match_flow/scoring_phases.h"

#include <initializer_list>

#include "actions/idle_fidget_action.h"
#include "actions/official_signal_actions.h"
#include "actions/run_to_action.h"
#include "engine/screen_transitions.h"
#include "match_flow/audio_seam.h"
#include "match_flow/front_end_seam.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/phase_table.h"
#include "match_flow/post_score_reactions.h"
#include "match_flow/restart_phases.h"
#include "match_flow/scene_seam.h"
#include "match_model/ball.h"
#include "match_model/commentary_seam.h"
#include "match_model/kick_module.h"
#include "match_model/settings_seam.h"
#include "match_model/team.h"
#include "presentation/info_text.h"

// The close reaction is also the wide-margin one here, so the margin of 4 makes no difference for
// a try.
SCORED_PHASE try_phase(PHASE_TRY, 5, STAT_TRIES, 0, 10.0f, 21, SCORE_REACTION_CLOSE, 4);
// With a margin of 1, the conversion reaction shows when the scoring side trails or leads by 2 or
// more, and the close one when it is level or 1 ahead.
SCORED_PHASE conversion_good_phase(PHASE_CONVERSION_GOOD, 2, STAT_CONVERSIONS, 1, 5.0f, 24, SCORE_REACTION_CONVERSION,
                                   1);
SCORED_PHASE penalty_goal_phase(PHASE_PENALTY_GOAL, 3, STAT_PENALTY_GOALS, 3, 10.0f, 23, SCORE_REACTION_PENALTY_GOAL,
                                2);
SCORED_PHASE drop_goal_phase(PHASE_DROP_GOAL, 3, STAT_DROP_GOALS, 5, 10.0f, 22, SCORE_REACTION_CLOSE, 2);
MISSED_PHASE conversion_missed_phase(PHASE_CONVERSION_MISSED);
MISSED_PHASE penalty_goal_missed_phase(PHASE_PENALTY_GOAL_MISSED);
MISSED_PHASE drop_goal_missed_phase(PHASE_DROP_GOAL_MISSED);
SCORE_REPLAY_PHASE score_replay_phase(PHASE_SCORE_REPLAY);

PLAYER* scorer = nullptr;
int32_t scoring_team = 0;

namespace {

constexpr int32_t SCORING_CAMERA = 16;
constexpr int32_t GOOD_KICK_SIGNAL_PRIORITY = 666;
constexpr float MISSED_KICK_HOLD = 2.0f;
constexpr uint32_t TRANSITION_MS = 500;
constexpr float JUDGE_RETURN_Z = 36.5f;
constexpr float REFEREE_FIDGET_INTERVAL = 6.5f;

// Decision texts naming the team that restarts.
constexpr int32_t TEXT_POINTS = 9;
constexpr int32_t TEXT_RESTART_AFTER_DROP_GOAL = 11;
constexpr int32_t TEXT_RESTART_AFTER_PENALTY_GOAL = 12;
constexpr int32_t TEXT_RESTART_AFTER_TRY = 13;

// The scorer is the decision's other player, or its offender when it names none.
void take_scorer_from_decision() {
  const DECISION_RECORD& live = match.decision.live;
  scorer = live.other != nullptr ? live.other : live.offender;
  if (scorer != nullptr) {
    // Any index but 1 counts as team 0, so scoring_team is 0 or 1 and 1 - scoring_team is the
    // other side.
    scoring_team = scorer->team_index == 1 ? 1 : 0;
  } else {
    scoring_team = live.team == 1 ? 1 : 0;
  }
}

// Taken off a phase's hold: a hold of 10 with a hurry of 2 leaves 8.
float hurry_of_scorers() { return static_cast<float>(team_hurry(team_at(scoring_team))); }

void count(int32_t team_index, int32_t word) {
  if (match.match_record != nullptr) ++record_word(match.match_record, team_index, word);
}

void film(const PLAYER* player) {
  if (player == nullptr) return;
  const VECTOR_3D& at = player->kinematics.position;
  // The eye stands 8 above the player and 15 from him toward negative z, whichever way he faces.
  // The phases call this from update(), so the shot follows him.
  scene_seam().set_scripted_camera_view(VECTOR_3D(at.x, at.y + 8.0f, at.z - 15.0f), at, 0);
}

bool anyone_human() { return teams[0].get_controller_count() > 0 || teams[1].get_controller_count() > 0; }

// Replays are recorded while the live replay length is not 0.
bool shows_score_replay() {
  return anyone_human() && match.options().auto_replay != 0 && settings_seam().replay_size() != 0;
}

void post_restart(int32_t type, int32_t decision_text) {
  // The scorer is named as the offender so that the other side kicks off.
  match.decision.post(type, scorer, nullptr, phase_by_id(PHASE_RESTART_SETUP), VECTOR_3D(), match.get_match_time(),
                      0, decision_text);
  try_end_period();
}

// The try's own decision (type 0), or the one the replay posts after it (29).
void post_conversion(int32_t type) {
  // The scorer goes in as the other player, the reverse of post_restart, where naming him the
  // offender gives the kick to his opponents. take_scorer_from_decision looks at this place first.
  match.decision.post_without_mark(type, nullptr, scorer, phase_by_id(PHASE_CONVERSION_SETUP),
                                   match.get_match_time(), 0, TEXT_POINTS);
}

void post_drop_goal_restart() { post_restart(DECISION_NONE, TEXT_RESTART_AFTER_DROP_GOAL); }

void both_idle() {
  teams[0].idle_all();
  teams[1].idle_all();
}

}  // namespace

// This list must name each phase object defined above. A new scoring phase left out of it would
// not have its own decisions upheld while the referee is off.
bool is_scoring_phase(int32_t phase_id) {
  switch (phase_id) {
    case PHASE_PENALTY_GOAL:
    case PHASE_PENALTY_GOAL_MISSED:
    case PHASE_TRY:
    case PHASE_CONVERSION_GOOD:
    case PHASE_CONVERSION_MISSED:
    case PHASE_DROP_GOAL:
    case PHASE_DROP_GOAL_MISSED:
    case PHASE_SCORE_REPLAY:
      return true;
    default:
      return false;
  }
}

void SCORED_PHASE::enter() {
  // Comes first, because the credit, the statistics and the length of the hold all depend on the
  // scorer or his team.
  take_scorer_from_decision();
  // A penalty goal is credited to the kicker's own team, whoever the decision names.
  int32_t credited = scoring_team;
  if (id == PHASE_PENALTY_GOAL && ball.previous_holder != nullptr) credited = ball.previous_holder->team_index;
  match.add_points(credited, points);
  clear_info_message();
  count(scoring_team, team_statistic);
  // A decision that names no player raises the team's statistic only.
  if (scorer != nullptr) count(scoring_team, player_statistic_word(scorer->slot, player_counter));
  // Runs after add_points, so that the moods follow the new score.
  set_team_moods_by_score();
  if (id == PHASE_CONVERSION_GOOD) {
    for (int32_t judge : {TOUCH_JUDGE_1, TOUCH_JUDGE_2}) {
      PERSON* official = match_officials.official(judge);
      if (official != nullptr) official->push_action(OFFICIAL_SIGNAL_601(official, GOOD_KICK_SIGNAL_PRIORITY));
    }
  }
  scene_seam().request_camera_mode(SCORING_CAMERA);
  set_deadline(hold - hurry_of_scorers());
  bool names_scorer = id == PHASE_TRY || id == PHASE_DROP_GOAL;
  // For a conversion or a penalty goal the commentary names the ball's last holder, not the player
  // from the decision.
  commentary_seam().spell_set_key_player(names_scorer ? scorer : ball.previous_holder);
  if (id == PHASE_TRY) commentary_seam().spell_note_position(ball.get_position()->x, ball.get_position()->z);
  audio_seam().commentary_raise_event(commentary_event);
}

void SCORED_PHASE::update() {
  if (match.is_referee_off()) {
    both_idle();
  } else if (scorer != nullptr) {
    // The points were added on entry, so this is the lead after the score. For a conversion that
    // makes it 7-7, d is 0 and the reaction is the close one; at 9-7, d is 2, past the margin of
    // 1, and at 7-9 it is negative, so both take the wide-margin variant.
    int32_t d = match.get_score(scoring_team) - match.get_score(1 - scoring_team);
    react_to_score(team_at(scoring_team), *scorer, d < 0 || d > margin ? wide_margin_variant : SCORE_REACTION_CLOSE);
    react_to_conceding(team_at(1 - scoring_team));
  }
  update_officials();
  film(scorer);
}

MATCH_PHASE* SCORED_PHASE::next() {
  // may_end can cut the hold short; otherwise the deadline ends it.
  if (!is_past_deadline() && !may_end(scoring_team, true)) return this;
  switch (id) {
    case PHASE_TRY:
      if (shows_score_replay()) {
        audio_seam().crowd_settle_to_murmur();
        // No decision is posted on this path; the replay phase posts the conversion once the
        // replay is over.
        return &score_replay_phase;
      }
      post_conversion(DECISION_TRY);
      break;
    case PHASE_DROP_GOAL:
      if (shows_score_replay()) return &score_replay_phase;
      post_drop_goal_restart();
      break;
    case PHASE_PENALTY_GOAL:
      post_restart(DECISION_PENALTY_GOAL_GOOD, TEXT_RESTART_AFTER_PENALTY_GOAL);
      break;
    default:
      post_restart(DECISION_CONVERSION_GOOD, TEXT_RESTART_AFTER_TRY);
      break;
  }
  return this;
}

void MISSED_PHASE::enter() {
  scene_seam().request_camera_mode(SCORING_CAMERA);
  if (id == PHASE_CONVERSION_MISSED) {
    // Only a conversion settles the scorer on entry. For the other two misses update() reads him
    // again from the live decision each time.
    take_scorer_from_decision();
    set_deadline(5.0f - hurry_of_scorers());
    audio_seam().commentary_raise_event(27);
    return;
  }
  // A missed penalty or drop goal leads back to open play, so its hold is a flat 2 seconds that
  // the hurry does not shorten.
  set_deadline(MISSED_KICK_HOLD);
  audio_seam().commentary_raise_event(id == PHASE_PENALTY_GOAL_MISSED ? 26 : 28);
  scene_seam().request_camera_mode(SCORING_CAMERA);
  // The view goes back to the user's camera, and update() leaves a drop goal unfilmed, since a
  // scripted view would take the camera away again.
  if (id == PHASE_DROP_GOAL_MISSED) scene_seam().return_to_user_camera();
}

namespace {

// While a missed penalty goal is taken in, the referee fidgets and the touch judges go back to
// their touchlines.
void officials_return_after_missed_goal() {
  PERSON* referee = match_officials.official(REFEREE);
  if (referee != nullptr) {
    referee->push_action(IDLE_FIDGET_ACTION(referee, OFFICIAL_ORDER_PRIORITY, REFEREE_FIDGET_INTERVAL));
  }
  for (int32_t judge : {TOUCH_JUDGE_1, TOUCH_JUDGE_2}) {
    PERSON* official = match_officials.official(judge);
    if (official == nullptr) continue;
    const float x = official->kinematics.position.x;
    // The judge keeps his own x and crosses straight to his side: z 36.5 for the first judge,
    // -36.5 for the second.
    const VECTOR_3D place(x, 0.0f, judge == TOUCH_JUDGE_1 ? JUDGE_RETURN_Z : -JUDGE_RETURN_Z);
    official->push_action(
        RUN_TO_ACTION(official, OFFICIAL_ORDER_PRIORITY, place, official->get_speed_class1(), VECTOR_3D(x, 0.0f, 0.0f)));
    match_officials.get_official(judge).judge_state |= JUDGE_RETURNING;
  }
}

}  // namespace

void MISSED_PHASE::update() {
  if (id != PHASE_CONVERSION_MISSED) take_scorer_from_decision();
  if (match.is_referee_off()) {
    both_idle();
  } else if (scorer != nullptr) {
    // The roles are the reverse of a score: the side that missed reacts as if it had conceded, and
    // its opponents react as scorers.
    react_to_conceding(team_at(scoring_team));
    react_to_score(team_at(1 - scoring_team), *scorer, SCORE_REACTION_CONVERSION);
  }
  update_officials();
  if (id == PHASE_PENALTY_GOAL_MISSED) officials_return_after_missed_goal();
  // After a missed penalty or drop goal the ball is still in play, so both teams go for it during
  // the hold. After a missed conversion nobody does, because a restart follows.
  if (id != PHASE_CONVERSION_MISSED) {
    teams[0].contest_loose_ball();
    teams[1].contest_loose_ball();
  }
  if (id != PHASE_DROP_GOAL_MISSED) film(scorer);
}

MATCH_PHASE* MISSED_PHASE::next() {
  if (id == PHASE_CONVERSION_MISSED) {
    if (is_past_deadline() || may_end(scoring_team, true)) {
      post_restart(DECISION_CONVERSION_MISSED, TEXT_RESTART_AFTER_TRY);
    }
    return this;
  }
  // A carrier in the field of play ends the hold early. With the ball held in any other zone, the
  // phase waits for its deadline.
  if (is_past_deadline() || (ball.has_carrier() && ball.zone == ZONE_FIELD_OF_PLAY)) {
    try_end_period();
    return phase_by_id(PHASE_OPEN_PLAY);
  }
  return this;
}

void SCORE_REPLAY_PHASE::enter() {
  front_end_seam().close_dialogue_box(1, 1, 1);
  transition_start(0, TRANSITION_MS, 0);
  stage = 1;
  going_in = 1;
}

namespace {

// Steps the running transition; true once it has finished (and is finished off).
bool transition_done() {
  // Stepping comes before the second check, so a transition that ends on this step is finished in
  // the same call. The callers test the stage first, so the transition is stepped once per update.
  if (transition_active() != 0) transition_step();
  if (transition_active() != 0) return false;
  transition_finish();
  return true;
}

}  // namespace

// The stages run 1, 2, 3 on the way in, where 3 asks for the overlay and clears going_in. Once the
// overlay request has gone they run 3, 1, 2, 0 on the way out. The same two numbers serve both
// transitions, and going_in tells them apart.
void SCORE_REPLAY_PHASE::update() {
  kick_update_officials();
  const MATCH_FRONT_END_SEAM& front_end = front_end_seam();
  if (going_in != 0) {
    if (stage == 1 && transition_done()) {
      stage = 2;
      transition_start(0, TRANSITION_MS, 1);
    } else if (stage == 2 && transition_done()) {
      stage = 3;
      front_end.request_replay_overlay();
      going_in = 0;
    }
    return;
  }
  // While the request stands the replay is still wanted, so the way out may not begin.
  if (front_end.is_replay_overlay_requested() != 0) return;
  if (stage == 3) {
    transition_start(0, TRANSITION_MS, 0);
    stage = 1;
  } else if (stage == 1 && transition_done()) {
    stage = 2;
    transition_start(0, TRANSITION_MS, 1);
  } else if (stage == 2 && transition_done()) {
    stage = 0;
    transition_restore_viewport();
  }
}

MATCH_PHASE* SCORE_REPLAY_PHASE::next() {
  const MATCH_FRONT_END_SEAM& front_end = front_end_seam();
  // Stage 0 alone is not enough: the overlay must be neither active nor requested and no
  // transition may be running, or the next phase would start under the replay.
  if (going_in != 0 || stage != 0 || transition_active() != 0 || front_end.is_replay_overlay_active() != 0 ||
      front_end.is_replay_overlay_requested() != 0) {
    return this;
  }
  // Only a try or a drop goal leads here, so the phase before this one tells which follow-up to
  // post.
  if (match.previous_phase_id == PHASE_TRY) {
    post_conversion(DECISION_NONE);
  } else {
    post_drop_goal_restart();
  }
  return this;
}
