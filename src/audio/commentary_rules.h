// The situation rules: given a request and what the director knows, each picks the phrase group,
// variant, players and priority of one kind of remark. The director calls them through this table
// only. The built rules are installed from the start; a test may install its own table, whose
// gaps are silent stand-ins (no group, no ball position, the clock mark never due).
#pragma once
#include <cstdint>

struct COMMENTARY_REQUEST;
struct CARRY_NOTE;
struct POSSESSION_SPELL;
struct SUBSTITUTION_NOTE;
struct PASS_TRACKER;
struct KICK_TRACKER;
struct LINEOUT_TRACKER;
struct CONTEST_TRACKER;
struct TACKLE_TRACKER;

// A described ball position: group 0 is none. Not given at all when the ball lies where it was
// last described: the caller keeps its own group and variant.
struct BALL_POSITION_REMARK {
  int32_t group = 0;
  int32_t variant = -1;
  bool given = true;
};

struct COMMENTARY_RULES {
  // Open play and set pieces.
  BALL_POSITION_REMARK (*rule_ball_position)();
  void (*rule_carry_event)(COMMENTARY_REQUEST& request, const CARRY_NOTE& note, int32_t code);
  void (*rule_carry_running)(COMMENTARY_REQUEST& request, const CARRY_NOTE& note);
  void (*rule_pass_ended)(COMMENTARY_REQUEST& request, const PASS_TRACKER& tracker);
  void (*rule_pass_judged)(COMMENTARY_REQUEST& request, const PASS_TRACKER& tracker);
  void (*rule_lineout_judged)(COMMENTARY_REQUEST& request, const LINEOUT_TRACKER& tracker);
  void (*rule_kick_ended)(COMMENTARY_REQUEST& request, KICK_TRACKER& tracker);
  void (*rule_kick_judged)(COMMENTARY_REQUEST& request, const KICK_TRACKER& tracker);
  void (*rule_post_hit)(COMMENTARY_REQUEST& request);
  void (*rule_contest_event)(COMMENTARY_REQUEST& request, const CONTEST_TRACKER& tracker);
  void (*rule_contest_judged)(COMMENTARY_REQUEST& request, const CONTEST_TRACKER& tracker);
  void (*rule_possession_change)(COMMENTARY_REQUEST& request);
  void (*rule_tackle_ended)(COMMENTARY_REQUEST& request, const TACKLE_TRACKER& tracker);
  void (*rule_tackle_judged)(COMMENTARY_REQUEST& request, const TACKLE_TRACKER& tracker);
  // Scores and stoppages.
  void (*rule_score_reaction)(COMMENTARY_REQUEST& request, int32_t situation, int32_t value);
  void (*rule_try_scorer)(COMMENTARY_REQUEST& request, const POSSESSION_SPELL& spell);
  void (*rule_try_follow_up)(COMMENTARY_REQUEST& request, const POSSESSION_SPELL& spell);
  void (*rule_try_build_up)(COMMENTARY_REQUEST& request, const POSSESSION_SPELL& spell);
  void (*rule_spell_event)(COMMENTARY_REQUEST& request, const POSSESSION_SPELL& spell, int32_t situation);
  void (*rule_decision)(COMMENTARY_REQUEST& request, int32_t situation);
  void (*rule_decision_topic)(COMMENTARY_REQUEST& request);
  void (*rule_kick_result)(COMMENTARY_REQUEST& request, int32_t situation);
  // Openings, the clock and the match's context.
  bool (*rule_clock_mark)();
  void (*rule_late_topic)(COMMENTARY_REQUEST& request);
  void (*rule_opening)(COMMENTARY_REQUEST& request);
  void (*rule_opening_follow_up)(COMMENTARY_REQUEST& request);
  void (*rule_segue)(COMMENTARY_REQUEST& request);
  void (*rule_competition_intro)(COMMENTARY_REQUEST& request);
  void (*rule_match_up)(COMMENTARY_REQUEST& request);
  void (*rule_weather_follow_up)(COMMENTARY_REQUEST& request);
  void (*rule_match_summary)(COMMENTARY_REQUEST& request);
  void (*rule_half_time_leader)(COMMENTARY_REQUEST& request);
  void (*rule_leader_topic)(COMMENTARY_REQUEST& request);
  void (*rule_summary_topic)(COMMENTARY_REQUEST& request);
  void (*rule_competition_stakes)(COMMENTARY_REQUEST& request);
  void (*rule_substitution_lead)(COMMENTARY_REQUEST& request);
  void (*rule_substitution_follow_up)(COMMENTARY_REQUEST& request, const SUBSTITUTION_NOTE& note);
  // Topics.
  void (*rule_general_topic)(COMMENTARY_REQUEST& request);
  void (*rule_stage_topic)(COMMENTARY_REQUEST& request, int32_t mode);
};

// The table is copied; entries left null take the silent stand-ins'. Null puts the built rules back.
void install_commentary_rules(const COMMENTARY_RULES* rules);
const COMMENTARY_RULES& commentary_rules();
