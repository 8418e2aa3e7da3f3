// The one number a tick the commentary reacts to. Match code and the commentary's own trackers
// raise events (1..62); once a tick the classifier turns the waiting event, or else what it sees of
// the match and of the speaker, into the tick's situation code (0 nothing).
#pragma once
#include <cstdint>

struct PLAYER;

constexpr int32_t COMMENTARY_EVENT_COUNT = 62;

struct COMMENTARY_SITUATIONS {
  int32_t pending_event = 0;
  PLAYER* event_player = nullptr;
  PLAYER* event_other_player = nullptr;
  int32_t situation = 0;
  uint8_t from_event = 0;  // the tick's situation was a raised event
  int32_t last_notable = 0;
  uint8_t stoppage_pending = 0;
  uint8_t events_blocked = 0;
  uint8_t advantage_seen = 0;
  // Each remembers that its derived situation was already given.
  uint8_t opening_raised = 0;
  uint8_t after_kick_off_armed = 0;
  uint8_t after_summary_armed = 0;
  uint8_t after_opening_armed = 0;
  uint8_t time_up_seen = 0;
  uint8_t five_passes_seen = 0;
  uint8_t final_said = 0;
  uint8_t closing_armed = 0;
  uint8_t ending_said = 0;
  uint8_t loose_seen = 0;
  uint8_t dead_seen = 0;
  uint8_t lineout_holder_seen = 0;  // shared with the carry note
  uint8_t summary_started = 0;
  float summary_time = 0.0f;
  uint8_t summary_done = 0;
  uint8_t summary_refused = 0;
  uint8_t periodic_armed = 0;
  float periodic_time = 0.0f;
  uint8_t post_hit = 0;

  void reset() { *this = COMMENTARY_SITUATIONS(); }
};

extern COMMENTARY_SITUATIONS commentary_situations;

// Refused once events are blocked, at full time (but for the end of a period), and outside 1..62.
void commentary_raise_event(int32_t code);
// The players are kept even when the event is refused.
void commentary_raise_event_with_players(int32_t code, PLAYER* player, PLAYER* other_player);
// The tick's code; the caller stores it as the situation.
int32_t classify_commentary_situation();
