/*
 * Runs a menu screen from opening to result. run_screen opens it, plays its entrance, repeats
 * passes until menu_result is set, plays the exit and closes it; a pass reads input, calls the
 * screen's handler, draws the icons and shows the frame. A handler may call run_screen again, so
 * depth, timer and sub-screen state carry across nested runs. MENU_ENGINE_BACKEND picks at compile
 * time between the textured engine path and the 8-bit palettised one, which differ in backdrops,
 * transitions and tinting. open_screen and close_screen must pair up, since one makes the icon
 * copies the other frees.
 */
#include "menu/screen_runner.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/fatal_error.h"
#include "core/labelled_allocator.h"
#include "core/menu_input_devices.h"
#include "core/random.h"
#include "core/timers.h"
#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/frame_present.h"
#include "engine/image_file.h"
#include "engine/render_states.h"
#include "engine/texture_manager.h"
#include "engine/window_shell.h"
#include "menu/draw_path.h"
#include "menu/font_text.h"
#include "menu/icon_drawing.h"
#include "menu/menu_backdrop.h"
#include "menu/menu_navigation.h"
#include "menu/palette_tints.h"
#include "menu/palettised_display.h"
#include "menu/palettised_runner.h"
#include "menu/sprite_banks.h"
#include "menu/sprite_lists.h"
#include "platform/surface.h"

// Kind and parameter of each transition. The parameters 23 to 25 matter beyond the entrance:
// exit_transition plays those again and removes the backdrop, while the other rows leave it for
// the next screen.
const TRANSITION_ROW transition_table[TRANSITION_ROWS] = {
    {0, 25}, {0, 24}, {0, 23}, {0, 4},  {0, 5},  {0, 6},  {0, 7},  {0, 8},  {0, 9},  {0, 10}, {5, 20},
    {5, 21}, {6, 18}, {6, 19}, {0, 12}, {0, 13}, {0, 14}, {0, 15}, {0, 16}, {1, 12}, {2, 12}, {0, 0}};
const TRANSITION_ROW second_transition_table[SECOND_TRANSITION_ROWS] = {
    {0, 4},  {0, 5},  {0, 6},  {0, 7},  {0, 8},  {0, 9},  {0, 10}, {5, 20}, {5, 21},
    {6, 18}, {6, 19}, {0, 12}, {0, 13}, {0, 14}, {0, 15}, {0, 16}, {1, 12}, {2, 12}};

int32_t screen_depth = 0;
int32_t menu_frame_time = 0;
uint8_t subscreen_running = 0;
// Called on Escape after menu_result is set to cancel; if it puts 0 back, the screen goes on.
SCREEN_HANDLER escape_callback = nullptr;
uint8_t draw_disabled_gate = 1;
uint8_t draw_others_gate = 1;

namespace {

constexpr int32_t NEW_BACKDROP_PARAMETERS[3] = {3, 1, 2};
constexpr int32_t PICTURE_WIDTH = 640;
constexpr int32_t PICTURE_HEIGHT = 480;

int32_t runner_timer = -1;
MENU_SCREEN* top = nullptr;
TRANSITION_ROW transition;
platform::SURFACE* grabbed = nullptr;
char subscreen_texture_name[128] = {};
int32_t subscreen_texture_row = -1;
// The texture each open sub-screen found, given back when it closes, so an outer one keeps its tint.
std::vector<int32_t> outer_texture_rows;
// Screen pixels from the top left corner. `level` is read on the palettised path alone; the engine
// path tints with SUBSCREEN_TINT_ALPHA.
struct TINT_BOX {
  int32_t top = 0, left = 0, width = 0, height = 0, level = 0;
} tint_area;

[[noreturn]] void surface_fatal(const char* text, uint32_t code) { fatal_error_text(text, code, 2, __FILE__, __LINE__); }

void transition_frame() {
  frame_begin();
  draw_backdrops();
  draw_sprite_lists();
  frame_end();
  frame_present();
}

void run_transition_frames() {
  while (backdrop_transition_done() == 0) transition_frame();
}

// Runs as a queued callback, so it reads the box and texture when the lists are drawn, not when it
// is queued. Positions are moved to an origin at the screen's centre: at 640 by 480 a left of 100
// and a top of 50 become -220 and -190.
void draw_tint_box(uint32_t, uint16_t, uint16_t, uintptr_t) {
  const float hw = static_cast<float>(screen_width() / 2), hh = static_cast<float>(screen_height() / 2);
  const float l = static_cast<float>(tint_area.left) - hw, t = static_cast<float>(tint_area.top) - hh;
  const float r = l + static_cast<float>(tint_area.width), b = t + static_cast<float>(tint_area.height);
  QUAD_POINT corners[4] = {{l, b, 0}, {l, t, 0}, {r, t, 0}, {r, b, 0}};
  static constexpr float UV[8] = {0, 1, 0, 0, 1, 0, 1, 1};
  uint8_t colours[16];
  for (int32_t i = 0; i < 4; ++i) {
    colours[4 * i] = colours[4 * i + 1] = colours[4 * i + 2] = 255;
    colours[4 * i + 3] = SUBSCREEN_TINT_ALPHA;
  }
  static constexpr uint32_t INDICES[6] = {0, 1, 2, 0, 2, 3};
  overlay_begin();
  // The states are read before any change and put back after the draw, so that what is drawn next
  // is not affected. In software only the fill mode is changed.
  const int32_t software = is_software();
  const int32_t fill = raster_fill_mode();
  const int32_t filtering = render_filtering(), zbuffer = render_zbuffer(), blend = render_alpha_blend();
  if (software != 0) {
    raster_set_fill_mode(5);
  } else {
    render_set_filtering(0);
    render_set_zbuffer(0);
    render_set_alpha_blend(1);
  }
  texture_bind(subscreen_texture_row);
  draw_set_vertices(4, 1, reinterpret_cast<VECTOR_3D*>(corners));
  draw_set_texcoords(4, 1, UV);
  draw_set_colours(4, 1, colours);
  draw_triangles(6, INDICES);
  if (software != 0) {
    raster_set_fill_mode(fill);
  } else {
    render_set_filtering(filtering);
    render_set_zbuffer(zbuffer);
    render_set_alpha_blend(blend);
  }
  overlay_end();
}

// The icons of a pass; under a sub-screen in three layers: the frozen parent, the tint, the rest.
void update_and_draw_icons(MENU_SCREEN* screen) {
  if (subscreen_running == 0) {
    update_icons(screen);
    draw_icons(screen);
    draw_sprite_lists();
    return;
  }
  // The gates split the drawing in two: this first draw_icons call gives the frozen parent's
  // icons, the later one the rest. The parent is flushed by its own draw_sprite_lists before the
  // tint is queued, so it ends up beneath.
  draw_others_gate = 0;
  draw_disabled_gate = 1;
  draw_icons(screen);
  draw_sprite_lists();
  if (subscreen_texture_row >= 0) {
    queue_callback(draw_tint_box, 0, 0, 0, SPRITE_OVERLAY_LIST, SUBSCREEN_DEPTH, 0);
  }
  draw_disabled_gate = 0;
  draw_others_gate = 1;
  update_icons(screen);
  draw_icons(screen);
  draw_sprite_lists();
  draw_disabled_gate = 1;
}

// Entry 1 of the screen's backdrop names as a screen-sized picture; anything else is fatal.
uint32_t* load_backdrop_picture(const MENU_SCREEN* screen) {
  const char* name = screen->backdrop_names != nullptr ? screen->backdrop_names[1] : nullptr;
  if (name == nullptr) fatal_error_text("File not found: (no backdrop name)", 0, 0, __FILE__, __LINE__);
  return load_screen_picture(name);
}

void open_backdrop(MENU_SCREEN* screen) {
  uint32_t* pixels = nullptr;
  // With the flag set but nothing grabbed, the named picture is loaded instead. A grab serves one
  // screen: it is released and forgotten here.
  if ((screen->flags & SCREEN_GRABBED_BACKDROP) != 0 && grabbed != nullptr) {
    pixels = grabbed_surface_to_picture(grabbed);
    platform::surface_release(grabbed);
    grabbed = nullptr;
  } else {
    pixels = load_backdrop_picture(screen);
  }
  if (screen->transition == TRANSITION_AT_ONCE) {
    while (backdrop_active() != 0) destroy_backdrop(-1, 0);
    create_backdrop(pixels, 0, 0, 1);
  } else if (backdrop_active() != 0) {
    create_backdrop(pixels, 0, 0, 1);
  } else {
    create_backdrop(pixels, 0, NEW_BACKDROP_PARAMETERS[random_int() % 3], 0);
  }
  delete[] pixels;
}

// Picks how the new backdrop comes in. A row number from 0 up to TRANSITION_AT_ONCE is the
// screen's own choice; any other value, such as -1, leads to the random picks. Apart from
// TRANSITION_AT_ONCE, the call returns only once the transition has finished.
void entrance_transition(MENU_SCREEN* screen) {
  const int32_t row = screen->transition;
  if (row == TRANSITION_AT_ONCE) {
    transition = transition_table[row];
    show_backdrop(-1, 0);
    start_backdrop_transition(-1, 0);
  } else if (row >= 0 && row < TRANSITION_AT_ONCE) {
    transition = transition_table[row];
    show_backdrop(-1, 0);
    start_backdrop_transition(-1, 0);
    run_transition_frames();
  } else if (backdrop_active() == 0) {
    transition = transition_table[random_int() % TRANSITION_ROWS];
    show_backdrop(-1, 0);
    start_backdrop_transition(-1, 0);
    run_transition_frames();
  } else {
    // Plays the transition stored by the previous entrance, so the random pick must wait until
    // after this call; that pick then serves this screen's exit and the next entrance. One
    // backdrop is destroyed at the end because open_backdrop added one to what was already there.
    restart_backdrop(-1, 0, transition.kind, transition.parameter);
    start_backdrop_transition(-1, 0);
    transition = second_transition_table[random_int() % SECOND_TRANSITION_ROWS];
    run_transition_frames();
    destroy_backdrop(-1, 0);
  }
}

void exit_frame(MENU_SCREEN* screen) {
  exit_effects_step(screen);
  transition_frame();
}

void exit_transition(MENU_SCREEN* screen) {
  start_exit_effects(screen);
  // Cleared for the exit only; run_screen puts the saved flags back.
  screen->flags &= static_cast<uint16_t>(~SCREEN_POINTER);
  const int32_t p = transition.parameter;
  // These three play out in full and remove the backdrop. Any other transition draws one exit
  // frame and leaves the backdrop up for the next entrance to work from.
  if (p == 23 || p == 24 || p == 25) {
    restart_backdrop(-1, 0, transition.kind, transition.parameter);
    start_backdrop_transition(-1, 0);
    while (backdrop_transition_done() == 0) exit_frame(screen);
    destroy_backdrop(-1, 0);
  } else {
    exit_frame(screen);
  }
}

void one_pass(MENU_SCREEN* screen) {
  menu_frame_time = static_cast<int32_t>(timer_delta(runner_timer));
  frame_begin();
  if ((screen->flags & SCREEN_BACKDROP) != 0) draw_backdrops();
  // Closes the overlay left open by open_screen or the previous pass, so that input and the
  // handler run outside it; it is opened again for the icons. The last overlay_end in run_screen
  // completes the pairing.
  overlay_end();
  mouse_poll();
  read_menu_input(screen);
  // The handler may run another screen while this frame is open; run_screen ends the frame first
  // and begins it again afterwards.
  if (screen->frame_handler != nullptr) screen->frame_handler(screen);
  overlay_begin();
  update_and_draw_icons(screen);
  release_consumed_keys();
  frame_end();
  if (key_states[KEY_F12] != 0) {
    display_choose_device();
    message_pump();
    key_states[KEY_F12] = 0;
  }
  frame_present();
}

// A pass of the palettised path: no frame bracket, backdrop, overlay camera or F12.
void palettised_pass(MENU_SCREEN* screen) {
  menu_frame_time = static_cast<int32_t>(timer_delta(runner_timer));
  mouse_poll();
  read_menu_input(screen);
  if (screen->frame_handler != nullptr) screen->frame_handler(screen);
  update_icons(screen);
  draw_icons(screen);
  draw_sprite_lists();
  release_consumed_keys();
  flip_screen();
  message_pump();
}

bool fades(const MENU_SCREEN* screen) {
  return (screen->flags & SCREEN_BACKDROP) != 0 && (screen->flags & SCREEN_SUBSCREEN) == 0;
}

// The first pass is drawn once before the entrance; a screen with its own backdrop then fades in,
// one pass a step, and is shown at its full colours.
void palettised_entrance(MENU_SCREEN* screen) {
  palettised_pass(screen);
  if (!fades(screen)) return;
  // Levels 12 to 252 make 21 passes. The last brings 63 only to 63 * 252 / 64 = 248, so
  // apply_palette follows to reach the full 252.
  for (int32_t level = FADE_IN_FIRST_LEVEL; level <= FADE_IN_LAST_LEVEL; level += FADE_LEVEL_STEP) {
    fade_palette(nullptr, level);
    palettised_pass(screen);
  }
  apply_palette(&master_palette[0][0], 0, PALETTE_ENTRIES);
}

// The exit fades from 255 down to black, the exit effects, the handler and the icons drawn at each
// step.
void palettised_exit(MENU_SCREEN* screen) {
  if (!fades(screen)) return;
  start_exit_effects(screen);
  screen->flags &= static_cast<uint16_t>(~SCREEN_POINTER);
  // The levels go 255, 243 and so on to 3: 22 steps that do not reach 0, so the call after the
  // loop makes the screen black. Input is not read and the icons are not updated here.
  for (int32_t level = FADE_OUT_FIRST_LEVEL; level > 0; level -= FADE_LEVEL_STEP) {
    fade_palette(nullptr, level);
    menu_frame_time = static_cast<int32_t>(timer_delta(runner_timer));
    exit_effects_step(screen);
    if (screen->frame_handler != nullptr) screen->frame_handler(screen);
    draw_icons(screen);
    draw_sprite_lists();
    flip_screen();
    message_pump();
  }
  fade_palette(nullptr, 0);
}

}  // namespace

void run_screen(MENU_SCREEN* screen) {
  const uint8_t subscreen_at_entry = subscreen_running;
  if ((screen->flags & SCREEN_SUBSCREEN) != 0) subscreen_running = 1;
  const bool frame_was_open = MENU_ENGINE_BACKEND && frame_depth() != 0;
  if (frame_was_open) frame_end();
  // The exits clear SCREEN_POINTER, so the flags as they came are kept for the next run.
  const uint16_t flags = screen->flags;
  open_screen(screen);
  menu_frame_time = 0;
  if (screen_depth == 0) runner_timer = timer_create();
  ++screen_depth;
  // Cleared after open_screen, so a result set by the open handler does not count.
  menu_result = 0;

  mouse_poll();
  read_menu_input(screen);
  release_consumed_keys();

  if constexpr (MENU_ENGINE_BACKEND) {
    if ((screen->flags & SCREEN_BACKDROP) != 0 && (screen->flags & SCREEN_SUBSCREEN) == 0) entrance_transition(screen);
  } else {
    palettised_entrance(screen);
  }

  // On the palettised path the entrance passes already read input; a result set there skips the
  // loop altogether.
  while (menu_result == 0) {
    if constexpr (MENU_ENGINE_BACKEND) {
      one_pass(screen);
    } else {
      palettised_pass(screen);
    }
    // The high bit marks a key that is down. The state is cleared so that the same press does not
    // also cancel the parent screen.
    if ((key_states[KEY_ESCAPE] & 0x80) != 0) {
      key_states[KEY_ESCAPE] = 0;
      menu_result = MENU_RESULT_CANCEL;
      if (escape_callback == nullptr) break;
      escape_callback(screen);
    }
  }

  if constexpr (MENU_ENGINE_BACKEND) {
    if ((screen->flags & SCREEN_BACKDROP) != 0 && (screen->flags & SCREEN_SUBSCREEN) == 0) exit_transition(screen);
  } else {
    palettised_exit(screen);
  }
  close_screen(screen);
  --screen_depth;
  if (screen_depth == 0) {
    timer_delete(runner_timer);
    runner_timer = -1;
  }
  screen->flags = flags;
  if (frame_was_open) frame_begin();
  if constexpr (MENU_ENGINE_BACKEND) overlay_end();
  // An inner sub-screen gives back the state its caller ran under.
  subscreen_running = subscreen_at_entry;
}

void open_screen(MENU_SCREEN* screen) {
  if constexpr (MENU_ENGINE_BACKEND) overlay_begin();
  if ((screen->flags & SCREEN_SUBSCREEN) != 0 && !MENU_ENGINE_BACKEND) {
    // The parent is captured into the background, tinted, and no longer drawn.
    freeze_parent_icons();
    palettised_capture_subscreen(tint_area.top, tint_area.left, tint_area.width, tint_area.height, tint_area.level);
    hide_frozen_icons();
  } else if ((screen->flags & SCREEN_SUBSCREEN) != 0) {
    freeze_parent_icons();
    int32_t bits = 0, alpha_mode = 0;
    texture_get_format(&bits, &alpha_mode);
    texture_set_format(16, 1);
    outer_texture_rows.push_back(subscreen_texture_row);
    subscreen_texture_row = subscreen_texture_name[0] != '\0' ? texture_acquire(subscreen_texture_name) : -1;
    texture_set_format(bits, alpha_mode);
  } else {
    // Left alone by sub-screens, so it stays at the last full screen opened.
    top = screen;
  }
  screen->running_effect = screen->entrance_effect;
  screen->effect_timer = 0;

  bool focus_found = false;
  for (int32_t i = 0; i < screen->placement_count; ++i) {
    ICON_PLACEMENT& placement = screen->placements[i];
    // Each placement gets its own copy, so the shared icon is not altered and may be placed more
    // than once; close_screen frees it.
    MENU_ICON* copy = copy_icon(placement.icon, "Transient icon copy");
    placement.live = copy;
    const bool pixels = (copy->flags & ICON_PIXEL_POSITION) != 0;
    add_icon(copy, pixels ? placement.x : scale_x(placement.x), pixels ? placement.y : scale_y(placement.y),
             placement.group);
    if (copy->entrance_effect != 0) start_entrance_effect(copy);
    // Compared by address, so the focus must point into this screen's own placements, not at an
    // equal one elsewhere. Its `live` copy is used right after the loop.
    if (&placement == screen->focus) focus_found = true;
  }
  // Every screen names one of its own placements as its focus.
  if (!focus_found) fatal_error(219);
  current_icon = screen->focus->live;
  current_group = screen->focus->group;
  move_pointer_to_icon(current_icon);

  if ((screen->flags & SCREEN_SUBSCREEN) == 0 && (screen->flags & SCREEN_BACKDROP) != 0) {
    if constexpr (MENU_ENGINE_BACKEND) {
      open_backdrop(screen);
    } else {
      palettised_open_backdrop(screen);
    }
  }
  // The handler finds the icons, the focus and the backdrop in place. Clearing icon_table_changed
  // afterwards drops any mark left by the additions made while opening.
  if (screen->open != nullptr) screen->open(screen);
  icon_table_changed = 0;
}

void close_screen(MENU_SCREEN* screen) {
  for (int32_t i = 0; i < screen->placement_count; ++i) {
    ICON_PLACEMENT& placement = screen->placements[i];
    if (placement.live == nullptr) continue;
    // Taken out before its memory is freed, so that no list of icons is left pointing at it.
    remove_icon(placement.live);
    mem_free(placement.live);
    placement.live = nullptr;
  }
  if (screen->close != nullptr) screen->close(screen);
  if constexpr (!MENU_ENGINE_BACKEND) {
    const bool subscreen = (screen->flags & SCREEN_BACKDROP) != 0 && (screen->flags & SCREEN_SUBSCREEN) != 0;
    // The order counts: the parent's icons return and the text boxes go before the passes redraw
    // both buffers, and only then is the parent's untinted background put back.
    if (subscreen) restore_parent_icons();
    clear_text_boxes();
    palettised_close_passes();
    if (subscreen) palettised_release_subscreen();
    return;
  }
  if ((screen->flags & SCREEN_BACKDROP) != 0 && (screen->flags & SCREEN_SUBSCREEN) != 0) {
    if (subscreen_texture_row >= 0) texture_release(subscreen_texture_row, 1);
    subscreen_texture_row = -1;
    if (!outer_texture_rows.empty()) {
      subscreen_texture_row = outer_texture_rows.back();
      outer_texture_rows.pop_back();
    }
    restore_parent_icons();
  }
}

// The engine path reads the box at each draw, the palettised path once, in open_screen, so there
// it must be set before the sub-screen is run.
void set_tint_box(int32_t top_edge, int32_t left, int32_t width, int32_t height, int32_t level) {
  tint_area = {top_edge, left, width, height, level};
}

// A null name stores an empty one, which means no tint. At most 127 characters are kept, and the
// name is looked up when the next sub-screen opens.
void set_subscreen_texture(const char* name) {
  std::snprintf(subscreen_texture_name, sizeof(subscreen_texture_name), "%s", name != nullptr ? name : "");
}

void grab_surface(platform::SURFACE* surface) {
  if (surface == nullptr) surface_fatal("Can't get surface desc", 0);
  platform::SURFACE_DESC desc = surface->desc;
  desc.caps = platform::SURFACE_OFFSCREEN;
  platform::SURFACE* copy = platform::surface_create(desc);
  if (copy == nullptr) surface_fatal("Can't create surface", 0);
  const platform::RESULT r = platform::surface_blit(copy, nullptr, surface, nullptr);
  if (platform::result_failed(r)) surface_fatal("Can't blit surface", r);
  if (grabbed != nullptr) platform::surface_release(grabbed);
  grabbed = copy;
}

// Returns 640 * 480 pixels that the caller frees with delete[]; `surface` stays the caller's to
// release.
uint32_t* grabbed_surface_to_picture(platform::SURFACE* surface) {
  if (surface == nullptr) surface_fatal("Can't lock surf", 0);
  platform::SURFACE_DESC desc;
  desc.width = PICTURE_WIDTH;
  desc.height = PICTURE_HEIGHT;
  desc.format = platform::pixel_format_x888();
  desc.caps = platform::SURFACE_OFFSCREEN | platform::SURFACE_SYSTEM_MEMORY;
  platform::SURFACE* rgba = platform::surface_create(desc);
  if (rgba == nullptr) surface_fatal("Can't create surface", 0);
  platform::RESULT r = platform::surface_copy_between_formats(rgba, nullptr, surface, nullptr);
  if (platform::result_failed(r)) surface_fatal("Can't BitBlt", r);
  platform::LOCKED_SURFACE locked;
  r = platform::surface_lock(rgba, &locked);
  if (platform::result_failed(r)) surface_fatal("Can't lock rgba_surf", r);
  auto* pixels = new uint32_t[PICTURE_WIDTH * PICTURE_HEIGHT];
  for (int32_t y = 0; y < PICTURE_HEIGHT; ++y) {
    std::memcpy(pixels + y * PICTURE_WIDTH, locked.bits + y * locked.pitch, PICTURE_WIDTH * 4);
  }
  // The surface format has no alpha, so the top byte is set to opaque: 0x00123456 becomes
  // 0xFF123456.
  for (int32_t i = 0; i < PICTURE_WIDTH * PICTURE_HEIGHT; ++i) pixels[i] |= 0xFF000000u;
  r = platform::surface_unlock(rgba);
  if (platform::result_failed(r)) surface_fatal("Can't unlock rgba_surf", r);
  platform::surface_release(rgba);
  return pixels;
}

MENU_SCREEN* top_screen() { return top; }
TRANSITION_ROW current_transition() { return transition; }
int32_t subscreen_texture() { return subscreen_texture_row; }
bool subscreen_tinted() { return MENU_ENGINE_BACKEND ? subscreen_texture_row >= 0 : palettised_captures() > 0; }

void screen_runner_reset() {
  if (runner_timer >= 0) timer_delete(runner_timer);
  runner_timer = -1;
  screen_depth = 0;
  menu_frame_time = 0;
  subscreen_running = 0;
  escape_callback = nullptr;
  draw_disabled_gate = draw_others_gate = 1;
  top = nullptr;
  transition = {};
  if (grabbed != nullptr) platform::surface_release(grabbed);
  grabbed = nullptr;
  subscreen_texture_name[0] = '\0';
  subscreen_texture_row = -1;
  outer_texture_rows.clear();
  tint_area = {};
  palettised_runner_reset();
}
