/*
 * Tests how controller settings and set-play choices travel between the live globals and the
 * configuration file. A typical test fills the fake device table, starts the front end, changes
 * game_settings and device_assignments, saves, and starts again to see which records come back and
 * which fall back to defaults. Devices must be added before the start, because the defaults and
 * the acceptance of stored records depend on the name and button count found there. Later tests
 * cover the hand-over to the input layer, the edit copy and the default path.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config_fixture.h"
#include "settings_tool/headless_devices.h"

namespace {

// Copies the array into a vector so that EXPECT_EQ compares the values instead of two pointers.
// The pointer must lead to at least DEVICE_MAP_ENTRIES values.
std::vector<int32_t> row(const int32_t* values) { return std::vector<int32_t>(values, values + DEVICE_MAP_ENTRIES); }

const std::vector<int32_t> DEFAULT_KEYS = {200, 208, 203, 205, 44, 45, 46, 47, 30, 31, 32, 33};
// Single-bit masks for bits 0 to 3 and then 8 to 15; bits 4 to 7 are not used by the defaults.
const std::vector<int32_t> DEFAULT_MASKS = {1, 2, 4, 8, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768};

// Two pads and the keyboard, with choices that differ from every default.
void add_test_devices(FAKE_INPUT& input) {
  input.add_device(0, "Gamepad Pro", 8);
  input.add_device(1, "Stick 4", 4);
  input.add_device(KEYBOARD_DEVICE_NUMBER, "Keyboard", 12);
}

// The values must differ from the defaults and still be acceptable on load, or a test could not
// tell a restored record from a refused one. For example, the 8-button pad gets type 11 where its
// default is 10.
void customise_live_settings() {
  game_settings.devices[0].controller_type = 11;
  game_settings.devices[0].ai_assist = 1;
  game_settings.devices[1].controller_type = 6;
  game_settings.devices[KEYBOARD_DEVICE_NUMBER].controller_type = 2;
  game_settings.devices[KEYBOARD_DEVICE_NUMBER].ai_assist = 1;
  for (int k = 0; k < DEVICE_MAP_ENTRIES; ++k) {
    // Runs from 32768 at k = 0 down to 16 at k = 11, so the masks stay within 16 bits.
    device_assignments[0][k] = 1 << (15 - k);
    // -1 is a legal joystick entry and has to survive a save and load; -2 is among the refused
    // cases below.
    device_assignments[1][k] = -1;
    device_assignments[KEYBOARD_DEVICE_NUMBER][k] = 2 + k;
  }
  for (int team = 0; team < TEAM_PLAY_CHOICE_COUNT; ++team) {
    for (int k = 0; k < 4; ++k) {
      // The remainder keeps the entries within 0 to 11. Later tests rely on these formulas: team
      // 7, k = 1 gives 8 here, and team 5, k = 1 gives 16 % 12 = 4 for the lineout.
      game_settings.team_play_choices[team].scrum[k] = (team + k) % 12;
      game_settings.team_play_choices[team].lineout[k] = (team * 3 + k) % 12;
    }
  }
}

// A file that cannot be opened yields an empty vector, so callers notice it through the size or
// the contents.
std::vector<uint8_t> read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ConfigTest, TheHeadlessDefaultFileMatchesTheGolden) {
  install_headless_devices();
  start_front_end();
  const std::vector<uint8_t> golden =
      read_whole(std::string(TRYZONE_SOURCE_DIR) + "/tests/front_end/golden/headless_default_tzx7.cfg");
  // Stops here if the golden file is missing or cut short, before the byte comparison gives a less
  // helpful failure.
  ASSERT_EQ(golden.size(), 5636u);
  EXPECT_TRUE(file_bytes() == golden);
}

TEST_F(ConfigTest, WithoutJoysticksTheKeyboardAndFourButtonTypesAreTheDefaults) {
  input.add_device(KEYBOARD_DEVICE_NUMBER, "Keyboard", 12);
  start_front_end();
  for (int i = 0; i < DEVICE_SLOT_COUNT; ++i) {
    const DEVICE_SLOT& slot = game_settings.devices[i];
    // Absent devices also carry their slot's index as number; a stored record whose number differs
    // from its slot is refused on load.
    EXPECT_EQ(slot.device_number, i);
    EXPECT_STREQ(controller_types[slot.controller_type].name, i == KEYBOARD_DEVICE_NUMBER ? "Key Config 1" : "4Btn Config 1");
    // The full default masks are stored even for the four-button types. Cutting the map to the
    // button count happens when the configuration is applied.
    EXPECT_EQ(row(device_assignments[i]), i == KEYBOARD_DEVICE_NUMBER ? DEFAULT_KEYS : DEFAULT_MASKS) << i;
  }
  EXPECT_STREQ(game_settings.devices[KEYBOARD_DEVICE_NUMBER].device_name, "Keyboard");
  EXPECT_EQ(file_bytes().size(), 5636u);
}

TEST_F(ConfigTest, TheDefaultTypeIsTheLargestThatTheDeviceCanUse) {
  // The steps lie at 6, 8 and 9 buttons: 5 still gives type 4, 7 gives 7, 8 gives 10, and 9 or
  // more gives 13. Fewer than four buttons also end at type 4, so there is no "no type" result.
  const std::pair<int, int> cases[] = {{0, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 7}, {7, 7},
                                       {8, 10}, {9, 13}, {10, 13}, {32, 13}};
  for (const auto& [buttons, type] : cases) EXPECT_EQ(default_joystick_type(buttons), type) << buttons;
}

TEST_F(ConfigTest, LoadingOurOwnSaveChangesNothing) {
  add_test_devices(input);
  start_front_end();
  customise_live_settings();
  ASSERT_EQ(save_config(path().c_str()), 1);
  const std::vector<uint8_t> saved = file_bytes();
  // Copies are needed because the next start resets game_settings and loads into the same globals.
  const GAME_SETTINGS expected = game_settings;
  int32_t expected_assignments[DEVICE_SLOT_COUNT][DEVICE_MAP_ENTRIES];
  std::memcpy(expected_assignments, device_assignments, sizeof device_assignments);

  start_front_end();

  EXPECT_EQ(std::memcmp(game_settings.devices, expected.devices, sizeof expected.devices), 0);
  EXPECT_EQ(std::memcmp(game_settings.team_play_choices, expected.team_play_choices, sizeof expected.team_play_choices), 0);
  EXPECT_EQ(std::memcmp(device_assignments, expected_assignments, sizeof expected_assignments), 0);
  // Saving the loaded state again must reproduce the first file, which also catches fields that
  // the comparisons above leave out.
  ASSERT_EQ(save_config(path().c_str()), 1);
  EXPECT_TRUE(file_bytes() == saved);
  // The bytes after the version are zero, so saves repeat byte for byte.
  EXPECT_EQ(saved[0], 11);
  EXPECT_EQ(saved[1] | saved[2] | saved[3], 0);
}

TEST_F(ConfigTest, FilesThatAreNotOursAreReplacedByTheDefaults) {
  add_test_devices(input);
  start_front_end();
  // The folder was empty at this start, so these bytes are the default file that the start itself
  // wrote.
  const std::vector<uint8_t> defaults = file_bytes();
  customise_live_settings();
  ASSERT_EQ(save_config(path().c_str()), 1);
  const std::vector<uint8_t> custom = file_bytes();

  // The version sits in the first byte; changing 11 to 10 leaves the size and all records intact,
  // so the version alone causes the refusal.
  std::vector<uint8_t> version_10 = custom;
  version_10[0] = 10;
  std::vector<uint8_t> longer = custom;
  longer.push_back(0);
  // Besides the version, the exact length counts: one byte too many is refused just like a cut or
  // empty file.
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"version 10", version_10},
      {"empty", {}},
      {"100 bytes", std::vector<uint8_t>(custom.begin(), custom.begin() + 100)},
      {"5,637 bytes", longer},
  };
  for (const auto& [what, bytes] : cases) {
    write_file(bytes);
    game_settings = GAME_SETTINGS{};
    testing::internal::CaptureStderr();
    // Called directly first, to see the return value and the message. The bad file is still in
    // place for the full start below, which must replace it.
    EXPECT_EQ(load_config(path().c_str()), 0) << what;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(path() + ": not a configuration file ("), std::string::npos) << what << ": " << said;
    start_front_end();
    EXPECT_TRUE(file_bytes() == defaults) << what;
    EXPECT_EQ(game_settings.devices[0].ai_assist, 0) << what;
  }
  // A missing file also makes the load return 0, and the next start writes the defaults anew.
  std::filesystem::remove(path());
  EXPECT_EQ(load_config(path().c_str()), 0);
  start_front_end();
  EXPECT_TRUE(file_bytes() == defaults);
}

// One way to damage a decoded file, with the record expected to fall back. An index of -1 never
// equals a loop index, so nothing of that kind is expected to be refused.
struct BAD_RECORD_CASE {
  const char* what;
  void (*spoil)(CONFIG_FILE_IMAGE& image);
  int refused_device;  // -1: none
  int refused_team;    // -1: none
};

// The values sit outside what a record may hold: 0x10000 is the first bit above a 16-bit mask, and
// 256 'x' characters fill the name field without leaving a terminator. Keyboard entries are judged
// as scan codes, so -1 is refused there although a joystick map may contain it.
const BAD_RECORD_CASE BAD_RECORD_CASES[] = {
    {"type 200", [](CONFIG_FILE_IMAGE& image) { image.devices[0].controller_type = 200; }, 0, -1},
    {"number 99", [](CONFIG_FILE_IMAGE& image) { image.devices[1].device_number = 99; }, 1, -1},
    {"number of another slot", [](CONFIG_FILE_IMAGE& image) { image.devices[1].device_number = 0; }, 1, -1},
    {"unterminated name", [](CONFIG_FILE_IMAGE& image) { std::memset(image.devices[0].device_name, 'x', 256); }, 0, -1},
    {"scan code 300", [](CONFIG_FILE_IMAGE& image) { image.assignments[KEYBOARD_DEVICE_NUMBER][5] = 300; },
     KEYBOARD_DEVICE_NUMBER, -1},
    {"negative scan code", [](CONFIG_FILE_IMAGE& image) { image.assignments[KEYBOARD_DEVICE_NUMBER][0] = -1; },
     KEYBOARD_DEVICE_NUMBER, -1},
    {"17-bit mask", [](CONFIG_FILE_IMAGE& image) { image.assignments[0][3] = 0x10000; }, 0, -1},
    {"mask -2", [](CONFIG_FILE_IMAGE& image) { image.assignments[1][11] = -2; }, 1, -1},
    {"set-play entry 40", [](CONFIG_FILE_IMAGE& image) { image.team_play_choices[3].lineout[2] = 40; }, -1, 3},
    {"set-play entry -1", [](CONFIG_FILE_IMAGE& image) { image.team_play_choices[19].scrum[0] = -1; }, -1, 19},
};

TEST_F(ConfigTest, ASpoiltRecordIsRefusedAlone) {
  add_test_devices(input);
  start_front_end();
  // Both complete states are kept, since a refused record is compared with the defaults and the
  // rest with the customised values.
  const GAME_SETTINGS defaults = game_settings;
  int32_t default_assignments[DEVICE_SLOT_COUNT][DEVICE_MAP_ENTRIES];
  std::memcpy(default_assignments, device_assignments, sizeof device_assignments);
  customise_live_settings();
  const GAME_SETTINGS custom = game_settings;
  int32_t custom_assignments[DEVICE_SLOT_COUNT][DEVICE_MAP_ENTRIES];
  std::memcpy(custom_assignments, device_assignments, sizeof device_assignments);
  ASSERT_EQ(save_config(path().c_str()), 1);
  const std::vector<uint8_t> good = file_bytes();

  for (const BAD_RECORD_CASE& c : BAD_RECORD_CASES) {
    CONFIG_FILE_IMAGE image;
    // Decoding the good bytes again for each case keeps the damage of earlier cases from adding
    // up.
    decode_config_file(good.data(), image);
    c.spoil(image);
    std::vector<uint8_t> bytes(CONFIG_FILE_BYTES);
    encode_config_file(image, bytes.data());
    write_file(bytes);

    start_front_end();

    // These are the slots with a device added and customised above.
    for (int i : {0, 1, KEYBOARD_DEVICE_NUMBER}) {
      const bool refused = i == c.refused_device;
      // A refused device falls back as a whole. In the "scan code 300" case one bad assignment
      // also costs the keyboard its stored type 2 and its ai_assist, while both pads keep theirs.
      const GAME_SETTINGS& expected = refused ? defaults : custom;
      EXPECT_EQ(std::memcmp(&game_settings.devices[i], &expected.devices[i], sizeof(DEVICE_SLOT)), 0)
          << c.what << ", device " << i;
      EXPECT_EQ(row(device_assignments[i]), row(refused ? default_assignments[i] : custom_assignments[i]))
          << c.what << ", device " << i;
    }
    for (int team = 0; team < TEAM_PLAY_CHOICE_COUNT; ++team) {
      // Set-play records are judged by team, apart from the devices: a bad entry for team 3 leaves
      // team 4 and the pads as stored.
      const GAME_SETTINGS& expected = team == c.refused_team ? defaults : custom;
      EXPECT_EQ(std::memcmp(&game_settings.team_play_choices[team], &expected.team_play_choices[team],
                            sizeof(TEAM_PLAY_CHOICES)),
                0)
          << c.what << ", team " << team;
    }
  }
}

TEST_F(ConfigTest, ARenamedJoystickKeepsItsDefaults) {
  add_test_devices(input);
  start_front_end();
  customise_live_settings();
  ASSERT_EQ(save_config(path().c_str()), 1);

  input.add_device(0, "Gamepad pro", 8);  // the same pad reported with another letter case
  start_front_end();

  EXPECT_STREQ(game_settings.devices[0].device_name, "Gamepad pro");
  // The default for eight buttons; the file holds 11, but the name comparison is case-sensitive,
  // so that record is not used.
  EXPECT_EQ(game_settings.devices[0].controller_type, 10);
  EXPECT_EQ(game_settings.devices[0].ai_assist, 0);
  EXPECT_EQ(row(device_assignments[0]), DEFAULT_MASKS);
  // The others and every set-play record still come from the file.
  EXPECT_EQ(game_settings.devices[1].controller_type, 6);
  EXPECT_EQ(game_settings.devices[KEYBOARD_DEVICE_NUMBER].controller_type, 2);
  EXPECT_EQ(game_settings.team_play_choices[7].scrum[1], 8);
}

TEST_F(ConfigTest, ATypeWithMoreButtonsThanTheDeviceIsRefused) {
  input.add_device(0, "Pad", 6);
  start_front_end();
  game_settings.devices[0].controller_type = 8;  // 6 buttons
  // Differs from the default 0, so the check at the end shows that the entire record was dropped
  // and not just its type.
  game_settings.devices[0].ai_assist = 1;
  ASSERT_EQ(save_config(path().c_str()), 1);

  input.add_device(0, "Pad", 4);  // another pad of the same name, with four buttons
  start_front_end();

  EXPECT_EQ(game_settings.devices[0].controller_type, 4);
  EXPECT_EQ(game_settings.devices[0].ai_assist, 0);
}

TEST_F(ConfigTest, AKeyboardTypeOnlyFitsTheKeyboard) {
  input.add_device(KEYBOARD_DEVICE_NUMBER, "Keyboard", 12);
  start_front_end();
  // Type 5 is a joystick type that a 5-button pad may use. The keyboard has 12 inputs, so the
  // refusal comes from the kind of device and not from a lack of buttons.
  game_settings.devices[KEYBOARD_DEVICE_NUMBER].controller_type = 5;
  ASSERT_EQ(save_config(path().c_str()), 1);
  start_front_end();
  EXPECT_EQ(game_settings.devices[KEYBOARD_DEVICE_NUMBER].controller_type, 0);
}

TEST_F(ConfigTest, PadsKeepTheirStoredTypeAcrossSaveAndLoad) {
  for (int buttons : {4, 5, 6, 7, 8, 9, 12}) {
    input.add_device(2, "Pad", buttons);
    // Without this, the record saved for the previous button count could be loaded under the same
    // name.
    std::filesystem::remove(path());
    start_front_end();
    const int type = game_settings.devices[2].controller_type;
    // The stored type equals the default, so the type alone would not show whether the record was
    // loaded. This flag is 0 by default and survives only if the record was accepted.
    game_settings.devices[2].ai_assist = 1;
    ASSERT_EQ(save_config(path().c_str()), 1);
    start_front_end();
    EXPECT_EQ(game_settings.devices[2].controller_type, type) << buttons << " buttons";
    EXPECT_EQ(game_settings.devices[2].ai_assist, 1) << buttons << " buttons";
  }
  // A 5-button pad chooses a 4-button type and may pick another one of them.
  input.add_device(2, "Pad", 5);
  // The file still holds the record of the 12-button pad from the last pass. Its type 13 needs
  // more than five buttons, so the start falls back to 4.
  start_front_end();
  EXPECT_EQ(game_settings.devices[2].controller_type, 4);
  game_settings.devices[2].controller_type = 5;
  ASSERT_EQ(save_config(path().c_str()), 1);
  start_front_end();
  EXPECT_EQ(game_settings.devices[2].controller_type, 5);
}

TEST_F(ConfigTest, ALongDeviceNameIsCutToFitItsRecord) {
  const std::string long_name(260, 'n');
  input.add_device(3, long_name, 8);
  start_front_end();
  // The name field has 256 bytes: 255 characters of the 260 remain and the last byte is the
  // terminator.
  EXPECT_EQ(std::string(game_settings.devices[3].device_name), long_name.substr(0, 255));
  EXPECT_EQ(game_settings.devices[3].device_number, 3);
  // The cut name still matches the same device at the next start.
  game_settings.devices[3].ai_assist = 1;
  ASSERT_EQ(save_config(path().c_str()), 1);
  start_front_end();
  EXPECT_EQ(game_settings.devices[3].ai_assist, 1);
}

TEST_F(ConfigTest, SetPlaysOfAValidFileAreTakenEvenWhenNoDeviceMatches) {
  add_test_devices(input);
  start_front_end();
  customise_live_settings();
  ASSERT_EQ(save_config(path().c_str()), 1);

  // A second fake table without devices stands in for the first from here on, so no stored device
  // record can match by name.
  FAKE_INPUT other_machine;  // no devices at all
  start_front_end();
  // The stored value, (5 * 3 + 1) % 12 = 4. The device below shows the default type 4 instead of
  // the stored 11.
  EXPECT_EQ(game_settings.team_play_choices[5].lineout[1], 4);
  EXPECT_EQ(game_settings.devices[0].controller_type, 4);
  EXPECT_STREQ(game_settings.devices[0].device_name, "");
}

TEST_F(ConfigTest, AFailedSaveIsLoggedWithThePath) {
  // The parent folder is never created, so the file cannot be opened for writing.
  const std::string unwritable = folder + "/missing_folder/tzx7.cfg";
  testing::internal::CaptureStderr();
  const int result = save_config(unwritable.c_str());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 0);
  EXPECT_NE(log.find(unwritable), std::string::npos) << log;
}

TEST_F(ConfigTest, ApplyHandsEachDeviceItsMapAndControlSet) {
  input.add_device(0, "Four", 4);
  input.add_device(1, "Eight", 8);
  input.add_device(2, "Nine", 9);
  input.add_device(KEYBOARD_DEVICE_NUMBER, "Keyboard", 12);
  start_front_end();
  // The keyboard's type is changed in the live settings without a save, since applying works from
  // memory.
  game_settings.devices[KEYBOARD_DEVICE_NUMBER].controller_type = 3;

  apply_controller_config();

  EXPECT_EQ(input.keyboard_keys, DEFAULT_KEYS);
  EXPECT_EQ(input.control_sets[KEYBOARD_DEVICE_NUMBER], 15);
  // The map carries the button count plus four values: 4 + 4 = 8 masks here, with the remaining
  // four entries set to -1.
  EXPECT_EQ(input.button_maps[0], (std::vector<int32_t>{1, 2, 4, 8, 256, 512, 1024, 2048, -1, -1, -1, -1}));
  EXPECT_EQ(input.control_sets[0], 0);
  EXPECT_EQ(input.button_maps[1], DEFAULT_MASKS);
  EXPECT_EQ(input.control_sets[1], 6);
  EXPECT_EQ(input.button_maps[2], DEFAULT_MASKS);  // 9 + 4 values, at most 12
  EXPECT_EQ(input.control_sets[2], 9);
  // The keyboard's assignments go out as keys, checked above, and not as a button map.
  EXPECT_TRUE(input.button_maps[KEYBOARD_DEVICE_NUMBER].empty());
  // Absent devices get the four-button map too.
  EXPECT_EQ(input.button_maps[MOUSE_DEVICE_NUMBER].size(), 12u);
  EXPECT_EQ(input.button_maps[MOUSE_DEVICE_NUMBER][8], -1);
}

TEST_F(ConfigTest, TheEditCopyCanCatchUpWithTheFile) {
  add_test_devices(input);
  start_front_end();
  customise_live_settings();
  ASSERT_EQ(save_config(path().c_str()), 1);

  settings_edit = game_settings;  // the front end's copy, taken before the file is read
  // Clearing the devices makes the edit copy differ from the live settings, so the comparison
  // below can succeed only if the copy function fills them in.
  std::memset(settings_edit.devices, 0, sizeof settings_edit.devices);
  start_front_end();
  // Set after the start and absent from the live settings, to show that the copy leaves fields
  // outside the controller parts alone.
  settings_edit.sfx_volume = 3;
  copy_controller_settings_to_edit();

  EXPECT_EQ(std::memcmp(settings_edit.devices, game_settings.devices, sizeof game_settings.devices), 0);
  EXPECT_EQ(std::memcmp(settings_edit.team_play_choices, game_settings.team_play_choices,
                        sizeof game_settings.team_play_choices),
            0);
  EXPECT_EQ(settings_edit.sfx_volume, 3);
}

TEST_F(ConfigTest, TheGameKeepsItsFileInTheTreesConfigFolder) {
  EXPECT_STREQ(default_config_path(), "data\\config\\tzx7.cfg");
  // The tree's folder, in whatever letter case it has; the working folder is this test's own.
  std::filesystem::create_directories(folder + "/Data/CONFIG");
  const std::filesystem::path here = std::filesystem::current_path();
  // The default path is relative, so it is resolved inside the test's folder from here. That
  // folder's own path is relative too, so the old working folder must be restored before the
  // checks below and TearDown use it.
  std::filesystem::current_path(folder);
  input.add_device(KEYBOARD_DEVICE_NUMBER, "Keyboard", 12);
  init_controller_config();
  game_settings.devices[KEYBOARD_DEVICE_NUMBER].ai_assist = 1;
  // The result is kept and checked later, because an assertion that returned here would leave the
  // process in the wrong folder.
  const int saved = save_config_default_path();
  std::filesystem::current_path(here);
  EXPECT_EQ(saved, 1);
  const std::filesystem::path file = std::filesystem::path(folder) / "Data/CONFIG/tzx7.cfg";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 5636u);
  // Skips the 4 version bytes and the 14 device records of 264 bytes before the keyboard's, then
  // takes offset 262 in its record: 4 + 3696 + 262 = 3962, the ai_assist set above.
  EXPECT_EQ(read_whole(file.string())[4 + 14 * 264 + 262], 1);
}

}  // namespace
