/*
 * Fills one shared array of icon templates during static initialisation, with the English frame
 * tables, flags, results and callbacks, so that later code only looks templates up or copies them.
 * init_icon_animation_tables can re-point the frame tables afterwards without touching the flags
 * or callbacks. The team lookups return pointers into that array, not copies. The remaining
 * functions build screen records, text icons and sliders, partly out of these templates, and
 * free_live_icon takes a live copy down again.
 */
#include "front_end/icon_templates.h"

#include "core/labelled_allocator.h"
#include "front_end/configuration_tab_bar.h"
#include "front_end/front_end_shell.h"
#include "front_end/game_settings.h"
#include "front_end/icon_animation.h"
#include "menu/icon_drawing.h"
#include "menu/menu_controls.h"
#include "menu/sprite_lists.h"

MENU_ICON icon_templates[ICON_TEMPLATE_COUNT];

namespace {

constexpr uint32_t BUTTON_FLAGS = ICON_SELECTABLE | ICON_MODE_0;

// Language 1 takes the French runs and any other value the English ones. Only the animation fields
// of the slots are written, so flags, results and callbacks survive a second run.
void apply_frame_map(int32_t language) {
  for (const ICON_FRAME_ROW& row : ICON_FRAME_MAP) {
    MENU_ICON& icon = icon_templates[row.icon];
    const FRAME_RUN* runs = language == 1 ? row.french : row.english;
    for (int32_t s = 0; s < ICON_STATES; ++s) {
      ICON_STATE_SLOT& slot = icon.slots[s];
      slot.frames = icon_set_frames(static_cast<ICON_SET_ID>(runs[s].set), runs[s].first);
      slot.frame_count = runs[s].count;
      slot.frame_time = runs[s].frame_time;
      // A frame index left from the table before could lie past the end of a shorter run, so each
      // slot starts again at frame 0 with a full countdown.
      slot.frame = 0;
      slot.countdown = runs[s].frame_time;
    }
  }
}

// Assigns the whole flag word over first to first + count - 1, so it relies on the template ids of
// a run being consecutive. With TEMPLATE_ARROW_LEFT and 2 it writes that id and the one after it.
void set_flags(int32_t first, int32_t count, uint32_t flags) {
  for (int32_t i = first; i < first + count; ++i) icon_templates[i].flags = flags;
}

// The built-in frame tables are the English ones.
bool build_templates() {
  apply_frame_map(0);
  set_flags(TEMPLATE_NEXT_BUTTON, 4, BUTTON_FLAGS);
  set_flags(TEMPLATE_OK_ARROW, 3, BUTTON_FLAGS);
  set_flags(TEMPLATE_COIN_TOSS_NEXT, 1, BUTTON_FLAGS);
  set_flags(TEMPLATE_ARROW_LEFT, 2, BUTTON_FLAGS);
  set_flags(TEMPLATE_KEYBOARD_PICTURE, 4, ICON_MODE_0);
  set_flags(TEMPLATE_INDICATOR_FIRST, 4, ICON_MODE_0);
  set_flags(TEMPLATE_BUSY_BALL, 1, ICON_MODE_0);
  set_flags(TEMPLATE_COIN, 1, ICON_MODE_0 | ICON_SCALED);
  // Two pictures for each team and three more: with team ids 0-20 that is 21 * 2 + 3 = 45
  // templates.
  set_flags(TEMPLATE_TEAM_LOGO_FIRST, TEAM_ID_COUNT * 2 + 3, ICON_MODE_0 | ICON_SCALED);
  set_flags(TEMPLATE_TEAM_NAME_FIRST, TEAM_ID_COUNT, ICON_MODE_0);
  set_flags(TEMPLATE_IGM_YES, 3, BUTTON_FLAGS);
  set_flags(TEMPLATE_IGM_REPLAY_INDICATOR, 1, ICON_MODE_0);
  set_flags(TEMPLATE_INFRINGEMENT_FIRST, 7, BUTTON_FLAGS);
  set_flags(TEMPLATE_PLAY_ARROW_FIRST, 7, ICON_MODE_0);
  set_flags(TEMPLATE_SLIDER_TRACK, 2, ICON_MODE_0);
  set_flags(TEMPLATE_TEST_BUTTON, 2, BUTTON_FLAGS);
  set_flags(TEMPLATE_REPLAY_DIAL, 7, ICON_MODE_0);
  set_flags(TEMPLATE_TAB_FIRST, 4, BUTTON_FLAGS);
  // These add single bits, so they have to follow the set_flags calls, which would overwrite them.
  icon_templates[TEMPLATE_REPLAY_KNOB].flags |= ICON_ROTATED;
  icon_templates[TEMPLATE_REPLAY_PLAY].flags |= ICON_SELECTABLE;
  icon_templates[TEMPLATE_REPLAY_EXIT].flags |= ICON_SELECTABLE;
  set_flags(TEMPLATE_SQUAD_SWAP, 1, BUTTON_FLAGS);
  set_flags(TEMPLATE_KICKER_INSTRUCTION_MARKER, 2, ICON_MODE_0);
  set_flags(TEMPLATE_KICKER_UP, 2, BUTTON_FLAGS);
  set_flags(TEMPLATE_POSITION_MARKER, 1, BUTTON_FLAGS);
  set_flags(TEMPLATE_STAT_BAR_MARKER_WIDE, 2, ICON_MODE_0 | ICON_SCALED);
  set_flags(TEMPLATE_PLAYER_STAT_FIRST, 14, ICON_MODE_0);
  icon_templates[TEMPLATE_NEXT_BUTTON].result = 1;
  icon_templates[TEMPLATE_DONE_BUTTON].result = 1;
  icon_templates[TEMPLATE_BACK_BUTTON].result = 2;
  icon_templates[TEMPLATE_COIN_TOSS_NEXT].result = 3;
  MENU_ICON& quit = icon_templates[TEMPLATE_QUIT_BUTTON];
  quit.slots[ICON_ACTIVATED].event = quit_icon_pressed;
  quit.slots[ICON_FOCUSED].event = quit_icon_focused;
  for (ICON_STATE_SLOT& slot : icon_templates[TEMPLATE_BUSY_BALL].slots) slot.step = animate_icon_loop;
  return true;
}

// The bool is there to make the call happen. Objects within one source file are initialised in
// order of definition, so icon_templates is constructed before it is filled; there is no such
// order against initialisers in other source files.
const bool templates_built = build_templates();

bool valid_team(int32_t team_id) { return team_id >= 0 && team_id < TEAM_ID_COUNT; }

}  // namespace

// Reads the language at the moment of the call, so a later change of language reaches the
// templates only through another call.
void init_icon_animation_tables() { apply_frame_map(game_settings.language); }

MENU_ICON* team_logo_icon(int32_t, int32_t team_id) {
  return valid_team(team_id) ? &icon_templates[TEMPLATE_TEAM_LOGO_FIRST + team_id] : nullptr;
}

MENU_ICON* team_cropped_logo_icon(int32_t game_mode, int32_t team_id) {
  if (!valid_team(team_id)) return nullptr;
  if (game_mode == GAME_MODE_SIX_NATIONS) {
    // The place in ALTERNATIVE_LOGO_TEAMS, not the team id, picks the alternative picture: the
    // team at index 2 gets the third one. A team that is not listed falls through to its ordinary
    // cropped logo.
    for (int32_t i = 0; i < 3; ++i) {
      if (ALTERNATIVE_LOGO_TEAMS[i] == team_id) return &icon_templates[TEMPLATE_TEAM_CROPPED_ALTERNATIVE_FIRST + i];
    }
  }
  return &icon_templates[TEMPLATE_TEAM_CROPPED_FIRST + team_id];
}

MENU_ICON* team_name_icon(int32_t team_id) {
  return valid_team(team_id) ? &icon_templates[TEMPLATE_TEAM_NAME_FIRST + team_id] : nullptr;
}

MENU_SCREEN configuration_screen(ICON_PLACEMENT (&bar)[3], const char* const* backdrop_names, SCREEN_HANDLER open,
                                 SCREEN_HANDLER close, SCREEN_HANDLER frame) {
  // The returned record points at this array, so the array must live as long as the screen. Next
  // comes first because front_end_screen_record focuses entry 0.
  bar[0] = {1, &icon_templates[TEMPLATE_NEXT_BUTTON], 576, 451, nullptr};
  bar[1] = {1, &icon_templates[TEMPLATE_BACK_BUTTON], 512, 451, nullptr};
  bar[2] = {1, &icon_templates[TEMPLATE_QUIT_BUTTON], 64, 451, nullptr};
  return front_end_screen_record(bar, 3, backdrop_names, open, close, frame);
}

MENU_SCREEN front_end_screen_record(ICON_PLACEMENT* placements, int16_t count, const char* const* backdrop_names,
                                    SCREEN_HANDLER open, SCREEN_HANDLER close, SCREEN_HANDLER frame) {
  MENU_SCREEN s;
  s.placement_count = count;
  s.flags = SCREEN_POINTER | SCREEN_TEXTS | SCREEN_PICTURES | SCREEN_OWN_TEXT | SCREEN_BACKDROP;
  s.backdrop_names = backdrop_names;
  s.transition = TRANSITION_RANDOM;
  s.focus = &placements[0];
  s.open = open;
  s.close = close;
  s.frame_handler = frame;
  s.placements = placements;
  return s;
}

void quit_icon_pressed(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { confirm_quit_to_windows(); }

void quit_icon_focused(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) { clear_configuration_tooltip(); }

MENU_ICON* new_text_icon(const TEXT_STYLE& style, const char* text, uint32_t flags, const char* label) {
  MENU_ICON blank;
  MENU_ICON* icon = copy_icon(&blank, label);
  icon->text_ptr = text;
  icon->flags = flags;
  for (int32_t s = 0; s < ICON_STATES; ++s) icon->slots[s].font = front_end_font(style.fonts[s]);
  return icon;
}

// The icon leaves the animation and the icon table before its memory goes. The pointer is taken by
// reference and set to null, so a second call on it does nothing.
void free_live_icon(MENU_ICON*& icon) {
  if (icon == nullptr) return;
  end_icon_animation(icon);
  remove_icon(icon);
  mem_free(icon);
  icon = nullptr;
}

MENU_CONTROL* add_common_slider(CONTROL_LIST* list, int32_t group, int32_t x, int32_t y, int32_t minimum,
                                int32_t maximum, int32_t step, int32_t* value, ICON_CALLBACK track_and_knob) {
  MENU_CONTROL* definition = nullptr;
  new_control_def(CONTROL_SLIDER, &definition);
  auto* sd = control_body<SLIDER_BODY>(definition);
  set_control_part_icons(&sd->parts, &icon_template(TEMPLATE_SLIDER_TRACK), &icon_template(TEMPLATE_SLIDER_KNOB), nullptr,
                         nullptr);
  set_control_part_values(&sd->parts, ICON_SELECTABLE | ICON_MODE_0, ICON_SELECTABLE | ICON_MODE_0, 0, 0);
  // The group is cut to a byte: 256 would become group 0.
  const uint8_t g = static_cast<uint8_t>(group);
  set_control_part_bytes(&sd->parts, g, g, 0, 0);
  sd->x = scale_x(x);
  sd->y = scale_y(y);
  sd->minimum = minimum;
  sd->maximum = maximum;
  sd->step_up = sd->step_down = sd->page_step = step;
  sd->value = value;
  sd->callbacks[PART_TRACK] = sd->callbacks[PART_KNOB] = track_and_knob;
  MENU_CONTROL* slider = create_control(list, nullptr, CONTROL_SLIDER, definition, nullptr);
  free_control_def(&definition);
  return slider;
}
