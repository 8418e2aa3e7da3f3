// The front end's input services from the match's own devices and the match teams' bindings.
#pragma once

void install_game_input_services();

// Reads the controller configuration file into the live settings as start-up does (the detected
// devices' defaults where the file is missing or does not fit them), without writing a file, and
// hands it to the input layer.
void apply_saved_controller_config();
