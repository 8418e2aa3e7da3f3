// The contact moves on the generated clip tree and its contact table: the fit test and the static
// pair's test, the tracking step, the charge-down's rows, defender search and rebound, and the
// hand-off started from inside a running tackle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "action_fixture.h"
#include "actions/actions_world_seam.h"
#include "actions/charge_down_action.h"
#include "actions/contact_moves.h"
#include "actions/hand_off_actions.h"
#include "actions/locomotion.h"
#include "actions/movement_actions.h"
#include "actions/tackle_action.h"
#include "animation/anim_table.h"
#include "animation/contact_pairs.h"
#include "animation/gait_table.h"
#include "match_model/ball.h"
#include "match_model/formations.h"
#include "match_model/team.h"
#include "match_squad_fixture.h"

namespace {

struct ROW_START {
  VECTOR_3D offset;
  float heading_offset = 0.0f;
  int32_t primary = -1;
  int32_t partner = -1;
  float upper = 0.0f, lower = 0.0f, facing = 0.0f;
  int32_t kind = 0;
};

ROW_START row_start(int row) {
  ROW_START r;
  CONTACT_PAIR::get(row, r.offset, r.heading_offset, r.primary, r.partner, r.upper, r.lower, r.facing, r.kind, 1.0f);
  return r;
}

// Where the row's mover stands at its first key against an anchor at the point and heading, and the
// heading he must have.
void first_key_place(int row, const VECTOR_3D& anchor, float anchor_heading, VECTOR_3D& at, float& heading) {
  const ROW_START r = row_start(row);
  heading = wrap_angle(anchor_heading + r.heading_offset);
  VECTOR_3D o = r.offset;
  o.rotate_y(heading);
  at = anchor + o;
  at.y = 0.0f;
}

class ContactFit : public ActionFixture {};

}  // namespace

TEST_F(ContactFit, TackleFitKeepsItsSignsAndLimits) {
  const CONTACT_FIT_LIMITS computer{-4.0f, 0.5f, 0.0f};
  const CONTACT_FIT_LIMITS human{-4.0f, 9.0f, 1.5707964f};
  // Offsets in the mover's target frame (x across, z along), a turn of his heading.
  struct CASE {
    const char* what;
    int row;
    float across, along, turn;
    bool computer_fits, human_fits;
  };
  const CASE cases[] = {
      {"at the first key", 4, 0.0f, 0.0f, 0.0f, true, true},
      {"0.1 m ahead of it", 4, 0.0f, 0.1f, 0.0f, true, true},
      {"0.3 m behind it: g over 0.5", 4, 0.0f, -0.3f, 0.0f, false, true},
      {"2 m behind it: g over 9", 4, 0.0f, -2.0f, 0.0f, false, false},
      {"3 m ahead of a long clip: g under -4", 8, 0.0f, 3.0f, 0.0f, false, false},
      {"facing 1.2 rad off: past the row's limit", 4, 0.0f, 0.0f, 1.2f, false, true},
      {"facing 1.7 rad off: past a quarter turn", 4, 0.0f, 0.0f, 1.7f, false, false},
  };
  const VECTOR_3D anchor(3.0f, 0.0f, -2.0f);
  const float anchor_heading = 0.4f;
  for (const CASE& c : cases) {
    VECTOR_3D at;
    float h = 0.0f;
    first_key_place(c.row, anchor, anchor_heading, at, h);
    VECTOR_3D shift(c.across, 0.0f, c.along);
    shift.rotate_y(h);
    CONTACT_FIT fit;
    fit_contact_row(anchor, anchor_heading, at + shift, h + c.turn, 1.0f, c.row, computer, fit);
    EXPECT_EQ(fit.fits, c.computer_fits) << c.what << " g " << fit.g << " facing " << fit.facing;
    fit_contact_row(anchor, anchor_heading, at + shift, h + c.turn, 1.0f, c.row, human, fit);
    EXPECT_EQ(fit.fits, c.human_fits) << c.what << " g " << fit.g << " facing " << fit.facing;
    EXPECT_NEAR(fit.target_heading, wrap_angle(h), 1e-5f) << c.what;
  }
  // The bearing is H less the bearing of w, which runs from the mover to where his clip must take
  // him: a mover out on the +x side of his target frame has it positive, and row 6's window is the
  // wider on the other side, row 7's on this one.
  const CONTACT_FIT_LIMITS wide{-4.0f, 10000.0f, 4.0f};
  struct SIDE {
    int row;
    float across;
    bool fits;
  };
  for (const SIDE& s : {SIDE{6, 35.0f, false}, SIDE{6, -35.0f, true}, SIDE{7, 35.0f, true}, SIDE{7, -35.0f, false}}) {
    VECTOR_3D at;
    float h = 0.0f;
    first_key_place(s.row, ZERO_VECTOR, 0.0f, at, h);
    VECTOR_3D shift(s.across, 0.0f, 0.0f);
    shift.rotate_y(h);
    CONTACT_FIT fit;
    fit_contact_row(ZERO_VECTOR, 0.0f, at + shift, h, 1.0f, s.row, wide, fit);
    EXPECT_EQ(fit.bearing > 0.0f, s.across > 0.0f) << "row " << s.row << " across " << s.across;
    EXPECT_EQ(fit.fits, s.fits) << "row " << s.row << " across " << s.across << " bearing " << fit.bearing;
  }
}

TEST_F(ContactFit, RowSevenMirrorsRowSix) {
  const ROW_START six = row_start(6);
  const ROW_START seven = row_start(7);
  EXPECT_NEAR(seven.offset.x, -six.offset.x, 1e-5f);
  EXPECT_NEAR(seven.offset.z, six.offset.z, 1e-5f);
  EXPECT_NEAR(seven.heading_offset, -six.heading_offset, 1e-5f);
  EXPECT_FLOAT_EQ(seven.upper, -six.lower);
  EXPECT_FLOAT_EQ(seven.lower, -six.upper);
  const CONTACT_FIT_LIMITS limits{-4.0f, 9.0f, 1.5707964f};
  // A mover anywhere round the carrier and his mirror image across the carrier's line of running.
  const float places[][3] = {{1.0f, 3.0f, -0.8f}, {-2.0f, 1.5f, 2.0f}, {0.3f, -1.0f, 0.2f}, {2.5f, 0.5f, -2.5f}};
  for (const auto& q : places) {
    CONTACT_FIT a, b;
    fit_contact_row(ZERO_VECTOR, 0.0f, VECTOR_3D(q[0], 0.0f, q[1]), q[2], 1.0f, 6, limits, a);
    fit_contact_row(ZERO_VECTOR, 0.0f, VECTOR_3D(-q[0], 0.0f, q[1]), -q[2], 1.0f, 7, limits, b);
    EXPECT_EQ(a.fits, b.fits) << q[0] << " " << q[1];
    EXPECT_NEAR(a.g, b.g, 1e-3f);
    EXPECT_NEAR(a.bearing, -b.bearing, 1e-4f);
    EXPECT_NEAR(a.facing, -b.facing, 1e-4f);
  }
  // The mirrored pair fits where the plain one does: both from their first key.
  for (int row : {6, 7}) {
    VECTOR_3D at;
    float h = 0.0f;
    first_key_place(row, ZERO_VECTOR, 0.0f, at, h);
    CONTACT_FIT fit;
    fit_contact_row(ZERO_VECTOR, 0.0f, at, h, 1.0f, row, CONTACT_FIT_LIMITS{-4.0f, 0.5f, 0.0f}, fit);
    EXPECT_TRUE(fit.fits) << "row " << row;
  }
}

TEST_F(ContactFit, TheStaticPairsTestIsStrictBothWays) {
  const VECTOR_3D carrier(1.0f, 0.0f, 2.0f);
  const ROW_START nine = row_start(9);
  // The tackler at the row's distance on the carrier's -x side, a little off facing him.
  const float r0 = std::sqrt(nine.offset.x * nine.offset.x + nine.offset.z * nine.offset.z);
  const VECTOR_3D tackler = carrier - VECTOR_3D(r0 + 0.05f, 0.0f, 0.0f);
  CONTACT_FIT_LIMITS limits{-9.0f, 0.5f, 0.7853982f};
  CONTACT_FIT fit;
  fit_static_pair(carrier, tackler, 1.3f, 1.0f, 9, limits, fit);
  ASSERT_TRUE(fit.fits) << "g " << fit.g << " facing " << fit.facing;
  const float g = fit.g;
  const float facing = std::fabs(fit.facing);
  struct CASE {
    const char* what;
    CONTACT_FIT_LIMITS limits;
    bool fits;
  };
  const CASE cases[] = {
      {"g at the tolerance", {-9.0f, g, 0.7853982f}, false},
      {"g just under the tolerance", {-9.0f, g + 1e-4f, 0.7853982f}, true},
      {"g at the lower limit", {g, 0.5f, 0.7853982f}, false},
      {"g just over the lower limit", {g - 1e-4f, 0.5f, 0.7853982f}, true},
      {"the facing error at the limit", {-9.0f, 0.5f, facing}, false},
      {"the facing error just inside it", {-9.0f, 0.5f, facing + 1e-4f}, true},
  };
  for (const CASE& c : cases) {
    CONTACT_FIT out;
    fit_static_pair(carrier, tackler, 1.3f, 1.0f, 9, c.limits, out);
    EXPECT_EQ(out.fits, c.fits) << c.what;
  }
}

TEST_F(ContactFit, TrackingAtTheClipsEndStaysFinite) {
  PERSON anchor;
  place(anchor, VECTOR_3D(0.0f, 0.0f, 0.0f), 0.0f);
  place(p, VECTOR_3D(3.0f, 0.0f, -4.0f), 1.0f);
  p.set_animation(71, 0.0f, 0, 1);
  p.anim_state.time = anim_get_end_time(71);
  ASSERT_LE(p.anim_state.get_time_left(), 0.0f);
  int32_t cursor = 0;
  float target = 0.0f;
  const VECTOR_3D error = track_contact_partner(anchor, p, 4, row_start(4).heading_offset, cursor, target);
  EXPECT_TRUE(std::isfinite(p.kinematics.velocity.x) && std::isfinite(p.kinematics.velocity.z));
  // The whole error is taken out in the one tick, and the heading turned the whole way.
  EXPECT_NEAR(p.kinematics.velocity.x, error.x / ACTION_TICK, 1e-2f);
  EXPECT_NEAR(p.kinematics.velocity.z, error.z / ACTION_TICK, 1e-2f);
  EXPECT_NEAR(angle_difference(p.kinematics.heading, target), 0.0f, 1e-5f);
  EXPECT_NE(p.flags & PERSON_STEERED_TURNING, 0u);
}

namespace {

// Two match teams from made-up squads on the clip tree, everybody standing well apart.
class ContactTeams : public ActionFixture {
 protected:
  void SetUp() override {
    ActionFixture::SetUp();
    build_formations();
    fill_match_squad(0, 3);
    fill_match_squad(1, 1);
    teams[0].init(0, 0, squad_for_side(0));
    teams[1].init(1, 1, squad_for_side(1));
    for (TEAM& team : teams) {
      for (PLAYER& q : team.players) {
        place(q, VECTOR_3D(team.side == 0 ? -60.0f : 60.0f, 0.0f, -30.0f + 4.0f * static_cast<float>(q.slot)), 0.0f);
        q.set_committed();
      }
    }
    ball.reset_spin_model();
    recorded.clear();
    install_actions_world_seam(&recording_world);
  }
  void TearDown() override {
    install_actions_world_seam(nullptr);
    squad_for_side(0)->clear();
    squad_for_side(1)->clear();
    ActionFixture::TearDown();
  }
  void step(std::initializer_list<PLAYER*> who) {
    for (PLAYER* q : who) q->close_action_window();
    for (PLAYER* q : who) q->run_current_action();
    for (PLAYER* q : who) q->animate(ACTION_TICK);
    for (PLAYER* q : who) q->drop_finished_action();
  }
  static void set_moving(PERSON& who, float speed) {
    float rate = 1.0f, phase = 0.0f;
    const int set = (who.flags & PERSON_CARRIES_BALL) != 0 ? 1 : 0;
    who.set_animation(gait_table.pick_run_cycle(speed, who.body_scale, set, rate, phase), 0.0f, 0, 1);
    who.anim_state.set_rate(rate);
    who.kinematics.set_velocity(heading_direction(who.kinematics.heading) * speed);
  }

  struct CALL {
    const char* what;
    int32_t a = 0, b = 0;
  };
  static std::vector<CALL> recorded;
  static const ACTIONS_WORLD_SEAM recording_world;
};

std::vector<ContactTeams::CALL> ContactTeams::recorded;
const ACTIONS_WORLD_SEAM ContactTeams::recording_world = [] {
  ACTIONS_WORLD_SEAM w{};
  w.post_decision = [](int32_t type, PLAYER*, PLAYER*, int32_t next, const VECTOR_3D&, int32_t, int32_t) {
    recorded.push_back({"decision", type, next});
  };
  w.add_statistic = [](int32_t team, int32_t word) { recorded.push_back({"statistic", team, word}); };
  w.crowd_play_boo = [] { recorded.push_back({"boo"}); };
  w.return_to_user_camera = [] { recorded.push_back({"camera"}); };
  w.commentary_raise_event_with_players = [](int32_t code, PLAYER*, PLAYER*) {
    recorded.push_back({"commentary", code});
  };
  return w;
}();

class ChargeDown : public ContactTeams {};
class HandOff : public ContactTeams {};

}  // namespace

TEST_F(ChargeDown, OnlyTheChargeableStrikesHaveARow) {
  const int32_t rows[][2] = {{359, 1}, {361, 1}, {368, 3}, {370, 3}, {355, -1}, {357, -1},
                             {364, -1}, {366, -1}, {360, -1}, {71, -1}};
  for (const auto& r : rows) EXPECT_EQ(charge_down_row(r[0]), r[1]) << "clip " << r[0];
}

TEST_F(ChargeDown, TheSearchTakesTheFirstOpponentWhoFitsAndStopsWhereTheyAreOutOfReach) {
  PLAYER& kicker = teams[0].players[9];
  place(kicker, VECTOR_3D(0.0f, 0.0f, 0.0f), 1.5707964f);
  ball.give_to_player(kicker, 0.0f);
  VECTOR_3D at;
  float h = 0.0f;
  first_key_place(1, kicker.kinematics.position, kicker.kinematics.heading, at, h);
  struct CASE {
    const char* what;
    float speed_over_jog;  // his speed against his speed class 0
    float further;         // metres further out along the line from the kicker
    bool engaged;          // his side already has a player in a contact move
    bool selected, chosen;
  };
  const CASE cases[] = {
      {"at the first key, running", 0.5f, 0.0f, false, true, true},
      {"at the first key, walking under his jog", -0.5f, 0.0f, false, false, false},
      {"out past the reach", 0.5f, 6.0f, false, false, false},
      {"his side busy", 0.5f, 0.0f, true, true, false},
  };
  for (const CASE& c : cases) {
    PLAYER& d = teams[1].players[3];
    VECTOR_3D out = at - kicker.kinematics.position;
    out = out * ((std::sqrt(horizontal_length_squared(out)) + c.further) / std::sqrt(horizontal_length_squared(out)));
    place(d, kicker.kinematics.position + out, h);
    set_moving(d, std::fmax(d.speed_class[0] + c.speed_over_jog, 0.5f));
    d.set_animation(d.anim_state.anim, 0.0f, 0, 1);
    teams[1].chaser_selection.engaged_tackler = c.engaged ? &teams[1].players[7] : nullptr;
    for (TEAM& team : teams) team.resort_all_lists();
    CONTACT_PLAN plan;
    EXPECT_EQ(select_charge_down_defender(kicker, plan, 359) == &d, c.selected) << c.what;
    const int32_t before = d.current_action != nullptr ? d.current_action->kind : 0;
    try_charge_down(kicker, 359);
    const int32_t after = d.current_action != nullptr ? d.current_action->kind : 0;
    EXPECT_EQ(after == MISSED_TACKLE_ACTION_KIND && after != before, c.chosen) << c.what;
    if (c.chosen) {
      EXPECT_EQ(teams[1].chaser_selection.engaged_tackler, &d);
      EXPECT_EQ(d.anim_state.anim, 144);
    }
    d.drop_finished_action();
    teams[1].chaser_selection.engaged_tackler = nullptr;
    place(d, VECTOR_3D(60.0f, 0.0f, 0.0f), 0.0f);
  }
  // Strikes with no row are never charged.
  for (PLAYER& q : teams[1].players) q.current_action = nullptr;
  CONTACT_PLAN plan;
  EXPECT_EQ(select_charge_down_defender(kicker, plan, 355), nullptr);
}

TEST_F(ChargeDown, OnlyALooseBallOffAKickAtItsOwnSpeedReboundsOffHim) {
  struct CASE {
    const char* what;
    bool carried;
    float kicker_rate;
    bool rebounds;
  };
  const CASE cases[] = {
      {"loose, kick at its own speed", false, 1.0f, true},
      {"caught", true, 1.0f, false},
      {"loose, kick played faster", false, 1.2f, false},
  };
  for (const CASE& c : cases) {
    PLAYER& kicker = teams[0].players[9];
    PLAYER& d = teams[1].players[3];
    place(kicker, ZERO_VECTOR, 1.5707964f);
    place(d, VECTOR_3D(3.0f, 0.0f, 0.0f), -1.5707964f);
    kicker.set_animation(360, 0.0f, 0, 1);
    kicker.anim_state.set_rate(c.kicker_rate);
    ball.give_to_player(c.carried ? teams[0].players[2] : kicker, 0.0f);
    if (!c.carried) ball.launch_with_velocity_xyz(8.0f, 6.0f, 1.0f, 0.0f, 0, 10, &kicker);
    const VECTOR_3D flying = ball.body.velocity;
    CONTACT_PLAN plan;
    plan.mover_clip = 144;
    plan.row = 1;
    start_charge_down(plan, d, kicker);
    ASSERT_EQ(d.current_action->kind, MISSED_TACKLE_ACTION_KIND);
    recorded.clear();
    d.anim_state.time = anim_get_end_time(144);
    d.current_action->anim_ended(0.0f);
    EXPECT_EQ(d.anim_state.anim, 145) << c.what;
    EXPECT_EQ(teams[1].chaser_selection.engaged_tackler, nullptr) << c.what;
    const bool reversed = std::fabs(ball.body.velocity.x + flying.x) < 1e-3f && std::fabs(flying.x) > 1.0f;
    EXPECT_EQ(reversed, c.rebounds) << c.what;
    int events = 0;
    for (const CALL& r : recorded) events += std::string(r.what) == "commentary" && r.a == 60;
    EXPECT_EQ(events, c.rebounds ? 1 : 0) << c.what;
    // The recovery clip ends him.
    d.current_action->anim_ended(0.0f);
    EXPECT_TRUE(d.current_action->is_done());
    d.drop_finished_action();
  }
}

TEST_F(HandOff, AHandOffFromTheTacklesUpdateLeavesBothActionsIntact) {
  PLAYER& carrier = teams[0].players[9];
  PLAYER& tackler = teams[1].players[6];
  place(carrier, VECTOR_3D(10.0f, 0.0f, 0.0f), 1.5707964f);
  ball.give_to_player(carrier, 0.0f);
  VECTOR_3D at;
  float h = 0.0f;
  first_key_place(13, carrier.kinematics.position, carrier.kinematics.heading, at, h);
  place(tackler, at, h);
  set_moving(carrier, carrier.speed_class[1]);
  carrier.force_action(APPROACH_POINT_ACTION(&carrier, 500, VECTOR_3D(40.0f, 0.0f, 0.0f), carrier.speed_class[1]));
  ASSERT_EQ(carrier.current_action->kind, APPROACH_POINT_ACTION_KIND);
  TACKLE_ACTION tackle(&tackler, 1000, &carrier, carrier.kinematics.position);
  tackle.state = TACKLE_CONTACT;
  tackle.flags |= ACTION_STARTED;
  tackle.row = 4;
  tackle.tackler_clip = 71;
  tackler.force_action(tackle);
  tackler.set_animation(71, 0.0f, 0, 1);
  teams[1].chaser_selection.engaged_tackler = &tackler;
  step({&tackler, &carrier});
  ASSERT_NE(tackler.current_action, nullptr);
  EXPECT_EQ(tackler.current_action->kind, HANDED_OFF_ACTION_KIND);
  EXPECT_EQ(carrier.current_action->kind, HAND_OFF_ACTION_KIND);
  EXPECT_EQ(tackler.anim_state.anim, 133);
  EXPECT_EQ(carrier.anim_state.anim, 132);
  // The moves play out: the giver runs on after his clip, the taker after his two.
  int32_t ticks = 0;
  while (ticks++ < 600 && !(tackler.current_action->kind != HANDED_OFF_ACTION_KIND &&
                            carrier.current_action->kind != HAND_OFF_ACTION_KIND)) {
    step({&tackler, &carrier});
  }
  EXPECT_LT(ticks, 600);
  EXPECT_EQ(teams[1].chaser_selection.engaged_tackler, nullptr);
}

TEST_F(HandOff, AMuchStrongerTakerIsNeverHandedOff) {
  PLAYER& giver = teams[0].players[9];
  PLAYER& taker = teams[1].players[6];
  place(giver, ZERO_VECTOR, 0.0f);
  VECTOR_3D at;
  float h = 0.0f;
  first_key_place(13, giver.kinematics.position, giver.kinematics.heading, at, h);
  place(taker, at, h);
  CONTACT_PLAN plan;
  for (int32_t margin : {-30, 0, 20, 21, 40}) {
    taker.attributes.pushing_power = giver.attributes.pushing_power + margin;
    EXPECT_EQ(plan_hand_off(giver, taker, plan), margin <= 20) << margin;
  }
  EXPECT_EQ(plan.row, 13);
  EXPECT_EQ(plan.mover_clip, 133);
  EXPECT_EQ(plan.anchor_clip, 132);
}
