// The set-play configuration screen: the first opening of a team's scrum menu, the three kinds of
// drop, a drop that misses, a menu that holds every available play, and the teams a competition
// lets be configured, none among them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end/dtc_config.h"
#include "front_end/game_settings.h"
#include "front_end/icon_drag.h"
#include "front_end/icon_sets.h"
#include "front_end/in_game_menu/play_selection.h"
#include "front_end/string_table.h"
#include "match_model/set_play_control.h"
#include "match_model/set_plays.h"
#include "shell_fixture.h"

namespace {

class DtcConfig : public SHELL_FIXTURE {
 protected:
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    load_main_menu_icons();
    build_set_plays_a();
    build_set_plays_b();
    construct_default_team_play_choices(game_settings);
    settings_edit = game_settings;
    for (int32_t i = 0; i < SET_PLAYS_PER_KIND; ++i) saved_masks[i] = scrum_plays[i].get_team_mask();
  }
  void TearDown() override {
    for (int32_t i = 0; i < SET_PLAYS_PER_KIND; ++i) scrum_plays[i].set_team_mask(saved_masks[i]);
    dtc_config_reset();
    SHELL_FIXTURE::TearDown();
  }
  void open_for(int32_t team) {
    select_dtc_team(team);
    dtc_config_screen.open(&dtc_config_screen);
  }
  // A drag of the icon dropped with the pointer at (x, y) after the target took the focus.
  void drag(MENU_ICON* source, MENU_ICON* target, int32_t x, int32_t y) {
    input.words[MOUSE_INPUT_DEVICE] = MOUSE_LEFT_BUTTON;
    input.cursor_x = source->x;
    input.cursor_y = source->y;
    source->slots[ICON_ACTIVATED].event(&source->slots[ICON_ACTIVATED], source, &dtc_config_screen);
    ASSERT_TRUE(is_icon_dragging());
    target->slots[ICON_FOCUSED].event(&target->slots[ICON_FOCUSED], target, &dtc_config_screen);
    input.cursor_x = x;
    input.cursor_y = y;
    update_icon_drag();
    input.words[MOUSE_INPUT_DEVICE] = 0;
    update_icon_drag();
    EXPECT_FALSE(is_icon_dragging());
  }
  static int32_t centre_x(const MENU_ICON* icon) { return (icon->box_left + icon->box_right) / 2; }
  static int32_t centre_y(const MENU_ICON* icon) { return (icon->box_top + icon->box_bottom) / 2; }
  // The first available scrum play of the team after list place `from` that is not in the menu.
  static int32_t next_free(int32_t team, int32_t from, const int32_t* menu) {
    int32_t plays[12];
    const int32_t count = list_scrum_plays(team, plays);
    for (int32_t i = 1; i <= count; ++i) {
      const int32_t play = plays[(from + i) % count];
      bool used = false;
      for (int32_t s = 0; s < 4; ++s) used = used || menu[s] == play;
      if (!used) return play;
    }
    return -1;
  }
  uint32_t saved_masks[SET_PLAYS_PER_KIND] = {};
};

}  // namespace

TEST_F(DtcConfig, AFirstOpeningShowsTheDefaultScrumsAndTheFirstPlayNotInTheMenuFromPlaceOne) {
  open_for(0);
  const DTC_VIEW view = dtc_view();
  EXPECT_EQ(view.team, 0);
  EXPECT_STREQ(view.title, "Scrums");
  const char* const slots[4] = {"Gamble go narrow with runner down line", "Gamble go wide with switch",
                                "Close fly half with kick wide", "Dummy switch close to pack"};
  for (int32_t i = 0; i < 4; ++i) EXPECT_STREQ(view.slots[i], slots[i]) << i;
  const int32_t menu[4] = {0, 4, 1, 3};
  const int32_t expected = next_free(0, 0, menu);
  ASSERT_GE(expected, 0);
  EXPECT_EQ(view.selected_play, expected);
  EXPECT_STREQ(view.selection, set_play_name(false, expected));
}

TEST_F(DtcConfig, TheThreeDropsReplaceSwapAndTakeTheSelectionAndAMissChangesNothing) {
  open_for(0);
  int32_t* scrum = settings_edit.team_play_choices[0].scrum;
  DTC_VIEW view = dtc_view();
  const int32_t first = view.selected_play;
  // The selection onto slot 2 replaces it; the selection moves on.
  drag(view.selection_icon, view.slot_icons[2], centre_x(view.slot_icons[2]), centre_y(view.slot_icons[2]));
  EXPECT_EQ(scrum[2], first);
  view = dtc_view();
  EXPECT_NE(view.selected_play, first);
  EXPECT_EQ(view.selected_play, next_free(0, dtc_view().cycle_index - 1, scrum));
  // Slot 0 onto slot 3 swaps them.
  const int32_t zero = scrum[0], three = scrum[3];
  drag(view.slot_icons[0], view.slot_icons[3], centre_x(view.slot_icons[3]), centre_y(view.slot_icons[3]));
  EXPECT_EQ(scrum[0], three);
  EXPECT_EQ(scrum[3], zero);
  // Slot 1 onto the selection takes the selected play.
  view = dtc_view();
  const int32_t selected = view.selected_play;
  drag(view.slot_icons[1], view.selection_icon, centre_x(view.selection_icon), centre_y(view.selection_icon));
  EXPECT_EQ(scrum[1], selected);
  // Released on the target's edge (not strictly inside) or away from it: nothing changes.
  const std::vector<int32_t> before(scrum, scrum + 4);
  view = dtc_view();
  MENU_ICON* slot = view.slot_icons[0];
  drag(view.selection_icon, slot, slot->box_left, centre_y(slot));
  drag(view.selection_icon, slot, centre_x(slot), slot->box_bottom + 30);
  EXPECT_EQ(std::vector<int32_t>(scrum, scrum + 4), before);
  // A press by key starts no drag.
  input.words[MOUSE_INPUT_DEVICE] = 0;
  view.selection_icon->slots[ICON_ACTIVATED].event(nullptr, view.selection_icon, &dtc_config_screen);
  EXPECT_FALSE(is_icon_dragging());
}

TEST_F(DtcConfig, WithEveryAvailablePlayInTheMenuTheCycleShowsNoneAndStops) {
  // Team 5 may use plays 0 to 3 only: its menu then holds all of them.
  const int32_t team = 5;
  const int32_t others[] = {0};
  for (int32_t i = 4; i < SET_PLAYS_PER_KIND; ++i) scrum_plays[i].set_team_mask(team_mask_of(others, 1));
  settings_edit.team_play_choices[team] = TEAM_PLAY_CHOICES{{3, 2, 1, 0}, {0, 1, 2, 6}};
  open_for(team);
  DTC_VIEW view = dtc_view();
  EXPECT_EQ(view.selected_play, -1);
  EXPECT_STREQ(view.selection, "");
  dtc_cycle(-1);
  dtc_cycle(+1);
  EXPECT_EQ(dtc_view().selected_play, -1);
  // Dropping the empty selection changes nothing.
  view = dtc_view();
  drag(view.selection_icon, view.slot_icons[0], centre_x(view.slot_icons[0]), centre_y(view.slot_icons[0]));
  EXPECT_EQ(settings_edit.team_play_choices[team].scrum[0], 3);
}

TEST_F(DtcConfig, ACompetitionLetsOnlyItsPeoplesTeamsBeConfiguredAndWithNoneEligibleNothingIsSelected) {
  game_state.game_mode = GAME_MODE_SIX_NATIONS;
  const int32_t table[6] = {0, 2, 4, 6, 8, 10};
  for (int32_t i = 0; i < 6; ++i) game_state.six_nations.standings[i].team = table[i];
  for (uint8_t& human : game_state.team_has_human) human = 0;
  // Nobody is a person: every team of the table.
  for (int32_t id = 0; id < 20; ++id) EXPECT_EQ(dtc_team_eligible(id), id <= 10 && id % 2 == 0) << id;
  game_state.team_has_human[4] = game_state.team_has_human[8] = game_state.team_has_human[9] = 1;
  EXPECT_EQ(select_first_dtc_team(), 4);
  open_for(4);
  dtc_step_team(+1);
  EXPECT_EQ(dtc_view().team, 8);
  dtc_step_team(+1);
  EXPECT_EQ(dtc_view().team, 4);
  dtc_step_team(-1);
  EXPECT_EQ(dtc_view().team, 8);
  dtc_config_reset();

  // The only person's team is not in the table: no team may be configured, and none is chosen.
  for (uint8_t& human : game_state.team_has_human) human = 0;
  game_state.team_has_human[9] = 1;
  EXPECT_EQ(select_first_dtc_team(), DTC_NO_TEAM);
  dtc_config_screen.open(&dtc_config_screen);
  EXPECT_EQ(dtc_view().team, DTC_NO_TEAM);
  dtc_step_team(+1);
  dtc_step_team(-1);
  dtc_cycle(+1);
  EXPECT_EQ(dtc_view().team, DTC_NO_TEAM);
  EXPECT_EQ(dtc_view().selected_play, -1);
}
