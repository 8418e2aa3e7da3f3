// The way from the front end into the match and back: the front end closed, the match options
// filled from the settings and the toss, both squads loaded from the user team files and scaled,
// the match started with the teams' set-play menus, the match screen run (over both halves), the
// match ended, the squads written back and the front end opened again unless the user quit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "match_model/squad.h"

// launch_match(1), then the winner (-1 drawn) in the current match's record.
void play_one_match();
// 1 a new match; 0 the match screen over the existing match with replay playback on.
void launch_match(int32_t new_match);
// Both match teams' set-play menus from the home and away teams' choices (training: both the home
// team's).
void apply_team_play_choices();
// A team's squad from its user team file into a squad slot; a file that is missing or will not
// load stops the game, naming it, rather than let a match start with an empty squad.
void load_match_squad(int32_t team_id, int32_t slot);
// The friendly's kick-off hour for a time-of-day setting (Random draws); other settings keep it.
int32_t friendly_kickoff_hour(int32_t time_of_day, int32_t current_hour);

// The ratings a squad's file holds, by player. The match plays with ratings scaled by the game's
// skill settings; the files get their own back, so that the scaling is not written into them
// again after every match.
struct KEPT_RATINGS {
  std::string player;  // the record's name, which goes with the player when records swap
  uint8_t ratings[RATING_COUNT] = {};
};
std::vector<KEPT_RATINGS> keep_squad_ratings(const SQUAD& squad);
void put_back_squad_ratings(SQUAD& squad, const std::vector<KEPT_RATINGS>& kept);
