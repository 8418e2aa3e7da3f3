/*
 * Builds, shows, updates and frees the menu's text entries, sliders, choices and lists, which are
 * compound controls made of sprite icons. A definition body is copied into a live control by
 * create_control, which links it to a list and a parent; showing it wires the icons' state events
 * to the handlers here and puts them on screen. From then on the icon events drive the control,
 * while update_control_list runs slider drags and invisible sliders. Places add up along the
 * parent chain, so scrolling changes an offset and then hides and shows the contents again. The
 * page callbacks, the Left and Right callbacks and the selected font are shared globals:
 * page_owner and side_target record who holds the callbacks, and hiding or freeing a control must
 * release them.
 */
#include "menu/menu_controls.h"

#include <algorithm>
#include <cstring>

#include "core/fatal_error.h"
#include "core/menu_input_devices.h"
#include "engine/engine_camera.h"
#include "engine/window_shell.h"
#include "menu/font_text.h"
#include "menu/menu_navigation.h"
#include "menu/sprite_banks.h"
#include "menu/text_blocks.h"

namespace {

// Written into header.size as fixed numbers, not taken from sizeof, so changing a body struct does
// not change them.
constexpr int32_t SIZE_TEXT_ENTRY = 612;
constexpr int32_t SIZE_SLIDER = 772;
constexpr int32_t SIZE_LIST = 1728;
constexpr int32_t SIZE_CHOICE = 1584;
constexpr int32_t SIZE_PART_BLOCK = 620;

// These scan codes double as the commands apply_key switches on; mode_command translates other
// keys into them.
constexpr int32_t SCAN_BACKSPACE = 14;
constexpr int32_t SCAN_HOME = 199;
constexpr int32_t SCAN_END = 207;
constexpr int32_t SCAN_INSERT = 210;
constexpr int32_t SCAN_DELETE = 211;

// The list whose vertical bar last installed the page callbacks: only it may clear them.
LIST_BODY* page_owner = nullptr;

// Reads the body as a bare header, which works only while the header is the first member of each
// body type.
CONTROL_HEADER& header_of(MENU_CONTROL* control) { return *static_cast<CONTROL_HEADER*>(control->body); }

// Allocates the body type that belongs to a kind. Kinds without a case of their own get a slider
// body, and delete_body, copy_body and position_of make the same choice; a new kind has to be
// added to them together.
void* new_body(int32_t kind) {
  switch (kind) {
    case CONTROL_LIST_KIND: {
      auto* b = new LIST_BODY;
      b->header.size = SIZE_LIST;
      return b;
    }
    case CONTROL_TEXT_ENTRY: {
      auto* b = new TEXT_ENTRY_BODY;
      b->header.size = SIZE_TEXT_ENTRY;
      return b;
    }
    case CONTROL_CHOICE: {
      auto* b = new CHOICE_BODY;
      b->header.size = SIZE_CHOICE;
      return b;
    }
    default: {
      auto* b = new SLIDER_BODY;
      b->header.size = SIZE_SLIDER;
      b->header.part_size = SIZE_PART_BLOCK;
      return b;
    }
  }
}

// The body is a void pointer, so the kind must be the one it was made with: the cast picks the
// type that delete destroys.
void delete_body(int32_t kind, void* body) {
  switch (kind) {
    case CONTROL_LIST_KIND: delete static_cast<LIST_BODY*>(body); break;
    case CONTROL_TEXT_ENTRY: {
      auto* b = static_cast<TEXT_ENTRY_BODY*>(body);
      // A live entry owns its text buffer. Definitions borrow theirs, which is why
      // free_control_def clears the pointer before coming here.
      delete[] b->text;
      delete b;
      break;
    }
    case CONTROL_CHOICE: delete static_cast<CHOICE_BODY*>(body); break;
    default: delete static_cast<SLIDER_BODY*>(body); break;  // kind 4 too: its body is freed
  }
}

// A plain member copy: pointers inside still refer to what the source refers to. create_control
// must replace the text buffer, the item and option lists and the bar pointers before the copy is
// used, or two controls would share them.
void* copy_body(int32_t kind, const void* body) {
  switch (kind) {
    case CONTROL_LIST_KIND: return new LIST_BODY(*static_cast<const LIST_BODY*>(body));
    case CONTROL_TEXT_ENTRY: return new TEXT_ENTRY_BODY(*static_cast<const TEXT_ENTRY_BODY*>(body));
    case CONTROL_CHOICE: return new CHOICE_BODY(*static_cast<const CHOICE_BODY*>(body));
    default: return new SLIDER_BODY(*static_cast<const SLIDER_BODY*>(body));
  }
}

// Adds at the tail, so the list order is the creation order that option_at counts by and that
// lists stack their items in.
void append_node(CONTROL_LIST* list, MENU_CONTROL* control) {
  auto* node = new CONTROL_NODE;
  node->flag = list->flag;
  node->control = control;
  node->previous = list->last;
  if (list->last != nullptr) list->last->next = node;
  list->last = node;
  if (list->first == nullptr) list->first = node;
  ++list->count;
}

// An icon that already has a slot is left alone, so x and y have no effect on it; to move an icon
// it must go through off_screen first.
void on_screen(MENU_ICON* icon, int32_t x, int32_t y, int32_t group) {
  if (find_icon_slot(icon) < 0) add_icon(icon, x, y, group);
}

// The slot check lets the hide functions run on controls that were never shown or are only partly
// on screen.
void off_screen(MENU_ICON* icon) {
  if (find_icon_slot(icon) >= 0) remove_icon(icon);
}

// The clip index a control takes over from the list or choice directly above it. 0 stands for no
// clip, and other parent kinds give 0.
int32_t parent_clip(const MENU_CONTROL* control) {
  const MENU_CONTROL* parent = control->parent;
  if (parent == nullptr) return 0;
  if (parent->kind == CONTROL_LIST_KIND) return static_cast<const LIST_BODY*>(parent->body)->clip;
  if (parent->kind == CONTROL_CHOICE) return static_cast<const CHOICE_BODY*>(parent->body)->clip;
  return 0;
}

// ---- Sliders ----

// An icon's length along an axis: its given size, else its frame's.
int32_t icon_length(const MENU_ICON& icon, int32_t orientation) {
  // A size of -1 means none was given. Given sizes are rounded down to an even number, so 33
  // counts as 32.
  const int16_t given = orientation == 0 ? icon.width : icon.height;
  if (given != -1) return (given >> 1) * 2;
  // The frame measured is the one of the current state, so without a given size the length can
  // change with the state.
  const ICON_STATE_SLOT& slot = icon.slots[icon.state < ICON_STATES ? icon.state : 0];
  const void* frame = slot.frames != nullptr ? slot.frames[slot.frame] : nullptr;
  if (frame == nullptr) return 0;
  return orientation == 0 ? sprite_frame_width(frame) : sprite_frame_height(frame);
}

int32_t box_start(const MENU_ICON& icon, int32_t orientation) { return orientation == 0 ? icon.box_left : icon.box_top; }

// Relies on show_slider having stored the body in the icon's owner before an event can arrive.
SLIDER_BODY* slider_of(const MENU_ICON* icon) { return static_cast<SLIDER_BODY*>(icon->owner); }

// An empty or reversed range gives the minimum. The early return also keeps std::clamp from being
// called with its bounds reversed, which is undefined.
int32_t clamp_value(const SLIDER_BODY* s, int32_t v) {
  if (s->maximum <= s->minimum) return s->minimum;
  return std::clamp(v, s->minimum, s->maximum);
}

// The value from the knob's place on the track.
void value_from_knob(SLIDER_BODY* s) {
  const MENU_ICON& track = s->parts.icons[PART_TRACK];
  const MENU_ICON& knob = s->parts.icons[PART_KNOB];
  // The knob's start can travel the track's length less its own. With a track of 100, a knob of 20
  // and a range of 0 to 40, the room is 80, and a knob 20 along the track gives 20 * 40 / 80 = 10.
  const int32_t room = icon_length(track, s->orientation) - icon_length(knob, s->orientation);
  if (s->maximum <= s->minimum || room <= 0) {
    *s->value = s->minimum;
    return;
  }
  // Measured between box edges, not icon positions, since an icon's x or y need not be its box
  // edge. The division drops fractions, so several knob places can share one value.
  const int32_t offset = box_start(knob, s->orientation) - box_start(track, s->orientation);
  *s->value = clamp_value(s, s->minimum + offset * (s->maximum - s->minimum) / room);
}

// Moves the knob so its box centre is at `centre` along the axis; the knob never leaves the track.
void put_knob_centre(SLIDER_BODY* s, int32_t centre) {
  MENU_ICON& track = s->parts.icons[PART_TRACK];
  MENU_ICON& knob = s->parts.icons[PART_KNOB];
  const int32_t t0 = box_start(track, s->orientation);
  const int32_t length = icon_length(track, s->orientation);
  const int32_t k = icon_length(knob, s->orientation);
  // With a track from 100 to 200 and a knob of 20, a centre of 195 gives a start of 185, which the
  // end test pulls back to 180. The start test comes last, so a knob longer than its track rests
  // at the track's start.
  int32_t start = centre - k / 2;
  if (start + k > t0 + length) start = t0 + length - k;
  if (start < t0) start = t0;
  // The icon is moved by the difference, which keeps whatever distance it has between its position
  // and its box edge.
  const int32_t shift = start - box_start(knob, s->orientation);
  if (s->orientation == 0) {
    knob.x = static_cast<int16_t>(knob.x + shift);
  } else {
    knob.y = static_cast<int16_t>(knob.y + shift);
  }
  // value_from_knob and the next move read the box, so it has to be recomputed after the position
  // changes.
  compute_icon_box(&knob);
}

// Shared ending of the arrow and track handlers: the knob is placed from the new value first, so
// the part's callback sees the slider already settled.
void slider_changed(SLIDER_BODY* s, int32_t part, ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  place_slider_knob(s);
  if (s->callbacks[part] != nullptr) s->callbacks[part](slot, icon, screen);
}

// Serves both a click and a held arrow. A step of zero or less counts as 1, and the last step is
// cut short: from 3 with a step of 5 and a minimum of 0 the value becomes 0. At the minimum the
// value stays, but the callback still runs.
void slider_first_arrow(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  SLIDER_BODY* s = slider_of(icon);
  const int32_t step = s->step_down > 0 ? s->step_down : 1;
  if (*s->value > s->minimum) *s->value = std::max(s->minimum, *s->value - step);
  slider_changed(s, PART_FIRST_ARROW, slot, icon, screen);
}

// The mirror of the first arrow: the step is cut short at the maximum, and the callback runs there
// too.
void slider_second_arrow(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  SLIDER_BODY* s = slider_of(icon);
  const int32_t step = s->step_up > 0 ? s->step_up : 1;
  if (*s->value < s->maximum) *s->value = std::min(s->maximum, *s->value + step);
  slider_changed(s, PART_SECOND_ARROW, slot, icon, screen);
}

// A click on the track moves the value by one page towards the pointer. Before the knob's start it
// goes down, otherwise up, and the result is clamped: 30 with a page of 20 and a maximum of 40
// becomes 40.
void slider_track(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  SLIDER_BODY* s = slider_of(icon);
  const MENU_ICON& knob = s->parts.icons[PART_KNOB];
  const int32_t pointer = s->orientation == 0 ? mouse_state().mouse_x : mouse_state().mouse_y;
  const int32_t knob_at = box_start(knob, s->orientation);
  *s->value = clamp_value(s, *s->value + (pointer < knob_at ? -s->page_step : s->page_step));
  slider_changed(s, PART_TRACK, slot, icon, screen);
}

// Remembers how far the pointer is from the icon's position along the axis, so the knob does not
// jump when the drag starts. The movement itself happens in slider_drag, run from update_slider
// while dragging is set.
void slider_knob_pressed(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  SLIDER_BODY* s = slider_of(icon);
  const int32_t pointer = s->orientation == 0 ? mouse_state().mouse_x : mouse_state().mouse_y;
  s->drag_offset = pointer - (s->orientation == 0 ? icon->x : icon->y);
  s->dragging = 1;
  if (s->callbacks[PART_KNOB] != nullptr) s->callbacks[PART_KNOB](slot, icon, screen);
}

// The knob follows the pointer while it is dragged; the value follows the knob.
void slider_drag(SLIDER_BODY* s) {
  // Bit 0 of the held buttons keeps the drag alive; once it is clear the knob stays where the last
  // step put it.
  if ((mouse_state().mouse_buttons_held & 1) == 0) {
    s->dragging = 0;
    return;
  }
  MENU_ICON& knob = s->parts.icons[PART_KNOB];
  const int32_t pointer = s->orientation == 0 ? mouse_state().mouse_x : mouse_state().mouse_y;
  // Where the icon's x or y should go; the next statement turns it into a box centre. With x at
  // 50, the box from 40 to 60 and a press at 55, the offset is 5. Moving to 65 gives a place of 60
  // and a centre of 60 - 10 + 10 = 60, so the box starts at 50.
  const int32_t place = pointer - s->drag_offset;
  const int32_t centre = place - (s->orientation == 0 ? knob.x - knob.box_left : knob.y - knob.box_top) +
                         icon_length(knob, s->orientation) / 2;
  put_knob_centre(s, centre);
  value_from_knob(s);
  // Puts the focus back on the knob during the drag, as the pointer can leave it when the knob
  // stops at an end of the track.
  if (find_icon_slot(&knob) >= 0) focus_icon(&knob);
}

void show_slider(SLIDER_BODY* s) {
  // An invisible slider has no icons on screen; update_slider reports its value through the change
  // callback instead. One that is already shown is left as it is, so repeated calls cost nothing.
  if ((s->header.flags & SLIDER_INVISIBLE) != 0 || s->parts.shown != 0) return;
  CONTROL_PART_BLOCK& p = s->parts;
  static constexpr ICON_CALLBACK ACTIVATE[SLIDER_PARTS] = {slider_track, slider_knob_pressed, slider_first_arrow,
                                                           slider_second_arrow};
  for (int32_t i = 0; i < SLIDER_PARTS; ++i) {
    MENU_ICON& icon = p.icons[i];
    // The flags come from the part block, but the clip bits were put on the icon by create_control
    // or lay_out_bar and must survive the assignment.
    icon.flags = static_cast<uint16_t>(p.flags[i]) | (icon.flags & ICON_CLIP_MASK);
    icon.result = p.result;
    // The handlers find their slider through this pointer, so it is set before the icons go on
    // screen.
    icon.owner = s;
    icon.icon_user_data2 = p.second_owner;
    icon.slots[ICON_ACTIVATED].event = ACTIVATE[i];
  }
  p.icons[PART_KNOB].flags |= ICON_PRESS_LOCK | ICON_RAISED;
  // Arrows repeat while held.
  p.icons[PART_FIRST_ARROW].slots[ICON_HELD].event = slider_first_arrow;
  p.icons[PART_SECOND_ARROW].slots[ICON_HELD].event = slider_second_arrow;
  // The track goes first because the arrows below take their places from its box.
  on_screen(&p.icons[PART_TRACK], s->x, s->y, p.groups[PART_TRACK]);
  on_screen(&p.icons[PART_KNOB], s->x, s->y, p.groups[PART_KNOB]);
  if ((s->header.flags & SLIDER_ARROWS) != 0) {
    const int32_t arrow = icon_length(p.icons[PART_FIRST_ARROW], s->orientation);
    const int32_t track = icon_length(p.icons[PART_TRACK], s->orientation);
    // Half an arrow, half the track and a gap of 2. With arrows of 16 and a track of 100 the reach
    // is 8 + 50 + 2 = 60, so around a centre of 150 the arrows are placed at 90 and 210.
    const int32_t reach = arrow / 2 + track / 2 + 2;
    const MENU_ICON& t = p.icons[PART_TRACK];
    const int32_t centre = s->orientation == 0 ? t.box_left + track / 2 : t.box_top + track / 2;
    for (int32_t i : {PART_FIRST_ARROW, PART_SECOND_ARROW}) {
      const int32_t at = centre + (i == PART_FIRST_ARROW ? -reach : reach);
      on_screen(&p.icons[i], s->orientation == 0 ? at : s->x, s->orientation == 0 ? s->y : at, p.groups[i]);
    }
  }
  // Must be set before the knob is placed, since place_slider_knob returns at once while shown is
  // 0.
  p.shown = 1;
  place_slider_knob(s);
}

// Ends a drag as well, so a slider shown again does not go on following the pointer.
void hide_slider(SLIDER_BODY* s) {
  for (MENU_ICON& icon : s->parts.icons) off_screen(&icon);
  s->parts.shown = 0;
  s->dragging = 0;
}

void update_slider(MENU_CONTROL* control, SLIDER_BODY* s) {
  // Invisible sliders report on each update, whether or not the value changed. The callback gets
  // the place within the range as a percentage: 15 in a range of 10 to 30 gives 5 * 100 / 20 = 25,
  // and an empty range gives 0.
  if ((s->header.flags & SLIDER_INVISIBLE) != 0) {
    *s->value = clamp_value(s, *s->value);
    if (s->change != nullptr) {
      const int32_t range = s->maximum - s->minimum;
      const int32_t percent = range > 0 ? (*s->value - s->minimum) * 100 / range : 0;
      s->change(control, s->x, s->y, s->user[0], s->user[1], percent);
    }
    return;
  }
  if (s->dragging != 0) slider_drag(s);
}

// ---- Text entry ----

struct KEY_CHAR {
  uint8_t scan;
  // 0 means the key gives no character in that column; text_mode_character passes it on and
  // apply_key then leaves the text alone.
  uint8_t plain, shifted;
};
// The keyboard text of mode 1: a UK layout.
constexpr KEY_CHAR KEYBOARD_MAP[] = {
    {0x02, '1', '!'}, {0x03, '2', 0},   {0x04, '3', 163}, {0x05, '4', '$'}, {0x06, '5', '%'}, {0x07, '6', '^'},
    {0x08, '7', '&'}, {0x09, '8', 0},   {0x0A, '9', '('}, {0x0B, '0', ')'}, {0x0C, '-', '_'}, {0x0D, '=', '+'},
    {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'}, {0x14, 't', 'T'}, {0x15, 'y', 'Y'},
    {0x16, 'u', 'U'}, {0x17, 'i', 'I'}, {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'},
    {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x27, ';', 0},   {0x28, '\'', '@'}, {0x29, '`', '\''},
    {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'}, {0x2F, 'v', 'V'}, {0x30, 'b', 'B'}, {0x31, 'n', 'N'},
    {0x32, 'm', 'M'}, {0x33, ',', 0},   {0x34, '.', 0},   {0x39, ' ', ' '}, {0x4A, '-', '-'}, {0x4C, '5', '5'},
    {0x4E, '+', '+'},
};
// Read by the hex and decimal modes through row_digit. The keyboard mode does not use this table
// and takes 0x47 as Home.
constexpr KEY_CHAR KEYPAD_DIGITS[] = {{0x47, '7', 0}, {0x48, '8', 0}, {0x49, '9', 0}, {0x4B, '4', 0}, {0x4C, '5', 0},
                                      {0x4D, '6', 0}, {0x4F, '1', 0}, {0x50, '2', 0}, {0x51, '3', 0}, {0x52, '0', 0}};

// The top row runs 1 to 9 and then 0, so the zero key needs its own test; scan 0x05 gives '1' + 3
// = '4'. The result is a character, so the digit '0' is nonzero and callers can use 0 for no
// digit.
uint8_t row_digit(int32_t scan) {
  if (scan >= 0x02 && scan <= 0x0A) return static_cast<uint8_t>('1' + scan - 0x02);
  if (scan == 0x0B) return '0';
  for (const KEY_CHAR& k : KEYPAD_DIGITS) {
    if (k.scan == scan) return k.plain;
  }
  return 0;
}

// The command a key stands for in a mode: keypad keys and scan codes 94 to 96.
int32_t mode_command(int32_t mode, int32_t scan) {
  // Codes without a translation are returned unchanged, so the ordinary editing keys reach
  // apply_key's switch as they are. In the hex and decimal modes 0x47 stays untranslated and types
  // a 7.
  if (mode == TEXT_MODE_KEYBOARD) {
    if (scan == 0x47) return SCAN_HOME;
    if (scan == 0x53) return SCAN_DELETE;
  } else if (mode == TEXT_MODE_HEX || mode == TEXT_MODE_DECIMAL) {
    if (scan == 94) return SCAN_DELETE;
    if (scan == 95) return SCAN_END;
    if (scan == 96) return SCAN_HOME;
  }
  return scan;
}

TEXT_ENTRY_BODY* text_of(const MENU_ICON* icon) { return static_cast<TEXT_ENTRY_BODY*>(icon->owner); }

void text_cursor_left(MENU_SCREEN*);
void text_cursor_right(MENU_SCREEN*);
// The entry whose cursor the Left and Right callbacks move. It is set when a field or its choice
// title takes the focus and cleared when the field goes idle or is hidden. free_control hides
// before it deletes, so this pointer does not outlive the body.
TEXT_ENTRY_BODY* side_target = nullptr;

void follow_cursor(TEXT_ENTRY_BODY* b);

// The menu input takes Left and Right before the edit step sees them, so these follow the cursor too.
void text_cursor_left(MENU_SCREEN*) {
  // Does nothing without a target or with the cursor already before the first character.
  if (side_target == nullptr || side_target->cursor <= 0) return;
  --side_target->cursor;
  follow_cursor(side_target);
}
void text_cursor_right(MENU_SCREEN*) {
  // The cursor may stand at length, just past the last character, but no further.
  if (side_target == nullptr || side_target->cursor >= side_target->length) return;
  ++side_target->cursor;
  follow_cursor(side_target);
}

// Applies one key to the text: first as an editing command, and if it is none, as a character of
// the input mode. Throughout, 0 <= cursor <= length <= maximum_length holds and the text stays
// zero-terminated.
void apply_key(TEXT_ENTRY_BODY* b, int32_t scan, bool shift) {
  const int32_t command = mode_command(b->input_mode, scan);
  char* t = b->text;
  switch (command) {
    case SCAN_BACKSPACE:
      if (b->cursor > 0) {
        // Closes the gap from the cursor on. The + 1 takes the terminator along: in "abcd" with
        // the cursor at 2, three bytes move (c, d and the zero), leaving "acd".
        std::memmove(t + b->cursor - 1, t + b->cursor, static_cast<size_t>(b->length - b->cursor + 1));
        --b->cursor;
        --b->length;
      }
      return;
    case SCAN_DELETE:
      if (b->cursor < b->length) {
        // Starts one past the cursor, so length - cursor bytes already include the terminator.
        std::memmove(t + b->cursor, t + b->cursor + 1, static_cast<size_t>(b->length - b->cursor));
        --b->length;
      }
      return;
    case SCAN_HOME: b->cursor = 0; return;
    case SCAN_END: b->cursor = b->length; return;
    // Left and Right reach the cursor through the side callbacks of the menu input, once.
    case KEY_LEFT:
    case KEY_RIGHT: return;
    case SCAN_INSERT: b->insert_mode = b->insert_mode != 0 ? 0 : 1; return;
    default: break;
  }
  const uint8_t c = text_mode_character(b->input_mode, scan, shift);
  // A full text refuses further characters, in overwrite mode as well.
  if (c == 0 || b->length >= b->maximum_length) return;
  // At the end of the text there is nothing to overwrite, so the character is inserted in either
  // mode. The terminator moves up to index length + 1, which fits because length is below
  // maximum_length here and the buffer holds maximum_length + 1 bytes.
  if (b->insert_mode != 0 || b->cursor >= b->length) {
    std::memmove(t + b->cursor + 1, t + b->cursor, static_cast<size_t>(b->length - b->cursor + 1));
    t[b->cursor] = static_cast<char>(c);
    ++b->length;
  } else {
    t[b->cursor] = static_cast<char>(c);
  }
  ++b->cursor;
}

// Every slot of an icon takes the look (frames, font, timing) of one saved slot; events stay.
void show_look(MENU_ICON& icon, const ICON_STATE_SLOT& look) {
  // With the same look in each slot, the icon looks the same whatever state it is in. This
  // overwrites the slots' own looks, so restore_looks can undo it only from a saved copy.
  for (ICON_STATE_SLOT& slot : icon.slots) {
    slot.frames = look.frames;
    slot.font = look.font;
    slot.frame_count = look.frame_count;
    slot.frame_time = look.frame_time;
    // The new look may have fewer frames than the old one, and the frame number indexes the frames
    // array.
    if (slot.frame >= slot.frame_count) slot.frame = 0;
  }
}

// Each slot gets back its own saved look.
void restore_looks(MENU_ICON& icon, const ICON_STATE_SLOT* saved) {
  // The saved array must hold ICON_STATES slots, matched to the icon's by index.
  for (int32_t i = 0; i < ICON_STATES; ++i) {
    ICON_STATE_SLOT& slot = icon.slots[i];
    slot.frames = saved[i].frames;
    slot.font = saved[i].font;
    slot.frame_count = saved[i].frame_count;
    slot.frame_time = saved[i].frame_time;
    if (slot.frame >= slot.frame_count) slot.frame = 0;
  }
}

// Null for an entry that stands alone or in a list; the field handlers then leave the looks as
// they are.
CHOICE_BODY* enclosing_choice(const TEXT_ENTRY_BODY* b) {
  const MENU_CONTROL* control = b->header.owner;
  if (control == nullptr || control->parent == nullptr || control->parent->kind != CONTROL_CHOICE) return nullptr;
  return static_cast<CHOICE_BODY*>(control->parent->body);
}

// A field inside a choice, and the choice's title, in the look of a state (idle: their own looks).
void choice_looks(TEXT_ENTRY_BODY* b, CHOICE_BODY* c, int32_t state) {
  // The saved slots are the only record of the original looks, so they must have been filled
  // before the first state change: the field's by set_control_def_icons, the title's by
  // create_control. A null choice leaves the title alone, for callers that handle it themselves or
  // do not want it changed.
  if (state == ICON_IDLE) {
    restore_looks(b->field, b->saved_field_slots);
    b->field_restored = 0;
    if (c != nullptr) restore_looks(c->icons[CHOICE_TITLE_PART], c->saved_title_slots);
    return;
  }
  show_look(b->field, b->saved_field_slots[state]);
  // 1 while the field wears the look of one state, 0 once its own looks are back.
  b->field_restored = 1;
  if (c != nullptr) show_look(c->icons[CHOICE_TITLE_PART], c->saved_title_slots[state]);
}

// Gives up the Left and Right callbacks, but only if this entry still holds them, since another
// field may have taken the focus and installed its own first.
void text_field_idle(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  TEXT_ENTRY_BODY* b = text_of(icon);
  if (CHOICE_BODY* c = enclosing_choice(b)) choice_looks(b, c, ICON_IDLE);
  if (side_target == b) {
    side_target = nullptr;
    left_callback = right_callback = nullptr;
  }
  b->field.flags &= ~ICON_LEFT_RIGHT_CALLBACKS;
}

// For an editable field the side callbacks and the target are set before the edit step. That order
// matters: a key can make follow_cursor hide and show the field, and it puts the callbacks back
// only if the entry was the target beforehand.
void text_field_focused(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  TEXT_ENTRY_BODY* b = text_of(icon);
  if (CHOICE_BODY* c = enclosing_choice(b)) choice_looks(b, c, ICON_FOCUSED);
  if ((b->header.flags & TEXT_EDITABLE) != 0) {
    b->field.flags |= ICON_LEFT_RIGHT_CALLBACKS;
    side_target = b;
    left_callback = text_cursor_left;
    right_callback = text_cursor_right;
    text_entry_edit_step(b, slot, screen);
  } else {
    // A field that cannot be edited clears the side callbacks, so Left and Right do not move the
    // cursor of an entry focused earlier.
    b->field.flags &= ~ICON_LEFT_RIGHT_CALLBACKS;
    if (side_target == b) side_target = nullptr;
    left_callback = right_callback = nullptr;
  }
  if (b->callbacks[TEXT_FIELD_FOCUS] != nullptr) b->callbacks[TEXT_FIELD_FOCUS](slot, icon, screen);
}

void text_field_activated(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  TEXT_ENTRY_BODY* b = text_of(icon);
  if (CHOICE_BODY* c = enclosing_choice(b)) choice_looks(b, c, ICON_ACTIVATED);
  if ((b->header.flags & TEXT_LABEL_BESIDE) != 0) {
    // Activating toggles the label between shown and not shown, except that TEXT_LABEL_ALWAYS
    // keeps it at 1.
    b->label_shown = (b->header.flags & TEXT_LABEL_ALWAYS) != 0 ? 1 : static_cast<uint8_t>(b->label_shown ^ 1);
    MENU_CONTROL* control = b->header.owner;
    // show_text_entry returns early for a shown entry, so the entry has to be hidden for the label
    // change to take effect.
    hide_control(control);
    show_control(control);
  }
  if (b->callbacks[TEXT_FIELD_ACTIVATE] != nullptr) b->callbacks[TEXT_FIELD_ACTIVATE](slot, icon, screen);
}

void text_field_held(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  TEXT_ENTRY_BODY* b = text_of(icon);
  if (b->callbacks[TEXT_FIELD_HOLD] != nullptr) b->callbacks[TEXT_FIELD_HOLD](slot, icon, screen);
}

// One handler serves three label states; the icon's state at the time of the call picks the
// callback, with held as the remaining case.
void text_label_forward(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  TEXT_ENTRY_BODY* b = text_of(icon);
  const int32_t which = icon->state == ICON_FOCUSED ? TEXT_LABEL_FOCUS
                        : icon->state == ICON_ACTIVATED ? TEXT_LABEL_ACTIVATE
                                                        : TEXT_LABEL_HOLD;
  if (b->callbacks[which] != nullptr) b->callbacks[which](slot, icon, screen);
}

// Fills in the icons from the body and puts them on screen at the place added up along the parent
// chain. It is run again after each scroll, and so works from the body's stored flags and the
// current offsets.
void show_text_entry(MENU_CONTROL* control, TEXT_ENTRY_BODY* b) {
  if (b->shown != 0) return;
  const int32_t x = control_x(control), y = control_y(control);
  // The clip bits exist only on the icon, where create_control put them, so they are carried over.
  // The label below keeps ICON_MODE_0 for the same reason.
  b->field.flags = static_cast<uint16_t>(b->field_flags) | (b->field.flags & ICON_CLIP_MASK);
  b->field.result = b->field_result;
  b->field.owner = b;
  b->field.text_ptr = b->text;
  b->field.slots[ICON_IDLE].event = text_field_idle;
  b->field.slots[ICON_FOCUSED].event = text_field_focused;
  b->field.slots[ICON_ACTIVATED].event = text_field_activated;
  b->field.slots[ICON_HELD].event = text_field_held;
  b->label.owner = b;
  b->label.flags = static_cast<uint16_t>(b->label_flags) | (b->label.flags & (ICON_CLIP_MASK | ICON_MODE_0));
  b->label.result = b->label_result;
  for (int32_t s : {ICON_FOCUSED, ICON_ACTIVATED, ICON_HELD}) b->label.slots[s].event = text_label_forward;
  const int32_t clip = icon_clip(&b->field);
  if (clip > 0) {
    // A field whose text lies wholly outside its rectangle is not shown.
    b->field.x = static_cast<int16_t>(x);
    // The position is set by hand here because the box is needed for the test before the icon is
    // added to the screen.
    b->field.y = static_cast<int16_t>(y);
    compute_icon_box(&b->field);
    // The rectangle is stored as left, right, top, bottom, which is not the argument order of
    // clip_rect_set. A box that merely touches an edge counts as outside.
    const uint16_t* r = clip_rects[clip];
    if (b->field.box_left >= r[1] || b->field.box_top >= r[3] || b->field.box_right <= r[0] ||
        b->field.box_bottom <= r[2]) {
      // shown stays 0, so the next show after a scroll tests the field again.
      return;
    }
  }
  // Starts at the top of the blink count, so the cursor is visible as soon as the field is edited.
  if ((b->header.flags & TEXT_EDITABLE) != 0) b->blink_countdown = 2 * b->blink_period;
  if ((b->header.flags & TEXT_LABEL_BESIDE) != 0) {
    if (b->label_shown != 0 || (b->header.flags & TEXT_LABEL_ALWAYS) != 0) {
      on_screen(&b->label, x, y + b->label_y_offset, b->label_group);
    }
    // With a label beside it the field moves right by label_x_offset, even while the label itself
    // is not shown.
    on_screen(&b->field, x + b->label_x_offset, y, b->field_group);
  } else {
    on_screen(&b->field, x, y, b->field_group);
  }
  b->shown = 1;
}

// Releases the Left and Right callbacks along with the icons. follow_cursor, which hides a field
// that is still being edited, therefore has to install them again afterwards.
void hide_text_entry(TEXT_ENTRY_BODY* b) {
  off_screen(&b->field);
  off_screen(&b->label);
  if (side_target == b) {
    side_target = nullptr;
    left_callback = right_callback = nullptr;
  }
  b->shown = 0;
}

// ---- Choices ----

void lay_out_choice_scroll(CHOICE_BODY* c);

// Walks the list from its first node. An index past the end or a missing list gives null, which
// callers test for; an index of zero or less gives the first option.
MENU_CONTROL* option_at(const CHOICE_BODY* c, int32_t index) {
  CONTROL_NODE* node = c->options != nullptr ? c->options->first : nullptr;
  for (int32_t i = 0; node != nullptr && i < index; ++i) node = node->next;
  return node != nullptr ? node->control : nullptr;
}

CHOICE_BODY* choice_of(const MENU_ICON* icon) { return static_cast<CHOICE_BODY*>(icon->owner); }

void choice_next(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) { step_choice(choice_of(icon), 1, slot, screen); }
void choice_previous(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  step_choice(choice_of(icon), -1, slot, screen);
}

// Handles each state of the title icon. The title holds the focus on behalf of the current option,
// so looks and editing are passed on to that option when it is a text entry.
void choice_title(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  CHOICE_BODY* c = choice_of(icon);
  MENU_CONTROL* option = option_at(c, c->current);
  TEXT_ENTRY_BODY* text = option != nullptr && option->kind == CONTROL_TEXT_ENTRY ? control_body<TEXT_ENTRY_BODY>(option)
                                                                                  : nullptr;
  if (icon->state == ICON_IDLE) {
    // A selected choice keeps its present look when the title goes idle.
    if (c->selected == 0) {
      restore_looks(*icon, c->saved_title_slots);
      if (text != nullptr) choice_looks(text, nullptr, ICON_IDLE);
    }
    return;
  }
  // Guards the index into the saved slots: a state outside the range takes the focused look.
  const int32_t look = icon->state < ICON_STATES ? static_cast<int32_t>(icon->state) : ICON_FOCUSED;
  show_look(*icon, c->saved_title_slots[look]);
  if (text != nullptr) {
    choice_looks(text, nullptr, look);
    // A focused title edits its text option as a focused field would.
    if (icon->state == ICON_FOCUSED && (text->header.flags & TEXT_EDITABLE) != 0) {
      side_target = text;
      left_callback = text_cursor_left;
      right_callback = text_cursor_right;
      // The flag goes on the title icon, which is the one in focus here, not on the option's
      // field.
      icon->flags |= ICON_LEFT_RIGHT_CALLBACKS;
      text_entry_edit_step(text, slot, screen);
    }
  }
  const int32_t which = icon->state == ICON_FOCUSED ? CHOICE_TITLE_FOCUS
                        : icon->state == ICON_ACTIVATED ? CHOICE_TITLE_ACTIVATE
                                                        : CHOICE_TITLE_HOLD;
  if (c->callbacks[which] != nullptr) c->callbacks[which](slot, icon, screen);
}

// Puts up the title, the current option and the arrows. The other options stay off screen until
// step_choice makes one of them current.
void show_choice(MENU_CONTROL* control, CHOICE_BODY* c) {
  if (c->shown != 0) return;
  const int32_t x = control_x(control), y = control_y(control);
  MENU_ICON& title = c->icons[CHOICE_TITLE_PART];
  if (title.text_ptr != nullptr) {
    title.flags = static_cast<uint16_t>(c->flags[CHOICE_TITLE_PART]) | (title.flags & ICON_CLIP_MASK);
    title.result = c->title_result;
    title.owner = c;
    for (auto& title_slot : title.slots) title_slot.event = choice_title;
    on_screen(&title, x + c->title_x, y + c->title_y, c->groups[CHOICE_TITLE_PART]);
  }
  // Has to come before the option is shown: it settles horizontal_value, which control_x subtracts
  // from the option's place.
  lay_out_choice_scroll(c);
  if ((c->header.flags & CHOICE_KEEP_CLIP) == 0 && c->clip > 0) {
    // The box is held relative to the choice, so its place is added here. The rectangle is set
    // before the option is shown, as show_text_entry tests the field against it.
    clip_rect_set(c->clip, y + c->box_top, x + c->box_left, y + c->box_bottom, x + c->box_right);
  }
  if (MENU_CONTROL* option = option_at(c, c->current)) show_control(option);
  // With fewer than two options there is nothing to step to, so the arrows stay off.
  if (c->options != nullptr && c->options->count >= 2) {
    struct ARROW {
      int32_t part;
      int32_t dx, dy;
      ICON_CALLBACK callback;
    };
    for (const ARROW& a : {ARROW{CHOICE_NEXT_ARROW, c->next_x, c->next_y, choice_next},
                           ARROW{CHOICE_PREVIOUS_ARROW, c->previous_x, c->previous_y, choice_previous}}) {
      MENU_ICON& arrow = c->icons[a.part];
      arrow.flags = static_cast<uint16_t>(c->flags[a.part]) | (arrow.flags & (ICON_CLIP_MASK | ICON_MODE_0));
      arrow.result = 0;
      arrow.owner = c;
      arrow.slots[ICON_ACTIVATED].event = a.callback;
      on_screen(&arrow, x + a.dx, y + a.dy, c->groups[a.part]);
    }
    c->arrows_shown = 1;
  }
  c->shown = 1;
}

// Hides the current option only, which is the one that can be on screen. A caller that changes
// current must therefore hide the old option first. The scroll bar is in the sub-list, which
// hide_control goes through.
void hide_choice(CHOICE_BODY* c) {
  for (MENU_ICON& icon : c->icons) off_screen(&icon);
  if (MENU_CONTROL* option = option_at(c, c->current)) hide_control(option);
  c->shown = 0;
  c->arrows_shown = 0;
}

// ---- Lists ----

LIST_BODY* list_of_owner(void* owner) { return static_cast<LIST_BODY*>(owner); }

// The spacing is added after the last item too. With a start offset of 4, an end margin of 6, a
// spacing of 5 and items of 20 and 30, the height is 10 + 25 + 35 = 70.
int32_t list_content_height(const LIST_BODY* l) {
  int32_t height = l->start_offset + l->end_margin;
  for (CONTROL_NODE* n = l->items != nullptr ? l->items->first : nullptr; n != nullptr; n = n->next) {
    height += control_height(n->control) + l->spacing;
  }
  return height;
}

// The list whose vertical bar the page callbacks belong to scrolls by the focused item.
void scroll_page_owner(int32_t direction) {
  LIST_BODY* l = page_owner;
  if (l == nullptr || l->vertical_bar == nullptr) return;
  int32_t step = l->spacing;
  for (CONTROL_NODE* n = l->items != nullptr ? l->items->first : nullptr; n != nullptr; n = n->next) {
    const MENU_CONTROL* item = n->control;
    // Finds the item in focus by comparing the address of its field icon with the current icon.
    if (item->kind == CONTROL_TEXT_ENTRY && &static_cast<TEXT_ENTRY_BODY*>(item->body)->field == current_icon) {
      step += control_height(item);
      break;
    }
    // With no item in focus, the last item's height sets the step.
    if (n->next == nullptr) step += control_height(item);
  }
  SLIDER_BODY* bar = l->vertical_bar;
  // The bar's value and the list's scroll are two fields and must be set together, or the knob and
  // the items would disagree. With a value of 40, an item of 20 and a spacing of 5, paging back
  // gives 15.
  l->vertical_value = clamp_value(bar, l->vertical_value + direction * step);
  l->scroll = l->vertical_value;
  // Items take their places when they are shown, so the new scroll appears only after a hide and a
  // show.
  hide_list_control(l);
  show_list_control(l);
}

void page_previous(MENU_SCREEN*) { scroll_page_owner(-1); }
void page_next(MENU_SCREEN*) { scroll_page_owner(1); }
void page_nothing(MENU_SCREEN*) {}

// Callback of both bars of a list; the bar's address tells them apart. The slider has already
// written its value into the list's vertical_value or horizontal_value, and this carries it over
// to the offset used for layout.
void bar_moved(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  SLIDER_BODY* bar = slider_of(icon);
  LIST_BODY* l = list_of_owner(bar->parts.second_owner);
  if (l == nullptr) return;
  if (bar == l->vertical_bar) {
    l->scroll = *bar->value;
  } else {
    l->x = -*bar->value;  // the list moves across under its box
  }
  hide_list_control(l);
  show_list_control(l);
}

// A scroll bar of a list or a choice: a live slider in its owner's sub-list.
struct SCROLL_BAR {
  MENU_CONTROL* owner;
  void* second_owner;
  ICON_CALLBACK moved;
  // Address of the owner's own pointer, so that lay_out_bar can fill it in and free_bar can clear
  // it.
  SLIDER_BODY** bar;
  // The value lives in the owner, so the scroll position is kept when the bar is freed and made
  // again.
  int32_t* value;
  const CONTROL_PART_BLOCK* parts;
  int32_t flags, x, y, orientation;
  // Length of what is scrolled and of the window onto it. A bar exists only while content is
  // larger than box, and its range runs from 0 to the difference.
  int32_t content, box;
  int32_t clip;  // the bar's clip rectangle, or -1 for its owner's
};

// Measuring an item selects its font, so a caller that needs a certain font must select it again
// afterwards.
int32_t widest_item(const LIST_BODY* l) {
  int32_t widest = 0;
  for (CONTROL_NODE* n = l->items->first; n != nullptr; n = n->next) widest = std::max(widest, control_width(n->control));
  return widest;
}

// The content height is measured anew on each call, so the bar follows items whose height has
// changed.
SCROLL_BAR vertical_of(LIST_BODY* l) {
  return {l->header.owner, l, bar_moved, &l->vertical_bar, &l->vertical_value, &l->vertical_parts,
          l->vertical_bar_flags, l->vertical_bar_x, l->vertical_bar_y, 1, list_content_height(l),
          l->box_bottom - l->box_top, -1};
}

SCROLL_BAR horizontal_of(LIST_BODY* l) {
  return {l->header.owner, l, bar_moved, &l->horizontal_bar, &l->horizontal_value, &l->horizontal_parts,
          l->horizontal_bar_flags, l->horizontal_bar_x, l->horizontal_bar_y, 0, widest_item(l),
          l->box_right - l->box_left, -1};
}

void free_bar(MENU_CONTROL* owner, SLIDER_BODY** bar_slot) {
  if (*bar_slot == nullptr) return;
  // Fetched now, because the body that holds this pointer is deleted below.
  MENU_CONTROL* control = (*bar_slot)->header.owner;
  hide_slider(*bar_slot);
  // The bar sits in its owner's sub-list; take it out and free it.
  CONTROL_LIST* sub = owner != nullptr ? owner->sub_list : nullptr;
  if (sub != nullptr) {
    for (CONTROL_NODE* n = sub->first; n != nullptr; n = n->next) {
      // The node is unlinked from both neighbours and from the ends of the sub-list before it is
      // deleted; otherwise free_list_nodes would later free the control a second time.
      if (n->control != control) continue;
      if (n->previous != nullptr) n->previous->next = n->next;
      if (n->next != nullptr) n->next->previous = n->previous;
      if (sub->first == n) sub->first = n->next;
      if (sub->last == n) sub->last = n->previous;
      --sub->count;
      delete n;
      break;
    }
  }
  delete_body(control->kind, control->body);
  delete control;
  *bar_slot = nullptr;
}

// Makes, updates or frees one bar; true while the bar is needed.
bool lay_out_bar(const SCROLL_BAR& axis) {
  // Content that just fits needs no bar: 200 in a box of 200 gives none, while 201 gives a bar
  // with a range of 1.
  if (axis.content <= axis.box) {
    free_bar(axis.owner, axis.bar);
    return false;
  }
  if (*axis.bar == nullptr) {
    MENU_CONTROL* owner = axis.owner;
    // The sub-list is made on first need. Being in it lets the bar be hidden, updated and freed
    // along with its owner.
    if (owner->sub_list == nullptr) new_control_list(&owner->sub_list);
    // Both objects can live on the stack because create_control copies the body.
    MENU_CONTROL definition;
    SLIDER_BODY bar_def;
    bar_def.header.size = SIZE_SLIDER;
    bar_def.header.flags = axis.flags != 0 ? axis.flags : 1;
    bar_def.parts = *axis.parts;
    bar_def.x = axis.x;
    bar_def.y = axis.y;
    bar_def.orientation = axis.orientation;
    bar_def.maximum = axis.content - axis.box;
    bar_def.visible_size = bar_def.page_step = axis.box;
    bar_def.parts.second_owner = axis.second_owner;
    // Whichever part is used, the owner gets the same callback and lays itself out from the new
    // value.
    for (auto& callback : bar_def.callbacks) callback = axis.moved;
    definition.kind = CONTROL_SLIDER;
    definition.body = &bar_def;
    // create_control makes a plain slider; its value pointer is then turned to the owner's field,
    // so that moving the bar writes straight into the owner.
    MENU_CONTROL* bar = create_control(owner->sub_list, owner, CONTROL_SLIDER, &definition, nullptr);
    *axis.bar = control_body<SLIDER_BODY>(bar);
    (*axis.bar)->value = axis.value;
    // create_control gave the icons the owner's own clip. A caller whose bar lies outside that
    // clip names another one here, and the old bits are cleared before the new ones go in.
    if (axis.clip >= 0) {
      for (MENU_ICON& icon : (*axis.bar)->parts.icons) {
        icon.flags = (icon.flags & ~ICON_CLIP_MASK) | icon_clip_bits(axis.clip);
      }
    }
  }
  (*axis.bar)->maximum = axis.content - axis.box;
  *axis.value = clamp_value(*axis.bar, *axis.value);
  show_slider(*axis.bar);  // again after the owner was hidden; nothing when on screen
  // show_slider returns early for a bar already on screen, so the knob has to be placed again here
  // to match a changed range or value.
  place_slider_knob(*axis.bar);
  return true;
}

void lay_out_scroll_bars(LIST_BODY* l) {
  // With the flag set, no bar is made and the page callbacks are left alone.
  if ((l->header.flags & LIST_NO_VERTICAL_BAR) == 0) {
    if (lay_out_bar(vertical_of(l))) {
      previous_page_callback = page_previous;
      next_page_callback = page_next;
      page_up_callback = page_down_callback = page_nothing;
      page_owner = l;
    } else if (page_owner == l) {
      // Only the list that set the page callbacks clears them.
      previous_page_callback = next_page_callback = page_up_callback = page_down_callback = nullptr;
      page_owner = nullptr;
    }
  }
  if ((l->header.flags & LIST_NO_HORIZONTAL_BAR) == 0) lay_out_bar(horizontal_of(l));
}

// ---- A choice's horizontal scroll ----

// The bar moved: the current option is shown again at the new scroll.
void choice_bar_moved(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  // The slider writes horizontal_value directly and control_x reads it, so showing the option
  // again is enough; no offset has to be copied as in bar_moved.
  auto* c = static_cast<CHOICE_BODY*>(slider_of(icon)->parts.second_owner);
  if (c == nullptr) return;
  if (MENU_CONTROL* option = option_at(c, c->current)) {
    hide_control(option);
    show_control(option);
  }
}

// A current option wider than the box of a clipped choice gets a bar with arrows; else no bar, no scroll. The
// bar's arrows sit beside its track, outside a box as wide as the track, so the bar is clipped only by what
// holds the choice.
void lay_out_choice_scroll(CHOICE_BODY* c) {
  MENU_CONTROL* control = c->header.owner;
  // Only the current option counts, so stepping to a narrower one can remove the bar. An option
  // 300 wide in a box of 200 gives a range of 0 to 100.
  const MENU_CONTROL* option = option_at(c, c->current);
  const int32_t width = option != nullptr ? control_width(option) : 0;
  const int32_t box = c->box_right - c->box_left;
  if (c->clip > 0 && (c->header.flags & CHOICE_KEEP_CLIP) == 0 && width > box) {
    lay_out_bar({control, c, choice_bar_moved, &c->horizontal_bar, &c->horizontal_value, &c->horizontal_parts,
                 SLIDER_ARROWS, control_x(control) + c->horizontal_bar_x, control_y(control) + c->horizontal_bar_y, 0,
                 width, box, parent_clip(control)});
    return;
  }
  // The scroll is cleared with the bar, or control_x would go on shifting an option that now fits.
  free_bar(control, &c->horizontal_bar);
  c->horizontal_value = 0;
}

// ---- Following the cursor ----

// The width of the text up to the cursor in the selected font.
int32_t width_before_cursor(const TEXT_ENTRY_BODY* b) {
  char before[1024];
  // At most 1023 characters are measured, to leave room for the terminator in the buffer; a cursor
  // further along gives the width of those 1023.
  const int32_t n = std::min(b->cursor, static_cast<int32_t>(sizeof(before) - 1));
  std::memcpy(before, b->text, static_cast<size_t>(n));
  before[n] = '\0';
  return text_width(before);
}

// After a key, the parent list's or choice's horizontal scroll moves just enough to keep the cursor in the box.
void follow_cursor(TEXT_ENTRY_BODY* b) {
  MENU_CONTROL* control = b->header.owner;
  MENU_CONTROL* parent = control != nullptr ? control->parent : nullptr;
  if (parent == nullptr || (parent->kind != CONTROL_LIST_KIND && parent->kind != CONTROL_CHOICE)) return;
  // Both widths are taken before the bars are laid out, since measuring the list's items there
  // selects other fonts.
  select_font(b->field.slots[b->field.state < ICON_STATES ? b->field.state : 0].font);
  const int32_t before = width_before_cursor(b);
  const char cursor[2] = {b->insert_mode != 0 ? b->insert_cursor : b->overwrite_cursor, '\0'};
  const int32_t cursor_width = text_width(cursor);
  int32_t at = control_x(control) + before;  // the cursor on screen at the scroll shown now
  if ((b->header.flags & TEXT_LABEL_BESIDE) != 0) at += b->label_x_offset;

  int32_t *value = nullptr, left = 0, right = 0, shown = 0;
  SLIDER_BODY* bar = nullptr;
  LIST_BODY* l = nullptr;
  CHOICE_BODY* c = nullptr;
  if (parent->kind == CONTROL_LIST_KIND) {
    l = control_body<LIST_BODY>(parent);
    if ((l->header.flags & LIST_NO_HORIZONTAL_BAR) != 0) return;
    // The scroll the items are now drawn with, noted before lay_out_bar, which may clamp the
    // stored value to a new range.
    shown = -l->x;
    lay_out_bar(horizontal_of(l));  // the text may have widened or narrowed the list
    value = &l->horizontal_value;
    bar = l->horizontal_bar;
    left = l->box_left;
    right = l->box_right;
  } else {
    c = control_body<CHOICE_BODY>(parent);
    shown = c->horizontal_value;
    lay_out_choice_scroll(c);
    value = &c->horizontal_value;
    bar = c->horizontal_bar;
    // A choice's box is relative to the choice, whereas a list's box is used as it stands.
    left = control_x(parent) + c->box_left;
    right = control_x(parent) + c->box_right;
  }
  // control_x has the scroll already taken off, so adding it back gives a place that does not
  // depend on it. The tests below can then try another scroll.
  const int32_t content_at = at + shown;  // the cursor with no scroll
  int32_t v = *value;
  if (content_at - v < left) v = content_at - left;
  // With the cursor at 310 and 10 wide, a right edge of 300 and no scroll, v becomes 310 + 10 -
  // 300 = 20, which puts the cursor at 290 to 300. If it already lies inside the box, v stays as
  // it was.
  if (content_at - v + cursor_width > right) v = content_at + cursor_width - right;
  v = bar != nullptr ? clamp_value(bar, v) : 0;
  *value = v;
  if (bar != nullptr) place_slider_knob(bar);
  // Nothing on screen has to move, so the hide and show are skipped.
  if (v == shown) return;
  const bool sides = side_target == b;  // hiding the field drops its side callbacks
  if (l != nullptr) {
    l->x = -v;
    hide_list_control(l);
    show_list_control(l);
  } else if (MENU_CONTROL* option = option_at(c, c->current)) {
    hide_control(option);
    show_control(option);
  }
  // Without this, Left and Right would stop working after the first key that scrolled the field.
  if (sides) {
    side_target = b;
    left_callback = text_cursor_left;
    right_callback = text_cursor_right;
    b->field.flags |= ICON_LEFT_RIGHT_CALLBACKS;
  }
}

void free_control(MENU_CONTROL* control);

// Frees the controls, the nodes and the list itself; the caller's pointer is dangling afterwards.
// The next pointer is read before its node is deleted.
void free_list_nodes(CONTROL_LIST* list) {
  if (list == nullptr) return;
  CONTROL_NODE* node = list->first;
  while (node != nullptr) {
    CONTROL_NODE* next = node->next;
    free_control(node->control);
    delete node;
    node = next;
  }
  delete list;
}

// Frees a control and what hangs below it. The node that refers to it is left to the caller, so
// this is for free_list_nodes, which deletes the node next.
void free_control(MENU_CONTROL* control) {
  // Hiding comes first, while the body still exists: the screen holds pointers to icons inside it,
  // and an entry being edited must give up its side callbacks.
  hide_control(control);
  if (control->kind == CONTROL_LIST_KIND) {
    LIST_BODY* l = control_body<LIST_BODY>(control);
    // The page callbacks act on page_owner, so both are cleared before the list is deleted.
    if (page_owner == l) {
      previous_page_callback = next_page_callback = page_up_callback = page_down_callback = nullptr;
      page_owner = nullptr;
    }
    l->vertical_bar = l->horizontal_bar = nullptr;  // freed with the sub-list
    free_list_nodes(l->items);
  } else if (control->kind == CONTROL_CHOICE) {
    control_body<CHOICE_BODY>(control)->horizontal_bar = nullptr;  // freed with the sub-list
    free_list_nodes(control_body<CHOICE_BODY>(control)->options);
  }
  free_list_nodes(control->sub_list);
  delete_body(control->kind, control->body);
  delete control;
}

}  // namespace

// ---- Definitions ----

void new_control_def(int32_t kind, MENU_CONTROL** out) {
  // The definition owns its body and is released through free_control_def. Live controls made from
  // it have their own copies and do not depend on it.
  auto* control = new MENU_CONTROL;
  control->kind = kind;
  control->body = new_body(kind);
  *out = control;
}

void free_control_def(MENU_CONTROL** definition) {
  if (definition == nullptr || *definition == nullptr) return;
  MENU_CONTROL* d = *definition;
  if (d->kind == CONTROL_TEXT_ENTRY) static_cast<TEXT_ENTRY_BODY*>(d->body)->text = nullptr;  // not the definition's
  delete_body(d->kind, d->body);
  delete d;
  *definition = nullptr;
}

// Keeps a second copy of each icon's state slots. The icon's own slots are overwritten when a
// state's look is applied, and the copy is what the looks are restored from. A null icon leaves
// that part unchanged.
void set_control_def_icons(TEXT_ENTRY_BODY* body, const MENU_ICON* field, const MENU_ICON* label) {
  if (field != nullptr) {
    body->field = *field;
    std::memcpy(static_cast<void*>(body->saved_field_slots), field->slots, sizeof(body->saved_field_slots));
  }
  if (label != nullptr) {
    body->label = *label;
    std::memcpy(static_cast<void*>(body->saved_label_slots), label->slots, sizeof(body->saved_label_slots));
  }
}

// The two numbers move different icons: label_y shifts the label down, while label_x shifts the
// field to the right. Both apply only with TEXT_LABEL_BESIDE.
void set_control_def_offset(TEXT_ENTRY_BODY* body, int32_t label_x, int32_t label_y) {
  body->label_x_offset = label_x;
  body->label_y_offset = label_y;
}

void set_control_def_groups(TEXT_ENTRY_BODY* body, int32_t field_group, int32_t label_group) {
  body->field_group = static_cast<uint8_t>(field_group);
  body->label_group = static_cast<uint8_t>(label_group);
}

// The order of the arguments must match the PART_ indices, as must the handler table in
// show_slider. A null icon leaves that part unchanged.
void set_control_part_icons(CONTROL_PART_BLOCK* parts, const MENU_ICON* track, const MENU_ICON* knob,
                            const MENU_ICON* first_arrow, const MENU_ICON* second_arrow) {
  const MENU_ICON* icons[SLIDER_PARTS] = {track, knob, first_arrow, second_arrow};
  for (int32_t i = 0; i < SLIDER_PARTS; ++i) {
    if (icons[i] != nullptr) parts->icons[i] = *icons[i];
  }
}

// Kept in the block and put on the icons by show_slider, where they replace the icons' own flags
// apart from the clip bits.
void set_control_part_values(CONTROL_PART_BLOCK* parts, int16_t track, int16_t knob, int16_t first_arrow,
                             int16_t second_arrow) {
  parts->flags[0] = track;
  parts->flags[1] = knob;
  parts->flags[2] = first_arrow;
  parts->flags[3] = second_arrow;
}

// The groups the parts are added to the screen with; show_slider passes them on through on_screen.
void set_control_part_bytes(CONTROL_PART_BLOCK* parts, uint8_t track, uint8_t knob, uint8_t first_arrow,
                            uint8_t second_arrow) {
  parts->groups[0] = track;
  parts->groups[1] = knob;
  parts->groups[2] = first_arrow;
  parts->groups[3] = second_arrow;
}

// ---- Live controls ----

void new_control_list(CONTROL_LIST** out) { *out = new CONTROL_LIST; }

// Makes a live control from a copy of the definition's body, or from an empty body when there is
// none, and appends it to the list. Nothing is put on screen yet. The kind must be that of the
// definition, since it decides which type the body is copied as.
MENU_CONTROL* create_control(CONTROL_LIST* list, MENU_CONTROL* parent, int32_t kind, const MENU_CONTROL* definition,
                             MENU_CONTROL** out) {
  auto* control = new MENU_CONTROL;
  control->kind = kind;
  control->body = definition != nullptr ? copy_body(kind, definition->body) : new_body(kind);
  // The copied header carries the definition's owner. Bodies find their control, and through it
  // their parent, by this pointer.
  header_of(control).owner = control;
  switch (kind) {
    case CONTROL_LIST_KIND: {
      LIST_BODY* l = control_body<LIST_BODY>(control);
      // The copy's pointers belong to the definition; the live list starts with an empty item list
      // and no bars of its own.
      l->items = nullptr;
      new_control_list(&l->items);
      l->vertical_bar = l->horizontal_bar = nullptr;
      l->shown = 0;
      break;
    }
    case CONTROL_TEXT_ENTRY: {
      TEXT_ENTRY_BODY* b = control_body<TEXT_ENTRY_BODY>(control);
      const char* source = b->text;
      const int32_t length = source != nullptr ? static_cast<int32_t>(text_length(source)) : 0;
      // The larger of the text and the stated maximum wins. "abc" with a maximum of 10 gets 11
      // bytes; with a maximum of 2 it gets 4, and the maximum becomes 3.
      const int32_t size = std::max(length + 1, b->maximum_length + 1);
      if (size <= 0) fatal_error_text("..ta.string->data.field.text_block length is zero", 1999, 0, __FILE__, __LINE__);
      // The buffer is zeroed, so the text copied without its terminator is still terminated.
      b->text = new char[static_cast<size_t>(size)]();
      if (source != nullptr) std::memcpy(b->text, source, static_cast<size_t>(length));
      b->maximum_length = size - 1;
      b->length = length;
      b->cursor = std::clamp(b->cursor, 0, length);
      b->field.text_ptr = b->text;
      b->shown = 0;
      break;
    }
    case CONTROL_CHOICE: {
      CHOICE_BODY* c = control_body<CHOICE_BODY>(control);
      c->options = nullptr;
      new_control_list(&c->options);
      // Taken from the live title before an event can change its look; choice_looks and
      // choice_title restore from it.
      std::memcpy(static_cast<void*>(c->saved_title_slots), c->icons[CHOICE_TITLE_PART].slots,
                  sizeof(c->saved_title_slots));
      c->shown = c->arrows_shown = 0;
      c->horizontal_bar = nullptr;
      break;
    }
    default: {
      SLIDER_BODY* s = control_body<SLIDER_BODY>(control);
      // A slider without a value to write to uses the one in its own body. This is done on the
      // copy, so the pointer refers to the live body and not to the definition's.
      if (s->value == nullptr) s->value = &s->own_value;
      s->parts.shown = 0;
      // Reports the starting value at once. The change callback runs here before the control has
      // its list and parent.
      if ((s->header.flags & SLIDER_INVISIBLE) != 0) update_slider(control, s);
      break;
    }
  }
  control->list = list;
  control->parent = parent;
  if (list != nullptr) append_node(list, control);

  // The clip is taken over once, at creation, so the parent's clip must be set before its children
  // are made. The show functions then carry these bits over each time they reset the flags.
  const int32_t clip = parent_clip(control);
  if (clip > 0) {
    const uint32_t bits = icon_clip_bits(clip);
    if (kind == CONTROL_TEXT_ENTRY) {
      TEXT_ENTRY_BODY* b = control_body<TEXT_ENTRY_BODY>(control);
      b->field.flags |= bits;
      b->label.flags |= bits | ICON_MODE_0;
      b->field_group |= GROUP_PAGED;
    } else if (kind == CONTROL_CHOICE) {
      CHOICE_BODY* c = control_body<CHOICE_BODY>(control);
      for (MENU_ICON& icon : c->icons) icon.flags |= bits;
      c->icons[CHOICE_NEXT_ARROW].flags |= ICON_MODE_0;
      c->icons[CHOICE_PREVIOUS_ARROW].flags |= ICON_MODE_0;
      if (parent->kind == CONTROL_LIST_KIND) c->groups[CHOICE_TITLE_PART] |= GROUP_PAGED;
    } else if (kind == CONTROL_SLIDER) {
      for (MENU_ICON& icon : control_body<SLIDER_BODY>(control)->parts.icons) icon.flags |= bits;
    }
  }
  if (out != nullptr) *out = control;
  return control;
}

// Shows the control itself but not its sub-list, which show_control_list goes through.
// hide_control differs: it hides the sub-list as well.
void show_control(MENU_CONTROL* control) {
  switch (control->kind) {
    case CONTROL_LIST_KIND: show_list_control(control_body<LIST_BODY>(control)); break;
    case CONTROL_TEXT_ENTRY: show_text_entry(control, control_body<TEXT_ENTRY_BODY>(control)); break;
    case CONTROL_CHOICE: show_choice(control, control_body<CHOICE_BODY>(control)); break;
    case CONTROL_SLIDER: show_slider(control_body<SLIDER_BODY>(control)); break;
    default: break;
  }
}

void show_control_list(CONTROL_LIST* list) {
  if (list == nullptr) return;
  for (CONTROL_NODE* n = list->first; n != nullptr; n = n->next) {
    show_control(n->control);
    show_control_list(n->control->sub_list);
  }
}

void hide_control(MENU_CONTROL* control) {
  switch (control->kind) {
    case CONTROL_LIST_KIND: hide_list_control(control_body<LIST_BODY>(control)); break;
    case CONTROL_TEXT_ENTRY: hide_text_entry(control_body<TEXT_ENTRY_BODY>(control)); break;
    case CONTROL_CHOICE: hide_choice(control_body<CHOICE_BODY>(control)); break;
    case CONTROL_SLIDER: hide_slider(control_body<SLIDER_BODY>(control)); break;
    default: break;
  }
  if (control->sub_list != nullptr) {
    for (CONTROL_NODE* n = control->sub_list->first; n != nullptr; n = n->next) hide_control(n->control);
  }
}

// Goes through items, options and sub-lists, so sliders at any depth are updated, including those
// in options that are not current.
void update_control_list(CONTROL_LIST* list) {
  if (list == nullptr) return;
  for (CONTROL_NODE* n = list->first; n != nullptr; n = n->next) {
    MENU_CONTROL* control = n->control;
    if (control->kind == CONTROL_SLIDER) update_slider(control, control_body<SLIDER_BODY>(control));
    if (control->kind == CONTROL_LIST_KIND) update_control_list(control_body<LIST_BODY>(control)->items);
    if (control->kind == CONTROL_CHOICE) update_control_list(control_body<CHOICE_BODY>(control)->options);
    update_control_list(control->sub_list);
  }
}

// Only text entries can take the focus this way; for other kinds the call does nothing.
void focus_control(MENU_CONTROL* control) {
  if (control->kind == CONTROL_TEXT_ENTRY) focus_icon(&control_body<TEXT_ENTRY_BODY>(control)->field);
}

// Clears the caller's pointer, so a second call does nothing.
void free_control_list(CONTROL_LIST** list) {
  if (list == nullptr || *list == nullptr) return;
  free_list_nodes(*list);
  *list = nullptr;
}

namespace {
// A control's own place and the offset given by the list that holds it, which control_x and
// control_y add together.
struct POSITION {
  int32_t x = 0, y = 0, layout_x = 0, layout_y = 0;
};
POSITION position_of(const MENU_CONTROL* c) {
  switch (c->kind) {
    case CONTROL_LIST_KIND: {
      const auto* b = static_cast<const LIST_BODY*>(c->body);
      return {b->x, b->y, b->layout_x, b->layout_y};
    }
    case CONTROL_TEXT_ENTRY: {
      const auto* b = static_cast<const TEXT_ENTRY_BODY*>(c->body);
      return {b->x, b->y, b->layout_x, b->layout_y};
    }
    case CONTROL_CHOICE: {
      const auto* b = static_cast<const CHOICE_BODY*>(c->body);
      return {b->x, b->y, b->layout_x, b->layout_y};
    }
    default: {
      const auto* b = static_cast<const SLIDER_BODY*>(c->body);
      return {b->position_x, b->position_y, 0, 0};
    }
  }
}
}  // namespace

// Only stores the place. Icons already on screen stay where they are until the control is hidden
// and shown again.
void set_control_position(MENU_CONTROL* control, int32_t x, int32_t y) {
  switch (control->kind) {
    case CONTROL_LIST_KIND: control_body<LIST_BODY>(control)->x = x, control_body<LIST_BODY>(control)->y = y; break;
    case CONTROL_TEXT_ENTRY:
      control_body<TEXT_ENTRY_BODY>(control)->x = x, control_body<TEXT_ENTRY_BODY>(control)->y = y;
      break;
    case CONTROL_CHOICE: control_body<CHOICE_BODY>(control)->x = x, control_body<CHOICE_BODY>(control)->y = y; break;
    default: control_body<SLIDER_BODY>(control)->x = x, control_body<SLIDER_BODY>(control)->y = y; break;
  }
}

// The layout offset is kept apart from the position, so show_list_control can rewrite it on each
// pass without losing the place set by the menu. A slider has no such field: its y is replaced and
// x is not used.
void set_control_layout(MENU_CONTROL* control, int32_t x, int32_t y) {
  switch (control->kind) {
    case CONTROL_LIST_KIND:
      control_body<LIST_BODY>(control)->layout_x = x, control_body<LIST_BODY>(control)->layout_y = y;
      break;
    case CONTROL_TEXT_ENTRY:
      control_body<TEXT_ENTRY_BODY>(control)->layout_x = x, control_body<TEXT_ENTRY_BODY>(control)->layout_y = y;
      break;
    case CONTROL_CHOICE:
      control_body<CHOICE_BODY>(control)->layout_x = x, control_body<CHOICE_BODY>(control)->layout_y = y;
      break;
    default: control_body<SLIDER_BODY>(control)->y = y; break;
  }
}

// Adds up the places from the control to its outermost parent. An option at 5 in a choice at 100
// that is scrolled by 20 comes out at 85.
int32_t control_x(const MENU_CONTROL* control) {
  int32_t x = 0;
  for (const MENU_CONTROL* c = control; c != nullptr; c = c->parent) {
    const POSITION p = position_of(c);
    x += p.x + p.layout_x;
    // A choice's options move across under its box; its title, arrows and box stay.
    if (c->parent != nullptr && c->parent->kind == CONTROL_CHOICE) {
      x -= static_cast<const CHOICE_BODY*>(c->parent->body)->horizontal_value;
    }
  }
  return x;
}

// Needs no scroll term: show_list_control has already taken a list's scroll off its items' layout
// offset.
int32_t control_y(const MENU_CONTROL* control) {
  int32_t y = 0;
  for (const MENU_CONTROL* c = control; c != nullptr; c = c->parent) {
    const POSITION p = position_of(c);
    y += p.y + p.layout_y;
  }
  return y;
}

// Selects the entry's idle font as a side effect. A choice counts as wide as its box, not its
// option, and a slider as wide as its track without the arrows.
int32_t control_width(const MENU_CONTROL* control) {
  switch (control->kind) {
    case CONTROL_LIST_KIND: {
      return widest_item(control_body<LIST_BODY>(control));
    }
    case CONTROL_TEXT_ENTRY: {
      const TEXT_ENTRY_BODY* b = control_body<TEXT_ENTRY_BODY>(control);
      select_font(b->field.slots[0].font);
      int32_t w = text_width(b->text != nullptr ? b->text : "");
      if ((b->header.flags & TEXT_LABEL_BESIDE) != 0) w += b->label_x_offset;
      return w;
    }
    case CONTROL_CHOICE: {
      const CHOICE_BODY* c = control_body<CHOICE_BODY>(control);
      return c->box_right - c->box_left;
    }
    default: {
      const SLIDER_BODY* s = control_body<SLIDER_BODY>(control);
      return icon_length(s->parts.icons[PART_TRACK], 0);
    }
  }
}

// A choice is as high as its current option, or 0 without one, so stepping it can change the
// height of the list around it. Measuring an entry selects its font here too.
int32_t control_height(const MENU_CONTROL* control) {
  switch (control->kind) {
    case CONTROL_LIST_KIND: return list_content_height(control_body<LIST_BODY>(control));
    case CONTROL_TEXT_ENTRY: {
      const TEXT_ENTRY_BODY* b = control_body<TEXT_ENTRY_BODY>(control);
      select_font(b->field.slots[0].font);
      return text_height(b->text != nullptr ? b->text : "");
    }
    case CONTROL_CHOICE: {
      const CHOICE_BODY* c = control_body<CHOICE_BODY>(control);
      const MENU_CONTROL* option = option_at(c, c->current);
      return option != nullptr ? control_height(option) : 0;
    }
    default: return icon_length(control_body<SLIDER_BODY>(control)->parts.icons[PART_TRACK], 1);
  }
}

void place_slider_knob(SLIDER_BODY* s) {
  if (s->parts.shown == 0) return;
  MENU_ICON& track = s->parts.icons[PART_TRACK];
  MENU_ICON& knob = s->parts.icons[PART_KNOB];
  const int32_t t0 = box_start(track, s->orientation);
  const int32_t length = icon_length(track, s->orientation);
  const int32_t k = icon_length(knob, s->orientation);
  // An empty range or a track no longer than its knob leaves the knob at the start.
  if (s->maximum <= s->minimum || length <= k) {
    *s->value = s->minimum;
    put_knob_centre(s, t0 + k / 2);
    return;
  }
  // The clamped copy only places the knob; the stored value is not changed here.
  const int32_t v = clamp_value(s, *s->value);
  // The reverse of value_from_knob. With a track of 100, a knob of 20 and a value of 10 in 0 to
  // 40, the start lies 80 * 10 / 40 = 20 along the track; half the knob is added because
  // put_knob_centre takes a centre.
  put_knob_centre(s, t0 + (length - k) * (v - s->minimum) / (s->maximum - s->minimum) + k / 2);
}

void show_list_control(LIST_BODY* l) {
  MENU_CONTROL* control = l->header.owner;
  // The rectangle is set before the items are shown, because a text entry tests its field against
  // it to decide whether it appears.
  if ((l->header.flags & LIST_KEEP_CLIP) == 0 && l->clip > 0) {
    clip_rect_set(l->clip, l->box_top, l->box_left, l->box_bottom, l->box_right);
  }
  const int32_t content = list_content_height(l);
  if (l->box_bottom - l->box_top > content) l->scroll = 0;
  // Items are stacked from here. With a start offset of 4 and a scroll of 10 the first is laid out
  // at -6; if it is 20 high and the spacing is 5, the next is at 19.
  int32_t y = l->start_offset - l->scroll;
  for (CONTROL_NODE* n = l->items->first; n != nullptr; n = n->next) {
    set_control_layout(n->control, 0, y);
    show_control(n->control);
    y += control_height(n->control) + l->spacing;
  }
  // Done last, since a bar's range depends on the items' sizes; it also makes, updates or frees
  // the bars.
  lay_out_scroll_bars(l);
  l->shown = 1;
  (void)control;
}

// Leaves the scroll bars on screen; they are hidden by hide_control through the sub-list. That
// lets a bar's own callback hide and show the list without taking away the bar in use.
void hide_list_control(LIST_BODY* l) {
  for (CONTROL_NODE* n = l->items->first; n != nullptr; n = n->next) hide_control(n->control);
  l->shown = 0;
}

// One step of editing for the field in focus: it applies the pressed keys, blinks and draws the
// cursor, then runs the change callback, even when no key was pressed.
void text_entry_edit_step(TEXT_ENTRY_BODY* b, ICON_STATE_SLOT* slot, MENU_SCREEN* screen) {
  const bool shift = key_states[KEY_LEFT_SHIFT] != 0 || key_states[KEY_RIGHT_SHIFT] != 0;
  for (int32_t scan = 1; scan < 256; ++scan) {
    if ((key_states[scan] & 0x80) == 0 || scan == KEY_LEFT_SHIFT || scan == KEY_RIGHT_SHIFT) continue;
    // Clearing the state uses the key up, so it is not typed again on the next step; in
    // TEXT_MODE_NONE keys are cleared without being applied. The shift keys are skipped above and
    // keep their state.
    key_states[scan] = 0;
    if (b->input_mode == TEXT_MODE_NONE) continue;
    apply_key(b, scan, shift);
    // The text has changed size, so the box is brought up to date before the scroll follows the
    // cursor.
    compute_icon_box(&b->field);
    follow_cursor(b);
  }
  // The count runs down and starts again at twice the period. The cursor is drawn in the upper
  // part of the run: with a period of 10 it shows from 20 down to 10 and is off from 9 to 0.
  if (--b->blink_countdown < 0) b->blink_countdown = 2 * b->blink_period;
  if (b->blink_countdown >= b->blink_period && find_icon_slot(&b->field) >= 0) {
    select_font(b->field.slots[b->field.state < ICON_STATES ? b->field.state : 0].font);
    draw_char(b->insert_mode != 0 ? b->insert_cursor : b->overwrite_cursor, b->field.x + width_before_cursor(b),
              b->field.y, b->cursor_clip);
  }
  if (b->callbacks[TEXT_CHANGE] != nullptr) b->callbacks[TEXT_CHANGE](slot, &b->field, screen);
}

// The character a key types in a mode, or 0 for none. Shift matters in the keyboard mode alone;
// hex letters come out in lower case either way.
uint8_t text_mode_character(int32_t mode, int32_t scan, bool shift) {
  switch (mode) {
    case TEXT_MODE_KEYBOARD:
      for (const KEY_CHAR& k : KEYBOARD_MAP) {
        if (k.scan == scan) return shift ? k.shifted : k.plain;
      }
      return 0;
    case TEXT_MODE_HEX: {
      if (const uint8_t d = row_digit(scan)) return d;
      static constexpr KEY_CHAR LETTERS[] = {{0x1E, 'a', 0}, {0x30, 'b', 0}, {0x2E, 'c', 0},
                                             {0x20, 'd', 0}, {0x12, 'e', 0}, {0x21, 'f', 0}};
      for (const KEY_CHAR& k : LETTERS) {
        if (k.scan == scan) return k.plain;
      }
      return 0;
    }
    case TEXT_MODE_DECIMAL:
      // Digits are tried first, from the top row or the keypad, then the signs.
      if (const uint8_t d = row_digit(scan)) return d;
      if (scan == 0x0C || scan == 0x4A) return '-';
      if (scan == 0x4E) return '+';
      return 0;
    default: return 0;
  }
}

// Makes the next or previous option current and wraps round at the ends. A choice without options
// is left alone and runs no callback.
void step_choice(CHOICE_BODY* c, int32_t direction, ICON_STATE_SLOT* slot, MENU_SCREEN* screen) {
  const int32_t count = c->options != nullptr ? c->options->count : 0;
  if (count == 0) return;
  if (MENU_CONTROL* option = option_at(c, c->current)) {
    // Must happen before current changes, because hide_choice looks up only the current option and
    // would leave the old one on screen. Its own looks are put back at the same time.
    hide_control(option);
    if (option->kind == CONTROL_TEXT_ENTRY) choice_looks(control_body<TEXT_ENTRY_BODY>(option), nullptr, ICON_IDLE);
  }
  // Adding count keeps the sum from going negative, as % would keep the sign: from 0 of 3, one
  // step back gives (0 - 1 + 3) % 3 = 2.
  c->current = (c->current + direction + count) % count;
  // Runs with the new index set but before the new option is measured and shown, so changes the
  // callback makes to the option are taken into account.
  if (c->callbacks[CHOICE_CHANGE] != nullptr) c->callbacks[CHOICE_CHANGE](slot, &c->icons[CHOICE_TITLE_PART], screen);
  // Bar and scroll are fitted to the new option's width before it is shown, because its x depends
  // on them.
  lay_out_choice_scroll(c);
  if (MENU_CONTROL* option = option_at(c, c->current)) {
    show_control(option);
    // The new option takes the focused look, to match the title through which the choice is being
    // stepped.
    if (option->kind == CONTROL_TEXT_ENTRY) choice_looks(control_body<TEXT_ENTRY_BODY>(option), nullptr, ICON_FOCUSED);
  }
  if (c->horizontal_bar != nullptr) place_slider_knob(c->horizontal_bar);
  // The callback for the direction runs last, when the new option is already in place.
  const int32_t which = direction > 0 ? CHOICE_NEXT : CHOICE_PREVIOUS;
  if (c->callbacks[which] != nullptr) c->callbacks[which](slot, &c->icons[CHOICE_TITLE_PART], screen);
}
