/*
 * Feeds made-up keyboard, mouse and joystick input into the input layer and checks what a program
 * reads back. Input enters as SDL events, through direct feed calls, or from a text script driven
 * by the headless clock and frame count. It comes out as buffered events, as device state, or as
 * the key state and cursor position that need no reader. The devices, clock and script are shared
 * by the whole process, so tests that use them start from a reset. A reader is configured first
 * and acquired last, and input reaches it from then on.
 */
#include "platform/input_devices.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless_input.h"
#include "platform/input_test_support.h"
#include "platform/window.h"
#include "platform/sdl/sdl_input.h"

using namespace platform;

namespace {

// Holds one input system and the readers opened from it. Readers are released before the system
// that created them, so a test that opens one by hand must add it to made.
class InputDevices : public testing::Test {
 protected:
  void SetUp() override {
    // Puts shared input back to its starting state; the times expected in the script tests count
    // from a clock at zero.
    input_test_support::reset_headless_input();
    ASSERT_EQ(input_system_create(nullptr, INPUT_VERSION, &system), DI_OK);
  }
  void TearDown() override {
    for (INPUT_READER* r : made) r->release();
    system->release();
  }
  // Opens the device at instance_index among those of the type and returns it ready to read. The
  // settings come before acquire(), because an acquired reader refuses changes such as a new
  // range. A buffer of 0 leaves the buffer size unset.
  INPUT_READER* reader(uint32_t type, INPUT_DATA_FORMAT format, uint32_t buffer = 16, uint32_t instance_index = 0) {
    struct FOUND {
      std::vector<INPUT_DEVICE_INSTANCE> all;
    } found;
    system->enum_devices(
        type, [](const INPUT_DEVICE_INSTANCE& d, void* user) {
          // The callback cannot capture, so the list reaches it through the user pointer.
          // Returning true asks for the next device.
          static_cast<FOUND*>(user)->all.push_back(d);
          return true;
        },
        &found);
    EXPECT_GT(found.all.size(), instance_index);
    INPUT_READER* r = nullptr;
    // at() throws if the device is missing, so the test stops here after the failed check above
    // instead of reading past the list.
    EXPECT_EQ(system->create_device(found.all.at(instance_index), &r), DI_OK);
    EXPECT_EQ(r->set_cooperative_level(nullptr, INPUT_COOP_NONEXCLUSIVE | INPUT_COOP_FOREGROUND), DI_OK);
    EXPECT_EQ(r->set_data_format(format), DI_OK);
    if (buffer != 0) {
      EXPECT_EQ(r->set_buffer_size(buffer), DI_OK);
    }
    EXPECT_EQ(r->acquire(), DI_OK);
    made.push_back(r);
    return r;
  }
  // Takes the waiting events out of the reader's buffer. The count goes in as the room available
  // and comes back as the number filled in, which the resize then applies. Room for 64 is more
  // than the usual buffer of 16, so one call empties it.
  std::vector<INPUT_EVENT> drain(INPUT_READER* r, int32_t* result = nullptr) {
    std::vector<INPUT_EVENT> events(64);
    uint32_t count = 64;
    const int32_t got = r->get_device_data(events.data(), &count);
    if (result != nullptr) *result = got;
    events.resize(count);
    return events;
  }
  INPUT_SYSTEM* system = nullptr;
  std::vector<INPUT_READER*> made;
};

SDL_Event key_event(SDL_Scancode code, bool down, uint32_t time, uint8_t repeat = 0) {
  SDL_Event e;
  // Clears the whole union, so fields not set below do not hold leftover bytes.
  SDL_zero(e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.timestamp = time;
  e.key.repeat = repeat;
  e.key.keysym.scancode = code;
  return e;
}

}  // namespace

TEST(ScanCodes, SdlKeysMapToTheServiceScanCodes) {
  struct CASE {
    SDL_Scancode sdl;
    uint8_t code;
  };
  const CASE cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},        {SDL_SCANCODE_0, 0x0B},     {SDL_SCANCODE_Q, 0x10},
      {SDL_SCANCODE_P, 0x19},      {SDL_SCANCODE_RETURN, 0x1C},   {SDL_SCANCODE_A, 0x1E},     {SDL_SCANCODE_L, 0x26},
      {SDL_SCANCODE_Z, 0x2C},      {SDL_SCANCODE_M, 0x32},        {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_F1, 0x3B},
      {SDL_SCANCODE_F10, 0x44},    {SDL_SCANCODE_F12, 0x58},      {SDL_SCANCODE_KP_ENTER, 0x9C},
      {SDL_SCANCODE_RCTRL, 0x9D},  {SDL_SCANCODE_RALT, 0xB8},     {SDL_SCANCODE_HOME, 0xC7},  {SDL_SCANCODE_UP, 0xC8},
      {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB},     {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
      {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3},
  };
  for (const CASE& c : cases) EXPECT_EQ(dik_from_sdl_scancode(c.sdl), c.code) << SDL_GetScancodeName(c.sdl);
  // No two keys share a code, apart from the two names of the key beside Return.
  std::set<uint8_t> seen;
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) {
    const uint8_t code = dik_from_sdl_scancode(s);
    // Code 0 means that the key has no scan code, and many keys may share that.
    if (code == 0 || s == SDL_SCANCODE_NONUSHASH) continue;
    EXPECT_TRUE(seen.insert(code).second) << "code " << int(code);
  }
  // One below and one past the valid range: both must give 0 and not index outside a table.
  EXPECT_EQ(dik_from_sdl_scancode(-1), 0);
  EXPECT_EQ(dik_from_sdl_scancode(SDL_NUM_SCANCODES), 0);
}

TEST_F(InputDevices, SdlKeyEventsReachEveryKeyboardReaderWithTheirTimes) {
  INPUT_READER* menus = reader(INPUT_TYPE_KEYBOARD, INPUT_DATA_FORMAT::keyboard);
  INPUT_READER* match = reader(INPUT_TYPE_KEYBOARD, INPUT_DATA_FORMAT::keyboard);
  SDL_Event down = key_event(SDL_SCANCODE_RETURN, true, 1234);
  SDL_Event repeat = key_event(SDL_SCANCODE_RETURN, true, 1300, 1);
  SDL_Event up = key_event(SDL_SCANCODE_RETURN, false, 1400);
  input_feed_sdl_event(&down);
  input_feed_sdl_event(&repeat);
  input_feed_sdl_event(&up);
  // Both readers get their own copy, so draining the first leaves the second full. Three events
  // went in, but the auto-repeat is dropped, which leaves the press (0x80) and the release (0).
  for (INPUT_READER* r : {menus, match}) {
    const std::vector<INPUT_EVENT> events = drain(r);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].offset, 0x1Cu);
    EXPECT_EQ(events[0].data, 0x80u);
    EXPECT_EQ(events[0].time_stamp, 1234u);
    EXPECT_EQ(events[1].data, 0u);
    EXPECT_LT(events[0].sequence, events[1].sequence);
  }
}

TEST_F(InputDevices, FullBufferKeepsItsEventsAndReportsTheOverflow) {
  INPUT_READER* r = reader(INPUT_TYPE_KEYBOARD, INPUT_DATA_FORMAT::keyboard);
  // Codes 0x10 to 0x23 go into a buffer of 16. The first sixteen, up to 0x1F, are kept and the
  // last four are lost.
  for (uint8_t i = 0; i < 20; ++i) input_feed_key(static_cast<uint8_t>(0x10 + i), true, i);
  int32_t result = DI_OK;
  const std::vector<INPUT_EVENT> events = drain(r, &result);
  EXPECT_EQ(result, DI_BUFFEROVERFLOW);
  ASSERT_EQ(events.size(), 16u);
  EXPECT_EQ(events.front().offset, 0x10u);
  EXPECT_EQ(events.back().offset, 0x1Fu);
  // The overflow is reported once, together with the events that were kept; the next read is
  // normal again.
  drain(r, &result);
  EXPECT_EQ(result, DI_OK);
}

TEST_F(InputDevices, ForegroundReaderLosesItsInputWhileTheWindowIsUnfocused) {
  INPUT_READER* r = reader(INPUT_TYPE_KEYBOARD, INPUT_DATA_FORMAT::keyboard);
  // This press is waiting in the buffer when the focus goes, and must not turn up later.
  input_feed_key(0x01, true, 5);
  input_set_window_focus(false);
  int32_t result = DI_OK;
  // The first read after the loss reports lost input, and the next one that the reader is no
  // longer acquired. It does not recover by itself: acquire() must be called again, and that is
  // refused until the focus is back.
  EXPECT_TRUE(drain(r, &result).empty());
  EXPECT_EQ(result, DIERR_INPUTLOST);
  drain(r, &result);
  EXPECT_EQ(result, DIERR_NOTACQUIRED);
  EXPECT_EQ(r->acquire(), DIERR_OTHERAPPHASPRIO);
  input_set_window_focus(true);
  EXPECT_EQ(r->acquire(), DI_OK);
  EXPECT_TRUE(drain(r, &result).empty());  // what came before the loss is gone
  EXPECT_EQ(result, DI_OK);
}

TEST_F(InputDevices, JoystickAxesTakeTheRangeAndDeadZoneOfTheReader) {
  input_attach_joystick("pad", 2, 32);
  INPUT_READER* r = nullptr;
  {
    INPUT_DEVICE_INSTANCE d;
    system->enum_devices(
        INPUT_TYPE_JOYSTICK, [](const INPUT_DEVICE_INSTANCE& found, void* user) {
          *static_cast<INPUT_DEVICE_INSTANCE*>(user) = found;
          // Returning false stops at the first joystick, which d then holds.
          return false;
        },
        &d);
    ASSERT_EQ(system->create_device(d, &r), DI_OK);
    made.push_back(r);
  }
  r->set_cooperative_level(nullptr, INPUT_COOP_NONEXCLUSIVE | INPUT_COOP_FOREGROUND);
  r->set_data_format(INPUT_DATA_FORMAT::joystick);
  for (uint32_t axis : {JOYSTICK_OFFSET_X, JOYSTICK_OFFSET_Y}) {
    // Range and dead zone are set per axis and before acquire(); the same call made afterwards
    // gives DIERR_ACQUIRED.
    ASSERT_EQ(r->set_range(axis, 0, 32767), DI_OK);
    ASSERT_EQ(r->set_dead_zone(axis, 1000), DI_OK);
  }
  ASSERT_EQ(r->acquire(), DI_OK);
  EXPECT_EQ(r->set_range(JOYSTICK_OFFSET_X, 0, 10), DIERR_ACQUIRED);
  // Outside the dead zone the value is stretched over the travel that remains. For raw 18022,
  // about 14745 of the 29490 steps beyond the dead zone are used, which is half, so the result is
  // 16384 plus half of 16383, rounded to 24576.
  struct CASE {
    int32_t raw;
    int32_t value;
  };
  // The dead zone is a tenth of each half's travel; a centred stick reads exactly 16384.
  for (const CASE& c : {CASE{0, 16384}, CASE{-1, 16384}, CASE{3276, 16384}, CASE{-3276, 16384}, CASE{-32768, 0},
                        CASE{32767, 32767}, CASE{18022, 24576}}) {
    input_set_joystick_axis(0, 0, c.raw);
    // The second axis gets the negated value to test the other half of the travel. For -32768 that
    // is 32768, one past the 16-bit range, and it must read as the top end.
    input_set_joystick_axis(0, 1, -c.raw);
    JOYSTICK_STATE s;
    ASSERT_EQ(r->poll(), DI_OK);
    ASSERT_EQ(r->get_joystick_state(&s), DI_OK);
    EXPECT_EQ(s.x, c.value) << c.raw;
    // In general the two readings add up to 32768: 24576 on x goes with 8192 on y. The ends
    // differ. Raw 32768 is held to 32767, and raw -32767 is one step short of the low end and
    // reads 1, not 0.
    EXPECT_EQ(s.y, c.raw == -32768 ? 32767 : c.raw == 32767 ? 1 : 32768 - c.value) << c.raw;
  }
}

TEST_F(InputDevices, MouseGivesRelativeEventsOrAbsolutePositions) {
  INPUT_READER* relative = reader(INPUT_TYPE_MOUSE, INPUT_DATA_FORMAT::mouse);
  INPUT_READER* absolute = nullptr;
  {
    INPUT_DEVICE_INSTANCE d{2, INPUT_TYPE_MOUSE, "Mouse"};
    ASSERT_EQ(system->create_device(d, &absolute), DI_OK);
    made.push_back(absolute);
    absolute->set_cooperative_level(nullptr, INPUT_COOP_NONEXCLUSIVE | INPUT_COOP_FOREGROUND);
    absolute->set_data_format(INPUT_DATA_FORMAT::mouse);
    absolute->set_buffer_size(16);
    // The axis mode belongs to this reader alone; the other still gets relative moves from the
    // same input.
    absolute->set_axis_mode_absolute(true);
    ASSERT_EQ(absolute->acquire(), DI_OK);
  }
  cursor_set_position(100, 100);
  input_feed_mouse_motion(5, -3, 1);
  input_feed_mouse_motion(2, 0, 2);
  input_feed_mouse_button(1, true, 3);
  const std::vector<INPUT_EVENT> r = drain(relative);
  // The first motion gives an x and a y event, the second gives x only because its y is 0, and the
  // button gives the fourth.
  ASSERT_EQ(r.size(), 4u);
  // Event data is unsigned, so a move to the left or up needs the cast to show its sign.
  EXPECT_EQ(static_cast<int32_t>(r[1].data), -3);
  EXPECT_EQ(r[2].data, 2u);
  EXPECT_EQ(r[3].offset, MOUSE_OFFSET_BUTTON0 + 1);
  const std::vector<INPUT_EVENT> a = drain(absolute);
  ASSERT_EQ(a.size(), 4u);
  // The running total 5 + 2. It does not start from the cursor position of 100.
  EXPECT_EQ(a[2].data, 7u);
  MOUSE_STATE state;
  ASSERT_EQ(relative->get_mouse_state(&state), DI_OK);
  // Draining the events did not use up the device state, which still holds the summed moves.
  EXPECT_EQ(state.x, 7);
  EXPECT_EQ(state.buttons[1], 0x80);
  int32_t x = 0, y = 0;
  cursor_position(&x, &y);
  // The cursor moves along with the fed motion: 100 + 5 + 2 across and 100 - 3 down.
  EXPECT_EQ(x, 107);
  EXPECT_EQ(y, 97);
}

TEST_F(InputDevices, ScriptRunsByClockAndByFrame) {
  INPUT_READER* keys = reader(INPUT_TYPE_KEYBOARD, INPUT_DATA_FORMAT::keyboard);
  std::string error;
  // A plain number is a clock time, @2 waits for the second frame, and # starts a comment. A key
  // can be given by name or by scan code, so 0x01 releases the same escape key.
  ASSERT_TRUE(headless_input::load_script_text("# menus\n"
                                               "100 keyboard down escape\n"
                                               "@2 keyboard down return\n"
                                               "250 keyboard up 0x01\n"
                                               "300 mouse cursor 40 50\n",
                                               &error))
      << error;
  EXPECT_EQ(get_async_key_state(VIRTUAL_KEY_ESCAPE), 0);
  headless_clock::advance(100);
  // The top bit means held. The cast keeps the signed 16-bit result from comparing as a negative
  // number.
  EXPECT_EQ(static_cast<uint16_t>(get_async_key_state(VIRTUAL_KEY_ESCAPE)), 0x8000);
  headless_input::on_frame();
  // Only the escape press has arrived: the return key is tied to frame 2 and this is frame 1.
  EXPECT_EQ(drain(keys).size(), 1u);
  headless_input::on_frame();
  std::vector<INPUT_EVENT> events = drain(keys);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].offset, 0x1Cu);
  // A frame line has no clock time of its own, so it is stamped with the current time.
  EXPECT_EQ(events[0].time_stamp, 100u);
  headless_clock::advance(200);
  events = drain(keys);
  ASSERT_EQ(events.size(), 1u);
  // The clock jumped from 100 to 300, yet the event carries the 250 of its line and not the time
  // at which it was run.
  EXPECT_EQ(events[0].time_stamp, 250u);
  EXPECT_EQ(get_async_key_state(VIRTUAL_KEY_ESCAPE), 0);
  int32_t x = 0, y = 0;
  cursor_position(&x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 50);
}

TEST_F(InputDevices, TheReplaysLettersAreHeldOrNotAndOtherLettersReadAsUp) {
  std::string error;
  ASSERT_TRUE(headless_input::load_script_text("10 keyboard down b\n"
                                               "10 keyboard down m\n"
                                               "10 keyboard down v\n"
                                               "20 keyboard up b\n"
                                               "20 keyboard down n\n",
                                               &error))
      << error;
  headless_clock::advance(10);
  EXPECT_EQ(static_cast<uint16_t>(get_async_key_state(VIRTUAL_KEY_B)), 0x8000);
  EXPECT_EQ(get_async_key_state(VIRTUAL_KEY_N), 0);
  EXPECT_EQ(static_cast<uint16_t>(get_async_key_state(VIRTUAL_KEY_M)), 0x8000);
  // The script pressed v at 10 as well, but this call reports it as up.
  EXPECT_EQ(get_async_key_state('V'), 0);
  headless_clock::advance(10);
  EXPECT_EQ(get_async_key_state(VIRTUAL_KEY_B), 0);
  EXPECT_EQ(static_cast<uint16_t>(get_async_key_state(VIRTUAL_KEY_N)), 0x8000);
}

TEST(InputScript, UnreadableLinesAreRefusedWithTheirNumber) {
  struct CASE {
    const char* text;
    const char* error;
  };
  const CASE cases[] = {
      {"10 keyboard down nokey\n", "line 1: "},
      {"\n10 mouse button 7 down\n", "line 2: "},
      {"20 keyboard down a\n10 keyboard up a\n", "line 2: time goes back"},
      {"x keyboard down a\n", "line 1: bad time \"x\""},
      {"10 joystick axis 0 z 5\n", "line 1: "},
  };
  for (const CASE& c : cases) {
    std::string error;
    EXPECT_FALSE(headless_input::load_script_text(c.text, &error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  EXPECT_EQ(headless_input::scan_code_of("F12"), 0x58);
  EXPECT_EQ(headless_input::scan_code_of("k"), 0x25);
  // The key labelled 9 would have code 0x0A, so reading the text as a key name would give 10.
  EXPECT_EQ(headless_input::scan_code_of("9"), 9);  // numbers are scan codes
}

TEST(InputScript, TheEnvironmentNamesTheScriptReadAtTheFirstInputObject) {
  const std::string good = "input_script_good.txt";
  const std::string bad = "input_script_bad.txt";
  FILE* f = std::fopen(good.c_str(), "w");
  std::fputs("0 joystick attach\n20 keyboard down escape\n", f);
  // Closed before the child process opens it, so the text is on disk.
  std::fclose(f);
  f = std::fopen(bad.c_str(), "w");
  std::fputs("20 keyboard sideways escape\n", f);
  std::fclose(f);
  // Runs in a child process, so the environment variable and the loaded script do not reach later
  // tests. The result comes back as the exit code and the text on stderr.
  EXPECT_EXIT(
      {
        input_test_support::reset_headless_input();
        setenv("TRYZONE_INPUT_SCRIPT", good.c_str(), 1);
        INPUT_SYSTEM* system = nullptr;
        input_system_create(nullptr, INPUT_VERSION, &system);
        headless_clock::advance(20);
        std::fprintf(stderr, "joysticks %d escape %d\n", input_attached_joystick_count(),
                     get_async_key_state(VIRTUAL_KEY_ESCAPE) != 0);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "joysticks 1 escape 1");
  // Nothing in the block calls exit, so creating the input system must itself end the process with
  // code 1 and name the file and line.
  EXPECT_EXIT(
      {
        input_test_support::reset_headless_input();
        setenv("TRYZONE_INPUT_SCRIPT", bad.c_str(), 1);
        INPUT_SYSTEM* system = nullptr;
        input_system_create(nullptr, INPUT_VERSION, &system);
      },
      testing::ExitedWithCode(1), "input_script_bad.txt\", line 1: ");
}

TEST(InputScript, MarkedLinesCountFromTheLatestPostingOfTheirMark) {
  input_test_support::reset_headless_input();
  // Marks must be declared before the script is loaded, since a line with an unknown mark is
  // refused.
  headless_input::declare_marks({"menu", "toss"});
  std::string error;
  ASSERT_TRUE(headless_input::load_script_text("menu+100 keyboard down escape\n"
                                               "toss+0 keyboard up escape\n"
                                               "menu+0500 mouse cursor 7 9\n",
                                               &error))
      << error;
  headless_clock::advance(1000);
  headless_input::on_frame();
  EXPECT_EQ(get_async_key_state(VIRTUAL_KEY_ESCAPE), 0) << "no mark posted yet";
  // Posted at 1000, so the first line is due at 1100: not yet at 1099, but one step later.
  headless_input::post_mark("menu");
  headless_clock::advance(99);
  headless_input::on_frame();
  EXPECT_EQ(get_async_key_state(VIRTUAL_KEY_ESCAPE), 0);
  headless_clock::advance(1);
  headless_input::on_frame();
  EXPECT_NE(get_async_key_state(VIRTUAL_KEY_ESCAPE), 0);
  // The toss line holds back the later menu line until its own mark comes.
  const auto cursor_x = [] {
    int32_t x = 0, y = 0;
    cursor_position(&x, &y);
    return x;
  };
  cursor_set_position(0, 0);
  // The clock is now 2100. Counted from the first posting, the cursor line was due at 1500, but
  // lines run in order and the toss line is still waiting.
  headless_clock::advance(1000);
  headless_input::on_frame();
  EXPECT_EQ(cursor_x(), 0);
  headless_input::post_mark("menu");  // again: the cursor line counts from here
  headless_input::post_mark("toss");
  // toss+0 is due at once and releases escape. The cursor line now counts from 2100 and is due at
  // 2600.
  headless_input::on_frame();
  EXPECT_EQ(get_async_key_state(VIRTUAL_KEY_ESCAPE), 0);
  headless_clock::advance(499);
  headless_input::on_frame();
  // The clock is at 2599. Read as octal, 0500 would be 320 and the cursor would have moved at
  // 2420.
  EXPECT_EQ(cursor_x(), 0);
  headless_clock::advance(1);
  headless_input::on_frame();
  EXPECT_EQ(cursor_x(), 7) << "500 decimal, not octal";
  uint32_t at = 0;
  EXPECT_TRUE(headless_input::mark_time("menu", &at));
  EXPECT_EQ(at, 2100u);
  // Empties the list of marks so that later tests start with none declared.
  headless_input::declare_marks({});
  input_test_support::reset_headless_input();
}

TEST(InputScript, MarksTheProgramDidNotDeclareAreRefused) {
  input_test_support::reset_headless_input();
  headless_input::declare_marks({"menu"});
  // In order: an undeclared name, no number, no name, a negative number, and a time that goes back
  // within one mark.
  const char* const bad[] = {"tos+10 keyboard down a\n", "menu+ keyboard down a\n", "+10 keyboard down a\n",
                             "menu+-5 keyboard down a\n", "menu+20 keyboard down a\nmenu+10 keyboard up a\n"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(headless_input::load_script_text(text, &error)) << text;
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
  }
  std::string error;
  // The lower number is accepted here because the two lines count from different starting points,
  // the mark and the clock.
  EXPECT_TRUE(headless_input::load_script_text("menu+20 keyboard down a\n10 keyboard up a\n", &error)) << error;
  headless_input::declare_marks({});
  input_test_support::reset_headless_input();
}
