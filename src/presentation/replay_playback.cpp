#include "presentation/replay_playback.h"

#include <algorithm>
#include <cmath>

#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/player.h"
#include "platform/clock.h"
#include "platform/input_devices.h"
#include "match_model/team.h"
#include "presentation/camera_controller.h"
#include "presentation/camera_director.h"
#include "presentation/rain.h"
#include "presentation/replay_recorder.h"

namespace {

constexpr float STEP_LIMIT = 0.1f;
constexpr float BLEND_SECONDS = 0.08f;
constexpr float BEYOND_HALFWAY = 50.0f;
constexpr float BACK_NEAR_HALFWAY = 30.0f;
constexpr int32_t EVENTS_BEFORE_SCORING = 4;
const VECTOR_3D INSTANT_START_EYE_OFFSET{0.0f, 35.0f, -45.0f};

REPLAY_RECORDER& rec() { return replay_recorder; }

int32_t now_ms() { return static_cast<int32_t>(platform::Clock::now_ms()); }

// These three index the ring without a check, so a caller makes sure first that has_frames()
// holds.
float frame_time(int32_t ring_index) { return rec().frames[ring_index].match_time; }
float oldest_time() { return frame_time(rec().oldest_frame); }
float newest_time() { return frame_time(rec().newest_frame_index()); }
bool has_frames() { return rec().has_rings() && rec().frames_recorded > 0; }

float limited_step(float s) { return std::clamp(s, -STEP_LIMIT, STEP_LIMIT); }

bool key_held(int32_t virtual_key) { return (platform::get_async_key_state(virtual_key) & 0x8000) != 0; }

// The kept event at a play number, none outside the kept range.
const REPLAY_EVENT* kept_event(int32_t number) {
  const int32_t index = rec().event_index_of_number(number);
  return index >= 0 ? &rec().events[index] : nullptr;
}

// The event before a play number: the kept one before it, or before the first kept one the newest
// dropped event while the ring still holds it.
const REPLAY_EVENT* event_before(int32_t number) {
  REPLAY_RECORDER& r = rec();
  if (number > 0) return kept_event(number - 1);
  if (r.events_recorded > r.events_kept) {
    const int32_t index = r.oldest_event == 0 ? r.event_capacity - 1 : r.oldest_event - 1;
    return &r.events[index];
  }
  return nullptr;
}

// The number counts from the oldest kept event and may equal events_kept, meaning all have been
// passed. The position is its ring slot: oldest 7 and number 5 in a ring of 10 give slot 2.
void set_event_play_number(int32_t number) {
  REPLAY_RECORDER& r = rec();
  r.event_play_number = number;
  r.event_play_position = r.event_capacity > 0 ? (r.oldest_event + number) % r.event_capacity : 0;
}

// Events counted by age from the newest (1 for the newest), so the count survives a wrap.
int32_t distance_from_newest(int32_t number) { return rec().events_kept - number; }

PLAYER* carrier_of(const REPLAY_EVENT& event) {
  if (event.team != 0 && event.team != 1) return nullptr;
  // Without this check, index TEAM_SIZE of team 0 would name the first player of team 1.
  if (event.player < 0 || event.player >= TEAM_SIZE) return nullptr;
  PERSON* person = replay_sources().replay_person(event.team * TEAM_SIZE + event.player);
  return person != nullptr ? person->as_team_player() : nullptr;
}

// A carrier change gives the display ball to that player; a ball motion frees it at the recorded
// body advanced by the time given.
void apply_event(const REPLAY_EVENT& event, float advance) {
  if (event.kind == REPLAY_EVENT_CARRIER) {
    ball.set_display_holder(carrier_of(event));
    return;
  }
  ball.set_display_body(event.ball);
  ball.update_display_body(advance);
}

// Play offset of an event: its time past the oldest frame's.
float event_offset(const REPLAY_EVENT& event) { return event.time - oldest_time(); }

void end_state() {
  REPLAY_RECORDER& r = rec();
  r.speed = 0;
  r.frames_moved = 0;
  r.fraction = 0.0f;
  r.play_offset = newest_time() - oldest_time();
  r.play_time = oldest_time();
}

void land_on_newest() {
  REPLAY_RECORDER& r = rec();
  r.play_frame_number = r.shown_frame_number = r.frames_recorded - 1;
  r.play_frame = r.newest_frame_index();
  end_state();
}

// Leaves play_time to the caller, and the two callers set different values.
void land_on_oldest() {
  REPLAY_RECORDER& r = rec();
  r.play_frame = r.oldest_frame;
  r.play_frame_number = r.shown_frame_number = 0;
  r.speed = 0;
  r.frames_moved = 0;
  r.play_offset = r.fraction = 0.0f;
}

// Puts the play frame on a ring index reached by whole frames, the step limited.
void move_to_whole_frame(int32_t ring_index) {
  REPLAY_RECORDER& r = rec();
  // Read before play_frame is overwritten. Its sign tells pass_events() which way to go and its
  // size is the time the rain moves by, so a jump from 12.0 s to 12.5 s counts as 0.1.
  r.step = limited_step(frame_time(ring_index) - frame_time(r.play_frame));
  // Equal numbers mark the request as served; update_replay_playback() steps to a frame only while
  // the two differ.
  r.shown_frame_number = r.play_frame_number;
  // Time spent stepping must not count as elapsed when play_on() runs next.
  r.update_time = now_ms();
  r.play_frame = ring_index;
  r.fraction = 0.0f;
  r.play_time = frame_time(ring_index);
  r.play_offset = frame_time(ring_index) - oldest_time();
}

// A: the replay screen asked for a frame number. False when playback ends there.
bool step_to_requested_frame() {
  REPLAY_RECORDER& r = rec();
  r.stepping = 1;
  if (r.play_frame_number > r.frames_recorded - 1) {
    land_on_newest();
    return false;
  }
  if (r.play_frame_number < 0) {
    land_on_oldest();
    r.play_time = 0.0f;
    // A false return makes the update skip pass_events(), so the ball is put back to its state at
    // the first frame here.
    restore_replay_carrier();
    return false;
  }
  move_to_whole_frame(r.frame_index_of_number(r.play_frame_number));
  return true;
}

// Decides when the instant replay stops rewinding and plays forward slowly. Each event passed with
// the ball beyond 50 overwrites scoring_event_distance, so the oldest such event so far counts.
// The turn then needs four more events and the carrier, or else the ball, within 30 of halfway.
// With 40 events kept and the ball at 51 in event 36, the distance is 4, and the turn is allowed
// from event 32 (distance 8) back.
void instant_replay_speed() {
  REPLAY_RECORDER& r = rec();
  if (r.speed >= 1) return;
  const int32_t number = r.event_play_number;
  if (const REPLAY_EVENT* e = kept_event(number)) {
    if (std::fabs(e->ball.position.x) > BEYOND_HALFWAY) r.scoring_event_distance = distance_from_newest(number);
    if (distance_from_newest(number) >= r.scoring_event_distance + EVENTS_BEFORE_SCORING) {
      const PLAYER* holder = ball.get_display_holder();
      const float x = holder != nullptr ? holder->kinematics.position.x : e->ball.position.x;
      if (std::fabs(x) < BACK_NEAR_HALFWAY) {
        r.speed = REPLAY_SPEED_SLOW;
        r.slow_from_frame = r.play_frame_number;
      }
    }
  }
  // The rewind also turns at the first kept event. Landing on the oldest frame leaves speed 0, so
  // the update after it starts the slow play here.
  if (number == 0 || r.speed == 0) {
    r.speed = REPLAY_SPEED_SLOW;
    r.slow_from_frame = r.play_frame_number;
  }
}

// B: the play time moved by the real time since the last update. False when playback ends here.
bool play_on() {
  REPLAY_RECORDER& r = rec();
  r.stepping = 0;
  r.previous_update_time = r.update_time;
  r.update_time = now_ms();
  if (key_held(platform::VIRTUAL_KEY_B)) r.speed = -1;
  if (key_held(platform::VIRTUAL_KEY_N)) r.speed = 0;
  if (key_held(platform::VIRTUAL_KEY_M)) r.speed = 1;
  // Runs after the keys, so in an instant replay a speed of 0 from the N key becomes slow play at
  // once.
  if (r.instant != 0) instant_replay_speed();

  // Subtracted as unsigned so that the difference survives the counter's wrap: from 2147483640 to
  // -2147483646 is 10 ms.
  const int32_t elapsed_ms = static_cast<int32_t>(static_cast<uint32_t>(r.update_time) -
                                                  static_cast<uint32_t>(r.previous_update_time));
  // A speed of 200 is real time: 20 ms then move the replay by 0.02 s, and a speed of 100 by half
  // that. A negative speed gives a negative step.
  r.step = static_cast<float>(elapsed_ms) * 0.001f * static_cast<float>(r.speed) * 0.005f;
  // Time from the play frame to the new play time, below 0 once a rewind passes that frame. With
  // frames 0.02 s apart, a fraction of 0.005 and a step of -0.03 give -0.025: the loop goes back
  // two frames and the new fraction is 0.015.
  const float offset = r.step + r.fraction;
  int32_t reached = r.play_frame;
  if (r.step != 0.0f) {
    r.frames_moved = 0;
    r.play_time = frame_time(r.play_frame) + offset;
    if (offset > 0.0f) {
      const float newest = newest_time();
      // write_position is the slot after the newest frame, so the walk stops there instead of
      // running on into the oldest frames.
      for (int32_t next = r.next_frame_index(reached); next != r.write_position && r.play_time > frame_time(next) &&
                                                       r.play_time < newest;
           next = r.next_frame_index(reached)) {
        reached = next;
        ++r.frames_moved;
      }
    } else {
      const float oldest = oldest_time();
      while (reached != r.oldest_frame && r.play_time < frame_time(reached) && r.play_time > oldest) {
        reached = r.previous_frame_index(reached);
        --r.frames_moved;
      }
    }
  }
  // Both ends are tested before the reached frame is stored, so play_frame never takes a position
  // outside the recording.
  if (r.play_time > newest_time()) {
    if (r.instant != 0) r.instant_finished = 1;
    land_on_newest();
    return false;
  }
  if (r.play_time < oldest_time()) {
    land_on_oldest();
    r.play_time = oldest_time();
    return false;
  }
  if (r.step != 0.0f) {
    r.play_frame = reached;
    r.fraction = r.play_time - frame_time(r.play_frame);
    // Both numbers move by the same amount; a difference would be taken for a requested frame on
    // the next update.
    r.play_frame_number += r.frames_moved;
    r.shown_frame_number += r.frames_moved;
    r.play_offset = frame_time(r.play_frame) - oldest_time() + r.fraction;
  }
  // Across a formation placement the players jump whole frames instead of sliding between spots.
  const int32_t next = r.next_frame_index(r.play_frame);
  // Only frames strictly between the first and the last qualify, so a neighbour exists in either
  // direction.
  if (r.play_frame_number > 0 && r.play_frame_number < r.frames_recorded - 1 && r.step != 0.0f &&
      (r.frames[r.play_frame].placement_cut != 0 || r.frames[next].placement_cut != 0)) {
    const bool forwards = r.step > 0.0f;
    move_to_whole_frame(forwards ? next : r.previous_frame_index(r.play_frame));
    // The frame number follows the frame, or interpolation would pair the newest frame with the
    // slot after it.
    r.play_frame_number += forwards ? 1 : -1;
    r.shown_frame_number = r.play_frame_number;
    // Makes apply_replay_frame() pose the people exactly on the frame and pass_events() set the
    // ball from its last event again.
    r.stepping = 1;
  }
  return true;
}

// Whether an event is behind the play time. An event of a tick is stamped with the clock of the
// frame before it plus its offset in the tick, so one at offset 0 carries the earlier frame's time
// and one at the tick's end the later frame's: at a frame's own time it is the frame the event was
// recorded before that tells whether it has happened.
bool is_passed(const REPLAY_EVENT& e) {
  const REPLAY_RECORDER& r = rec();
  const float offset = event_offset(e);
  if (offset != r.play_offset) return offset < r.play_offset;
  return r.frame_number_after(e) <= r.play_frame_number;
}

void pass_events() {
  REPLAY_RECORDER& r = rec();
  bool found = r.stepping != 0;
  int32_t number = r.event_play_number;
  if (r.step > 0.0f) {
    for (const REPLAY_EVENT* e = kept_event(number); e != nullptr && is_passed(*e); e = kept_event(number)) {
      ++number;
      found = true;
    }
  } else if (r.step < 0.0f) {
    for (const REPLAY_EVENT* e = kept_event(number - 1); e != nullptr && !is_passed(*e);
         e = kept_event(number - 1)) {
      --number;
      found = true;
    }
  }
  set_event_play_number(number);
  if (found) {
    if (const REPLAY_EVENT* e = event_before(number)) apply_event(*e, r.play_offset - event_offset(*e));
  } else if (r.step != 0.0f && ball.get_display_holder() == nullptr) {
    ball.update_display_body(r.step);
  }
}

void write_heading(PERSON& person, float heading) {
  // The heading the person reports is the one shown.
  if (person.is_animation_driven()) {
    person.animated_heading = heading;
  } else {
    person.kinematics.heading = heading;
  }
}

void apply_person_exactly(int32_t slot, PERSON& person, const REPLAY_PERSON& p) {
  person.kinematics.position = p.position;
  write_heading(person, wrap_heading(p.heading));
  // An exact pose ends any blend, and -1 in the cache keeps a later clip change from being taken
  // for the continuation of an old one.
  person.anim_state.blend_requested = 0;
  person.anim_state.blending = 0;
  rec().blend_cache[slot].anim = -1;
  person.anim_state.start_at_normal_rate(p.anim, p.anim_time);
}

void apply_people_exactly(const REPLAY_PERSON (&people)[REPLAY_PEOPLE]) {
  for (int32_t slot = 0; slot < REPLAY_PEOPLE; ++slot) {
    if (PERSON* person = replay_sources().replay_person(slot)) apply_person_exactly(slot, *person, people[slot]);
  }
}

void apply_frame_exactly(const REPLAY_FRAME& frame) { apply_people_exactly(frame.people); }

// Clips are blended only when both have the ball bone or both lack it; otherwise the change is a
// plain cut.
bool same_bone_set(int32_t a, int32_t b) {
  const ANIMATION_SEAM& anim = animation_seam();
  return anim.clip_has_no_ball_bone(a) == anim.clip_has_no_ball_bone(b);
}

void request_blend(PERSON& person, REPLAY_BLEND_CACHE_ENTRY& cache, int32_t target, int32_t direction) {
  person.anim_state.request_blend(BLEND_SECONDS, person.get_heading());
  cache.anim = target;
  cache.direction = direction;
}

void capture_source(PERSON& person) {
  person.capture_blend_pose(animation_seam().clip_is_mirrored(person.anim_state.get_anim()));
}

// Clip changes are smoothed by short blends, run backwards as well when the replay is.
void smooth_clip_change(PERSON& person, REPLAY_BLEND_CACHE_ENTRY& cache, const REPLAY_PERSON& p,
                        const REPLAY_PERSON& q, int32_t target) {
  ANIM_STATE& a = person.anim_state;
  const float step = rec().step;
  const bool bones_match = same_bone_set(p.anim, q.anim);
  // The person still has the clip of the last update here, so a different target means a change. A
  // new blend waits until none is running or requested.
  if (step > 0.0f && a.blending == 0 && bones_match && a.blend_requested == 0 && std::fabs(step) < 1.0f) {
    if (a.get_anim() != target) request_blend(person, cache, target, 1);
  } else if (step < 0.0f && a.blending == 0 && bones_match && a.blend_requested == 0) {
    if (a.get_anim() != target) request_blend(person, cache, target, -1);
  }
  if (a.blend_requested != 0 && target == cache.anim) capture_source(person);
  if (a.blending == 0) return;
  if (cache.anim == target) {
    // The blend's direction times the step is positive while the replay keeps the direction it
    // started in: -1 times -0.02 advances by 0.02. If the replay turns round in mid-blend, the
    // blend runs back.
    a.advance_blend(static_cast<float>(cache.direction) * step);
    return;
  }
  // The target changed during the blend. The old blend is dropped and a new one starts from the
  // clip now set, if the bone sets agree.
  a.blend_requested = 0;
  a.blending = 0;
  cache.anim = -1;
  if (same_bone_set(a.get_anim(), target)) {
    request_blend(person, cache, target, step > 0.0f ? 1 : -1);
    capture_source(person);
  }
}

void apply_person_between(int32_t slot, PERSON& person, const REPLAY_PERSON& p, const REPLAY_PERSON& q, float dt) {
  const ANIMATION_SEAM& anim = animation_seam();
  const float fraction = rec().fraction;
  // Two frames at the same time: the first one stands.
  const float u = dt != 0.0f ? fraction / dt : 0.0f;
  person.kinematics.position = p.position + (q.position - p.position) * u;
  float heading = p.heading;
  // When a big-turn clip gives way to another before the next frame, the heading stays at the
  // first frame's instead of turning gradually.
  if (!(anim.clip_big_turn(p.anim) != 0 && q.anim != p.anim)) heading = p.heading + angle_difference(q.heading, p.heading) * u;
  write_heading(person, wrap_heading(heading));

  int32_t clip = p.anim;
  float time = 0.0f;
  // Time after frame p at which the clip changed, 0 for none recorded. Past it, q's clip time is
  // counted back from frame q. With dt 0.05, a switch at 0.02 and q.anim_time 0.03, a fraction of
  // 0.01 still shows p's clip, and 0.04 shows q's clip at 0.03 - 0.01 = 0.02.
  float s = q.anim_switch_time;
  if (s != 0.0f) {
    s = std::min(s, anim.clip_end_time(p.anim) - p.anim_time);
    if (fraction < s) {
      time = p.anim_time + fraction;
    } else {
      clip = q.anim;
      time = q.anim_time - (dt - fraction);
    }
  } else {
    // Within one clip the recorded times are interpolated, which keeps whatever rate it ran at.
    // With a different clip and no switch time, p's clip runs on until the next frame.
    time = q.anim == p.anim ? p.anim_time + u * (q.anim_time - p.anim_time) : p.anim_time + fraction;
  }
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  time = std::clamp(time, 0.0f, std::max(0.0f, anim.clip_end_time(clip)));
  // Has to come before the new clip is started: it compares the target with the clip still set and
  // captures the pose from that one.
  smooth_clip_change(person, rec().blend_cache[slot], p, q, clip);
  person.anim_state.start_at_normal_rate(clip, time);
}

void reset_blend_caches() {
  for (REPLAY_BLEND_CACHE_ENTRY& entry : rec().blend_cache) entry = REPLAY_BLEND_CACHE_ENTRY{-1, 0};
}

void rain_at_camera(float dt) {
  if (!is_rain_enabled()) return;
  update_rain(VECTOR_3D(camera_eye.x * ENGINE_SCALE.x, camera_eye.y * ENGINE_SCALE.y, camera_eye.z * ENGINE_SCALE.z),
              VECTOR_3D(camera_target.x * ENGINE_SCALE.x, camera_target.y * ENGINE_SCALE.y,
                        camera_target.z * ENGINE_SCALE.z),
              dt);
}

}  // namespace

void apply_replay_frame() {
  REPLAY_RECORDER& r = rec();
  if (!has_frames()) return;
  const REPLAY_FRAME& p = r.frames[r.play_frame];
  // The newest frame has no successor to interpolate toward: with 300 frames, number 299 is shown
  // exactly.
  if (r.play_frame_number + 1 >= r.frames_recorded || r.play_frame_number < 0 || r.stepping != 0) {
    apply_frame_exactly(p);
    return;
  }
  const REPLAY_FRAME& q = r.frames[r.next_frame_index(r.play_frame)];
  const float dt = q.match_time - p.match_time;
  for (int32_t slot = 0; slot < REPLAY_PEOPLE; ++slot) {
    if (PERSON* person = replay_sources().replay_person(slot)) {
      apply_person_between(slot, *person, p.people[slot], q.people[slot], dt);
    }
  }
}

void update_replay_playback() {
  REPLAY_RECORDER& r = rec();
  if (!has_frames()) {
    // Without frames nothing would ever reach the end of play, so the instant replay is reported
    // finished here.
    if (r.instant != 0) r.instant_finished = 1;
    return;
  }
  const bool go_on = r.play_frame_number != r.shown_frame_number ? step_to_requested_frame() : play_on();
  if (!go_on) return;
  // The step is the rain's time too, so it is negative during a rewind.
  rain_at_camera(r.step);
  pass_events();
  // A paused replay leaves the people as they are, except at offset 0, where they are posed again.
  if (r.step == 0.0f && r.play_offset != 0.0f) return;
  apply_replay_frame();
}

void restore_replay_carrier() {
  REPLAY_RECORDER& r = rec();
  if (const REPLAY_EVENT* before = event_before(0)) {
    // A free ball is carried on from the dropped event to the time of the oldest frame, where the
    // replay begins.
    apply_event(*before, has_frames() ? oldest_time() - before->time : 0.0f);
  } else if (const REPLAY_EVENT* first = kept_event(0)) {
    apply_event(*first, 0.0f);
  } else {
    // Nothing recorded of the ball: it shows as the live one was.
    ball.set_display_body(r.saved_ball);
  }
}

void restart_replay() {
  REPLAY_RECORDER& r = rec();
  r.instant = 0;
  r.saved_ball = ball.body;
  r.save_live_people();
  r.play_frame = r.oldest_frame;
  set_event_play_number(0);
  r.play_frame_number = r.shown_frame_number = 0;
  r.speed = 0;
  r.update_time = now_ms();
  r.stepping = 1;
  reset_blend_caches();
  apply_replay_frame();
  restore_replay_carrier();
  set_rain_drop_count(REPLAY_RAIN_DROPS);
}

void start_instant_replay() {
  REPLAY_RECORDER& r = rec();
  r.instant = 1;
  r.instant_finished = 0;
  r.saved_ball = ball.body;
  r.save_live_people();
  r.update_time = now_ms();
  reset_blend_caches();
  if (!has_frames()) {
    // Nothing to play: the replay is over before it starts.
    r.instant_finished = 1;
    ball.set_display_body(r.saved_ball);
    return;
  }
  r.play_frame = r.newest_frame_index();
  set_event_play_number(std::max(0, r.events_kept - 1));
  r.play_frame_number = r.shown_frame_number = r.frames_recorded - 1;
  r.speed = REPLAY_SPEED_REWIND;
  r.play_offset = newest_time() - oldest_time();
  r.play_time = oldest_time();
  const REPLAY_EVENT* e = kept_event(r.event_play_number);
  if (e == nullptr) {
    ball.set_display_body(r.saved_ball);
    return;
  }
  if (e->kind == REPLAY_EVENT_CARRIER) {
    ball.set_display_holder(carrier_of(*e));
    return;
  }
  apply_event(*e, r.play_offset - event_offset(*e));
  request_camera_mode(CAMERA_MODE_SCRIPTED);
  const VECTOR_3D& at = ball.get_display_body()->position;
  set_scripted_camera_view(at + INSTANT_START_EYE_OFFSET, at, 0);
  set_rain_drop_count(REPLAY_RAIN_DROPS);
}

void finish_replay() {
  REPLAY_RECORDER& r = rec();
  // The people go back where the live match left them: the newest frame, unless a phase moved
  // them after it was recorded.
  if (r.people_saved != 0) {
    apply_people_exactly(r.saved_people);
  } else if (has_frames()) {
    apply_frame_exactly(r.frames[r.newest_frame_index()]);
  }
  r.people_saved = 0;
  r.play_frame = r.oldest_frame;
  r.play_frame_number = r.shown_frame_number = 0;
  r.speed = 0;
  r.play_offset = r.fraction = r.play_time = 0.0f;
  r.slow_from_frame = r.scoring_event_distance = 0;
  set_event_play_number(0);
  r.update_time = now_ms();
  ball.set_display_body(r.saved_ball);
  if (r.instant != 0) r.instant_finished = 1;
}

bool is_replay_finished() { return rec().instant_finished != 0; }
