/*
 * Drives the commentary tick by tick. commentary_update moves the clock, brings the silence and
 * the last phrase up to date, and classifies the situation before the analysers offer candidates,
 * so that they work on this tick's state. The best row is then tried, and the follow-up and topics
 * come after it. The steps share the candidate list and commentary_director, whose best pointer
 * refers into that list. commentary_start_match has to run first, since without a loaded bank the
 * update returns at once.
 */
#include "audio/commentary_director.h"

#include "audio/carrier_tracker.h"
#include "audio/commentary_records.h"
#include "audio/commentary_choice.h"
#include "audio/commentary_request.h"
#include "audio/commentary_rules.h"
#include "audio/commentary_speaker.h"
#include "audio/commentary_topics.h"
#include "audio/phrase_groups.h"
#include "core/sound_library.h"
#include "audio/play_trackers.h"
#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/player.h"

COMMENTARY_DIRECTOR commentary_director;

namespace {

constexpr int32_t TRAINING_MODE = 3;
constexpr int32_t INTERRUPT_PRIORITY = 97;
constexpr int32_t FILLER_PRIORITY = 6;
constexpr int32_t EVENT_OPENING = 56;
constexpr float OPENING_TIME = 2.0f;
constexpr float RUN_REMARK_SPACING = 25.0f;
constexpr float FOLLOW_UP_GAP = 3.0f;

// An alias, not a copy: assigning now moves commentary_director.clock, and reset() puts it back to
// 0.
float& now = commentary_director.clock;
DIRECTOR_WATCHER watcher = nullptr;

void run_remark() {
  const int32_t code = commentary_situations.situation;
  if (code < 9 || code > 11) return;
  // An offer does not restart this spacing; speak_best_candidate does once a line of filler
  // priority is said. The time starts at 0, so no run remark comes in the first 25 s.
  if (!(now - commentary_director.kick_remark_time > RUN_REMARK_SPACING)) return;
  COMMENTARY_REQUEST request;
  // Situations 9, 10 and 11 become groups 33, 34 and 35, so both runs of numbers must stay
  // consecutive.
  request.set(code + 24, COMMENTARY_NEXT_VARIANT, nullptr, nullptr, FILLER_PRIORITY);
  offer_commentary_candidate(request, 0.5f);
}

// The follow-up is queued right after its wait group's phrase, and dropped when another group
// plays once it was armed.
void queue_follow_up() {
  COMMENTARY_DIRECTOR& d = commentary_director;
  const int32_t group = current_phrase()->group();
  // Unarmed, any other group playing is simply waited out; once armed, another group ends the wait
  // and drops the follow-up.
  if (d.follow_up_armed == 0) {
    if (d.wait_group == 0) return;
    if (group == COMMENTARY_NO_GROUP) {
      // Silence arms the wait but sends nothing yet: the wait group still has to be heard first.
      d.follow_up_armed = 1;
      return;
    }
    if (group != d.wait_group) return;
    d.follow_up_armed = 1;
  } else if (group == COMMENTARY_NO_GROUP) {
    return;
  } else if (group != d.wait_group) {
    drop_follow_up();
    return;
  }
  // The stamp plus the speech length is when the phrase should end. Said at 100 with a length of
  // 2, it can be followed until 105; later the follow-up is held back, not dropped.
  if (!(now > d.follow_up_time) || now - (commentary_last_said.time() + speech_length()) > FOLLOW_UP_GAP) return;
  // A refusal leaves the follow-up and its armed state untouched, so the next tick tries again.
  if (!queue_commentary_request(commentary_follow_up)) return;
  d.follow_up_said = commentary_follow_up.group();
  d.follow_up_time = now;
  commentary_follow_up.clear();  // said, not dropped
  drop_follow_up();
}

}  // namespace

void commentary_start_match() {
  // The phrases take their turns from where start-up left them, whatever an earlier match said.
  restore_phrase_rotations();
  if (commentary_settings().commentary_on() == 1 && match.options().game_mode != TRAINING_MODE) {
    commentary_enable();
  } else {
    commentary_disable();
    return;
  }
  // The clock too, before the load is told: it still holds the last match's time.
  commentary_director.reset();
  load_commentary();
  // Requests hold pointers to players, so rows from an earlier match must not stay in the list.
  clear_commentary_records();
  commentary_situations.reset();
  commentary_topics.reset();
  carrier_tracker.reset();
  reset_play_trackers();
  // Every record starts the match from its first value: nothing of a match played before this
  // one in the same run is told in it.
  carry_note = CARRY_NOTE();
  carry_note.reset();
  possession_spell.reset();
  substitution_note = SUBSTITUTION_NOTE();
  match_review.reset();
  match_review.compute_match_up();
}

void commentary_update(float total_time) {
  if (sound_available() == 0 || speaker.bank_loaded == 0 || !is_commentary_enabled()) return;
  now = total_time;
  COMMENTARY_SITUATIONS& s = commentary_situations;
  // Raised ahead of the classification below, and the flag keeps it to one time per match.
  if (now > OPENING_TIME && s.opening_raised == 0) {
    commentary_raise_event(EVENT_OPENING);
    s.opening_raised = 1;
  }
  update_speech_state();
  s.situation = classify_commentary_situation();
  if (s.situation != 0) {
    DIRECTOR_EVENT e;
    e.code = s.situation;
    e.cause = s.from_event != 0 ? "event" : "seen";
    tell_director_watcher(e);
  }
  analyse_stoppage();
  analyse_contest();
  analyse_kick();
  analyse_pass();
  analyse_tackle();
  analyse_lineout();
  carrier_tracker.update();
  analyse_ball_carrier();
  analyse_match_flow();
  run_remark();
  analyse_score();
  analyse_possession_change();
  speak_best_candidate();
  queue_follow_up();
  offer_periodic_topic();
  choose_commentary();
}

float commentary_clock() { return now; }

void install_director_watcher(DIRECTOR_WATCHER w) { watcher = w; }

// Taken by value, so the clock is stamped on a copy and callers need not fill it in.
void tell_director_watcher(DIRECTOR_EVENT event) {
  if (watcher == nullptr) return;
  event.clock = now;
  watcher(event);
}


namespace {

// Rows, waiting and best go together: best points into the rows and would otherwise refer to an
// emptied one.
void clear_candidates() {
  for (COMMENTARY_CANDIDATE& row : commentary_candidates) row.clear();
  commentary_director.waiting = 0;
  commentary_director.best = nullptr;
}

// The set pieces whose wait the idle filler talks over: the touch kicks, the goal kick, the
// line-out throw, the scrum bind, the maul contest and the drop-out kick.
bool filler_phase(int32_t phase) {
  switch (phase) {
    case 17: case 25: case 29: case 34: case 38: case 47: case 58: return true;
    default: return false;
  }
}

constexpr float FILLER_SILENCE = 3.0f;
constexpr float KICK_REMARK_SPACING = 25.0f;
constexpr float FILLER_DELAY = 2.5f;

void offer_filler() {
  const COMMENTARY_DIRECTOR& d = commentary_director;
  const int32_t phase = match.current_phase_id();
  if (d.waiting != 0 || d.silence <= FILLER_SILENCE || phase == PHASE_OPEN_PLAY) return;
  if (now - d.kick_remark_time <= KICK_REMARK_SPACING || !filler_phase(phase)) return;
  if (d.best != nullptr && (d.best->priority() >= FILLER_PRIORITY || commentary_last_said.priority() == 13 ||
                            kick_tracker.state != TRACKER_IDLE)) {
    return;
  }
  const BALL_POSITION_REMARK remark = commentary_rules().rule_ball_position();
  // With nothing to remark on, the spacing time stays as it was and the next tick may ask again.
  if (remark.group == COMMENTARY_NO_GROUP) return;
  COMMENTARY_REQUEST request;
  request.set_group(remark.group);
  request.variant_index = remark.variant;
  request.set_priority(FILLER_PRIORITY);
  DIRECTOR_EVENT e;
  e.kind = DIRECTOR_EVENT_KIND::filler;
  e.code = remark.group;
  e.priority = FILLER_PRIORITY;
  e.delay = FILLER_DELAY;
  e.accepted = offer_commentary_candidate(request, FILLER_DELAY);
  tell_director_watcher(e);
  // Stamped even when the offer was refused, so the next attempt also waits out the 25 s.
  commentary_director.kick_remark_time = now;
}

// The strict comparison keeps the earlier row on a tie: priorities 6, 40, 40 give the second row.
// If the winner has no group, there is nothing to say and the result is null.
COMMENTARY_CANDIDATE* best_candidate() {
  COMMENTARY_CANDIDATE* best = &commentary_candidates[0];
  for (COMMENTARY_CANDIDATE& row : commentary_candidates) {
    if (row.priority() > best->priority()) best = &row;
  }
  return best->group() != COMMENTARY_NO_GROUP ? best : nullptr;
}

}  // namespace

void update_speech_state() {
  COMMENTARY_DIRECTOR& d = commentary_director;
  const bool speaking = is_speaking();
  if (!speaking && d.speaking_seen != 0) {
    d.speaking_seen = 0;
    forget_last_sample();
    clear_current_phrase();
    d.silence_start = now;
  } else if (speaking) {
    d.speaking_seen = 1;
  }
  // Silence stays 0 during speech and counts from its last tick: speech last seen at 60 gives 4 at
  // 64, enough for the filler.
  if (speaking) d.silence_start = now;
  d.silence = now - d.silence_start;
  const STAMPED_REQUEST* phrase = current_phrase();
  // Copied only when the group changes, so the stamp remains that of the tick the phrase was first
  // seen rather than moving on each tick.
  if (phrase->group() != COMMENTARY_NO_GROUP && phrase->group() != commentary_last_said.group()) {
    commentary_last_said.assign(phrase);
  }
  const PLAYER* holder = ball.holder;
  if (possession_spell.running() && holder != nullptr && holder->slot >= 0 && holder->slot < SPELL_SLOTS) {
    // Must come before the increment: a count of 0 marks a slot's first tick with the ball in this
    // spell, which makes him a new handler.
    if (possession_spell.holding_ticks[holder->slot] == 0) ++possession_spell.handlers;
    ++possession_spell.holding_ticks[holder->slot];
  }
  if (has_queued_phrase() && !speaking) {
    // A waiting candidate of 50 throws out a queued phrase of 40; at equal priority the queued
    // phrase is tried. If it starts, the held request and the filler are skipped this tick, and if
    // it fails it is discarded.
    if (d.waiting != 0 && d.best != nullptr && d.best->priority() > speaker.queued.priority) {
      clear_queued_phrase();
    } else {
      if (flush_phrase_request()) return;
      clear_queued_phrase();
    }
  }
  // A held request is said only while no candidate waits out its delay; otherwise, or when saying
  // it fails, it is dropped.
  if (pending_priority() != COMMENTARY_NO_PRIORITY) {
    if (d.waiting == 0 && say_phrase(SAY_HELD_REQUEST, COMMENTARY_NEXT_VARIANT, nullptr, nullptr, COMMENTARY_NO_PRIORITY)) {
      return;
    }
    say_phrase(DROP_HELD_REQUEST, COMMENTARY_NEXT_VARIANT, nullptr, nullptr, COMMENTARY_NO_PRIORITY);
  }
  offer_filler();
}

bool speak_best_candidate() {
  COMMENTARY_DIRECTOR& d = commentary_director;
  COMMENTARY_CANDIDATE* row = best_candidate();
  if (row == nullptr) return false;
  d.best = row;
  // Both comparisons are strict, so a line of 97 neither cuts in nor is cut. This comes before the
  // delay check: speech stops at once even if the new row must still wait.
  if (is_speaking() && commentary_last_said.priority() < INTERRUPT_PRIORITY && row->priority() > INTERRUPT_PRIORITY) {
    DIRECTOR_EVENT e;
    e.kind = DIRECTOR_EVENT_KIND::interrupt;
    e.code = row->group();
    e.priority = row->priority();
    tell_director_watcher(e);
    stop_speaking();
  }
  // A row stamped at 100 with a delay of 0.5 is said on the first tick after 100.5. Until then the
  // waiting flag holds back the filler and held requests.
  if (now <= row->time() + row->delay) {
    d.waiting = 1;
    return false;
  }
  const int32_t group = row->group();
  // The name codes are negative, not groups of the phrase table, so they are handled before the
  // resident count is looked up.
  if (group == SAY_PLAYER_NAME || group == SAY_OTHER_PLAYER_NAME) {
    if (say_phrase(group, COMMENTARY_NEXT_VARIANT, row->player(), row->other_player(), row->priority())) {
      commentary_last_spoken = *row;
    } else {
      say_phrase(DROP_HELD_REQUEST, COMMENTARY_NEXT_VARIANT, nullptr, nullptr, COMMENTARY_NO_PRIORITY);
    }
    clear_candidates();
    return false;
  }
  const bool said = group_resident_count(group) > 0
                        ? say_phrase(group, row->variant(), row->player(), row->other_player(), row->priority())
                        : say_phrase_on_demand(group, row->variant(), row->player(), row->other_player(), row->priority());
  if (said) {
    // The row lies in the list itself, so its priority and contents must be read before
    // clear_candidates empties it.
    if (row->priority() == FILLER_PRIORITY) d.kick_remark_time = now;
    commentary_last_spoken = *row;
    clear_candidates();
    return true;
  }
  // The end-of-match summary is tried again next tick.
  if (row->priority() == 41 || row->priority() == 42) return false;
  // One failed attempt empties the whole list; lower rows are not tried in its place.
  say_phrase(DROP_HELD_REQUEST, COMMENTARY_NEXT_VARIANT, nullptr, nullptr, COMMENTARY_NO_PRIORITY);
  clear_candidates();
  return false;
}

// Drops what is waiting in the list, the queue, the follow-up and the held request; the phrase
// being spoken is not stopped here.
void flush_commentary() {
  DIRECTOR_EVENT e;
  e.kind = DIRECTOR_EVENT_KIND::flush;
  tell_director_watcher(e);
  commentary_director.silence = 0.0f;
  clear_candidates();
  clear_queued_phrase();
  drop_follow_up();
  say_phrase(DROP_HELD_REQUEST, COMMENTARY_NEXT_VARIANT, nullptr, nullptr, COMMENTARY_NO_PRIORITY);
}
