/*
 * Drives the text entry, choice, slider and list controls by writing simulated keys, mouse state
 * and icon events, then reads back their text, values, positions and visible icons. A control is
 * built from a definition, put in a control list and shown before input reaches it. Keys travel
 * through the global key_states and a runner-like pass, while arrows and knobs are mostly worked
 * by calling their icon's event directly. The fixture's list and its text definitions are shared
 * by the helpers, so a test that makes several controls frees the list, makes a new one and then
 * frees the definitions.
 */
#include "menu/menu_controls.h"

#include <string>
#include <vector>

#include "core/labelled_allocator.h"
#include "engine/window_shell.h"
#include "menu_screen_support.h"
#include "platform/clock.h"
#include "platform/input_devices.h"
#include "platform/window.h"

namespace {

using menu_test::FIXTURE_FONT_LINE;
using menu_test::MENU_SCREEN_FIXTURE;

// Base for the control tests. It owns one control list for the controls under test, a screen to
// hand to the input and event functions, and the text definitions made along the way.
class MenuControls : public MENU_SCREEN_FIXTURE {
 protected:
  void SetUp() override {
    // The base fixture is set up first, and TearDown runs in the opposite order, so the control
    // list exists only while the base fixture does.
    MENU_SCREEN_FIXTURE::SetUp();
    new_control_list(&list);
    screen.flags = SCREEN_TEXTS | SCREEN_PICTURES;
    platform::cursor_set_position(639, 479);  // away from every control
  }
  void TearDown() override {
    free_control_list(&list);
    MENU_SCREEN_FIXTURE::TearDown();
  }
  // A text entry definition on the fixture font.
  MENU_CONTROL* text_definition(const char* words, int32_t mode, int32_t maximum, int32_t flags = TEXT_EDITABLE) {
    MENU_CONTROL* d = nullptr;
    new_control_def(CONTROL_TEXT_ENTRY, &d);
    auto* b = control_body<TEXT_ENTRY_BODY>(d);
    // The same empty icon is passed for both icon arguments, so a test that wants another look has
    // to set it on the definition afterwards.
    const MENU_ICON field = text("", ICON_SELECTABLE);
    set_control_def_icons(b, &field, &field);
    b->field_flags = ICON_SELECTABLE;
    b->header.flags = flags;
    // The body holds a non-const pointer, so a literal needs the cast. The fixture only points the
    // definition at the words and does not write through them.
    b->text = const_cast<char*>(words);
    b->input_mode = mode;
    b->maximum_length = maximum;
    b->blink_period = 10;
    set_control_def_groups(b, 1, 0);
    // The definition is remembered here because callers pass the result straight to create_control
    // and keep no pointer of their own to free.
    definitions.push_back(d);
    return d;
  }
  // One runner pass without drawing: input, icons, release.
  void pass() {
    // The order matters: the input has to be read before the icons are updated, and keys are
    // released only after both have had their chance to use them. The sprite lists are emptied by
    // hand because no drawing follows.
    mouse_poll();
    read_menu_input(&screen);
    update_icons(&screen);
    release_consumed_keys();
    sprite_lists_reset();
  }
  void free_definitions() {
    // The loop takes each pointer by reference because free_control_def wants its address and sets
    // it to null. The vector is then emptied so that the next case starts with no stale entries.
    for (MENU_CONTROL*& d : definitions) free_control_def(&d);
    definitions.clear();
  }
  CONTROL_LIST* list = nullptr;
  MENU_SCREEN screen;
  std::vector<MENU_CONTROL*> definitions;
};

// One key press for the tables below: an index into key_states, and whether left shift is held
// during the same pass.
struct KEY {
  int32_t scan;
  bool shift;
};
constexpr KEY K(int32_t scan) { return {scan, false}; }
constexpr KEY SHIFTED(int32_t scan) { return {scan, true}; }
// These are indexes into key_states, in the same numbering as the bare hex scans in the tables.
constexpr int32_t HOME = 199, END = 207, DEL = 211, BACKSPACE = 14, INSERT = 210;

}  // namespace

// Runs each key sequence against a fresh field and compares text, cursor and length. The cursor is
// checked separately because an edit can leave the right text with the insertion point in the
// wrong place.
TEST_F(MenuControls, TextEntryKeys) {
  // maximum is the length limit given to the field, and cursor is the expected position after the
  // last key, counted in characters from the start.
  struct CASE {
    const char* name;
    int32_t mode;
    const char* text;
    int32_t maximum;
    std::vector<KEY> keys;
    std::string result;
    int32_t cursor;
  };
  // In the first row five keys yield four characters: 0x1E, which types a letter in keyboard mode,
  // is refused, and the rest give "-+1-" with the cursor at 4. In the hex row 0x22 is refused,
  // while 0x21, 0x47 and 0x1E give "f7a". The same 0x47 acts as home in keyboard mode, so the
  // space typed after it lands before "ab".
  const CASE cases[] = {
      {"decimal takes digits and signs only", TEXT_MODE_DECIMAL, "", 5, {K(0x1E), K(0x0C), K(0x4E), K(0x02), K(0x4A)},
       "-+1-", 4},
      {"hex takes a to f and keypad digits", TEXT_MODE_HEX, "", 5, {K(0x22), K(0x21), K(0x47), K(0x1E)}, "f7a", 3},
      {"a full text refuses more", TEXT_MODE_KEYBOARD, "abcdefghij", 10, {K(END), K(0x25)}, "abcdefghij", 10},
      {"backspace at the start and delete at the end do nothing", TEXT_MODE_KEYBOARD, "abc", 3,
       {K(HOME), K(BACKSPACE), K(END), K(DEL)}, "abc", 3},
      {"home then delete takes the first", TEXT_MODE_KEYBOARD, "abc", 3, {K(HOME), K(DEL)}, "bc", 0},
      {"right moves the cursor once", TEXT_MODE_KEYBOARD, "abc", 10, {K(HOME), K(KEY_RIGHT), K(0x2D)}, "axbc", 2},
      {"left moves the cursor once", TEXT_MODE_KEYBOARD, "abc", 10, {K(END), K(KEY_LEFT), K(0x2D)}, "abxc", 3},
      {"overwrite replaces", TEXT_MODE_KEYBOARD, "abc", 10, {K(INSERT), K(HOME), K(0x2D)}, "xbc", 1},
      {"shift gives capitals and the pound sign", TEXT_MODE_KEYBOARD, "", 10, {SHIFTED(0x1E), SHIFTED(0x04), SHIFTED(0x28)},
       "A\xA3@", 3},
      {"keypad 7 is home in keyboard mode", TEXT_MODE_KEYBOARD, "ab", 10, {K(0x47), K(0x39)}, " ab", 1},
      {"mode 0 applies nothing", TEXT_MODE_NONE, "ab", 10, {K(0x1E), K(BACKSPACE)}, "ab", 2},
      {"delete in the digit modes", TEXT_MODE_DECIMAL, "12", 5, {K(96), K(94)}, "2", 0},
  };
  for (const CASE& c : cases) {
    MENU_CONTROL* control = create_control(list, nullptr, CONTROL_TEXT_ENTRY, text_definition(c.text, c.mode, c.maximum),
                                           nullptr);
    auto* b = control_body<TEXT_ENTRY_BODY>(control);
    // Every case starts with the cursor after the last character. The rows without a home or end
    // key rely on this: mode 0 expects the cursor still at 2 for "ab".
    b->cursor = b->length;
    show_control_list(list);
    focus_control(control);
    pass();  // the focused field takes the side callbacks
    for (const KEY& k : c.keys) {
      // A key is down for a single pass. It must read 0 afterwards even when the field refused it,
      // because a focused field consumes the key either way. Shift is let go by hand, as the check
      // covers only the main key.
      key_states[k.scan] = 0x80;
      if (k.shift) key_states[KEY_LEFT_SHIFT] = 0x80;
      pass();
      key_states[KEY_LEFT_SHIFT] = 0;
      EXPECT_EQ(key_states[k.scan], 0) << c.name;
    }
    EXPECT_EQ(std::string(b->text), c.result) << c.name;
    EXPECT_EQ(b->cursor, c.cursor) << c.name;
    EXPECT_EQ(b->length, static_cast<int32_t>(c.result.size())) << c.name;
    // Each case gets an empty list, so no earlier field can hold the focus or take the next case's
    // keys.
    free_control_list(&list);
    new_control_list(&list);
    free_definitions();
  }
}

// Escape is pressed in pass 3 and the handler ends the run itself in pass 6. Had the runner acted
// on the key, the run would have stopped before the sixth pass or left another result.
TEST_F(MenuControls, AFocusedFieldSwallowsEscapeUnderTheRunner) {
  // The screen's callbacks are lambdas without captures, so what they share has to be static.
  // Statics outlive the test body, which is why passes and definition are assigned again before
  // the run.
  static MENU_CONTROL* field = nullptr;
  static CONTROL_LIST* controls = nullptr;
  static int32_t passes = 0;
  static MENU_CONTROL* definition = nullptr;
  definition = text_definition("name", TEXT_MODE_KEYBOARD, 10);
  passes = 0;
  MENU_ICON anchor = picture(2);
  // The single placement serves both as the screen's content and as its starting focus. The open
  // callback then moves the focus to the text field.
  ICON_PLACEMENT placement{1, &anchor, 600, 40, nullptr};
  MENU_SCREEN runner_screen;
  runner_screen.placement_count = 1;
  runner_screen.placements = &placement;
  runner_screen.focus = &placement;
  runner_screen.flags = SCREEN_TEXTS | SCREEN_PICTURES;
  runner_screen.open = [](MENU_SCREEN*) {
    new_control_list(&controls);
    field = create_control(controls, nullptr, CONTROL_TEXT_ENTRY, definition, nullptr);
    set_control_position(field, 100, 100);
    show_control_list(controls);
    focus_control(field);
  };
  runner_screen.close = [](MENU_SCREEN*) { free_control_list(&controls); };
  runner_screen.frame_handler = [](MENU_SCREEN*) {
    // The handler updates the control list itself, and counts first, so the key set in pass 3 is
    // there for the input reading that comes after it.
    ++passes;
    update_control_list(controls);
    if (passes == 3) key_states[KEY_ESCAPE] = 0x80;
    if (passes == 6) menu_result = 1;
  };
  // The step is set only for this run and put back to 0 afterwards, so later tests don't inherit a
  // clock that moves by itself.
  platform::headless_clock::set_present_step(16);
  run_screen(&runner_screen);
  platform::headless_clock::set_present_step(0);
  EXPECT_EQ(passes, 6);
  EXPECT_EQ(menu_result, 1);
}

// Steps a three-option choice once round in each direction, then checks that one option at a time
// is on screen and that a choice with a single option shows no arrow.
TEST_F(MenuControls, AChoiceCyclesItsOptionsBothWays) {
  MENU_CONTROL* d = nullptr;
  new_control_def(CONTROL_CHOICE, &d);
  auto* cd = control_body<CHOICE_BODY>(d);
  cd->icons[CHOICE_NEXT_ARROW] = picture(1);
  cd->icons[CHOICE_PREVIOUS_ARROW] = picture(1);
  cd->next_x = 100;
  cd->previous_x = -100;
  // Both arrows are made selectable here, and their offsets of 100 and -100 are counted from the
  // choice's own position.
  cd->flags[CHOICE_NEXT_ARROW] = cd->flags[CHOICE_PREVIOUS_ARROW] = ICON_SELECTABLE;
  MENU_CONTROL* choice = create_control(list, nullptr, CONTROL_CHOICE, d, nullptr);
  set_control_position(choice, 300, 200);
  auto* c = control_body<CHOICE_BODY>(choice);
  // The options are plain text entries with flags 0 and mode none, so they show their words but
  // take no typing. They go into the choice's own options list, with the choice as parent.
  for (const char* words : {"zero", "one", "two"}) {
    create_control(c->options, choice, CONTROL_TEXT_ENTRY, text_definition(words, TEXT_MODE_NONE, 8, 0), nullptr);
  }
  show_control_list(list);
  EXPECT_GE(find_icon_slot(&c->icons[CHOICE_NEXT_ARROW]), 0);
  // Each vector starts with the option current before the first step, so three steps give four
  // entries and the last one shows the wrap: 0, 1, 2, 0 forward and 0, 2, 1, 0 back.
  std::vector<int32_t> forward{c->current}, backward;
  for (int32_t i = 0; i < 3; ++i) {
    // Calling the activated event directly stands in for a click, so the result doesn't depend on
    // mouse position or on a runner pass.
    c->icons[CHOICE_NEXT_ARROW].slots[ICON_ACTIVATED].event(nullptr, &c->icons[CHOICE_NEXT_ARROW], &screen);
    forward.push_back(c->current);
  }
  backward.push_back(c->current);
  for (int32_t i = 0; i < 3; ++i) {
    c->icons[CHOICE_PREVIOUS_ARROW].slots[ICON_ACTIVATED].event(nullptr, &c->icons[CHOICE_PREVIOUS_ARROW], &screen);
    backward.push_back(c->current);
  }
  EXPECT_EQ(forward, (std::vector<int32_t>{0, 1, 2, 0}));
  EXPECT_EQ(backward, (std::vector<int32_t>{0, 2, 1, 0}));
  // Only the current option is on screen.
  int32_t shown = 0;
  // find_icon_slot gives -1 for an icon that isn't on screen, so the sum counts the visible
  // options.
  for (CONTROL_NODE* n = c->options->first; n != nullptr; n = n->next) {
    shown += find_icon_slot(&control_body<TEXT_ENTRY_BODY>(n->control)->field) >= 0 ? 1 : 0;
  }
  EXPECT_EQ(shown, 1);
  free_control_def(&d);

  // One option: no arrows.
  MENU_CONTROL* single_def = nullptr;
  new_control_def(CONTROL_CHOICE, &single_def);
  control_body<CHOICE_BODY>(single_def)->icons[CHOICE_NEXT_ARROW] = picture(1);
  MENU_CONTROL* single = create_control(list, nullptr, CONTROL_CHOICE, single_def, nullptr);
  auto* s = control_body<CHOICE_BODY>(single);
  create_control(s->options, single, CONTROL_TEXT_ENTRY, text_definition("only", TEXT_MODE_NONE, 8, 0), nullptr);
  show_control_list(list);
  // The definition does supply a next arrow picture, so -1 here comes from the option count and
  // not from a missing icon.
  EXPECT_EQ(find_icon_slot(&s->icons[CHOICE_NEXT_ARROW]), -1);
  free_control_def(&single_def);
  free_control_list(&list);
  new_control_list(&list);
  free_definitions();
}

namespace {
// Makes a slider centred on (320, 240) in the given list. The definition is freed before
// returning, so the caller has only the list to free.
MENU_CONTROL* slider_in(CONTROL_LIST* list, int32_t track_length, int32_t knob_length, int32_t minimum, int32_t maximum,
                        int32_t value, const MENU_ICON& track, const MENU_ICON& knob) {
  MENU_CONTROL* d = nullptr;
  new_control_def(CONTROL_SLIDER, &d);
  auto* sd = control_body<SLIDER_BODY>(d);
  // The pictures arrive as const references, so copies are resized. Track and knob length are what
  // the knob's travel is worked out from.
  MENU_ICON t = track, k = knob;
  t.width = static_cast<int16_t>(track_length);
  k.width = static_cast<int16_t>(knob_length);
  set_control_part_icons(&sd->parts, &t, &k, nullptr, nullptr);
  set_control_part_values(&sd->parts, ICON_SELECTABLE, ICON_SELECTABLE, 0, 0);
  sd->x = 320;
  sd->y = 240;
  sd->minimum = minimum;
  sd->maximum = maximum;
  sd->own_value = value;
  MENU_CONTROL* slider = create_control(list, nullptr, CONTROL_SLIDER, d, nullptr);
  free_control_def(&d);
  return slider;
}
// Takes the middle of the knob's box as laid out on screen, so it follows the knob without knowing
// its length.
int32_t knob_centre(const SLIDER_BODY* s) {
  const MENU_ICON& k = s->parts.icons[PART_KNOB];
  return (k.box_left + k.box_right) / 2;
}
}  // namespace

TEST_F(MenuControls, TheKnobSitsByTheValueAndNeverLeavesTheTrack) {
  // A track of 220 centred on 320 begins at 210. The knob of 20 can travel 200, and value 50 of 0
  // to 100 puts its left edge 100 along, so its centre is at 320, which is the track's start plus
  // 110.
  MENU_CONTROL* slider = slider_in(list, 220, 20, 0, 100, 50, picture(3), picture(2));
  show_control_list(list);
  auto* s = control_body<SLIDER_BODY>(slider);
  const int32_t t0 = s->parts.icons[PART_TRACK].box_left;
  EXPECT_EQ(t0, 210);
  EXPECT_EQ(knob_centre(s), t0 + 110);

  // Dragged past the end: the knob stays at the end and the value is the maximum.
  platform::cursor_set_position(330, 240);
  mouse_poll();
  // The drag is started by setting the fields directly instead of pressing on the knob. The cursor
  // is polled at 330 first, so the jump to 900 is a movement made during the drag.
  s->dragging = 1;
  s->drag_offset = 0;
  platform::input_feed_mouse_button(0, true, 1);
  platform::cursor_set_position(900, 240);
  mouse_poll();
  update_control_list(list);
  // The track ends at 430, far short of the cursor at 900. The knob's right edge is held there,
  // and the value is the maximum instead of something beyond it.
  EXPECT_EQ(s->parts.icons[PART_KNOB].box_right, t0 + 220);
  EXPECT_EQ(*s->value, 100);
  platform::input_feed_mouse_button(0, false, 2);
  // Letting the button go takes effect at the next poll and update, which is where dragging drops
  // to 0.
  mouse_poll();
  update_control_list(list);
  EXPECT_EQ(s->dragging, 0);
}

// Covers the ranges and lengths for which a position can't be worked out by proportion: a range of
// zero (5 to 5), a reversed one (9 to 3), and a track equal to or shorter than the knob, which
// leaves a travel of 0 or -10.
TEST_F(MenuControls, AnEmptyRangeOrAShortTrackPutsTheKnobAtTheStart) {
  struct CASE {
    int32_t track, knob, minimum, maximum;
  };
  for (const CASE& c : {CASE{220, 20, 5, 5}, CASE{220, 20, 9, 3}, CASE{20, 20, 0, 100}, CASE{10, 20, 0, 100}}) {
    MENU_CONTROL* slider = slider_in(list, c.track, c.knob, c.minimum, c.maximum, 50, picture(3), picture(2));
    show_control_list(list);
    auto* s = control_body<SLIDER_BODY>(slider);
    EXPECT_EQ(s->parts.icons[PART_KNOB].box_left, s->parts.icons[PART_TRACK].box_left) << c.track << " " << c.maximum;
    // The value becomes the minimum too, whatever was asked for. The slider was given 50, yet the
    // reversed range yields 9.
    EXPECT_EQ(*s->value, c.minimum);
    free_control_list(&list);
    new_control_list(&list);
  }
}

TEST_F(MenuControls, AListOneItemTooLongScrollsOnDownAndFocusesTheNewLastItem) {
  MENU_CONTROL* d = nullptr;
  new_control_def(CONTROL_LIST_KIND, &d);
  auto* ld = control_body<LIST_BODY>(d);
  ld->box_top = 100;
  // The box holds three lines and four items are added, so exactly one line has to be scrolled to
  // reach the last.
  ld->box_bottom = 100 + 3 * FIXTURE_FONT_LINE;
  ld->box_left = 100;
  ld->box_right = 300;
  ld->clip = 1;
  ld->vertical_bar_x = 310;
  ld->vertical_bar_y = 115;
  MENU_ICON track = picture(3), knob = picture(2);
  track.height = 3 * FIXTURE_FONT_LINE;
  knob.height = FIXTURE_FONT_LINE;
  set_control_part_icons(&ld->vertical_parts, &track, &knob, nullptr, nullptr);
  MENU_CONTROL* list_control = create_control(list, nullptr, CONTROL_LIST_KIND, d, nullptr);
  free_control_def(&d);
  set_control_position(list_control, 100, 100);
  auto* l = control_body<LIST_BODY>(list_control);
  std::vector<MENU_CONTROL*> items;
  for (const char* words : {"item0", "item1", "item2", "item3"}) {
    items.push_back(create_control(l->items, list_control, CONTROL_TEXT_ENTRY, text_definition(words, TEXT_MODE_NONE, 8, 0),
                                   nullptr));
  }
  show_control_list(list);
  // Showing the list puts the items in place, and clipping is then rechecked by hand because no
  // runner pass happens in between.
  recheck_icon_clipping();
  auto field = [&](int32_t i) { return &control_body<TEXT_ENTRY_BODY>(items[static_cast<size_t>(i)])->field; };
  ASSERT_NE(l->vertical_bar, nullptr);
  // A field wholly outside the list's box is not shown.
  EXPECT_EQ(find_icon_slot(field(3)), -1);
  // A list that needs scrolling installs the global page callbacks, which let an arrow key go on
  // past the last visible item.
  EXPECT_NE(next_page_callback, nullptr);
  focus_icon(field(2));
  EXPECT_EQ(current_group, 0x81);
  // Item 2 is the last one inside the box, so down has no visible item to go to. The list scrolls
  // by one line, which drops item 0 and shows item 3, and the focus lands there within this single
  // input reading.
  key_states[KEY_DOWN] = 0x80;
  read_menu_input(&screen);
  release_consumed_keys();
  EXPECT_EQ(current_icon, field(3));
  EXPECT_EQ(l->scroll, FIXTURE_FONT_LINE);
  EXPECT_EQ(find_icon_slot(field(0)), -1);
  EXPECT_GE(find_icon_slot(field(3)), 0);

  // Another list whose items fit leaves the first list's page callbacks alone.
  MENU_CONTROL* small_def = nullptr;
  new_control_def(CONTROL_LIST_KIND, &small_def);
  control_body<LIST_BODY>(small_def)->box_bottom = 200;
  control_body<LIST_BODY>(small_def)->box_right = 200;
  MENU_CONTROL* small = create_control(list, nullptr, CONTROL_LIST_KIND, small_def, nullptr);
  free_control_def(&small_def);
  create_control(control_body<LIST_BODY>(small)->items, small, CONTROL_TEXT_ENTRY,
                 text_definition("fits", TEXT_MODE_NONE, 8, 0), nullptr);
  // Only the new list is shown, so the first one isn't shown again and can't reinstall its
  // callbacks. The check that follows therefore proves they were kept.
  show_control(small);
  EXPECT_NE(next_page_callback, nullptr);
  free_control_list(&list);
  // The callback is global and would otherwise outlast the list that it scrolls.
  EXPECT_EQ(next_page_callback, nullptr);
  new_control_list(&list);
  free_definitions();
}

TEST_F(MenuControls, FreeingAListFreesEveryControlAndBody) {
  // The baseline is taken before any definition or control exists, so blocks left behind by either
  // would show in the final count.
  const int32_t blocks = mem_block_count();
  for (int32_t kind : {CONTROL_TEXT_ENTRY, CONTROL_CHOICE, CONTROL_SLIDER, CONTROL_SLIDER_LIKE, CONTROL_LIST_KIND}) {
    MENU_CONTROL* d = nullptr;
    new_control_def(kind, &d);
    create_control(list, nullptr, kind, d, nullptr);
    free_control_def(&d);
    EXPECT_EQ(d, nullptr);
  }
  EXPECT_EQ(list->count, 5);
  free_control_list(&list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(mem_block_count(), blocks);
  // TearDown frees the list once more, so the test leaves a fresh one in its place.
  new_control_list(&list);
}

TEST_F(MenuControls, AListWiderThanItsBoxGetsABarThatMovesItAcross) {
  MENU_CONTROL* d = nullptr;
  new_control_def(CONTROL_LIST_KIND, &d);
  auto* ld = control_body<LIST_BODY>(d);
  ld->box_top = 100;
  ld->box_bottom = 200;
  ld->box_left = 100;
  ld->box_right = 124;  // three characters wide
  // With the vertical bar ruled out, the list installs no page callbacks, which the check for a
  // null previous_page_callback relies on.
  ld->header.flags = LIST_NO_VERTICAL_BAR;
  ld->horizontal_bar_x = 112;
  ld->horizontal_bar_y = 210;
  MENU_ICON track = picture(3), knob = picture(2);
  track.width = 100;
  knob.width = 20;
  set_control_part_icons(&ld->horizontal_parts, &track, &knob, nullptr, nullptr);
  MENU_CONTROL* list_control = create_control(list, nullptr, CONTROL_LIST_KIND, d, nullptr);
  free_control_def(&d);
  auto* l = control_body<LIST_BODY>(list_control);
  MENU_CONTROL* item = create_control(l->items, list_control, CONTROL_TEXT_ENTRY, text_definition("abcdefgh", TEXT_MODE_NONE, 8, 0), nullptr);
  set_control_position(item, 100, 100);
  show_control_list(list);
  ASSERT_NE(l->horizontal_bar, nullptr);
  // Eight characters of 8 make 64, and the box shows 24, so the bar runs from 0 to 40: the part of
  // the text that doesn't fit.
  EXPECT_EQ(l->horizontal_bar->maximum, 8 * menu_test::FIXTURE_FONT_ADVANCE - 24);
  EXPECT_EQ(previous_page_callback, nullptr);
  MENU_ICON& bar_knob = l->horizontal_bar->parts.icons[PART_KNOB];
  // The value is written first and the knob's event called after, as if the knob had just been
  // moved there. The event is what carries the value over to the list and its items.
  l->horizontal_value = 16;
  bar_knob.slots[ICON_ACTIVATED].event(nullptr, &bar_knob, &screen);
  EXPECT_EQ(l->x, -16);
  // The list's own x is minus the scroll, so its items move left under the box.
  EXPECT_EQ(control_body<TEXT_ENTRY_BODY>(item)->field.x, 100 - 16);
  free_control_list(&list);
  new_control_list(&list);
  free_definitions();
}

// Focus on the title has to reach the option as well, since the two are separate icons and only
// the title is selectable here.
TEST_F(MenuControls, AFocusedChoiceTitleLightsItsOptionAndIdleGivesBothTheirLooks) {
  constexpr int32_t LIT = 7;  // a font handle that stands for the focused look
  MENU_CONTROL* d = nullptr;
  new_control_def(CONTROL_CHOICE, &d);
  auto* cd = control_body<CHOICE_BODY>(d);
  cd->icons[CHOICE_TITLE_PART] = text("Level");
  cd->icons[CHOICE_TITLE_PART].slots[ICON_FOCUSED].font = LIT;
  cd->flags[CHOICE_TITLE_PART] = ICON_SELECTABLE;
  MENU_CONTROL* choice = create_control(list, nullptr, CONTROL_CHOICE, d, nullptr);
  free_control_def(&d);
  auto* c = control_body<CHOICE_BODY>(choice);
  MENU_CONTROL* od = text_definition("Hard", TEXT_MODE_NONE, 8, 0);
  // The option's focused look goes into the saved slots because the title's events overwrite the
  // slots of the visible field.
  control_body<TEXT_ENTRY_BODY>(od)->saved_field_slots[ICON_FOCUSED].font = LIT;
  MENU_CONTROL* option = create_control(c->options, choice, CONTROL_TEXT_ENTRY, od, nullptr);
  show_control_list(list);
  MENU_ICON& title = c->icons[CHOICE_TITLE_PART];
  auto* field = &control_body<TEXT_ENTRY_BODY>(option)->field;
  // The event is called directly, so the state it belongs to has to be set by hand first.
  title.state = ICON_FOCUSED;
  title.slots[ICON_FOCUSED].event(&title.slots[ICON_FOCUSED], &title, &screen);
  // While the title is focused, all state slots carry the focused font, so title and option look
  // lit whatever state each is in.
  for (int32_t s = 0; s < ICON_STATES; ++s) {
    EXPECT_EQ(title.slots[s].font, LIT);
    EXPECT_EQ(field->slots[s].font, LIT);
  }
  title.state = ICON_IDLE;
  title.slots[ICON_IDLE].event(&title.slots[ICON_IDLE], &title, &screen);
  // Going idle must bring back the separate looks: the idle slot gets the normal font again while
  // the focused slot keeps its own.
  EXPECT_EQ(title.slots[ICON_IDLE].font, font);
  EXPECT_EQ(title.slots[ICON_FOCUSED].font, LIT);
  EXPECT_EQ(field->slots[ICON_IDLE].font, font);
  free_control_list(&list);
  new_control_list(&list);
  free_definitions();
}

namespace {
constexpr int32_t ADVANCE = menu_test::FIXTURE_FONT_ADVANCE;

// A clipped choice at (100, 200) whose box is three characters wide, with a bar inside the box.
MENU_CONTROL* narrow_choice(CONTROL_LIST* list, int32_t clip, int32_t flags, const MENU_ICON& track_picture,
                            const MENU_ICON& knob_picture, const MENU_ICON& arrow) {
  MENU_CONTROL* d = nullptr;
  new_control_def(CONTROL_CHOICE, &d);
  auto* cd = control_body<CHOICE_BODY>(d);
  cd->header.flags = flags;
  cd->clip = clip;
  // The box, the bar and the arrows are given relative to the choice. Once the choice stands at x
  // 100, the box covers 100 to 124 and the bar's centre is at 112.
  cd->box_right = 3 * ADVANCE;
  cd->box_bottom = 2 * menu_test::FIXTURE_FONT_LINE;
  cd->horizontal_bar_x = 12;
  cd->horizontal_bar_y = 15;
  cd->icons[CHOICE_NEXT_ARROW] = cd->icons[CHOICE_PREVIOUS_ARROW] = arrow;
  // These offsets put the arrows at x 160 and 60, both outside the box.
  cd->next_x = 60;
  cd->previous_x = -40;
  MENU_ICON track = track_picture, knob = knob_picture;
  // The track fills the box's width of 24 and the knob takes 8, which leaves 16 for the knob to
  // travel.
  track.width = 3 * ADVANCE;
  knob.width = ADVANCE;
  set_control_part_icons(&cd->horizontal_parts, &track, &knob, &arrow, &arrow);
  MENU_CONTROL* choice = create_control(list, nullptr, CONTROL_CHOICE, d, nullptr);
  free_control_def(&d);
  set_control_position(choice, 100, 200);
  return choice;
}

// A clipped list at (0, 200) whose box is three characters wide from x 100, with a horizontal bar only.
MENU_CONTROL* narrow_list(CONTROL_LIST* list, const MENU_ICON& track_picture, const MENU_ICON& knob_picture) {
  MENU_CONTROL* d = nullptr;
  new_control_def(CONTROL_LIST_KIND, &d);
  auto* ld = control_body<LIST_BODY>(d);
  ld->header.flags = LIST_NO_VERTICAL_BAR;
  ld->clip = 1;
  ld->box_top = 200;
  ld->box_bottom = 220;
  // The box is given in screen coordinates while the list itself stands at x 0, so an item has to
  // be placed at x 100 to begin at the box's left edge.
  ld->box_left = 100;
  ld->box_right = 100 + 3 * ADVANCE;
  ld->horizontal_bar_x = 112;
  ld->horizontal_bar_y = 215;
  MENU_ICON track = track_picture, knob = knob_picture;
  track.width = 3 * ADVANCE;
  knob.width = ADVANCE;
  set_control_part_icons(&ld->horizontal_parts, &track, &knob, nullptr, nullptr);
  MENU_CONTROL* l = create_control(list, nullptr, CONTROL_LIST_KIND, d, nullptr);
  free_control_def(&d);
  set_control_position(l, 0, 200);
  return l;
}
}  // namespace

TEST_F(MenuControls, AClippedChoiceGetsABarOnlyWhenItsOptionIsWiderThanTheBox) {
  struct CASE {
    const char* name;
    int32_t clip, flags;
    const char* option;
    bool bar;
  };
  // The box is 24 wide. "abcdefgh" takes 64 and needs a bar, while "abc" takes exactly 24 and gets
  // none, so the option must be strictly wider. The last two rows are wide enough but are held
  // back by the clip number or the flag.
  const CASE cases[] = {
      {"wider than the box", 2, 0, "abcdefgh", true},
      {"just fits", 2, 0, "abc", false},
      {"no clip rectangle", 0, 0, "abcdefgh", false},
      {"keeps the clip rectangle", 2, CHOICE_KEEP_CLIP, "abcdefgh", false},
  };
  for (const CASE& k : cases) {
    MENU_CONTROL* choice = narrow_choice(list, k.clip, k.flags, picture(3), picture(2), picture(1));
    auto* c = control_body<CHOICE_BODY>(choice);
    create_control(c->options, choice, CONTROL_TEXT_ENTRY, text_definition(k.option, TEXT_MODE_NONE, 8, 0), nullptr);
    show_control_list(list);
    EXPECT_EQ(c->horizontal_bar != nullptr, k.bar) << k.name;
    EXPECT_EQ(c->horizontal_value, 0) << k.name;
    if (c->horizontal_bar != nullptr) {
      const SLIDER_BODY* bar = c->horizontal_bar;
      // The range is 64 - 24 = 40, and one page is the width of the box.
      EXPECT_EQ(bar->maximum, 8 * ADVANCE - 3 * ADVANCE) << k.name;
      EXPECT_EQ(bar->page_step, 3 * ADVANCE) << k.name;
      // The link back to the choice's body is how the bar's events reach the option they have to
      // move.
      EXPECT_EQ(bar->parts.second_owner, c) << k.name;
      EXPECT_EQ(bar->x, 112) << k.name;  // the bar's place is taken from the choice's
      EXPECT_GE(find_icon_slot(&bar->parts.icons[PART_SECOND_ARROW]), 0) << k.name;
      // Its arrows lie outside the box; the choice's own rectangle does not clip them.
      EXPECT_EQ(icon_clip(&bar->parts.icons[PART_SECOND_ARROW]), 0) << k.name;
    }
    free_control_list(&list);
    new_control_list(&list);
    free_definitions();
  }
}

// Follows one choice from a scrolled wide option to a narrow one and back, checking that the bar
// is removed and built again along with the option on show.
TEST_F(MenuControls, AChoiceBarMovesTheOptionUnderTheBoxAndGoesWithANarrowOption) {
  MENU_CONTROL* choice = narrow_choice(list, 2, 0, picture(3), picture(2), picture(1));
  auto* c = control_body<CHOICE_BODY>(choice);
  MENU_CONTROL* wide =
      create_control(c->options, choice, CONTROL_TEXT_ENTRY, text_definition("abcdefgh", TEXT_MODE_NONE, 8, 0), nullptr);
  MENU_CONTROL* narrow =
      create_control(c->options, choice, CONTROL_TEXT_ENTRY, text_definition("ab", TEXT_MODE_NONE, 8, 0), nullptr);
  show_control_list(list);
  ASSERT_NE(c->horizontal_bar, nullptr);
  MENU_ICON& second_arrow = c->horizontal_bar->parts.icons[PART_SECOND_ARROW];
  // One activation of the second arrow moves the value by a single unit, unlike the page step of a
  // whole box.
  second_arrow.slots[ICON_ACTIVATED].event(nullptr, &second_arrow, &screen);
  EXPECT_EQ(c->horizontal_value, 1);
  MENU_ICON& bar_knob = c->horizontal_bar->parts.icons[PART_KNOB];
  c->horizontal_value = 16;
  bar_knob.slots[ICON_ACTIVATED].event(nullptr, &bar_knob, &screen);
  // Only the option moves, from 100 to 84.
  EXPECT_EQ(control_body<TEXT_ENTRY_BODY>(wide)->field.x, 100 - 16);
  // The box, the arrows and the clip rectangle stay where the choice is.
  EXPECT_EQ(c->icons[CHOICE_NEXT_ARROW].x, 160);
  // The choice was made with clip number 2, so its rectangle is found at that index, with left and
  // right edges first.
  EXPECT_EQ(clip_rects[2][0], 100);
  EXPECT_EQ(clip_rects[2][1], 100 + 3 * ADVANCE);

  MENU_ICON& next = c->icons[CHOICE_NEXT_ARROW];
  // "ab" is 16 wide and fits, so changing to it takes the bar down and resets the value. Without
  // the reset the option would start 16 too far left. The sub list that held the bar stays, but
  // empty.
  next.slots[ICON_ACTIVATED].event(nullptr, &next, &screen);
  EXPECT_EQ(c->horizontal_bar, nullptr);
  EXPECT_EQ(c->horizontal_value, 0);
  EXPECT_EQ(control_body<TEXT_ENTRY_BODY>(narrow)->field.x, 100);
  EXPECT_EQ(find_icon_slot(&second_arrow), -1);
  ASSERT_NE(choice->sub_list, nullptr);
  EXPECT_EQ(choice->sub_list->count, 0);

  // Back to the wide option: a new bar from the start.
  next.slots[ICON_ACTIVATED].event(nullptr, &next, &screen);
  ASSERT_NE(c->horizontal_bar, nullptr);
  EXPECT_EQ(control_body<TEXT_ENTRY_BODY>(wide)->field.x, 100);
  EXPECT_EQ(choice->sub_list->count, 1);
  free_control_list(&list);
  new_control_list(&list);
  free_definitions();
}

// Checks, for a list and for a choice, that the scroll moves just far enough to keep the cursor
// inside the box after typing, deleting and cursor keys.
TEST_F(MenuControls, TheHorizontalScrollFollowsTheCursorAfterEachKey) {
  struct CASE {
    const char* name;
    int32_t parent;
    const char* text;
    std::vector<KEY> keys;
    int32_t scroll;
  };
  // End puts the cursor at 64 and the scroll at 40. The first three lefts stay within the box,
  // then the cursor reaches 32, 24 and 16, and the scroll follows its left edge down to 16, which
  // is two characters.
  const std::vector<KEY> end_left6{K(END), K(KEY_LEFT), K(KEY_LEFT), K(KEY_LEFT), K(KEY_LEFT), K(KEY_LEFT), K(KEY_LEFT)};
  // In the widening rows "abc" becomes four characters, 32 wide, so a bar appears and the scroll
  // is 32 - 24 = 8. Four backspaces from "abcdefgh" also leave 32, so a scroll that was 40 has to
  // shrink to 8.
  const CASE cases[] = {
      {"a key that widens the text makes a bar and scrolls", CONTROL_LIST_KIND, "abc", {K(END), K(0x2D)}, ADVANCE},
      {"end scrolls as far as the text goes", CONTROL_LIST_KIND, "abcdefgh", {K(END)}, 5 * ADVANCE},
      {"home scrolls back", CONTROL_LIST_KIND, "abcdefgh", {K(END), K(HOME)}, 0},
      {"left past the box's left edge", CONTROL_LIST_KIND, "abcdefgh", end_left6, 2 * ADVANCE},
      {"backspace narrows the range", CONTROL_LIST_KIND, "abcdefgh",
       {K(END), K(BACKSPACE), K(BACKSPACE), K(BACKSPACE), K(BACKSPACE)}, ADVANCE},
      {"a cursor inside the box keeps the scroll", CONTROL_LIST_KIND, "abcdefgh", {K(HOME), K(KEY_RIGHT)}, 0},
      {"in a choice: a widening key", CONTROL_CHOICE, "abc", {K(END), K(0x2D)}, ADVANCE},
      {"in a choice: end", CONTROL_CHOICE, "abcdefgh", {K(END)}, 5 * ADVANCE},
      {"in a choice: left past the box", CONTROL_CHOICE, "abcdefgh", end_left6, 2 * ADVANCE},
      {"in a choice: backspace", CONTROL_CHOICE, "abcdefgh",
       {K(END), K(BACKSPACE), K(BACKSPACE), K(BACKSPACE), K(BACKSPACE)}, ADVANCE},
  };
  for (const CASE& k : cases) {
    MENU_CONTROL* parent = nullptr;
    // Lists and choices keep the value in different body types. A pointer to it lets both share
    // the checks below, and it is good only until the list is freed.
    const int32_t* scroll = nullptr;
    if (k.parent == CONTROL_LIST_KIND) {
      parent = narrow_list(list, picture(3), picture(2));
      scroll = &control_body<LIST_BODY>(parent)->horizontal_value;
    } else {
      parent = narrow_choice(list, 2, 0, picture(3), picture(2), picture(1));
      scroll = &control_body<CHOICE_BODY>(parent)->horizontal_value;
    }
    CONTROL_LIST* items = k.parent == CONTROL_LIST_KIND ? control_body<LIST_BODY>(parent)->items
                                                        : control_body<CHOICE_BODY>(parent)->options;
    MENU_CONTROL* control =
        create_control(items, parent, CONTROL_TEXT_ENTRY, text_definition(k.text, TEXT_MODE_KEYBOARD, 10), nullptr);
    // A choice's option already starts at the choice's x of 100, but a list's item has to be put
    // there.
    if (k.parent == CONTROL_LIST_KIND) set_control_position(control, 100, 0);
    auto* b = control_body<TEXT_ENTRY_BODY>(control);
    show_control_list(list);
    focus_control(control);
    pass();
    for (const KEY& key : k.keys) {
      key_states[key.scan] = 0x80;
      pass();
      pass();  // let go, so that the next arrow is a new press
    }
    EXPECT_EQ(*scroll, k.scroll) << k.name;
    // The field has to move left by the same amount as the scroll and still be on screen, so a bar
    // value that changed without moving the text would fail here.
    EXPECT_EQ(b->field.x, 100 - k.scroll) << k.name;
    EXPECT_GE(find_icon_slot(&b->field), 0) << k.name;
    free_control_list(&list);
    new_control_list(&list);
    free_definitions();
  }
}
