/*
 * Follows a pass, kick, line-out, contest or tackle through its states and scores how it ended.
 * Calls from match code start a tracker and fill in its players and flags; update then moves it on
 * by the commentary clock and the state of the ball, and judge sets the outcome and, for all but
 * tackles, may move a rating in match_review. The trackers also share possession_spell, whose
 * counts they raise on the way. A play has to be noted before its details are named, since several
 * setters store or measure nothing in an idle tracker. The step to TRACKER_SEEN is left to the
 * director.
 */
#include "audio/play_trackers.h"

#include <cmath>

#include "audio/commentary_director.h"
#include "match_flow/contest_state.h"
#include "match_flow/set_piece_state.h"
#include "match_model/match_seam.h"
#include "audio/commentary_records.h"
#include "audio/commentary_situations.h"
#include "audio/field_zones.h"
#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/team.h"

// These hold bare pointers to players they do not own, so they need a reset before those players
// go away.
PASS_TRACKER pass_tracker;
KICK_TRACKER kick_tracker;
LINEOUT_TRACKER lineout_tracker;
CONTEST_TRACKER contest_tracker;
TACKLE_TRACKER tackle_tracker;

namespace {

// Counted from the last note, so a further note that refreshes last_time keeps the play running
// longer.
constexpr float NOTE_SETTLE_SECONDS = 0.5f;
constexpr float PI_OVER_4 = 0.7853982f;

float now() { return commentary_clock(); }
bool since_more_than(float time, float seconds) { return now() - time > seconds; }
// Reads the phase held by the match review, while in_open_play asks the match itself; they are two
// sources, so do not swap one for the other.
int32_t last_phase() { return match_review.phase; }
bool in_open_play() { return match.current_phase_id() == PHASE_OPEN_PLAY; }
int32_t team_of(const PLAYER* p) { return p != nullptr ? p->team_index : -1; }
// Accepts the -1 that team_of gives for no player and answers false, so the judges can pass a team
// on without checking it.
bool person_controls(int32_t team) { return team >= 0 && team < 2 && teams[team].controller_count > 0; }
bool landed() { return ball.has_state(BALL_BOUNCED); }

float planar_distance(const VECTOR_3D& a, const VECTOR_3D& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// An ended play is judged once it has settled; one nobody takes further is forgotten.
template <class TRACKER>
int32_t judge_when_settled(TRACKER& tracker, bool settled) {
  // Callers come here only from the ended or seen state, so moving to judged keeps a play from
  // being scored, and its team rated, a second time.
  if (settled) {
    tracker.judge();
    tracker.state = TRACKER_JUDGED;
  } else if (since_more_than(tracker.last_time, TRACKER_FORGET_SECONDS)) {
    // The reset leaves the state idle, so the caller gets TRACKER_IDLE back for a forgotten play.
    tracker.reset();
  }
  return tracker.state;
}

}  // namespace

void reset_play_trackers() {
  pass_tracker.reset();
  kick_tracker.reset();
  lineout_tracker.reset();
  contest_tracker.reset();
  tackle_tracker.reset();
}

// Clears the shared fields only; each tracker's reset calls this and then clears its own. A field
// added to a tracker must be cleared there too, or it carries over into the next play. For a
// contest, clearing flags also clears its kind.
void PLAY_TRACKER::reset_base() {
  start_time = last_time = 0.0f;
  state = TRACKER_IDLE;
  outcome = 0;
  player = other_player = nullptr;
  flags = 0;
}

void PLAY_TRACKER::set_player(PLAYER* value) {
  player = value;
  mark_distance();
}

void PLAY_TRACKER::set_other_player(PLAYER* value) {
  other_player = value;
  mark_distance();
}

// Runs from both setters, so whichever player is named second triggers the measuring. Between 4
// and 15 apart neither bit is set: 3 gives PASS_CLOSE, 16 gives PASS_LONG. Bits are only added, so
// naming another player does not take an earlier mark back.
void PLAY_TRACKER::mark_distance() {
  if (player == nullptr || other_player == nullptr || state != TRACKER_RUNNING) return;
  const float d = planar_distance(player->kinematics.position, other_player->kinematics.position);
  if (d < 4.0f) flags |= PASS_CLOSE;
  if (d > 15.0f) flags |= PASS_LONG;
}

// Passes.

void PASS_TRACKER::reset() {
  reset_base();
  catcher = nullptr;
}

void PASS_TRACKER::note_pass() { note_pass_flags(0); }

void PASS_TRACKER::note_pass_flags(uint32_t bits) {
  // Only an idle tracker starts a new pass; a judged one must be reset first, or the note just
  // adds its bits and time.
  if (state == TRACKER_IDLE) {
    state = TRACKER_RUNNING;
    start_time = now();
  }
  flags |= bits;
  last_time = now();
  // Counted before the test below, so the first pass of a spell reads as 1 there and can be marked
  // as the first after a ruck.
  if (possession_spell.running()) ++possession_spell.passes;
  if (match_review.previous_phase == PHASE_RUCK_FORMING && possession_spell.passes == 1) flags |= PASS_FIRST_AFTER_RUCK;
}

void PASS_TRACKER::set_catcher(PLAYER* value) {
  if (state == TRACKER_RUNNING || state == TRACKER_SEEN) catcher = value;
}

int32_t PASS_TRACKER::update() {
  if (state == TRACKER_RUNNING) {
    // The pass ends as soon as the ball leaves the hands, or after the settling time if somebody
    // still holds it.
    if (ball.holder == nullptr || since_more_than(last_time, NOTE_SETTLE_SECONDS)) state = TRACKER_ENDED;
    return state;
  }
  if (state == TRACKER_ENDED || state == TRACKER_SEEN) {
    // Judging waits while the ball is still flying in open play. A catch, a bounce, a ball at
    // rest, leaving the field of play or a change of phase each ends the wait.
    const bool in_the_air = ball.holder == nullptr && in_open_play() && ball.zone == ZONE_FIELD_OF_PLAY &&
                            !landed() && !ball.is_loose_at_rest();
    return judge_when_settled(*this, !in_the_air);
  }
  return state;
}

void PASS_TRACKER::judge() {
  // Neutral unless a case below changes it; without a passer there is no team to rate, so the 3
  // stands and no rating moves.
  outcome = 3;
  if (player == nullptr) return;
  const bool well_made = (flags & (PASS_LONG | PASS_FROM_CATCH | PASS_SPECIAL)) != 0;
  if (catcher == nullptr) {
    outcome = well_made ? 2 : 1;
  } else if (catcher->team_index == player->team_index) {
    // The top score needs both the intended receiver and a well made pass. A pass over 16 to its
    // target scores 4; the same pass caught by another team-mate scores 3, and by an opponent 2,
    // or 1 when it came out of a tackle.
    outcome = catcher == other_player && well_made ? 4 : 3;
  } else if ((flags & PASS_OUT_OF_TACKLE) != 0) {
    outcome = 1;
  } else {
    outcome = well_made ? 2 : 1;
  }
  match_review.rate_team(RATING_PASS, player->team_index, outcome);
}

// Kicks.

void KICK_TRACKER::reset() {
  reset_base();
  kick_zone = landing_zone = 0;
  landing = VECTOR_3D();
  direction = 0;
  difficulty = 2;
  receiver = nullptr;
}

void KICK_TRACKER::note_kick(uint32_t bits) {
  // A second note during a running kick only adds bits, so the spell does not count that kick
  // twice.
  if (state == TRACKER_RUNNING) {
    flags |= bits;
    return;
  }
  if (possession_spell.running()) ++possession_spell.kicks;
  start_time = last_time = now();
  flags = bits;
  // A kick at goal starts as armed, any other as running; update treats both alike, but further
  // notes merge only into a running one.
  state = (bits & KICK_AT_GOAL) != 0 ? TRACKER_ARMED : TRACKER_RUNNING;
}

void KICK_TRACKER::add_flags(uint32_t bits) {
  if (state == TRACKER_ARMED || state == TRACKER_RUNNING) flags |= bits;
}

// Replaces the base's distance marking, whose PASS_CLOSE bit has the same value, 0x2, as
// KICK_HIGH. It moves landing_zone to the target but leaves the landing point alone.
void KICK_TRACKER::set_target(PLAYER* target) {
  other_player = target;
  if (target == nullptr) return;
  landing_zone = field_zone_flags(target, target->kinematics.position.x, target->kinematics.position.z);
  flags |= KICK_TARGET_SET;
}

// Call this after note_kick: it reads the kind of kick from flags, and note_kick overwrites flags
// when it starts a kick, which would lose the bits set here.
void KICK_TRACKER::set_player(PLAYER* kicker) {
  player = kicker;
  if (kicker == nullptr) return;
  const VECTOR_3D& from = kicker->kinematics.position;
  kick_zone = field_zone_flags(kicker, ball.body.position.x, ball.body.position.z);
  const VECTOR_3D point = ball.landing_point();
  landing = VECTOR_3D(point.x, 0.0f, point.z);
  landing_zone = field_zone_flags(kicker, landing.x, landing.z);
  if ((flags & KICK_AT_GOAL) != 0) {
    // For a kick at goal the posts replace the predicted landing point: side 1 aims at x = -50,
    // side 0 at x = 50. From x = 5, z = 20, side 0 has 45 by 20 to cover, about 49.2, which sets
    // KICK_LONG but not KICK_VERY_LONG_AT_GOAL.
    landing = VECTOR_3D(kicker->side == 1 ? -50.0f : 50.0f, 0.0f, 0.0f);
    landing_zone = field_zone_flags(kicker, landing.x, landing.z);
    const float to_posts = planar_distance(from, landing);
    if (to_posts > 50.0f) flags |= KICK_VERY_LONG_AT_GOAL;
    else if (to_posts > 40.0f) flags |= KICK_LONG;
    if (match_review.margin < 4 && match.is_second_half() && match.get_time_left_in_half() < 100.0f) {
      // This bit means late and close for a kick at goal and own 22 for the others; returning
      // below keeps the two readings apart.
      flags |= KICK_OWN_22_OR_LATE_AND_CLOSE;
    }
    return;
  }
  direction = direction_class_to_point(*kicker, landing.x, landing.z);
  if ((flags & KICK_GENERAL_CLASS) != 0 && planar_distance(from, landing) > 40.0f) flags |= KICK_LONG;
  if (ball.get_apex_height() > 20.0f) flags |= KICK_HIGH;
  if ((kick_zone & FIELD_BALL_IN_OWN_HALF) != 0 && (kick_zone & FIELD_INSIDE_22) != 0) {
    flags |= KICK_OWN_22_OR_LATE_AND_CLOSE;
  }
}

int32_t KICK_TRACKER::update() {
  if (state == TRACKER_ARMED || state == TRACKER_RUNNING) {
    if (drop_goal_in_flight() && (flags & KICK_DROP_GOAL_ATTEMPT) == 0 && player != nullptr) {
      // Side 0 attacks toward positive x. A drop kick counts as an attempt when it is due to land
      // more than 40 up the attacking half and within 12.8 of the middle line, so x = 45, z = 5
      // qualifies and x = 45, z = 15 does not.
      const bool attacking_half = player->side == 0 ? landing.x > 0.0f : landing.x < 0.0f;
      if (attacking_half && std::fabs(landing.x) > 40.0f && std::fabs(landing.z) < 12.8f) {
        flags |= KICK_DROP_GOAL_ATTEMPT;
      }
    }
    if (since_more_than(last_time, NOTE_SETTLE_SECONDS)) state = TRACKER_ENDED;
    return state;
  }
  if (state == TRACKER_ENDED || state == TRACKER_SEEN) {
    // A kick at goal is not over before the ball is on its way.
    if ((flags & KICK_AT_GOAL) != 0 && !ball.has_state(BALL_KICKED)) return state;
    // A bounce 24.5 or more from the middle line does not settle the kick by itself, because the
    // ball may still run into touch, which judge scores above a plain landing in the field.
    const bool settled = ball.has_state(BALL_OVER_BAR) || commentary_situations.post_hit != 0 ||
                         (landed() && std::fabs(ball.body.position.z) < 24.5f) || ball.is_loose_at_rest() ||
                         ball.holder != nullptr || ball.zone != ZONE_FIELD_OF_PLAY;
    return judge_when_settled(*this, settled);
  }
  return state;
}

void KICK_TRACKER::judge() {
  outcome = 3;
  const bool through = ball.has_state(BALL_OVER_BAR);
  if ((flags & KICK_AT_GOAL) != 0) {
    // Difficulty raises the score both ways: at 2 a success gives 4 and a miss 1, at 3 they give 5
    // and 2. A miss from over 50 away stays at a neutral 3.
    if (through) outcome = difficulty < 3 ? 4 : 5;
    else if ((flags & KICK_VERY_LONG_AT_GOAL) != 0) outcome = 3;
    else outcome = difficulty < 3 ? 1 : 2;
  } else if ((flags & KICK_DROP_GOAL_ATTEMPT) != 0) {
    if (player == nullptr) return;
    const float x = player->kinematics.position.x;
    const float d = std::fabs((player->side == 1 ? -50.0f : 50.0f) - x);
    const float z = std::fabs(player->kinematics.position.z);
    // Hard means over 30 from the posts or at a narrow angle, under 45 degrees. From 15 short of
    // the goal line and 18 to the side the distance is only about 23.4, but the angle is about
    // 39.8 degrees, so success gives 5 and a miss 2.
    const bool hard = std::sqrt(d * d + z * z) > 30.0f || std::atan2(d, z) < PI_OVER_4;
    outcome = hard ? (through ? 5 : 2) : (through ? 4 : 1);
  } else if (ball.holder != nullptr) {
    outcome = player != nullptr && ball.holder->team_index == player->team_index ? 4 : 1;
  } else {
    switch (ball.zone) {
      case ZONE_TOUCH:
        // Touch on the full is neutral. After a bounce, going out less than 8 from a goal line is
        // best: x = 44 leaves 6 and gives 5, x = 41 leaves 9 and gives 4.
        outcome = !landed() ? 3 : 50.0f - std::fabs(ball.body.position.x) < 8.0f ? 5 : 4;
        break;
      case ZONE_DEAD: outcome = 1; break;
      case ZONE_IN_GOAL: outcome = 3; break;
      default:
        if (landed()) commentary_raise_event(18);
        outcome = 3;
        break;
    }
  }
  match_review.rate_team(RATING_KICK, team_of(player), outcome);
}

// Line-outs.

void LINEOUT_TRACKER::reset() {
  reset_base();
  catcher = first_lifter = second_lifter = jumper = partner = nullptr;
  caught = 0;
}

void LINEOUT_TRACKER::start() {
  if (state != TRACKER_IDLE) return;
  state = TRACKER_ARMED;
  start_time = now();
}

// The throw must be in the air for this and the setters below; a value sent while the line-out is
// still armed is dropped. Only the catcher is also taken in the seen state, because he may be
// known after the throw has ended.
void LINEOUT_TRACKER::set_caught(uint8_t value) {
  if (state == TRACKER_RUNNING) caught = value;
}
void LINEOUT_TRACKER::set_first_lifter(PLAYER* value) {
  if (state == TRACKER_RUNNING) first_lifter = value;
}
void LINEOUT_TRACKER::set_second_lifter(PLAYER* value) {
  if (state == TRACKER_RUNNING) second_lifter = value;
}
void LINEOUT_TRACKER::set_jumper(PLAYER* value) {
  if (state == TRACKER_RUNNING) jumper = value;
}
void LINEOUT_TRACKER::set_partner(PLAYER* value) {
  if (state == TRACKER_RUNNING) partner = value;
}
void LINEOUT_TRACKER::set_catcher(PLAYER* value) {
  if (state == TRACKER_RUNNING || state == TRACKER_SEEN) catcher = value;
}

int32_t LINEOUT_TRACKER::update() {
  switch (state) {
    case TRACKER_ARMED:
      // The throw begins once a thrower is named and nobody holds the ball. The forget time runs
      // from this moment, not from start.
      if (player != nullptr && ball.holder == nullptr) {
        last_time = now();
        commentary_raise_event(30);
        state = TRACKER_RUNNING;
      }
      break;
    case TRACKER_RUNNING:
      if (ball.holder != nullptr || landed()) {
        if (caught != 0 && jumper != nullptr) commentary_raise_event(31);
        state = TRACKER_ENDED;
        // Gives a first outcome at once; the ended state then does nothing until the director
        // moves it to seen.
        judge();
      }
      break;
    case TRACKER_SEEN:
      if (catcher != nullptr) commentary_raise_event(32);
      if (landed() || catcher != nullptr) {
        // Judged again at the end: each judgement moves the ratings.
        judge();
        state = TRACKER_JUDGED;
      } else if (since_more_than(last_time, TRACKER_FORGET_SECONDS)) {
        reset();
      }
      break;
    default: break;
  }
  return state;
}

void LINEOUT_TRACKER::judge() {
  outcome = 3;
  const int32_t thrower_team = team_of(player);
  const int32_t catcher_team = team_of(catcher);
  if (caught != 0) {
    if (jumper == nullptr || catcher == nullptr) return;
    // The outcome depends on who is playing, the rating does not. A throw won by its own side
    // gives 4, or 3 if the jumper was an opponent. A stolen one gives 5 when a person controls the
    // catching team, 1 when a person controls only the throwing team, and 4 when neither does. The
    // catching team is rated 5 in each case.
    if (thrower_team == jumper->team_index && jumper->team_index == catcher_team) {
      outcome = 4;
    } else if (catcher_team == thrower_team) {
      outcome = 3;
    } else if (person_controls(catcher_team)) {
      outcome = 5;
    } else {
      outcome = person_controls(thrower_team) ? 1 : 4;
    }
    match_review.rate_lineout(catcher_team, 5);
    return;
  }
  if (catcher == nullptr) {
    outcome = 2;
    match_review.rate_lineout(2, 2);
  } else if (catcher == other_player || catcher_team == thrower_team) {
    outcome = 4;
    match_review.rate_lineout(catcher_team, 4);
    // The outcome is 4 here, whoever controls the teams, so the checks for people below concern
    // stolen throws only.
    match_review.rate_lineout(catcher_team, 4);
  } else if (person_controls(thrower_team)) {
    // The throwing team is checked first, so with people on both sides a stolen throw counts as
    // bad, while the caught branch above checks the catching team first.
    outcome = 1;
    match_review.rate_lineout(thrower_team, 1);
    match_review.rate_lineout(catcher_team, 4);
  } else if (person_controls(catcher_team)) {
    outcome = 4;
    match_review.rate_lineout(catcher_team, 4);
    match_review.rate_lineout(catcher_team, 4);
  } else {
    outcome = 2;
    match_review.rate_lineout(thrower_team, 2);
    match_review.rate_lineout(catcher_team, 4);
  }
}

// Scrums, rucks and mauls.

void CONTEST_TRACKER::reset() {
  reset_base();
  end_holder = nullptr;
  contest_bits = 0;
  start_team = winning_team = -1;
  push0 = push1 = 0;
  start_zone = 0;
  push_event = 0;
  went_forward = was_balanced = went_backward = 0;
}

void CONTEST_TRACKER::start(uint32_t contest_kind) {
  if (state != TRACKER_IDLE) return;
  start_time = now();
  state = TRACKER_ARMED;
  // The kind lives in flags and must be stored before the lines below, which pick the mark and the
  // event by kind().
  if (flags == CONTEST_NONE) flags = contest_kind;
  const VECTOR_3D mark = kind() == CONTEST_SCRUM ? match.decision.live.mark : ball.body.position;
  // The callers name the start team only after this call, so the side is the play's own.
  start_zone = field_zone_flags(nullptr, mark.x, mark.z);
  if (kind() == CONTEST_RUCK || kind() == CONTEST_MAUL) commentary_raise_event(13);
}

namespace {

void store_team(int32_t& field, int32_t team) {
  if (team >= 2) return;
  field = team < 0 ? -1 : team;
}

}  // namespace

void CONTEST_TRACKER::set_start_team(int32_t team) { store_team(start_team, team); }
void CONTEST_TRACKER::set_winning_team(int32_t team) { store_team(winning_team, team); }

// These bits stay apart from flags, which hold the kind, so adding them cannot turn a ruck into a
// maul. CONTEST_BITS_CLEAR wipes everything, including bits passed in the same call.
void CONTEST_TRACKER::add_flags(uint32_t bits) {
  contest_bits |= bits;
  if ((contest_bits & CONTEST_BITS_CLEAR) != 0) contest_bits = 0;
}

int32_t CONTEST_TRACKER::update() {
  switch (state) {
    case TRACKER_ARMED:
      // Waits for the ball to leave the hands; one held for over 30 seconds after the start resets
      // the contest instead of running it.
      if (ball.holder == nullptr) {
        last_time = now();
        if (since_more_than(start_time, TRACKER_FORGET_SECONDS)) {
          reset();
          return TRACKER_IDLE;
        }
        state = TRACKER_RUNNING;
      }
      break;
    case TRACKER_RUNNING:
      if (since_more_than(last_time, NOTE_SETTLE_SECONDS)) state = TRACKER_ENDED;
      break;
    case TRACKER_ENDED:
    case TRACKER_SEEN: {
      if (since_more_than(last_time, TRACKER_FORGET_SECONDS)) reset();
      push0 = contest_strength_sum(0);
      push1 = contest_strength_sum(1);
      if (kind() == CONTEST_MAUL) {
        // Cleared every tick, so push_event shows news of this tick only. Each of the three maul
        // events is raised at most once per maul, and at most one per tick.
        push_event = 0;
        if (went_forward == 0 && is_contest_moving_forward()) {
          went_forward = 1;
          push_event = 14;
        } else if (was_balanced == 0 && is_contest_balanced()) {
          was_balanced = 1;
          push_event = 15;
        } else if (went_backward == 0 && is_contest_moving_backward()) {
          went_backward = 1;
          push_event = 16;
        }
        if (push_event != 0) commentary_raise_event(push_event);
      }
      const int32_t phase = last_phase();
      // Open play ends any kind. A scrum also ends when it is no longer engaged, and a ruck or
      // maul when the phase is neither its forming nor its contest phase.
      const bool over = phase == PHASE_OPEN_PLAY || (kind() == CONTEST_SCRUM && match_seam().scrum_engaged() == 0) ||
                        (kind() == CONTEST_RUCK && phase != PHASE_RUCK_FORMING && phase != PHASE_RUCK_CONTEST) ||
                        (kind() == CONTEST_MAUL && phase != PHASE_MAUL_FORMING && phase != PHASE_MAUL_CONTEST);
      if (over) {
        // Remembers who came out with the ball, since the waiting state and judge both compare
        // against him later.
        end_holder = ball.holder;
        if (kind() == CONTEST_RUCK && possession_spell.overlap_raised == 0 && has_overlap()) {
          commentary_raise_event(8);
          // Belongs to the spell rather than the contest, so several rucks in one spell raise the
          // overlap only once.
          possession_spell.overlap_raised = 1;
        }
        state = TRACKER_WAITING;
      }
      break;
    }
    case TRACKER_WAITING: {
      bool still_with_him = false;
      if (in_open_play() && end_holder != nullptr) {
        // A ball he has let go still counts as his until it bounces or another player takes it, so
        // judge sees the result of his pass or kick.
        const bool his = ball.holder == end_holder || (ball.holder == nullptr && !landed());
        const int32_t anim = end_holder->anim_state.get_anim();
        still_with_him = his && anim != 7 && anim != 9;
      }
      if (!still_with_him) {
        judge();
        state = TRACKER_JUDGED;
      }
      break;
    }
    default: break;
  }
  return state;
}

void CONTEST_TRACKER::judge() {
  outcome = 3;
  // If play did not come out into open play, the outcome stays neutral and no rating or spell
  // count changes.
  if (last_phase() != PHASE_OPEN_PLAY) return;
  const PLAYER* holder = ball.holder;
  if (kind() == CONTEST_SCRUM) {
    if (holder == nullptr) {
      outcome = landed() ? 1 : 3;
      match_review.rate_scrum(start_team, outcome);
      return;
    }
    // The winner must also hold the ball; otherwise the outcome stays at 3 and nobody is rated.
    if (winning_team < 0 || winning_team != holder->team_index) return;
    if (winning_team == start_team) {
      outcome = person_controls(start_team) ? 4 : 3;
      match_review.rate_scrum(start_team, 4);
    } else {
      outcome = person_controls(winning_team) ? 5 : 1;
      match_review.rate_scrum(winning_team, 5);
    }
    return;
  }
  // This comes before the checks on the holder, so the spell keeps its count even when no outcome
  // or rating follows.
  if (possession_spell.running() && winning_team == possession_spell.team) {
    ++possession_spell.contests_won;
    possession_spell.handlers = 0;
    commentary_raise_event(12);
  }
  if (winning_team < 0) return;
  auto rate = [this](int32_t team, int32_t change) {
    if (kind() == CONTEST_MAUL) match_review.rate_maul(team, change);
    else match_review.rate_ruck(team, change);
  };
  if (holder == nullptr) {
    if (end_holder == nullptr) return;
    outcome = 2;
    rate(end_holder->team_index, 2);
    return;
  }
  if (holder->team_index != winning_team) return;
  if (winning_team == start_team) {
    outcome = 3;
    rate(winning_team, 4);
    return;
  }
  const float x = ball.body.position.x;
  // A turnover is scored by place, measured from the winner's own goal line at x = 50 for side 1
  // and -50 for side 0. For side 0, x = -30 gives 1, x = 0 gives 4 and x = 25 gives 5; the rating
  // is 5 in all three.
  const bool own_22 = holder->side == 1 ? x > 28.0f : x < -28.0f;
  const bool deep = holder->side == 1 ? x < -20.0f : x > 20.0f;
  outcome = own_22 ? 1 : deep ? 5 : 4;
  rate(winning_team, 5);
}

// Tackles.

void TACKLE_TRACKER::reset() { reset_base(); }

void TACKLE_TRACKER::note_tackle(uint32_t bits) {
  // Falls back to the previous holder because the tackle may already have knocked the ball loose.
  // The slot check keeps the count inside the spell's array.
  const PLAYER* tackled = ball.holder != nullptr ? ball.holder : ball.previous_holder;
  if (possession_spell.running() && tackled != nullptr && tackled->slot >= 0 && tackled->slot < SPELL_SLOTS) {
    ++possession_spell.tackles[tackled->slot];
  }
  flags |= bits;
  last_time = now();
  if (state == TRACKER_IDLE) {
    state = TRACKER_RUNNING;
    start_time = last_time;
  }
}

int32_t TACKLE_TRACKER::update() {
  if (state == TRACKER_ARMED || state == TRACKER_RUNNING) {
    if (since_more_than(last_time, NOTE_SETTLE_SECONDS)) state = TRACKER_ENDED;
  } else if (state == TRACKER_ENDED || state == TRACKER_SEEN) {
    // Waits only while the named player keeps the ball in open play.
    return judge_when_settled(
        *this, last_phase() != PHASE_OPEN_PLAY || ball.is_loose_at_rest() || landed() || ball.holder != player);
  }
  return state;
}

// Every tackle gets a neutral 3 and moves no rating.
void TACKLE_TRACKER::judge() { outcome = 3; }
