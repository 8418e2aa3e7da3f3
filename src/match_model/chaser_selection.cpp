/*
 * Turns the state of play into orders for one team's defenders. select ranks chasers by the time
 * they need to meet the carrier and pushes tackle actions; update then orders the rest. The two
 * share the candidate rows: update leaves out whoever the latest select listed, so select has to
 * come first in a tick. Within update, steps take men off the eligibility table and later steps
 * pass over them, so the call order is the priority: offside men, deep cover, recovery runs, then
 * the line. The line's records and depth last from one update to the next.
 */
#include "match_model/chaser_selection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/match_seam.h"
#include "match_model/team.h"

namespace {

constexpr float EMPTY_ROW_TIME = 10000.0f;
constexpr float TACKLE_WINDOW = 1.5f;
constexpr int32_t CHASE_PRIORITY = 400;
constexpr int32_t DEFENCE_PRIORITY = 150;
constexpr int32_t PHASE_OPEN_PLAY = 11;
constexpr int32_t DEFENCE_ATTACKING = 1;
constexpr int32_t COVER_SLOT = 14;
constexpr int32_t SECOND_COVER_SLOT = 11;
constexpr float TOUCH_LINE = 34.5f;
constexpr float TRY_LINE = 50.0f;
constexpr float LINE_BAND = 10.0f;
// Seconds of the line's slide; the factor 0.6666667 in place_defensive_line is its reciprocal, so
// the two must change together.
constexpr float LINE_BLEND = 1.5f;
// A pull along the run needs a run that is not square across the pitch, and one that crosses the
// touch line at all: a carrier already in touch running straight along it has no crossing.
constexpr float SQUARE_RUN = 0.00001f;
constexpr float ALONG_TOUCH = 1e-6f;

bool runs_kind(const PLAYER& p, int32_t kind) { return p.current_action != nullptr && p.current_action->kind == kind; }

// Metres back toward the team's own try line.
float back_from(const TEAM& team, float x, float d) { return team.side == 1 ? x + d : x - d; }

// Within 15 m of the own try line, which is at +50 for side 1 and -50 otherwise.
bool near_own_line(const TEAM& team, const VECTOR_3D& p) { return team.side == 1 ? p.x > 35.0f : p.x < -35.0f; }

void offer(PLAYER& p, const PLAYER_ACTION* action) {
  if (action != nullptr) p.push_action(*action);
}

void send_intercept_run(PLAYER& p, const VECTOR_3D& target, float speed, uint8_t arrival) {
  ACTION_STORAGE storage;
  offer(p, actions_seam().build_intercept_run(storage.bytes, &p, DEFENCE_PRIORITY, target, speed, arrival));
}

}  // namespace

// The slopes are stored for a team defending negative x; place_defensive_line negates them for
// side 1.
void CHASER_SELECTION::bind(TEAM* owner) {
  team = owner;
  back_near = 4.0f;
  back_far = 8.0f;
  outer_slope = -0.3f;
  inner_slope = -0.8f;
  front_margin = -1.0f;
}

void CHASER_SELECTION::reset() {
  engaged_tackler = nullptr;
  window_end = match_seam().match_time() + TACKLE_WINDOW;
  clear_candidates();
  // Any state other than DEFENCE_ATTACKING makes the next update drop the line's records and
  // refill them.
  if (team != nullptr) team->defence_state = 2;
}

void CHASER_SELECTION::clear_candidates() {
  // Resetting whole rows matters: select compares new times with the 10000 of an empty row.
  for (CHASE_CANDIDATE& row : candidates) row = CHASE_CANDIDATE{};
  candidate_count = 0;
}

bool CHASER_SELECTION::holds(const PLAYER* p) const {
  for (int32_t i = 0; i < candidate_count; ++i) {
    if (candidates[i].player == p) return true;
  }
  return false;
}

void CHASER_SELECTION::append_candidate(PLAYER* player) {
  if (candidate_count >= CHASE_ROWS) return;
  candidates[candidate_count].player = player;
  // Zero marks a man taken without a time, and issue_chase_actions aims differently for him.
  candidates[candidate_count].time = 0.0f;
  ++candidate_count;
}

void CHASER_SELECTION::insert_candidate(PLAYER* player, float time) {
  int32_t i = 0;
  while (i < candidate_count && candidates[i].time < time) ++i;
  if (i >= CHASE_ROWS) return;
  // The rows below move down; one pushed past the last row is lost.
  const int32_t last = candidate_count < CHASE_ROWS ? candidate_count : CHASE_ROWS - 1;
  // Copied from the bottom up so that no row is overwritten before it has moved.
  for (int32_t k = last; k > i; --k) candidates[k] = candidates[k - 1];
  candidates[i].player = player;
  candidates[i].time = time;
  // The count stops at the wanted number, and the row pushed just beyond it is wiped. With two
  // wanted and times 1.0 and 2.0, inserting 1.5 leaves 1.0 and 1.5, and the 2.0 is dropped.
  if (candidate_count < wanted_chasers) {
    ++candidate_count;
  } else if (candidate_count < CHASE_ROWS) {
    candidates[candidate_count] = CHASE_CANDIDATE{};
  }
}

void CHASER_SELECTION::select(PLAYER& carrier) {
  const VECTOR_3D& k = carrier.kinematics.position;
  const bool near_try_line = carrier.side == 1 ? k.x < -35.0f : k.x > 35.0f;
  // A third man is wanted once the carrier is within 15 m of the line he attacks.
  wanted_chasers = near_try_line ? 3 : 2;
  // Cleared before the early returns, so that while a tackler is engaged update does not hold old
  // chasers back from the other duties.
  clear_candidates();
  if (engaged_tackler != nullptr || tackle_out_of_play != 0) return;
  if (runs_kind(carrier, TOUCHDOWN_ACTION_KIND) || runs_kind(carrier, GRUBBER_KICK_ACTION_KIND)) return;

  // The last defender: the one man beyond the carrier in the direction he attacks.
  const PLAYER_LIST& along = team->along_order;
  PLAYER* last = nullptr;
  if (carrier.side == 0) {
    // The list is read as ascending in x, so the carrier must be past defender 13 and short of
    // defender 14.
    if (along[13]->kinematics.position.x < k.x && k.x < along[14]->kinematics.position.x) last = along[14];
  } else if (along[0]->kinematics.position.x < k.x && k.x < along[1]->kinematics.position.x) {
    last = along[0];
  }
  bool last_taken = false;
  // A carrier below his own lowest speed class is not worth timing; the nearest eligible defenders
  // are taken in order of ball distance.
  const bool carrier_slow = carrier.speed_class[0] > carrier.get_speed();
  for (PLAYER* d : team->by_ball_distance) {
    if (d->is_offside() != 0 || d->accepts_actions == 0 || d->ball_distance_sq < 1.0f) continue;
    if (carrier_slow) {
      if (d == last) last_taken = true;
      if (candidate_count < wanted_chasers && !holds(d)) append_candidate(d);
      continue;
    }
    float t = 0.0f;
    // While the last wanted row is empty its time is 10000, so any reachable meeting gets in;
    // after that only a faster one does.
    if (d->can_intercept(carrier, t) && t < candidates[wanted_chasers - 1].time) {
      if (d == last) last_taken = true;
      insert_candidate(d, t);
    }
  }
  if (last != nullptr && !last_taken) {
    // The extra place lets the last defender join without pushing out a chaser. The most this
    // reaches is four, within the five rows.
    ++wanted_chasers;
    float t = 0.0f;
    if (last->can_intercept(carrier, t)) {
      insert_candidate(last, t);
    } else if (candidate_count < wanted_chasers && !holds(last)) {
      append_candidate(last);
    }
  }
  // Fills the remaining places by ball distance, passing over only men already listed.
  for (PLAYER* d : team->by_ball_distance) {
    if (candidate_count >= wanted_chasers) break;
    if (!holds(d)) append_candidate(d);
  }
  issue_chase_actions(carrier);
}

void CHASER_SELECTION::issue_chase_actions(PLAYER& carrier) {
  const VECTOR_3D k = carrier.kinematics.position;
  for (int32_t i = 0; i < candidate_count; ++i) {
    PLAYER* chaser = candidates[i].player;
    if (chaser == nullptr) continue;
    const float t = candidates[i].time;
    VECTOR_3D v;
    // A timed chaser is aimed at the carrier's predicted place at the meeting; an untimed one at
    // where the present velocity takes the carrier in 0.75 s.
    if (t != 0.0f) {
      carrier.predict_velocity(v, chaser->ball_distance_sq);
      v = v * t;
    } else {
      carrier.get_velocity(v);
      v = v * 0.75f;
    }
    VECTOR_3D aim = k + v;
    const VECTOR_3D d = aim - k;
    if (std::fabs(d.x) > SQUARE_RUN) {
      const float g = d.z / d.x;
      // The aim is pulled back along the run to the touch line. From z = 30 with a displacement of
      // 5 in x and 9 in z, g is 1.8, so z becomes 34.5 and x moves 2.5 instead of 5.
      if (std::fabs(aim.z) > TOUCH_LINE && std::fabs(g) >= ALONG_TOUCH) {
        aim.z = aim.z < 0.0f ? -TOUCH_LINE : TOUCH_LINE;
        aim.x = (aim.z - k.z) / g + k.x;
      }
      // Done after the touch line, on the aim as already shortened, and only for a carrier who has
      // not yet crossed a try line.
      if (std::fabs(k.x) < TRY_LINE && std::fabs(aim.x) > TRY_LINE) {
        aim.x = aim.x < 0.0f ? -TRY_LINE : TRY_LINE;
        aim.z = (aim.x - k.x) * g + k.z;
      }
    }
    ACTION_STORAGE storage;
    offer(*chaser, actions_seam().build_tackle(storage.bytes, chaser, CHASE_PRIORITY, &carrier, aim));
  }
}

// Rows are searched in rank order; a row left empty has a null player and is passed over.
PLAYER* CHASER_SELECTION::get_first_free_chaser() const {
  for (int32_t i = 0; i < wanted_chasers && i < CHASE_ROWS; ++i) {
    PLAYER* p = candidates[i].player;
    if (p != nullptr && p->accepts_actions != 0 && !p->is_human_controlled()) return p;
  }
  return nullptr;
}

bool CHASER_SELECTION::is_window_over() const { return match_seam().match_time() >= window_end; }

bool CHASER_SELECTION::is_eligible(const PLAYER& p) const { return p.slot >= 0 && p.slot < 15 && eligible[p.slot] != 0; }

void CHASER_SELECTION::set_ineligible(const PLAYER& p) {
  if (p.slot >= 0 && p.slot < 15) eligible[p.slot] = 0;
}

void CHASER_SELECTION::update(PLAYER* reference) {
  if (team->defence_state != DEFENCE_ATTACKING) {
    for (LINE_RECORD& r : line_records) {
      r.send = 0;
      r.player = nullptr;
    }
    line_refill = 1;
  }
  if (const PLAYER* holder = ball.get_holder(); holder != nullptr && ball.has_carrier()) {
    ball_moving = holder->get_speed() > 1.5f ? 1 : 0;
  } else {
    const VECTOR_3D& v = ball.body.velocity;
    ball_moving = v.x * v.x + v.y * v.y + v.z * v.z > 1.5f ? 1 : 0;
  }
  refresh_eligibility();
  send_runners_behind_ball();
  send_deep_cover(1);
  VECTOR_3D point;
  float sprint_flag = 0.0f;
  update_line_reference(reference, point, sprint_flag);
  send_recovery_runs(point);
  place_defensive_line(point, sprint_flag);
  send_line_runs();
  team->defence_state = DEFENCE_ATTACKING;
}

void CHASER_SELECTION::refresh_eligibility() {
  const bool open_play = match_seam().phase_id() == PHASE_OPEN_PLAY;
  for (PLAYER& p : team->players) {
    // A man already on an intercept run may be redirected even while he accepts no other actions.
    const bool may_act = p.accepts_actions != 0 || runs_kind(p, INTERCEPT_RUN_ACTION_KIND);
    eligible[p.slot] = !p.is_human_controlled() && may_act && (open_play || p.is_free()) ? 1 : 0;
  }
  for (int32_t i = 0; i < wanted_chasers && i < CHASE_ROWS; ++i) {
    if (candidates[i].player != nullptr) set_ineligible(*candidates[i].player);
  }
}

void CHASER_SELECTION::send_runners_behind_ball() {
  const VECTOR_3D b = *ball.get_position();
  const float vx = ball.body.velocity.x;
  const bool toward_attack = team->side == 1 ? vx < -3.0f : vx > 3.0f;
  for (PLAYER& p : team->players) {
    if (!is_eligible(p) || p.is_offside() == 0) continue;
    // A ball well off and going their way fast enough: they will be put onside by it.
    if (!ball.has_carrier() && p.ball_distance_sq > 100.0f && toward_attack) continue;
    // He retreats in his own lane to 12 m behind the ball: for side 0 and a ball at x = 10, to x =
    // -2.
    const VECTOR_3D target(back_from(*team, b.x, 12.0f), 0.0f, p.kinematics.position.z);
    send_intercept_run(p, target, p.speed_class[3], 0);
    set_ineligible(p);
  }
  // Counted afresh because set_ineligible does not touch the count. Later steps lower it by hand
  // as they take men, and place_defensive_line relies on it matching the table.
  eligible_count = 0;
  for (uint8_t e : eligible) eligible_count += e;
}

void CHASER_SELECTION::send_deep_cover(int32_t flag) {
  const VECTOR_3D b = *ball.get_position();
  float e = 0.0f;
  float x = 0.0f;
  if (team->side == 1) {
    // The signed distance from back_far behind the ball to the own try line. For side 1, a ball at
    // x = 0 leaves 42 m and puts the cover at 27.3; with under 10 m left he stands at 52, behind
    // the line.
    e = TRY_LINE - (b.x + back_far);
    x = e < 10.0f ? 52.0f : b.x + 0.65f * e;
  } else {
    e = -TRY_LINE - (b.x - back_far);
    x = e > -10.0f ? -52.0f : b.x + 0.65f * e;
  }
  float z = b.z;
  // With more than 22 m behind him he shifts 10 m across toward the middle, which can carry him
  // past it: z = 20 gives 10, z = 3 gives -7.
  if (std::fabs(e) > 22.0f) z = b.z > 0.0f ? b.z - 10.0f : b.z + 10.0f;
  PLAYER* cover = &team->players[COVER_SLOT];
  if (flag != 0 && !is_eligible(*cover)) cover = &team->players[SECOND_COVER_SLOT];
  const float dx = x - cover->kinematics.position.x;
  const float dz = z - cover->kinematics.position.z;
  const float speed = dx * dx + dz * dz > 16.0f ? cover->speed_class[2] : cover->speed_class[1];
  send_intercept_run(*cover, VECTOR_3D(x, 0.0f, z), speed, flag != 0 && ball_moving != 0 ? 0 : 1);
  if (flag != 0 && is_eligible(*cover)) {
    set_ineligible(*cover);
    --eligible_count;
  }
}

void CHASER_SELECTION::update_line_reference(PLAYER* reference, VECTOR_3D& point, float& sprint_flag) {
  if (reference != nullptr) {
    point = reference->kinematics.position;
    sprint_flag = reference->get_speed() > reference->speed_class[3] - 1.0f ? 1.0f : 0.0f;
  } else {
    point = *ball.get_position();
    sprint_flag = 0.0f;
  }
  const bool away = team->side == 1;
  if (line_refill != 0) {
    for (int32_t k = 0; k < LINE_RECORDS; ++k) line_records[k].player = team->lateral_order[k];
    line_pending = 1;
    line_loose = 0;
    line_refill = 0;
  } else if (line_moving == 0) {
    // The line holds its depth while the reference stays within 10 m in front of it. For side 1
    // with the line at 5, that is x from -5 to 5.
    const bool left_band = away ? point.x > line_x || point.x < line_x - LINE_BAND
                                : point.x < line_x || point.x > line_x + LINE_BAND;
    if (left_band) line_moving = 1;
  }
  if (line_pending == 0) {
    // While the ball stays loose the depth is worked out every second tick.
    if (!ball.has_carrier()) {
      line_pending = 1;
      line_loose = 1;
    }
    return;
  }
  line_moving = 0;
  line_blend_time = 0.0f;
  const bool near = near_own_line(*team, point);
  // The line stands 5 m back, or 2 m near the own try line; the loose-ball depths are 8 m and 4 m
  // and stay in use until the next refill.
  const float depth = line_loose != 0 ? (near ? back_near : back_far) : (near ? back_near - 2.0f : back_far - 3.0f);
  line_x = back_from(*team, point.x, depth);
  line_pending = 0;
}

void CHASER_SELECTION::send_recovery_runs(const VECTOR_3D& point) {
  const bool away = team->side == 1;
  for (LINE_RECORD& r : line_records) {
    PLAYER* q = r.player;
    if (q == nullptr) continue;
    if (!is_eligible(*q)) {
      // Cleared so that a target from an earlier tick is not sent again.
      r.send = 0;
      continue;
    }
    const VECTOR_3D& at = q->kinematics.position;
    const bool in_front = away ? point.x - at.x > -front_margin : point.x - at.x < front_margin;
    if (!in_front) continue;
    // The target lies halfway between the reference and a spot 30 m behind the man. For side 1, a
    // man at x = 10 with the reference at 15 runs to 27.5.
    r.target = VECTOR_3D(((away ? at.x + 30.0f : at.x - 30.0f) + point.x) * 0.5f, (at.y + point.y) * 0.5f,
                         (at.z + point.z) * 0.5f);
    r.speed = q->speed_class[3];
    r.send = 1;
    set_ineligible(*q);
    --eligible_count;
  }
}

void CHASER_SELECTION::place_defensive_line(const VECTOR_3D& point, float sprint_flag) {
  const int32_t n_eligible = eligible_count;
  const auto a = static_cast<int32_t>((TOUCH_LINE - point.z) / 4.0f);
  const auto b = static_cast<int32_t>((TOUCH_LINE + point.z) / 4.0f);
  const int32_t half = n_eligible / 2;
  // j numbers the places across the pitch, 0 level with the reference and positive toward larger
  // z. It starts at the highest place and falls by one per man. Eight men with the reference at z
  // = 0 take 4 down to -3; at z = 20 only three places fit on the near side, so they take 3 down
  // to -4.
  int32_t j = b > a ? std::min(a, half) : n_eligible - std::min(b, half);

  float c = line_x;
  if (line_moving != 0) {
    c = back_from(*team, point.x, near_own_line(*team, point) ? back_near : back_far);
    // The line slides from its fixed depth to the moving one, halfway after 0.75 s, so that it
    // does not jump.
    if (line_blend_time < LINE_BLEND) {
      const float f = line_blend_time * 0.6666667f;
      c = (1.0f - f) * line_x + f * c;
    }
    line_blend_time += match_seam().frame_time();
  }
  const bool away = team->side == 1;
  const float s_out = away ? -outer_slope : outer_slope;
  const float s_in = away ? -inner_slope : inner_slope;
  // With six or more men the places within three of the centre are 2 m apart and the outer ones 4
  // m. The constants 6 and 12 join the two: place 3 is 6 m across and place 4 is 10 m.
  const bool wide = n_eligible >= 6;

  for (int32_t k = LINE_RECORDS - 1; k >= 0; --k) {
    LINE_RECORD& r = line_records[k];
    PLAYER* p = r.player;
    if (p == nullptr || !is_eligible(*p)) continue;
    const auto fj = static_cast<float>(j);
    float x = 0.0f;
    float z = 0.0f;
    if (!wide) {
      x = c + s_out * std::fabs(4.0f * fj);
      z = point.z + 4.0f * fj;
    } else if (std::abs(j) < 4) {
      x = c + s_in * std::fabs(2.0f * fj);
      z = point.z + 2.0f * fj;
    } else if (j >= 4) {
      x = c + 6.0f * s_in + s_out * std::fabs(4.0f * fj - 12.0f);
      z = point.z + 4.0f * fj - 6.0f;
    } else {
      x = c + 6.0f * s_in + s_out * std::fabs(4.0f * fj + 12.0f);
      z = point.z + 4.0f * fj + 6.0f;
    }
    x = away ? std::min(x, 49.0f) : std::max(x, -49.0f);
    // Places 2 and -2 drop 5 m behind the slant. This follows the clamp, so they can stand deeper
    // than 49.
    if (wide && std::abs(j) == 2) x = back_from(*team, x, 5.0f);
    if (j == 0 && engaged_tackler != nullptr) x = back_from(*team, point.x, 2.0f);

    const float dx = x - p->kinematics.position.x;
    const float dz = z - p->kinematics.position.z;
    const float dd = dx * dx + dz * dz;
    const bool forward = away ? dx < 0.0f : dx > 0.0f;
    int32_t speed_class = 0;
    // Moving up by less than 15 m never uses the top speed class.
    if (forward && std::fabs(dx) < 15.0f) {
      speed_class = dd > 36.0f ? 2 : dd > 4.0f ? 1 : 0;
    } else if (sprint_flag > 0.5f && std::abs(j) < 3) {
      speed_class = dd > 25.0f ? 3 : dd > 9.0f ? 2 : 1;
    } else {
      speed_class = dd > 64.0f ? 3 : dd > 25.0f ? 2 : dd > 4.0f ? 1 : 0;
    }
    r.target = VECTOR_3D(x, 0.0f, z);
    r.speed = p->speed_class[speed_class];
    r.send = 1;
    set_ineligible(*p);
    // Only a placed man uses up a number, so skipped records leave no gap in the line.
    --j;
  }
}

void CHASER_SELECTION::send_line_runs() {
  // Recovery targets and line places go out together here, one order per record.
  for (LINE_RECORD& r : line_records) {
    if (r.send == 0 || r.player == nullptr) continue;
    send_intercept_run(*r.player, r.target, r.speed, ball_moving == 0 ? 1 : 0);
  }
}
