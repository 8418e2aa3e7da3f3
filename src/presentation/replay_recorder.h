// The match's recent past for replays: a ring of frames, one per simulation tick, with where the
// 33 people stood and what they were playing, and a ring of ball events (motion changes and
// carrier changes) from which the ball's path is rebuilt. The rings live only in memory, so the
// records keep their natural layout.
#pragma once
#include <cstdint>

#include "match_model/motion_records.h"
#include "presentation/match_sources.h"

struct PERSON;
struct BALL_SERVICES_SEAM;

constexpr int32_t REPLAY_PEOPLE = 33;
// Slots 0-14 team 0's players, 15-29 team 1's, 30-32 referee and the two touch judges.
constexpr int32_t REPLAY_FIRST_OFFICIAL = 30;

struct REPLAY_PERSON {
  VECTOR_3D position;
  float heading = 0.0f;
  int32_t anim = 0;
  float anim_time = 0.0f;
  // Seconds after the previous tick at which the current animation began; 0 when it did not change.
  float anim_switch_time = 0.0f;
};

struct REPLAY_FRAME {
  REPLAY_PERSON people[REPLAY_PEOPLE];
  float match_time = 0.0f;
  float tick_step = 0.0f;
  uint8_t placement_cut = 0;
};

constexpr uint8_t REPLAY_EVENT_BALL = 0;
constexpr uint8_t REPLAY_EVENT_CARRIER = 1;

struct REPLAY_EVENT {
  BALL_BODY ball;
  int32_t frame_index = 0;
  float time = 0.0f;
  uint8_t kind = REPLAY_EVENT_BALL;
  int32_t team = 0;
  int32_t player = 0;
};

// What one tick hands the recorder: the clock, the placement cut and the 33 people in slot order.
// A null person (a match without officials) is recorded as a cleared record.
struct REPLAY_TICK {
  float match_time = 0.0f;
  float tick_step = 0.0f;
  uint8_t placement_cut = 0;
  const PERSON* people[REPLAY_PEOPLE] = {};
  float anim_switch_times[REPLAY_PEOPLE] = {};
};

struct REPLAY_CAPACITY {
  int32_t frames = 0;
  int32_t events = 0;
};
// 0 gives none; 1, 3 and 4 their own sizes; every other value the default size of 2.
REPLAY_CAPACITY replay_capacity_for_setting(int32_t setting);

// Per person slot during playback: the animation being blended to (-1 none) and the blend
// direction (+1 or -1); the playback fills it, the recorder only clears it.
struct REPLAY_BLEND_CACHE_ENTRY {
  int32_t anim = 0;
  int32_t direction = 0;
};

struct REPLAY_RECORDER {
  REPLAY_FRAME* frames = nullptr;
  int32_t frame_capacity = 0;
  int32_t event_capacity = 0;
  uint8_t stepping = 0;
  int32_t oldest_frame = 0;
  int32_t write_position = 0;
  int32_t frames_recorded = 0;
  int32_t play_frame = 0;
  int32_t play_frame_number = 0;
  int32_t shown_frame_number = 0;
  int32_t update_time = 0;
  int32_t previous_update_time = 0;
  int32_t speed = 0;
  uint8_t instant = 0;
  uint8_t instant_finished = 0;
  float step = 0.0f;
  float play_time = 0.0f;
  float play_offset = 0.0f;
  float fraction = 0.0f;
  int32_t frames_moved = 0;
  BALL_BODY saved_ball;
  REPLAY_EVENT* events = nullptr;
  int32_t event_write_position = 0;
  int32_t event_play_position = 0;
  int32_t events_recorded = 0;
  int32_t oldest_event = 0;
  int32_t slow_from_frame = 0;
  int32_t scoring_event_distance = 0;
  REPLAY_BLEND_CACHE_ENTRY blend_cache[REPLAY_PEOPLE];
  // Events from oldest_event up to the write position; tells a full kept ring from an empty one.
  int32_t events_kept = 0;
  // Playback: the kept events passed (0 to events_kept), so a full ring's start and end differ;
  // event_play_position is its ring index.
  int32_t event_play_number = 0;
  // The people as the live match left them when a replay started (people_saved 1, until the
  // replay finishes or the next frame is recorded): a phase may move them after its tick's frame
  // was recorded, so the newest frame is not always where they stand.
  REPLAY_PERSON saved_people[REPLAY_PEOPLE];
  uint8_t people_saved = 0;

  REPLAY_RECORDER() = default;
  REPLAY_RECORDER(const REPLAY_RECORDER&) = delete;
  REPLAY_RECORDER& operator=(const REPLAY_RECORDER&) = delete;

  // Match start: rings sized by the setting, cleared. Returns the setting now in effect: 0 when
  // the setting asks for none or a ring could not be had (the caller stores it back).
  int32_t alloc_replay(int32_t setting);
  // Match end: rings freed, every counter, position, time and playback field back to 0.
  void free_replay();
  // A replay starts: the live people into saved_people, unless a replay already showing has them
  // (its people are the replay's, not the match's).
  void save_live_people();

  // One frame per tick, after the people and the ball have moved.
  void record_replay_frame(const REPLAY_TICK& tick);
  void record_ball_event(float time_offset, const BALL_BODY& body);
  void record_carrier_event(float time_offset, int32_t team_index, int32_t slot);

  bool has_rings() const { return frames != nullptr && events != nullptr; }

  // Ring index arithmetic; an index outside the ring gives -1.
  int32_t next_frame_index(int32_t ring_index) const;
  int32_t previous_frame_index(int32_t ring_index) const;
  int32_t next_event_index(int32_t ring_index) const;
  // The held frame at a ring index; none for an index outside the ring or a slot not yet written.
  const REPLAY_FRAME* frame_at(int32_t ring_index) const;
  // Ring index of the frame counted from the oldest (0-based); -1 outside the held frames.
  int32_t frame_index_of_number(int32_t number) const;
  // Ring index of the newest frame; -1 when none is held.
  int32_t newest_frame_index() const;
  // Events not older than the oldest frame, and the ring index of one counted from oldest_event.
  int32_t kept_event_count() const { return events_kept; }
  int32_t event_index_of_number(int32_t number) const;
  // The held event at a ring index; none outside the ring or for a slot not yet written.
  const REPLAY_EVENT* event_at(int32_t ring_index) const;
  // Number (from the oldest) of the first frame recorded after a kept event: frames_recorded when
  // it came after the newest. Tells the tick of an event stamped with a frame's own time.
  int32_t frame_number_after(const REPLAY_EVENT& event) const;

 private:
  void clear_fields();
  REPLAY_EVENT stamped_event(float time_offset) const;
  void push_event(const REPLAY_EVENT& event);
  void drop_events_older_than(float time);
};

extern REPLAY_RECORDER replay_recorder;

// Fills the ball's two recording entries with ones that record into replay_recorder.
void fill_replay_ball_services(BALL_SERVICES_SEAM& seam);
