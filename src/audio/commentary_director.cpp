#include "audio/commentary_director.h"

#include "audio/carrier_tracker.h"
#include "audio/commentary_records.h"
#include "audio/commentary_choice.h"
#include "audio/commentary_request.h"
#include "audio/commentary_rules.h"
#include "audio/commentary_speaker.h"
#include "audio/commentary_topics.h"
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
float clock = 0.0f;

}  // namespace

void commentary_start_match() {
  if (commentary_settings().commentary_on() == 1 && match.options().game_mode != TRAINING_MODE) {
    commentary_enable();
  } else {
    commentary_disable();
    return;
  }
  load_commentary();
  clock = 0.0f;
  clear_commentary_records();
  commentary_director.reset();
  commentary_situations.reset();
  commentary_topics.reset();
  carrier_tracker.reset();
  reset_play_trackers();
  carry_note.previous = nullptr;
  carry_note.last_event = 0;
  carry_note.reset();
  // The possession spell and the substitution note carry on from where they stand.
  match_review.reset();
  match_review.compute_match_up();
}

void commentary_update(float total_time) {
  clock = total_time;
  carrier_tracker.update();
}

float commentary_clock() { return clock; }


namespace {

void clear_candidates() {
  for (COMMENTARY_CANDIDATE& row : commentary_candidates) row.clear();
  commentary_director.waiting = 0;
  commentary_director.best = nullptr;
}

void drop_follow_up() {
  commentary_director.wait_group = 0;
  commentary_director.follow_up_armed = 0;
  commentary_follow_up.clear();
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
  if (clock - d.kick_remark_time <= KICK_REMARK_SPACING || !filler_phase(phase)) return;
  if (d.best != nullptr && (d.best->priority() >= FILLER_PRIORITY || commentary_last_said.priority() == 13 ||
                            kick_tracker.state != TRACKER_IDLE)) {
    return;
  }
  const BALL_POSITION_REMARK remark = commentary_rules().rule_ball_position();
  if (remark.group == COMMENTARY_NO_GROUP) return;
  COMMENTARY_REQUEST request;
  request.set_group(remark.group);
  request.variant_index = remark.variant;
  request.set_priority(FILLER_PRIORITY);
  offer_commentary_candidate(request, FILLER_DELAY);
  commentary_director.kick_remark_time = clock;
}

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
    d.silence_start = clock;
  } else if (speaking) {
    d.speaking_seen = 1;
  }
  if (speaking) d.silence_start = clock;
  d.silence = clock - d.silence_start;
  const STAMPED_REQUEST* phrase = current_phrase();
  if (phrase->group() != COMMENTARY_NO_GROUP && phrase->group() != commentary_last_said.group()) {
    commentary_last_said.assign(phrase);
  }
  const PLAYER* holder = ball.holder;
  if (possession_spell.running() && holder != nullptr && holder->slot >= 0 && holder->slot < SPELL_SLOTS) {
    if (possession_spell.holding_ticks[holder->slot] == 0) ++possession_spell.handlers;
    ++possession_spell.holding_ticks[holder->slot];
  }
  if (has_queued_phrase() && !speaking) {
    if (d.waiting != 0 && d.best != nullptr && d.best->priority() > speaker.queued.priority) {
      clear_queued_phrase();
    } else {
      if (flush_phrase_request()) return;
      clear_queued_phrase();
    }
  }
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
  if (is_speaking() && commentary_last_said.priority() < INTERRUPT_PRIORITY && row->priority() > INTERRUPT_PRIORITY) {
    stop_speaking();
  }
  if (clock <= row->time() + row->delay) {
    d.waiting = 1;
    return false;
  }
  const int32_t group = row->group();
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
    if (row->priority() == FILLER_PRIORITY) d.kick_remark_time = clock;
    commentary_last_spoken = *row;
    clear_candidates();
    return true;
  }
  // The end-of-match summary is tried again next tick.
  if (row->priority() == 41 || row->priority() == 42) return false;
  say_phrase(DROP_HELD_REQUEST, COMMENTARY_NEXT_VARIANT, nullptr, nullptr, COMMENTARY_NO_PRIORITY);
  clear_candidates();
  return false;
}

void flush_commentary() {
  commentary_director.silence = 0.0f;
  clear_candidates();
  clear_queued_phrase();
  drop_follow_up();
  say_phrase(DROP_HELD_REQUEST, COMMENTARY_NEXT_VARIANT, nullptr, nullptr, COMMENTARY_NO_PRIORITY);
}
