// The report box: the texts and buttons of its codes, the box's size by its lines, what Escape and
// the buttons answer, and the exit questions of the game modes.
#include <gtest/gtest.h>

#include <string>

#include "front_end/front_end_shell.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/report_box.h"
#include "front_end/string_table.h"
#include "menu/font_text.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "shell_fixture.h"

namespace {

// Each test here plays a scripted answer into the real box and reads back what it left:
// menu_result for the answer, last_report_box() for its geometry and report_line() for its text.
// The last two can still be read once the box has closed.
class ReportBox : public SHELL_FIXTURE {
 protected:
  // The base SetUp must come first: it starts the engine, resets the headless input and writes the
  // icon files, and the lines after it build on that. The clock step needs no undoing here, as the
  // base TearDown puts it back to 0.
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    platform::headless_clock::set_present_step(20);
    // The scripts in this file time their lines as report_screen+n, so the mark's name has to be
    // this very word.
    platform::headless_input::declare_marks({"report_screen"});
    load_main_menu_icons();
  }
  // The box answered by the script's lines, counted from its first pass.
  int answer(int32_t code, const char* detail, const std::string& lines) {
    // The script is loaded before report_error because the box is answered inside that call;
    // menu_result holds the answer once it returns. EXPECT_TRUE is used since the ASSERT forms
    // cannot stand in a function that returns a value.
    std::string error;
    EXPECT_TRUE(platform::headless_input::load_script_text(lines, &error)) << error;
    report_error(code, detail, menu_result_ok, menu_result_yes, menu_result_no);
    platform::headless_input::clear_script();
    return menu_result;
  }
};

// A key goes down at 20 and up at 60, so each script is one whole press and leaves no key held for
// the next box.
const char* const ESCAPE = "report_screen+20 keyboard down escape\nreport_screen+60 keyboard up escape\n";
const char* const RETURN = "report_screen+20 keyboard down return\nreport_screen+60 keyboard up return\n";

}  // namespace

TEST(ReportCodes, EachCodeHasItsTextAndButtons) {
  struct CASE {
    int32_t code;
    int32_t string_id;
    int32_t buttons;
  };
  // A string_id of -1 marks a code with no text of its own, which shows the detail alone. Codes 27
  // and 0 share string 340, the system error text that carries the code's number.
  const CASE cases[] = {
      {-31, -1, REPORT_YES_NO}, {-30, -1, REPORT_OK}, {-23, -1, REPORT_OK},   {-26, 299, REPORT_YES_NO},
      {1, 321, REPORT_YES_NO},  {5, 330, REPORT_YES_NO}, {4, 329, REPORT_YES_NO}, {10, 328, REPORT_YES_NO},
      {18, 339, REPORT_OK},     {43, 319, REPORT_OK},  {27, 340, REPORT_OK},   {0, 340, REPORT_OK},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.code);
    const REPORT_TEXT text = report_text_of(c.code);
    EXPECT_EQ(text.string_id, c.string_id);
    EXPECT_EQ(text.buttons, c.buttons);
  }
}

// Covers the ways the two parts meet: the code's text alone, text and detail joined by " : ", the
// detail alone, and neither, which must leave an empty string rather than old bytes of the buffer.
TEST(ReportCodes, TheTextJoinsTheCodesTextAndTheDetailAndIsCutToItsBuffer) {
  char text[REPORT_TEXT_BYTES];
  compose_report_text(27, nullptr, text);
  EXPECT_STREQ(text, "System Error 27");
  compose_report_text(1, "now", text);
  EXPECT_STREQ(text, "Quit To Windows? : now");
  compose_report_text(-30, "only this", text);
  EXPECT_STREQ(text, "only this");
  compose_report_text(-30, "", text);
  EXPECT_STREQ(text, "");
  const std::string long_detail(5000, 'x');
  compose_report_text(5, long_detail.c_str(), text);
  // 5000 characters of detail overrun the buffer, so the text fills all of it but the last byte,
  // which is kept for the terminator. The next check finds the prefix at position 0 only, so the
  // cut falls on the end of the detail and not on the code's text.
  EXPECT_EQ(std::string(text).size(), static_cast<size_t>(REPORT_TEXT_BYTES - 1));
  EXPECT_EQ(std::string(text).rfind("Exit Friendly Match? : xxx", 0), 0u);
}

TEST_F(ReportBox, TheBoxIsAsWideAsOneLineAndFixedForMoreAndItsButtonsAnswer) {
  struct CASE {
    const char* name;
    int32_t code;
    const char* detail;
    std::string input;
    int32_t result;
  };
  // The cursor is moved before the button goes down, so the press lands on Yes. For "Exit Friendly
  // Match?" the box starts at 213, 198 and is 214 by 84, which puts the point 137 across and 54
  // down inside it.
  const std::string click_yes =
      "report_screen+20 mouse cursor 350 252\nreport_screen+40 mouse button 0 down\nreport_screen+80 mouse button 0 up\n";
  const CASE cases[] = {
      {"Escape says no", 5, nullptr, ESCAPE, MENU_RESULT_NO},
      {"Return on the focused No", 5, nullptr, RETURN, MENU_RESULT_NO},
      {"a click on Yes", 5, nullptr, click_yes, MENU_RESULT_YES},
      {"Escape on a message is OK", 27, nullptr, ESCAPE, MENU_RESULT_OK},
      {"Return on OK", 43, nullptr, RETURN, MENU_RESULT_OK},
      {"the detail alone gets OK", -23, "no button of its own", ESCAPE, MENU_RESULT_OK},
  };
  // text_width measures in the selected font, so the font is chosen before any expected width is
  // worked out.
  select_font(front_end_font(1));
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(answer(c.code, c.detail, c.input), c.result);
    const REPORT_BOX& box = last_report_box();
    // Every line of text adds 30 to a fixed 54: one line gives 84, two give 114. A single line
    // sets the width as well, while more lines take the fixed 354, which is 300 plus the same 54.
    EXPECT_EQ(box.height, 30 * box.line_count + 54);
    if (box.line_count == 1) {
      EXPECT_EQ(box.width, text_width(report_line(0)) + 54);
    } else {
      EXPECT_EQ(box.width, 354);
    }
    EXPECT_EQ(box.left, (640 - box.width) / 2);
    EXPECT_EQ(box.top, (480 - box.height) / 2);
  }
  // One line: "Exit Friendly Match?" is 20 characters of the test font, 8 pixels each.
  answer(5, nullptr, ESCAPE);
  EXPECT_EQ(last_report_box().line_count, 1);
  EXPECT_EQ(last_report_box().width, 20 * 8 + 54);
  // One line makes the box 84 high, and (480 - 84) / 2 is 198.
  EXPECT_EQ(last_report_box().top, 198);
  // More lines: the box keeps its width.
  answer(-30, "A long message that the box wraps into several lines of text no wider than its width", ESCAPE);
  EXPECT_GT(last_report_box().line_count, 1);
  EXPECT_EQ(last_report_box().width, 354);
}

// confirm_exit_game does not pass on the box's own answer. A No ends as 0, while a Yes, or the OK
// of a plain message, ends as MENU_RESULT_NO, the value that leaves the front end. Modes without a
// question have code 0 and show the system error text.
TEST_F(ReportBox, TheExitQuestionFollowsTheGameModeAndOnlyNoKeepsTheMenu) {
  struct CASE {
    int32_t mode;
    int32_t code;
    const char* text;
  };
  const CASE cases[] = {
      {GAME_MODE_DEMO, 0, "System Error 0"},      {GAME_MODE_REPLAY, 0, "System Error 0"},
      {GAME_MODE_TRAINING, 4, "Exit Training?"},  {GAME_MODE_FRIENDLY, 5, "Exit Friendly Match?"},
      {GAME_MODE_WORLD_CUP_POOLS, 3, "Exit Orvala?"}, {GAME_MODE_WORLD_CUP_KNOCKOUTS, 6, "Exit Knockouts?"},
      {GAME_MODE_SIX_NATIONS, 8, "Exit Six Nations?"}, {GAME_MODE_CALCUTTA, 10, "Exit Calcutta Cup?"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(exit_question_code(c.mode), c.code);
    // confirm_exit_game is not given the mode and takes it from game_state, so it is set before
    // the call. The next test's SetUp clears game_state again.
    game_state.game_mode = c.mode;
    std::string error;
    ASSERT_TRUE(platform::headless_input::load_script_text(RETURN, &error)) << error;
    confirm_exit_game(nullptr);
    platform::headless_input::clear_script();
    EXPECT_STREQ(report_line(0), c.text);
    // Return answers the focused button: No for a question (the menu goes on), OK for a message.
    EXPECT_EQ(menu_result, c.code == 0 ? MENU_RESULT_NO : 0);
  }
  const std::string click_yes =
      "report_screen+20 mouse cursor 350 252\nreport_screen+40 mouse button 0 down\nreport_screen+80 mouse button 0 up\n";
  game_state.game_mode = GAME_MODE_FRIENDLY;
  std::string error;
  ASSERT_TRUE(platform::headless_input::load_script_text(click_yes, &error)) << error;
  confirm_exit_game(nullptr);
  platform::headless_input::clear_script();
  EXPECT_EQ(menu_result, MENU_RESULT_NO) << "Yes leaves the front end";
}

// Here Yes stays MENU_RESULT_YES, unlike the exit question of a match, and Escape, which answers
// No, leaves 0.
TEST_F(ReportBox, QuitToWindowsLeavesYesOrClearsTheResult) {
  const std::string click_yes =
      "report_screen+20 mouse cursor 350 252\nreport_screen+40 mouse button 0 down\nreport_screen+80 mouse button 0 up\n";
  // int{} gives both pairs the type string and int; the braced list needs elements of one type.
  for (const auto& [input, result] : {std::pair{std::string(ESCAPE), 0}, std::pair{click_yes, int{MENU_RESULT_YES}}}) {
    std::string error;
    ASSERT_TRUE(platform::headless_input::load_script_text(input, &error)) << error;
    confirm_quit_to_windows();
    platform::headless_input::clear_script();
    EXPECT_STREQ(report_line(0), "Quit To Windows?");
    EXPECT_EQ(menu_result, result);
  }
}
