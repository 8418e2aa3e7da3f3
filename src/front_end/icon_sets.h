// The icon sets of the front end and the in-game menus: sprite banks loaded and freed by bit masks
// as screens open, the busy icon's and the coin toss's own sets, and the frame tables that the icon
// templates point into. A frame table names a set's frames whether or not the set is loaded; while
// the set is not loaded its entries are null, so a template then shows no picture.
#pragma once
#include <cstdint>

enum ICON_SET_ID : int32_t {
  SET_COMMON = 0,
  SET_COMMON_RED,
  SET_COMMON_BLUE,
  SET_CONTROLLER_ICONS,
  SET_TEAM_LOGOS,
  SET_TEAM_LOGOS_CROPPED,
  SET_TEAM_NAMES,
  SET_TEAM_NAMES_FRENCH,
  SET_PLAYER_STATS,
  SET_PLAYER_STATS_FRENCH,
  SET_CONTROLLER_INDICATORS,
  SET_IGM_COMMON,
  SET_IGM_PLAY_SELECTION,
  SET_IGM_INFRINGEMENT,
  SET_IGM_CONTROLLER_SELECTION,
  SET_IGM_REPLAY,
  SET_BUSY,
  SET_COIN_TOSS,
  ICON_SET_COUNT,
};

enum class ICON_SET_LOADER : int8_t { front_end, in_game, own };

struct ICON_SET_FILE {
  ICON_SET_ID id;
  const char* path;  // the ".sph" file as the game names it
  uint32_t mask_bit;  // 0 for the sets loaded by their own calls
  ICON_SET_LOADER loader;
  int8_t language;      // -1 any, else the language (0 English, 1 French) the bit loads it in
  int32_t frame_count;  // frames of the set, and so the words of its sprite table
};

constexpr int32_t MOST_SET_FRAMES = 48;

// Bit 0x80 loads the team names in the current language: two files share it.
inline constexpr ICON_SET_FILE ICON_SET_FILES[ICON_SET_COUNT] = {
    {SET_COMMON, "front_end\\gfx\\icons\\common\\common.sph", 0x1, ICON_SET_LOADER::front_end, -1, 44},
    {SET_COMMON_RED, "front_end\\gfx\\icons\\common_red\\common_red.sph", 0x2, ICON_SET_LOADER::front_end, -1, 44},
    {SET_COMMON_BLUE, "front_end\\gfx\\icons\\common_blue\\common_blue.sph", 0x4, ICON_SET_LOADER::front_end, -1, 44},
    {SET_CONTROLLER_ICONS, "front_end\\gfx\\icons\\controller_icons\\controller_icons.sph", 0x10,
     ICON_SET_LOADER::front_end, -1, 4},
    {SET_TEAM_LOGOS, "front_end\\gfx\\icons\\team_logo_icons\\team_logo_icons.sph", 0x20, ICON_SET_LOADER::front_end,
     -1, 21},
    {SET_TEAM_LOGOS_CROPPED, "front_end\\gfx\\icons\\team_logo_icons_cropped\\team_logo_icons_cropped.sph", 0x40,
     ICON_SET_LOADER::front_end, -1, 24},
    {SET_TEAM_NAMES, "front_end\\gfx\\icons\\team_selection_wc_names\\team_select_wc_names.sph", 0x80,
     ICON_SET_LOADER::front_end, 0, 21},
    {SET_TEAM_NAMES_FRENCH,
     "front_end\\gfx\\francais\\icons\\team_select_wc_names_french\\team_select_wc_names_french.sph", 0x80,
     ICON_SET_LOADER::front_end, 1, 21},
    {SET_PLAYER_STATS, "front_end\\gfx\\icons\\player_stats_icons\\player_stats_icons.sph", 0x800,
     ICON_SET_LOADER::front_end, -1, 14},
    {SET_PLAYER_STATS_FRENCH,
     "front_end\\gfx\\Francais\\icons\\player_stats_icons_french\\player_stats_icons_french.sph", 0x1000,
     ICON_SET_LOADER::front_end, -1, 14},
    {SET_CONTROLLER_INDICATORS,
     "front_end\\gfx\\icons\\controller_colour_indicator\\controller_colour_indicator_icons.sph", 0x10000,
     ICON_SET_LOADER::front_end, -1, 4},
    {SET_IGM_COMMON, "front_end\\gfx\\igm_icons\\igm_common_icons\\igm_common_icons.sph", 0x20000,
     ICON_SET_LOADER::in_game, -1, 14},
    {SET_IGM_PLAY_SELECTION, "front_end\\gfx\\igm_icons\\igm_dtc_selection_icons\\igm_dtc_selection_icons.sph",
     0x40000, ICON_SET_LOADER::in_game, -1, 9},
    {SET_IGM_INFRINGEMENT, "front_end\\gfx\\igm_icons\\igm_infringement_icons\\igm_infringement_icons.sph", 0x80000,
     ICON_SET_LOADER::in_game, -1, 6},
    {SET_IGM_CONTROLLER_SELECTION,
     "front_end\\gfx\\igm_icons\\igm_controller_selection_icons\\igm_controller_selection_icons.sph", 0x100000,
     ICON_SET_LOADER::in_game, -1, 6},
    {SET_IGM_REPLAY, "front_end\\gfx\\igm_icons\\igm_replay_icons\\igm_replay_icons.sph", 0x200000,
     ICON_SET_LOADER::in_game, -1, 8},
    {SET_BUSY, "front_end\\gfx\\icons\\animating\\spin_ball_xo\\spin_ball_xo.sph", 0, ICON_SET_LOADER::own, -1, 8},
    {SET_COIN_TOSS, "front_end\\gfx\\icons\\coin_toss_icons\\coin_toss_icons.sph", 0, ICON_SET_LOADER::own, -1, 18},
};

// Masks the screens apply; each goes to both loaders, so every set outside it is freed.
constexpr uint32_t MAIN_MENU_ICONS = 0x100D3;
constexpr uint32_t MAIN_MENU_ICONS_SERIES = 0x180D3;
constexpr uint32_t STATISTICS_ICONS = 0xA4;
constexpr uint32_t IGM_COMMON_ICONS = 0x20000;
constexpr uint32_t IGM_PLAY_SELECTION_ICONS = 0x60000;
constexpr uint32_t IGM_INFRINGEMENT_ICONS = 0xA0000;
constexpr uint32_t IGM_REPLAY_ICONS = 0x220001;
constexpr uint32_t IGM_SETTINGS_ICONS = 0x20003;
constexpr uint32_t IGM_COIN_TOSS_ICONS = 0x200C3;
// The statistics page over the match: the in-game buttons with the statistics display's sets.
constexpr uint32_t IGM_STATISTICS_ICONS = IGM_COMMON_ICONS | STATISTICS_ICONS;

// For each set of the loader with its bit: loads it when the bit is set (in the current language
// for the names) and it is not loaded, frees it when the bit is clear and it is loaded. A missing
// or malformed set file is fatal naming it, as is a set for which no sprite bank slot is left.
void load_icon_sets(uint32_t mask);
void unload_icon_sets();
void load_igm_icon_sets(uint32_t mask);
void unload_igm_icon_sets();
// Type 0 loads the busy icon's set, any other type frees it; the coin toss set is freed either way.
void load_busy_icon(int32_t type);
void unload_busy_icon();
// The coin toss set and the red common set when they are not loaded.
void load_coin_toss_icons();
// Frees the coin toss set and loads the red common set when it is not loaded.
void unload_coin_toss_icons();

void load_main_menu_icons();
void load_main_menu_icons_series();
void load_team_select_icons(int32_t with_headings);
void load_squad_icons();
void load_statistics_icons();
void load_igm_common_icons();
void load_igm_play_selection_icons();
void load_igm_infringement_icons();
void load_igm_replay_icons();
void load_igm_settings_icons();
void load_igm_coin_toss_icons();
void load_igm_statistics_icons();

bool is_icon_set_loaded(ICON_SET_ID set);
// Entry `first` of the set's frame table: the sprite handles of the loaded set, null entries while
// it is not loaded. Stable addresses for the templates' state slots.
const void* const* icon_set_frames(ICON_SET_ID set, int32_t first);

// Frees every set (tests).
void icon_sets_reset();
