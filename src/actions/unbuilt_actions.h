// Player actions whose classes are not in the game yet. A builder of such a class tells the handler
// which action was asked for, of whom and at what priority; nothing stands in for the action's
// play. Every builder of the match model's actions seam builds its class today. The default handler stops the game with a fatal error naming the action;
// a headless runner installs one that notes the first report and stops after the step.
#pragma once
#include <cstdint>

struct PERSON;

using UNBUILT_ACTION_HANDLER = void (*)(int32_t kind, const char* name, const PERSON& player, int32_t priority);
// Null puts the default back.
void install_unbuilt_action_handler(UNBUILT_ACTION_HANDLER handler);
// Tells the handler; when it returns, the caller offers the do-nothing action of that kind.
void report_unbuilt_action(int32_t kind, const char* name, const PERSON& player, int32_t priority);

// What a runner keeps of the first report of a run.
struct UNBUILT_ACTION_REPORT {
  int32_t kind = 0;
  const char* name = nullptr;
  int32_t team_index = -1;
  int32_t slot = 0;
  int32_t priority = 0;
};
// A handler that keeps the first report and ignores the rest, for the runners; and what it kept.
void keep_first_unbuilt_action(int32_t kind, const char* name, const PERSON& player, int32_t priority);
// Null until a report was kept.
const UNBUILT_ACTION_REPORT* first_unbuilt_action();
void forget_unbuilt_actions();
// Prints the runners' line for the first report kept, "stopped: action 26 REACH_CATCH_ACTION for
// team 0 slot 12 priority 375 is not built"; false, printing nothing, when none was kept.
bool print_unbuilt_action_stop();
