/*
 * Holds the live settings, their editing copy and the game state, and carries values from them to
 * the match. Tables of functions let the match model, the sound and the commentary read the live
 * values when they need them. Writing the defaults installs those tables first, then rebuilds the
 * game state. Before a match, prepare_match_options turns the settings into the match's options,
 * choosing the skill by game mode and drawing any random weather or wind, while the settings
 * themselves stay unchanged.
 */
#include "front_end/game_settings.h"

#include "front_end/in_game_overlays.h"

#include <algorithm>
#include <iterator>

#include "audio/commentary_speaker.h"
#include "audio/crowd.h"
#include "audio/sfx_bank.h"
#include "core/random.h"
#include "front_end/game_commentary_context.h"
#include "front_end/in_game_menu/play_selection.h"
#include "front_end/in_game_menu/substitutions_page.h"
#include "front_end/in_game_overlays.h"
#include "front_end/input_seam.h"
#include "front_end/string_table.h"
#include "match_model/set_play_control.h"
#include "match_model/settings_seam.h"
#include "match_model/team_file.h"
#include "match_flow/match_setup.h"

GAME_SETTINGS game_settings{};
GAME_SETTINGS settings_edit{};
GAME_STATE game_state{};

namespace {

CONTROLLER_RELEASE_HOOK controller_release_hook = nullptr;

// Seconds by half_length_index: the default index 1 gives 240, a half of four minutes.
constexpr float HALF_LENGTHS[] = {120, 240, 360, 480, 600, 900, 1200, 1800, 2400};
constexpr int WEATHER_RANDOM = 4;
constexpr int WIND_RANDOM = 5;

// The first four entries are the scrum's, the last four the lineout's.
const TEAM_PLAY_CHOICES DEFAULT_TEAM_PLAY_CHOICES = {{0, 4, 1, 3}, {0, 1, 2, 6}};

int32_t seam_language() { return game_settings.language; }
int32_t seam_home_team() { return game_state.current_match.home_team(); }
int32_t seam_away_team() { return game_state.current_match.away_team(); }
// The table starts zeroed and is filled once, so a member not set here stays null. Its functions
// look at the settings when called, not when the table is built.
const SETTINGS_SEAM GAME_SETTINGS_SEAM = [] {
  SETTINGS_SEAM t{};
  t.current_language = seam_language;
  t.home_team_id = seam_home_team;
  t.away_team_id = seam_away_team;
  t.team_name = [](int32_t team_id) { return team_name(team_id); };
  t.show_play_selection = igm_show_play_selection;
  // The set-play control keeps its choice whether or not the overlay could show it yet.
  t.show_play_descriptions = [](int32_t side_code, int32_t kind, int32_t direction) {
    igm_show_play_descriptions(side_code, kind, direction);
  };
  t.close_play_selection = igm_close_play_selection;
  // A substitution's announcement: the box closed now, the text queued for the next frame.
  t.show_dialogue_text = [](const char* text, float seconds) {
    igm_show_dialogue_text(text, seconds, AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC, 1);
  };
  t.close_dialogue_box = [] { igm_close_dialogue_box(1, 1, 1); };
  t.device_ai_assist = [](int32_t device) {
    // Numbers outside 0-15 read as no assistance, which covers NO_DEVICE_NUMBER (16).
    return device >= 0 && device < DEVICE_SLOT_COUNT ? static_cast<int32_t>(game_settings.devices[device].ai_assist)
                                                     : int32_t{0};
  };
  // An injury to a person's player: the page opens on the next frame for his replacement.
  t.request_substitution = [](int32_t kind, int32_t team_index, int32_t slot) {
    // Only kind 1 passes its slot on. Any other kind becomes 0, and the slot given with it is
    // replaced by the fixed 47.
    igm_request_substitution(kind == 1 ? 1 : 0, team_index, kind == 1 ? slot : 47);
  };
  t.replay_size = [] { return game_settings.replay_size; };
  // This changes the live setting only; the copy in the match options follows at the next
  // prepare_match_options.
  t.set_replay_size = [](int32_t size) { game_settings.replay_size = size; };
  return t;
}();

const SFX_SETTINGS_SEAM GAME_SFX_SETTINGS = {[] { return static_cast<int32_t>(game_settings.sfx_on); },
                                             [] { return game_settings.sfx_volume; }};
const CROWD_SEAM GAME_CROWD_SETTINGS = {[] { return static_cast<int32_t>(game_settings.crowd_on); },
                                        [] { return game_settings.crowd_volume; }};
const COMMENTARY_SETTINGS_SEAM GAME_COMMENTARY_SETTINGS = {
    [] { return static_cast<int32_t>(game_settings.commentary_on); }, [] { return game_settings.commentary_volume; }};

}  // namespace

void TEAM_PLAY_CHOICES::set_defaults() { *this = DEFAULT_TEAM_PLAY_CHOICES; }

// This runs from more than one place at start-up; each call hands over the same constant tables,
// which last for the whole run.
void install_game_settings_seam() {
  install_settings_seam(&GAME_SETTINGS_SEAM);
  install_game_audio_settings();
}

void install_game_audio_settings() {
  install_sfx_settings_seam(&GAME_SFX_SETTINGS);
  install_crowd_seam(&GAME_CROWD_SETTINGS);
  install_commentary_settings_seam(&GAME_COMMENTARY_SETTINGS);
  install_game_commentary_context();
}

void set_default_audio_settings(GAME_SETTINGS& settings) {
  settings.commentary_on = 1;
  settings.sfx_on = 1;
  settings.crowd_on = 1;
  settings.music_on = 0;
  settings.commentary_volume = 108;
  settings.sfx_volume = 114;
  settings.crowd_volume = 114;
}

void install_controller_release_hook(CONTROLLER_RELEASE_HOOK hook) { controller_release_hook = hook; }

void construct_default_team_play_choices(GAME_SETTINGS& settings) {
  settings.team_play_choices[0].set_defaults();
  settings.team_play_choices[1].set_defaults();
}

// The result is a reference into the given settings, so it shows later changes and must not
// outlive them. Team id 20 is the first past the table and gets the shared defaults.
const TEAM_PLAY_CHOICES& team_play_choices_for(const GAME_SETTINGS& settings, int team_id) {
  if (team_id < 0 || team_id >= TEAM_PLAY_CHOICE_COUNT) return DEFAULT_TEAM_PLAY_CHOICES;
  return settings.team_play_choices[team_id];
}

void set_default_game_settings() {
  // The default teams' copy below reads the team ids through the seam.
  install_game_settings_seam();
  settings_edit = game_settings;

  // The release has to come before the game state is cleared, because the controller assignments
  // it works from are in that state.
  if (controller_release_hook != nullptr) controller_release_hook();
  input_services().detach_team_controllers(0);
  input_services().detach_team_controllers(1);
  game_state = GAME_STATE{};
  // A zeroed entry would name device 0, which is a real device number, so unused rows are marked
  // explicitly.
  for (CONTROLLER_TEAM& entry : game_state.controller_teams) entry = {NO_DEVICE_NUMBER, 0};

  game_state.game_mode = GAME_MODE_FRIENDLY;
  // The team ids must be set before copy_default_teams, which asks for them through the installed
  // table.
  game_state.current_match.home_team() = 3;
  game_state.current_match.away_team() = 1;
  game_state.current_match.venue() = 21;
  game_settings.friendly_venue = 21;

  copy_default_teams();

  MATCH_OPTIONS& options = game_state.options;
  options.home_skill = 0.5f;
  options.away_skill = 0.5f;
  options.average_ratings = 0;
  options.home_human = 1;
  options.away_human = 1;
  options.detail_level = 1;
  options.camera = 1;
  options.auto_replay = 1;
  options.weather = 0;
  options.wind = 0;
  options.replay_size = 2;
  game_settings.skill_friendly_home = 0.5f;
  game_settings.skill_friendly_away = 0.5f;
  game_settings.half_length_index = 1;
  game_settings.detail_level = 1;
  game_settings.camera = 1;
  game_settings.auto_replay = 1;
  game_settings.weather = 0;
  game_settings.wind = 0;
  game_settings.replay_size = 2;
  game_settings.time_of_day = 0;
  game_state.current_match.kickoff_hour() = 12;

  team_set_play_control(0).set_default_menus();
  team_set_play_control(1).set_default_menus();

  set_default_audio_settings(game_settings);

  construct_default_team_play_choices(game_settings);

  game_settings.language = 0;
  game_settings.injuries = 0;
  game_settings.fatigue = 0;
}

void reset_language() {
  // The first front-end call at start-up: from here on the match model sees the live settings.
  install_game_settings_seam();
  game_settings.language = 0;
}

float half_length_seconds() {
  const int index = game_settings.half_length_index;
  // An index outside 0-8 gives a length of 0 instead of reading past the table.
  if (index < 0 || index >= static_cast<int>(std::size(HALF_LENGTHS))) return 0;
  return HALF_LENGTHS[index];
}

namespace {

// The computer's skill factor of the current game mode, for both sides.
void take_mode_skill(MATCH_OPTIONS& options) {
  const GAME_SETTINGS& s = game_settings;
  auto both = [&options](float skill) {
    options.home_skill = skill;
    options.away_skill = skill;
  };
  // A mode without a case leaves both skills as they were in the options.
  switch (game_state.game_mode) {
    case GAME_MODE_DEMO:
    case GAME_MODE_REPLAY:
    case GAME_MODE_TRAINING: both(0.5f); break;
    case GAME_MODE_FRIENDLY:
      options.home_skill = s.skill_friendly_home;
      options.away_skill = s.skill_friendly_away;
      break;
    case GAME_MODE_WORLD_CUP_POOLS: both(s.skill_world_cup); break;
    case GAME_MODE_WORLD_CUP_KNOCKOUTS:
      // Each knockout round is harder than the last.
      both(std::min(1.0f, s.skill_world_cup + 0.06f * static_cast<float>(game_state.knockout_round + 1)));
      break;
    case GAME_MODE_TRI_NATIONS: both(s.skill_tri_nations); break;
    case GAME_MODE_SIX_NATIONS: both(s.skill_six_nations); break;
    case GAME_MODE_BLEDISLOE: both(s.skill_bledisloe); break;
    case GAME_MODE_CALCUTTA: both(s.skill_calcutta); break;
    default: break;
  }
}

}  // namespace

void prepare_match_options() {
  MATCH_OPTIONS& options = game_state.options;
  const GAME_SETTINGS& s = game_settings;

  // For the modes listed there, the skills are taken afresh from the settings on each call, so the
  // complement below is never applied to an already complemented value.
  take_mode_skill(options);
  // Outside friendlies the setting is how hard the computer plays, so a computer side takes the
  // complement as its own rating factor.
  if (game_state.game_mode != GAME_MODE_FRIENDLY) {
    // A setting of 0.8 leaves a computer side with 0.2, while a side with a person keeps 0.8. Each
    // side is tested on its own, so with two computer sides both are turned round.
    if (options.home_human == 0) options.home_skill = 1.0f - options.home_skill;
    if (options.away_human == 0) options.away_skill = 1.0f - options.away_skill;
  }

  options.half_length_seconds = half_length_seconds();

  options.weather = s.weather;
  // The draw gives 0-3 and goes into the options only; the setting stays on random, so the next
  // match draws again.
  if (options.weather == WEATHER_RANDOM) options.weather = random_int() % 4;
  // The final is played in dry weather whatever was set or drawn, so this must follow the draw.
  if (game_state.game_mode == GAME_MODE_WORLD_CUP_KNOCKOUTS && game_state.knockout_round == KNOCKOUT_ROUND_FINAL) {
    options.weather = 0;
  }
  options.wind = s.wind;
  // Wind has one more strength than weather has kinds, so the draw covers 0-4.
  if (options.wind == WIND_RANDOM) options.wind = random_int() % 5;

  options.detail_level = s.detail_level;
  options.fatigue = s.fatigue;
  options.injuries = s.injuries;
  options.auto_replay = s.auto_replay;
  options.replay_size = s.replay_size;
  options.camera = s.camera;
}

// The record is indexed with constants from two places; if they drifted apart, statistics would be
// read from the wrong words.
static_assert(MATCH_RECORD_WORDS == MATCH_RECORD_WORD_COUNT && MATCH_STATISTICS_STRIDE == TEAM_STATISTICS_WORDS);

// The away team's block lies 211 words after the home team's. For team 1, slot 2, statistic 3 the
// word is 211 + 18 + 9 * 2 + 3 = 250.
int32_t MATCH_RECORD::player_statistic(int team, int slot, int j) const {
  if (team < 0 || team > 1 || slot < 0 || slot >= MATCHDAY_SLOTS || j < 0 || j >= PLAYER_STATISTIC_COUNT) return 0;
  return words[MATCH_STATISTICS_STRIDE * team + player_statistic_word(slot, j)];
}

float MATCH_RECORD::statistic_seconds(int team, int k) const {
  // Statistics start at 5, after the set-up words. The home block ends at word 215 and the away
  // block runs from 216 to 426, just before the winner in word 427.
  if (team < 0 || team > 1 || k < 5 || k > 215) return 0.0f;
  return record_float(words, team, k);
}
