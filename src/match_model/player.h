// A person on the pitch. PERSON is the record the players share with the three officials: the
// action slot, the derived parameters, the motion and animation state, the skeleton pose and the
// models. PLAYER adds what only a member of a team carries.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "match_model/anim_state.h"
#include "match_model/animation_seam.h"
#include "match_model/motion_records.h"
#include "match_model/player_action.h"
#include "match_model/presentation_seam.h"
#include "match_model/vector_maths.h"

struct SQUAD_PLAYER;
struct PLAYER;
struct TEAM;

// Steered motion requests; with bit 6 they choose how an animation step moves the person.
constexpr uint32_t PERSON_STEERED = 0x1;
constexpr uint32_t PERSON_STEERED_TURNING = 0x2;
constexpr uint32_t PERSON_CARRIES_BALL = 0x4;
constexpr uint32_t PERSON_COLLIDES = 0x8;
constexpr uint32_t PERSON_SLOW = 0x10;
constexpr uint32_t PERSON_HUMAN = 0x20;
constexpr uint32_t PERSON_NO_ROOT_MOVE = 0x40;

// Animation-driven motion is any of these motion bits.
constexpr uint32_t MOTION_ANIMATED_MASK = 0xf1;
constexpr uint32_t MOTION_TURN_ON_SPOT = 0x80;
constexpr uint32_t MOTION_REST_A = 0x200;
constexpr uint32_t MOTION_REST_B = 0x400;

constexpr int32_t STANCE_EMPTY_HANDED = 0;
constexpr int32_t STANCE_WITH_BALL = 1;

// The parameters derived from a squad player's ratings.
struct PLAYER_ATTRIBUTES {
  float pace = 0.0f;
  float agility = 0.0f;
  float pass_range = 0.0f;
  float awareness_rating = 0.0f;
  float pass_error = 0.0f;
  float pass_error_spread = 0.0f;
  float catch_error = 0.0f;
  float pass_speed_factor = 0.0f;
  float reach = 0.0f;
  float jump_factor_a = 0.0f;
  float jump_factor_b = 0.0f;
  float kicking = 0.0f;
  float stamina = 0.0f;
  // Elapsed match time at which he came on; 0 for the starters. Not derived.
  float entry_time = 0.0f;
  int32_t fitness_high = 0;
  int32_t fitness_low = 0;
  float awareness = 0.0f;
  int32_t pushing_power = 0;
  float contest_weight = 0.0f;
  float contest_attr[8] = {};
  float awareness_factor = 0.0f;
  float awareness_factor_2 = 0.0f;
  float strength_weight_copy = 0.0f;
  float strength_weight = 0.0f;
};

struct COLLISION_STATE {
  uint32_t flags = 0;
  PERSON* owner = nullptr;
  VECTOR_3D push;
};

struct PLAYER_LINK {
  PLAYER* partner = nullptr;
  int32_t counter = 0;
  uint32_t link_flags = 0;

  void reset();
  void set_jump_flag(uint32_t v) { set_bit(0, v); }
  bool get_jump_flag() const { return get_bit(0); }
  void set_lift_flag_a(uint32_t v) { set_bit(1, v); }
  bool get_lift_flag_a() const { return get_bit(1); }
  void set_lift_flag_b(uint32_t v) { set_bit(2, v); }
  bool get_lift_flag_b() const { return get_bit(2); }
  void set_lift_flag_c(uint32_t v) { set_bit(3, v); }
  bool get_lift_flag_c() const { return get_bit(3); }
  void set_pass_flag(uint32_t v) { set_bit(4, v); }
  bool get_pass_flag() const { return get_bit(4); }
  void set_ball_flag_a(uint32_t v) { set_bit(5, v); }
  bool get_ball_flag_a() const { return get_bit(5); }
  void set_ball_flag_b(uint32_t v) { set_bit(6, v); }
  bool get_ball_flag_b() const { return get_bit(6); }

 private:
  void set_bit(int bit, uint32_t v) { link_flags = (link_flags & ~(1u << bit)) | ((v & 1u) << bit); }
  bool get_bit(int bit) const { return ((link_flags >> bit) & 1u) != 0; }
};

struct PERSON {
  float idle_timer = 0.0f;
  uint32_t flags = PERSON_COLLIDES;
  SQUAD_PLAYER* squad_player = nullptr;
  PLAYER_ATTRIBUTES attributes;

  // The action slot. The current action lives in one of two buffers: an offer accepted while the
  // current action's own update or clip-end call is running goes to the other one, so that the
  // running object is never overwritten under itself.
  alignas(ACTION_BUFFER_ALIGN) unsigned char action_buffers[2][ACTION_BUFFER_SIZE];
  int32_t buffer_fill = 0;
  PLAYER_ACTION* current_action = nullptr;
  uint8_t accepts_actions = 1;
  int8_t buffer_in_use = 0;
  // The buffer whose action is inside its update or clip-end call, or -1.
  int8_t running_buffer = -1;
  // Counts the installs into the slot; running_generation is the count when the running call began.
  uint32_t action_generation = 0;
  uint32_t running_generation = 0;

  float clip_end_fraction = 0.0f;
  float speed_class[4] = {};
  float speed_cap = 0.0f;
  float acceleration_limit = 0.0f;
  KINEMATIC_STATE kinematics;
  uint32_t motion_flags = MOTION_REST_B;
  VECTOR_3D move_target;
  float desired_heading = 0.0f;
  float animated_heading = 0.0f;
  float kept_speed = 0.0f;
  float run_target_distance_sq = 0.0f;
  float run_speed_ceiling = 0.0f;
  COLLISION_STATE collision_state;
  ANIM_STATE anim_state;
  // Seconds into the last animation step at which the current clip began; 0 when none began.
  float anim_switch_time = 0.0f;
  // The number under which the animation layer keeps his skeleton pose, and the key index its
  // drawing keeps between frames.
  int32_t pose = -1;
  int32_t pose_key = 0;
  // The ball hand's frame as he was last drawn (centimetres): where a ball he carries is drawn.
  POSE_FRAME held_ball;
  // Height in metres / 1.755.
  float body_scale = 1.0f;
  PLAYER_APPEARANCE appearance;
  int32_t slot = 0;
  // 0 home, 1 away; -1 for an official.
  int32_t team_index = -1;
  int32_t side = 0;
  float ball_distance_sq = 0.0f;
  float target_distance_sq = 0.0f;
  float arrival_time = 0.0f;
  uint32_t commit_bits = 0;
  float control_marker_size = 0.0f;
  uint8_t offside = 0;
  uint8_t mark_called = 0;
  uint8_t commentary_flag = 0;

  PERSON();
  PERSON(const PERSON&) = delete;
  PERSON& operator=(const PERSON&) = delete;

  // Action slot: an offer wins only while the window is open and only when strictly higher than
  // the current action; force takes no notice of either.
  void push_action(const PLAYER_ACTION& action);
  void replace_action(const PLAYER_ACTION& action);
  void force_action(const PLAYER_ACTION& action);
  void run_current_action();
  // Opens the window when the current action is done, putting a stand in its place.
  void drop_finished_action();
  void close_action_window();
  // True inside an action's update or clip-end call once that action has been replaced: it is no
  // longer the person's action and must return at once, touching neither his slot nor his clip.
  bool running_action_replaced() const { return running_buffer >= 0 && action_generation != running_generation; }
  // Room for a clone at the fill position, the fill advanced; none when it does not fit.
  void* claim_action_storage(size_t size);
  // The move and collision bits cleared, bit 3 (takes part in contacts) set.
  void reset_flag_bits();
  void reset_motion(const VECTOR_3D& position, float heading);
  void clear_move_request();
  bool is_animation_driven() const { return (motion_flags & MOTION_ANIMATED_MASK) != 0; }

  // Speeds and turning from the gait rows (ratings module).
  void derive_speeds(float skill_factor);
  void get_turn_rates(float& a, float& b) const;
  float get_speed_class1() const { return speed_class[1]; }
  float get_run_speed() const { return speed_class[2]; }
  float get_jog_speed() const { return speed_class[0]; }

  // The animation step and the motion queries.
  void animate(float dt);
  void set_animation(int32_t clip, float start_time, int32_t turn_flag, int32_t normal_rate);
  void capture_blend_pose(int32_t mirrored);
  void fold_animation_turn();
  void apply_animation_turn();
  float get_heading() const;
  float get_speed() const;
  void get_velocity(VECTOR_3D& out) const;
  float get_animation_speed() const;
  void predict_position(float t, VECTOR_3D& out) const;
  float bearing_to(const VECTOR_3D& p) const;
  float distance_to_ball() const;
  void face_ball(float t);
  int32_t choose_idle_animation() const;
  void steer_to(const VECTOR_3D& target, float clip_time);
  // The target of the current animation-driven move.
  const VECTOR_3D& get_move_target() const { return move_target; }
  // Where a bone of a clip is at a time on his skeleton, scaled to his body, in his own frame
  // (z forward) with the root on the ground below the origin; a mirrored slot as it plays.
  VECTOR_3D clip_bone_offset(int32_t clip, int32_t bone, float time) const;

  // A team player's record, or none for an official.
  PLAYER* as_team_player();

  // Squad record, derived skills and speeds, height, stance, place and looks for a new match; the
  // current action ends and he stands.
  void reset_state(float skill_factor, int32_t kit_flag, const VECTOR_3D& position);

  // Drawing: whether the camera can see the box 2 m about his feet and 2 m high; his looks and
  // five level-of-detail models let go (the shared ones by their last user).
  bool is_on_screen() const;
  void release_model();
  // Posed and queued for the world frame at the level of detail his apparent size calls for, only
  // when on screen. A team player is given his squared distance to the ball, an official 0.
  void draw(float ball_distance_sq);
  // His looks rebuilt from his squad record: a kit change.
  void set_kit(int32_t kit_flag);
  // The screen pixel of his body (bone 9) and of his ball hand (bone 18): true when it is on screen;
  // an off-screen point is pulled to the border. The hand is false at once, outputs untouched,
  // while his clip has no ball hand.
  bool get_body_screen_pos(int32_t& x, int32_t& y) const;
  // Where a bone of his current clip stands on the pitch (metres), turned by his heading.
  VECTOR_3D bone_position(int32_t bone) const;
  bool get_hand_screen_pos(int32_t& x, int32_t& y) const;

 protected:
  void install_stand();

 private:
  // Points the slot at a buffer that holds neither the running action nor the offered one, empty.
  bool prepare_buffer_for(const void* offered);
  void take_clone(const PLAYER_ACTION& action);
  void call_anim_ended(float fraction);
  // Runs one call of the current action with the buffer marked as running.
  template <class CALL>
  void run_action_call(CALL call);
  void move_between(float t0, float t1, float time);
};

struct PLAYER : PERSON {
  int32_t space_ahead[3] = {};
  int32_t composure = 0;
  int32_t kick_decision_rating = 0;
  PLAYER_LINK link;
  uint8_t catch_aim_set = 0;
  VECTOR_3D catch_aim;
  // A person's steering request of this tick, set by open-play control: the point (x, z) he
  // steers toward.
  uint8_t steering_requested = 0;
  VECTOR_3D steering_point;

  void init(int32_t team, int32_t slot_value, int32_t side_value);
  void place(const VECTOR_3D& position, float heading);
  TEAM& get_team() const;
  TEAM& get_opponents() const;
  void update_ball_distance(const VECTOR_3D& point);
  void update_landing_distance(const VECTOR_3D& point);
  bool is_human_controlled() const;
  // Side-relative to pitch terms in place.
  void mirror_for_side(VECTOR_3D& v, int32_t x_only) const;
  // Out of the contact pairs until the collision pass has run (proximity_grid.cpp).
  void leave_proximity_grid();

  // Commit bits: bit 0 frees a forward, bit 1 commits a back.
  bool is_forward() const { return slot < 8; }
  bool is_committed() const;
  bool is_free() const { return !is_committed(); }
  void set_committed();
  void set_free();
  void clear_commit_bits() { commit_bits &= ~3u; }
  uint8_t is_offside() const { return offside; }
  void set_offside(uint8_t value) { offside = value; }

  // Distances are horizontal. Within the ball's range is strict; the player and point tests
  // include the distance itself.
  bool is_within_ball_range(float r) const;
  bool is_within_of_player(const PLAYER& other, float r) const;
  bool is_within_of_point(VECTOR_3D p, float r) const;
  // Short of the point in his direction of play (1), else 0; level with it is not behind.
  int32_t is_behind_point(VECTOR_3D p) const;
  // A member of his team's contest group.
  bool is_in_contest() const;
  // In phase 44 every player; in phase 45 those strictly inside both contest packs' rectangle.
  bool is_near_ruck() const;
  // The control marker n over him, shrinking from its start size on each drawing.
  void draw_control_marker(int32_t marker, int32_t device);

  // A kicker at a set spot (player_placement.cpp): A the ball's place relative to him in his own
  // frame, K the spot, T the aim from the spot, delta an extra turn. Faces him along d and puts
  // the kick state's spot in front of him.
  void face_direction(VECTOR_3D d);
  // Stands him so that the contact point of his kick lies on K, facing along T.
  void place_for_restart_kick(VECTOR_3D contact_offset, VECTOR_3D spot, VECTOR_3D aim, float delta);
  // Each tick of the run-up: a sidestep code (1, 2 full, 3, 4 small) when the aim has turned, else
  // the run-up state.
  int32_t move_to_kick_spot(VECTOR_3D contact_offset, VECTOR_3D spot, VECTOR_3D aim, float delta);

  // The pass to his link partner at the release moment of a passing clip (pass_release.cpp).
  // Mode 0 decides whether the partner is marked, 1 says he is, anything else that he is not;
  // launch_offset is the part of the tick spent beyond the release.
  void release_ball(float launch_offset, int32_t mode);
  // His ball hand at the start of the catch that suits a ball coming from the point (straight on
  // within 45 degrees of his heading, else the catch to that side), turned to his heading.
  VECTOR_3D catching_hand_offset(const VECTOR_3D& ball_at) const;
  // On the receiver: the flight time and the point to aim at so that he runs onto the ball.
  void compute_pass_target(float& flight_time, VECTOR_3D& aim, int32_t mode);
  // An opponents' box score round where he will take the ball, x_gap the distance along x from
  // him back to the ball: the narrow box or, when wide, the wider one.
  int32_t count_opponents_near_catch(float x_gap, bool wide) const;

  // Catching (catching.cpp), called as a catching clip a brings the hands to the ball, t seconds
  // into the tick. True when caught (the catching action then gives him the ball); a fumble
  // launches the ball away from him.
  bool resolve_catch(float t, int32_t clip);
  // A lineout jumper's catch, tapped with the left hand or caught with the right: true when he
  // caught it and sent it on to his partner (or back behind him without one).
  bool resolve_lineout_catch(float t, int32_t clip, bool tap);
  // A mark: never from a kick-off or restart kick (the laws' note of one is cleared on asking);
  // else a ball last played by the other side, caught in his own 22 by a catching action.
  bool can_call_mark();
  // For his team's catcher while a kicked ball has not bounced: calls the mark with an opponent
  // within 10 m of the ball.
  void check_mark_call();
  // Whether the ball at t (its landing at t = 0) is within r of him across the ground, or of the
  // point offset from him in his own frame (the height of the offset is not used).
  bool can_reach_ball_at(float r, float t) const;
  bool can_reach_ball_with_offset(float ox, float oy, float oz, float r, float t) const;
  // On a carrier: his velocity with part of his pending turn made, more of it the farther the
  // chaser asking is (his squared distance to the ball, up to 20 m).
  void predict_velocity(VECTOR_3D& out, float distance_sq) const;
  // On a chaser: the soonest time at full sprint to meet the carrier's predicted run; false when
  // there is none.
  bool intercept_time(const PLAYER& carrier, float& t) const;
  // The meeting is also within 20 m/s^2 of his present motion (past the first 0.4 s) and within
  // 100 s.
  bool can_intercept(const PLAYER& carrier, float& t) const;

  // Kick profiles and planning (kick_planning.cpp). For action kinds 28-34: how far he can kick
  // with it, where the ball is struck relative to him and when; always his kicking skill.
  void get_kick_profile(int32_t action_kind, float& distance, VECTOR_3D& contact_offset, float& contact_time,
                        float& skill) const;
  // Plans a kick of plan kind 0-7 with the action kind into the kick state; out is the landing
  // from the spot. With use_stored_spot the phase's spot stands and the facing tests are skipped.
  bool plan_kick(int32_t plan_kind, VECTOR_3D& out, bool use_stored_spot, int32_t action_kind);
  // The penalty and free-kick kicks to touch from the phase's spot; the kick state's aim.
  void plan_touch_kick();
  // The drop-outs and restart kicks from the phase's spot; the kick state's aim.
  void plan_restart_kick();

  // The ball carrier's decisions (carrier_decisions.cpp). On every receipt of the ball: composure
  // 100 and a fresh kick decision rating, which is returned.
  int32_t reset_possession_ratings();
  // Each open-play tick of a computer carrier who takes orders: the space ahead, then a pass, a
  // run, grounding the ball and a kick, each offered in turn.
  void run_free_decisions();
  // The opponents' box scores straight ahead and ahead to either side; their sum.
  int32_t scan_space_ahead();
  void decide_pass();
  // True when his run was taken.
  bool decide_run();
  void decide_touchdown();
  void decide_kick();
  // The team-mate to pass to and his rating (-1000000 with nobody on either side), marked when
  // opponents stand round his catch. Mode 0 in open play; mode 1 from a contest's base also rates
  // the team's best receiver. The caller zeroes both outs.
  PLAYER* choose_receiver(int32_t& rating, int32_t mode, int32_t& marked);
  // The first opponent nearest the ball who takes orders and is onside; none when nobody is.
  PLAYER* nearest_free_opponent() const;

  // The open-play kicks (kick_choice.cpp), each true when it issued a kick action: the clearance
  // from the own 25 m band, the kick to touch at the priority, the short kick through, the chip,
  // the kick over the defence and the drop goal.
  bool try_clearance_kick();
  bool try_touch_kick(int32_t priority);
  bool try_short_kick_through();
  bool try_chip_kick();
  bool try_kick_over_defence();
  bool try_drop_goal();
  // A person pressed the kick control: the kick the position allows, else a default kick; true
  // when the kick was installed.
  bool request_kick();

  // Open-play control (open_play_control.cpp). Whether a drop goal may be tried from where he
  // stands: within a range his kicking gives (23.5 m to 47 m, 0.9 of it to the posts' centre),
  // clear of the crossbar and facing within 60 degrees of the posts.
  bool in_drop_goal_range() const;
  // The computer's soccer kick of a loose ball, in the wide or the narrow window of headings; true
  // when it was offered.
  bool try_kick_in_angle_window(bool wide);
};

// The copy an action's clone makes in the owner's buffer.
template <class T>
PLAYER_ACTION* clone_action(const T& action, PERSON& owner) {
  static_assert(sizeof(T) <= ACTION_BUFFER_SIZE, "an action must fit the player's action buffer");
  static_assert(alignof(T) <= ACTION_BUFFER_ALIGN, "an action must fit the buffer's alignment");
  void* storage = owner.claim_action_storage(sizeof(T));
  if (storage == nullptr) return nullptr;
  return new (storage) T(action);
}

// The level of detail 0-4 for his apparent size s = 1 / (1 + d / f), d his distance from the
// camera's eye and f the focal length: the first level whose threshold s exceeds, else 4 (the
// replay thresholds during replay playback).
int32_t player_lod(const PERSON& person);

// h - round(h / 2pi) 2pi.
float wrap_heading(float h);
