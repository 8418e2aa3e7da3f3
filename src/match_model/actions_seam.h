// How the match model builds the actions its orders give, whose classes live in the actions layer,
// and the two questions it asks of their locomotion. Each builder constructs the action on the
// caller's storage and returns it, ready to offer. The actions layer installs its builders at
// start-up; until then the null builders make an action of the asked kind and priority that does
// nothing and is done at once, the null stop does nothing and nobody can stop anywhere.
#pragma once
#include <cstdint>

#include "match_model/player_action.h"
#include "match_model/vector_maths.h"

struct CONTEST_GROUP;
struct PLAYER;

struct alignas(ACTION_BUFFER_ALIGN) ACTION_STORAGE {
  unsigned char bytes[ACTION_BUFFER_SIZE];
};

// A contact move planned between an anchor and a mover over a contact row (a hand-off, or a
// charge-down): the cursor into the row's track, the start offset turned into the pitch frame, the
// row's heading offset, the mover's and the anchor's clips (-1 for none), the heading the mover must
// reach, the contact point, the row, and whether the mover is still steered along the track.
struct CONTACT_PLAN {
  int32_t track_cursor = 0;
  VECTOR_3D start_offset;
  float heading_offset = 0.0f;
  int32_t mover_clip = -1;
  int32_t anchor_clip = -1;
  float target_heading = 0.0f;
  VECTOR_3D contact_point;
  int32_t row = 0;
  uint8_t tracking = 0;
};

struct ACTIONS_SEAM {
  // Kind 1: stops the player; done at once.
  PLAYER_ACTION* (*build_stand)(void* storage, PERSON* player, int32_t priority);
  // Kind 3: idle fidgets on the player's idle timer after the wait.
  PLAYER_ACTION* (*build_idle_fidget)(void* storage, PERSON* player, int32_t priority, float wait);
  // Kind 4: runs toward the target at the speed, facing the facing point on arrival; done at once,
  // so the order is renewed every tick.
  PLAYER_ACTION* (*build_run_to)(void* storage, PERSON* player, int32_t priority, const VECTOR_3D& target,
                                 float speed, const VECTOR_3D& facing);
  // Kind 10: brings a running player to a halt; done at once.
  PLAYER_ACTION* (*build_stop)(void* storage, PERSON* player, int32_t priority);
  // Kind 12: runs to the place in the defensive line and waits there facing up-field.
  PLAYER_ACTION* (*build_defensive_line)(void* storage, PERSON* player, int32_t priority,
                                         const VECTOR_3D& target, float speed);
  // Kind 11: runs to the target at the speed facing the ball, stopping there when arrival is set;
  // done once no stop plays, so the order is renewed while it is wanted.
  PLAYER_ACTION* (*build_intercept_run)(void* storage, PERSON* player, int32_t priority, const VECTOR_3D& target,
                                        float speed, uint8_t arrival);
  // Kind 9: runs the player to his place in his team's attacking line; done at once.
  PLAYER_ACTION* (*build_line)(void* storage, PERSON* player, int32_t priority);
  // Kind 21: passes to the player's link partner, the receiver counted as marked when asked.
  PLAYER_ACTION* (*build_pass)(void* storage, PERSON* player, int32_t priority, uint8_t receiver_marked);
  // Kind 23: takes a pass, or with flag 0 picks up a ball lying loose near him.
  PLAYER_ACTION* (*build_receive_pass)(void* storage, PERSON* player, int32_t priority, uint8_t flag);
  // Kind 25: runs under a moving ball and catches it.
  PLAYER_ACTION* (*build_catch)(void* storage, PERSON* player, int32_t priority);
  // Kind 26: a reaching or leaping catch.
  PLAYER_ACTION* (*build_reach_catch)(void* storage, PERSON* player, int32_t priority);
  // Kind 14: runs toward the point at the speed; done at once.
  PLAYER_ACTION* (*build_approach_point)(void* storage, PERSON* player, int32_t priority, const VECTOR_3D& target,
                                         float speed);
  // Kind 15: grounds the ball.
  PLAYER_ACTION* (*build_touchdown)(void* storage, PERSON* player, int32_t priority);
  // Kinds 28-31 and 34: the kick from the hand (34: of a loose ball) to the kick state's spot plus
  // the displacement.
  PLAYER_ACTION* (*build_kick)(void* storage, PERSON* player, int32_t priority, int32_t kind,
                               const VECTOR_3D& displacement);
  // Kind 38: the tackler runs at the aim point and tackles the carrier.
  PLAYER_ACTION* (*build_tackle)(void* storage, PERSON* player, int32_t priority, PLAYER* carrier,
                                 const VECTOR_3D& aim);
  // The contest's binding actions: kind 48 takes a joiner to his place at the offset in the group;
  // kind 49 holds a bound member in his pushing (first) or holding (second) clip; kind 67 unbinds
  // him with the first clip. Each reads only its own arguments.
  PLAYER_ACTION* (*build_bind)(void* storage, PERSON* player, int32_t priority, int32_t kind, CONTEST_GROUP* group,
                               const VECTOR_3D& offset, int32_t first_clip, int32_t second_clip);
  // Kind 73: the player with the ball inside a maul.
  PLAYER_ACTION* (*build_maul_ball)(void* storage, PERSON* player, int32_t priority);
  // Ends whatever animation-driven move the person makes.
  void (*stop_animated_move)(PERSON& player);
  // Whether he can come to a stop on the target with his stop clip, facing the facing point.
  bool (*can_stop_at)(const PERSON& player, const VECTOR_3D& target, const VECTOR_3D& facing);
  // Kind 43: the missed-tackle stumble, given at a kick as the order that stops a forward near
  // the ball.
  PLAYER_ACTION* (*build_missed_tackle)(void* storage, PERSON* player, int32_t priority);
  // Whether the ball carrier (the giver) can hand the would-be tackler (the taker) off: true with
  // the plan filled when a hand-off row fits them.
  bool (*plan_hand_off)(PLAYER& giver, PLAYER& taker, CONTACT_PLAN& plan);
  // Starts a planned hand-off: both clips and both actions, forced. Called from the taker's own
  // action, that action must return at once: it has been replaced.
  void (*start_hand_off)(const CONTACT_PLAN& plan, PLAYER& taker, PLAYER& giver);
};

// Null entries of the table are filled from the null builders; null installs the null builders.
void install_actions_seam(const ACTIONS_SEAM* seam);
const ACTIONS_SEAM& actions_seam();

// An action of the kind and priority that does nothing and is done as soon as it runs: what the
// null builders make, and what stands where an action class is not built, so the tick still ends.
PLAYER_ACTION* build_null_action(void* storage, PERSON* player, int32_t priority, int32_t kind);
