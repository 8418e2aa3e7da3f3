// How the match model builds the actions its orders give, whose classes live in the actions layer.
// Each builder constructs the action on the caller's storage and returns it, ready to offer. The
// actions layer installs its builders at start-up; until then the null builders make an action of
// the asked kind and priority that does nothing and is done at once.
#pragma once
#include <cstdint>

#include "match_model/player_action.h"
#include "match_model/vector_maths.h"

struct alignas(ACTION_BUFFER_ALIGN) ACTION_STORAGE {
  unsigned char bytes[ACTION_BUFFER_SIZE];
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
};

// Null entries of the table are filled from the null builders; null installs the null builders.
void install_actions_seam(const ACTIONS_SEAM* seam);
const ACTIONS_SEAM& actions_seam();

// An action of the kind and priority that does nothing and is done as soon as it runs: what the
// null builders make, and what stands where an action class is not built, so the tick still ends.
PLAYER_ACTION* build_null_action(void* storage, PERSON* player, int32_t priority, int32_t kind);
