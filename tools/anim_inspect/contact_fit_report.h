// How the contact table's rows fit their clips: each row's mover placed at its track's first key
// with the row's heading must pass the row's plan test under the computer's limits and travel along
// his heading; played on from there with the anchor's own motion the pair must end where a contact
// ends (tackles 0.4-0.8 m apart, hand-offs at arm's length, a charger 1-2 m in front of the foot
// point) and the track must follow the clips; and the clips keep the length and pose relations the
// moves rely on. Run after anim_table_load; each broken rule is one line.
#pragma once
#include <string>
#include <vector>

// With print, one line per row and per relation on standard output.
std::vector<std::string> check_contact_fit(bool print);
