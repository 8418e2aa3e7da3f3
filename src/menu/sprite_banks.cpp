/*
 * Loads icon sets into ten slots, draws their frames as textured quads and answers questions about
 * sprite handles. HARDWARE_SPRITE_LAYOUT picks at compile time between frames on texture pages and
 * one block of packed sprites, each with its own slot array. Loading checks the offsets in the
 * caller's table and then overwrites them with addresses inside the bank; freeing writes the
 * offsets back, so that table must outlive the bank. A draw fills the buffers of one page, sends
 * them to the renderer and empties them, under settings shared by all banks.
 */
#include "menu/sprite_banks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/file_io.h"
#include "core/labelled_allocator.h"
#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/software_rasteriser.h"
#include "engine/engine_start.h"
#include "engine/render_states.h"
#include "engine/texture_manager.h"
#include "engine/window_shell.h"
#include "menu/draw_path.h"
#include "menu/packed_sprite.h"

namespace {

constexpr int32_t PAGE_VERTICES = SPRITE_PAGE_QUADS * 4;
constexpr int32_t PAGE_INDICES = SPRITE_PAGE_QUADS * 6;

// A null entry marks a free slot, and the index is the bank handle given to callers.
SPRITE_ENTRY* banks[SPRITE_BANK_SLOTS] = {};
SW_SPRITE_BANK* software_banks[SPRITE_BANK_SLOTS] = {};

struct SPRITE_SETTINGS {
  int32_t filtering = 0;
  int32_t last_pixel = 0;
  float pixel_offset = 0.0f;
};
SPRITE_SETTINGS settings;

// Callers go straight on after their checks, relying on this not to return. Text beyond 599
// characters is cut off.
[[noreturn]] void bank_fatal(const char* what, const std::string& file) {
  char text[600];
  std::snprintf(text, sizeof text, "%s: %s", what, file.c_str());
  fatal_error_text(text, 0, 0, __FILE__, __LINE__);
}

// Gives raw memory without running constructors, so types whose default values matter are built in
// place afterwards.
template <typename T>
T* alloc_array(int32_t count, const char* label) {
  return static_cast<T*>(mem_alloc(static_cast<int32_t>(sizeof(T)) * count, label));
}

// The offsets of the table file go into the caller's table; a file longer than the table, or not
// made of whole offsets, would overrun it.
void read_offset_table(const std::string& name, SPRITE_TABLE_WORD* table, int32_t table_words) {
  int32_t size = 0;
  void* bytes = file_load_sized(name.c_str(), &size);
  std::vector<uint32_t> offsets;
  std::string problem;
  const bool good = parse_sprite_offsets(static_cast<const uint8_t*>(bytes), static_cast<size_t>(size), offsets, problem);
  // The parsed offsets are a separate copy, so the file buffer can go before the checks that may
  // end the program.
  mem_free(bytes);
  if (!good) bank_fatal("Sprite offset table is not whole 32-bit offsets", name);
  if (offsets.size() > static_cast<size_t>(table_words)) bank_fatal("Sprite offset table longer than its sprite table", name);
  // Words past the file's last offset keep what the caller had in them, yet loading still checks
  // and relocates them if the bank has that many sprites.
  for (size_t i = 0; i < offsets.size(); ++i) table[i] = offsets[i];
}

std::vector<SPRITE_FRAME> read_frames(const std::string& name) {
  int32_t size = 0;
  void* bytes = file_load_sized(name.c_str(), &size);
  std::vector<SPRITE_FRAME> frames;
  std::string problem;
  const bool good = parse_sprite_frames(static_cast<const uint8_t*>(bytes), static_cast<size_t>(size), frames, problem);
  mem_free(bytes);
  if (!good) bank_fatal(("Sprite file cut short (" + problem + ")").c_str(), name);
  // The frames are returned by value and depend on no file memory; load_sprite_bank copies them
  // into the bank.
  return frames;
}

void free_bank(SPRITE_ENTRY* bank) {
  for (int32_t p = 0; p < bank->page_count; ++p) {
    SPRITE_PAGE& page = bank->pages[p];
    texture_release(page.texture, 1);
    mem_free(page.vertices);
    mem_free(page.texcoords);
    mem_free(page.indices);
    mem_free(page.colours);
  }
  mem_free(bank->pages);
  // Turns handles back into file offsets while the frame array still exists, since the index is
  // the distance from its start. The file's record size is used, not sizeof: a handle to frame 2
  // becomes 2 * SPRITE_FRAME_FILE_BYTES. Words beyond relocated were never turned into handles and
  // are left alone.
  for (int32_t i = 0; i < bank->relocated; ++i) {
    const SPRITE_FRAME* frame = reinterpret_cast<const SPRITE_FRAME*>(bank->handle_table[i]);
    bank->handle_table[i] = static_cast<SPRITE_TABLE_WORD>(frame - bank->frames) * SPRITE_FRAME_FILE_BYTES;
  }
  mem_free(bank->frames);
  // The bank was built by placement new in mem_alloc memory, so it is destroyed by hand and then
  // released with mem_free.
  bank->~SPRITE_ENTRY();
  mem_free(bank);
}

const SPRITE_FRAME* as_frame(const void* handle) { return static_cast<const SPRITE_FRAME*>(handle); }
const uint8_t* as_packed(const void* handle) { return static_cast<const uint8_t*>(handle); }

int32_t load_software_bank(const char* name, SPRITE_TABLE_WORD* handle_table, int32_t table_words) {
  int32_t slot = 0;
  while (slot < SPRITE_BANK_SLOTS && software_banks[slot] != nullptr) ++slot;
  // A full set of slots is reported before any file is read, so the caller's table is still
  // unchanged.
  if (slot == SPRITE_BANK_SLOTS) return -1;
  const std::string data_name = software_bank_data_name(name);
  const std::string offsets_name = software_bank_offset_name(data_name);
  read_offset_table(offsets_name, handle_table, table_words);
  int32_t size = 0;
  auto* data = static_cast<uint8_t*>(file_load_sized(data_name.c_str(), &size));
  const int32_t count = count_packed_sprites(data, static_cast<size_t>(size));
  if (count < 0) bank_fatal("Sprite runs past the end of its bank", data_name);
  // The smaller count keeps the loops inside the caller's table.
  const int32_t relocated = std::min(count, table_words);
  for (int32_t i = 0; i < relocated; ++i) {
    // Checking comes before the first word is changed, because the words must still be plain
    // offsets here.
    if (packed_sprite_at(data, static_cast<size_t>(size), handle_table[i]) == 0) {
      bank_fatal("Sprite offset outside the sprite data", offsets_name);
    }
  }
  SW_SPRITE_BANK* bank = new (mem_alloc(sizeof(SW_SPRITE_BANK), "SW_SPRITE_BANK new")) SW_SPRITE_BANK();
  // The bank keeps the loaded file itself as its sprite data; free_software_bank releases it.
  bank->data = data;
  bank->data_size = size;
  bank->sprite_count = count;
  bank->handle_table = handle_table;
  // Adding the block's address makes an offset a handle: offset 0 becomes the address of data.
  // Freeing subtracts the same address, so data must not move in between.
  for (int32_t i = 0; i < relocated; ++i) handle_table[i] += reinterpret_cast<SPRITE_TABLE_WORD>(data);
  bank->relocated = relocated;
  software_banks[slot] = bank;
  return slot;
}

void free_software_bank(SW_SPRITE_BANK* bank) {
  for (int32_t i = 0; i < bank->relocated; ++i) bank->handle_table[i] -= reinterpret_cast<SPRITE_TABLE_WORD>(bank->data);
  mem_free(bank->data);
  bank->~SW_SPRITE_BANK();
  mem_free(bank);
}

void clip_rect_overlay(int32_t clip, float* left, float* right, float* top, float* bottom) {
  // A clip number outside 0 to 7 falls back to rectangle 0.
  const uint16_t* r = clip_rects[clip >= 0 && clip < 8 ? clip : 0];
  // Moves the origin to the screen centre: on a screen 640 wide, edges 0 and 640 become -320 and
  // 320.
  const float half_w = static_cast<float>(screen_width() / 2), half_h = static_cast<float>(screen_height() / 2);
  *left = r[0] - half_w;
  *right = r[1] - half_w;
  *top = r[2] - half_h;
  *bottom = r[3] - half_h;
}

// The software renderer draws the quad straight into the back buffer in client pixels.
void draw_software_quad(const SPRITE_PAGE& page) {
  const float cw = static_cast<float>(viewport_client_width()), ch = static_cast<float>(viewport_client_height());
  const float sx = cw / static_cast<float>(screen_width()), sy = ch / static_cast<float>(screen_height());
  RASTER_VERTEX quad[4];
  // Reads the first four vertices of the page, which are the current quad because draw_quad
  // empties the page after each draw. With a 640 screen and a 1280 client area, x = -320 scales to
  // -640 and shifts by 640 to client pixel 0.
  for (int32_t i = 0; i < 4; ++i) {
    quad[i].x = page.vertices[i].x * sx + cw / 2;
    quad[i].y = page.vertices[i].y * sy + ch / 2;
    quad[i].u = page.texcoords[2 * i];
    quad[i].v = page.texcoords[2 * i + 1];
  }
  raster_quad_pages(1)[0] = texture_texels(page.texture);
  raster_draw_quads(quad, 4);
}

}  // namespace

bool clip_textured_rect(TEXTURED_RECT& r, int32_t clip) {
  float left, right, top, bottom;
  clip_rect_overlay(clip, &left, &right, &top, &bottom);
  // The comparisons are strict, so a rectangle that just touches an edge passes and is cut to zero
  // size.
  if (r.y1 < top || bottom < r.y0 || right < r.x0 || r.x1 < left) return false;
  if (r.y0 < top) {
    // Having passed the test above, y1 is at least top and y0 is below it, so the divisor is
    // positive. With y0 = -260, y1 = -220, top = -240 and v from 0 to 1, v_top becomes 20 / 40 =
    // 0.5. The edge moves afterwards because the ratio needs its old value. Flipped coordinates
    // work as well, as the difference keeps its sign.
    r.v_top += (r.v_bottom - r.v_top) * (top - r.y0) / (r.y1 - r.y0);
    r.y0 = top;
  }
  if (bottom < r.y1) {
    // Starts from the top edge as already cut; texture per pixel is unchanged by that cut, so the
    // proportion still holds.
    r.v_bottom -= (r.v_bottom - r.v_top) * (r.y1 - bottom) / (r.y1 - r.y0);
    r.y1 = bottom;
  }
  if (r.x0 < left) {
    r.u_left += (r.u_right - r.u_left) * (left - r.x0) / (r.x1 - r.x0);
    r.x0 = left;
  }
  if (right < r.x1) {
    r.u_right -= (r.u_right - r.u_left) * (r.x1 - right) / (r.x1 - r.x0);
    r.x1 = right;
  }
  return true;
}

bool SPRITE_ENTRY::holds(const void* handle) const {
  // std::less orders pointers into unrelated arrays, where a plain comparison gives an unspecified
  // result; the handle may belong to another bank.
  const std::less<const void*> before;
  return frame_count > 0 && !before(handle, frames) && before(handle, frames + frame_count);
}

void SPRITE_ENTRY::draw_quad(const SPRITE_FRAME& f, float px, float py, float k, int32_t flip, float angle, int32_t clip,
                             uint8_t alpha) {
  // The scaled origin places the hot spot on (px, py): px = 100, x_origin = 8 and k = 2 give x0 =
  // 84. The pixel offset is not scaled and stretches just the right and bottom edges.
  float x0 = px - static_cast<float>(f.x_origin) * k;
  float y0 = py - static_cast<float>(f.y_origin) * k;
  float x1 = x0 + static_cast<float>(f.width) * k + settings.pixel_offset;
  float y1 = y0 + static_cast<float>(f.height) * k + settings.pixel_offset;
  float ul = f.u_left, ur = f.u_right, vt = f.v_top, vb = f.v_bottom;
  // Flips swap texture coordinates and leave the corners in place, so the rectangle around the hot
  // spot is the same for a flipped sprite.
  if ((flip & 1) != 0) std::swap(vt, vb);
  if ((flip & 2) != 0) std::swap(ul, ur);
  QUAD_POINT corners[4];
  if (angle == 0.0f) {
    TEXTURED_RECT r{x0, y0, x1, y1, ul, ur, vt, vb};
    // Returns before anything is added to the page, so its counts stay at zero.
    if (!clip_textured_rect(r, clip)) return;
    x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
    ul = r.u_left, ur = r.u_right, vt = r.v_top, vb = r.v_bottom;
    corners[0] = {x0, y0, 0};
    corners[1] = {x1, y0, 0};
    corners[2] = {x1, y1, 0};
    corners[3] = {x0, y1, 0};
  } else {
    const float a = angle * 0.017453292f;
    const float c = std::cos(a), s = std::sin(a);
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int32_t i = 0; i < 4; ++i) {
      const float dx = xs[i] - px, dy = ys[i] - py;
      // Rotates about (px, py): at 90 degrees a corner 10 to the right of the hot spot moves to 10
      // greater in y.
      corners[i] = {c * dx - s * dy + px, s * dx + c * dy + py, 0};
    }
  }
  // The page number refers to this bank's own pages, so the frame must come from this bank.
  SPRITE_PAGE& page = pages[f.page];
  const float uv[8] = {ul, vt, ur, vt, ur, vb, ul, vb};
  // Two triangles sharing the diagonal from corner 1 to corner 3.
  static constexpr uint32_t QUAD_INDICES[6] = {0, 1, 3, 1, 2, 3};
  const int32_t first = page.vertex_count;
  for (int32_t i = 0; i < 4; ++i) {
    page.vertices[first + i] = corners[i];
    page.texcoords[2 * (first + i)] = uv[2 * i];
    page.texcoords[2 * (first + i) + 1] = uv[2 * i + 1];
    uint8_t* colour = page.colours + 4 * (first + i);
    colour[0] = colour[1] = colour[2] = 255;
    // Alpha 0 stands for opaque, so a caller cannot ask for a fully transparent sprite.
    colour[3] = alpha != 0 ? alpha : 255;
  }
  for (int32_t i = 0; i < 6; ++i) page.indices[page.index_count + i] = static_cast<uint32_t>(first) + QUAD_INDICES[i];
  page.vertex_count += 4;
  page.texcoord_count += 4;
  page.index_count += 6;
  if (is_software() != 0) {
    draw_software_quad(page);
  } else {
    // The current render state is saved here and put back after the draw, so later drawing doesn't
    // inherit the sprite settings.
    const int32_t filtering = render_filtering(), zbuffer = render_zbuffer(), blend = render_alpha_blend();
    const int32_t spare = render_spare_flag(), last_pixel = render_last_pixel();
    render_set_filtering(settings.filtering);
    render_set_zbuffer(0);
    render_set_alpha_blend(1);
    render_set_spare_flag(0);
    render_set_last_pixel(settings.last_pixel);
    texture_bind(page.texture);
    // The cast needs QUAD_POINT to keep the same memory layout as VECTOR_3D.
    draw_set_vertices(page.vertex_count, 1, reinterpret_cast<VECTOR_3D*>(page.vertices));
    draw_set_texcoords(page.texcoord_count, 1, page.texcoords);
    draw_set_colours(page.vertex_count, 1, page.colours);
    draw_triangles(page.index_count, page.indices);
    render_set_filtering(filtering);
    render_set_zbuffer(zbuffer);
    render_set_alpha_blend(blend);
    render_set_spare_flag(spare);
    render_set_last_pixel(last_pixel);
  }
  // Both renderers need this: otherwise the software path would draw the first quad again, and the
  // buffers would overrun after 300 draws.
  page.vertex_count = 0;
  page.texcoord_count = 0;
  page.index_count = 0;
}

int32_t load_sprite_bank(const char* name, SPRITE_TABLE_WORD* handle_table, int32_t table_words) {
  if constexpr (!HARDWARE_SPRITE_LAYOUT) return load_software_bank(name, handle_table, table_words);
  int32_t slot = 0;
  while (slot < SPRITE_BANK_SLOTS && banks[slot] != nullptr) ++slot;
  if (slot == SPRITE_BANK_SLOTS) return -1;
  const std::string sph = name;
  // Everything is read and checked before the bank takes its slot, so a fatal file leaves no half bank.
  read_offset_table(icon_set_offset_table_name(sph), handle_table, table_words);
  const std::vector<SPRITE_FRAME> frames = read_frames(sph);
  const int32_t relocated = std::min(static_cast<int32_t>(frames.size()), table_words);
  for (int32_t i = 0; i < relocated; ++i) {
    size_t index = 0;
    // Table words are as wide as a pointer. Without the range test, a larger value could be cut to
    // 32 bits and pass as a valid offset.
    if (handle_table[i] > UINT32_MAX || !sprite_offset_frame(static_cast<uint32_t>(handle_table[i]), frames.size(), &index)) {
      bank_fatal("Sprite offset outside the frames", icon_set_offset_table_name(sph));
    }
  }

  SPRITE_ENTRY* bank = new (mem_alloc(sizeof(SPRITE_ENTRY), "SPRITE_ENTRY new")) SPRITE_ENTRY();
  banks[slot] = bank;
  bank->handle_table = handle_table;
  bank->table_words = table_words;
  bank->frame_count = static_cast<int32_t>(frames.size());
  bank->frames = alloc_array<SPRITE_FRAME>(bank->frame_count, "SPRITE_FRAME new[]");
  for (int32_t i = 0; i < bank->frame_count; ++i) new (&bank->frames[i]) SPRITE_FRAME(frames[static_cast<size_t>(i)]);
  bank->page_count = sprite_page_count(frames);
  bank->pages = alloc_array<SPRITE_PAGE>(bank->page_count, "SPRITE_PAGE new[]");
  for (int32_t p = 0; p < bank->page_count; ++p) {
    // Sets the counts to zero before the buffers are attached; draw_quad appends at those counts.
    SPRITE_PAGE& page = *new (&bank->pages[p]) SPRITE_PAGE();
    page.vertices = alloc_array<QUAD_POINT>(PAGE_VERTICES, "VECTOR_3D new[]");
    page.texcoords = alloc_array<float>(PAGE_VERTICES * 2, "texture coordinates new[]");
    page.indices = alloc_array<uint32_t>(PAGE_INDICES, "indices new[]");
    page.colours = alloc_array<uint8_t>(PAGE_VERTICES * 4, "colours new[]");
    for (int32_t c = 0; c < 16; ++c) page.colours[c] = 255;
  }
  int32_t bits = 0, alpha_mode = 0;
  texture_get_format(&bits, &alpha_mode);
  // The page textures are loaded under this format, and the previous one is restored below so that
  // other textures keep theirs.
  texture_set_format(16, 1);
  for (int32_t p = 0; p < bank->page_count; ++p) bank->pages[p].texture = texture_acquire(icon_set_page_name(sph, p).c_str());
  texture_set_format(bits, alpha_mode);
  for (int32_t i = 0; i < relocated; ++i) {
    size_t index = 0;
    // The result needs no test because the same words passed it above; this call just recovers the
    // frame index.
    sprite_offset_frame(static_cast<uint32_t>(handle_table[i]), frames.size(), &index);
    // Handles point into the bank's own frame array, so that array must stay where it is until the
    // bank is freed.
    handle_table[i] = reinterpret_cast<SPRITE_TABLE_WORD>(bank->frames + index);
  }
  bank->relocated = relocated;
  return slot;
}

// Bad handles and empty slots are ignored, so the -1 of a failed load may be passed. Clearing the
// slot stops a second call from freeing the bank twice and lets a later load reuse it.
void free_sprite_bank(int32_t handle) {
  if (handle < 0 || handle >= SPRITE_BANK_SLOTS) return;
  if constexpr (!HARDWARE_SPRITE_LAYOUT) {
    if (software_banks[handle] != nullptr) free_software_bank(software_banks[handle]);
    software_banks[handle] = nullptr;
    return;
  }
  if (banks[handle] != nullptr) free_bank(banks[handle]);
  banks[handle] = nullptr;
}

// In the software layout this gives null for any handle, as banks is never filled there.
const SPRITE_ENTRY* sprite_bank(int32_t handle) {
  return handle >= 0 && handle < SPRITE_BANK_SLOTS ? banks[handle] : nullptr;
}

SPRITE_ENTRY* sprite_bank_holding(const void* handle) {
  for (SPRITE_ENTRY* bank : banks) {
    if (bank != nullptr && bank->holds(handle)) return bank;
  }
  return nullptr;
}

void set_sprite_filtering(int32_t on) { settings.filtering = on; }
int32_t get_sprite_filtering() { return settings.filtering; }
int32_t sprite_last_pixel() { return settings.last_pixel; }
float sprite_pixel_offset() { return settings.pixel_offset; }
int32_t sprites_use_overlay_camera() { return 1; }

void sprite_bank_set_last_pixel(int32_t value) { settings.last_pixel = value; }
void sprite_bank_set_pixel_offset(float offset) { settings.pixel_offset = offset; }

size_t packed_sprite_at(const uint8_t* data, size_t size, SPRITE_TABLE_WORD offset) {
  // Tested first so that the subtraction below cannot wrap round.
  if (offset >= size) return 0;
  return packed_sprite_size(data + offset, size - static_cast<size_t>(offset));
}

int32_t count_packed_sprites(const uint8_t* data, size_t size) {
  int32_t count = 0;
  for (size_t at = 0; at < size; ++count) {
    const size_t n = packed_sprite_at(data, size, at);
    // A size of 0 must end the walk, or the position would never advance. Sprites of 40 and 60
    // bytes in a 100-byte block move it from 0 to 40 to 100 and give 2; an empty block gives 0.
    if (n == 0) return -1;
    at += n;
  }
  return count;
}

const SW_SPRITE_BANK* software_sprite_bank(int32_t handle) {
  return handle >= 0 && handle < SPRITE_BANK_SLOTS ? software_banks[handle] : nullptr;
}

// The handle is used unchecked, so it must belong to a loaded bank of the compiled layout.
int32_t sprite_frame_width(const void* handle) {
  if constexpr (!HARDWARE_SPRITE_LAYOUT) return read_packed_header(as_packed(handle)).width;
  return as_frame(handle)->width;
}
int32_t sprite_frame_height(const void* handle) {
  if constexpr (!HARDWARE_SPRITE_LAYOUT) return read_packed_header(as_packed(handle)).rows;
  return as_frame(handle)->height;
}
int32_t sprite_frame_x_origin(const void* handle) {
  if constexpr (!HARDWARE_SPRITE_LAYOUT) return read_packed_header(as_packed(handle)).x_origin;
  return as_frame(handle)->x_origin;
}
int32_t sprite_frame_y_origin(const void* handle) {
  if constexpr (!HARDWARE_SPRITE_LAYOUT) return read_packed_header(as_packed(handle)).y_origin;
  return as_frame(handle)->y_origin;
}

// Handles taken earlier are dead after this, and the callers' tables hold offsets again.
void sprite_banks_reset() {
  for (int32_t slot = 0; slot < SPRITE_BANK_SLOTS; ++slot) free_sprite_bank(slot);
  settings = SPRITE_SETTINGS{};
}
