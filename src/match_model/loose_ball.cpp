// Who goes for a loose ball. Each tick a team with the ball loose keeps one catcher, chosen as the
// player who needs the least constant acceleration to be where the ball comes down when it does;
// a high ball kicked at the team also sends two runners to just beside the landing point.
#include <cfloat>
#include <cmath>

#include "core/random.h"
#include "match_model/actions_seam.h"
#include "match_model/ball.h"
#include "match_model/ball_intercept_table.h"
#include "match_model/team.h"

namespace {

constexpr int32_t CATCH_PRIORITY = 375;
constexpr int32_t RUNNER_PRIORITY = 200;
constexpr float NO_CHOICE = 10000.0f;
constexpr float HIGH_BALL = 10.0f;
constexpr float RUNNER_SPACING = 2.0f;
constexpr float RUNNER_RESEND_SQ = 25.0f;
constexpr float BOUNCE_TIME_FLOOR = 1.0f;
constexpr int32_t SPRINT = 3;
// Roughly 71 contests in 100 let offside players go for the ball.
constexpr int32_t OFFSIDE_IGNORED_PERCENT = 71;
// A component at or beyond this cannot be squared into a finite size; T = 0 makes it NaN.
const float UNREACHABLE = 0.5f * std::sqrt(FLT_MAX);

// Where and when the ball is to be met, with 2 / T^2 worked out once.
struct MEETING {
  float x, z, t, factor;
};

MEETING meeting(const VECTOR_3D& point, float t) { return MEETING{point.x, point.z, t, 2.0f / (t * t)}; }

// The player's position and velocity across the pitch, read once for all his meetings.
struct MOVER {
  float x, z, vx, vz;
};

MOVER mover(const PLAYER& p) {
  VECTOR_3D v;
  p.get_velocity(v);
  return MOVER{p.kinematics.position.x, p.kinematics.position.z, v.x, v.z};
}

// The squared size of the constant acceleration (x and z) that takes the player to the point in
// the time, or none when it cannot be had.
bool required_acceleration(const MOVER& p, const MEETING& at, float& size) {
  const float ax = (at.x - p.x - at.t * p.vx) * at.factor;
  const float az = (at.z - p.z - at.t * p.vz) * at.factor;
  if (!(std::fabs(ax) < UNREACHABLE) || !(std::fabs(az) < UNREACHABLE)) return false;
  size = ax * ax + az * az;
  return true;
}

bool is_catching(int32_t kind) {
  return kind == RECEIVE_PASS_ACTION_KIND || kind == CATCH_ACTION_KIND || kind == REACH_CATCH_ACTION_KIND;
}

void send_runner(PLAYER& runner, const VECTOR_3D& landing, int32_t k) {
  ACTION_STORAGE storage;
  const VECTOR_3D target = landing + VECTOR_3D(0.0f, 0.0f, RUNNER_SPACING * static_cast<float>(k));
  runner.push_action(
      *actions_seam().build_intercept_run(&storage, &runner, RUNNER_PRIORITY, target, runner.speed_class[SPRINT], 0));
}

void send_catch(PLAYER& catcher) {
  ACTION_STORAGE storage;
  catcher.push_action(*actions_seam().build_catch(&storage, &catcher, CATCH_PRIORITY));
}

}  // namespace

void TEAM::contest_loose_ball() {
  if (ball.has_carrier()) {
    if (contest_active != 0) {
      catcher = nullptr;
      support_runners[0] = nullptr;
      support_runners[1] = nullptr;
      early_runners_sent = 0;
      wins_race_to_ball_flag = 0;
      scrum_half_kept_out = 0;
      near_own_line = 0;
      new_contest = 1;
      contest_active = 0;
    }
    return;
  }
  contest_active = 1;
  BALL_INTERCEPT_TABLE& arrivals = ball_intercept_table;

  if (catcher != nullptr) {
    const PLAYER_ACTION* current = catcher->current_action;
    if (current != nullptr && is_catching(current->kind) && catcher->accepts_actions == 0) {
      if (support_runners[0] != nullptr || support_runners[1] != nullptr) {
        arrivals.refresh();
        const VECTOR_3D landing = *arrivals.get_point(0);
        for (int32_t k = 1; k <= 2; ++k) {
          PLAYER* runner = support_runners[k - 1];
          if (runner == nullptr) continue;
          const float dx = runner->kinematics.position.x - landing.x;
          const float dz = runner->kinematics.position.z - landing.z;
          if (dx * dx + dz * dz > RUNNER_RESEND_SQ) send_runner(*runner, landing, k);
        }
      }
      const PLAYER* theirs = opponents->catcher;
      wins_race_to_ball_flag =
          (catcher->flags & PERSON_STEERED) != 0 && (theirs == nullptr || theirs->arrival_time > catcher->arrival_time)
              ? 1
              : 0;
      return;
    }
    catcher = nullptr;
    support_runners[0] = nullptr;
    support_runners[1] = nullptr;
    wins_race_to_ball_flag = 0;
  }

  const bool usable = arrivals.refresh();

  // A high ball coming at the team: the three best placed go at once, once per contest. At an
  // exactly sideways ball side 0 responds and side 1 does not.
  const float vx = ball.body.velocity.x;
  const bool coming_at_us = side == 0 ? !(vx > 0.0f) : !(vx <= 0.0f);
  if (early_runners_sent == 0 && ball.get_apex_height() > HIGH_BALL && coming_at_us && usable &&
      arrivals.is_reachable(0)) {
    const VECTOR_3D landing = *arrivals.get_point(0);
    const MEETING at = meeting(landing, arrivals.time_to(0));
    PLAYER* best[3] = {};
    float sizes[3] = {NO_CHOICE, NO_CHOICE, NO_CHOICE};
    for (PLAYER& p : players) {
      float m = 0.0f;
      if (p.accepts_actions == 0 || p.is_offside() != 0 || !required_acceleration(mover(p), at, m)) continue;
      for (int32_t k = 0; k < 3; ++k) {
        if (m < sizes[k]) {
          for (int32_t j = 2; j > k; --j) {
            sizes[j] = sizes[j - 1];
            best[j] = best[j - 1];
          }
          sizes[k] = m;
          best[k] = &p;
          break;
        }
      }
    }
    if (best[0] != nullptr) {
      ACTION_STORAGE storage;
      best[0]->push_action(*actions_seam().build_reach_catch(&storage, best[0], CATCH_PRIORITY));
      catcher = best[0];
      for (int32_t k = 1; k <= 2; ++k) {
        support_runners[k - 1] = best[k];
        if (best[k] != nullptr) send_runner(*best[k], landing, k);
      }
      early_runners_sent = 1;
      return;
    }
  }

  if (new_contest != 0) {
    respect_offside = random_int() * 100 / RANDOM_MAX < OFFSIDE_IGNORED_PERCENT ? 0 : 1;
    new_contest = 0;
  }
  const auto may_go = [this](const PLAYER& p) {
    return p.accepts_actions != 0 && !(respect_offside != 0 && p.is_offside() != 0);
  };

  if (usable) {
    if (intended_receiver != nullptr) {
      send_catch(*intended_receiver);
      catcher = intended_receiver;
      intended_receiver = nullptr;
      return;
    }
    MEETING meetings[ARRIVAL_ENTRIES];
    int32_t entries = 0;
    for (int32_t j = 0; j < ARRIVAL_ENTRIES; ++j) {
      if (arrivals.is_reachable(j)) meetings[entries++] = meeting(*arrivals.get_point(j), arrivals.time_to(j));
    }
    PLAYER* chosen = nullptr;
    float smallest = NO_CHOICE;
    for (PLAYER& p : players) {
      if (!may_go(p)) continue;
      if (scrum_half_kept_out != 0 && p.slot == SCRUM_HALF_SLOT) continue;
      const MOVER from = mover(p);
      for (int32_t j = 0; j < entries; ++j) {
        float m = 0.0f;
        if (required_acceleration(from, meetings[j], m) && m < smallest) {
          smallest = m;
          chosen = &p;
        }
      }
    }
    if (chosen == nullptr) return;
    send_catch(*chosen);
    catcher = chosen;
    return;
  }

  // Nothing to catch in the air: whoever gets to where it next comes to ground picks it up.
  float t = 0.0f;
  VECTOR_3D bounce;
  if (!ball.get_last_flight_event(t, bounce) || pitch_zone(bounce) == ZONE_DEAD) return;
  if (t < BOUNCE_TIME_FLOOR) t = BOUNCE_TIME_FLOOR;
  const MEETING at = meeting(bounce, t);
  PLAYER* chosen = nullptr;
  float smallest = NO_CHOICE;
  for (PLAYER& p : players) {
    float m = 0.0f;
    if (!may_go(p) || p.is_human_controlled() || !required_acceleration(mover(p), at, m)) continue;
    if (m < smallest) {
      smallest = m;
      chosen = &p;
    }
  }
  if (chosen == nullptr) return;
  ACTION_STORAGE storage;
  chosen->push_action(*actions_seam().build_receive_pass(&storage, chosen, CATCH_PRIORITY, 1));
  catcher = chosen;
}
