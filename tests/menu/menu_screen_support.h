// Screens for the menu tests: the headless engine with its input devices, the fixture font and
// icon set loaded, the icon table, navigation, drawing and runner state forgotten; helpers that
// build picture and text icons on the fixture frames.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "core/menu_input_devices.h"
#include "engine/engine_start.h"
#include "menu/icon_drawing.h"
#include "menu/menu_icons.h"
#include "menu/menu_navigation.h"
#include "menu/screen_runner.h"
#include "menu/sprite_banks.h"
#include "menu_fixtures.h"
#include "menu_test_support.h"
#include "platform/input_test_support.h"
#include "platform/system.h"

namespace menu_test {

inline const char* const SCREEN_FONT = "font\\fixture.FKF";
inline const char* const SCREEN_ICONS = "gfx\\icons\\fixture\\fixture.sph";

inline void forget_screens() {
  screen_runner_reset();
  icon_drawing_reset();
  menu_navigation_reset();
  menu_icons_reset();
  std::memset(key_states, 0, sizeof(key_states));
}

class MENU_SCREEN_FIXTURE : public MENU_FIXTURE {
 protected:
  void SetUp() override {
    input_test_support::reset_headless_input();
    MENU_FIXTURE::SetUp();
    input_init(engine_instance(), engine_window());
    forget_screens();
    write_fixture_font(SCREEN_FONT);
    font = load_font(SCREEN_FONT);
    ASSERT_GE(font, 0);
    write_fixture_icon_set(SCREEN_ICONS);
    for (int32_t i = 0; i < 8; ++i) table[i] = static_cast<SPRITE_TABLE_WORD>(i) * SPRITE_FRAME_FILE_BYTES;
    ASSERT_GE(load_sprite_bank(SCREEN_ICONS, table, 8), 0);
    for (int32_t i = 0; i < FIXTURE_ICON_FRAMES; ++i) frames[i] = reinterpret_cast<const void*>(table[i]);
  }
  void TearDown() override {
    forget_screens();
    MENU_FIXTURE::TearDown();
  }

  // A selectable picture icon showing fixture frame `frame` in every state.
  MENU_ICON picture(int32_t frame, uint32_t flags = ICON_SELECTABLE) const {
    MENU_ICON icon;
    for (auto& slot : icon.slots) {
      slot.frames = frames + frame;
      slot.frame_count = 1;
    }
    icon.flags = flags;
    return icon;
  }
  MENU_ICON text(const char* words, uint32_t flags = ICON_SELECTABLE) const {
    MENU_ICON icon;
    icon.text_ptr = words;
    for (auto& slot : icon.slots) slot.font = font;
    icon.flags = flags;
    return icon;
  }

  int32_t font = -1;
  SPRITE_TABLE_WORD table[8] = {};
  const void* frames[FIXTURE_ICON_FRAMES] = {};
};

}  // namespace menu_test
