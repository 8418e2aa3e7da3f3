/*
 * Puts up direction arrows and instructions for one or both sides, slides them into place, and
 * then answers presses with a highlight and the name of a play. All state sits in one record
 * indexed by side, where a null pointer means that the part is not up. Showing must come first,
 * descriptions are refused until the slides have ended, and closing frees the icons before their
 * icon sets are unloaded. Play names come from the string table, by way of the team's stored
 * choices for attack and a fixed range for defence.
 */
#include "front_end/in_game_menu/play_selection.h"

#include <cstdio>

#include "core/labelled_allocator.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/game_settings.h"
#include "front_end/icon_animation.h"
#include "front_end/icon_sets.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_overlays.h"
#include "front_end/string_table.h"
#include "match_model/team.h"
#include "menu/font_text.h"
#include "menu/screen_runner.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

namespace {

// These index the first dimension of the per-side tables. The right side's places mirror the
// left's across a width of 640, as in 640 - 96 = 544, while the direction order stays the same.
constexpr int32_t LEFT = 0, RIGHT = 1;
constexpr int32_t SLIDE_STEPS = 10;
// Final places, in the order up, right, down, left.
constexpr int32_t ARROW_X[2][PLAY_DIRECTIONS] = {{96, 136, 96, 56}, {544, 584, 544, 504}};
constexpr int32_t ARROW_Y[PLAY_DIRECTIONS] = {145, 165, 185, 165};
// Arrows start at x 0 or 640, and the instructions a further 80 outside that.
constexpr int32_t ARROW_FROM_X[2] = {0, 640};
constexpr int32_t INSTRUCTIONS_X[2] = {96, 544};
constexpr int32_t INSTRUCTIONS_FROM_X[2] = {-80, 720};
constexpr int32_t INSTRUCTIONS_Y = 95;
constexpr int32_t HIGHLIGHT_X[2] = {96, 544};
constexpr int32_t HIGHLIGHT_Y = 165;
// Offsets from the highlight's centre to each arrow, so they must change together with the arrow
// tables: up on the left gives 96 + 0 and 165 - 20, which is the up arrow's place at 96, 145.
constexpr int32_t HIGHLIGHT_MOVE_X[PLAY_DIRECTIONS] = {0, 40, 0, -40};
constexpr int32_t HIGHLIGHT_MOVE_Y[PLAY_DIRECTIONS] = {-20, 0, 20, 0};
constexpr int32_t DESCRIPTION_LEFT_X = 20, DESCRIPTION_RIGHT_X = 620, DESCRIPTION_Y = 115;
// Twelve names in a row for each kind: lineouts use strings 81 to 92 and scrums 93 to 104.
constexpr int32_t LINEOUT_PLAY_STRINGS = 81, SCRUM_PLAY_STRINGS = 93;
// Plays 8 to 11 are the defences, one for each direction.
constexpr int32_t DEFENCE_BASE = 8;
constexpr int32_t PLAYS_PER_KIND = 12;

// description_text is the buffer its description icon is built on; it is allocated with the icon
// and has to last as long as the icon does.
struct OVERLAY {
  MENU_ICON* arrows[2][PLAY_DIRECTIONS] = {};
  MENU_ICON* instructions[2] = {};
  MENU_ICON* highlight[2] = {};
  MENU_ICON* description[2] = {};
  char* description_text[2] = {};
} overlay;

const char* const ARROW_LABELS[2] = {"dtc_left_arrow_selections_icon", "dtc_right_arrow_selections_icon"};
const char* const INSTRUCTION_LABELS[2] = {"dtc_left_instructions_icon", "dtc_right_instructions_icon"};
const char* const HIGHLIGHT_LABELS[2] = {"dtc_left_arrow_hilite_icon", "dtc_right_arrow_hilite_icon"};
const char* const DESCRIPTION_LABELS[2] = {"dtc_left_play_description_icon", "dtc_right_play_description_icon"};

// Added at its start and slid to its place over the slide's steps.
MENU_ICON* slide_in(ICON_TEMPLATE_ID id, const char* label, int32_t from_x, int32_t to_x, int32_t y) {
  MENU_ICON* icon = copy_icon(&icon_template(id), label);
  add_icon(icon, scale_x(from_x), scale_y(y), 0);
  ICON_ANIMATION_REQUEST r;
  r.icon = icon;
  r.start_x = scale_x(from_x);
  r.end_x = scale_x(to_x);
  // Both ends share one y, so the movement is purely horizontal.
  r.start_y = r.end_y = scale_y(y);
  r.steps = SLIDE_STEPS;
  start_icon_animation(r);
  return icon;
}

// Serves both as the guard against showing the overlay twice and as the test that a description
// has something to belong to.
bool anything_shown() {
  for (int32_t side = 0; side < 2; ++side) {
    if (overlay.instructions[side] != nullptr || overlay.highlight[side] != nullptr ||
        overlay.description[side] != nullptr) {
      return true;
    }
    for (MENU_ICON* arrow : overlay.arrows[side]) {
      if (arrow != nullptr) return true;
    }
  }
  return false;
}

// Only arrows and instructions are checked, because highlights and descriptions are placed
// directly and never slide.
bool anything_sliding() {
  for (int32_t side = 0; side < 2; ++side) {
    if (is_icon_animating(overlay.instructions[side])) return true;
    for (MENU_ICON* arrow : overlay.arrows[side]) {
      if (is_icon_animating(arrow)) return true;
    }
  }
  return false;
}

void free_description(int32_t side) {
  // The icon goes before the buffer it was built on. Clearing the pointer afterwards keeps a
  // second call from freeing the buffer again.
  free_live_icon(overlay.description[side]);
  if (overlay.description_text[side] != nullptr) mem_free(overlay.description_text[side]);
  overlay.description_text[side] = nullptr;
}

void free_overlay_icons() {
  for (int32_t side = 0; side < 2; ++side) {
    for (MENU_ICON*& arrow : overlay.arrows[side]) free_live_icon(arrow);
    free_live_icon(overlay.instructions[side]);
    free_live_icon(overlay.highlight[side]);
    free_description(side);
  }
}

// The first call for a side allocates the buffer and the icon. Later calls take the icon off the
// screen, rewrite the same buffer and add the icon again, so that its place is worked out for the
// new text.
void put_description(int32_t side, const char* text) {
  if (overlay.description[side] == nullptr) {
    char label[80];
    std::snprintf(label, sizeof label, "%s->text_ptr", DESCRIPTION_LABELS[side]);
    overlay.description_text[side] = static_cast<char*>(mem_alloc(TEXT_BOX_BYTES, label));
    overlay.description[side] =
        new_text_icon(IN_GAME_TEXT_STYLE, overlay.description_text[side], 0, DESCRIPTION_LABELS[side]);
  } else {
    remove_icon(overlay.description[side]);
  }
  // Text longer than the buffer is cut to fit, and a null text is never handed to the format.
  std::snprintf(overlay.description_text[side], TEXT_BOX_BYTES, "%s", text != nullptr ? text : "");
  MENU_ICON* icon = overlay.description[side];
  if (side == RIGHT) {
    add_icon(icon, scale_x(DESCRIPTION_RIGHT_X), scale_y(DESCRIPTION_Y), 0);
    // The width varies with the play's name, so the right panel is anchored at its right edge and
    // the text grows towards the middle.
    right_align_text_icon(icon, scale_x(DESCRIPTION_RIGHT_X));
  } else {
    add_icon(icon, scale_x(DESCRIPTION_LEFT_X), scale_y(DESCRIPTION_Y), 0);
    compute_icon_box(icon);
  }
}

// One icon per side is reused: it is removed and added again at the new arrow, so a side has at
// most one arrow highlighted.
void put_highlight(int32_t side, int32_t direction) {
  if (overlay.highlight[side] == nullptr) {
    overlay.highlight[side] = copy_icon(&icon_template(TEMPLATE_PLAY_HIGHLIGHT), HIGHLIGHT_LABELS[side]);
    overlay.highlight[side]->flags |= ICON_RAISED;
  } else {
    remove_icon(overlay.highlight[side]);
  }
  // For the left side and direction 1 this gives 96 + 40 = 136 and 165 + 0 = 165, exactly where
  // the right arrow rests.
  add_icon(overlay.highlight[side], scale_x(HIGHLIGHT_X[side] + HIGHLIGHT_MOVE_X[direction]),
           scale_y(HIGHLIGHT_Y + HIGHLIGHT_MOVE_Y[direction]), 0);
}

}  // namespace

void igm_show_play_selection(uint8_t left_instructions, uint8_t right_instructions, uint8_t left_arrows,
                             uint8_t right_arrows) {
  // A repeated call while the overlay is up neither restarts the slides nor overwrites pointers to
  // live icons.
  if (anything_shown()) return;
  // The icon sets are loaded before slide_in copies the templates.
  load_igm_play_selection_icons();
  escape_callback = menu_result_none;
  const uint8_t arrows[2] = {left_arrows, right_arrows};
  for (int32_t side = 0; side < 2; ++side) {
    if (arrows[side] == 0) continue;
    for (int32_t d = 0; d < PLAY_DIRECTIONS; ++d) {
      char label[80];
      std::snprintf(label, sizeof label, "%s[ %d]", ARROW_LABELS[side], static_cast<int>(d));
      // The four arrow templates must follow one another in the same direction order as the
      // position tables, since the direction is simply added to the first.
      overlay.arrows[side][d] = slide_in(static_cast<ICON_TEMPLATE_ID>(TEMPLATE_PLAY_ARROW_FIRST + d), label,
                                         ARROW_FROM_X[side], ARROW_X[side][d], ARROW_Y[d]);
    }
  }
  const uint8_t instructions[2] = {left_instructions, right_instructions};
  const ICON_TEMPLATE_ID instruction_templates[2] = {TEMPLATE_PLAY_LEFT_INSTRUCTIONS, TEMPLATE_PLAY_RIGHT_INSTRUCTIONS};
  for (int32_t side = 0; side < 2; ++side) {
    if (instructions[side] == 0) continue;
    overlay.instructions[side] = slide_in(instruction_templates[side], INSTRUCTION_LABELS[side],
                                          INSTRUCTIONS_FROM_X[side], INSTRUCTIONS_X[side], INSTRUCTIONS_Y);
  }
  trace_front_end("play selection %d %d %d %d", left_instructions, right_instructions, left_arrows, right_arrows);
  mark_front_end("play_selection");
}

const char* set_play_name(bool lineout, int32_t play) {
  // A configuration file can hold any number; such an entry names no play.
  if (play < 0 || play >= PLAYS_PER_KIND) return nullptr;
  // Play 3 of the lineouts is string 84, and play 11 of the scrums is string 104.
  return string_text((lineout ? LINEOUT_PLAY_STRINGS : SCRUM_PLAY_STRINGS) + play);
}

// For attack the team's own choice for the direction picks the play; for defence the direction
// alone does, so every team gets the same four. Lineout defence with direction 2 is play 10,
// string 91. A stored choice outside 0 to 11 comes back as null.
const char* play_description(int32_t team_id, int32_t kind, int32_t direction) {
  if (direction < 0 || direction >= PLAY_DIRECTIONS) return nullptr;
  const TEAM_PLAY_CHOICES& choices = team_play_choices_for(game_settings, team_id);
  switch (kind) {
    case 0: return set_play_name(true, choices.lineout[direction]);
    case 1: return set_play_name(true, DEFENCE_BASE + direction);
    case 2: return set_play_name(false, choices.scrum[direction]);
    case 3: return set_play_name(false, DEFENCE_BASE + direction);
    default: return nullptr;
  }
}

bool igm_show_play_descriptions(int32_t side_code, int32_t kind, int32_t direction) {
  // A press during the slide is refused rather than kept, so the caller has to ask again later.
  if (!anything_shown() || anything_sliding()) return false;
  if (direction < 0 || direction >= PLAY_DIRECTIONS) return false;
  // Only the low byte counts, and every value other than 1 means the away team: 0x101 is home,
  // 0x100 is away.
  const bool home = (side_code & 0xFF) == 1;
  MATCH_RECORD& current = game_state.current_match;
  const int32_t team_id = home ? current.home_team() : current.away_team();
  // The panel follows the side the team is playing, not whether it is home or away, so a home team
  // on side 1 uses the right panel.
  const int32_t side = team_at(home ? 0 : 1).side == 1 ? RIGHT : LEFT;
  const char* text = play_description(team_id, kind, direction);
  put_description(side, text);
  // A side showing instructions without arrows gets the play's name but no highlight. Testing the
  // first arrow is enough, as the four are created together.
  if (overlay.arrows[side][0] != nullptr) put_highlight(side, direction);
  trace_front_end("play description %s %d: %s", side == RIGHT ? "right" : "left", static_cast<int>(direction),
                  text != nullptr ? text : "");
  return true;
}

void igm_close_play_selection() {
  // Traced before the icons are freed, because afterwards there is nothing left to tell that the
  // overlay was up. The steps below run even when nothing was shown.
  if (anything_shown()) trace_front_end("play selection closed");
  free_overlay_icons();
  igm_menu_input_off();
  unload_igm_icon_sets();
  menu_result = 0;
  escape_callback = menu_result_none;
}

bool igm_play_selection_shown() { return anything_shown(); }

PLAY_SELECTION_VIEW play_selection_view() {
  PLAY_SELECTION_VIEW view;
  for (int32_t side = 0; side < 2; ++side) {
    if (overlay.arrows[side][0] != nullptr) {
      view.arrows[side] = true;
      for (int32_t d = 0; d < PLAY_DIRECTIONS; ++d) {
        view.arrow_x[side][d] = overlay.arrows[side][d]->x;
        view.arrow_y[side][d] = overlay.arrows[side][d]->y;
      }
    }
    if (const MENU_ICON* icon = overlay.instructions[side]; icon != nullptr) {
      view.instructions[side] = true;
      view.instructions_x[side] = icon->x;
      view.instructions_y[side] = icon->y;
    }
    if (const MENU_ICON* icon = overlay.highlight[side]; icon != nullptr) {
      view.highlight[side] = true;
      view.highlight_x[side] = icon->x;
      view.highlight_y[side] = icon->y;
    }
    if (const MENU_ICON* icon = overlay.description[side]; icon != nullptr) {
      view.description[side] = overlay.description_text[side];
      // text_width is given only the text, so the icon's font must be selected first. This leaves
      // that font selected after the call.
      select_font(icon->slots[0].font);
      view.description_left[side] = icon->x;
      view.description_right[side] = icon->x + text_width(icon->text_ptr);
      view.description_y[side] = icon->y;
    }
  }
  view.sliding = anything_sliding();
  return view;
}

// Frees the icons and text buffers only; menu input, the loaded icon sets and the Escape handler
// stay as they are, unlike after igm_close_play_selection.
void play_selection_reset() { free_overlay_icons(); }
