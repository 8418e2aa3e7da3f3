// The icon sets by mask on fixture sets at the game's paths: every mask frees what lies outside
// it in both loaders, the busy icon and the coin toss sets by their own calls, the names by the
// language, templates that show a picture only while their set is loaded, and a set for which no
// bank slot is left.
#include <gtest/gtest.h>

#include <set>

#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "menu/sprite_banks.h"
#include "shell_fixture.h"

namespace {

// Extends the shell fixture with one helper that turns the loaded state into a plain set of ids,
// so a test can compare everything that is loaded at once and notice a set that should have gone
// as well as one that is missing.
class IconSets : public SHELL_FIXTURE {
 protected:
  static std::set<int32_t> loaded() {
    std::set<int32_t> ids;
    for (int32_t id = 0; id < ICON_SET_COUNT; ++id) {
      if (is_icon_set_loaded(static_cast<ICON_SET_ID>(id))) ids.insert(id);
    }
    return ids;
  }
};

}  // namespace

TEST_F(IconSets, EveryMaskFreesTheSetsOutsideItInBothLoaders) {
  struct STEP {
    void (*apply)();
    std::set<int32_t> sets;
  };
  // The steps run one after another with no unloading between them, so each expected set proves
  // both what its call loads and what it frees from the step before. For example, after the replay
  // step load_igm_common_icons must leave only SET_IGM_COMMON, dropping SET_COMMON and
  // SET_IGM_REPLAY.
  const STEP steps[] = {
      {[] { load_team_select_icons(0); }, {SET_COMMON, SET_COMMON_BLUE, SET_TEAM_LOGOS}},
      // Common stays; common blue and the team logos go.
      {load_main_menu_icons,
       {SET_COMMON, SET_COMMON_RED, SET_CONTROLLER_ICONS, SET_TEAM_LOGOS_CROPPED, SET_TEAM_NAMES, SET_CONTROLLER_INDICATORS}},
      {load_statistics_icons, {SET_COMMON_BLUE, SET_TEAM_LOGOS, SET_TEAM_NAMES}},
      {load_igm_coin_toss_icons, {SET_COMMON, SET_COMMON_RED, SET_TEAM_LOGOS_CROPPED, SET_TEAM_NAMES, SET_IGM_COMMON}},
      {load_igm_replay_icons, {SET_COMMON, SET_IGM_COMMON, SET_IGM_REPLAY}},
      {load_igm_common_icons, {SET_IGM_COMMON}},
      {[] { load_team_select_icons(1); }, {SET_COMMON, SET_COMMON_BLUE, SET_TEAM_LOGOS, SET_PLAYER_STATS}},
      {load_squad_icons, {SET_COMMON, SET_COMMON_BLUE, SET_TEAM_LOGOS_CROPPED, SET_TEAM_NAMES, SET_PLAYER_STATS}},
  };
  unload_icon_sets();
  for (const STEP& step : steps) {
    step.apply();
    EXPECT_EQ(loaded(), step.sets);
  }
  // Emptiness is checked only after both unload calls, so it covers the sets of the two loaders
  // together.
  unload_icon_sets();
  unload_igm_icon_sets();
  EXPECT_TRUE(loaded().empty());
}

TEST_F(IconSets, TheNamesAndHeadingsFollowTheLanguage) {
  game_settings.language = 1;
  load_main_menu_icons();
  EXPECT_TRUE(is_icon_set_loaded(SET_TEAM_NAMES_FRENCH));
  EXPECT_FALSE(is_icon_set_loaded(SET_TEAM_NAMES));
  load_squad_icons();
  EXPECT_TRUE(is_icon_set_loaded(SET_PLAYER_STATS_FRENCH));
  EXPECT_FALSE(is_icon_set_loaded(SET_PLAYER_STATS));
  // The templates show the French names once the language is applied.
  init_icon_animation_tables();
  EXPECT_EQ(team_name_icon(3)->slots[0].frames, icon_set_frames(SET_TEAM_NAMES_FRENCH, 3));
  // Only the tables are rebuilt after the language goes back, so the last check is about which
  // frames the template points at. It also leaves the language at 0.
  game_settings.language = 0;
  init_icon_animation_tables();
  EXPECT_EQ(team_name_icon(3)->slots[0].frames, icon_set_frames(SET_TEAM_NAMES, 3));
}

TEST_F(IconSets, TheBusyIconAndTheCoinTossHaveTheirOwnCalls) {
  unload_icon_sets();
  load_coin_toss_icons();
  EXPECT_TRUE(is_icon_set_loaded(SET_COIN_TOSS));
  EXPECT_TRUE(is_icon_set_loaded(SET_COMMON_RED));
  load_busy_icon(0);
  EXPECT_TRUE(is_icon_set_loaded(SET_BUSY));
  EXPECT_FALSE(is_icon_set_loaded(SET_COIN_TOSS)) << "the busy icon frees the coin toss set";
  load_coin_toss_icons();
  // An argument of 1 leaves the busy set unloaded, yet it frees the coin toss set just as 0 does.
  load_busy_icon(1);
  EXPECT_FALSE(is_icon_set_loaded(SET_BUSY));
  EXPECT_FALSE(is_icon_set_loaded(SET_COIN_TOSS));
  unload_icon_sets();
  // All sets were unloaded just before, so finding the red set afterwards shows that this call
  // loads it and does not merely keep it.
  unload_coin_toss_icons();
  EXPECT_TRUE(is_icon_set_loaded(SET_COMMON_RED)) << "the toss gives the red set back";
  load_busy_icon(0);
  load_coin_toss_icons();
  unload_busy_icon();
  EXPECT_FALSE(is_icon_set_loaded(SET_BUSY));
  EXPECT_FALSE(is_icon_set_loaded(SET_COIN_TOSS));
}

TEST_F(IconSets, ATemplateShowsItsPictureOnlyWhileItsSetIsLoaded) {
  const MENU_ICON& next = icon_template(TEMPLATE_NEXT_BUTTON);
  // Bit 0 of the mask brings the common set with the idle picture, and 0x3 below adds the red set
  // with the focused one. The template reference is taken once and its frames are read again after
  // each load.
  load_icon_sets(0x1);
  EXPECT_NE(next.slots[ICON_IDLE].frames[0], nullptr);
  EXPECT_EQ(next.slots[ICON_FOCUSED].frames[0], nullptr) << "the red set is not loaded";
  load_icon_sets(0x3);
  // The bank is found from the frame pointer itself, so the check does not depend on which slot
  // the red set landed in; the focused picture must be the third frame of that bank.
  const SPRITE_ENTRY* red = sprite_bank_holding(next.slots[ICON_FOCUSED].frames[0]);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(next.slots[ICON_FOCUSED].frames[0], red->frames + 2);
  unload_icon_sets();
  EXPECT_EQ(next.slots[ICON_IDLE].frames[0], nullptr);
}

TEST_F(IconSets, ASetWithNoBankSlotLeftEndsTheProgramNamingIt) {
  unload_icon_sets();
  // The block runs in a child process, so neither the filled bank slots nor the exit reach the
  // other tests. Every slot is taken by a copy of the busy set, which leaves none for the common
  // set that mask 0x1 asks for.
  EXPECT_EXIT(
      {
        static SPRITE_TABLE_WORD tables[SPRITE_BANK_SLOTS][MOST_SET_FRAMES];
        for (int32_t slot = 0; slot < SPRITE_BANK_SLOTS; ++slot) {
          load_sprite_bank(ICON_SET_FILES[SET_BUSY].path, tables[slot], ICON_SET_FILES[SET_BUSY].frame_count);
        }
        load_icon_sets(0x1);
      },
      testing::ExitedWithCode(1), "No sprite bank slot is free for the icon set front_end.gfx.icons.common.common.sph");
}

TEST_F(IconSets, AMissingSetFileEndsTheProgramNamingIt) {
  // The sets are unloaded first so that the loader has to go to the file for this one. The file is
  // removed before the child process starts, so the child finds it gone.
  unload_icon_sets();
  std::filesystem::remove(folder / "front_end" / "gfx" / "icons" / "controller_icons" / "controller_icons.sph");
  EXPECT_EXIT(load_main_menu_icons(), testing::ExitedWithCode(1), "controller_icons.sph");
}
