// Reports of the tables built from the clips: gaits, turns, and the contact rows, predictors and
// set-piece ends. Each returns false when a value is not finite or breaks its table's order.
#pragma once

bool print_gait_table();
bool print_turn_table();
bool print_derived_tables();
// The set pieces' tables: the pack movement lengths, the bind offsets, the lineout predictors with
// their indices and the lifter points.
bool print_set_piece_tables();
// The eleven kick clips' foot points and strike times.
bool print_kick_points();
// The officials' ends and bearings, and each pull-up's travel along the pitch as the follow action
// predicts it (turned by a square turn) and as it really goes (turned by the run heading).
bool print_official_travel();
// Pull-up case 0-3 (599 after 598, then 600 after 597; the positive touchline first): the clip,
// the touchline and the predicted and real pitch x of its travel on the standard body.
bool official_pull_up_travel(int case_index, int& pull_up, bool& positive, float& predicted, float& real);
