// Where the match's models and their textures live in the data tree. One copy shared by the
// loaders, the sample data generator and the tree checks.
#pragma once
#include <cstdint>

constexpr int32_t VENUE_COUNT = 23;
inline constexpr const char* VENUE_FOLDERS[VENUE_COUNT] = {
    "game/data/stadia/Stad_Auckland/",  "game/data/stadia/Stad_Belfast/",     "game/data/stadia/Stad_Beziers/",
    "game/data/stadia/Stad_Bordeaux/",  "game/data/stadia/Stad_Bristol/",     "game/data/stadia/Stad_Cardiff/",
    "game/data/stadia/Stad_Dublin/",    "game/data/stadia/Stad_Ellis/",       "game/data/stadia/Stad_Gala/",
    "game/data/stadia/Stad_Glasgow/",   "game/data/stadia/Stad_Huddersfield/", "game/data/stadia/Stad_Leicester/",
    "game/data/stadia/Stad_Lens/",      "game/data/stadia/Stad_Limerick/",    "game/data/stadia/Stad_Llanelli/",
    "game/data/stadia/Stad_Melbourne/", "game/data/stadia/Stad_Murrayfield/", "game/data/stadia/Stad_Paris/",
    "game/data/stadia/Stad_Rome/",      "game/data/stadia/Stad_Sydney/",      "game/data/stadia/Stad_Toulouse/",
    "game/data/stadia/Stad_Twickenham/", "game/data/stadia/Stad_Wrexham/"};
// Appended to a venue folder: the venue's own models and textures by time of day.
inline constexpr const char* VENUE_DAY_SUBFOLDER = "low/day/";
inline constexpr const char* VENUE_NIGHT_SUBFOLDER = "low/night/";

inline constexpr const char* VENUE_STADIUM_MODEL = "stadium.qrm";
inline constexpr const char* VENUE_EMPTY_STADIUM_MODEL = "stadium_empty.qrm";
inline constexpr const char* VENUE_RAILS_MODEL = "railz.qrm";
inline constexpr const char* VENUE_BEAMS_MODEL = "!beams.qrm";

// Venue extras, all in the venue's day or night folder.
struct VENUE_EXTRA {
  int32_t venue;
  const char* model;
};
constexpr int32_t VENUE_EXTRA_COUNT = 7;
inline constexpr VENUE_EXTRA VENUE_EXTRAS[VENUE_EXTRA_COUNT] = {
    {1, "rav_treez.qrm"},   {8, "galla_hills.qrm"}, {8, "galla_treez.qrm"}, {8, "galla_scaff.qrm"},
    {10, "mc_treez.qrm"},   {14, "llan_hills.qrm"}, {22, "wrex_pylon.qrm"}};
constexpr int32_t RAIL_VENUE_COUNT = 7;
inline constexpr int32_t RAIL_VENUES[RAIL_VENUE_COUNT] = {3, 6, 9, 16, 17, 20, 21};
constexpr int32_t WIDE_BEAM_VENUE_COUNT = 5;
inline constexpr int32_t WIDE_BEAM_VENUES[WIDE_BEAM_VENUE_COUNT] = {5, 16, 17, 20, 21};

// The sundries texture folders: night, rain (drizzle, rain or storm by day) and day.
inline constexpr const char* SUNDRIES_FOLDER = "game/data/stadia/sundries/";
inline constexpr const char* SUNDRIES_DAY_FOLDER = "game/data/stadia/sundries/day/";
inline constexpr const char* SUNDRIES_RAIN_FOLDER = "game/data/stadia/sundries/rain/";
inline constexpr const char* SUNDRIES_NIGHT_FOLDER = "game/data/stadia/sundries/night/";
constexpr int32_t SUNDRIES_TEXTURE_FOLDER_COUNT = 3;
inline constexpr const char* SUNDRIES_TEXTURE_FOLDERS[SUNDRIES_TEXTURE_FOLDER_COUNT] = {
    SUNDRIES_DAY_FOLDER, SUNDRIES_RAIN_FOLDER, SUNDRIES_NIGHT_FOLDER};

// Below a sundries folder: the darkened pitch textures the software renderer draws shadows with.
inline constexpr const char* SHADOW_TEXTURE_SUBFOLDER = "shadows/";
inline constexpr const char* SKY_MODEL = "game/data/stadia/sundries/sky.qrm";
inline constexpr const char* PITCH_MODEL = "game/data/stadia/sundries/pitch.qrm";
inline constexpr const char* PITCH_DAY_MODEL = "game/data/stadia/sundries/pitch_day.qrm";
inline constexpr const char* PITCH_DAY_DIRTY_MODEL = "game/data/stadia/sundries/pitch_day_dirty.qrm";
inline constexpr const char* PITCH_NIGHT_MODEL = "game/data/stadia/sundries/pitch_night.qrm";
inline constexpr const char* PITCH_NIGHT_DIRTY_MODEL = "game/data/stadia/sundries/pitch_night_dirty.qrm";
inline constexpr const char* PITCH_MARKINGS_MODEL = "game/data/stadia/sundries/pitch_markings.qrm";
inline constexpr const char* PITCH_SW_MODEL = "game/data/stadia/sundries/pitch_sw.qrm";
inline constexpr const char* PITCH_SW_GREEN_MODEL = "game/data/stadia/sundries/pitch_sw_green.qrm";
inline constexpr const char* POSTS_MODEL = "game/data/stadia/sundries/posts_med15.qrm";
inline constexpr const char* POSTS_UPRIGHT_SW_MODEL = "game/data/stadia/sundries/posts_med_v.qrm";
inline constexpr const char* POSTS_CROSSBAR_SW_MODEL = "game/data/stadia/sundries/posts_med_h.qrm";
inline constexpr const char* CORNER_FLAG_MODEL = "game/data/stadia/sundries/flag_high.qrm";
inline constexpr const char* ADVERTS_MODEL = "game/data/stadia/sundries/adverts_day.qrm";
inline constexpr const char* ADVERTS_SW_MODEL = "game/data/stadia/sundries/adverts_day_sw.qrm";
inline constexpr const char* BALL_MODEL = "game/data/qrms/ball.qrm";

// Ball textures: BALL_TEXTURE_ROOT + ball folder + "clean/" or "dirty/".
inline constexpr const char* BALL_TEXTURE_ROOT = "game/data/textures/balls/";
inline constexpr const char* BALL_CLEAN_SUBFOLDER = "clean/";
inline constexpr const char* BALL_DIRTY_SUBFOLDER = "dirty/";
inline constexpr const char* WORLD_CUP_BALL_FOLDER = "world cup/";
inline constexpr const char* OTHER_BALL_FOLDER = "ferncastle/";
inline constexpr const char* VENUE_BALL_FOLDERS[VENUE_COUNT] = {
    "new zealand/", "xolo/",    "france/",  "france/",      "england/", "xolo/",  "ireland/", "south africa/",
    "england/",     "scotland/", "england/", "england/",    "france/",  "ireland/", "xolo/",  "australia/",
    "scotland/",    "france/",  "xolo/",    "australia/",   "france/",  "england/", "xolo/"};

inline constexpr const char* ADVERT_TEXTURE_ROOT = "game/data/textures/adverts/";
constexpr int32_t ADVERT_FOLDER_COUNT = 20;
inline constexpr const char* ADVERT_FOLDERS[ADVERT_FOLDER_COUNT] = {
    "Bledisloe_Cup/NZ/",  "Bledisloe_Cup/Oz/",     "Friendly/Auckland/",    "Friendly/Ellis_Park/",
    "Friendly/Murrayfield/", "Friendly/Others/",   "Friendly/Paris/",       "Friendly/Rome/",
    "Friendly/Sydney/",   "Friendly/Twickenham/",  "ZPL/",                  "Six_Nations/Cardiff/",
    "Six_Nations/Dublin/", "Six_Nations/Murrayfield/", "Six_Nations/Paris/", "Six_Nations/Rome/",
    "Six_Nations/Twickenham/", "Tri_Nations/NZ/",  "Tri_Nations/Oz/",       "Tri_Nations/SA/"};

// The texture folder every model falls back to, and the folder of the HUD bar textures.
inline constexpr const char* TEXTURE_ROOT = "game/data/textures/";

// The shared bodies, index body set (0 thin, 1 standard, 2 large, 3 referee) x 5 + level (0 most
// detailed). Some files serve more than one entry.
constexpr int32_t BODY_SET_COUNT = 4;
constexpr int32_t BODY_LEVEL_COUNT = 5;
inline constexpr const char* BODY_MODEL_PATHS[BODY_SET_COUNT * BODY_LEVEL_COUNT] = {
    "game/data/pgfs/thin/player_thin_high.pgf",       "game/data/pgfs/thin/player_thin_med.pgf",
    "game/data/pgfs/thin/player_thin_medlow.pgf",     "game/data/pgfs/standard/player_low.pgf",
    "game/data/pgfs/standard/player_superlow.pgf",    "game/data/pgfs/standard/player_high.pgf",
    "game/data/pgfs/standard/player_med.pgf",         "game/data/pgfs/standard/player_medlow.pgf",
    "game/data/pgfs/standard/player_low.pgf",         "game/data/pgfs/standard/player_superlow.pgf",
    "game/data/pgfs/large/player_large_high.pgf",     "game/data/pgfs/large/player_large_med.pgf",
    "game/data/pgfs/large/player_large_medlow.pgf",   "game/data/pgfs/large/player_large_low.pgf",
    "game/data/pgfs/standard/player_superlow.pgf",    "game/data/pgfs/officials/referee_high.pgf",
    "game/data/pgfs/officials/referee_med.pgf",       "game/data/pgfs/officials/referee_medlow.pgf",
    "game/data/pgfs/officials/referee_low.pgf",       "game/data/pgfs/officials/referee_superlow.pgf"};
// The body the skeleton's base offsets are read from, spelled as its reader names it.
inline constexpr const char* SKELETON_MODEL_PATH = "game/data/pgfs/standard/player_med.PGF";

// Kit texture folders by team id; id 21 (the officials) uses entry 20.
constexpr int32_t TEAM_FOLDER_COUNT = 21;
inline constexpr const char* TEAM_TEXTURE_FOLDERS[TEAM_FOLDER_COUNT] = {
    "game/data/textures/player_textures/argentina/",    "game/data/textures/player_textures/australia/",
    "game/data/textures/player_textures/canada/",       "game/data/textures/player_textures/england/",
    "game/data/textures/player_textures/fiji/",         "game/data/textures/player_textures/france/",
    "game/data/textures/player_textures/ireland/",      "game/data/textures/player_textures/italy/",
    "game/data/textures/player_textures/japan/",        "game/data/textures/player_textures/namibia/",
    "game/data/textures/player_textures/new_zealand/",  "game/data/textures/player_textures/romania/",
    "game/data/textures/player_textures/scotland/",     "game/data/textures/player_textures/south_africa/",
    "game/data/textures/player_textures/spain/",        "game/data/textures/player_textures/tonga/",
    "game/data/textures/player_textures/uruguay/",      "game/data/textures/player_textures/usa/",
    "game/data/textures/player_textures/wales/",        "game/data/textures/player_textures/samoa/",
    "game/data/textures/player_textures/officials/"};
constexpr int32_t OFFICIALS_TEAM_FOLDER = 20;
inline constexpr const char* TRAINING_TEXTURE_FOLDER = "game/data/textures/player_textures/training/";
// Appended to a team folder in the competitions of game modes 7 to 10 (never for the officials).
inline constexpr const char* COMPETITION_KIT_SUBFOLDER = "other/";
inline constexpr const char* HOME_KIT_SUBFOLDER = "home/";
inline constexpr const char* AWAY_KIT_SUBFOLDER = "away/";
constexpr int32_t OFFICIALS_KIT_COUNT = 3;
inline constexpr const char* OFFICIALS_KIT_SUBFOLDERS[OFFICIALS_KIT_COUNT] = {"officials1/", "officials2/",
                                                                             "officials3/"};

// The HUD bars by the index the bar icons use; 4 grows leftwards, 5 rightwards.
struct HUD_BAR_FILE {
  const char* model;
  int32_t fill_direction;
};
constexpr int32_t HUD_BAR_COUNT = 12;
inline constexpr HUD_BAR_FILE HUD_BAR_FILES[HUD_BAR_COUNT] = {
    {"game/data/qrms/barmulti.qrm", 5},      {"game/data/qrms/barred.qrm", 4},
    {"game/data/qrms/barmulti.qrm", 4},      {"game/data/qrms/bar_darkblue.qrm", 5},
    {"game/data/qrms/bar_paleblue.qrm", 4},  {"game/data/qrms/bar_tweenblue.qrm", 5},
    {"game/data/qrms/bar_redun.qrm", 5},     {"game/data/qrms/bar_palepink.qrm", 4},
    {"game/data/qrms/bar_tweenred.qrm", 5},  {"game/data/qrms/bar_redbigger.qrm", 4},
    {"game/data/qrms/bar_loading1.qrm", 5},  {"game/data/qrms/bar_loading2.qrm", 5}};

// Every folder a kit texture can be looked up in: each team's home and away kits, plain and for the
// competitions, the three officials' kits and the two training kits.
int32_t kit_texture_folder_count();
// The i-th of those folders ("game/data/textures/player_textures/wales/other/away/").
const char* kit_texture_folder(int32_t index);
