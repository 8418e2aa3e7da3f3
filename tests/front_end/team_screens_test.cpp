// The team screens: the team-from-squad screen's list in its front-end form (a class-breaking drop
// refused in the report box, the wings swapped at once, a second click deselecting, the kicker
// wrapping, the switch to the other team of the match with each squad written back); team
// selection steps through the teams the game mode accepts (all 20 in a
// friendly, the three of the Tri Nations' table there, and stays put when the mode accepts none),
// its players wrap at both ends, the position diagram picks a player, the description lists the
// player and the team's profile in 230-pixel lines, and a line wider than 229 pixels is broken at a
// blank.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "front_end/competitions.h"
#include "front_end/front_end_shell.h"
#include "front_end/game_settings.h"
#include "front_end/report_box.h"
#include "front_end/squad_list.h"
#include "front_end/team_from_squad.h"
#include "front_end/team_selection.h"
#include "match_model/team_file.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "front_end/string_table.h"
#include "match_model/squad.h"
#include "menu/font_text.h"
#include "menu/screen_runner.h"
#include "shell_fixture.h"

namespace {

constexpr int32_t AUSTRALIA = 1, ENGLAND = 3, NEW_ZEALAND = 10, SOUTH_AFRICA = 13;

class TeamScreens : public SHELL_FIXTURE {
 protected:
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    set_default_game_settings();
    team_selection_reset();
  }
  void TearDown() override {
    team_selection_reset();
    for (int32_t slot = 0; slot < 2; ++slot) squad_for_side(slot)->clear();
    set_default_game_settings();
    SHELL_FIXTURE::TearDown();
  }
};

std::vector<int32_t> walk(int32_t from, int32_t step, int32_t count) {
  std::vector<int32_t> teams;
  for (int32_t team = from; static_cast<int32_t>(teams.size()) < count;) teams.push_back(team = step_selection_team(team, step));
  return teams;
}

TEST_F(TeamScreens, TheTeamArrowsVisitEveryTeamInAFriendlyAndOnlyTheTriNationsTeamsThere) {
  std::vector<int32_t> expected;
  for (int32_t t = 4; t < 20; ++t) expected.push_back(t);
  expected.push_back(0);
  EXPECT_EQ(walk(ENGLAND, 1, 17), expected);
  EXPECT_EQ(walk(0, -1, 2), (std::vector<int32_t>{19, 18}));

  game_state.game_mode = GAME_MODE_TRI_NATIONS;
  game_state.tri_nations.standings[0].team = NEW_ZEALAND;
  game_state.tri_nations.standings[1].team = AUSTRALIA;
  game_state.tri_nations.standings[2].team = SOUTH_AFRICA;
  EXPECT_EQ(walk(AUSTRALIA, 1, 4), (std::vector<int32_t>{NEW_ZEALAND, SOUTH_AFRICA, AUSTRALIA, NEW_ZEALAND}));
  EXPECT_EQ(walk(AUSTRALIA, -1, 2), (std::vector<int32_t>{SOUTH_AFRICA, NEW_ZEALAND}));

  // A table naming no team of 0-19: one pass round, and the team stays.
  for (STANDINGS_ENTRY& entry : game_state.tri_nations.standings) entry.team = 20;
  EXPECT_EQ(step_selection_team(AUSTRALIA, 1), AUSTRALIA);
  EXPECT_EQ(step_selection_team(AUSTRALIA, -1), AUSTRALIA);
}

TEST_F(TeamScreens, ALineWiderThan229PixelsBreaksAtItsLastBlankThatFits) {
  const int32_t font = front_end_font(4);
  select_font(font);
  std::string line = "Name :";
  while (text_width(line.c_str()) <= 229) line += " word";
  char out[512];
  split_description_line(line.c_str(), font, out, sizeof out);
  const char* newline = std::strchr(out, '\n');
  ASSERT_NE(newline, nullptr) << out;
  const std::string first(out, static_cast<size_t>(newline - out));
  EXPECT_LE(text_width(first.c_str()), 229);
  EXPECT_EQ(first + " " + (newline + 1), line);
  EXPECT_EQ(std::string(newline + 1), "word") << "the last blank that leaves the first part within the width";
  split_description_line("Name : Short", font, out, sizeof out);
  EXPECT_STREQ(out, "Name : Short");
  const std::string unbroken(400, 'W');
  split_description_line(unbroken.c_str(), font, out, sizeof out);
  EXPECT_EQ(std::string(out), unbroken) << "no blank to break at";
}

// On the screen: the first player, his description and the profile in lines of at most 230
// pixels; back from the first player the last; a position icon picks its player; the next team
// starts at its first player again.
TEST_F(TeamScreens, ThePlayersWrapAndTheDiagramPicksAPlayer) {
  std::string profile = "England";
  for (int32_t i = 0; i < 30; ++i) profile += " have a long and proud history";
  write_user_team(ENGLAND, 26, profile.c_str());
  write_user_team(ENGLAND + 1, 22);
  set_team_selection_team(ENGLAND);
  static TEAM_SELECTION_VIEW first, scrolled, last, picked, next_team;
  static std::vector<std::string> lines;
  static int32_t font = -1;
  run_watched(&team_selection_screen, [] {
    first = team_selection_view();
    for (int32_t i = 0; i < first.line_count; ++i) lines.push_back(first.lines[i]);
    // The box shows what fits; its down arrow scrolls one line on.
    MENU_ICON* down = first.scroll_arrows[1];
    if (down != nullptr) down->slots[ICON_ACTIVATED].event(nullptr, down, nullptr);
    scrolled = team_selection_view();
    font = front_end_font(4);
    team_selection_previous_player();
    last = team_selection_view();
    team_selection_pick_position(9);
    picked = team_selection_view();
    team_selection_next_team();
    next_team = team_selection_view();
    menu_result = MENU_RESULT_CANCEL;
  });
  EXPECT_EQ(first.team_id, ENGLAND);
  EXPECT_EQ(first.player, 0);
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], "Name : Player 0");
  EXPECT_EQ(lines[1], std::string("Position : ") + position_name(0));
  EXPECT_EQ(lines[3], " ");
  EXPECT_EQ(lines[4], "Team Profile :");
  select_font(font);
  std::string joined;
  for (size_t i = 5; i < lines.size(); ++i) {
    EXPECT_LE(text_width(lines[i].c_str()), PROFILE_LINE_WIDTH) << lines[i];
    joined += (i > 5 ? " " : "") + lines[i];
  }
  EXPECT_GT(lines.size(), 7u) << "the profile takes several lines";
  EXPECT_EQ(first.first_line, 0);
  EXPECT_GT(first.shown_lines, 3);
  EXPECT_LT(first.shown_lines, first.line_count) << "the long profile does not fit its box";
  ASSERT_NE(first.scroll_arrows[1], nullptr);
  EXPECT_EQ(scrolled.first_line, 1);
  EXPECT_EQ(scrolled.shown_lines, first.shown_lines);
  EXPECT_EQ(first.highlighted_position, 0);
  EXPECT_EQ(first.stat_icons, 7);
  EXPECT_TRUE(first.forwards_headings);
  EXPECT_EQ(last.player, 25) << "back from the first player: the squad's last";
  EXPECT_EQ(last.stat_icons, 0) << "a player of no playing position shows no headings";
  EXPECT_EQ(picked.player, 9);
  EXPECT_EQ(picked.highlighted_position, 9);
  EXPECT_FALSE(picked.forwards_headings);
  EXPECT_EQ(next_team.team_id, ENGLAND + 1);
  EXPECT_EQ(next_team.player, 0);
  EXPECT_FALSE(team_selection_view().open);
  EXPECT_EQ(find_team_squad(ENGLAND + 1), nullptr) << "the squad is freed with the screen";
}

// The list in its front-end form over team 3's file (30 players, so 8 unselected).
class TeamFromSquad : public TeamScreens {
 protected:
  void SetUp() override {
    TeamScreens::SetUp();
    write_user_team(ENGLAND, 30);
    write_user_team(AUSTRALIA, 30);
    game_state.current_match.home_team() = ENGLAND;
    game_state.current_match.away_team() = AUSTRALIA;
    game_state.options.home_human = game_state.options.away_human = 0;
    prepare_team_from_squad(ENGLAND);
    team_from_squad_open(&team_from_squad_screen_stub());
  }
  void TearDown() override {
    team_from_squad_close(nullptr);
    TeamScreens::TearDown();
  }
  // The screen's open needs its bottom-left button; a screen record with one stands in.
  static MENU_SCREEN& team_from_squad_screen_stub() {
    static MENU_ICON quit;
    static ICON_PLACEMENT placements[3] = {{}, {}, {1, &quit, 64, 451, &quit}};
    static MENU_SCREEN screen;
    screen.placements = placements;
    screen.placement_count = 3;
    return screen;
  }
  std::string name(int32_t slot) { return squad_player_name(squad_list_team(), slot); }
};

TEST_F(TeamFromSquad, TheWholeSquadIsListedAndOnlyMatchdayPositionsMayBePicked) {
  const SQUAD_LIST_VIEW view = squad_list_view();
  EXPECT_EQ(view.form, SQUAD_FORM_FRONT_END);
  EXPECT_EQ(view.item_count, 30);
  EXPECT_TRUE(view.kicker_selector);
  EXPECT_TRUE(view.items[21].selectable);
  EXPECT_FALSE(view.items[22].selectable) << "position index 22 is no matchday position";
  EXPECT_FALSE(view.switch_arrow) << "the computer plays at least one side";
}

TEST_F(TeamFromSquad, ABackDroppedOnAForwardIsRefusedInTheReportBoxAndChangesNothing) {
  const std::string full_back = name(14), prop = name(0);
  platform::headless_input::declare_marks({"report_screen"});
  std::string error;
  ASSERT_TRUE(platform::headless_input::load_script_text(
      "report_screen+20 keyboard down return\nreport_screen+60 keyboard up return\n", &error))
      << error;
  platform::headless_clock::set_present_step(20);
  squad_drop_slots(14, 0);
  platform::headless_clock::set_present_step(0);
  platform::headless_input::clear_script();
  std::string shown;
  for (int32_t i = 0; i < report_line_count(); ++i) shown += report_line(i);
  EXPECT_EQ(shown, "It is illegal to substitute a back for a forward");
  EXPECT_EQ(name(14), full_back);
  EXPECT_EQ(name(0), prop);
}

TEST_F(TeamFromSquad, TheWingsSwapAtOnceASecondClickDeselectsAndTheKickerWraps) {
  const std::string left = name(10), right = name(13);
  squad_item_click(10);
  squad_item_click(10);
  EXPECT_EQ(squad_list_view().selections[0], NO_SQUAD_SLOT) << "clicked twice: deselected";
  squad_item_click(10);
  squad_item_click(13);
  squad_swap_selected();
  EXPECT_EQ(name(10), right);
  EXPECT_EQ(name(13), left);
  EXPECT_STREQ(squad_list_view().items[10].name, right.c_str()) << "the list shows the new order";

  squad_set_kicker(ENGLAND, 14);
  squad_kicker_down();
  EXPECT_EQ(squad_get_kicker(ENGLAND), 0);
  squad_kicker_up();
  EXPECT_EQ(squad_get_kicker(ENGLAND), 14);
}

TEST_F(TeamFromSquad, WithPeopleOnBothSidesTheArrowSwitchesTeamsSavingEachSquad) {
  team_from_squad_close(nullptr);
  game_state.options.home_human = game_state.options.away_human = 1;
  team_from_squad_open(&team_from_squad_screen_stub());
  ASSERT_TRUE(squad_list_view().switch_arrow);
  EXPECT_EQ(squad_list_view().switch_points_right, 1);
  const std::string left = name(10), right = name(13);
  squad_drop_slots(10, 13);
  switch_squad_team();
  EXPECT_EQ(squad_list_team(), AUSTRALIA);
  EXPECT_EQ(squad_list_view().switch_points_right, 0) << "it points back";
  EXPECT_EQ(squad_list_view().current_slot, 0);
  EXPECT_EQ(find_team_squad(ENGLAND), nullptr);
  switch_squad_team();
  EXPECT_EQ(squad_list_team(), ENGLAND);
  EXPECT_EQ(name(10), right) << "England's squad was written back with the swap and read again";
  EXPECT_EQ(name(13), left);
}

}  // namespace
