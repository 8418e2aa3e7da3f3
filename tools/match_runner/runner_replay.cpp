#include "runner_replay.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "match_flow/match.h"
#include "match_flow/scene_seam.h"
#include "match_model/ball.h"
#include "match_model/player.h"
#include "platform/clock.h"
#include "presentation/match_sources.h"
#include "presentation/replay_playback.h"
#include "presentation/replay_recorder.h"

const char* const RUNNER_REPLAY_USAGE = "                    [--replay-size N] [--replay-check]\n";

namespace {

constexpr int32_t MOST_INSTANT_UPDATES = 20000;
constexpr int MISMATCH_EXIT = 5;
// A ball caught by the rest test above the ground lies inside this band over the display ball's
// floor: between events the display ball falls on to the floor instead of stopping with it.
constexpr float SETTLING_BAND = 0.01f;

int32_t live_size = 0;

// What the runner itself saw of a person and of the ball when a tick was recorded.
struct TRACED_PERSON {
  VECTOR_3D position;
  float heading = 0.0f;
  int32_t anim = 0;
  float anim_time = 0.0f;
};
struct TRACED_TICK {
  TRACED_PERSON people[REPLAY_PEOPLE];
  const PLAYER* holder = nullptr;
  BALL_BODY ball;
  // The ball's body is the newest recorded ball event's, untouched since: the display can have it
  // exactly.
  bool ball_as_recorded = false;
};

// Oldest tick first, trimmed to the recorder's frame capacity so that index n lines up with kept
// frame n. With a capacity of 3 and five recorded ticks it holds the third, fourth and fifth, the
// third at index 0.
std::deque<TRACED_TICK> traced;
long ticks_recorded = 0;
// The seam's own recording function, saved by begin_match_replays; record_and_trace calls it
// without a null test, so it must be set before the wrapper is installed.
void (*record_frame_of_match)() = nullptr;
MATCH_SCENE_SEAM traced_scene;

TRACED_PERSON trace_of(const PERSON& person) {
  TRACED_PERSON t;
  t.position = person.kinematics.position;
  // Both sides of a later comparison are built by this function, so headings are compared in the
  // same wrapped form.
  t.heading = wrap_heading(person.get_heading());
  t.anim = person.anim_state.get_anim();
  t.anim_time = person.anim_state.get_time();
  return t;
}

TRACED_TICK trace_now() {
  TRACED_TICK tick;
  for (int32_t slot = 0; slot < REPLAY_PEOPLE; ++slot) {
    if (const PERSON* person = replay_sources().replay_person(slot)) tick.people[slot] = trace_of(*person);
  }
  tick.holder = ball.holder;
  tick.ball = ball.body;
  const REPLAY_RECORDER& r = replay_recorder;
  if (r.events_recorded > 0) {
    const REPLAY_EVENT* newest = r.event_at(r.event_write_position == 0 ? r.event_capacity - 1 : r.event_write_position - 1);
    tick.ball_as_recorded = newest != nullptr && newest->kind == REPLAY_EVENT_BALL &&
                            std::memcmp(&newest->ball, &ball.body, sizeof(BALL_BODY)) == 0;
  }
  return tick;
}

// The match's own recording, then the runner's trace of the same moment.
void record_and_trace() {
  // The recording function returns nothing, so whether it kept a frame is read from these two
  // numbers. If neither moves, no trace is added; an extra one would shift later ticks against the
  // kept frames.
  const int32_t write_before = replay_recorder.write_position;
  const int32_t recorded_before = replay_recorder.frames_recorded;
  record_frame_of_match();
  if (replay_recorder.write_position == write_before && replay_recorder.frames_recorded == recorded_before) return;
  ++ticks_recorded;
  traced.push_back(trace_now());
  while (static_cast<int32_t>(traced.size()) > replay_recorder.frame_capacity) traced.pop_front();
}

// Stricter than == on floats: 0.0 and -0.0 differ here, while a NaN equals another with the same
// bits.
bool same_bytes(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }

struct CHECK {
  long mismatches = 0;
  std::string first;
  void fail(const std::string& what) {
    // Only the first failure keeps its text, since later ones often follow from it; the count goes
    // on.
    if (mismatches++ == 0) first = what;
  }
};

std::string at(const char* where, long frame, int32_t slot, const char* what) {
  char text[160];
  std::snprintf(text, sizeof text, "%s frame %ld slot %d: %s", where, frame, static_cast<int>(slot), what);
  return text;
}

// Each person against what was traced: position, wrapped heading, clip and clip time, byte for byte.
void compare_people(const TRACED_TICK& expected, const char* where, long frame, CHECK& check) {
  for (int32_t slot = 0; slot < REPLAY_PEOPLE; ++slot) {
    const PERSON* person = replay_sources().replay_person(slot);
    if (person == nullptr) continue;
    const TRACED_PERSON now = trace_of(*person);
    const TRACED_PERSON& was = expected.people[slot];
    if (!same_bytes(&now.position, &was.position, sizeof now.position)) check.fail(at(where, frame, slot, "position"));
    if (!same_bytes(&now.heading, &was.heading, sizeof now.heading)) check.fail(at(where, frame, slot, "heading"));
    if (now.anim != was.anim) check.fail(at(where, frame, slot, "clip"));
    if (!same_bytes(&now.anim_time, &was.anim_time, sizeof now.anim_time)) check.fail(at(where, frame, slot, "clip time"));
  }
}

// A whole frame is put on exactly, with any blend cancelled: a blend there means the frame was
// slid into instead.
void expect_no_blends(const char* where, long frame, CHECK& check) {
  for (int32_t slot = 0; slot < REPLAY_PEOPLE; ++slot) {
    const PERSON* person = replay_sources().replay_person(slot);
    if (person == nullptr) continue;
    if (person->anim_state.blend_requested != 0 || person->anim_state.blending != 0) {
      check.fail(at(where, frame, slot, "blend"));
    }
  }
}

bool within_band(const VECTOR_3D& a, const VECTOR_3D& b) {
  return std::fabs(a.x - b.x) <= SETTLING_BAND && std::fabs(a.y - b.y) <= SETTLING_BAND &&
         std::fabs(a.z - b.z) <= SETTLING_BAND;
}

// A resting ball that lies where an event put it is shown there byte for byte; one that settled
// on its own steps since the last event (no event records that) within the settling band.
void compare_display_ball(const TRACED_TICK& expected, long frame, CHECK& check) {
  if (ball.get_display_holder() != expected.holder) check.fail(at("stepping", frame, -1, "ball holder"));
  if (expected.holder != nullptr || !expected.ball.is_at_rest()) return;
  const VECTOR_3D& shown = ball.get_display_body()->position;
  if (expected.ball_as_recorded) {
    if (!same_bytes(&shown, &expected.ball.position, sizeof(VECTOR_3D))) {
      check.fail(at("stepping", frame, -1, "resting ball position"));
    }
  } else if (!within_band(shown, expected.ball.position)) {
    check.fail(at("stepping", frame, -1, "settling ball position"));
  }
}

}  // namespace

int parse_replay_option(int argc, char** argv, int& i, RUNNER_REPLAY_OPTIONS& o) {
  const std::string name = argv[i];
  if (name == "--replay-check") {
    o.check = true;
    return 1;
  }
  if (name != "--replay-size") return 0;
  if (i + 1 >= argc) return -1;
  const char* value = argv[++i];
  char* end = nullptr;
  // Text that is not a whole number is refused, but a number out of range is not: 3 stays 3, 7 and
  // -1 both become 2, and 7x returns -1.
  const long size = std::strtol(value, &end, 10);
  if (end == value || *end != '\0') return -1;
  // Any whole number: the ones without a size of their own take the default size.
  o.size = size >= 0 && size <= 4 ? static_cast<int32_t>(size) : 2;
  return 1;
}

int32_t runner_replay_size() { return live_size; }

void set_runner_replay_size(int32_t size) { live_size = size; }

void begin_match_replays(const RUNNER_REPLAY_OPTIONS& o) {
  live_size = o.size;
  if (!o.check) return;
  traced_scene = scene_seam();
  // Saved before the entry is replaced, or record_and_trace would end up calling itself. The table
  // lives at file scope, so the address handed to the seam stays good after this function returns.
  record_frame_of_match = traced_scene.record_replay_frame;
  traced_scene.record_replay_frame = record_and_trace;
  install_scene_seam(&traced_scene);
}

void report_match_replays() {
  if (!replay_recorder.has_rings()) {
    std::printf("replays off\n");
    return;
  }
  std::printf("replays: size %d, %d frames, %d events\n", static_cast<int>(live_size),
              static_cast<int>(replay_recorder.frame_capacity), static_cast<int>(replay_recorder.event_capacity));
}

int finish_match_replays(const RUNNER_REPLAY_OPTIONS& o, long step_ms, int code) {
  if (!o.check) return code;
  REPLAY_RECORDER& r = replay_recorder;
  if (!r.has_rings()) {
    std::printf("replay check: replays off\n");
    return code;
  }
  std::printf("replay: recorded %ld ticks, kept %d, oldest frame %d, write position %d\n", ticks_recorded,
              static_cast<int>(r.frames_recorded), static_cast<int>(r.oldest_frame), static_cast<int>(r.write_position));
  CHECK check;
  if (static_cast<int32_t>(traced.size()) != r.frames_recorded) check.fail("the trace and the kept frames differ in number");
  const TRACED_TICK live = trace_now();
  match.set_replay_playback(true);

  // Every kept frame, stepped to in order from the oldest.
  restart_replay();
  const long kept = static_cast<long>(traced.size());
  for (long n = 0; n < kept && n < r.frames_recorded; ++n) {
    if (n > 0) {
      r.play_frame_number = static_cast<int32_t>(n);
      update_replay_playback();
    }
    compare_people(traced[static_cast<size_t>(n)], "stepping", n, check);
    expect_no_blends("stepping", n, check);
    compare_display_ball(traced[static_cast<size_t>(n)], n, check);
  }

  start_instant_replay();
  int32_t updates = 0;
  while (!is_replay_finished() && updates < MOST_INSTANT_UPDATES) {
    platform::headless_clock::advance(static_cast<uint32_t>(step_ms));
    update_replay_playback();
    ++updates;
  }
  const bool finished = is_replay_finished();
  if (!finished) check.fail("the instant replay did not finish");

  finish_replay();
  compare_people(live, "restored", -1, check);
  expect_no_blends("restored", -1, check);
  if (!same_bytes(&ball.body, &live.ball, sizeof(BALL_BODY)) || ball.holder != live.holder) {
    check.fail("restored: the live ball moved");
  }
  match.set_replay_playback(false);

  std::printf("replay check: %ld frames, %ld mismatches, instant replay %s, live state %s\n", kept, check.mismatches,
              finished ? "finished" : "unfinished", check.mismatches == 0 ? "restored" : "checked");
  if (check.mismatches == 0) return code;
  std::printf("replay check: first mismatch: %s\n", check.first.c_str());
  return MISMATCH_EXIT;
}
