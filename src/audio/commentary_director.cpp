#include "audio/commentary_director.h"

#include "audio/carrier_tracker.h"
#include "audio/commentary_records.h"
#include "audio/commentary_request.h"
#include "audio/commentary_speaker.h"
#include "audio/commentary_topics.h"
#include "audio/play_trackers.h"
#include "match_flow/match.h"

COMMENTARY_DIRECTOR commentary_director;

namespace {

constexpr int32_t TRAINING_MODE = 3;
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

