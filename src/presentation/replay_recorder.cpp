/*
 * Keeps two fixed-size rings that overwrite their oldest entries: frames of the whole scene, and
 * ball events stamped with the slot the next frame will take. The two are tied together: once the
 * frame ring is full, a new frame replaces the oldest and drops the events that predate the frame
 * now oldest. Ball events arrive through two free functions placed in a seam, frames through
 * record_replay_frame. Nothing is stored until alloc_replay has succeeded, since the recording
 * calls return at once without rings. Index lookups answer -1 and record lookups null outside the
 * held range.
 */
#include "presentation/replay_recorder.h"

#include <new>
#include <type_traits>

#include "core/labelled_allocator.h"
#include "match_model/ball_services_seam.h"
#include "match_model/player.h"

static_assert(std::is_trivially_copyable_v<REPLAY_FRAME> && std::is_trivially_destructible_v<REPLAY_FRAME>,
              "frames are copied and freed as plain memory");
static_assert(std::is_trivially_copyable_v<REPLAY_EVENT> && std::is_trivially_destructible_v<REPLAY_EVENT>,
              "events are copied and freed as plain memory");

REPLAY_RECORDER replay_recorder;

namespace {

bool replays_switched_on() { return replay_sources().replay_length_setting() != 0; }

int32_t wrap_next(int32_t index, int32_t capacity) { return index + 1 >= capacity ? 0 : index + 1; }

// False for every index while the capacity is 0, which keeps callers that test it first away from
// a modulo by zero.
bool inside_ring(int32_t index, int32_t capacity) { return index >= 0 && index < capacity; }

// Distance from first to index going forward around the ring.
int32_t ring_offset(int32_t index, int32_t first, int32_t capacity) {
  // Adding the capacity keeps the dividend from going negative across the wrap: index 2 with first
  // 498 in a ring of 500 gives (2 - 498 + 500) % 500 = 4. The capacity must not be 0.
  return (index - first + capacity) % capacity;
}

template <typename T>
T* alloc_cleared_ring(int32_t count, const char* label) {
  // Multiplied in 64 bits so that an oversized ring is refused below instead of overflowing the
  // 32-bit size.
  const int64_t bytes = static_cast<int64_t>(count) * static_cast<int64_t>(sizeof(T));
  if (count <= 0 || bytes > INT32_MAX) return nullptr;
  auto* ring = static_cast<T*>(mem_alloc(static_cast<int32_t>(bytes), label));
  if (ring == nullptr) return nullptr;
  // The allocator hands back raw memory; constructing each element gives it its default member
  // values.
  for (int32_t i = 0; i < count; ++i) new (&ring[i]) T{};
  return ring;
}

void capture_person(REPLAY_PERSON& out, const PERSON* person, float switch_time) {
  // Ring slots are reused, so the record is cleared first; a null person then leaves nothing of
  // the slot's former occupant.
  out = REPLAY_PERSON{};
  if (person == nullptr) return;
  out.position = person->kinematics.position;
  out.heading = person->get_heading();
  out.anim = person->anim_state.get_anim();
  out.anim_time = person->anim_state.get_time();
  out.anim_switch_time = switch_time;
}

void record_ball_into_recorder(float time_offset, const BALL_BODY& body) {
  replay_recorder.record_ball_event(time_offset, body);
}

void record_carrier_into_recorder(float time_offset, int32_t team_index, int32_t slot) {
  replay_recorder.record_carrier_event(time_offset, team_index, slot);
}

}  // namespace

REPLAY_CAPACITY replay_capacity_for_setting(int32_t setting) {
  // Sizes count ticks: 1000 frames last 20 s at 50 ticks a second, but 40 s at 25.
  switch (setting) {
    case 0: return {0, 0};
    case 1: return {500, 60};
    case 3: return {1500, 180};
    case 4: return {2000, 240};
    default: return {1000, 120};
  }
}

void REPLAY_RECORDER::clear_fields() {
  frames = nullptr;
  events = nullptr;
  frame_capacity = event_capacity = 0;
  stepping = instant = instant_finished = 0;
  oldest_frame = write_position = frames_recorded = 0;
  play_frame = play_frame_number = shown_frame_number = 0;
  update_time = previous_update_time = speed = 0;
  step = play_time = play_offset = fraction = 0.0f;
  frames_moved = 0;
  event_write_position = event_play_position = events_recorded = oldest_event = 0;
  slow_from_frame = scoring_event_distance = 0;
  events_kept = event_play_number = 0;
  people_saved = 0;
  for (REPLAY_BLEND_CACHE_ENTRY& entry : blend_cache) entry = REPLAY_BLEND_CACHE_ENTRY{};
}

int32_t REPLAY_RECORDER::alloc_replay(int32_t setting) {
  // A second start without an end in between must not leak the first match's rings.
  free_replay();
  const REPLAY_CAPACITY capacity = replay_capacity_for_setting(setting);
  if (capacity.frames == 0) return 0;
  frames = alloc_cleared_ring<REPLAY_FRAME>(capacity.frames, "replay_buffer");
  events = alloc_cleared_ring<REPLAY_EVENT>(capacity.events, "ball_event_buffer");
  // One ring without the other is useless, so a single failure releases both. The capacities are
  // set only once both exist.
  if (frames == nullptr || events == nullptr) {
    free_replay();
    return 0;
  }
  frame_capacity = capacity.frames;
  event_capacity = capacity.events;
  return setting;
}

void REPLAY_RECORDER::free_replay() {
  if (frames != nullptr) mem_free(frames);
  if (events != nullptr) mem_free(events);
  // Nulls the pointers as well, so a repeated call frees nothing twice.
  clear_fields();
}

void REPLAY_RECORDER::drop_events_older_than(float time) {
  // Strictly older: an event at exactly the oldest frame's time stays, a case frame_number_after
  // relies on. Dropping only moves the start of the kept range; the slot's contents remain.
  while (events_kept > 0 && events[oldest_event].time < time) {
    oldest_event = wrap_next(oldest_event, event_capacity);
    --events_kept;
  }
}

void REPLAY_RECORDER::record_replay_frame(const REPLAY_TICK& tick) {
  if (!has_rings()) return;
  // The match has run on: people saved by a replay left unfinished are stale.
  people_saved = 0;
  REPLAY_FRAME& frame = frames[write_position];
  frame.match_time = tick.match_time;
  frame.tick_step = tick.tick_step;
  for (int32_t i = 0; i < REPLAY_PEOPLE; ++i) capture_person(frame.people[i], tick.people[i], tick.anim_switch_times[i]);
  frame.placement_cut = tick.placement_cut;

  if (frames_recorded < frame_capacity) {
    ++frames_recorded;
    write_position = wrap_next(write_position, frame_capacity);
    return;
  }
  // The frame just written took the oldest one's place: the one after it is now the oldest.
  drop_events_older_than(frames[wrap_next(write_position, frame_capacity)].match_time);
  write_position = wrap_next(write_position, frame_capacity);
  oldest_frame = write_position;
}

REPLAY_EVENT REPLAY_RECORDER::stamped_event(float time_offset) const {
  REPLAY_EVENT event;
  // The slot of the frame still to be recorded, so the event lies between the newest frame and the
  // next one.
  event.frame_index = write_position;
  event.time = replay_sources().total_match_time() + time_offset;
  return event;
}

void REPLAY_RECORDER::record_ball_event(float time_offset, const BALL_BODY& body) {
  if (!replays_switched_on() || !has_rings()) return;
  REPLAY_EVENT event = stamped_event(time_offset);
  event.kind = REPLAY_EVENT_BALL;
  event.ball = body;
  push_event(event);
}

void REPLAY_RECORDER::record_carrier_event(float time_offset, int32_t team_index, int32_t slot) {
  if (!replays_switched_on() || !has_rings()) return;
  REPLAY_EVENT event = stamped_event(time_offset);
  event.kind = REPLAY_EVENT_CARRIER;
  event.team = team_index;
  event.player = slot;
  push_event(event);
}

void REPLAY_RECORDER::push_event(const REPLAY_EVENT& event) {
  // Overwriting the oldest kept event moves the kept range on with it; otherwise the kept range
  // would start at the newest event and the whole past would read as dropped.
  if (events_recorded == event_capacity && events_kept == event_capacity) {
    oldest_event = wrap_next(oldest_event, event_capacity);
  } else {
    ++events_kept;
  }
  events[event_write_position] = event;
  if (events_recorded < event_capacity) ++events_recorded;
  event_write_position = wrap_next(event_write_position, event_capacity);
}

int32_t REPLAY_RECORDER::next_frame_index(int32_t ring_index) const {
  return inside_ring(ring_index, frame_capacity) ? wrap_next(ring_index, frame_capacity) : -1;
}

int32_t REPLAY_RECORDER::previous_frame_index(int32_t ring_index) const {
  if (!inside_ring(ring_index, frame_capacity)) return -1;
  return ring_index == 0 ? frame_capacity - 1 : ring_index - 1;
}

int32_t REPLAY_RECORDER::next_event_index(int32_t ring_index) const {
  return inside_ring(ring_index, event_capacity) ? wrap_next(ring_index, event_capacity) : -1;
}

const REPLAY_FRAME* REPLAY_RECORDER::frame_at(int32_t ring_index) const {
  if (frames == nullptr || !inside_ring(ring_index, frame_capacity)) return nullptr;
  // In a ring not yet full oldest_frame is 0, so this rejects the slots not yet written.
  if (ring_offset(ring_index, oldest_frame, frame_capacity) >= frames_recorded) return nullptr;
  return &frames[ring_index];
}

int32_t REPLAY_RECORDER::frame_index_of_number(int32_t number) const {
  // With no frames held every number fails here, before the modulo could meet a capacity of 0.
  if (number < 0 || number >= frames_recorded) return -1;
  return (oldest_frame + number) % frame_capacity;
}

int32_t REPLAY_RECORDER::newest_frame_index() const {
  // In a full ring of 500 with write_position 0, the newest frame is in slot 499.
  return frames_recorded == 0 ? -1 : previous_frame_index(write_position);
}

int32_t REPLAY_RECORDER::event_index_of_number(int32_t number) const {
  if (number < 0 || number >= events_kept) return -1;
  return (oldest_event + number) % event_capacity;
}

const REPLAY_EVENT* REPLAY_RECORDER::event_at(int32_t ring_index) const {
  if (events == nullptr || !inside_ring(ring_index, event_capacity)) return nullptr;
  // Counts back from the write position over all events ever held, not just the kept ones, so a
  // dropped event stays readable until overwritten. In a full ring of 120 with the write position
  // at 7 this gives 7; with only 7 recorded it gives 0.
  const int32_t physical_oldest = ring_offset(event_write_position, events_recorded, event_capacity);
  if (ring_offset(ring_index, physical_oldest, event_capacity) >= events_recorded) return nullptr;
  return &events[ring_index];
}

void fill_replay_ball_services(BALL_SERVICES_SEAM& seam) {
  seam.record_ball_event = record_ball_into_recorder;
  seam.record_carrier_event = record_carrier_into_recorder;
}

int32_t REPLAY_RECORDER::frame_number_after(const REPLAY_EVENT& event) const {
  if (frames_recorded == 0) return 0;
  // With oldest_frame 20 in a ring of 500, an event stamped 25 gives 5: the sixth held frame was
  // the first recorded after it.
  const int32_t number = ring_offset(event.frame_index, oldest_frame, frame_capacity);
  if (frames_recorded < frame_capacity) return number;
  // A full ring writes over its oldest frame next: an event before that slot is either just
  // before the oldest frame (at its time, or it would have been dropped) or after the newest.
  if (number == 0 && event.time != frames[oldest_frame].match_time) return frames_recorded;
  return number;
}

void REPLAY_RECORDER::save_live_people() {
  // A second start during a running replay would otherwise save the replayed poses over the live
  // ones.
  if (people_saved != 0) return;
  for (int32_t slot = 0; slot < REPLAY_PEOPLE; ++slot) {
    capture_person(saved_people[slot], replay_sources().replay_person(slot), 0.0f);
  }
  people_saved = 1;
}
