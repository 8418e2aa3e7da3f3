// The statistics display: the team page's territory shares, possession times and made/attempted
// pairs summed over the matchday slots; a player page of one slot; the rows' value placing; the
// display's labels, title and scores; and the in-game page from the pause menu (Done back to the
// menu, Escape back at once) and from the result page (no Done of its own).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "front_end/game_settings.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_menu/statistics_page.h"
#include "front_end/in_game_overlays.h"
#include "front_end/match_statistics.h"
#include "front_end/front_end_shell.h"
#include "front_end/icon_templates.h"
#include "front_end/string_table.h"
#include "match_flow/match_setup.h"
#include "menu/font_text.h"
#include "menu/screen_runner.h"
#include "shell_fixture.h"

namespace {

// The record keeps times as the bits of a float inside its words. Copying the bytes preserves
// 301.7, where a plain assignment would convert the number instead of storing its bits.
void set_seconds(MATCH_RECORD& record, int32_t team, int32_t k, float seconds) {
  std::memcpy(&record.words[TEAM_STATISTICS_WORDS * team + k], &seconds, sizeof seconds);
}

// Each team has its own block of TEAM_STATISTICS_WORDS; player_statistic_word gives the place
// inside that block.
void set_player(MATCH_RECORD& record, int32_t team, int32_t slot, int32_t j, int32_t value) {
  record.words[TEAM_STATISTICS_WORDS * team + player_statistic_word(slot, j)] = value;
}

// Home 2 of 5 conversions (attempts spread over slots 9, 14 and the last bench slot), 1 of 3
// penalties; away 0 of 0 and 4 of 4; 301.7 s against 98.9 s of territory, 95.6 s against 3725 s
// of possession.
MATCH_RECORD fixture_record() {
  MATCH_RECORD r{};
  r.home_team() = 3;
  r.away_team() = 1;
  r.statistic(0, STAT_SCORE) = 19;
  r.statistic(1, STAT_SCORE) = 12;
  r.statistic(0, STAT_TRIES) = 3;
  r.statistic(1, STAT_TRIES) = 0;
  r.statistic(0, STAT_CONVERSIONS) = 2;
  r.statistic(0, STAT_PENALTY_GOALS) = 1;
  r.statistic(1, STAT_PENALTY_GOALS) = 4;
  r.statistic(0, STAT_DROP_GOALS) = 1;
  // These words show up unchanged on the team page: 10 in row 8, 11 in row 3, 12 in row 4, 14 in
  // row 6 and 15 in row 7. Words set for one team only leave a 0 on the other side, so swapped
  // sides would be noticed.
  r.statistic(0, 10) = 57;
  r.statistic(1, 10) = 61;
  r.statistic(0, 11) = 9;
  r.statistic(1, 12) = 2;
  r.statistic(0, 14) = 7;
  r.statistic(1, 15) = 1;
  set_seconds(r, 0, STAT_TERRITORY_TIME, 301.7f);
  set_seconds(r, 1, STAT_TERRITORY_TIME, 98.9f);
  set_seconds(r, 0, STAT_POSSESSION_TIME, 95.6f);
  set_seconds(r, 1, STAT_POSSESSION_TIME, 3725.0f);
  // For a player, words 1 and 2 are conversions made and attempted, 3 and 4 penalties made and
  // attempted. The home attempts are 3 + 1 + 1 = 5 over three slots, which the team page has to
  // add up.
  set_player(r, 0, 9, 1, 2);
  set_player(r, 0, 9, 2, 3);
  set_player(r, 0, 14, 2, 1);
  set_player(r, 0, 21, 2, 1);
  // The home player gets three penalty attempts but no goals, while the team's own word says 1.
  // The team page therefore shows 1/3 and this player's page 0/3, which tells the two sources
  // apart.
  set_player(r, 0, 9, 4, 3);
  set_player(r, 1, 9, 4, 4);
  set_player(r, 1, 9, 3, 4);
  // Slot 9's players: the home fly half scored a try and made 11 tackles.
  set_player(r, 0, 9, 0, 1);
  set_player(r, 0, 9, 6, 11);
  set_player(r, 1, 9, 6, 5);
  set_player(r, 1, 9, 7, 2);
  return r;
}

// Returns both sides as one pair, so a row can be compared with its expected texts in a single
// check.
std::pair<std::string, std::string> row(const MATCH_RECORD& r, int32_t page, int32_t n) {
  char left[STATISTIC_VALUE_BYTES], right[STATISTIC_VALUE_BYTES];
  EXPECT_TRUE(statistics_row_values(r, page, n, left, right)) << page << " " << n;
  return {left, right};
}

}  // namespace

TEST(MatchStatistics, TerritorySharesTruncateAndHoldToTheWholeSecondSum) {
  struct CASE {
    float left, right;
    int32_t shares[2];
  } cases[] = {
      {301.7f, 98.9f, {75, 25}},  // 30170 / 400
      {0.0f, 0.0f, {0, 0}},
      {0.4f, 0.5f, {0, 0}},        // the whole-second sum is 0
      {120.0f, 0.0f, {100, 0}},
      {0.0f, 50.0f, {0, 100}},
      {150.9f, 0.05f, {100, 0}},   // 15090 / 150 is held to 100
      {-5.0f, 20.0f, {0, 100}},    // a negative time is held to 0
  };
  for (const CASE& c : cases) {
    // Starting from -1 makes an output that was never written fail, even in the cases that expect
    // 0.
    int32_t shares[2] = {-1, -1};
    statistics_territory_shares(c.left, c.right, shares);
    EXPECT_EQ(shares[0], c.shares[0]) << c.left << " " << c.right;
    EXPECT_EQ(shares[1], c.shares[1]) << c.left << " " << c.right;
  }
}

TEST(MatchStatistics, TheTeamPageShowsEachRowOfBothBlocks) {
  const MATCH_RECORD r = fixture_record();
  // Possession drops the fraction and does not split off hours: 95.6 s is 95 s, or 1:35, and 3725
  // s is 62 * 60 + 5, or 62:05. A pair without attempts still reads 0/0.
  const std::pair<std::string, std::string> expected[TEAM_PAGE_ROWS] = {
      {"3", "0"},     {"1", "0"},     {"2/5", "0/0"}, {"9", "0"},   {"0", "2"},     {"1/3", "4/4"},
      {"7", "0"},     {"0", "1"},     {"57", "61"},   {"75%", "25%"}, {"1:35", "62:05"},
  };
  ASSERT_EQ(statistics_page_rows(STATISTICS_TEAM_PAGE), TEAM_PAGE_ROWS);
  for (int32_t n = 0; n < TEAM_PAGE_ROWS; ++n) EXPECT_EQ(row(r, STATISTICS_TEAM_PAGE, n), expected[n]) << n;
  // The labels are looked up apart from the values, so two rows are checked by name: row 9 holds
  // the percentages and row 5 the 1/3 and 4/4 pairs.
  EXPECT_STREQ(string_text(statistics_row_label(STATISTICS_TEAM_PAGE, 9)), "Territorial Advantage");
  EXPECT_STREQ(string_text(statistics_row_label(STATISTICS_TEAM_PAGE, 5)), "Penalty Kicks");
}

TEST(MatchStatistics, APlayerPageShowsTheTwoPlayersOfOneSlot) {
  const MATCH_RECORD r = fixture_record();
  const std::pair<std::string, std::string> expected[PLAYER_PAGE_ROWS] = {
      {"1", "0"}, {"0", "0"}, {"2/3", "0/0"}, {"0", "2"}, {"0", "0"}, {"0/3", "4/4"}, {"11", "5"},
  };
  // A player page's number is the slot it shows, here slot 9 of both teams.
  ASSERT_EQ(statistics_page_rows(9), PLAYER_PAGE_ROWS);
  for (int32_t n = 0; n < PLAYER_PAGE_ROWS; ++n) EXPECT_EQ(row(r, 9, n), expected[n]) << n;
  EXPECT_STREQ(string_text(statistics_row_label(9, 6)), "Tackles Made");
  // The last bench slot's attempt is its own.
  EXPECT_EQ(row(r, 21, 2), (std::pair<std::string, std::string>{"0/1", "0/0"}));
}

TEST(MatchStatistics, PagesRowsSlotsAndTeamsOutsideTheirRangesGiveNothing) {
  const MATCH_RECORD r = fixture_record();
  // Both buffers start with a text, so finding them empty shows that a refused call clears them
  // rather than leaving old values behind.
  char left[STATISTIC_VALUE_BYTES] = "x", right[STATISTIC_VALUE_BYTES] = "x";
  // Pairs of page and row: a page below and one above the range, then the first row past the end
  // of each kind of page, and a negative row.
  const int32_t outside[][2] = {{-1, 0}, {23, 0}, {STATISTICS_TEAM_PAGE, TEAM_PAGE_ROWS}, {4, PLAYER_PAGE_ROWS}, {4, -1}};
  for (const auto& c : outside) {
    EXPECT_FALSE(statistics_row_values(r, c[0], c[1], left, right)) << c[0] << " " << c[1];
    EXPECT_STREQ(left, "");
    EXPECT_STREQ(right, "");
    EXPECT_EQ(statistics_row_label(c[0], c[1]), -1);
  }
  EXPECT_EQ(statistics_page_rows(-1), 0);
  EXPECT_EQ(statistics_page_rows(23), 0);
  EXPECT_EQ(r.player_statistic(0, 22, 0), 0);
  EXPECT_EQ(r.player_statistic(2, 9, 0), 0);
  EXPECT_EQ(r.player_statistic(0, 9, 9), 0);
  // The same slot and team with a valid statistic gives the stored 11, so the zeros above come
  // from the range checks and not from an empty record.
  EXPECT_EQ(r.player_statistic(0, 9, 6), 11);
  EXPECT_EQ(r.statistic_seconds(2, STAT_TERRITORY_TIME), 0.0f);
  EXPECT_EQ(r.statistic_seconds(0, 216), 0.0f);
}

// The display reads the match held in game_state, so the fixture record takes its place for the
// test and the saved one is put back afterwards.
class StatisticsDisplay : public SHELL_FIXTURE {
 protected:
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    saved_ = game_state.current_match;
    game_state.current_match = fixture_record();
  }
  void TearDown() override {
    // Runs after every test, including those that opened nothing or closed the page themselves, so
    // both close calls must accept an already closed display. They come before the old record is
    // restored.
    igm_close_statistics(0);
    close_match_statistics();
    in_game_menu_reset();
    in_game_overlays_reset();
    game_state.current_match = saved_;
    SHELL_FIXTURE::TearDown();
  }
  // The x of the n-th text position code of a row, and the text after it up to the next code.
  static int32_t code_x(const char* text, int32_t n, std::string* value) {
    const char* p = std::strchr(text, '\x02');
    // Searching on from p + 3 skips the two bytes of x. They may themselves be 2, or 0 for an x
    // below 256, and would be taken for another code or for the end of the text.
    for (int32_t i = 0; i < n && p != nullptr; ++i) p = std::strchr(p + 3, '\x02');
    if (p == nullptr) return -1;
    const auto* b = reinterpret_cast<const uint8_t*>(p);
    const char* start = p + 3;
    const char* end = std::strchr(start, '\x02');
    *value = end != nullptr ? std::string(start, end) : std::string(start);
    // Read as unsigned bytes, since a plain char may be signed and a low byte above 127 would
    // spoil the sum.
    return b[1] | (b[2] << 8);
  }
  MATCH_RECORD saved_;
};

TEST_F(StatisticsDisplay, ARowCentresEachValueOn40And340InTheFont) {
  const int32_t font = front_end_font(IN_GAME_TEXT_STYLE.fonts[0]);
  char text[256];
  compose_statistics_row("75%", "1:35", font, text, sizeof text);
  ASSERT_EQ(text[0], ' ');
  // text_width measures in the selected font, so this must be the font the row was composed with.
  // Half the width is taken off the centre, in whole pixels.
  select_font(font);
  std::string value;
  const int32_t left_x = code_x(text, 0, &value);
  EXPECT_EQ(value, "75%");
  EXPECT_EQ(left_x, 40 - text_width("75%") / 2);
  const int32_t right_x = code_x(text, 1, &value);
  EXPECT_EQ(value, "1:35");
  EXPECT_EQ(right_x, 340 - text_width("1:35") / 2);
}

TEST_F(StatisticsDisplay, TheInGameFormOpensOnTheTeamPageWithItsLabelsTitleAndScores) {
  open_match_statistics(STATISTICS_FORM_IN_GAME);
  MATCH_STATISTICS_VIEW v = match_statistics_view();
  ASSERT_TRUE(v.open);
  EXPECT_EQ(v.page, STATISTICS_TEAM_PAGE);
  EXPECT_EQ(v.teams[0], 3);
  EXPECT_EQ(v.teams[1], 1);
  EXPECT_STREQ(v.title, "Team Statistics");
  EXPECT_STREQ(v.scores[0], "19");
  EXPECT_STREQ(v.scores[1], "12");
  EXPECT_STREQ(v.players[0], "");
  EXPECT_EQ(v.trophy_line, nullptr);
  ASSERT_EQ(v.label_count, TEAM_PAGE_ROWS);
  ASSERT_EQ(v.row_count, TEAM_PAGE_ROWS);
  EXPECT_STREQ(v.labels[0], "Tries");
  // text_height also depends on the selected font. The labels start at 137 and each one follows
  // the height of the one before plus 8, so the expected y is built up in step with the loop.
  select_font(front_end_font(IN_GAME_TEXT_STYLE.fonts[0]));
  int32_t y = 137;
  for (int32_t n = 0; n < v.label_count; ++n) {
    EXPECT_EQ(v.label_y[n], y) << n;
    y += text_height(v.labels[n]) + 8;
  }
  std::string value;
  // Code 1 is the second value of the row, the away side's share.
  code_x(v.rows[9], 1, &value);
  EXPECT_EQ(value, "25%");

  // A player page: its slot's position name, labels from 162 and 17 apart.
  show_match_statistics_page(13);
  v = match_statistics_view();
  EXPECT_EQ(v.page, 13);
  EXPECT_STREQ(v.title, position_name(13));
  ASSERT_EQ(v.label_count, PLAYER_PAGE_ROWS);
  y = 162;
  for (int32_t n = 0; n < v.label_count; ++n) {
    EXPECT_EQ(v.label_y[n], y) << n;
    y += text_height(v.labels[n]) + 17;
  }
  // Page 23 does not exist; the request is ignored and page 13 stays up.
  show_match_statistics_page(23);
  EXPECT_EQ(match_statistics_view().page, 13);
  close_match_statistics();
  EXPECT_FALSE(match_statistics_view().open);
  EXPECT_EQ(match_statistics_view().trophy_winner, -1);
}

TEST_F(StatisticsDisplay, FromThePauseMenuDoneComesBackNextFrameAndEscapeAtOnce) {
  // The argument tells where the page was opened from: 0 for the pause menu, 1 for the result
  // page.
  igm_open_statistics(0);
  ASSERT_TRUE(igm_is_statistics_shown());
  MENU_ICON* done = igm_statistics_done_icon();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->x, 555);
  EXPECT_EQ(done->y, 418);
  EXPECT_EQ(current_icon, done);
  EXPECT_EQ(active_icons[find_icon_slot(done)].group, 3);
  EXPECT_EQ(overlay_callback, igm_statistics_frame);
  // Counting the panels in use as well as checking their place shows that the page has one panel
  // and that no other is left beside it.
  int32_t panels = 0;
  for (int32_t i = 0; i < PANEL_BOX_SLOTS; ++i) {
    const PANEL_BOX& box = panel_box(i);
    if (box.used == 0) continue;
    ++panels;
    EXPECT_EQ(box.top, 85);
    EXPECT_EQ(box.left, 15);
    EXPECT_EQ(box.width, 610);
    EXPECT_EQ(box.height, 365);
  }
  EXPECT_EQ(panels, 1);

  // Done: the page goes and the pause menu is built on the next frame.
  done->slots[ICON_ACTIVATED].event(&done->slots[ICON_ACTIVATED], done, nullptr);
  EXPECT_FALSE(igm_is_statistics_shown());
  EXPECT_FALSE(match_statistics_view().open);
  int32_t options[PAUSE_OPTIONS];
  // No items yet: Done only leaves a callback behind, and running it by hand stands for the next
  // frame that builds the pause menu.
  EXPECT_EQ(pause_menu_items(options, PAUSE_OPTIONS), 0);
  ASSERT_NE(overlay_callback, nullptr);
  overlay_callback();
  EXPECT_GT(pause_menu_items(options, PAUSE_OPTIONS), 0);

  // Escape: the pause menu again at once, the menu result kept at 0.
  igm_open_statistics(0);
  ASSERT_NE(escape_callback, nullptr);
  menu_result = MENU_RESULT_CANCEL;
  escape_callback(nullptr);
  EXPECT_EQ(menu_result, 0);
  EXPECT_FALSE(igm_is_statistics_shown());
  // The items are back without the overlay callback having been run, which is the difference from
  // Done.
  EXPECT_GT(pause_menu_items(options, PAUSE_OPTIONS), 0);
  // The pause menu may have panels of its own by now, so the statistics panel is recognised by its
  // width of 610 instead of expecting every slot to be free.
  for (int32_t i = 0; i < PANEL_BOX_SLOTS; ++i) {
    if (panel_box(i).used != 0) {
      EXPECT_NE(panel_box(i).width, 610);
    }
  }
}

TEST_F(StatisticsDisplay, FromTheResultPageThereIsNoDoneOfItsOwn) {
  igm_open_statistics(1);
  ASSERT_TRUE(igm_is_statistics_shown());
  EXPECT_EQ(igm_statistics_done_icon(), nullptr);
  EXPECT_TRUE(match_statistics_view().open);
  EXPECT_EQ(match_statistics_view().page, STATISTICS_TEAM_PAGE);
  igm_close_statistics(0);
  EXPECT_FALSE(match_statistics_view().open);
  // With the page closed no callback may remain, so nothing builds the pause menu on the next
  // frame.
  EXPECT_EQ(overlay_callback, nullptr);
}

// A caption still up at full time (a conversion's, say) goes as the result page comes: the page's
// statistics are not drawn under it, and its panel is the only one left.
TEST_F(StatisticsDisplay, TheResultPageTakesDownACaptionStillShown) {
  igm_show_dialogue_text("Conversion by a kicker", 0.0f, -1, -1, -1, -1, 0);
  ASSERT_TRUE(igm_is_dialogue_active());
  ASSERT_GE(text_box_view().panel, 0);
  show_match_result();
  ASSERT_TRUE(is_match_result_shown());
  EXPECT_FALSE(igm_is_dialogue_active());
  EXPECT_EQ(text_box_view().panel, -1);
  int32_t panels = 0;
  for (int32_t i = 0; i < PANEL_BOX_SLOTS; ++i) panels += panel_box(i).used != 0 ? 1 : 0;
  EXPECT_EQ(panels, 1);
}
