// The way from the front end into the match and back: the front end closed, the match options
// filled from the settings and the toss, both squads loaded from the user team files and scaled,
// the match started with the teams' set-play menus, the match screen run (over both halves), the
// match ended, the squads written back and the front end opened again unless the user quit.
#pragma once
#include <cstdint>

struct GAME_SETTINGS;
struct GAME_STATE;

// launch_match(1), then the winner (-1 drawn) in the current match's record.
void play_one_match();
// 1 a new match; 0 the match screen over the existing match with replay playback on.
void launch_match(int32_t new_match);
// Both match teams' set-play menus from the home and away teams' choices (training: both the home
// team's).
void apply_team_play_choices();
// The friendly's kick-off hour for a time-of-day setting (Random draws); other settings keep it.
int32_t friendly_kickoff_hour(int32_t time_of_day, int32_t current_hour);
