// Reports of the tables built from the clips: gaits, turns, and the contact rows, predictors and
// set-piece ends. Each returns false when a value is not finite or breaks its table's order.
#pragma once

bool print_gait_table();
bool print_turn_table();
bool print_derived_tables();
