// The screen harness: runs one of its test screens under the screen runner on the headless
// backend, feeding scripted keys and mouse by pass, printing a trace line per pass (pass, current
// icon, icon states, menu result) and writing PNG captures of named passes. The clock steps 16 ms
// per present. A pass cap ends a run that would not end.
//
// On the palettised path a screen with a backdrop fades in over 21 passes after its first; script
// passes count as on the engine path, so events from pass 2 on happen 21 passes later there, while
// trace lines and captures name the passes as they run.
//
// Script lines, by the pass whose input reads them ('#' starts a comment):
//   <pass> key down|up <name or scan code>
//   <pass> mouse <x> <y>            pointer position in screen pixels
//   <pass> button down|up           mouse button 1
//   <pass> end                      the running screen's handler sets result 1
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "menu/menu_icons.h"

namespace menu_harness {

constexpr int32_t HARNESS_PRESENT_MS = 16;
constexpr int32_t HARNESS_DEFAULT_CAP = 200;

struct HARNESS_OPTIONS {
  std::string screen;
  std::string script;  // the script's text
  std::vector<int32_t> capture_passes;
  std::string capture_prefix = "menu_screen";
  int32_t pass_cap = HARNESS_DEFAULT_CAP;
  bool software = false;  // draw with the engine's software renderer
  bool front_end = false;  // one of the game's front-end screens, in the data tree below
  std::string data;
  int32_t team = -1;                  // the team screens' team (--team ID)
  std::string fixture = "current";    // the post-match screen's match (--fixture current|N)
};

// The front-end screens' runner, which the harness built with the whole game registers; the
// palettised harness has none.
using FRONT_END_RUNNER = int32_t (*)(const HARNESS_OPTIONS& options, std::string* error);
void set_front_end_runner(FRONT_END_RUNNER runner);
// The first pass's input, fed as the screen opens (the front-end runner calls it just before).
void harness_begin_passes();

// 0 when the screen ended, 1 for bad options or script (reason in *error), 3 at the pass cap.
int32_t run_harness(const HARNESS_OPTIONS& options, std::string* error);
// The captures a run wrote.
const std::vector<std::string>& harness_captures();

// For the test screens: each pass's frame handler calls this; notes go to the trace.
void harness_pass(MENU_SCREEN* screen);
void harness_note(const std::string& line);
// The last placement of every test screen: an unseen icon whose step prints the pass's trace line
// once all other icons of the pass have been updated.
MENU_ICON harness_tracer(MENU_SCREEN* screen);
int32_t harness_pass_number();

}  // namespace menu_harness
