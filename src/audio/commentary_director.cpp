#include "audio/commentary_director.h"

#include "audio/carrier_tracker.h"
#include "audio/commentary_request.h"
#include "audio/commentary_speaker.h"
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
  carrier_tracker.reset();
}

void commentary_update(float total_time) {
  clock = total_time;
  carrier_tracker.update();
}

float commentary_clock() { return clock; }

