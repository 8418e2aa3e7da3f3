// The match screen's pause menu offer, the in-game text box and panel boxes, and the launcher's
// kick-off hours, set-play menus and the squads' ratings kept for their files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/random.h"
#include "engine/draw_interface.h"
#include "front_end/front_end_shell.h"
#include "front_end/game_settings.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_overlays.h"
#include "front_end/infringement_list.h"
#include "front_end/match_launcher.h"
#include "match_flow/controls_seam.h"
#include "match_flow/match.h"
#include "match_model/ratings.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "menu/font_text.h"
#include "menu/screen_runner.h"
#include "presentation/info_text.h"
#include "shell_fixture.h"

namespace {

// Asks about each option in rising order, so the result can be compared directly with the
// ascending lists in the test table.
std::vector<int32_t> offered(const PAUSE_CONTEXT& context) {
  std::vector<int32_t> options;
  for (int32_t option = 0; option < PAUSE_OPTIONS; ++option) {
    if (pause_option_offered(option, context)) options.push_back(option);
  }
  return options;
}

// Puts the overlays into a known state before and after each test, because the panel table, the
// text box and the frame callback outlive a single test. The reset comes after the shell's set-up
// and before its tear-down. The helpers build texts with a known number of lines and step the
// screen clock by hand.
class InGameOverlays : public SHELL_FIXTURE {
 protected:
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    in_game_overlays_reset();
  }
  void TearDown() override {
    in_game_overlays_reset();
    SHELL_FIXTURE::TearDown();
  }
  // A word that fits the wrap width once but not twice, so every word is a line of its own.
  static std::string line_word() {
    // Widths are measured in the selected font, so the font must be chosen before the loop. The
    // loop stops at the first length whose pair, with a space between, is too wide for a line.
    select_font(front_end_font(1));
    std::string word = "W";
    while (2 * text_width(word.c_str()) + text_width(" ") <= TEXT_BOX_WRAP_WIDTH) word += "W";
    return word;
  }
  // Joins copies of the word with single spaces and none at either end, so with line_word the
  // count is also the number of lines the wrap should make.
  static std::string words(const std::string& word, int32_t count) {
    std::string text;
    for (int32_t i = 0; i < count; ++i) text += (i > 0 ? " " : "") + word;
    return text;
  }
  // Measures in font 1 and leaves that font selected.
  static int32_t line_height() {
    select_font(front_end_font(1));
    return text_height("W");
  }
  // The clock is set before the callback runs, since the callback judges elapsed time by it. The
  // null check lets a test step on after a box has closed and cleared its callback.
  static void next_frame(float seconds) {
    match_screen_clock = seconds;
    if (overlay_callback != nullptr) overlay_callback();
  }
};

}  // namespace

TEST(PauseMenu, OffersWhatTheModeTheReplaysThePeopleThePhaseAndTheSoundAllow) {
  struct CASE {
    const char* name;
    PAUSE_CONTEXT context;
    std::vector<int32_t> options;
  };
  const auto context = [](int32_t mode, int32_t replay, bool home, bool away, int32_t phase, bool sound) {
    PAUSE_CONTEXT c;
    c.game_mode = mode;
    c.replay_size = replay;
    c.home_human = home;
    c.away_human = away;
    c.phase = phase;
    c.any_sound = sound;
    return c;
  };
  // Most rows change one or two inputs of the first, so the difference shows what an input
  // controls: replays off removes 2, sound off removes 7, two people add 6, and nobody removes 5
  // and 9. Training and full time cut the list further even when people and sound are present.
  const CASE cases[] = {
      {"friendly, home person, replays, sound", context(4, 2, true, false, 11, true), {0, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
      {"replays off", context(4, 0, true, false, 11, true), {0, 3, 4, 5, 7, 8, 9, 10, 11}},
      {"both people", context(4, 2, true, true, 11, true), {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"nobody", context(4, 2, false, false, 11, true), {0, 2, 3, 4, 7, 8, 10, 11}},
      {"every sound off", context(4, 2, true, false, 11, false), {0, 2, 3, 4, 5, 8, 9, 10, 11}},
      {"training", context(3, 2, true, true, 11, true), {0, 2, 3, 8, 10, 11}},
      {"training, replays off", context(3, 0, true, false, 11, true), {0, 3, 8, 10, 11}},
      {"full time", context(4, 2, true, true, 65, true), {0, 2, 10, 11}},
      {"full time, replays off", context(4, 0, true, false, 65, true), {0, 10, 11}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(offered(c.context), c.options);
  }
}

TEST(MatchLauncher, TheFriendlysKickOffHourComesFromTheTimeOfDay) {
  EXPECT_EQ(friendly_kickoff_hour(0, 7), 0);
  EXPECT_EQ(friendly_kickoff_hour(1, 7), 18);
  EXPECT_EQ(friendly_kickoff_hour(3, 7), 7);
  EXPECT_EQ(friendly_kickoff_hour(-1, 5), 5);
  // One flag for each hour from 0 to 18. A thousand seeds give about 53 draws an hour if they fall
  // evenly, enough to expect every hour to turn up, and both ends of the range are covered.
  bool seen[19] = {};
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    random_seed(seed);
    const int32_t hour = friendly_kickoff_hour(2, 7);
    // These must be assertions that stop the test, because the hour is used as an index into seen
    // just below.
    ASSERT_GE(hour, 0) << seed;
    ASSERT_LE(hour, 18) << seed;
    seen[hour] = true;
  }
  for (int32_t hour = 0; hour < 19; ++hour) EXPECT_TRUE(seen[hour]) << hour;
}

TEST(MatchLauncher, TheTeamsTakeTheirSetPlayMenusAndTrainingGivesBothTheHomeTeams) {
  // The test overwrites the set-play menus of every team, so the whole settings record is copied
  // here and put back at the end. The checks in between are EXPECTs, which let the test run on to
  // that line.
  GAME_SETTINGS saved = game_settings;
  for (int32_t team = 0; team < TEAM_PLAY_CHOICE_COUNT; ++team) {
    for (int32_t i = 0; i < 4; ++i) {
      // The two formulas give the teams used below different menus and keep scrum and lineout
      // apart: team 3 gets 3, 4, 5, 6 and 3, 5, 7, 9, while team 1 gets 1, 2, 3, 4 and 1, 3, 5, 7.
      // A swapped team or menu therefore shows up.
      game_settings.team_play_choices[team].scrum[i] = (team + i) % 12;
      game_settings.team_play_choices[team].lineout[i] = (team + 2 * i) % 12;
    }
  }
  struct CASE {
    int32_t mode, home, away;
    int32_t away_record;  // -1: the defaults
  };
  // The same pair of teams is tried in both modes: in a friendly the away side takes record 1, in
  // training it takes the home team's record 3. Team 20 is expected to fall back to the defaults.
  const CASE cases[] = {{GAME_MODE_FRIENDLY, 3, 1, 1}, {GAME_MODE_TRAINING, 3, 1, 3}, {GAME_MODE_FRIENDLY, 3, 20, -1}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.mode * 100 + c.away);
    game_state.game_mode = c.mode;
    game_state.current_match.home_team() = c.home;
    game_state.current_match.away_team() = c.away;
    apply_team_play_choices();
    TEAM_PLAY_CHOICES defaults{};
    defaults.set_defaults();
    const TEAM_PLAY_CHOICES& home = game_settings.team_play_choices[c.home];
    const TEAM_PLAY_CHOICES& away = c.away_record >= 0 ? game_settings.team_play_choices[c.away_record] : defaults;
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(teams[0].set_play_control.scrum_menu[i], home.scrum[i]) << i;
      EXPECT_EQ(teams[0].set_play_control.lineout_menu[i], home.lineout[i]) << i;
      EXPECT_EQ(teams[1].set_play_control.scrum_menu[i], away.scrum[i]) << i;
      EXPECT_EQ(teams[1].set_play_control.lineout_menu[i], away.lineout[i]) << i;
    }
  }
  game_settings = saved;
}

// The match plays with ratings scaled by the skill setting; the file gets its own back, whatever
// order the records have come to.
TEST(MatchLauncher, TheSquadsFileRatingsComeBackAfterScalingAndSwaps) {
  SQUAD squad;
  squad.player_count = 3;
  const char* names[3] = {"Ann Abel", "Bo Berg", "Cy Cole"};
  for (int32_t i = 0; i < 3; ++i) {
    squad.players[i].name = duplicate_text(names[i]);
    // Each player's ratings start ten above the previous player's, so player 0 has 30, 31, 32 and
    // player 2 has 50, 51, 52. A rating put back to the wrong player or the wrong place is
    // noticed.
    for (int32_t r = 0; r < RATING_COUNT; ++r) squad.players[i].ratings[r] = static_cast<uint8_t>(30 + 10 * i + r);
  }
  // The ratings have to be kept before the scaling, since halving loses the odd unit: 31 becomes
  // 15, and doubling would give only 30.
  const std::vector<KEPT_RATINGS> kept = keep_squad_ratings(squad);
  for (int32_t i = 0; i < 3; ++i) {
    for (uint8_t& rating : squad.players[i].ratings) rating = static_cast<uint8_t>(rating / 2);
  }
  swap_squad_players(squad, 0, 2);
  put_back_squad_ratings(squad, kept);
  for (int32_t i = 0; i < 3; ++i) {
    // After the swap slot 0 holds the third player and slot 2 the first, so the expected ratings
    // follow the player and not the slot they were kept from.
    const int32_t was = i == 0 ? 2 : i == 2 ? 0 : 1;
    EXPECT_STREQ(squad.players[i].name, names[was]);
    for (int32_t r = 0; r < RATING_COUNT; ++r) EXPECT_EQ(squad.players[i].ratings[r], 30 + 10 * was + r) << i << " " << r;
  }
}

TEST_F(InGameOverlays, TheEleventhPanelBoxIsRefusedAndRemovingOutsideTheTableDoesNothing) {
  for (int32_t i = 0; i < PANEL_BOX_SLOTS; ++i) EXPECT_EQ(add_panel_box(i, 2 * i, 10, 20), i);
  EXPECT_EQ(add_panel_box(1, 1, 1, 1), -1);
  // 10 is the first index past the table and -1 the last before it; both calls must leave all ten
  // boxes in use.
  remove_panel_box(10);
  remove_panel_box(-1);
  for (int32_t i = 0; i < PANEL_BOX_SLOTS; ++i) EXPECT_EQ(panel_box(i).used, 1) << i;
  remove_panel_box(4);
  EXPECT_EQ(panel_box(4).used, 0);
  // Slot 4 is the only free one, so the new box must go there. The four different values also pin
  // the argument order: top, left, width, height.
  EXPECT_EQ(add_panel_box(7, 8, 9, 10), 4);
  const PANEL_BOX& box = panel_box(4);
  EXPECT_EQ(box.top, 7);
  EXPECT_EQ(box.left, 8);
  EXPECT_EQ(box.width, 9);
  EXPECT_EQ(box.height, 10);
}

TEST_F(InGameOverlays, OnTheSoftwareRendererAPanelHalvesEachPixelItCoversAndNothingElse) {
  frame_begin();
  const RASTER_TARGET& target = raster_target();
  ASSERT_EQ(target.ready, 1);
  // The pitch counts bytes, so the row offset is added to the byte pointer and x is doubled for
  // 16-bit pixels. Returning a reference lets the same lambda fill the screen and read it back.
  auto pixel = [&target](int32_t x, int32_t y) -> uint16_t& {
    return *reinterpret_cast<uint16_t*>(target.pixels + y * target.pitch + x * 2);
  };
  for (int32_t y = 0; y < target.height; ++y) {
    // The value depends on the position, and bit 15 is always set. Halving shifts that bit down,
    // so a covered pixel can never equal its old value: at (200, 100) it is 0x8A8C before and
    // 0x4546 after the shift, before the mask.
    for (int32_t x = 0; x < target.width; ++x) pixel(x, y) = static_cast<uint16_t>(0x8000 | (x * 7 + y * 13));
  }
  constexpr int32_t TOP = 100, LEFT = 200, WIDTH = 60, HEIGHT = 30;
  draw_panel_box(TOP, LEFT, WIDTH, HEIGHT);
  int32_t halved = 0;
  for (int32_t y = 0; y < target.height; ++y) {
    for (int32_t x = 0; x < target.width; ++x) {
      const uint16_t before = static_cast<uint16_t>(0x8000 | (x * 7 + y * 13));
      const bool inside = x >= LEFT && x < LEFT + WIDTH && y >= TOP && y < TOP + HEIGHT;
      const uint16_t want = inside ? static_cast<uint16_t>((before >> 1) & target.half_mask) : before;
      if (pixel(x, y) != want) {
        // The test stops at the first wrong pixel, so a misplaced panel gives one message and not
        // one for each pixel. The frame is closed first because the return skips the frame_end at
        // the bottom.
        ADD_FAILURE() << "pixel " << x << ", " << y << (inside ? " inside" : " outside");
        frame_end();
        return;
      }
      halved += inside ? 1 : 0;
    }
  }
  // The count also proves that the whole 60 by 30 box lay on the target; on a smaller screen the
  // loop would find fewer than 1800 covered pixels and still see no wrong one.
  EXPECT_EQ(halved, WIDTH * HEIGHT);
  frame_end();
}

TEST_F(InGameOverlays, TheAutomaticBoxIsCentredAt310And420AndAGivenPlaceCentresTheText) {
  const int32_t h = line_height();
  select_font(front_end_font(1));
  const int32_t w = text_width("Penalty");
  igm_show_dialogue_text("Penalty", 3.0f, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 0);
  TEXT_BOX_VIEW view = text_box_view();
  ASSERT_GE(view.panel, 0);
  const PANEL_BOX& box = panel_box(view.panel);
  EXPECT_EQ(box.left + box.width / 2, 310);
  EXPECT_EQ(box.top + box.height / 2, 420);
  // The panel adds 25 on the left and right of the text and 15 above and below it, which is where
  // the first line's offsets come from.
  EXPECT_EQ(box.width, w + 50);
  EXPECT_EQ(box.height, h + 30);
  ASSERT_EQ(view.line_count, 1);
  EXPECT_EQ(view.line_x[0], box.left + 25);
  EXPECT_EQ(view.line_y[0], box.top + 15);
  EXPECT_EQ(overlay_callback, text_box_frame);
  // The box must be closed at once here, as a request made while one shows is dropped.
  igm_close_dialogue_box(1, 0, 0);

  // Three lines about (320, 200), 88 high: lines from the block's top, every block / 3 + 5.
  const std::string word = line_word();
  igm_show_dialogue_text(words(word, 3).c_str(), -1.0f, 320, 200, AUTOMATIC, 88, 0);
  view = text_box_view();
  ASSERT_EQ(view.line_count, 3);
  // The widest of the lines as the wrap left them.
  select_font(front_end_font(1));
  int32_t ww = 0;
  for (int32_t i = 0; i < 3; ++i) ww = std::max(ww, text_width(view.lines[i]));
  // The block is the lines plus 5 between neighbours, so three lines have two gaps. With a line
  // height of 16 the block is 58, the panel's top 200 - 29 - 15 = 156, and the lines stand 58 / 3
  // + 5 = 24 apart at 171, 195 and 219. The top comes from the block even though the height was
  // given as 88.
  const int32_t block = 3 * h + 10;
  const PANEL_BOX& given = panel_box(view.panel);
  EXPECT_EQ(given.left, 320 - ww / 2 - 25);
  EXPECT_EQ(given.top, 200 - block / 2 - 15);
  EXPECT_EQ(given.width, ww + 50);
  EXPECT_EQ(given.height, 88);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(view.line_x[i], given.left + 25);
    EXPECT_EQ(view.line_y[i], given.top + 15 + i * (block / 3 + 5));
    // Searching backwards from position 0 asks only whether the line starts with the word, so a
    // blank left behind it by the wrap does not matter.
    EXPECT_EQ(std::string(view.lines[i]).rfind(word, 0), 0u);
  }
}

TEST_F(InGameOverlays, TwelveLinesShowTheirFirstTenAndEmptyTextsShowNothing) {
  const std::string word = line_word();
  igm_show_dialogue_text("", 3.0f, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 0);
  igm_show_dialogue_text(nullptr, 3.0f, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 0);
  EXPECT_FALSE(igm_is_dialogue_active());
  EXPECT_EQ(overlay_callback, nullptr);
  igm_show_dialogue_text(words(word, 12).c_str(), 3.0f, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 0);
  const TEXT_BOX_VIEW view = text_box_view();
  EXPECT_EQ(view.line_count, 10);
  // The panel is sized for the ten lines shown and not the twelve asked for: nine gaps of 5 make
  // the 45, and the margins above and below make the 30.
  EXPECT_EQ(panel_box(view.panel).height, 10 * line_height() + 45 + 30);
}

TEST_F(InGameOverlays, ATimedBoxLosesItsPanelJustAfterItsTimeAndItsLinesOneFrameLater) {
  // The box starts at 10 with 3 seconds to run. At exactly 13.0 it is still whole, at 13.02 the
  // panel goes and the line stays, and at 13.04 the line and the callback go too.
  match_screen_clock = 10.0f;
  igm_show_dialogue_text("Knock on", 3.0f, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 0);
  next_frame(13.0f);
  EXPECT_GE(text_box_view().panel, 0);
  next_frame(13.02f);
  EXPECT_EQ(text_box_view().panel, -1);
  EXPECT_EQ(text_box_view().line_count, 1);
  next_frame(13.04f);
  EXPECT_EQ(text_box_view().line_count, 0);
  EXPECT_EQ(overlay_callback, nullptr);
  EXPECT_FALSE(igm_is_dialogue_active());

  // No limit: it stays until it is closed; the deferred close takes the panel now, the lines next.
  igm_show_dialogue_text("Exit Friendly Match?", -1.0f, 320, 200, AUTOMATIC, 88, 0);
  next_frame(1000.0f);
  EXPECT_GE(text_box_view().panel, 0);
  // The second argument asks for the deferred close, which splits the closing over two frames in
  // the same way as a timed one.
  igm_close_dialogue_box(1, 1, 0);
  EXPECT_EQ(text_box_view().panel, -1);
  EXPECT_EQ(text_box_view().line_count, 1);
  next_frame(1000.02f);
  EXPECT_EQ(text_box_view().line_count, 0);
}

TEST_F(InGameOverlays, ASecondQueuedRequestReplacesTheFirstAndARequestWhileABoxShowsIsDropped) {
  // A last argument of 1 queues the text instead of showing it. A waiting text already counts as
  // an active dialogue, though the box has no lines until show_queued_dialogue runs.
  igm_show_dialogue_text("First", 3.0f, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 1);
  igm_show_dialogue_text("Second", 3.0f, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 1);
  EXPECT_TRUE(is_dialogue_queued());
  EXPECT_TRUE(igm_is_dialogue_active());
  EXPECT_EQ(text_box_view().line_count, 0);
  show_queued_dialogue();
  EXPECT_FALSE(is_dialogue_queued());
  ASSERT_EQ(text_box_view().line_count, 1);
  EXPECT_STREQ(text_box_view().lines[0], "Second");
  igm_show_dialogue_text("Third", 3.0f, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 0);
  igm_show_dialogue_text("Fourth", 3.0f, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 1);
  // Had Fourth been kept, this call could bring it up; Second still standing shows that neither
  // kind of request gets past a visible box.
  show_queued_dialogue();
  EXPECT_STREQ(text_box_view().lines[0], "Second");
  // Closing at once drops what is queued too.
  igm_show_dialogue_text("Fifth", 3.0f, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 1);
  igm_close_dialogue_box(1, 0, 0);
  // As a queued text alone makes the dialogue active, false here means that Fifth is gone as well
  // as the box.
  EXPECT_FALSE(igm_is_dialogue_active());
}

TEST_F(InGameOverlays, AQueuedTextIsCutToItsBuffer) {
  std::string text;
  // Five characters a hundred times make 500, well over the buffer; 255 of them are exactly 51
  // groups of five.
  for (int32_t i = 0; i < 100; ++i) text += "abcd ";
  igm_show_dialogue_text(text.c_str(), 3.0f, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 1);
  show_queued_dialogue();
  const TEXT_BOX_VIEW view = text_box_view();
  ASSERT_GT(view.line_count, 0);
  int32_t letters = 0;
  for (int32_t i = 0; i < view.line_count; ++i) {
    // Only the letters are counted, since the wrap decides what becomes of the spaces. The check
    // below that the lines stay under the limit rules out letters lost to the line count and not
    // to the buffer.
    for (const char* c = view.lines[i]; *c != '\0'; ++c) letters += *c != ' ' ? 1 : 0;
  }
  // 255 bytes keep 51 whole words of four letters.
  EXPECT_LT(view.line_count, TEXT_BOX_LINES);
  EXPECT_EQ(letters, 51 * 4);
}

// The referee's captions close the box deferred and queue theirs: the new box comes up in the
// next frame and its lines are not taken by the close the old one left pending.
TEST_F(InGameOverlays, ACaptionQueuedAfterADeferredCloseIsShownAndStays) {
  match_screen_clock = 1.0f;
  igm_show_dialogue_text("Advantage", 3.0f, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 0);
  igm_close_dialogue_box(1, 1, 1);
  igm_show_dialogue_text("Penalty", 3.0f, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 1);
  match_screen_clock = 1.02f;
  // The queued caption is put up before the frame callback runs, while the first box's lines are
  // still due to be taken. That is the order in which a leftover close could strike the new box.
  show_queued_dialogue();
  next_frame(1.02f);
  TEXT_BOX_VIEW view = text_box_view();
  ASSERT_EQ(view.line_count, 1);
  EXPECT_STREQ(view.lines[0], "Penalty");
  EXPECT_GE(view.panel, 0);
  // The caption came up at 1.02 with 3 seconds to run, so at 2.0 it must still be there.
  next_frame(2.0f);
  EXPECT_EQ(text_box_view().line_count, 1);
  EXPECT_TRUE(igm_is_dialogue_active());
}

namespace {

// Adds a clean menu and list, and a penalty decision for team 0, which the list's title is made
// from. Tear-down undoes the layers in the reverse order.
class InfringementList : public InGameOverlays {
 protected:
  void SetUp() override {
    InGameOverlays::SetUp();
    in_game_menu_reset();
    infringement_list_reset();
    info_text.restart_option_choice = 0;
    match.decision.live = DECISION_RECORD();
    match.decision.live.team = 0;
    match.decision.live.type = DECISION_PENALTY_OFFENCE;
  }
  void TearDown() override {
    infringement_list_reset();
    in_game_menu_reset();
    InGameOverlays::TearDown();
  }
  // Opening takes two calls: the first hands over the options as a request, the second puts the
  // list on screen. The vector ends with this function, so the types that tests read later must
  // have been copied by then.
  static void open(std::vector<int32_t> options) {
    igm_show_infringement_list(options.data(), static_cast<int32_t>(options.size()));
    igm_open_infringement_list();
  }
};

}  // namespace

TEST_F(InfringementList, ThreeOptionsStandInARowAndOthersInRowsOfTwoTheFirstFocused) {
  struct CASE {
    std::vector<int32_t> options;
    std::vector<std::pair<int32_t, int32_t>> places;
  };
  // Each full row is centred on x 320, the middle of the panel from 50 to 590: pairs stand at 195
  // and 445, threes 170 apart. A second row lies 50 lower.
  const CASE cases[] = {
      {{1, 4}, {{195, 140}, {445, 140}}},
      {{6, 7, 4}, {{150, 140}, {320, 140}, {490, 140}}},
      {{5, 6, 7, 4}, {{195, 140}, {445, 140}, {195, 190}, {445, 190}}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.options.size());
    open(c.options);
    const INFRINGEMENT_VIEW view = infringement_view();
    ASSERT_EQ(view.count, static_cast<int32_t>(c.options.size()));
    for (size_t i = 0; i < c.options.size(); ++i) {
      EXPECT_EQ(view.types[i], c.options[i]);
      EXPECT_EQ(view.x[i], c.places[i].first) << i;
      EXPECT_EQ(view.y[i], c.places[i].second) << i;
    }
    EXPECT_EQ(view.focused, 0);
    const PANEL_BOX& panel = panel_box(view.panel);
    EXPECT_EQ(panel.top, 50);
    EXPECT_EQ(panel.left, 50);
    EXPECT_EQ(panel.width, 540);
    EXPECT_EQ(panel.height, 300);
    // Choosing closes the list, which the next case needs because a request is ignored while a
    // list is shown.
    choose_infringement_option(0);
    EXPECT_FALSE(igm_is_infringement_list_shown());
  }
}

TEST_F(InfringementList, APenaltyNamesItsWholeMetresToGoalAndAMarkShowsPlayOptions) {
  char title[256];
  compose_infringement_title(DECISION_PENALTY_OFFENCE, 18.7f, title, sizeof title);
  EXPECT_STREQ(title, "Infringement awarded 18 metres from goal");
  compose_infringement_title(DECISION_MARK, 18.7f, title, sizeof title);
  EXPECT_STREQ(title, "Play Options");

  // The mark 18.7 m from the try line the awarded team attacks.
  const TEAM& team = team_at(0);
  const float d0 = team.distance_to_opponent_line(0.0f), d1 = team.distance_to_opponent_line(1.0f);
  // The distance is taken as linear in x, so its values at 0 and 1 are enough to solve for the
  // mark, whichever way the team attacks. With distances of 50 and 49, x would be (18.7 - 50) / -1
  // = 31.3. The assertion below confirms it before the title is tested.
  match.decision.live.mark.x = (18.7f - d0) / (d1 - d0);
  ASSERT_NEAR(team.distance_to_opponent_line(match.decision.live.mark.x), 18.7f, 0.01f);
  open({5, 6, 7, 4});
  EXPECT_STREQ(match_screen_text(), "Infringement awarded 18 metres from goal");
  choose_infringement_option(0);
  EXPECT_STREQ(match_screen_text(), " ");
  match.decision.live.type = DECISION_MARK;
  open({6, 7, 4});
  EXPECT_STREQ(match_screen_text(), "Play Options");
  choose_infringement_option(0);
}

TEST_F(InfringementList, TakeTapWritesSevenASecondRequestIsIgnoredAndEscapeDoesNothing) {
  open({5, 6, 7, 4});
  igm_show_infringement_list(std::vector<int32_t>{1, 4}.data(), 2);
  EXPECT_FALSE(igm_is_infringement_list_requested());
  INFRINGEMENT_VIEW view = infringement_view();
  ASSERT_EQ(view.count, 4);
  EXPECT_EQ(view.types[0], 5);
  ASSERT_NE(escape_callback, nullptr);
  // The handler is called by hand with a cancel pending. It must clear the result, or the screen
  // would be left with a cancel while the list still waits for a choice.
  menu_result = MENU_RESULT_CANCEL;
  escape_callback(&match_screen);
  EXPECT_EQ(menu_result, 0);
  EXPECT_TRUE(igm_is_infringement_list_shown());
  EXPECT_EQ(info_text.restart_option_choice, 0);
  // The argument is a position and the result an option number: position 2 of 5, 6, 7, 4 stores 7.
  choose_infringement_option(2);
  EXPECT_EQ(info_text.restart_option_choice, 7);
  EXPECT_FALSE(igm_is_infringement_list_shown());
  EXPECT_EQ(infringement_view().panel, -1);
  EXPECT_EQ(match_screen_frozen, 0);
}

namespace {

uint32_t pressed_words[DEVICE_SLOT_COUNT] = {};
bool replay_still_playing() { return false; }

// The first two entries do nothing; the third reads the words a test has set, and returns 0 for a
// device number outside the array.
const MATCH_CONTROLS_SEAM pressing_controls = {
    [] {}, [] {}, [](int32_t device) { return device >= 0 && device < DEVICE_SLOT_COUNT ? pressed_words[device] : 0u; }};

// Starts a replay overlay at clock 10.0 with scripted input and one attached keyboard. The seam,
// the end query and the clock are in place before the start, and blinking is counted from that
// time. Tear-down takes the controller and the seam away again so that later tests do not read the
// scripted words.
class ReplayOverlay : public InGameOverlays {
 protected:
  void SetUp() override {
    InGameOverlays::SetUp();
    in_game_menu_reset();
    for (uint32_t& word : pressed_words) word = 0;
    install_controls_seam(&pressing_controls);
    set_replay_end_query(replay_still_playing);
    teams[0].attach_controller(KEYBOARD_DEVICE_NUMBER, 36);
    match_screen_clock = 10.0f;
    request_replay_overlay();
    start_replay_overlay();
  }
  void TearDown() override {
    detach_team_controllers(teams[0]);
    install_controls_seam(nullptr);
    in_game_menu_reset();
    InGameOverlays::TearDown();
  }
};

}  // namespace

TEST_F(ReplayOverlay, TheIndicatorBlinksEvery700MsOfScreenTimeCatchingUpOverLongFrames) {
  EXPECT_FALSE(is_replay_overlay_requested());
  EXPECT_TRUE(is_replay_overlay_active());
  EXPECT_TRUE(match.is_replay_playback());
  EXPECT_EQ(escape_callback, static_cast<SCREEN_HANDLER>(menu_result_none));
  const struct {
    float clock;
    // Counting 0.7 s from 10.0, the indicator turns on at 10.7 and off at 11.4. The jump to 13.6
    // passes 12.1, 12.8 and 13.5, three changes that leave it on. The row at 13.7 matters most:
    // with one change a frame the backlog would flip it off there.
    bool shown;
  } frames[] = {{10.5f, false}, {10.71f, true}, {11.2f, true}, {11.5f, false}, {13.6f, true}, {13.7f, true}};
  for (const auto& f : frames) {
    next_frame(f.clock);
    EXPECT_EQ(replay_indicator_shown(), f.shown) << f.clock;
  }
  EXPECT_TRUE(is_replay_overlay_active());
}

TEST_F(ReplayOverlay, OnlyANewButtonOfAnAttachedControllerEndsIt) {
  pressed_words[KEYBOARD_DEVICE_NUMBER] = 0x000F;  // every direction
  next_frame(10.1f);
  EXPECT_TRUE(is_replay_overlay_active());
  // The keyboard is released before the next step, so 0x0400 later counts as a new press and the
  // other device is tested alone.
  pressed_words[KEYBOARD_DEVICE_NUMBER] = 0;
  pressed_words[3] = 0x0100;  // a device no team holds
  next_frame(10.2f);
  EXPECT_TRUE(is_replay_overlay_active());
  pressed_words[KEYBOARD_DEVICE_NUMBER] = 0x0400;  // button 3
  // By 10.8 the indicator would have blinked on, so finding it hidden shows that ending the
  // overlay turns it off.
  next_frame(10.8f);
  EXPECT_FALSE(is_replay_overlay_active());
  EXPECT_FALSE(replay_indicator_shown());
  EXPECT_FALSE(match.is_replay_playback());
  EXPECT_EQ(overlay_callback, nullptr);
}

TEST_F(ReplayOverlay, WithNothingToPlayItEndsOnItsFirstFrame) {
  // Without a query there is no replay to wait for, so the first frame must end the overlay and
  // must not leave the match paused.
  set_replay_end_query(nullptr);
  next_frame(10.02f);
  EXPECT_FALSE(is_replay_overlay_active());
  EXPECT_FALSE(match.is_paused());
}

// The fixture's folder holds no team files.
TEST_F(InGameOverlays, AMissingUserTeamFileStopsTheLaunchNamingTheFile) {
  // The launch ends the process, so it runs in a child, and the pattern is matched against what
  // that child writes to its error output.
  EXPECT_EXIT(load_match_squad(1, 1), testing::ExitedWithCode(1), "australia.dat");
}
