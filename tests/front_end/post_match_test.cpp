// The post-match screen over small competition tables: which match the display shows and the
// backdrop; the day's results list (none below two fixtures, never in the Calcutta Cup, the
// Bledisloe Cup's series), its row centred on x 306; the trophy line after a series' matches and a
// level series' holder; the earlier tournaments and a stored tournament's matches; the screen after
// a friendly and quitting from it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "front_end/competitions.h"
#include "front_end/front_end_shell.h"
#include "front_end/game_settings.h"
#include "front_end/match_statistics.h"
#include "front_end/post_match_screen.h"
#include "front_end/string_table.h"
#include "match_flow/match_setup.h"
#include "match_model/squad.h"
#include "menu/screen_runner.h"
#include "shell_fixture.h"

namespace {

// These are team numbers as the game's tables store them. The World Cup test relies on the values
// themselves: its entrant slot 5 is left holding 5, which is why FRANCE is expected there.
constexpr int32_t AUSTRALIA = 1, ENGLAND = 3, FRANCE = 5, NEW_ZEALAND = 10, SCOTLAND = 12, SOUTH_AFRICA = 13;

// Clearing the whole record first means whatever is not given here reads 0, so nothing from an
// earlier fixture in the same slot survives. Statistic side 0 is the home team and side 1 the away
// team.
void set_fixture(MATCH_RECORD& r, int32_t home, int32_t away, int32_t home_score, int32_t away_score, int32_t day = 0,
                 int32_t hour = 0) {
  std::memset(&r, 0, sizeof r);
  r.home_team() = home;
  r.away_team() = away;
  r.fixture_day() = day;
  r.kickoff_hour() = hour;
  r.statistic(0, STAT_SCORE) = home_score;
  r.statistic(1, STAT_SCORE) = away_score;
}

// Builds the packed form in which earlier tournaments are kept. Index 0 of each statistics array
// holds the score. The rest, venue included, starts at zero, so a test that needs more sets it
// afterwards.
RESULT_SUMMARY summary(int32_t home, int32_t away, int32_t home_score, int32_t away_score) {
  RESULT_SUMMARY s{};
  s.home_team = home;
  s.away_team = away;
  s.home_statistics[0] = home_score;
  s.away_statistics[0] = away_score;
  return s;
}

// The tests work on global state: game_state, the post-match view, the statistics display and the
// loaded squads. The fixture therefore resets it on both sides of each test, so that no result
// depends on which test ran before.
class PostMatch : public SHELL_FIXTURE {
 protected:
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    set_default_game_settings();
    post_match_reset();
    // The path is relative to the working directory, so this has to come after the base SetUp. It
    // succeeds even when the directory is already there.
    std::filesystem::create_directories("data/user_teams");
  }
  void TearDown() override {
    post_match_reset();
    close_match_statistics();
    // A test may leave an earlier tournament selected, and the next test must start from the
    // current one.
    set_match_statistics_tournament(CURRENT_TOURNAMENT);
    free_team_squad(-1, 0);
    free_team_squad(-1, 1);
    set_default_game_settings();
    // The base fixture goes last, mirroring SetUp, where it comes first.
    SHELL_FIXTURE::TearDown();
  }

  // A Bledisloe Cup series between Australia (home in matches 1 and 3) and New Zealand.
  void bledisloe(int32_t next_match, const std::vector<std::pair<int32_t, int32_t>>& scores) {
    // Fills the table as it stands once the given matches have been played. next_match runs from 0
    // to 3, and 3 means the series is over. A match without a score in the list is written as 0 -
    // 0.
    game_state.game_mode = GAME_MODE_BLEDISLOE;
    BLEDISLOE_TABLE& table = game_state.bledisloe;
    table.next_match = static_cast<uint8_t>(next_match);
    // The order of the standings matters: when no earlier series was decided, the trophy line
    // falls back to the team in slot 0, here New Zealand.
    table.standings[0].team = NEW_ZEALAND;
    table.standings[1].team = AUSTRALIA;
    for (int32_t m = 0; m < 3; ++m) {
      // The middle match is played in New Zealand, so the teams swap sides. Score pairs are home
      // first, so {9, 12} in match 1 is New Zealand 9, Australia 12: an Australian win.
      const bool away_leg = m == 1;
      const auto score = m < static_cast<int32_t>(scores.size()) ? scores[m] : std::pair<int32_t, int32_t>{0, 0};
      set_fixture(table.fixtures[m], away_leg ? NEW_ZEALAND : AUSTRALIA, away_leg ? AUSTRALIA : NEW_ZEALAND, score.first,
                  score.second);
    }
    // The index is held at 2 because a finished series has next_match 3, one past the last
    // fixture. The current match is a copy, so later changes to the table do not reach it.
    game_state.current_match = table.fixtures[std::min(next_match, 2)];
  }

  // game_state.bledisloe.stored_results points straight into this vector. Fill it before taking
  // data(), do not grow it while the pointer is in use, and clear the pointer before the fixture
  // goes. Each tournament takes three entries in a row, so match m of tournament t is entry 3 * t
  // + m.
  std::vector<RESULT_SUMMARY> stored;
};

TEST_F(PostMatch, InTheTriNationsADayWithOneFixtureHasNoListAndADayWithTwoIsCentredOn306) {
  game_state.game_mode = GAME_MODE_TRI_NATIONS;
  TRI_NATIONS_TABLE& table = game_state.tri_nations;
  set_fixture(table.fixtures[0], NEW_ZEALAND, AUSTRALIA, 24, 10, 0);
  set_fixture(table.fixtures[1], SOUTH_AFRICA, NEW_ZEALAND, 18, 18, 1);
  set_fixture(table.fixtures[2], AUSTRALIA, SOUTH_AFRICA, 30, 3, 1);
  // The remaining fixtures are put on day 2, so they cannot be counted among the results of day 0
  // or day 1.
  for (int32_t f = 3; f < 6; ++f) set_fixture(table.fixtures[f], AUSTRALIA, NEW_ZEALAND, 0, 0, 2);
  table.next_fixture = 1;
  game_state.competition_day = 0;
  game_state.current_match = table.fixtures[0];
  // Called with -1 and 1, this selects the match in game_state.current_match. With 0 as the second
  // argument, the last two arguments pick the group or stored tournament and the match within it.
  ASSERT_TRUE(select_statistics_fixture(-1, 1, 0, 0));
  build_day_results_list();
  EXPECT_EQ(post_match_view().result_count, 0) << "one fixture on the day";
  EXPECT_STREQ(post_match_view().backdrop, "front_end\\gfx\\backdrops\\match_stats.tga");
  EXPECT_EQ(post_match_view().highlighted, 0);

  // Day 1 after both its matches: two entries, the second highlighted.
  table.next_fixture = 3;
  game_state.competition_day = 1;
  game_state.current_match = table.fixtures[2];
  ASSERT_TRUE(select_statistics_fixture(-1, 1, 0, 0));
  build_day_results_list();
  POST_MATCH_VIEW view = post_match_view();
  // This has to stop the test on failure, because the checks below index both entries.
  ASSERT_EQ(view.result_count, 2);
  EXPECT_EQ(view.highlighted, 1);
  EXPECT_EQ(std::string(view.results[0].teams), std::string(team_name(SOUTH_AFRICA)) + " v " + team_name(NEW_ZEALAND));
  EXPECT_STREQ(view.results[0].score, "18 - 18");
  EXPECT_STREQ(view.results[1].score, "30 - 3");
  EXPECT_EQ(view.results[0].match, 1);
  EXPECT_EQ(view.results[1].match, 2);
  // 306 + 125 (n - (2 - 1) / 2): 306 and 431, the names at y 82, the scores at 97.
  EXPECT_NEAR(view.results[0].x, 306, 1);
  EXPECT_NEAR(view.results[1].x, 431, 1);
  EXPECT_EQ(view.results[1].y[0], 82);
  EXPECT_EQ(view.results[1].y[1], 97);

  // Clicking the first entry shows its match on the display, with its squads, and highlights it.
  for (int32_t team : {SOUTH_AFRICA, NEW_ZEALAND}) write_user_team(team);
  choose_day_result(0);
  const MATCH_STATISTICS_VIEW shown = match_statistics_view();
  ASSERT_TRUE(shown.open);
  EXPECT_EQ(shown.teams[0], SOUTH_AFRICA);
  EXPECT_EQ(shown.teams[1], NEW_ZEALAND);
  EXPECT_STREQ(shown.scores[0], "18");
  EXPECT_NE(find_team_squad(SOUTH_AFRICA), nullptr);
  EXPECT_EQ(post_match_view().highlighted, 0);
  // With two entries the valid choices are 0 and 1, so 2 is the first one past the end.
  choose_day_result(2);
  EXPECT_EQ(match_statistics_view().teams[0], SOUTH_AFRICA) << "no third entry: nothing changes";
  close_match_statistics();
  EXPECT_EQ(find_team_squad(SOUTH_AFRICA), nullptr) << "the display frees its squads";

  // Choosing the first entry shows its match.
  ASSERT_TRUE(select_statistics_fixture(0, 0, 0, 1));
  EXPECT_EQ(post_match_view().teams[0], SOUTH_AFRICA);
  EXPECT_EQ(post_match_view().highlighted, 0);
  // The pointers are compared, not the contents: for a current competition the view refers to the
  // fixture inside the table itself.
  EXPECT_EQ(post_match_view().record, &table.fixtures[1]);
  // The table's fixtures are 0 to 5, so 6 is the first invalid one. A refused selection must leave
  // the previous one in place, as the next check shows.
  EXPECT_FALSE(select_statistics_fixture(0, 0, 0, 6)) << "beyond the fixtures";
  EXPECT_EQ(post_match_view().record, &table.fixtures[1]);
  free_day_results_list();
}

TEST_F(PostMatch, WorldCupPoolsListTheDaysFinishedPoolsByHourAndPoolThroughTheEntrants) {
  game_state.game_mode = GAME_MODE_WORLD_CUP_POOLS;
  // Pool fixtures name entrant slots, not teams. Slot e starts out holding team e, so that a slot
  // changed later shows whether the lookup really goes through this table.
  for (int32_t e = 0; e < WORLD_CUP_ENTRANT_COUNT; ++e) game_state.world_cup_entrants[e] = e;
  game_state.competition_day = 4;
  for (int32_t p = 0; p < WORLD_CUP_POOL_COUNT; ++p) {
    WORLD_CUP_POOL& pool = game_state.world_cup_pools[p];
    // Pool p uses slots 4p and 4p + 1, so pool B (p = 1) plays slot 4 against slot 5. All fixtures
    // start on day 9, and only those moved to day 4 below can match the competition day.
    for (int32_t f = 0; f < WORLD_CUP_POOL_FIXTURES; ++f) set_fixture(pool.fixtures[f], 4 * p, 4 * p + 1, f, p, 9, 0);
    // Fixtures 0 and 1 of each pool now count as finished.
    pool.next_fixture = 2;
  }
  // Pool A played its day's match at hour 6, pool B at hour 2; pool C's day is still to come.
  game_state.world_cup_pools[0].fixtures[1].fixture_day() = 4;
  game_state.world_cup_pools[0].fixtures[1].kickoff_hour() = 6;
  game_state.world_cup_pools[1].fixtures[1].fixture_day() = 4;
  game_state.world_cup_pools[1].fixtures[1].kickoff_hour() = 2;
  // This one is on the right day, but its index 2 is not below next_fixture 2, so it has not been
  // played and must stay off the list.
  game_state.world_cup_pools[2].fixtures[2].fixture_day() = 4;
  // Slot 4 is the home side of pool B. Without the lookup the entry would name team 4 instead of
  // Scotland.
  game_state.world_cup_entrants[4] = SCOTLAND;
  game_state.current_match = game_state.world_cup_pools[0].fixtures[1];
  ASSERT_TRUE(select_statistics_fixture(-1, 1, 0, 0));
  build_day_results_list();
  const POST_MATCH_VIEW view = post_match_view();
  ASSERT_EQ(view.result_count, 2);
  EXPECT_EQ(view.results[0].group, 1) << "hour 2 comes first";
  EXPECT_EQ(view.results[1].group, 0);
  EXPECT_EQ(std::string(view.results[0].teams), std::string(team_name(SCOTLAND)) + " v " + team_name(FRANCE));
  ASSERT_TRUE(select_statistics_fixture(0, 0, 1, 1));
  EXPECT_EQ(post_match_view().teams[0], SCOTLAND);
  // The slot is read again at each selection, so the same call that succeeded just above now
  // fails.
  game_state.world_cup_entrants[4] = 40;
  EXPECT_FALSE(select_statistics_fixture(0, 0, 1, 1)) << "an entrant naming no team";
  EXPECT_FALSE(select_statistics_fixture(0, 0, 5, 0)) << "no sixth pool";
  free_day_results_list();
}

TEST_F(PostMatch, TheCalcuttaCupHasNoListAndTheBledisloeCupListsItsSeriesSoFar) {
  game_state.game_mode = GAME_MODE_CALCUTTA;
  // next_match still names the match just played, not the one after it.
  game_state.calcutta.next_match = 0;
  set_fixture(game_state.calcutta.fixtures[0], ENGLAND, SCOTLAND, 20, 6);
  game_state.current_match = game_state.calcutta.fixtures[0];
  ASSERT_TRUE(select_statistics_fixture(-1, 1, 0, 0));
  build_day_results_list();
  EXPECT_EQ(post_match_view().result_count, 0);
  EXPECT_STREQ(post_match_view().backdrop, "front_end\\gfx\\backdrops\\match_stats_bledisloe_calcutta.tga");
  EXPECT_EQ(post_match_view().highlighted, 0);

  // With next_match at 1, the match at that index counts as just played, so the list holds matches
  // 0 and 1 and highlights the second.
  bledisloe(1, {{21, 13}, {9, 12}});
  ASSERT_TRUE(select_statistics_fixture(-1, 1, 0, 0));
  build_day_results_list();
  POST_MATCH_VIEW view = post_match_view();
  ASSERT_EQ(view.result_count, 2);
  EXPECT_EQ(view.highlighted, 1);
  // A series has no pools, so its entries carry this marker where a World Cup entry has its pool
  // number.
  EXPECT_EQ(view.results[0].group, CURRENT_TOURNAMENT_GROUP);
  EXPECT_STREQ(view.results[1].score, "9 - 12");

  // A finished series lists its three, the last highlighted, on the ordinary backdrop.
  bledisloe(3, {{21, 13}, {9, 12}, {30, 30}});
  ASSERT_TRUE(select_statistics_fixture(-1, 1, 0, 0));
  // The list is rebuilt without being freed in between. The count of 3 below shows that a build
  // replaces the old entries instead of adding to them.
  build_day_results_list();
  view = post_match_view();
  EXPECT_EQ(view.result_count, 3);
  EXPECT_EQ(view.highlighted, 2);
  // For three entries (3 - 1) / 2 is 1, so the first stands at 306 + 125 * (0 - 1) = 181, the
  // second on 306 and the third at 431.
  EXPECT_NEAR(view.results[0].x, 306 - 125, 1);
  EXPECT_NEAR(view.results[2].x, 306 + 125, 1);
  EXPECT_STREQ(view.backdrop, "front_end\\gfx\\backdrops\\match_stats.tga");
  free_day_results_list();
}

TEST_F(PostMatch, TheTrophyLineNamesASeriesWinnerAfterTwoWinsAndTheHolderOfALevelSeries) {
  // Australia won both matches: after the second the line says so.
  bledisloe(2, {{21, 13}, {9, 12}});
  // The display is given the address of game_state.current_match. Later calls of bledisloe()
  // overwrite that record in place, so the display can be opened again without setting its source
  // anew.
  set_match_statistics_source(AUSTRALIA, NEW_ZEALAND, &game_state.current_match);
  open_match_statistics(STATISTICS_FORM_FRONT_END);
  MATCH_STATISTICS_VIEW v = match_statistics_view();
  // The line is null when there is nothing to announce, and building a std::string from null is
  // undefined, so the test must stop here.
  ASSERT_NE(v.trophy_line, nullptr);
  EXPECT_EQ(std::string(v.trophy_line), std::string(team_name(AUSTRALIA)) + " wins the Bledisloe Cup");
  close_match_statistics();

  // A level series: the last decided earlier series' winner keeps it.
  bledisloe(3, {{20, 10}, {20, 10}, {15, 15}});
  // The first three entries are all draws, so that tournament decides nothing. Australia wins all
  // three matches of the second, 30 - 3, 6 - 0 and 6 - 0, and so holds the cup. The answer differs
  // from standings slot 0, so the fallback cannot pass for it.
  stored = {summary(AUSTRALIA, NEW_ZEALAND, 10, 10), summary(NEW_ZEALAND, AUSTRALIA, 10, 10),
            summary(AUSTRALIA, NEW_ZEALAND, 10, 10), summary(NEW_ZEALAND, AUSTRALIA, 3, 30),
            summary(AUSTRALIA, NEW_ZEALAND, 6, 0),   summary(NEW_ZEALAND, AUSTRALIA, 0, 6)};
  game_state.bledisloe.stored_results = stored.data();
  game_state.bledisloe.stored_count = 2;
  open_match_statistics(STATISTICS_FORM_FRONT_END);
  v = match_statistics_view();
  ASSERT_NE(v.trophy_line, nullptr);
  EXPECT_EQ(std::string(v.trophy_line), std::string(team_name(AUSTRALIA)) + " wins the Bledisloe Cup");
  close_match_statistics();
  // With no decided series the first standings team holds it.
  game_state.bledisloe.stored_count = 0;
  open_match_statistics(STATISTICS_FORM_FRONT_END);
  ASSERT_NE(match_statistics_view().trophy_line, nullptr);
  EXPECT_EQ(match_statistics_view().trophy_winner, NEW_ZEALAND);
  close_match_statistics();
  // Before the third match of a series there is no line at all.
  bledisloe(1, {{21, 13}});
  open_match_statistics(STATISTICS_FORM_FRONT_END);
  EXPECT_EQ(match_statistics_view().trophy_line, nullptr);
  close_match_statistics();
  game_state.bledisloe.stored_results = nullptr;
}

TEST_F(PostMatch, AStoredTournamentIsUnpackedAndOneBeyondTheStoredCountGivesNothing) {
  bledisloe(3, {{20, 10}, {20, 10}, {15, 15}});
  stored = {summary(AUSTRALIA, NEW_ZEALAND, 7, 8), summary(NEW_ZEALAND, AUSTRALIA, 31, 30),
            summary(AUSTRALIA, NEW_ZEALAND, 6, 9)};
  // Venue and tries get values other than zero, so the checks below can tell an unpacked field
  // from one that was merely cleared.
  stored[1].venue = 4;
  stored[1].home_statistics[1] = 3;
  game_state.bledisloe.stored_results = stored.data();
  game_state.bledisloe.stored_count = 1;
  ASSERT_TRUE(select_statistics_fixture(-1, 0, 0, 1));
  const POST_MATCH_VIEW view = post_match_view();
  ASSERT_NE(view.record, nullptr);
  MATCH_RECORD record = *view.record;
  EXPECT_EQ(view.teams[0], NEW_ZEALAND);
  EXPECT_EQ(record.venue(), 4);
  EXPECT_EQ(record.statistic(0, STAT_SCORE), 31);
  EXPECT_EQ(record.statistic(0, STAT_TRIES), 3);
  EXPECT_EQ(record.statistic(1, STAT_SCORE), 30);
  EXPECT_EQ(record.words[100], 0) << "the rest of the record is cleared";
  EXPECT_FALSE(select_statistics_fixture(-1, 0, 1, 0)) << "a tournament beyond the stored count";
  EXPECT_FALSE(select_statistics_fixture(-1, 0, 0, 3)) << "a match beyond the series";
  // The current tournament's marker is not a stored tournament's index, and -1 is no match.
  EXPECT_FALSE(select_statistics_fixture(-1, 0, CURRENT_TOURNAMENT_GROUP, -1));
  game_state.bledisloe.stored_results = nullptr;
}

// The screen itself after a finished series: the earlier tournaments newest first, the current one
// marked; choosing the stored one shows its three matches with its first highlighted, and its
// winner "won ... this tournament". Escape then ends the screen with 2.
TEST_F(PostMatch, AfterASeriesTheEarlierTournamentsOpenTheirMatches) {
  for (int32_t team : {AUSTRALIA, NEW_ZEALAND}) write_user_team(team);
  // Australia wins 20 - 10 at home and 20 - 10 away before the draw, so it takes the current
  // series. The stored one below goes to New Zealand in all three matches, so the two trophy lines
  // must name different teams.
  bledisloe(3, {{20, 10}, {10, 20}, {15, 15}});
  stored = {summary(AUSTRALIA, NEW_ZEALAND, 7, 8), summary(NEW_ZEALAND, AUSTRALIA, 31, 30),
            summary(AUSTRALIA, NEW_ZEALAND, 6, 9)};
  game_state.bledisloe.stored_results = stored.data();
  game_state.bledisloe.stored_count = 1;
  ASSERT_TRUE(select_statistics_fixture(-1, 1, 0, 0));
  // Static, so that the lambda can fill them without capturing anything. The lines are copied into
  // strings because they are compared only after the screen has closed its display.
  static POST_MATCH_VIEW first, second;
  static std::string first_line, second_line, second_score;
  run_watched(&post_match_screen, [] {
    static int pass = 0;
    // The first pass is let through, and the checks are made on the second. The cancel result set
    // there ends the screen.
    if (++pass == 2) {
      first = post_match_view();
      const MATCH_STATISTICS_VIEW v = match_statistics_view();
      first_line = v.trophy_line != nullptr ? v.trophy_line : "";
      // Row 0 is the current tournament, so row 1 is stored tournament 0. That is why
      // marked_tournament is 1 below while shown_tournament is 0.
      previous_tournament_selected(1);
      second = post_match_view();
      const MATCH_STATISTICS_VIEW w = match_statistics_view();
      second_line = w.trophy_line != nullptr ? w.trophy_line : "";
      second_score = second.result_count > 1 ? second.results[1].score : "";
      menu_result = MENU_RESULT_CANCEL;
    }
  });
  EXPECT_EQ(first.tournament_count, 2);
  EXPECT_EQ(first.marked_tournament, 0);
  EXPECT_EQ(first.result_count, 3);
  EXPECT_FALSE(first.save_game) << "the series is over";
  EXPECT_EQ(first_line, std::string(team_name(AUSTRALIA)) + " wins the Bledisloe Cup");
  EXPECT_EQ(second.marked_tournament, 1);
  EXPECT_EQ(second.shown_tournament, 0);
  ASSERT_EQ(second.result_count, 3);
  EXPECT_EQ(second_score, "31 - 30");
  EXPECT_EQ(second.highlighted, 0);
  EXPECT_EQ(second.teams[0], AUSTRALIA);
  EXPECT_EQ(second_line, std::string(team_name(NEW_ZEALAND)) + " won the Bledisloe Cup this tournament");
  EXPECT_FALSE(match_statistics_view().open) << "closed with the screen";
  EXPECT_EQ(post_match_view().result_count, 0);
  game_state.bledisloe.stored_results = nullptr;
}

TEST_F(PostMatch, WhileASeriesRunsSaveGameIsShownAndDoesNothing) {
  for (int32_t team : {AUSTRALIA, NEW_ZEALAND}) write_user_team(team);
  bledisloe(1, {{21, 13}});
  ASSERT_TRUE(select_statistics_fixture(-1, 1, 0, 0));
  static POST_MATCH_VIEW seen;
  static std::string inside, outside, idle;
  static int32_t caption_x = 0, caption_y = 0;
  // Gives the lambda, which captures nothing, a way to the fixture's input.
  static FAKE_INPUT* pointer = nullptr;
  pointer = &input;
  run_watched(&post_match_screen, [] {
    seen = post_match_view();
    MENU_ICON* button = seen.save_button;
    if (button != nullptr) {
      // The caption only while the pointer is inside the focused button, gone when it goes idle.
      const auto hover = [button] {
        button->state = ICON_FOCUSED;
        button->slots[ICON_FOCUSED].event(&button->slots[ICON_FOCUSED], button, nullptr);
        const POST_MATCH_VIEW v = post_match_view();
        return std::string(v.save_caption != nullptr ? v.save_caption : "");
      };
      // The left and bottom edges themselves count as inside, while one pixel past the right edge,
      // tried below, is outside.
      pointer->cursor_x = button->box_left;
      pointer->cursor_y = button->box_bottom;
      inside = hover();
      caption_x = post_match_view().caption_x;
      caption_y = post_match_view().caption_y;
      pointer->cursor_x = button->box_right + 1;
      outside = hover();
      pointer->cursor_x = button->box_left + 1;
      // Brings the caption back first, so that the idle event has something to remove.
      hover();
      button->slots[ICON_IDLE].event(&button->slots[ICON_IDLE], button, nullptr);
      idle = post_match_view().save_caption != nullptr ? "shown" : "";
      // Activated, it does nothing: the screen goes on.
      if (button->slots[ICON_ACTIVATED].event != nullptr) button->slots[ICON_ACTIVATED].event(nullptr, button, nullptr);
      EXPECT_EQ(menu_result, 0);
    }
    // Set only after the check that activating the button left the result at 0, since this is what
    // ends the screen.
    menu_result = MENU_RESULT_OK;
  });
  EXPECT_TRUE(seen.save_game);
  EXPECT_EQ(inside, "Save Game");
  EXPECT_EQ(caption_x, 105);
  EXPECT_EQ(caption_y, 416);
  EXPECT_EQ(outside, "");
  EXPECT_EQ(idle, "");
  EXPECT_EQ(seen.tournament_count, 0) << "no earlier tournaments while the series runs";
  // Match 1 was given no score, yet it is listed, as 0 - 0, because next_match names it as the one
  // just played.
  EXPECT_EQ(seen.result_count, 2);
  EXPECT_FALSE(post_match_view().save_game);
}

TEST(PostMatchWayIn, EveryMatchPlayedToFullTimeOutsideTrainingAndTheDemonstration) {
  for (int mode = GAME_MODE_DEMO; mode <= GAME_MODE_CALCUTTA; ++mode) {
    // The expectation rests on the order of the mode values: those below GAME_MODE_FRIENDLY have
    // no post-match screen. A mode added to the enumeration must go on the right side of it.
    EXPECT_EQ(post_match_screen_follows(mode, true), mode >= GAME_MODE_FRIENDLY) << mode;
    EXPECT_FALSE(post_match_screen_follows(mode, false)) << mode;
  }
}

}  // namespace
