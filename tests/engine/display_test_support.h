// A fresh headless display for each test: its own working folder, no faults, no window, no
// framework state, no recorded boxes.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device_framework.h"
#include "engine/gl_context.h"
#include "engine/window_shell.h"

class DISPLAY_FIXTURE : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens the memory window as the shell would and runs the set-up on a context of 640 by 480.
  int32_t run_setup(bool full_screen);
  std::vector<uint8_t> read_file(const char* name) const;
  void write_file(const char* name, const std::vector<uint8_t>& bytes) const;
  bool file_present(const char* name) const;
  std::string last_box_text() const;

  DRIVER_CONTEXT context;
  std::string folder;
  std::string previous_folder;
};

std::vector<uint8_t> config_bytes(const char* description, const char* mode, int32_t windowed, int32_t valid);
