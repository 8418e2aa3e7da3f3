// The main menu's controller rows in the test process: slides by the millisecond whatever the
// frame time, the colour indicators, the limit of four assigned controllers, the training lock,
// and what the next button records and attaches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "front_end/controller_selection.h"
#include "front_end/front_end_shell.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/report_box.h"
#include "menu/screen_runner.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "shell_fixture.h"

namespace {

constexpr int PAD = 0;
constexpr int KEYBOARD = 14;
constexpr int HELD_LEFT = 0x40;
constexpr int HELD_RIGHT = 0x80;

// One pass as the test saw it after the screen's own handler.
struct PASS {
  uint32_t elapsed;  // since the first pass
  int32_t x[2];
  int32_t indicator[2];
  int32_t motion[2];
};

std::vector<PASS> passes;
std::function<bool(const PASS&)> until;  // ends the screen once true
uint32_t first_pass_ms = 0;

void record_pass() {
  const uint32_t now = platform::Clock::now_ms();
  if (passes.empty()) first_pass_ms = now;
  PASS p{now - first_pass_ms, {}, {}, {}};
  const CONTROLLER_ROW* rows = controller_rows();
  for (int r = 0; r < 2; ++r) {
    p.x[r] = rows[r].icon != nullptr ? rows[r].icon->x : -1;
    p.indicator[r] = rows[r].indicator_shown >= 0 ? rows[r].indicator : NO_INDICATOR;
    p.motion[r] = rows[r].motion;
  }
  passes.push_back(p);
  if (until && until(p)) menu_result = MENU_RESULT_NO;
}

class ControllerSelection : public SHELL_FIXTURE {
 protected:
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    passes.clear();
    until = nullptr;
    input.add_device(PAD, "Pad", 8);
    input.add_device(KEYBOARD, "Keyboard", 128);
    input.add_device(15, "Mouse", 4);
  }
  void run_menu(uint32_t frame_ms) {
    platform::headless_clock::set_present_step(frame_ms);
    load_main_menu_icons();
    prepare_controller_selection();
    run_watched(&controller_selection_screen, record_pass);
  }
  // The first pass that sees the row at x.
  static const PASS* first_at(int row, int32_t x) {
    for (const PASS& p : passes) {
      if (p.x[row] == x) return &p;
    }
    return nullptr;
  }
};

}  // namespace

TEST_F(ControllerSelection, AHeldPadSlidesItsRowHomeInOneHundredAndSixtyMillisecondsAtAnyFrameTime) {
  for (uint32_t frame_ms : {5u, 150u}) {
    SCOPED_TRACE(frame_ms);
    passes.clear();
    input.settings[PAD] = 0;
    game_state.controller_teams[0] = {NO_DEVICE_NUMBER, 0};
    input.held[PAD] = HELD_LEFT;
    until = [](const PASS& p) { return p.elapsed >= 400; };
    run_menu(frame_ms);
    input.held[PAD] = 0;
    // The request is taken at the first pass; the row then moves a unit for every millisecond of
    // the later passes and stops on 160.
    const PASS* home = first_at(0, 160);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->elapsed, frame_ms * ((160 + frame_ms - 1) / frame_ms));
    if (frame_ms == 150) {
      EXPECT_EQ(passes[1].x[0], 170);
    }
    EXPECT_EQ(passes.front().indicator[0], FIRST_INDICATOR);
    EXPECT_EQ(input.settings[PAD], -1);
    EXPECT_EQ(game_state.controller_teams[0].device, PAD);
    EXPECT_EQ(game_state.controller_teams[0].side, -1);
    // The keyboard's row was never touched.
    EXPECT_EQ(passes.back().x[1], 320);
    EXPECT_EQ(input.settings[KEYBOARD], 0);
  }
}

TEST_F(ControllerSelection, TwoControllersOnOneSideTakeTheNextIndicatorAndOneBackInTheMiddleFreesIt) {
  input.held[PAD] = HELD_RIGHT;
  input.held[KEYBOARD] = HELD_RIGHT;
  until = [](const PASS& p) {
    // Once both stand away, the pad goes back to the middle.
    if (p.elapsed == 300) {
      EXPECT_EQ(p.indicator[0], 36);
      EXPECT_EQ(p.indicator[1], 37);
    }
    return p.elapsed >= 600;
  };
  run_menu(20);
  ASSERT_FALSE(passes.empty());
  EXPECT_EQ(input.settings[PAD], 1);
  EXPECT_EQ(input.settings[KEYBOARD], 1);
  // The close stores both at their side and takes the indicators off the screen.
  EXPECT_EQ(game_state.controller_teams[0].side, 1);
  EXPECT_EQ(game_state.controller_teams[1].side, 1);
  EXPECT_EQ(find_icon_slot(&icon_template(static_cast<ICON_TEMPLATE_ID>(TEMPLATE_INDICATOR_FIRST))), -1);

  // Opening again slides both back out; the pad is sent to the middle and gives up red.
  passes.clear();
  input.held[KEYBOARD] = 0;
  input.held[PAD] = 0;
  until = [this](const PASS& p) {
    if (p.elapsed == 200) input.held[PAD] = HELD_LEFT;
    if (p.elapsed == 240) input.held[PAD] = 0;
    return p.elapsed >= 600;
  };
  run_menu(20);
  EXPECT_EQ(passes.front().indicator[0], 36);
  EXPECT_EQ(passes.front().indicator[1], 37);
  EXPECT_EQ(input.settings[PAD], 0);
  EXPECT_EQ(passes.back().x[0], 320);
  EXPECT_EQ(passes.back().indicator[0], NO_INDICATOR);
}

TEST_F(ControllerSelection, AFifthAssignmentIsRefused) {
  for (int device = 1; device <= 4; ++device) input.add_device(device, "Pad", 8);
  until = [this](const PASS& p) {
    if (p.elapsed == 0) {
      // Rows 1 to 4 stand at a side; row 0 may not be the fifth.
      CONTROLLER_ROW* rows = controller_rows();
      EXPECT_EQ(controller_row_count(), 6);
      for (int r = 1; r <= 4; ++r) rows[r].position = r % 2 == 0 ? ROW_HOME : ROW_AWAY;
      input.held[PAD] = HELD_LEFT;
    }
    return p.elapsed >= 200;
  };
  run_menu(20);
  EXPECT_EQ(passes.back().x[0], 320);
  EXPECT_EQ(passes.back().motion[0], ROW_STILL);
  EXPECT_EQ(input.settings[PAD], 0);
}

TEST_F(ControllerSelection, InTrainingOneRowGoesHomeAndTheOthersStandLockedUntilItComesBack) {
  game_state.game_mode = GAME_MODE_TRAINING;
  // Both start home in the same frame: the pad (lower device) goes on.
  until = [this](const PASS& p) {
    if (p.elapsed == 0) input.held[PAD] = input.held[KEYBOARD] = HELD_LEFT;
    if (p.elapsed == 20) input.held[PAD] = input.held[KEYBOARD] = 0;
    if (p.elapsed == 400) input.held[PAD] = HELD_RIGHT;
    if (p.elapsed == 420) input.held[PAD] = 0;
    if (p.elapsed == 800) input.held[KEYBOARD] = HELD_LEFT;
    return p.elapsed >= 1200;
  };
  run_menu(20);
  const PASS* locked = nullptr;
  for (const PASS& p : passes) {
    if (p.elapsed == 300) locked = &p;
  }
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->x[0], 160);
  EXPECT_EQ(locked->motion[1], ROW_LOCKED);
  EXPECT_EQ(locked->indicator[1], NO_INDICATOR);
  // It had moved with the pad for the frame in which both started.
  EXPECT_EQ(locked->x[1], 300);
  // Back in the middle, the pad frees the keyboard, which then goes home from where it stood.
  EXPECT_EQ(input.settings[PAD], 0);
  EXPECT_EQ(input.settings[KEYBOARD], -1);
  EXPECT_EQ(passes.back().x[1], 160);
}

TEST_F(ControllerSelection, NextWithNobodyAtASideStartsAFriendlyButRefusesTraining) {
  struct CASE {
    int32_t mode;
    int32_t result;
    const char* message;
  };
  const CASE cases[] = {
      {GAME_MODE_FRIENDLY, MENU_RESULT_OK, nullptr},
      {GAME_MODE_TRAINING, 0, "A human must be assigned for training mode"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.mode);
    game_state.game_mode = c.mode;
    passes.clear();
    // The next button is pressed on the third pass; the message box is answered with Return.
    platform::headless_input::declare_marks({"report_screen"});
    std::string error;
    const uint32_t now = platform::Clock::now_ms();
    const std::string script = std::to_string(now + 40) + " keyboard down return\n" + std::to_string(now + 80) +
                               " keyboard up return\n"
                               "report_screen+20 keyboard down return\n"
                               "report_screen+60 keyboard up return\n";
    ASSERT_TRUE(platform::headless_input::load_script_text(script, &error)) << error;
    until = [](const PASS& p) { return p.elapsed >= 500; };
    run_menu(20);
    EXPECT_EQ(menu_result, c.result == 0 ? MENU_RESULT_NO : c.result);
    EXPECT_EQ(game_state.options.home_human, 0);
    EXPECT_EQ(game_state.options.away_human, 0);
    EXPECT_TRUE(input.attached.empty());
    if (c.message != nullptr) {
      std::string shown;
      for (int32_t i = 0; i < report_line_count(); ++i) shown += report_line(i);  // a line keeps its last space
      EXPECT_EQ(shown, c.message);
    }
    platform::headless_input::clear_script();
  }
}

TEST_F(ControllerSelection, NextAttachesTheControllersStandingAtASideWithTheirIndicators) {
  input.held[PAD] = HELD_RIGHT;
  input.held[KEYBOARD] = HELD_LEFT;
  until = [this](const PASS& p) {
    if (p.elapsed == 20) input.held[PAD] = input.held[KEYBOARD] = 0;
    if (p.elapsed == 300) {
      // Both stand at their sides: next, as the button does once it has set the result.
      menu_result = MENU_RESULT_OK;
      controller_selection_next(nullptr, nullptr, &controller_selection_screen);
      return true;
    }
    return false;
  };
  run_menu(20);
  EXPECT_EQ(game_state.options.home_human, 1);
  EXPECT_EQ(game_state.options.away_human, 1);
  EXPECT_EQ(game_state.team_has_human[3], 1);
  EXPECT_EQ(game_state.team_has_human[1], 1);
  const std::vector<FAKE_INPUT::ATTACHMENT> expected = {{1, PAD, 36}, {0, KEYBOARD, 37}};
  EXPECT_EQ(input.attached, expected);
}
