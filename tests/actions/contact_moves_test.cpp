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
#include "actions/tackled_action.h"
#include "core/random.h"
#include "animation/anim_table.h"
#include "animation/contact_pairs.h"
#include "animation/gait_table.h"
#include "match_model/ball.h"
#include "match_model/formations.h"
#include "match_model/kick_state.h"
#include "match_model/match_seam.h"
#include "match_model/team.h"
#include "match_squad_fixture.h"

namespace {

// One contact-table row unpacked into named fields, so a test can ask for the part it needs. The
// defaults of -1 for the two clips mean that none has been read yet; upper and lower bound the
// row's bearing window, which is why the mirror test swaps and negates them.
struct ROW_START {
  VECTOR_3D offset;
  float heading_offset = 0.0f;
  int32_t primary = -1;
  int32_t partner = -1;
  float upper = 0.0f, lower = 0.0f, facing = 0.0f;
  int32_t kind = 0;
};

// CONTACT_PAIR::get fills its arguments by reference, so r is written in place and handed back
// whole. The last argument stays at 1.0f, as do the matching arguments of the fit calls below;
// places worked out here and the fits tested against them must agree on it.
ROW_START row_start(int row) {
  ROW_START r;
  CONTACT_PAIR::get(row, r.offset, r.heading_offset, r.primary, r.partner, r.upper, r.lower, r.facing, r.kind, 1.0f);
  return r;
}

// Where the row's mover stands at its first key against an anchor at the point and heading, and the
// heading he must have.
void first_key_place(int row, const VECTOR_3D& anchor, float anchor_heading, VECTOR_3D& at, float& heading) {
  // The order matters: the mover's heading comes first, because the row's offset lies in his own
  // frame and not in the anchor's. With an anchor heading of 0.4 and a heading offset of d, the
  // offset is turned by 0.4 + d, then added to the anchor's point. Height is zeroed at the end, so
  // the mover stands on the ground whatever the anchor's y.
  const ROW_START r = row_start(row);
  heading = wrap_angle(anchor_heading + r.heading_offset);
  VECTOR_3D o = r.offset;
  o.rotate_y(heading);
  at = anchor + o;
  at.y = 0.0f;
}

class TackleFit : public ActionFixture {};

}  // namespace

// Each case starts from the exact first key, shifts or turns the mover by a known amount, and runs
// the same fit under two sets of limits. A mover who is behind his key gets a positive g and one
// who is ahead a negative g, so the along column picks which of the two g limits is crossed.
TEST_F(TackleFit, TackleFitKeepsItsSignsAndLimits) {
  // The three limits are the lower g, the upper g and the facing error. A facing limit of 0 leaves
  // the row's own limit in force: the first case still fits under it, while 1.2 rad fails. The
  // human set replaces that with a quarter turn, so 1.2 passes and 1.7 does not.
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
  // With the anchor off the origin and turned by 0.4 rad, the mover's target frame matches neither
  // the world axes nor the anchor's frame. A sign or rotation error in the fit therefore changes g
  // instead of cancelling out.
  const VECTOR_3D anchor(3.0f, 0.0f, -2.0f);
  const float anchor_heading = 0.4f;
  for (const CASE& c : cases) {
    VECTOR_3D at;
    float h = 0.0f;
    first_key_place(c.row, anchor, anchor_heading, at, h);
    // The shift is turned by h, the heading the row asks for, and not by h + c.turn. The two kinds
    // of error stay independent this way: turning the mover leaves his place alone, and moving him
    // leaves his facing error at zero.
    VECTOR_3D shift(c.across, 0.0f, c.along);
    shift.rotate_y(h);
    CONTACT_FIT fit;
    fit_contact_row(anchor, anchor_heading, at + shift, h + c.turn, 1.0f, c.row, computer, fit);
    EXPECT_EQ(fit.fits, c.computer_fits) << c.what << " g " << fit.g << " facing " << fit.facing;
    fit_contact_row(anchor, anchor_heading, at + shift, h + c.turn, 1.0f, c.row, human, fit);
    EXPECT_EQ(fit.fits, c.human_fits) << c.what << " g " << fit.g << " facing " << fit.facing;
    // The target heading comes from the anchor and the row alone, so it must equal h even in the
    // cases where the mover himself is turned by 1.2 or 1.7 rad.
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
  // Both rows are tried from both sides, with opposite answers: row 6 takes the mover at -35 and
  // refuses him at +35, row 7 the reverse. The sign of the bearing is checked apart from the fit,
  // so a flipped sign shows up even if the windows were flipped with it.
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

// Mirroring across the line of running negates x and angles and keeps z. A bearing window also
// changes ends: one from -0.5 to 1.0 becomes -1.0 to 0.5, so row 7's upper is minus row 6's lower
// and its lower is minus row 6's upper. Editing one of the two rows in the table means editing the
// other.
TEST_F(TackleFit, RowSevenMirrorsRowSix) {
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
    // Distance and timing do not change in a mirror, so g is equal on both sides, while bearing
    // and facing are signed angles and come out negated.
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

// The test first takes a pair that fits comfortably, then uses the g and facing error measured
// there as the limits themselves. That puts the comparison exactly on the edge without working out
// g by hand: a value equal to its limit must fail, and a limit 1e-4 wider must pass.
TEST_F(TackleFit, TheStaticPairsTestIsStrictBothWays) {
  const VECTOR_3D carrier(1.0f, 0.0f, 2.0f);
  const ROW_START nine = row_start(9);
  // The tackler at the row's distance on the carrier's -x side, a little off facing him.
  const float r0 = std::sqrt(nine.offset.x * nine.offset.x + nine.offset.z * nine.offset.z);
  // He stands 5 cm further out than the row's distance. Facing the carrier squarely from the -x
  // side would be a heading of about 1.571, so the 1.3 passed below leaves him roughly 0.27 rad
  // off, well inside the limit of 0.785 but far enough from zero to serve as an edge.
  const VECTOR_3D tackler = carrier - VECTOR_3D(r0 + 0.05f, 0.0f, 0.0f);
  CONTACT_FIT_LIMITS limits{-9.0f, 0.5f, 0.7853982f};
  CONTACT_FIT fit;
  fit_static_pair(carrier, tackler, 1.3f, 1.0f, 9, limits, fit);
  // The edge cases below are built from this fit's g and facing, so the test stops here if the
  // plain case does not fit.
  ASSERT_TRUE(fit.fits) << "g " << fit.g << " facing " << fit.facing;
  const float g = fit.g;
  // The facing limit applies to the size of the error on either side, so the sign is dropped
  // before the value is used as a limit.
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

// Tracking spreads the remaining error over the time left in the clip. With the clip at its end
// that time is zero, and dividing by it would give an infinite velocity; the expected result is
// the error divided by one tick, as if a single tick were left.
TEST_F(TackleFit, TrackingAtTheClipsEndStaysFinite) {
  PERSON anchor;
  place(anchor, VECTOR_3D(0.0f, 0.0f, 0.0f), 0.0f);
  place(p, VECTOR_3D(3.0f, 0.0f, -4.0f), 1.0f);
  p.set_animation(71, 0.0f, 0, 1);
  // The time is written directly to the clip's end, and the assertion after it confirms that no
  // time is left, since the test would otherwise exercise the ordinary division.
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
  // Turning him by tracking must also raise the steered-turning flag; the heading alone would not
  // show that.
  EXPECT_NE(p.flags & PERSON_STEERED_TURNING, 0u);
}

namespace {

// Two match teams from made-up squads on the clip tree, everybody standing well apart.
class ContactTeams : public ActionFixture {
 protected:
  // The base set-up must run first, then the formations and squads that the two team inits use.
  // Players stand in two files at x -60 and 60, 4 m apart by slot: slot 0 at z -30, slot 9 at z 6.
  // The recording state is static and outlives a test, so it is reset here before the seams that
  // read it are installed.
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
    strength = 0.0f;
    previous_phase = 0;
    maul_answer = 0;
    install_match_seam(&contact_match);
    install_actions_world_seam(&recording_world);
  }
  // The recording seam is taken out before the squads are emptied and the base fixture is torn
  // down, so nothing in the later steps reports into this fixture's record.
  void TearDown() override {
    install_actions_world_seam(nullptr);
    squad_for_side(0)->clear();
    squad_for_side(1)->clear();
    ActionFixture::TearDown();
  }
  // One tick for the listed players, each phase finished for everybody before the next begins. An
  // action that replaces another player's action while running therefore takes effect before
  // either man is animated, and finished actions are dropped last, when none is still being run.
  // The order of the list decides who runs first.
  void step(std::initializer_list<PLAYER*> who) {
    for (PLAYER* q : who) q->close_action_window();
    for (PLAYER* q : who) q->run_current_action();
    for (PLAYER* q : who) q->animate(ACTION_TICK);
    for (PLAYER* q : who) q->drop_finished_action();
  }
  // Gives a player a run at the speed along his present heading, with a cycle and rate to match.
  // Heading and ball flag must be set beforehand: the heading fixes the direction of the velocity,
  // and the flag chooses cycle set 1 for a carrier or 0 for anyone else.
  static void set_moving(PERSON& who, float speed) {
    float rate = 1.0f, phase = 0.0f;
    const int set = (who.flags & PERSON_CARRIES_BALL) != 0 ? 1 : 0;
    who.set_animation(gait_table.pick_run_cycle(speed, who.body_scale, set, rate, phase), 0.0f, 0, 1);
    who.anim_state.set_rate(rate);
    who.kinematics.set_velocity(heading_direction(who.kinematics.heading) * speed);
  }

  // One recorded call. What a and b hold depends on the call: type and next phase for a decision,
  // team and word for a statistic, the code alone for commentary. Calls without numbers leave both
  // at 0.
  struct CALL {
    const char* what;
    int32_t a = 0, b = 0;
  };
  static std::vector<CALL> recorded;
  static const ACTIONS_WORLD_SEAM recording_world;
  static const MATCH_SEAM contact_match;
  // Both teams' strength factor, the phase before this one, the maul forming's answer.
  static float strength;
  static int32_t previous_phase;
  static int32_t maul_answer;
  // The names are compared as text, since comparing two char pointers would test addresses and not
  // contents.
  int32_t count(const char* what) const {
    int32_t n = 0;
    for (const CALL& r : recorded) n += std::string(r.what) == what;
    return n;
  }
};

float ContactTeams::strength = 0.0f;
int32_t ContactTeams::previous_phase = 0;
int32_t ContactTeams::maul_answer = 0;
// The lambdas capture nothing, as plain function pointers require, and read the fixture's statics
// at the time of the call. A test can thus change strength between two plans without installing
// the seam again. Seam entries not assigned here keep their value-initialised state.
const MATCH_SEAM ContactTeams::contact_match = [] {
  MATCH_SEAM t{};
  t.team_strength = [](int32_t) { return strength; };
  // The same tick that step() passes to animate, so actions and clips advance by equal time.
  t.frame_time = [] { return ACTION_TICK; };
  t.weather_kind = [] { return int32_t{0}; };
  t.phase_id = [] { return int32_t{0}; };
  t.scrum_record = [](int32_t, float& g, int32_t& n, int32_t& w) {
    g = 0.0f;
    n = 0;
    w = 0;
  };
  return t;
}();

std::vector<ContactTeams::CALL> ContactTeams::recorded;
// Calls with a visible effect are logged in the order they arrive, which some tests rely on when
// they read recorded[0]. The two queries, previous phase and maul forming, are not logged and
// answer from the statics the test has set.
const ACTIONS_WORLD_SEAM ContactTeams::recording_world = [] {
  ACTIONS_WORLD_SEAM w{};
  // Just the decision type and the phase to follow are kept; the players, the place and the other
  // numbers are dropped, so no test here can check them.
  w.post_decision = [](int32_t type, PLAYER*, PLAYER*, int32_t next, const VECTOR_3D&, int32_t, int32_t) {
    recorded.push_back({"decision", type, next});
  };
  w.add_statistic = [](int32_t team, int32_t word) { recorded.push_back({"statistic", team, word}); };
  w.crowd_play_boo = [] { recorded.push_back({"boo"}); };
  w.previous_phase_id = [] { return previous_phase; };
  w.maul_forming_request_end = [] { return maul_answer; };
  w.return_to_user_camera = [] { recorded.push_back({"camera"}); };
  w.commentary_raise_event_with_players = [](int32_t code, PLAYER*, PLAYER*) {
    recorded.push_back({"commentary", code});
  };
  return w;
}();

// These classes add nothing to the fixture. They give each group of tests its own suite name, so a
// group can be run by itself with a filter.
class ChargeDown : public ContactTeams {};
class HandOff : public ContactTeams {};
class TacklePlan : public ContactTeams {};
class TackleContact : public ContactTeams {};
class TackledCarrier : public ContactTeams {};

}  // namespace

// Pairs of kick clip and expected row, where -1 means that the strike cannot be charged down. Clip
// 360 is among the refused ones; the late-tackle test treats it as a follow-through, when the
// strike is over.
TEST_F(ChargeDown, OnlyTheChargeableStrikesHaveARow) {
  const int32_t rows[][2] = {{359, 1}, {361, 1}, {368, 3}, {370, 3}, {355, -1}, {357, -1},
                             {364, -1}, {366, -1}, {360, -1}, {71, -1}};
  for (const auto& r : rows) EXPECT_EQ(charge_down_row(r[0]), r[1]) << "clip " << r[0];
}

// Two steps are checked side by side. The selection looks at speed and reach and may name a
// defender whose side is already busy; the attempt that follows must then leave him alone. The
// last case shows the difference: selected, but not chosen.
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
    // Stretches the offset along its own line by the extra metres: if the first key is 2 m out, 6
    // more give a factor of 8 / 2 = 4 and a distance of 8 m. With further at 0 the factor is 1 and
    // he stays on the key.
    out = out * ((std::sqrt(horizontal_length_squared(out)) + c.further) / std::sqrt(horizontal_length_squared(out)));
    place(d, kicker.kinematics.position + out, h);
    set_moving(d, std::fmax(d.speed_class[0] + c.speed_over_jog, 0.5f));
    d.set_animation(d.anim_state.anim, 0.0f, 0, 1);
    teams[1].chaser_selection.engaged_tackler = c.engaged ? &teams[1].players[7] : nullptr;
    // The players have been moved by hand, so the teams' sorted lists are brought up to date
    // before the search uses them.
    for (TEAM& team : teams) team.resort_all_lists();
    CONTACT_PLAN plan;
    EXPECT_EQ(select_charge_down_defender(kicker, plan, 359) == &d, c.selected) << c.what;
    // The kind of action he had before the attempt is kept for comparison, so an action left from
    // an earlier case is not taken for one started by this call.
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

// The rebound is decided when the defender's clip ends, not when he starts. It needs both a ball
// nobody carries and a kicker whose clip runs at rate 1.0; each of the two failing cases breaks
// one of these conditions.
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
    // Even for the loose ball the kicker holds it first, and the launch then releases it in his
    // name. In the caught case a team-mate has it and no launch takes place.
    ball.give_to_player(c.carried ? teams[0].players[2] : kicker, 0.0f);
    if (!c.carried) ball.launch_with_velocity_xyz(8.0f, 6.0f, 1.0f, 0.0f, 0, 10, &kicker);
    const VECTOR_3D flying = ball.body.velocity;
    // The plan is filled in by hand with the clip and row of a charge-down, so the search and its
    // speed and reach tests play no part here.
    CONTACT_PLAN plan;
    plan.mover_clip = 144;
    plan.row = 1;
    start_charge_down(plan, d, kicker);
    ASSERT_EQ(d.current_action->kind, MISSED_TACKLE_ACTION_KIND);
    // Clearing the record now means that the commentary counted below can come from the end of the
    // clip alone.
    recorded.clear();
    d.anim_state.time = anim_get_end_time(144);
    d.current_action->anim_ended(0.0f);
    EXPECT_EQ(d.anim_state.anim, 145) << c.what;
    EXPECT_EQ(teams[1].chaser_selection.engaged_tackler, nullptr) << c.what;
    // A rebound reverses the ball's x velocity, so old and new must add up to about zero. A ball
    // at rest would pass that too, 0 + 0, hence the demand that it was moving at more than 1
    // before.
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

// The tackler's update swaps out the very action it is running in, and the carrier's as well. The
// test drives a real tick through step() and then lets both new moves play to their ends, which
// would go wrong if either action were left half replaced.
TEST_F(HandOff, AHandOffFromTheTacklesUpdateLeavesBothActionsIntact) {
  PLAYER& carrier = teams[0].players[9];
  PLAYER& tackler = teams[1].players[6];
  place(carrier, VECTOR_3D(10.0f, 0.0f, 0.0f), 1.5707964f);
  ball.give_to_player(carrier, 0.0f);
  VECTOR_3D at;
  float h = 0.0f;
  // Row 13 is the hand-off's row, so the tackler stands where a hand-off fits, although his tackle
  // claims row 4 and clip 71.
  first_key_place(13, carrier.kinematics.position, carrier.kinematics.heading, at, h);
  place(tackler, at, h);
  set_moving(carrier, carrier.speed_class[1]);
  carrier.force_action(APPROACH_POINT_ACTION(&carrier, 500, VECTOR_3D(40.0f, 0.0f, 0.0f), carrier.speed_class[1]));
  ASSERT_EQ(carrier.current_action->kind, APPROACH_POINT_ACTION_KIND);
  TACKLE_ACTION tackle(&tackler, 1000, &carrier, carrier.kinematics.position);
  tackle.state = TACKLE_CONTACT;
  // The tackle is put straight into contact and marked as started, so its update carries on from
  // there instead of planning from the beginning.
  tackle.flags |= ACTION_STARTED;
  tackle.row = 4;
  tackle.tackler_clip = 71;
  tackler.force_action(tackle);
  tackler.set_animation(71, 0.0f, 0, 1);
  teams[1].chaser_selection.engaged_tackler = &tackler;
  // The tackler comes first in the list: his update starts the hand-off, and the carrier's own
  // turn in the same tick already runs the new action.
  step({&tackler, &carrier});
  ASSERT_NE(tackler.current_action, nullptr);
  EXPECT_EQ(tackler.current_action->kind, HANDED_OFF_ACTION_KIND);
  EXPECT_EQ(carrier.current_action->kind, HAND_OFF_ACTION_KIND);
  EXPECT_EQ(tackler.anim_state.anim, 133);
  EXPECT_EQ(carrier.anim_state.anim, 132);
  // The moves play out: the giver runs on after his clip, the taker after his two.
  int32_t ticks = 0;
  // Ends when both men have left their hand-off actions, with 600 ticks as a stop. If the limit is
  // reached, ticks finishes at 601 and the check below fails. Both current actions are read on
  // every pass, so neither may be null after a step.
  while (ticks++ < 600 && !(tackler.current_action->kind != HANDED_OFF_ACTION_KIND &&
                            carrier.current_action->kind != HAND_OFF_ACTION_KIND)) {
    step({&tackler, &carrier});
  }
  EXPECT_LT(ticks, 600);
  EXPECT_EQ(teams[1].chaser_selection.engaged_tackler, nullptr);
}

// The limit is a lead of 20 in pushing power, with 20 itself still allowed: 21 is refused. The
// place is the exact first key of row 13 throughout, so strength alone decides.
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
  // Read after the refused margins of 21 and 40, so the plan must still hold the hand-off's row
  // and clips at this point.
  EXPECT_EQ(plan.row, 13);
  EXPECT_EQ(plan.mover_clip, 133);
  EXPECT_EQ(plan.anchor_clip, 132);
}

// Each case puts the tackler exactly on one row's key, so that the speeds, the previous phase or
// the carrier's height decide the outcome and not the distance. Strength stays at 0 from the
// set-up, where the next test shows that a tackle within reach is always made, so chance does not
// disturb the table.
TEST_F(TacklePlan, TheRowsTriedFollowBothSpeeds) {
  struct CASE {
    const char* what;
    int row;                // where the tackler stands: this row's first key (9: the static distance)
    int tackler_speed;      // 0 his jog, 1 just over class 1, 2 over his class 2, -1 his jog + 0.6
    int carrier_speed;      // -1 standing, 1 at his class 1, 2 at his class 2
    int32_t previous;       // the phase before this one
    float carrier_height;
    int32_t result;
    int32_t clip;
  };
  const CASE cases[] = {
      {"a slow tackler does not try the dynamic rows", 4, 0, 1, 0, 0.0f, TACKLE_PLAN_NONE, -1},
      {"a slow tackler makes a low-impact tackle", 10, 0, 1, 0, 0.0f, TACKLE_PLAN_TACKLE, 152},
      {"under class 1 tries the dynamic rows", 4, -1, 1, 0, 0.0f, TACKLE_PLAN_TACKLE, 71},
      {"just after a lineout the slow limit is 0.8 higher", 4, -1, 1, 36, 0.0f, TACKLE_PLAN_NONE, -1},
      {"from behind only a carrier at his class 2", 8, 1, 2, 0, 0.0f, TACKLE_PLAN_TACKLE, 109},
      {"not from behind a carrier under class 2", 8, 1, 1, 0, 0.0f, TACKLE_PLAN_NONE, -1},
      {"a fast tackler dives instead of a low-impact tackle", 10, 2, 1, 0, 0.0f, TACKLE_PLAN_DIVE, 131},
      {"a standing carrier gets the static tackle", 9, 1, -1, 0, 0.0f, TACKLE_PLAN_TACKLE, 115},
      {"a carrier off the ground is not tackled", 4, -1, 1, 0, 0.4f, TACKLE_PLAN_NONE, -1},
  };
  for (const CASE& c : cases) {
    PLAYER& carrier = teams[0].players[9];
    PLAYER& tackler = teams[1].players[6];
    place(carrier, VECTOR_3D(0.0f, 0.0f, 0.0f), 1.5707964f);
    // The flag is set before set_moving, which picks the carrier's run cycle by it. It is taken
    // off again at the end of each case.
    carrier.flags |= PERSON_CARRIES_BALL;
    if (c.carrier_speed >= 0) set_moving(carrier, carrier.speed_class[c.carrier_speed]);
    carrier.kinematics.position.y = c.carrier_height;
    VECTOR_3D at;
    float h = 0.0f;
    if (c.row == 9) {
      const ROW_START nine = row_start(9);
      const float r0 = std::sqrt(nine.offset.x * nine.offset.x + nine.offset.z * nine.offset.z);
      // The static pair has no first key to stand on, just a distance. The tackler is put that far
      // away on the -z side and faces +z, straight at the carrier, who himself faces +x.
      at = VECTOR_3D(0.0f, 0.0f, -r0);
      h = 0.0f;
    } else {
      first_key_place(c.row, ZERO_VECTOR, carrier.get_heading(), at, h);
    }
    place(tackler, at, h);
    const float speeds[] = {tackler.speed_class[0], tackler.speed_class[1] + 0.05f, tackler.speed_class[2] + 0.3f};
    // A speed of jog + 0.6 lies between two limits: above the ordinary slow limit at his jog, but
    // under the one raised by 0.8 after phase 36. The same man on the same spot therefore tackles
    // with clip 71 in one case and gets no plan in the other. The assertion below makes sure that
    // he is also still under class 1.
    const float speed = c.tackler_speed < 0 ? tackler.speed_class[0] + 0.6f : speeds[c.tackler_speed];
    if (c.tackler_speed < 0) {
      ASSERT_LT(speed, tackler.speed_class[1]) << "the case needs a gap between classes 0 and 1";
    }
    set_moving(tackler, speed);
    previous_phase = c.previous;
    TACKLE_ACTION tackle(&tackler, 400, &carrier, carrier.kinematics.position);
    EXPECT_EQ(tackle.plan(), c.result) << c.what;
    if (c.clip >= 0) {
      EXPECT_EQ(tackle.tackler_clip, c.clip) << c.what;
    }
    // The row is compared for a tackle alone; for a dive or no plan it is not looked at.
    if (c.result == TACKLE_PLAN_TACKLE) {
      EXPECT_EQ(tackle.row, c.row) << c.what;
    }
    carrier.flags &= ~PERSON_CARRIES_BALL;
  }
}

// At strength 0 all 200 plans must be tackles, whatever the draws. At 1.3 the rating comes into
// play and both results have to appear at least once, without fixed shares. The seed makes the
// draws repeat from run to run.
TEST_F(TacklePlan, AComputerTacklerAtStrengthZeroAlwaysTacklesAndAStrongSideLetsHisRatingDecide) {
  PLAYER& carrier = teams[0].players[9];
  PLAYER& tackler = teams[1].players[6];
  int32_t plans[3] = {};
  random_seed(5);
  for (float factor : {0.0f, 1.3f}) {
    strength = factor;
    for (int i = 0; i < 200; ++i) {
      // Both men are placed afresh before each plan, so every draw is made from the same position
      // and speeds, with the tackler just over class 1 on row 4's key.
      place(carrier, ZERO_VECTOR, 1.5707964f);
      set_moving(carrier, carrier.speed_class[1]);
      VECTOR_3D at;
      float h = 0.0f;
      first_key_place(4, ZERO_VECTOR, carrier.get_heading(), at, h);
      place(tackler, at, h);
      set_moving(tackler, tackler.speed_class[1] + 0.05f);
      TACKLE_ACTION tackle(&tackler, 400, &carrier, ZERO_VECTOR);
      const int32_t result = tackle.plan();
      if (factor == 0.0f) {
        EXPECT_EQ(result, TACKLE_PLAN_TACKLE);
      } else {
        // The result is used directly as an index, which relies on the plan results being 0, 1 and
        // 2.
        ++plans[result];
        // A missed tackle is a dive by the bearing: straight ahead is 128, or the second draw's 131.
        if (result == TACKLE_PLAN_DIVE) {
          EXPECT_TRUE(tackle.tackler_clip == 128 || tackle.tackler_clip == 131);
        }
      }
    }
  }
  EXPECT_GT(plans[TACKLE_PLAN_TACKLE], 0);
  EXPECT_GT(plans[TACKLE_PLAN_DIVE], 0) << "a rating of 70 jittered does not always reach 40";
}

// The edges are at pi/4, 5pi/8 and 7pi/8, and an angle exactly on an edge belongs to the outer
// band. The sign picks the pair in the two middle bands, for example 120 and 121 at +0.785 but 118
// and 119 at -0.785; in the first and last bands both signs share one pair.
TEST_F(TackleContact, StaticOutcomesFollowTheRelativeHeadingAtTheBandEdges) {
  // Gives the largest float nearer to zero than x, so the cases sit directly beside the edge. For
  // the negative side the result is negated afterwards.
  auto below = [](float x) { return std::nextafter(x, 0.0f); };
  struct CASE {
    float rel;
    int32_t tackler_clip, carrier_clip;
  };
  const CASE cases[] = {
      {0.0f, 116, 117},
      {below(0.7853982f), 116, 117},
      {-below(0.7853982f), 116, 117},
      {0.7853982f, 120, 121},
      {-0.7853982f, 118, 119},
      {below(1.9634955f), 120, 121},
      {1.9634955f, 122, 123},
      {-1.9634955f, 124, 125},
      {below(2.7488937f), 122, 123},
      {-below(2.7488937f), 124, 125},
      {2.7488937f, 126, 127},
      {-2.7488937f, 126, 127},
      {3.1415926f, 126, 127},
  };
  for (const CASE& c : cases) {
    const STATIC_TACKLE_OUTCOME o = static_tackle_outcome(c.rel);
    EXPECT_EQ(o.tackler_clip, c.tackler_clip) << c.rel;
    EXPECT_EQ(o.carrier_clip, c.carrier_clip) << c.rel;
  }
}

// The odds are measured by counting. For clip 79 a human and a stronger tackler each double the
// chance: 1 in 10 with both, 1 in 20 with either, 1 in 40 with neither. Clip 109 never spills, so
// its count must be exactly zero.
TEST_F(TackleContact, SpillOddsFollowTheClipWhoTacklesAndTheStrongerMan) {
  PLAYER& carrier = teams[0].players[9];
  PLAYER& tackler = teams[1].players[6];
  place(carrier, ZERO_VECTOR, 0.0f);
  place(tackler, VECTOR_3D(0.0f, 0.0f, -1.0f), 0.0f);
  const uint8_t weight = tackler.squad_player->weight_kg;
  struct CASE {
    int32_t clip;
    bool human;
    bool tackler_stronger;
    int32_t one_in;  // 0: never
  };
  const CASE cases[] = {
      {71, true, true, 5},    {71, true, false, 10},   {89, false, true, 10}, {99, false, false, 20},
      {79, true, true, 10},   {79, true, false, 20},   {79, false, true, 20}, {79, false, false, 40},
      {109, false, true, 0},
  };
  random_seed(5);
  for (const CASE& c : cases) {
    teams[1].slot_human[tackler.slot] = c.human ? 1 : 0;
    // Equal strengths count as the carrier's.
    tackler.squad_player->weight_kg = static_cast<uint8_t>(c.tackler_stronger ? weight + 1 : weight);
    tackler.set_animation(c.clip, 0.0f, 0, 1);
    TACKLE_ACTION tackle(&tackler, 400, &carrier, ZERO_VECTOR);
    constexpr int32_t TRIALS = 4000;
    int32_t spilled = 0;
    VECTOR_3D velocity;
    carrier.flags |= PERSON_CARRIES_BALL;
    for (int i = 0; i < TRIALS; ++i) spilled += tackle.test_ball_spill(velocity) ? 1 : 0;
    if (c.one_in == 0) {
      EXPECT_EQ(spilled, 0) << c.clip;
    } else {
      const float expected = static_cast<float>(TRIALS) / static_cast<float>(c.one_in);
      // The margin is 30 per cent of the expected count. For 1 in 40 that is 100 spills, give or
      // take 30, which is about three standard deviations, and the rarer the spill the tighter
      // this gets; fewer trials would make the check unreliable.
      EXPECT_NEAR(static_cast<float>(spilled), expected, expected * 0.3f)
          << "clip " << c.clip << " human " << c.human << " stronger " << c.tackler_stronger;
    }
    carrier.flags &= ~PERSON_CARRIES_BALL;
    EXPECT_FALSE(tackle.test_ball_spill(velocity)) << "no ball, no spill";
  }
  tackler.squad_player->weight_kg = weight;
  teams[1].slot_human[tackler.slot] = 0;
}

// The kicker's clip and its time are set directly, and only the late-tackle check is run. Times of
// 0.28 and 0.32 lie on both sides of the 0.3 limit; clip 359 at 0.32 shows that the time counts in
// the follow-through clips and not in the strike.
TEST_F(TackleContact, ALateTackleIsOnePlayedMoreThanThreeTenthsIntoTheFollowThrough) {
  PLAYER& kicker = teams[0].players[9];
  PLAYER& tackler = teams[1].players[6];
  place(kicker, VECTOR_3D(5.0f, 0.0f, 3.0f), 1.5707964f);
  place(tackler, VECTOR_3D(5.0f, 0.0f, 2.0f), 0.0f);
  kick_state.target_point = VECTOR_3D(40.0f, 0.0f, 3.0f);
  ball.give_to_player(teams[0].players[2], 0.0f);
  struct CASE {
    int32_t clip;
    float time;
    bool late;
  };
  const CASE cases[] = {{360, 0.28f, false}, {360, 0.32f, true}, {375, 0.32f, true}, {359, 0.32f, false}};
  for (const CASE& c : cases) {
    recorded.clear();
    kicker.set_animation(c.clip, 0.0f, 0, 1);
    kicker.anim_state.time = c.time;
    ASSERT_GT(anim_get_end_time(c.clip), c.time);
    TACKLE_ACTION tackle(&tackler, 400, &kicker, ZERO_VECTOR);
    tackle.check_late_tackle();
    // An assertion that stops the test, because the lines below read recorded[0]. They also expect
    // the decision to be the first call logged, ahead of the crowd's boo.
    ASSERT_EQ(count("decision"), c.late ? 1 : 0) << c.clip << " at " << c.time;
    EXPECT_EQ(count("boo"), c.late ? 1 : 0);
    if (c.late) {
      EXPECT_EQ(recorded[0].a, 15);
      EXPECT_EQ(recorded[0].b, 20);
    }
  }
}

// The predicted place of the ball decides, not the man's own position. Inside the field the
// carrier's back line receives the spot as its rest point; outside it the tackler's side has its
// out-of-play mark set instead. Exactly one of the two happens in each case.
TEST_F(TackleContact, TheBallSpotMovesTheBackLineInsideTheFieldAndHoldsTheChasersOutside) {
  PLAYER& carrier = teams[0].players[9];
  PLAYER& tackler = teams[1].players[6];
  struct CASE {
    VECTOR_3D at;
    float heading;
    bool inside;
  };
  const CASE cases[] = {{VECTOR_3D(0.0f, 0.0f, 0.0f), 0.0f, true},
                        {VECTOR_3D(10.0f, 0.0f, 34.0f), 0.0f, false},
                        {VECTOR_3D(49.6f, 0.0f, 0.0f), 1.5707964f, false}};
  for (const CASE& c : cases) {
    place(carrier, c.at, c.heading);
    // Both results live on the teams and would carry over from the previous case, so they are
    // cleared before each one.
    teams[0].back_line.rest_point_set = 0;
    teams[1].chaser_selection.tackle_out_of_play = 0;
    TACKLE_ACTION tackle(&tackler, 400, &carrier, ZERO_VECTOR);
    tackle.place_ball_from(75, 0.0f);
    const VECTOR_3D spot = predict_ball_placement(carrier, 75, 0.0f);
    EXPECT_EQ(spot.y, 0.0f);
    // The clip puts the ball down about a metre ahead of him.
    EXPECT_GT(std::hypot(spot.x - c.at.x, spot.z - c.at.z), 0.5f);
    EXPECT_EQ(teams[0].back_line.has_rest_point(), c.inside) << c.at.x << " " << c.at.z;
    EXPECT_EQ(teams[1].chaser_selection.tackle_out_of_play, c.inside ? 0 : 1) << c.at.x << " " << c.at.z;
    if (c.inside) {
      EXPECT_EQ(teams[0].back_line.get_rest_point(), spot);
    }
  }
  // The reach clip puts the ball over the try line from just short of it, not from further out.
  place(carrier, VECTOR_3D(49.2f, 0.0f, 0.0f), 1.5707964f);
  TACKLE_ACTION tackle(&tackler, 400, &carrier, ZERO_VECTOR);
  EXPECT_TRUE(tackle.reaches_over_line(87, 0.0f));
  place(carrier, VECTOR_3D(40.0f, 0.0f, 0.0f), 1.5707964f);
  EXPECT_FALSE(tackle.reaches_over_line(87, 0.0f));
}

// Team index and side are made to differ, so a statistic filed under 1 can only have used the
// index. The tackle is then led by hand through two clip ends: the first brings the get-up and the
// second the count.
TEST_F(TackleContact, TheTackleCountsOnceByTeamIndexWhenTheTacklerIsUp) {
  // Team 1 plays on side 0.
  teams[1].init(1, 0, squad_for_side(1));
  PLAYER& tackler = teams[1].players[3];
  PLAYER& carrier = teams[0].players[9];
  place(carrier, ZERO_VECTOR, 1.5707964f);
  place(tackler, VECTOR_3D(-1.0f, 0.0f, 0.0f), 1.5707964f);
  ball.give_to_player(carrier, 0.0f);
  // A static tackle: contact leads straight to the get-up, which counts.
  TACKLE_ACTION tackle(&tackler, 400, &carrier, ZERO_VECTOR);
  tackle.static_tackle = 1;
  tackle.state = TACKLE_CONTACT;
  tackle.row = 9;
  tackle.flags |= ACTION_STARTED;
  tackler.force_action(tackle);
  tackler.set_animation(115, 0.0f, 0, 1);
  // The end of the contact clip settles both men at once. Their relative heading is 0, which gives
  // the pair 116 and 117 from the outcome table, and the carrier is put into his tackled action in
  // the same call.
  tackler.current_action->anim_ended(0.0f);
  const auto* running = static_cast<const TACKLE_ACTION*>(tackler.current_action);
  EXPECT_EQ(running->state, TACKLE_GETTING_UP);
  EXPECT_EQ(tackler.anim_state.anim, 116) << "carrier and tackler face the same way";
  ASSERT_EQ(carrier.current_action->kind, TACKLED_ACTION_KIND);
  EXPECT_EQ(static_cast<const TACKLED_ACTION*>(carrier.current_action)->state, TACKLED_GETTING_UP);
  EXPECT_EQ(carrier.anim_state.anim, 117);
  EXPECT_FALSE(ball.has_carrier()) << "a static tackle always knocks the ball loose";
  EXPECT_EQ(count("statistic"), 0) << "nothing counts before he is up";
  tackler.current_action->anim_ended(0.0f);
  // The two words are then checked in the order they were sent, both for team 1: first 10, then 24
  // + 27 = 51.
  ASSERT_EQ(count("statistic"), 2);
  std::vector<std::pair<int32_t, int32_t>> words;
  for (const CALL& r : recorded) {
    if (std::string(r.what) == "statistic") words.emplace_back(r.a, r.b);
  }
  EXPECT_EQ(words[0], std::make_pair(1, 10));
  EXPECT_EQ(words[1], std::make_pair(1, 24 + 9 * 3));
  EXPECT_TRUE(tackler.current_action->is_done());
}

// Each row forces the carrier into a state with a given clip, ends that clip and reads where he
// went. The clip matters as well as the state: going down on 75 leads to a first ground clip,
// while 97 goes straight to the get-up.
TEST_F(TackledCarrier, EachStateLeadsOnByItsClip) {
  struct CASE {
    int32_t state;
    int32_t ending;
    int32_t answer;
    int32_t next_state;
    int32_t next_clip;
    bool done;
  };
  const CASE cases[] = {
      {TACKLED_LOW_IMPACT_PARTNER, 158, 0, TACKLED_HELD, 159, false},
      {TACKLED_HELD, 172, 0, TACKLED_HELD, 172, false},
      {TACKLED_HELD, 172, 1, TACKLED_BREAKING_AWAY, 173, false},
      {TACKLED_HELD, 185, 2, TACKLED_GOING_DOWN, 187, false},
      {TACKLED_BREAKING_AWAY, 160, 0, TACKLED_FINISHED, 7, true},
      {TACKLED_GOING_DOWN, 75, 0, TACKLED_FIRST_GROUND_CLIP, 76, false},
      {TACKLED_GOING_DOWN, 97, 0, TACKLED_GETTING_UP, 98, false},
      {TACKLED_GOING_DOWN, 111, 0, TACKLED_FIRST_GROUND_CLIP, 112, false},
      {TACKLED_FIRST_GROUND_CLIP, 84, 0, TACKLED_GETTING_UP, 86, false},
      {TACKLED_GETTING_UP, 86, 0, TACKLED_FINISHED, 0, true},
      {TACKLED_GETTING_UP, 121, 0, TACKLED_FINISHED, 0, true},
      {TACKLED_GETTING_UP, 98, 0, TACKLED_FINISHED, 6, true},
  };
  PLAYER& carrier = teams[0].players[9];
  for (const CASE& c : cases) {
    place(carrier, ZERO_VECTOR, 0.0f);
    // Consulted when a clip ends in the held state: 0 keeps him held on the same clip, 1 lets him
    // break away and 2 takes him down.
    maul_answer = c.answer;
    carrier.force_action(TACKLED_ACTION(&carrier, 1000, c.state));
    carrier.set_animation(c.ending, 0.0f, 0, 1);
    carrier.current_action->anim_ended(0.0f);
    const auto* tackled = static_cast<const TACKLED_ACTION*>(carrier.current_action);
    EXPECT_EQ(tackled->state, c.next_state) << "state " << c.state << " clip " << c.ending;
    EXPECT_EQ(carrier.anim_state.anim, c.next_clip) << "state " << c.state << " clip " << c.ending;
    EXPECT_EQ(tackled->is_done(), c.done) << "state " << c.state << " clip " << c.ending;
    // Relies on the order of the state values, with the held states first. While he is held his
    // clips play at 1.5 times their speed, and leaving that state must bring the rate back to 1.0.
    const bool held = c.next_state <= TACKLED_HELD;
    EXPECT_FLOAT_EQ(carrier.anim_state.rate, held ? 1.5f : 1.0f) << "state " << c.state << " clip " << c.ending;
    carrier.current_action = nullptr;
  }
}

// The decision depends on which end it is for the carrier's side. Side 0 at x 52 and side 1 at x
// -52 both give decision 0 and phase 49, while side 0 at -52 gives 9 and 37. At x 20 the ball is
// put down as well, but nothing is decided.
TEST_F(TackledCarrier, TheBallPutDownInAnInGoalIsJudgedAtOnce) {
  struct CASE {
    int32_t side;
    float x;
    int32_t decision;  // -1 none
    int32_t next_phase;
  };
  const CASE cases[] = {{0, 52.0f, 0, 49}, {0, -52.0f, 9, 37}, {1, -52.0f, 0, 49}, {0, 20.0f, -1, 0}};
  for (const CASE& c : cases) {
    // The team is set up again because the side changes between cases; the carrier is placed and
    // given the ball after that, so the new set-up cannot undo it.
    teams[0].init(0, c.side, squad_for_side(0));
    PLAYER& carrier = teams[0].players[9];
    place(carrier, VECTOR_3D(c.x, 0.0f, 0.0f), 0.0f);
    ball.give_to_player(carrier, 0.0f);
    recorded.clear();
    carrier.force_action(TACKLED_ACTION(&carrier, 1000, TACKLED_GOING_DOWN));
    carrier.set_animation(75, 0.0f, 0, 1);
    carrier.current_action->anim_ended(0.0f);
    EXPECT_FALSE(ball.has_carrier());
    ASSERT_EQ(count("decision"), c.decision < 0 ? 0 : 1) << c.side << " " << c.x;
    if (c.decision >= 0) {
      EXPECT_EQ(recorded[0].a, c.decision);
      EXPECT_EQ(recorded[0].b, c.next_phase);
    }
    carrier.current_action = nullptr;
  }
}
