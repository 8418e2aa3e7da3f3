/*
 * Sends each report of a player action that cannot be built to one replaceable handler. The
 * default handler raises a fatal error; keep_first_unbuilt_action can be installed instead to
 * record the first report, which can then be read or printed.
 */
#include "actions/unbuilt_actions.h"

#include <cstdio>

#include "core/fatal_error.h"
#include "match_model/player.h"

namespace {

void stop_on_unbuilt_action(int32_t kind, const char* name, const PERSON&, int32_t) {
  char text[128];
  std::snprintf(text, sizeof text, "Player action %d %s is not built", static_cast<int>(kind), name);
  fatal_error_text(text, 0, 0, __FILE__, __LINE__);
}

UNBUILT_ACTION_HANDLER handler = stop_on_unbuilt_action;
UNBUILT_ACTION_REPORT kept;
bool has_kept = false;

}  // namespace

void install_unbuilt_action_handler(UNBUILT_ACTION_HANDLER new_handler) {
  // Null is swapped for the default, so handler is never null and report_unbuilt_action can call
  // it unchecked.
  handler = new_handler != nullptr ? new_handler : stop_on_unbuilt_action;
}

void report_unbuilt_action(int32_t kind, const char* name, const PERSON& player, int32_t priority) {
  handler(kind, name, player, priority);
}

void keep_first_unbuilt_action(int32_t kind, const char* name, const PERSON& player, int32_t priority) {
  if (has_kept) return;
  kept.kind = kind;
  // Only the pointer is kept, so the name must outlive the report, as a string literal does. Team
  // and slot are copied, so the player need not.
  kept.name = name;
  kept.team_index = player.team_index;
  kept.slot = player.slot;
  kept.priority = priority;
  has_kept = true;
}

const UNBUILT_ACTION_REPORT* first_unbuilt_action() { return has_kept ? &kept : nullptr; }

void forget_unbuilt_actions() { has_kept = false; }

bool print_unbuilt_action_stop() {
  if (!has_kept) return false;
  std::printf("stopped: action %d %s for team %d slot %d priority %d is not built\n", static_cast<int>(kept.kind),
              kept.name, static_cast<int>(kept.team_index), static_cast<int>(kept.slot),
              static_cast<int>(kept.priority));
  std::fflush(stdout);
  return true;
}
