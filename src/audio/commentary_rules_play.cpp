// The remarks on open play and the set pieces: where the ball is, carries, passes, kicks in play
// and at goal, lineouts, scrums, rucks and mauls, tackles, the posts and a turnover.
#include <cmath>

#include "audio/carrier_tracker.h"
#include "audio/commentary_context.h"
#include "audio/commentary_director.h"
#include "audio/commentary_records.h"
#include "audio/commentary_request.h"
#include "audio/commentary_rule_parts.h"
#include "audio/commentary_rule_support.h"
#include "audio/commentary_topics.h"
#include "audio/field_zones.h"
#include "audio/play_trackers.h"
#include "match_flow/lineout_side.h"
#include "match_flow/match.h"
#include "match_flow/match_setup.h"
#include "match_flow/phase_table.h"
#include "match_model/ball.h"
#include "match_model/team.h"

namespace {

// heading_of folds with these two values, so both have to stay float approximations of the same
// circle.
constexpr float TWO_PI = 6.2831853f;
constexpr float PI = 3.1415927f;
constexpr int32_t MODE_WORLD_CUP_KNOCKOUTS = 6;
// Slots count from zero, one below the usual shirt number: the hooker wears 2 and sits in slot 1,
// the scrum half wears 9 and sits in slot 8, the wings wear 11 and 14.
constexpr int32_t RULES_HOOKER_SLOT = 1;
constexpr int32_t RULES_SCRUM_HALF_SLOT = 8;
constexpr int32_t LEFT_WING_SLOT = 10;
constexpr int32_t RIGHT_WING_SLOT = 13;
constexpr int32_t PLAYER_CONVERSIONS_TRIED = 2;
constexpr int32_t PLAYER_PENALTY_GOALS_TRIED = 4;

// Kick zone and landing bits the kick rules test beyond the named field flags.
constexpr uint32_t ZONE_LINE_BANDS = 0x38;
// Each band constant is a mask of several bits and is tested with != 0, so one bit of the group is
// enough for a match.
constexpr uint32_t ZONE_22_BANDS = 0x1C00;
constexpr uint32_t ZONE_10_BANDS = 0x380;

// Hands back a reference to the live position, not a copy, so a caller that keeps it sees the ball
// move.
const VECTOR_3D& ball_at() { return ball.body.position; }
int32_t phase() { return current_phase(); }

// Headings in -pi..pi, as the rules compare them.
float heading_of(const PLAYER& p) {
  // fmod keeps the sign of its input and leaves a value strictly between -2pi and 2pi, so one fold
  // either way is enough. A heading of 4.71 becomes -1.57, and -4.71 becomes 1.57; -pi itself
  // turns into pi.
  float h = std::fmod(p.get_heading(), TWO_PI);
  if (h > PI) h -= TWO_PI;
  if (h <= -PI) h += TWO_PI;
  return h;
}
// Both ends are exclusive, and low must be below high. A range that crosses the pi/-pi seam can't
// be given in one call.
bool heading_between(const PLAYER& p, float low, float high) {
  const float h = heading_of(p);
  return low < h && h < high;
}
// Up the field for his side, or back toward his own line.
bool runs_up_field(const PLAYER& p) {
  // Side 0 runs up the field on positive headings and the other side on negative ones. A player
  // running across the field passes neither this test nor runs_back, so one is not the negation of
  // the other.
  return p.side == 0 ? heading_between(p, PI_3_8, PI_5_8) : heading_between(p, -PI_5_8, -PI_3_8);
}
bool runs_back(const PLAYER& p) {
  return p.side == 1 ? heading_between(p, PI_3_8, PI_5_8) : heading_between(p, -PI_5_8, -PI_3_8);
}
// Stays squared to spare the root, so callers compare with squared limits: 100 means 10 units and
// 200 means about 14.1. Height counts too, so a ball high above the player is far from him.
float squared_distance_to_ball(const PLAYER& p) {
  const VECTOR_3D d = ball_at() - p.kinematics.position;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}
// x measured in the player's attacking direction.
float forward_x(const PLAYER& p, float x) { return x * attack_sign(p); }

// This and the three helpers below accept any team number. Anything but 0 or 1 gives null or zero
// instead of indexing outside the two-team arrays, so callers can pass on a team that may be
// unknown.
PLAYER* contest_lead(int32_t team) { return team == 0 || team == 1 ? teams[team].contest_group.lead_player : nullptr; }
PLAYER* slot_player(int32_t team, int32_t slot) { return team == 0 || team == 1 ? &teams[team].players[slot] : nullptr; }
int32_t bound_count(int32_t team) { return team == 0 || team == 1 ? teams[team].contest_group.member_count : 0; }
int32_t lineout_call(int32_t team) { return team == 0 || team == 1 ? lineout_sides[team].get_call() : 0; }
bool decision_pending() { return match.decision.is_pending(); }
int32_t decision_next_phase() {
  const MATCH_PHASE* next = match.decision.live.next_phase;
  // With no next phase the answer is 0, so comparing it with a wanted phase number such as 33
  // simply fails.
  return next != nullptr ? next->id : 0;
}

// Judges a loose kicked ball by where it will land, seen from the last holder. It returns the
// group, 0 for no remark, and hands back the zone in z; given turns false when the landing zone is
// the one last described.
int32_t zone_remark_in_open_play(uint32_t& z, bool& given) {
  PLAYER* p = ball.previous_holder;
  if (ball.holder != nullptr || p == nullptr || !ball.has_state(BALL_KICKED)) {
    // Nothing is in flight to describe. given is left alone here, so rule_ball_position still goes
    // on to note zone 0.
    z = 0;
    return 0;
  }
  const VECTOR_3D landing = ball.landing_point();
  z = field_zone_flags(p, landing.x, landing.z);
  if (z == commentary_last_zone_flags) {
    given = false;
    return 0;
  }
  const int32_t d = direction_class_to_point(*p, landing.x, landing.z);
  // Direction class 1 picks the first group, -1 the second, and everything else gives 0.
  const auto ahead_or_back = [d](int32_t ahead, int32_t back) { return d == 1 ? ahead : d == -1 ? back : 0; };
  // The first band that matches settles the answer. A landing in a line band with direction 2
  // returns 0 here and never reaches the centre test further down.
  if ((z & ZONE_LINE_BANDS) != 0) return ahead_or_back(22, 23);
  if ((z & ZONE_22_BANDS) != 0) return ahead_or_back(24, 25);
  if ((z & ZONE_10_BANDS) != 0) return ahead_or_back(26, 27);
  if ((z & FIELD_CENTRE) != 0 && d == 2) return 28;
  return 0;
}

// The lowest set bit wins, so 0x6000 gives variant 0. The table goes from 5 to 7, so 6 is never
// returned. The caller's mask 0x3FE000 also takes in 0x200000, which isn't in the table and ends
// as variant 9.
int32_t distance_variant(uint32_t z) {
  static constexpr uint32_t BITS[] = {0x2000, 0x4000, 0x8000, 0x10000, 0x20000, 0x40000, 0x80000, 0x100000};
  static constexpr int32_t VARIANTS[] = {0, 1, 2, 3, 4, 5, 7, 8};
  for (int32_t i = 0; i < 8; ++i) {
    if ((z & BITS[i]) != 0) return VARIANTS[i];
  }
  return 9;
}

// Works from the ball's present position with no player given, and tries the zones from the most
// specific to the vaguest. When no test or draw succeeds the group keeps its default, yet the zone
// still counts as described.
BALL_POSITION_REMARK zone_remark_elsewhere(uint32_t& z) {
  BALL_POSITION_REMARK r;
  z = field_zone_flags(nullptr, ball_at().x, ball_at().z);
  if (z == commentary_last_zone_flags) {
    r.given = false;
    return r;
  }
  // The 10 bands come before the 22 bands here, the reverse of the open play version, so a
  // position with bits from both gets group 11.
  if ((z & ZONE_LINE_BANDS) != 0) r.group = 10;
  else if ((z & ZONE_10_BANDS) != 0) r.group = 11;
  else if ((z & ZONE_22_BANDS) != 0) r.group = 12;
  else if (((z & FIELD_NEAR_TOUCH) != 0 || (z & FIELD_BEYOND_TOUCH) != 0) && phase() != 34) r.group = 18;
  else if ((z & FIELD_BALL_IN_OPPONENTS_HALF) != 0) {
    if ((z & FIELD_ON_TRY_LINE) != 0) r.group = 9;
    else if ((z & FIELD_BETWEEN_POSTS_LINES) != 0) r.group = 14;
    else if ((z & FIELD_LEFT_OF_POSTS) != 0) r.group = 15;
    else if ((z & FIELD_RIGHT_OF_POSTS) != 0) r.group = 16;
    else if ((z & 0x3FE000u) != 0) {
      r.group = 13;
      // Group 13 is the only one here that needs a variant: it carries the distance, and z is
      // certain to hold a bit of the mask at this point.
      r.variant = distance_variant(z);
    } else if ((z & FIELD_INSIDE_22) != 0 && one_in(3)) r.group = 19;
    else if (one_in(10)) r.group = 20;
  } else if (one_in(10)) {
    r.group = 21;
  }
  return r;
}

// A pass judged by who caught it.
int32_t pass_by_catcher(COMMENTARY_REQUEST& request, const PASS_TRACKER& t, int32_t g) {
  // g is the group already found from the outcome. It comes back unchanged when the catch adds
  // nothing: no catcher with an outcome above 2, or a team-mate's catch with an outcome of 3 or
  // less.
  const int32_t o = t.outcome;
  const uint32_t f = t.flags;
  PLAYER* k = t.catcher;
  if (k == nullptr) {
    if (o <= 2) return one_in(3) ? 194 : 193;
    return g;
  }
  if (same_team(k, t.player)) {
    if (o <= 3) return g;
    if ((f & PASS_OUT_OF_TACKLE) != 0) {
      if (one_in(3)) return 245;
      return (f & 0x3u) != 0 ? 187 : 185;
    }
    return 185;
  }
  // The other side has the ball, so the catcher becomes the subject. The last case below puts the
  // passer back as the main player and leaves the catcher as the other one.
  request.set_player(k);
  request.set_other_player(k);
  // Measured in the catcher's own attacking direction, so 199 is for an interception already deep
  // in the half he attacks.
  if (forward_x(*k, k->kinematics.position.x) > 28.0f) return 199;
  if (!one_in(3)) return 198;
  request.set_player(t.player);
  return 193;
}

// Step 3 of a judged pass: a group to choose on an odd draw, or 0 to go to the catcher.
int32_t pass_by_outcome(COMMENTARY_REQUEST& request, const PASS_TRACKER& t) {
  const int32_t o = t.outcome;
  const uint32_t f = t.flags;
  const bool after_ruck_pick_up = (f & PASS_PICK_UP) != 0 && (f & PASS_FIRST_AFTER_RUCK) != 0;
  PLAYER* b = ball.holder;
  // Outcomes of 2 or less are the poor ones and 4 or more the good ones; 3 always ends in 0. A
  // poor outcome outside open play, or with a decision pending, also ends in 0.
  if (o <= 2 && match_review.phase == PHASE_OPEN_PLAY && !decision_pending()) {
    if ((f & PASS_OUT_OF_TACKLE) != 0) return o == 1 ? 189 : 188;
    if ((f & PASS_CLOSE) != 0) return 201;
    if ((f & PASS_LONG) != 0) return 202;
    if ((f & PASS_SPECIAL) != 0) return 203;
    if (after_ruck_pick_up && b != nullptr && forward_x(*b, ball_at().x) < -20.0f) {
      // The ball carrier is pinned more than 20 units inside his own half, so the remark goes to
      // the nearest opponent instead of to him.
      request.set_player(nearest_player(other_team(team_of(b))));
      if (!one_in(4)) return o == 1 ? 45 : 44;
      return 280;
    }
    return 0;
  }
  if (o >= 4) {
    if ((f & PASS_FROM_CATCH) != 0) return 183;
    if (after_ruck_pick_up && b != nullptr && forward_x(*b, ball_at().x) > 15.0f) {
      request.set_player(b);
      // One draw shared by three groups: 0 and 1 give 37, 2 gives 481 and 3 gives 278, so 37 comes
      // up half the time.
      const int32_t r = draw_below(4);
      return r == 3 ? 278 : r == 2 ? 481 : 37;
    }
  }
  return 0;
}

// Runs from the most particular story to the plainest, and each return also leaves the request
// naming the player the remark is about. Where no player is set on the way, the thrower set by
// rule_lineout_judged stays.
int32_t lineout_group(COMMENTARY_REQUEST& request, const LINEOUT_TRACKER& t) {
  PLAYER* thrower = t.player;
  PLAYER* k = t.catcher;
  PLAYER* j = t.jumper;
  const int32_t o = t.outcome;
  if (k == nullptr) return ball.has_state(BALL_BOUNCED) ? 321 : 0;
  const int32_t kt = team_of(k);
  const int32_t tt = team_of(thrower);
  // When this draw fails, a lineout won by the other side goes on through the tests below, and
  // with a poor outcome it meets a second draw near the end.
  if (kt != tt && draw_odd()) return 319;
  if (kt != match_review.leader && kt == tt && forward_x(*k, ball_at().x) < -20.0f) {
    request.set_player(k);
    return 318;
  }
  if (t.caught != 0 && j != nullptr && k == t.partner && same_team(k, j) && draw_odd()) {
    request.set_player(j);
    return 309;
  }
  if (t.caught == 0 && k == t.other_player) {
    request.set_player(k);
    if (ball.holder == k && one_in(4)) return 317;
    if (phase() == 46) return one_in(3) ? 316 : 0;
    return 0;
  }
  // The two calls must differ by at least 2: calls 2 and 5 qualify, 2 and 3 don't.
  if (kt == tt && std::abs(lineout_call(0) - lineout_call(1)) > 1 && draw_odd()) return 315;
  // take_once stands last so that it is called only when the remark would really be used. Put
  // before the draw, it could use up the remark without its being said. The same order is kept
  // throughout these rules.
  if (o >= 4 && one_in(3) && take_once(314)) return 314;
  if (o >= 4) {
    request.set_player(k);
    if (t.caught == 0 && lineout_call(kt) > 4 && draw_odd()) {
      request.set_player(thrower);
      return draw_odd() ? 312 : 307;
    }
    PLAYER* lifter = t.first_lifter;
    if (t.caught == 0 && lifter != nullptr && same_team(lifter, k) && one_in(4)) {
      request.set_player(lifter);
      return 313;
    }
    return 310;
  }
  // A middling outcome gets no remark. Below this point the outcome is 2 or less and the thrower
  // is the subject again.
  if (o == 3) return 0;
  request.set_player(thrower);
  if (kt != tt && draw_odd()) {
    if (lineout_call(tt) < 4) return draw_odd() ? 308 : 322;
    if (t.first_lifter != nullptr) {
      request.set_player(t.first_lifter);
      return 320;
    }
    return 311;
  }
  return 311;
}

// The wind remark of a kick at goal; the rule ends with it.
int32_t kick_at_goal_in_the_wind(const PLAYER* kicker) {
  // Two times in three the remark depends on the wind's angle: the band around a right angle gives
  // 160 or 161 by the kicker's side, other angles 157 or 158. Taking fabs first makes both signs
  // of the angle count alike.
  if (!one_in(3)) {
    const float a = std::fabs(wind_direction_angle());
    if (PI_3_8 < a && a < PI_5_8) return kicker != nullptr && kicker->side == 1 ? 161 : 160;
    return phase() == PHASE_CONVERSION_KICK && one_in(3) ? 158 : 157;
  }
  return draw_odd() ? 117 : 156;
}

}  // namespace

BALL_POSITION_REMARK rule_ball_position() {
  BALL_POSITION_REMARK r;
  uint32_t z = 0;
  if (phase() == PHASE_OPEN_PLAY) {
    r.group = zone_remark_in_open_play(z, r.given);
  } else {
    r = zone_remark_elsewhere(z);
  }
  // A repeated zone returns before it is noted. A fresh zone is noted even if its group is 0, so
  // the same spot isn't judged again on the next call.
  if (!r.given) return r;
  note_described_zone(z);
  return r;
}

void rule_carry_event(COMMENTARY_REQUEST& request, const CARRY_NOTE& note, int32_t code) {
  PLAYER* h = note.holder;
  // Without a holder the request is left exactly as it came.
  if (h == nullptr) return;
  request.set_player(h);
  request.set_priority(23);
  int32_t group = 0;
  switch (code) {
    case 2: group = 206; break;
    case 3: group = 207; break;
    case 4: group = 211; break;
    case 6: group = 210; break;
    case 7: group = 212; break;
    case 8: group = forward_x(*h, h->kinematics.position.x) > 20.0f ? 208 : 0; break;
    case 5: {
      const int32_t last = commentary_last_said.group();
      // A second event 5 builds on the first: the first gives 209, and if that (or tackle remark
      // 232) was the last thing said and he is heading up the field, the next gives 213, or 546
      // once.
      if ((last == 209 || last == 232) && runs_up_field(*h)) {
        group = one_in(3) && take_once(546) ? 546 : 213;
      } else {
        group = 209;
      }
      break;
    }
    default: break;
  }
  request.set_group(group);
}

void rule_carry_running(COMMENTARY_REQUEST& request, const CARRY_NOTE& note) {
  PLAYER* h = note.holder;
  request.set_player(h);
  request.set_priority(24);
  request.set_group(0);
  if (h == nullptr) return;
  // Follows up on group 206, which rule_carry_event gives for code 2. If anything else has been
  // said since, this branch is skipped and the later ones are tried.
  if ((note.bits & CARRY_CLEAN_BREAK) != 0 && commentary_last_said.group() == 206) {
    if (carrier_tracker.carrier_anim_in_set_b() && !one_in(3)) request.set_group(428);
    else request.set_group(note.handed_off_count > 0 || note.tackled_count > 0 ? 430 : 429);
  } else if ((note.bits & CARRY_COVERED) == 0 && carrier_tracker.carrier_anim_in_set_c()) {
    request.set_group(one_in(5) && take_once(432) ? 432 : 431);
  } else if (carrier_tracker.carrier_anim_in_set_a() && note.time_held() > 2.0f &&
             carrier_tracker.get_opponents_ahead() >= 14) {
    const VECTOR_3D& v = h->kinematics.velocity;
    // More speed across the field than along it, and not close to touch. Otherwise the only remark
    // left is the one for running back toward his own line.
    if (std::fabs(v.x) < std::fabs(v.z) && std::fabs(h->kinematics.position.z) < 29.5f) {
      const float a = heading_of(*h);
      request.set_group((-PI_8 < a && a < PI_8) || a > PI_7_8 ? 433 : 0);
    } else {
      request.set_group(runs_back(*h) ? 434 : 0);
    }
  }
}

void rule_pass_ended(COMMENTARY_REQUEST& request, const PASS_TRACKER& t) {
  PLAYER* passer = t.player;
  PLAYER* receiver = t.other_player;
  // Checked before fill_request, so a pass outside open play or without both players leaves the
  // request untouched.
  if (phase() != PHASE_OPEN_PLAY || passer == nullptr || receiver == nullptr) return;
  fill_request(request, 0, passer, receiver, 16);
  const uint32_t f = t.flags;
  int32_t group = 0;
  // A pick-up is settled inside this branch: when its draws fail the group stays 0, and the long,
  // close and other tests are not tried.
  if ((f & PASS_PICK_UP) != 0) {
    if ((f & PASS_FIRST_AFTER_RUCK) != 0) {
      if ((f & PASS_LONG) != 0 && one_in(3)) group = 186;
      else if (draw_even()) group = 40;
    } else if (one_in(5)) {
      group = 192;
    }
  } else if ((f & PASS_LONG) != 0) {
    group = direction_class_to_player(*passer, *receiver) == -2 ? 195 : 181;
  } else if (ball.has_state(BALL_BOUNCED) && std::fabs(passer->kinematics.position.z) > 26.5f &&
             std::fabs(receiver->kinematics.position.z) < 24.5f) {
    group = 191;
  } else if ((f & PASS_SPECIAL) != 0) {
    group = 190;
  } else if ((f & PASS_CLOSE) != 0) {
    group = 180;
  } else if ((f & PASS_FROM_CATCH) != 0) {
    group = 182;
  } else if (receiver == ball.previous_holder) {
    group = 197;
  } else if (commentary_last_said.priority() != 16 && one_in(3)) {
    group = 179;
    // Priority 17 sets this plain remark apart from the others, which keep 16. rule_pass_judged
    // looks for 16 as the last priority, so a plain remark doesn't stop it from judging the
    // outcome.
    request.set_priority(17);
  }
  request.set_group(group);
}

void rule_pass_judged(COMMENTARY_REQUEST& request, const PASS_TRACKER& t) {
  PLAYER* passer = t.player;
  fill_request(request, 0, passer, t.other_player, 18);
  int32_t g = 0;
  // If the last remark had priority 16, the one rule_pass_ended gives, the outcome step is skipped
  // and g stays 0, leaving the catcher to decide.
  if (commentary_last_said.priority() != 16) {
    const bool in_touch = std::fabs(ball_at().z) > 34.5f || ball.zone == ZONE_TOUCH || phase() == 33;
    if (in_touch) {
      const uint32_t z = passer != nullptr ? field_zone_flags(passer, ball_at().x, ball_at().z) : 0;
      const bool lineout_due = match_review.phase == 33 || match_review.phase == 34 || decision_next_phase() == 33;
      // Group 205 needs a lineout under way or due next, and the ball in the passer's own 22. With
      // no passer z is 0, which gives 196.
      g = (z & FIELD_BALL_IN_OWN_HALF) != 0 && (z & FIELD_INSIDE_22) != 0 && lineout_due ? 205 : 196;
    } else {
      g = pass_by_outcome(request, t);
    }
    // On an even draw g is not lost: it goes along as the fallback. A pass into touch with no
    // catcher and outcome 3 still ends as 196.
    if (g != 0 && draw_odd()) {
      request.set_group(g);
      return;
    }
  }
  request.set_group(pass_by_catcher(request, t, g));
}

void rule_lineout_judged(COMMENTARY_REQUEST& request, const LINEOUT_TRACKER& t) {
  request.set_player(t.player);
  request.set_priority(20);
  request.set_group(lineout_group(request, t));
}

void rule_kick_ended(COMMENTARY_REQUEST& request, KICK_TRACKER& t) {
  PLAYER* kicker = t.player;
  request.set_player(kicker);
  const uint32_t f = t.flags;
  const uint32_t p = t.kick_zone;
  const uint32_t z = t.landing_zone;
  const int32_t dir = t.kick_direction();
  const bool w = strong_wind();
  const bool t62 = commentary_topics.general_topic_available(62);
  // Drawn up front for each kick, though only the long kick at goal reads it. Moving it into that
  // branch would change how many draws the other kicks take.
  const bool c0 = draw_even();
  const bool central = std::fabs(ball_at().z) < 24.5f;
  int32_t d = 2;
  // d is what set_difficulty receives for a kick at goal. A central kick from inside the 22 starts
  // at 0, or 1 in strong wind; a long central one at 4, or 3 in strong wind; the rest at 2.
  if ((p & FIELD_INSIDE_22) != 0 && central) d = w ? 1 : 0;
  else if ((f & KICK_LONG) != 0 && central) d = w ? 3 : 4;
  const int32_t l = w ? 3 : 4;
  const int32_t team = team_of(kicker);
  int32_t group = 0;
  if ((f & KICK_AT_GOAL) != 0) {
    request.set_priority(13);
    const int32_t rating = kicking_rating(kicker);
    if ((f & KICK_VERY_LONG_AT_GOAL) != 0) {
      group = take_once(120) ? 120 : 0;
    } else if (phase() == PHASE_GOAL_KICK && team != match_review.leader && team_statistic(team, STAT_SCORE) == 0 &&
               take_once(138)) {
      group = 138;
    } else if (match.is_first_half() &&
               player_statistic(kicker, PLAYER_CONVERSIONS_TRIED) + player_statistic(kicker, PLAYER_PENALTY_GOALS_TRIED) == 1 &&
               one_in(3) && take_once(137)) {
      group = 137;
    } else if ((f & KICK_OWN_22_OR_LATE_AND_CLOSE) != 0) {
      // One step up with a ceiling of 4: 0 becomes 1, 2 becomes 3, and both 3 and 4 give 4.
      d = d >= 3 ? 4 : d + 1;
      if (commentary_context().game_mode() == MODE_WORLD_CUP_KNOCKOUTS && take_once(140)) group = 140;
      else if (team == match_review.leader && phase() == PHASE_CONVERSION_KICK && not_yet_said(142)) group = 142;
      else if (phase() == PHASE_GOAL_KICK) group = one_in(5) ? 145 : 143;
      else group = draw_odd() ? 141 : 144;
    } else if ((p & 0x8000004u) != 0 || !central) {
      if (w && t62) {
        commentary_topics.drop_general_topic(62);
        d = 4;
        group = 159;
      } else {
        d = l;
        // Ratings from 65 to 72 match neither rating test and go straight to the draws, where 111
        // takes half and 113 and 116 a quarter each.
        if (not_yet_said(122) && rating >= 73 && one_in(3)) {
          note_said(122);
          group = 122;
        } else if (rating <= 64 && one_in(3)) {
          group = 148;
        } else if (draw_even()) {
          group = 111;
        } else {
          group = draw_odd() ? 113 : 116;
        }
      }
    } else if (w && t62 && d > 1) {
      request.set_group(kick_at_goal_in_the_wind(kicker));
      request.set_priority(62);
      commentary_topics.drop_general_topic(62);
      return;
    } else if ((f & KICK_LONG) != 0 && c0) {
      d = l;
      if (kicker == nullptr) {
        group = 0;
      } else if (one_in(5) && not_yet_said(119) && not_yet_said(118)) {
        group = draw_odd() ? 119 : 118;
        note_said(118);
        note_said(119);
      } else if (not_yet_said(120) && rating < 75) {
        note_said(120);
        group = 120;
      } else {
        group = 121;
      }
    } else if ((p & FIELD_RIGHT_OF_POSTS) != 0 && draw_odd()) {
      group = 115;
      d = (p & FIELD_INSIDE_22) != 0 ? 0 : 1;
    } else if ((p & FIELD_LEFT_OF_POSTS) != 0 && draw_odd()) {
      group = 114;
      d = (p & FIELD_INSIDE_22) != 0 ? 0 : 1;
    } else if ((p & FIELD_BETWEEN_POSTS_LINES) != 0 && kicker != nullptr && 50.0f - forward_x(*kicker, ball_at().x) < 30.0f) {
      d = 0;
      if (phase() == PHASE_CONVERSION_KICK && draw_odd()) group = 147;
      else if (phase() == PHASE_GOAL_KICK && draw_odd()) group = 146;
      else group = 112;
    } else if (phase() == PHASE_GOAL_KICK) {
      group = one_in(3) ? 65 : 0;
    } else if ((f & KICK_LONG) != 0) {
      group = one_in(4) ? 64 : 0;
    }
    request.set_group(group);
    t.set_difficulty(d);
    // A kick at goal notes the zone it was taken from, while a kick in play, at the end of the
    // rule, notes the zone where it lands.
    note_described_zone(p);
    return;
  }
  int32_t priority = 11;
  const VECTOR_3D landing = t.landing_point();
  const bool general = (f & KICK_GENERAL_CLASS) != 0;
  const int32_t previous = match_review.previous_phase;
  if ((f & KICK_DROP_GOAL_ATTEMPT) != 0) {
    group = 99;
    priority = 12;
  } else if (general && (p & FIELD_BALL_IN_OPPONENTS_HALF) != 0 && kicker != nullptr &&
             std::fabs(kicker->kinematics.position.x - landing.x) < 15.0f && match_review.phase == PHASE_OPEN_PLAY &&
             (previous == 48 || previous == 43) && dir == 1 && std::fabs(landing.z) < 29.5f) {
    group = 97;
    priority = 12;
  }
  // Tried only for a landing zone not just described. A sideways kick into one of the bands yields
  // 0 and so goes on to the general list below, still at priority 11.
  if (group == 0 && z != commentary_last_zone_flags && draw_odd()) {
    const auto by_dir = [dir](int32_t ahead, int32_t back) { return dir == 1 ? ahead : dir == -1 ? back : 0; };
    if ((z & ZONE_LINE_BANDS) != 0) group = by_dir(76, 75);
    else if ((z & ZONE_22_BANDS) != 0) group = by_dir(74, 73);
    else if ((z & ZONE_10_BANDS) != 0) group = by_dir(78, 77);
    else if ((z & FIELD_BEYOND_TOUCH) != 0 && general) group = 81;
    else if ((z & FIELD_ON_OWN_TRY_LINE_SIDE) != 0) group = (f & KICK_LONG) != 0 ? 88 : 87;
    if (group != 0) priority = 12;
  }
  // The first match wins, so the order ranks the remarks: a team-mate on the wing, then length,
  // direction and the rarer flags. What is left gets group 66 one time in four and otherwise
  // nothing.
  if (group == 0) {
    PLAYER* target = t.other_player;
    const bool wing_target = target != nullptr && same_team(target, kicker) &&
                             (target->slot == LEFT_WING_SLOT || target->slot == RIGHT_WING_SLOT);
    if (general && wing_target) {
      group = 85;
      priority = 13;
    } else if (phase() == PHASE_OPEN_PLAY && (f & KICK_OWN_22_OR_LATE_AND_CLOSE) != 0 && dir == 1 && draw_even()) {
      group = 67;
    } else if ((f & KICK_LONG) != 0) {
      if (target != nullptr && same_team(target, kicker)) group = 91;
      else if ((z & FIELD_ON_OWN_TRY_LINE_SIDE) != 0 || (z & 0x6006000u) != 0) group = 89;
      else if ((f & KICK_HIGH) != 0) group = draw_even() ? 95 : 72;
      else group = 95;
    } else if (general && dir == 2) {
      group = (p & FIELD_NEAR_TOUCH) != 0 || (p & FIELD_BEYOND_TOUCH) != 0 ? 80 : 86;
    } else if (dir == 1 && (p & FIELD_CENTRE) != 0 && (z & FIELD_BEYOND_TOUCH) == 0 && (z & FIELD_NEAR_TOUCH) == 0) {
      group = 92;
    } else if ((f & 0x100u) != 0) {
      group = 96;
    } else if ((f & 0x400u) != 0) {
      group = 108;
    } else if ((f & 0x200u) != 0) {
      group = 68;
    } else if (dir == -1) {
      group = 79;
    } else if ((f & 0x4u) != 0) {
      group = 70;
    } else if ((f & 0x2000u) != 0 && one_in(4)) {
      group = 106;
    } else if ((f & 0x4000u) != 0 && one_in(4)) {
      group = 107;
    } else if (one_in(4)) {
      group = 66;
    }
  }
  request.set_group(group);
  request.set_priority(priority);
  note_described_zone(z);
}

void rule_kick_judged(COMMENTARY_REQUEST& request, const KICK_TRACKER& t) {
  PLAYER* kicker = t.player;
  fill_request(request, 0, kicker, t.other_player, 14);
  const int32_t o = t.outcome;
  const uint32_t p = t.kick_zone;
  const uint32_t z = t.landing_zone;
  const bool kicked_from_own_half = (p & FIELD_BALL_IN_OWN_HALF) != 0 && (p & FIELD_INSIDE_22) == 0;
  // The ball is more than 10 units from the kicker and the landing point is near touch. This block
  // always returns, so such a kick never reaches the remarks at the end.
  if (kicker != nullptr && squared_distance_to_ball(*kicker) > 100.0f &&
      std::fabs(t.landing_point().z) > 26.5f) {
    PLAYER* holder = ball.holder;
    if (match_review.phase == PHASE_OPEN_PLAY && holder != nullptr && o <= 2 && !same_team(holder, kicker) &&
        std::fabs(holder->kinematics.position.z) < 27.5f && take_once(683)) {
      request.set_group(683);
      return;
    }
    // A ball that isn't in touch, or that is still in the kicker's own half, ends with group 0.
    if (!(ball.zone == ZONE_TOUCH && forward_x(*kicker, ball_at().x) > 0.0f)) return;
    if (o >= 4 && std::fabs(ball_at().x) > 42.0f) request.set_group(draw_odd() ? 681 : 151);
    else if (o >= 4) request.set_group(82);
    else if (match_review.phase == PHASE_OPEN_PLAY && kicked_from_own_half && take_once(84)) request.set_group(84);
    else request.set_group(83);
    return;
  }
  if ((t.flags & 0x200u) != 0 && o >= 4 && (p & FIELD_BALL_IN_OPPONENTS_HALF) != 0 && (p & FIELD_INSIDE_22) == 0 &&
      (z & FIELD_BALL_IN_OPPONENTS_HALF) != 0 && (z & FIELD_INSIDE_22) != 0) {
    // 682 gets the first draw; if that fails or it is used up, 69 gets a draw of its own. When
    // both fail the rule still returns without a remark.
    if (draw_odd() && take_once(682)) request.set_group(682);
    else if (draw_odd() && take_once(69)) request.set_group(69);
    return;
  }
  if (o >= 3) return;
  PLAYER* r = t.receiver;
  request.set_group(r != nullptr && team_of(r) != team_of(kicker) && one_in(3) ? 93 : 71);
}

void rule_post_hit(COMMENTARY_REQUEST& request) {
  request.set_priority(104);
  const VECTOR_3D& at = ball_at();
  // Low and between the posts gives 153. Above 3.4 the draw picks 154 or 152, and anything low but
  // wider is 152.
  if (std::fabs(at.z) < 2.4f && at.y < 3.4f) request.set_group(153);
  else if (at.y > 3.4f) request.set_group(draw_odd() ? 154 : 152);
  else request.set_group(152);
}

// Covers scrums and mauls; a ruck leaves with group 0. The teams are those of the live decision: a
// is its team and b the other.
void rule_contest_event(COMMENTARY_REQUEST& request, const CONTEST_TRACKER& t) {
  request.set_priority(21);
  const int32_t a = match.decision.live.team;
  const int32_t b = other_team(a);
  int32_t group = 0;
  if (t.kind() == CONTEST_SCRUM) {
    if ((t.get_start_zone() & 0x2000u) != 0) {
      // Unequal packs get their own remark once. With 8 bound for a and 7 for b the answer is 263
      // the first time and 265 after that, the same as for equal numbers.
      if (bound_count(b) < bound_count(a) && take_once(263)) group = 263;
      else if (bound_count(a) < bound_count(b) && take_once(264)) group = 264;
      else group = 265;
    }
  } else if (t.kind() == CONTEST_MAUL) {
    if (t.state == TRACKER_ENDED && draw_even()) group = 296;
    else if (t.push_event == 14 && t.was_balanced != 0) group = one_in(4) && take_once(298) ? 298 : 299;
    else if (t.push_event == 15 && t.went_forward != 0) group = 302;
  }
  request.set_group(group);
}

void rule_contest_judged(COMMENTARY_REQUEST& request, const CONTEST_TRACKER& t) {
  request.set_priority(22);
  const int32_t o = t.outcome;
  const int32_t s = t.start_team;
  const int32_t w = t.winning_team;
  // Without a winner the end holder is ignored, and the player lookups below that need him are
  // skipped.
  PLAYER* x = w >= 0 ? t.end_holder : nullptr;
  const int32_t xt = team_of(x);
  const float since = commentary_clock() - t.last_time;
  PLAYER* b = ball.holder;
  const auto set_both = [&](PLAYER* p) {
    request.set_player(p);
    request.set_other_player(p);
  };
  const auto done = [&](int32_t group) { request.set_group(group); };
  // A scrum won by the side that started it doesn't stop here; it goes on to the general ending by
  // outcome.
  if (t.kind() == CONTEST_SCRUM && w != s) {
    if (o >= 3) {
      // The hooker named is from the end holder's team for outcomes of 3 or more, and from the
      // other team for lower ones.
      if (x != nullptr) set_both(slot_player(xt, RULES_HOOKER_SLOT));
      done(one_in(5) ? 260 : 259);
    } else {
      if (x != nullptr) set_both(slot_player(other_team(xt), RULES_HOOKER_SLOT));
      done(261);
    }
    return;
  }
  // Branches that find something to say return at once. The others drop out of this block to the
  // general ending, which sets the players afresh for good and poor outcomes.
  if (t.kind() == CONTEST_RUCK && (w == 0 || w == 1) && x != nullptr) {
    const int32_t xo = other_team(xt);
    if (o == 1 || o == 2) {
      if (b != nullptr && team_of(b) == w) {
        if (w != s && since > 15.0f) {
          request.set_player(contest_lead(xo));
          done(283);
          return;
        }
        if (t.team_push(xt) > t.team_push(w)) {
          request.set_player(contest_lead(xo));
          done(since < 6.0f ? 280 : 287);
          return;
        }
      } else {
        request.set_player(x);
        if (t.team_push(w) > t.team_push(xt)) {
          done(286);
          return;
        }
      }
    } else if (o == 4 || o == 5) {
      request.set_player(x);
      if (since < 5.0f) {
        done(282);
        return;
      }
      if (b != nullptr && team_of(b) == w) {
        if (since >= 7.0f) {
          if (possession_spell.contests_won == 4) done(285);
          else done(squared_distance_to_ball(*x) > 200.0f ? 281 : 271);
          return;
        }
        // Reached when between 5 and 7 have passed since the contest's last time. A push of 9
        // against 6 gives 279; 9 against 7 is too close and ends as 37 below.
        if (t.team_push(w) - t.team_push(xo) > 2) {
          done(279);
          return;
        }
      }
    } else if (o == 3) {
      if (w == s && since > 15.0f) {
        request.set_player(contest_lead(xt));
        done(283);
        return;
      }
      if (b == x) {
        request.set_player(b);
        if (one_in(4) && take_once(273)) {
          done(273);
          return;
        }
        done(one_in(3) ? 272 : 284);
        return;
      }
    }
  } else if (t.kind() == CONTEST_MAUL) {
    if (o >= 4) {
      done(297);
      return;
    }
    if (o <= 2 && t.went_backward != 0 && take_once(300)) {
      done(300);
      return;
    }
  }
  if (o >= 4) {
    set_both(x);
    done(37);
  } else if (o == 3) {
    done(0);
  } else {
    if (x != nullptr) set_both(slot_player(other_team(xt), RULES_SCRUM_HALF_SLOT));
    // The once-only remark 46 needs the second half and a stage other than 0; otherwise outcome 1
    // gives 45 and the rest 44.
    if (match.is_second_half() && match_review.stage != 0 && take_once(46)) done(46);
    else done(o == 1 ? 45 : 44);
  }
}

void rule_possession_change(COMMENTARY_REQUEST& request) {
  PLAYER* h = ball.holder;
  if (h == nullptr) return;
  request.set_priority(15);
  const float fx = forward_x(*h, ball_at().x);
  // Far forward, the new holder is praised: 278 a quarter of the time, then 37 on half of the
  // remaining draws. Otherwise no group is set here and the request keeps the one it came with.
  if (fx > 25.0f) {
    request.set_player(h);
    if (one_in(4)) request.set_group(278);
    else if (draw_odd()) request.set_group(37);
    return;
  }
  if (std::fabs(ball_at().x) < 25.0f && one_in(3)) {
    request.set_player(h);
    request.set_group(40);
    return;
  }
  // From here the remark is about the nearest opponent of the new holder, not the holder himself.
  request.set_player(nearest_player(other_team(team_of(h))));
  if (fx < -25.0f) {
    request.set_group(match.is_second_half() && match_review.stage != 0 && take_once(46) ? 46 : 45);
  } else {
    request.set_group(draw_odd() ? 280 : 44);
  }
}

void rule_tackle_ended(COMMENTARY_REQUEST& request, const TACKLE_TRACKER& t) {
  fill_request(request, 231, t.player, t.other_player, 25);
  const uint32_t f = t.flags;
  // Several flags can be set together and the first match wins, so 0x9 gives 240 and not 242. With
  // none of them set the group stays 231.
  if ((f & 0x8u) != 0) request.set_group(240);
  else if ((f & 0x2u) != 0) request.set_group(241);
  else if ((f & 0x1u) != 0) request.set_group(242);
  else if ((f & 0x20u) != 0) request.set_group(233);
  else if ((f & 0x10u) != 0) {
    const CONTEST_TRACKER& ruck = match_review.contest_copy;
    PLAYER* holder = ball.holder;
    // The tackled carrier counts as coming from a ruck if the reviewed contest was one, less than
    // 10 ago on the commentary clock, and he leads his team's contest group.
    const bool from_ruck = ruck.kind() == CONTEST_RUCK && commentary_clock() - ruck.last_time < 10.0f &&
                           holder != nullptr && holder == contest_lead(team_of(holder));
    request.set_group(from_ruck ? 238 : 232);
  }
}

void rule_tackle_judged(COMMENTARY_REQUEST& request, const TACKLE_TRACKER& t) {
  PLAYER* second = t.other_player;
  fill_request(request, 0, t.player, second, 26);
  // Speaks only in phase 33 with the second player beyond 33.5 from the middle line; otherwise the
  // group stays 0. Past 28 in his attacking direction one of 235 to 237 is drawn evenly, elsewhere
  // it is 234.
  if (match_review.phase != 33 || second == nullptr || !(std::fabs(second->kinematics.position.z) > 33.5f)) return;
  if (forward_x(*second, ball_at().x) > 28.0f) {
    const int32_t r = draw_below(3);
    request.set_group(r == 0 ? 236 : r == 1 ? 235 : 237);
    return;
  }
  request.set_group(234);
}
