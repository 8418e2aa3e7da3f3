#include "front_end/match_launcher.h"

#include <cstdio>
#include <string>

#include "core/fatal_error.h"
#include "core/random.h"
#include "engine/draw_interface.h"
#include "engine/frame_present.h"
#include "engine/window_shell.h"
#include "front_end/competitions.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "match_flow/match.h"
#include "match_model/ratings.h"
#include "match_model/squad.h"
#include "match_model/team_file.h"
#include "platform/input_devices.h"

namespace {

constexpr int32_t NIGHT_HOUR = 18;
constexpr int32_t KICKOFF_HOURS = 19;

MATCH_OPTIONS_VIEW match_options;

void load_squad_or_stop(int32_t team_id, int32_t slot) {
  std::string problem;
  if (load_team_squad(team_id, slot, &problem) != nullptr) return;
  char text[400];
  std::snprintf(text, sizeof text, "Couldn't load team %d: %s", static_cast<int>(team_id), problem.c_str());
  fatal_error_text(text, 0, 0, __FILE__, __LINE__);
}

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

bool escape_held() { return (platform::get_async_key_state(platform::VIRTUAL_KEY_ESCAPE) & 0x8000) != 0; }

}  // namespace

void play_one_match() {
  trace_front_end("play_one_match");
  show_loading_screen();
  close_front_end();
  const int32_t mode = game_state.game_mode;
  MATCH_RECORD& current = game_state.current_match;
  if (mode == GAME_MODE_FRIENDLY) {
    prepare_match_options();
    current.winner() = -1;
    current.venue() = game_settings.friendly_venue;
    if (game_settings.time_of_day == 0) current.kickoff_hour() = 0;
    if (game_settings.time_of_day == 1) current.kickoff_hour() = NIGHT_HOUR;
    if (game_settings.time_of_day == 2) current.kickoff_hour() = random_int() % KICKOFF_HOURS;
  } else if (mode >= GAME_MODE_DEMO && mode <= GAME_MODE_CALCUTTA) {
    prepare_match_options();
  }
  const int32_t home = current.home_team(), away = current.away_team();
  load_squad_or_stop(home, 0);
  load_squad_or_stop(away, 1);
  if (game_state.options.average_ratings == 0) {
    scale_squad_ratings(home, 0, game_state.options.home_skill);
    scale_squad_ratings(away, 1, game_state.options.away_skill);
  } else {
    scale_squad_ratings_pair(home, away);
  }
  fill_match_options();
  start_match(current.words, &match_options);
  match.clock.reset();
  // Counted from the match's first frame, after the loading picture.
  mark_front_end("play_one_match");
  while (!match.is_leaving() && !escape_held()) {
    frame_begin();
    run_match_frame();
    frame_end();
    frame_present();
  }
  end_match();
  release_controller_assignments();
  free_team_squad(home, 0);
  free_team_squad(away, 1);
  current.winner() = match_winner(current);
}
