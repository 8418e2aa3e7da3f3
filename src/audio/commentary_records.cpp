/*
 * Keeps the notes that remarks draw on and turns changes in them into events. CARRY_NOTE::update
 * compares the ball's holder and the carrier tracker's bits with what it stored before and hands
 * new codes to commentary_raise_event; check_progress supplies the codes for ground gained. Judged
 * outcomes reach the review through adjust_rating, as small steps on one or two team words.
 * compute_match_up and compute_summary boil rankings, ratings, score and statistics down to one
 * code each.
 */
#include "audio/commentary_records.h"

#include <cmath>
#include <cstdlib>

#include "audio/carrier_tracker.h"
#include "audio/commentary_director.h"
#include "audio/commentary_situations.h"
#include "audio/commentary_speaker.h"
#include "audio/field_zones.h"
#include "match_flow/match.h"
#include "match_flow/match_setup.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/team.h"

POSSESSION_SPELL possession_spell;
CARRY_NOTE carry_note;
SUBSTITUTION_NOTE substitution_note;
MATCH_REVIEW match_review;

namespace {

bool person_controls(int32_t team) { return team >= 0 && team < 2 && teams[team].controller_count > 0; }

int32_t team_statistic(int32_t team, int32_t k) {
  return match.match_record != nullptr ? record_word(match.match_record, team, k) : 0;
}

// A share of the elapsed time in whole per cent; nothing has elapsed at the kick-off, which is 0 %.
int32_t percent_of_elapsed(int32_t seconds, float elapsed) {
  if (elapsed <= 0.0f) return 0;
  // Rounded to the nearest, not cut: 404 of 900 is 44.9 and gives 45.
  return static_cast<int32_t>(std::lround(100.0f * static_cast<float>(seconds) / elapsed));
}

// A smaller ranking number gives a higher band: 4 is in band 4, 5 in band 3, and from 14 on it is
// band 0.
int32_t ranking_band(int32_t r) {
  if (r <= 4) return 4;
  if (r <= 7) return 3;
  if (r <= 10) return 2;
  if (r <= 13) return 1;
  return 0;
}

}  // namespace

void POSSESSION_SPELL::reset() { *this = POSSESSION_SPELL(); }

void POSSESSION_SPELL::note_position(float x, float z) {
  const PLAYER* who = key_player != nullptr ? key_player : ball.holder != nullptr ? ball.holder : ball.previous_holder;
  zone = field_zone_flags(who, x, z);
}

// Slots from 15 up have no counter, so they read as 0 instead of running past the array.
int32_t POSSESSION_SPELL::tackles_of(int32_t slot) const {
  return slot >= 0 && slot < SPELL_SLOTS ? tackles[slot] : 0;
}

// Leaves handed_off_count and last_event alone, so after a reset update still holds back an event
// equal to the last one it raised.
void CARRY_NOTE::reset() {
  previous = holder;
  holder = nullptr;
  band = 0;
  tackled_count = missed_count = 0;
  event = 0;
  bits = previous_bits = 0;
  since = commentary_clock();
}

float CARRY_NOTE::time_held() const { return holder != nullptr ? commentary_clock() - since : 0.0f; }

void CARRY_NOTE::update() {
  const float now = commentary_clock();
  PLAYER* carrier = ball.holder;
  const bool open_play = match.current_phase_id() == PHASE_OPEN_PLAY;
  // The carrier has let the ball go. In goal the holder is kept, so the note does not end there.
  if (holder != nullptr && carrier == nullptr && ball.zone != ZONE_IN_GOAL) {
    const int32_t kept_hand_offs = handed_off_count;
    const int32_t kept_event = last_event;
    previous = holder;
    holder = nullptr;
    band = 0;
    tackled_count = missed_count = 0;
    event = 0;
    bits = previous_bits = 0;
    handed_off_count = kept_hand_offs;
    last_event = kept_event;
    since = now;
  } else if (open_play && carrier != nullptr && carrier != holder) {
    previous = holder;
    holder = carrier;
    since = now;
    // Raised without the last_event test, so each new carrier can give it. An event raised at the
    // end of the same call replaces it, since only one can be pending.
    commentary_raise_event(1);
  }
  if (!open_play) {
    const int32_t phase = match.current_phase_id();
    // classify_commentary_situation sets the same flag when it sees a lineout without a holder, so
    // whichever comes first uses it up until the phase changes.
    if (carrier == holder && phase == PHASE_LINEOUT_SETUP && commentary_situations.lineout_holder_seen == 0) {
      commentary_situations.lineout_holder_seen = 1;
      event = 4;
    }
    if (phase != PHASE_LINEOUT_SETUP) commentary_situations.lineout_holder_seen = 0;
    previous = nullptr;
    // Outside open play the start time moves along with the clock, so a run still held is timed
    // from the restart. A try leaves it as it was.
    if (phase != PHASE_TRY) since = now;
  } else {
    // With nobody carrying there is nothing to judge, and the return skips the raise at the end as
    // well.
    if (carrier == nullptr || holder == nullptr) return;
    const uint32_t old = bits;
    bits = (carrier_tracker.carrier_clean_break() ? CARRY_CLEAN_BREAK : 0u) |
           (carrier_tracker.carrier_anim_in_set_a() ? CARRY_RUNNING : 0u) |
           (carrier_tracker.beaten_opponent_near() ? CARRY_BEATEN_NEAR : 0u) |
           (carrier_tracker.carrier_covered() ? CARRY_COVERED : 0u);
    // A change that lasts one tick is passed over. Bits of 0, 8, 0 leave previous_bits at 0, so no
    // release is seen; 0, 8, 8, 0 bring it to 8, and the last tick gives event 2.
    if (bits != previous_bits) previous_bits = old;
    const bool was_pressed = (previous_bits & (CARRY_BEATEN_NEAR | CARRY_COVERED)) != 0;
    const bool pressed = (bits & (CARRY_BEATEN_NEAR | CARRY_COVERED)) != 0;
    if ((bits & CARRY_CLEAN_BREAK) == 0 && was_pressed && !pressed) {
      event = 2;
    } else if ((bits & CARRY_CLEAN_BREAK) != 0 && (previous_bits & CARRY_CLEAN_BREAK) == 0) {
      event = 3;
    } else if ((bits & CARRY_RUNNING) != 0) {
      if ((bits & CARRY_COVERED) != 0 && (previous_bits & CARRY_COVERED) == 0) {
        event = 7;
      } else {
        const int32_t progress = check_progress();
        if (progress != 0) event = progress;
      }
    }
  }
  // event keeps its value from tick to tick, so this test stops it being raised again each time.
  // As last_event outlives the carrier, a second clean break (3) is silent unless another code,
  // say 7, was raised here in between.
  if (event != 0 && event != last_event) {
    commentary_raise_event(event);
    last_event = event;
  }
}

// Follows a run over a line in steps: near it, on it, past it. band holds the step reached, and
// only the last one gives a code, so near halfway, on halfway, past halfway ends in 9.
int32_t CARRY_NOTE::check_progress() {
  if (holder == nullptr) return 0;
  // Whole seconds, so a test on t holds for every tick of that second: from 30.0 to 30.9 t is 30,
  // and the band can be sampled and then tested within it.
  const int32_t t = static_cast<int32_t>(commentary_clock());
  const VECTOR_3D& at = holder->kinematics.position;
  const uint32_t zone = field_zone_flags(holder, at.x, at.z);
  if (band == 0 && t % 10 == 0) {
    if ((zone & FIELD_OWN_HALF_NEAR_HALFWAY) != 0) band = FIELD_OWN_HALF_NEAR_HALFWAY;
    else if ((zone & FIELD_NEAR_22M_LINE) != 0) band = FIELD_NEAR_22M_LINE;
    else if ((zone & FIELD_NEAR_10M_LINE) != 0) band = FIELD_NEAR_10M_LINE;
    return 0;
  }
  if (t % 3 != 0) return 0;
  // The line bands the progress test follows, and the opponents' half.
  const uint32_t f = zone & 0x40001FB8u;
  // Still in the sampled band, or in no line band at all, is no step, and band waits. The
  // opponents' half bit alone does not count as a line band.
  if ((f & band) != 0 || (f & 0x1FB8u) == 0) return 0;
  if ((f & FIELD_ON_HALFWAY) != 0 && band == FIELD_OWN_HALF_NEAR_HALFWAY) {
    band = FIELD_ON_HALFWAY;
  } else if ((f & FIELD_PAST_HALFWAY) != 0 && band == FIELD_ON_HALFWAY) {
    band = 0;
    return 9;
  } else if (f == (FIELD_BALL_IN_OPPONENTS_HALF | FIELD_ON_10M_LINE) && band == FIELD_NEAR_10M_LINE) {
    band = FIELD_ON_10M_LINE;
  } else if ((f & FIELD_PAST_10M_LINE) != 0 && band == FIELD_ON_10M_LINE) {
    band = 0;
    return 11;
  } else if (f == (FIELD_BALL_IN_OPPONENTS_HALF | FIELD_ON_22M_LINE) && band == FIELD_NEAR_22M_LINE) {
    band = FIELD_ON_22M_LINE;
  } else if ((f & FIELD_PAST_22M_LINE) != 0 && band == FIELD_ON_22M_LINE) {
    band = 0;
    return 10;
  } else {
    // Any other band breaks the sequence; a new one can start only in a second divisible by 10.
    band = 0;
  }
  return 0;
}

// The slot below 15 becomes slot_on whichever way round the two are given: (17, 9) and (9, 17)
// both give 9 on and 17 other. If both are below 15, slot_b is taken.
void SUBSTITUTION_NOTE::set(int32_t team_index, int32_t slot_a, int32_t slot_b) {
  team = team_index;
  slot_on = slot_b < 15 ? slot_b : slot_a;
  slot_other = slot_b < 15 ? slot_a : slot_b;
  const int32_t team_id = teams[team_index == 1 ? 1 : 0].get_team_id();
  if (!get_squad_player_ref(team_id, slot_on, ref_on)) ref_on = NO_SQUAD_REF;
  if (!get_squad_player_ref(team_id, slot_other, ref_other)) ref_other = NO_SQUAD_REF;
  cleared = 0;
  done = 0;
}

// The replacement's name samples are loaded as soon as he is on, so that whatever names him next
// (not only the remark on the substitution) says his name and not the old player's.
void SUBSTITUTION_NOTE::mark_done() {
  done = 1;
  reload_names();
}

void SUBSTITUTION_NOTE::reload_names() const {
  // A note that was never set still has slot 47 and is turned away here.
  if (team >= 0 && team < 2 && slot_on >= 0 && slot_on < SPELL_SLOTS) {
    reload_player_name_samples(team, slot_on, ref_other.sort_position);
  }
}

int32_t outcome_change(int32_t outcome) {
  switch (outcome) {
    case 1: return -2;
    case 2: return -1;
    case 4: return 1;
    case 5: return 2;
    default: return 0;
  }
}

// Either pointer may be null; rate_team passes no second word, so only one team's rating moves.
void adjust_rating(int32_t* word, int32_t* second, int32_t outcome, bool subtract) {
  const int32_t change = outcome_change(outcome);
  if (word != nullptr) *word += change;
  if (second != nullptr) *second += subtract ? -change : change;
}

void MATCH_REVIEW::reset() {
  // The copies of the last judged plays go too: they would name the last match's players.
  *this = MATCH_REVIEW();
  for (TEAM_RATINGS& block : teams) {
    for (int32_t& word : block.words) word = 0;
    block.words[RATING_BAND] = 2;
  }
  away_better = -1;
  leader = previous_leader = -1;
}

void MATCH_REVIEW::compute_match_up() {
  // With the colons these are the match's teams; plain teams in this method is the review's own
  // array of ratings.
  const int32_t r0 = ::teams[0].get_team_ranking();
  const int32_t r1 = ::teams[1].get_team_ranking();
  const int32_t b0 = ranking_band(r0);
  const int32_t b1 = ranking_band(r1);
  teams[0].words[RATING_BAND] = b0;
  teams[1].words[RATING_BAND] = b1;
  // The order decides. Rankings 7 and 8 lie in bands 3 and 2 but are neighbours, so they give 0; 6
  // and 9 lie in the same two bands and give 1; 3 and 12 are three bands apart and give 3.
  if (r0 < 6 && r1 < 6) match_up = 2;
  else if (b0 == b1 || std::abs(r0 - r1) == 1) match_up = 0;
  else if (std::abs(b0 - b1) < 2) match_up = 1;
  else match_up = 3;
  away_better = r1 < r0 ? 1 : 0;
}

void MATCH_REVIEW::rate_set_piece(int32_t word, int32_t team, int32_t outcome) {
  if (team == 2) {
    adjust_rating(&teams[0].words[word], &teams[1].words[word], outcome, false);
  } else if (team == 1) {
    adjust_rating(&teams[1].words[word], &teams[0].words[word], outcome, true);
  } else {
    // Every index other than 1 and 2 ends up here and counts as team 0.
    adjust_rating(&teams[0].words[word], &teams[1].words[word], outcome, true);
  }
}

void MATCH_REVIEW::rate_team(int32_t word, int32_t team, int32_t outcome) {
  if (team < 0 || team > 1) return;
  adjust_rating(&teams[team].words[word], nullptr, outcome, false);
}

// The first test that holds decides. margin is read as it stands and not worked out from the
// scores here, so it must be up to date before the call.
void MATCH_REVIEW::compute_summary() {
  const int32_t s0 = match.get_score(0);
  const int32_t s1 = match.get_score(1);
  if (s0 == s1) {
    // A 5-5 draw adds up to 10 and gives 4, a 6-6 draw gives 5.
    summary_code = s0 + s1 > 10 ? 5 : 4;
    return;
  }
  const int32_t w = s0 > s1 ? 0 : 1;
  if (person_controls(w)) {
    summary_code = 4;
    return;
  }
  if (margin > 6) {
    summary_code = 2;
    return;
  }
  const float elapsed = match.get_elapsed_match_time();
  const int32_t a = percent_of_elapsed(team_statistic(0, STAT_TERRITORY_TIME), elapsed);
  const int32_t b = percent_of_elapsed(team_statistic(1, STAT_TERRITORY_TIME), elapsed);
  if ((a > 44 && b < 56) || (a < 56 && b > 44)) {
    summary_code = 2;
    return;
  }
  const int32_t d = std::abs(team_statistic(0, STAT_POSSESSION_TIME) - team_statistic(1, STAT_POSSESSION_TIME));
  // From here only a gap below 60, with both teams above 9 possessions lost, gives 2.
  if (d >= 60) summary_code = 4;
  else if (teams[0].words[RATING_POSSESSIONS_LOST] > 9 && teams[1].words[RATING_POSSESSIONS_LOST] > 9) summary_code = 2;
  else summary_code = 4;
}
