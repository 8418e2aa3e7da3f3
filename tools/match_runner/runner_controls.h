// The match runner's controls: the match's own input devices and controls as the game has them
// (the headless keyboard, mouse and scripted joysticks), a person at the keyboard for one team as
// the front end would attach him, and a trace of the controllers' snapshots.
#pragma once
#include <cstdint>

struct RUNNER_CONTROL_OPTIONS {
  int32_t human_team = -1;  // 0 home, 1 away, -1 none
  bool trace_input = false;
};

// The options' part of the usage text.
extern const char* const RUNNER_CONTROLS_USAGE;

// Reads the control option at argv[i], moving i past its value: 1 read, 0 not a control option,
// -1 a bad or missing value.
int parse_control_option(int argc, char** argv, int& i, RUNNER_CONTROL_OPTIONS& o);

// Before start_match, in the data folder: the devices and the match's controls; with a human team,
// the front end's input services, the configuration file (defaults where it is missing) and the
// keyboard attached to that team with the first indicator.
void begin_match_controls(const RUNNER_CONTROL_OPTIONS& o);
// At each phase entry: a line per attached controller.
void print_controllers();
