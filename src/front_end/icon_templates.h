// The front end's icon templates: the picture templates whose state slots take their frame tables
// from the frame map in the current language, the per-team lookups, the text templates of the
// screens and the bottom-left quit icon's callbacks. Screens put live copies of templates on
// screen; the colour indicators and the coin are put on screen as they are.
#pragma once
#include <cstdint>

#include "front_end/icon_frame_map.h"
#include "menu/menu_icons.h"

extern MENU_ICON icon_templates[ICON_TEMPLATE_COUNT];

inline MENU_ICON& icon_template(ICON_TEMPLATE_ID id) { return icon_templates[id]; }

// Points every picture template's state slots at the frame tables of the current language.
void init_icon_animation_tables();

// The team's logo template (the first argument is not read); the cropped logo of the game mode,
// the Six Nations' alternative where there is one; the name picture. Null for a team id outside 0-20.
MENU_ICON* team_logo_icon(int32_t unused, int32_t team_id);
MENU_ICON* team_cropped_logo_icon(int32_t game_mode, int32_t team_id);
MENU_ICON* team_name_icon(int32_t team_id);

// The quit icon's activated-state callback asks "Quit To Windows?"; its focused-state callback
// clears the configuration tab bar's tooltip.
void quit_icon_pressed(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);
void quit_icon_focused(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen);

// A configuration screen: its bottom bar (next at (576, 451) ends it with 1, back at (512, 451)
// with 2, the quit icon at (64, 451), all in group 1) filled into the screen's own placements, the
// pointer, texts, pictures and its own text over the backdrop, a random way in, the focus on next.
MENU_SCREEN configuration_screen(ICON_PLACEMENT (&bar)[3], const char* const* backdrop_names, SCREEN_HANDLER open,
                                 SCREEN_HANDLER close, SCREEN_HANDLER frame);
// The same kind of screen over placements of its own, the focus on the first.
MENU_SCREEN front_end_screen_record(ICON_PLACEMENT* placements, int16_t count, const char* const* backdrop_names,
                                    SCREEN_HANDLER open, SCREEN_HANDLER close, SCREEN_HANDLER frame);

// The fonts of a text template's five states, as front-end font numbers (0-11).
struct TEXT_STYLE {
  int32_t fonts[5];
};
// Front-end style: white at rest, grey disabled, light blue focused and activated (there is no
// gold among the front end's fonts); in-game style: the in-game text template's fonts.
inline constexpr TEXT_STYLE FRONT_END_TEXT_STYLE = {{4, 0, 2, 2, 2}};
inline constexpr TEXT_STYLE IN_GAME_TEXT_STYLE = {{1, 0, 2, 3, 3}};
// The report box's lines: light blue at rest, grey disabled, dark blue otherwise.
inline constexpr TEXT_STYLE REPORT_TEXT_STYLE = {{2, 0, 1, 1, 1}};

// A live text icon (allocated under the label, freed with mem_free) of the text in the style's
// loaded fonts; the text stays the caller's.
MENU_ICON* new_text_icon(const TEXT_STYLE& style, const char* text, uint32_t flags, const char* label);
// Takes a live copy off the screen, ending any icon animation first, and frees it; null is ignored.
void free_live_icon(MENU_ICON*& icon);

struct CONTROL_LIST;
struct MENU_CONTROL;
// A slider of the common sets' track and knob in the group at (x, y) of the virtual screen, over the
// value in minimum..maximum by steps; made in the list.
MENU_CONTROL* add_common_slider(CONTROL_LIST* list, int32_t group, int32_t x, int32_t y, int32_t minimum,
                                int32_t maximum, int32_t step, int32_t* value, ICON_CALLBACK track_and_knob);
