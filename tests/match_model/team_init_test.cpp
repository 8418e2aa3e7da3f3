/*
 * Checks what match set-up leaves in the two global teams: sides, formation spots, player orders,
 * ratings and squad links. A recording seam stands in for the presentation code; its callbacks
 * trace each squad player back to a slot and note the value and call count in file-wide arrays,
 * which the set-up test reads afterwards. TearDown releases the teams and the slots after each
 * test, but the recordings and the placement count keep adding up for the life of the process.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "fake_clip_table.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"
#include "match_teams_fixture.h"
#include "team_fixture.h"

namespace {

// The last value passed for one player and the number of calls; -1 means no call yet, because real
// slots and kits start at 0.
struct APPEARANCE_CALL {
  int32_t value = -1;
  int32_t count = 0;
};
APPEARANCE_CALL numbered[2][TEAM_SIZE];
APPEARANCE_CALL built[2][TEAM_SIZE];
int32_t placements = 0;

// Matches by address, so only a pointer into a squad slot is found. On a miss it returns -1 and
// leaves team at 2, one past the arrays, so callers test the slot before they index.
int32_t slot_of(const SQUAD_PLAYER* p, int32_t& team) {
  for (team = 0; team < 2; ++team) {
    for (int s = 0; s < TEAM_SIZE; ++s) {
      if (squad_for_side(team)->player(s) == p) return s;
    }
  }
  return -1;
}
void record_numbered(PLAYER_APPEARANCE&, const SQUAD_PLAYER* p, int32_t index) {
  int32_t team = 0;
  const int32_t s = slot_of(p, team);
  // The old count is read before the whole entry is replaced.
  if (s >= 0) numbered[team][s] = {index, numbered[team][s].count + 1};
}
void record_built(PLAYER_APPEARANCE&, const SQUAD_PLAYER* p, int32_t kit) {
  int32_t team = 0;
  const int32_t s = slot_of(p, team);
  if (s >= 0) built[team][s] = {kit, built[team][s].count + 1};
}
void no_marker(int32_t, const VECTOR_3D&, float, float, float, const VECTOR_3D*) {}
void count_placement() { ++placements; }
// The first two callbacks share one signature, so swapping them would still compile and would mix
// up kits and slot numbers.
const PRESENTATION_SEAM recording_presentation = {record_built, record_numbered, no_marker, count_placement, nullptr,
                                                  nullptr,      nullptr,         nullptr,   nullptr,         nullptr,
                                                  nullptr,      nullptr,         nullptr,   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// A repeated pointer shrinks the set, so full size plus the presence of every player proves the
// list is a reordering of the team.
void expect_each_player_once(const TEAM& team, const PLAYER_LIST& list, const char* name) {
  std::set<const PLAYER*> seen(list, list + TEAM_SIZE);
  EXPECT_EQ(seen.size(), static_cast<size_t>(TEAM_SIZE)) << name;
  for (const PLAYER& p : team.players) EXPECT_EQ(seen.count(&p), 1u) << name;
}

class TeamInit : public testing::Test {
 protected:
  void TearDown() override {
    tear_down_match_teams();
    clear_squad_slots();
  }
};

}  // namespace

TEST_F(TeamInit, BeforeTheFirstMatchATeamHasNoSideNoSquadAndIdentityLists) {
  auto team = std::make_unique<TEAM>();
  EXPECT_EQ(team->side, -1);
  EXPECT_EQ(team->squad, nullptr);
  EXPECT_EQ(team->formation, nullptr);
  for (int s = 0; s < TEAM_SIZE; ++s) {
    EXPECT_EQ(team->lateral_order[s], &team->players[s]);
    EXPECT_EQ(team->saved_lateral_order[s], &team->players[s]);
    EXPECT_EQ(team->players[s].accepts_actions, 1);
    // The mask limits the check to the low six flag bits.
    EXPECT_EQ(team->players[s].flags & 0x3fu, PERSON_COLLIDES);
    EXPECT_EQ(team->players[s].motion_flags, MOTION_REST_B);
  }
  for (int c = 0; c < CONTROLLER_SLOTS; ++c) EXPECT_EQ(team->controller_device[c], NO_CONTROLLER_DEVICE);
}

TEST_F(TeamInit, EachTeamStandsOnTheFirstTableFacingUpThePitch) {
  install_presentation_seam(&recording_presentation);
  // Starts with the low eight bits set, so the final 0x80 shows that set-up drops the lower seven.
  teams[0].mood_flags = 0xffu;
  set_up_match_teams();
  for (int t = 0; t < 2; ++t) {
    const TEAM& team = teams[t];
    SCOPED_TRACE(t);
    EXPECT_EQ(team.side, t);
    EXPECT_EQ(team.opponents, &teams[1 - t]);
    EXPECT_EQ(team.formation, get_formation_table(0));
    for (int s = 0; s < TEAM_SIZE; ++s) {
      const PLAYER& p = team.players[s];
      // Table 0 is the line behind the base point (0, 20), reversed for the side playing to -x.
      const float x = (t == 0 ? -1.0f : 1.0f) * static_cast<float>(s + 1);
      // Slot 2, for example, stands at x = -3 for team 0 and x = 3 for team 1.
      EXPECT_EQ(p.kinematics.position, VECTOR_3D(x, 0.0f, 20.0f)) << s;
      EXPECT_EQ(p.kinematics.heading, 0.0f);
      EXPECT_EQ(p.slot, s);
      EXPECT_EQ(p.team_index, t);
      EXPECT_EQ(p.idle_timer, 1000.0f);
      ASSERT_NE(p.current_action, nullptr);
      EXPECT_EQ(p.current_action->kind, STAND_ACTION_KIND);
      // The scale is the height of 1.8 over 1.755, about 1.026.
      EXPECT_NEAR(p.body_scale, 1.8f / 1.755f, 1e-6f);
      EXPECT_EQ(fake_pose_height(p.pose), 1.8f);
      EXPECT_GT(p.speed_class[2], 0.0f);
      EXPECT_EQ(numbered[t][s].value, s);
      EXPECT_EQ(built[t][s].value, t == 0 ? 1 : 0) << "home kit for the home team";
    }
    expect_each_player_once(team, team.by_ball_distance, "by ball distance");
    expect_each_player_once(team, team.by_target_distance, "by target distance");
    expect_each_player_once(team, team.lateral_order, "lateral");
    expect_each_player_once(team, team.along_order, "along");
    expect_each_player_once(team, team.saved_lateral_order, "saved lateral");
    // Sorted by rising x. Team 0 has its slots at -1, -2, -3 and so on, so this order runs against
    // its slot numbers.
    for (int s = 0; s + 1 < TEAM_SIZE; ++s) {
      EXPECT_LE(team.along_order[s]->kinematics.position.x, team.along_order[s + 1]->kinematics.position.x);
    }
    EXPECT_EQ(team.support_spacing, 2.5f);
    EXPECT_EQ(team.kicker_slot, 9);
    EXPECT_EQ(team.contest_active, 1);
    EXPECT_EQ(team.set_play_control.team, &team);
    EXPECT_EQ(team.chaser_selection.team, &team);
    EXPECT_EQ(team.back_line.team, &team);
  }
  EXPECT_EQ(teams[0].mood_flags, 0x80u);
  EXPECT_EQ(placements, 2);
  // Covers the replacements as well as the starting players.
  for (int i = 0; i < 22; ++i) EXPECT_EQ(squad_for_side(1)->players[i].squad_index, i);
}

TEST_F(TeamInit, AverageKickingRatingIsTheSumTimesTheFifteenthWritten) {
  build_formations();
  install_fake_clip_table();
  SQUAD& squad = fill_match_squad(0, 3, 70);
  for (int s = 0; s < TEAM_SIZE; ++s) squad.players[s].ratings[RATING_KICKING] = static_cast<uint8_t>(60 + s);
  squad.players[20].ratings[RATING_KICKING] = 0;  // a replacement does not count
  teams[0].init(0, 0, &squad);
  // Added up in float and scaled by the same written constant, so exact equality can hold;
  // dividing by 15 might differ in the last bit. With fifteen players the sum is 1005 and the
  // average about 67.
  float sum = 0.0f;
  for (int s = 0; s < TEAM_SIZE; ++s) sum += static_cast<float>(60 + s);
  EXPECT_EQ(teams[0].average_rating, sum * 0.06666667f);
}

TEST_F(TeamInit, AnEmptySquadStopsWithAnErrorNamingTheTeam) {
  build_formations();
  clear_squad_slots();
  // The call runs in a child process, so its exit does not end the test program; the text is
  // matched against that child's error output.
  EXPECT_EXIT(teams[1].init(1, 1, squad_for_side(1)), testing::ExitedWithCode(1), "Team 1 has no squad");
}
