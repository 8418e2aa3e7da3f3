/*
 * Turns the control options into the match's real input set-up and, when asked, a printed trace.
 * parse_control_option fills the options; begin_match_controls then installs the devices and
 * controls, attaches the keyboard for a human team, and last of all wraps the controls seam. From
 * then on a snapshot update made through the seam runs trace_snapshots, which calls the saved
 * original and prints what changed.
 */
#include "match_runner/runner_controls.h"

#include <cstdio>
#include <string>

#include "front_end/game_input_services.h"
#include "match_flow/controls_seam.h"
#include "match_flow/game_controls.h"
#include "match_flow/match.h"
#include "match_model/game_actions.h"
#include "match_model/game_input.h"
#include "match_model/team.h"

const char* const RUNNER_CONTROLS_USAGE =
    "                    [--human home|away] [--trace-input]\n";

namespace {

constexpr int32_t FIRST_INDICATOR = 36;

bool tracing = false;
MATCH_CONTROLS_SEAM game_controls;
CONTROLLER_SNAPSHOT last_traced[GAME_INPUT_DEVICE_COUNT];

void trace_snapshots() {
  // Goes through the copy saved in begin_match_controls; a call through the installed seam would
  // come straight back here.
  game_controls.update_controller_snapshots();
  for (const TEAM& team : teams) {
    for (int32_t k = 0; k < team.get_controller_count(); ++k) {
      int32_t device = NO_INPUT_DEVICE;
      PLAYER* player = nullptr;
      team.get_controller_slot(k, device, player);
      // The device number indexes both snapshot arrays, so one outside them is passed over before
      // either is touched.
      if (device < 0 || device >= GAME_INPUT_DEVICE_COUNT) continue;
      const CONTROLLER_SNAPSHOT& now = controller_snapshots[device];
      CONTROLLER_SNAPSHOT& last = last_traced[device];
      // Prints on change only: a press seen as new 0x0001 held 0x0001, then as new 0x0000 held
      // 0x0001, gives two lines, and further updates with the same values give none.
      if (now.new_presses == last.new_presses && now.held == last.held && now.control_set == last.control_set) {
        continue;
      }
      last = now;
      std::printf("input: t=%.3f stopped=%.3f team %d device %d set %d new 0x%04x held 0x%04x\n",
                  static_cast<double>(match.get_total_time()), static_cast<double>(match.get_stopped_time()),
                  static_cast<int>(team.team_index), static_cast<int>(device), static_cast<int>(now.control_set),
                  static_cast<unsigned>(now.new_presses), static_cast<unsigned>(now.held));
    }
  }
}

}  // namespace

int parse_control_option(int argc, char** argv, int& i, RUNNER_CONTROL_OPTIONS& o) {
  const std::string name = argv[i];
  if (name == "--trace-input") {
    o.trace_input = true;
    return 1;
  }
  if (name != "--human") return 0;
  if (i + 1 >= argc) return -1;
  const std::string team = argv[++i];
  if (team == "home") {
    o.human_team = 0;
  } else if (team == "away") {
    o.human_team = 1;
  } else {
    return -1;
  }
  return 1;
}

void begin_match_controls(const RUNNER_CONTROL_OPTIONS& o) {
  init_input_devices(nullptr, nullptr);
  install_game_controls();
  if (o.human_team >= 0) {
    install_game_input_services();
    apply_saved_controller_config();
    enable_input_device(KEYBOARD_INPUT_DEVICE);
    teams[o.human_team].attach_controller(KEYBOARD_INPUT_DEVICE, FIRST_INDICATOR);
  }
  if (o.trace_input) {
    tracing = true;
    // The copy has to be taken after install_game_controls, so that it holds the game's own
    // functions, and before the traced table goes in.
    game_controls = controls_seam();
    MATCH_CONTROLS_SEAM traced = game_controls;
    traced.update_controller_snapshots = trace_snapshots;
    install_controls_seam(&traced);
  }
}

void print_controllers() {
  for (const TEAM& team : teams) {
    for (int32_t k = 0; k < team.get_controller_count(); ++k) {
      int32_t slot = NO_INPUT_DEVICE;
      PLAYER* player = nullptr;
      team.get_controller_slot(k, slot, player);
      std::string held = "none";
      // The distance from the start of the team's own array: a pointer to players[4] prints 4.
      if (player != nullptr) held = std::to_string(player - team.players);
      std::printf("controllers: team %d slot %d player %s indicator %d\n", static_cast<int>(team.team_index),
                  static_cast<int>(slot), held.c_str(), static_cast<int>(team.get_controller_device(slot)));
    }
  }
}
