// The commentary's life in a match. The director that chooses what to say is not built yet: at
// match start the speaker loads its bank, each tick sets the commentary clock and keeps the
// ball-carrier tracker up to date (the crowd reads it for its cheer at a clean break), and at
// match end the speaker frees its bank. Nothing is said unless something asks the speaker.
#pragma once
#include <cstdint>

#include "audio/commentary_situations.h"

struct COMMENTARY_CANDIDATE;

// The director's timing: the speaker's silence, the candidate it is waiting to say, the follow-up
// said right after a given phrase, and the clocks that space the remarks. The requests themselves
// are the records of commentary_request.h.
struct COMMENTARY_DIRECTOR {
  COMMENTARY_CANDIDATE* best = nullptr;
  uint8_t waiting = 0;  // the best candidate's delay has not run out
  float silence = 10.0f;
  float silence_start = 0.0f;
  uint8_t speaking_seen = 0;
  int32_t wait_group = 0;
  uint8_t follow_up_armed = 0;
  float follow_up_time = 0.0f;
  int32_t follow_up_said = 0;
  float kick_remark_time = 0.0f;
  float topic_time = 0.0f;
  float remark_time = 0.0f;
  float periodic_topic_time = 0.0f;
  float run_remark_time = 0.0f;
  float once_time = 0.0f;

  void reset() { *this = COMMENTARY_DIRECTOR(); }
};

extern COMMENTARY_DIRECTOR commentary_director;

// Follows the speaker once a tick: the end of speech, the silence since, the last phrase said,
// the spell's handlers, the queued and held requests, and the idle filler over a set piece.
void update_speech_state();
// The best candidate (highest priority, earliest among equals) once its delay has passed; true
// when a phrase was said. Names and failed says empty the list.
bool speak_best_candidate();
// Everything waiting to be said is dropped, as at half time and the end of a period.
void flush_commentary();

// At match start: with commentary on and outside training the speaker loads its bank and the
// tracker starts empty; otherwise commentary is disabled and nothing is loaded.
void commentary_start_match();
// Last call of every tick, with the total game time.
void commentary_update(float total_time);
// The game time last given to commentary_update: every commentary time stamp reads it.
float commentary_clock();
