// The controller bindings of a team: which controllers are attached and which player each one
// moves. slot_human[s] is set exactly when some slot holds player s, and no player is held twice.
#include "match_model/presentation_seam.h"
#include "match_model/team.h"

namespace {

// One past the last slot, so valid_slot refuses it and it cannot be mistaken for a real
// controller.
constexpr int32_t NO_SLOT = CONTROLLER_SLOTS;
constexpr int32_t OFFSCREEN_ARROWS_MARKER = 41;
constexpr float START_MARKER_SIZE = 4.0f;

bool valid_slot(int32_t slot) { return slot >= 0 && slot < CONTROLLER_SLOTS; }

// The player's place in the team, by where he stands in its array: the front end attaches
// controllers before the team's first match has numbered its players.
int32_t player_index(const TEAM& team, const PLAYER* player) {
  for (int32_t s = 0; s < TEAM_SIZE; ++s) {
    if (&team.players[s] == player) return s;
  }
  return TEAM_SIZE;
}

// The slot holding the player, or NO_SLOT.
int32_t slot_holding(const TEAM& team, const PLAYER* player) {
  // A null player would match the first empty slot, so set_controlled_player asks only after it
  // has a real player of this team.
  for (int32_t c = 0; c < CONTROLLER_SLOTS; ++c) {
    if (team.controlled_player[c] == player) return c;
  }
  return NO_SLOT;
}

// Works on an empty slot too: a null player has no index in the team, player_index gives TEAM_SIZE
// and no human flag is touched.
void unbind(TEAM& team, int32_t slot) {
  const int32_t s = player_index(team, team.controlled_player[slot]);
  if (s < TEAM_SIZE) team.slot_human[s] = 0;
  team.controlled_player[slot] = nullptr;
}

// Sets both halves of a binding but leaves the flag of a player the slot held before. That is why
// set_controlled_player calls unbind first.
void bind(TEAM& team, int32_t slot, int32_t player_slot) {
  team.controlled_player[slot] = &team.players[player_slot];
  team.slot_human[player_slot] = 1;
}

}  // namespace

void TEAM::attach_controller(int32_t slot, int32_t indicator) {
  if (!valid_slot(slot) || controller_count > CONTROLLER_SLOTS - 1) return;
  // An attached slot only takes the new device. It keeps its player and is not counted a second
  // time.
  if (controller_attached[slot] != 0) {
    controller_device[slot] = indicator;
    return;
  }
  controller_attached[slot] = 1;
  controller_device[slot] = indicator;
  ++controller_count;
  // With every player held already the controller stays without one until a release.
  for (int32_t s = 0; s < TEAM_SIZE; ++s) {
    // The lowest free player is taken: with players 0 and 1 held, the new controller moves player
    // 2.
    if (slot_human[s] == 0) {
      bind(*this, slot, s);
      break;
    }
  }
}

void detach_team_controllers(TEAM& team) {
  for (int32_t c = 0; c < CONTROLLER_SLOTS; ++c) {
    if (team.controller_attached[c] == 0) continue;
    // Letting the player go first clears his slot_human flag as well. Clearing only the attachment
    // would leave him marked as held.
    team.set_controlled_player(c, nullptr, 0);
    team.controller_attached[c] = 0;
    team.controller_device[c] = NO_CONTROLLER_DEVICE;
    --team.controller_count;
  }
}

bool TEAM::is_slot_human(int32_t player_slot) const {
  return player_slot >= 0 && player_slot < TEAM_SIZE && slot_human[player_slot] != 0;
}

// k counts attached controllers, not slots: with slot 0 empty and slot 1 attached, k = 0 gives
// slot 1. A negative or too large k leaves NO_SLOT and null, and a real slot can still come with a
// null player.
void TEAM::get_controller_slot(int32_t k, int32_t& slot, PLAYER*& player) const {
  slot = NO_SLOT;
  player = nullptr;
  int32_t rank = 0;
  for (int32_t c = 0; c < CONTROLLER_SLOTS; ++c) {
    if (controller_attached[c] == 0) continue;
    if (rank++ == k) {
      slot = c;
      player = controlled_player[c];
      return;
    }
  }
}

// All refusals come before unbind, so a call that returns false leaves the old binding as it was.
// A null player just empties the slot and counts as success.
bool TEAM::set_controlled_player(int32_t slot, PLAYER* player, int32_t start_marker) {
  if (!valid_slot(slot)) return false;
  const int32_t player_slot = player_index(*this, player);
  if (player != nullptr) {
    if (player_slot == TEAM_SIZE) return false;
    const int32_t holder = slot_holding(*this, player);
    // Keeps a player from being held twice. The slot that already holds him passes and is bound to
    // him again.
    if (holder != NO_SLOT && holder != slot) return false;
  }
  unbind(*this, slot);
  if (player == nullptr) return true;
  bind(*this, slot, player_slot);
  if (start_marker != 0) player->control_marker_size = START_MARKER_SIZE;
  return true;
}

// The controllers stay attached and only lose their players. The flag lets the next
// bind_pending_controllers hand out new ones.
void TEAM::release_controlled_players() {
  for (int32_t c = 0; c < CONTROLLER_SLOTS; ++c) unbind(*this, c);
  reassign_controllers = 1;
}

void TEAM::bind_pending_controllers() {
  if (reassign_controllers == 0) return;
  // Shared by all the slots in the loop, so the search goes on from the last player bound instead
  // of starting at the scrum-half each time.
  int32_t next = SCRUM_HALF_SLOT;
  for (int32_t c = 0; c < CONTROLLER_SLOTS; ++c) {
    if (controller_attached[c] == 0 || controlled_player[c] != nullptr) continue;
    // Past the run of held players; past the full-back the walk goes on at slot 0.
    int32_t steps = 0;
    while (slot_human[next] != 0 && steps < TEAM_SIZE) {
      next = (next + 1) % TEAM_SIZE;
      ++steps;
    }
    // After TEAM_SIZE steps the walk is back where it began. If that player is held, so is
    // everyone, and the remaining controllers go without.
    if (slot_human[next] != 0) break;
    bind(*this, c, next);
  }
  reassign_controllers = 0;
}

int32_t TEAM::get_controller_device(int32_t slot) const {
  return valid_slot(slot) ? controller_device[slot] : NO_CONTROLLER_DEVICE;
}

int32_t TEAM::next_controller_slot(int32_t& rank) {
  rank = 0;
  if (controller_count <= 0) return NO_SLOT;
  ++next_controller;
  // Also brings the counter back into range when controllers were detached since the last call.
  // With three attached after a reset, the ranks run 1, 2, 0.
  if (next_controller >= controller_count) next_controller = 0;
  rank = next_controller;
  int32_t slot = NO_SLOT;
  PLAYER* player = nullptr;
  get_controller_slot(next_controller, slot, player);
  return slot;
}

void TEAM::mark_offscreen_controlled_players() {
  PLAYER* off_screen[CONTROLLER_SLOTS];
  int32_t indicators[CONTROLLER_SLOTS];
  int32_t count = 0;
  for (int32_t c = 0; c < CONTROLLER_SLOTS; ++c) {
    PLAYER* player = controlled_player[c];
    if (controller_attached[c] == 0 || player == nullptr || player->is_on_screen()) continue;
    off_screen[count] = player;
    indicators[count] = controller_device[c];
    ++count;
  }
  // From here the first count entries of both arrays are filled, each player beside the device of
  // his controller.
  if (count == 0) return;
  const PRESENTATION_SEAM& presentation = presentation_seam();
  presentation.build_offscreen_arrows_marker(count, off_screen, indicators);
  presentation.place_marker(OFFSCREEN_ARROWS_MARKER, ZERO_VECTOR, 0.0f, 0.0f, 0.0f, nullptr);
}

void TEAM::reset_controllers() {
  for (int32_t c = 0; c < CONTROLLER_SLOTS; ++c) {
    controller_attached[c] = 0;
    controlled_player[c] = nullptr;
    controller_device[c] = NO_CONTROLLER_DEVICE;
  }
  // The flags are wiped as a whole, which is why the slots above can be emptied without unbind.
  for (uint8_t& human : slot_human) human = 0;
  reassign_controllers = 0;
  controller_count = 0;
  next_controller = 0;
  for (PLAYER& player : players) player.release_model();
}
