// The defence against a carrier: who chases him and where each chaser aims, and the rest of the
// defenders behind the ball, in deep cover, on recovery runs and in the slanted line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "match_model/ball.h"
#include "open_play_fixture.h"
#include "recording_actions.h"

namespace {

constexpr float HALF_PI = FIXTURE_HALF_PI;
const float* const SPEEDS = FIXTURE_SPEEDS;

class ChaseFixture : public OPEN_PLAY_FIXTURE {
 protected:
  void SetUp() override {
    OPEN_PLAY_FIXTURE::SetUp();
    for (TEAM& team : teams) team.chaser_selection.reset();
  }
  // Facing his attack.
  static PLAYER& put(TEAM& team, int32_t slot, const VECTOR_3D& at, const VECTOR_3D& velocity = ZERO_VECTOR) {
    return OPEN_PLAY_FIXTURE::put(team, slot, at, team.side == 0 ? HALF_PI : -HALF_PI, velocity);
  }
  // The tick's bookkeeping: every order taken is over and the players take new ones.
  static void next_tick(TEAM& team) {
    // Finishing and dropping the orders in hand between updates leaves the players open to new
    // ones, so the targets read afterwards belong to the latest update.
    for (PLAYER& p : team.players) {
      if (p.current_action != nullptr) p.current_action->set_done();
      p.drop_finished_action();
    }
  }
  static std::vector<PLAYER*> rows(const CHASER_SELECTION& c) {
    std::vector<PLAYER*> out;
    for (int32_t i = 0; i < c.candidate_count; ++i) out.push_back(c.candidates[i].player);
    return out;
  }
  // Everyone but the named slots stands out of the play and takes no orders.
  static void only_these_take_orders(TEAM& team, const std::vector<int32_t>& slots) {
    for (PLAYER& p : team.players) {
      bool listed = false;
      for (int32_t s : slots) listed = listed || s == p.slot;
      if (!listed) p.close_action_window();
    }
  }
};

using ChaserSelection = ChaseFixture;
using DefensiveLine = ChaseFixture;

}  // namespace

// A carrier at 2 m/s is slow: the chasers are given time 0 instead of a meeting time and aim at
// his position plus 0.75 s of his velocity, here (2, 0, 0) * 0.75 = (1.5, 0, 0). Slots 1 and 2 are
// nearer but filtered out, and slot 5 passes but two are enough.
TEST_F(ChaserSelection, ASlowCarrierGetsTheNearestWhoPassTheFiltersAimedThreeQuartersOfASecondOn) {
  PLAYER& k = carry(put(teams[0], 9, ZERO_VECTOR, VECTOR_3D(2, 0, 0)));
  TEAM& defence = teams[1];
  put(defence, 1, VECTOR_3D(0.5f, 0, 0));             // within 1 m of the ball
  put(defence, 2, VECTOR_3D(3, 0, 0)).set_offside(1);  // offside
  PLAYER& first = put(defence, 3, VECTOR_3D(4, 0, 0));
  PLAYER& second = put(defence, 4, VECTOR_3D(6, 0, 0));
  PLAYER& third = put(defence, 5, VECTOR_3D(8, 0, 0));
  for (TEAM& team : teams) team.resort_all_lists();
  CHASER_SELECTION& chase = defence.chaser_selection;
  chase.select(k);
  EXPECT_EQ(chase.wanted_chasers, 2);
  EXPECT_EQ(rows(chase), (std::vector<PLAYER*>{&first, &second}));
  EXPECT_EQ(chase.candidates[0].time, 0.0f);
  for (PLAYER* p : {&first, &second}) {
    ASSERT_EQ(kind_of(*p), TACKLE_ACTION_KIND);
    EXPECT_EQ(recorded(*p).priority, 400);
    EXPECT_EQ(recorded(*p).other, &k);
    EXPECT_EQ(recorded(*p).target, VECTOR_3D(1.5f, 0, 0));
  }
  EXPECT_EQ(kind_of(third), STAND_ACTION_KIND);
  EXPECT_EQ(chase.get_first_free_chaser(), &first);
  defence.slot_human[3] = 1;
  EXPECT_EQ(chase.get_first_free_chaser(), &second) << "a person's player is not suggested";
}

// The line is at x 50, 14 m from the carrier, and four are wanted. Slots 7 and 6 come in as the
// two who take orders, slot 14 as last defender in spite of being offside, and the fourth place
// goes to one whose action window is closed.
TEST_F(ChaserSelection, TheLastDefenderJoinsNearTheLineEvenOffsideAndTheFillMakesUpTheRest) {
  PLAYER& k = carry(put(teams[0], 9, VECTOR_3D(36, 0, 0)));
  TEAM& defence = teams[1];
  for (PLAYER& p : defence.players) put(defence, p.slot, VECTOR_3D(20, 0, -28.0f + 4.0f * static_cast<float>(p.slot)));
  PLAYER& last = put(defence, 14, VECTOR_3D(45, 0, 0));
  last.set_offside(1);
  // Only two others take orders; the fill takes the next nearest whatever they do.
  only_these_take_orders(defence, {6, 7, 14});
  for (TEAM& team : teams) team.resort_all_lists();
  CHASER_SELECTION& chase = defence.chaser_selection;
  chase.select(k);
  EXPECT_EQ(chase.wanted_chasers, 4);
  ASSERT_EQ(chase.candidate_count, 4);
  const std::vector<PLAYER*> chosen = rows(chase);
  // Counting, rather than looking at one row, also catches the last defender being put in twice,
  // by his own rule and by the fill.
  int found = 0;
  for (PLAYER* p : chosen) found += p == &last ? 1 : 0;
  EXPECT_EQ(found, 1);
  EXPECT_EQ(chosen[0], &defence.players[7]) << "level with him across the pitch";
  EXPECT_EQ(chosen[1], &defence.players[6]);
}

// Rows run from the soonest time up, cut at wanted_chasers. Here a at 2 and then b at 1 give b, a;
// c at 1 goes in ahead of b, giving c, b, and a drops off the end.
TEST_F(ChaserSelection, ANewTimeGoesBeforeAnEqualOneAndAFullListLosesItsLast) {
  CHASER_SELECTION& chase = teams[1].chaser_selection;
  PLAYER* a = &teams[1].players[1];
  PLAYER* b = &teams[1].players[2];
  PLAYER* c = &teams[1].players[3];
  chase.wanted_chasers = 2;
  chase.insert_candidate(a, 2.0f);
  chase.insert_candidate(b, 1.0f);
  EXPECT_EQ(rows(chase), (std::vector<PLAYER*>{b, a}));
  chase.insert_candidate(c, 1.0f);
  EXPECT_EQ(rows(chase), (std::vector<PLAYER*>{c, b}));
  EXPECT_EQ(chase.candidates[2].player, nullptr);
  EXPECT_EQ(chase.candidates[2].time, 10000.0f);
}

// Each case sets a single reason to hold off. The defender 4 m away would otherwise be a fit
// choice, so the empty list and his standing action show that neither the choice nor the order was
// made.
TEST_F(ChaserSelection, NobodyChasesWhileATackleHoldsOrAfterOneOutOfPlayOrAtAGroundingOrAKick) {
  struct CASE {
    const char* what;
    bool engaged;
    bool out_of_play;
    int32_t carrier_kind;
  };
  const CASE cases[] = {
      {"a tackler engaged", true, false, STAND_ACTION_KIND},
      {"a tackle ended out of play", false, true, STAND_ACTION_KIND},
      {"he is grounding the ball", false, false, TOUCHDOWN_ACTION_KIND},
      {"he is kicking", false, false, GRUBBER_KICK_ACTION_KIND},
  };
  for (const CASE& c : cases) {
    SetUp();
    PLAYER& k = carry(put(teams[0], 9, ZERO_VECTOR));
    put(teams[1], 3, VECTOR_3D(4, 0, 0));
    for (TEAM& team : teams) team.resort_all_lists();
    CHASER_SELECTION& chase = teams[1].chaser_selection;
    chase.engaged_tackler = c.engaged ? &teams[1].players[5] : nullptr;
    chase.tackle_out_of_play = c.out_of_play ? 1 : 0;
    k.current_action->kind = c.carrier_kind;
    chase.select(k);
    EXPECT_EQ(chase.candidate_count, 0) << c.what;
    EXPECT_EQ(kind_of(teams[1].players[3]), STAND_ACTION_KIND) << c.what;
  }
}

// The pull shortens the run and keeps its direction. From (0, 30) the aim 0.75 s on is (3, 36); z
// is brought to 34.5, half a metre inside touch, which is 4.5 / 6 of the run, so x becomes 3 *
// 0.75 = 2.25. At the try line the aim stops on 50 itself: 2 of 3 m, so z goes from 0.75 to 0.5.
TEST_F(ChaserSelection, AnAimOverALineIsPulledBackAlongTheCarriersRun) {
  struct CASE {
    const char* what;
    VECTOR_3D at;
    VECTOR_3D velocity;  // three quarters of it to the aim
    VECTOR_3D want;
  };
  const CASE cases[] = {
      {"across the touch line", {0, 0, 30}, {4, 0, 8}, {2.25f, 0, 34.5f}},
      {"across the try line", {48, 0, 0}, {4, 0, 1}, {50, 0, 0.5f}},
      {"square across the pitch: not pulled", {0, 0, 30}, {0, 0, 8}, {0, 0, 36}},
      {"already in touch, running along it", {0, 0, 35}, {4, 0, 0}, {3, 0, 35}},
      {"already beyond the try line", {51, 0, 0}, {4, 0, 0}, {54, 0, 0}},
  };
  for (const CASE& c : cases) {
    SetUp();
    PLAYER& k = carry(put(teams[0], 9, c.at, c.velocity));
    PLAYER& d = put(teams[1], 3, VECTOR_3D(10, 0, 0));
    CHASER_SELECTION& chase = teams[1].chaser_selection;
    chase.candidates[0].player = &d;
    chase.candidates[0].time = 0.0f;
    chase.candidate_count = 1;
    chase.issue_chase_actions(k);
    ASSERT_EQ(kind_of(d), TACKLE_ACTION_KIND) << c.what;
    const VECTOR_3D& aim = recorded(d).target;
    EXPECT_TRUE(std::isfinite(aim.x) && std::isfinite(aim.z)) << c.what;
    EXPECT_NEAR(aim.x, c.want.x, 1e-4f) << c.what;
    EXPECT_NEAR(aim.z, c.want.z, 1e-4f) << c.what;
  }
}

// With a time other than 0 the aim is the carrier's position plus his predicted velocity times
// that time. The prediction depends on this chaser's squared distance from the ball, so two
// chasers with the same time can be sent to different points.
TEST_F(ChaserSelection, AChaserWithATimeAimsWhereTheCarriersPredictedRunTakesHim) {
  PLAYER& k = carry(put(teams[0], 9, VECTOR_3D(0, 0, 0), VECTOR_3D(6, 0, 1)));
  PLAYER& d = put(teams[1], 3, VECTOR_3D(10, 0, 4));
  for (TEAM& team : teams) team.resort_all_lists();
  CHASER_SELECTION& chase = teams[1].chaser_selection;
  chase.candidates[0] = {&d, 1.5f};
  chase.candidate_count = 1;
  chase.issue_chase_actions(k);
  VECTOR_3D v;
  k.predict_velocity(v, d.ball_distance_sq);
  const VECTOR_3D want = k.kinematics.position + v * 1.5f;
  EXPECT_EQ(recorded(d).target, want);
}

// The window is counted from match_time at the reset, so the clock is set before it. At 1.49 s the
// window is still open, and at exactly 1.5 s it is over.
TEST_F(ChaserSelection, TheTackleWindowRunsOneAndAHalfSecondsFromTheReset) {
  CHASER_SELECTION& chase = teams[0].chaser_selection;
  flow->match_time = 10.0f;
  chase.reset();
  EXPECT_EQ(teams[0].defence_state, 2);
  flow->match_time = 11.49f;
  EXPECT_FALSE(chase.is_window_over());
  flow->match_time = 11.5f;
  EXPECT_TRUE(chase.is_window_over());
}

TEST_F(ChaserSelection, ThePersonsSwitchGoesToTheFirstFreeChaserElseTheNearestFreeComputerPlayer) {
  TEAM& defence = teams[1];
  PLAYER& k = carry(put(teams[0], 9, ZERO_VECTOR));
  PLAYER& chaser = put(defence, 6, VECTOR_3D(5, 0, 0));
  PLAYER& nearer = put(defence, 2, VECTOR_3D(3, 0, 0));
  for (TEAM& team : teams) team.resort_all_lists();
  // The chaser is put in the list though he stands 5 m off and another man 3 m, so the list is
  // shown to come before distance. Once it is cleared, the distance decides.
  defence.chaser_selection.candidates[0] = {&chaser, 0.5f};
  defence.chaser_selection.candidate_count = 1;
  defence.suggest_chaser_switch();
  EXPECT_EQ(defence.switch_candidate, &chaser);
  defence.chaser_selection.clear_candidates();
  defence.suggest_chaser_switch();
  EXPECT_EQ(defence.switch_candidate, &nearer);
  (void)k;
}

// Places are numbered by z across the carrier, 4 m apart, with 0 level with him. The line goes
// back 0.3 m for each metre sideways, so index 3 is at z 12 and x -5 - 0.3 * 12 = -8.6. Men take
// places in the order they already stand in across the pitch, so they do not swap sides.
TEST_F(DefensiveLine, FiveDefendersStandFourMetresApartSlantingBackFromTheCarrier) {
  TEAM& defence = teams[0];
  PLAYER& k = carry(put(teams[1], 9, VECTOR_3D(0, 0, 0)));
  const std::vector<int32_t> slots = {2, 3, 4, 5, 6};
  for (size_t i = 0; i < slots.size(); ++i) {
    put(defence, slots[i], VECTOR_3D(-10, 0, -8.0f + 4.0f * static_cast<float>(i)));
  }
  only_these_take_orders(defence, slots);
  for (TEAM& team : teams) team.resort_all_lists();
  defence.chaser_selection.update(&k);
  EXPECT_EQ(defence.defence_state, 1);
  // The carried ball's line stands 5 m back; indices 3 to -1 from the largest z down.
  const float want_z[5] = {-4, 0, 4, 8, 12};
  const int32_t index[5] = {-1, 0, 1, 2, 3};
  for (size_t i = 0; i < slots.size(); ++i) {
    const PLAYER& p = defence.players[slots[i]];
    ASSERT_EQ(kind_of(p), INTERCEPT_RUN_ACTION_KIND) << p.slot;
    const RECORDED_ACTION& run = recorded(p);
    EXPECT_EQ(run.priority, 150);
    EXPECT_NEAR(run.target.z, want_z[i], 1e-5f) << p.slot;
    EXPECT_NEAR(run.target.x, -5.0f - 0.3f * std::fabs(4.0f * static_cast<float>(index[i])), 1e-5f) << p.slot;
    EXPECT_EQ(run.flag, 1) << "a standing carrier: stop on arrival";
  }
}

// This close to the line, the first three steps out from the carrier are 2 m wide and go 0.8 m
// back per metre; a fourth is 4 m wide at 0.3. So index 1 stands at -46 - 1.6 = -47.6, and index 4
// at z 6 + 4 = 10. The slant itself is held at -49, 1 m short of the try line.
TEST_F(DefensiveLine, AWideLineSendsItsSecondMenDeeperEvenPastTheLimitNearTheirLine) {
  TEAM& defence = teams[0];
  PLAYER& k = carry(put(teams[1], 9, VECTOR_3D(-44, 0, 0)));
  const std::vector<int32_t> slots = {1, 2, 3, 4, 5, 6, 7};
  for (size_t i = 0; i < slots.size(); ++i) {
    put(defence, slots[i], VECTOR_3D(-48, 0, -6.0f + 2.0f * static_cast<float>(i)));
  }
  only_these_take_orders(defence, slots);
  for (TEAM& team : teams) team.resort_all_lists();
  defence.chaser_selection.update(&k);
  // Near the own line the carried ball's line stands 2 m back: x -46; indices 4 to -2.
  struct WANT {
    int32_t slot;
    float x, z;
  };
  // The 5 m for the men at index 2 and -2 come off after the hold at -49, so they end at -54,
  // behind the try line. In the five-man line above, index 2 got no such extra depth.
  const WANT wants[] = {
      {7, -49.0f, 10.0f},      // -46 - 4.8 - 1.2, held at -49
      {6, -49.0f, 6.0f},       // -50.8, held
      {5, -54.0f, 4.0f},       // -49.2 held at -49, then 5 m deeper
      {4, -47.6f, 2.0f},       {3, -46.0f, 0.0f}, {2, -47.6f, -2.0f},
      {1, -54.0f, -4.0f},
  };
  for (const WANT& w : wants) {
    const RECORDED_ACTION& run = recorded(defence.players[w.slot]);
    ASSERT_EQ(run.kind, INTERCEPT_RUN_ACTION_KIND) << w.slot;
    EXPECT_NEAR(run.target.x, w.x, 1e-4f) << w.slot;
    EXPECT_NEAR(run.target.z, w.z, 1e-4f) << w.slot;
  }
}

// Near the line the cover stands 2 m behind it, at the ball's own z. Farther out he goes 0.65 of
// the way from the ball to x -42, here 20 - 0.65 * 62 = -20.3, and 10 m nearer the middle in z;
// side 1 is the mirror image.
TEST_F(DefensiveLine, DeepCoverStandsBetweenTheBallAndTheLineOrBehindItWhenClose) {
  struct CASE {
    const char* what;
    int32_t team;
    VECTOR_3D ball_at;
    bool cover_takes_orders;
    VECTOR_3D want;
    int32_t want_slot;
  };
  const CASE cases[] = {
      {"10 m out: behind the try line", 0, {-40, 0, 5}, true, {-52, 0, 5}, 14},
      {"far out: 65 % of the way, 10 m infield", 0, {20, 0, 15}, true, {20 - 0.65f * 62, 0, 5}, 14},
      {"side 1 far out", 1, {-20, 0, -15}, true, {-20 + 0.65f * 62, 0, -5}, 14},
      {"the full-back busy: the wing covers", 0, {-40, 0, 5}, false, {-52, 0, 5}, 11},
  };
  for (const CASE& c : cases) {
    SetUp();
    TEAM& defence = teams[c.team];
    PLAYER& k = carry(put(*defence.opponents, 9, c.ball_at));
    if (!c.cover_takes_orders) defence.players[14].close_action_window();
    for (TEAM& team : teams) team.resort_all_lists();
    defence.chaser_selection.update(&k);
    const PLAYER& cover = defence.players[c.want_slot];
    ASSERT_EQ(kind_of(cover), INTERCEPT_RUN_ACTION_KIND) << c.what;
    EXPECT_NEAR(recorded(cover).target.x, c.want.x, 1e-4f) << c.what;
    EXPECT_NEAR(recorded(cover).target.z, c.want.z, 1e-4f) << c.what;
    EXPECT_EQ(recorded(cover).speed, SPEEDS[2]) << c.what;
  }
}

// An offside man is sent 12 m behind the ball on his own z: 10 - 12 = -2. One who is only in front
// goes halfway between the ball and a point 30 m back from himself: (13 - 30 + 10) / 2 = -3.5, and
// in z halfway from -8 to the ball's 0.
TEST_F(DefensiveLine, OffsidePlayersRunBackAndThoseInFrontRecover) {
  TEAM& defence = teams[0];
  PLAYER& k = carry(put(teams[1], 9, VECTOR_3D(10, 0, 0)));
  PLAYER& offside = put(defence, 3, VECTOR_3D(14, 0, 6));
  offside.set_offside(1);
  PLAYER& in_front = put(defence, 4, VECTOR_3D(13, 0, -8));
  for (TEAM& team : teams) team.resort_all_lists();
  defence.chaser_selection.update(&k);
  ASSERT_EQ(kind_of(offside), INTERCEPT_RUN_ACTION_KIND);
  EXPECT_EQ(recorded(offside).target, VECTOR_3D(-2, 0, 6));
  EXPECT_EQ(recorded(offside).speed, SPEEDS[3]);
  EXPECT_EQ(recorded(offside).flag, 0);
  ASSERT_EQ(kind_of(in_front), INTERCEPT_RUN_ACTION_KIND);
  EXPECT_EQ(recorded(in_front).target, VECTOR_3D((13 - 30 + 10) * 0.5f, 0, -4));
  EXPECT_EQ(recorded(in_front).speed, SPEEDS[3]);

  // A loose ball well off and going their way fast leaves an offside player where he is.
  SetUp();
  ball.place_for_restart(VECTOR_3D(0, 1, 0));
  ball.launch_with_velocity(VECTOR_3D(6, 8, 0), 0.0f, 0, 100);
  PLAYER& waiting = put(defence, 3, VECTOR_3D(-14, 0, 6));
  waiting.set_offside(1);
  for (TEAM& team : teams) team.resort_all_lists();
  defence.chaser_selection.update(nullptr);
  ASSERT_EQ(kind_of(waiting), INTERCEPT_RUN_ACTION_KIND) << "his place in the line";
  // The run back would end 12 m behind this ball, at x -12 on his own z, so a different target
  // shows that it was not ordered.
  EXPECT_NE(recorded(waiting).target, VECTOR_3D(-12, 0, 6));
}

// The line is fixed at x -5 and its band runs 10 m in front of that, to x 5: a carrier at 4 leaves
// it alone and one at 6 sets it moving. line_x then stays as the start of a blend toward a place
// behind him, so the movement is read from the targets instead.
TEST_F(DefensiveLine, TheLineHoldsItsDepthUntilTheCarrierLeavesItsBandThenFollowsHim) {
  TEAM& defence = teams[0];
  PLAYER& k = carry(put(teams[1], 9, VECTOR_3D(0, 0, 0)));
  CHASER_SELECTION& chase = defence.chaser_selection;
  chase.update(&k);
  EXPECT_EQ(chase.line_x, -5.0f);
  k.kinematics.set_position(VECTOR_3D(4, 0, 0));
  next_tick(defence);
  chase.update(&k);
  EXPECT_EQ(chase.line_x, -5.0f) << "still inside the 10 m in front of the line";
  EXPECT_EQ(chase.line_moving, 0);
  k.kinematics.set_position(VECTOR_3D(6, 0, 0));
  next_tick(defence);
  chase.update(&k);
  EXPECT_EQ(chase.line_moving, 1);
  EXPECT_NEAR(chase.line_blend_time, flow->frame_time, 1e-6f);
  // The man level with him (index 0) starts from the line's x...
  PLAYER* level = nullptr;
  // Index 0 has the carrier's z, which is exactly 0 here, so the exact comparison finds him. The
  // test moves no defender between updates, so he keeps that place through the loop below.
  for (PLAYER& p : defence.players) {
    if (kind_of(p) == INTERCEPT_RUN_ACTION_KIND && recorded(p).target.z == 0.0f) level = &p;
  }
  ASSERT_NE(level, nullptr);
  EXPECT_NEAR(recorded(*level).target.x, -5.0f, 1e-5f);
  // ... and after 1.5 s stands 8 m behind him; with a tackler engaged, 2 m behind.
  for (int tick = 0; tick < 80; ++tick) {
    next_tick(defence);
    chase.update(&k);
  }
  EXPECT_EQ(chase.line_x, -5.0f);
  EXPECT_NEAR(recorded(*level).target.x, -2.0f, 1e-4f);
  chase.engaged_tackler = &defence.players[13];
  next_tick(defence);
  chase.update(&k);
  // With the blend already finished, the closer distance applies on the next update: 6 - 2 = 4,
  // against 6 - 8 = -2 before.
  EXPECT_NEAR(recorded(*level).target.x, 4.0f, 1e-4f);
}
