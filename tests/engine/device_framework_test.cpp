/*
 * Runs the display set-up against the headless platform and checks the resulting context, the
 * remembered record and the message boxes. The table-driven part injects faults and a starting
 * file, calls run_setup, then hands a snapshot to the scenario's own check. The dialog tests begin
 * with a working full-screen set-up, script the user's answer and call driver_change_device. The
 * presenting tests swap buffers and look at what the window was shown. All file access is
 * relative, so it relies on the fixture having moved into its own folder.
 */
#include <cstring>
#include <functional>

#include "display_test_support.h"
#include "platform/driver_choice_dialog.h"
#include "platform/system.h"

using namespace platform;

// What each scenario may look at after its set-up.
struct DISPLAY_FIXTURE_VIEW {
  // A reference to the fixture's live context, unlike the other fields, which are copies taken
  // after the set-up.
  const DRIVER_CONTEXT& context;
  std::vector<uint8_t> file_after;
  // Kept apart from the contents because read_file gives an empty vector for a missing file as
  // well as for an empty one.
  bool file_exists_after;
  std::vector<uint8_t> file_before;
  std::string last_box;
  size_t box_count;
};

namespace {

// Cuts at the first zero byte inside the field. Without one, find returns npos and the whole field
// comes back, so a full field is read without running into the next.
std::string text_at(const std::vector<uint8_t>& bytes, size_t offset, size_t length) {
  std::string s(reinterpret_cast<const char*>(bytes.data()) + offset, length);
  return s.substr(0, s.find('\0'));
}

// Reads a little-endian value whatever the host order. The top byte is widened to unsigned before
// the shift, because shifting a large byte into the sign bit of an int is best avoided.
int32_t int_at(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<int32_t>(bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
                              (static_cast<uint32_t>(bytes[offset + 3]) << 24));
}

const std::vector<uint8_t> NO_FILE = {0xEE};  // marker: start without "devconfig.dat"

struct SCENARIO {
  const char* name;
  // Parsed by display_faults_parse before the set-up; an empty string asks for no faults.
  const char* faults;
  bool full_screen;
  std::vector<uint8_t> file;  // contents of "devconfig.dat" before the set-up
  // What run_setup must return: 1 when a context was set up, 0 when the set-up gave up.
  int32_t result;
  std::function<void(const DISPLAY_FIXTURE_VIEW&)> check;
};

}  // namespace


// The parameter is an index into scenarios(), so the table's order sets the numbering.
class DeviceFramework : public DISPLAY_FIXTURE, public ::testing::WithParamInterface<int> {};

namespace {

// The record is 40 bytes of driver text, 48 of mode text, then the windowed and valid integers at
// 88 and 92, which makes 96 bytes.
void expect_remembered_640(const DISPLAY_FIXTURE_VIEW& v) {
  ASSERT_EQ(v.file_after.size(), 96u);
  EXPECT_EQ(text_at(v.file_after, 0, 40), "Primary Display Driver");
  EXPECT_EQ(text_at(v.file_after, 40, 48), "640 x 480 x 16");
  EXPECT_EQ(int_at(v.file_after, 88), 0);
  EXPECT_EQ(int_at(v.file_after, 92), 1);
}

std::vector<SCENARIO> scenarios() {
  // Both texts are filled with X and have no terminator. Bytes 92 to 95 are 1, 0, 0, 0, so the
  // record still counts as valid, and bytes 88 to 91 make it full screen; only the texts fail to
  // match.
  std::vector<uint8_t> unterminated(96, 'X');
  unterminated[92] = 1;
  unterminated[93] = unterminated[94] = unterminated[95] = 0;
  unterminated[88] = unterminated[89] = unterminated[90] = unterminated[91] = 0;
  return {
      {"FirstRunCreatesAndFillsTheFile", "", true, NO_FILE, 1,
       [](const DISPLAY_FIXTURE_VIEW& v) {
         expect_remembered_640(v);
         EXPECT_EQ(v.context.has_3d_device, 1);
         EXPECT_EQ(v.context.full_screen, 1);
         EXPECT_EQ(v.box_count, 0u);
         // The states every new device starts with.
         EXPECT_EQ(device_get_stage_state(v.context.device, 0, SS_MIN_FILTER), static_cast<uint32_t>(FILTER_LINEAR));
         EXPECT_EQ(device_get_stage_state(v.context.device, 0, SS_MAG_FILTER), static_cast<uint32_t>(FILTER_LINEAR));
         EXPECT_EQ(device_get_render_state(v.context.device, RS_DITHER), 1u);
         EXPECT_EQ(device_get_render_state(v.context.device, RS_TEXTURE_PERSPECTIVE), 1u);
         EXPECT_EQ(device_get_render_state(v.context.device, RS_SPECULAR), 0u);
       }},
      {"RecordOfAnAbsentDriverKeepsTheDefault", "", true, config_bytes("Gone Accelerator", "800 x 600 x 16", 0, 1), 1,
       [](const DISPLAY_FIXTURE_VIEW& v) {
         // The record is valid but its driver is not found, so its 800 x 600 mode is dropped too
         // and the file is rewritten with the default.
         EXPECT_EQ(v.context.width, 640);
         EXPECT_EQ(framework_current_device()->hardware, 1);
         expect_remembered_640(v);
       }},
      {"RecordChoosesItsMode", "", true, config_bytes("Primary Display Driver", "800 x 600 x 16", 0, 1), 1,
       [](const DISPLAY_FIXTURE_VIEW& v) {
         // run_setup asks for 640 by 480, so a width of 800 can only come from the record.
         EXPECT_EQ(v.context.width, 800);
         EXPECT_EQ(v.context.height, 600);
         EXPECT_EQ(text_at(v.file_after, 40, 48), "800 x 600 x 16");
       }},
      {"LongerFileIsReadForItsFirstRecordOnly", "", true,
       [] {
         std::vector<uint8_t> b = config_bytes("Primary Display Driver", "1024 x 768 x 32", 0, 1);
         // The first 96 bytes stay a proper record; the filler after them must have no effect.
         b.resize(4096, 0xAB);
         return b;
       }(),
       1, [](const DISPLAY_FIXTURE_VIEW& v) { EXPECT_EQ(v.context.width, 1024); }},
      {"HardwareFailingTwiceSwitchesToSoftware", "device_create_fails=2", true, NO_FILE, 1,
       [](const DISPLAY_FIXTURE_VIEW& v) {
         const std::string tail = "Switching to software rasterizer.";
         // Guards the subtraction below, which would wrap round for a box text shorter than the
         // tail.
         ASSERT_GE(v.last_box.size(), tail.size());
         EXPECT_EQ(v.last_box.substr(v.last_box.size() - tail.size()), tail);
         EXPECT_EQ(v.context.has_3d_device, 0);
         EXPECT_EQ(framework_current_device()->hardware, 0);
         EXPECT_NE(v.context.device, nullptr);
       }},
      {"NoHardwareDeviceUsesEmulation", "no_hardware", true, NO_FILE, 1,
       [](const DISPLAY_FIXTURE_VIEW& v) {
         EXPECT_EQ(v.context.has_3d_device, 0);
         EXPECT_EQ(v.box_count, 0u);
       }},
      {"WindowOnAnEightBitDesktopFails", "desktop_8bit", false, NO_FILE, 0,
       [](const DISPLAY_FIXTURE_VIEW& v) {
         EXPECT_EQ(v.last_box, std::string(framework_error_text(FW_NEEDS_16_BIT_DESKTOP)) + "\n\nThis sample will now exit.");
       }},
      {"TenGarbageBytesAreIgnored", "", true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1,
       [](const DISPLAY_FIXTURE_VIEW& v) { expect_remembered_640(v); }},
      {"UnterminatedTextsAreReadWithinTheirFields", "", true, unterminated, 1,
       [](const DISPLAY_FIXTURE_VIEW& v) {
         EXPECT_EQ(v.context.width, 640);
         expect_remembered_640(v);
       }},
      {"WindowChoiceLeavesTheFileAlone", "", true, config_bytes("Primary Display Driver", "640 x 480 x 16", 1, 1), 1,
       [](const DISPLAY_FIXTURE_VIEW& v) {
         // The set-up was asked for full screen, but the windowed field of 1 in the record wins.
         EXPECT_EQ(v.context.full_screen, 0);
         EXPECT_EQ(v.file_after, v.file_before);
         EXPECT_EQ(v.context.back_surface->desc.format.bits, 16u);
       }},
      {"WindowedFirstRunLeavesAnEmptyFile", "", false, NO_FILE, 1,
       [](const DISPLAY_FIXTURE_VIEW& v) {
         // A windowed start creates the file without writing a record, so existence and emptiness
         // are checked separately.
         EXPECT_TRUE(v.file_exists_after);
         EXPECT_TRUE(v.file_after.empty());
         EXPECT_EQ(v.context.full_screen, 0);
         EXPECT_EQ(v.context.width, 640);
       }},
      {"OutOfVideoMemoryFallsBackToSoftware", "out_of_video_memory=2", true, NO_FILE, 1,
       [](const DISPLAY_FIXTURE_VIEW& v) {
         EXPECT_NE(v.last_box.find("insufficient video memory"), std::string::npos);
         EXPECT_EQ(v.context.has_3d_device, 0);
       }},
      {"SoftwareFailingTooEndsTheSetUpInsteadOfLooping", "out_of_video_memory=50", true, NO_FILE, 0,
       [](const DISPLAY_FIXTURE_VIEW& v) {
         // With failures left over after the switch, a set-up that kept retrying would show this
         // text repeatedly. Counting every recorded box, not just the last, proves it switched
         // once and then gave up.
         size_t switches = 0;
         for (const MESSAGE_BOX_RECORD& box : headless_system::message_boxes())
           switches += box.text.find("Switching to software rasterizer.") != std::string::npos ? 1 : 0;
         EXPECT_EQ(switches, 1u);
         EXPECT_NE(v.last_box.find("This sample will now exit."), std::string::npos);
       }},
      {"FullScreenPrefersASecondaryDriver", "secondary_driver", true, NO_FILE, 1,
       [](const DISPLAY_FIXTURE_VIEW& v) {
         // Drivers are numbered from 0, so 1 is the secondary one.
         EXPECT_EQ(framework_current_driver(), 1);
         EXPECT_EQ(text_at(v.file_after, 0, 40), "Secondary 3D Accelerator");
       }},
  };
}

}  // namespace

// Faults and file must be in place before run_setup, since both act during it. The snapshot is
// built afterwards, and the check also runs for scenarios whose expected result is 0.
TEST_P(DeviceFramework, SetUpScenario) {
  const SCENARIO s = scenarios()[static_cast<size_t>(GetParam())];
  SCOPED_TRACE(s.name);
  ASSERT_TRUE(display_faults_parse(s.faults));
  if (s.file != NO_FILE) write_file(DEVICE_CONFIG_FILE, s.file);
  const int32_t result = run_setup(s.full_screen);
  EXPECT_EQ(result, s.result);
  DISPLAY_FIXTURE_VIEW view{context, read_file(DEVICE_CONFIG_FILE), file_present(DEVICE_CONFIG_FILE),
                            s.file == NO_FILE ? std::vector<uint8_t>{} : s.file, last_box_text(),
                            headless_system::message_boxes().size()};
  s.check(view);
}

// The table is built here once for its size and again for each name. The names become part of the
// test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, DeviceFramework, ::testing::Range(0, static_cast<int>(scenarios().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(scenarios()[static_cast<size_t>(info.param)].name);
                         });

class DeviceFrameworkDialog : public DISPLAY_FIXTURE {};

TEST_F(DeviceFrameworkDialog, OkWithoutChangeRecreatesNothing) {
  ASSERT_EQ(run_setup(true), 1);
  gl_make_current(&context);
  DEVICE_3D* before = context.device;
  // A mark in the render target tells a kept surface from a rebuilt one, whose pixels start clear
  // (a freed block's address may be handed out again, so addresses prove nothing).
  surface_write_pixel(framework_render_target(), 0, 0, 0x1234);
  const DEVICE_RECORD* device = framework_current_device();
  // The scripted answer repeats the current driver, device 0 and its current mode, so nothing
  // differs from what is running.
  headless_dialog::script_choice(DRIVER_CHOICE{framework_current_driver(), 0, device->current_mode});
  driver_change_device();
  EXPECT_EQ(headless_dialog::run_count(), 1);
  EXPECT_EQ(context.device, before);
  EXPECT_EQ(surface_read_pixel(framework_render_target(), 0, 0), 0x1234u);
}

TEST_F(DeviceFrameworkDialog, ChosenModeRecreatesAndIsRemembered) {
  ASSERT_EQ(run_setup(true), 1);
  gl_make_current(&context);
  surface_write_pixel(framework_render_target(), 0, 0, 0x1234);
  const DEVICE_RECORD* device = framework_current_device();
  // The mode is found by its text because its place in the list is not fixed here; -1 means not
  // found and stops the test before it could be taken for a choice.
  int32_t mode_800 = -1;
  for (size_t i = 0; i < device->modes.size(); ++i)
    if (std::strcmp(device->modes[i].text, "800 x 600 x 16") == 0) mode_800 = static_cast<int32_t>(i);
  ASSERT_GE(mode_800, 0);
  headless_dialog::script_choice(DRIVER_CHOICE{framework_current_driver(), 0, mode_800});
  driver_change_device();
  EXPECT_NE(surface_read_pixel(framework_render_target(), 0, 0), 0x1234u);
  EXPECT_EQ(context.width, 800);
  EXPECT_EQ(context.full_screen, 1);
  const std::vector<uint8_t> file = read_file(DEVICE_CONFIG_FILE);
  ASSERT_EQ(file.size(), 96u);
  EXPECT_EQ(text_at(file, 40, 48), "800 x 600 x 16");
}

TEST_F(DeviceFrameworkDialog, SwitchToWindowIsNotRemembered) {
  ASSERT_EQ(run_setup(true), 1);
  gl_make_current(&context);
  const std::vector<uint8_t> before = read_file(DEVICE_CONFIG_FILE);
  // A mode of -1 is the choice of a window instead of a full-screen mode.
  headless_dialog::script_choice(DRIVER_CHOICE{framework_current_driver(), 0, -1});
  driver_change_device();
  EXPECT_EQ(context.full_screen, 0);
  EXPECT_FALSE(window_is_full_screen(window_shell().window));
  // The file still holds the full-screen record written by the first set-up.
  EXPECT_EQ(read_file(DEVICE_CONFIG_FILE), before);
}

TEST_F(DeviceFrameworkDialog, CancelKeepsTheDevice) {
  ASSERT_EQ(run_setup(true), 1);
  gl_make_current(&context);
  DEVICE_3D* before = context.device;
  headless_dialog::script_cancel();
  driver_change_device();
  EXPECT_EQ(context.device, before);
}

class DeviceFrameworkPresent : public DISPLAY_FIXTURE {};

TEST_F(DeviceFrameworkPresent, LostSurfacesAreRestoredAndPresentingGoesOn) {
  ASSERT_TRUE(display_faults_parse("lost_surfaces=1"));
  ASSERT_EQ(run_setup(false), 1);
  gl_make_current(&context);
  gl_swap_buffers();  // lost: restored, blitted once more
  EXPECT_FALSE(surface_is_lost(context.front_surface));
  EXPECT_FALSE(surface_is_lost(context.back_surface));
  // The counter is compared with a fresh reading, as the swap that restored the surfaces may
  // already have counted.
  const int32_t shown = headless_window::present_count();
  gl_swap_buffers();
  EXPECT_EQ(headless_window::present_count(), shown + 1);
}

TEST_F(DeviceFrameworkPresent, FullScreenFlipShowsTheBackBuffer) {
  ASSERT_EQ(run_setup(true), 1);
  gl_make_current(&context);
  RECT_I all{0, 0, context.width, context.height};
  ASSERT_EQ(device_begin_scene(context.device), RESULT_OK);
  // Fills the back buffer with opaque green, a colour that can be recognised once the flip has
  // shown it.
  ASSERT_EQ(viewport_clear2(context.viewport, 1, &all, CLEAR_TARGET | CLEAR_Z_BUFFER, 0xFF00FF00u, 1.0f, 0), RESULT_OK);
  ASSERT_EQ(device_end_scene(context.device), RESULT_OK);
  gl_swap_buffers();
  const SURFACE* shown = headless_window::last_presented();
  ASSERT_NE(shown, nullptr);
  // Converted through the surface's own format, so the comparison does not depend on its pixel
  // layout.
  EXPECT_EQ(pixel_to_argb(shown->desc.format, surface_read_pixel(shown, 10, 10)), 0xFF00FF00u);
}

// The five bytes carry no terminator; the text ends properly because the remainder of the record
// is zero, which also leaves valid and windowed at 0.
TEST(DeviceConfig, ShortRecordIsReadOverZeroes) {
  const uint8_t bytes[5] = {'A', 'B', 'C', 'D', 'E'};
  const DEVICE_CONFIG c = device_config_from_bytes(bytes, 5);
  EXPECT_EQ(std::string(c.driver_description), "ABCDE");
  EXPECT_EQ(c.valid, 0);
  EXPECT_EQ(c.windowed, 0);
}
