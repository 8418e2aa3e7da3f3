// Rearranging a matchday squad: the substitution rules by the classes of the two players, field or
// bench, the bench's unused players and the form; the in-game hand-over by the match's phase; the
// substitutions page from the pause menu (list or pending message, Done and Escape), a queued bench
// change turning it into the message, and the injury road (no way out but the replacement, its
// three lines, the replacement carried out once the page has closed; Done when the bench is spent).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end/game_settings.h"
#include "front_end/icon_drag.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_menu/substitutions_page.h"
#include "front_end/in_game_overlays.h"
#include "front_end/rating_bars.h"
#include "front_end/squad_list.h"
#include "front_end/substitution_rules.h"
#include "match_flow/match.h"
#include "match_flow/phase_table.h"
#include "match_model/settings_seam.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "menu/screen_runner.h"
#include "shell_fixture.h"

namespace {

// The same ids as in the shell's SetUp. The expected texts contain them, as in "Player 3-0" for
// the home side's slot 0.
constexpr int32_t HOME_TEAM = 3, AWAY_TEAM = 1;

// Both sides' squads as the team sheets lay them out: every player in his shirt and bench order
// (position index = slot), so slots 0-7 are forwards, 8 the scrum-half, 9-14 backs and the bench
// 15 the half back, 16 and 17 backs, 18-21 forwards.
void fill_squad(int32_t side, int32_t team_id) {
  SQUAD& squad = *squad_for_side(side);
  squad.clear();
  squad.team_id = team_id;
  // Two more than the matchday squad of slots 0-21, so that slots 22 and 23 hold unselected
  // players for the rule cases.
  squad.player_count = 24;
  squad.kicker_slot = 9;
  for (int32_t i = 0; i < squad.player_count; ++i) {
    SQUAD_PLAYER& p = *squad.player(i);
    p.position = i;
    p.marked = 0;
    p.height_cm = 180;
    p.weight_kg = 100;
    for (uint8_t& r : p.ratings) r = 60;
    // Team and slot are both in the name, so after a swap the name alone shows which player stands
    // in a slot.
    replace_text(p.name, ("Player " + std::to_string(team_id) + "-" + std::to_string(i)).c_str());
  }
}

// Marks players as used. The rules then no longer count them among the bench players still
// waiting, which is what relaxes the class checks in game.
void mark(int32_t team_id, const std::vector<int32_t>& slots) {
  for (int32_t s : slots) squad_mark_player(team_id, s, -1);
}

// Adds a match to the open front end: two filled squads, a person at home, the computer away, and
// open play as the phase. Tests that need a dead ball change the phase themselves.
class Substitutions : public SHELL_FIXTURE {
 protected:
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    in_game_menu_reset();
    in_game_overlays_reset();
    substitutions_page_reset();
    // The match record and options belong to the global game state, so they are copied before this
    // fixture changes them and put back in TearDown.
    saved_record_ = game_state.current_match;
    saved_options_ = game_state.options;
    fill_squad(0, HOME_TEAM);
    fill_squad(1, AWAY_TEAM);
    // The squads are filled before this point because each team is initialised with a pointer to
    // its side's squad.
    team_at(0).init(0, 0, squad_for_side(0));
    team_at(1).init(1, 1, squad_for_side(1));
    team_at(0).clear_substitution_flags();
    team_at(1).clear_substitution_flags();
    game_state.current_match.home_team() = HOME_TEAM;
    game_state.current_match.away_team() = AWAY_TEAM;
    game_state.options.home_human = 1;
    game_state.options.away_human = 0;
    set_phase(PHASE_OPEN_PLAY);
  }
  void TearDown() override {
    substitutions_page_reset();
    in_game_menu_reset();
    in_game_overlays_reset();
    match.current_phase = nullptr;
    team_at(0).clear_substitution_flags();
    team_at(1).clear_substitution_flags();
    game_state.current_match = saved_record_;
    game_state.options = saved_options_;
    squad_for_side(0)->clear();
    squad_for_side(1)->clear();
    // The base goes last: the page, menu and overlays are reset while the front end they were
    // opened on still exists.
    SHELL_FIXTURE::TearDown();
  }
  static void set_phase(int32_t id) { match.current_phase = phase_by_id(id); }
  // Fires the icon's activation event directly, without moving the pointer or running the menu's
  // input. The null check returns from this helper alone, and the calling test goes on with the
  // failure recorded.
  static void press(MENU_ICON* icon) {
    ASSERT_NE(icon, nullptr);
    icon->slots[ICON_ACTIVATED].event(&icon->slots[ICON_ACTIVATED], icon, nullptr);
  }
  // Stands for one frame of the paused match by running whichever overlay callback is installed at
  // that moment. Page changes that are put off to the next frame happen here.
  static void next_frame() {
    if (overlay_callback != nullptr) overlay_callback();
  }
  static int32_t pause_items() {
    int32_t options[PAUSE_OPTIONS];
    return pause_menu_items(options, PAUSE_OPTIONS);
  }
  MATCH_RECORD saved_record_;
  MATCH_OPTIONS saved_options_;
};

}  // namespace

// The in-game form relaxes a class rule once the bench players of the right class are used up; the
// front-end form keeps it regardless. Each row is asked in both directions, because dragging a
// onto b and b onto a must be judged alike.
TEST_F(Substitutions, TheRulesJudgeEachMoveByClassFieldOrBenchTheUnusedBenchAndTheForm) {
  // Slots a and b are the two players moved, and used lists the bench slots marked before the rule
  // is asked.
  struct CASE {
    const char* name;
    int32_t form, a, b;
    std::vector<int32_t> used;
    int32_t result;
  };
  const int32_t G = SQUAD_FORM_IN_GAME, F = SQUAD_FORM_FRONT_END;
  // Take slot 18, a forward, for the fly half in slot 9: it is refused while backs 16 and 17 wait
  // and legal once both are used, even though the bench scrum-half in 15 is still unused. Likewise
  // 15 may replace a prop as soon as forwards 18-21 are used, with 16 and 17 waiting. A spent
  // bench does not help two players already on the field, so wing 10 and prop 1 stay refused.
  const CASE cases[] = {
      {"onto himself", G, 9, 9, {}, MOVE_IGNORED},
      {"two replacements in game", G, 15, 18, {}, MOVE_IGNORED},
      {"outside the matchday squad in game", G, 22, 3, {}, MOVE_IGNORED},
      {"a bench forward for the fly half, backs unused", G, 18, 9, {}, MESSAGE_FORWARD_FOR_BACK},
      {"the same once both bench backs are used", G, 18, 9, {16, 17}, MOVE_LEGAL},
      {"the bench scrum-half for a wing", G, 10, 15, {}, MESSAGE_SCRUM_HALF_FOR_BACK},
      {"a bench back for a prop, forwards unused", G, 16, 0, {}, MESSAGE_BACK_FOR_FORWARD},
      {"the bench scrum-half for a prop", G, 15, 0, {}, MESSAGE_SCRUM_HALF_FOR_FORWARD},
      {"the same once every bench forward is used", G, 15, 0, {18, 19, 20, 21}, MOVE_LEGAL},
      {"a bench back for the scrum-half", G, 16, 8, {}, MESSAGE_NOT_FOR_SCRUM_HALF},
      {"the same once the bench scrum-half is used", G, 16, 8, {15}, MOVE_LEGAL},
      {"the bench scrum-half for the scrum-half", G, 15, 8, {}, MOVE_LEGAL},
      {"a bench lock for a prop", G, 19, 2, {}, MOVE_LEGAL},
      {"a wing and a prop on the field", G, 10, 1, {18, 19, 20, 21, 15, 16, 17}, MESSAGE_BACK_FOR_FORWARD},
      {"the scrum-half and a centre on the field", G, 11, 8, {}, MESSAGE_NOT_FOR_SCRUM_HALF},
      {"a flanker onto the fly half on the field", G, 5, 9, {}, MESSAGE_BACK_FOR_FORWARD},
      {"the two wings on the field", G, 10, 13, {}, MOVE_LEGAL},
      {"the two props on the field", G, 0, 2, {}, MOVE_LEGAL},
      {"the full-back onto a prop in the front end", F, 14, 0, {}, MESSAGE_BACK_FOR_FORWARD},
      {"a bench forward for a back in the front end, bench spent", F, 18, 9, {15, 16, 17}, MESSAGE_FORWARD_FOR_BACK},
      {"two replacements in the front end", F, 15, 16, {}, MESSAGE_NOT_FOR_SCRUM_HALF},
      {"an unselected player in the front end", F, 23, 12, {}, MOVE_LEGAL},
      {"onto himself in the front end", F, 4, 4, {}, MOVE_IGNORED},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    // Filling the squad again clears the marks of the row before, so rows do not depend on their
    // order.
    fill_squad(0, HOME_TEAM);
    mark(HOME_TEAM, c.used);
    EXPECT_EQ(substitution_rule_result(c.form, HOME_TEAM, c.a, c.b), c.result);
    EXPECT_EQ(substitution_rule_result(c.form, HOME_TEAM, c.b, c.a), c.result) << "the other way round";
  }
  EXPECT_EQ(substitution_message_string(MESSAGE_BALL_NOT_DEAD, 0), 230);
  EXPECT_EQ(substitution_message_string(MESSAGE_NOT_FOR_SCRUM_HALF, 1), 241);
  // An id with no message gives -1 instead of a string number.
  EXPECT_EQ(substitution_message_string(6, 0), -1);
  EXPECT_EQ(substitution_rule_result(G, 99, 15, 0), MOVE_LEGAL) << "a team with no squad has no classes";
}

TEST_F(Substitutions, TheMatchTakesTwoFieldPlayersOnlyWhileTheBallIsDeadAndQueuesABenchChange) {
  // The two flags describe three outcomes: refused (neither), swapped at once (accepted alone) and
  // queued (both). A queued change leaves the names where they are.
  struct CASE {
    int32_t phase, a, b;
    bool accepted, pending;
  };
  // Two field players depend on the phase, and related phases can differ: a forming ruck refuses
  // them while a contested one takes them. A bench change is accepted in live play too, but waits,
  // as with 19 onto 3 in open play.
  const CASE cases[] = {
      {PHASE_OPEN_PLAY, 10, 13, false, false},  {PHASE_SCRUM_BIND, 10, 13, false, false},
      {PHASE_SCRUM_RELEASE, 0, 2, false, false}, {PHASE_RUCK_FORMING, 0, 2, false, false},
      {PHASE_LINEOUT_SETUP, 10, 13, true, false}, {PHASE_TRY, 0, 2, true, false},
      {PHASE_RUCK_CONTEST, 10, 13, true, false},  {PHASE_OPEN_PLAY, 19, 3, true, true},
      {PHASE_SCRUM_FEED, 0, 20, true, true},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " " << c.a << " onto " << c.b);
    fill_squad(0, HOME_TEAM);
    // A change left pending by the previous row would open the page with its message instead of
    // the list, and the drop below needs the list.
    team_at(0).clear_substitution_flags();
    set_phase(c.phase);
    igm_request_substitution(0, 0, NO_SQUAD_SLOT);
    ASSERT_TRUE(substitutions_page_view().list);
    // Both names are copied before the drop, so the comparison afterwards is against the old
    // order.
    const std::string a_name = squad_player_name(HOME_TEAM, c.a), b_name = squad_player_name(HOME_TEAM, c.b);
    squad_drop_slots(c.a, c.b);
    const SQUAD_LIST_VIEW view = squad_list_view();
    EXPECT_EQ(view.message, c.accepted ? -1 : MESSAGE_BALL_NOT_DEAD);
    EXPECT_EQ(team_at(0).is_substitution_pending(), c.pending);
    const bool swapped = c.accepted && !c.pending;
    EXPECT_EQ(squad_player_name(HOME_TEAM, c.a), swapped ? b_name : a_name);
    // A bench change marks the player going off as used.
    const int32_t field = c.a < FIRST_REPLACEMENT_SLOT ? c.a : c.b;
    EXPECT_EQ(squad_player_marked(HOME_TEAM, field), c.pending);
    if (!c.accepted) {
      EXPECT_STREQ(view.message_lines[0], "Not allowed to swap player");
      EXPECT_STREQ(view.message_lines[1], "positions until the ball is dead");
    }
    substitutions_page_reset();
  }
  // With a change pending, nothing more is taken.
  set_phase(PHASE_LINEOUT_SETUP);
  team_at(0).request_substitution(3, 19);
  // The line-out took this same pair of wings in the table above, so the refusal comes from the
  // pending change alone.
  EXPECT_FALSE(igm_try_substitution(HOME_TEAM, 10, 13));
}

// The two ways out differ in timing. Done closes the page and leaves the pause menu to the next
// frame's callback, while Escape installs the pause menu's callback within the same call.
TEST_F(Substitutions, FromThePauseMenuTheListHasDoneEscapeGoesBackAtOnceAndDoneNextFrame) {
  igm_request_substitution(0, 0, NO_SQUAD_SLOT);
  SUBSTITUTIONS_PAGE_VIEW page = substitutions_page_view();
  ASSERT_TRUE(page.shown);
  EXPECT_TRUE(page.list);
  EXPECT_TRUE(page.done);
  EXPECT_FALSE(page.opened_by_request);
  EXPECT_EQ(page.injury_lines, 0);
  // Has to hold before the box checks, because the panel number is used to look the box up.
  ASSERT_GE(page.panel, 0);
  EXPECT_EQ(panel_box(page.panel).top, 20);
  EXPECT_EQ(panel_box(page.panel).left, 10);
  EXPECT_EQ(panel_box(page.panel).width, 620);
  EXPECT_EQ(panel_box(page.panel).height, 425);
  EXPECT_EQ(igm_substitutions_done_icon()->x, 555);
  EXPECT_EQ(igm_substitutions_done_icon()->y, 425);
  const SQUAD_LIST_VIEW list = squad_list_view();
  EXPECT_EQ(list.item_count, MATCHDAY_SQUAD_SLOTS);
  EXPECT_TRUE(list.kicker_selector);
  EXPECT_TRUE(list.swap_button);
  EXPECT_EQ(list.items[15].player_class, CLASS_SCRUM_HALF);
  EXPECT_EQ(list.items[20].player_class, CLASS_FORWARD);
  // The current player (the loose-head prop) shows the forwards' headings; a back the backs'.
  EXPECT_EQ(list.current_slot, 0);
  EXPECT_EQ(list.stat_icons, 7);
  EXPECT_TRUE(list.forwards_headings);
  EXPECT_STREQ(list.player_text, "Player 3-0 - Normal position : Prop");
  // Slot 14 is a back, so the headings change while the number of stat icons stays at 7.
  squad_item_click(14);
  EXPECT_EQ(squad_list_view().stat_icons, 7);
  EXPECT_FALSE(squad_list_view().forwards_headings);
  EXPECT_STREQ(squad_list_view().position_text, "Full back");
  squad_item_click(15);
  EXPECT_STREQ(squad_list_view().position_text, " ") << "a replacement slot has no position name";
  // Clicking an item can also start a drag, so any drag is ended before Done is pressed.
  end_icon_drag();

  press(igm_substitutions_done_icon());
  EXPECT_FALSE(substitutions_page_view().shown);
  EXPECT_FALSE(squad_list_view().built);
  EXPECT_EQ(substitutions_page_view().injured_slot, NO_SQUAD_SLOT);
  // The page is gone and the pause menu has not been built yet, so there are no items in between.
  EXPECT_EQ(pause_items(), 0);
  next_frame();
  EXPECT_GT(pause_items(), 0) << "the pause menu on the next frame";

  igm_request_substitution(0, 0, NO_SQUAD_SLOT);
  // Sets the result as a cancelled menu would. The callback has to clear it to 0, or the cancel
  // would remain in the menu result, which is also what ends a running screen.
  menu_result = MENU_RESULT_CANCEL;
  ASSERT_NE(escape_callback, nullptr);
  escape_callback(nullptr);
  EXPECT_EQ(menu_result, 0);
  EXPECT_FALSE(substitutions_page_view().shown);
  EXPECT_EQ(overlay_callback, pause_menu_dispatch) << "the pause menu again at once";
}

TEST_F(Substitutions, AComputerSideOrAPendingChangeShowsTheMessageWithDone) {
  // Side 1 is the computer's, through away_human in SetUp. It gets the pending message although
  // nothing has been queued for it.
  igm_request_substitution(0, 1, NO_SQUAD_SLOT);
  SUBSTITUTIONS_PAGE_VIEW page = substitutions_page_view();
  ASSERT_TRUE(page.shown);
  EXPECT_FALSE(page.list);
  ASSERT_NE(page.message, nullptr);
  EXPECT_STREQ(page.message, "A substitution is currently pending");
  EXPECT_TRUE(page.done);
  EXPECT_EQ(igm_substitutions_done_icon()->x, 320);
  EXPECT_EQ(igm_substitutions_done_icon()->y, 270);
  next_frame();
  EXPECT_TRUE(substitutions_page_view().shown) << "the message waits for Done";
  substitutions_page_reset();

  // A bench change from the list: accepted, queued, then the page turns into the message.
  igm_request_substitution(0, 0, NO_SQUAD_SLOT);
  // Scrum-half for scrum-half is legal with the whole bench unused, and as a bench change it is
  // accepted in open play. The list stays up for the rest of this frame, cut down to the field
  // slots, and the message replaces it on the next one.
  squad_drop_slots(15, 8);
  EXPECT_TRUE(team_at(0).is_substitution_pending());
  EXPECT_EQ(squad_list_view().item_count, FIRST_REPLACEMENT_SLOT) << "locked: the field only";
  next_frame();
  page = substitutions_page_view();
  EXPECT_TRUE(page.shown);
  EXPECT_FALSE(page.list);
  EXPECT_STREQ(page.message, "A substitution is currently pending");
  EXPECT_TRUE(page.done);
}

// Follows the whole injury road: the team raises a request, the page opens from it and freezes the
// match, and the chosen replacement is made when the page closes.
TEST_F(Substitutions, AnInjuryOpensNextFrameWithoutDoneAndItsReplacementComesOnAsThePageCloses) {
  team_at(0).injury_pending = 1;
  team_at(0).injured_slot = 3;
  // Copied now, because the names in slots 3 and 19 are expected to have changed places by the
  // end.
  const std::string injured = squad_player_name(HOME_TEAM, 3), replacement = squad_player_name(HOME_TEAM, 19);
  // The team's injury handling asks a person's team through the settings seam.
  install_game_settings_seam();
  // The team counts as a person's just for this call. The controller count and the seam are both
  // put back straight afterwards, so the rest of the test runs without them.
  team_at(0).controller_count = 1;
  team_at(0).handle_injury();
  team_at(0).controller_count = 0;
  install_settings_seam(nullptr);
  EXPECT_TRUE(igm_is_substitution_requested());
  EXPECT_FALSE(substitutions_page_view().shown);
  pause_requested = 1;  // an Escape of the frame before gives way to the page
  // The request is used up here: opening the page clears both it and the waiting pause.
  igm_open_substitutions(1);
  EXPECT_EQ(pause_requested, 0);
  EXPECT_FALSE(igm_is_substitution_requested());
  SUBSTITUTIONS_PAGE_VIEW page = substitutions_page_view();
  ASSERT_TRUE(page.shown);
  EXPECT_TRUE(page.opened_by_request);
  EXPECT_TRUE(page.list);
  EXPECT_FALSE(page.done);
  EXPECT_EQ(match_screen_frozen, 1);
  ASSERT_EQ(page.injury_lines, 3);
  EXPECT_EQ(std::string(page.injury_texts[0]), injured + " has been injured and");
  EXPECT_STREQ(page.injury_texts[1], "must be substituted.  Any other pending");
  EXPECT_STREQ(page.injury_texts[2], "substitutions have been cancelled.");
  SQUAD_LIST_VIEW list = squad_list_view();
  EXPECT_EQ(list.injured_slot, 3);
  // The injured player is already the first selection, so choosing a replacement is all that is
  // left to do.
  EXPECT_EQ(list.selections[0], 3);
  EXPECT_FALSE(list.kicker_selector);
  EXPECT_TRUE(list.items[3].selected);
  EXPECT_TRUE(list.items[3].selectable);
  EXPECT_FALSE(list.items[4].selectable) << "the others wait";
  EXPECT_TRUE(list.items[19].selectable);
  // Escape does nothing here.
  ASSERT_NE(escape_callback, nullptr);
  escape_callback(nullptr);
  EXPECT_TRUE(substitutions_page_view().shown);

  // Only the bench can replace him: another player on the field is not taken.
  EXPECT_FALSE(igm_try_substitution(HOME_TEAM, 3, 4));
  // Both tries are refused for what the pair lacks: 3 and 4 include nobody from the bench, 19 and
  // 20 leave out the injured player.
  EXPECT_FALSE(igm_try_substitution(HOME_TEAM, 19, 20));
  // A back is refused for a lock while forwards wait; the lock from the bench is taken.
  squad_drop_slots(16, 3);
  // The injury does not lift the class rules. Slot 16 is a back and forwards 18-21 are all unused,
  // so the lock in slot 3 cannot be replaced by him.
  EXPECT_EQ(squad_list_view().message, MESSAGE_BACK_FOR_FORWARD);
  squad_drop_slots(3, 19);
  EXPECT_EQ(squad_player_name(HOME_TEAM, 3), injured) << "carried out only as the page closes";
  next_frame();
  EXPECT_FALSE(substitutions_page_view().shown);
  EXPECT_EQ(match_screen_frozen, 0) << "the match resumed";
  EXPECT_EQ(squad_player_name(HOME_TEAM, 3), replacement);
  EXPECT_FALSE(team_at(0).is_injury_replacement_pending());
  EXPECT_EQ(substitutions_page_view().injured_slot, NO_SQUAD_SLOT);
}

TEST_F(Substitutions, AnInjuryWithTheBenchSpentOffersDoneAndTheInjuryStays) {
  // Every bench slot is marked, so nobody can come on. That is the difference from the test
  // before, where the page had no Done.
  mark(HOME_TEAM, {15, 16, 17, 18, 19, 20, 21});
  team_at(0).injury_pending = 1;
  team_at(0).injured_slot = 3;
  // Raises the request directly for slot 3 of side 0, without going through the team's injury
  // handling.
  igm_request_substitution(1, 0, 3);
  igm_open_substitutions(1);
  SUBSTITUTIONS_PAGE_VIEW page = substitutions_page_view();
  ASSERT_TRUE(page.shown);
  EXPECT_EQ(page.injury_lines, 3);
  ASSERT_TRUE(page.done);
  press(igm_substitutions_done_icon());
  EXPECT_FALSE(substitutions_page_view().shown);
  EXPECT_EQ(match_screen_frozen, 0) << "the match goes on";
  // Done resumes the match but does not settle the injury: the flag and the slot stay with the
  // team.
  EXPECT_TRUE(team_at(0).is_injury_replacement_pending());
  EXPECT_EQ(team_at(0).injured_slot, 3);
}

TEST_F(Substitutions, ADropCountsOnlyOverItsTargetAndTheSwapButtonUsesTheTwoSelected) {
  // The field players below can change places at once in this phase; in open play each of these
  // swaps would be refused.
  set_phase(PHASE_LINEOUT_SETUP);
  igm_request_substitution(0, 0, NO_SQUAD_SLOT);
  const std::string wing = squad_player_name(HOME_TEAM, 10), other_wing = squad_player_name(HOME_TEAM, 13);
  // Clicking selects; the same again deselects.
  squad_item_click(10);
  EXPECT_EQ(squad_list_view().selections[0], 10);
  squad_item_click(10);
  EXPECT_EQ(squad_list_view().selections[0], NO_SQUAD_SLOT);
  squad_item_click(10);
  squad_item_click(13);
  EXPECT_EQ(squad_list_view().selections[1], 13);
  squad_swap_selected();
  EXPECT_EQ(squad_player_name(HOME_TEAM, 10), other_wing);
  EXPECT_EQ(squad_player_name(HOME_TEAM, 13), wing);
  EXPECT_EQ(squad_list_view().current_slot, 10);

  // The mouse: pressed on item 12, dragged to item 11's box and let go outside it.
  MENU_ICON* from = squad_item_icon(12);
  MENU_ICON* onto = squad_item_icon(11);
  ASSERT_NE(from, nullptr);
  ASSERT_NE(onto, nullptr);
  // Two pixels inside the corner puts the pointer on the item. The button must be down before the
  // click call, as that is what turns the click into a drag.
  input.cursor_x = from->box_left + 2;
  input.cursor_y = from->box_top + 2;
  input.words[MOUSE_INPUT_DEVICE] = MOUSE_LEFT_BUTTON;
  squad_item_click(12);
  ASSERT_TRUE(is_icon_dragging());
  // The target is set by hand and the pointer then moved far away, so the release tests the
  // pointer's position and not merely that a target is remembered.
  set_icon_drop_target(onto);
  input.cursor_x = 630;
  input.cursor_y = 470;
  input.words[MOUSE_INPUT_DEVICE] = 0;
  const std::string centre = squad_player_name(HOME_TEAM, 12);
  update_icon_drag();
  EXPECT_FALSE(is_icon_dragging());
  EXPECT_EQ(squad_player_name(HOME_TEAM, 12), centre) << "a stale target outside the pointer changes nothing";
  // Inside the target the drop is made.
  input.cursor_x = from->box_left + 2;
  input.cursor_y = from->box_top + 2;
  input.words[MOUSE_INPUT_DEVICE] = MOUSE_LEFT_BUTTON;
  squad_item_click(12);
  onto = squad_item_icon(11);
  set_icon_drop_target(onto);
  input.cursor_x = onto->box_left + 2;
  input.cursor_y = onto->box_top + 2;
  input.words[MOUSE_INPUT_DEVICE] = 0;
  // The released button is noticed in this update, which ends the drag and makes the drop.
  update_icon_drag();
  EXPECT_EQ(squad_player_name(HOME_TEAM, 11), centre);

  // From the position diagram: the full-back's icon pressed and dropped on the wing's name.
  const std::string full_back = squad_player_name(HOME_TEAM, 14);
  MENU_ICON* marker = squad_position_icon(14);
  ASSERT_NE(marker, nullptr);
  input.words[MOUSE_INPUT_DEVICE] = MOUSE_LEFT_BUTTON;
  // The diagram's icon starts the same kind of drag as a name in the list, so the steps after it
  // match those above.
  squad_position_click(14);
  ASSERT_TRUE(is_icon_dragging());
  EXPECT_EQ(squad_list_view().current_slot, 14);
  onto = squad_item_icon(10);
  set_icon_drop_target(onto);
  input.cursor_x = onto->box_left + 2;
  input.cursor_y = onto->box_top + 2;
  input.words[MOUSE_INPUT_DEVICE] = 0;
  update_icon_drag();
  // Both slots are backs and the ball is dead, so the full-back takes slot 10, whoever the earlier
  // swap left there.
  EXPECT_EQ(squad_player_name(HOME_TEAM, 10), full_back);
}

// Up lowers the slot and down raises it, within 0-14: from 0, up gives 14, down returns to 0 and
// down again gives 1. Bench slots are never reached.
TEST_F(Substitutions, TheKickerSelectorWrapsBetweenTheFirstAndTheLastFieldSlot) {
  igm_request_substitution(0, 0, NO_SQUAD_SLOT);
  squad_set_kicker(HOME_TEAM, 0);
  squad_kicker_up();
  EXPECT_EQ(squad_get_kicker(HOME_TEAM), 14);
  squad_kicker_down();
  EXPECT_EQ(squad_get_kicker(HOME_TEAM), 0);
  squad_kicker_down();
  EXPECT_EQ(squad_get_kicker(HOME_TEAM), 1);
}

TEST_F(Substitutions, TheRuleMessageGoesFiveSecondsAfterItCame) {
  igm_request_substitution(0, 0, NO_SQUAD_SLOT);
  // The clock is set by hand, so the message is stamped at 10.0 and its age is exact in the checks
  // below.
  match_screen_clock = 10.0f;
  squad_drop_slots(16, 8);
  SQUAD_LIST_VIEW view = squad_list_view();
  EXPECT_EQ(view.message, MESSAGE_NOT_FOR_SCRUM_HALF);
  EXPECT_STREQ(view.message_lines[0], "It is illegal to substitute");
  EXPECT_STREQ(view.message_lines[1], "this player for a scrum half");
  match_screen_clock = 14.9f;
  // The message's age is checked in this frame call, so it has to run after each change of the
  // clock. At 14.9 the message is 4.9 seconds old and stays.
  team_squad_list_frame();
  EXPECT_EQ(squad_list_view().message, MESSAGE_NOT_FOR_SCRUM_HALF);
  match_screen_clock = 15.0f;
  team_squad_list_frame();
  // Exactly five seconds is already enough: 15.0 less 10.0 removes the message, and -1 means that
  // none is shown.
  EXPECT_EQ(squad_list_view().message, -1);
}
