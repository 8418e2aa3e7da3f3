// The front end's screens in the test process: the headless engine and menu library as the game
// starts them, in a fresh folder holding small fixture files at the game's paths (the test fonts
// for all twelve font files, every icon set with its frame count of distinct squares, the tint
// box and the screens' backdrops), a fake device table and the front end opened on it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fake_input.h"
#include "menu/menu_icons.h"

class SHELL_FIXTURE : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the screen with a frame handler of the test's own after its own, from the first pass
  // on; the test's handler may end the screen by setting the menu result.
  void run_watched(MENU_SCREEN* screen, void (*watch)());

  std::filesystem::path previous;
  std::filesystem::path folder;
  FAKE_INPUT input;
};

// Writes the set's file again with frames of the sizes the sample tree draws it at (the fixture's
// own are all 16-pixel squares), where a page depends on them: a slider's track longer than its
// knob, pictures that reach onto the screen from off its edge.
void write_icon_set_as_drawn(int32_t set_id);

// The first seed from 1 up whose draws modulo 2 are the bits given, in order.
uint32_t seed_drawing(std::initializer_list<int> bits);

// A user team file for the team id, written with the game's own writer (through squad slot 0,
// left empty): `players` players named "Player <i>" with position index i, the kicker in slot 9,
// the team's name as its English name and the profile text given as the file's title.
void write_user_team(int32_t team_id, int32_t players = 22, const char* profile = nullptr);
