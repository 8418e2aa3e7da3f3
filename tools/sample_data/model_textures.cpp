// The player textures: one PLAYER.TGA in every kit folder, kit colours by team and side, a clean
// and a muddy half with the fifteen shirt numbers, and the shared skin, face and hair cells.
#include "sample_data/model_textures.h"

#include <vector>

#include "presentation/model_paths.h"
#include "sample_data/family_registry.h"

namespace {

constexpr int32_t HALF = PLAYER_TEXTURE_SIZE / 2;

// 3 by 5 digits, one row per entry, bit 2 on the left.
constexpr uint8_t DIGITS[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                   {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                   {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

constexpr PAINT_COLOUR SKIN_TONES[SKIN_TONE_COUNT] = {
    {236, 200, 176}, {205, 160, 120}, {226, 190, 140}, {160, 110, 75}, {95, 62, 40}};
constexpr PAINT_COLOUR HAIR_COLOURS[HAIR_COLOUR_COUNT] = {{225, 200, 120}, {110, 70, 35}, {25, 22, 20}, {190, 85, 30}};
constexpr PAINT_COLOUR MUD = {96, 70, 40};

constexpr PAINT_COLOUR KIT_PALETTE[] = {
    {20, 20, 20},   {240, 240, 240}, {130, 130, 135}, {200, 30, 35},  {240, 190, 30}, {20, 130, 60},
    {30, 60, 170},  {120, 20, 40},   {20, 130, 140},  {120, 180, 230}, {20, 30, 80},  {240, 120, 20},
    {110, 40, 140}, {170, 10, 50}};
constexpr int32_t KIT_PALETTE_SIZE = static_cast<int32_t>(sizeof KIT_PALETTE / sizeof KIT_PALETTE[0]);

void set_pixel(TGA_PICTURE& picture, int32_t x, int32_t y, PAINT_COLOUR colour) { paint_box(picture, x, y, 1, 1, colour); }

PAINT_COLOUR shade(PAINT_COLOUR c, int32_t amount) {
  auto channel = [amount](uint8_t v) {
    int32_t value = v + amount;
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
  };
  return {channel(c.red), channel(c.green), channel(c.blue)};
}

void draw_number(TGA_PICTURE& picture, const TEXTURE_CELL& cell, int32_t number, PAINT_COLOUR ink) {
  const std::string text = std::to_string(number);
  const int32_t width = static_cast<int32_t>(text.size()) * 7 - 1;
  int32_t x = cell.x + (cell.width - width) / 2;
  const int32_t y = cell.y + (cell.height - 10) / 2;
  for (char c : text) {
    const uint8_t* rows = DIGITS[c - '0'];
    for (int32_t r = 0; r < 10; ++r) {
      for (int32_t k = 0; k < 6; ++k) {
        if ((rows[r / 2] >> (2 - k / 2)) & 1) set_pixel(picture, x + k, y + r, ink);
      }
    }
    x += 7;
  }
}

// Blotches of mud over a rectangle, the same on every run.
void spatter(TGA_PICTURE& picture, const TEXTURE_CELL& area) {
  for (int32_t y = area.y; y < area.y + area.height; ++y) {
    for (int32_t x = area.x; x < area.x + area.width; ++x) {
      if (((x * 7 + y * 13) ^ (x * y)) % 5 == 0) set_pixel(picture, x, y, MUD);
    }
  }
}

PAINT_COLOUR kit_colour(int32_t folder, int32_t band) {
  return KIT_PALETTE[(folder * 5 + band * 3 + (band == KIT_SHORTS ? 1 : 0)) % KIT_PALETTE_SIZE];
}

TGA_PICTURE player_picture(int32_t folder) {
  TGA_PICTURE picture = paint_new_picture(PLAYER_TEXTURE_SIZE, PLAYER_TEXTURE_SIZE, {128, 128, 128});
  const PAINT_COLOUR shirt = kit_colour(folder, KIT_SHIRT);
  const PAINT_COLOUR ink = shirt.red + shirt.green + shirt.blue > 380 ? PAINT_COLOUR{20, 20, 20} : PAINT_COLOUR{245, 245, 245};
  for (bool muddy : {false, true}) {
    for (int32_t band = KIT_SHIRT; band <= KIT_BOOTS; ++band) {
      fill_cell(picture, kit_band_cell(band, muddy), band == KIT_BOOTS ? PAINT_COLOUR{15, 15, 15} : kit_colour(folder, band));
    }
    for (int32_t skin = 0; skin < SKIN_TONE_COUNT; ++skin) fill_cell(picture, kit_skin_cell(skin, muddy), SKIN_TONES[skin]);
    for (int32_t n = 0; n < SHIRT_NUMBER_COUNT; ++n) {
      fill_cell(picture, number_cell(n, muddy), shirt);
      draw_number(picture, number_cell(n, muddy), n + 1, ink);
    }
    if (muddy) spatter(picture, {HALF, 0, HALF, 192});
  }
  for (int32_t face = 0; face < FACE_COUNT; ++face) {
    const TEXTURE_CELL cell = face_cell(face);
    fill_cell(picture, cell, shade(SKIN_TONES[face / 4], (face % 4) * 8 - 12));
    set_pixel(picture, cell.x + 3, cell.y + 5, {30, 30, 30});
    set_pixel(picture, cell.x + cell.width - 4, cell.y + 5, {30, 30, 30});
  }
  const PAINT_COLOUR facial[FACIAL_COUNT] = {{200, 160, 130}, {90, 60, 40}, {70, 50, 35}, {50, 35, 25}};
  for (int32_t f = 0; f < FACIAL_COUNT; ++f) fill_cell(picture, facial_cell(f), facial[f]);
  for (int32_t skin = 0; skin < SKIN_TONE_COUNT; ++skin) fill_cell(picture, skin_cell(skin), SKIN_TONES[skin]);
  for (int32_t colour = 0; colour < HAIR_COLOUR_COUNT; ++colour) {
    fill_cell(picture, hair_cell(colour, 0), SKIN_TONES[0]);
    fill_cell(picture, hair_cell(colour, 1), shade(HAIR_COLOURS[colour], 40));
    fill_cell(picture, hair_cell(colour, 2), HAIR_COLOURS[colour]);
  }
  fill_cell(picture, helmet_cell(), {25, 25, 30});
  fill_cell(picture, flag_cloth_cell(), {250, 220, 30});
  return picture;
}

void write_player_textures(const MODEL_FILE_SINK& sink) {
  for (int32_t i = 0; i < kit_texture_folder_count(); ++i) {
    write_texture(sink, kit_texture_folder(i), PLAYER_TEXTURE_NAME, player_picture(i));
  }
}

const SAMPLE_FAMILY player_textures = model_family("player_textures", write_player_textures);

}  // namespace

TEXTURE_CELL kit_band_cell(int32_t band, bool muddy) {
  const int32_t heights[4] = {32, 32, 32, 16};
  int32_t y = 0;
  for (int32_t b = 0; b < band; ++b) y += heights[b];
  return {muddy ? HALF : 0, y, HALF, heights[band]};
}

TEXTURE_CELL kit_skin_cell(int32_t skin, bool muddy) { return {(muddy ? HALF : 0) + skin * 25, 112, 25, 16}; }

TEXTURE_CELL number_cell(int32_t number_index, bool muddy) {
  return {(muddy ? HALF : 0) + (number_index % 8) * 16, 128 + (number_index / 8) * 32, 16, 32};
}

TEXTURE_CELL face_cell(int32_t face) { return {face * 12, 192, 12, 16}; }
TEXTURE_CELL facial_cell(int32_t facial) { return {facial * 16, 208, 16, 16}; }
TEXTURE_CELL skin_cell(int32_t skin) { return {64 + skin * 16, 208, 16, 16}; }
TEXTURE_CELL hair_cell(int32_t colour, int32_t style) { return {(colour + style * HAIR_COLOUR_COUNT) * 16, 224, 16, 32}; }
TEXTURE_CELL helmet_cell() { return {192, 224, 16, 32}; }
TEXTURE_CELL flag_cloth_cell() { return {144, 208, 16, 16}; }

QRM_TEXCOORD cell_point(const TEXTURE_CELL& cell, float s, float t) {
  const float size = static_cast<float>(PLAYER_TEXTURE_SIZE);
  return {(static_cast<float>(cell.x) + 1.0f + s * static_cast<float>(cell.width - 2)) / size,
          (static_cast<float>(cell.y) + 1.0f + t * static_cast<float>(cell.height - 2)) / size};
}

TGA_PICTURE striped_picture(int32_t size, PAINT_COLOUR a, PAINT_COLOUR b, int32_t stripe) {
  TGA_PICTURE picture = paint_new_picture(size, size, a);
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      PAINT_COLOUR c = (x / stripe) % 2 == 0 ? a : b;
      set_pixel(picture, x, y, ((x * 31 + y * 17) % 23 == 0) ? shade(c, -18) : c);
    }
  }
  return picture;
}

void fill_cell(TGA_PICTURE& picture, const TEXTURE_CELL& cell, PAINT_COLOUR colour) {
  paint_box(picture, cell.x, cell.y, cell.width, cell.height, colour);
}

void write_texture(const MODEL_FILE_SINK& sink, const std::string& folder, const std::string& name,
                   const TGA_PICTURE& picture, bool with_alpha) {
  if (sink.listed != nullptr) return emit_model_file(sink, folder + name, {});
  emit_model_file(sink, folder + name, tga_encode(picture, with_alpha ? 32 : 24, true));
}
