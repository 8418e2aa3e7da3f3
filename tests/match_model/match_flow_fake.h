// A match flow the tests steer: its phase, its clocks and what the contest phases keep of a ruck,
// maul or scrum; it notes the contest calls made to it.
#pragma once
#include <cstdint>
#include <vector>

#include "match_model/match_seam.h"
#include "match_model/vector_maths.h"

struct PLAYER;

struct MATCH_FLOW_FAKE {
  int32_t phase_id = 0;
  float frame_time = 0.02f;
  float match_time = 0.0f;
  VECTOR_3D second_ball_place;
  int32_t push_running = 0;
  int32_t scrum_engaged = 0;
  float push_body_heading = 0.0f;
  int32_t restart_kick_in_flight = 0;
  PENDING_DECISION decision;
  int32_t referee_off = 0;
  float elapsed_time = 0.0f;
  float added_time = 0.0f;
  struct MARK_POST {
    PLAYER* catcher;
    VECTOR_3D mark;
    float time;
  };
  std::vector<MARK_POST> marks;
  // Nine statistics per squad slot and team.
  int32_t statistics[2][22][9] = {};
  std::vector<int32_t> lead_ready_cleared;
  std::vector<PLAYER*> push_position_moves;
};

// Installs the fake match seam over a fresh record.
MATCH_FLOW_FAKE& fake_match_flow();
