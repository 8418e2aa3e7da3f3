// The scrum: the scenario scripts the scrum record the scrum phases would keep (engaged, the push
// body, who won the ball) and pushes each tick what those phases would push, printing the record
// with what the actions do.
#include <cmath>
#include <cstdio>

#include "action_lab/lab_world.h"
#include "action_lab/scenarios.h"
#include "actions/locomotion.h"
#include "actions/scrum_actions.h"
#include "match_model/ball.h"
#include "match_model/team.h"

namespace {

constexpr int32_t PHASE_ENGAGE = 39;
constexpr int32_t PHASE_FEED = 40;
constexpr int32_t PHASE_HOOK = 41;

float flat_distance(const VECTOR_3D& a, const VECTOR_3D& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void print_scrum() {
  std::printf(
      "scrum: phase %d engaged %d body (%.2f, %.2f) heading %.3f against_head %d struck %d %d half_done %d no8_done %d "
      "other_half_done %d\n",
      lab.phase, lab.scrum.engaged, lab.push_body.x, lab.push_body.z, lab.scrum.heading, lab.scrum.against_head,
      lab.scrum.struck[0], lab.scrum.struck[1], lab.scrum.half_done, lab.scrum.no8_done, lab.scrum.other_half_done);
}

// A pack's places from the push body in its own frame (x along its play): the front row at the
// body, the locks and flankers behind, the number 8 at the back.
const VECTOR_3D PACK_PLACES[8] = {
    {-0.55f, 0.0f, -0.55f}, {-0.55f, 0.0f, 0.0f}, {-0.55f, 0.0f, 0.55f}, {-1.35f, 0.0f, -0.3f},
    {-1.35f, 0.0f, 0.3f},   {-1.25f, 0.0f, -0.85f}, {-1.25f, 0.0f, 0.85f}, {-2.15f, 0.0f, 0.0f},
};

// Each forward's stance, push, hold and unbind clips by his shirt slot.
CONTEST_SLOT_RECORD pack_record(int32_t slot) { return CONTEST_SLOT_RECORD{{-1, -1, -1, 520 + slot, 532 + slot, 541 + slot, 554 + slot}}; }

struct PACK {
  PLAYER* forwards[8];
  PLAYER* half;
};

PACK bind_pack(int32_t team_index) {
  TEAM& team = teams[team_index];
  team.reset_contest_group();
  CONTEST_GROUP& group = team.contest_group;
  group.active = 1;
  const float along = team.side == 0 ? 1.0f : -1.0f;
  const float heading = team.side == 0 ? LOCO_HALF_PI : -LOCO_HALF_PI;
  PACK pack{};
  for (int32_t slot = 0; slot < 8; ++slot) {
    const VECTOR_3D offset(PACK_PLACES[slot].x * along, 0.0f, PACK_PLACES[slot].z * along);
    PLAYER& p = lab.add_player(team_index, slot, lab.push_body + offset, heading);
    group.add_member(p, offset, pack_record(slot));
    pack.forwards[slot] = &p;
  }
  return pack;
}

// What the scrum phases push every tick to the forwards: their stances until the ball is in,
// their binds from then on.
void hold_packs(const PACK (&packs)[2], bool bound) {
  for (int32_t t = 0; t < 2; ++t) {
    if (bound) {
      teams[t].contest_group.bind_members();
      continue;
    }
    for (PLAYER* f : packs[t].forwards) f->push_action(SCRUM_ACTION_56(f, 100));
  }
}

void scrum_put_in(float) {
  lab.clear();
  if (!lab.set_up_teams()) {
    lab.expect(false, "the tree's user team files load");
    return;
  }
  lab.phase = PHASE_ENGAGE;
  lab.contest_active = 1;
  lab.push_body = VECTOR_3D(10.0f, 0.0f, 5.0f);
  lab.scrum.heading = LOCO_HALF_PI;
  lab.scrum.engaged = 1;
  lab.scrum.feed = VECTOR_3D(1.6f, 0.0f, 2.5f);
  PACK packs[2] = {bind_pack(0), bind_pack(1)};
  // The put-in team's scrum-half at the mouth of the tunnel with the ball, the other beside his
  // own pack.
  PLAYER& half = lab.add_player(0, 8, lab.push_body + VECTOR_3D(-0.35f, 0.0f, -1.35f), 0.0f);
  PLAYER& other = lab.add_player(1, 8, lab.push_body + VECTOR_3D(1.0f, 0.0f, -1.35f), 0.0f);
  packs[0].half = &half;
  packs[1].half = &other;
  ball.give_to_player(half, 0.0f);
  PLAYER& hooker = *packs[0].forwards[1];
  PLAYER& number_8 = *packs[0].forwards[7];
  print_scrum();

  const int put_in_tick = ticks_for(0.5f);
  int launch_tick = -1;
  VECTOR_3D released;
  VECTOR_3D aim;
  float miss = -1.0f;
  int won_tick = -1;
  for (int tick = 1; tick <= ticks_for(8.0f); ++tick) {
    const bool ball_in = lab.phase >= PHASE_FEED;
    hold_packs(packs, ball_in);
    if (lab.phase == PHASE_ENGAGE) {
      half.push_action(SCRUM_ACTION_57B(&half, 100));
      other.push_action(SCRUM_ACTION_57A(&other, 100));
      if (tick >= put_in_tick) half.push_action(SCRUM_ACTION_59(&half, 1000, 0.5f));
    } else if (lab.phase == PHASE_FEED) {
      // The feed clears the strikes each tick; the put-in team's hooker strikes 0.2 s in.
      lab.scrum.struck[0] = lab.scrum.struck[1] = 0;
      half.push_action(SCRUM_ACTION_62(&half, 1000));
      other.push_action(SCRUM_ACTION_62(&other, 1000));
      if (tick >= launch_tick + ticks_for(0.2f)) {
        hooker.push_action(SCRUM_ACTION_60(&hooker, 1000, SCRUM_HOOKER_STRIKE, SCRUM_HOOKER_HOLD));
      }
    } else {
      if (lab.scrum.half_done == 0) {
        half.push_action(SCRUM_ACTION_63(&half, 1000, VECTOR_3D(-3.0f, 0.0f, 0.0f)));
      } else {
        half.push_action(SCRUM_ACTION_65(&half, 1000, VECTOR_3D(-3.0f, 0.0f, 0.0f)));
      }
      if (lab.scrum.no8_done == 0) number_8.push_action(SCRUM_ACTION_61(&number_8, 1000));
      if (lab.scrum.other_half_done == 0) {
        other.push_action(SCRUM_ACTION_64(&other, 1000, 1));
      } else {
        other.push_action(SCRUM_ACTION_66(&other, 1000));
      }
    }
    const VECTOR_3D ball_before = ball.body.position;
    lab.tick();
    if (launch_tick < 0 && ball.holder == nullptr) {
      launch_tick = tick;
      released = ball_before;
      aim = scrum_put_in_point(lab.push_body, released);
      lab.phase = PHASE_FEED;
      std::printf("scrum_put_in: the ball leaves the scrum-half on tick %d at (%.2f, %.2f, %.2f) for (%.2f, %.2f, %.2f)\n",
                  tick, released.x, released.y, released.z, aim.x, aim.y, aim.z);
      print_scrum();
    }
    if (launch_tick > 0 && tick == launch_tick + ticks_for(0.5f)) {
      miss = flat_distance(ball.body.position, aim);
      std::printf("scrum_put_in: after 0.5 s the ball is at (%.2f, %.2f, %.2f), %.3f m from the third point\n",
                  ball.body.position.x, ball.body.position.y, ball.body.position.z, miss);
    }
    // The put-in team's strike wins the ball once it is in the tunnel.
    if (won_tick < 0 && lab.phase == PHASE_FEED && miss >= 0.0f && lab.scrum.struck[0] != 0) {
      won_tick = tick;
      lab.scrum.against_head = 0;
      lab.phase = PHASE_HOOK;
      print_scrum();
    }
    if (lab.scrum.half_done != 0 && lab.scrum.no8_done != 0 && lab.scrum.other_half_done != 0) break;
  }
  print_scrum();
  const VECTOR_3D behind = lab.push_body + VECTOR_3D(-3.0f, 0.0f, 0.0f);
  std::printf("scrum_put_in: the number 8 %s the ball (clip %d); the scrum-half %.3f m from the back of the scrum (clip %d)\n",
              ball.holder == &number_8 ? "holds" : "does not hold", number_8.anim_state.get_anim(),
              flat_distance(half.kinematics.position, behind), half.anim_state.get_anim());
  lab.expect(launch_tick > 0, "scrum_put_in: the ball is put in");
  lab.expect(miss >= 0.0f && miss < 0.15f, "scrum_put_in: the ball at the one-third point after 0.5 s (%.3f m)", miss);
  lab.expect(won_tick > 0, "scrum_put_in: the hooker's strike sets struck");
  lab.expect(ball.holder == &number_8 && number_8.anim_state.get_anim() == SCRUM_NO8_LOOP,
             "scrum_put_in: the number 8 holds the ball in his loop");
  lab.expect(lab.scrum.no8_done == 1 && lab.scrum.half_done == 1, "scrum_put_in: no8_done and half_done set");
  lab.expect(flat_distance(half.kinematics.position, behind) < 0.2f, "scrum_put_in: the scrum-half at the back of the scrum");
  lab.expect(lab.scrum.other_half_done == 1, "scrum_put_in: the other scrum-half has stepped round");
}

}  // namespace

const SCENARIO scrum_scenarios[] = {
    {"scrum_put_in", scrum_put_in},
    {nullptr, nullptr},
};
