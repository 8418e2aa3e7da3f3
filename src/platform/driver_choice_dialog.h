// The modal chooser of driver, device and display mode that the device framework opens on F12.
// SDL draws a small list over the window; headless takes a scripted choice (none: Cancel).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform {

struct DRIVER_CHOICE_DEVICE {
  std::string name;
  std::vector<std::string> modes;
  int32_t current_mode = 0;
};
struct DRIVER_CHOICE_DRIVER {
  std::string description;
  std::vector<DRIVER_CHOICE_DEVICE> devices;
  int32_t current_device = 0;
};

struct DRIVER_CHOICE {
  int32_t driver = 0;
  int32_t device = 0;
  int32_t mode = -1;  // -1: no mode picked (the device's own windowed flag holds)
};

// Opens the chooser with the current driver selected (and the current mode when full screen).
// True for OK with the final selection in *choice, false for Cancel.
bool driver_choice_dialog_run(WINDOW* window, const char* title, const std::vector<DRIVER_CHOICE_DRIVER>& drivers,
                              DRIVER_CHOICE* choice);

namespace headless_dialog {
// The next runs answer OK with this choice, in order; an empty script answers Cancel.
void script_choice(const DRIVER_CHOICE& choice);
void script_cancel();
void reset();
int32_t run_count();
}  // namespace headless_dialog

}  // namespace platform
