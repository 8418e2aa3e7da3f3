// Before anyone kicks: how far and from where this player can kick with a kind of kick, and where
// the ball should go for a purpose (to touch, downfield, over or through the defence, at the posts,
// straight on). A plan fails when it cannot be met: too far, facing the wrong way, opponents where
// it would land, or landing out of play.
#include <cmath>

#include "match_model/ball.h"
#include "match_model/kick_module.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/squad.h"
#include "match_model/team.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr int32_t PHASE_OPEN_PLAY = 11;
constexpr int32_t PHASE_FREE_KICK_TOUCH = 17;
constexpr int32_t PHASE_PENALTY_TOUCH = 25;
constexpr uint32_t MOOD_SHORT_TOUCH_GAINS = 1u << 3;

constexpr float REACH_MARGIN = 0.5f;
// Touch lies at z = 34.5, so the first aim, 37.3, lands 2.8 m out and the second, 31.7, as far
// inside.
constexpr float BEYOND_TOUCH_Z = 34.5f + 2.8f;
constexpr float SHORT_OF_TOUCH_Z = 34.5f - 2.8f;
constexpr float TRY_LINE_X = 50.0f;
constexpr float SHORT_OF_TRY_LINE_X = 47.0f;
constexpr float OPPONENTS_22_X = 28.0f;
constexpr float DEAD_BALL_BEYOND_POSTS = 22.5f;
constexpr float KEEP_IN_FIELD_Z = 34.5f - 3.0f;
constexpr float STRAIGHT_ON_IN_FIELD_Z = 34.5f - 4.0f;
constexpr float BEHIND_LAST_DEFENDER = 6.0f;
constexpr float AWARE = 0.8f;
constexpr float TOUCH_TURN = 0.785398f;
constexpr float WIDE_TURN = 1.0471976f;
constexpr float DROP_GOAL_TURN = 0.785398f;
constexpr float SHORTEST_SHORT_KICK = 5.0f;
constexpr float SQUARE_TO_POSTS = 0.01f;
constexpr float SHORT_TOUCH_GAIN = 12.0f;
constexpr float LONG_TOUCH_GAIN = 22.0f;

bool is_left_footed(const PLAYER& p) { return p.squad_player != nullptr && p.squad_player->footedness == 0; }

int32_t box_score(const PLAYER& p, const VECTOR_3D& centre, float half) {
  return p.get_team().count_opponents_in_box(centre, half, half);
}

VECTOR_3D along(float length, float heading) {
  return VECTOR_3D(length * std::sin(heading), 0.0f, length * std::cos(heading));
}

bool turned_too_far(float heading, float h, float limit) { return std::fabs(angle_difference(heading, h)) > limit; }

// How far along x a touch kick goes for a reach and a distance across: the rest of the reach, short
// of the try line.
float touch_run(const PLAYER& p, float reach, float across, float spot_x) {
  // The reach is the hypotenuse: 40 m with 24 m across leaves 32 m along x. Callers first refuse
  // an across greater than the reach, since the root of a negative number would give NaN.
  float f = std::sqrt(reach * reach - across * across);
  if (p.side == 1) f = -f;
  // From x = 30 a run of 32 would pass the try line at 50, so it is cut to 17 and lands at 47.
  if (p.side == 0 && spot_x + f > TRY_LINE_X) f = SHORT_OF_TRY_LINE_X - spot_x;
  if (p.side == 1 && spot_x + f < -TRY_LINE_X) f = -SHORT_OF_TRY_LINE_X - spot_x;
  return f;
}

}  // namespace

void PLAYER::get_kick_profile(int32_t action_kind, float& distance, VECTOR_3D& contact_offset, float& contact_time,
                              float& skill) const {
  const float s = attributes.kicking;
  skill = s;
  const bool left = is_left_footed(*this);
  const bool running = match_seam().phase_id() == PHASE_OPEN_PLAY && get_speed() > speed_class[0];
  const float scale = body_scale;
  const KICK_STATE& k = kick_state;
  switch (action_kind) {
    case PUNT_ACTION_KIND:
      // The distance falls from its maximum with lower kicking: at 0.6 a running punt reaches 36 m
      // and a standing one 37.6 m.
      distance = running ? 45.0f - 22.5f * (1.0f - s) : 47.0f - 23.5f * (1.0f - s);
      if (running) {
        kick_offset_28_running(contact_offset, scale, left);
        contact_time = k.contact_points[KICK_CONTACT_PUNT_RUNNING].length;
      } else {
        kick_offset_28_standing(contact_offset, scale, left);
        contact_time = k.contact_points[KICK_CONTACT_PUNT_STANDING].length;
      }
      return;
    case DROP_KICK_ACTION_KIND:
      distance = 47.0f - 23.5f * (1.0f - s);
      if (running) {
        kick_offset_29_running(contact_offset, scale, left);
        contact_time = k.contact_points[KICK_CONTACT_DROP_RUNNING].length;
      } else if (match_seam().phase_id() == PHASE_OPEN_PLAY) {
        // The standing drop kick of open play strikes with the standing punt's clip.
        kick_offset_28_standing(contact_offset, scale, left);
        contact_time = k.contact_points[KICK_CONTACT_PUNT_STANDING].length;
      } else {
        kick_offset_29_standing(contact_offset, scale, left);
        contact_time = k.contact_points[KICK_CONTACT_DROP_STANDING].length;
      }
      return;
    case UP_AND_UNDER_ACTION_KIND:
      // Skill is squared here, so the loss comes sooner: at 0.6 the distance is 27.72 m, where a
      // linear fall would leave 29.7 m.
      distance = 33.0f - 8.25f * (1.0f - s * s);
      kick_offset_30(contact_offset, scale, left);
      contact_time = k.contact_points[KICK_CONTACT_CHIP].length;
      return;
    case GRUBBER_KICK_ACTION_KIND:
      distance = 12.0f - 3.0f * (1.0f - s);
      kick_offset_31(contact_offset, scale, left);
      contact_time = k.contact_points[KICK_CONTACT_GRUBBER].length;
      return;
    case KICK_OFF_ACTION_KIND:
    case GOAL_KICK_ACTION_KIND: {
      const bool at_goal = action_kind == GOAL_KICK_ACTION_KIND;
      distance = at_goal ? 50.0f - 22.5f * (1.0f - s) : 45.0f - 22.5f * (1.0f - s);
      kick_offset_32_33(contact_offset, scale, left, at_goal);
      contact_time = kick_contact_time_32_33(at_goal);
      return;
    }
    case SOCCER_KICK_ACTION_KIND:
      distance = 13.0f - 3.25f * (1.0f - s);
      kick_offset_34(contact_offset, scale, left);
      contact_time = k.contact_points[KICK_CONTACT_SOCCER].length;
      return;
    default:
      // An unlisted kind sets only skill; distance, offset and time keep what the caller put in
      // them.
      return;
  }
}

bool PLAYER::plan_kick(int32_t plan_kind, VECTOR_3D& out, bool use_stored_spot, int32_t action_kind) {
  // Besides out, this writes the shared state: strength, contact time, spot offset and
  // max_distance are set even when the plan fails, and without a stored spot so are the reference
  // heading and the spot. out is an offset, not a pitch position, and the caller has to store it
  // as the aim.
  KICK_STATE& k = kick_state;
  float distance = 0.0f;
  get_kick_profile(action_kind, distance, k.spot_offset, k.contact_time, k.strength);
  k.max_distance = distance - REACH_MARGIN;
  const float reach = k.max_distance;
  const float h = get_heading();
  const VECTOR_3D& at = kinematics.position;
  if (!use_stored_spot) {
    k.reference_heading = h;
    VECTOR_3D offset = k.spot_offset;
    offset.rotate_y(h);
    k.spot = at + offset;
  }
  const VECTOR_3D spot = k.spot;
  const bool aware = attributes.awareness > AWARE;

  switch (plan_kind) {
    case 0:
    case 1: {
      const float aim_z = plan_kind == 0 ? BEYOND_TOUCH_Z : SHORT_OF_TOUCH_Z;
      float dz = aim_z - (use_stored_spot ? spot.z : at.z);
      // A player already beyond the aimed line has nothing to cover across, so the whole reach
      // goes along x.
      if (dz < 0.0f) dz = 0.0f;
      if (dz > reach) return false;
      const float f = touch_run(*this, reach, dz, spot.x);
      // The heading limit applies only to a player kicking as he stands; with a stored spot the
      // direction is free.
      if (!use_stored_spot && turned_too_far(std::atan2(f, dz), h, TOUCH_TURN)) return false;
      out = VECTOR_3D(f, 0.0f, aim_z - spot.z);
      // Only the plan that stays in the field cares about opponents here, and only an aware player
      // sees them.
      return !(plan_kind == 1 && aware && box_score(*this, spot + out, 3.0f) != 0);
    }
    case 2:
    case 3: {
      const float aim_z = plan_kind == 2 ? -BEYOND_TOUCH_Z : -SHORT_OF_TOUCH_Z;
      float dz = (use_stored_spot ? spot.z : at.z) - aim_z;
      if (dz < 0.0f) dz = 0.0f;
      if (dz > reach) return false;
      const float f = touch_run(*this, reach, dz, spot.x);
      if (!use_stored_spot && turned_too_far(std::atan2(f, -dz), h, WIDE_TURN)) return false;
      out = VECTOR_3D(f, 0.0f, aim_z - spot.z);
      return !(plan_kind == 3 && aware && box_score(*this, spot + out, 2.0f) != 0);
    }
    case 4: {
      const int32_t zone = get_team().back_line.get_tactic_zone();
      // Zones 1 and 4 kick along the player's heading, the other zones straight toward the
      // opponents' line. An aware player caps the length at his x distance from their 22: from x =
      // 10 on side 0 that is 18 m.
      const float a = zone == 1 || zone == 4 ? h : (side == 0 ? PI / 2.0f : -PI / 2.0f);
      float length = reach;
      if (aware) {
        const float to_22 = std::fabs((side == 0 ? OPPONENTS_22_X : -OPPONENTS_22_X) - at.x);
        if (to_22 < length) length = to_22;
      }
      if (!use_stored_spot && turned_too_far(a, h, WIDE_TURN)) return false;
      out = along(length, a);
      return true;
    }
    case 5:
      switch (action_kind) {
        case UP_AND_UNDER_ACTION_KIND: {
          out = along(reach, h);
          if (aware) {
            const int32_t zone = pitch_zone(spot + out);
            if (zone == ZONE_TOUCH || zone == ZONE_IN_GOAL || zone == ZONE_DEAD) return false;
          }
          if (std::fabs(at.z + out.z) > KEEP_IN_FIELD_Z) return false;
          return box_score(*this, at + out, 1.0f) == 0;
        }
        case PUNT_ACTION_KIND: {
          // Over the deepest defender, landing 6 m behind him.
          const TEAM& opponents = get_opponents();
          // Relies on along_order running by x, so the deepest opponent is at the end for side 0
          // and at the start for side 1.
          const PLAYER* deepest = side == 0 ? opponents.along_order[TEAM_SIZE - 1] : opponents.along_order[0];
          if (deepest == nullptr) return false;
          out = along(std::fabs(deepest->kinematics.position.x - at.x) + BEHIND_LAST_DEFENDER, h);
          return box_score(*this, at + out, 4.0f) == 0;
        }
        case GRUBBER_KICK_ACTION_KIND: {
          const int32_t longest = static_cast<int32_t>(reach);
          if (longest <= 4) return false;
          // Tries whole metres from the longest down to 5 and takes the first clear landing: a
          // reach of 10.3 gives 10, then 9 and so on.
          for (int32_t n = longest; n >= static_cast<int32_t>(SHORTEST_SHORT_KICK); --n) {
            out = along(static_cast<float>(n), h);
            if (box_score(*this, at + out, 1.0f) == 0) return true;
          }
          return false;
        }
        default:
          return false;
      }
    case 6: {
      // Through the posts to the dead-ball line.
      const VECTOR_3D goal(side == 0 ? TRY_LINE_X : -TRY_LINE_X, 0.0f, 0.0f);
      const VECTOR_3D v = goal - spot;
      // Level with the goal line the line through the posts never reaches the dead-ball line.
      if (std::fabs(v.x) < SQUARE_TO_POSTS) return false;
      // Stretches the line to the posts until it has gone 22.5 m further in x. From (30, 0, 10) on
      // side 0, v is (20, 0, -10), the factor 2.125, and the ball is aimed at x = 72.5.
      VECTOR_3D drop = v * (1.0f + DEAD_BALL_BEYOND_POSTS / std::fabs(v.x));
      drop.y = 0.0f;
      const float length = horizontal_length(drop);
      if (!use_stored_spot) {
        if (length > reach || turned_too_far(std::atan2(drop.x, drop.z), h, DROP_GOAL_TURN)) return false;
      } else if (length > reach) {
        // From a stored spot a kick that is too long is shortened along the same line instead of
        // refused.
        drop = drop * (reach / length);
      }
      out = drop;
      return true;
    }
    case 7: {
      float length = reach;
      if (aware) {
        const float to_line = std::fabs((side == 0 ? TRY_LINE_X : -TRY_LINE_X) - at.x);
        if (to_line < length) length = to_line;
      }
      out = along(length, h);
      if (std::fabs(out.z + at.z) > STRAIGHT_ON_IN_FIELD_Z) return false;
      return box_score(*this, at + out, 2.0f) == 0;
    }
    default:
      return false;
  }
}

void PLAYER::plan_touch_kick() {
  // Needs kick_state.spot set beforehand, since the plans run from the stored spot. Below, a is
  // the plan for a spot at positive z and b the one for the other side.
  KICK_STATE& k = kick_state;
  const int32_t phase = match_seam().phase_id();
  const bool short_gains = (get_team().mood_flags & MOOD_SHORT_TOUCH_GAINS) != 0;
  int32_t a = 0;
  int32_t b = 0;
  if (phase == PHASE_PENALTY_TOUCH) {
    b = 2;
  } else if (phase == PHASE_FREE_KICK_TOUCH) {
    // A free kick is aimed straight out only from inside the own 22 or when the team's mood
    // accepts short gains; otherwise it is aimed to land in the field.
    const bool own_22 = side == 0 ? k.spot.x < -OPPONENTS_22_X : k.spot.x > OPPONENTS_22_X;
    a = own_22 || short_gains ? 0 : 1;
    b = own_22 || short_gains ? 2 : 3;
  }
  const int32_t chosen = k.spot.z > 0.0f ? a : b;
  VECTOR_3D out;
  const bool planned = plan_kick(chosen, out, true, PUNT_ACTION_KIND);
  const float gain = chosen == 0 || chosen == 2 ? SHORT_TOUCH_GAIN : LONG_TOUCH_GAIN;
  // A touch plan that fails or gains too little is replaced by plan 4, which cannot fail from a
  // stored spot. A 10 m gain under plan 0 is dropped for missing 12 m, unless the mood accepts it.
  if (!planned || !(std::fabs(out.x) > gain || short_gains)) plan_kick(4, out, true, PUNT_ACTION_KIND);
  k.aim = out;
}

void PLAYER::plan_restart_kick() {
  VECTOR_3D out;
  // Aims just inside the nearer touchline; plan 4 takes over when that is out of reach or an aware
  // kicker sees opponents there.
  if (!plan_kick(kick_state.spot.z > 0.0f ? 1 : 3, out, true, DROP_KICK_ACTION_KIND)) {
    plan_kick(4, out, true, DROP_KICK_ACTION_KIND);
  }
  kick_state.aim = out;
}
