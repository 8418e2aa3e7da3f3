/*
 * Answers a request for the driver dialog either by forwarding it to the SDL version or, when
 * headless, by taking the next answer from a queue that tests fill beforehand. An answer is used
 * up by the run that takes it, and a scripted Cancel leaves *choice untouched.
 */
#include "platform/driver_choice_dialog.h"

#include <deque>

#include "platform/backend.h"

namespace platform {
namespace {

struct SCRIPTED {
  bool ok = false;
  DRIVER_CHOICE choice;
};

std::deque<SCRIPTED>& script() {
  static std::deque<SCRIPTED> s;
  return s;
}
int32_t runs = 0;

}  // namespace

bool sdl_driver_choice_dialog_run(WINDOW* window, const char* title, const std::vector<DRIVER_CHOICE_DRIVER>& drivers,
                                  DRIVER_CHOICE* choice);

bool driver_choice_dialog_run(WINDOW* window, const char* title, const std::vector<DRIVER_CHOICE_DRIVER>& drivers,
                              DRIVER_CHOICE* choice) {
  // Counted before the backend is chosen, so cancelled runs and SDL runs count too.
  ++runs;
  if (backend_kind() == BACKEND_KIND::sdl) return sdl_driver_choice_dialog_run(window, title, drivers, choice);
  if (script().empty()) return false;
  const SCRIPTED next = script().front();
  script().pop_front();
  if (!next.ok) return false;
  *choice = next.choice;
  return true;
}

namespace headless_dialog {
void script_choice(const DRIVER_CHOICE& choice) { script().push_back(SCRIPTED{true, choice}); }
// A default entry has ok false, which lets a Cancel stand between two scripted choices.
void script_cancel() { script().push_back(SCRIPTED{}); }
void reset() {
  script().clear();
  runs = 0;
}
int32_t run_count() { return runs; }
}  // namespace headless_dialog

}  // namespace platform
