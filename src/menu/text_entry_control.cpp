// Text entry: a field with an optional label, edited in one of three input modes with an insert or
// overwrite cursor; inside a scrolled list or choice the scroll follows the cursor.
#include <algorithm>
#include <cstring>

#include "core/menu_input_devices.h"
#include "engine/window_shell.h"
#include "menu/control_tree.h"
#include "menu/font_text.h"
#include "menu/menu_navigation.h"
#include "menu/text_blocks.h"

namespace control_tree {
namespace {

constexpr int32_t SCAN_BACKSPACE = 14;
constexpr int32_t SCAN_HOME = 199;
constexpr int32_t SCAN_END = 207;
constexpr int32_t SCAN_INSERT = 210;
constexpr int32_t SCAN_DELETE = 211;

// A zero character means the key types nothing in that shift state; apply_key then ignores the
// press.
struct KEY_CHAR {
  uint8_t scan;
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
// Used by row_digit only, so these keys give digits in the hex and decimal modes.
constexpr KEY_CHAR KEYPAD_DIGITS[] = {{0x47, '7', 0}, {0x48, '8', 0}, {0x49, '9', 0}, {0x4B, '4', 0}, {0x4C, '5', 0},
                                      {0x4D, '6', 0}, {0x4F, '1', 0}, {0x50, '2', 0}, {0x51, '3', 0}, {0x52, '0', 0}};

uint8_t row_digit(int32_t scan) {
  // The digit row's codes run from 1 to 9, so 0x04 gives '1' + 2, which is '3'. The 0 key follows
  // the 9 and needs its own test. A result of 0 means no digit and differs from the character '0'.
  if (scan >= 0x02 && scan <= 0x0A) return static_cast<uint8_t>('1' + scan - 0x02);
  if (scan == 0x0B) return '0';
  for (const KEY_CHAR& k : KEYPAD_DIGITS) {
    if (k.scan == scan) return k.plain;
  }
  return 0;
}

// The command a key stands for in a mode: keypad keys and scan codes 94 to 96.
int32_t mode_command(int32_t mode, int32_t scan) {
  if (mode == TEXT_MODE_KEYBOARD) {
    // In keyboard mode this key moves the cursor; in the hex and decimal modes the same code
    // passes through and types a 7.
    if (scan == 0x47) return SCAN_HOME;
    if (scan == 0x53) return SCAN_DELETE;
  } else if (mode == TEXT_MODE_HEX || mode == TEXT_MODE_DECIMAL) {
    if (scan == 94) return SCAN_DELETE;
    if (scan == 95) return SCAN_END;
    if (scan == 96) return SCAN_HOME;
  }
  return scan;
}

// The owner of both the field and the label icon is set by show_text_entry, so the events that
// call this rely on it having run.
TEXT_ENTRY_BODY* text_of(const MENU_ICON* icon) { return static_cast<TEXT_ENTRY_BODY*>(icon->owner); }

void text_cursor_left(MENU_SCREEN*);
void text_cursor_right(MENU_SCREEN*);
// The side callbacks receive only a screen, so the entry they edit is remembered here. It is null
// while no entry holds the Left and Right keys.
TEXT_ENTRY_BODY* side_target = nullptr;

void follow_cursor(TEXT_ENTRY_BODY* b);

// The menu input takes Left and Right before the edit step sees them, so these follow the cursor too.
void text_cursor_left(MENU_SCREEN*) {
  if (side_target == nullptr || side_target->cursor <= 0) return;
  --side_target->cursor;
  follow_cursor(side_target);
}
void text_cursor_right(MENU_SCREEN*) {
  // The cursor may stand at length, one place after the last character, where typing appends.
  if (side_target == nullptr || side_target->cursor >= side_target->length) return;
  ++side_target->cursor;
  follow_cursor(side_target);
}

// Edits the text in place and keeps it terminated, with the cursor between 0 and length. The
// buffer must hold maximum_length characters plus the terminator.
void apply_key(TEXT_ENTRY_BODY* b, int32_t scan, bool shift) {
  const int32_t command = mode_command(b->input_mode, scan);
  char* t = b->text;
  switch (command) {
    case SCAN_BACKSPACE:
      if (b->cursor > 0) {
        // The count takes in the terminator: in "abcd" with the cursor at 2, three bytes move
        // left, giving "acd" with the cursor at 1.
        std::memmove(t + b->cursor - 1, t + b->cursor, static_cast<size_t>(b->length - b->cursor + 1));
        --b->cursor;
        --b->length;
      }
      return;
    case SCAN_DELETE:
      if (b->cursor < b->length) {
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
  // The length test must come before the shift below, which moves the terminator one byte further
  // along.
  if (c == 0 || b->length >= b->maximum_length) return;
  // At the end of the text there is nothing to overwrite, so a character is inserted there in
  // either cursor mode.
  if (b->insert_mode != 0 || b->cursor >= b->length) {
    std::memmove(t + b->cursor + 1, t + b->cursor, static_cast<size_t>(b->length - b->cursor + 1));
    t[b->cursor] = static_cast<char>(c);
    ++b->length;
  } else {
    t[b->cursor] = static_cast<char>(c);
  }
  ++b->cursor;
}

}  // namespace

// Every slot of an icon takes the look (frames, font, timing) of one saved slot; events stay.
void show_look(MENU_ICON& icon, const ICON_STATE_SLOT& look) {
  for (ICON_STATE_SLOT& slot : icon.slots) {
    slot.frames = look.frames;
    slot.font = look.font;
    slot.frame_count = look.frame_count;
    slot.frame_time = look.frame_time;
    // The new look may have fewer frames than the old one, and a frame index past its end would
    // read outside the list.
    if (slot.frame >= slot.frame_count) slot.frame = 0;
  }
}

// Each slot gets back its own saved look.
void restore_looks(MENU_ICON& icon, const ICON_STATE_SLOT* saved) {
  for (int32_t i = 0; i < ICON_STATES; ++i) {
    ICON_STATE_SLOT& slot = icon.slots[i];
    slot.frames = saved[i].frames;
    slot.font = saved[i].font;
    slot.frame_count = saved[i].frame_count;
    slot.frame_time = saved[i].frame_time;
    if (slot.frame >= slot.frame_count) slot.frame = 0;
  }
}

namespace {

// Gives null when the entry has no parent or the parent is of another kind, so callers can treat
// the choice as optional.
CHOICE_BODY* enclosing_choice(const TEXT_ENTRY_BODY* b) {
  const MENU_CONTROL* control = b->header.owner;
  if (control == nullptr || control->parent == nullptr || control->parent->kind != CONTROL_CHOICE) return nullptr;
  return static_cast<CHOICE_BODY*>(control->parent->body);
}

}  // namespace

// Idle gives each slot its own saved look back. Any other state copies that state's saved look
// into every slot, so the field and the choice's title keep it whichever slot they run in.
// field_restored is 1 while the copied look is on and 0 once the slots are restored.
void choice_looks(TEXT_ENTRY_BODY* b, CHOICE_BODY* c, int32_t state) {
  if (state == ICON_IDLE) {
    restore_looks(b->field, b->saved_field_slots);
    b->field_restored = 0;
    if (c != nullptr) restore_looks(c->icons[CHOICE_TITLE_PART], c->saved_title_slots);
    return;
  }
  show_look(b->field, b->saved_field_slots[state]);
  b->field_restored = 1;
  if (c != nullptr) show_look(c->icons[CHOICE_TITLE_PART], c->saved_title_slots[state]);
}

namespace {

void text_field_idle(ICON_STATE_SLOT*, MENU_ICON* icon, MENU_SCREEN*) {
  TEXT_ENTRY_BODY* b = text_of(icon);
  if (CHOICE_BODY* c = enclosing_choice(b)) choice_looks(b, c, ICON_IDLE);
  // Only the entry that holds the side keys gives them up; if another entry has taken them
  // meanwhile, they stay with it.
  if (side_target == b) {
    side_target = nullptr;
    left_callback = right_callback = nullptr;
  }
  b->field.flags &= ~ICON_LEFT_RIGHT_CALLBACKS;
}

void text_field_focused(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  TEXT_ENTRY_BODY* b = text_of(icon);
  if (CHOICE_BODY* c = enclosing_choice(b)) choice_looks(b, c, ICON_FOCUSED);
  if ((b->header.flags & TEXT_EDITABLE) != 0) {
    b->field.flags |= ICON_LEFT_RIGHT_CALLBACKS;
    // The keys are claimed before the edit step because follow_cursor may hide and show the field,
    // and it hands the keys back only to the entry that held them.
    take_side_keys(b);
    text_entry_edit_step(b, slot, screen);
  } else {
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
    // Without TEXT_LABEL_ALWAYS each activation flips the label between shown and hidden.
    b->label_shown = (b->header.flags & TEXT_LABEL_ALWAYS) != 0 ? 1 : static_cast<uint8_t>(b->label_shown ^ 1);
    MENU_CONTROL* control = b->header.owner;
    // The label is placed only while the entry is being shown, and show_text_entry does nothing
    // for an entry already on screen, so the control is hidden first.
    hide_control(control);
    show_control(control);
  }
  if (b->callbacks[TEXT_FIELD_ACTIVATE] != nullptr) b->callbacks[TEXT_FIELD_ACTIVATE](slot, icon, screen);
}

void text_field_held(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  TEXT_ENTRY_BODY* b = text_of(icon);
  if (b->callbacks[TEXT_FIELD_HOLD] != nullptr) b->callbacks[TEXT_FIELD_HOLD](slot, icon, screen);
}

void text_label_forward(ICON_STATE_SLOT* slot, MENU_ICON* icon, MENU_SCREEN* screen) {
  TEXT_ENTRY_BODY* b = text_of(icon);
  // This event is installed on the focused, activated and held slots only, so the last case stands
  // for held.
  const int32_t which = icon->state == ICON_FOCUSED ? TEXT_LABEL_FOCUS
                        : icon->state == ICON_ACTIVATED ? TEXT_LABEL_ACTIVATE
                                                        : TEXT_LABEL_HOLD;
  if (b->callbacks[which] != nullptr) b->callbacks[which](slot, icon, screen);
}

}  // namespace

void show_text_entry(MENU_CONTROL* control, TEXT_ENTRY_BODY* b) {
  if (b->shown != 0) return;
  const int32_t x = control_x(control), y = control_y(control);
  // The flags are rebuilt from the entry's settings on each show; only the clip bits set on the
  // live icon survive.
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
    b->field.y = static_cast<int16_t>(y);
    compute_icon_box(&b->field);
    // The rectangle is ordered left, right, top, bottom. A box that merely touches an edge counts
    // as outside. Returning here leaves shown at 0, so a later call, say after a scroll, tests the
    // field again.
    const uint16_t* r = clip_rects[clip];
    if (b->field.box_left >= r[1] || b->field.box_top >= r[3] || b->field.box_right <= r[0] ||
        b->field.box_bottom <= r[2]) {
      return;
    }
  }
  if ((b->header.flags & TEXT_EDITABLE) != 0) b->blink_countdown = 2 * b->blink_period;
  if ((b->header.flags & TEXT_LABEL_BESIDE) != 0) {
    if (b->label_shown != 0 || (b->header.flags & TEXT_LABEL_ALWAYS) != 0) {
      on_screen(&b->label, x, y + b->label_y_offset, b->label_group);
    }
    on_screen(&b->field, x + b->label_x_offset, y, b->field_group);
  } else {
    on_screen(&b->field, x, y, b->field_group);
  }
  b->shown = 1;
}

void hide_text_entry(TEXT_ENTRY_BODY* b) {
  off_screen(&b->field);
  off_screen(&b->label);
  // A hidden entry must not go on receiving Left and Right, so its callbacks are removed with it.
  if (side_target == b) {
    side_target = nullptr;
    left_callback = right_callback = nullptr;
  }
  b->shown = 0;
}

void take_side_keys(TEXT_ENTRY_BODY* b) {
  side_target = b;
  left_callback = text_cursor_left;
  right_callback = text_cursor_right;
}

namespace {

// The width of the text up to the cursor in the selected font.
int32_t width_before_cursor(const TEXT_ENTRY_BODY* b) {
  char before[1024];
  // At most 1023 bytes are measured. The copy is needed because text_width reads up to a
  // terminator, and the caller must have selected the font.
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
  // A state outside the slot range falls back to slot 0's font.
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
    // A list stores its scroll as a negative x, so x -40 means scrolled by 40. It is read before
    // the bar is laid out, because the cursor position above belongs to the scroll on screen.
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
    // A choice's box edges are relative to its control and are turned into screen positions here;
    // a list's are used as they are.
    left = control_x(parent) + c->box_left;
    right = control_x(parent) + c->box_right;
  }
  // Say the cursor is at 350 with scroll 40, so content_at is 390. For a box from 100 to 300 and a
  // cursor 10 wide, the right-hand test gives 390 + 10 - 300 = 100, which puts the cursor at 290,
  // just inside.
  const int32_t content_at = at + shown;  // the cursor with no scroll
  int32_t v = *value;
  if (content_at - v < left) v = content_at - left;
  if (content_at - v + cursor_width > right) v = content_at + cursor_width - right;
  // The clamp keeps the scroll within the bar's range; without a bar there is no scroll at all.
  v = bar != nullptr ? clamp_value(bar, v) : 0;
  *value = v;
  if (bar != nullptr) place_slider_knob(bar);
  // The scroll on screen is already right, so the costly hide and show is skipped.
  if (v == shown) return;
  const bool sides = side_target == b;  // hiding the field drops its side callbacks
  if (l != nullptr) {
    // The new x must be set before the list is shown again, since its controls are placed from it.
    l->x = -v;
    hide_list_control(l);
    show_list_control(l);
  } else if (MENU_CONTROL* option = option_at(c, c->current)) {
    hide_control(option);
    show_control(option);
  }
  if (sides) {
    take_side_keys(b);
    b->field.flags |= ICON_LEFT_RIGHT_CALLBACKS;
  }
}
}  // namespace
}  // namespace control_tree

using namespace control_tree;

// Runs one step of editing: applies the pressed keys, advances the blink, draws the cursor and
// calls the change callback. Keys are taken in scan code order, not in the order they were
// pressed.
void text_entry_edit_step(TEXT_ENTRY_BODY* b, ICON_STATE_SLOT* slot, MENU_SCREEN* screen) {
  const bool shift = key_states[KEY_LEFT_SHIFT] != 0 || key_states[KEY_RIGHT_SHIFT] != 0;
  for (int32_t scan = 1; scan < 256; ++scan) {
    if ((key_states[scan] & 0x80) == 0 || scan == KEY_LEFT_SHIFT || scan == KEY_RIGHT_SHIFT) continue;
    // Clearing the state uses up the press, so it is applied once. The shift keys are skipped
    // above and stay down for the characters that follow.
    key_states[scan] = 0;
    // With no input mode the presses are still used up but change nothing.
    if (b->input_mode == TEXT_MODE_NONE) continue;
    apply_key(b, scan, shift);
    // The text has changed width, so the box is recomputed before the scroll follows the cursor.
    compute_icon_box(&b->field);
    follow_cursor(b);
  }
  // With a period of 10 the countdown runs from 20 to 0 and wraps: the cursor is drawn from 20
  // down to 10 and left out from 9 to 0.
  if (--b->blink_countdown < 0) b->blink_countdown = 2 * b->blink_period;
  if (b->blink_countdown >= b->blink_period && find_icon_slot(&b->field) >= 0) {
    select_font(b->field.slots[b->field.state < ICON_STATES ? b->field.state : 0].font);
    draw_char(b->insert_mode != 0 ? b->insert_cursor : b->overwrite_cursor, b->field.x + width_before_cursor(b),
              b->field.y, b->cursor_clip);
  }
  // Called on every step, whether or not a key changed the text.
  if (b->callbacks[TEXT_CHANGE] != nullptr) b->callbacks[TEXT_CHANGE](slot, &b->field, screen);
}

// Returns 0 when the key types nothing in the mode. Only keyboard mode looks at shift.
uint8_t text_mode_character(int32_t mode, int32_t scan, bool shift) {
  switch (mode) {
    case TEXT_MODE_KEYBOARD:
      for (const KEY_CHAR& k : KEYBOARD_MAP) {
        if (k.scan == scan) return shift ? k.shifted : k.plain;
      }
      return 0;
    case TEXT_MODE_HEX: {
      // Digits are tried first; the letters a to f come out in lower case.
      if (const uint8_t d = row_digit(scan)) return d;
      static constexpr KEY_CHAR LETTERS[] = {{0x1E, 'a', 0}, {0x30, 'b', 0}, {0x2E, 'c', 0},
                                             {0x20, 'd', 0}, {0x12, 'e', 0}, {0x21, 'f', 0}};
      for (const KEY_CHAR& k : LETTERS) {
        if (k.scan == scan) return k.plain;
      }
      return 0;
    }
    case TEXT_MODE_DECIMAL:
      if (const uint8_t d = row_digit(scan)) return d;
      // Both the digit row and the keypad have a minus key.
      if (scan == 0x0C || scan == 0x4A) return '-';
      if (scan == 0x4E) return '+';
      return 0;
    default: return 0;
  }
}
