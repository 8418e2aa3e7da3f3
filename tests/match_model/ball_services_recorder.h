// Records every call the ball, the grid and the collision pass make to their services, and
// answers the few questions they ask with values a test sets.
#pragma once
#include <cstdint>
#include <vector>

#include "match_model/ball.h"
#include "match_model/ball_services_seam.h"

struct PERSON;

struct BALL_SERVICE_CALLS {
  int32_t handling_checks = 0;
  std::vector<float> ball_event_offsets;
  std::vector<BALL_BODY> ball_event_bodies;
  struct CARRIER_EVENT {
    float time_offset;
    int32_t team_index;
    int32_t slot;
  };
  std::vector<CARRIER_EVENT> carrier_events;
  std::vector<int32_t> effects;
  struct SCALED_EFFECT {
    int32_t slot;
    int32_t percentage;
  };
  std::vector<SCALED_EFFECT> scaled_effects;
  std::vector<int32_t> commentary_events;
  int32_t table_ageings = 0;
  int32_t table_stale_marks = 0;
  struct FINISHED_PLAY {
    int32_t team_index;
    int32_t record_outcome;
  };
  std::vector<FINISHED_PLAY> finished_plays;
  std::vector<PLAYER*> counter_resets;
  struct BINDING {
    TEAM* team;
    int32_t controller_slot;
    PLAYER* player;
  };
  std::vector<BINDING> bindings;
  std::vector<PLAYER*> pass_receivers;
  std::vector<PLAYER*> lineout_partners;

  // Answers.
  VECTOR_3D farthest_point{0.0f, 0.0f, 1.0f};
  PERSON* officials[3] = {};
  int32_t phase_id = 0;
  float frame_time = 0.02f;
  float team_strength[2] = {0.5f, 0.5f};
  // The laws' restart-kick note, cleared by the match model's asking.
  int32_t restart_kick_in_flight = 0;
  int32_t restart_kick_clears = 0;
  int32_t officials_updates = 0;
  int32_t officials_answer = 0;
  VECTOR_3D wind;
};

// Installs the recorder (and a match seam answering its phase, frame time, team strengths, the
// restart-kick note, the officials and the wind) over fresh calls.
BALL_SERVICE_CALLS& record_ball_services();
// Puts the null services and the null match back.
void stop_recording_ball_services();
// A new match ball in place of the old one.
void renew_ball();
