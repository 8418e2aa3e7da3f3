/*
 * Gives players their next action after a score: one side closes in on the focal player and
 * celebrates near him, the conceding side mostly wanders. Both turn one shared offset by the
 * players' headings as they are visited, so a wander target depends on who was handled before. The
 * order of the slots is therefore part of the result.
 */
#include "match_flow/post_score_reactions.h"

#include <cmath>

#include "actions/reaction_actions.h"
#include "actions/run_to_action.h"
#include "core/random.h"
#include "match_model/player.h"
#include "match_model/player_placement.h"
#include "match_model/team.h"

namespace {
const VECTOR_3D START_WANDER_OFFSET(0.0f, 0.0f, 2.0f);
}  // namespace

// Carries over from player to player and from call to call until it is reset. The constant it
// starts from must stay defined before it.
VECTOR_3D reaction_wander_offset = START_WANDER_OFFSET;

void reset_reaction_wander_offset() { reaction_wander_offset = START_WANDER_OFFSET; }

namespace {

constexpr int32_t RUN_PRIORITY = 1;
constexpr int32_t CELEBRATION_PRIORITY = 2;
constexpr int32_t DISAPPOINTMENT_PRIORITY = 1000;
// Team-mates gather inside 6 m of the focal player and celebrate inside 5 m.
constexpr float GATHER_RANGE = 6.0f;
constexpr float CELEBRATE_RANGE = 5.0f;
constexpr uint32_t MOTION_STOP_DRIVEN = 0x1;
constexpr uint32_t ARRIVED_OR_FACING = MOTION_REST_A | MOTION_REST_B;

struct VARIANT {
  int32_t chance;  // the scorer celebrates when rand() % chance == 1
  int32_t scorer_style;
  int32_t mate_style;
};
constexpr VARIANT VARIANTS[3] = {{5, 2, 1}, {5, 1, 0}, {8, 1, 0}};

const VARIANT& variant_of(int32_t variant) {
  // The row is variant - 1, so the accepted values must lie in 1 to 3; others use the first row.
  return VARIANTS[variant >= SCORE_REACTION_CLOSE && variant <= SCORE_REACTION_CONVERSION ? variant - 1 : 0];
}

void run(PLAYER& p, const VECTOR_3D& target, float speed) {
  p.push_action(RUN_TO_ACTION(&p, RUN_PRIORITY, target, speed, target));
}

void celebrate(PLAYER& p, int32_t style) { p.push_action(CELEBRATION_ACTION(&p, CELEBRATION_PRIORITY, style)); }

bool still_running(const PLAYER& p) { return (p.motion_flags & ARRIVED_OR_FACING) == 0; }

// The offset turned about the vertical axis by an angle whose cosine and sine are given.
void turn_offset(float c, float s) {
  VECTOR_3D& o = reaction_wander_offset;
  // The new x is kept aside because the next line still needs the old one. With c = 0 and s = 1,
  // (0, 0, 2) becomes (2, 0, 0), its length unchanged.
  const float x = o.x * c + o.z * s;
  o.z = o.z * c - o.x * s;
  o.x = x;
}

void turn_offset_by(const PLAYER& p) {
  const float h = p.get_heading();
  turn_offset(std::cos(h), std::sin(h));
}

// A team-mate on his way to the focal player F.
void gather(PLAYER& p, const PLAYER& f, int32_t style) {
  const VECTOR_3D& at_f = f.kinematics.position;
  if (!p.is_within_of_player(f, GATHER_RANGE)) {
    // This run does not use the offset, but turning it shifts the wander targets of players
    // handled later.
    turn_offset_by(p);
    if ((p.motion_flags & MOTION_STOP_DRIVEN) == 0) {
      run(p, at_f, p.get_speed_class1());
    } else {
      run(p, p.get_move_target(), p.get_jog_speed());
    }
    return;
  }
  if (!p.is_within_of_player(f, CELEBRATE_RANGE)) {
    if ((p.motion_flags & MOTION_STOP_DRIVEN) != 0) {
      run(p, p.get_move_target(), p.get_jog_speed());
    } else if (still_running(p)) {
      turn_offset_by(p);
      run(p, p.get_move_target(), p.get_speed_class1());
    } else {
      run(p, at_f, p.get_speed_class1());
    }
  }
  // Players between 5 and 6 m also come here, after the run pushed above, and get a jog as well.
  // Inside 5 m a player celebrates only while slower than his class 1 speed.
  if (p.is_within_of_player(f, CELEBRATE_RANGE) && p.get_speed() < p.get_speed_class1()) {
    celebrate(p, style);
  } else {
    run(p, at_f, p.get_jog_speed());
  }
}

}  // namespace

void wander_step(PLAYER& p) {
  // Both turns are by his heading: its cosine and sine once.
  const float h = p.get_heading();
  const float c = std::cos(h);
  const float s = std::sin(h);
  turn_offset(c, s);
  const VECTOR_3D target = p.kinematics.position + reaction_wander_offset;
  if (!point_inside_playing_area(target)) {
    run(p, VECTOR_3D(), p.get_jog_speed());
    return;
  }
  // The target is already fixed, so this second turn only affects later users of the offset: at a
  // heading of 90 degrees (2, 0, 0) becomes (0, 0, -2). A target outside the playing area returns
  // earlier, after one turn.
  turn_offset(c, s);
  run(p, still_running(p) ? p.get_move_target() : target, p.get_jog_speed());
}

void react_to_score(TEAM& team, const PLAYER& focal, int32_t variant) {
  const VARIANT& v = variant_of(variant);
  for (int32_t i = 0; i < TEAM_SIZE; ++i) {
    PLAYER& p = team.players[i];
    // A skipped player neither draws a random number nor turns the offset.
    if (p.accepts_actions == 0) continue;
    // Slots are compared, not players, so focal must belong to this team.
    if (i == focal.slot) {
      if (random_int() % v.chance == 1) {
        celebrate(p, v.scorer_style);
      } else {
        wander_step(p);
      }
    } else {
      gather(p, focal, v.mate_style);
    }
  }
}

void react_to_conceding(TEAM& team) {
  for (int32_t i = 0; i < TEAM_SIZE; ++i) {
    PLAYER& p = team.players[i];
    // The second draw is made only when the first matches the slot.
    if (i == random_int() % 15 && random_int() % 25 == 1) {
      // Slot 3 gets here with draws of 18 and 26, as 18 % 15 = 3 and 26 % 25 = 1; the offset then
      // stays unturned.
      p.push_action(DISAPPOINTMENT_ACTION(&p, DISAPPOINTMENT_PRIORITY));
    } else {
      wander_step(p);
    }
  }
}
