#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fake_input.h"
#include "front_end/controller_config.h"

// A fresh folder in the test's working folder, fresh live settings and a fake device table.
class ConfigTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string path() const { return folder + "/tzx7.cfg"; }
  std::vector<uint8_t> file_bytes() const;
  void write_file(const std::vector<uint8_t>& bytes) const;
  // The live controller parts after a fresh start on the current devices.
  void start_front_end();

  std::string folder;
  FAKE_INPUT input;
};
