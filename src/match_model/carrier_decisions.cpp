// The open-play decisions of a computer ball carrier. Each tick five routines may each offer one
// action (pass, run on, ground the ball, run in, kick); an offer only replaces a strictly lower
// one, so the highest wins and, on equal priorities, the earlier decision's stays.
#include <cmath>

#include "match_model/actions_seam.h"
#include "match_model/animation_seam.h"
#include "match_model/ball.h"
#include "match_model/match_seam.h"
#include "match_model/ratings.h"
#include "match_model/squad.h"
#include "match_model/team.h"

namespace {

constexpr float HALF_PI = 1.5707964f;
// Squared metres, compared with ball_distance_sq without a root: 25 is 5 m, and the 80 for kicks
// is about 8.9 m.
constexpr float PASS_REACH_SQ = 25.0f;
constexpr float KICK_REACH_SQ = 80.0f;
constexpr int32_t STEADY = 60;
constexpr float PASS_LIMIT_X = 44.0f;
constexpr float TOUCH_LINE = 34.5f;
constexpr float TRY_LINE = 50.0f;
constexpr int32_t NO_RATING = -1000000;
constexpr int32_t TOUCHDOWN_PRIORITY = 1000;
constexpr int32_t RUN_IN_PRIORITY = 999;
constexpr int32_t PASS_BASE_PRIORITY = 500;
constexpr uint32_t MOOD_NO_OPEN_PLAY_KICK = 1u << 2;
constexpr int32_t PASS_MODE_OPEN_PLAY = 0;
constexpr int32_t PASS_MODE_FROM_BASE = 1;

// 5 toward the opponents' try line.
float ahead_step(const PLAYER& p) { return p.side == 1 ? -5.0f : 5.0f; }

// Under the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
int32_t round_score(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

VECTOR_3D velocity_of(const PLAYER& p) {
  VECTOR_3D v;
  p.get_velocity(v);
  return v;
}

// 4 per m/s running forward, 20 per m/s running back.
int32_t run_score(const PLAYER& r, int32_t side) {
  const float vx = velocity_of(r).x;
  // Side 1 attacks toward negative x, so the factor's sign makes forward running score positive.
  // For side 1, vx = -5 gives 20 and vx = 5 gives -100.
  const float factor = side == 1 ? (vx < 0.0f ? -4.0f : -20.0f) : (vx > 0.0f ? 4.0f : 20.0f);
  return round_score(factor * vx);
}

// -200 for a receiver who would be across the touch line k seconds from now.
int32_t touch_score(const PLAYER& r, float k) {
  return std::fabs(k * velocity_of(r).z + r.kinematics.position.z) > TOUCH_LINE ? -200 : 0;
}

// A builder that returns null makes no offer, so callers pass its result straight in.
void offer(PLAYER& p, const PLAYER_ACTION* action) {
  if (action != nullptr) p.push_action(*action);
}

void offer_touchdown(PLAYER& p) {
  ACTION_STORAGE storage;
  offer(p, actions_seam().build_touchdown(storage.bytes, &p, TOUCHDOWN_PRIORITY));
}

}  // namespace

int32_t PLAYER::reset_possession_ratings() {
  composure = 100;
  const int32_t kicking = squad_player != nullptr ? squad_player->ratings[RATING_KICKING] : 0;
  kick_decision_rating = jitter_rating(kicking, 8);
  return kick_decision_rating;
}

PLAYER* PLAYER::nearest_free_opponent() const {
  // Takes the first match, so the answer is the nearest only while by_ball_distance is kept in
  // order.
  for (PLAYER* p : get_opponents().by_ball_distance) {
    if (p->accepts_actions != 0 && p->is_offside() == 0) return p;
  }
  return nullptr;
}

void PLAYER::run_free_decisions() {
  if (accepts_actions == 0) return;
  // Has to run before decide_run, which reads the three counts left in space_ahead.
  scan_space_ahead();
  decide_pass();
  decide_run();
  decide_touchdown();
  decide_kick();
}

int32_t PLAYER::scan_space_ahead() {
  const float d = ahead_step(*this);
  const VECTOR_3D& p = kinematics.position;
  const TEAM& team = get_team();
  space_ahead[0] = team.count_opponents_in_box(p + VECTOR_3D(d, 0.0f, 0.0f), 3.0f, 2.5f);
  // The sideways offset reuses d, so box 1 lies toward +z for one team and toward -z for side 1.
  // The side tests in decide_run depend on this.
  space_ahead[1] = team.count_opponents_in_box(p + VECTOR_3D(d, 0.0f, d), 3.0f, 2.5f);
  space_ahead[2] = team.count_opponents_in_box(p + VECTOR_3D(d, 0.0f, -d), 3.0f, 2.5f);
  return space_ahead[0] + space_ahead[1] + space_ahead[2];
}

void PLAYER::decide_pass() {
  const PLAYER* opponent = nearest_free_opponent();
  if (opponent == nullptr || get_opponents().chaser_selection.engaged_tackler != nullptr) return;
  if (opponent->ball_distance_sq > PASS_REACH_SQ) return;
  if (composure < STEADY) return;
  if (std::fabs(kinematics.position.x) > PASS_LIMIT_X) return;
  if (get_speed() < speed_class[0]) return;
  int32_t rating = 0;
  int32_t marked = 0;
  PLAYER* receiver = choose_receiver(rating, PASS_MODE_OPEN_PLAY, marked);
  // Only a positive rating is offered, so a pass stands above 500. A rating of 30 gives 530 and
  // beats a clear run at 525.
  if (receiver == nullptr || rating <= 0) return;
  link.partner = receiver;
  link.counter = 0;
  ACTION_STORAGE storage;
  offer(*this, actions_seam().build_pass(storage.bytes, this, PASS_BASE_PRIORITY + rating, static_cast<uint8_t>(marked)));
}

// Scores up to three receivers on each pass side in slots 0 to 5, and in PASS_MODE_FROM_BASE the
// team's best receiver in slot 6. With nobody to choose it returns null and leaves rating at
// NO_RATING. It only ever raises marked, so the caller must start it at 0.
PLAYER* PLAYER::choose_receiver(int32_t& rating, int32_t mode, int32_t& marked) {
  TEAM& team = get_team();
  const VECTOR_3D& at = kinematics.position;
  const float h = get_heading();
  const float touch_k = mode == PASS_MODE_FROM_BASE ? 3.0f : 2.5f;
  PLAYER* receivers[9] = {};
  int32_t scores[9];
  for (int32_t& s : scores) s = 8;
  for (int32_t pass_side = 0; pass_side < 2; ++pass_side) {
    for (int32_t depth = 0; depth < 3; ++depth) {
      PLAYER* r = team.get_pass_receiver(pass_side, depth);
      if (r == nullptr) break;
      const int32_t i = pass_side * 3 + depth;
      receivers[i] = r;
      int32_t& score = scores[i];
      const VECTOR_3D v = r->kinematics.position - at;
      const float e = std::fabs(angle_difference(std::atan2(v.x, v.z), h));
      // Angle between his heading and the receiver: beyond 150 degrees costs 20, beyond 120
      // degrees 16.
      if (e > 2.6179938f) {
        score -= 20;
      } else if (e > 2.0943952f) {
        score -= 16;
      }
      score -= r->count_opponents_near_catch(-v.x, false);
      score += run_score(*r, side);
      if (mode == PASS_MODE_OPEN_PLAY && r->get_speed() < speed_class[1]) score -= 5;
      // Distance costs more along the pitch than across it. A receiver 2 m back and 8 m across,
      // running forward at 5 m/s with no other penalty, scores 8 + 20 - 5 - 16 = 7.
      score -= round_score(2.5f * std::fabs(v.x));
      score -= round_score(2.0f * std::fabs(v.z));
      if (std::fabs(v.z) < 1.5f && std::fabs(v.x) < 2.0f) score -= 50;
      score += touch_score(*r, touch_k);
    }
  }
  PLAYER* best = mode == PASS_MODE_FROM_BASE ? team.get_best_receiver() : nullptr;
  if (best != nullptr) {
    // Pays no angle or distance cost, unlike the six above. The scan also overwrites this player's
    // own space_ahead.
    scores[6] -= best->scan_space_ahead();
    scores[6] += run_score(*best, side);
    scores[6] += touch_score(*best, 2.5f);
  }

  rating = NO_RATING;
  PLAYER* chosen = nullptr;
  for (int32_t i = 0; i < 6; ++i) {
    // Strictly greater, so the lower slot keeps a tie. NO_RATING lies far below the scores, which
    // lets a negative one still be chosen here.
    if (receivers[i] != nullptr && scores[i] > rating) {
      rating = scores[i];
      chosen = receivers[i];
    }
  }
  if (best != nullptr && scores[6] > rating) {
    rating = scores[6];
    chosen = best;
  }
  if (chosen != nullptr) {
    const float gap = -(chosen->kinematics.position.x - at.x);
    if (chosen->count_opponents_near_catch(gap, true) != 0 || chosen->count_opponents_near_catch(gap, false) != 0) {
      marked = 1;
    }
  }
  return chosen;
}

// Treats the three box counts as costs and runs toward the cheapest, straight ahead winning ties.
// Returns true only if action_generation moved, so a null action reports false.
bool PLAYER::decide_run() {
  int32_t s[3] = {space_ahead[0], space_ahead[1], space_ahead[2]};
  // Taken from the raw counts, before the penalties below. Three empty boxes away from touch give
  // 525; counts of 2, 0 and 1 give 500 less the lowest cost.
  const int32_t base = s[0] == 0 && s[1] == 0 && s[2] == 0 ? 525 : 500;
  const bool away = side == 1;
  const float h = get_heading();
  // The side box he is turned away from costs a little more.
  if (std::fabs(h) < HALF_PI) {
    s[away ? 1 : 2] += 1;
  } else {
    s[away ? 2 : 1] += 1;
  }
  const VECTOR_3D& at = kinematics.position;
  const float vz = velocity_of(*this).z;
  // True within 5 m of the +z touch line: z = 30 gives 35, over 34.5. The box on that side is
  // priced out, and straight ahead too if he is drifting that way. The next test mirrors this for
  // -z.
  if (std::fabs(at.z + 5.0f) > TOUCH_LINE) {
    s[away ? 2 : 1] += 100;
    if (vz > 0.0f) s[0] += 100;
  }
  if (std::fabs(at.z - 5.0f) > TOUCH_LINE) {
    s[away ? 1 : 2] += 100;
    if (vz < 0.0f) s[0] += 100;
  }
  int32_t box = 0;
  int32_t lowest = 1000;
  for (int32_t i = 0; i < 3; ++i) {
    if (s[i] < lowest) {
      lowest = s[i];
      box = i;
    }
  }
  const float d = ahead_step(*this);
  VECTOR_3D target(at.x + d, at.y, at.z);
  float speed = speed_class[2];
  if (box == 0) speed = speed_class[3];
  // A diagonal run aims 10 m across for 5 m forward, wider than the box that was counted.
  if (box == 1) target.z += 2.0f * d;
  if (box == 2) target.z -= 2.0f * d;
  int32_t priority = base - lowest;
  if (std::fabs(at.x) > 40.0f) priority += 25;
  const uint32_t before = action_generation;
  ACTION_STORAGE storage;
  offer(*this, actions_seam().build_approach_point(storage.bytes, this, priority, target, speed));
  return action_generation != before;
}

void PLAYER::decide_touchdown() {
  const VECTOR_3D& p = kinematics.position;
  const bool away = side == 1;
  const TEAM& team = get_team();
  if ((away ? p.x < -42.0f : p.x > 42.0f) && ball.zone == ZONE_FIELD_OF_PLAY) {
    // Where his touchdown would ground the ball.
    VECTOR_3D end;
    animation_seam().touchdown_ball_end(end);
    // The animation's offset is scaled to his body and turned to his heading before it is added to
    // his position.
    end = end * body_scale;
    end.rotate_y(get_heading());
    const VECTOR_3D q = p + end;
    const bool over = away ? q.x < -TRY_LINE : q.x > TRY_LINE;
    // Short of the line he grounds the ball only under pressure at the grounding point; otherwise
    // no touchdown is offered and the run stands.
    if (over && q.z > -TOUCH_LINE && q.z < TOUCH_LINE && team.count_opponents_in_box(q, 1.5f, 1.5f) > 0) {
      offer_touchdown(*this);
    }
    return;
  }
  if (ball.zone != ZONE_IN_GOAL) return;
  if (team.count_opponents_in_box(p, 5.0f, 5.0f) > 0) {
    offer_touchdown(*this);
  } else if (away ? p.x < -TRY_LINE : p.x > TRY_LINE) {
    // Nobody near in their in-goal: on toward a point 10 m behind the posts, and down on arrival.
    const float speed = std::fmax(get_speed(), speed_class[1]);
    ACTION_STORAGE storage;
    offer(*this, actions_seam().build_approach_point(storage.bytes, this, RUN_IN_PRIORITY,
                                                     VECTOR_3D(away ? -60.0f : 60.0f, 0.0f, 0.0f), speed));
    // Priority 1000 replaces the run-in offered just above at 999.
    if (is_within_of_point(get_move_target(), 3.0f)) offer_touchdown(*this);
  } else if (match_seam().restart_kick_in_flight() != 0 && pitch_zone(*ball.get_possession_point()) == ZONE_IN_GOAL) {
    // Here the ball is in goal but he is not past the line he attacks. With a restart kick in
    // flight he grounds it if possession was gained in goal.
    offer_touchdown(*this);
  } else if (ball.previous_holder != nullptr && ball.previous_holder->team_index != team_index &&
             team.count_opponents_in_box(p, 10.0f, 10.0f) > 0) {
    // Otherwise he does so only when the last holder was an opponent and a rival is within the
    // wider box.
    offer_touchdown(*this);
  }
}

void PLAYER::decide_kick() {
  const PLAYER* opponent = nearest_free_opponent();
  if (opponent == nullptr || get_opponents().chaser_selection.engaged_tackler != nullptr) return;
  if (opponent->ball_distance_sq > KICK_REACH_SQ) return;
  if (composure < STEADY || (get_team().mood_flags & MOOD_NO_OPEN_PLAY_KICK) != 0) return;
  const float h = get_heading();
  // A positive heading points toward +x, so this drops the kick when he faces his own end.
  if (side == 1 ? h > 0.0f : h < 0.0f) return;
  // Each chain stops at the first attempt that returns true, so its order is the preference: zones
  // 3 and 5 try touch first, zone 4 the chip.
  switch (get_team().back_line.get_tactic_zone()) {
    case 0:
    case 1:
    case 2:
      try_clearance_kick();
      break;
    case 3:
    case 5:
      (void)(try_touch_kick(500) || try_kick_over_defence() || try_chip_kick());
      break;
    case 4:
      (void)(try_chip_kick() || try_kick_over_defence() || try_touch_kick(500));
      break;
    case 6:
    case 8:
    case 9:
    case 11:
      try_short_kick_through();
      break;
    case 7:
      (void)(try_drop_goal() || try_short_kick_through() || try_chip_kick() || try_touch_kick(500));
      break;
    case 10:
      (void)(try_drop_goal() || try_short_kick_through());
      break;
    default:
      break;
  }
}
