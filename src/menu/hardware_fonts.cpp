/*
 * Keeps the loaded fonts in a fixed table of rows and turns text into textured quads on their
 * pages. A draw either walks the text at once and fills the font's page buffers or, while deferral
 * is on, copies the text into a queue. draw_queued_text sets the render states, then submits the
 * buffers or replays the queue, and puts back the filtering, blending, spare flag and last pixel
 * it found. Quads are kept relative to the screen centre and moved by half the viewport when they
 * go to the device or the software rasteriser. Without the engine backend, loading, freeing,
 * counting and measuring go to the software fonts.
 */
#include "menu/hardware_fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/fatal_error.h"
#include "core/file_io.h"
#include "core/labelled_allocator.h"
#include "engine/draw_interface.h"
#include "engine/engine_camera.h"
#include "engine/engine_start.h"
#include "engine/render_states.h"
#include "engine/software_rasteriser.h"
#include "engine/texture_manager.h"
#include "menu/draw_path.h"
#include "menu/software_fonts.h"
#include "platform/display_device.h"

namespace {

// A null font marks the row as free. The name is the key by which a second load of the same file
// finds the description already read.
struct FONT_ROW {
  FK_FONT_HW* font = nullptr;
  std::string name;
};
FONT_ROW rows[FONT_ROWS];
int32_t loaded_fonts = 0;

// Holds a copy of the text, so the caller's buffer may change before the draw. The font is kept as
// a handle and looked up at the replay, where a row emptied in the meantime is skipped.
struct QUEUED_TEXT {
  int32_t font = -1;
  std::string text;
  TEXT_POSITION position;
  int32_t clip = 0;
};
QUEUED_TEXT* queue = nullptr;  // TEXT_QUEUE_RECORDS, made at the first deferral
int32_t queued = 0;

struct FONT_SETTINGS {
  int32_t deferred = 0;
  int32_t overlay = 1;
  float pixel_offset = 0.0f;
  int32_t last_pixel = 0;
  // Set by draw_queued_text, so text walked between two draws uses the factors of the earlier one.
  // A viewport 320 wide on a 640 wide screen gives 0.5.
  float viewport_x_factor = 1.0f, viewport_y_factor = 1.0f;
};
FONT_SETTINGS settings;

[[noreturn]] void font_fatal(const char* what, const std::string& name) {
  char text[600];
  std::snprintf(text, sizeof text, "%s: %s", what, name.c_str());
  fatal_error_text(text, 0, 0, __FILE__, __LINE__);
}

FONT_DESCRIPTION read_description(const char* name) {
  int32_t size = 0;
  void* bytes = file_load_sized(name, &size);
  FONT_DESCRIPTION d;
  std::string problem;
  const bool good = parse_font_description(static_cast<const uint8_t*>(bytes), static_cast<size_t>(size), d, problem);
  // The parser has filled d and problem by now, so the bytes can go before a failure is reported;
  // font_fatal does not return.
  mem_free(bytes);
  if (!good) font_fatal(("Font file not readable (" + problem + ")").c_str(), name);
  return d;
}

const FONT_DESCRIPTION* loaded_description(const char* name) {
  for (const FONT_ROW& row : rows) {
    // Points into the font of that row and lasts as long as the font does, which is why load_font
    // takes a copy.
    if (row.font != nullptr && row.name == name) return &row.font->description;
  }
  return nullptr;
}

uint16_t operand_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void compute_viewport_factors() {
  int32_t x = 0, y = 0, w = 0, h = 0;
  viewport_get(&x, &y, &w, &h);
  settings.viewport_x_factor = screen_width() != 0 ? static_cast<float>(w) / static_cast<float>(screen_width()) : 1.0f;
  settings.viewport_y_factor = screen_height() != 0 ? static_cast<float>(h) / static_cast<float>(screen_height()) : 1.0f;
}

// Adds one glyph's quad at the pen (overlay coordinates).
void add_glyph(FK_FONT_HW& font, const FONT_GLYPH& g, float pen_x, float pen_y, int32_t clip) {
  TEXTURED_RECT r;
  r.x0 = pen_x + g.x_offset;
  r.y0 = pen_y + g.y_offset;
  // The offset widens the quad to the right and downward while the texture coordinates stay: a
  // glyph 10 wide with an offset of 0.5 covers 10.5 pixels.
  r.x1 = r.x0 + g.width + settings.pixel_offset;
  r.y1 = r.y0 + g.height + settings.pixel_offset;
  r.u_left = g.u_left;
  r.u_right = g.u_right;
  r.v_top = g.v_top;
  r.v_bottom = g.v_bottom;
  // Clipping may trim the rectangle and its texture coordinates. A glyph dropped here still moves
  // the pen, because walk_text adds the advance itself.
  if (clip != 0 && !clip_textured_rect(r, clip)) return;
  FONT_PAGE& page = font.pages[g.page];
  // The buffers were sized when the font was loaded and do not grow here. The count goes back to 0
  // in draw_pages, so capacity limits the glyphs between two draws.
  if (page.quads >= page.capacity) font_fatal("Too many glyphs on one font page before a draw", font.name);
  const float fx = settings.viewport_x_factor, fy = settings.viewport_y_factor;
  // Corners top-left, top-right, bottom-right, bottom-left.
  const QUAD_POINT corners[4] = {{r.x0 * fx, r.y0 * fy, 0}, {r.x1 * fx, r.y0 * fy, 0}, {r.x1 * fx, r.y1 * fy, 0},
                                 {r.x0 * fx, r.y1 * fy, 0}};
  const float uv[8] = {r.u_left, r.v_top, r.u_right, r.v_top, r.u_right, r.v_bottom, r.u_left, r.v_bottom};
  const int32_t n = page.quads * 4;
  for (int32_t i = 0; i < 4; ++i) {
    page.vertices[static_cast<size_t>(n + i)] = corners[i];
    page.texcoords[static_cast<size_t>(2 * (n + i))] = uv[2 * i];
    page.texcoords[static_cast<size_t>(2 * (n + i) + 1)] = uv[2 * i + 1];
    page.colours[static_cast<size_t>(n + i)] = font.colour;
  }
  const uint32_t first = static_cast<uint32_t>(n);
  // Both triangles share the diagonal from top-left to bottom-right. For the third quad first is
  // 8, giving 8, 9, 10 and 8, 10, 11.
  const uint32_t quad_indices[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
  for (int32_t i = 0; i < 6; ++i) page.indices[static_cast<size_t>(page.quads * 6 + i)] = quad_indices[i];
  ++page.quads;
}

// Appends the text's quads to the page buffers and writes the pen's end back into position. It
// does not look at the deferral setting, so the replay can call it directly.
void walk_text(FK_FONT_HW& font, const char* text, TEXT_POSITION& position, int32_t clip) {
  const FONT_DESCRIPTION& d = font.description;
  // Moves the origin to the screen centre: x 340 on a 640 wide screen becomes 20. The same halves
  // are added back at the end, so the rounding of an odd size cancels out.
  const float half_w = static_cast<float>(screen_width() / 2), half_h = static_cast<float>(screen_height() / 2);
  float x = position.x - half_w, y = position.y - half_h;
  const float start_x = x;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p != 0; ++p) {
    const uint8_t c = *p;
    if (c == 1) {
      ++p;
    } else if (c == 2) {
      // Counted from the start of the text, not from the pen. The operand is unsigned, so it
      // cannot place the pen left of the start.
      x = start_x + operand_u16(p + 1);
      p += 2;
    } else if (c == 3) {
      p += 2;
    } else if (c == '\n') {
      x = start_x;
      y += static_cast<float>(d.line_height);
    } else if (c == '\r') {
    } else if (c == ' ') {
      x += static_cast<float>(d.space_width);
    } else if (c >= d.first_character && c - d.first_character < d.glyph_count) {
      // The table starts at first_character: if that is 33, 'A' (65) is entry 32. Characters
      // outside the table are neither drawn nor given an advance.
      const FONT_GLYPH& g = d.glyphs[c - d.first_character];
      add_glyph(font, g, x, y, clip);
      x += g.advance;
    }
  }
  position.x = x + half_w;
  position.y = y + half_h;
}

std::vector<RASTER_VERTEX>& software_quads() {
  static std::vector<RASTER_VERTEX> quads;  // grows to the largest page once
  return quads;
}

// Two triangles in the order of a strip bottom-left, top-left, bottom-right, top-right.
void draw_page_quads(FONT_PAGE& page) {
  platform::DEVICE_3D* device = engine_device();
  int32_t vx = 0, vy = 0, vw = 0, vh = 0;
  viewport_get(&vx, &vy, &vw, &vh);
  // Vertices are centred on zero, so half the viewport brings them to pixel coordinates: in a 640
  // wide viewport x -320 becomes 0.
  const float half_w = static_cast<float>(vw) * 0.5f, half_h = static_cast<float>(vh) * 0.5f;
  static constexpr int32_t STRIP[4] = {3, 0, 2, 1};
  // Indices into the strip, not into the page. Through STRIP they give the corners 3, 0, 2 and 2,
  // 0, 1, which together cover the quad.
  static constexpr int32_t TRIANGLES[6] = {0, 1, 2, 2, 1, 3};
  for (int32_t q = 0; q < page.quads; ++q) {
    platform::TL_VERTEX strip[4];
    for (int32_t i = 0; i < 4; ++i) {
      const size_t v = static_cast<size_t>(q * 4 + STRIP[i]);
      platform::TL_VERTEX& t = strip[i];
      t.sx = page.vertices[v].x + half_w;
      t.sy = page.vertices[v].y + half_h;
      t.sz = 0.9f;
      t.rhw = 1.0f;
      t.diffuse = page.colours[v];
      t.specular = 0;
      t.tu = page.texcoords[2 * v];
      t.tv = page.texcoords[2 * v + 1];
    }
    platform::TL_VERTEX list[6];
    for (int32_t i = 0; i < 6; ++i) list[i] = strip[TRIANGLES[i]];
    platform::device_draw_primitive(device, platform::PRIMITIVE_TRIANGLE_LIST, list, 6);
  }
}

// The software renderer fills each glyph's texels with the font's colour, red in the low byte.
void draw_page_quads_software(FONT_PAGE& page) {
  int32_t vx = 0, vy = 0, vw = 0, vh = 0;
  viewport_get(&vx, &vy, &vw, &vh);
  const float half_w = static_cast<float>(vw) * 0.5f, half_h = static_cast<float>(vh) * 0.5f;
  std::vector<RASTER_VERTEX>& quads = software_quads();
  quads.resize(static_cast<size_t>(page.quads) * 4);
  // One texel pointer per quad; all quads of this call take the same page texture.
  uint16_t** pages = raster_quad_pages(page.quads);
  for (int32_t q = 0; q < page.quads; ++q) {
    pages[q] = texture_texels(page.texture);
    for (int32_t i = 0; i < 4; ++i) {
      const size_t v = static_cast<size_t>(q * 4 + i);
      RASTER_VERTEX& r = quads[v];
      r.x = page.vertices[v].x + half_w;
      r.y = page.vertices[v].y + half_h;
      r.z = 0.9f;
      const uint32_t c = page.colours[v];
      // Swaps red and blue and leaves alpha and green in place: 0xFF112233 becomes 0xFF332211.
      r.colour = (c & 0xFF00FF00u) | (c >> 16 & 0xFFu) | (c & 0xFFu) << 16;
      r.u = page.texcoords[2 * v];
      r.v = page.texcoords[2 * v + 1];
    }
  }
  raster_draw_quads_tinted(quads.data(), page.quads * 4);
}

}  // namespace

void FK_FONT_HW::draw(const char* text, TEXT_POSITION& position, int32_t clip, int32_t handle) {
  // A deferred text leaves position as it was, so the caller learns the pen's end only when
  // deferral is off.
  if (settings.deferred != 0) {
    if (queue == nullptr) queue = new QUEUED_TEXT[TEXT_QUEUE_RECORDS];
    if (queued >= TEXT_QUEUE_RECORDS) font_fatal("Too many texts queued before a draw", name);
    QUEUED_TEXT& q = queue[queued++];
    q.font = handle;
    // The length is given because an operand may hold a zero byte, at which a plain assignment
    // would cut the text.
    q.text.assign(text, text_length_with_operands(text));
    q.position = position;
    q.clip = clip;
    return;
  }
  walk_text(*this, text, position, clip);
}

void FK_FONT_HW::draw_pages() {
  for (FONT_PAGE& page : pages) {
    if (page.quads == 0) continue;
    if (is_software() != 0) {
      draw_page_quads_software(page);
    } else if (engine_device() != nullptr) {
      texture_bind(page.texture);
      draw_page_quads(page);
    }
    // Emptied even when there was neither a software renderer nor a device to draw with; otherwise
    // the quads would pile up until the page is full.
    page.quads = 0;
  }
}

int32_t load_font(const char* name, const int32_t* capacities) {
  if constexpr (!MENU_ENGINE_BACKEND) return software_load_font(name);
  int32_t row = 0;
  while (row < FONT_ROWS && rows[row].font != nullptr) ++row;
  if (row == FONT_ROWS) return -1;
  const FONT_DESCRIPTION* shared = loaded_description(name);
  // Copied before the new font exists, so fonts sharing a file own separate descriptions and can
  // be freed in any order.
  FONT_DESCRIPTION description = shared != nullptr ? *shared : read_description(name);
  // Built in memory from mem_alloc, so free_font has to call the destructor and mem_free itself; a
  // plain delete would not match.
  FK_FONT_HW* font = new (mem_alloc(sizeof(FK_FONT_HW), "FK_FONT_HW new")) FK_FONT_HW();
  font->name = name;
  font->description = std::move(description);
  font->pages.resize(font->description.page_count);
  for (size_t p = 0; p < font->pages.size(); ++p) {
    FONT_PAGE& page = font->pages[p];
    // A given array is read once per page of the font and must be at least that long.
    page.capacity = capacities != nullptr ? capacities[p] : FONT_PAGE_QUADS;
    if (page.capacity < 0) page.capacity = 0;
    const size_t vertices = static_cast<size_t>(page.capacity) * 4;
    page.vertices.resize(vertices);
    page.texcoords.resize(vertices * 2);
    page.colours.assign(vertices, 0xFFFFFFFFu);
    page.indices.resize(static_cast<size_t>(page.capacity) * 6);
  }
  int32_t bits = 0, alpha_mode = 0;
  texture_get_format(&bits, &alpha_mode);
  // The format is global to the texture manager. It is changed just for these pages and put back
  // after the loop, so that later textures load as before.
  texture_set_format(16, 2);
  for (size_t p = 0; p < font->pages.size(); ++p) {
    font->pages[p].texture = texture_acquire(font_page_name(name, static_cast<int32_t>(p)).c_str());
  }
  texture_set_format(bits, alpha_mode);
  rows[row].font = font;
  rows[row].name = name;
  ++loaded_fonts;
  return row;
}

void free_font(int32_t handle) {
  if constexpr (!MENU_ENGINE_BACKEND) {
    software_free_font(handle);
    return;
  }
  FK_FONT_HW* font = font_at(handle);
  // An empty row or a handle out of range ends here, so freeing twice does nothing and
  // hardware_fonts_reset can run through all rows.
  if (font == nullptr) return;
  // The textures go first, since their numbers are held in the pages that the destructor destroys.
  for (FONT_PAGE& page : font->pages) texture_release(page.texture, 1);
  font->~FK_FONT_HW();
  mem_free(font);
  rows[handle].font = nullptr;
  rows[handle].name.clear();
  --loaded_fonts;
}

FK_FONT_HW* font_at(int32_t handle) { return handle >= 0 && handle < FONT_ROWS ? rows[handle].font : nullptr; }
int32_t font_count() { return MENU_ENGINE_BACKEND ? loaded_fonts : software_font_count(); }

void draw_text_at(const char* text, TEXT_POSITION& position, int32_t handle) {
  FK_FONT_HW* font = font_at(handle);
  if (font != nullptr) font->draw(text, position, 0, handle);
}

void draw_font_text(const char* text, int32_t* x, int32_t* y, int32_t clip, int32_t handle) {
  FK_FONT_HW* font = font_at(handle);
  if (font == nullptr) return;
  // The whole pixels pass through floats and are cut back toward zero afterwards, so a pen ending
  // at 41.7 returns 41.
  TEXT_POSITION position{static_cast<float>(*x), static_cast<float>(*y), 0.0f};
  font->draw(text, position, clip, handle);
  *x = static_cast<int32_t>(position.x);
  *y = static_cast<int32_t>(position.y);
}

void draw_queued_text() {
  const int32_t filtering = render_filtering(), blend = render_alpha_blend();
  const int32_t spare = render_spare_flag(), last_pixel = render_last_pixel();
  render_set_filtering(0);
  render_set_zbuffer(0);
  render_set_alpha_blend(1);
  render_set_spare_flag(0);
  render_set_last_pixel(settings.last_pixel);
  // Must come before the replay below, whose glyphs are scaled by these factors as they are added.
  compute_viewport_factors();
  if (settings.deferred != 0) {
    settings.deferred = 0;
    for (int32_t i = 0; i < queued; ++i) {
      QUEUED_TEXT& q = queue[i];
      FK_FONT_HW* font = font_at(q.font);
      if (font != nullptr) {
        walk_text(*font, q.text.c_str(), q.position, q.clip);
        // Drawn before the next text is walked, so texts overlap in the order they were queued
        // even when their fonts differ.
        font->draw_pages();
      }
      q.text.clear();
    }
    queued = 0;
    settings.deferred = 1;
  } else {
    // Here the order is by row and then by page: where texts of two fonts overlap, the rows decide
    // and not the order of the draw calls.
    for (FONT_ROW& row : rows) {
      if (row.font != nullptr) row.font->draw_pages();
    }
  }
  render_set_filtering(filtering);
  render_set_alpha_blend(blend);
  render_set_spare_flag(spare);
  render_set_last_pixel(last_pixel);
}

int32_t font_char_width(uint8_t character, int32_t handle) {
  if constexpr (!MENU_ENGINE_BACKEND) return software_font_char_width(character, handle);
  const FK_FONT_HW* font = font_at(handle);
  if (font == nullptr) return 0;
  const FONT_DESCRIPTION& d = font->description;
  if (character == ' ') return static_cast<int32_t>(d.space_width);
  // The same range test as in walk_text, so a measured width matches the distance the pen travels.
  if (character >= d.first_character && character - d.first_character < d.glyph_count) {
    return d.glyphs[character - d.first_character].advance;
  }
  return 0;
}

int32_t font_line_height(int32_t handle) {
  if constexpr (!MENU_ENGINE_BACKEND) return software_font_line_height(handle);
  const FK_FONT_HW* font = font_at(handle);
  return font != nullptr ? static_cast<int32_t>(font->description.line_height) : 0;
}

int32_t font_text_width(const char* text, int32_t handle) {
  int64_t widest = 0, line = 0;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p != 0; ++p) {
    if ((*p == '\r' && p[1] == '\n') || (*p == '\n' && p[1] == '\r')) {
      widest = std::max(widest, line);
      line = 0;
      ++p;
    } else if (*p == '\r' || *p == '\n') {
      widest = std::max(widest, line);
      line = 0;
    } else if (*p >= 32) {
      // Control codes add nothing; their operand bytes are measured like any other.
      line += font_char_width(*p, handle);
    }
  }
  // In 64 bits, held at the largest int: a long enough text cannot wrap the sum.
  return static_cast<int32_t>(std::min<int64_t>(std::max(widest, line), INT32_MAX));
}

int32_t font_text_height(const char* text, int32_t handle) {
  int64_t lines = 1;
  // An LF at the end opens one more line: "a\nb\n" counts as 3.
  for (const char* p = text; *p != 0; ++p) lines += *p == '\n' ? 1 : 0;
  return static_cast<int32_t>(std::min<int64_t>(font_line_height(handle) * lines, INT32_MAX));
}

void set_font_colour(int32_t handle, uint32_t colour) {
  FK_FONT_HW* font = font_at(handle);
  if (font == nullptr) return;
  // Read when a glyph is added, so quads already in the buffers keep their colour. Deferred text
  // takes the colour in force at the replay, not at its draw call.
  font->colour = colour;
  font->colour_components[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
  font->colour_components[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
  font->colour_components[2] = static_cast<float>(colour & 0xFF) / 255.0f;
}

void defer_text(int32_t on) { settings.deferred = on; }
int32_t text_deferred() { return settings.deferred; }
void set_text_overlay(int32_t on) { settings.overlay = on; }
int32_t text_overlay() { return settings.overlay; }
void disable_font_filtering(int32_t) {}
void font_set_pixel_offset(float value) { settings.pixel_offset = value; }
void font_set_last_pixel(int32_t value) { settings.last_pixel = value; }
float font_pixel_offset() { return settings.pixel_offset; }
int32_t font_last_pixel() { return settings.last_pixel; }
int32_t queued_text_count() { return queued; }

size_t text_length_with_operands(const char* text) {
  size_t n = 0;
  while (text[n] != 0) {
    const uint8_t c = static_cast<uint8_t>(text[n]);
    // Operands are stepped over unread: the bytes 1, 5, 'A', 2, 0, 1 count 2 + 1 + 3 = 6, and the
    // zero inside does not end the text. A code must therefore be followed by all its operands.
    n += c == 1 ? 2 : (c == 2 || c == 3) ? 3 : 1;
  }
  return n;
}

void hardware_fonts_reset() {
  software_fonts_reset();
  for (int32_t row = 0; row < FONT_ROWS; ++row) free_font(row);
  delete[] queue;
  // Null makes the next deferred draw allocate the queue again.
  queue = nullptr;
  queued = 0;
  settings = FONT_SETTINGS{};
}
