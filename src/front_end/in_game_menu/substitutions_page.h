// The substitutions page over the frozen match: a person rearranges the matchday squad of a team
// he controls by dragging players in the squad list. Two players on the field change places at
// once (not while the ball is live), a replacement is queued for the next stoppage, and an injured
// player's replacement is carried out as the page closes. Opened from the pause menu for either
// side, or by the match when a person's player is injured (on the next frame, and without a way
// out but choosing the replacement, unless no replacement is left).
#pragma once
#include <cstdint>

// queue 1: opened on the match screen's next frame (the injury road); 0: at once (the pause menu).
// The injured slot is 47 for none.
void igm_request_substitution(int32_t queue, int32_t side, int32_t injured_slot);
bool igm_is_substitution_requested();
void igm_open_substitutions(int32_t from_request);
void igm_substitutions_frame();
// The rule check's hand-over of a legal drop of slot a onto slot b to the side's team; false when
// refused (the ball is live for two players on the field, or a substitution is pending).
bool igm_try_substitution(int32_t team_id, int32_t a, int32_t b);
// No further exchange: the side's team has one pending, or the injured player's replacement is
// chosen.
bool igm_substitution_locked();

// What the page shows (tests).
struct SUBSTITUTIONS_PAGE_VIEW {
  bool shown = false;
  int32_t side = 0;
  int32_t injured_slot = 47;
  bool opened_by_request = false;
  bool list = false;     // the squad list (else the pending message)
  bool done = false;     // the Done button
  int32_t injury_lines = 0;
  const char* injury_texts[3] = {};
  const char* message = nullptr;
  int32_t panel = -1;
};
SUBSTITUTIONS_PAGE_VIEW substitutions_page_view();
struct MENU_ICON* igm_substitutions_done_icon();
void substitutions_page_reset();
