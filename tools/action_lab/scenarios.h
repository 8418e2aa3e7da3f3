// The lab's scenarios; each sets up its people, runs for the asked seconds (or its own length when
// it needs one) and checks what it expects.
#pragma once
#include <string>

struct SCENARIO {
  const char* name;
  void (*run)(float seconds);
};

const SCENARIO* find_scenario(const std::string& name);
void list_scenarios();
