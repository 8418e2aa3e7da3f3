// The action lab's world: people with actions and clips stepped in the match's tick order, with
// stand-ins for what the match flow would answer (frame time, clock, lead-ready, the laws'
// grounding, the pending decision), a report of clip starts and ends and motion flag changes, and
// the checks that fail a run. People are the lab's own or the match model's team players, whose
// scenarios play the match flow's part themselves. With team players in it the tick also runs the
// proximity grid, the collision pass and the ball, as the match does; every call the actions make
// to the world seam, the effects and the kit is printed.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "match_model/player.h"

// A decision the lab was told to post, as the referee would have taken it.
struct LAB_DECISION {
  int32_t type = 0;
  PLAYER* offender = nullptr;
  PLAYER* other = nullptr;
  int32_t next_phase = 0;
  VECTOR_3D mark;
  int32_t info_text = 0;
  int32_t decision_text = 0;
  float time = 0.0f;
};

struct LAB_WORLD {
  float dt = 1.0f / 60.0f;
  float time = 0.0f;
  float half_length = 2400.0f;
  int32_t first_half = 1;
  bool verbose = true;
  bool failed = false;
  int watchdog_ticks = 30;
  // The teams' skill factors as the match answers them (0.5 neutral).
  float team_strength[2] = {0.5f, 0.5f};
  std::vector<PERSON*> people;
  uint8_t lead_ready[2] = {};
  // What the lab answers for the laws and the referee.
  int32_t grounding = 0;
  PLAYER* grounding_player = nullptr;
  int32_t pending_decision = -1;
  // How often each world, effect and kit call was made since the last clear.
  std::map<std::string, int> calls;
  // Team players are stepped: the grid, the collision pass and the ball run each tick.
  bool team_play = false;
  // Off: the collision pass is left out (a scenario's comparison run).
  bool collisions = true;
  // The match phase the people are told of, and the one before it.
  int32_t phase = 0;
  int32_t previous_phase = 0;
  // What the maul forming answers at the end of a hold: 0 not yet, 1 a maul, 2 to ground.
  int32_t maul_answer = 0;
  int32_t maul_questions = 0;
  // What the actions told the match flow.
  std::vector<LAB_DECISION> decisions;
  int32_t statistics[2][211] = {};
  int32_t boos = 0;
  int32_t big_cheers = 0;
  int32_t camera_returns = 0;
  // What the match flow would answer the kicks and the officials: the live 's awarded team, the kick tracker's bits as noted and added, the kits muddied whole and
  // the touch judges' state bits.
  int32_t awarded_team = -1;
  std::vector<uint32_t> kick_bits;
  int32_t mud_all = 0;
  std::vector<std::pair<const PERSON*, int32_t>> judge_states;
  int32_t judge_state_of(const PERSON& judge) const;
  void set_judge_state(const PERSON& judge, int32_t bits);
  // The contest record the set-piece scenarios script: whether a contest is active, its push body,
  // the ruck's team and the forming ruck's two binds.
  int32_t contest_active = 0;
  VECTOR_3D push_body;
  // The scrum record the scrum scenarios script: the push body's heading, engaged, the ball won
  // against the head, the feed point (from the push body) and the flags the scrum's actions raise.
  struct SCRUM {
    float heading = 0.0f;
    int32_t engaged = 0;
    int32_t against_head = 0;
    VECTOR_3D feed;
    uint8_t struck[2] = {};
    uint8_t half_done = 0;
    uint8_t no8_done = 0;
    uint8_t other_half_done = 0;
  } scrum;
  int32_t ruck_team = -1;
  uint8_t ruck_one_bound = 0;
  uint8_t ruck_formed = 0;
  // The maul's shared flags, and the first place of a maul from a tackle.
  uint8_t maul_ball_passing = 0;
  uint8_t maul_pass_back_running = 0;
  uint8_t maul_over = 0;
  VECTOR_3D tackle_maul_place;
  // The lineout record the lineout scenarios script: its touchline byte and the lineout maul's
  // binding offsets.
  int32_t lineout_touchline = 0;
  VECTOR_3D lineout_maul_shape[6];

  // A person standing at the point facing the heading: ratings of a middling player, speeds from
  // the gait table, his own pose.
  PERSON& add_person(const VECTOR_3D& at, float heading, int32_t team = 0);
  // A team player of the match model, stepped with the others from now on.
  void add_team_player(PLAYER& player);
  // Both match teams from the tree's squads (sides 0 and 1), every player put aside in a column
  // behind his own dead-ball line and not stepped; false when the squads do not load.
  bool set_up_teams();
  // Team t's player in the slot (his squad record's ratings and build) standing at the point facing
  // the heading, stepped from now on.
  PLAYER& add_player(int32_t team, int32_t slot, const VECTOR_3D& at, float heading);
  void clear();
  // Step 1 is the scenario's: offers before the tick. Then the grid, windows close, the collision
  // pass, actions run, people animate, the ball, finished actions give way to the stand.
  void tick();
  void expect(bool ok, const char* what, ...);
  void note(const char* format, ...);
  // Where everybody ended: position, heading, speed, clip and motion flags.
  void summary() const;

 private:
  struct WATCH {
    int32_t anim = -1;
    float time = 0.0f;
    uint32_t motion = 0;
    int stuck = 0;
  };
  std::vector<WATCH> watches;
  std::vector<std::unique_ptr<PERSON>> own_people;
  void watch(PERSON& p);
  void report(size_t i);
};

extern LAB_WORLD lab;

// The match flow's answers while the lab runs, the ball's services (the arrival table, the effects
// printed), the kit changes printed, and the unbuilt-action handler that keeps the first report.
void install_lab_stand_ins();
// After a step that offered an unbuilt action: says which and exits with 3.
void stop_after_unbuilt_action();
