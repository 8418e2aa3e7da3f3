#include "action_lab/lab_world.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "action_lab/lab_view.h"
#include "actions/actions_world_seam.h"
#include "actions/unbuilt_actions.h"
#include "animation/animation_services.h"
#include "match_model/animation_seam.h"
#include "match_model/match_seam.h"

LAB_WORLD lab;

namespace {

float strength(int32_t) { return 0.5f; }
float frame_time() { return lab.dt; }
int32_t none() { return 0; }
void no_scrums(int32_t, float& gain, int32_t& put_ins, int32_t& won) {
  gain = 0.0f;
  put_ins = 0;
  won = 0;
}
const MATCH_SEAM lab_match = [] {
  MATCH_SEAM t{};
  t.team_strength = strength;
  t.frame_time = frame_time;
  t.weather_kind = none;
  t.phase_id = none;
  t.scrum_record = no_scrums;
  return t;
}();

int32_t is_first_half() { return lab.first_half; }
float match_time() { return lab.time; }
float half_length() { return lab.half_length; }

void set_lead_ready(int32_t team, uint8_t v) { lab.lead_ready[team & 1] = v; }

const ACTIONS_WORLD_SEAM lab_world_seam = [] {
  ACTIONS_WORLD_SEAM w{};
  w.is_first_half = is_first_half;
  w.match_time = match_time;
  w.half_length = half_length;
  w.set_lead_ready = set_lead_ready;
  return w;
}();

bool finite(const VECTOR_3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void install_lab_stand_ins() {
  install_match_seam(&lab_match);
  install_actions_world_seam(&lab_world_seam);
  install_unbuilt_action_handler(keep_first_unbuilt_action);
}

PERSON& LAB_WORLD::add_person(const VECTOR_3D& at, float heading, int32_t team) {
  own_people.push_back(std::make_unique<PERSON>());
  PERSON& p = *own_people.back();
  p.pose = static_cast<int32_t>(own_people.size() - 1) % PERSON_POSE_COUNT;
  p.team_index = team;
  p.side = team;
  p.attributes.pace = 0.5f;
  p.attributes.agility = 1.0f;
  animation_seam().pose_set_height(p.pose, STANDARD_BODY_HEIGHT);
  p.body_scale = 1.0f;
  p.derive_speeds(0.5f);
  p.reset_motion(at, heading);
  p.move_target = at;
  watch(p);
  return p;
}

void LAB_WORLD::add_team_player(PLAYER& player) { watch(player); }

void LAB_WORLD::watch(PERSON& p) {
  people.push_back(&p);
  watches.push_back(WATCH{p.anim_state.anim, p.anim_state.time, p.motion_flags, 0});
}

void LAB_WORLD::clear() {
  people.clear();
  own_people.clear();
  watches.clear();
  time = 0.0f;
}

void LAB_WORLD::note(const char* format, ...) {
  std::printf("%8.3f ", time);
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::printf("\n");
}

void LAB_WORLD::expect(bool ok, const char* format, ...) {
  std::printf("%s ", ok ? "ok  " : "FAIL");
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::printf("\n");
  if (!ok) failed = true;
}

void LAB_WORLD::summary() const {
  std::printf("summary after %.3f s:\n", time);
  for (size_t i = 0; i < people.size(); ++i) {
    const PERSON& p = *people[i];
    std::printf("  p%zu at (%.3f, %.3f) heading %.4f speed %.3f clip %d at %.3f flags 0x%03x action kind %d\n", i,
                p.kinematics.position.x, p.kinematics.position.z, p.kinematics.heading, p.get_speed(),
                p.anim_state.anim, p.anim_state.time, p.motion_flags,
                p.current_action != nullptr ? p.current_action->kind : -1);
  }
}

void LAB_WORLD::report(size_t i) {
  PERSON& p = *people[i];
  WATCH& w = watches[i];
  if (!finite(p.kinematics.position) || !finite(p.kinematics.velocity) || !std::isfinite(p.kinematics.heading) ||
      !std::isfinite(p.anim_state.time)) {
    expect(false, "person %zu has a value that is not a number", i);
  }
  const int32_t anim = p.anim_state.anim;
  if (verbose && (anim != w.anim || p.anim_state.time < w.time)) {
    if (anim == w.anim) {
      note("p%zu clip %d ends and starts again", i, anim);
    } else {
      note("p%zu clip %d ends, clip %d starts at %.3f", i, w.anim, anim, p.anim_state.time);
    }
  }
  if (verbose && p.motion_flags != w.motion) note("p%zu motion flags 0x%03x -> 0x%03x", i, w.motion, p.motion_flags);
  // A clip held at its end tick after tick means nothing took over when it ended.
  const float end = animation_seam().clip_end_time(anim);
  w.stuck = p.anim_state.time >= end && anim == w.anim ? w.stuck + 1 : 0;
  if (w.stuck == watchdog_ticks) expect(false, "watchdog: p%zu clip %d has sat at its end for %d ticks", i, anim, w.stuck);
  w.anim = anim;
  w.time = p.anim_state.time;
  w.motion = p.motion_flags;
}

void LAB_WORLD::tick() {
  for (PERSON* p : people) p->close_action_window();
  for (PERSON* p : people) p->run_current_action();
  for (PERSON* p : people) p->animate(dt);
  for (PERSON* p : people) p->drop_finished_action();
  time += dt;
  for (size_t i = 0; i < people.size(); ++i) report(i);
  lab_view.draw(people);
  stop_after_unbuilt_action();
}

void stop_after_unbuilt_action() {
  if (print_unbuilt_action_stop()) std::exit(3);
}
