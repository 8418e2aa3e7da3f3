// The situation rules themselves, one file per kind of remark; commentary_rules.cpp puts them in
// the director's table. Each fills its request only.
#pragma once
#include <cstdint>

#include "audio/commentary_rules.h"

// Open play and set pieces (commentary_rules_play.cpp).
BALL_POSITION_REMARK rule_ball_position();
// These rules return nothing, so the request is the caller's answer: one whose group is still
// COMMENTARY_NO_GROUP is refused by both the candidate list and the speaker's queue.
void rule_carry_event(COMMENTARY_REQUEST& request, const CARRY_NOTE& note, int32_t code);
void rule_carry_running(COMMENTARY_REQUEST& request, const CARRY_NOTE& note);
void rule_pass_ended(COMMENTARY_REQUEST& request, const PASS_TRACKER& tracker);
// match_review keeps a second tracker of each kind beside the live ones, so it matters which of
// the two a caller passes.
void rule_pass_judged(COMMENTARY_REQUEST& request, const PASS_TRACKER& tracker);
void rule_lineout_judged(COMMENTARY_REQUEST& request, const LINEOUT_TRACKER& tracker);
// The tracker is not const here, unlike in rule_kick_judged, so a caller must allow for it being
// changed.
void rule_kick_ended(COMMENTARY_REQUEST& request, KICK_TRACKER& tracker);
void rule_kick_judged(COMMENTARY_REQUEST& request, const KICK_TRACKER& tracker);
void rule_post_hit(COMMENTARY_REQUEST& request);
void rule_contest_event(COMMENTARY_REQUEST& request, const CONTEST_TRACKER& tracker);
void rule_contest_judged(COMMENTARY_REQUEST& request, const CONTEST_TRACKER& tracker);
// With no spell or tracker passed in, anything it needs to know comes from shared records, which
// must be up to date before the call.
void rule_possession_change(COMMENTARY_REQUEST& request);
void rule_tackle_ended(COMMENTARY_REQUEST& request, const TACKLE_TRACKER& tracker);
void rule_tackle_judged(COMMENTARY_REQUEST& request, const TACKLE_TRACKER& tracker);

// Scores and stoppages (commentary_rules_scores.cpp).
void rule_score_reaction(COMMENTARY_REQUEST& request, int32_t situation, int32_t value);
// The spell's key_player starts null and is set by the scoring code, so a spell can exist without
// a scorer.
void rule_try_scorer(COMMENTARY_REQUEST& request, const POSSESSION_SPELL& spell);
void rule_try_follow_up(COMMENTARY_REQUEST& request, const POSSESSION_SPELL& spell);
void rule_try_build_up(COMMENTARY_REQUEST& request, const POSSESSION_SPELL& spell);
// What a change of the score margin means; 0 for nothing.
int32_t rule_margin_change();
// The spell is read-only here; the situation code is passed separately because the spell does not
// hold it.
void rule_spell_event(COMMENTARY_REQUEST& request, const POSSESSION_SPELL& spell, int32_t situation);
void rule_decision(COMMENTARY_REQUEST& request, int32_t situation);
void rule_decision_topic(COMMENTARY_REQUEST& request);
void rule_kick_result(COMMENTARY_REQUEST& request, int32_t situation);

// Openings, the clock and the match's context (commentary_rules_context.cpp).
bool rule_clock_mark();
// From here on most rules take the request alone, so their result depends on shared state at the
// moment of the call.
void rule_late_topic(COMMENTARY_REQUEST& request);
void rule_opening(COMMENTARY_REQUEST& request);
void rule_opening_follow_up(COMMENTARY_REQUEST& request);
void rule_segue(COMMENTARY_REQUEST& request);
void rule_competition_intro(COMMENTARY_REQUEST& request);
void rule_match_up(COMMENTARY_REQUEST& request);
void rule_weather_follow_up(COMMENTARY_REQUEST& request);
void rule_match_summary(COMMENTARY_REQUEST& request);
void rule_half_time_leader(COMMENTARY_REQUEST& request);
void rule_leader_topic(COMMENTARY_REQUEST& request);
void rule_summary_topic(COMMENTARY_REQUEST& request);
void rule_competition_stakes(COMMENTARY_REQUEST& request);
void rule_substitution_lead(COMMENTARY_REQUEST& request);
// Takes the note explicitly, unlike the lead: the live substitution_note and the copy in
// match_review can differ.
void rule_substitution_follow_up(COMMENTARY_REQUEST& request, const SUBSTITUTION_NOTE& note);

// Topics (commentary_rules_topics.cpp).
void rule_general_topic(COMMENTARY_REQUEST& request);
// The mode comes from the caller; the request carries no field for it.
void rule_stage_topic(COMMENTARY_REQUEST& request, int32_t mode);
