/*
 * Turns held buttons into actions for the players bound to controllers. For each team with
 * controllers, run_open_play_control picks the loose-ball, attacking or defending routine from who
 * holds the ball; that routine refreshes the switch candidate, then walks the controllers and lets
 * the first matching request win. Actions are built in local storage and replace the player's
 * current one. Kicks also pass through the shared kick_state: the profile and aim are written
 * there before the kick action is built, and later ticks steer it from there. The drop-goal range
 * test and the computer's own soccer kick use the same helpers.
 */
#include "match_model/open_play_control.h"

#include <cmath>

#include "match_model/actions_seam.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/game_actions.h"
#include "match_model/kick_module.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"
#include "match_model/settings_seam.h"
#include "match_model/team.h"

namespace {

constexpr float PI_F = 3.1415927f;
constexpr float DEGREE = PI_F / 180.0f;
constexpr float SOCCER_KICK_BEARING = 45.0f * DEGREE;
constexpr float TOUCHDOWN_BEARING = 45.0f * DEGREE;
constexpr float LOOSE_BALL_BEARING = 90.0f * DEGREE;
constexpr float DROP_GOAL_BEARING = 1.0471976f;
constexpr float HIGHEST_KICKABLE_BALL = 0.5f;
constexpr float SOCCER_REACH = 1.0f;
constexpr float DIVE_REACH = 1.5f;
// Squared, to be compared with ball_distance_sq without a root: 9 is a distance of 3.
constexpr float PICK_UP_DISTANCE_SQ = 9.0f;
constexpr float BALL_RANGE = 10.0f;
// Multiplies the vector from player to ball, so the run target lies far beyond the ball and he
// does not pull up at it.
constexpr float THROUGH_THE_BALL = 200.0f;
constexpr int32_t SOCCER_KICK_CLIP = 390;
constexpr int32_t DIVE_CLIP = 313;
constexpr float TRY_LINE = 50.0f;
// 8 short of the try line; a dive is considered only from beyond this.
constexpr float DIVE_ZONE_X = 42.0f;
constexpr float TOUCH_LINE = 34.5f;
constexpr float DROP_GOAL_NEAREST_X = 8.0f;
constexpr float KICK_STEER_TIME = 0.3f;
constexpr float KICK_RATE_HELD = 1.0f;
constexpr float KICK_RATE_LET_GO = 1.8f;
// Greatest size of the pass counter, so a pass can be widened twice after the first press.
constexpr int32_t MAX_PASS_DEPTH = 3;
constexpr int32_t JOG_SPEED_CLASS = 0;
constexpr int32_t RUN_SPEED_CLASS = 2;
constexpr uint32_t PASS_FLAG = 1u << 4;
constexpr uint32_t SOCCER_KICK_FLAG = 1u << 5;
constexpr uint32_t TURNED_AWAY_FLAG = 1u << 6;
constexpr int32_t PICK_UP_AND_PASS_KIND = 24;

// The kick presets in the kicker's frame: x across, z ahead.
constexpr VECTOR_3D DROP_KICK_PRESET{0.0f, 0.0f, 26.0f};
constexpr VECTOR_3D PUNT_PRESET{0.0f, 0.0f, 30.0f};
constexpr VECTOR_3D UP_AND_UNDER_PRESET{0.0f, 0.0f, 15.0f};
constexpr VECTOR_3D GRUBBER_PRESET{0.0f, 0.0f, 9.0f};
constexpr VECTOR_3D SOCCER_KICK_PRESET{0.0f, 0.0f, 5.0f};

const VECTOR_3D DROP_GOAL_MARKER_AT{-3.4f, -2.4f, -1.3f};
const VECTOR_3D DROP_GOAL_MARKER_SCALE{0.4f, 0.4f, 0.4f};

// How a kick under way is steered: its power, its launch angle and the game action whose holding
// keeps its clip at the normal rate (-1 none).
struct KICK_STEERING {
  int32_t kind;
  float power;
  // In radians; 0.9075712 is 52 degrees, 1.27409 is 73, 0.10472 is 6 and 0.174533 is 10.
  float launch_angle;
  int32_t held_action;
};
// The drop kick shares the punt's button because control_carrier_kicks chooses between the two
// from that one button. Each kind that is_hand_kick accepts needs a row, as does the soccer kick:
// the callers dereference the result of steering_for without testing it.
constexpr KICK_STEERING KICK_STEERINGS[] = {
    {PUNT_ACTION_KIND, 3.0f, 0.9075712f, GAME_ACTION_PUNT},
    {DROP_KICK_ACTION_KIND, 4.5f, 0.9075712f, GAME_ACTION_PUNT},
    {UP_AND_UNDER_ACTION_KIND, 3.5f, 1.27409f, GAME_ACTION_UP_AND_UNDER},
    {GRUBBER_KICK_ACTION_KIND, 2.0f, 0.10472f, GAME_ACTION_GRUBBER},
    {SOCCER_KICK_ACTION_KIND, 2.0f, 0.174533f, -1},
};

// The switch rules by mode.
enum SWITCH_RULE : int32_t {
  SWITCH_LOOSE_BALL = 0,
  SWITCH_ATTACKING = 1,
  SWITCH_DEFENDING = 2,
  SWITCH_KICK_TARGET = 3,
};

bool holds(int32_t device, int32_t action) { return test_control_action(&device, action); }

int32_t kind_of(const PLAYER& p) { return p.current_action != nullptr ? p.current_action->kind : -1; }

// A range test, so the hand kicks must keep consecutive kind numbers from the punt to the grubber,
// with no other action numbered between them.
bool is_hand_kick(int32_t kind) { return kind >= PUNT_ACTION_KIND && kind <= GRUBBER_KICK_ACTION_KIND; }

const KICK_STEERING* steering_for(int32_t kind) {
  for (const KICK_STEERING& s : KICK_STEERINGS) {
    if (s.kind == kind) return &s;
  }
  return nullptr;
}

// x' = x cos h + z sin h, z' = z cos h - x sin h.
VECTOR_3D turned(const VECTOR_3D& v, float h) {
  // Heading 0 looks along z and a quarter turn looks along x: (0, 0, 5) turned by pi/2 becomes (5,
  // 0, 0). The height passes through unchanged.
  const float c = std::cos(h);
  const float s = std::sin(h);
  return VECTOR_3D(v.x * c + v.z * s, v.y, v.z * c - v.x * s);
}

float horizontal(const VECTOR_3D& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

void refresh_candidate(TEAM& team, int32_t rule) {
  switch (rule) {
    case SWITCH_LOOSE_BALL: team.suggest_switch_player(); break;
    case SWITCH_ATTACKING: team.suggest_free_switch(); break;
    case SWITCH_DEFENDING: team.suggest_chaser_switch(); break;
    default: team.suggest_target_switch(); break;
  }
}

// When a builder returns null the player simply keeps the action he has.
void give(PLAYER& p, const PLAYER_ACTION* action) {
  if (action != nullptr) p.replace_action(*action);
}

void run_to(PLAYER& p, const VECTOR_3D& target, float speed) {
  ACTION_STORAGE storage;
  give(p, actions_seam().build_run_to(storage.bytes, &p, PERSON_ACTION_PRIORITY, target, speed, *ball.get_position()));
}

void touchdown(PLAYER& p) {
  ACTION_STORAGE storage;
  give(p, actions_seam().build_touchdown(storage.bytes, &p, PERSON_ACTION_PRIORITY));
}

void install_kick(PLAYER& p, int32_t kind, const VECTOR_3D& vector) {
  ACTION_STORAGE storage;
  give(p, actions_seam().build_kick(storage.bytes, &p, PERSON_ACTION_PRIORITY, kind, vector));
}

// The run the pad directions ask for, in pitch terms; false with no direction held. Each direction
// adds nothing once the player is beyond its line.
bool direction_offset(const PLAYER& p, int32_t device, VECTOR_3D& offset) {
  offset = ZERO_VECTOR;
  // True means that a direction is held, not that the offset is non-zero. Up and right give (100,
  // 0, 100), while up and down together cancel to zero, as does up alone beyond z 36.5; the caller
  // then runs him to his own position instead of treating him as standing.
  if (!is_low_button_held(&device)) return false;
  const VECTOR_3D& at = p.kinematics.position;
  if (holds(device, GAME_ACTION_UP) && !(at.z > RUN_LIMIT_Z)) offset.z += DIRECTION_RUN;
  if (holds(device, GAME_ACTION_DOWN) && !(at.z < -RUN_LIMIT_Z)) offset.z -= DIRECTION_RUN;
  if (holds(device, GAME_ACTION_RIGHT) && !(at.x > RUN_LIMIT_X)) offset.x += DIRECTION_RUN;
  if (holds(device, GAME_ACTION_LEFT) && !(at.x < -RUN_LIMIT_X)) offset.x -= DIRECTION_RUN;
  return true;
}

// Whether one of the four limits stops a held direction.
bool at_a_limit(const PLAYER& p, int32_t device) {
  // Unlike direction_offset, one blocked direction is enough here, even if another held direction
  // still adds run. The loose-ball control uses it to drop its pull towards the ball at the edges.
  const VECTOR_3D& at = p.kinematics.position;
  return (holds(device, GAME_ACTION_UP) && at.z > RUN_LIMIT_Z) || (holds(device, GAME_ACTION_DOWN) && at.z < -RUN_LIMIT_Z) ||
         (holds(device, GAME_ACTION_RIGHT) && at.x > RUN_LIMIT_X) || (holds(device, GAME_ACTION_LEFT) && at.x < -RUN_LIMIT_X);
}

float run_speed(const PLAYER& p, int32_t device) {
  return holds(device, GAME_ACTION_SPRINT) ? p.speed_cap : p.speed_class[RUN_SPEED_CLASS];
}

void control_player_standing(PLAYER& p, int32_t device) {
  const CONTROLLER_SNAPSHOT& snapshot = controller_snapshots[device];
  bool all_up = true;
  // One of the four counters at 20 or less keeps him jogging to his move target, so a short
  // release between two directions does not stop him. The stop comes when all four have passed 20.
  for (int32_t d = 0; d < 4; ++d) all_up = all_up && snapshot.up_counters[d] > STOP_AFTER_POLLS;
  if (all_up) {
    ACTION_STORAGE storage;
    give(p, actions_seam().build_stop(storage.bytes, &p, PERSON_ACTION_PRIORITY));
    return;
  }
  run_to(p, p.get_move_target(), p.speed_class[JOG_SPEED_CLASS]);
}

void control_player_movement(PLAYER& p, int32_t device) {
  // A run would replace the kick action, so a hand kick under way is left to finish.
  if (is_hand_kick(kind_of(p))) return;
  VECTOR_3D offset;
  if (!direction_offset(p, device, offset)) {
    control_player_standing(p, device);
    return;
  }
  const VECTOR_3D target = p.kinematics.position + offset;
  // The catch aim follows the held direction only; with no direction held the earlier aim stays as
  // it was.
  p.catch_aim = target;
  p.catch_aim_set = 1;
  run_to(p, target, run_speed(p, device));
}

void switch_controlled_player(TEAM& team, int32_t slot, int32_t rule) {
  // With no candidate the controller keeps its player.
  if (team.switch_candidate == nullptr) return;
  team.set_controlled_player(slot, team.switch_candidate, 1);
  // The candidate has just been taken, so a new one is sought at once for the team's next
  // controller in the same pass.
  refresh_candidate(team, rule);
}

// The kick under way follows the controls until it leaves the foot.
void steer_kick_in_progress(PLAYER& p, int32_t device, const KICK_STEERING& steering) {
  KICK_STATE& k = kick_state;
  kick_apply_power_to(steering.power, false);
  const float t = p.anim_state.get_time();
  // During the first 0.3 of the clip its rate is left alone. After that, holding the button keeps
  // the rate at 1.0 and letting go speeds the clip up to 1.8, which brings the end of the clip
  // sooner. The soccer kick has no held action and skips this.
  if (t > KICK_STEER_TIME && steering.held_action >= 0) {
    p.anim_state.set_rate(holds(device, steering.held_action) ? KICK_RATE_HELD : KICK_RATE_LET_GO);
  }
  // With no aiming input the target point and the trajectory stay as they were last set.
  if (!kick_aim_by_controls(&device)) return;
  if (steering.kind != SOCCER_KICK_ACTION_KIND) {
    const float d = k.kick_duration;
    // The share of the kick still to run, which shrinks the horizontal part of the kick vector as
    // the clip advances: with a duration of 1.0 and a time of 0.4, f is 0.6 and a reach of 2 ahead
    // counts as 1.2. A zero duration gives 0 instead of a division by zero.
    const float f = d != 0.0f ? (d - t) / d : 0.0f;
    const VECTOR_3D along(k.kick_vector.x * f, k.kick_vector.y, k.kick_vector.z * f);
    // atan2(x, z) is the heading that turned expects, so the remaining reach is laid along the aim
    // and not along the kicker's own heading: an aim of (5, 0, 0) gives pi/2.
    k.target_point = p.kinematics.position + turned(along, std::atan2(k.aim.x, k.aim.z));
  }
  kick_set_trajectory(steering.launch_angle);
}

// The kick's profile into the kick state: its full reach, where and when the foot meets the
// ball and the kicker's strength. The contact offset is also the kick vector that the reach tests
// and the steering of a kick under way read.
void fill_kick_profile(const PLAYER& p, int32_t kind) {
  KICK_STATE& k = kick_state;
  p.get_kick_profile(kind, k.max_distance, k.spot_offset, k.contact_time, k.strength);
  // Must follow the profile call, which supplies the spot offset. Both callers that run the reach
  // tests read the kick vector straight afterwards.
  k.kick_vector = k.spot_offset;
}

// The kick of the kind from the preset, turned by his heading.
void kick_from_preset(PLAYER& p, int32_t kind, const VECTOR_3D& preset) {
  KICK_STATE& k = kick_state;
  const float h = p.get_heading();
  // The kick state is filled before the action is built, since the action takes its vector from
  // the aim stored here.
  k.kicker = &p;
  k.aim = turned(preset, h);
  k.reference_heading = h;
  fill_kick_profile(p, kind);
  install_kick(p, kind, k.aim);
}

bool control_carrier_kicks(PLAYER& p, int32_t device) {
  // Done before the test for taking orders, so a receiver is flagged even when no kick can be
  // given to him.
  if (kind_of(p) == RECEIVE_PASS_ACTION_KIND) p.link.link_flags |= SOCCER_KICK_FLAG;
  if (p.accepts_actions == 0) return false;
  if (ball.has_carrier()) {
    const bool asked = holds(device, GAME_ACTION_PUNT) || holds(device, GAME_ACTION_UP_AND_UNDER) ||
                       holds(device, GAME_ACTION_GRUBBER);
    // With the assist on, the three buttons only say that a kick is wanted: request_kick takes
    // over and none of the presets below is used.
    if (settings_seam().device_ai_assist(device) != 0) {
      if (!asked) return false;
      kick_state.kicker = &p;
      p.request_kick();
      return true;
    }
    // The buttons are tested one after another without an else. With several held, each later kick
    // overwrites the kick state and replaces the action before it, so the grubber wins over the up
    // and under, and that over the punt.
    bool installed = false;
    if (holds(device, GAME_ACTION_PUNT)) {
      const bool drop = p.in_drop_goal_range();
      kick_from_preset(p, drop ? DROP_KICK_ACTION_KIND : PUNT_ACTION_KIND, drop ? DROP_KICK_PRESET : PUNT_PRESET);
      installed = true;
    }
    if (holds(device, GAME_ACTION_UP_AND_UNDER)) {
      kick_from_preset(p, UP_AND_UNDER_ACTION_KIND, UP_AND_UNDER_PRESET);
      installed = true;
    }
    if (holds(device, GAME_ACTION_GRUBBER)) {
      kick_from_preset(p, GRUBBER_KICK_ACTION_KIND, GRUBBER_PRESET);
      installed = true;
    }
    return installed;
  }
  // Reached only when nobody carries the ball, so the soccer kick is never taken out of the hands.
  if (!holds(device, GAME_ACTION_SOCCER_KICK)) return false;
  KICK_STATE& k = kick_state;
  k.kicker = &p;
  k.aim = turned(SOCCER_KICK_PRESET, p.get_heading());
  k.reference_heading = p.get_heading();
  kick_apply_power(2.0f);
  fill_kick_profile(p, SOCCER_KICK_ACTION_KIND);
  install_kick(p, SOCCER_KICK_ACTION_KIND, k.aim);
  return true;
}

// Grounding the ball: the dive from the field of play or the touch in in-goal.
bool control_try_and_touchdown(PLAYER& p, int32_t device) {
  const int32_t zone = ball.zone;
  const bool attacks_positive = p.side == 0;
  const float x = p.kinematics.position.x;
  bool in_goal_touch = false;
  bool dive = false;
  // With the referee off only the touch-down button counts, and the distance to the line is not
  // asked for at this point. The ball's zone alone decides between dive and touch; the landing
  // test further down still applies to the dive.
  if (match_seam().is_referee_off() != 0) {
    if (!holds(device, GAME_ACTION_TOUCH_DOWN)) return false;
    dive = zone == ZONE_FIELD_OF_PLAY;
    in_goal_touch = !dive;
  } else if (zone == ZONE_IN_GOAL) {
    // In the in-goal he attacks, any of the high buttons grounds the ball; in his own, only the
    // touch-down button does. For side 0, x = 51 is the first case and x = -51 the second.
    const bool opponents_in_goal = attacks_positive ? x > TRY_LINE : x < -TRY_LINE;
    if (opponents_in_goal) {
      in_goal_touch = get_pressed_high_buttons(&device) != 0;
    } else {
      in_goal_touch = holds(device, GAME_ACTION_TOUCH_DOWN);
    }
    if (!in_goal_touch) return false;
  } else if (zone == ZONE_FIELD_OF_PLAY) {
    const bool near_line = attacks_positive ? x > DIVE_ZONE_X : x < -DIVE_ZONE_X;
    if (!near_line || get_pressed_high_buttons(&device) == 0) return false;
    dive = true;
  } else {
    return false;
  }
  if (in_goal_touch) {
    // Needed for the referee-off path, where each zone other than the field of play was taken as a
    // touch.
    if (zone != ZONE_IN_GOAL) return false;
    if ((p.flags & PERSON_CARRIES_BALL) == 0) p.face_ball(anim_get_end_time(DIVE_CLIP));
    touchdown(p);
    return true;
  }
  if (!dive || (p.flags & PERSON_CARRIES_BALL) == 0) return false;
  VECTOR_3D reach;
  animation_seam().dive_end_offset(reach);
  // The dive is judged by where the clip will leave him, with its end offset scaled to his body
  // and turned to his heading. For side 0 heading pi/2 with a reach of 2 ahead, a start at x = 49
  // lands at 51 and counts, while 47.5 lands at 49.5 and does not.
  const VECTOR_3D landing = p.kinematics.position + turned(reach * p.body_scale, p.get_heading());
  const bool over = attacks_positive ? landing.x > TRY_LINE : landing.x < -TRY_LINE;
  // A dive that would end short or in touch is not taken, and false lets the caller go on to
  // kicks, passes and running with the same buttons.
  if (!over || !(landing.z > -TOUCH_LINE && landing.z < TOUCH_LINE)) return false;
  touchdown(p);
  return true;
}

void control_pass(PLAYER& h, int32_t side) {
  const int32_t kind = kind_of(h);
  TEAM& team = h.get_team();
  if (kind == PASS_ACTION_KIND || kind == PICK_UP_AND_PASS_KIND) {
    // The sign holds the side (positive for side 1, negative for side 0) and the size is one more
    // than the receiver's depth.
    int32_t& c = h.link.counter;
    const bool same_side = (c > 0 && side == 1) || (c < 0 && side == 0);
    if (c == 0) return;
    // A request for the other side leaves the pass under way as it is and only raises the flag.
    if (!same_side) {
      h.link.link_flags |= PASS_FLAG;
      return;
    }
    // With counter 1 and side 1, the depth is 1, the counter becomes 2 and the partner is the
    // receiver at depth 1. At counter 3 the test 3 + 1 > 3 ends it, so further presses change
    // nothing.
    const int32_t depth = c > 0 ? c : -c;
    if (depth + 1 > MAX_PASS_DEPTH) return;
    c += c > 0 ? 1 : -1;
    h.link.partner = team.get_pass_receiver(side, depth);
    return;
  }
  PLAYER* receiver = team.get_pass_receiver(side, 0);
  h.link.partner = receiver;
  if (receiver != nullptr) {
    h.link.counter = side == 1 ? 1 : -1;
  } else {
    // Starting at the full count makes the widening test above refuse further presses on this
    // side. The pass is still built, with a null partner.
    h.link.counter = side == 1 ? MAX_PASS_DEPTH : -MAX_PASS_DEPTH;
  }
  ACTION_STORAGE storage;
  give(h, actions_seam().build_pass(storage.bytes, &h, PERSON_ACTION_PRIORITY, 0));
}

void control_mark_call(PLAYER& p, int32_t device) {
  const MATCH_SEAM& flow = match_seam();
  // A held direction means that he runs on instead of calling the mark.
  if (flow.mark_possible() != 0 && flow.restart_kick_in_flight() == 0 && !is_low_button_held(&device) &&
      p.can_call_mark()) {
    flow.post_mark(p, *ball.get_possession_point(), flow.match_time());
  }
  // Cleared whether or not the mark was posted, so the chance is gone after the first tick on
  // which the holder's controls get this far.
  flow.clear_mark_possible();
  if (ball.zone == ZONE_FIELD_OF_PLAY) flow.clear_restart_kick_in_flight();
}

// The first controller bound to a player and the rest in turn: each one's marker over his player,
// then the step.
template <class STEP>
void for_each_controller(TEAM& team, STEP step) {
  for (int32_t k = 0; k < team.get_controller_count(); ++k) {
    int32_t slot = NO_INPUT_DEVICE;
    PLAYER* p = nullptr;
    team.get_controller_slot(k, slot, p);
    if (p == nullptr) continue;
    // Drawn before the step, so on a tick that switches players the marker still stands over the
    // old one.
    p->draw_control_marker(team.get_controller_device(slot), slot);
    step(*p, slot);
  }
}

void control_attacking_team(TEAM& team) {
  refresh_candidate(team, SWITCH_ATTACKING);
  for_each_controller(team, [&team](PLAYER& p, int32_t device) {
    if (ball.get_holder() != &p) {
      if (holds(device, GAME_ACTION_SWITCH_PLAYER)) switch_controlled_player(team, device, SWITCH_ATTACKING);
      // The switch may have bound another player; this one moves as the controls say.
      control_player_movement(p, device);
      return;
    }
    // From here the order is the priority: grounding the ball, steering a kick under way, a new
    // kick, the hand-off, a pass, then the mark and running. Each that acts ends the player's
    // tick, so one action is not replaced by the next.
    if (control_try_and_touchdown(p, device)) return;
    const int32_t kind = kind_of(p);
    if (is_hand_kick(kind) || kind == SOCCER_KICK_ACTION_KIND) {
      steer_kick_in_progress(p, device, *steering_for(kind));
      return;
    }
    if (control_carrier_kicks(p, device)) return;
    if (p.accepts_actions != 0 && holds(device, GAME_ACTION_HAND_OFF)) {
      TEAM& opponents = *team.opponents;
      PLAYER* tackler = opponents.chaser_selection.engaged_tackler;
      // With no tackler engaged, the opponent at the head of the list by ball distance is tried.
      // If no plan can be made, the same tick goes on to the pass buttons.
      if (tackler == nullptr) tackler = opponents.by_ball_distance[0];
      CONTACT_PLAN plan;
      if (tackler != nullptr && actions_seam().plan_hand_off(p, *tackler, plan)) {
        actions_seam().start_hand_off(plan, *tackler, p);
        return;
      }
    }
    if (holds(device, GAME_ACTION_PASS_LEFT)) {
      control_pass(p, 0);
      return;
    }
    if (holds(device, GAME_ACTION_PASS_RIGHT)) {
      control_pass(p, 1);
      return;
    }
    control_mark_call(p, device);
    control_player_movement(p, device);
  });
}

void control_defending_team(TEAM& team) {
  refresh_candidate(team, SWITCH_DEFENDING);
  for_each_controller(team, [&team](PLAYER& p, int32_t device) {
    if (holds(device, GAME_ACTION_SWITCH_PLAYER) && team.switch_candidate != nullptr) {
      switch_controlled_player(team, device, SWITCH_DEFENDING);
      // A completed switch uses up the tick: neither the old player nor the new one is moved.
      // Without a candidate the button is ignored and the tests below still run.
      return;
    }
    PLAYER* holder = ball.get_holder();
    // Refused once a team-mate is engaged as tackler, and against a holder who is already
    // grounding the ball.
    if (holds(device, GAME_ACTION_DIVE_TACKLE) && team.chaser_selection.engaged_tackler == nullptr &&
        holder != nullptr && kind_of(*holder) != TOUCHDOWN_ACTION_KIND) {
      // The dive goes towards his move target unless a direction is held, which overrides it.
      VECTOR_3D dive_at = p.get_move_target();
      VECTOR_3D offset;
      if (direction_offset(p, device, offset)) dive_at = p.kinematics.position + offset;
      ACTION_STORAGE storage;
      give(p, actions_seam().build_tackle(storage.bytes, &p, PERSON_ACTION_PRIORITY, holder, dive_at));
      return;
    }
    control_player_movement(p, device);
  });
}

// The ball where it will be when a clip of the length ends, low enough to play.
bool ball_low_at(float t, VECTOR_3D& at) {
  // The point is written even when the answer is false; a height of exactly 0.5 still counts as
  // low.
  at = ball.position_at(t);
  return !(at.y > HIGHEST_KICKABLE_BALL);
}

void control_loose_ball_player(PLAYER& p, int32_t device) {
  const int32_t kind = kind_of(p);
  // A run given now would replace the kick or the touch-down.
  if (kind == SOCCER_KICK_ACTION_KIND || kind == TOUCHDOWN_ACTION_KIND) return;
  KICK_STATE& k = kick_state;
  if (holds(device, GAME_ACTION_SOCCER_KICK)) {
    const float d = anim_get_end_time(SOCCER_KICK_CLIP);
    k.kick_duration = d;
    VECTOR_3D b;
    // If the ball will be too high when the clip ends, he gets no new action this tick, not even a
    // run.
    if (!ball_low_at(d, b)) return;
    fill_kick_profile(p, SOCCER_KICK_ACTION_KIND);
    const VECTOR_3D& v = k.kick_vector;
    // Distance, contact point and bearing are all judged at time d, when the clip ends, not at the
    // ball's present place. If one of them fails, control goes on to the ordinary movement below.
    if (p.can_reach_ball_at(horizontal(v), d) && p.can_reach_ball_with_offset(v.x, v.y, v.z, SOCCER_REACH, d) &&
        p.bearing_to(b) < SOCCER_KICK_BEARING) {
      if (kind == RECEIVE_PASS_ACTION_KIND) p.link.link_flags |= SOCCER_KICK_FLAG;
      if (p.accepts_actions != 0) control_carrier_kicks(p, device);
      return;
    }
  }
  // A player receiving a pass gets no touch-down or run from here, as either would replace the
  // reception.
  if (kind == RECEIVE_PASS_ACTION_KIND) return;
  if (ball.zone == ZONE_IN_GOAL && holds(device, GAME_ACTION_TOUCH_DOWN)) {
    const float d = anim_get_end_time(DIVE_CLIP);
    VECTOR_3D b;
    if (!ball_low_at(d, b)) return;
    VECTOR_3D reach;
    animation_seam().dive_end_offset(reach);
    // The clip's offset is for a body scale of 1, so it is scaled before both its length and its
    // parts are tested.
    reach = reach * p.body_scale;
    if (p.can_reach_ball_at(horizontal(reach), d) && p.can_reach_ball_with_offset(reach.x, reach.y, reach.z, DIVE_REACH, d) &&
        p.bearing_to(b) < TOUCHDOWN_BEARING) {
      if ((p.flags & PERSON_CARRIES_BALL) == 0) p.face_ball(d);
      touchdown(p);
      return;
    }
  }
  VECTOR_3D offset;
  if (!direction_offset(p, device, offset)) {
    control_player_standing(p, device);
    return;
  }
  VECTOR_3D target = p.kinematics.position + offset;
  const VECTOR_3D& at = *ball.get_position();
  // Within range of the ball and with no limit in the way, a held direction becomes play on the
  // ball as long as he roughly faces it; otherwise he runs plainly where the pad points.
  if (p.is_within_ball_range(BALL_RANGE) && !at_a_limit(p, device)) {
    if (p.bearing_to(at) < LOOSE_BALL_BEARING) {
      ACTION_STORAGE storage;
      if (ball.body.is_at_rest()) {
        // Within 3 of a loose ball at rest he picks it up, unless the soccer-kick button is held,
        // which keeps him running at it.
        if (ball.is_loose_at_rest() && !holds(device, GAME_ACTION_SOCCER_KICK) && p.ball_distance_sq < PICK_UP_DISTANCE_SQ) {
          give(p, actions_seam().build_receive_pass(storage.bytes, &p, PERSON_ACTION_PRIORITY, 0));
          return;
        }
        // From x = 0 with the ball at x = 4 the target is 4 + 4 * 200 = 804, so he runs through
        // the ball whatever direction is held.
        target = at + (at - p.kinematics.position) * THROUGH_THE_BALL;
      } else {
        // A player already catching keeps his catch: a run would replace it every other tick.
        if (kind != CATCH_ACTION_KIND) give(p, actions_seam().build_catch(storage.bytes, &p, PERSON_ACTION_PRIORITY));
        return;
      }
    } else {
      p.link.link_flags |= TURNED_AWAY_FLAG;
    }
  }
  run_to(p, target, run_speed(p, device));
}

void control_loose_ball_team(TEAM& team) {
  refresh_candidate(team, SWITCH_LOOSE_BALL);
  for_each_controller(team, [&team](PLAYER& p, int32_t device) {
    // The steering comes first; control_loose_ball_player then returns at once for a player still
    // on this kick.
    if (kind_of(p) == SOCCER_KICK_ACTION_KIND) steer_kick_in_progress(p, device, *steering_for(SOCCER_KICK_ACTION_KIND));
    if (holds(device, GAME_ACTION_SWITCH_PLAYER)) switch_controlled_player(team, device, SWITCH_LOOSE_BALL);
    control_loose_ball_player(p, device);
  });
}

}  // namespace

void run_open_play_control(uint8_t*) {
  for (TEAM& team : teams) {
    if (team.get_controller_count() == 0) continue;
    // Fetched anew for each team, after the controls of the team before have run.
    PLAYER* holder = ball.get_holder();
    if (holder == nullptr) {
      control_loose_ball_team(team);
    } else if (holder->team_index == team.team_index) {
      control_attacking_team(team);
      if (holder->in_drop_goal_range()) {
        // The miniature goal is seen half a radian round the vertical.
        presentation_seam().place_marker(DROP_GOAL_MARKER, DROP_GOAL_MARKER_AT, -0.5f, 0.0f, 0.0f,
                                         &DROP_GOAL_MARKER_SCALE);
      }
    } else {
      control_defending_team(team);
    }
  }
}

void refresh_controlled_players(int32_t team_index, const PLAYER* excluded) {
  TEAM& team = team_at(team_index);
  // The first candidate comes from the loose-ball rule, but after a switch the next one is sought
  // by the kick's target.
  refresh_candidate(team, SWITCH_LOOSE_BALL);
  for (int32_t k = 0; k < team.get_controller_count(); ++k) {
    int32_t slot = NO_INPUT_DEVICE;
    PLAYER* p = nullptr;
    team.get_controller_slot(k, slot, p);
    if (p == nullptr || p == excluded) continue;
    p->draw_control_marker(team.get_controller_device(slot), slot);
    if (holds(slot, GAME_ACTION_SWITCH_PLAYER) && team.switch_candidate != nullptr) {
      team.set_controlled_player(slot, team.switch_candidate, 1);
      refresh_candidate(team, SWITCH_KICK_TARGET);
    }
  }
}

bool PLAYER::in_drop_goal_range() const {
  // Kicking 1 gives 47, 0.5 gives 35.25 and 0 gives 23.5.
  const float r = 47.0f - 23.5f * (1.0f - attributes.kicking);
  const float clearance = KICK_RUN_FOR_THREE_METRES_RISE;
  const float x = kinematics.position.x;
  VECTOR_3D goal;
  if (side == 0) {
    if (!(x > DROP_GOAL_NEAREST_X && x < TRY_LINE - clearance)) return false;
    goal = VECTOR_3D(TRY_LINE, 0.0f, 0.0f);
  } else if (side == 1) {
    if (!(x < -DROP_GOAL_NEAREST_X && x > clearance - TRY_LINE)) return false;
    goal = VECTOR_3D(-TRY_LINE, 0.0f, 0.0f);
  } else {
    return false;
  }
  const float dx = goal.x - x;
  const float dz = goal.z - kinematics.position.z;
  // 0.81 is 0.9 squared, so the goal must lie within nine tenths of r: 42.3 for kicking 1 and
  // 21.15 for kicking 0.
  if (!(dx * dx + dz * dz < 0.81f * r * r)) return false;
  return bearing_to(goal) < DROP_GOAL_BEARING;
}

bool PLAYER::try_kick_in_angle_window(bool wide) {
  KICK_STATE& k = kick_state;
  // Leaves players under a person's control alone, and does nothing while a soccer kick is already
  // marked in the kick state.
  if (is_human_controlled() || k.soccer_kick != 0) return false;
  const float bx = ball.get_position()->x;
  if (side == 0 ? bx > TRY_LINE : bx < -TRY_LINE) return false;
  const float h = get_heading();
  // Mirrors side 1 so that one window serves both: its heading of -90 degrees becomes 90, the
  // middle of the window and straight at the line it attacks.
  const float sign = side == 0 ? 1.0f : -1.0f;
  const float low = (wide ? 30.0f : 45.0f) * DEGREE;
  const float high = (wide ? 150.0f : 135.0f) * DEGREE;
  const float signed_h = h * sign;
  if (!(signed_h >= low && signed_h <= high)) return false;
  if (!wide) {
    const VECTOR_3D& at = kinematics.position;
    const TEAM& team = get_team();
    // The narrow window also asks for open ground: no opponent may be in the box placed 20 ahead
    // along his heading.
    if (team.count_opponents_in_box(at + VECTOR_3D(20.0f * std::sin(h), 0.0f, 20.0f * std::cos(h)), 20.0f, 5.0f) != 0) {
      return false;
    }
    if (team.count_opponents_in_box(at + VECTOR_3D(0.0f, 0.0f, -5.0f), 5.0f, 5.0f) == 0) return false;
  }
  // Writes to the shared kick state even if the reach tests below then turn the kick down.
  fill_kick_profile(*this, SOCCER_KICK_ACTION_KIND);
  // The soccer kick's clip is the contact's duration, as for a person's soccer kick.
  const float d = anim_get_end_time(SOCCER_KICK_CLIP);
  k.kick_duration = d;
  VECTOR_3D b;
  if (!ball_low_at(d, b)) return false;
  const VECTOR_3D& v = k.kick_vector;
  if (!can_reach_ball_at(horizontal(v), d) || !can_reach_ball_with_offset(v.x, v.y, v.z, SOCCER_REACH, d) ||
      !(bearing_to(b) < SOCCER_KICK_BEARING)) {
    return false;
  }
  k.aim = turned(SOCCER_KICK_PRESET, h);
  k.reference_heading = h;
  ACTION_STORAGE storage;
  if (const PLAYER_ACTION* kick = actions_seam().build_kick(storage.bytes, this, COMPUTER_SOCCER_KICK_PRIORITY,
                                                              SOCCER_KICK_ACTION_KIND, k.aim)) {
    // Pushed, not replaced, so that its priority of 375 counts, unlike the actions of a person's
    // player.
    push_action(*kick);
  }
  // True says that the tests were passed, even when no action could be built; the caller then
  // gives no second player a chance.
  return true;
}
