/*
 * Fills the controls seam with the match model's input functions; the lambda only converts the
 * pressed buttons to the unsigned word the table asks for.
 */
#include "match_flow/game_controls.h"

#include "match_flow/controls_seam.h"
#include "match_model/game_actions.h"
#include "match_model/game_input.h"

namespace {

const MATCH_CONTROLS_SEAM game_controls = {
    poll_input_devices,
    update_controller_snapshots,
    [](int32_t device) { return static_cast<uint32_t>(get_buttons_pressed(device)); },
};

}  // namespace

void install_game_controls() { install_controls_seam(&game_controls); }
