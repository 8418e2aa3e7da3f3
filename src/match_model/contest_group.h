#pragma once

struct PLAYER;

// A team's ruck, maul and scrum group. Only its lead players and the reset exist so far; the
// contest work fills this in.
struct CONTEST_GROUP {
  PLAYER* lead_player = nullptr;
  PLAYER* next_lead_player = nullptr;

  // Nobody bound, nobody leading.
  void reset_and_detach();
};
