// The topic remarks: the general ones said once a match about what last happened, and the stage
// ones that fit the match's stage and the moment (open play stopped, back from a set piece, after a
// score, a referee decision), with the possession and territory tail of the later stages.
#include <cmath>
#include <cstdlib>

#include "audio/carrier_tracker.h"
#include "audio/commentary_context.h"
#include "audio/commentary_director.h"
#include "audio/commentary_records.h"
#include "audio/commentary_request.h"
#include "audio/commentary_rule_parts.h"
#include "audio/commentary_rule_support.h"
#include "audio/field_zones.h"
#include "audio/play_trackers.h"
#include "match_flow/match.h"
#include "match_flow/match_setup.h"
#include "match_model/ball.h"
#include "match_model/squad.h"
#include "match_model/team.h"

namespace {

constexpr int32_t MODE_WORLD_CUP_KNOCKOUTS = 6;
constexpr int32_t WEATHER_RAIN = 2;
constexpr int32_t WEATHER_STORMY = 3;
constexpr int32_t WIND_GALE = 4;
constexpr int32_t NIGHT_AFTER_HOUR = 13;
constexpr int32_t PLAYER_TRIES = 0;

const MATCH_REVIEW& review() { return match_review; }
bool first_half() { return match.is_first_half(); }
bool second_half() { return match.is_second_half(); }
int32_t last_group() { return commentary_last_said.group(); }

// Picks out one squad member by team and index. A null player or one with no squad record gives
// false, so callers need not check first.
bool squad_is(const PLAYER* p, int32_t team_id, int32_t squad_index) {
  return p != nullptr && p->squad_player != nullptr && p->squad_player->team_id == team_id &&
         p->squad_player->squad_index == squad_index;
}

int32_t rating_word(int32_t team, int32_t word) {
  // A team other than 0 or 1 rates 0, which lets callers pass -1 for a side that does not exist.
  return team == 0 || team == 1 ? match_review.teams[team].words[word] : 0;
}
int32_t lineouts_won(int32_t team) { return team_statistic(team, STAT_LINEOUTS_WON); }
int32_t scrums_won(int32_t team) { return team_statistic(team, STAT_SCRUMS_WON); }
float possession(int32_t team) { return team_seconds(team, STAT_POSSESSION_TIME); }
float territory(int32_t team) { return team_seconds(team, STAT_TERRITORY_TIME); }
// Whole seconds apart.
int32_t possession_apart() { return std::abs(static_cast<int32_t>(possession(0)) - static_cast<int32_t>(possession(1))); }

// A share of the elapsed match time in whole per cent; nothing has elapsed yet, nothing is shared.
int32_t percent_of_match(float seconds) {
  const float elapsed = match.get_elapsed_match_time();
  // Guards the division below, and in this negated form also turns away a NaN. Otherwise the share
  // is rounded: 200 of 480 is 41.67 and comes back as 42.
  if (!(elapsed > 0.0f)) return 0;
  return static_cast<int32_t>(std::lround(100.0f * seconds / elapsed));
}

// The sides use mirrored bands of the wind angle, with both ends excluded. missed_in_the_wind uses
// the same band with the signs the other way round for its group 693.
bool wind_blows_back(const PLAYER& kicker) {
  const float a = wind_direction_angle();
  if (kicker.side == 1) return PI_3_8 < a && a < PI_5_8;
  return -PI_5_8 < a && a < -PI_3_8;
}

// The topic is the priority the request came in with, and a result of 0 makes rule_general_topic
// drop that priority. Only topic 50 alters the request here, putting the scorer in as its player.
int32_t general_group(COMMENTARY_REQUEST& request, int32_t topic) {
  const MATCH_REVIEW& r = review();
  switch (topic) {
    case 45:
      return draw_odd() ? 790 : 505;
    case 46: {
      const PLAYER* b = carry_note.holder;
      if (b == nullptr) return 0;
      // Order decides when several of these hold: particular squad members first, then a clean
      // break, then the follow-on to 434, with 507 as the late fallback.
      if ((last_group() == 213 || last_group() == 546) && squad_is(b, 18, 5)) return 516;
      if (squad_is(b, 12, 29)) return 544;
      if (carrier_tracker.carrier_clean_break() && carrier_tracker.carrier_anim_in_set_b()) return 545;
      if (last_group() == 434 && second_half() && one_in(3)) return 717;
      if (second_half() && r.stage == 2) return 507;
      return 0;
    }
    case 47: {
      const PLAYER* b = ball.holder;
      const PLAYER* p = ball.previous_holder;
      // Once the one in twenty draw and the pass conditions hold, this block returns on every
      // path, so 506 is not considered even in phase 33.
      if (one_in(20) && ball.has_state(BALL_GAINED_FROM_PASS) && b != nullptr && p != nullptr) {
        const float bx = b->kinematics.position.x;
        const float px = p->kinematics.position.x;
        if (b->side == 0 && same_team(p, b) && px < bx) return 522;
        if (b->side == 1 && px > bx && last_group() == 179) return 522;
        return 0;
      }
      return current_phase() == 33 ? 506 : 0;
    }
    case 48: {
      const LINEOUT_TRACKER& l = r.lineout_copy;
      // Low outcomes are judged by the lineout's player, whose side must have no lineouts against
      // the throw late in the second half. Higher ones are judged by the catcher, whose side needs
      // three or more for 513 to beat the outcome 5 draw.
      if (l.outcome <= 3) {
        if (second_half() && match.get_time_left_in_half() < 300.0f &&
            team_statistic(team_of(l.player), STAT_LINEOUTS_AGAINST_THROW) == 0 && l.player != nullptr) {
          return 510;
        }
        return 0;
      }
      if (l.catcher != nullptr && team_statistic(team_of(l.catcher), STAT_LINEOUTS_AGAINST_THROW) >= 3) return 513;
      if (l.outcome == 5) return draw_odd() ? 511 : 512;
      return 0;
    }
    case 49:
      // This flag settles the case: two even draws in turn offer 515, then 514, then silence, and
      // the injury remark is not reached.
      if ((r.tackle_copy.flags & 0x8u) != 0) {
        if (draw_even()) return 515;
        return draw_even() ? 514 : 0;
      }
      if (second_half() && (teams[0].injury_pending != 0 || teams[1].injury_pending != 0) && one_in(3)) return 518;
      return 0;
    case 50: {
      PLAYER* s = r.scorer;
      if (s == nullptr) return 0;
      request.set_player(s);
      if (r.score_situation == 21 && carry_note.time_held() > 5.0f) {
        rule_draw();
        return possession_spell.handlers == 1 ? 508 : 509;
      }
      if ((r.leader == 0 || r.leader == 1) && score_of(r.leader) > 100) return 517;
      return 0;
    }
    case 51:
      if (decision_type() == 15) return draw_odd() ? 521 : 524;
      if (decision_type() == 14) return draw_odd() ? 520 : 0;
      return 0;
    case 52:
    case 53: {
      const CONTEST_TRACKER& c = r.contest_copy;
      if (c.kind() == CONTEST_RUCK && decision_type() == 25) return 526;
      // A scrum gives 538 whatever its outcome, so 327, for a contest won with outcome 5 by the
      // side that did not start it, is left to the other kinds.
      if (c.kind() == CONTEST_SCRUM) return 538;
      return c.outcome == 5 && c.winning_team != c.start_team ? 327 : 0;
    }
    case 54: {
      const CONTEST_TRACKER& c = r.contest_copy;
      return c.kind() == CONTEST_MAUL && (c.outcome == 4 || c.outcome == 5) ? 527 : 529;
    }
    case 55: {
      const int32_t weather = commentary_context().weather();
      // Stormy weather is remarked on in either half, rain only in the first. Beyond this test,
      // anything outside the first half is silent.
      if (weather == WEATHER_STORMY || (weather == WEATHER_RAIN && first_half())) return 535;
      if (!first_half()) return 0;
      if (one_in(4)) return commentary_context().kickoff_hour() > NIGHT_AFTER_HOUR ? 531 : 530;
      if (commentary_context().game_mode() == MODE_WORLD_CUP_KNOCKOUTS) return 532;
      // 532 has two ways in: a knockout match that got past the one in four draw, or a roll of 3
      // in other modes.
      const int32_t roll = draw_below(4);
      return roll == 3 ? 532 : roll == 2 ? 533 : roll == 1 ? 534 : 536;
    }
    case 56:
      return match.is_time_up() && !first_half() && r.margin < 3 ? 540 : 0;
    case 57: {
      if (ball.has_state(BALL_KICKED) && ball.get_apex_height() > 25.0f) return 542;
      if (ball.has_state(BALL_OVER_BAR) && r.score_situation == 23) return 519;
      const KICK_TRACKER& k = r.kick_copy;
      // The kicker must be tested for null before wind_blows_back, which takes a reference.
      if ((k.flags & (KICK_GENERAL_CLASS | 0x200u)) != 0 && k.outcome < 3 && wind_setting() == WIND_GALE &&
          k.player != nullptr && wind_blows_back(*k.player)) {
        return 711;
      }
      return 0;
    }
    case 59: {
      const PLAYER* b = ball.holder;
      if (b == nullptr || !first_half() || !(match.get_match_time() < 60.0f) || !is_human(team_of(b))) return 0;
      return team_of(b) == r.away_better ? 793 : 794;
    }
    default:
      return 0;
  }
}

// The sides a stage remark weighs against each other, filled in by rule_stage_topic, with -1 for
// no side. The two tests insist on h >= 0 so that a missing speaker and a missing leader, both -1,
// do not pass for the same side.
struct SIDES {
  int32_t h = -1;  // spoken to
  int32_t l = -1;  // leading
  int32_t o = -1;  // trailing
  bool h_is_l() const { return h >= 0 && h == l; }
  bool h_is_o() const { return h >= 0 && h == o; }
};

// Answers for stage 0 and gives 0 for combinations it does not list. That 0 means silence, because
// rule_stage_topic does not try tail at this stage.
int32_t early_stage(int32_t k, int32_t topic, const SIDES& s) {
  const MATCH_REVIEW& r = review();
  if (k == 2 && topic == 70 && second_half()) {
    const CONTEST_TRACKER& c = r.contest_copy;
    // h_is_l has to come first: it holds only when s.l is a real side, which makes the teams
    // lookups that follow valid.
    if (s.h_is_l() && c.kind() == CONTEST_RUCK && c.winning_team == s.l &&
        teams[s.o].contest_group.member_count < teams[s.l].contest_group.member_count) {
      return 727;
    }
    return 0;
  }
  if (k == 3 && topic == 69 && first_half()) {
    // With a leader, one draw in three goes into this block and returns even when the side spoken
    // to is neither leading nor trailing.
    if (s.l != -1 && one_in(3)) {
      if (s.h_is_l()) return 765;
      if (s.h_is_o()) return 766;
      return 0;
    }
    // Up to 100 into the match only 761 is possible; the comparisons of ground and possession
    // below wait for more play.
    if (!(match.get_match_time() > 100.0f)) {
      return s.h_is_o() && r.margin < 9 && r.match_up == 3 ? 761 : 0;
    }
    const float t_apart = std::fabs(territory(0) - territory(1));
    const float p_apart = std::fabs(possession(0) - possession(1));
    const int32_t set_pieces = lineouts_won(0) + lineouts_won(1) + scrums_won(0) + scrums_won(1);
    // 769 needs all three signs of an even game: a margin of 4 or less, at most four lineouts and
    // scrums won in total, and territory less than 10 apart. Two lineouts each and one scrum make
    // 5 and rule it out.
    if (!(r.margin > 4 || set_pieces > 4 || t_apart >= 10.0f)) return 769;
    if (s.h_is_o() && t_apart > 25.0f && p_apart > 20.0f) return 772;
    if (t_apart < 25.0f && score_of(0) <= 4 && score_of(1) <= 4 && one_in(3)) return 768;
    return score_of(0) > 0 && score_of(1) > 0 && r.margin >= 1 && r.margin <= 4 ? 767 : 0;
  }
  if (k == 4) {
    return first_half() && r.score_situation == 21 && r.scorer != nullptr &&
                   score_of(other_team(team_of(r.scorer))) == 0
               ? 770
               : 0;
  }
  // With a margin of 0, one side on no points means both are, so a single score is enough to test.
  if (k == 5) return r.margin == 0 && score_of(0) == 0 ? 771 : 0;
  return 0;
}

// Answers stage 1 when k is 2. A 0 is final here, as rule_stage_topic tries tail only for k of 1
// or 3.
int32_t middle_stage_back_in_play(int32_t topic, const SIDES& s) {
  const MATCH_REVIEW& r = review();
  const CONTEST_TRACKER& c = r.contest_copy;
  const int32_t spell = possession_spell.team;
  switch (topic) {
    case 80: {
      const int32_t w = c.winning_team;
      // The spell's side must be 0 or 1 and human-controlled, and the contest must have a winner,
      // before either is passed to team_push below.
      if (!((spell == 0 || spell == 1) && is_human(spell) && w >= 0)) return 0;
      if (second_half() && w == s.h && w != c.start_team && take_once(742)) return 742;
      if (possession_spell.contests_won > 4) return draw_odd() ? 491 : 492;
      // For a spell held by the side that lost the contest although its push was higher. The next
      // test is for the winner's own spell, so 494 and 493 do not compete.
      if (has_overlap() && c.team_push(w) < c.team_push(spell) && spell != w && take_once(494)) return 494;
      if (spell == w && c.outcome == 4 && take_once(493)) return 493;
      return 0;
    }
    case 81:
      if (c.outcome < 4) {
        // Wants a lead of at least four scrums: 6 to 2 passes, 5 to 2 does not.
        return s.h_is_l() && c.kind() == CONTEST_SCRUM && c.winning_team == s.l &&
                       scrums_won(s.l) - scrums_won(s.o) >= 4
                   ? 487
                   : 0;
      }
      if (c.outcome == 4 || c.outcome == 5) {
        // Equal counts that add up to more than 2 start at two scrums each, since one each makes
        // only 2. Other counts give 486.
        return scrums_won(0) == scrums_won(1) && scrums_won(0) + scrums_won(1) > 2 ? 489 : 486;
      }
      return 0;
    case 82:
      if (is_human(s.o)) return c.kind() == CONTEST_RUCK && c.outcome < 3 ? 725 : 721;
      return possession_spell.contests_won >= 6 && r.margin <= 4 ? 503 : 0;
    case 86:
      if (first_half() && s.l == -1) {
        // Level in the first half: the side spoken to has held the ground.
        return s.h >= 0 && territory(s.h) > territory(other_team(s.h)) ? 726 : 0;
      }
      // From here on the leader must be human-controlled. Leads in set pieces and territory pass
      // on to the next test when their draw fails, while a possession lead of more than 60 whole
      // seconds always speaks.
      if (!is_human(s.l)) return 0;
      if (lineouts_won(s.o) < lineouts_won(s.l) && scrums_won(s.o) < scrums_won(s.l) && draw_odd()) return 722;
      if (possession(s.l) > possession(s.o) && possession_apart() > 60) return draw_odd() ? 723 : 724;
      if (first_half() && territory(s.l) > territory(s.o) && draw_odd()) return 728;
      return one_in(4) ? 729 : 0;
    case 88: {
      const PLAYER* k = r.lineout_copy.catcher;
      const int32_t kt = team_of(k);
      if (kt >= 0 && is_human(kt) && kt == s.h && lineouts_won(kt) - lineouts_won(other_team(kt)) >= 4) {
        return draw_odd() ? 495 : 497;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// Answers for stage 1, by k and then topic. In the second half a 0 for k of 1 or 3 is not the end,
// since rule_stage_topic then offers the moment to tail.
int32_t middle_stage(int32_t k, int32_t topic, const SIDES& s) {
  const MATCH_REVIEW& r = review();
  const int32_t weather = commentary_context().weather();
  const int32_t spell = possession_spell.team;
  if (k == 1) {
    if (topic == 85 && second_half() && (weather == WEATHER_RAIN || weather == WEATHER_STORMY)) {
      if (scrums_won(0) + scrums_won(1) < 3) return strong_wind() ? 707 : 709;
      return 708;
    }
    if (topic == 87) {
      const PLAYER* b = ball.holder;
      const PLAYER* p = ball.previous_holder;
      // The ball must have gone from one side to the other: p, on the side that had it, belongs to
      // a team with a possessions-lost rating of at least 6.
      if (b != nullptr && s.h_is_o() && is_human(other_team(team_of(b))) && p != nullptr && !same_team(p, b) &&
          rating_word(team_of(p), RATING_POSSESSIONS_LOST) >= 6) {
        const int32_t roll = draw_below(3);
        return roll == 2 ? 498 : roll == 1 ? 504 : 741;
      }
      return 0;
    }
    if (topic == 86) {
      const float x = std::fabs(ball.body.position.x);
      return is_human(s.l) && rating_word(s.l, RATING_SCRUM) > rating_word(s.o, RATING_SCRUM) && 9.0f < x && x < 9.5f
                 ? 730
                 : 0;
    }
    return 0;
  }
  if (k == 2) return middle_stage_back_in_play(topic, s);
  if (k == 3) {
    if (topic == 83) return last_group() == 431 && one_in(3) ? 714 : 0;
    if (topic == 84) return s.h_is_o() && possession(s.o) < possession(s.l) ? 718 : 0;
    if (topic == 86 && (spell == 0 || spell == 1) && is_human(spell)) {
      // Possession has to agree with the score: the leader with more of it, or the trailing side
      // with less. A leader with less gets nothing here.
      if (spell == s.l && possession(spell) > possession(other_team(spell))) return 715;
      if (spell == s.o && possession(spell) < possession(other_team(spell))) return 716;
    }
    return 0;
  }
  if (k == 4) {
    if (topic == 78) return r.scorer != nullptr && score_of(team_of(r.scorer)) > 50 ? 485 : 0;
    if (topic == 79) return player_statistic(r.scorer, PLAYER_TRIES) > 2 ? 499 : 0;
    return 0;
  }
  if (k == 6 && topic == 81 && decision_type() == 24) return one_in(3) ? 488 : 541;
  return 0;
}

// Answers for stage 2. It takes the request because several branches swap the nearest player for
// one from the review records, and that swap stays even when the group turns out to be 0.
int32_t late_stage(COMMENTARY_REQUEST& request, int32_t k, int32_t topic, const SIDES& s) {
  const MATCH_REVIEW& r = review();
  const int32_t weather = commentary_context().weather();
  if (k == 1) {
    if (first_half()) return topic == 74 && r.margin >= 8 ? (s.h_is_l() ? 786 : 787) : 0;
    if (topic == 77) {
      return second_half() && (weather == WEATHER_RAIN || weather == WEATHER_STORMY) ? (draw_odd() ? 710 : 778) : 0;
    }
    if (topic == 75 && !match.is_time_up() && !match.is_full_time()) {
      if (r.margin <= 6) {
        // 764 is the neutral choice when nobody holds the ball or nobody leads. After that 763 is
        // for the trailing side, and 762 also covers the case where no side is spoken to.
        if (ball.holder == nullptr || s.l == -1) return 764;
        return s.h_is_o() ? 763 : 762;
      }
      if (s.h_is_l()) return 782;
      if (!s.h_is_o()) return 0;
      // A side 7 to 9 behind gets a remark only with a clear possession deficit. From 10 behind
      // one always follows: 783, or now and then 779 when that side has no substitution pending.
      if (r.margin < 10) return possession(s.o) < possession(s.l) && possession_apart() > 60 ? 784 : 0;
      return teams[s.o].substitution_pending == 0 && one_in(25) ? 779 : 783;
    }
    return 0;
  }
  if (k == 2) {
    const int32_t spell = possession_spell.team;
    if (topic != 86 || (spell != 0 && spell != 1)) return 0;
    const int32_t mine = rating_word(spell, RATING_QUICK_RUCK_BALL);
    const int32_t theirs = rating_word(other_team(spell), RATING_QUICK_RUCK_BALL);
    // The ratings must be at least 4 apart: theirs at 7 against 3 gives 733 after a ruck, while 6
    // against 3 gives nothing.
    if (r.contest_copy.kind() == CONTEST_RUCK && theirs - mine > 3) return 733;
    if ((r.pass_copy.flags & PASS_FIRST_AFTER_RUCK) != 0 && mine - theirs > 3) return 735;
    return 0;
  }
  if (k == 3) {
    if (topic == 72) {
      PLAYER* first = r.tackle_copy.player;
      if (first == nullptr) return 0;
      request.set_player(first);
      request.set_other_player(r.tackle_copy.other_player);
      return (r.tackle_copy.flags & 0x8u) != 0 ? 484 : 0;
    }
    if (topic == 76 && second_half() && !match.is_time_up()) {
      // The summary is worked out on demand, so this call has to come before summary() is read.
      match_review.compute_summary();
      const int32_t summary = match_review.summary();
      // A summary of 4 or more speaks only while the margin is 7 or less, and 3 is silent. Below
      // 3, a margin over 7 gives 775, and closer games choose between 776 and 774.
      if (summary >= 4) return r.margin <= 7 ? 773 : 0;
      if (summary == 3) return 0;
      if (r.margin > 7) return 775;
      if (r.pass_copy.outcome <= 2 && rating_word(0, RATING_POSSESSIONS_LOST) >= 10 &&
          rating_word(1, RATING_POSSESSIONS_LOST) >= 10) {
        return 776;
      }
      return 774;
    }
    return 0;
  }
  if (k == 4) {
    if (topic == 71) {
      PLAYER* kicker = r.kick_copy.player;
      if (kicker == nullptr) return 0;
      request.set_player(kicker);
      const int32_t ss = r.score_situation;
      if ((ss == 22 || ss == 23 || ss == 24) && team_of(kicker) == s.l && goal_record(kicker).rate > 0.8f) {
        return draw_odd() ? 473 : 712;
      }
      return 0;
    }
    if (topic == 90) {
      return commentary_context().game_mode() == MODE_WORLD_CUP_KNOCKOUTS && second_half() && r.margin > 7 &&
                     team_id_of(s.l) == 12 && r.score_situation == 21
                 ? 543
                 : 0;
    }
    // Reached by every topic except 71 and 90 when k is 4, provided the side that just scored is
    // still more than 7 behind.
    return second_half() && r.margin > 7 && r.scorer != nullptr && team_of(r.scorer) == s.o ? 777 : 0;
  }
  if (k == 5 && topic == 71) {
    PLAYER* kicker = r.kick_copy.player;
    // The test on s.o keeps a kicker without a side from matching a trailing side that does not
    // exist.
    if (kicker == nullptr || team_of(kicker) != s.o || s.o < 0) return 0;
    request.set_player(kicker);
    if (goal_record(kicker).rate >= 0.6f) return 785;
    return draw_odd() ? 475 : 713;
  }
  if (k == 6 && topic == 73) return first_half() && r.referee_mood < 0 ? 781 : 0;
  return 0;
}

// The possession and territory remark of a later stage; 0 and the priority untouched for none.
int32_t tail(COMMENTARY_REQUEST& request, const SIDES& s) {
  const MATCH_REVIEW& r = review();
  // Shares of the elapsed match for leader and trailing side, possession first and then territory.
  // They are not shares of each other, so a pair need not add up to 100, and a missing side counts
  // as 0.
  const int32_t a = s.l >= 0 ? percent_of_match(possession(s.l)) : 0;
  const int32_t b = s.o >= 0 ? percent_of_match(possession(s.o)) : 0;
  const int32_t tl = s.l >= 0 ? percent_of_match(territory(s.l)) : 0;
  const int32_t to = s.o >= 0 ? percent_of_match(territory(s.o)) : 0;
  const int32_t d = std::abs(a - b);
  // The trailing side's figures are used only when it is the one spoken to; otherwise these are
  // the leader's, even if h is no side at all.
  const int32_t ph = s.h_is_o() ? b : a;
  const int32_t th = s.h_is_o() ? to : tl;
  int32_t group = 0;
  int32_t priority = 67;
  // With no leader both shares are 0 and so is d; testing a keeps that from passing as even
  // possession. Shares of 42 and 39 differ by 3 and qualify.
  if (a != 0 && d < 5) {
    group = 796;
    priority = 66;
  } else if (s.h_is_l() && b < a && d > 20) {
    group = 797;
    priority = 66;
  } else if (th > 60 && ph >= 1 && ph <= 44) {
    // Possession from 45 to 60 with territory above 60 fits neither this branch nor the next, and
    // goes on to the later tests.
    group = 798;
    priority = 66;
  } else if (th > 60 && ph >= 61) {
    group = s.h_is_l() ? 799 : 804;
    priority = s.h_is_l() ? 67 : 66;
  } else if (r.match_up == 3 && s.o >= 0 && s.o == r.away_better) {
    request.set_player(nearest_player(s.o));
    group = 800;
  } else if (s.h_is_o() && rating_word(s.h, RATING_POSSESSIONS_LOST) > 3 && ph < 50 && th < 50) {
    group = 801;
  } else if (tl < to && a < b) {
    group = 802;
  } else if (s.h_is_o() && lineouts_won(s.o) < lineouts_won(s.l) && scrums_won(s.o) < scrums_won(s.l)) {
    group = 803;
    priority = 66;
  } else if (r.margin < 10) {
    // This branch takes in margins under 10 whether or not 805 comes up, so 806 and 807 are for
    // gaps of 10 or more.
    group = to < tl && b < a && one_in(50) ? 805 : 0;
  } else {
    group = s.h_is_l() ? 806 : 807;
  }
  // Only the first branch that matched is offered. If its group has already been used, nothing
  // further down the chain is tried.
  if (group == 0 || !take_once(group)) return 0;
  request.set_priority(priority);
  return group;
}

}  // namespace

// The priority arrives as the topic number and stays as the remark's priority if one is found.
// Otherwise it is replaced, so that a bare topic number is not left on a request without a group.
void rule_general_topic(COMMENTARY_REQUEST& request) {
  const int32_t group = general_group(request, request.priority());
  request.set_group(group);
  if (group == 0) request.set_priority(COMMENTARY_NO_PRIORITY);
}

// Works out the sides, puts the speaking side's nearest player in both player slots, then hands
// over by stage. The players go in first because late_stage and tail may replace them.
void rule_stage_topic(COMMENTARY_REQUEST& request, int32_t k) {
  SIDES s;
  s.h = speaking_side();
  // Any leader value other than 0 or 1 becomes -1, the form the SIDES tests and the rating lookups
  // expect.
  s.l = match_review.leader == 0 || match_review.leader == 1 ? match_review.leader : -1;
  s.o = other_team(s.l);
  PLAYER* nearest = nearest_player(s.h);
  request.set_player(nearest);
  request.set_other_player(nearest);
  const int32_t topic = request.priority();
  const int32_t stage = match_review.stage;
  int32_t group = 0;
  // A topic outside 64 to 95 gets no group, not even from tail.
  if (topic >= 64 && topic <= 95) {
    if (stage == 0) group = early_stage(k, topic, s);
    else if (stage == 1) group = middle_stage(k, topic, s);
    else if (stage == 2) group = late_stage(request, k, topic, s);
    // tail is a second chance for a stage that found nothing, in the second half only, and it may
    // change the priority that came in as the topic.
    if (group == 0 && (k == 1 || k == 3) && stage != 0 && second_half()) group = tail(request, s);
  }
  request.set_group(group);
  if (group == 0) request.set_priority(COMMENTARY_NO_PRIORITY);
}
