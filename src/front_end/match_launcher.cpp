/*
 * Takes a match from the front end to the pitch and back. launch_match loads both squads, keeps
 * their ratings before scaling them by skill, connects the match to the menus through two function
 * tables, and runs the match screen once per half. Afterwards it puts the ratings back, saves and
 * frees the squads, disconnects the tables and reopens the front end. play_one_match wraps this
 * for a new match and records the result. The order matters throughout, since the squads and
 * ratings are shared by slot: 0 for home, 1 for away.
 */
#include "front_end/match_launcher.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/fatal_error.h"
#include "core/random.h"
#include "front_end/competition_flow.h"
#include "front_end/competitions.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_overlays.h"
#include "front_end/infringement_list.h"
#include "front_end/string_table.h"
#include "match_flow/front_end_seam.h"
#include "match_flow/match.h"
#include "match_flow/period_phases.h"
#include "match_flow/phase_table.h"
#include "match_model/ratings.h"
#include "match_model/squad.h"
#include "match_model/team.h"
#include "match_model/team_file.h"
#include "menu/font_text.h"
#include "menu/menu_icons.h"
#include "presentation/info_text.h"

namespace {

constexpr int32_t NIGHT_HOUR = 18;
// Used as a divisor, so a random hour is at most 18, the night hour.
constexpr int32_t KICKOFF_HOURS = 19;
constexpr float CAPTION_AUTOMATIC = -1.0f;

MATCH_OPTIONS_VIEW match_options;

// Gathers the options from the game state and the match record. It has to run after launch_match
// has written a friendly's venue and hour, as both are read from the record here.
void fill_match_options() {
  const MATCH_OPTIONS& o = game_state.options;
  match_options.half_length = o.half_length_seconds;
  match_options.team_strength[0] = o.home_skill;
  match_options.team_strength[1] = o.away_skill;
  match_options.weather_kind = o.weather;
  match_options.wind = o.wind;
  match_options.camera = o.camera;
  // Without a toss (training) the home team kicks off from side 0.
  match_options.kick_off_team = game_state.kick_off_team == 1 ? 1 : 0;
  match_options.side0_team = game_state.first_half_side0_team == 1 ? 1 : 0;
  match_options.auto_replay = o.auto_replay;
  match_options.game_mode = game_state.game_mode;
  match_options.replay_size = o.replay_size;
  MATCH_RECORD& current = game_state.current_match;
  match_options.venue = current.venue();
  match_options.kickoff_hour = current.kickoff_hour();
  match_options.detail_level = o.detail_level;
}

// The match's captions go to the text box at its automatic place, queued for the next frame.
void show_caption(const char* text, float seconds) {
  igm_show_dialogue_text(text, seconds > 0.0f ? seconds : CAPTION_AUTOMATIC, AUTOMATIC, AUTOMATIC, AUTOMATIC,
                         AUTOMATIC, 1);
}

// Filled by position, so the entries must follow the order of the seam's declaration. The lambdas
// turn bool answers into the 1 or 0 the match expects.
const MATCH_FRONT_END_SEAM game_front_end = {
    show_caption,
    [] { return int32_t{igm_is_dialogue_active() ? 1 : 0}; },
    igm_close_dialogue_box,
    [] { menu_result = MENU_RESULT_OK; },
    [](int32_t team_id) { return team_name(team_id); },
    draw_panel_boxes,
    igm_show_infringement_list,
    [] { return int32_t{igm_is_infringement_list_shown() ? 1 : 0}; },
    request_replay_overlay,
    [] { return int32_t{is_replay_overlay_requested() ? 1 : 0}; },
    [] { return int32_t{is_replay_overlay_active() ? 1 : 0}; },
};

// The score line's font is the in-game white, handle 1, passed by the address of its number.
int32_t score_line_font = -1;

// Turns the seam's untyped font pointer back into the number it points at; a null pointer gives
// -1.
int32_t font_of(void* font) { return font != nullptr ? *static_cast<int32_t*>(font) : -1; }

const INFO_TEXT_SEAM game_texts = [] {
  INFO_TEXT_SEAM s = info_text_null_seam();
  s.in_game_font = [] {
    score_line_font = front_end_font(1);
    return static_cast<void*>(&score_line_font);
  };
  s.text_width = [](const char* text, void* font) {
    select_font(font_of(font));
    return text_width(text);
  };
  s.text_height = [](const char* text, void* font) {
    select_font(font_of(font));
    return text_height(text);
  };
  s.draw_text_at = [](const char* text, float x, float y, void* font) {
    select_font(font_of(font));
    draw_text(text, static_cast<int32_t>(x), static_cast<int32_t>(y), 0);
  };
  // The score line names its box by its corner, left then top.
  s.add_panel_box = [](int32_t x, int32_t y, int32_t width, int32_t height) { return add_panel_box(y, x, width, height); };
  s.remove_panel_box = remove_panel_box;
  s.team_name = [](int32_t team_id) { return team_name(team_id); };
  return s;
}();

void copy_play_choices(TEAM& team, const TEAM_PLAY_CHOICES& choices) {
  for (int32_t i = 0; i < 4; ++i) {
    team.set_play_control.set_scrum_menu_entry(i, choices.scrum[i]);
    team.set_play_control.set_lineout_menu_entry(i, choices.lineout[i]);
  }
}

// Tells launch_match whether the match screen ended for the break. Either half-time phase counts.
bool at_half_time() {
  const int32_t phase = match.current_phase_id();
  return phase == PHASE_HALF_TIME || phase == PHASE_HALF_TIME_IDLE;
}

// Each slot's ratings as loaded, held from keep_file_ratings until write_back empties them.
std::vector<KEPT_RATINGS> file_ratings[2];

void keep_file_ratings(int32_t slot) {
  const SQUAD* squad = squad_for_side(slot);
  file_ratings[slot] = squad != nullptr ? keep_squad_ratings(*squad) : std::vector<KEPT_RATINGS>();
}

// The kept ratings must return before the save, or the skill-scaled ones would be written with the
// team. A failed save is only traced, and the launch carries on with its clean-up.
void write_back(int32_t team_id, int32_t slot) {
  if (SQUAD* squad = squad_for_side(slot); squad != nullptr) put_back_squad_ratings(*squad, file_ratings[slot]);
  file_ratings[slot].clear();
  if (!save_team_squad(team_id)) trace_front_end("team %d not written back", static_cast<int>(team_id));
}

}  // namespace

std::vector<KEPT_RATINGS> keep_squad_ratings(const SQUAD& squad) {
  std::vector<KEPT_RATINGS> kept;
  const int32_t count = std::min<int32_t>(squad.player_count, SQUAD_CAPACITY);
  for (int32_t i = 0; i < count; ++i) {
    KEPT_RATINGS k;
    k.player = squad.players[i].name != nullptr ? squad.players[i].name : "";
    std::memcpy(k.ratings, squad.players[i].ratings, RATING_COUNT);
    kept.push_back(k);
  }
  return kept;
}

// Matches players by name and not by position, so a squad whose order changed still gets the right
// ratings. Players without a name or a match keep the ratings they have.
void put_back_squad_ratings(SQUAD& squad, const std::vector<KEPT_RATINGS>& kept) {
  const int32_t count = std::min<int32_t>(squad.player_count, SQUAD_CAPACITY);
  std::vector<bool> used(kept.size(), false);
  for (int32_t i = 0; i < count; ++i) {
    SQUAD_PLAYER& player = squad.players[i];
    if (player.name == nullptr || player.name[0] == '\0') continue;
    for (size_t k = 0; k < kept.size(); ++k) {
      // Each kept entry is used once. With two players of the same name, the first in the squad
      // takes the first entry and the second takes the next.
      if (used[k] || kept[k].player != player.name) continue;
      std::memcpy(player.ratings, kept[k].ratings, RATING_COUNT);
      used[k] = true;
      break;
    }
  }
}

void load_match_squad(int32_t team_id, int32_t slot) {
  std::string problem;
  if (load_team_squad(team_id, slot, &problem) != nullptr) return;
  char text[400];
  std::snprintf(text, sizeof text, "Couldn't load team %d: %s", static_cast<int>(team_id), problem.c_str());
  fatal_error_text(text, 0, 0, __FILE__, __LINE__);
}

// Time 0 gives hour 0, 1 gives 18 and 2 draws an hour at random. Any other setting keeps the hour
// already in the record.
int32_t friendly_kickoff_hour(int32_t time_of_day, int32_t current_hour) {
  switch (time_of_day) {
    case 0: return 0;
    case 1: return NIGHT_HOUR;
    case 2: return random_int() % KICKOFF_HOURS;
    default: return current_hour;
  }
}

// Sets the default menus first, then overwrites four scrum and four lineout entries per team. In
// training both sides use the home team's choices.
void apply_team_play_choices() {
  teams[0].set_play_control.set_default_menus();
  teams[1].set_play_control.set_default_menus();
  MATCH_RECORD& current = game_state.current_match;
  const TEAM_PLAY_CHOICES& home = team_play_choices_for(game_settings, current.home_team());
  const TEAM_PLAY_CHOICES& away =
      game_state.game_mode == GAME_MODE_TRAINING ? home : team_play_choices_for(game_settings, current.away_team());
  copy_play_choices(teams[0], home);
  copy_play_choices(teams[1], away);
}

// A nonzero new_match starts a fresh match; 0 runs the same path as a replay playback, without
// filling the options or calling start_match. Returns when the match is over or has been left.
void launch_match(int32_t new_match) {
  show_loading_screen();
  close_front_end();
  const int32_t mode = game_state.game_mode;
  MATCH_RECORD& current = game_state.current_match;
  if (mode == GAME_MODE_FRIENDLY) {
    prepare_match_options();
    // No winner yet; play_one_match fills it in after the match.
    current.winner() = -1;
    current.venue() = game_settings.friendly_venue;
    current.kickoff_hour() = friendly_kickoff_hour(game_settings.time_of_day, current.kickoff_hour());
  } else if (mode >= GAME_MODE_DEMO && mode <= GAME_MODE_CALCUTTA) {
    prepare_match_options();
  }
  open_in_game_menus();
  stop_menu_music();
  // Read once, so loading, writing back and freeing all use the same two team numbers.
  const int32_t home = current.home_team(), away = current.away_team();
  load_match_squad(home, 0);
  load_match_squad(away, 1);
  // Must come between loading and scaling: later, the ratings from the file would be gone.
  keep_file_ratings(0);
  keep_file_ratings(1);
  // With averaging off each squad is scaled by its own side's skill; otherwise the two are scaled
  // together.
  if (game_state.options.average_ratings == 0) {
    scale_squad_ratings(home, 0, game_state.options.home_skill);
    scale_squad_ratings(away, 1, game_state.options.away_skill);
  } else {
    scale_squad_ratings_pair(home, away);
  }
  install_front_end_seam(&game_front_end);
  install_info_text_seam(&game_texts);
  if (new_match != 0) {
    fill_match_options();
    trace_front_end("launch half %.0f s detail %d", static_cast<double>(game_state.options.half_length_seconds),
                    static_cast<int>(game_state.options.detail_level));
    start_match(current.words, &match_options);
  } else {
    match.set_replay_playback(true);
  }
  apply_team_play_choices();
  match.clock.reset();
  prepare_match_screen();
  // Counted from the match's first frame, after the loading picture.
  mark_front_end("play_one_match");
  // The match screen returns at half time as well as at the end. Another round starts only from
  // half time, and only if nobody is quitting or leaving.
  for (;;) {
    run_traced_screen(&match_screen, "match_screen");
    if (quit_program != 0 || leave_front_end != 0 || match.is_leaving() || !at_half_time()) break;
    trace_front_end("second half");
    start_second_half();
  }
  end_match();
  trace_front_end("end_match");
  release_controller_assignments();
  // Both squads are written back before either is freed, since the save needs them loaded.
  write_back(home, 0);
  write_back(away, 1);
  free_team_squad(home, 0);
  free_team_squad(away, 1);
  close_in_game_menus();
  install_info_text_seam(nullptr);
  install_front_end_seam(nullptr);
  if (new_match == 0) match.set_replay_playback(false);
  // The front end was closed at the start and is opened again unless the whole program is ending.
  if (quit_program == 0) open_front_end();
}

void play_one_match() {
  trace_front_end("play_one_match");
  launch_match(1);
  MATCH_RECORD& current = game_state.current_match;
  // The winner is worked out even for a match that was broken off; only the recording below
  // depends on full time.
  current.winner() = match_winner(current);
  trace_front_end("winner %d", static_cast<int>(current.winner()));
  // Only a match played to its end is a result of the competition.
  if (match.is_full_time()) record_competition_match();
}
