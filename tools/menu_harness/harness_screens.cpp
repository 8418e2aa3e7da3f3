/*
 * Builds the test screens from static icons, placements and screen records, and hands one out by
 * name. The graphics must be loaded first, because the icon builders copy the font handle and
 * point into the frame table. Each screen ends its placement list with a tracer icon, which prints
 * the state of the icons before it, and its frame handler finishes in harness_pass, which counts
 * passes and feeds the script's input. Opening a sub-screen is a nested run_screen call inside an
 * icon's event, so callbacks there must clear the shared menu_result before they return.
 */
#include "menu_harness/harness_screens.h"

#include <string>

#include "engine/sprite_wrappers.h"
#include "menu/draw_path.h"
#include "menu/hardware_fonts.h"
#include "menu/icon_drawing.h"
#include "menu/menu_controls.h"
#include "menu/menu_icons.h"
#include "menu/menu_navigation.h"
#include "menu/screen_runner.h"
#include "menu/sprite_banks.h"
#include "menu/sprite_lists.h"
#include "engine/window_shell.h"
#include "menu_harness/harness_fixtures.h"
#include "menu_harness/menu_harness.h"

namespace menu_harness {

namespace {

// Both handles are -1 while nothing is loaded; a negative value from a loader counts as a failure.
int32_t font = -1;
int32_t bank = -1;
// Holds byte offsets into the icon file before the bank is loaded, and is read as frame addresses
// after it.
SPRITE_TABLE_WORD sprite_table[HARNESS_ICON_FRAMES] = {};
const void* frames[HARNESS_ICON_FRAMES] = {};

// Every state slot gets the same font, so the text keeps its face whichever state the icon is in.
MENU_ICON text_icon(const char* text, uint8_t result) {
  MENU_ICON icon;
  icon.text_ptr = text;
  for (auto& slot : icon.slots) slot.font = font;
  icon.flags = ICON_SELECTABLE;
  icon.result = result;
  return icon;
}

// Each slot points at one entry of the frames table and has a frame count of 1, so the icon shows
// the same still picture in every state.
MENU_ICON picture_icon(int32_t frame, uint8_t result) {
  MENU_ICON icon;
  for (auto& slot : icon.slots) {
    slot.frames = frames + frame;
    slot.frame_count = 1;
  }
  icon.flags = ICON_SELECTABLE;
  icon.result = result;
  return icon;
}

const char* state_word(bool b) { return b ? "1" : "0"; }

// On the palettised path the top screens run over the IFF backdrop, fading in and out with it.
const char* const backdrop_names[3] = {"", HARNESS_BACKDROP, ""};
// Does nothing when the engine draws the menus. Otherwise it sets SCREEN_BACKDROP, which
// run_harness also reads to decide whether the script must be shifted past a fade, so a screen has
// to be built before its script is parsed.
void give_backdrop(MENU_SCREEN* screen) {
  if constexpr (MENU_ENGINE_BACKEND) return;
  screen->flags |= SCREEN_BACKDROP;
  screen->backdrop_names = backdrop_names;
  screen->transition = TRANSITION_AT_ONCE;
}

// ---- three text icons ----
MENU_ICON three_icons[4];
ICON_PLACEMENT three_placements[4];
MENU_SCREEN three;
// Differs from the other screen only in its Escape callback. Both share the same icons and
// placements, so only one of them can be in use in a run.
MENU_SCREEN three_keep;

// A result other than 0 ends a screen, so putting it back to 0 cancels the end that Escape asked
// for.
void keep_running(MENU_SCREEN*) { menu_result = 0; }

void build_three() {
  const char* words[3] = {"One", "Two", "Three"};
  for (int32_t i = 0; i < 3; ++i) {
    three_icons[i] = text_icon(words[i], static_cast<uint8_t>(11 + i));
    // The words stand 50 apart, so "Three" (i = 2) is at y 200 with result 13.
    three_placements[i] = {1, &three_icons[i], 100, static_cast<int16_t>(100 + 50 * i), nullptr};
  }
  for (MENU_SCREEN* s : {&three, &three_keep}) {
    // Three words and the tracer. The tracer has to be the last placement, since it reports on the
    // ones before it and leaves out its own.
    s->placement_count = 4;
    s->placements = three_placements;
    s->focus = &three_placements[0];
    s->flags = SCREEN_TEXTS | SCREEN_PICTURES;
    s->frame_handler = harness_pass;
    give_backdrop(s);
  }
  three.open = [](MENU_SCREEN*) { escape_callback = nullptr; };
  // The owner is left null because two screens share this tracer. harness_screen fills it in once
  // one is chosen; without that the tracer would print nothing, as it is silent when its owner is
  // not the running screen.
  three_icons[3] = harness_tracer(nullptr);
  three_placements[3] = {0, &three_icons[3], 320, 470, nullptr};
  three_keep.open = [](MENU_SCREEN*) { escape_callback = keep_running; };
}

// ---- sub-screens ----
MENU_ICON parent_icons[3];
ICON_PLACEMENT parent_placements[3];
MENU_SCREEN parent;
MENU_ICON outer_icons[2], inner_icons[2];
ICON_PLACEMENT outer_placements[2], inner_placements[2];
MENU_SCREEN outer, inner;
// Read while the sub-screens are built, so harness_screen sets it before calling build_subscreens.
bool nested = false;

// The static pointer lets the note through on the first pass only. By then the parent should show
// as disabled and the tint as on, and the note records what is really found, as 1 or 0.
void outer_pass(MENU_SCREEN* screen) {
  static MENU_SCREEN* noted = nullptr;
  if (noted != screen) {
    const MENU_ICON* first = parent_placements[0].live;
    harness_note(std::string("sub-screen frozen parent ") + state_word(first->state == ICON_DISABLED) + " tint " +
                 state_word(subscreen_tinted()));
    noted = screen;
  }
  harness_pass(screen);
}

// run_screen comes back only when the inner screen has ended. The note is taken before the result
// is cleared, and the clearing keeps the inner screen's result from ending the outer one as well.
void run_inner(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  run_screen(&inner);
  harness_note(std::string("after inner tint ") + state_word(subscreen_tinted()) + " running " +
               state_word(subscreen_running != 0) + " outer state " + std::to_string(outer_placements[0].live->state));
  menu_result = 0;
}

// Works as run_inner does, one level up. It also looks up which parent icon is current after the
// return: 0 for "Open", 1 for "Other", -1 for neither.
void run_outer(ICON_STATE_SLOT*, MENU_ICON*, MENU_SCREEN*) {
  run_screen(&outer);
  int32_t current = -1;
  for (int32_t i = 0; i < 2; ++i) {
    if (parent_placements[i].live == current_icon) current = i;
  }
  harness_note("after sub-screen parent state " + std::to_string(parent_placements[0].live->state) + " current " +
               std::to_string(current));
  menu_result = 0;
}

void build_subscreens() {
  parent_icons[0] = text_icon("Open", 0);
  // The result stays 0 and the work is done by the event of the activated slot, so the parent goes
  // on running after the sub-screen closes.
  parent_icons[0].slots[ICON_ACTIVATED].event = run_outer;
  parent_icons[1] = text_icon("Other", 0);
  for (int32_t i = 0; i < 2; ++i) {
    parent_placements[i] = {1, &parent_icons[i], 100, static_cast<int16_t>(100 + 60 * i), nullptr};
  }
  // The parent, outer and inner screens each need a tracer with their own owner, so that a frozen
  // parent's tracer stays quiet while a sub-screen runs.
  parent_icons[2] = harness_tracer(&parent);
  parent_placements[2] = {0, &parent_icons[2], 320, 470, nullptr};
  parent.placement_count = 3;
  parent.placements = parent_placements;
  parent.focus = &parent_placements[0];
  parent.flags = SCREEN_TEXTS | SCREEN_PICTURES;
  parent.frame_handler = harness_pass;
  parent.open = [](MENU_SCREEN*) { escape_callback = nullptr; };
  give_backdrop(&parent);

  outer_icons[0] = picture_icon(0, 1);
  // In the nested case the icon gives up its result of 1, which would close the outer screen, and
  // opens the inner one instead.
  if (nested) {
    outer_icons[0].result = 0;
    outer_icons[0].slots[ICON_ACTIVATED].event = run_inner;
  }
  outer_placements[0] = {1, &outer_icons[0], 400, 240, nullptr};
  inner_icons[0] = picture_icon(2, 1);
  inner_placements[0] = {1, &inner_icons[0], 480, 300, nullptr};
  outer_icons[1] = harness_tracer(&outer);
  inner_icons[1] = harness_tracer(&inner);
  outer_placements[1] = {0, &outer_icons[1], 320, 470, nullptr};
  inner_placements[1] = {0, &inner_icons[1], 320, 470, nullptr};
  const uint16_t sub_flags = SCREEN_TEXTS | SCREEN_PICTURES | SCREEN_SUBSCREEN | SCREEN_BACKDROP;
  for (auto [screen, placement] : {std::pair{&outer, outer_placements}, std::pair{&inner, inner_placements}}) {
    screen->placement_count = 2;
    screen->placements = placement;
    screen->focus = placement;
    screen->flags = sub_flags;
    screen->frame_handler = harness_pass;
  }
  // Must follow the loop, which gives both sub-screens the plain harness_pass. outer_pass calls
  // harness_pass itself, so passes are still counted.
  outer.frame_handler = outer_pass;
  set_subscreen_texture(HARNESS_TINT);
  set_tint_box(60, 80, 480, 360, 6);
}

// ---- controls ----
MENU_ICON controls_icons[2];
ICON_PLACEMENT controls_placements[2];
MENU_SCREEN controls;
// Made when the screen opens and freed when it closes; controls_pass relies on it in between.
CONTROL_LIST* control_list = nullptr;
MENU_CONTROL* name_field = nullptr;
char field_start[] = "Name";

// Makes a text definition that the caller must free once the control has been created from it. The
// same empty icon serves for both icon arguments. Flags and mode decide the use: the name field is
// editable from the keyboard, while the choice's words pass 0 and TEXT_MODE_NONE.
MENU_CONTROL* text_definition(const char* text, int32_t flags, int32_t mode) {
  MENU_CONTROL* d = nullptr;
  new_control_def(CONTROL_TEXT_ENTRY, &d);
  auto* b = control_body<TEXT_ENTRY_BODY>(d);
  const MENU_ICON field = text_icon("", 0);
  set_control_def_icons(b, &field, &field);
  b->field_flags = ICON_SELECTABLE;
  b->header.flags = flags;
  b->text = const_cast<char*>(text);
  b->input_mode = mode;
  b->maximum_length = 12;
  b->blink_period = 8;
  set_control_def_groups(b, 1, 0);
  return d;
}

// Every control is made in the same order: fill a definition, create the control from it, then
// free the definition. The list is shown and the name field focused only after all the controls
// are in it.
void open_controls(MENU_SCREEN*) {
  escape_callback = nullptr;
  new_control_list(&control_list);
  MENU_CONTROL* d = text_definition(field_start, TEXT_EDITABLE, TEXT_MODE_KEYBOARD);
  name_field = create_control(control_list, nullptr, CONTROL_TEXT_ENTRY, d, nullptr);
  // Puts the cursor after the four letters of "Name", so typed characters are added at the end.
  control_body<TEXT_ENTRY_BODY>(name_field)->cursor = 4;
  set_control_position(name_field, 100, 100);
  free_control_def(&d);

  MENU_CONTROL* cd = nullptr;
  new_control_def(CONTROL_CHOICE, &cd);
  auto* c = control_body<CHOICE_BODY>(cd);
  c->icons[CHOICE_NEXT_ARROW] = picture_icon(1, 0);
  c->icons[CHOICE_PREVIOUS_ARROW] = picture_icon(1, 0);
  // There is only one arrow picture, so the previous arrow is the next arrow turned by 180
  // degrees.
  c->icons[CHOICE_PREVIOUS_ARROW].flags |= ICON_ROTATED;
  c->icons[CHOICE_PREVIOUS_ARROW].angle = 180;
  c->flags[CHOICE_NEXT_ARROW] = c->flags[CHOICE_PREVIOUS_ARROW] = ICON_SELECTABLE;
  c->groups[CHOICE_NEXT_ARROW] = c->groups[CHOICE_PREVIOUS_ARROW] = 2;
  c->next_x = 160;
  c->next_y = 5;
  c->previous_x = -40;
  c->previous_y = 5;
  MENU_CONTROL* choice = create_control(control_list, nullptr, CONTROL_CHOICE, cd, nullptr);
  free_control_def(&cd);
  set_control_position(choice, 100, 200);
  for (const char* words : {"Easy", "Normal", "Hard"}) {
    MENU_CONTROL* od = text_definition(words, 0, TEXT_MODE_NONE);
    // The words go into the choice's own option list with the choice as their parent, not into the
    // screen's list.
    create_control(control_body<CHOICE_BODY>(choice)->options, choice, CONTROL_TEXT_ENTRY, od, nullptr);
    free_control_def(&od);
  }

  MENU_CONTROL* sd = nullptr;
  new_control_def(CONTROL_SLIDER, &sd);
  auto* s = control_body<SLIDER_BODY>(sd);
  MENU_ICON track = picture_icon(3, 0), knob = picture_icon(2, 0);
  // The icon widths are set by hand and differ from the pictures, which are 64 and 16 wide.
  track.width = 220;
  knob.width = 20;
  set_control_part_icons(&s->parts, &track, &knob, nullptr, nullptr);
  set_control_part_values(&s->parts, ICON_SELECTABLE, ICON_SELECTABLE, 0, 0);
  set_control_part_bytes(&s->parts, 3, 3, 0, 0);
  s->x = 320;
  s->y = 320;
  // The slider starts halfway, so five page steps of 10 take it from 50 to its maximum of 100.
  s->maximum = 100;
  s->own_value = 50;
  s->page_step = 10;
  create_control(control_list, nullptr, CONTROL_SLIDER, sd, nullptr);
  free_control_def(&sd);

  show_control_list(control_list);
  focus_control(name_field);
}

void close_controls(MENU_SCREEN*) { free_control_list(&control_list); }

// The list is updated before harness_pass, which feeds the input meant for the next pass.
void controls_pass(MENU_SCREEN* screen) {
  update_control_list(control_list);
  harness_pass(screen);
}

void build_controls() {
  controls_icons[0] = picture_icon(0, 0);
  // Clearing the flags makes this a plain picture that cannot be selected. The screen still needs
  // a placement to name as its focus, and open_controls then moves the focus to the name field.
  controls_icons[0].flags = 0;
  controls_icons[1] = harness_tracer(&controls);
  controls_placements[0] = {0, &controls_icons[0], 560, 60, nullptr};
  controls_placements[1] = {0, &controls_icons[1], 320, 470, nullptr};
  controls.placement_count = 2;
  controls.placements = controls_placements;
  controls.focus = &controls_placements[0];
  controls.flags = SCREEN_TEXTS | SCREEN_PICTURES;
  controls.open = open_controls;
  controls.close = close_controls;
  controls.frame_handler = controls_pass;
  give_backdrop(&controls);
}

// ---- text effects (palettised path) ----
MENU_ICON effect_icons[4];
ICON_PLACEMENT effect_placements[4];
MENU_SCREEN effects;
// No real count is -1, so the first pass always writes a note.
int32_t effects_running = -1;

// Sprites the 8-bit engine draws in its other ways: mirrored and cut by clip rectangle 1 and the
// screen's left edge, with the plus-33 colours, at twice and half size, and translucent.
void queue_engine_sprites() {
  // The edges are given as top, left, bottom and right: rows 300 to 420 over the full width of
  // 640. The first sprite, which names rectangle 1, sits at y 300 and so straddles the top edge.
  clip_rect_set(1, 300, 0, 420, 640);
  sprite_queue(frames[1], 40, 300, SPRITE_MIRROR, 60, 256, 1);
  sprite_queue(frames[0], 420, 380, 0x02, 60, 256, 0);
  sprite_queue(frames[2], 500, 380, 0, 60, 128, 0);
  sprite_queue(frames[2], 560, 380, 0, 60, 512, 0);
  sprite_queue(frames[0], 600, 300, 0xC0, 60, 256, 0);
}

void effects_pass(MENU_SCREEN* screen) {
  // Return shows the two hidden texts: their effects have waited, unseen, since the screen opened.
  if ((menu_input_new & MENU_SELECT) != 0) {
    for (int32_t i = 0; i < 2; ++i) effect_placements[i].live->flags &= ~ICON_HIDDEN;
  }
  // Counts the three texts and leaves out the tracer. A note is written only when the count
  // changes, which marks the passes where effects start and finish.
  int32_t running = 0;
  for (int32_t i = 0; i < 3; ++i) {
    const MENU_ICON* icon = effect_placements[i].live;
    running += icon != nullptr && icon->running_effect != 0 ? 1 : 0;
  }
  // harness_pass has not yet counted this pass, so 1 is added; on the first pass the number is
  // still 0 and the note says 1.
  if (running != effects_running) harness_note("effects running " + std::to_string(running) + " at pass " +
                                               std::to_string(harness_pass_number() + 1));
  effects_running = running;
  queue_engine_sprites();
  harness_pass(screen);
}

void build_effects() {
  static const char* const words[3] = {"Slides in from the left", "Rises in from below, slowing as it comes", "Rose in as the screen faded in"};
  static constexpr uint8_t ENTRANCE[3] = {1, 4, 4};
  static constexpr uint8_t EXIT[3] = {11, 12, 12};
  for (int32_t i = 0; i < 3; ++i) {
    effect_icons[i] = text_icon(words[i], 0);
    effect_icons[i].entrance_effect = ENTRANCE[i];
    effect_icons[i].exit_effect = EXIT[i];
    // The first two wait for Return; the third is visible from the start, so its entrance runs as
    // the screen opens.
    if (i < 2) effect_icons[i].flags |= ICON_HIDDEN;
    effect_placements[i] = {1, &effect_icons[i], static_cast<int16_t>(60 + 40 * i), static_cast<int16_t>(80 + 60 * i),
                            nullptr};
  }
  effect_icons[3] = harness_tracer(&effects);
  effect_placements[3] = {0, &effect_icons[3], 320, 470, nullptr};
  effects.placement_count = 4;
  effects.placements = effect_placements;
  effects.focus = &effect_placements[0];
  effects.flags = SCREEN_TEXTS | SCREEN_PICTURES;
  effects.frame_handler = effects_pass;
  effects.open = [](MENU_SCREEN*) { escape_callback = nullptr; };
  give_backdrop(&effects);
  effects_running = -1;
}

}  // namespace

// The order matters: offsets go into the table, the bank is loaded with it, and only then are the
// entries taken as frame pointers. Frame 2, for example, starts at twice SPRITE_FRAME_FILE_BYTES.
bool load_harness_graphics(std::string* problem) {
  font = load_font(HARNESS_FONT);
  for (int32_t i = 0; i < HARNESS_ICON_FRAMES; ++i) sprite_table[i] = static_cast<SPRITE_TABLE_WORD>(i) * SPRITE_FRAME_FILE_BYTES;
  bank = load_sprite_bank(HARNESS_ICONS, sprite_table, HARNESS_ICON_FRAMES);
  if (font < 0 || bank < 0) {
    *problem = "the harness font or icons did not load";
    return false;
  }
  for (int32_t i = 0; i < HARNESS_ICON_FRAMES; ++i) frames[i] = reinterpret_cast<const void*>(sprite_table[i]);
  return true;
}

// Builds the screen afresh at each call and returns a static record, so the caller must not free
// it.
MENU_SCREEN* harness_screen(const std::string& name) {
  if (name == "three" || name == "three_keep") {
    build_three();
    MENU_SCREEN* chosen = name == "three" ? &three : &three_keep;
    three_icons[3].owner = chosen;
    return chosen;
  }
  if (name == "subscreen" || name == "nested") {
    nested = name == "nested";
    build_subscreens();
    return &parent;
  }
  if (name == "controls") {
    build_controls();
    return &controls;
  }
  // With the engine drawing the menus this name is unknown and gives null, as a misspelt one does.
  if (name == "text_effects" && !MENU_ENGINE_BACKEND) {
    build_effects();
    return &effects;
  }
  return nullptr;
}

// Setting both handles back to -1 makes a second call do nothing.
void release_harness_graphics() {
  if (bank >= 0) free_sprite_bank(bank);
  if (font >= 0) free_font(font);
  bank = font = -1;
}

}  // namespace menu_harness
