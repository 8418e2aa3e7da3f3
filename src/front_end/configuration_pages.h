// The way through the configuration pages from the main menu's tab bar: each tab's result runs its
// page (audio 15, video 16, game settings 17, controllers 18), a page's own tab runs the next page,
// and the controller page's Change buttons run the key assignment (23) and set-play (24) screens,
// which return to it. Next (1) commits the edit copy over the live settings (the controller and key
// pages also hand the assignments to the input layer and save the configuration file); Back and
// Escape (2) discard it, copying the live settings back; Yes on the quit question (3) quits.
#pragma once
#include <cstdint>

// The screen a result runs, null for a result that is no page.
struct MENU_SCREEN;
MENU_SCREEN* configuration_page_for(int32_t result);
// Runs pages from the first result until one ends with 1, 2 or 3 (or any other result that is no
// page); returns that last result.
int32_t run_configuration_pages(int32_t first_result);
// Whether a main menu result is one of the tabs'.
bool is_configuration_page_result(int32_t result);
