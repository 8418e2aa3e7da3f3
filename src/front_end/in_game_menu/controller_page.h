// The pause menu's controller pages: Controller Configuration (a row per controller with its type,
// a Change button and its AI Assist tick) and, from a row's Change, that controller's key page (the
// key assignment screen in the in-game style). Every way out commits the edit copy, hands the
// assignments to the input layer and saves the configuration file; the key page's Done refuses to
// leave while a row is unassigned.
#pragma once
#include <cstdint>

void igm_open_controller_page();
void igm_controller_page_frame();
void igm_controller_page_done();
void igm_controller_page_escape();
void igm_open_key_page();
void igm_key_page_frame();
void igm_key_page_done();
void igm_key_page_escape();

struct CONTROLLER_PAGE_VIEW {
  bool controller_page_open = false;
  bool key_page_open = false;
  int32_t panels[2] = {-1, -1};
  const char* texts[5] = {};
  bool done_focused = false;
};
CONTROLLER_PAGE_VIEW controller_page_view();
void controller_page_reset();
