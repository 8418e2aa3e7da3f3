// The statistics page over the frozen match: the team page of the statistics display in a panel,
// opened from the pause menu (0: with a Done button back to the menu, Escape back at once) or
// from the match result page (1: the result page's own Done ends it).
#pragma once
#include <cstdint>

void igm_open_statistics(int32_t from_result);
void igm_statistics_frame();
// Takes the page down; redraw 1 draws the match screen once first, so what went is gone at once.
void igm_close_statistics(int32_t redraw);
bool igm_is_statistics_shown();
// The page's Done button, while shown (tests).
struct MENU_ICON* igm_statistics_done_icon();
