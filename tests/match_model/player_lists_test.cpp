/*
 * Checks how a team sorts its players by distance and along the pitch, and the answers it draws
 * from them: offside, nearness to the ball, the switch candidate, pack strength and scrum choice.
 * The fixture builds both teams for each test. Position tests place players first and call
 * resort_players before asking, because moving a player does not reorder the lists by itself.
 * Where the ball, the match or the drawing matters, a test installs a table of plain functions.
 * Some of these answer from variables in this file, so a test sets those before the call under
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "match_model/ball_seam.h"
#include "match_model/match_seam.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"
#include "match_teams_fixture.h"
#include "team_fixture.h"

namespace {

class PlayerLists : public testing::Test {
 protected:
  void SetUp() override { set_up_match_teams(); }
  void TearDown() override {
    tear_down_match_teams();
    clear_squad_slots();
  }

  static void put(PLAYER& p, float x, float z) { p.kinematics.set_position(VECTOR_3D(x, 0.0f, z)); }
  // Every player of a team well away from the test's area.
  static void clear_away(TEAM& team) {
    // They all share one spot about 67 m from the origin, so any player a test places near the
    // middle is nearer than the whole rest of the team.
    for (PLAYER& p : team.players) put(p, 60.0f, 30.0f);
  }
};

// With players standing on z = 0 and up, each one's distance to this point is 30 m plus his z.
VECTOR_3D kick_target_point{0.0f, 0.0f, -30.0f};
int32_t kicked_now = 0;
VECTOR_3D ball_at() { return ZERO_VECTOR; }
PLAYER* no_holder() { return nullptr; }
int32_t kicked() { return kicked_now; }
int32_t not_bounced() { return 0; }
int32_t not_at_rest() { return 0; }
VECTOR_3D ball_at_time(float) { return ZERO_VECTOR; }
VECTOR_3D kick_target() { return kick_target_point; }
// The ball lies at the origin with no holder, so a player's ball distance is his distance from the
// origin. Only the kick answer and the kick target can change between calls.
const BALL_SEAM kicked_ball = {ball_at, no_holder, kicked, not_bounced, not_at_rest, ball_at_time, kick_target};

int32_t marker_number = -1;
VECTOR_3D marker_place;
// Keeps only the latest drawing; a second marker overwrites the first.
void record_marker(int32_t n, const VECTOR_3D& at, float, float, float, const VECTOR_3D*) {
  marker_number = n;
  marker_place = at;
}
void no_appearance(PLAYER_APPEARANCE&, const SQUAD_PLAYER*, int32_t) {}
void no_flag() {}
const PRESENTATION_SEAM marker_presentation = {no_appearance, no_appearance, record_marker, no_flag, nullptr,
                                               nullptr,       nullptr,       nullptr,       nullptr, nullptr,
                                               nullptr,       nullptr,       nullptr,       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace

TEST_F(PlayerLists, UnorderedDistancesSortLastAndTheSortEnds) {
  TEAM& team = teams[0];
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Distances run from 15 down to 1 by slot, so the list starts in exactly the reverse of the
  // wanted order.
  for (int s = 0; s < TEAM_SIZE; ++s) team.players[s].ball_distance_sq = static_cast<float>(TEAM_SIZE - s);
  // Every ordinary comparison with NaN is false. A sort relying on a bare less-than could leave a
  // NaN in the middle or keep swapping, so the comparison has to rank it last explicitly.
  team.players[3].ball_distance_sq = nan;
  team.players[9].ball_distance_sq = nan;
  for (int s = 0; s < TEAM_SIZE; ++s) team.by_ball_distance[s] = &team.players[s];
  bubble_sort_players(team.by_ball_distance, compare_players_by_ball_distance);
  for (int i = 0; i < TEAM_SIZE - 2; ++i) {
    ASSERT_FALSE(std::isnan(team.by_ball_distance[i]->ball_distance_sq)) << i;
    if (i > 0) {
      // Strictly less, because the thirteen remaining distances all differ.
      EXPECT_LT(team.by_ball_distance[i - 1]->ball_distance_sq, team.by_ball_distance[i]->ball_distance_sq);
    }
  }
  EXPECT_TRUE(std::isnan(team.by_ball_distance[13]->ball_distance_sq));
  EXPECT_TRUE(std::isnan(team.by_ball_distance[14]->ball_distance_sq));
  shell_sort_players(team.by_ball_distance, compare_players_by_ball_distance);
  EXPECT_TRUE(std::isnan(team.by_ball_distance[14]->ball_distance_sq));
}

TEST_F(PlayerLists, PlayersLevelAlongThePitchKeepTheirOrder) {
  TEAM& team = teams[0];
  PLAYER* level_before[5];
  int n = 0;
  // The order among equals is whatever the list already holds, so it is read before the players
  // move.
  for (PLAYER* p : team.along_order) {
    if (p->slot < 5) level_before[n++] = p;
  }
  // Slots 0 to 4 stand level at x = 7 and the other ten at x = -5 to -14. Sorted by rising x, the
  // level five take places 10 to 14.
  for (int s = 0; s < TEAM_SIZE; ++s) put(team.players[s], s < 5 ? 7.0f : -static_cast<float>(s), 0.0f);
  team.resort_players();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(team.along_order[10 + i], level_before[i]);
}

TEST_F(PlayerLists, ResortOpensWindowsClearsCatchAimsAndRefreshesTheTargetListOnlyForAKick) {
  TEAM& team = teams[1];
  install_ball_seam(&kicked_ball);
  kicked_now = 1;
  for (int s = 0; s < TEAM_SIZE; ++s) put(team.players[s], 0.0f, 2.0f * static_cast<float>(s));
  team.resort_players();
  // Slot 14 stands at z = 28 and the target at z = -30, which makes 58 m.
  EXPECT_EQ(team.players[14].target_distance_sq, 58.0f * 58.0f);
  EXPECT_EQ(team.by_target_distance[0], &team.players[0]);

  kicked_now = 0;
  for (PLAYER& p : team.players) {
    // Both are set against the expected result, so the checks below can tell whether the resort
    // changed them.
    p.catch_aim_set = 1;
    p.close_action_window();
  }
  // Right on the kick target: a refreshed target distance would be 0, so the old 58 m shows that
  // the target list was left alone.
  put(team.players[14], 0.0f, -30.0f);
  team.resort_players();
  EXPECT_EQ(team.players[0].catch_aim_set, 0);
  EXPECT_EQ(team.players[0].accepts_actions, 0) << "the stand has not run yet";
  EXPECT_EQ(team.players[14].target_distance_sq, 58.0f * 58.0f) << "no kick, no refresh";
  EXPECT_EQ(team.by_ball_distance[0], &team.players[0]);
  // The window opens only on a resort that follows a run of the current action; the resort above
  // came too early.
  for (PLAYER& p : team.players) p.run_current_action();
  team.resort_players();
  EXPECT_EQ(team.players[0].accepts_actions, 1);
}

// The cases fix the edges: x = 5 and x = 15 are both outside, while z = -3 counts and z = 3 does
// not. The eight opponents not in the table stay far away.
TEST_F(PlayerLists, OpponentsInABoxCountInTens) {
  TEAM& us = teams[0];
  TEAM& them = teams[1];
  clear_away(them);
  struct CASE {
    float x;
    float z;
    bool counted;
  };
  // Box about (10, 0), half length 5, half width 3.
  const CASE cases[] = {{10, 0, true},     {6, -3, true},     {14.9f, 2.9f, true}, {10, 3, false},
                        {5, 0, false},     {15, 0, false},    {10, -3.1f, false}};
  int32_t expected = 0;
  for (int i = 0; i < 7; ++i) {
    put(them.players[i], cases[i].x, cases[i].z);
    if (cases[i].counted) expected += 10;
  }
  EXPECT_EQ(us.count_opponents_in_box(VECTOR_3D(10.0f, 0.0f, 0.0f), 5.0f, 3.0f), expected);
  // Three counted cases at ten each; this also guards the table itself against an edit that counts
  // nobody.
  EXPECT_EQ(expected, 30);
}

TEST_F(PlayerLists, OffsidePlayerNearAPointMustBeRetreating) {
  TEAM& team = teams[0];
  clear_away(team);
  team.resort_players();
  PLAYER& a = team.players[2];
  PLAYER& b = team.players[5];
  put(a, 1.0f, 1.0f);
  put(b, -1.0f, 0.5f);
  team.resort_players();
  const VECTOR_3D point(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(team.find_offside_player_near(point, 2.0f), nullptr) << "nobody offside";
  a.set_offside(1);
  // His x is 1 and his target's is 5. For this team retreating means a target at lower x, as with
  // -5 below.
  a.move_target = VECTOR_3D(5.0f, 0.0f, 1.0f);
  EXPECT_EQ(team.find_offside_player_near(point, 2.0f), nullptr) << "running forward";
  a.move_target = VECTOR_3D(-5.0f, 0.0f, 1.0f);
  EXPECT_EQ(team.find_offside_player_near(point, 2.0f), &a);
  EXPECT_EQ(team.find_offside_player_near(point, 1.0f), nullptr) << "z = d lies outside";
  // Both now qualify, and b comes first with z = 0.5 against 1 for a.
  b.set_offside(1);
  b.move_target = VECTOR_3D(-5.0f, 0.0f, 0.0f);
  EXPECT_EQ(team.find_offside_player_near(point, 2.0f), &b) << "first across the pitch";
}

TEST_F(PlayerLists, NearBallUsesTheNearestPlayer) {
  TEAM& team = teams[0];
  clear_away(team);
  // 3 and 4 make exactly 5 m from the origin, so the two ranges below show that the limit itself
  // is excluded.
  put(team.players[4], 3.0f, 4.0f);
  team.resort_players();
  EXPECT_TRUE(team.has_player_near_ball(5.01f));
  EXPECT_FALSE(team.has_player_near_ball(5.0f));
}

TEST_F(PlayerLists, SwitchCandidateIsTheNearestFreeComputerPlayerAndGetsTheTeamsMarker) {
  install_presentation_seam(&marker_presentation);
  TEAM& team = teams[1];
  clear_away(team);
  put(team.players[6], 1.0f, 0.0f);
  put(team.players[7], 2.0f, 0.0f);
  team.resort_players();
  // Slot 6 is nearest at 1 m, but a human controls him, so the choice passes to slot 7 at 2 m.
  team.slot_human[6] = 1;
  team.suggest_switch_player();
  EXPECT_EQ(team.switch_candidate, &team.players[7]);
  EXPECT_EQ(marker_number, 56);
  EXPECT_EQ(marker_place, VECTOR_3D(2.0f, 0.0f, 0.0f));
  for (PLAYER& p : team.players) p.accepts_actions = 0;
  team.suggest_switch_player();
  EXPECT_EQ(team.switch_candidate, &team.players[7]) << "nobody free keeps the candidate";
}

TEST_F(PlayerLists, PackStrengthIsTheBestFourForwardsOverTwelve) {
  TEAM& team = teams[0];
  SQUAD& squad = *team.squad;
  // Unsorted and with 200 twice, so the pick must search all eight and count equal heights
  // separately.
  const int32_t heights[8] = {190, 200, 170, 180, 200, 160, 150, 195};
  for (int s = 0; s < 8; ++s) {
    squad.players[s].height_cm = heights[s];
    squad.players[s].ratings[RATING_JUMPING] = 10;
    squad.players[s].ratings[RATING_BALL_HANDLING] = 20;
  }
  // Ratings again add up to 30, so height alone separates the packs: 140 cm gives 70 + 30 = 100
  // each, or 400 / 12 = 33.3, against 512.5 / 12 = 42.7.
  for (int s = 0; s < 8; ++s) {
    SQUAD_PLAYER& light = teams[1].squad->players[s];
    light.height_cm = 140;
    light.ratings[RATING_JUMPING] = 15;
    light.ratings[RATING_BALL_HANDLING] = 15;
  }
  // Best four: 200, 200, 195, 190 cm, each 0.5 per cm plus 30.
  const float expected = (100.0f + 100.0f + 97.5f + 95.0f + 4 * 30.0f) / 12.0f;
  EXPECT_NEAR(team.pack_strength(), expected, 1e-4f);
  EXPECT_TRUE(team.outweighs_opponents());
  EXPECT_FALSE(teams[1].outweighs_opponents());
}

namespace {
int32_t put_ins_now = 0;
int32_t won_now = 0;
float gain_now = 0.0f;
float neutral(int32_t) { return 0.5f; }
float no_time() { return 0.0f; }
int32_t zero() { return 0; }
// Gives the same record whichever team is asked about.
void scrums(int32_t, float& g, int32_t& n, int32_t& w) {
  g = gain_now;
  n = put_ins_now;
  w = won_now;
}
const MATCH_SEAM scrum_match = [] {
  MATCH_SEAM t{};
  t.team_strength = neutral;
  t.frame_time = no_time;
  t.weather_kind = zero;
  t.phase_id = zero;
  t.scrum_record = scrums;
  return t;
}();
}  // namespace

// No put-ins, three put-ins or five out of five won prefer the scrum even at a gain of -20. With
// four won out of five the gain decides: 5.0 is not enough, 5.5 is.
TEST_F(PlayerLists, ScrumPreferenceByTheScrumRecord) {
  install_match_seam(&scrum_match);
  struct CASE {
    int32_t put_ins;
    int32_t won;
    float gain;
    bool prefers;
  };
  const CASE cases[] = {{0, 0, -20.0f, true}, {3, 0, -20.0f, true}, {5, 5, -20.0f, true},
                        {5, 4, -20.0f, false}, {5, 4, 5.0f, false}, {5, 4, 5.5f, true}};
  for (const CASE& c : cases) {
    put_ins_now = c.put_ins;
    won_now = c.won;
    gain_now = c.gain;
    EXPECT_EQ(teams[0].prefers_scrum(), c.prefers) << c.put_ins << " " << c.won << " " << c.gain;
  }
}

TEST_F(PlayerLists, CommitBitsMeanDifferentThingsForForwardsAndBacks) {
  PLAYER& forward = teams[0].players[3];
  PLAYER& back = teams[0].players[11];
  EXPECT_TRUE(forward.is_committed());
  EXPECT_TRUE(back.is_free());
  forward.set_free();
  EXPECT_TRUE(forward.is_free());
  // Freeing a forward changes who can stand in the back line, so the line is flagged for
  // rebuilding.
  EXPECT_EQ(teams[0].back_line.line.rebuild_needed, 1);
  forward.set_committed();
  // Zero in the low two bits means committed for a forward but free for a back, which is why
  // clearing every bit below frees the back.
  EXPECT_EQ(forward.commit_bits & 3u, 0u);
  back.set_committed();
  EXPECT_TRUE(back.is_committed());
  teams[0].clear_all_commit_bits();
  EXPECT_TRUE(back.is_free());
}

TEST_F(PlayerLists, MirroringForTheSide) {
  struct CASE {
    int32_t side;
    int32_t flag;
    VECTOR_3D expected;
  };
  // With flag 1, side 0 flips z and side 1 flips x. With flag 0, side 1 flips all three, height
  // included, and side 0 changes nothing, as it does with flag 2.
  const CASE cases[] = {{0, 1, {1, 2, -3}}, {1, 1, {-1, 2, 3}}, {0, 0, {1, 2, 3}}, {1, 0, {-1, -2, -3}}, {0, 2, {1, 2, 3}}};
  for (const CASE& c : cases) {
    PLAYER& p = teams[0].players[0];
    p.side = c.side;
    VECTOR_3D v(1, 2, 3);
    p.mirror_for_side(v, c.flag);
    EXPECT_EQ(v, c.expected) << c.side << " " << c.flag;
  }
}
