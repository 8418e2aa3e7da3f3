/*
 * Takes in stoppages through the post functions, each of which checks whether it may be recorded,
 * fills the live record and sets live.pending. post also copies the live record into saved, and
 * when may_play_advantage agrees it marks that copy as the infringement being held. From then on
 * check_advantage weighs the field position, the time and the possession, and either lets the held
 * infringement go, lets play run on or asks for it to be enforced, which restore_saved does by
 * copying it back. The captions and signals read the same two records, so live.team and the texts
 * must be filled in before they are called.
 */
#include "match_flow/referee_decision.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "actions/official_signal_actions.h"
#include "actions/stand_action.h"
#include "match_flow/audio_seam.h"
#include "match_flow/front_end_seam.h"
#include "match_flow/match.h"
#include "match_flow/match_officials.h"
#include "match_flow/phase_table.h"
#include "match_flow/scene_seam.h"
#include "match_flow/scoring_phases.h"
#include "match_model/ball.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "presentation/info_text.h"

namespace {

MATCH_PHASE* open_play() { return phase_by_id(PHASE_OPEN_PLAY); }

// Any index other than 0 gives 0, including the -1 that stands for no team.
int32_t opposite_team(int32_t team_index) { return team_index == 0 ? 1 : 0; }

bool is_touch_or_dead(int32_t type) {
  return type == DECISION_BALL_IN_TOUCH || type == DECISION_BALL_DEAD || type == DECISION_KICK_OFF_GROUNDED_IN_GOAL;
}

// Relies on the four successful scores being numbered 0 to 3 without a gap in DECISION_TYPE.
bool is_score(int32_t type) { return type >= DECISION_TRY && type <= DECISION_PENALTY_GOAL_GOOD; }

// A decision that posting refuses during half time (unless it leads to the rest) and after full
// time.
bool period_refuses(const MATCH_PHASE* next_phase) {
  // The post functions replace a null next phase by open play before they ask, so what arrives
  // here is the phase that would really follow.
  if (match.is_half_time() && phase_id_of(next_phase) != PHASE_HALF_TIME_IDLE) return true;
  return match.is_full_time();
}

float clamp_value(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

// The restart marks stay this far inside the pitch's half-length 50 and half-width 34.5.
void clamp_mark(VECTOR_3D& mark, int32_t next_phase_id, int32_t type, int32_t awarded_team, bool lineout_at_end) {
  if (mark.y > 0.0f) mark.y = 0.0f;
  // With no awarded team the side is -1, which matches neither side below, so the one-sided limits
  // are skipped.
  int32_t awarded_side = awarded_team >= 0 ? team_at(awarded_team).side : -1;
  switch (next_phase_id) {
    case PHASE_SCRUM_SETUP:
      // Five metres inside both lines: 50 - 5 = 45 and 34.5 - 5 = 29.5.
      mark.x = clamp_value(mark.x, -45.0f, 45.0f);
      mark.z = clamp_value(mark.z, -29.5f, 29.5f);
      break;
    case PHASE_PENALTY_AWARD:
      mark.x = clamp_value(mark.x, -45.0f, 45.0f);
      mark.z = clamp_value(mark.z, -33.5f, 33.5f);
      // This offence is brought at least 15 m in from touch, 34.5 - 15 = 19.5. A mark at z = 30
      // passes the first limit unchanged and is then moved to 19.5.
      if (type == DECISION_PENALTY_OFFENCE_15M) mark.z = clamp_value(mark.z, -19.5f, 19.5f);
      break;
    case PHASE_FREE_KICK_AWARD:
      // Side 0 attacks towards positive x and side 1 towards negative x, so the limit applies at
      // the end the awarded team attacks; a mark near its own line is left where it is.
      if (awarded_side == 0 && mark.x > 45.0f) mark.x = 45.0f;
      if (awarded_side == 1 && mark.x < -45.0f) mark.x = -45.0f;
      mark.z = clamp_value(mark.z, -33.5f, 33.5f);
      break;
    case PHASE_LINEOUT_SETUP:
      // post_for_team asks for this form, which limits the attacking end alone. post asks for the
      // other one, which holds the mark 1 m short of both goal lines.
      if (lineout_at_end) {
        if (awarded_side == 0 && mark.x > 49.0f) mark.x = 49.0f;
        if (awarded_side == 1 && mark.x < -49.0f) mark.x = -49.0f;
      } else {
        mark.x = clamp_value(mark.x, -49.0f, 49.0f);
      }
      // The sign of z picks the touch judge on the side of the line-out; a mark at exactly z = 0
      // raises neither flag.
      if (mark.z > 0.0f) match_officials.officials[TOUCH_JUDGE_1].signal_flag = 1;
      if (mark.z < 0.0f) match_officials.officials[TOUCH_JUDGE_2].signal_flag = 1;
      break;
    default:
      break;
  }
}

void raise_referee_flag() { match_officials.officials[REFEREE].signal_flag = 1; }

void film_the_stoppage(const VECTOR_3D& target) {
  // The eye is handed back as it stands, so the view changes by its target and not by its
  // position.
  scene_seam().request_camera_mode(16);
  scene_seam().set_scripted_camera_view(scene_seam().camera_eye(), target, 0);
}

// A caption of at most two lines, built in place.
struct CAPTION {
  char text[512] = {};
  size_t length = 0;

  void add(const char* piece) {
    if (piece == nullptr) return;
    size_t n = std::strlen(piece);
    // Text that does not fit is cut off: with 500 characters in place, a piece of 20 adds 511 -
    // 500 = 11.
    if (n > sizeof text - 1 - length) n = sizeof text - 1 - length;
    std::memcpy(text + length, piece, n);
    length += n;
    text[length] = '\0';
  }
  void add_named(const char* piece, const char* name) {
    add(piece);
    // A null name leaves the piece by itself, while an empty one still adds the space.
    if (name == nullptr) return;
    add(" ");
    add(name);
  }
  void show() const {
    front_end_seam().close_dialogue_box(1, 1, 1);
    front_end_seam().show_dialogue_text(text, CAPTION_SECONDS);
  }
};

const char* player_name(const PLAYER* player) {
  if (player == nullptr || player->squad_player == nullptr) return nullptr;
  return player->squad_player->name;
}

const char* team_name_of(int32_t team_index) {
  // No team and a missing name both give an empty string, so callers can add the result without a
  // test of their own.
  if (team_index < 0) return "";
  const char* name = front_end_seam().team_name(team_at(team_index).get_team_id());
  return name != nullptr ? name : "";
}

}  // namespace

REFEREE_DECISION::REFEREE_DECISION() {
  // The records default to a null next phase; open play takes its place so that there is a phase
  // to follow even before the first post.
  live.next_phase = open_play();
  saved.next_phase = open_play();
}

namespace {

// A decision recorded, cleared or restored lets both teams' chasers go again after a tackle that
// ended out of play.
void release_tackles_out_of_play() {
  for (TEAM& team : teams) team.chaser_selection.tackle_out_of_play = 0;
}

}  // namespace

// Team, mark, time and texts keep their old values, so a reader must look at pending before
// trusting the rest of the live record.
void REFEREE_DECISION::clear() {
  release_tackles_out_of_play();
  live.pending = 0;
  live.offender = nullptr;
  live.other = nullptr;
  live.type = DECISION_NONE;
  live.next_phase = open_play();
}

// Ends the advantage by clearing saved.pending and leaves the live record alone. The saved team
// becomes -1, so nothing may look that team up afterwards.
void REFEREE_DECISION::clear_advantage() {
  saved.pending = 0;
  saved.offender = nullptr;
  saved.other = nullptr;
  saved.team = -1;
  saved.mark = VECTOR_3D();
  saved.type = DECISION_NONE;
  saved.next_phase = open_play();
  saved.time = 0.0f;
}

namespace {

// Resets pending and the phase first, so a post that gives up after this call leaves a type and
// players on record but no stoppage waiting. The awarded team is that of the other player when
// there is one, or else the opponents of the offender: an offender in team 0 awards to team 1.
// With neither player live.team keeps its earlier value.
void record_players(DECISION_RECORD& live, int32_t type, PLAYER* offender, PLAYER* other, int32_t info_text,
                    int32_t decision_text) {
  release_tackles_out_of_play();
  live.pending = 0;
  live.next_phase = open_play();
  live.type = type;
  live.offender = offender;
  live.other = other;
  live.info_text = info_text;
  live.decision_text = decision_text;
  if (other != nullptr) {
    live.team = other->team_index;
  } else if (offender != nullptr) {
    live.team = opposite_team(offender->team_index);
  }
}

}  // namespace

// The full form of posting, with a mark and the chance of advantage. The steps depend on their
// order: record_players sets live.team, which clamp_mark needs to know the awarded side, and the
// live record must be complete before it is weighed against a running advantage or copied into
// saved.
void REFEREE_DECISION::post(int32_t type, PLAYER* offender, PLAYER* other, MATCH_PHASE* next_phase,
                            const VECTOR_3D& mark, float time, int32_t info_text, int32_t decision_text) {
  if (next_phase == nullptr) next_phase = open_play();
  // live.type outlasts live.pending, so the same try reported again is dropped until a clear or
  // another decision changes the type. The next test would not stop it while advantage is running.
  if (type == DECISION_TRY && live.type == DECISION_TRY) return;
  // The first stoppage posted wins. While advantage runs a later one is let through, because it
  // may decide whether the advantage is over.
  if (is_pending() && !is_advantage()) return;
  if (period_refuses(next_phase)) return;
  record_players(live, type, offender, other, info_text, decision_text);
  // With the referee off nothing stops play, but the match start, the period ends and the
  // scoring phases' own decisions still switch, or a training match would never leave them.
  if (match.is_referee_off() && (type < DECISION_KICK_OFF || type > DECISION_FULL_TIME) &&
      !is_scoring_phase(match.current_phase_id())) {
    return;
  }
  VECTOR_3D clamped = mark;
  clamp_mark(clamped, next_phase->id, type, live.team, false);
  live.pending = 1;
  live.mark = clamped;
  live.next_phase = next_phase;
  live.time = time;
  if (is_touch_or_dead(type)) {
    try_end_period();
    film_the_stoppage(*ball.get_position());
  }
  if (is_advantage()) {
    // On true the held infringement is to be enforced, so the flags are not raised for the new
    // one. The saved record is not copied back here; that is left to restore_saved.
    if (check_advantage(time)) return;
    // check_advantage drops live.pending when it finds the advantage gained, but the decision just
    // posted must still take effect.
    live.pending = 1;
  } else {
    // A full copy is kept for every such post with its pending flag down; raising that flag
    // further on is all it takes to turn the copy into a running advantage.
    saved = live;
    saved.pending = 0;
  }
  if (may_play_advantage(type)) {
    saved.pending = 1;
    show_caption(saved.offender, saved.info_text, ADVANTAGE_DECISION_TEXT);
  }
  raise_referee_flag();
  if (type == DECISION_TRY) {
    match_officials.officials[TOUCH_JUDGE_1].signal_flag = 1;
    match_officials.officials[TOUCH_JUDGE_2].signal_flag = 1;
  }
}

// For stoppages without a position: live.mark keeps whatever it held, and neither the saved record
// nor a running advantage is touched or weighed.
void REFEREE_DECISION::post_without_mark(int32_t type, PLAYER* offender, PLAYER* other, MATCH_PHASE* next_phase,
                                         float time, int32_t info_text, int32_t decision_text) {
  if (next_phase == nullptr) next_phase = open_play();
  if (is_pending() && !is_advantage()) return;
  if (period_refuses(next_phase)) return;
  record_players(live, type, offender, other, info_text, decision_text);
  if (match.is_referee_off() && !is_scoring_phase(match.current_phase_id())) return;
  live.next_phase = next_phase;
  live.time = time;
  live.pending = 1;
  raise_referee_flag();
  if (is_touch_or_dead(type)) {
    try_end_period();
    // No mark was given, so the camera goes on looking at its present target instead of at the
    // ball.
    film_the_stoppage(scene_seam().camera_target());
  }
}

// Posts without a mark or a time, both of which keep their former values in the live record, and
// goes ahead even with the referee off. An advantage still running is judged at the current match
// time, and the post does not start a new one.
void REFEREE_DECISION::post_score(int32_t type, PLAYER* offender, PLAYER* other, MATCH_PHASE* next_phase,
                                  int32_t info_text, int32_t decision_text) {
  if (next_phase == nullptr) next_phase = open_play();
  if (is_pending() && !is_advantage()) return;
  if (period_refuses(next_phase)) return;
  record_players(live, type, offender, other, info_text, decision_text);
  live.next_phase = next_phase;
  live.pending = 1;
  if (is_advantage()) {
    if (check_advantage(match.get_match_time())) return;
    live.pending = 1;
  } else {
    saved = live;
    saved.pending = 0;
  }
  raise_referee_flag();
}

// Awards to a team with no player involved. There is no test for a decision already waiting, so
// this one replaces it, though the period test still applies. With the referee off the type is
// recorded but nothing is left pending.
void REFEREE_DECISION::post_for_team(int32_t type, TEAM* offending, TEAM* other, MATCH_PHASE* next_phase,
                                     const VECTOR_3D& mark, float time, int32_t info_text, int32_t decision_text,
                                     int32_t name_team) {
  if (next_phase == nullptr) next_phase = open_play();
  if (period_refuses(next_phase)) return;
  release_tackles_out_of_play();
  live.pending = 0;
  live.offender = nullptr;
  live.other = nullptr;
  live.next_phase = open_play();
  live.type = type;
  if (match.is_referee_off()) return;
  if (other != nullptr) {
    live.team = other->team_index;
  } else if (offending != nullptr) {
    live.team = opposite_team(offending->team_index);
  }
  // The caption is shown at once because announce shows captions for players alone, and both are
  // null here. It reads live.team, so the team has to be settled first.
  show_team_caption(other != nullptr ? other : offending, name_team, info_text, decision_text);
  VECTOR_3D clamped = mark;
  // DECISION_NONE is passed in place of the type, so the 15 m limit for penalties does not apply
  // to team awards.
  clamp_mark(clamped, next_phase->id, DECISION_NONE, live.team, true);
  live.next_phase = next_phase;
  live.mark = clamped;
  live.pending = 1;
  live.time = time;
  raise_referee_flag();
}

// Overrides whatever is waiting, with no test of the period or the referee setting. Null players
// and zero texts keep announce from putting up a caption, so it goes straight to the whistle. Any
// type but full time leads to the half-time phase.
void REFEREE_DECISION::post_period_end(int32_t type) {
  live.pending = 1;
  live.offender = nullptr;
  live.other = nullptr;
  live.info_text = 0;
  live.decision_text = 0;
  live.type = type;
  live.next_phase = phase_by_id(type == DECISION_FULL_TIME ? PHASE_FULL_TIME_IDLE : PHASE_HALF_TIME);
}

// Tells whether the infringement just recorded in live may be held back; one already held rules
// out a second. The awarded team must have the ball or have been the last to hold it, or the ball
// must be without a carrier. In that last case the call also changes the ball's possession team,
// so it is more than a plain question.
bool REFEREE_DECISION::may_play_advantage(int32_t type) {
  if (is_advantage()) return false;
  if (type != DECISION_FORWARD_PASS && type != DECISION_PENALTY_OFFENCE && type != DECISION_PENALTY_OFFENCE_15M) {
    return false;
  }
  if (ball.holder != nullptr && ball.holder->team_index == live.team) return true;
  if (ball.previous_holder != nullptr && ball.previous_holder->team_index == live.team) return true;
  if (!ball.has_carrier()) {
    // check_advantage falls back on possession_team while nobody holds the ball. Without this line
    // it could count a loose ball as the offenders' and demand the larger gain.
    ball.possession_team = live.team;
    return true;
  }
  return false;
}

namespace {

// Metres the ball stands beyond the mark in the attacking direction of a side.
float gain_beyond(float ball_x, float mark_x, int32_t side) { return side == 0 ? ball_x - mark_x : mark_x - ball_x; }

}  // namespace

// False has two meanings, which is_advantage tells apart: the advantage was gained and both
// pending flags are down, or it simply goes on. The tests run from the strongest reason to the
// weakest, and the first that applies decides.
bool REFEREE_DECISION::check_advantage(float time) {
  auto gained = [this] {
    clear_advantage();
    live.pending = 0;
    return false;
  };
  // A successful score or the end of a period leaves nothing to come back for, so the held
  // infringement is dropped before the saved team is looked up.
  if (is_score(live.type) || live.type == DECISION_HALF_TIME || live.type == DECISION_FULL_TIME) return gained();
  // From here on saved.team must be a real index, so the call belongs to a time when advantage is
  // running.
  const TEAM& team = team_at(saved.team);
  int32_t side = team.side;
  float bx = ball.get_position()->x;

  PLAYER* carrier = ball.carrier;
  if (carrier != nullptr && carrier->team_index == saved.team) {
    float to_line = side == 0 ? std::fabs(50.0f - bx) : std::fabs(-50.0f - bx);
    // Close to the line the advantage counts as gained when the way ahead is clear. With side 0
    // and the ball at x = 45 the distance is 5, and opponents are looked for round a point 5 m
    // along the carrier's heading. That point lies on the line when he runs straight at it and
    // short of it when he runs at an angle.
    if (to_line < 7.0f) {
      float heading = carrier->get_heading();
      VECTOR_3D ahead(carrier->kinematics.position.x + to_line * std::sin(heading), 0.0f,
                      carrier->kinematics.position.z + to_line * std::cos(heading));
      if (team.count_opponents_in_box(ahead, 3.0f, 3.0f) == 0) return gained();
    }
  }
  // A saved time of 0 switches this limit off. Otherwise, once more than 10 has passed, the matter
  // is settled one way or the other: held from 100 and checked at 111, a gain of 16 m ends the
  // advantage and one of 12 m brings the infringement back.
  if (saved.time != 0.0f && time - saved.time > 10.0f) {
    if (gain_beyond(bx, live.mark.x, side) > 15.0f) return gained();
    return true;
  }
  // A ball in nobody's hands counts for the team last noted as having possession.
  int32_t possessing = ball.holder != nullptr ? ball.holder->team_index : ball.possession_team;
  if (possessing == saved.team) {
    // The team playing advantage has the ball, but the live decision goes to its opponents, so the
    // earlier infringement is enforced instead.
    if (live.team != saved.team) return true;
    // With no new stoppage, or one that leads to the same phase, the advantage runs on and both
    // records stay as they are.
    if (!is_pending() || live.next_phase == saved.next_phase) return false;
    if (gain_beyond(bx, live.mark.x, side) > 15.0f) return gained();
    return true;
  }
  // The other team has the ball, so the gain must be larger, over 25 m instead of 15 m, for the
  // advantage to count.
  if (gain_beyond(bx, live.mark.x, side) > 25.0f) return gained();
  return true;
}

// saved.pending is left as it was, so advantage still reads as running until clear_advantage is
// called.
void REFEREE_DECISION::restore_saved() {
  release_tackles_out_of_play();
  live.offender = saved.offender;
  live.other = saved.other;
  live.team = saved.team;
  live.mark = saved.mark;
  live.type = saved.type;
  live.next_phase = saved.next_phase;
  live.time = saved.time;
  live.info_text = saved.info_text;
  live.decision_text = saved.decision_text;
  live.pending = 1;
}

void REFEREE_DECISION::announce() {
  if (live.offender != nullptr) show_caption(live.offender, live.info_text, live.decision_text);
  if (live.other != nullptr) show_caption(live.other, live.info_text, live.decision_text);
  audio_seam().sfx_play_decision_whistle(live.type);
}

// Works from the saved record, whose players and phase clear_advantage wipes, so it has to be
// called before that. It returns the phase the held infringement leads to and does not switch to
// it itself.
MATCH_PHASE* REFEREE_DECISION::announce_advantage_over() {
  PLAYER* player = saved.other != nullptr ? saved.other : saved.offender;
  CAPTION caption;
  if (saved.info_text != 0) {
    caption.add(get_info_string(ADVANTAGE_OVER_INFO));
    caption.add("\n");
    caption.add_named(get_info_string(saved.info_text), player_name(player));
  }
  if (saved.decision_text != 0) {
    if (caption.length != 0) caption.add("\n");
    caption.add_named(get_decision_text(saved.decision_text), team_name_of(saved.team));
  }
  if (saved.info_text != 0 || saved.decision_text != 0) caption.show();
  return saved.next_phase;
}

void REFEREE_DECISION::show_caption(PLAYER* player, int32_t info_text, int32_t decision_text) {
  if (info_text == 0 && decision_text == 0) return;
  CAPTION caption;
  if (info_text != 0) caption.add_named(get_info_string(info_text), player_name(player));
  if (decision_text != 0) {
    if (info_text != 0) caption.add("\n");
    int32_t awarded = live.team;
    // Being live.other marks a player as the one awarded; anybody else is taken as the offender
    // and his opponents are named. For an offender in team 1 the caption names team 0. Without a
    // player the recorded award is used.
    if (player != nullptr) awarded = player == live.other ? player->team_index : opposite_team(player->team_index);
    caption.add_named(get_decision_text(decision_text), team_name_of(awarded));
  }
  caption.show();
}

void REFEREE_DECISION::show_team_caption(TEAM* team, int32_t name_team, int32_t info_text, int32_t decision_text) {
  if (info_text == 0 && decision_text == 0) return;
  CAPTION caption;
  if (info_text != 0) {
    const char* name = name_team != 0 && team != nullptr ? team_name_of(team->team_index) : nullptr;
    caption.add_named(get_info_string(info_text), name);
  }
  if (decision_text != 0) {
    if (info_text != 0) caption.add("\n");
    // Decision text 6 is shown without a team name.
    caption.add_named(get_decision_text(decision_text),
                      decision_text == 6 ? nullptr : team_name_of(live.team));
  }
  caption.show();
}

// The numbers are DECISION_TYPE values: 12, a forward pass, gives 83 and 13, a knock-on, gives 84.
// A type without a case, such as 7 for touch, gives 0, for which give_referee_signal falls back on
// a stand.
int32_t signal_kind_for_decision(int32_t type) {
  switch (type) {
    case 0:
      return 89;
    case 8:
    case 19:
      return 87;
    case 12:
      return 83;
    case 13:
      return 84;
    case 14:
    case 15:
    case 17:
    case 18:
    case 20:
    case 21:
    case 22:
      return 86;
    case 16:
    case 24:
    case 25:
      return 82;
    case 23:
      return 85;
    default:
      return 0;
  }
}

int32_t signal_kind_for_phase(int32_t phase_id) {
  switch (phase_id) {
    case PHASE_FREE_KICK_AWARD:
      return 80;
    case PHASE_PENALTY_AWARD:
      return 79;
    case PHASE_SCRUM_SETUP:
      return 82;
    default:
      return 0;
  }
}

namespace {

// The referee's signal of a kind, at the officials' order priority; false for a kind without one.
bool push_referee_signal(int32_t kind) {
  OFFICIAL& referee = match_officials.officials[REFEREE];
  switch (kind) {
    case OFFICIAL_SIGNAL_575_KIND:
      referee.push_action(OFFICIAL_SIGNAL_575(&referee, OFFICIAL_ORDER_PRIORITY));
      return true;
    case OFFICIAL_SIGNAL_577_KIND:
      referee.push_action(OFFICIAL_SIGNAL_577(&referee, OFFICIAL_ORDER_PRIORITY));
      return true;
    case OFFICIAL_SIGNAL_579_KIND:
      referee.push_action(OFFICIAL_SIGNAL_579(&referee, OFFICIAL_ORDER_PRIORITY));
      return true;
    case OFFICIAL_SIGNAL_582_KIND:
      referee.push_action(OFFICIAL_SIGNAL_582(&referee, OFFICIAL_ORDER_PRIORITY));
      return true;
    case OFFICIAL_SIGNAL_584_KIND:
      referee.push_action(OFFICIAL_SIGNAL_584(&referee, OFFICIAL_ORDER_PRIORITY));
      return true;
    case OFFICIAL_SIGNAL_586_KIND:
      referee.push_action(OFFICIAL_SIGNAL_586(&referee, OFFICIAL_ORDER_PRIORITY));
      return true;
    case OFFICIAL_SIGNAL_588_KIND:
      referee.push_action(OFFICIAL_SIGNAL_588(&referee, OFFICIAL_ORDER_PRIORITY));
      return true;
    case OFFICIAL_SIGNAL_589_KIND:
      referee.push_action(OFFICIAL_SIGNAL_589(&referee, OFFICIAL_ORDER_PRIORITY));
      return true;
    case OFFICIAL_SIGNAL_591_KIND:
      referee.push_action(OFFICIAL_SIGNAL_591(&referee, OFFICIAL_ORDER_PRIORITY));
      return true;
    default:
      return false;
  }
}

}  // namespace

void give_referee_signal(int32_t advantage) {
  const REFEREE_DECISION& decision = match.decision;
  const int32_t type = advantage != 0 ? decision.saved.type : decision.live.type;
  if (push_referee_signal(signal_kind_for_decision(type))) return;
  OFFICIAL& referee = match_officials.officials[REFEREE];
  referee.push_action(STAND_ACTION(&referee, OFFICIAL_ORDER_PRIORITY));
  // Lowering the flag matters for the phase that follows: give_referee_phase_signal acts on a
  // lowered flag, so a decision without a signal of its own can still get that of the award or
  // scrum.
  referee.signal_flag = 0;
}

void give_referee_phase_signal(int32_t phase_id) {
  OFFICIAL& referee = match_officials.officials[REFEREE];
  if (phase_id == PHASE_KICK_OFF_SETUP || phase_id == PHASE_RESTART_SETUP || phase_id == PHASE_LINEOUT_SETUP) {
    referee.signal_flag = 0;
    return;
  }
  // A flag still up means that the decision's own signal was given, and it is not replaced by the
  // phase's.
  if (referee.signal_flag == 0) push_referee_signal(signal_kind_for_phase(phase_id));
}
