// A phase that stands still under its id, for tests that only need the match to be in it.
#pragma once
#include <cstdint>

#include "match_flow/match_phase.h"

struct TEST_PHASE : MATCH_PHASE {
  explicit TEST_PHASE(int32_t id) : MATCH_PHASE(id) {}
  void enter() override {}
  void update() override {}
  void late_update() override {}
  MATCH_PHASE* next() override { return this; }
};
