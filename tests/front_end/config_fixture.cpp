/*
 * Gives a test its own folder, named after suite and test, and puts the global settings into a
 * known state. SetUp must run before start_front_end, which resets game_settings and sets up the
 * controllers from path(), so calling it again imitates a restart on the same file.
 */
#include "config_fixture.h"

#include <fstream>
#include <iterator>

void ConfigTest::SetUp() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  folder = std::string("config_") + info->test_suite_name() + "_" + info->name();
  // A folder left by an interrupted run would otherwise supply an old configuration to the first
  // start.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  game_settings = GAME_SETTINGS{};
  settings_edit = GAME_SETTINGS{};
  construct_default_team_play_choices(game_settings);
}

void ConfigTest::TearDown() { std::filesystem::remove_all(folder); }

std::vector<uint8_t> ConfigTest::file_bytes() const {
  std::ifstream in(path(), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ConfigTest::write_file(const std::vector<uint8_t>& bytes) const {
  std::ofstream out(path(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void ConfigTest::start_front_end() {
  game_settings = GAME_SETTINGS{};
  construct_default_team_play_choices(game_settings);
  init_controller_config_at(path().c_str());
}
