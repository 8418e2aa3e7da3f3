// A started match between the sample tree's England (home) and Australia, with recording seams
// for the scene, the sound, the front end and the controls.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match_flow/match.h"
#include "match_model/team.h"

struct MATCH_CALLS {
  std::vector<std::string> order;
  std::vector<std::string> captions;
  int menu_results = 0;
  // Commentary event codes raised, and end-of-period cheers played.
  std::vector<int32_t> events;
  int end_of_period_cheers = 0;
  uint32_t pressed = 0;
  bool record_order = false;
  void note(const char* call) {
    if (record_order) order.push_back(call);
  }
};

extern MATCH_CALLS match_calls;

class MatchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts a match with these options (kept by the fixture).
  void start(int32_t game_mode = 4, int32_t side0_team = 0, float half = 240.0f);
  // One frame of ms milliseconds of real time.
  void frame(uint32_t ms);
  // Frames of ms until the phase changes or the limit passes; the frames run.
  int frames_until_phase_changes(uint32_t ms, int limit);
  // The team on a side.
  TEAM& team_on_side(int32_t side);

  MATCH_OPTIONS_VIEW options_;
  int32_t record_[MATCH_RECORD_WORD_COUNT] = {};
  std::string previous_folder_;
};

// A match followed along its road of phases.
class RoadTest : public MatchTest {};

// The play of a match as the game loads it: formations and set plays (built once), the animation
// services, the players' actions and the actions' world; and those seams put back.
void install_match_play();
void remove_match_play();

// A road on the real actions and clips, with the options a front end shows recorded.
class ActionsRoadTest : public RoadTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Records every phase entered from now on.
  void watch();
  // Frames of 16 ms until the phase is current; false past the limit.
  bool run_until_phase(int32_t id, int limit = 3000);

 public:
  // Every phase entered, in order, and the last option list shown.
  static std::vector<int32_t> entered;
  static std::vector<int32_t> shown_options;
};

// A phase that records its calls and may post a decision in its update.
struct RECORDING_PHASE : MATCH_PHASE {
  int enters = 0;
  int updates = 0;
  int updates_at_enter = -1;
  bool post_in_update = false;
  MATCH_PHASE* post_to = nullptr;
  using MATCH_PHASE::MATCH_PHASE;
  void enter() override;
  void update() override;
  void late_update() override;
  MATCH_PHASE* next() override;
};
