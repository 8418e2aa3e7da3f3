// The remarks on points scored and goal kicks missed, on how a try was built and what the new
// margin means, on a possession spell, and on the referee's decisions.
#include <cmath>

#include "audio/commentary_context.h"
#include "audio/commentary_records.h"
#include "audio/commentary_request.h"
#include "audio/commentary_rule_parts.h"
#include "audio/commentary_rule_support.h"
#include "audio/commentary_speaker.h"
#include "audio/field_zones.h"
#include "match_flow/match.h"
#include "match_flow/match_setup.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/team.h"

namespace {

constexpr int32_t MODE_FRIENDLY = 4;
constexpr int32_t MODE_WORLD_CUP_KNOCKOUTS = 6;
constexpr int32_t PLAYER_TRIES = 0;

const MATCH_REVIEW& review() { return match_review; }
int32_t tries_of(const PLAYER* p) { return player_statistic(p, PLAYER_TRIES); }
int32_t team_tries(int32_t team) { return team_statistic(team, STAT_TRIES); }
// Zero stands for no next phase, so the comparisons with 20 and 33 in decision_group simply fail
// when the live decision has none.
int32_t next_phase_id() {
  const MATCH_PHASE* next = match.decision.live.next_phase;
  return next != nullptr ? next->id : 0;
}

// The end-of-match lead change said once: 60 or 63.
bool lead_changed_at_the_end(int32_t group) {
  // take_once stands last, so the group is only claimed when end_of_match holds and the leader
  // differs from the previous one. When this returns false, rule_score_reaction goes on to its
  // ordinary choices.
  return end_of_match() && review().leader != review().previous_leader && take_once(group);
}

// Reached when the margin is now 2. It speaks when the lead stayed where it was, the score did not
// come from the leader, and the gap was above 2 before. A margin cut from 5 to 2 qualifies; one
// that grew from 0 to 2 does not.
int32_t margin_of_two() {
  const MATCH_REVIEW& r = review();
  if (end_of_match() || r.previous_leader != r.leader || team_of(r.scorer) == r.leader || r.previous_margin <= 2) {
    return 0;
  }
  if (match.is_second_half() && r.stage == 2) return 750;
  // Situation 21 is silent here, although the second-half stage 2 test above gives 750 whatever
  // the situation.
  return r.score_situation != 21 ? 748 : 0;
}

int32_t margin_of_eight() {
  const MATCH_REVIEW& r = review();
  if (end_of_match() || r.previous_margin != 9) return 0;
  if (match.is_second_half() && r.stage == 2) return draw_odd() ? 749 : 754;
  // 753 wants a scoring side that is still below 10 points. The scorer is tested for null before
  // that side's score is read.
  if (r.score_situation == 21 && r.scorer != nullptr && score_of(team_of(r.scorer)) < 10) return 753;
  return draw_odd() ? 752 : 745;
}

int32_t margin_of_ten() {
  const MATCH_REVIEW& r = review();
  if (end_of_match() || r.previous_margin != 9 || r.score_situation != 21 || team_of(r.scorer) != r.leader ||
      r.scorer == nullptr) {
    return 0;
  }
  // With a margin of 10 the scores cannot be level, so this comparison finds the leader and needs
  // no tie case.
  const int32_t higher = score_of(0) > score_of(1) ? 0 : 1;
  return is_human(higher) ? 756 : 755;
}

// These two stand in for players the decision record leaves empty: rule_decision uses the first
// for the other player and the second for the main one.
PLAYER* awarded_nearest() { return nearest_player(match.decision.live.team); }
PLAYER* not_awarded_nearest() { return nearest_player(other_team(match.decision.live.team)); }

// The player a decision of type 13 is about: the offender, else the holder or the previous
// holder when not of the awarded team.
PLAYER* obstruction_player() {
  const DECISION_RECORD& d = match.decision.live;
  if (d.offender != nullptr) return d.offender;
  // The team must also be a valid index. With a negative d.team nobody counts as awarded, and the
  // current holder is returned if there is one.
  const auto awarded = [&](const PLAYER* p) { return team_of(p) == d.team && d.team >= 0; };
  if (ball.holder != nullptr && !awarded(ball.holder)) return ball.holder;
  if (ball.previous_holder != nullptr && !awarded(ball.previous_holder)) return ball.previous_holder;
  return nullptr;
}

// Maps a decision type to a remark group, or 0 for none. Several types answer only when s is 33;
// types 23 and 24 look at the next phase first, and type 15 has a separate answer for 34.
int32_t decision_group(int32_t type, int32_t s) {
  const DECISION_RECORD& d = match.decision.live;
  switch (type) {
    case 7:
      return s == 33 && ball.holder == nullptr && next_phase_id() == 33 ? 303 : 0;
    case 8: {
      if (s != 33) return 0;
      // Draw 0 gives 39 and draw 1 gives 38. The remaining draw gives 31 only while the ball is
      // within 72.5 of x = 0; at x = -80 it falls back to 39.
      const int32_t r = draw_below(3);
      if (r == 0) return 39;
      if (r == 1) return 38;
      return std::fabs(ball.body.position.x) < 72.5f ? 31 : 39;
    }
    case 11:
      return s == 33 ? (draw_odd() ? 174 : 172) : 0;
    case 12:
      return s == 33 ? (draw_odd() ? 345 : 41) : 0;
    case 13: {
      if (s != 33) return 0;
      const PLAYER* x = obstruction_player();
      // Multiplying by attack_sign measures x along the player's own direction of attack, so one
      // test serves both sides. At x = -30 with a sign of -1 the product is 30, which passes 22
      // and gives 348.
      if (x != nullptr && x->kinematics.position.x * attack_sign(*x) > 22.0f) return 348;
      // The offender must match the pass record's other player but not the tackle record's. One
      // found in both gets 347, as does a player taken from the ball's holders, since the offender
      // is then null.
      if (d.offender != nullptr && d.offender == review().pass_copy.other_player &&
          d.offender != review().tackle_copy.other_player) {
        return 346;
      }
      return 347;
    }
    case 14: {
      if (s != 33) return 0;
      // Drawn before late_and_close is tested, so a draw is made even when 332 is returned. Type
      // 15 below does it the other way round.
      const bool first = one_in(4);
      if (late_and_close()) return 332;
      return first ? 328 : 331;
    }
    case 15:
      if (s == 34) {
        if (late_and_close()) return 332;
        return draw_odd() ? 330 : 328;
      }
      if (s == 33) {
        // Group 54 is what rule_score_reaction sets for a type 15 decision. If it is the current
        // phrase or the last one said, a follow-on remark is chosen; otherwise 343 has to stand on
        // its own.
        const STAMPED_REQUEST* current = current_phrase();
        if ((current != nullptr && current->group() == 54) || commentary_last_said.group() == 54) {
          const int32_t r = draw_below(5);
          // Draws 0, 1 and 2 all give 454, so it takes three of the five outcomes, and 43 and 342
          // one apiece.
          return r == 3 ? 43 : r == 4 ? 342 : 454;
        }
        return 343;
      }
      return 0;
    case 16:
      return s == 33 ? 43 : 0;
    case 23:
      // A next phase of 20 is answered whatever s is. Otherwise type 23 needs s to be 33, and 258
      // is held back when it was the last group said.
      if (next_phase_id() == 20) return one_in(3) ? 328 : 329;
      return s == 33 && commentary_last_said.group() != 258 ? 258 : 0;
    case 24:
      return next_phase_id() == 20 ? (one_in(3) ? 328 : 329) : 0;
    case 25:
      return s == 33 ? (review().contest_copy.kind() == CONTEST_MAUL ? 301 : 288) : 0;
    default:
      return 0;
  }
}

bool good_goal_record(const GOAL_RECORD& g) {
  // At least six attempts are needed before the rate counts, which also keeps the divisor above
  // zero. Six made from eight is exactly 0.75 and fails; seven from eight is 0.875 and passes.
  return g.attempted > 5 && static_cast<float>(g.made) / static_cast<float>(g.attempted) > 0.75f;
}

// Picks the remark for a kick that went over, with a kicker already known to be non-null. The
// order is the ranking: margin change, a side now on three points, a long kick, the late-match
// remarks, the kicker's record, and last the outcome and a draw.
int32_t goal_made(const KICK_TRACKER& k, int32_t s) {
  const MATCH_REVIEW& r = review();
  const int32_t team = team_of(k.player);
  const bool second = match.is_second_half();
  const int32_t m = rule_margin_change();
  if (m != 0) return m;
  if (score_of(team) == 3) return 688;
  if (draw_odd() && (k.flags & KICK_LONG) != 0) return 687;
  // The kicker's side is still behind after the score, with a gap that was exactly 8 and is now
  // smaller: 8 down becoming 5 down fits.
  if (second && r.stage != 0 && team != r.leader && r.margin < 8 && r.previous_margin == 8 && r.score_situation == 23 &&
      take_once(690)) {
    return 690;
  }
  // This block returns on every path, so the kicker's record and the outcome are not looked at
  // below. Once 689 and 128 are used up, it stays silent.
  if (second && r.stage == 2 && r.previous_margin < 4) {
    if (s == 23 && take_once(689)) return 689;
    if (take_once(128)) return 128;
    return 0;
  }
  const GOAL_RECORD record = goal_record(k.player);
  if (good_goal_record(record) && take_once(126)) return 126;
  // Comes into play for a good kicker after 126 has been said. It is narrower: stage 1, and a side
  // that leads or is less than 7 behind.
  if (r.stage == 1 && (team == r.leader || r.margin < 7) && good_goal_record(record) && take_once(686)) return 686;
  if (k.outcome == 5) return one_in(3) ? 685 : 101;
  const int32_t roll = draw_below(6);
  // Four of the six draws give 123. A draw of 0 gives 100 for difficulty 3 exactly, and otherwise
  // shares 684 with a draw of 1.
  if (roll >= 2) return 123;
  if (roll == 1) return 684;
  return k.difficulty == 3 ? 100 : 684;
}

// The wind's part in a missed kick: 692 or 693, -1 when the rule ends with nothing, 0 to go on.
int32_t missed_in_the_wind(const KICK_TRACKER& k) {
  // A return here lets goal_missed carry on with its other remarks. Past this line the outcome is
  // either a wind remark or -1.
  if (!(k.difficulty >= 3 && strong_wind() && one_in(3))) return 0;
  const float a = wind_direction_angle();
  int32_t group = 0;
  // Angles between PI_3_8 and PI_5_8 in size are left to the next branch, where the sign has to
  // suit the kicker's side. Side 0 with a negative angle in that band ends in -1.
  if (std::fabs(a) <= PI_3_8 || std::fabs(a) >= PI_5_8) {
    group = 692;
  } else if (k.player != nullptr && ((k.player->side == 0 && a > 0.0f) || (k.player->side == 1 && a < 0.0f))) {
    group = 693;
  } else {
    return -1;
  }
  // Returning -1 and not 0 matters: after a remark of priority 62 the miss goes without comment,
  // where 0 would have sent goal_missed on to another one.
  if (commentary_last_said.priority() == 62) return -1;
  note_said(group);
  return group;
}

int32_t goal_missed(const KICK_TRACKER& k, int32_t s) {
  const MATCH_REVIEW& r = review();
  const int32_t team = team_of(k.player);
  // A side not in the lead, a margin of 5 or less, and a late moment. Both paths inside return, so
  // record, wind and ball position play no part in such a miss.
  if (r.margin <= 5 && team != r.leader && ((match.is_second_half() && r.stage == 2) || match.is_time_up())) {
    if (s == 26) return one_in(4) ? 691 : 155;
    return 133;
  }
  const GOAL_RECORD record = goal_record(k.player);
  // More than two attempts with none made, so a kicker's first or second miss does not bring this
  // up.
  if (k.outcome <= 2 && record.attempted > 2 && record.made == 0 && take_once(134)) return 134;
  const int32_t wind = missed_in_the_wind(k);
  if (wind < 0) return 0;
  if (wind > 0) return wind;
  const VECTOR_3D& at = ball.body.position;
  const bool in_goal = ball.zone == ZONE_IN_GOAL;
  // The ball must be within 2.8 of z = 0, and there are two ways in: in goal and lower than 3, or
  // outside that zone after a bounce.
  if (std::fabs(at.z) < 2.8f && ((in_goal && at.y < 3.0f) || (!in_goal && ball.has_state(BALL_BOUNCED)))) {
    return draw_odd() ? 129 : 132;
  }
  if (one_in(8)) {
    // The sign of z is mirrored by side: z = 4 is the far side for side 0, z = -4 for side 1.
    // Everything else, a null kicker included, takes 136.
    const bool far_side = k.player != nullptr && ((k.player->side == 0 && at.z > 2.8f) || (k.player->side == 1 && at.z < -2.8f));
    return far_side ? 135 : 136;
  }
  if (in_goal && at.y > 3.0f && one_in(8)) return 131;
  // When 127 is used up, or the kick was easier or very long, 103 remains as the fallback, so a
  // miss that gets as far as the position tests always has a remark.
  if ((k.flags & KICK_VERY_LONG_AT_GOAL) == 0 && k.difficulty >= 3 && take_once(127)) return 127;
  return 103;
}

// Recognises a margin remark by comparing the chosen group with what rule_margin_change gave. The
// zero test is needed because both values are 0 when nothing was chosen, and the priority must
// then stay as it is.
void set_group_with_margin(COMMENTARY_REQUEST& request, int32_t group, int32_t margin_group) {
  request.set_group(group);
  if (group != 0 && group == margin_group) request.set_priority(89);
}

}  // namespace

// Priority 105 is set at once and the group is written on every path, so an s that is not listed
// leaves the request with group 0.
void rule_score_reaction(COMMENTARY_REQUEST& request, int32_t s, int32_t v) {
  request.set_priority(105);
  int32_t group = 0;
  if (s == 21) {
    if (lead_changed_at_the_end(63)) group = 63;
    else group = v == 5 ? 62 : 61;
  } else if (s == 22 || s == 23 || s == 24) {
    // For v of 5 an even draw leads to 59, for v of 4 a one in three chance does. When the draw
    // fails, the kick's difficulty decides, as for other values of v.
    if (lead_changed_at_the_end(60)) group = 60;
    else if (v == 5 && draw_even()) group = 59;
    else if (v == 4 && one_in(3)) group = 59;
    else if (review().kick_copy.difficulty < 2) group = draw_odd() ? 57 : 58;
    else group = 58;
  } else if (s == 26 || s == 27) {
    group = review().kick_copy.difficulty < 2 ? 55 : 0;
  } else if (s == 33) {
    group = decision_type() == 15 ? 54 : 0;
  }
  request.set_group(group);
}

// Without a key player the request is left untouched. Otherwise 214 is the starting value and the
// first special case that fits replaces it, the scorer's fourth try ranking above the place of the
// try and the side's third try coming last.
void rule_try_scorer(COMMENTARY_REQUEST& request, const POSSESSION_SPELL& spell) {
  PLAYER* p = spell.key_player;
  if (p == nullptr) return;
  request.set_player(p);
  request.set_priority(106);
  const uint32_t z = spell.zone;
  int32_t group = 214;
  if (tries_of(p) == 4) {
    group = 216;
  } else if ((z & FIELD_NEAR_TOUCH) != 0 && (z & FIELD_BEYOND_TOUCH) != 0) {
    group = 217;
  } else if (one_in(3) && not_yet_said(218) && (z & FIELD_BETWEEN_POSTS_LINES) != 0 && (z & FIELD_IN_GOAL) != 0) {
    // Marked here and not by take_once in the condition, since the zone flags are tested after
    // not_yet_said and could still fail, which would use up 218 unsaid.
    note_said(218);
    group = 218;
  } else if (team_tries(team_of(p)) == 3) {
    group = 215;
  }
  request.set_group(group);
}

void rule_try_follow_up(COMMENTARY_REQUEST& request, const POSSESSION_SPELL& spell) {
  PLAYER* p = spell.key_player;
  if (p == nullptr) return;
  request.set_player(p);
  request.set_priority(106);
  const MATCH_REVIEW& r = review();
  const int32_t team = team_of(p);
  // Fetched once and kept, because it serves twice: to choose the group and to tell
  // set_group_with_margin whether the margin won. A second call could draw a different group.
  const int32_t m = rule_margin_change();
  int32_t group = 0;
  if (end_of_match() && r.previous_leader == r.leader && team != r.leader && r.margin > 3 && take_once(452)) {
    group = 452;
  } else if (m != 0) {
    group = m;
  } else if (tries_of(p) == 2) {
    // Two, three and five tries have their groups in this chain; a fourth is marked by
    // rule_try_scorer with 216.
    group = 447;
  } else if (tries_of(p) == 3) {
    group = 448;
  } else if (tries_of(p) == 5) {
    group = 449;
  } else if (ball.previous_holder != nullptr && team_of(ball.previous_holder) != team) {
    group = 444;
  } else if (team_tries(team) == 4) {
    group = 450;
  } else if (spell.contests_won >= 6) {
    group = 446;
  }
  set_group_with_margin(request, group, m);
}

// Works through the remarks in order and returns at the first that fits; a once-only group already
// used passes control to the next test. The priority is changed only for a margin remark, so
// otherwise the incoming one stands.
void rule_try_build_up(COMMENTARY_REQUEST& request, const POSSESSION_SPELL& spell) {
  const MATCH_REVIEW& r = review();
  PLAYER* scorer = r.scorer;
  request.set_player(scorer);
  const bool second = match.is_second_half();
  // Fetched here but used only after the single-handler branch. As the stage is 2, the lead-change
  // groups 757 to 759 cannot come back, and a margin of 2 gives 0 because margin_of_two wants an
  // unchanged leader.
  const int32_t h = r.leader != r.previous_leader && second && r.stage == 2 ? rule_margin_change() : 0;
  const int32_t mode = commentary_context().game_mode();
  const float held = carry_note.time_held();
  if (end_of_match() && team_of(spell.key_player) != r.leader && r.margin > 3 && take_once(452)) {
    request.set_group(452);
    return;
  }
  // Both the leader and the scorer's side must be human-controlled, and the lead must have grown
  // or started from no leader. A lead going from 3 to 8 passes; one cut from 12 to 7 does not.
  if (mode == MODE_WORLD_CUP_KNOCKOUTS && second &&
      ((match.get_half_length() < 480.0f && r.stage == 2 && r.margin > 5) || match.is_time_up()) &&
      is_human(r.leader) && is_human(team_of(scorer)) &&
      ((r.previous_leader == r.leader && r.previous_margin < r.margin) || r.previous_leader == -1)) {
    const int32_t round = commentary_context().knockout_round();
    // Rounds other than 1, 2 and 4 give 0, which is tested before take_once; control then moves on
    // to the remarks below.
    const int32_t group = round == 1 ? 647 : round == 2 ? 648 : round == 4 ? 646 : 0;
    if (group != 0 && take_once(group)) {
      request.set_group(group);
      return;
    }
  }
  // The same leader has moved from under 5 ahead to over 5 ahead: 3 to 8 fits, while 5 to 10 does
  // not.
  if (mode != MODE_FRIENDLY && second && r.stage == 2 && r.margin > 5 && r.previous_margin < 5 &&
      r.previous_leader == r.leader && take_once(652)) {
    request.set_group(652);
    return;
  }
  // 441 is the default, replaced by the first once-only group whose conditions hold. A hold of 6
  // away from touch is too short for 644 but can still earn 451 if no tackle was recorded.
  if (spell.handlers == 1 && held > 4.0f) {
    int32_t group = 441;
    if (second && r.stage != 0 && r.leader != r.previous_leader && take_once(442)) group = 442;
    else if ((spell.zone & FIELD_NEAR_TOUCH) != 0 && held > 5.5f && take_once(645)) group = 645;
    else if (mode != MODE_FRIENDLY && held > 7.0f && take_once(644)) group = 644;
    else if (spell.tackles_of(scorer != nullptr ? scorer->slot : -1) == 0 && carry_note.tackled_count == 0 &&
             take_once(451)) {
      group = 451;
    }
    request.set_group(group);
    return;
  }
  if (h != 0) {
    request.set_group(h);
    request.set_priority(89);
    return;
  }
  if (spell.handlers > 4) {
    if (spell.passes > 4 && take_once(445)) {
      request.set_group(445);
      return;
    }
    const int32_t roll = draw_below(3);
    request.set_group(roll == 0 ? 443 : roll == 1 ? 641 : 642);
    return;
  }
  // A lone handler cannot get 440, since a hold of more than 4 has already returned above.
  request.set_group(held > 5.0f ? 440 : 0);
}

// Shared by the goal and try rules. Its groups all lie from 744 to 759, and rule_kick_result
// relies on that range to spot them, so a new group outside it would miss the raised priority.
int32_t rule_margin_change() {
  const MATCH_REVIEW& r = review();
  if (r.stage == 1 && r.leader != -1 && r.previous_leader != -1 && r.leader != r.previous_leader) {
    // In situation 21 an even draw gives 758 and an odd one drops to 757 on the next line.
    if (draw_even() && r.score_situation == 21) return 758;
    return r.score_situation == 23 ? 759 : 757;
  }
  switch (r.margin) {
    // Level scores are remarked on even when end_of_match holds; the other margins stay silent
    // then.
    case 0: return 744;
    case 2: return margin_of_two();
    case 7: return !end_of_match() && r.previous_margin >= 8 ? 747 : 0;
    case 8: return margin_of_eight();
    case 10: return margin_of_ten();
    default: return 0;
  }
}

void rule_spell_event(COMMENTARY_REQUEST& request, const POSSESSION_SPELL& spell, int32_t s) {
  fill_request(request, 0, ball.previous_holder, ball.holder, 65);
  const CONTEST_TRACKER& contest = review().contest_copy;
  if (s == 12) {
    if (ball.holder != nullptr && team_of(ball.holder) == spell.team && contest.outcome == 4 &&
        spell.contests_won >= 2 && spell.contests_won <= 6) {
      // Two to six contests won map to groups 291 to 295. The range test above keeps the sum
      // inside that block.
      const int32_t group = 289 + spell.contests_won;
      if (take_once(group)) request.set_group(group);
    }
  } else if (s == 13) {
    // start_team indexes teams just below, so anything but 0 or 1 has to leave here.
    if (contest.kind() != CONTEST_RUCK || (contest.start_team != 0 && contest.start_team != 1)) return;
    request.set_priority(4);
    const PLAYER* lead = teams[contest.start_team].contest_group.lead_player;
    // Without a lead player no flag is set, so the zone remarks all fail and only 266 is left.
    const uint32_t z = lead != nullptr ? field_zone_flags(lead, ball.body.position.x, ball.body.position.z) : 0;
    int32_t group = 0;
    if ((z & FIELD_NEAR_TOUCH) != 0 && take_once(269)) group = 269;
    else if ((z & FIELD_CENTRE) != 0 && take_once(267)) group = 267;
    else if ((z & 0x3B8u) != 0 && take_once(268)) group = 268;
    else if (match.is_second_half() && spell.contests_won < 2 && (z & FIELD_BALL_IN_OPPONENTS_HALF) != 0 &&
             (z & FIELD_INSIDE_22) != 0 && take_once(270)) {
      group = 270;
    } else if (take_once(266)) {
      group = 266;
    }
    request.set_group(group);
  } else if (s == 17) {
    const int32_t holder_slot = ball.holder != nullptr ? ball.holder->slot : -1;
    // A short spell, with at most five passes and a holder tackled no more than once, gets 500.
    // Longer ones use up 501 and 502 and then settle on 42, which can repeat.
    if (spell.passes <= 5 && (ball.holder == nullptr || spell.tackles_of(holder_slot) <= 1)) request.set_group(500);
    else if (std::fabs(ball.body.position.x) > 15.0f && take_once(501)) request.set_group(501);
    else if (take_once(502)) request.set_group(502);
    else request.set_group(42);
  }
}

void rule_decision(COMMENTARY_REQUEST& request, int32_t s) {
  const DECISION_RECORD& d = match.decision.live;
  const int32_t type = d.type;
  // These types leave the request entirely alone. The others get priority 32 and their players
  // even when no group follows.
  if (type == 9 || (type >= 17 && type <= 22) || type == 26) return;
  request.set_priority(32);
  request.set_other_player(d.other != nullptr ? d.other : awarded_nearest());
  if (type == 11 && ball.holder != nullptr) request.set_player(ball.holder);
  else request.set_player(d.offender != nullptr ? d.offender : not_awarded_nearest());
  const int32_t group = decision_group(type, s);
  // A group of 0 is not written, so one already in the request survives, unlike in
  // rule_decision_topic.
  if (group != 0) request.set_group(group);
}

// The incoming priority serves as the topic number, 33 or 34, and is left in place; only the group
// is written, with 0 for no remark.
void rule_decision_topic(COMMENTARY_REQUEST& request) {
  const int32_t p = request.priority();
  const DECISION_RECORD& d = match.decision.live;
  int32_t group = 0;
  switch (d.type) {
    case 12:
      group = p == 34 ? 661 : p == 33 ? 660 : 0;
      break;
    case 13:
      if (d.offender != nullptr) {
        const uint32_t z = field_zone_flags(d.offender, ball.body.position.x, ball.body.position.z);
        if ((z & FIELD_BALL_IN_OPPONENTS_HALF) != 0 && std::fabs(ball.body.position.x) > 28.0f) group = 665;
      }
      break;
    case 14: case 18: case 21: case 22: {
      // Topic 34 looks for a mood below -2 outside the first half. Topic 33 wants 3 or more near
      // the end of a later half, or above 0 early in the first. Failing those, 34 draws between
      // 656 and 662, and 33 settles on 657.
      const int32_t mood = review().referee_mood;
      if (p == 34) {
        rule_draw();
        if (!match.is_first_half() && mood < -2 && take_once(663)) group = 663;
        else group = draw_odd() ? 656 : 662;
      } else if (p == 33) {
        rule_draw();
        if (!match.is_first_half() && mood >= 3 && match.get_time_left_in_half() < 120.0f && take_once(659)) {
          group = 659;
        } else if (match.is_first_half() && mood > 0 && match.get_match_time() < 120.0f && take_once(658)) {
          group = 658;
        } else {
          group = 657;
        }
      }
      break;
    }
    default:
      break;
  }
  request.set_group(group);
}

// Splits kicks three ways: those not at goal, where only a drop goal attempt gets a group, then
// goal_made or goal_missed depending on BALL_OVER_BAR. Players and priority are set before the
// null test, so they are written even without a kicker.
void rule_kick_result(COMMENTARY_REQUEST& request, int32_t s) {
  const KICK_TRACKER& k = review().kick_copy;
  request.set_player(k.player);
  request.set_other_player(k.player);
  request.set_priority(14);
  if (k.player == nullptr) return;
  if ((k.flags & KICK_AT_GOAL) == 0) {
    int32_t group = 0;
    if ((k.flags & KICK_DROP_GOAL_ATTEMPT) != 0) {
      if (k.outcome <= 2) group = draw_odd() ? 71 : 103;
      else if (k.outcome == 5) group = draw_odd() ? 101 : 102;
      else group = 100;
    }
    request.set_group(group);
    return;
  }
  if (ball.has_state(BALL_OVER_BAR)) {
    const int32_t group = goal_made(k, s);
    request.set_group(group);
    // Only a margin remark is said with the score's own weight.
    if (group >= 744 && group <= 759) request.set_priority(89);
    return;
  }
  request.set_group(goal_missed(k, s));
}
