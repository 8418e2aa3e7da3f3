// Bitmap fonts on texture pages: up to 15 fonts by row (the font handle). Drawing a text builds one
// textured quad per glyph in the font's page buffers; the buffers are drawn when the frame's sprite
// lists are, or, while text is deferred, each text is queued and drawn in queue order then.
// Control codes: 1 + a byte (skipped), 2 + a 16-bit x (pen to start x + it), 3 + two bytes
// (skipped), LF (next line at the start x), CR (nothing).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "menu/font_file.h"
#include "menu/sprite_banks.h"

constexpr int32_t FONT_ROWS = 15;
constexpr int32_t FONT_PAGE_QUADS = 500;
constexpr int32_t TEXT_QUEUE_RECORDS = 256;

struct TEXT_POSITION {
  float x = 0, y = 0, z = 0;  // screen pixels; z is passed along
};

struct FONT_PAGE {
  int32_t capacity = FONT_PAGE_QUADS;  // quads
  std::vector<QUAD_POINT> vertices;
  std::vector<float> texcoords;
  std::vector<uint32_t> indices;
  std::vector<uint32_t> colours;  // alpha in the top byte, then red, green, blue
  int32_t quads = 0;
  int32_t texture = -1;
};

struct FK_FONT_HW {
  std::string name;
  std::vector<FONT_PAGE> pages;
  FONT_DESCRIPTION description;
  uint32_t colour = 0xFFFFFFFFu;
  float colour_components[3] = {1.0f, 1.0f, 1.0f};

  // Adds the quads of the text to the page buffers (or queues it while deferral is on).
  void draw(const char* text, TEXT_POSITION& position, int32_t clip, int32_t handle);
  void draw_pages();
};

// The row the font took; -1 when 15 fonts are loaded. capacities: quads per page, or null for 500.
// A missing or malformed file is fatal, naming it. On the palettised path these calls (and the
// measures below) work on the software fonts.
int32_t load_font(const char* name, const int32_t* capacities = nullptr);
void free_font(int32_t handle);
FK_FONT_HW* font_at(int32_t handle);
int32_t font_count();

void draw_text_at(const char* text, TEXT_POSITION& position, int32_t handle);
void draw_font_text(const char* text, int32_t* x, int32_t* y, int32_t clip, int32_t handle);
void draw_queued_text();

int32_t font_char_width(uint8_t character, int32_t handle);
int32_t font_line_height(int32_t handle);
int32_t font_text_width(const char* text, int32_t handle);
int32_t font_text_height(const char* text, int32_t handle);
void set_font_colour(int32_t handle, uint32_t colour);

void defer_text(int32_t on);
int32_t text_deferred();
void set_text_overlay(int32_t on);
int32_t text_overlay();
// Text is always drawn without filtering.
void disable_font_filtering(int32_t flag = 1);
// What the engine's set_font_pixel_offset and set_font_last_pixel reach through its seam.
void font_set_pixel_offset(float value);
void font_set_last_pixel(int32_t value);
float font_pixel_offset();
int32_t font_last_pixel();
int32_t queued_text_count();
// Bytes of a text with its control codes' operands (which may hold zero bytes).
size_t text_length_with_operands(const char* text);

// Frees every font and the queue and puts the settings back (tests).
void hardware_fonts_reset();
