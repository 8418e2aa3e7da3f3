/*
 * Holds two complete tables of rule functions, the built one and a silent one, and the pointer
 * that decides which table commentary_rules hands out. Installing a table has its gaps filled from
 * the silent one and moves the pointer to the result; installing null moves it back to the built
 * table. Both tables are filled by position, so their rows must follow the member order of
 * COMMENTARY_RULES.
 */
#include "audio/commentary_rules.h"

#include "audio/commentary_request.h"
#include "audio/commentary_rule_parts.h"
#include "core/seam_table.h"

namespace {

// The silent stand-ins fill the gaps of a test's table: no group, so nothing is said.
void no_remark(COMMENTARY_REQUEST& request) { request.set_group(COMMENTARY_NO_GROUP); }
// Naming the extra parameter types yields a function with exactly the signature of a table row:
// with two int32_t it fits rule_score_reaction.
template <typename... ARGS>
void no_remark_for(COMMENTARY_REQUEST& request, ARGS...) {
  no_remark(request);
}
// Notes and trackers arrive by const reference, which the by-value template above would not match;
// a reference also works while T is merely declared.
template <typename T>
void no_remark_on(COMMENTARY_REQUEST& request, const T&) {
  no_remark(request);
}

// The defaults give group 0 with given still true, which reads as no position described, not as a
// ball lying where it was.
BALL_POSITION_REMARK stand_in_ball_position() { return {}; }
bool stand_in_clock_mark() { return false; }

// The lambdas serve the rows neither template fits: a reference followed by a number, or a tracker
// that is not const.
const COMMENTARY_RULES STAND_IN_RULES = {
    stand_in_ball_position,
    [](COMMENTARY_REQUEST& r, const CARRY_NOTE&, int32_t) { no_remark(r); },
    no_remark_on<CARRY_NOTE>,
    no_remark_on<PASS_TRACKER>,
    no_remark_on<PASS_TRACKER>,
    no_remark_on<LINEOUT_TRACKER>,
    [](COMMENTARY_REQUEST& r, KICK_TRACKER&) { no_remark(r); },
    no_remark_on<KICK_TRACKER>,
    no_remark,
    no_remark_on<CONTEST_TRACKER>,
    no_remark_on<CONTEST_TRACKER>,
    no_remark,
    no_remark_on<TACKLE_TRACKER>,
    no_remark_on<TACKLE_TRACKER>,
    no_remark_for<int32_t, int32_t>,
    no_remark_on<POSSESSION_SPELL>,
    no_remark_on<POSSESSION_SPELL>,
    no_remark_on<POSSESSION_SPELL>,
    [](COMMENTARY_REQUEST& r, const POSSESSION_SPELL&, int32_t) { no_remark(r); },
    no_remark_for<int32_t>,
    no_remark,
    no_remark_for<int32_t>,
    stand_in_clock_mark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark,
    no_remark_on<SUBSTITUTION_NOTE>,
    no_remark,
    no_remark_for<int32_t>,
};

// Many neighbouring rows share one signature, so two swapped ones would still compile. A new
// member needs its row at the same place in both tables.
const COMMENTARY_RULES BUILT_RULES = {
    rule_ball_position,
    rule_carry_event,
    rule_carry_running,
    rule_pass_ended,
    rule_pass_judged,
    rule_lineout_judged,
    rule_kick_ended,
    rule_kick_judged,
    rule_post_hit,
    rule_contest_event,
    rule_contest_judged,
    rule_possession_change,
    rule_tackle_ended,
    rule_tackle_judged,
    rule_score_reaction,
    rule_try_scorer,
    rule_try_follow_up,
    rule_try_build_up,
    rule_spell_event,
    rule_decision,
    rule_decision_topic,
    rule_kick_result,
    rule_clock_mark,
    rule_late_topic,
    rule_opening,
    rule_opening_follow_up,
    rule_segue,
    rule_competition_intro,
    rule_match_up,
    rule_weather_follow_up,
    rule_match_summary,
    rule_half_time_leader,
    rule_leader_topic,
    rule_summary_topic,
    rule_competition_stakes,
    rule_substitution_lead,
    rule_substitution_follow_up,
    rule_general_topic,
    rule_stage_topic,
};

// Static storage keeps the filled table alive after the caller's own table is gone.
COMMENTARY_RULES installed_copy;
const COMMENTARY_RULES* installed = &BUILT_RULES;

}  // namespace

void install_commentary_rules(const COMMENTARY_RULES* rules) {
  installed = rules != nullptr ? seam_table_to_install(rules, STAND_IN_RULES, installed_copy) : &BUILT_RULES;
}

// The reference is to the table in force at the time of the call, so fetch it again after an
// install instead of keeping it.
const COMMENTARY_RULES& commentary_rules() { return *installed; }
