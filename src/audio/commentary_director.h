// The commentary's life in a match: at match start the speaker loads its bank and every record of
// the director starts afresh; each tick the director follows the speaker, classifies the tick,
// lets the analysers offer what could be said, says the best candidate once its delay has passed,
// queues the follow-up and chooses topics. At match end the speaker frees its bank.
#pragma once
#include <cstdint>

#include "audio/commentary_situations.h"

struct COMMENTARY_CANDIDATE;

// The director's timing: the speaker's silence, the candidate it is waiting to say, the follow-up
// said right after a given phrase, and the clocks that space the remarks. The requests themselves
// are the records of commentary_request.h.
struct COMMENTARY_DIRECTOR {
  float clock = 0.0f;  // the game time last given to commentary_update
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
// director's records, trackers and review start afresh; otherwise commentary is disabled and
// nothing is loaded or reset.
void commentary_start_match();
// Last call of every tick, with the total game time; nothing at all without sound, without the
// bank or with commentary off.
void commentary_update(float total_time);
// The game time last given to commentary_update: every commentary time stamp reads it.
float commentary_clock();

// What the director does, for a watcher that logs it (the match runner); nothing watches in the
// game.
enum class DIRECTOR_EVENT_KIND { situation, offer, once, queue, follow_up, follow_up_dropped, filler, interrupt, flush, judged };
struct DIRECTOR_EVENT {
  DIRECTOR_EVENT_KIND kind = DIRECTOR_EVENT_KIND::situation;
  float clock = 0.0f;
  int32_t code = 0;  // the situation, or the request's group
  int32_t priority = -1;
  float delay = 0.0f;
  bool accepted = true;
  const char* cause = "";  // a situation's: "event" raised, "seen" by the classifier
  const char* tracker = "";
  int32_t outcome = 0;
};
using DIRECTOR_WATCHER = void (*)(const DIRECTOR_EVENT& event);
void install_director_watcher(DIRECTOR_WATCHER watcher);
void tell_director_watcher(DIRECTOR_EVENT event);
