// The match screen under the screen runner, with no match started (its step then does nothing):
// the demonstration's box and its end at the first Escape, and the pause menu one frame after
// Escape, left by an Escape that is still held for a while and opened again only by a new press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_overlays.h"
#include "front_end/string_table.h"
#include "menu/font_text.h"
#include "menu/screen_runner.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "platform/input_devices.h"
#include "shell_fixture.h"
#include "support/front_end_events.h"

namespace {

// One row a frame of what the screen shows, in the frame's order.
struct FRAME_SEEN {
  bool escape = false;
  bool frozen = false;
  int32_t pause_items = 0;
  int32_t panels = 0;
};
std::vector<FRAME_SEEN> seen;

int32_t used_panels() {
  int32_t n = 0;
  for (int32_t i = 0; i < PANEL_BOX_SLOTS; ++i) n += panel_box(i).used;
  return n;
}

void watch_frame() {
  FRAME_SEEN f;
  f.escape = (platform::get_async_key_state(platform::VIRTUAL_KEY_ESCAPE) & 0x8000) != 0;
  f.frozen = match_screen_frozen != 0;
  int32_t options[PAUSE_OPTIONS];
  f.pause_items = pause_menu_items(options, PAUSE_OPTIONS);
  f.panels = used_panels();
  seen.push_back(f);
}

class MatchScreen : public SHELL_FIXTURE {
 protected:
  static constexpr uint32_t FRAME_MS = 20;
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    in_game_menu_reset();
    in_game_overlays_reset();
    platform::headless_clock::set_present_step(FRAME_MS);
    seen.clear();
    prepare_match_screen();
  }
  void TearDown() override {
    platform::headless_input::clear_script();
    in_game_menu_reset();
    in_game_overlays_reset();
    SHELL_FIXTURE::TearDown();
  }
  // Escape down from the screen's frame `down` to `up`.
  static std::string escape(int32_t down, int32_t up) {
    return "@" + std::to_string(down) + " keyboard down escape\n@" + std::to_string(up) + " keyboard up escape\n";
  }
  void run(const std::string& script) {
    platform::headless_input::clear_script();
    std::string error;
    ASSERT_TRUE(platform::headless_input::load_script_text(script, &error)) << error;
    run_watched(&match_screen, watch_frame);
  }
  // The first frame (from 1) that sees Escape down.
  static int32_t first_escape() {
    for (int32_t i = 1; i <= static_cast<int32_t>(seen.size()); ++i) {
      if (seen[static_cast<size_t>(i - 1)].escape) return i;
    }
    return -1;
  }
};

}  // namespace

TEST_F(MatchScreen, TheDemonstrationShowsItsBoxAndItsFirstEscapeEndsTheScreenWithoutAPause) {
  game_state.game_mode = GAME_MODE_DEMO;
  run(escape(10, 14));
  EXPECT_EQ(menu_result, MENU_RESULT_OK);
  const char* demo = string_text(3);
  ASSERT_NE(demo, nullptr);
  EXPECT_STREQ(match_screen_text(), demo);
  EXPECT_STREQ(demo, "Demo Mode");
  // The pause the first Escape asks for ends the screen on the next frame.
  const int32_t pressed = first_escape();
  ASSERT_GT(pressed, 1);
  EXPECT_EQ(static_cast<int32_t>(seen.size()), pressed + 1);
  for (const FRAME_SEEN& f : seen) {
    EXPECT_FALSE(f.frozen);
    EXPECT_EQ(f.pause_items, 0);
    EXPECT_EQ(f.panels, 1);
  }
  // Closing the screen took the box away.
  EXPECT_EQ(used_panels(), 0);
}

TEST_F(MatchScreen, TheDemonstrationsBoxIsCentredOnItsTextAt570) {
  game_state.game_mode = GAME_MODE_DEMO;
  // Its box, read while the screen is still open.
  static PANEL_BOX box;
  static int32_t text_x = 0, text_y = 0;
  run_watched(&match_screen, [] {
    box = panel_box(0);
    text_x = match_screen.placements[0].live->x;
    text_y = match_screen.placements[0].live->y;
    menu_result = 1;
  });
  select_font(front_end_font(1));
  const int32_t w = text_width("Demo Mode"), h = text_height("Demo Mode");
  EXPECT_EQ(box.used, 1);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.left, 565 - w / 2);
  EXPECT_EQ(box.width, w + 10);
  EXPECT_EQ(box.height, h + 10);
  EXPECT_EQ(text_x, 570 - w / 2);
  EXPECT_EQ(text_y, 10);
}

namespace {

std::vector<long> times_of(const std::vector<TIMED_EVENT>& lines, const std::string& text) {
  std::vector<long> times;
  for (const TIMED_EVENT& t : lines) {
    if (t.text.rfind(text, 0) == 0) times.push_back(t.ms);
  }
  return times;
}

}  // namespace

// A press pauses; the next press, held 100 ms, returns to the game and is still down afterwards,
// which must not pause again; a new press does, and Quit leaves.
TEST_F(MatchScreen, EscapeHeldOnThePauseMenuResumesForGoodAndOnlyANewPressPausesAgain) {
  declare_front_end_marks();
  const std::string script =
      "match_screen+200 keyboard down escape\nmatch_screen+240 keyboard up escape\n"
      "pause_menu+200 keyboard down escape\npause_menu+300 keyboard up escape\n"
      "pause_menu+1000 keyboard down escape\npause_menu+1040 keyboard up escape\n"
      // From here on counted from the second pause menu.
      "pause_menu+1200 keyboard down up\npause_menu+1240 keyboard up up\n"
      "pause_menu+1400 keyboard down return\npause_menu+1440 keyboard up return\n"
      "pause_menu+1600 keyboard down right\npause_menu+1640 keyboard up right\n"
      "pause_menu+1800 keyboard down return\npause_menu+1840 keyboard up return\n";
  platform::headless_input::clear_script();
  std::string error;
  ASSERT_TRUE(platform::headless_input::load_script_text(script, &error)) << error;
  const uint32_t start = platform::Clock::now_ms();
  mark_front_end("match_screen");
  testing::internal::CaptureStderr();
  run_screen(&match_screen);
  const std::string output = testing::internal::GetCapturedStderr();
  const std::vector<TIMED_EVENT> lines = timed_front_end_events(output);
  SCOPED_TRACE(output);
  EXPECT_EQ(menu_result, MENU_RESULT_OK);
  EXPECT_EQ(quit_program, 1);
  const std::vector<long> offers = times_of(lines, "pause_menu offers"), resumes = times_of(lines, "pause_menu escape");
  ASSERT_EQ(offers.size(), 2u);
  ASSERT_EQ(resumes.size(), 1u);
  const long first_press = static_cast<long>(start) + 200;
  // The pause comes one frame after the frame that saw Escape.
  EXPECT_GT(offers[0], first_press);
  EXPECT_LE(offers[0], first_press + 2 * static_cast<long>(FRAME_MS));
  EXPECT_GE(resumes[0], offers[0] + 200);
  EXPECT_LE(resumes[0], offers[0] + 200 + 2 * static_cast<long>(FRAME_MS));
  // Still held for 80 ms after the resume, it paused nothing; the new press 700 ms later did.
  EXPECT_GT(offers[1], offers[0] + 1000);
  EXPECT_LE(offers[1], offers[0] + 1000 + 2 * static_cast<long>(FRAME_MS));
  EXPECT_EQ(times_of(lines, "pause_menu choice 11").size(), 1u);
}
