/*
 * Places whole teams from formation tables and checks where the players end up and what orders
 * they are offered. Placement tests read positions straight after a place call; order tests first
 * open the players' action windows, then send and read back the recorded actions. x runs along the
 * pitch and z across it. A table offset is turned by the side, mirrored, added to the base point
 * and, when asked for, squeezed toward the middle. The last two tests put the ball where they want
 * it through a ball seam of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "match_model/ball_seam.h"
#include "match_model/formations.h"
#include "match_model/team.h"
#include "match_teams_fixture.h"
#include "recording_actions.h"
#include "team_fixture.h"

namespace {

class FormationPlacement : public testing::Test {
 protected:
  void SetUp() override {
    set_up_match_teams();
    install_recording_actions();
  }
  void TearDown() override {
    tear_down_match_teams();
    clear_squad_slots();
  }

  // Every player of the team offers his next order into a fresh window.
  static void open_windows(TEAM& team) {
    for (PLAYER& p : team.players) {
      p.run_current_action();
      p.drop_finished_action();
    }
  }
};

// With the same offset in all slots, any slot shows the arithmetic.
FORMATION every_slot_at(float x, float z) {
  FORMATION table;
  for (auto& offset : table.offsets) {
    offset[0] = x;
    offset[1] = z;
  }
  return table;
}

constexpr float PITCH_HALF_LENGTH = 72.5f;
constexpr float PITCH_HALF_WIDTH = 34.5f;

void expect_on_the_pitch(const TEAM& team) {
  for (const PLAYER& p : team.players) {
    EXPECT_LE(std::fabs(p.kinematics.position.x), PITCH_HALF_LENGTH) << "slot " << p.slot;
    EXPECT_LE(std::fabs(p.kinematics.position.z), PITCH_HALF_WIDTH) << "slot " << p.slot;
  }
}

// Counts pairs, so three players on one point count as 3.
int shared_points(const TEAM& team) {
  int pairs = 0;
  for (int a = 0; a < TEAM_SIZE; ++a) {
    for (int b = a + 1; b < TEAM_SIZE; ++b) {
      if (team.players[a].kinematics.position == team.players[b].kinematics.position) ++pairs;
    }
  }
  return pairs;
}

}  // namespace

TEST_F(FormationPlacement, SqueezeSideAndMirrorTable) {
  struct CASE {
    const char* what;
    float offset;
    int32_t side;
    uint8_t squeeze;
    float expected;
  };
  // Beyond 52 m the excess shrinks to 0.3 of itself: 60 becomes 52 + 8 * 0.3 = 54.4, while 52
  // itself stays.
  const CASE cases[] = {
      {"squeezed beyond the bound", 60.0f, 0, 1, 54.4f},
      {"squeeze off", 60.0f, 0, 0, 60.0f},
      {"side 1 turns the offset round", -10.0f, 1, 1, 10.0f},
      {"squeezed at the other end", -60.0f, 0, 1, -54.4f},
      {"inside the bound", 52.0f, 0, 1, 52.0f},
  };
  TEAM& team = teams[0];
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    const FORMATION table = every_slot_at(c.offset, 0.0f);
    team.side = c.side;
    team.set_formation(&table, ZERO_VECTOR, 0);
    team.touchline_squeeze = c.squeeze;
    EXPECT_NEAR(team.get_formation_x(3, nullptr), c.expected, 1e-4f);
  }
  const FORMATION across = every_slot_at(0.0f, 30.0f);
  team.side = 0;
  team.set_formation(&across, VECTOR_3D(0.0f, 0.0f, -4.0f), 1);
  // Mirroring turns 30 into -30, and with the base of -4 that is -34, 10 beyond the bound of 24
  // across the pitch.
  EXPECT_NEAR(team.get_formation_z(0, nullptr), -24.0f - 10.0f * 0.3f, 1e-4f) << "mirrored, then squeezed";
  const float base = 6.0f;
  // A base passed in replaces the team's: 6 - 30 lands exactly on the bound and isn't squeezed.
  EXPECT_NEAR(team.get_formation_z(0, &base), -24.0f, 1e-4f);
}

TEST_F(FormationPlacement, DeferredSqueezeLeavesThePackAndScrumHalfAtTheirOffsets) {
  TEAM& team = teams[0];
  const FORMATION table = every_slot_at(60.0f, 30.0f);
  team.set_formation(&table, ZERO_VECTOR, 0);
  team.defer_squeeze_to_backs();
  team.place_in_formation();
  for (const PLAYER& p : team.players) {
    const bool squeezed = p.slot > SCRUM_HALF_SLOT;
    // Slots up to the scrum-half keep the raw offset. For the backs, z 30 becomes 24 + 6 * 0.3 =
    // 25.8.
    EXPECT_NEAR(p.kinematics.position.x, squeezed ? 54.4f : 60.0f, 1e-4f) << p.slot;
    EXPECT_NEAR(p.kinematics.position.z, squeezed ? 25.8f : 30.0f, 1e-4f) << p.slot;
    EXPECT_NEAR(p.kinematics.heading, 1.5707964f, 1e-6f);
  }
}

TEST_F(FormationPlacement, EveryTableOnBothSidesStaysOnThePitch) {
  for (int index = 0; index < FILLED_FORMATIONS; ++index) {
    for (int t = 0; t < 2; ++t) {
      SCOPED_TRACE(testing::Message() << "table " << index << " side " << t);
      TEAM& team = teams[t];
      team.set_formation(get_formation_table(index), ZERO_VECTOR, 0);
      team.place_in_formation();
      expect_on_the_pitch(team);
      // Tables 8 and 12 put two slots on one point. The check is an equality, so it also fails if
      // they cease to share.
      const bool may_share = index == 8 || index == 12;
      EXPECT_EQ(shared_points(team) > 0, may_share);
    }
  }
}

TEST_F(FormationPlacement, LineoutTablesAboutEitherTouchlineStayOnThePitch) {
  for (int index = 25; index < FILLED_FORMATIONS; ++index) {
    for (int t = 0; t < 2; ++t) {
      for (const float touchline : {PITCH_HALF_WIDTH, -PITCH_HALF_WIDTH}) {
        SCOPED_TRACE(testing::Message() << "table " << index << " side " << t << " touchline " << touchline);
        TEAM& team = teams[t];
        // Offsets in these tables lead infield from the touchline at +34.5: z -20 gives 14.5. At
        // the other touchline the mirror turns them round, so that the same slot stands at -14.5.
        team.set_formation(get_formation_table(index), VECTOR_3D(-20.0f, 0.0f, touchline), touchline < 0 ? 1 : 0);
        team.place_in_formation();
        expect_on_the_pitch(team);
        team.place_lineout_players();
        expect_on_the_pitch(team);
      }
    }
  }
}

TEST_F(FormationPlacement, LineoutPlacementSkipsTheThrowerAndSlotsNobodyHolds) {
  TEAM& team = teams[1];
  const FORMATION* table = get_formation_table(25);
  ASSERT_EQ(table->get_line_count(), 7);
  team.set_formation(table, VECTOR_3D(10.0f, 0.0f, 34.5f), 0);
  // A common start at the origin shows afterwards who was moved.
  for (PLAYER& p : team.players) p.kinematics.set_position(VECTOR_3D(0.0f, 0.0f, 0.0f));
  team.set_formation_slot(5, 9);  // formation slot 5 now has no player
  team.place_lineout_players();
  for (const PLAYER& p : team.players) {
    const int f = team.formation_slot_map[p.slot];
    // The formation slot a player holds decides, not his own slot: with a line of 7, holders of 0
    // and 2 to 7 are placed, and 1 is the thrower.
    const bool placed = f <= 7 && f != 1;
    if (!placed) {
      EXPECT_EQ(p.kinematics.position, ZERO_VECTOR) << p.slot;
      continue;
    }
    // Side 1 subtracts the x offset; z isn't mirrored here, so it is added.
    EXPECT_EQ(p.kinematics.position.x, 10.0f - table->get_x(f)) << p.slot;
    EXPECT_EQ(p.kinematics.position.z, 34.5f + table->get_z(f)) << p.slot;
  }
}

TEST_F(FormationPlacement, ScrumPackMovesAcrossInTwoOfFourCases) {
  const FORMATION* table = get_formation_table(15);
  struct CASE {
    int32_t side;
    uint8_t mirror;
    bool moves;
    float sign;
  };
  // The pack moves when just one of side and mirror is set; with both or neither it stays. The
  // sign is the one its z offsets take about the base.
  const CASE cases[] = {{1, 0, true, -1.0f}, {0, 1, true, 1.0f}, {0, 0, false, 0.0f}, {1, 1, false, 0.0f}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " mirror " << int(c.mirror));
    TEAM& team = teams[0];
    team.side = c.side;
    team.set_formation(table, VECTOR_3D(5.0f, 0.0f, 3.0f), c.mirror);
    // z 100 lies far off the pitch, so it can't be mistaken for a placed position.
    for (PLAYER& p : team.players) p.kinematics.set_position(VECTOR_3D(1.0f, 0.0f, 100.0f));
    team.place_scrum_pack();
    for (const PLAYER& p : team.players) {
      const bool moved = c.moves && p.slot <= SCRUM_HALF_SLOT;
      EXPECT_EQ(p.kinematics.position.x, 1.0f);
      EXPECT_EQ(p.kinematics.position.z, moved ? 3.0f + c.sign * table->get_z(p.slot) : 100.0f) << p.slot;
    }
  }
}

TEST_F(FormationPlacement, SendOrdersOfferRunsAtTheAskedSpeedAndPriority) {
  TEAM& team = teams[0];
  open_windows(team);
  // The first argument picks the speed class. The second, as 0, makes the players face the ball;
  // as 1, in the next test, it makes them face the formation's base point.
  team.send_players_to_formation(2, 0);
  for (const PLAYER& p : team.players) {
    const RECORDED_ACTION& order = recorded(p);
    EXPECT_EQ(order.kind, RUN_TO_ACTION_KIND);
    EXPECT_EQ(order.priority, 100);
    EXPECT_EQ(order.speed, p.speed_class[2]);
    EXPECT_EQ(order.target, VECTOR_3D(team.get_formation_x(p.slot, nullptr), 0.0f, team.get_formation_z(p.slot, nullptr)));
    EXPECT_EQ(order.facing, ball_seam().position()) << "facing the ball";
  }
  team.shift_players_along(1, 20.0f);
  for (const PLAYER& p : team.players) {
    // Only the free players (the backs, with cleared commit bits) take the higher shift.
    EXPECT_EQ(recorded(p).priority, p.is_free() ? 200 : 100) << p.slot;
    if (p.is_free()) {
      EXPECT_EQ(recorded(p).target.x, p.kinematics.position.x + 20.0f);
    }
  }
  team.close_action_windows();
  // Comes after the windows close, so the idle orders must leave the earlier run orders in force.
  team.idle_all();
  EXPECT_EQ(recorded(team.players[0]).kind, RUN_TO_ACTION_KIND) << "the window is shut";
}

TEST_F(FormationPlacement, HoldingPlayersAtRestIdleInsteadOfRunning) {
  TEAM& team = teams[1];
  open_windows(team);
  // With both flags set he is offered an idle without a wait, while player 5, left as he was,
  // still gets the run.
  team.players[4].motion_flags |= MOTION_REST_A | MOTION_REST_B;
  team.send_players_to_formation(0, 1);
  EXPECT_EQ(recorded(team.players[4]).kind, IDLE_FIDGET_ACTION_KIND);
  EXPECT_EQ(recorded(team.players[4]).wait, 0.0f);
  EXPECT_EQ(recorded(team.players[5]).kind, RUN_TO_ACTION_KIND);
  EXPECT_EQ(recorded(team.players[5]).facing, VECTOR_3D(team.formation_base_x, 0.0f, team.formation_base_z));
}

namespace {

// Read by the seam functions below. A test sets it before asking for the line, since the places
// are worked out from the ball.
VECTOR_3D line_ball;
VECTOR_3D ball_position() { return line_ball; }
PLAYER* nobody() { return nullptr; }
int32_t no() { return 0; }
VECTOR_3D ball_at(float) { return line_ball; }
const BALL_SEAM placed_ball = {ball_position, nobody, no, no, no, ball_at, ball_position};

class FormationDefensiveLine : public FormationPlacement {
 protected:
  void SetUp() override {
    FormationPlacement::SetUp();
    install_ball_seam(&placed_ball);
  }

  // The defensive-line places the team was given, by slot (-1 where none).
  static std::set<int32_t> line_slots(const TEAM& team) {
    std::set<int32_t> slots;
    for (const PLAYER& p : team.players) {
      if (p.current_action->kind == DEFENSIVE_LINE_ACTION_KIND) slots.insert(p.slot);
    }
    return slots;
  }
};

}  // namespace

TEST_F(FormationDefensiveLine, PlacesRunSixMetresApartSkippingTheBallsOwnLine) {
  TEAM& team = teams[0];
  line_ball = VECTOR_3D(0.0f, 0.0f, 0.0f);
  for (PLAYER& p : team.players) p.set_free();
  team.save_lateral_order();
  open_windows(team);
  team.set_defensive_line(0);
  const std::set<int32_t> slots = line_slots(team);
  EXPECT_EQ(slots.count(FULL_BACK_SLOT), 0u) << "the full-back never takes a place";
  EXPECT_EQ(slots.size(), 14u);
  std::set<float> zs;
  for (const PLAYER& p : team.players) {
    if (p.slot == FULL_BACK_SLOT) continue;
    const RECORDED_ACTION& order = recorded(p);
    // With the ball at z 0 a place's z is its number times 6, and x drops back 2 m per place from
    // -6: place 9 stands at z 54, x -24.
    const float place = order.target.z / 6.0f;
    EXPECT_EQ(place, std::round(place));
    EXPECT_NE(order.target.z, 0.0f) << "place 0 stays empty";
    EXPECT_EQ(order.target.x, -6.0f - std::fabs(place) * 2.0f);
    EXPECT_EQ(order.priority, 100);
    zs.insert(order.target.z);
  }
  // 14 defenders, half of them 7; with the ball at z 0 there are 5 whole places to either
  // touchline, so the line starts at place 14 - 5 = 9 and runs down to -5.
  EXPECT_EQ(*zs.rbegin(), 54.0f);
  EXPECT_EQ(*zs.begin(), -30.0f);
}

TEST_F(FormationDefensiveLine, NearTheOwnLineTheLineShiftsTowardTheBallAndComesUp) {
  TEAM& team = teams[1];  // own try line at x = +50
  line_ball = VECTOR_3D(40.0f, 0.0f, 10.0f);
  team.save_lateral_order();
  open_windows(team);
  team.set_defensive_line(1);
  const std::set<int32_t> slots = line_slots(team);
  // Only the backs are free by default; the full-back stays out.
  EXPECT_EQ(slots, (std::set<int32_t>{8, 9, 10, 11, 12, 13}));
  // a = 4, b = 7, six defenders: the places are 3, 2, 1, -1, -2, -3.
  std::set<float> zs;
  for (int32_t s : slots) {
    const RECORDED_ACTION& order = recorded(team.players[s]);
    const float z = order.target.z;
    zs.insert(z);
    // Places on either side stand 2.1 m closer to the ball than whole steps of 6, which this
    // undoes to get the place number back: place 1 is at 10 + 6 - 2.1 = 13.9.
    const float k = z > 10.0f ? (z - 10.0f + 2.1f) / 6.0f : (z - 10.0f - 2.1f) / 6.0f;
    EXPECT_NEAR(k, std::round(k), 1e-4f);
    // Place 1 gets x 46 and place 2 gets 49.5. Place 3 would come to 53, so the limit holds it at
    // 49.5, half a metre short of the try line.
    EXPECT_NEAR(order.target.x, std::min(46.0f + (std::fabs(std::round(k)) - 1.0f) * 3.5f, 49.5f), 1e-4f);
    const VECTOR_3D& at = team.players[s].kinematics.position;
    const float d2 = (at.x - order.target.x) * (at.x - order.target.x) + (at.z - z) * (at.z - z);
    // Compares squared distances: up to 3 m away he gets speed class 1, farther off class 2.
    EXPECT_EQ(order.speed, d2 <= 9.0f ? team.players[s].speed_class[1] : team.players[s].speed_class[2]);
  }
  EXPECT_NEAR(*zs.rbegin(), 10.0f + 18.0f - 2.1f, 1e-4f);
  EXPECT_NEAR(*zs.begin(), 10.0f - 18.0f + 2.1f, 1e-4f);
}
