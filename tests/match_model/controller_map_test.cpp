// The game actions: the controller map against a transcription of it in cell notation, and the
// modifier rules on controllers' snapshots.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "match_model/game_actions.h"
#include "match_model/presentation_seam.h"
#include "match_model/team.h"
#include "platform/input_test_support.h"

namespace {

// A cell of the map in the notation of the transcription.
std::string cell_notation(const CONTROL_CELL& cell) {
  // Codes run in blocks, and the offset within the block picks the direction or the button number.
  // Code 7 gives "sL", code 12 gives "p3", code 18 gives "hD". A code outside 1 to 28 comes back
  // as "?" and its number, so a mismatch prints what was found.
  static const char* const DIRECTIONS[4] = {"U", "D", "L", "R"};
  std::string name;
  const int32_t code = cell.code;
  if (code >= 1 && code <= 4) name = std::string("p") + DIRECTIONS[code - 1];
  else if (code >= 5 && code <= 8) name = std::string("s") + DIRECTIONS[code - 5];
  else if (code >= 9 && code <= 16) name = "p" + std::to_string(code - 9);
  else if (code >= 17 && code <= 20) name = std::string("h") + DIRECTIONS[code - 17];
  else if (code >= 21 && code <= 28) name = "h" + std::to_string(code - 21);
  else return "?" + std::to_string(code);
  if (cell.condition == CONDITION_NO_MODIFIER) return name + "*";
  // A condition equal to the cell's own code adds nothing to the name: code 9 with condition 9
  // reads "p0", while code 9 under button 2 reads "2+p0".
  if (cell.condition == code) return name;
  if (cell.condition == CONDITION_BUTTON_0_HELD) return "0+" + name;
  if (cell.condition == CONDITION_BUTTON_2_HELD) return "2+" + name;
  return "?" + std::to_string(cell.condition) + name;
}

// Reads one row per action: first the action number, then the cells in control-set order. Blank
// lines and lines starting with '#' are skipped. A file that can't be opened gives no rows, which
// the caller's size check reports.
std::vector<std::vector<std::string>> read_transcription() {
  std::ifstream in(std::string(TRYZONE_SOURCE_DIR) + "/tests/match_model/controller_map_cells.txt");
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int action = -1;
    words >> action;
    // The number is checked but not stored, since a row's index serves as its action from here on;
    // a gap or a swap in the file shows here.
    EXPECT_EQ(action, static_cast<int>(rows.size()));
    std::vector<std::string> cells;
    for (std::string cell; words >> cell;) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

constexpr int32_t DEVICE = 3;

class ControllerMap : public ::testing::Test {
 protected:
  void SetUp() override {
    // The snapshots are global, so buttons held in an earlier test would otherwise count as old
    // presses here.
    for (CONTROLLER_SNAPSHOT& s : controller_snapshots) s = CONTROLLER_SNAPSHOT();
  }
  // The snapshot a poll would leave: held now, and what was not held the poll before.
  void poll(uint16_t held) {
    CONTROLLER_SNAPSHOT& s = controller_snapshots[DEVICE];
    // Has to come before held is overwritten, as it needs the previous poll. Going from 0x0200 to
    // 0x0300 leaves 0x0100 as new; polling the same mask twice leaves 0.
    s.new_presses = static_cast<uint16_t>(held & ~s.held);
    s.held = held;
  }
  bool holds(int32_t action) const { return test_control_action(&DEVICE, action); }
  // Goes through the actions in rising order, so an expected list must be sorted too.
  std::vector<int32_t> holding() const {
    std::vector<int32_t> actions;
    for (int32_t a = 0; a < GAME_ACTION_COUNT; ++a) {
      if (holds(a)) actions.push_back(a);
    }
    return actions;
  }
};

TEST_F(ControllerMap, EveryCellMatchesTheTranscription) {
  const std::vector<std::vector<std::string>> rows = read_transcription();
  ASSERT_EQ(rows.size(), static_cast<size_t>(GAME_ACTION_COUNT));
  int compared = 0;
  for (int32_t action = 0; action < GAME_ACTION_COUNT; ++action) {
    ASSERT_EQ(rows[action].size(), static_cast<size_t>(CONTROL_SET_COUNT)) << "action " << action;
    for (int32_t set = 0; set < CONTROL_SET_COUNT; ++set) {
      EXPECT_EQ(cell_notation(controller_map_cell(set, action)), rows[action][set])
          << "action " << action << ", set " << set;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 624);
}

TEST_F(ControllerMap, APassOnButtonZeroHoldsOnlyOnTheTickItGoesDown) {
  set_controller_control_set(DEVICE, 0);
  poll(PAD_BUTTON_0);
  EXPECT_TRUE(holds(GAME_ACTION_PASS_LEFT));
  EXPECT_TRUE(holds(GAME_ACTION_DIVE_TACKLE));
  // The same mask again: button 0 stays in held but drops out of new_presses, which is what
  // separates the two kinds of cell below.
  poll(PAD_BUTTON_0);
  for (int32_t a = 0; a < GAME_ACTION_COUNT; ++a) {
    if (controller_map_cell(0, a).condition == CONDITION_NO_MODIFIER) {
      EXPECT_FALSE(holds(a)) << a;
    }
  }
  // Held cells still hold: button 0 is what action 17 tests in this set.
  EXPECT_TRUE(holds(GAME_ACTION_RAISE_LAUNCH_ANGLE));
}

TEST_F(ControllerMap, APuntNeedsButtonTwoHeldWhenButtonZeroGoesDown) {
  set_controller_control_set(DEVICE, 0);
  poll(PAD_BUTTON_0);
  EXPECT_FALSE(holds(GAME_ACTION_PUNT));
  poll(0);
  poll(PAD_BUTTON_2);
  // Button 2 is already in held, so button 0 alone is new on this poll.
  poll(PAD_BUTTON_2 | PAD_BUTTON_0);
  EXPECT_TRUE(holds(GAME_ACTION_PUNT));
  EXPECT_FALSE(holds(GAME_ACTION_PASS_LEFT)) << "button 2 is held from before";
}

TEST_F(ControllerMap, ModifierConditionsAsTheyStandInEachKind) {
  struct CASE {
    int32_t set;
    uint16_t before, now;
    std::vector<int32_t> actions;
  };
  // The checked tick has now as held and now & ~before as new. In the first case that leaves
  // 0x0200 new with button 0 merely held; where before is 0, all of now is new.
  const CASE cases[] = {
      // Set 2 kicks with button 0 held: button 1 newly pressed under it punts.
      {2, PAD_BUTTON_0, PAD_BUTTON_0 | 0x0200, {6, 12, 15, 17, 18, 37}},
      // The keyboard's first set: button 3 sprints when held and hands off when new; a held
      // screen-frame direction raises a place kick.
      {12, 0, 0x0800 | PAD_SCREEN_UP, {6, 7, 22, 38}},
      // Newly pressed turned directions answer the line-out actions.
      {0, 0, PAD_TURNED_UP, {0, 28}},
  };
  for (const CASE& c : cases) {
    set_controller_control_set(DEVICE, c.set);
    controller_snapshots[DEVICE].held = 0;
    poll(c.before);
    poll(c.now);
    EXPECT_EQ(holding(), c.actions) << "set " << c.set;
  }
}

TEST_F(ControllerMap, OutOfRangeDevicesActionsAndSetsAnswerNothing) {
  set_controller_control_set(DEVICE, 0);
  // Every bit is down, so a false or 0 below comes from the refused device or action and not from
  // idle input.
  poll(0xffff);
  const int32_t outside[] = {-1, NO_INPUT_DEVICE};
  for (const int32_t& device : outside) {
    EXPECT_FALSE(test_control_action(&device, GAME_ACTION_UP));
    EXPECT_EQ(get_pressed_high_buttons(&device), 0);
    EXPECT_FALSE(is_low_button_held(&device));
  }
  EXPECT_FALSE(test_control_action(nullptr, GAME_ACTION_UP));
  EXPECT_FALSE(holds(-1));
  EXPECT_FALSE(holds(GAME_ACTION_COUNT));
  set_controller_control_set(DEVICE, 16);
  set_controller_control_set(DEVICE, -1);
  EXPECT_EQ(controller_snapshots[DEVICE].control_set, 0);
  EXPECT_EQ(get_pressed_high_buttons(&DEVICE), 0xff00);
  EXPECT_TRUE(is_low_button_held(&DEVICE));
  CONTROLLER_SNAPSHOT copy;
  copy_controller_snapshot(&copy, &DEVICE);
  EXPECT_EQ(copy.held, 0xffff);
}

class ControllerSnapshots : public ::testing::Test {
 protected:
  void SetUp() override {
    input_test_support::reset_headless_input();
    for (CONTROLLER_SNAPSHOT& s : controller_snapshots) s = CONTROLLER_SNAPSHOT();
    ASSERT_TRUE(init_input_devices(nullptr, nullptr));
    enable_input_device(KEYBOARD_INPUT_DEVICE);
  }
  void TearDown() override {
    // Teams, devices and seam are global. The seam a test installs is also local to its body,
    // which has ended by the time this runs.
    for (TEAM& team : teams) team.reset_controllers();
    release_input_devices();
    install_presentation_seam(nullptr);
  }
};

TEST_F(ControllerSnapshots, OnlyAttachedDevicesAreTakenAndTheyTurnWithTheCamera) {
  // Copies the seam in force and replaces the camera alone, leaving the other calls as they were.
  PRESENTATION_SEAM looking_right = presentation_seam();
  looking_right.camera_view_vector = [](VECTOR_3D& out) { out = VECTOR_3D(1.0f, 0.0f, 0.0f); };
  install_presentation_seam(&looking_right);
  set_controller_control_set(KEYBOARD_INPUT_DEVICE, 12);
  platform::input_feed_key(200, true, 0);
  poll_input_devices();
  // The poll reads the key, but a snapshot is taken just for devices that a team holds.
  update_controller_snapshots();
  EXPECT_EQ(controller_snapshots[KEYBOARD_INPUT_DEVICE].held, 0) << "not attached yet";

  teams[1].attach_controller(KEYBOARD_INPUT_DEVICE, 36);
  update_controller_snapshots();
  const int32_t keyboard = KEYBOARD_INPUT_DEVICE;
  // One key sets two bits. The turned bit follows the camera, which looks along +x, so up on the
  // screen becomes right on the pitch; the screen bit stays up.
  EXPECT_EQ(controller_snapshots[keyboard].held, PAD_TURNED_RIGHT | PAD_SCREEN_UP);
  EXPECT_EQ(controller_snapshots[keyboard].control_set, 12);
  // Moving turns with the camera; aiming a place kick does not.
  EXPECT_TRUE(test_control_action(&keyboard, GAME_ACTION_RIGHT));
  EXPECT_FALSE(test_control_action(&keyboard, GAME_ACTION_UP));
  EXPECT_TRUE(test_control_action(&keyboard, GAME_ACTION_RAISE_ELEVATION));
  EXPECT_FALSE(test_control_action(&keyboard, GAME_ACTION_TURN_AIM_POSITIVE));

  // Once let go, the device keeps its last snapshot.
  detach_team_controllers(teams[1]);
  platform::input_feed_key(200, false, 0);
  poll_input_devices();
  // The release was polled, yet the update passes over a detached device, so the old bits remain.
  update_controller_snapshots();
  EXPECT_EQ(controller_snapshots[keyboard].held, PAD_TURNED_RIGHT | PAD_SCREEN_UP);
  take_controller_snapshot(keyboard);
  EXPECT_EQ(controller_snapshots[keyboard].held, 0);
  EXPECT_EQ(controller_snapshots[keyboard].up_counters[4], get_device_up_counters(keyboard)[4]);
}

}  // namespace
