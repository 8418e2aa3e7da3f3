// The game's own input devices at start-up, on the real program headless in a copy of the sample
// tree: what it found, and a keyboard that will not be acquired.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_run.h"

namespace fs = std::filesystem;

namespace {

// The newline in the search ties the match to the end of a line, so "joysticks 1" does not match
// "joysticks 10". The start is not tied, and a last line without its newline is not found.
size_t line_at(const std::string& text, const std::string& line) { return text.find(line + "\n"); }

// Sets the variable for the runs of one test and removes it afterwards.
class SCOPED_ENVIRONMENT {
 public:
  // The name is kept as a pointer, so it must outlive the object, as a string literal does. The
  // variable is overwritten if it was set, and the destructor removes it instead of putting an
  // earlier value back.
  SCOPED_ENVIRONMENT(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~SCOPED_ENVIRONMENT() { unsetenv(name_); }

 private:
  const char* name_;
};

}  // namespace

TEST(GameInput, StartUpReportsTheMatchDevicesBetweenLoadingAndTheFrontEnd) {
  const fs::path script = fs::absolute("game_input_joystick.txt");
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the game starts.
  std::ofstream(script) << "0 joystick attach\n" << LEAVE_BY_THE_MENU;
  // With no script in its setup, run_game keeps this one. The path is absolute because the game
  // runs in another directory.
  const SCOPED_ENVIRONMENT input("TRYZONE_INPUT_SCRIPT", script.string());
  const GAME_RUN run = run_game({"-game_num=1"});
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  const size_t loading = line_at(run.error_output, "startup: load_match_resources");
  const size_t report = line_at(run.error_output, "resources: input keyboard 1, mouse 1, joysticks 1");
  const size_t front_end = run.error_output.find("startup: front_end_main");
  ASSERT_NE(loading, std::string::npos) << run.error_output;
  ASSERT_NE(report, std::string::npos) << run.error_output;
  ASSERT_NE(front_end, std::string::npos) << run.error_output;
  EXPECT_LT(loading, report);
  EXPECT_LT(report, front_end);
  fs::remove(script);
}

TEST(GameInput, AKeyboardThatIsNeverAcquiredStopsTheStartUp) {
  const SCOPED_ENVIRONMENT faults("TRYZONE_FAULTS", "keyboard_acquire_fails=1000");
  const GAME_RUN run = run_game({"-game_num=1"});
  EXPECT_EQ(run.exit_code, 1) << run.error_output;
  const size_t error = run.error_output.find("Couldn't acquire the keyboard");
  ASSERT_NE(error, std::string::npos) << run.error_output;
  EXPECT_EQ(run.error_output.find("startup: front_end_main"), std::string::npos) << run.error_output;
}

TEST(GameInput, AKeyboardRefusedAFewTimesIsStillSetUp) {
  const SCOPED_ENVIRONMENT faults("TRYZONE_FAULTS", "keyboard_acquire_fails=5");
  const GAME_RUN run = run_game({"-game_num=1"});
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  // No script attaches a joystick here, hence the 0; run_game supplies the way out by the menu.
  EXPECT_NE(line_at(run.error_output, "resources: input keyboard 1, mouse 1, joysticks 0"), std::string::npos)
      << run.error_output;
  EXPECT_NE(run.error_output.find("startup: front_end_main"), std::string::npos) << run.error_output;
}
