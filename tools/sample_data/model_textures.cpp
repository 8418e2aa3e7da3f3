// The player textures: one PLAYER.TGA in every kit folder, the kit of its team and side from the
// kit table, a clean and a muddy half with the fifteen shirt numbers, and the shared skin, face
// and hair cells.
#include "sample_data/model_textures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "presentation/model_paths.h"
#include "sample_data/family_registry.h"
#include "sample_data/kit_colours.h"
#include "sample_data/paint_text.h"
#include "sample_data/paint_textures.h"
#include "sample_data/sample_random.h"

namespace {

constexpr int32_t HALF = PLAYER_TEXTURE_SIZE / 2;

// Tall 3 by 7 digits, one row per entry, bit 2 on the left: a number spans the back of the torso,
// where the texture is stretched across far more than along.
constexpr uint8_t DIGITS[10][7] = {{2, 5, 5, 5, 5, 5, 2}, {2, 6, 2, 2, 2, 2, 7}, {6, 1, 1, 2, 4, 4, 7},
                                   {6, 1, 1, 2, 1, 1, 6}, {1, 3, 5, 7, 1, 1, 1}, {7, 4, 4, 6, 1, 1, 6},
                                   {3, 4, 4, 6, 5, 5, 2}, {7, 1, 1, 2, 2, 4, 4}, {2, 5, 5, 2, 5, 5, 2},
                                   {2, 5, 5, 3, 1, 1, 6}};

// The looks tables' skins (FAIR, TAN, ORIENTAL, PACIFIC, DARK) and hair colours (BLONDE, BROWN,
// BLACK, GINGER).
constexpr PAINT_COLOUR SKIN_TONES[SKIN_TONE_COUNT] = {paint_rgb(0xecc8aa), paint_rgb(0xcf9c72), paint_rgb(0xe2bc8c),
                                                      paint_rgb(0xa4704a), paint_rgb(0x5e3c28)};
constexpr PAINT_COLOUR HAIR_COLOURS[HAIR_COLOUR_COUNT] = {paint_rgb(0xd8b868), paint_rgb(0x6a4428), paint_rgb(0x1c1816),
                                                          paint_rgb(0xb45a22)};
constexpr PAINT_COLOUR MUD = paint_rgb(0x5a4128);
constexpr PAINT_COLOUR BOOT = paint_rgb(0x141416);

PAINT_COLOUR colour_of(uint32_t rgb) { return paint_rgb(rgb); }

// The design of a kit folder: "<team>/[other/](home|away)/", "officials/officialsN/" or
// "training/(home|away)/".
KIT_DESIGN kit_design(const std::string& folder) {
  const std::string root = "game/data/textures/player_textures/";
  const std::string rest = folder.substr(root.size());
  const std::string team = rest.substr(0, rest.find('/'));
  const bool away = rest.find(AWAY_KIT_SUBFOLDER) != std::string::npos;
  if (team == "training") return TRAINING_KITS[away ? 1 : 0];
  if (team == "officials") {
    for (int32_t i = 0; i < OFFICIALS_KIT_COUNT; ++i) {
      if (rest.find(OFFICIALS_KIT_SUBFOLDERS[i]) != std::string::npos) return OFFICIALS_KITS[i];
    }
  }
  for (const TEAM_KITS& kits : TEAM_KIT_TABLE) {
    if (team == kits.folder) return away ? kits.away : kits.home;
  }
  return TRAINING_KITS[0];
}

// Where a pixel of a cell lies on its tube: s round it from the front (0 to 256), t from the
// start ring (0) to the end ring (256), the inverse of cell_point.
int32_t cell_s(const TEXTURE_CELL& cell, int32_t x) { return std::clamp((x - cell.x - 1) * 256 / std::max(cell.width - 2, 1), 0, 256); }
int32_t cell_t(const TEXTURE_CELL& cell, int32_t y) { return std::clamp((y - cell.y - 1) * 256 / std::max(cell.height - 2, 1), 0, 256); }

// The shirt at a point: the torso's start ring is the waist and its end ring the neck, a sleeve's
// the shoulder and the cuff, so the trim lies along the end.
PAINT_COLOUR shirt_colour(const KIT_DESIGN& kit, int32_t s, int32_t t, bool numbered) {
  const PAINT_COLOUR shirt = colour_of(kit.shirt), second = colour_of(kit.second);
  if (t >= 228) return colour_of(kit.trim);
  switch (kit.pattern) {
    case SHIRT_PATTERN::plain: break;
    case SHIRT_PATTERN::hoops: return (t * 6 / 228) % 2 == 0 ? shirt : second;
    case SHIRT_PATTERN::yoke: if (t >= 170) return second; break;
    case SHIRT_PATTERN::side_panels: {
      // A numbered torso's back is all number from side to side: its panels give way.
      const int32_t from_side = std::min(std::abs(s - 64), std::abs(s - 192));
      if (from_side < 20 && !numbered) return second;
      break;
    }
  }
  return shirt;
}

// A fold shade down the body, so the cloth reads as cloth even in one colour.
PAINT_COLOUR cloth(PAINT_COLOUR c, uint32_t seed, int32_t x, int32_t y) {
  return paint_shade(c, (paint_noise(seed, x * 3, y, 12) - 128) / 12 + (paint_hash(seed + 1U, x, y) - 128) / 40);
}

// Mud over a painted rectangle, heavier low on the body and on the front.
void muddy(TGA_PICTURE& picture, const TEXTURE_CELL& cell, uint32_t seed, bool along_tube) {
  for (int32_t y = cell.y; y < cell.y + cell.height; ++y) {
    for (int32_t x = cell.x; x < cell.x + cell.width; ++x) {
      const int32_t s = cell_s(cell, x), t = along_tube ? cell_t(cell, y) : 128;
      const int32_t front = 128 - std::min(s, 256 - s);  // 128 at the front, 0 at the back
      const int32_t n = paint_fractal(seed, x, y, 8, 3);
      const int32_t amount = std::clamp((n - 150 + front / 3 + (256 - t) / 8) * 4, 0, 220);
      if (amount > 0) paint_set(picture, x, y, paint_mix(paint_get(picture, x, y), paint_shade(MUD, (n - 128) / 6), amount));
    }
  }
}

// The number reads from outside the back of the torso, where the texture's s runs from right to
// left: it is painted mirrored in the cell.
void draw_number(TGA_PICTURE& picture, const TEXTURE_CELL& cell, int32_t number, PAINT_COLOUR ink) {
  const std::string text = std::to_string(number);
  paint_log_text(text);
  const int32_t width = static_cast<int32_t>(text.size()) * 4 - 1;
  // Centred on the back (halfway round) and high on it, below the collar.
  const int32_t right = cell.x + 1 + (cell.width - 2) / 2 + width / 2;
  const int32_t y = cell.y + 1 + (cell.height - 2) * 140 / 256 - 7;
  int32_t x = right;
  for (char c : text) {
    const uint8_t* rows = DIGITS[c - '0'];
    for (int32_t r = 0; r < 14; ++r) {
      for (int32_t k = 0; k < 3; ++k) {
        if ((rows[r / 2] >> (2 - k)) & 1) paint_set(picture, x - k, y + r, ink);
      }
    }
    x -= 4;
  }
}

void paint_shirt_cell(TGA_PICTURE& picture, const TEXTURE_CELL& cell, const KIT_DESIGN& kit, uint32_t seed, bool numbered) {
  for (int32_t y = cell.y; y < cell.y + cell.height; ++y) {
    for (int32_t x = cell.x; x < cell.x + cell.width; ++x) {
      paint_set(picture, x, y, cloth(shirt_colour(kit, cell_s(cell, x), cell_t(cell, y), numbered), seed, x, y));
    }
  }
}

void paint_shorts(TGA_PICTURE& picture, const TEXTURE_CELL& cell, const KIT_DESIGN& kit, uint32_t seed) {
  for (int32_t y = cell.y; y < cell.y + cell.height; ++y) {
    for (int32_t x = cell.x; x < cell.x + cell.width; ++x) {
      const int32_t s = cell_s(cell, x);
      const bool stripe = std::min(std::abs(s - 64), std::abs(s - 192)) < 8;
      paint_set(picture, x, y, cloth(colour_of(stripe ? kit.shorts_stripe : kit.shorts), seed, x, y));
    }
  }
}

void paint_socks(TGA_PICTURE& picture, const TEXTURE_CELL& cell, const KIT_DESIGN& kit, uint32_t seed) {
  for (int32_t y = cell.y; y < cell.y + cell.height; ++y) {
    for (int32_t x = cell.x; x < cell.x + cell.width; ++x) {
      // The tube starts at the knee: turned-over tops with a band under them.
      const int32_t t = cell_t(cell, y);
      const PAINT_COLOUR c = t < 52 ? colour_of(kit.sock_tops) : (t < 70 ? colour_of(kit.socks) : (t < 84 ? colour_of(kit.sock_tops) : colour_of(kit.socks)));
      paint_set(picture, x, y, cloth(c, seed, x, y));
    }
  }
}

void paint_boots(TGA_PICTURE& picture, const TEXTURE_CELL& cell, uint32_t seed) {
  for (int32_t y = cell.y; y < cell.y + cell.height; ++y) {
    for (int32_t x = cell.x; x < cell.x + cell.width; ++x) {
      const int32_t s = cell_s(cell, x);
      const bool flash = std::abs(s - 64) < 10 || std::abs(s - 192) < 10;
      paint_set(picture, x, y, cloth(flash ? paint_rgb(0xd8d8d8) : BOOT, seed, x, y));
    }
  }
}

void paint_skin(TGA_PICTURE& picture, const TEXTURE_CELL& cell, PAINT_COLOUR skin, uint32_t seed) {
  for (int32_t y = cell.y; y < cell.y + cell.height; ++y) {
    for (int32_t x = cell.x; x < cell.x + cell.width; ++x) {
      paint_set(picture, x, y, paint_shade(skin, (paint_noise(seed, x, y, 6) - 128) / 24));
    }
  }
}

// A face filling its cell: the brow, eyes, nose and mouth in the skin's darker tones.
void paint_face(TGA_PICTURE& picture, const TEXTURE_CELL& cell, PAINT_COLOUR skin, int32_t variant, uint32_t seed) {
  paint_skin(picture, cell, skin, seed);
  const PAINT_COLOUR dark = paint_shade(skin, -70), eye = paint_rgb(0x2a2220), white = paint_rgb(0xe8e4dc);
  const int32_t eye_y = cell.y + 6 + variant % 2;
  for (int32_t side : {3, cell.width - 5}) {
    paint_box(picture, cell.x + side, eye_y - 2, 2, 1, paint_shade(skin, -50));
    paint_set(picture, cell.x + side, eye_y, white);
    paint_set(picture, cell.x + side + 1, eye_y, eye);
  }
  paint_box(picture, cell.x + cell.width / 2 - 1, eye_y + 2, 1, 3, paint_shade(skin, -30));
  paint_box(picture, cell.x + cell.width / 2 - 2, cell.y + 12, 4, 1, dark);
}

void paint_hair(TGA_PICTURE& picture, const TEXTURE_CELL& cell, PAINT_COLOUR hair, int32_t style, uint32_t seed) {
  const PAINT_COLOUR scalp = SKIN_TONES[1];
  for (int32_t y = cell.y; y < cell.y + cell.height; ++y) {
    for (int32_t x = cell.x; x < cell.x + cell.width; ++x) {
      const int32_t grain = paint_hash(seed, x, y);
      PAINT_COLOUR c = paint_shade(scalp, (paint_noise(seed, x, y, 6) - 128) / 20);
      if (style == 1 && grain > 110) c = paint_mix(c, hair, 170);
      if (style == 2) c = paint_shade(hair, (paint_noise(seed + 3U, x * 2, y, 4) - 128) / 5 + (grain - 128) / 16);
      paint_set(picture, x, y, c);
    }
  }
}

// The cells every kit shares: skin, faces, facial hair, hair, the scrum cap and the flag.
TGA_PICTURE shared_cells(uint32_t seed) {
  TGA_PICTURE picture = paint_new_picture(PLAYER_TEXTURE_SIZE, PLAYER_TEXTURE_SIZE, paint_rgb(0x808080));
  for (int32_t face = 0; face < FACE_COUNT; ++face) {
    paint_face(picture, face_cell(face), paint_shade(SKIN_TONES[face / 4], (face % 4) * 8 - 12), face % 4, seed + 6U);
  }
  const PAINT_COLOUR facial_hair[FACIAL_COUNT] = {paint_rgb(0xc89a7a), paint_rgb(0x4a3222), paint_rgb(0x3a281c), paint_rgb(0x2a1e16)};
  for (int32_t f = 0; f < FACIAL_COUNT; ++f) {
    const TEXTURE_CELL cell = facial_cell(f);
    paint_skin(picture, cell, SKIN_TONES[0], seed + 7U);
    if (f == 0) continue;
    // Moustache, goatee or beard over the chin.
    for (int32_t y = cell.y; y < cell.y + cell.height; ++y) {
      for (int32_t x = cell.x; x < cell.x + cell.width; ++x) {
        const int32_t cx = std::abs(2 * (x - cell.x) - cell.width + 1);
        const bool hair = f == 3 || (f == 1 && y < cell.y + 5) || (f == 2 && cx < 8);
        if (hair && paint_hash(seed + 8U, x, y) > 60) paint_set(picture, x, y, paint_shade(facial_hair[f], (paint_hash(seed, x, y) - 128) / 12));
      }
    }
  }
  for (int32_t skin = 0; skin < SKIN_TONE_COUNT; ++skin) paint_skin(picture, skin_cell(skin), SKIN_TONES[skin], seed + 9U);
  for (int32_t colour = 0; colour < HAIR_COLOUR_COUNT; ++colour) {
    for (int32_t style = 0; style < HAIR_STYLE_COUNT; ++style) {
      paint_hair(picture, hair_cell(colour, style), HAIR_COLOURS[colour], style, seed + 10U + static_cast<uint32_t>(colour));
    }
  }
  // A padded scrum cap: dark panels with light seams.
  const TEXTURE_CELL helmet = helmet_cell();
  for (int32_t y = helmet.y; y < helmet.y + helmet.height; ++y) {
    for (int32_t x = helmet.x; x < helmet.x + helmet.width; ++x) {
      const bool seam = (x - helmet.x) % 5 == 0 || (y - helmet.y) % 8 == 0;
      paint_set(picture, x, y, seam ? paint_rgb(0x6a6e78) : paint_shade(paint_rgb(0x22252c), (paint_hash(seed, x, y) - 128) / 20));
    }
  }
  // The touch judge's flag: yellow with a red corner.
  const TEXTURE_CELL flag = flag_cloth_cell();
  fill_cell(picture, flag, paint_rgb(0xf2d21e));
  paint_box(picture, flag.x, flag.y, flag.width / 2, flag.height / 2, paint_rgb(0xd02028));
  return picture;
}

TGA_PICTURE player_picture(const KIT_DESIGN& kit, const TGA_PICTURE& shared, uint32_t seed) {
  TGA_PICTURE picture = shared;
  for (bool dirty : {false, true}) {
    const uint32_t mud_seed = seed + (dirty ? 101U : 0U);
    paint_shirt_cell(picture, kit_band_cell(KIT_SHIRT, dirty), kit, seed, false);
    paint_shorts(picture, kit_band_cell(KIT_SHORTS, dirty), kit, seed + 1U);
    paint_socks(picture, kit_band_cell(KIT_SOCKS, dirty), kit, seed + 2U);
    paint_boots(picture, kit_band_cell(KIT_BOOTS, dirty), seed + 3U);
    for (int32_t skin = 0; skin < SKIN_TONE_COUNT; ++skin) paint_skin(picture, kit_skin_cell(skin, dirty), SKIN_TONES[skin], seed + 4U);
    for (int32_t n = 0; n < SHIRT_NUMBER_COUNT; ++n) {
      const TEXTURE_CELL cell = number_cell(n, dirty);
      paint_shirt_cell(picture, cell, kit, seed + 5U, true);
      draw_number(picture, cell, n + 1, colour_of(kit.number));
    }
    if (!dirty) continue;
    for (int32_t band = KIT_SHIRT; band <= KIT_BOOTS; ++band) muddy(picture, kit_band_cell(band, true), mud_seed, true);
    for (int32_t skin = 0; skin < SKIN_TONE_COUNT; ++skin) muddy(picture, kit_skin_cell(skin, true), mud_seed + 1U, false);
    for (int32_t n = 0; n < SHIRT_NUMBER_COUNT; ++n) muddy(picture, number_cell(n, true), mud_seed + 2U, true);
  }
  return picture;
}

void write_player_textures(const MODEL_FILE_SINK& sink) {
  SAMPLE_RANDOM random("player_textures");
  const uint32_t seed = static_cast<uint32_t>(random.next());
  TGA_PICTURE shared;
  // The competitions' kits are the plain ones again: each design is painted once.
  std::vector<std::pair<std::string, TGA_PICTURE>> painted;
  for (int32_t i = 0; i < kit_texture_folder_count(); ++i) {
    const std::string folder = kit_texture_folder(i);
    std::string plain = folder;
    const size_t other = plain.find(COMPETITION_KIT_SUBFOLDER);
    if (other != std::string::npos) plain.erase(other, std::string(COMPETITION_KIT_SUBFOLDER).size());
    write_painted_texture(sink, folder, PLAYER_TEXTURE_NAME, [&] {
      for (const auto& [name, picture] : painted) {
        if (name == plain) return picture;
      }
      if (shared.width == 0) shared = shared_cells(seed);
      painted.emplace_back(plain, player_picture(kit_design(plain), shared, seed));
      return painted.back().second;
    });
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
      paint_set(picture, x, y, ((x * 31 + y * 17) % 23 == 0) ? paint_shade(c, -18) : c);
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

void write_painted_texture(const MODEL_FILE_SINK& sink, const std::string& folder, const std::string& name,
                           const std::function<TGA_PICTURE()>& paint, bool with_alpha) {
  if (sink.listed != nullptr) return emit_model_file(sink, folder + name, {});
  paint_log_picture(folder + name);
  emit_model_file(sink, folder + name, tga_encode(paint(), with_alpha ? 32 : 24, true));
}
