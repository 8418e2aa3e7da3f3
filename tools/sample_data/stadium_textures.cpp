/*
 * Paints the stadium's surfaces as pictures, from pitch, sky and posts to stands, crowd,
 * advertising boards and ball. Each public function picks colours from a fixed table or from the
 * light, fills a style or loops over the pixels, and leaves the drawing to the shared paint and
 * mask helpers. No state is kept between calls; variation comes from the seed handed in, with
 * small additions to it where two patterns must differ. Several surfaces count row 0 as their foot
 * or front edge, so upright paintings are turned over before they are returned.
 */
#include "sample_data/stadium_textures.h"

#include <algorithm>
#include <vector>

#include "presentation/model_paths.h"
#include "sample_data/paint_text.h"
#include "sample_data/paint_textures.h"
#include "sample_data/picture_painter.h"

namespace {

// The venues' home colours: the seats and the crowd's favourite shirts.
struct VENUE_LOOK {
  uint32_t seat;
  // The crowd adds each entry twice to its list of shirts, so a colour repeated here gains weight:
  // the first row's 0x141416 fills four of the twelve places.
  uint32_t colours[3];
};
// Rows are found by venue number alone, so their order has to follow the numbering the callers
// use; inserting a row in the middle shifts every venue after it.
constexpr VENUE_LOOK VENUE_LOOKS[VENUE_COUNT] = {
    {0x2a2c30, {0x141416, 0xf4f4f2, 0x141416}},  // Auckland
    {0x1f6a44, {0x0a8a4a, 0xf4f4f2, 0x0a8a4a}},  // Belfast
    {0x8a2a2a, {0x1e3f8f, 0xc8102e, 0xf4f4f2}},  // Beziers
    {0x5a2440, {0x1e3f8f, 0xf4f4f2, 0x8a2444}},  // Bordeaux
    {0x2c3e6c, {0xf4f4f2, 0xc8102e, 0x1b2a4a}},  // Bristol
    {0xa8202a, {0xc8102e, 0xf4f4f2, 0x1a8a44}},  // Cardiff
    {0x2a6a3e, {0x0a8a4a, 0xf4f4f2, 0xf08a1e}},  // Dublin
    {0x1e5a3c, {0x006b3f, 0xf5b914, 0xf4f4f2}},  // Ellis Park
    {0x24305a, {0x1c2c5b, 0xf4f4f2, 0x5f2a84}},  // Gala
    {0x2c3a66, {0x1c2c5b, 0xf4f4f2, 0x1c2c5b}},  // Glasgow
    {0x3a5a8a, {0xf4f4f2, 0xc8102e, 0x3a5a8a}},  // Huddersfield
    {0x2a5a3a, {0xf4f4f2, 0x2a7a3a, 0xc8102e}},  // Leicester
    {0xb8a020, {0x1e3f8f, 0xf2cf1d, 0xc8102e}},  // Lens
    {0x2a6a3e, {0x0a8a4a, 0xf4f4f2, 0x0a8a4a}},  // Limerick
    {0xa8202a, {0xc8102e, 0xf4f4f2, 0xc8102e}},  // Llanelli
    {0x1a4a8a, {0xf2b51e, 0x0b6b3a, 0x1a4a8a}},  // Melbourne
    {0x24305a, {0x1c2c5b, 0xf4f4f2, 0x1c2c5b}},  // Murrayfield
    {0x2a3a7a, {0x1e3f8f, 0xf4f4f2, 0xc8102e}},  // Paris
    {0x2a5aa0, {0x1f6fc4, 0xf4f4f2, 0x2a9a4a}},  // Rome
    {0x8a6a2a, {0xf2b51e, 0x0b6b3a, 0xf4f4f2}},  // Sydney
    {0xa82a3a, {0xc8102e, 0x141416, 0x1e3f8f}},  // Toulouse
    {0x2a5a3a, {0xf4f4f2, 0x1b2a4a, 0xc8102e}},  // Twickenham
    {0xa8202a, {0xc8102e, 0xf4f4f2, 0x1a8a44}},  // Wrexham
};

// Rain and night replace both stripe colours, and every other light keeps the pair set first. Wear
// is 0 on a clean pitch, and a dirty one is worn harder in rain, 150 against 110.
GRASS_STYLE grass_style(STADIUM_LIGHT light, bool dirty) {
  GRASS_STYLE style;
  style.light = paint_rgb(0x4c8e3a);
  style.dark = paint_rgb(0x3d7a31);
  if (light == STADIUM_LIGHT::rain) {
    style.light = paint_rgb(0x3f8a30);
    style.dark = paint_rgb(0x31752a);
  } else if (light == STADIUM_LIGHT::night) {
    style.light = paint_rgb(0x40823a);
    style.dark = paint_rgb(0x336e2f);
  }
  style.wear = dirty ? (light == STADIUM_LIGHT::rain ? 150 : 110) : 0;
  return style;
}

// Board colours: background, lettering.
struct BOARD_COLOURS {
  uint32_t back;
  uint32_t ink;
  // Fill of the emblem painted to the left of the name.
  uint32_t mark;
};
constexpr BOARD_COLOURS BOARD_SCHEMES[] = {
    {0x1c3f8c, 0xffffff, 0xf2c21a}, {0xf4f4f2, 0x1b2a4a, 0xc8102e}, {0xc8161e, 0xffffff, 0xf4f4f2},
    {0x141416, 0xf2c21a, 0xf2c21a}, {0x0b6b3a, 0xffffff, 0xf2b51e}, {0xf2c21a, 0x141416, 0xc8161e},
    {0x2a8ac8, 0xffffff, 0x1b2a4a}, {0x5f2a84, 0xffffff, 0xee7a1a},
};

struct SPONSORS {
  // Compared as a whole string, so the case and the closing slash must match the caller's folder
  // exactly.
  const char* folder;
  // Listed from the top board down. Accented letters are single bytes written as hex escapes, and
  // such an escape swallows any hex digit after it, which is why a literal is split where a d
  // follows.
  const char* names[ADVERT_BOARDS];
};
// Every name is made up for this game.
constexpr SPONSORS SPONSOR_TABLE[] = {
    {"Bledisloe_Cup/NZ/", {"Tasman Freight", "Kauri Mutual", "Longcloud Air", "Kiwa Dairy", "Southpeak Ales", "Harbourview", "Ferncastle", "Tryzone"}},
    {"Bledisloe_Cup/Oz/", {"Wattle Bank", "Redgum Motors", "Coral Coast Travel", "Outback Oats", "Ironbark Beer", "Swell Surf Co", "Ferncastle", "Tryzone"}},
    {"Friendly/Auckland/", {"Harbourview", "Kiwa Dairy", "Longcloud Air", "Ponga Paints", "Southpeak Ales", "Ferncastle", "Tryzone", "Xolo Sport"}},
    {"Friendly/Ellis_Park/", {"Veldline Motors", "Fynbos Bank", "Karoo Lager", "Veldt Air", "Quartzline Mining", "Baobab Juice", "Ferncastle", "Tryzone"}},
    {"Friendly/Murrayfield/", {"Thistle Mills", "Glenmorrow Oats", "Moorland Ale", "Firth Ferries", "Caledon Bank", "Loch Braan Water", "Ferncastle", "Tryzone"}},
    {"Friendly/Others/", {"Meridian Time", "Tallis Tyres", "Quill Bank", "Northwind Air", "Orbis Mobile", "Sandstone Cola", "Ferncastle", "Tryzone"}},
    {"Friendly/Paris/", {"Caf\xE9 Arlequin", "Cr\xE9" "dit Rivi\xE8re", "Vins du Midi", "Lumi\xE8re TV", "A\xE9ro Azur", "Fromagerie Lys", "Ferncastle", "Tryzone"}},
    {"Friendly/Rome/", {"Pasta Ventura", "Caff\xE8 Tevere", "Banca Aurora", "Motori Sole", "Gelati Vela", "Olio Colline", "Ferncastle", "Tryzone"}},
    {"Friendly/Sydney/", {"Coral Coast Travel", "Jacaranda Tea", "Wattle Bank", "Ironbark Beer", "Bondi Breeze", "Redgum Motors", "Ferncastle", "Tryzone"}},
    {"Friendly/Twickenham/", {"Pemberton Ales", "Harrier Motors", "Bramble Cider", "Albion Mutual", "Thameside Tea", "Redcliffe Bank", "Ferncastle", "Tryzone"}},
    {"ZPL/", {"Xolo Sport", "Tryzone", "Ferncastle", "Orbis Mobile", "Meridian Time", "Northwind Air", "Quill Bank", "Tallis Tyres"}},
    {"Six_Nations/Cardiff/", {"Dragon Slate", "Cwm Valley Ales", "Taff Bank", "Gower Sands Travel", "Eryri Water", "Harlech Tin", "Ferncastle", "Tryzone"}},
    {"Six_Nations/Dublin/", {"Emerald Ferries", "Liffey Stout", "Corrib Air", "Meadow Lane Dairy", "Burren Linen", "Galway Bay Crisps", "Ferncastle", "Tryzone"}},
    {"Six_Nations/Murrayfield/", {"Caledon Bank", "Thistle Mills", "Firth Ferries", "Moorland Ale", "Glenmorrow Oats", "Loch Braan Water", "Ferncastle", "Tryzone"}},
    {"Six_Nations/Paris/", {"Cr\xE9" "dit Rivi\xE8re", "Lumi\xE8re TV", "Caf\xE9 Arlequin", "A\xE9ro Azur", "Vins du Midi", "Fromagerie Lys", "Ferncastle", "Tryzone"}},
    {"Six_Nations/Rome/", {"Banca Aurora", "Pasta Ventura", "Motori Sole", "Caff\xE8 Tevere", "Olio Colline", "Gelati Vela", "Ferncastle", "Tryzone"}},
    {"Six_Nations/Twickenham/", {"Albion Mutual", "Pemberton Ales", "Redcliffe Bank", "Harrier Motors", "Thameside Tea", "Bramble Cider", "Ferncastle", "Tryzone"}},
    {"Tri_Nations/NZ/", {"Kauri Mutual", "Tasman Freight", "Greenstone Tea", "Kiwa Dairy", "Southpeak Ales", "Longcloud Air", "Xolo Sport", "Tryzone"}},
    {"Tri_Nations/Oz/", {"Ironbark Beer", "Redgum Motors", "Wattle Bank", "Coral Coast Travel", "Jacaranda Tea", "Outback Oats", "Xolo Sport", "Tryzone"}},
    {"Tri_Nations/SA/", {"Veldt Air", "Fynbos Bank", "Karoo Lager", "Veldline Motors", "Cape Vale Wines", "Baobab Juice", "Xolo Sport", "Tryzone"}},
};

// A folder that is not listed gets row 5, the general friendly set, so that index must be updated
// if rows are added or moved above it. The reference points into the constant table and stays
// valid for the whole run.
const SPONSORS& sponsors_of(const std::string& folder) {
  for (const SPONSORS& s : SPONSOR_TABLE) {
    if (folder == s.folder) return s;
  }
  return SPONSOR_TABLE[5];
}

// One board: its colours, a mark at the left and the name.
void paint_board(TGA_PICTURE& picture, int32_t top, int32_t height, const char* name, const BOARD_COLOURS& colours,
                 int32_t mark, uint32_t seed) {
  const int32_t width = picture.width;
  // A light sheen along the top and a darker foot, as a printed board catches the light.
  paint_box(picture, 0, top, width, height, paint_rgb(colours.back));
  for (int32_t y = top; y < top + height; ++y) {
    // The position down the board in 256ths, which keeps the shading the same for any height. On a
    // 32-row board the top row has t 0 and is lightened by 15, rows with t from 60 to 200 are
    // unchanged, and the last row has t 248 and is darkened by 16.
    const int32_t t = (y - top) * 256 / height;
    const int32_t light = t < 60 ? (60 - t) / 4 : (t > 200 ? -(t - 200) / 3 : 0);
    for (int32_t x = 0; x < width; ++x) {
      paint_set(picture, x, y, paint_shade(paint_get(picture, x, y), light + (paint_hash(seed, x, y) - 128) / 48));
    }
  }
  // Leaves room above and below the emblem: a 32-row board gets a 22-pixel mark centred on column
  // 21.
  const int32_t mark_size = height - 10;
  const PAINT_POINT centre{paint_px(10 + mark_size / 2), paint_px(top + height / 2)};
  PAINT_MASK shape(0, top, width, height);
  // Four emblems in turn: a disc, a diamond, three slanted strokes and a triangle. The caller's
  // mark is not negative, so the remainder is from 0 to 3.
  switch (mark % 4) {
    case 0: mask_ellipse(shape, centre, paint_px(mark_size / 2), paint_px(mark_size / 2)); break;
    case 1:
      mask_polygon(shape, {{centre.x, centre.y - paint_px(mark_size / 2)}, {centre.x + paint_px(mark_size / 2), centre.y},
                           {centre.x, centre.y + paint_px(mark_size / 2)}, {centre.x - paint_px(mark_size / 2), centre.y}});
      break;
    case 2:
      for (int32_t k = 0; k < 3; ++k) {
        // Each stroke leans 8 pixels to the right and starts 7 after the one before, so the last
        // runs from column 20 to column 28.
        mask_line(shape, {paint_px(6 + 7 * k), paint_px(top + height - 5)}, {paint_px(14 + 7 * k), paint_px(top + 5)}, paint_px(3));
      }
      break;
    default:
      mask_polygon(shape, {{paint_px(8), paint_px(top + height - 6)}, {centre.x, paint_px(top + 5)},
                           {paint_px(12 + mark_size), paint_px(top + height - 6)}});
      break;
  }
  paint_mask(picture, shape, paint_rgb(colours.mark));
  TEXT_STYLE style;
  style.colour = paint_rgb(colours.ink);
  style.largest = height - 8;
  style.smallest = 8;
  style.weight = 22;
  style.shadow = paint_with_alpha(paint_rgb(0x000000), 70);
  // The text box begins clear of the emblem and ends 8 pixels before the right edge: with a
  // 22-pixel mark on a 256-pixel board it covers columns 40 to 248.
  paint_text_in_box(picture, name, 18 + mark_size, top + 2, width - 26 - mark_size, height - 4, style);
}

// Swaps the rows top to bottom and leaves the columns alone, so nothing is mirrored sideways.
// Reading from the source while writing to a copy keeps a row from being overwritten before it is
// used.
TGA_PICTURE turned_over(const TGA_PICTURE& picture) {
  TGA_PICTURE turned = picture;
  for (int32_t y = 0; y < picture.height; ++y) {
    for (int32_t x = 0; x < picture.width; ++x) paint_set(turned, x, y, paint_get(picture, x, picture.height - 1 - y));
  }
  return turned;
}

}  // namespace

TGA_PICTURE stadium_pitch_texture(uint32_t seed, STADIUM_LIGHT light, bool dirty) {
  return paint_grass(256, 256, seed, grass_style(light, dirty));
}

TGA_PICTURE stadium_pitch_quarter_texture(uint32_t seed, STADIUM_LIGHT light) {
  // The quarter is 78 m along (dead-ball line at 72.5 m with 5.5 m of surround) by 42 m across
  // (touchline at 34.5 m with 7.5 m of surround), drawn from the corner to the centre.
  constexpr int32_t SIZE = 256;
  // The quarter view is always unworn; only the stripe count differs from the style of the
  // repeating pitch texture.
  GRASS_STYLE style = grass_style(light, false);
  style.stripes = 8;
  TGA_PICTURE picture = paint_grass(SIZE, SIZE, seed, style);
  // Distances are in tenths of a metre from the centre of the pitch and run backwards into pixels,
  // because column 0 is the far corner: 725 gives 55 * 256 / 780 = 18, and 500 gives 91.
  const auto along = [](int32_t metres_from_centre_x10) { return (780 - metres_from_centre_x10) * SIZE / 780; };
  // The same across the pitch, over 42 m: the touchline at 345 falls on row 75 * 256 / 420 = 45.
  const auto across = [](int32_t metres_from_centre_x10) { return (420 - metres_from_centre_x10) * SIZE / 420; };
  const PAINT_COLOUR chalk = paint_rgb(0xf2f2ec);
  PAINT_MASK lines = mask_for(picture);
  const auto line_across = [&](int32_t x, int32_t from_z, int32_t to_z) {
    mask_line(lines, {paint_px(along(x)) + 8, paint_px(across(from_z))}, {paint_px(along(x)) + 8, paint_px(across(to_z))}, 12);
  };
  const auto line_along = [&](int32_t z, int32_t from_x, int32_t to_x) {
    mask_line(lines, {paint_px(along(from_x)), paint_px(across(z)) + 8}, {paint_px(along(to_x)), paint_px(across(z)) + 8}, 12);
  };
  // The dead-ball line, the goal line at 50 m, the 22 m line, which is 28 m from the centre, and
  // the half-way line, each drawn from the touchline to the middle.
  for (int32_t x : {725, 500, 280, 0}) line_across(x, 345, 0);
  // Dashes of 2 m with gaps of 2 m, counted from the middle; the last runs from 32 m to 34 m and
  // stops short of the touchline.
  for (int32_t dash = 0; dash < 345; dash += 40) line_across(100, dash + 20, dash);  // the 10 m line, dashed
  line_along(345, 725, 0);
  // Short strokes 5 m and 15 m in from the touchline. Each reaches 1 m to either side of the line
  // it crosses, and the lower end is held at 0 so that the half-way strokes stay inside this
  // quarter.
  for (int32_t z : {295, 195}) {
    for (int32_t x : {450, 280, 100, 0}) line_along(z, x + 10, std::max(x - 10, 0));
  }
  paint_mask(picture, lines, chalk);
  return picture;
}

TGA_PICTURE stadium_lines_texture(uint32_t seed) {
  TGA_PICTURE picture = paint_new_picture(32, 32, paint_rgb(0xf4f4ee));
  for (int32_t y = 0; y < 32; ++y) {
    // The hash is only ever subtracted, so the paint gets specks darker than its base colour: a
    // value of 240 takes off 10.
    for (int32_t x = 0; x < 32; ++x) paint_set(picture, x, y, paint_shade(paint_rgb(0xf4f4ee), -(paint_hash(seed, x, y) / 24)));
  }
  return picture;
}

TGA_PICTURE stadium_sky_texture(uint32_t seed, STADIUM_LIGHT light) {
  // Rain and night set their own colours below; any other light keeps the defaults that SKY_STYLE
  // starts with.
  SKY_STYLE style;
  if (light == STADIUM_LIGHT::rain) {
    style.top = paint_rgb(0x5c6670);
    style.horizon = paint_rgb(0x9aa4ac);
    style.cloud = paint_rgb(0x7e868e);
    style.cloudiness = 235;
  } else if (light == STADIUM_LIGHT::night) {
    style.top = paint_rgb(0x05070f);
    style.horizon = paint_rgb(0x1e2a44);  // the floodlights' glow over the stands
    style.cloud = paint_rgb(0x262c3a);
    style.cloudiness = 60;
    style.stars = 14;
  }
  // Painted with the zenith at the top, then turned over: the dome's row 0 is its horizon.
  return turned_over(paint_sky(256, 128, seed, style));
}

TGA_PICTURE stadium_posts_texture(uint32_t seed) {
  TGA_PICTURE picture = paint_new_picture(16, 128, paint_rgb(0xf4f4f2));
  for (int32_t y = 0; y < 128; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      // Two metres of padding at the foot, in a band of two colours.
      PAINT_COLOUR c = paint_rgb(0xf4f4f2);
      // Row 0 is the foot. The 21 padded rows make three bands of 7, blue, red and blue.
      if (y < 21) c = (y / 7) % 2 == 0 ? paint_rgb(0x1c3f8c) : paint_rgb(0xc8161e);
      // The three columns at each edge are darkened by 14, which makes the flat strip look round.
      paint_set(picture, x, y, paint_shade(c, (paint_hash(seed, x, y) - 128) / 40 - (x < 3 || x > 12 ? 14 : 0)));
    }
  }
  return picture;
}

TGA_PICTURE stadium_flag_texture(uint32_t seed) {
  TGA_PICTURE picture = paint_new_picture(64, 64, paint_rgb(0xf4f4f2));
  PAINT_MASK half = mask_for(picture);
  // The triangle covers the half of the flag around the corner at column 0, row 0; the other half
  // keeps the white ground.
  mask_polygon(half, {{0, 0}, {paint_px(64), 0}, {0, paint_px(64)}});
  paint_mask(picture, half, paint_rgb(0xd0202a));
  for (int32_t y = 0; y < 64; ++y) {
    // Reading the noise at twice the x step makes its light and dark patches narrower across than
    // they are tall, like folds in cloth.
    for (int32_t x = 0; x < 64; ++x) paint_set(picture, x, y, paint_shade(paint_get(picture, x, y), (paint_noise(seed, x * 2, y, 16) - 128) / 10));
  }
  return picture;
}

TGA_PICTURE stadium_stand_texture(int32_t venue, bool night, uint32_t seed) {
  CROWD_STYLE style;
  style.rows = 32;
  // Nobody is seated here; stadium_crowd_texture paints the same rows with people in them.
  style.fullness = 0;
  // A venue number outside the table takes the nearest row instead of reading past the end: -1
  // uses the first row.
  style.seat = paint_rgb(VENUE_LOOKS[std::clamp(venue, 0, VENUE_COUNT - 1)].seat);
  style.step = paint_rgb(0x34363a);
  style.light = night ? -24 : 0;
  // A stand's slope runs from its front edge (texture row 0) up to its back, and the seat backs
  // stand up the slope: the rows, painted upright, are turned over.
  return turned_over(paint_crowd(128, 128, seed + static_cast<uint32_t>(venue), style));
}

TGA_PICTURE stadium_crowd_texture(int32_t venue, bool night, uint32_t seed) {
  const VENUE_LOOK& look = VENUE_LOOKS[std::clamp(venue, 0, VENUE_COUNT - 1)];
  CROWD_STYLE style;
  style.rows = 32;
  style.fullness = 236;
  style.seat = paint_rgb(look.seat);
  style.light = night ? -24 : 0;
  // Half the crowd in the home colours, the rest in anything.
  for (uint32_t c : look.colours) {
    // Entered twice so that the three home colours fill six places and balance the six general
    // colours added below. Changing the length of either list changes the share of home shirts.
    style.colours.push_back(paint_rgb(c));
    style.colours.push_back(paint_rgb(c));
  }
  for (uint32_t c : {0x3a3f48u, 0x6b7c8cu, 0xb0a48cu, 0x8c3c6cu, 0x202226u, 0xd86a2au}) style.colours.push_back(paint_rgb(c));
  style.step = paint_rgb(0x2c2e32);
  // Heads lie further up the slope than shirts: the crowd, painted upright, is turned over.
  return turned_over(paint_crowd(256, 128, seed + 31U * static_cast<uint32_t>(venue), style));
}

TGA_PICTURE stadium_rail_texture(uint32_t seed) {
  TGA_PICTURE picture = paint_new_picture(16, 16, paint_rgb(0xd8dadc));
  for (int32_t y = 0; y < 16; ++y) {
    // The top four rows are lit by 12 and the rest darken by 3 a row, from 0 at row 4 to -33 at
    // row 15, which reads as a rounded rail.
    for (int32_t x = 0; x < 16; ++x) paint_set(picture, x, y, paint_shade(paint_rgb(0xd8dadc), (y < 4 ? 12 : -(y - 4) * 3) + (paint_hash(seed, x, y) - 128) / 40));
  }
  return picture;
}

// The texture name chooses the painting and must match in capitals with its extension; any other
// name gets plain concrete. Night lowers the brightness of each by the same 40.
TGA_PICTURE stadium_extra_texture(const std::string& texture_name, bool night, uint32_t seed) {
  const int32_t light = night ? -40 : 0;
  if (texture_name == "HILLS.TGA") {
    // Far fields and hedges fading into haze.
    TGA_PICTURE picture = paint_new_picture(128, 64, paint_rgb(0x5a8a48));
    for (int32_t y = 0; y < 64; ++y) {
      for (int32_t x = 0; x < 128; ++x) {
        // The tripled y step flattens the patches into wide, shallow fields, as land looks from a
        // distance.
        const int32_t field = paint_noise(seed, x, y * 3, 32, 4, 0);
        PAINT_COLOUR c = paint_mix(paint_rgb(0x4e7e3e), paint_rgb(0x8aa25a), field);
        // Hedgerows between the fields.
        if (std::abs(paint_noise(seed + 1U, x, y * 2, 24, 6, 0) - 128) < 6) c = paint_rgb(0x2e5a2a);
        // Haze starts above row 32 and grows by 4 a row, reaching 124 at row 63.
        c = paint_mix(c, paint_rgb(0x9ab4c4), std::max(0, y - 32) * 4);  // the top row is the far edge
        paint_set(picture, x, y, paint_shade(c, light + (paint_hash(seed + 2U, x, y) - 128) / 24));
      }
    }
    return picture;
  }
  if (texture_name == "TREES.TGA") {
    TGA_PICTURE picture = paint_new_picture(64, 64, paint_rgb(0x2a4a26));
    for (int32_t y = 0; y < 64; ++y) {
      for (int32_t x = 0; x < 64; ++x) {
        const int32_t leaf = paint_fractal(seed, x, y, 16, 3, 4, 4);
        PAINT_COLOUR c = paint_mix(paint_rgb(0x1e3a1c), paint_rgb(0x5a8a3a), leaf);
        // The brown is strongest at row 0, with a weight of 192, and fades to 24 at row 7, so the
        // trunks run into the leaves without a hard edge.
        if (y < 8) c = paint_mix(c, paint_rgb(0x4a3a2a), (8 - y) * 24);  // trunks at the foot
        paint_set(picture, x, y, paint_shade(c, light + (paint_hash(seed + 1U, x, y) - 128) / 10));
      }
    }
    return picture;
  }
  if (texture_name == "SCAFF.TGA" || texture_name == "PYLON.TGA") {
    // Steel: a lattice of tubes over the gaps.
    const bool pylon = texture_name == "PYLON.TGA";
    TGA_PICTURE picture = paint_new_picture(64, 64, pylon ? paint_rgb(0x8a9098) : paint_rgb(0x3a3c40));
    PAINT_MASK tubes = mask_for(picture);
    // The last step, k = 64, draws only the closing tubes at the far edges, since no cell lies
    // beyond it to brace. The diagonals cross only the first 16 rows.
    for (int32_t k = 0; k <= 64; k += 16) {
      mask_line(tubes, {paint_px(k), 0}, {paint_px(k), paint_px(64)}, paint_px(3));
      mask_line(tubes, {0, paint_px(k)}, {paint_px(64), paint_px(k)}, paint_px(pylon ? 2 : 3));
      if (k < 64) mask_line(tubes, {paint_px(k), 0}, {paint_px(k + 16), paint_px(16)}, paint_px(2));
    }
    paint_mask(picture, tubes, pylon ? paint_rgb(0xc8ccd0) : paint_rgb(0xa0a4a8));
    for (int32_t y = 0; y < 64; ++y) {
      for (int32_t x = 0; x < 64; ++x) paint_set(picture, x, y, paint_shade(paint_get(picture, x, y), light + (paint_hash(seed, x, y) - 128) / 32));
    }
    return picture;
  }
  return paint_concrete(64, 64, seed, paint_shade(paint_rgb(0x8a8a88), light));
}

// Uses the same lookup as the painted boards, so the names returned are in board order and agree
// with the picture, also for an unlisted folder. The array belongs to the constant table and must
// not be freed.
const char* const* stadium_sponsors(const std::string& advert_folder) { return sponsors_of(advert_folder).names; }

TGA_PICTURE stadium_adverts_texture(const std::string& advert_folder, uint32_t seed) {
  const SPONSORS& sponsors = sponsors_of(advert_folder);
  TGA_PICTURE picture = paint_new_picture(256, 256, paint_rgb(0x202020));
  // With eight boards each strip is 32 rows high.
  const int32_t height = 256 / ADVERT_BOARDS;
  int32_t offset = 0;
  // The sum of the folder's character codes gives each folder its own starting colour scheme and
  // emblem. ZPL/ adds up to 293, so its first board takes scheme 293 % 8 = 5 and emblem 293 % 4 =
  // 1, the diamond. The unsigned cast keeps the sum from going negative, which the table index
  // relies on.
  for (char c : advert_folder) offset += static_cast<unsigned char>(c);
  for (int32_t board = 0; board < ADVERT_BOARDS; ++board) {
    // The scheme moves on by one for each board, so neighbouring boards have different colours.
    const BOARD_COLOURS& colours = BOARD_SCHEMES[static_cast<size_t>(board + offset) % std::size(BOARD_SCHEMES)];
    paint_board(picture, board * height, height, sponsors.names[board], colours, board + offset, seed + static_cast<uint32_t>(board));
  }
  return picture;
}

TGA_PICTURE stadium_ball_texture(const std::string& ball_folder, bool dirty, uint32_t seed) {
  // u runs along the ball from tip to tip, v round it: four panels, seams between them.
  struct BALL_LOOK {
    const char* folder;
    uint32_t leather;
    uint32_t band;
  };
  constexpr BALL_LOOK LOOKS[] = {{"new zealand/", 0xf2f0e8, 0x141416}, {"xolo/", 0xf2efe4, 0xe07a1a},
                                 {"france/", 0xf4f2ea, 0x1e3f8f},      {"england/", 0xf4f2ea, 0xc8102e},
                                 {"ireland/", 0xf2f0e6, 0x0a8a4a},     {"south africa/", 0xf0eee2, 0x006b3f},
                                 {"scotland/", 0xf2f0e8, 0x1c2c5b},    {"australia/", 0xf4ecd8, 0x0b6b3a},
                                 {"world cup/", 0xf4f0e0, 0xd4a020},   {"ferncastle/", 0xece6d6, 0x5f2a84}};
  // An unknown folder keeps the first look.
  BALL_LOOK look = LOOKS[0];
  for (const BALL_LOOK& l : LOOKS) {
    if (ball_folder == l.folder) look = l;
  }
  TGA_PICTURE picture = paint_new_picture(64, 32, paint_rgb(look.leather));
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      PAINT_COLOUR c = paint_rgb(look.leather);
      // Distance from the waist of the ball, which lies at column 32.
      const int32_t middle = std::abs(x - 32);
      // Distances 10 to 14 are coloured, which puts the bands on columns 18 to 22 and 42 to 46.
      if (middle > 9 && middle < 15) c = paint_rgb(look.band);  // bands round the ball either side of its waist
      if (y % 8 == 0) c = paint_shade(c, -70);                  // the seams
      if (y % 8 == 4 && middle < 6) c = paint_shade(c, -40);    // the lacing panel
      const int32_t pimple = (paint_hash(seed, x, y) - 128) / 24;
      // Darkens towards the tips, by 5 at column 0, on top of the grain.
      c = paint_shade(c, pimple - std::abs(x - 32) / 6);
      if (dirty) {
        const int32_t mud = paint_fractal(seed + 1U, x, y, 8, 3, 8, 4);
        // The lower limit of 60 leaves a film of mud over the whole ball, and the upper limit of
        // 220 lets a little of the leather show through the thickest patches. A noise value of 160
        // gives a weight of 210. Mud is mixed in last, so it also covers the bands, seams and
        // lacing.
        c = paint_mix(c, paint_rgb(0x5a4128), std::clamp((mud - 90) * 3, 60, 220));
      }
      paint_set(picture, x, y, c);
    }
  }
  return picture;
}
