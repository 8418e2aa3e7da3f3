/*
 * Works out which situation the commentary could speak of now. Other code leaves an event through
 * commentary_raise_event, which keeps a single pending code; classify_commentary_situation takes
 * that first, then goes through speech, clock, ending and ball tests in a fixed order and returns
 * at the first that holds. What has already been given is remembered in the bytes of
 * commentary_situations, one of them shared with CARRY_NOTE::update. The score counters and the
 * phase change come last, so they wait whenever an earlier test returns.
 */
#include "audio/commentary_situations.h"

#include <cmath>
#include <initializer_list>

#include "audio/commentary_director.h"
#include "match_model/match_seam.h"
#include "audio/commentary_records.h"
#include "audio/commentary_request.h"
#include "audio/commentary_speaker.h"
#include "audio/commentary_topics.h"
#include "audio/play_trackers.h"
#include "match_flow/match.h"
#include "match_flow/match_setup.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/team.h"

COMMENTARY_SITUATIONS commentary_situations;

namespace {

constexpr int32_t EVENT_TRY = 21;
constexpr int32_t EVENT_SCRUM_TRY = 25;
constexpr int32_t EVENT_STOPPAGE = 33;
constexpr int32_t EVENT_STOPPAGE_AFTER_ADVANTAGE = 34;
constexpr int32_t EVENT_PERIOD_END = 48;

constexpr int32_t PHASE_PENALTY_TAP = 23;  // the tap taken into open play

// The decisions a stoppage is worth a word for.
bool stoppage_worth_a_word(int32_t type) {
  switch (type) {
    case 7: case 8: case 11: case 12: case 13: case 14: case 15: case 17:
    case 23: case 24: case 25: case 26: case 27: case 28:
      return true;
    default:
      return false;
  }
}

// A try scored by the number 8 from a scrum on the opponents' line.
bool try_from_scrum() {
  if (match_seam().scrum_engaged() == 0 || contest_tracker.kind() != CONTEST_SCRUM) return false;
  const PLAYER* scorer = ball.previous_holder;
  if (scorer == nullptr || scorer->slot != 8) return false;
  const PLAYER& opponent = scorer->get_opponents().players[7];
  // The opponent's position is measured in place of the scorer's, and the absolute value lets
  // either end of the field count.
  return std::fabs(opponent.kinematics.position.x) > 50.0f;
}

int32_t current_priority() {
  const STAMPED_REQUEST* phrase = current_phrase();
  // The -1 for no phrase is in none of the arming lists, so silence cannot arm a one-shot.
  return phrase != nullptr ? phrase->priority() : COMMENTARY_NO_PRIORITY;
}

bool any_of(int32_t v, std::initializer_list<int32_t> values) {
  for (int32_t x : values) {
    if (x == v) return true;
  }
  return false;
}

// A one-shot armed by the current phrase's priority, given once the speaker falls silent after it.
bool after_speech(uint8_t& armed, int32_t priority, std::initializer_list<int32_t> arming, bool silent) {
  // Tested before the arming below, so the call that arms never fires; that takes a later, silent
  // call.
  if (armed != 0 && silent) {
    armed = 0;
    return true;
  }
  if (armed == 0 && any_of(priority, arming)) armed = 1;
  return false;
}

// The first tick the condition holds gives the situation; the byte clears when it stops holding.
bool first_time(uint8_t& seen, bool holds) {
  if (!holds) {
    seen = 0;
    return false;
  }
  if (seen != 0) return false;
  seen = 1;
  return true;
}

int32_t statistic(int32_t team, int32_t k) {
  return match.match_record != nullptr ? record_word(match.match_record, team, k) : 0;
}

// The review's score counters follow the statistics one step a tick.
void follow_score_statistics() {
  struct MIRROR {
    int32_t team;
    int32_t word;
    int32_t statistic;
  };
  static constexpr MIRROR mirrors[] = {
      {0, RATING_TRIES, STAT_TRIES},         {1, RATING_TRIES, STAT_TRIES},
      {0, RATING_CONVERSIONS, STAT_CONVERSIONS}, {1, RATING_CONVERSIONS, STAT_CONVERSIONS},
      {0, RATING_PENALTY_GOALS, STAT_PENALTY_GOALS}, {1, RATING_PENALTY_GOALS, STAT_PENALTY_GOALS},
  };
  for (const MIRROR& m : mirrors) {
    int32_t& word = match_review.teams[m.team].words[m.word];
    if (word != statistic(m.team, m.statistic)) {
      // Outcome 4 is worth +1. The return allows one step a call, so a counter two tries behind
      // needs two calls to catch up.
      adjust_rating(&word, nullptr, 4, false);
      return;
    }
  }
}

void follow_stage() {
  const float length = match.get_half_length();
  // With a half length of 40, a match time below 10 is stage 0, less than 5 left is stage 2, and
  // the rest is 1.
  const int32_t stage = match.get_match_time() < length / 4.0f ? 0 : match.get_time_left_in_half() < length / 8.0f ? 2 : 1;
  if (stage == match_review.stage) return;
  match_review.previous_stage = match_review.stage;
  match_review.stage = stage;
  commentary_topics.refill_stage_topics();
}

// Reached only when the classifier has found nothing else. Until then match_review.phase keeps the
// older phase, and the change is found on a later call.
int32_t phase_change() {
  const int32_t now = match.current_phase_id();
  if (now == match_review.phase) return 0;
  const int32_t before = match_review.phase;
  match_review.previous_phase = before;
  match_review.phase = now;
  // Only a kick-off in the first second gives 45 or 46; a later one falls through to the codes
  // below.
  if (now == PHASE_KICK_OFF_FLIGHT && match.get_match_time() < 1.0f) return match.is_second_half() ? 46 : 45;
  if (before == PHASE_PENALTY_TAP && now == PHASE_OPEN_PLAY) return 19;
  if (now == PHASE_HALF_TIME) return 47;
  // Must come before the open play test, or a ruck that opens up would give 37 instead of 44 and
  // clear stoppage_pending.
  if (before == PHASE_RUCK_FORMING) return now == PHASE_OPEN_PLAY ? 44 : 35;
  if (now == PHASE_OPEN_PLAY) {
    commentary_situations.stoppage_pending = 0;
    return 37;
  }
  if (before == PHASE_OPEN_PLAY && ball.zone != ZONE_IN_GOAL) return 36;
  return 35;
}

}  // namespace

// One event is kept, so a later raise replaces one not yet classified. Once it is full time and
// flag 5 is not set, only the period end gets through.
void commentary_raise_event(int32_t code) {
  COMMENTARY_SITUATIONS& s = commentary_situations;
  if (code < 1 || code > COMMENTARY_EVENT_COUNT) return;
  if (s.events_blocked != 0) return;
  if (match.is_full_time() && !match.is_flag5_set() && code != EVENT_PERIOD_END) return;
  if (code == EVENT_STOPPAGE) {
    const int32_t stoppage = s.advantage_seen == 1 ? EVENT_STOPPAGE_AFTER_ADVANTAGE : EVENT_STOPPAGE;
    // Cleared before the type is tested, so a stoppage that is not worth a word uses up the
    // advantage too and the next one does not inherit it.
    s.advantage_seen = 0;
    if (!stoppage_worth_a_word(match.decision.live.type)) return;
    s.pending_event = stoppage;
    s.stoppage_pending = 1;
    return;
  }
  if (code == EVENT_TRY) {
    s.pending_event = try_from_scrum() ? EVENT_SCRUM_TRY : EVENT_TRY;
    return;
  }
  s.pending_event = code;
}

void commentary_raise_event_with_players(int32_t code, PLAYER* player, PLAYER* other_player) {
  commentary_raise_event(code);
  commentary_situations.event_player = player;
  commentary_situations.event_other_player = other_player;
}

// The order of the tests is their precedence. A return leaves the tests below it unrun, and their
// one-shots keep their state for the next call.
int32_t classify_commentary_situation() {
  COMMENTARY_SITUATIONS& s = commentary_situations;
  const float now = commentary_clock();
  follow_stage();
  s.from_event = 0;
  if (s.pending_event != 0) {
    const int32_t event = s.pending_event;
    s.pending_event = 0;
    if (event != s.situation) {
      s.from_event = 1;
      return event;
    }
    // A repeat of the current situation is dropped, but with situation back at 0 the same code can
    // pass when it is raised again. The call goes on to the other tests.
    s.situation = 0;
  }
  if (!any_of(s.situation, {0, 12, 35, 40, 41})) s.last_notable = s.situation;

  const bool silent = !is_speaking();
  const int32_t priority = current_priority();
  if (after_speech(s.after_kick_off_armed, priority, {100, 101}, silent)) return 53;
  if (after_speech(s.after_summary_armed, priority, {41, 42}, silent)) return 54;
  if (after_speech(s.after_opening_armed, priority, {93, 94, 99}, silent)) return 39;

  if (s.periodic_armed == 0) {
    if (now - s.periodic_time > 20.0f) {
      s.periodic_armed = 1;
      // The time is set ahead on purpose of the two waits: given at 100, it becomes 120, the byte
      // is released after 130 and 49 comes again after 140.
      s.periodic_time = now + 20.0f;
      return 49;
    }
  } else if (now - s.periodic_time > 10.0f) {
    s.periodic_armed = 0;
  }

  if (first_time(s.time_up_seen, match.is_time_up())) return 62;
  // The count can stay at 5 for many ticks; the byte makes it one remark.
  if (first_time(s.five_passes_seen, possession_spell.passes == 5)) return 17;

  if (s.final_said == 0) {
    // Held back until nothing is being said, waiting, queued or armed to follow.
    if (s.events_blocked != 0 && match_review.phase == PHASE_FULL_TIME_IDLE && silent &&
        commentary_director.waiting == 0 && !has_queued_phrase() && commentary_director.follow_up_armed == 0) {
      s.final_said = 1;
      return 59;
    }
  }
  if (s.closing_armed != 0 && silent) {
    s.closing_armed = 0;
    return 52;
  }
  // A phrase of priority 41 or 42 also arms after_summary_armed, which is tested earlier, so 54
  // goes out first and 52 on a later silent call.
  if (s.final_said != 0 && s.closing_armed == 0 && any_of(priority, {41, 42})) s.closing_armed = 1;

  if (s.ending_said == 0 && silent) {
    // Judged by the last phrase said: 103 is enough by itself, 95 needs a summary done and not
    // refused, 42 one done and refused.
    const int32_t last = commentary_last_said.priority();
    if (last == 103 || (last == 95 && s.summary_done != 0 && s.summary_refused == 0) ||
        (last == 42 && s.summary_done != 0 && s.summary_refused != 0)) {
      s.ending_said = 1;
      return 55;
    }
  }
  // This and the next test are fallbacks for when no such phrase comes: more than 60 since
  // summary_time, or more than 10 of silence with events blocked.
  if (s.summary_started != 0 && now - s.summary_time > 60.0f) {
    s.ending_said = 1;
    return 55;
  }
  if (s.ending_said == 0 && s.events_blocked != 0 && commentary_director.silence > 10.0f) {
    s.ending_said = 1;
    return 55;
  }

  const bool landed = ball.has_state(BALL_BOUNCED);
  // Once a bounce has given 40, further bounces give nothing until a call finds the ball with
  // neither a holder nor a bounce.
  if (ball.holder == nullptr && !landed) s.loose_seen = 0;
  if ((match_review.phase == PHASE_OPEN_PLAY || match_review.phase == PHASE_RUCK_FORMING) &&
      (landed || ball.is_loose_at_rest()) && s.loose_seen == 0) {
    s.loose_seen = 1;
    return 40;
  }
  if (first_time(s.dead_seen, ball.zone == ZONE_DEAD)) return 41;
  const int32_t phase = match.current_phase_id();
  if (phase != PHASE_LINEOUT_SETUP) s.lineout_holder_seen = 0;
  if (ball.holder == nullptr && phase == PHASE_LINEOUT_SETUP && s.lineout_holder_seen == 0) {
    s.lineout_holder_seen = 1;
    return 42;
  }
  if (landed || ball.holder != nullptr) s.post_hit = 0;
  follow_score_statistics();
  return phase_change();
}
