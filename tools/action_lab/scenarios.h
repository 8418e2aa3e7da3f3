// The lab's scenarios; each sets up its people, runs for the asked seconds (or its own length when
// it needs one) and checks what it expects.
#pragma once
#include <cstddef>
#include <string>

struct SCENARIO {
  const char* name;
  void (*run)(float seconds);
};

const SCENARIO* find_scenario(const std::string& name);
// The scenarios of the ball's actions (catches, passes, gathers).
const SCENARIO* ball_scenarios(size_t& count);
void list_scenarios();
