// What the front end tells the debug output as it goes ("front_end: t=<ms> ..." lines, like the
// start-up's), and the marks a headless script or capture may count from: each screen as it
// takes its first input after its way in, by its name, the two splash pictures as they come up,
// the closing picture, the start of the match, its screen, the pause menu and its pages, the
// half-time interval as it begins, the full-time result page, each set-piece fade as it begins,
// the restart options as they open and the automatic replay as it starts, the set-play arrows as
// they slide in, and the team and post-match screens.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

inline constexpr const char* FRONT_END_MARKS[] = {
    "splash_1", "splash_2", "closing", "controller_selection_screen", "coin_toss_screen", "report_screen",
    "play_one_match", "match_screen", "pause_menu", "camera_page", "audio_page", "game_settings_page", "replay_controls",
    "statistics_page", "substitutions_page",
    "audio_config_screen", "video_config_screen", "game_settings_screen", "controller_config_screen",
    "key_config_screen", "dtc_config_screen",
    "match_result", "fade", "infringement_list",
    "replay_overlay",
    "controller_page", "key_page", "play_selection",
    "half_time",
    "post_match_screen", "team_selection_screen", "team_from_squad_screen",
};

// Declares the marks to the headless backend; once, before the first frame.
void declare_front_end_marks();
// "front_end: t=<clock ms> <text>".
void trace_front_end(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Posts the mark and traces it.
void mark_front_end(const char* mark);
// run_screen between "open <name>" and "close <name> result <r>", posting the mark at its first pass.
void run_traced_screen(MENU_SCREEN* screen, const char* name);
