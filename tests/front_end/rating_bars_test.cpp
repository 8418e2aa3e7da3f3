// The rating bars panel: a bar per shown kind bound to the player's value, its value written in
// the kind's unit beside the fill or parked off the screen at 0, and the first release after a
// build freeing every panel.
#include <gtest/gtest.h>

#include <string>

#include "front_end/icon_templates.h"
#include "front_end/rating_bars.h"
#include "match_model/ratings.h"
#include "menu/menu_controls.h"
#include "shell_fixture.h"

namespace {

class RatingBars : public SHELL_FIXTURE {
 protected:
  void TearDown() override {
    rating_bar_release(3);
    if (controls_ != nullptr) free_control_list(&controls_);
    SHELL_FIXTURE::TearDown();
  }
  CONTROL_LIST* controls_ = nullptr;
};

std::string value_text(int32_t kind, int32_t value) {
  char text[RATING_VALUE_BYTES];
  rating_value_text(kind, value, text);
  return text;
}

}  // namespace

TEST(RatingValues, EachKindIsWrittenInItsUnitOverItsRange) {
  EXPECT_EQ(value_text(3, 50), "75kg");   // 20 + 110 * 0.5
  EXPECT_EQ(value_text(15, 50), "75kg");
  EXPECT_EQ(value_text(5, 50), "155cm");  // 100 + 110 * 0.5
  EXPECT_EQ(value_text(0, 50), "50%");
  EXPECT_EQ(value_text(12, 100), "100%");
  EXPECT_EQ(value_text(3, 1), "21kg");    // 21.1 rounded
  EXPECT_EQ(value_text(5, 45), "150cm");  // 149.5 rounds up
  EXPECT_EQ(value_text(0, 0), " ");
  EXPECT_EQ(value_text(5, 0), " ");
}

TEST_F(RatingBars, ABarPerShownKindFedByTheRecordWithItsValueBesideTheFill) {
  PLAYER_STATS record;
  record.mode = 0;  // the backs' block
  record.backs[11] = 75;   // kind 3, weight in kg
  record.backs[1] = 155;   // kind 5, height in cm
  record.backs[0] = 50;    // kind 0
  record.backs[2] = 0;     // kind 4
  new_control_list(&controls_);
  RATING_BARS_LAYOUT layout;
  const int32_t panel = build_rating_bars_panel(controls_, record, IN_GAME_TEXT_STYLE, layout);
  ASSERT_EQ(panel, 0);
  // Kinds 10 and 11 are left out: 0-9 and 12-20.
  ASSERT_EQ(rating_panel_rows(panel), 19);
  EXPECT_EQ(rating_row_view(panel, 9).kind, 9);
  EXPECT_EQ(rating_row_view(panel, 10).kind, 12);
  EXPECT_EQ(rating_row_view(panel, 0).y, 237);
  EXPECT_EQ(rating_row_view(panel, 9).y, 237 + 9 * 20);
  EXPECT_EQ(rating_row_view(panel, 10).y, 237 + 10 * 20 - 180) << "the forwards' rows share the backs' place";
  EXPECT_TRUE(rating_row_view(panel, 0).has_marker);
  EXPECT_EQ(rating_label_count(panel), 0) << "no labels unless asked";

  update_control_list(controls_);
  const RATING_ROW_VIEW weight = rating_row_view(panel, 3);
  EXPECT_EQ(weight.drawn_value, 50);
  EXPECT_EQ(std::string(weight.text), "    75kg");
  EXPECT_EQ(weight.text_x, 481 + 84 * 50 / 100);
  EXPECT_EQ(weight.text_y, weight.y - 6);
  EXPECT_EQ(std::string(rating_row_view(panel, 5).text), "    155cm");
  EXPECT_EQ(std::string(rating_row_view(panel, 0).text), "    50%");
  const RATING_ROW_VIEW zero = rating_row_view(panel, 4);
  EXPECT_EQ(zero.drawn_value, 0);
  EXPECT_EQ(std::string(zero.text), " ");
  EXPECT_EQ(zero.text_x, RATING_TEXT_PARKED_X);
  // A forwards' kind has no value in the backs' block: its bar stays empty.
  EXPECT_EQ(rating_row_view(panel, 10).drawn_value, 0);

  // The record moves: the next frame draws the new value.
  record.backs[0] = 90;
  update_control_list(controls_);
  EXPECT_EQ(std::string(rating_row_view(panel, 0).text), "    90%");
}

TEST_F(RatingBars, OneReleaseFreesEveryPanelBuiltSinceTheLast) {
  PLAYER_STATS first, second;
  second.mode = 1;
  new_control_list(&controls_);
  RATING_BARS_LAYOUT layout;
  layout.label_list = true;
  EXPECT_EQ(build_rating_bars_panel(controls_, first, IN_GAME_TEXT_STYLE, layout), 0);
  layout.x = 437;
  layout.y = 233;
  EXPECT_EQ(build_rating_bars_panel(controls_, second, IN_GAME_TEXT_STYLE, layout), 1);
  EXPECT_EQ(rating_panel_count(), 2);
  // The label column: both headings, the shown kinds' names and the blank line between.
  ASSERT_EQ(rating_label_count(1), 1 + 10 + 1 + 1 + 9);
  EXPECT_STREQ(rating_label(1, 0), "Backs :");
  EXPECT_STREQ(rating_label(1, 2), "Height");
  EXPECT_STREQ(rating_label(1, 11), "   ");
  EXPECT_STREQ(rating_label(1, 12), "Forwards :");
  EXPECT_STREQ(rating_label(1, 13), "Aggression");
  rating_bar_release(3);
  EXPECT_EQ(rating_panel_count(), 0);
  EXPECT_EQ(rating_panel_rows(0), 0);
  EXPECT_EQ(rating_panel_rows(1), 0);
  rating_bar_release(3);  // nothing left: harmless
  EXPECT_EQ(rating_panel_count(), 0);
  // A slider left in the caller's list after the release draws nothing.
  update_control_list(controls_);
  EXPECT_EQ(rating_row_view(0, 0).kind, -1);
}
