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
};

void install_actions_seam(const ACTIONS_SEAM* seam);
const ACTIONS_SEAM& actions_seam();
