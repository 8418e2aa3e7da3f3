// The pass options of a carrier's team and its best receiver, and the markers that show them.
#include <gtest/gtest.h>

#include <vector>

#include "match_model/presentation_seam.h"
#include "match_model/team.h"
#include "match_teams_fixture.h"
#include "team_fixture.h"

namespace {

// A heading of HALF_PI faces +x, the way side 0 attacks; -HALF_PI faces -x for side 1.
constexpr float HALF_PI = 1.5707964f;
// The reach in metres that lay_out gives each carrier, so the cases can be laid out against a
// known number: turned to the +z touchline, 0.4 of it is 8 m, which takes the man 5 m across and
// loses the one 10 m across.
constexpr float PASS_RANGE = 20.0f;

// One man's place and motion for a case, on the ground. A case that leaves out vx and heading gets
// a standing man who faces side 0's attack, so side 1's cases must give the heading themselves.
struct PLACED {
  int32_t slot;
  float x, z;
  float vx = 0.0f;
  float heading = HALF_PI;
};

// Parks both teams far from play, then lets lay_out bring in the few men a case is about. Whoever
// stays parked is 33 m across from the centre line, beyond the 20 m range of a carrier there, so
// he can't slip into a result.
class PassFixture : public testing::Test {
 protected:
  void SetUp() override {
    set_up_match_teams();
    for (TEAM& team : teams) {
      for (PLAYER& p : team.players) p.reset_motion(VECTOR_3D(team.side == 0 ? -45.0f : 45.0f, 0.0f, 33.0f), 0.0f);
    }
  }
  void TearDown() override {
    tear_down_match_teams();
    clear_squad_slots();
  }
  // The carrier at slot 9 and the others where asked; every list re-sorted.
  PLAYER& lay_out(TEAM& team, const PLACED& carrier, const std::vector<PLACED>& others) {
    // The cases in a loop share one team, so each layout first sends everybody back to the parking
    // spot; otherwise a man from the case before would still stand among the candidates.
    for (PLAYER& p : team.players) p.reset_motion(VECTOR_3D(team.side == 0 ? -45.0f : 45.0f, 0.0f, 33.0f), 0.0f);
    for (const PLACED& o : others) place(team, o);
    PLAYER& c = place(team, carrier);
    c.attributes.pass_range = PASS_RANGE;
    // Sorted last, once each man stands where the case wants him; lists sorted before the placing
    // would still follow the parked positions.
    team.resort_all_lists();
    return c;
  }
  static PLAYER& place(TEAM& team, const PLACED& o) {
    PLAYER& p = team.players[o.slot];
    p.reset_motion(VECTOR_3D(o.x, 0.0f, o.z), o.heading);
    p.kinematics.set_velocity(VECTOR_3D(o.vx, 0.0f, 0.0f));
    p.accepts_actions = 1;
    return p;
  }
  // Turns the list into slots with -1 for an empty entry. Keeping the holes lets a case check
  // which entry a man landed in, not just that he was found.
  static std::vector<int32_t> option_slots(const TEAM& team) {
    std::vector<int32_t> slots;
    for (const PLAYER* p : team.pass_options) slots.push_back(p != nullptr ? p->slot : -1);
    return slots;
  }
};

using PassOptions = PassFixture;
using BestReceiver = PassFixture;

}  // namespace

// The list is two groups of three: for side 0, entries 0 to 2 hold men toward -z and entries 3 to
// 5 men toward +z, each group from the nearest outward with its unused tail null. In the first
// case 10, 11 and 12 fill the first group, and 8 and 14 leave one hole in the second.
TEST_F(PassOptions, ReceiversBehindAndApartAreListedOutwardOnEachSide) {
  struct CASE {
    const char* what;
    PLACED carrier;
    std::vector<PLACED> others;
    std::vector<int32_t> want;
  };
  // The overwriting pair shows how the entries are filled. Man 11 is 2 m across from man 10 and is
  // written into entry 1, but the entry isn't closed, so man 12 at 12 m takes it and the result is
  // 10, 12; without man 12, man 11 stays. In the running-back case a speed of -0.5 rules a man out
  // while -0.005 does not, so the comparison has a small tolerance.
  const CASE cases[] = {
      {"three and two, the fourth out of range",
       {9, 0, 0},
       {{10, -3, -5}, {11, -6, -10}, {12, -9, -15}, {13, -12, -20}, {8, -3, 5}, {14, -6, 10}},
       {10, 11, 12, 8, 14, -1}},
      {"facing the +z touchline the throw back to -z reaches 0.4 of the range",
       {9, 0, 0, 0, 0.0f},
       {{10, -3, -5}, {11, -6, -10}, {8, -3, 5}},
       {10, -1, -1, 8, -1, -1}},
      {"5 m from the touchline only 5 m toward it",
       {9, 0, -29.5f},
       {{10, -2, -33}, {11, -3, -34.0f}},
       {10, -1, -1, -1, -1, -1}},
      {"a second man 2 m across from the first is written in but overwritten",
       {9, 0, 0},
       {{10, -3, -5}, {11, -3.5f, -7}, {12, -8, -12}},
       {10, 12, -1, -1, -1, -1}},
      {"written in and not overwritten he stays",
       {9, 0, 0},
       {{10, -3, -5}, {11, -3.5f, -7}},
       {10, 11, -1, -1, -1, -1}},
      {"1 m behind and 2 m across qualifies", {9, 0, 0}, {{10, -1, -2}}, {10, -1, -1, -1, -1, -1}},
      {"0.9 m behind does not", {9, 0, 0}, {{10, -0.9f, -2}}, {-1, -1, -1, -1, -1, -1}},
      {"too wide for his depth", {9, 0, 0}, {{10, -1.5f, -5}}, {-1, -1, -1, -1, -1, -1}},
      {"an advancing carrier leaves out a man running back",
       {9, 0, 0, 3.0f},
       {{10, -3, -5, -0.5f}, {11, -6, -10, -0.005f}},
       {11, -1, -1, -1, -1, -1}},
      {"a carrier going back keeps him",
       {9, 0, 0, -3.0f},
       {{10, -3, -5, -0.5f}, {11, -6, -10}},
       {10, 11, -1, -1, -1, -1}},
      {"running, no deeper than 9.5 m",
       {9, 0, 0, 3.0f},
       {{10, -3, -5}, {11, -12, -10}},
       {10, -1, -1, -1, -1, -1}},
  };
  for (const CASE& c : cases) {
    TEAM& team = teams[0];
    PLAYER& carrier = lay_out(team, c.carrier, c.others);
    team.find_pass_receivers(&carrier, false);
    EXPECT_EQ(option_slots(team), c.want) << c.what;
  }
}

// Side 1 attacks toward -x, so behind is +x and man 12 at x = -3 is left out as being in front.
// The groups turn round with the team: entries 0 to 2 now hold the +z men, the same hand of the
// carrier as side 0's -z.
TEST_F(PassOptions, SideOnesFirstSideIsTowardIncreasingZ) {
  TEAM& team = teams[1];
  PLAYER& carrier = lay_out(team, {9, 0, 0, 0, -HALF_PI}, {{10, 3, 5}, {11, 6, 10}, {8, 3, -5}, {12, -3, -5}});
  team.find_pass_receivers(&carrier, false);
  EXPECT_EQ(option_slots(team), (std::vector<int32_t>{10, 11, -1, 8, -1, -1}));
}

TEST_F(PassOptions, OnlyFreePlayersWhenAskedAndNothingWithoutACarrierOfThisSide) {
  TEAM& team = teams[0];
  PLAYER& carrier = lay_out(team, {9, 0, 0}, {{4, -3, -5}, {10, -6, -10}});
  team.players[4].set_committed();
  // With the flag true the committed man 4 is passed over although he is nearest, and man 10 moves
  // up into entry 0 rather than leaving a hole there.
  team.find_pass_receivers(&carrier, true);
  EXPECT_EQ(option_slots(team), (std::vector<int32_t>{10, -1, -1, -1, -1, -1}));
  // The other side's carrier, or no holder at all, leaves the list as it was.
  teams[0].find_pass_receivers(&teams[1].players[9], false);
  EXPECT_EQ(option_slots(team), (std::vector<int32_t>{10, -1, -1, -1, -1, -1}));
  teams[0].find_pass_receivers(nullptr, false);
  // The call returns without clearing, so the entries still point at the men of the last
  // successful search.
  EXPECT_EQ(option_slots(team), (std::vector<int32_t>{10, -1, -1, -1, -1, -1}));
}

// The first argument picks the group, 1 for entries 0 to 2 and 0 for entries 3 to 5, and the depth
// counts from 0. Depth 1 in the first group meets an empty entry and falls back to a; depth 7 runs
// past the end and gives c; depth 2 in the second group is entry 5, f. A group of 2 gives null.
TEST_F(PassOptions, TheReceiverAtADepthIsTheDeepestFilledEntryUpToIt) {
  TEAM& team = teams[0];
  PLAYER* a = &team.players[10];
  PLAYER* c = &team.players[12];
  PLAYER* f = &team.players[14];
  PLAYER* const options[6] = {a, nullptr, c, nullptr, nullptr, f};
  for (int i = 0; i < 6; ++i) team.pass_options[i] = options[i];
  EXPECT_EQ(team.get_pass_receiver(1, 1), a);
  EXPECT_EQ(team.get_pass_receiver(1, 7), c);
  EXPECT_EQ(team.get_pass_receiver(0, 2), f);
  EXPECT_EQ(team.get_pass_receiver(2, 1), nullptr);
}

TEST_F(BestReceiver, UpTheLineADeeperManReplacesTheFirstElseDownTheLineTheFirstIsFinal) {
  struct CASE {
    const char* what;
    std::vector<PLACED> others;
    int32_t want;
  };
  // In the second case man 10 is the first choice, then men 12 and 13 both qualify as the deeper
  // man and the nearer, 12, wins. The two facing cases lie on either side of a limit 45 degrees
  // from straight up-field: 0.7853982 is on it and refused, 0.8 is just inside.
  const CASE cases[] = {
      {"the first over 3 m behind within 10 m across", {{10, -4, 3}, {11, -5, 12}}, 10},
      {"replaced by one 10-25 m behind within 8 m", {{10, -4, 3}, {11, -5, 5}, {12, -15, 7}, {13, -20, 7.5f}}, 12},
      {"10 m and 25 m behind replace nobody", {{10, -4, 3}, {11, -10, 5}, {12, -25, 6}}, 10},
      {"down the line only when up it is nobody", {{10, -4, -3}, {11, -15, -5}}, 10},
      {"not a man up the line 3 m behind", {{10, -3, 3}, {11, -4, -2}}, 11},
      {"running back he is nobody's best", {{10, -4, 3, -0.5f}}, -1},
      {"facing 45 degrees off up-field he is not", {{10, -4, 3, 0.0f, 0.7853982f}}, -1},
      {"facing just inside it he is", {{10, -4, 3, 0.0f, 0.8f}}, 10},
      {"nobody behind", {{10, 2, 3}}, -1},
  };
  for (const CASE& c : cases) {
    TEAM& team = teams[0];
    PLAYER& carrier = lay_out(team, {9, 0, 0}, c.others);
    // A wrong man is put in first, so the cases that want -1 prove that a search finding nobody
    // clears the old choice.
    team.best_receiver = &team.players[1];
    team.choose_best_receiver(&carrier);
    EXPECT_EQ(team.get_best_receiver() != nullptr ? team.get_best_receiver()->slot : -1, c.want) << c.what;
  }
}

// Only x is mirrored for side 1: up the line is still +z. Man 10, 4 m behind, is the first choice
// and man 11, 16 m behind and 6 m across, replaces him.
TEST_F(BestReceiver, SideOneLooksTowardPositiveXAndFacesMinusX) {
  TEAM& team = teams[1];
  PLAYER& carrier = lay_out(team, {9, 0, 0, 0, -HALF_PI}, {{10, 4, 3, 0.0f, -HALF_PI}, {11, 16, 6, 0.0f, -HALF_PI}});
  team.choose_best_receiver(&carrier);
  ASSERT_NE(team.get_best_receiver(), nullptr);
  EXPECT_EQ(team.get_best_receiver()->slot, 11);
}

TEST_F(BestReceiver, ARunningSetPlayTakesItsFormationsReceiver) {
  TEAM& team = teams[0];
  PLAYER& carrier = lay_out(team, {9, 0, 0}, {{10, -4, 3}});
  team.set_formation(get_formation_table(25), ZERO_VECTOR, 0);
  const int32_t wanted = team.get_formation()->get_receiver_slot();
  ASSERT_GE(wanted, 0);
  int32_t receiver = -1;
  // The map runs from a player's slot to his place in the formation, so finding who fills the
  // receiver's place means searching it backward.
  for (int32_t s = 0; s < TEAM_SIZE; ++s) {
    if (team.formation_slot_map[s] == wanted) receiver = s;
  }
  ASSERT_GE(receiver, 0);
  team.set_play_control.flags |= SET_PLAY_RUNNING;
  team.choose_best_receiver(&carrier);
  EXPECT_EQ(team.get_best_receiver(), &team.players[receiver]);
  // With the flag off, the same layout goes back to the choice by position, which is man 10; the
  // formation being still set makes no difference.
  team.set_play_control.flags &= ~SET_PLAY_RUNNING;
  team.choose_best_receiver(&carrier);
  EXPECT_EQ(team.get_best_receiver(), &team.players[10]);
}

namespace {

struct MARKER {
  int32_t n;
  VECTOR_3D at;
  float yaw;
};
std::vector<MARKER> markers;
void note_marker(int32_t n, const VECTOR_3D& at, float yaw, float, float, const VECTOR_3D*) {
  markers.push_back({n, at, yaw});
}

}  // namespace

// An option's marker number is 46 plus its entry, so entries 0, 2 and 3 give 46, 48 and 49, and
// empty entries place nothing. The best receiver's 43 comes between the two groups, and the checks
// by index depend on that order.
TEST_F(PassOptions, AHumanTeamSeesItsOptionsAndBestReceiverMarked) {
  PRESENTATION_SEAM seam{};
  seam.place_marker = note_marker;
  install_presentation_seam(&seam);
  markers.clear();
  TEAM& team = teams[0];
  PLAYER* const options[6] = {&team.players[10], nullptr, &team.players[12], &team.players[8], nullptr, nullptr};
  for (int i = 0; i < 6; ++i) team.pass_options[i] = options[i];
  team.best_receiver = &team.players[11];
  team.players[12].reset_motion(VECTOR_3D(-4.0f, 0.0f, 2.0f), 0.3f);
  team.mark_human_players(true, true);
  EXPECT_TRUE(markers.empty()) << "a computer team shows nothing";
  team.controller_count = 1;
  team.mark_human_players(true, true);
  // Put back before the assertions, because a failing ASSERT leaves the test at once and the teams
  // are shared with other tests.
  team.controller_count = 0;
  ASSERT_EQ(markers.size(), 4u);
  EXPECT_EQ(markers[0].n, 46);
  EXPECT_EQ(markers[1].n, 48);
  EXPECT_EQ(markers[1].at, VECTOR_3D(-4.0f, 0.0f, 2.0f));
  EXPECT_FLOAT_EQ(markers[1].yaw, 0.3f);
  EXPECT_EQ(markers[2].n, 43);
  EXPECT_EQ(markers[3].n, 49);
  markers.clear();
  team.controller_count = 1;
  team.mark_human_players(true, false);
  team.controller_count = 0;
  EXPECT_EQ(markers.size(), 3u);
}
