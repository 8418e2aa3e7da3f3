/*
 * Puts dark panels and short messages over the running match, loads the fonts its menu pages use
 * and plays a blocking fade between two match pictures. A message, built directly or taken from
 * the queue, becomes wrapped line icons on a panel slot; text_box_frame, hung on overlay_callback,
 * then watches its time limit and finishes its close. Such a close takes two frames: the panel
 * goes first, the lines and pause_control_list on the next. There is one global text box, so a
 * message asked for while another is shown is dropped. build_text_box measures with font 1, one of
 * those open_in_game_menus loads.
 */
#include "front_end/in_game_overlays.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "core/fatal_error.h"
#include "core/labelled_allocator.h"
#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/frame_present.h"
#include "engine/render_states.h"
#include "engine/texture_manager.h"
#include "engine/window_shell.h"
#include "front_end/front_end_shell.h"
#include "front_end/front_end_trace.h"
#include "front_end/icon_templates.h"
#include "front_end/in_game_menu.h"
#include "match_flow/match.h"
#include "menu/font_text.h"
#include "menu/hardware_fonts.h"
#include "menu/menu_backdrop.h"
#include "menu/menu_controls.h"
#include "menu/menu_icons.h"
#include "menu/menu_navigation.h"
#include "menu/screen_runner.h"
#include "menu/sprite_banks.h"
#include "menu/sprite_lists.h"
#include "menu/text_blocks.h"

void (*overlay_callback)() = nullptr;
float match_screen_clock = 0.0f;
CONTROL_LIST* pause_control_list = nullptr;

namespace {

PANEL_BOX boxes[PANEL_BOX_SLOTS];
const PANEL_BOX NO_BOX;

// Each entry of lines shows the text in the buffer of the same index, which this state owns. A
// deferred close is close_pending together with free_lines; text_box_frame carries it out, or
// finish_pending_close if a new box comes first. The queued fields are a separate request: a
// deferred close leaves it standing, an immediate one cancels it.
struct TEXT_BOX_STATE {
  int32_t panel = -1;
  MENU_ICON* lines[TEXT_BOX_LINES] = {};
  char* buffers[TEXT_BOX_LINES] = {};
  float start = 0.0f;
  float seconds = 0.0f;
  uint8_t close_pending = 0;
  uint8_t free_lines = 0;
  uint8_t queued = 0;
  char queued_text[TEXT_BOX_BYTES] = {};
  float queued_seconds = 0.0f;
  int32_t queued_x = AUTOMATIC, queued_y = AUTOMATIC, queued_width = AUTOMATIC, queued_height = AUTOMATIC;
} text_box;

struct IN_GAME_FONT {
  int32_t handle_number;
  FONT_DEFINITION definition;
};

// Room on each in-game font page for a frame of settings rows, several times a default page.
constexpr int32_t IN_GAME_PAGE_QUADS = 2000;
constexpr const char* IN_GAME_NORMAL = "front_end\\font\\alpha\\alpha_rugby_in_game_normal.FKF";
constexpr const char* IN_GAME_LARGE = "front_end\\font\\alpha\\alpha_rugby_large.FKF";
constexpr const char* IN_GAME_SOFTWARE = "front_end\\font\\non_alpha\\rugby_in_game_normal.FKF";

// The first number is the handle other code passes to front_end_font, not the position in this
// table; the large font, for one, is third here but has handle 6. All five entries share one
// software font file.
constexpr IN_GAME_FONT IN_GAME_FONTS[5] = {
    {0, {IN_GAME_NORMAL, IN_GAME_SOFTWARE, 125, 125, 125, 255}}, {1, {IN_GAME_NORMAL, IN_GAME_SOFTWARE, 255, 255, 255, 255}},
    {6, {IN_GAME_LARGE, IN_GAME_SOFTWARE, 255, 255, 255, 255}},  {2, {IN_GAME_NORMAL, IN_GAME_SOFTWARE, 0, 255, 255, 255}},
    {3, {IN_GAME_NORMAL, IN_GAME_SOFTWARE, 0, 200, 200, 255}},
};

uint8_t menus_open = 0;

constexpr int32_t FADE_WAY_OUT = 23;
constexpr int32_t FADE_WAY_IN = 1;

// The icon goes before the buffer it shows. Safe to call with no box built, as empty entries are
// skipped.
void free_line_icons() {
  for (int32_t i = 0; i < TEXT_BOX_LINES; ++i) {
    if (text_box.lines[i] != nullptr) free_live_icon(text_box.lines[i]);
    if (text_box.buffers[i] != nullptr) mem_free(text_box.buffers[i]);
    text_box.buffers[i] = nullptr;
  }
}

// The pause controls go with the lines, so closing a text box with free_lines set also ends the
// page that owns pause_control_list. Zeroing seconds stops text_box_frame from timing out a box
// that no longer exists.
void free_lines_and_controls() {
  if (pause_control_list != nullptr) free_control_list(&pause_control_list);
  free_line_icons();
  text_box.seconds = 0.0f;
}

void remove_text_box_panel() {
  remove_panel_box(text_box.panel);
  text_box.panel = -1;
}

bool box_shown() { return text_box.panel >= 0; }

// A box whose close is still pending gives way to a new one at once: left to the next frame, the
// close would take the new box's lines with the old.
void finish_pending_close() {
  if (text_box.close_pending == 0) return;
  if (text_box.free_lines != 0) free_lines_and_controls();
  text_box.close_pending = 0;
}

// Does nothing when a box is shown or the text is null or empty. It leaves overlay_callback alone:
// the callers set it once they see that a box is shown.
void build_text_box(const char* text, float seconds, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (box_shown()) return;
  if (text == nullptr || text[0] == '\0') return;
  finish_pending_close();
  // A close with free_lines 0 takes the panel but keeps the lines. Building over them would lose
  // the only pointers to their icons and buffers, so the new text is dropped instead.
  if (text_box.lines[0] != nullptr) return;
  const int32_t font = front_end_font(1);
  char* wrapped[TEXT_BLOCK_LINES] = {};
  int32_t count = 0;
  format_text_block(wrapped, &count, text, TEXT_BOX_WRAP_WIDTH, font);
  if (count <= 0) {
    free_text_lines();
    return;
  }
  // Wrapping can yield more lines than the box holds; those past TEXT_BOX_LINES are not shown.
  const int32_t lines = std::min(count, TEXT_BOX_LINES);
  select_font(font);
  int32_t widest = 0;
  for (int32_t i = 0; i < lines; ++i) widest = std::max(widest, text_width(wrapped[i]));
  const int32_t block = text_height(wrapped[0]) * lines + 5 * (lines - 1);
  const int32_t box_width = width != AUTOMATIC ? width : widest + 50;
  const int32_t box_height = height != AUTOMATIC ? height : block + 30;
  const int32_t left = x != AUTOMATIC ? x - widest / 2 - 25 : 285 - widest / 2;
  const int32_t top = y != AUTOMATIC ? y - block / 2 - 15 : 405 - block / 2;
  text_box.panel = add_panel_box(top, left, box_width, box_height);
  const int32_t step = block / lines + 5;
  for (int32_t i = 0; i < lines; ++i) {
    char label[64];
    std::snprintf(label, sizeof label, "igm_dialogue_box_text_icon[ %d]->text_ptr", static_cast<int>(i));
    // The wrapped lines are released by free_text_lines below, while the icons live on for many
    // frames, so each line needs its own copy, cut to 255 characters.
    char* buffer = static_cast<char*>(mem_alloc(TEXT_BOX_BYTES, label));
    std::snprintf(buffer, TEXT_BOX_BYTES, "%s", wrapped[i]);
    std::snprintf(label, sizeof label, "igm_dialogue_box_text_icon[ %d]", static_cast<int>(i));
    text_box.buffers[i] = buffer;
    text_box.lines[i] = new_text_icon(IN_GAME_TEXT_STYLE, buffer, 0, label);
    add_icon(text_box.lines[i], left + 25, top + 15 + step * i, 0);
  }
  text_box.start = match_screen_clock;
  text_box.seconds = seconds;
  free_text_lines();
}

void panel_quad(int32_t top, int32_t left, int32_t width, int32_t height) {
  const float hw = static_cast<float>(screen_width() / 2), hh = static_cast<float>(screen_height() / 2);
  // Drawing coordinates have their origin at the screen centre. On a 640 by 480 screen a panel
  // with left 50, top 50 and width 540 runs from x -270 to 270 and starts at y -190.
  const float l = static_cast<float>(left) - hw, t = static_cast<float>(top) - hh;
  const float r = l + static_cast<float>(width), b = t + static_cast<float>(height);
  QUAD_POINT corners[4] = {{l, b, 0}, {l, t, 0}, {r, t, 0}, {r, b, 0}};
  // With alpha blending, 128 of 255 lets about half of the picture through the black. The software
  // path gets its darkening from the fill mode draw_panel_box sets.
  const uint8_t alpha = is_software() != 0 ? 255 : 128;
  uint8_t colours[16];
  for (int32_t i = 0; i < 4; ++i) {
    colours[4 * i] = colours[4 * i + 1] = colours[4 * i + 2] = 0;
    colours[4 * i + 3] = alpha;
  }
  static constexpr float UV[8] = {0, 1, 0, 0, 1, 0, 1, 1};
  static constexpr uint32_t INDICES[6] = {0, 1, 2, 0, 2, 3};
  texture_bind(-1);
  draw_set_vertices(4, 1, reinterpret_cast<VECTOR_3D*>(corners));
  draw_set_texcoords(4, 1, UV);
  draw_set_colours(4, 1, colours);
  draw_triangles(6, INDICES);
}

void draw_one_frame_of_backdrops() {
  frame_begin();
  draw_backdrops();
  draw_sprite_lists();
  frame_end();
  frame_present();
}

// Blocks until the transition is over, presenting its own frames meanwhile, so the caller must not
// have a frame open. The caller keeps ownership of the pixels.
void play_fade_picture(const uint32_t* pixels, int32_t parameter) {
  create_backdrop(pixels, 0, parameter, 0);
  show_backdrop(-1, 0);
  start_backdrop_transition(-1, 0);
  while (backdrop_transition_done() == 0) draw_one_frame_of_backdrops();
  destroy_backdrop(-1, 0);
}

}  // namespace

// The returned index is the caller's handle until remove_panel_box; after that the slot may be
// given to someone else, so a holder must forget it, as remove_text_box_panel does by storing -1.
int32_t add_panel_box(int32_t top, int32_t left, int32_t width, int32_t height) {
  for (int32_t i = 0; i < PANEL_BOX_SLOTS; ++i) {
    if (boxes[i].used != 0) continue;
    boxes[i] = {1, top, left, width, height};
    return i;
  }
  return -1;
}

// Because -1 is ignored, a holder whose panel was never added or is already gone can call this
// without checking.
void remove_panel_box(int32_t index) {
  if (index < 0 || index >= PANEL_BOX_SLOTS) return;
  boxes[index].used = 0;
}

void clear_panel_boxes() {
  for (PANEL_BOX& box : boxes) box.used = 0;
}

// A bad index yields an unused box. A removed slot still returns its old place and size, so used
// has to be checked first.
const PANEL_BOX& panel_box(int32_t index) { return index >= 0 && index < PANEL_BOX_SLOTS ? boxes[index] : NO_BOX; }

void draw_panel_box(int32_t top, int32_t left, int32_t width, int32_t height) {
  overlay_begin();
  if (is_software() != 0) {
    // The darkening fill halves what lies under the panel; the flat fills would paint it black.
    const int32_t fill = raster_fill_mode();
    const int32_t blend = render_alpha_blend(), zbuffer = render_zbuffer();
    raster_set_fill_mode(5);
    render_set_alpha_blend(0);
    render_set_zbuffer(0);
    panel_quad(top, left, width, height);
    raster_set_fill_mode(fill);
    render_set_alpha_blend(blend);
    render_set_zbuffer(zbuffer);
  } else {
    // The states are saved and put back because whatever is drawn next in the frame relies on
    // them. Depth testing is off so that the scene's depth values cannot hide the panel.
    const int32_t blend = render_alpha_blend(), zbuffer = render_zbuffer();
    render_set_zbuffer(0);
    render_set_alpha_blend(1);
    panel_quad(top, left, width, height);
    render_set_zbuffer(zbuffer);
    render_set_alpha_blend(blend);
  }
  overlay_end();
}

void draw_panel_boxes() {
  for (const PANEL_BOX& box : boxes) {
    if (box.used != 0) draw_panel_box(box.top, box.left, box.width, box.height);
  }
}

void igm_show_dialogue_text(const char* text, float seconds, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t queue) {
  if (queue == 0) {
    build_text_box(text, seconds, x, y, width, height);
    // This also holds when an earlier box was still up and the new text was dropped; the callback
    // is then simply set again for that earlier box.
    if (box_shown()) overlay_callback = text_box_frame;
    return;
  }
  text_box.queued = 1;
  // The text is copied, so the caller's string need not last until the next frame. A null text
  // becomes an empty one, which build_text_box later ignores.
  std::snprintf(text_box.queued_text, sizeof text_box.queued_text, "%s", text != nullptr ? text : "");
  text_box.queued_seconds = seconds;
  text_box.queued_x = x;
  text_box.queued_y = y;
  text_box.queued_width = width;
  text_box.queued_height = height;
}

bool igm_is_dialogue_active() { return box_shown() || text_box.queued != 0; }

bool is_dialogue_queued() { return text_box.queued != 0; }

void show_queued_dialogue() {
  if (text_box.queued == 0) return;
  // Cleared before the check, so a request that meets a shown box is dropped and not tried again
  // on later frames.
  text_box.queued = 0;
  if (box_shown()) return;
  build_text_box(text_box.queued_text, text_box.queued_seconds, text_box.queued_x, text_box.queued_y,
                 text_box.queued_width, text_box.queued_height);
  if (box_shown()) overlay_callback = text_box_frame;
}

// The immediate form may be called with no box shown: it then still frees leftover lines on
// request and cancels a queued text, but leaves overlay_callback to whichever page has set it.
void igm_close_dialogue_box(int32_t free_lines, int32_t deferred, int32_t redraw) {
  if (deferred != 0) {
    remove_text_box_panel();
    text_box.close_pending = 1;
    text_box.free_lines = static_cast<uint8_t>(free_lines != 0);
    // The callback has to stay set for one more frame, as text_box_frame is what completes the
    // close.
    overlay_callback = text_box_frame;
    return;
  }
  if (redraw != 0) redraw_match_screen();
  if (free_lines != 0) free_lines_and_controls();
  if (text_box.panel >= 0) {
    remove_text_box_panel();
    overlay_callback = nullptr;
  }
  text_box.queued = 0;
}

// The close is handled before the time limit, so a box that runs out loses its panel in one call
// and its lines in the next. With start 12.0 and seconds 3.0 the box still stands at exactly 15.0;
// the first frame past that removes the panel.
void text_box_frame() {
  if (text_box.close_pending != 0) {
    if (text_box.free_lines != 0) free_lines_and_controls();
    text_box.close_pending = 0;
    overlay_callback = nullptr;
  }
  if (text_box.seconds > 0.0f && match_screen_clock - text_box.start > text_box.seconds) {
    remove_text_box_panel();
    text_box.free_lines = 1;
    text_box.close_pending = 1;
    overlay_callback = text_box_frame;
  }
}

// The line pointers refer to the live buffers and are valid only until the box's lines are freed.
TEXT_BOX_VIEW text_box_view() {
  TEXT_BOX_VIEW view;
  view.panel = text_box.panel;
  for (int32_t i = 0; i < TEXT_BOX_LINES && text_box.lines[i] != nullptr; ++i) {
    view.line_x[i] = text_box.lines[i]->x;
    view.line_y[i] = text_box.lines[i]->y;
    view.lines[i] = text_box.buffers[i];
    view.line_count = i + 1;
  }
  return view;
}

void open_in_game_menus() {
  // A second call must not load the fonts again, since the handles of the first set would be
  // overwritten without being freed.
  if (menus_open != 0) return;
  enable_menu_keys();
  enable_menu_joystick(1);
  select_menu_joystick(-1);
  init_sprite_engine();
  message_pump();
  clear_icon_table();
  message_pump();
  // In the match text is drawn at once, so a frame's glyphs gather on their page until the frame is
  // drawn: a page full of settings rows (the key page's) needs more room than a font's default.
  static const std::array<int32_t, FONT_MAX_PAGES> in_game_capacities = [] {
    std::array<int32_t, FONT_MAX_PAGES> a{};
    a.fill(IN_GAME_PAGE_QUADS);
    return a;
  }();
  for (const IN_GAME_FONT& f : IN_GAME_FONTS)
    set_front_end_font(f.handle_number, load_font_pair(f.definition, in_game_capacities.data()));
  if (is_software() == 0) defer_text(0);
  set_pointer_icon(&icon_template(TEMPLATE_POINTER).slots[0]);
  menus_open = 1;
}

void close_in_game_menus() {
  for (const IN_GAME_FONT& f : IN_GAME_FONTS) {
    const int32_t handle = front_end_font(f.handle_number);
    if (handle >= 0) free_font(handle);
    // Resetting to -1 keeps a later front_end_font from returning a freed font and lets this
    // function run twice without freeing anything twice.
    set_front_end_font(f.handle_number, -1);
  }
  menus_open = 0;
}

bool in_game_menus_open() { return menus_open != 0; }

void in_game_fade() {
  trace_front_end("fade");
  mark_front_end("fade");
  redraw_match_screen();
  // Both pictures are taken before any backdrop is drawn: the back surface holds the match just
  // redrawn, the front surface what the player last saw. Each is an array this function must
  // delete.
  uint32_t* new_picture = grabbed_surface_to_picture(engine_back_surface());
  uint32_t* old_picture = grabbed_surface_to_picture(engine_front_surface());
  if (!match.is_paused()) match.pause(true);
  load_backdrop_tiles();
  destroy_all_backdrops();
  // Ends the frame the screen runner opened, because the fade begins and ends frames of its own;
  // the frame_begin after the fade restores the balance.
  frame_end();
  play_fade_picture(old_picture, FADE_WAY_OUT);
  delete[] old_picture;
  play_fade_picture(new_picture, FADE_WAY_IN);
  delete[] new_picture;
  free_backdrop_tiles();
  match.resume(true);
  // The screen runner goes on with the frame it opened, which shows the match again (its textures
  // back): begun afresh, it would flash black between the faded-in picture and the next frame.
  frame_begin();
  draw_match();
}

void in_game_overlays_reset() {
  clear_panel_boxes();
  // Must come before the state is overwritten, or the icons and buffers would be lost. The in-game
  // fonts are only forgotten here; close_in_game_menus is what frees them.
  free_line_icons();
  text_box = TEXT_BOX_STATE();
  overlay_callback = nullptr;
  match_screen_clock = 0.0f;
  if (pause_control_list != nullptr) free_control_list(&pause_control_list);
  menus_open = 0;
}
