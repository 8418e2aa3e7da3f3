/*
 * Gives the action tests one player on sample clips with a stub match behind him. SetUp loads the
 * clips and installs the services before it places the player; TearDown removes the three seams so
 * that none stays installed for the next test. tick_with then plays one tick of the action cycle.
 */
#include "action_fixture.h"

#include <cmath>

#include "actions/player_actions.h"
#include "animation/animation_services.h"
#include "animation/gait_table.h"
#include "clip_fixtures.h"
#include "match_model/actions_seam.h"
#include "match_model/animation_seam.h"
#include "match_model/match_seam.h"

namespace {

float neutral(int32_t) { return 0.5f; }
float tick() { return ACTION_TICK; }
int32_t zero() { return 0; }
void no_scrums(int32_t, float& g, int32_t& n, int32_t& w) {
  g = 0.0f;
  n = 0;
  w = 0;
}
// Only these five services are filled in; an action that asks the match for another needs it added
// here.
const MATCH_SEAM ticking_match = [] {
  MATCH_SEAM t{};
  t.team_strength = neutral;
  t.frame_time = tick;
  t.weather_kind = zero;
  t.phase_id = zero;
  t.scrum_record = no_scrums;
  return t;
}();

}  // namespace

void ActionFixture::SetUp() {
  load_sample_clip_tree();
  install_animation_services();
  install_player_actions();
  install_match_seam(&ticking_match);
  place(p, ZERO_VECTOR, 0.0f);
}

void ActionFixture::TearDown() {
  install_animation_seam(nullptr);
  install_actions_seam(nullptr);
  install_match_seam(nullptr);
}

void ActionFixture::place(PERSON& who, const VECTOR_3D& at, float heading) {
  who.pose = 0;
  who.attributes.pace = 0.5f;
  who.attributes.agility = 1.0f;
  who.body_scale = 1.0f;
  who.derive_speeds(0.5f);
  who.reset_motion(at, heading);
  // Aiming him at his own spot leaves no earlier destination to walk to.
  who.move_target = at;
}

void ActionFixture::set_running(PERSON& who, float speed) {
  float rate = 1.0f, phase = 0.0f;
  const int set = (who.flags & PERSON_CARRIES_BALL) != 0 ? 1 : 0;
  who.set_animation(gait_table.pick_run_cycle(speed, who.body_scale, set, rate, phase), 0.0f, 0, 1);
  // The rate was filled in by pick_run_cycle on the line above, so it can only be applied
  // afterwards.
  who.anim_state.set_rate(rate);
  const float h = who.kinematics.heading;
  who.kinematics.set_velocity(VECTOR_3D(speed * std::sin(h), 0.0f, speed * std::cos(h)));
}

void ActionFixture::tick_with(const PLAYER_ACTION* order) {
  // A null order lets the action already running continue. A new one has to be pushed before the
  // window closes, and finished actions are dropped only after the animation has moved on.
  if (order != nullptr) p.push_action(*order);
  p.close_action_window();
  p.run_current_action();
  p.animate(ACTION_TICK);
  p.drop_finished_action();
}
