/*
 * Runs the action slot of each person, resets his motion and state, and keeps a player's side,
 * distance and commitment records. Offers reach the slot through push_action, replace_action or
 * force_action and end in take_clone, which copies the action into a buffer that neither the
 * running action nor the offer occupies. run_action_call notes the buffer and install count for
 * the length of a call, so an action may be replaced from inside its own update.
 * drop_finished_action opens the window for offers and close_action_window shuts it, so ordinary
 * offers must fall between the two.
 */
#include "match_model/player.h"

#include <cassert>
#include <cmath>
#include <cstring>

#include "match_model/actions_seam.h"
#include "match_model/animation_seam.h"
#include "match_model/ball_seam.h"
#include "match_model/ratings.h"
#include "match_model/squad.h"
#include "match_model/team.h"

namespace {

constexpr float TWO_PI = 6.2831855f;

bool lies_in(const void* p, const unsigned char* buffer) {
  const auto* at = static_cast<const unsigned char*>(p);
  return at >= buffer && at < buffer + ACTION_BUFFER_SIZE;
}

}  // namespace

// Brings a heading to within half a turn either way: 4.0 is 0.64 of a turn, which rounds to 1,
// giving about -2.28.
float wrap_heading(float h) { return h - std::nearbyint(h / TWO_PI) * TWO_PI; }

void PLAYER_LINK::reset() {
  partner = nullptr;
  counter = 0;
  // Clears the seven flags that have accessors; higher bits are kept.
  link_flags &= ~0x7fu;
}

PERSON::PERSON() {
  std::memset(action_buffers, 0, sizeof action_buffers);
  reset_flag_bits();
  // The mask covers the animated-motion bits and MOTION_REST_A, so only the second rest bit is
  // left of these.
  motion_flags = (motion_flags & ~0x3ffu) | MOTION_REST_B;
  anim_state.reset();
}

// PERSON_NO_ROOT_MOVE lies outside the mask and survives.
void PERSON::reset_flag_bits() { flags = (flags & ~0x3fu) | PERSON_COLLIDES; }

// Reuses the present buffer when it can, else turns to the other. With the running action in
// buffer 0 and the offer lying in buffer 1 there is no room, and it returns false with nothing
// changed.
bool PERSON::prepare_buffer_for(const void* offered) {
  int target = buffer_in_use;
  if (running_buffer == target || lies_in(offered, action_buffers[target])) target = 1 - target;
  if (running_buffer == target || lies_in(offered, action_buffers[target])) return false;
  buffer_in_use = static_cast<int8_t>(target);
  buffer_fill = 0;
  return true;
}

void* PERSON::claim_action_storage(size_t size) {
  // Rounds the fill up to the alignment, which must be a power of two: with 16, a fill of 20
  // starts the clone at 32. The size is compared with the room left, so the test cannot overflow.
  const size_t at = (static_cast<size_t>(buffer_fill) + ACTION_BUFFER_ALIGN - 1) & ~(ACTION_BUFFER_ALIGN - 1);
  if (buffer_fill < 0 || at > ACTION_BUFFER_SIZE || size > ACTION_BUFFER_SIZE - at) return nullptr;
  buffer_fill = static_cast<int32_t>(at + size);
  return action_buffers[buffer_in_use] + at;
}

void PERSON::take_clone(const PLAYER_ACTION& action) {
  assert(!running_action_replaced() && "an action went on offering after it was replaced");
  // Kept so that a clone that does not fit leaves the slot as it was, with the old action still
  // current.
  const int8_t previous_buffer = buffer_in_use;
  const int32_t previous_fill = buffer_fill;
  if (!prepare_buffer_for(&action)) return;
  PLAYER_ACTION* copy = action.clone(*this);
  if (copy == nullptr) {
    buffer_in_use = previous_buffer;
    buffer_fill = previous_fill;
    return;
  }
  current_action = copy;
  // This is what makes running_action_replaced() true for a call still under way.
  ++action_generation;
}

// The stand is built in local storage, which may go out of scope because take_clone copies it. It
// ignores the offer window.
void PERSON::install_stand() {
  ACTION_STORAGE storage;
  const PLAYER_ACTION* stand = actions_seam().build_stand(storage.bytes, this, 0);
  if (stand != nullptr) take_clone(*stand);
}

void PERSON::push_action(const PLAYER_ACTION& action) {
  if (accepts_actions == 0) return;
  if (current_action != nullptr && current_action->priority >= action.priority) return;
  take_clone(action);
}

// Keeps to the window but not to priority, so an equal or lower action can take the slot.
void PERSON::replace_action(const PLAYER_ACTION& action) {
  if (accepts_actions == 0) return;
  take_clone(action);
}

void PERSON::force_action(const PLAYER_ACTION& action) { take_clone(action); }

template <class CALL>
void PERSON::run_action_call(CALL call) {
  if (current_action == nullptr) return;
  // Saved and put back rather than set to -1, so that a call made inside another leaves the outer
  // one still marked.
  const int8_t saved_buffer = running_buffer;
  const uint32_t saved_generation = running_generation;
  running_buffer = buffer_in_use;
  running_generation = action_generation;
  call(*current_action);
  running_buffer = saved_buffer;
  running_generation = saved_generation;
}

void PERSON::run_current_action() {
  run_action_call([](PLAYER_ACTION& a) { a.update(); });
}

void PERSON::call_anim_ended(float fraction) {
  run_action_call([fraction](PLAYER_ACTION& a) { a.anim_ended(fraction); });
}

void PERSON::drop_finished_action() {
  const bool done = current_action == nullptr || current_action->is_done();
  // An empty slot counts as done. The stand then holds the slot while the window is open, so a
  // pushed action must still beat its priority.
  accepts_actions = done ? 1 : 0;
  if (done) install_stand();
}

void PERSON::close_action_window() {
  if (accepts_actions == 0) return;
  accepts_actions = 0;
  if (current_action == nullptr || current_action->kind != IDLE_FIDGET_ACTION_KIND) idle_timer = 100.0f;
}

void PERSON::clear_move_request() {
  if ((flags & (PERSON_STEERED | PERSON_STEERED_TURNING)) == 0) return;
  flags &= ~(PERSON_STEERED | PERSON_STEERED_TURNING);
  // Reached only when a steering request stood; otherwise the acceleration is left alone.
  kinematics.acceleration = ZERO_VECTOR;
}

void PERSON::reset_motion(const VECTOR_3D& position, float heading) {
  flags = (flags & ~(PERSON_STEERED | PERSON_STEERED_TURNING | PERSON_CARRIES_BALL | PERSON_SLOW | PERSON_HUMAN)) |
          PERSON_COLLIDES;
  motion_flags = (motion_flags & ~0x3ffu) | MOTION_REST_B;
  kinematics.set_velocity(ZERO_VECTOR);
  kinematics.acceleration = ZERO_VECTOR;
  const bool carrier = static_cast<PERSON*>(ball_seam().holder()) == this;
  const int32_t stance = carrier ? STANCE_WITH_BALL : STANCE_EMPTY_HANDED;
  if (anim_state.blend_requested != 0) capture_blend_pose(animation_seam().clip_is_mirrored(stance));
  anim_state.start_at_normal_rate(stance, 0.0f);
  if (carrier) flags |= PERSON_CARRIES_BALL;
  kinematics.set_position(position);
  kinematics.heading = wrap_heading(heading);
  // Cleared after the stance has started, so no blend is left requested or running.
  anim_state.blend_requested = 0;
  anim_state.blending = 0;
  // Ended first so that drop_finished_action finds it done, installs the stand and opens the
  // window.
  if (current_action != nullptr) current_action->set_done();
  drop_finished_action();
}

PLAYER* PERSON::as_team_player() {
  // The cast below is valid only for a PLAYER, which init gives index 0 or 1; officials keep -1.
  if (team_index != 0 && team_index != 1) return nullptr;
  return static_cast<PLAYER*>(this);
}

void PLAYER::init(int32_t team, int32_t slot_value, int32_t side_value) {
  team_index = team;
  slot = slot_value;
  side = side_value;
  // With both bits clear a forward counts as committed and a back as free.
  commit_bits &= ~3u;
  link.reset();
  offside = 0;
  mark_called = 0;
  commentary_flag = 0;
}

void PLAYER::place(const VECTOR_3D& position, float heading) {
  reset_motion(position, heading);
  mark_called = 0;
  offside = 0;
}

void PERSON::reset_state(float skill_factor, int32_t kit_flag, const VECTOR_3D& position) {
  if (squad_player == nullptr) return;
  const ANIMATION_SEAM& anim = animation_seam();
  derive_player_skills(attributes, *squad_player, skill_factor);
  const float height = static_cast<float>(squad_player->height_cm) * 0.01f;
  // A man of 180 cm gets 1.80 / 1.755, about 1.026.
  body_scale = height / STANDARD_BODY_HEIGHT;
  anim.pose_set_height(pose, height);
  motion_flags = (motion_flags & ~0x3ffu) | MOTION_REST_B;
  float yaw = 0.0f;
  // Read before the stance starts, because it needs the old clip and time; the turn that clip had
  // made is added to his heading.
  anim.root_yaw(yaw, anim_state.anim, anim_state.time);
  kinematics.heading = wrap_heading(kinematics.heading + yaw);
  if (anim_state.blend_requested != 0) capture_blend_pose(anim.clip_is_mirrored(STANCE_EMPTY_HANDED));
  anim_state.start_at_normal_rate(STANCE_EMPTY_HANDED, 0.0f);
  kinematics.set_position(position);
  kinematics.set_velocity(ZERO_VECTOR);
  presentation_seam().build_player_appearance(appearance, squad_player, kit_flag);
  flags = (flags & ~(PERSON_STEERED | PERSON_STEERED_TURNING | PERSON_CARRIES_BALL | PERSON_SLOW | PERSON_HUMAN)) |
          PERSON_COLLIDES;
  derive_speeds(skill_factor);
  collision_state = COLLISION_STATE{};
  // The fresh record above has no owner, so he must be entered again.
  collision_state.owner = this;
  idle_timer = 1000.0f;
  if (current_action != nullptr) current_action->set_done();
  // Unlike reset_motion, this leaves the offer window as it was.
  install_stand();
}

TEAM& PLAYER::get_team() const { return team_at(team_index); }

TEAM& PLAYER::get_opponents() const { return team_at(1 - team_index); }

void PLAYER::update_ball_distance(const VECTOR_3D& point) {
  const float dx = point.x - kinematics.position.x;
  const float dz = point.z - kinematics.position.z;
  // Squared and without height, so compare it with squared ranges.
  ball_distance_sq = dx * dx + dz * dz;
}

void PLAYER::update_landing_distance(const VECTOR_3D& point) {
  const float dx = point.x - kinematics.position.x;
  const float dz = point.z - kinematics.position.z;
  target_distance_sq = dx * dx + dz * dz;
}

bool PLAYER::is_human_controlled() const { return get_team().slot_human[slot] != 0; }

void PLAYER::mirror_for_side(VECTOR_3D& v, int32_t x_only) const {
  // For x = 5, z = 3: with x_only 0, side 1 gets -5, -3 and side 0 is unchanged; with x_only 1,
  // side 1 gets -5, 3 and side 0 gets 5, -3.
  if (side == 1) {
    if (x_only != 0) {
      v.x = -v.x;
    } else {
      v = -v;
    }
  } else if (x_only == 1) {
    v.z = -v.z;
  }
}

bool PLAYER::is_committed() const {
  // The two bits have opposite senses: bit 0 set frees a forward, while bit 1 set commits a back.
  if (is_forward()) return (commit_bits & 1u) == 0;
  return (commit_bits & 2u) != 0;
}

void PLAYER::set_committed() {
  if (is_forward()) {
    commit_bits &= ~3u;
  } else {
    commit_bits |= 2u;
  }
}

void PLAYER::set_free() {
  if (is_forward()) {
    commit_bits |= 1u;
  } else {
    commit_bits &= ~3u;
  }
  // Freeing a forward or a back flags his team's line for rebuilding.
  get_team().back_line.line.rebuild_needed = 1;
}
