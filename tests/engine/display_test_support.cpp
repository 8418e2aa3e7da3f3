/*
 * Gives a display test a clean headless platform and a temporary working folder, and takes both
 * away afterwards. SetUp selects the headless backend before resetting the window, dialog, fault,
 * framework and texture state that tests share within the process. run_setup then opens a window,
 * registers the fixture's context with the shell and runs device_setup on it. TearDown undoes this
 * in turn and leaves the folder before deleting it.
 */
#include "display_test_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/texture_container_list.h"
#include "platform/backend.h"
#include "platform/driver_choice_dialog.h"
#include "platform/system.h"

using namespace platform;

void DISPLAY_FIXTURE::SetUp() {
  select_backend(BACKEND_KIND::headless);
  char here[4096];
  previous_folder = getcwd(here, sizeof here) != nullptr ? here : ".";
  // mkdtemp replaces the X characters in place, so this must be a writable array.
  char name[] = "/tmp/tryzone_display_XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  folder = name;
  ASSERT_EQ(chdir(folder.c_str()), 0);
  headless_window::reset();
  headless_dialog::reset();
  display_faults_reset();
  framework_reset();
  window_shell_reset();
  texture_list_clear();
  headless_system::clear_message_boxes();
}

void DISPLAY_FIXTURE::TearDown() {
  // A context made by the window shell is the shell's; one made by run_setup is ours.
  if (window_shell().driver_context != nullptr && window_shell().driver_context != &context)
    gl_context_destroy(window_shell().driver_context);
  framework_reset();
  gl_make_current(nullptr);
  window_shell_reset();
  headless_window::reset();
  display_faults_reset();
  texture_list_clear();
  // The process must not stay in a folder about to be removed, and later tests need a valid place
  // to start from.
  if (chdir(previous_folder.c_str()) != 0) ADD_FAILURE() << "cannot return to " << previous_folder;
  // The overload taking an error code does not throw, so a failed clean-up cannot end the test
  // run.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

int32_t DISPLAY_FIXTURE::run_setup(bool full_screen) {
  window_register_class("ZPL.ICO");
  RECT_I client{0, 0, 640, 480};
  // A full-screen window is the client rectangle itself; otherwise the outer size is worked out so
  // that the client area comes to 640 by 480.
  WINDOW* window = window_open("Tryzone", full_screen ? client : outer_from_client(client, false), full_screen);
  window_shell().window = window;
  // Clears whatever an earlier run in the same test left before the fields are filled in.
  context = DRIVER_CONTEXT{};
  context.window = window;
  context.width = 640;
  context.height = 480;
  context.full_screen = full_screen ? 1 : 0;
  context.present_enabled = 1;
  window_shell().driver_context = &context;
  return device_setup(&context);
}

// A file that cannot be opened gives an empty vector, not a failure.
std::vector<uint8_t> DISPLAY_FIXTURE::read_file(const char* name) const {
  std::ifstream in(name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void DISPLAY_FIXTURE::write_file(const char* name, const std::vector<uint8_t>& bytes) const {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool DISPLAY_FIXTURE::file_present(const char* name) const { return std::filesystem::exists(name); }

std::string DISPLAY_FIXTURE::last_box_text() const {
  const auto& boxes = headless_system::message_boxes();
  return boxes.empty() ? std::string() : boxes.back().text;
}

// Builds the bytes of a remembered record. Texts longer than their field are cut to it, and
// shorter ones are padded with zeroes.
std::vector<uint8_t> config_bytes(const char* description, const char* mode, int32_t windowed, int32_t valid) {
  DEVICE_CONFIG c;
  // The record's texts are fixed-width fields; a text that fills one has no terminator.
  std::memset(c.driver_description, 0, sizeof c.driver_description);
  std::memset(c.mode_text, 0, sizeof c.mode_text);
  std::memcpy(c.driver_description, description, std::min(std::strlen(description), sizeof c.driver_description));
  std::memcpy(c.mode_text, mode, std::min(std::strlen(mode), sizeof c.mode_text));
  c.windowed = windowed;
  c.valid = valid;
  std::vector<uint8_t> bytes(DEVICE_CONFIG_SIZE);
  device_config_to_bytes(c, bytes.data());
  return bytes;
}
