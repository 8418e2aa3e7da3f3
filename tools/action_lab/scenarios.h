// The lab's scenarios; each sets up its people, runs for the asked seconds (or its own length when
// it needs one) and checks what it expects.
#pragma once
#include <cstddef>
#include <string>

struct SCENARIO {
  const char* name;
  void (*run)(float seconds);
};

// The kicks', groundings' and officials' scenarios (kick_scenarios.cpp).
constexpr int KICK_SCENARIO_COUNT = 11;
extern const SCENARIO KICK_SCENARIOS[KICK_SCENARIO_COUNT];

const SCENARIO* find_scenario(const std::string& name);
// The scenarios of the ball's actions (catches, passes, gathers).
const SCENARIO* ball_scenarios(size_t& count);
void list_scenarios();

// The contact moves' scenarios (contact_scenarios.cpp), ended by one with no name.
extern const SCENARIO contact_scenarios[];
// The ruck binders and the plays from the base (set_piece_scenarios.cpp), ended likewise.
extern const SCENARIO set_piece_scenarios[];
// The scrum's put-in, strike and plays at the base (scrum_scenarios.cpp), ended likewise.
extern const SCENARIO scrum_scenarios[];
// The lineout's throw, jumps, lifts and maul (lineout_scenarios.cpp), ended likewise.
extern const SCENARIO lineout_scenarios[];

// What the scenario files share.
struct PERSON;
struct PLAYER;
int ticks_for(float seconds);
// Running along his heading at the speed on the run cycle for it.
void start_running(PERSON& p, float speed);
// Both match teams from the tree's squads, sides 0 and 1, every player stepped by the lab.
void set_up_match_teams();
// Out of everyone's way, in a column behind the own try line.
void stand_aside(PLAYER& p);
