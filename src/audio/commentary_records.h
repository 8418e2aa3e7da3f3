// What the commentary keeps through a match to have something to say: the possession spell (what
// the side with the ball has done since it won it), the carry note (the current carrier's run),
// the substitution note, and the match review (per-team ratings of the set pieces, passing and
// kicking, the score and stage facts, and the last judged play of each tracker).
#pragma once
#include <cstdint>

#include "audio/play_trackers.h"
#include "match_model/squad.h"
#include "match_model/vector_maths.h"

struct PLAYER;

constexpr int32_t SPELL_SLOTS = 15;
constexpr int32_t NO_SPELL_TEAM = -1;

struct POSSESSION_SPELL {
  int32_t team = NO_SPELL_TEAM;
  int32_t contests_won = 0;
  PLAYER* key_player = nullptr;  // the scorer, set by the scoring code
  uint8_t overlap_raised = 0;
  uint32_t zone = 0;
  int32_t kicks = 0;
  int32_t passes = 0;
  int32_t handlers = 0;
  int32_t holding_ticks[SPELL_SLOTS] = {};
  int32_t tackles[SPELL_SLOTS] = {};
  VECTOR_3D start;

  bool running() const { return team != NO_SPELL_TEAM; }
  void reset();
  void set_key_player(PLAYER* player) { key_player = player; }
  // The zone of the point for the key player, else the holder, else the previous holder.
  void note_position(float x, float z);
  int32_t tackles_of(int32_t slot) const;
};

// Carrier bits of the tick.
constexpr uint32_t CARRY_CLEAN_BREAK = 0x1;
constexpr uint32_t CARRY_RUNNING = 0x2;
constexpr uint32_t CARRY_BEATEN_NEAR = 0x4;
constexpr uint32_t CARRY_COVERED = 0x8;

struct CARRY_NOTE {
  PLAYER* holder = nullptr;
  PLAYER* previous = nullptr;
  int32_t unused = 0;
  uint32_t band = 0;  // the progress band last sampled, 0 none
  float since = 0.0f;
  int32_t tackled_count = 0;
  int32_t missed_count = 0;
  int32_t handed_off_count = 0;  // kept through the match
  int32_t event = 0;
  int32_t last_event = 0;
  uint32_t bits = 0;
  uint32_t previous_bits = 0;

  void reset();
  void update();
  // 0, or 9 over halfway, 10 into the 22, 11 over the 10-m line.
  int32_t check_progress();
  float time_held() const;
};

// The squad reference of nobody.
constexpr SQUAD_PLAYER_REF NO_SQUAD_REF = {20, 47};

struct SUBSTITUTION_NOTE {
  int32_t team = 0;
  int32_t slot_on = 47;
  int32_t slot_other = 47;
  SQUAD_PLAYER_REF ref_on = NO_SQUAD_REF;
  SQUAD_PLAYER_REF ref_other = NO_SQUAD_REF;
  uint8_t flag = 0;
  uint8_t done = 1;
  PLAYER* player = nullptr;
  int32_t cleared = 0;

  void set(int32_t team_index, int32_t slot_a, int32_t slot_b);
  void mark_done();
  // The replacement's name samples take the rows of the slot he came on at.
  void reload_names() const;
  void set_player(PLAYER* value) { player = value; }
  SQUAD_PLAYER_REF squad_ref_on() const { return ref_on; }
  SQUAD_PLAYER_REF squad_ref_off() const { return ref_other; }
  uint8_t get_flag() const { return flag; }
};

// The words of a team's block.
enum TEAM_RATING_WORD : int32_t {
  RATING_BAND = 0,
  RATING_PASS = 1,
  RATING_KICK = 2,
  RATING_POSSESSIONS_LOST = 7,
  RATING_QUICK_RUCK_BALL = 8,
  RATING_TRIES = 9,
  RATING_PENALTY_GOALS = 10,
  RATING_CONVERSIONS = 11,
  RATING_LINEOUT = 12,
  RATING_SCRUM = 13,
  RATING_MAUL = 14,
  RATING_RUCK = 15,
  TEAM_RATING_WORDS = 17,
};

struct TEAM_RATINGS {
  int32_t words[TEAM_RATING_WORDS] = {2};
};

// -2, -1, 0, +1, +2 for the outcomes 1..5; 0 for anything else.
int32_t outcome_change(int32_t outcome);
// The outcome's change added to the first word, and to the second (taken from it when subtract).
void adjust_rating(int32_t* word, int32_t* second, int32_t outcome, bool subtract);

struct MATCH_REVIEW {
  TEAM_RATINGS teams[2];
  int32_t margin = 0;
  int32_t previous_margin = 0;
  int32_t stage = 0;
  int32_t previous_stage = 0;
  int32_t phase = 0;
  int32_t previous_phase = 0;
  int32_t away_better = -1;
  int32_t match_up = 0;
  int32_t score_situation = 0;
  PLAYER* scorer = nullptr;
  int32_t referee_mood = 0;
  int32_t leader = -1;
  int32_t previous_leader = -1;
  KICK_TRACKER kick_copy;
  PASS_TRACKER pass_copy;
  TACKLE_TRACKER tackle_copy;
  LINEOUT_TRACKER lineout_copy;
  CONTEST_TRACKER contest_copy;
  SUBSTITUTION_NOTE substitution_copy;
  int32_t summary_code = 0;

  void reset();
  void compute_match_up();
  // Team 0 or 1 gets the change and the other its opposite; team 2 both get it.
  void rate_lineout(int32_t team, int32_t outcome) { rate_set_piece(RATING_LINEOUT, team, outcome); }
  void rate_scrum(int32_t team, int32_t outcome) { rate_set_piece(RATING_SCRUM, team, outcome); }
  void rate_maul(int32_t team, int32_t outcome) { rate_set_piece(RATING_MAUL, team, outcome); }
  void rate_ruck(int32_t team, int32_t outcome) { rate_set_piece(RATING_RUCK, team, outcome); }
  // A team index above 1 changes nothing.
  void rate_team(int32_t word, int32_t team, int32_t outcome);
  void compute_summary();
  int32_t summary() const { return summary_code; }
  TEAM_RATINGS* team(int32_t i) { return &teams[i == 1 ? 1 : 0]; }

 private:
  void rate_set_piece(int32_t word, int32_t team, int32_t outcome);
};

extern POSSESSION_SPELL possession_spell;
extern CARRY_NOTE carry_note;
extern SUBSTITUTION_NOTE substitution_note;
extern MATCH_REVIEW match_review;
