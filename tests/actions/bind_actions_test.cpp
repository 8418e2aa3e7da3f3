// The ruck and maul binders over the generated clip tree: a runner-in joining his place on the
// contest's push body, the release, the bound member's hold, and the turn over a clip held at its
// end.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/action_phases.h"
#include "actions/actions_world_seam.h"
#include "actions/bind_actions.h"
#include "actions/locomotion.h"
#include "ball_actions_fixture.h"
#include "match_model/animation_seam.h"
#include "match_model/contest_group.h"
#include "match_model/match_seam.h"

namespace {

// These stand at file level because the seam functions below capture nothing. A test changes them
// between ticks and the action sees the new value at its next query.
int32_t phase = ACTION_PHASE_RUCK_CONTEST;
int32_t contest = 1;
VECTOR_3D body(2.0f, 0.0f, 1.0f);

const MATCH_SEAM contest_match = [] {
  MATCH_SEAM t{};
  t.frame_time = [] { return ACTION_TICK; };
  t.phase_id = [] { return phase; };
  return t;
}();

const ACTIONS_WORLD_SEAM contest_world = [] {
  ACTIONS_WORLD_SEAM w{};
  w.contest_active = [] { return contest; };
  w.push_body_position = [](VECTOR_3D& out) { out = body; };
  return w;
}();

float flat_distance(const VECTOR_3D& a, const VECTOR_3D& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class BindActions : public BallActionFixture {
 protected:
  void SetUp() override {
    // The base installs its own recording world seam, so this fixture's must come after it. From
    // then on world calls no longer reach the record, and count_of finds nothing new.
    BallActionFixture::SetUp();
    install_match_seam(&contest_match);
    install_actions_world_seam(&contest_world);
    prepare();
  }
  // A ruck group with one place open and a contest running in the ruck phase.
  void prepare() {
    phase = ACTION_PHASE_RUCK_CONTEST;
    contest = 1;
    // Run again for each row: the row that joins leaves its binder as a member, and he would
    // otherwise still hold the open place.
    group.reset_and_detach();
    group.bind_offsets = offsets;
    group.slot_records = RUCK_SLOT_RECORDS;
    group.max_places = RUCK_PLACES;
    group.active = 1;
  }

  VECTOR_3D offsets[RUCK_PLACES] = {};
  CONTEST_GROUP group;
};

}  // namespace

TEST_F(BindActions, ARunnerInJoinsAtHisPlaceOrUnbindsOrIdlesByTheContestAndThePhase) {
  struct CASE {
    const char* name;
    int32_t contest_at_end;
    int32_t phase_after;
    int switch_at;
    bool joins;
  };
  // A switch_at of -1 never equals a tick, so the phase stays as it was. The last row moves it on
  // at tick 20, a third of a second into the run.
  const CASE cases[] = {
      {"joins the running contest", 1, ACTION_PHASE_RUCK_CONTEST, -1, true},
      {"no contest when the bind-in ends", 0, ACTION_PHASE_RUCK_CONTEST, -1, false},
      {"the phase moves on while he runs in", 1, ACTION_PHASE_OPEN_PLAY, 20, false},
  };
  int32_t slot = 3;
  for (const CASE& c : cases) {
    prepare();
    // A new slot for each row, 3, 4 and 5, so no binder carries over state from the row before.
    PLAYER& binder = put(0, slot++, VECTOR_3D(-6.0f, 0.0f, 4.0f), 0.0f);
    // Relative to the push body: his place is (2 - 1, 0, 1 + 0.5) = (1, 0, 1.5), about 7.4 m from
    // where he starts.
    const VECTOR_3D point(-1.0f, 0.0f, 0.5f);
    const BIND_ACTION_48 order(&binder, 700, &group, point);
    const CONTEST_SLOT_RECORD& r = RUCK_SLOT_RECORDS[0];
    binder.push_action(order);
    bool saw_bind_in = false;
    float miss_at_join = -1.0f;
    int ticks = 0;
    for (; ticks < 900; ++ticks) {
      if (ticks == c.switch_at) phase = c.phase_after;
      const int32_t clip = binder.anim_state.get_anim();
      // The contest's state is changed once a bind-in clip is playing, so he runs in with it still
      // on and meets the new value when the clip ends.
      if (clip == r.ids[0] || clip == r.ids[2]) {
        saw_bind_in = true;
        contest = c.contest_at_end;
      }
      step(binder);
      // Measured once, on the first tick he is a member, before any later movement of the group
      // can blur it. It stays at -1 if he never joins, which the check for at least 0 below
      // catches.
      if (miss_at_join < 0.0f && group.is_member(&binder)) miss_at_join = flat_distance(binder.kinematics.position, body + point);
      if (binder.current_action == nullptr || binder.current_action->kind != BIND_ACTION_48_KIND) break;
    }
    ASSERT_LT(ticks, 900) << c.name;
    EXPECT_EQ(group.is_member(&binder), c.joins) << c.name;
    if (c.joins) {
      EXPECT_TRUE(saw_bind_in) << c.name;
      EXPECT_GE(miss_at_join, 0.0f) << c.name;
      EXPECT_LT(miss_at_join, 0.2f) << c.name;
      EXPECT_EQ(group.binders_under_way, 0) << c.name;
      EXPECT_EQ(binder.anim_state.get_anim(), r.ids[4]) << c.name;
    } else if (c.switch_at >= 0) {
      // The phase changed before he reached his place, so no bind-in clip may have started; he
      // stands idle at speed 0.
      EXPECT_FALSE(saw_bind_in) << c.name;
      EXPECT_EQ(binder.anim_state.get_anim(), binder.choose_idle_animation()) << c.name;
      EXPECT_EQ(binder.kinematics.speed, 0.0f) << c.name;
    } else {
      // He unbinds instead of joining, and then stands.
      EXPECT_TRUE(saw_bind_in) << c.name;
      EXPECT_EQ(binder.anim_state.get_anim(), binder.choose_idle_animation()) << c.name;
      EXPECT_EQ(group.binders_under_way, 1) << c.name;
    }
  }
}

TEST_F(BindActions, AReleasePlaysTheUnbindingClipQuickenedThenStands) {
  PLAYER& member = put(0, 2, VECTOR_3D(1.0f, 0.0f, 1.0f), LOCO_HALF_PI);
  // He starts in clip 509 so that the change to the release's clip 515 is visible after a single
  // tick.
  member.set_animation(509, 0.0f, 0, 1);
  member.push_action(BIND_ACTION_67(&member, 100, 515));
  step(member);
  EXPECT_EQ(member.anim_state.get_anim(), 515);
  EXPECT_FLOAT_EQ(member.anim_state.rate, 1.5f);
  int ticks = 0;
  while (ticks < 600 && member.current_action->kind == BIND_ACTION_67_KIND) {
    step(member);
    ++ticks;
  }
  EXPECT_LT(ticks, 600);
  EXPECT_EQ(member.anim_state.get_anim(), member.choose_idle_animation());
}

TEST_F(BindActions, ABoundMemberIsDoneEveryTickAndHisLoopStartsAgainAtItsEnd) {
  PLAYER& member = put(0, 2, VECTOR_3D(1.0f, 0.0f, 1.0f), LOCO_HALF_PI);
  member.set_animation(505, 0.0f, 0, 1);
  // Driven by hand as a local, not pushed, so nothing drops the action although it reports itself
  // done straight after an update.
  BIND_ACTION_49 hold(&member, 700, 505, 510);
  hold.update();
  EXPECT_TRUE(hold.is_done());
  // Puts the loop at its last moment and then reports its end: it must be 505 again from time 0,
  // not the other clip given, 510.
  member.anim_state.set_time(anim_get_end_time(505));
  hold.anim_ended(0.0f);
  EXPECT_EQ(member.anim_state.get_anim(), 505);
  EXPECT_FLOAT_EQ(member.anim_state.get_time(), 0.0f);
}

TEST_F(BindActions, TurningOverAClipHeldAtItsEndStaysFinite) {
  PLAYER& member = put(0, 2, ZERO_VECTOR, 0.0f);
  member.set_animation(485, 0.0f, 0, 1);
  member.anim_state.set_time(anim_get_end_time(485));
  // No time left is the edge case, since sharing the turn out over the remaining time would divide
  // by 0. The full turn from 0 to 1 radian is expected within this one tick.
  ASSERT_EQ(anim_time_left(member), 0.0f);
  turn_over_clip(member, 1.0f, ACTION_TICK);
  EXPECT_TRUE(std::isfinite(member.kinematics.heading));
  EXPECT_NEAR(member.kinematics.heading, 1.0f, 1e-5f);
}

TEST_F(BindActions, ABindOffsetIsTurnedAQuarterTowardEachSidesPlay) {
  PLAYER& home = put(0, 2, ZERO_VECTOR, 0.0f);
  PLAYER& away = put(1, 2, ZERO_VECTOR, 0.0f);
  // Both players have heading 0, so the side alone makes the difference. Quarter turns in opposite
  // directions take (x, z) to (z, -x) and (-z, x), which are each other's negatives, as the checks
  // below require.
  const VECTOR_3D a = get_bind_animation_offset(home, 485);
  const VECTOR_3D b = get_bind_animation_offset(away, 485);
  EXPECT_NEAR(a.x, -b.x, 1e-5f);
  EXPECT_NEAR(a.z, -b.z, 1e-5f);
  EXPECT_EQ(get_bind_animation_offset(home, 456).x, 0.0f);
}
