/*
 * Collects a frame's sprites, text and callbacks as commands and draws them later in a fixed
 * order. The queue functions append to the current buffer of a rotating list or to a single-frame
 * block list; draw_sprite_lists draws them, by rising depth for the main and overlay lists, and
 * rotate_command_lists then recycles the oldest buffers. HARDWARE_SPRITE_LAYOUT chooses at compile
 * time between bank quads and the 8-bit engine. The 8-bit path first erases the commands of two
 * frames ago by reading their sprites again, so queued sprite data must stay readable that long.
 */
#include "menu/sprite_lists.h"

#include "core/fatal_error.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/window_shell.h"
#include "menu/draw_path.h"
#include "menu/engine_routines.h"
#include "menu/hardware_fonts.h"
#include "menu/palettised_display.h"
#include "menu/span_writers.h"
#include "menu/sprite_banks.h"
#include "menu/sprite_engine_8bit.h"
#include "platform/surface.h"

namespace {

// Keeps three frames of commands. Rotation moves current from 0 to 2 to 1 and back to 0, so the
// buffer just filled becomes the previous one and the oldest is taken over for new commands.
template <typename RECORD, int32_t RECORDS>
struct ROTATING_LIST {
  RECORD buffers[3][RECORDS];
  int32_t write[3] = {0, 0, 0};
  int32_t current = 0;  // the buffer receiving commands; current + 1 is the previous, + 2 before that

  RECORD* buffer() { return buffers[current]; }
  int32_t before_previous() const { return (current + 2) % 3; }
  // The new record, or fatal once the write position reaches the last record: that one is the guard.
  RECORD& append(int32_t fatal_code) {
    RECORD& r = buffers[current][write[current]];
    // The count moves on before the check, so a list of 800 records takes 799 commands. The spare
    // record leaves room for the end marker that queue_text_sprite writes after each command.
    if (++write[current] >= RECORDS) fatal_error(fatal_code);
    return r;
  }
  void rotate() {
    const int32_t before_previous = (current + 2) % 3;
    current = before_previous;
    // Only the count is reset; the old records stay in the buffer, so a list read up to a null
    // sprite needs a fresh marker.
    write[current] = 0;
  }
};

// The lists are a few hundred kilobytes; they live for the whole run.
ROTATING_LIST<SPRITE_COMMAND, MAIN_LIST_RECORDS>& main_list() {
  static auto* list = new ROTATING_LIST<SPRITE_COMMAND, MAIN_LIST_RECORDS>();
  return *list;
}
ROTATING_LIST<SPRITE_COMMAND, OVERLAY_LIST_RECORDS>& overlay_list() {
  static auto* list = new ROTATING_LIST<SPRITE_COMMAND, OVERLAY_LIST_RECORDS>();
  return *list;
}
ROTATING_LIST<TEXT_SPRITE_COMMAND, TEXT_SPRITE_LIST_RECORDS>& text_sprite_list() {
  static auto* list = new ROTATING_LIST<TEXT_SPRITE_COMMAND, TEXT_SPRITE_LIST_RECORDS>();
  return *list;
}

// Holds one frame's blocks with no older buffers; rotate_command_lists empties it.
struct BLOCK_LIST {
  TEXT_BLOCK_COMMAND records[TEXT_BLOCK_LIST_RECORDS];
  int32_t write = 0;
  void append(const TEXT_BLOCK_COMMAND& c) {
    records[write] = c;
    if (++write >= TEXT_BLOCK_LIST_RECORDS) fatal_error(211);
    // The blank record ends blit_picture_blocks at its null surface, and the check above keeps a
    // slot for it.
    records[write] = TEXT_BLOCK_COMMAND{};
  }
};
BLOCK_LIST picture_blocks;
BLOCK_LIST restore_boxes;

constexpr int32_t FATAL_TOO_MANY_SPRITES = 209;
constexpr int32_t FATAL_TOO_MANY_TEXT_SPRITES = 210;

SPRITE_COMMAND& append_command(int32_t mode) {
  // The list bit, 0x100, does not fit a command's 8-bit mode, so it is tested on the caller's full
  // value.
  if ((mode & SPRITE_OVERLAY_LIST) != 0) return overlay_list().append(FATAL_TOO_MANY_SPRITES);
  return main_list().append(FATAL_TOO_MANY_SPRITES);
}

// Since 0x7FFF marks a drawn command, a caller's 0x7FFF is stored as 0x7FFE and still gets drawn.
// Depth is cut to 16 bits, so -1 becomes 0xFFFF, which draw_sorted_commands passes over.
uint16_t stored_depth(int32_t depth) {
  const uint16_t d = static_cast<uint16_t>(depth);
  return d == SPRITE_DRAWN_DEPTH ? static_cast<uint16_t>(SPRITE_DRAWN_DEPTH - 1) : d;
}

// The 8-bit engine: a command through the plain or plus-33 writer tables, rescaled first when its
// scale is not natural.
void draw_command_8bit(const void* sprite, int32_t x, int32_t y, int32_t mode, int32_t scale, int32_t clip) {
  const uint8_t* packed = rescaled_sprite(static_cast<const uint8_t*>(sprite), scale);
  if (packed == nullptr) return;
  const bool plus_33 = (mode & SPRITE_PLUS_33) != 0;
  draw_sprite_8bit(packed, x, y, mode, sprite_clip_state(clip), plus_33 ? PLAIN_PLUS_33_WRITERS : PLAIN_WRITERS,
                   plus_33 ? MIRRORED_PLUS_33_WRITERS : MIRRORED_WRITERS);
}

// Rescaling again by the same scale gives the same masks the draw used, so the erased footprint
// matches it.
void erase_command_8bit(const void* sprite, int32_t x, int32_t y, int32_t mode, int32_t scale, int32_t clip) {
  const uint8_t* packed = rescaled_sprite(static_cast<const uint8_t*>(sprite), scale);
  if (packed == nullptr) return;
  // The footprint the draw left: mirrored only when the draw mirrored.
  const bool mirrored = (mode & SPRITE_MIRRORED) != 0 && (mode & SPRITE_UNCLIPPED) == 0;
  erase_sprite_8bit(packed, x, y, mirrored, sprite_clip_state(clip));
}

void execute_command(const SPRITE_COMMAND& c) {
  // The whole byte is compared because 0x69 shares bits with the sprite modes, among them 0x20 and
  // 0x40. A sprite queued with exactly this mode would be taken for a callback.
  if (c.mode == SPRITE_CALLBACK_MODE) {
    // Coordinates are handed over unsigned, so -1 arrives as 65535.
    if (c.callback != nullptr) c.callback(c.value, static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.y), c.data);
    return;
  }
  if constexpr (!HARDWARE_SPRITE_LAYOUT) {
    if (c.sprite != nullptr) draw_command_8bit(c.sprite, c.x, c.y, c.mode, c.scale, c.clip);
    return;
  }
  SPRITE_ENTRY* bank = sprite_bank_holding(c.sprite);
  // Scale is a divisor below, so 0 must not get past this line.
  if (bank == nullptr || c.scale == 0) return;
  // Quads are placed from the screen's centre: on a width of 640, x = 400 becomes 80.
  const float x = static_cast<float>(c.x - screen_width() / 2);
  const float y = static_cast<float>(c.y - screen_height() / 2);
  const float k = 256.0f / static_cast<float>(c.scale);
  int32_t flip = 0;
  // Flip and mirror bits count only for an unrotated sprite; with an angle set they are ignored.
  if (c.angle == 0.0f) {
    if ((c.mode & SPRITE_FLIP) != 0) flip |= 1;
    if ((c.mode & SPRITE_MIRROR) != 0) flip |= 2;
  }
  bank->draw_quad(*static_cast<const SPRITE_FRAME*>(c.sprite), x, y, k, flip, c.angle, c.clip, c.alpha);
}

void fill_block(TEXT_BLOCK_COMMAND& b, void* surface, int32_t x, int32_t y, int32_t width, int32_t height, int32_t count,
                int32_t clip) {
  b.surface = surface;
  b.x = static_cast<int16_t>(x);
  b.y = static_cast<int16_t>(y);
  b.width = static_cast<uint16_t>(width);
  b.height = static_cast<uint16_t>(height);
  b.count = static_cast<uint8_t>(count);
  b.clip = static_cast<uint8_t>(clip);
}

void erase_commands(const SPRITE_COMMAND* first, const SPRITE_COMMAND* end) {
  for (const SPRITE_COMMAND* c = first; c != end; ++c) {
    // A callback has no sprite whose footprint could be restored, and its mode byte must not be
    // read as flags, so it is tested for first.
    if (c->mode == SPRITE_CALLBACK_MODE || (c->mode & SPRITE_NEVER_ERASED) != 0 || c->sprite == nullptr) continue;
    erase_command_8bit(c->sprite, c->x, c->y, c->mode, c->scale, c->clip);
  }
}

void draw_text_sprites(const TEXT_SPRITE_COMMAND* c) {
  // Text is drawn in queue order up to the null sprite, with no depth sort, and mode 0 makes it
  // clipped and unmirrored.
  for (; c->sprite != nullptr; ++c) draw_command_8bit(c->sprite, c->x, c->y, 0, c->scale, c->clip);
}

void erase_text_sprites(const TEXT_SPRITE_COMMAND* c) {
  for (; c->sprite != nullptr; ++c) erase_command_8bit(c->sprite, c->x, c->y, 0, c->scale, c->clip);
}

// Source edges move by the same amounts as destination edges, which keeps the blit one to one: a
// left edge at -10 cut to 0 moves the source's left edge from 0 to 10.
void cut_to(platform::RECT_I* d, platform::RECT_I* s, int32_t left, int32_t right, int32_t top, int32_t bottom) {
  if (d->left < left) { s->left += left - d->left; d->left = left; }
  if (d->right > right) { s->right -= d->right - right; d->right = right; }
  if (d->top < top) { s->top += top - d->top; d->top = top; }
  if (d->bottom > bottom) { s->bottom -= d->bottom - bottom; d->bottom = bottom; }
}

// A block's destination cut to its clip rectangle (and the surface), the source moved by the same
// amounts; false when nothing is left of either.
bool cut_block(const TEXT_BLOCK_COMMAND& b, platform::RECT_I* destination, platform::RECT_I* source) {
  const uint16_t* r = clip_rects[b.clip < 8 ? b.clip : 0];
  *destination = {b.x, b.y, b.x + b.width, b.y + b.height};
  *source = {0, 0, b.width, b.height};
  cut_to(destination, source, r[0], r[1], r[2], r[3]);
  const platform::SURFACE* drawing = palettised_back_buffer();
  if (drawing != nullptr) cut_to(destination, source, 0, drawing->desc.width, 0, drawing->desc.height);
  return destination->right > destination->left && destination->bottom > destination->top &&
         source->right > source->left && source->bottom > source->top;
}

void restore_boxes_from_backdrop(const BLOCK_LIST& boxes) {
  platform::SURFACE* backdrop = palettised_backdrop();
  platform::SURFACE* drawing = palettised_back_buffer();
  // The boxes' surface field is not read here, since the pixels come from the backdrop, so this
  // loop goes by the count alone.
  for (int32_t i = 0; i < boxes.write; ++i) {
    platform::RECT_I d, s;
    if (!cut_block(boxes.records[i], &d, &s)) continue;
    // The backdrop at the same place.
    surface_blit(backdrop, drawing, &d, &d);
  }
}

void blit_picture_blocks(const BLOCK_LIST& blocks) {
  platform::SURFACE* drawing = palettised_back_buffer();
  for (int32_t i = 0; i < blocks.write && blocks.records[i].surface != nullptr; ++i) {
    const TEXT_BLOCK_COMMAND& b = blocks.records[i];
    platform::RECT_I d, s;
    if (!cut_block(b, &d, &s)) continue;
    auto* picture = static_cast<platform::SURFACE*>(b.surface);
    // A count of 0 also puts the picture into the palettised background, not just into the drawing
    // surface.
    if (b.count == 0) surface_blit(picture, palettised_background(), &s, &d);
    surface_blit(picture, drawing, &s, &d);
  }
}

// The frame of the 8-bit engine: what was drawn two frames ago is erased from the buffer about to be
// drawn, then the overlay, blocks, text sprites and main list go on.
void draw_sprite_lists_8bit() {
  auto& overlay = overlay_list();
  auto& main = main_list();
  auto& text = text_sprite_list();
  sprite_engine_set_surface(lock_surface(0));
  // These buffers are the ones rotation hands to new commands at the end of this function, so this
  // is the last chance to erase what they describe.
  const int32_t main_old = main.before_previous(), text_old = text.before_previous();
  erase_commands(main.buffers[main_old], main.buffers[main_old] + main.write[main_old]);
  erase_text_sprites(text.buffers[text_old]);
  unlock_surface(0, nullptr);
  // The boxes go on after old sprites are erased and before new ones are drawn, so they cannot
  // cover this frame's sprites. The blits run with the surface unlocked.
  restore_boxes_from_backdrop(restore_boxes);
  sprite_engine_set_surface(lock_surface(0));
  const int32_t overlay_old = overlay.before_previous();
  erase_commands(overlay.buffers[overlay_old], overlay.buffers[overlay_old] + overlay.write[overlay_old]);
  draw_sorted_commands(overlay.buffer(), overlay.buffer() + overlay.write[overlay.current]);
  unlock_surface(0, nullptr);
  blit_picture_blocks(picture_blocks);
  sprite_engine_set_surface(lock_surface(0));
  draw_text_sprites(text.buffer());
  draw_sorted_commands(main.buffer(), main.buffer() + main.write[main.current]);
  unlock_surface(0, nullptr);
  // With a null base the engine's draw and erase return at once, so a call between frames cannot
  // write through the address of an ended lock.
  sprite_engine_set_surface(nullptr);
  rotate_command_lists();
}

}  // namespace

void queue_sprite(const void* sprite, int32_t x, int32_t y, int32_t mode, int32_t depth, int32_t scale, int32_t clip) {
  queue_sprite_rotated(sprite, x, y, mode, depth, scale, clip, 0.0f);
}

void queue_sprite_rotated(const void* sprite, int32_t x, int32_t y, int32_t mode, int32_t depth, int32_t scale,
                          int32_t clip, float angle) {
  SPRITE_COMMAND c;
  c.sprite = sprite;
  c.x = static_cast<int16_t>(x);
  c.y = static_cast<int16_t>(y);
  c.depth = stored_depth(depth);
  c.mode = static_cast<uint8_t>(mode);
  c.scale = static_cast<uint16_t>(scale);
  c.clip = static_cast<uint8_t>(clip);
  // The angle is used by draw_quad alone; the 8-bit path draws the sprite unrotated.
  c.angle = angle;
  append_command(mode) = c;
}

void queue_callback(SPRITE_CALLBACK function, uint32_t value, int32_t x, int32_t y, int32_t mode, int32_t depth,
                    uintptr_t data) {
  SPRITE_COMMAND c;
  c.callback = function;
  c.x = static_cast<int16_t>(x);
  c.y = static_cast<int16_t>(y);
  c.depth = stored_depth(depth);
  // The caller's mode only picks the list; the stored mode is the callback marker.
  c.mode = SPRITE_CALLBACK_MODE;
  c.value = value;
  c.data = data;
  append_command(mode) = c;
}

void queue_text_sprite(const void* sprite, int32_t x, int32_t y, int32_t scale, int32_t clip) {
  auto& list = text_sprite_list();
  TEXT_SPRITE_COMMAND& c = list.append(FATAL_TOO_MANY_TEXT_SPRITES);
  c.sprite = sprite;
  c.x = static_cast<int16_t>(x);
  c.y = static_cast<int16_t>(y);
  c.scale = static_cast<uint16_t>(scale);
  c.clip = static_cast<uint8_t>(clip);
  // Without this marker, commands left in the recycled buffer from an earlier frame would be drawn
  // after the new ones.
  list.buffer()[list.write[list.current]] = TEXT_SPRITE_COMMAND{};
}

void queue_text_block(void* surface, int32_t x, int32_t y, int32_t width, int32_t height, int32_t count, int32_t clip) {
  TEXT_BLOCK_COMMAND b;
  fill_block(b, surface, x, y, width, height, count, clip);
  picture_blocks.append(b);
}

void queue_restore_box(void* surface, int32_t x, int32_t y, int32_t width, int32_t height, int32_t count, int32_t clip) {
  TEXT_BLOCK_COMMAND b;
  fill_block(b, surface, x, y, width, height, count, clip);
  restore_boxes.append(b);
}

// Each round scans the whole range for the lowest undrawn depth, so n records cost about n x n
// steps. Depths 5, 2, 5 draw as 2, then the first 5, then the second, because the strict
// comparison keeps the earlier of equals.
void draw_sorted_commands(SPRITE_COMMAND* first, SPRITE_COMMAND* end) {
  for (;;) {
    SPRITE_COMMAND* candidate = nullptr;
    for (SPRITE_COMMAND* c = first; c != end; ++c) {
      if (c->depth >= SPRITE_DRAWN_DEPTH) continue;
      if (candidate == nullptr || c->depth < candidate->depth) candidate = c;
    }
    if (candidate == nullptr) return;
    // Only the depth is overwritten; sprite, position, mode and scale stay for the erase two
    // frames later.
    candidate->depth = SPRITE_DRAWN_DEPTH;
    // The range is fixed on entry, so a command that a callback appends to the same list lies past
    // its end and is not drawn in this pass.
    execute_command(*candidate);
  }
}

void draw_sprite_lists() {
  // The 8-bit frame rotates the lists itself, so it must return before the rotation below.
  if constexpr (!HARDWARE_SPRITE_LAYOUT) {
    draw_sprite_lists_8bit();
    return;
  }
  auto& overlay = overlay_list();
  auto& main = main_list();
  overlay_begin();
  draw_sorted_commands(overlay.buffer(), overlay.buffer() + overlay.write[overlay.current]);
  if (text_overlay() != 0) overlay_begin();
  overlay_end();
  draw_queued_text();
  overlay_begin();
  overlay_end();
  draw_sorted_commands(main.buffer(), main.buffer() + main.write[main.current]);
  // Rotation has to follow both draws: it makes another buffer current with a count of 0, and a
  // later draw would find nothing.
  rotate_command_lists();
  null_callback();
  overlay_end();
}

void rotate_command_lists() {
  main_list().rotate();
  overlay_list().rotate();
  auto& text = text_sprite_list();
  text.rotate();
  // The main and overlay lists are read by count, but the text list is read up to a null sprite,
  // so even an empty one must begin with it.
  text.buffer()[0] = TEXT_SPRITE_COMMAND{};
  picture_blocks.write = 0;
  picture_blocks.records[0] = TEXT_BLOCK_COMMAND{};
  restore_boxes.write = 0;
  restore_boxes.records[0] = TEXT_BLOCK_COMMAND{};
}

void init_sprite_engine() {
  install_menu_engine_routines();
  // Stepping through packed rows depends on these counts, so this must run before the 8-bit engine
  // draws or erases.
  build_bit_count_table();
  // A later sprite_engine_set_size builds these tables again for its own width.
  build_column_clip_tables(screen_width());
  for (int32_t b = 0; b < 3; ++b) {
    main_list().write[b] = 0;
    overlay_list().write[b] = 0;
  }
}

void null_callback() {}

// Multiplying before dividing keeps the fraction to the end: on a screen 800 wide, x = 5 gives
// 4000 / 640 = 6.
int32_t scale_x(int32_t x) { return x * screen_width() / 640; }
int32_t scale_y(int32_t y) { return y * screen_height() / 480; }

// The view points into the live buffer and its count is a snapshot, so take a new one after
// queueing or rotation.
COMMAND_LIST_VIEW current_main_list() { return {main_list().buffer(), main_list().write[main_list().current]}; }
COMMAND_LIST_VIEW current_overlay_list() {
  return {overlay_list().buffer(), overlay_list().write[overlay_list().current]};
}
int32_t current_text_sprite_count() { return text_sprite_list().write[text_sprite_list().current]; }
const TEXT_SPRITE_COMMAND* current_text_sprites() { return text_sprite_list().buffer(); }
int32_t text_block_count() { return picture_blocks.write; }
int32_t restore_box_count() { return restore_boxes.write; }

void sprite_lists_reset() {
  for (int32_t b = 0; b < 3; ++b) {
    main_list().write[b] = 0;
    overlay_list().write[b] = 0;
    text_sprite_list().write[b] = 0;
    // All three buffers get a marker, since the erase pass reads an older one without looking at
    // its count.
    text_sprite_list().buffers[b][0] = TEXT_SPRITE_COMMAND{};
  }
  main_list().current = overlay_list().current = text_sprite_list().current = 0;
  picture_blocks.write = 0;
  restore_boxes.write = 0;
}
