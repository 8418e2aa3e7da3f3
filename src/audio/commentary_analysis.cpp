// The ten analysers of the commentary tick. Each reads the tick's situation and its own tracker
// and builds requests through the situation rules; what the rules leave without a group is never
// said.
#include <cmath>

#include "audio/commentary_choice.h"
#include "audio/commentary_director.h"
#include "audio/commentary_records.h"
#include "audio/commentary_rules.h"
#include "audio/commentary_situations.h"
#include "audio/commentary_speaker.h"
#include "audio/commentary_topics.h"
#include "audio/field_zones.h"
#include "audio/play_trackers.h"
#include "core/random.h"
#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/team.h"

namespace {

// Raised by start_possession_spell once the new spell has its team and start position.
constexpr int32_t EVENT_NEW_SPELL = 12;
// Compared with the absolute x of the ball, so it bounds a band on both sides of x = 0.
constexpr float TWENTY_TWO_DISTANCE = 28.0f;
constexpr float KICK_REMARK_SPACING = 25.0f;
constexpr float RUN_REMARK_SPACING = 4.0f;
// A squared distance, matched against ball_distance_sq without a square root: 100 means 10 units
// from the ball.
constexpr float LOOSE_BALL_DISTANCE_SQ = 100.0f;
constexpr int32_t FRIENDLY_MODE = 4;
// Both ends are inclusive: match_summary treats modes 5 to 10 as competition and gives the rest
// the single summary line.
constexpr int32_t FIRST_COMPETITION_MODE = 5;
constexpr int32_t LAST_COMPETITION_MODE = 10;

float now() { return commentary_clock(); }
int32_t situation() { return commentary_situations.situation; }
const COMMENTARY_RULES& rules() { return commentary_rules(); }
int32_t decision_type() { return match.decision.live.type; }
bool in_open_play() { return match.current_phase_id() == PHASE_OPEN_PLAY; }

// The caller fixes the group but leaves the variant to COMMENTARY_NEXT_VARIANT.
COMMENTARY_REQUEST fixed(int32_t group, PLAYER* player, PLAYER* other, int32_t priority) {
  COMMENTARY_REQUEST r;
  r.set(group, COMMENTARY_NEXT_VARIANT, player, other, priority);
  return r;
}

// A name said alone: -2 the player's own, -1 the other player's.
COMMENTARY_REQUEST name_of(int32_t which, PLAYER* player, PLAYER* other, int32_t priority) {
  COMMENTARY_REQUEST r;
  r.set_group(which);
  r.set_player(player);
  r.set_other_player(other);
  r.set_priority(priority);
  return r;
}

// Sets players but no group, so has_group stays false until a rule or the caller fills one in.
COMMENTARY_REQUEST with_players(const PLAY_TRACKER& tracker) {
  COMMENTARY_REQUEST r;
  r.set_player(tracker.player);
  r.set_other_player(tracker.other_player);
  return r;
}

// The priority goes in before the rule runs, so a rule taking this request can read it as the
// topic asked for.
COMMENTARY_REQUEST with_priority(int32_t priority) {
  COMMENTARY_REQUEST r;
  r.set_priority(priority);
  return r;
}

bool has_group(const COMMENTARY_REQUEST& r) { return r.group() != COMMENTARY_NO_GROUP; }
bool odd_draw() { return (random_int() & 1) != 0; }

// Closing a tracker keeps its last play in the review and leaves it idle for the next.
template <typename TRACKER>
void close(TRACKER& live, TRACKER& copy) {
  // The copy must come before the reset, otherwise the review would keep an empty play.
  copy = live;
  live.reset();
}
void close_kick() { close(kick_tracker, match_review.kick_copy); }
void close_pass() { close(pass_tracker, match_review.pass_copy); }
void close_tackle() { close(tackle_tracker, match_review.tackle_copy); }
void close_lineout() { close(lineout_tracker, match_review.lineout_copy); }
void close_contest() { close(contest_tracker, match_review.contest_copy); }

// Callers report before they close or reset the tracker, since the outcome is read from the live
// one.
void tell_judged(const char* tracker, int32_t outcome) {
  DIRECTOR_EVENT e;
  e.kind = DIRECTOR_EVENT_KIND::judged;
  e.tracker = tracker;
  e.outcome = outcome;
  tell_director_watcher(e);
}

// Guards the spell's per-slot arrays: a null player or a slot outside 0 to SPELL_SLOTS - 1 must
// not be used as an index.
bool in_slots(const PLAYER* p) { return p != nullptr && p->slot >= 0 && p->slot < SPELL_SLOTS; }

// The referee's aside while advantage is played: 350 also sours his mood.
COMMENTARY_REQUEST referee_aside() {
  const int32_t group = odd_draw() ? 349 : 350;
  // The mood moves when the request is built, whether or not the line ends up being spoken.
  if (group == 350) ++match_review.referee_mood;
  return fixed(group, nullptr, nullptr, 31);
}

// After a decision, one topic fitting it may be said once.
void decision_topic_after_stoppage() {
  int32_t topic = COMMENTARY_NO_PRIORITY;
  switch (decision_type()) {
    case 12: case 13: case 14: case 15: case 18: case 21: case 22:
      if (kick_tracker.state != TRACKER_IDLE) close_kick();
      if (lineout_tracker.state != TRACKER_IDLE) close_lineout();
      topic = 73;
      break;
    // Closes the trackers but sets no topic, so the rule below is asked with
    // COMMENTARY_NO_PRIORITY.
    case 17:
      if (contest_tracker.state != TRACKER_IDLE) close_contest();
      if (lineout_tracker.state != TRACKER_IDLE) close_lineout();
      if (kick_tracker.state != TRACKER_IDLE) close_kick();
      break;
    case 23: case 24: case 25:
      if (contest_tracker.state != TRACKER_IDLE) close_contest();
      topic = 81;
      break;
    default:
      break;
  }
  COMMENTARY_REQUEST third = with_priority(topic);
  rules().rule_stage_topic(third, 6);
  if (!has_group(third)) return;
  const int32_t p = third.priority();
  // Priorities 45 to 63 must pass the general topic check as well as the stage topic check below;
  // for example 73 needs only the latter.
  if (p >= 45 && p <= 63 && !commentary_topics.general_topic_available(p)) return;
  // The order of the tests matters: request_once is reached only for an available topic, and the
  // topic clock restarts only when the request is taken.
  if (commentary_topics.stage_topic_available(p) && request_once(third)) commentary_director.topic_time = now();
}

void note_score(int32_t code) {
  MATCH_REVIEW& review = match_review;
  // The old leader is saved before the new one is worked out. A level score gives -1, so going
  // from 7-7 to 12-7 leaves previous_leader -1 and leader 0.
  review.previous_leader = review.leader;
  const int32_t home = match.get_score(0);
  const int32_t away = match.get_score(1);
  review.leader = home > away ? 0 : away > home ? 1 : -1;
  const int32_t margin = score_margin_class();
  // previous_margin moves only when the class changes, so it holds the last different class, while
  // previous_leader is overwritten at every call.
  if (margin != review.margin) {
    review.previous_margin = review.margin;
    review.margin = margin;
  }
  // Read from the running spell, so this has to happen before a new possession resets it.
  review.scorer = possession_spell.key_player;
  review.score_situation = code;
}

bool late_in_the_match() {
  return match.is_second_half() && (match_review.stage == 2 || match.is_flag5_set() || match.is_time_up());
}

void try_scored() {
  // Grades the try from 3 to 5. The second test applies only once the first has given 4: five
  // handlers and eight passes reach 5, but four handlers, eight passes and 4 seconds held stay at
  // 3.
  int32_t build_up = 3;
  const float held = carry_note.time_held();
  if (possession_spell.handlers > 4 || held > 5.0f) build_up = 4;
  if (build_up == 4 && (held > 10.0f || possession_spell.passes > 7 || carry_note.handed_off_count > 1)) build_up = 5;
  note_score(21);
  // A plain build-up still takes this path late in the match, except in friendly mode; a build-up
  // of 4 or 5 takes it in every mode.
  if (build_up > 3 || (late_in_the_match() && match.options().game_mode != FRIENDLY_MODE)) {
    if (is_speaking()) {
      // With a phrase already being spoken no reaction is added: the wait is armed on that
      // phrase's group, so the build-up line follows it instead.
      arm_wait_group(current_phrase()->group());
    } else {
      COMMENTARY_REQUEST reaction;
      rules().rule_score_reaction(reaction, 21, build_up);
      arm_wait_group(reaction.group());
      offer_commentary_candidate(reaction, 0.5f);
    }
    COMMENTARY_REQUEST second;
    rules().rule_try_build_up(second, possession_spell);
    // Set after the rule has run, so it replaces whatever priority the rule chose.
    second.set_priority(7);
    set_follow_up(second);
    return;
  }
  COMMENTARY_REQUEST scorer;
  rules().rule_try_scorer(scorer, possession_spell);
  if (is_speaking()) {
    // While something is being said, the scorer's line is only queued and no follow-up is set for
    // it.
    queue_commentary_request(scorer);
    return;
  }
  arm_wait_group(scorer.group());
  COMMENTARY_REQUEST second;
  rules().rule_try_follow_up(second, possession_spell);
  set_follow_up(second);
  offer_commentary_candidate(scorer, 1.0f);
}

// A reaction said at once with the kick's result after it; without a reaction the result alone.
void reaction_then_result(const COMMENTARY_REQUEST& reaction, int32_t code) {
  // The result is built in both cases; only its place changes. With a reaction it becomes the
  // follow-up, and without one it is offered itself with 0.5.
  COMMENTARY_REQUEST result;
  rules().rule_kick_result(result, code);
  if (has_group(reaction)) {
    arm_wait_group(reaction.group());
    offer_commentary_candidate(reaction, 0.0f);
    set_follow_up(result);
  } else {
    offer_commentary_candidate(result, 0.5f);
  }
}

}  // namespace

void start_possession_spell(const PLAYER& holder) {
  possession_spell.reset();
  // A holder whose team index is neither 0 nor 1 gets a spell that belongs to no team.
  possession_spell.team = holder.team_index == 0 || holder.team_index == 1 ? holder.team_index : NO_SPELL_TEAM;
  possession_spell.start = ball.body.position;
  // Raised last, after the spell has been reset and filled, so that whoever handles the event
  // finds the new spell in place.
  commentary_raise_event(EVENT_NEW_SPELL);
}

// Code 34 gets one decision line and nothing else. Code 33 gets a first line, a possible
// follow-up, and then the topic step at the end; any other code is ignored.
void analyse_stoppage() {
  COMMENTARY_SITUATIONS& s = commentary_situations;
  const int32_t code = situation();
  if (code == 34) {
    COMMENTARY_REQUEST r;
    rules().rule_decision(r, 34);
    offer_commentary_candidate(r, 1.0f);
    return;
  }
  if (code != 33) return;
  const bool advantage = match.decision.is_advantage();
  // Decision 15 gets a reaction first while no advantage has been noted. If advantage is on, the
  // flag becomes 1 and the next report of decision 15 takes the other branch; if not, the flag
  // stays 0.
  if (decision_type() == 15 && s.advantage_seen == 0) {
    s.advantage_seen = advantage ? 1 : 0;
    COMMENTARY_REQUEST first;
    rules().rule_score_reaction(first, 33, 0);
    offer_commentary_candidate(first, 1.0f);
    arm_wait_group(first.group());
    COMMENTARY_REQUEST second;
    // The aside replaces the decision line about one time in four, and only under advantage;
    // without advantage no random number is drawn here.
    if (advantage && random_int() % 4 == 0) {
      second = referee_aside();
    } else {
      rules().rule_decision(second, 33);
    }
    set_follow_up(second);
  } else {
    s.advantage_seen = advantage ? 1 : 0;
    COMMENTARY_REQUEST first;
    rules().rule_decision(first, 33);
    offer_commentary_candidate(first, 1.0f);
    arm_wait_group(first.group());
    if (advantage) {
      set_follow_up(referee_aside());
    } else {
      COMMENTARY_REQUEST second;
      if (decision_type() == 13) {
        rules().rule_decision_topic(second);
      } else {
        static constexpr int32_t MOODS[3] = {-1, 0, 1};
        // Moves the referee's mood down, not at all or up. A draw of 0 leaves the second request
        // without a group, so nothing follows the decision.
        const int32_t mood = MOODS[random_int() % 3];
        match_review.referee_mood += mood;
        if (mood != 0) {
          second = with_priority(mood < 0 ? 34 : 33);
          rules().rule_decision_topic(second);
        }
      }
      if (has_group(second)) {
        set_follow_up(second);
      } else {
        // Nothing fits after this decision, so no follow-up may remain waiting behind the group
        // armed above.
        drop_follow_up();
      }
    }
  }
  decision_topic_after_stoppage();
}

void analyse_contest() {
  const int32_t code = situation();
  // These events are described from the tracker as it stands before update() moves it on in this
  // tick.
  if (code == 14 || code == 15) {
    COMMENTARY_REQUEST r;
    rules().rule_contest_event(r, contest_tracker);
    offer_commentary_candidate(r, 1.0f);
  }
  const int32_t state = contest_tracker.update();
  if (state == TRACKER_ENDED) {
    COMMENTARY_REQUEST r;
    rules().rule_contest_event(r, contest_tracker);
    offer_commentary_candidate(r, 0.5f);
    // Moves the tracker past the ended state once its remark has been offered; the later judged
    // state gets its own line.
    contest_tracker.state = TRACKER_SEEN;
  } else if (state == TRACKER_JUDGED) {
    tell_judged("contest", contest_tracker.outcome);
    // A pending stoppage silences the verdict, but the watcher is still told and the tracker still
    // closed.
    if (commentary_situations.stoppage_pending == 0) {
      COMMENTARY_REQUEST r;
      rules().rule_contest_judged(r, contest_tracker);
      offer_commentary_candidate(r, 0.5f);
    }
    close_contest();
  }
}

void analyse_kick() {
  const COMMENTARY_SITUATIONS& s = commentary_situations;
  const int32_t code = situation();
  // Stored before update(), so that this tick's update already sees who took the ball.
  if (code == 1 && kick_tracker.state != TRACKER_IDLE) kick_tracker.receiver = carry_note.holder;
  if (code == 19 && odd_draw()) offer_commentary_candidate(fixed(341, nullptr, nullptr, 13), 1.0f);
  if (code == 60) {
    // Closing comes before update(), which therefore runs on a reset tracker in this tick.
    if (kick_tracker.state != TRACKER_IDLE) close_kick();
    offer_commentary_candidate(fixed(326, s.event_player, s.event_other_player, 28), 0.5f);
  }
  const int32_t state = kick_tracker.update();
  if (state == TRACKER_ENDED) {
    COMMENTARY_REQUEST r = with_players(kick_tracker);
    rules().rule_kick_ended(r, kick_tracker);
    offer_commentary_candidate(r, 1.0f);
    // Priorities 12 and 13 start the spacing clock that the ball position remark below waits on.
    if (r.priority() == 12 || r.priority() == 13) commentary_director.kick_remark_time = now();
    kick_tracker.state = TRACKER_SEEN;
  } else if (state == TRACKER_JUDGED) {
    tell_judged("kick", kick_tracker.outcome);
    match_review.kick_copy = kick_tracker;
    // Kicks at goal and kicks after time is up get no verdict line here, yet the copy and the
    // reset still happen.
    if ((kick_tracker.flags & KICK_AT_GOAL) == 0 && !match.is_time_up()) {
      COMMENTARY_REQUEST r = with_players(kick_tracker);
      rules().rule_kick_judged(r, kick_tracker);
      const int32_t last = commentary_last_said.priority();
      // A position remark fills in only when the rule found nothing, the last thing said was not
      // itself a 12 or 13, more than 25 has passed on the commentary clock, and a one in three
      // draw succeeds. The draw comes last, so it is made only when the rest holds.
      if (!has_group(r) && last != 12 && last != 13 && now() - commentary_director.kick_remark_time > KICK_REMARK_SPACING &&
          random_int() % 3 == 0) {
        const BALL_POSITION_REMARK remark = rules().rule_ball_position();
        if (remark.given) {
          r.set_group(remark.group);
          r.variant_index = remark.variant;
        }
      }
      queue_commentary_request(r);
    }
    kick_tracker.reset();
  }
}

void analyse_pass() {
  const int32_t state = pass_tracker.update();
  if (state == TRACKER_ENDED) {
    COMMENTARY_REQUEST r = with_players(pass_tracker);
    // After a line of priority 16 the request keeps no group, so the pass goes unremarked.
    if (commentary_last_said.priority() != 16) {
      rules().rule_pass_ended(r, pass_tracker);
      // When the rule has nothing, the other player's name is used instead, but only from the
      // spell's second pass on.
      if (!has_group(r) && possession_spell.passes > 1) {
        r.set_group(SAY_OTHER_PLAYER_NAME);
        r.set_priority(1);
      }
    }
    offer_commentary_candidate(r, 0.5f);
    pass_tracker.state = TRACKER_SEEN;
  } else if (state == TRACKER_JUDGED) {
    tell_judged("pass", pass_tracker.outcome);
    if (commentary_situations.stoppage_pending == 0) {
      COMMENTARY_REQUEST r = with_players(pass_tracker);
      rules().rule_pass_judged(r, pass_tracker);
      // Outcome 1 is queued, while the other outcomes are offered with 0.5.
      if (pass_tracker.outcome == 1) {
        queue_commentary_request(r);
      } else {
        offer_commentary_candidate(r, 0.5f);
      }
    }
    close_pass();
  }
}

void analyse_tackle() {
  const int32_t code = situation();
  if (code == 5 || code == 6 || code == 61) {
    COMMENTARY_REQUEST r;
    rules().rule_carry_event(r, carry_note, code);
    offer_commentary_candidate(r, code == 61 ? 1.0f : 0.5f);
    // Closed before update(), so the update below starts from a reset tracker instead of judging
    // the same tackle.
    close_tackle();
    if (carry_note.holder != nullptr) {
      // Each code has its own counter on the carry: 5 tackled, 6 handed off, anything else here
      // (61) missed. All three also add to the holder's tackles in the spell.
      int32_t& count = code == 5 ? carry_note.tackled_count : code == 6 ? carry_note.handed_off_count : carry_note.missed_count;
      ++count;
      if (possession_spell.running() && in_slots(carry_note.holder)) ++possession_spell.tackles[carry_note.holder->slot];
    }
  }
  const int32_t state = tackle_tracker.update();
  if (state == TRACKER_ENDED) {
    COMMENTARY_REQUEST r;
    rules().rule_tackle_ended(r, tackle_tracker);
    offer_commentary_candidate(r, 0.5f);
    tackle_tracker.state = TRACKER_SEEN;
  } else if (state == TRACKER_JUDGED) {
    tell_judged("tackle", tackle_tracker.outcome);
    // Decision 7 is the exception to the silence of a pending stoppage: the tackle verdict is
    // still queued.
    if (commentary_situations.stoppage_pending == 0 || decision_type() == 7) {
      COMMENTARY_REQUEST r;
      rules().rule_tackle_judged(r, tackle_tracker);
      queue_commentary_request(r);
    }
    close_tackle();
  }
}

void analyse_lineout() {
  // Updated first, so the thrower, jumper and partner read below are those of this tick.
  const int32_t state = lineout_tracker.update();
  const int32_t code = situation();
  PLAYER* thrower = lineout_tracker.player;
  if (code == 30) {
    const COMMENTARY_REQUEST r = random_int() % 3 != 0 ? fixed(304, thrower, lineout_tracker.other_player, 19)
                                                      : name_of(SAY_PLAYER_NAME, thrower, nullptr, 2);
    offer_commentary_candidate(r, 0.5f);
  } else if (code == 31) {
    PLAYER* jumper = lineout_tracker.jumper;
    // Only a jumper from the thrower's own team is named; a ball won by the other side gets no
    // line here.
    if (jumper != nullptr && thrower != nullptr && jumper->team_index == thrower->team_index) {
      offer_commentary_candidate(fixed(305, jumper, lineout_tracker.partner, 19), 0.5f);
    }
  } else if (code == 32) {
    if (ball.holder != nullptr) offer_commentary_candidate(fixed(306, ball.holder, nullptr, 19), 0.5f);
  }
  if (state == TRACKER_ENDED) {
    lineout_tracker.state = TRACKER_SEEN;
  } else if (state == TRACKER_JUDGED) {
    tell_judged("lineout", lineout_tracker.outcome);
    match_review.lineout_copy = lineout_tracker;
    if (commentary_situations.stoppage_pending == 0) {
      COMMENTARY_REQUEST r;
      rules().rule_lineout_judged(r, lineout_tracker);
      // The verdict is built in either case but offered only while the ball is less than 28 from x
      // = 0, on either side; at exactly 28 it is dropped.
      if (std::fabs(ball.body.position.x) < TWENTY_TWO_DISTANCE) offer_commentary_candidate(r, 0.5f);
    }
    lineout_tracker.reset();
  }
}

void analyse_ball_carrier() {
  // Must run first: the name, the event and the running remark below all use the holder it finds.
  carry_note.update();
  const int32_t code = situation();
  if (code == 1 && in_open_play()) {
    // The new holder is named unless the ball came from a pass in a spell with more than one
    // handler. A first handler is therefore named even when he took a pass.
    if (!(ball.has_state(BALL_GAINED_FROM_PASS) && possession_spell.handlers > 1)) {
      offer_commentary_candidate(name_of(SAY_PLAYER_NAME, carry_note.holder, nullptr, 2), 0.5f);
    }
  }
  if (code == 2 || code == 3 || code == 4 || code == 7 || code == 8) {
    COMMENTARY_REQUEST r;
    rules().rule_carry_event(r, carry_note, code);
    offer_commentary_candidate(r, 0.5f);
  }
  if (carry_note.holder != nullptr && in_open_play() && code != 33) {
    COMMENTARY_REQUEST r;
    rules().rule_carry_running(r, carry_note);
    if (has_group(r) && now() - commentary_director.run_remark_time > RUN_REMARK_SPACING) {
      // The clock restarts when the remark is offered, not when it is spoken, so an offer that is
      // not used still holds back the next one.
      commentary_director.run_remark_time = now();
      offer_commentary_candidate(r, 1.0f);
    }
  }
}

namespace {

void phase_changed() {
  const int32_t phase = match.current_phase_id();
  switch (phase) {
    case PHASE_OPEN_PLAY: case 45: case 46: case 47: case 48:
      // These phases keep the current spell and say nothing.
      return;
    case 16: case 24:
      offer_commentary_candidate(fixed(94, nullptr, nullptr, 30), 1.0f);
      return;
    case 28:
      offer_commentary_candidate(fixed(109, nullptr, nullptr, 30), 1.0f);
      return;
    case 37:
      if (match_review.previous_phase != PHASE_OPEN_PLAY && decision_type() != 24 && decision_type() != 16) {
        offer_commentary_candidate(fixed(255, nullptr, nullptr, 30), 1.0f);
      }
      return;
    // Clears the spell's counts but keeps its team, start and key player, unlike the full reset in
    // start_possession_spell.
    case 44: {
      POSSESSION_SPELL& spell = possession_spell;
      for (int32_t i = 0; i < SPELL_SLOTS; ++i) {
        spell.holding_ticks[i] = 0;
        spell.tackles[i] = 0;
      }
      spell.passes = 0;
      spell.kicks = 0;
      spell.handlers = 0;
      return;
    }
    default:
      // Any phase not listed starts a fresh spell for whoever holds the ball; with no holder the
      // old spell runs on.
      if (ball.holder != nullptr) start_possession_spell(*ball.holder);
      return;
  }
}

void half_time() {
  if (match.current_phase_id() != PHASE_HALF_TIME || match.is_flag5_set()) return;
  // Flushed before the new lines are armed and queued, because a later flush could take them away
  // as well.
  flush_commentary();
  const COMMENTARY_REQUEST first = fixed(849, nullptr, nullptr, 39);
  const COMMENTARY_REQUEST second = fixed(850, nullptr, nullptr, COMMENTARY_NO_PRIORITY);
  arm_wait_group(849);
  if (is_speaking()) {
    queue_commentary_request(first);
  } else {
    offer_commentary_candidate(first, 1.0f);
  }
  set_follow_up(second);
  commentary_director.topic_time = now();
}

void match_summary() {
  COMMENTARY_SITUATIONS& s = commentary_situations;
  s.summary_time = now();
  s.summary_started = 1;
  // Computed before the rules below are asked for the summary line.
  match_review.compute_summary();
  const int32_t mode = match.options().game_mode;
  COMMENTARY_REQUEST first;
  COMMENTARY_REQUEST second;
  if (mode < FIRST_COMPETITION_MODE || mode > LAST_COMPETITION_MODE) {
    rules().rule_match_summary(first);
    first.set_priority(41);
  } else {
    first = fixed(363, nullptr, nullptr, 40);
    rules().rule_half_time_leader(second);
    second.set_priority(42);
  }
  if (is_speaking()) {
    queue_commentary_request(first);
  } else {
    offer_commentary_candidate(first, 2.5f);
  }
  // Outside modes 5 to 10 the second request was never filled, so only the first line is said.
  if (has_group(second)) {
    arm_wait_group(first.group());
    set_follow_up(second);
  }
}

}  // namespace

void analyse_match_flow() {
  switch (situation()) {
    case 35:
      phase_changed();
      return;
    case 45:
      if (!match.is_flag5_set()) offer_commentary_candidate(fixed(351, nullptr, nullptr, 37), 1.0f);
      return;
    case 46:
      if (match.is_flag5_set()) return;
      match_review.compute_summary();
      // The summary is computed just above, so the choice between 362 and 361 uses the state at
      // this moment.
      offer_commentary_candidate(fixed(match_review.summary() == 5 ? 362 : 361, nullptr, nullptr, 37), 1.0f);
      return;
    case 47:
      half_time();
      return;
    case 48:
      flush_commentary();
      commentary_situations.events_blocked = 1;
      return;
    case 59:
      match_summary();
      return;
    default:
      return;
  }
}

void analyse_score() {
  const int32_t code = situation();
  const int32_t kick = kick_tracker.outcome;
  switch (code) {
    case 21:
      try_scored();
      return;
    case 22: {
      COMMENTARY_REQUEST reaction;
      rules().rule_score_reaction(reaction, 22, kick);
      // While group 99 is being spoken, the reaction waits behind it and the result line is left
      // out.
      if (current_phrase()->group() == 99) {
        arm_wait_group(99);
        set_follow_up(reaction);
        return;
      }
      COMMENTARY_REQUEST result;
      rules().rule_kick_result(result, 22);
      offer_commentary_candidate(reaction, 1.0f);
      arm_wait_group(reaction.group());
      set_follow_up(result);
      return;
    }
    case 23: case 24: {
      note_score(code);
      COMMENTARY_REQUEST reaction;
      // While something is being said the reaction stays empty, so reaction_then_result offers the
      // result alone.
      if (!is_speaking()) {
        // A difficulty below 3 takes the rule's reaction without a draw. From 3 up, about half the
        // kicks get group 125 with the kicker instead.
        if (kick_tracker.difficulty < 3 || !odd_draw()) {
          rules().rule_score_reaction(reaction, code, kick);
        } else {
          reaction = fixed(125, kick_tracker.player, nullptr, 105);
        }
      }
      reaction_then_result(reaction, code);
      return;
    }
    // These codes never call note_score, so leader, margin and scorer stay as they were.
    case 26: case 27: case 28: {
      COMMENTARY_REQUEST reaction;
      rules().rule_score_reaction(reaction, code, kick);
      reaction_then_result(reaction, code);
      return;
    }
    default:
      return;
  }
}

void analyse_possession_change() {
  const COMMENTARY_SITUATIONS& s = commentary_situations;
  PLAYER* holder = ball.holder;
  switch (situation()) {
    case 1: {
      if (holder == nullptr) return;
      const int32_t before = match.previous_phase_id;
      if (s.loose_seen != 0 && in_open_play() && before != 48 && before != 44) {
        offer_commentary_candidate(fixed(176, holder, nullptr, 10), 0.5f);
      }
      const PLAYER* previous = ball.previous_holder;
      if (previous != nullptr && previous->team_index != holder->team_index) {
        // The lost possession is counted only for a previous holder on team 0 or 1, but the new
        // spell starts for any change of team index.
        if (previous->team_index == 0 || previous->team_index == 1) {
          ++match_review.teams[previous->team_index].words[RATING_POSSESSIONS_LOST];
        }
        start_possession_spell(*holder);
      }
      return;
    }
    case 40: {
      if (!in_open_play() || ball.zone != ZONE_FIELD_OF_PLAY || holder != nullptr || !ball.is_loose_at_rest()) return;
      for (const TEAM& team : teams) {
        const PLAYER* nearest = team.by_ball_distance[0];
        // One player of either team at 10 or nearer is enough to stay silent: at 9 the square is
        // 81, which is not above 100. A team with no nearest player does not block the remark.
        if (nearest != nullptr && !(nearest->ball_distance_sq > LOOSE_BALL_DISTANCE_SQ)) return;
      }
      offer_commentary_candidate(fixed(175, nullptr, nullptr, 10), 0.5f);
      return;
    }
    case 42: {
      const int32_t last = commentary_last_said.priority();
      if (ball.has_state(BALL_PASSED | BALL_KICKED) || last == 13 || last == 12) return;
      offer_commentary_candidate(fixed(odd_draw() ? 29 : 38, nullptr, nullptr, 10), 0.5f);
      return;
    }
    case 43:
      // Recorded for every hit, though only kicks at goal and drop goal attempts get a line.
      commentary_situations.post_hit = 1;
      if (kick_tracker.state != TRACKER_IDLE && (kick_tracker.flags & (KICK_AT_GOAL | KICK_DROP_GOAL_ATTEMPT)) != 0) {
        COMMENTARY_REQUEST r;
        rules().rule_post_hit(r);
        offer_commentary_candidate(r, 0.5f);
      }
      return;
    case 44: {
      COMMENTARY_REQUEST r;
      rules().rule_possession_change(r);
      offer_commentary_candidate(r, 0.5f);
      // With no holder at this moment, the previous one's team gets the credit.
      const PLAYER* who = holder != nullptr ? holder : ball.previous_holder;
      if (who != nullptr && (who->team_index == 0 || who->team_index == 1)) {
        ++match_review.teams[who->team_index].words[RATING_QUICK_RUCK_BALL];
      }
      return;
    }
    default:
      return;
  }
}
