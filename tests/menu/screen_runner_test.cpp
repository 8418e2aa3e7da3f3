/*
 * Runs whole menu screens through run_screen and steers them from inside. Every screen built by
 * make_screen has scripted_pass as its frame handler, which counts passes in the current SCRIPT
 * and runs the action stored for that pass; actions feed keys, check state or set menu_result, and
 * a nonzero menu_result ends the screen. Handlers and icon callbacks are plain functions without
 * captures, so they reach the test's data through the globals script, traced and subs. A nested
 * screen swaps in a script of its own and puts the outer one back before it returns.
 */
#include "menu/screen_runner.h"

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "core/random.h"
#include "engine/tga_file.h"
#include "menu_screen_support.h"
#include "platform/clock.h"
#include "platform/input_devices.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace {

using menu_test::MENU_SCREEN_FIXTURE;

// What a test's screens do at a pass: a table of actions by pass number, run from the frame
// handler (so key events fed there are read by the next pass).
struct SCRIPT {
  // Pass numbers start at 1, because the count is raised before the lookup. The cap stops a screen
  // that no action ends.
  std::map<int32_t, std::function<void()>> at;
  int32_t pass = 0;
  int32_t cap = 200;
};
SCRIPT* script = nullptr;
// The placement of the current icon once the icons of each pass have run, by pass.
std::map<int32_t, int32_t> focus_trace;
// Only this screen is traced; callbacks from others leave focus_trace alone.
MENU_SCREEN* traced = nullptr;

// Compares with the live icon of each placement, the one that is in the table while the screen
// runs. Gives -1 when the focus is on none of them.
int32_t placement_of_current(const MENU_SCREEN* screen) {
  for (int32_t i = 0; i < screen->placement_count; ++i) {
    if (screen->placements[i].live == current_icon) return i;
  }
  return -1;
}

void scripted_pass(MENU_SCREEN*) {
  ++script->pass;
  auto found = script->at.find(script->pass);
  if (found != script->at.end()) found->second();
  if (script->pass >= script->cap) {
    ADD_FAILURE() << "the screen ran past " << script->cap << " passes";
    // Any nonzero result makes the runner return, so a screen that does not end becomes a failed
    // test and not a hang.
    menu_result = 99;
  }
}

void trace_focus(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN* screen) {
  // Icons run after the frame handler, so the pass number is already that of the present pass.
  // Several icons may write the same entry; the last one to run in a pass leaves its value.
  if (screen == traced) focus_trace[script->pass] = placement_of_current(screen);
}

// Gives each key event a higher stamp than the one before. It is not reset between tests, so the
// stamps keep rising.
uint32_t event_clock = 0;
void key(int32_t scan_code, bool down) { platform::input_feed_key(static_cast<uint8_t>(scan_code), down, ++event_clock); }

class ScreenRunner : public MENU_SCREEN_FIXTURE {
 protected:
  void SetUp() override {
    MENU_SCREEN_FIXTURE::SetUp();
    // Has to follow the base SetUp, which starts the engine and sets the present step to 0.
    platform::headless_clock::set_present_step(16);
    script = &steps;
    focus_trace.clear();
    traced = nullptr;
    TGA_PICTURE tint;
    tint.width = tint.height = 8;
    // Four bytes a pixel, all 128: a half-transparent mid grey, loaded by the sub-screen tests as
    // their tint.
    tint.pixels.assign(8 * 8 * 4, 128);
    menu_test::write_game_file("tint.tga", tga_encode(tint, 32, false));
  }
  void TearDown() override {
    platform::headless_clock::set_present_step(0);
    // The steps belong to the fixture object and die with it, so the pointer must not outlive the
    // test.
    script = nullptr;
    MENU_SCREEN_FIXTURE::TearDown();
  }
  // A screen of `count` selectable pictures in group 1 at y 100, 200, ..., focus on the first.
  void make_screen(MENU_SCREEN& screen, std::vector<ICON_PLACEMENT>& placements, std::vector<MENU_ICON>& icons,
                   int32_t count, uint16_t flags, int32_t x = 320) {
    // The screen points into placements, and the placements point into icons. Both vectors belong
    // to the caller and must stay alive and keep their size until run_screen has returned.
    icons.assign(static_cast<size_t>(count), picture(0));
    placements.assign(static_cast<size_t>(count), ICON_PLACEMENT{});
    for (int32_t i = 0; i < count; ++i) {
      // Results 10, 11, 12 and so on tell which icon ended the screen.
      icons[static_cast<size_t>(i)].result = static_cast<uint8_t>(10 + i);
      placements[static_cast<size_t>(i)] = {1, &icons[static_cast<size_t>(i)], static_cast<int16_t>(x),
                                            static_cast<int16_t>(100 * (i + 1)), nullptr};
    }
    screen.placement_count = static_cast<int16_t>(count);
    screen.placements = placements.data();
    screen.focus = &placements[0];
    screen.flags = flags;
    screen.frame_handler = scripted_pass;
  }
  SCRIPT steps;
};

}  // namespace

TEST_F(ScreenRunner, AHeldArrowMovesTheFocusOnceAndReturnEndsWithTheFocusedIconsResult) {
  MENU_SCREEN screen;
  std::vector<ICON_PLACEMENT> placements;
  std::vector<MENU_ICON> icons;
  make_screen(screen, placements, icons, 3, SCREEN_PICTURES);
  // Set for every state, so the trace goes on whether an icon is idle, focused or activated.
  for (auto& icon : icons) set_icon_callback(&icon, -1, trace_focus);
  traced = &screen;
  // Actions at pass n feed the events pass n + 1 reads.
  steps.at[1] = [] { key(KEY_DOWN, true); };
  // The key stays down for eight passes after it was fed, yet the focus may move by one icon only.
  steps.at[9] = [] { key(KEY_DOWN, false); };
  steps.at[11] = [] { key(KEY_RETURN, true); };
  run_screen(&screen);
  // The second icon has result 10 + 1. Return is fed in pass 11 and read in pass 12, which is
  // therefore the last.
  EXPECT_EQ(menu_result, 11);
  EXPECT_EQ(steps.pass, 12);
  // The pointer rested on the first icon: the keyboard move settles a pass late.
  ASSERT_EQ(focus_trace.size(), 12u);
  EXPECT_EQ(focus_trace[1], 0);
  EXPECT_EQ(focus_trace[2], 0);
  for (int32_t pass = 3; pass <= 12; ++pass) EXPECT_EQ(focus_trace[pass], 1) << "pass " << pass;
  // The runner has to leave its depth at 0 and the icon table empty, ready for another screen.
  EXPECT_EQ(screen_depth, 0);
  EXPECT_EQ(active_icons[0].icon, nullptr);
}

TEST_F(ScreenRunner, KeysDownWhenAScreenOpensAreEatenAndAnOpenResultIsDiscarded) {
  MENU_SCREEN screen;
  std::vector<ICON_PLACEMENT> placements;
  std::vector<MENU_ICON> icons;
  make_screen(screen, placements, icons, 2, SCREEN_PICTURES);
  // Two things could end this screen early: this result of 4, and the Return held from before,
  // which would give the first icon's 10. The count of three passes and the result 1 show that
  // neither took effect.
  screen.open = [](MENU_SCREEN*) { menu_result = 4; };
  key(KEY_RETURN, true);
  steps.at[3] = [] { menu_result = 1; };
  run_screen(&screen);
  EXPECT_EQ(menu_result, 1);
  EXPECT_EQ(steps.pass, 3);
}

// A menu_result of 0 means carry on, so a callback that leaves 0 there takes back the end that
// Escape asked for.
void clear_escape(MENU_SCREEN*) { menu_result = 0; }

TEST_F(ScreenRunner, EscapeEndsTheScreenUnlessItsCallbackKeepsItRunning) {
  struct CASE {
    SCREEN_HANDLER callback;
    int32_t passes;
    uint8_t result;
  };
  // Without a callback the screen ends in the very pass that sets Escape, so the key is looked at
  // after the frame handler has run. With clear_escape it goes on until the action of pass 6.
  for (const CASE& c : {CASE{nullptr, 3, MENU_RESULT_CANCEL}, CASE{clear_escape, 6, 1}}) {
    SCRIPT run;
    script = &run;
    MENU_SCREEN screen;
    std::vector<ICON_PLACEMENT> placements;
    std::vector<MENU_ICON> icons;
    make_screen(screen, placements, icons, 1, SCREEN_PICTURES);
    screen.open = [](MENU_SCREEN*) {};
    escape_callback = c.callback;
    // Written to the key table directly, because a fed event would not be seen until the next
    // pass.
    run.at[3] = [] { key_states[KEY_ESCAPE] = 0x80; };
    run.at[6] = [] { menu_result = 1; };
    run_screen(&screen);
    EXPECT_EQ(run.pass, c.passes);
    EXPECT_EQ(menu_result, c.result);
    EXPECT_EQ(key_states[KEY_ESCAPE], 0);
    // A global, so it is put back before the next case or test.
    escape_callback = nullptr;
  }
}

TEST_F(ScreenRunner, FlagsChangedWhileRunningAreUndoneAndAForeignFocusIsFatal) {
  MENU_SCREEN screen;
  std::vector<ICON_PLACEMENT> placements;
  std::vector<MENU_ICON> icons;
  make_screen(screen, placements, icons, 2, SCREEN_PICTURES);
  // The runner must restore the flags it found at the start, whatever a handler changes meanwhile.
  steps.at[2] = [&] { screen.flags |= SCREEN_POINTER | SCREEN_TEXTS; };
  steps.at[3] = [] { menu_result = 1; };
  run_screen(&screen);
  EXPECT_EQ(screen.flags, SCREEN_PICTURES);

  // Shares its icon with a real placement but is not in the screen's list. The focus is matched by
  // placement, so using the same icon does not help.
  ICON_PLACEMENT stranger{1, &icons[0], 0, 0, nullptr};
  screen.focus = &stranger;
  EXPECT_EXIT(run_screen(&screen), testing::ExitedWithCode(1), "Can't locate icon");
}

namespace {

// A sub-screen run from an icon's activation, optionally with a nested one inside it.
struct SUBSCREENS {
  // Three screens, each with its own placements and icons, kept together so that the pointers
  // between them last for the whole run.
  MENU_SCREEN parent, outer, inner;
  std::vector<ICON_PLACEMENT> parent_placements, outer_placements, inner_placements;
  std::vector<MENU_ICON> parent_icons, outer_icons, inner_icons;
  bool nested = false;
  // Seen inside the sub-screens.
  uint8_t parent_state_inside = 0xFF;
  // Starting values differ from what the tests expect, so a probe that is not reached fails its
  // check. For the texture -2 is used, since -1 already means that none is loaded.
  uint8_t running_inside = 0;
  uint8_t running_after_inner = 0;
  int32_t texture_after_inner = -2;
  uint8_t outer_state_after_inner = 0xFF;
  int32_t frozen_inside_inner = 0;
};
SUBSCREENS* subs = nullptr;

// Runs the inner screen from within an icon callback of the outer one, so this call returns only
// after the inner screen has closed. What it records afterwards shows the state handed back to the
// outer screen.
void open_inner(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  SCRIPT inner_script;
  inner_script.at[3] = [] {
    subs->frozen_inside_inner = frozen_levels();
    menu_result = 1;
  };
  SCRIPT* outer_script = script;
  script = &inner_script;
  run_screen(&subs->inner);
  // Put back before anything else runs, because inner_script is a local and the outer screen's
  // handler goes on using this pointer.
  script = outer_script;
  subs->running_after_inner = subscreen_running;
  subs->texture_after_inner = subscreen_texture();
  subs->outer_state_after_inner = subs->outer_placements[0].live->state;
  // The inner screen ended with 1 in the same global that the outer runner tests; left there, it
  // would close the outer screen too.
  menu_result = 0;
}

// The parent's counterpart of open_inner. Pass 2 notes what the running sub-screen sees of its
// parent, and pass 8 ends it. While an inner screen runs, its own script is counting, so the
// passes here stand still and pass 8 still comes after the inner one has closed.
void open_outer(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  SCRIPT outer_script;
  outer_script.at[2] = [] {
    subs->parent_state_inside = subs->parent_placements[0].live->state;
    subs->running_inside = subscreen_running;
    if (subs->nested) {
      // Activate the outer sub-screen's icon through Return, which opens the inner one.
      key(KEY_RETURN, true);
    }
  };
  outer_script.at[3] = [] { key(KEY_RETURN, false); };
  outer_script.at[8] = [] { menu_result = 1; };
  SCRIPT* parent_script = script;
  script = &outer_script;
  run_screen(&subs->outer);
  script = parent_script;
  // Cleared for the parent's sake, so that it runs on to the action of its own pass 6.
  menu_result = 0;
}

}  // namespace

class SubScreens : public ScreenRunner {
 protected:
  void SetUp() override {
    ScreenRunner::SetUp();
    subs = &s;
    set_subscreen_texture("tint.tga");
    set_tint_box(100, 100, 440, 280, 0);
    make_screen(s.parent, s.parent_placements, s.parent_icons, 2, SCREEN_PICTURES);
    // Set after make_screen, which assigns fresh icons and would wipe an event set earlier.
    s.parent_icons[0].slots[ICON_ACTIVATED].event = open_outer;
    const uint16_t sub_flags = SCREEN_PICTURES | SCREEN_SUBSCREEN | SCREEN_BACKDROP;
    make_screen(s.outer, s.outer_placements, s.outer_icons, 1, sub_flags, 500);
    s.outer_icons[0].slots[ICON_ACTIVATED].event = open_inner;
    make_screen(s.inner, s.inner_placements, s.inner_icons, 1, sub_flags, 100);
    // The parent's first icon is activated by Return in pass 2; it ends the parent at pass 6.
    steps.at[1] = [] { key(KEY_RETURN, true); };
    steps.at[2] = [] { key(KEY_RETURN, false); };
    // The sub-screen opens and closes within pass 2 of the parent, whose count waits for it, so
    // passes 5 and 6 see the parent restored.
    steps.at[6] = [] { menu_result = 1; };
  }
  void TearDown() override {
    subs = nullptr;
    ScreenRunner::TearDown();
  }
  SUBSCREENS s;
};

TEST_F(SubScreens, TheParentIsFrozenUnderTheSubScreenAndGetsItsStatesBack) {
  MENU_ICON* parent_first = nullptr;
  steps.at[5] = [&] {
    parent_first = s.parent_placements[0].live;
    EXPECT_EQ(current_icon, parent_first);
    EXPECT_EQ(parent_first->state, ICON_FOCUSED);  // activated comes back focused
    EXPECT_EQ(parent_first->flags & ICON_FROZEN, 0u);
    EXPECT_EQ(subscreen_running, 0);
  };
  run_screen(&s.parent);
  // While the sub-screen runs the parent's icon is disabled, so it cannot take input; its earlier
  // state has to be kept somewhere and given back.
  EXPECT_EQ(s.parent_state_inside, ICON_DISABLED);
  EXPECT_EQ(s.running_inside, 1);
  // Shows that the action of pass 5 ran, and with it the checks inside it.
  EXPECT_NE(parent_first, nullptr);
  EXPECT_EQ(menu_result, 1);
  EXPECT_EQ(frozen_levels(), 0);
  // The tint texture goes when the last sub-screen closes.
  EXPECT_EQ(subscreen_texture(), -1);
}

TEST_F(SubScreens, AnInnerSubScreenLeavesTheOuterOneFrozenParentAndTintInPlace) {
  s.nested = true;
  run_screen(&s.parent);
  // Two levels are frozen inside the inner screen: the parent and the outer sub-screen.
  EXPECT_EQ(s.frozen_inside_inner, 2);
  // Closing the inner screen undoes one level only. The outer one still counts as running, keeps
  // the tint texture and has its icon focused again, while the parent stays frozen until the outer
  // screen ends.
  EXPECT_EQ(s.running_after_inner, 1);
  EXPECT_GE(s.texture_after_inner, 0);
  EXPECT_EQ(s.outer_state_after_inner, ICON_FOCUSED);
  EXPECT_EQ(s.parent_state_inside, ICON_DISABLED);
  EXPECT_EQ(frozen_levels(), 0);
  EXPECT_EQ(subscreen_running, 0);
}

namespace {
void write_backdrop_files() {
  TGA_PICTURE picture_file;
  picture_file.width = 640;
  picture_file.height = 480;
  const std::vector<uint32_t> pixels = menu_test::fixture_backdrop_picture();
  picture_file.pixels.resize(pixels.size() * 4);
  // The picture already holds blue, green, red and alpha bytes in memory order, four to a pixel,
  // so it can be copied as it is.
  std::memcpy(picture_file.pixels.data(), pixels.data(), picture_file.pixels.size());
  menu_test::write_game_file("backdrop.tga", tga_encode(picture_file, 32, false));
  TGA_PICTURE small = picture_file;
  small.width = 320;
  small.height = 240;
  // Keeps the first 307200 of 1228800 bytes. The image is scrambled, as the row length has
  // changed, but only its size matters to the test.
  small.pixels.resize(320 * 240 * 4);
  menu_test::write_game_file("small.tga", tga_encode(small, 32, false));
  load_backdrop_tiles();
}
}  // namespace

TEST_F(ScreenRunner, ABackdropScreenOpensAndClosesItsBackdrop) {
  write_backdrop_files();

  const char* names[3] = {"", "backdrop.tga", ""};
  MENU_SCREEN screen;
  std::vector<ICON_PLACEMENT> placements;
  std::vector<MENU_ICON> icons;
  make_screen(screen, placements, icons, 1, SCREEN_PICTURES | SCREEN_BACKDROP);
  screen.backdrop_names = names;
  // No entrance frames are wanted here, so the backdrop must already be active when pass 2 looks.
  screen.transition = TRANSITION_AT_ONCE;
  steps.at[2] = [] {
    EXPECT_NE(backdrop_active(), 0);
    menu_result = 1;
  };
  run_screen(&screen);
  EXPECT_EQ(steps.pass, 2);
  // Closing the screen must also leave no transition remembered.
  EXPECT_EQ(current_transition().kind, 0);
  EXPECT_EQ(current_transition().parameter, 0);

  const char* wrong[3] = {"", "small.tga", ""};
  screen.backdrop_names = wrong;
  // A backdrop has to be 640 by 480; another size ends the program with a message naming the file
  // and its size. The child process takes the exit, so the same screen can be used again for the
  // missing file.
  EXPECT_EXIT(run_screen(&screen), testing::ExitedWithCode(1), "small.tga is 320 x 240");
  const char* missing[3] = {"", "missing.tga", ""};
  screen.backdrop_names = missing;
  EXPECT_EXIT(run_screen(&screen), testing::ExitedWithCode(1), "File not found: missing.tga");
}

TEST_F(ScreenRunner, AGrabbedSurfaceBecomesA640By480Picture) {
  platform::SURFACE_DESC desc;
  desc.width = 320;
  desc.height = 240;
  desc.format = platform::pixel_format_565();
  desc.caps = platform::SURFACE_OFFSCREEN;
  platform::SURFACE* source = platform::surface_create(desc);
  ASSERT_NE(source, nullptr);
  // Columns 160 to 319 of the source turn blue and the rest stays red, so the horizontal stretch
  // can be checked on both sides.
  const platform::RECT_I right_half{160, 0, 320, 240};
  platform::surface_fill(source, nullptr, platform::pixel_from_argb(desc.format, 0xFFFF0000u));
  platform::surface_fill(source, &right_half, platform::pixel_from_argb(desc.format, 0xFF0000FFu));
  uint32_t* pixels = grabbed_surface_to_picture(source);
  ASSERT_NE(pixels, nullptr);
  // Column 10 comes from source column 5, in the red half, and column 630 from 315, in the blue
  // half. The mask drops alpha, and full red must come back from 5 bits as 0xFF.
  EXPECT_EQ(pixels[100 * 640 + 10] & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(pixels[100 * 640 + 630] & 0xFFFFFFu, 0x0000FFu);
  // The last pixel of the picture: it must be filled, and opaque although the 565 source has no
  // alpha.
  EXPECT_EQ(pixels[479 * 640 + 639] >> 24, 0xFFu);
  // The picture is handed over to the caller, who frees it with delete[].
  delete[] pixels;
  grab_surface(source);
  platform::surface_release(source);  // the grab keeps its own copy
}

TEST_F(ScreenRunner, TransitionRowsDecideTheEntranceAndTheExit) {
  write_backdrop_files();
  const char* names[3] = {"", "backdrop.tga", ""};
  struct CASE {
    int32_t transition;
    TRANSITION_ROW remembered;
    int32_t backdrops_after;
  };
  // Seed 1 draws 41 (the new backdrop's parameter), then 18467: row 9 of the first table.
  for (const CASE& c : {CASE{0, {0, 25}, 0}, CASE{3, {0, 4}, 1}, CASE{TRANSITION_RANDOM, {0, 10}, 1}}) {
    // Two of the cases leave a backdrop open, which would spoil the count of the next one.
    destroy_all_backdrops();
    // Seeded again for each case, so the random row does not depend on how many numbers earlier
    // cases drew.
    random_seed(1);
    SCRIPT run;
    script = &run;
    MENU_SCREEN screen;
    std::vector<ICON_PLACEMENT> placements;
    std::vector<MENU_ICON> icons;
    make_screen(screen, placements, icons, 1, SCREEN_PICTURES | SCREEN_BACKDROP);
    screen.backdrop_names = names;
    screen.transition = c.transition;
    run.at[2] = [] { menu_result = 1; };
    // The count is a running total, so only the difference belongs to this run.
    const int32_t presents = platform::headless_window::present_count();
    run_screen(&screen);
    EXPECT_EQ(run.pass, 2);
    EXPECT_EQ(current_transition().kind, c.remembered.kind) << c.transition;
    EXPECT_EQ(current_transition().parameter, c.remembered.parameter) << c.transition;
    // The entrance ran frames of its own before the two passes.
    EXPECT_GT(platform::headless_window::present_count() - presents, 3) << c.transition;
    int32_t active = 0;
    // Counts the backdrops still open after the screen has closed: none for transition 0, one for
    // the other two.
    for (int32_t i = 0; i < 2; ++i) active += backdrop_at(-1, i) != nullptr ? 1 : 0;
    EXPECT_EQ(active, c.backdrops_after) << c.transition;
  }
}
