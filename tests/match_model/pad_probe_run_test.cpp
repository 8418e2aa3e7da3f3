// The input probe run as a program: the devices as the game sets them up, polled 16 ms apart under a
// script of keys and a joystick, with the game actions each poll holds.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/program_run.h"

namespace {

class PadProbe : public ::testing::Test {
 protected:
  PROGRAM_RUN probe(const std::string& script, const std::string& arguments) {
    const std::string path = (folder_.path() / "script.txt").string();
    std::ofstream(path) << script;
    return run_program("TRYZONE_INPUT_SCRIPT=" + path + " " + TRYZONE_BIN_DIR + "/pad_probe --data " +
                       folder_.path().string() + " " + arguments + " 2>&1");
  }
  TEMP_FOLDER folder_{"pad_probe"};
};

TEST_F(PadProbe, UpAndZOnTheKeyboardTurnWithTheViewAndHoldTheirActionsOnce) {
  const PROGRAM_RUN run = probe("48 keyboard down up\n48 keyboard down z\n", "--polls 6 --view 1 0");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("poll 2 device 14 raw 0x0000 pad 0x0000 new 0x0000 set 12 actions none\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("poll 3 device 14 raw 0x0101 pad 0x0118 new 0x0118 set 12 actions 3 4 10 11 22 26 30 31 33\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("poll 4 device 14 raw 0x0101 pad 0x0118 new 0x0000 set 12 actions 3 26\n"),
            std::string::npos)
      << run.output;
}

TEST_F(PadProbe, AScriptedJoystickIsDeviceZeroAndTheSetCanBeChosen) {
  const PROGRAM_RUN run = probe("0 joystick attach\n20 joystick button 0 0 down\n20 joystick axis 0 y -32767\n",
                                "--polls 2 --view 0 1 --set 3");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("device 0: Scripted joystick, 32 buttons\n"), std::string::npos) << run.output;
  // Set 3: button 0 newly pressed with the stick up; looking up the pitch, up stays up, and a held
  // screen-frame up raises a place kick, with button 0 held its power too.
  EXPECT_NE(run.output.find("poll 2 device 0 raw 0x0101 pad 0x0111 new 0x0111 set 3 actions 0 10 11 12 16 19 22 26 28 30 31 33 35\n"),
            std::string::npos)
      << run.output;
}

TEST_F(PadProbe, BadFlagsGiveTheUsage) {
  for (const char* arguments : {"--polls 2", "--polls -1 --view 1 0", "--polls 2 --view 1", "--polls 2 --view 1 0 --set 16",
                                "--polls two --view 1 0", "--polls 2 --view 1 0 --colour red"}) {
    const PROGRAM_RUN run = probe("", arguments);
    EXPECT_EQ(run.exit_code, 1) << arguments;
    EXPECT_NE(run.output.find("usage: pad_probe"), std::string::npos) << arguments << "\n" << run.output;
  }
}

}  // namespace
