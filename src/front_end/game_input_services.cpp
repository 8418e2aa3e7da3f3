/*
 * Connects the front end's input calls to the match's own device functions and to the controllers
 * bound to the two match teams. The install step hands over one constant table, and the saved
 * configuration is then read and applied on request.
 */
#include "front_end/game_input_services.h"

#include "front_end/controller_config.h"
#include "front_end/input_seam.h"
#include "match_model/game_actions.h"
#include "match_model/game_input.h"
#include "match_model/team.h"

namespace {

// The order is the order of the fields in INPUT_SERVICES; several entries share a signature, so a
// misplaced one would still compile.
const INPUT_SERVICES game_input_services = {
    [](int device) { return get_input_device_name(device); },
    [](int device) { return static_cast<int>(get_device_button_count(device)); },
    [](const int32_t scan_codes[DEVICE_MAP_ENTRIES]) { set_keyboard_pad_keys(scan_codes); },
    [](int device, const int32_t masks[DEVICE_MAP_ENTRIES]) { set_device_button_map(device, masks); },
    [](int device, int control_set) { set_controller_control_set(device, control_set); },
    [](int device, int value) { set_device_setting(device, value); },
    [](int device) { disable_input_device(device); },
    [](int team) {
      // A team number other than 0 or 1 is ignored, which keeps the index inside the two match
      // teams.
      if (team == 0 || team == 1) detach_team_controllers(teams[team]);
    },
    [] { poll_input_devices(); },
    [](int device) { enable_input_device(device); },
    [](int device) { return static_cast<int>(get_buttons_held(device)); },
    [](int device) { return static_cast<int>(get_device_setting(device)); },
    [](int team, int device, int indicator) {
      if (team == 0 || team == 1) teams[team].attach_controller(device, indicator);
    },
    [](int device) { return static_cast<int>(get_device_button_word(device)); },
    [](int32_t* x, int32_t* y) { return get_cursor_in_virtual_screen(x, y); },
    [](int32_t scan_codes[DEVICE_MAP_ENTRIES]) { get_keyboard_pad_keys(scan_codes); },
    [] { return static_cast<int>(find_new_key_press()); },
    [](int device) { return static_cast<int>(get_device_buttons_pressed(device)); },
};

// The key and button maps pass as bare pointers that carry no length, so both sides must agree on
// it here.
static_assert(DEVICE_MAP_ENTRIES == PAD_INPUT_COUNT);

}  // namespace

void install_game_input_services() { install_input_services(game_input_services); }

// The reading comes first because the second call passes on the live settings that it fills.
void apply_saved_controller_config() {
  read_controller_config_at(default_config_path());
  apply_controller_config();
}
