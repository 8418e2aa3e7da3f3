/*
 * Paints the background picture of a front-end screen, chosen by its file name, over a night
 * stadium drawn from a seed. paint_screen_picture strips the extension and the language marks from
 * the name, copies the stadium and hands the copy to one screen function, which adds a title,
 * panels, slots and captions. Nearly all shapes follow one pattern: geometry goes into a mask in
 * sub-pixel units, and the mask is then painted with a colour or a gradient. Later paint covers
 * earlier paint, so the order of calls is the order of depth. The stadium is kept between calls
 * and painted again only when the seed changes.
 */
#include "sample_data/screen_pictures.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "front_end/string_table_data.h"
#include "sample_data/icon_pictures.h"
#include "sample_data/paint_text.h"
#include "sample_data/paint_textures.h"
#include "sample_data/picture_painter.h"

namespace {

// Many positions below are plain numbers, such as the centre 320 and the mirrored pair 110 and
// 530, which fit a width of 640. A change to the size alone would pull the layout apart.
constexpr int32_t W = SCREEN_PICTURE_WIDTH;
constexpr int32_t H = SCREEN_PICTURE_HEIGHT;

// The front end's own blues: its fonts' light blue and dark blue.
constexpr PAINT_COLOUR LIGHT_BLUE = paint_rgb(0x00c5fd);
constexpr PAINT_COLOUR DARK_BLUE = paint_rgb(0x0c1236);
constexpr PAINT_COLOUR CHALK = paint_rgb(0xeef2ea);

// A text by string id in a language, or the generator's own pair where the table has none (or
// no French of its own).
struct SCREEN_TEXT {
  int32_t id;  // -1: the pair below
  const char* english;
  // May be null. text_of then gives the table's second column for an id inside the table, and the
  // English text otherwise.
  const char* french;
};

// An id inside the table takes its text from there. In French, a table entry equal to the English
// one counts as untranslated and gives way to the pair's own French, if it has one. An id outside
// the table, -1 included, uses the pair, where english must not be null because it becomes a
// std::string.
std::string text_of(const SCREEN_TEXT& t, bool french) {
  if (t.id >= 0 && t.id < STRING_TABLE_ROW_COUNT) {
    const char* en = STRING_TABLE_ROWS[t.id][0];
    const char* fr = STRING_TABLE_ROWS[t.id][1];
    if (!french) return en;
    if (std::strcmp(fr, en) != 0 || t.french == nullptr) return fr;
  }
  return french && t.french != nullptr ? t.french : t.english;
}

// The view down a pitch from behind one try line: a ground point d metres ahead lies at
// y = HORIZON + FH / d and x = 320 + F * across / d.
constexpr int32_t HORIZON = 200;
// At 22 m, 6160 / 22 is 280, which gives y 480: ground nearer than that lies below the picture.
constexpr int32_t FH = 6160;  // focal length times eye height
// Focal length in pixels. With FH it fixes the eye height at 6160 / 420, about 14.7 m.
constexpr int32_t F = 420;
// The factor 10 makes up for the distance being in tenths. The max keeps a distance of zero or
// less from dividing by zero. For 1320 the result is 200 + 61600 / 1320 = 246, the first row of
// grass.
int32_t ground_y(int32_t d10) { return HORIZON + FH * 10 / std::max(d10, 1); }                       // d in tenths of a metre
// Both arguments are in tenths, so the factors cancel and none is needed here. Negative values of
// across10 lie left of the centre.
int32_t ground_x(int32_t across10, int32_t d10) { return 320 + F * across10 / std::max(d10, 1); }
// The same projection as ground_x and ground_y in sub-pixel units. Multiplying by PAINT_SUB before
// the division keeps the part of a pixel that those two drop, so slanting lines run true.
PAINT_POINT ground(int32_t across10, int32_t d10) {
  return {paint_px(320) + F * across10 * PAINT_SUB / std::max(d10, 1), paint_px(HORIZON) + FH * 10 * PAINT_SUB / std::max(d10, 1)};
}

// The grass goes from pixel to ground: each row is turned back into a distance. The markings go
// the other way, from metres to pixels through ground(). Both must use the same constants, or the
// lines would slide off the stripes.
void paint_pitch(TGA_PICTURE& picture, uint32_t seed) {
  // Stripes every ten metres from the far dead-ball line (132 m ahead) to the near edge.
  const int32_t top = ground_y(1320);
  for (int32_t y = top; y < H; ++y) {
    // The inverse of ground_y. Row 479 gives 61600 / 279 = 220 tenths, so it lies 22 m ahead in
    // stripe 2, an even and therefore light one.
    const int32_t d10 = FH * 10 / std::max(y - HORIZON, 1);
    const bool light = (d10 / 100) % 2 == 0;
    for (int32_t x = 0; x < W; ++x) {
      PAINT_COLOUR grass = light ? paint_rgb(0x2f7a2e) : paint_rgb(0x276a28);
      // Floodlit in the middle, falling away to the sides and the far end.
      const int32_t lit = 26 - std::abs(x - 320) / 14 - (H - y) / 16;
      // lit runs from 26 at the bottom centre to 26 - 22 - 14 = -10 where the grass begins at the
      // left edge. The noise adds broad patches and the hash a grain that differs from pixel to
      // pixel. y is scaled four times as much as x, so the patches come out wider than they are
      // tall.
      grass = paint_shade(grass, lit + (paint_noise(seed, x * 4, y * 16, 64) - 128) / 18 + (paint_hash(seed, x, y) - 128) / 28);
      paint_set(picture, x, y, grass);
    }
  }
  PAINT_MASK lines = mask_for(picture);
  // 345 is half the pitch's width in tenths, so a line spans 69 m from touchline to touchline. The
  // max keeps far lines from becoming thinner than a pixel.
  const auto across_line = [&](int32_t d10) { mask_line(lines, ground(-345, d10), ground(345, d10), std::max(paint_px(1), 1800 / d10)); };
  for (int32_t d10 : {1320, 1100, 880, 600, 320}) across_line(d10);
  // The broken lines ten metres either side of halfway. Dashes and gaps are 3 m each, and the
  // twelfth dash runs from 315 to 345, so it ends exactly on the touchline.
  for (int32_t d10 : {700, 500}) {
    for (int32_t z = -345; z < 345; z += 60) mask_line(lines, ground(z, d10), ground(z + 30, d10), std::max(paint_px(1), 1800 / d10));
  }
  // The near end, 14 m ahead, projects to y 640 and far outside the sides, so the touchlines run
  // off the picture instead of stopping inside it.
  for (int32_t side : {-345, 345}) mask_line(lines, ground(side, 1320), ground(side, 140), 24);
  paint_mask(picture, lines, paint_with_alpha(CHALK, 230));
  // The far goal: two uprights 5.6 m apart and 12 m tall, the crossbar at 3 m.
  const int32_t base = ground_y(1100);
  // Integer division gives 3, so a height of 12 m becomes 36 pixels and one of 3 m becomes 9.
  const int32_t scale = F * 10 / 1100;  // pixels per metre at the far try line
  PAINT_MASK posts = mask_for(picture);
  for (int32_t side : {-28, 28}) {
    const int32_t x = ground_x(side * 10, 1100);
    mask_line(posts, {paint_px(x), paint_px(base)}, {paint_px(x), paint_px(base - 12 * scale)}, paint_px(2));
  }
  mask_line(posts, {paint_px(ground_x(-280, 1100)), paint_px(base - 3 * scale)}, {paint_px(ground_x(280, 1100)), paint_px(base - 3 * scale)}, paint_px(2));
  // With no offset and a pale colour the shadow acts as a glow. It is painted before the posts so
  // that they cover its middle.
  paint_shadow(picture, posts, 0, 0, 3, paint_with_alpha(paint_rgb(0xaee6ff), 120));
  paint_mask(picture, posts, paint_rgb(0xf6f8f4));
}

// The stands round the far end and the sides, full, under a roof, lit by the towers. The side
// stands run away towards the far corners, so their rows of people slope and narrow with the
// distance.
void paint_stands(TGA_PICTURE& picture, uint32_t seed) {
  CROWD_STYLE crowd;
  crowd.rows = 18;
  crowd.fullness = 240;
  crowd.seat = paint_rgb(0x1c2c48);
  crowd.step = paint_rgb(0x0a0e18);
  crowd.light = -34;
  // One tile of people serves all three stands. The lookup below wraps round it, so its size need
  // not match theirs.
  const TGA_PICTURE people = paint_crowd(256, 108, seed, crowd);
  const int32_t stand_top = 150, stand_bottom = ground_y(1320);
  // These come to x 156 and 484, with the stand's foot at y 246. The side stands go on down to y
  // 330 at the picture's edges, but paint_pitch runs later and fills every row from 246 down,
  // which leaves a straight front edge.
  const int32_t corner_left = ground_x(-517, 1320), corner_right = ground_x(517, 1320);
  PAINT_MASK stand = mask_for(picture);
  mask_polygon(stand, {{0, paint_px(96)},
                       {paint_px(110), paint_px(stand_top + 6)},
                       {paint_px(530), paint_px(stand_top + 6)},
                       {paint_px(W), paint_px(96)},
                       {paint_px(W), paint_px(330)},
                       {paint_px(corner_right), paint_px(stand_bottom)},
                       {paint_px(corner_left), paint_px(stand_bottom)},
                       {0, paint_px(330)}});
  // Each pixel is mapped to a point (u, v) in the tile of people. The far stand takes the tile at
  // its own size; the side stands replace u, v and the light with values that depend on how far
  // along the stand the pixel lies.
  paint_mask_with(picture, stand, [&](int32_t x, int32_t y) {
    int32_t u = x, v = y - stand_top - 6;
    int32_t light = (y - stand_top) / 4 - 10;
    const bool left = x < 110, right = x >= 530;
    if (left || right) {
      // Across a side stand: from the near edge of the picture (0) to its far corner (256).
      const int32_t t = left ? x * 256 / 110 : (W - 1 - x) * 256 / 110;
      // top and bottom follow the slanting edges of the polygon above: 96 and 330 at the picture's
      // edge, 156 and 246 at the corner, where they meet the far stand. A change to the polygon
      // needs the same change here.
      const int32_t top = 96 + 60 * t / 256;
      const int32_t bottom = 330 - (330 - stand_bottom) * t / 256;
      // 96 rows of the tile are fitted between the two edges. They cover 234 pixels at the
      // picture's edge but only about 90 at the corner, which makes the rows of seats converge.
      v = (y - top) * 96 / std::max(bottom - top, 1);
      // People are wide near the viewer and narrow far away.
      u = (left ? x : W - 1 - x) * 2 * 16 / (16 + t / 16);
      light = v / 4 - 16 - (256 - t) / 32;
    }
    // In C++ the remainder of a negative number is negative. Adding the size and taking the
    // remainder again keeps the index inside the tile for a negative u or v too.
    const PAINT_COLOUR c = paint_get(people, ((u % people.width) + people.width) % people.width,
                                     ((v % people.height) + people.height) % people.height);
    return paint_shade(c, light - std::abs(x - 320) / 24);
  });
  // The advertising boards along the far dead-ball line.
  PAINT_MASK boards = mask_for(picture);
  mask_rounded_box(boards, {paint_px(corner_left), paint_px(stand_bottom - 5)}, paint_px(corner_right - corner_left), paint_px(5), 0);
  paint_mask_with(picture, boards, [&](int32_t x, int32_t) {
    // Boards are 24 pixels wide, so the four colours repeat every 96 pixels, counted from
    // corner_left.
    const int32_t board = (x - corner_left) / 24;
    const PAINT_COLOUR colours[4] = {paint_rgb(0x1c3f8c), paint_rgb(0xc8161e), paint_rgb(0xf2c21a), paint_rgb(0xf4f4f2)};
    return paint_shade(colours[board % 4], -30);
  });
  // The roof: a dark band with its edge catching the light.
  PAINT_MASK roof = mask_for(picture);
  // The lower edge lies at y 158 in the middle and 100 at the sides, a little below the tops of
  // the stands at 156 and 96. The overlap keeps the sky from showing between roof and crowd.
  mask_polygon(roof, {{0, paint_px(70)}, {paint_px(110), paint_px(stand_top - 8)}, {paint_px(530), paint_px(stand_top - 8)},
                      {paint_px(W), paint_px(70)}, {paint_px(W), paint_px(100)}, {paint_px(530), paint_px(stand_top + 8)},
                      {paint_px(110), paint_px(stand_top + 8)}, {0, paint_px(100)}});
  paint_mask(picture, roof, paint_rgb(0x0a1020));
  PAINT_MASK edge = mask_for(picture);
  mask_line(edge, {paint_px(110), paint_px(stand_top + 8)}, {paint_px(530), paint_px(stand_top + 8)}, paint_px(2));
  mask_line(edge, {0, paint_px(100)}, {paint_px(110), paint_px(stand_top + 8)}, paint_px(2));
  mask_line(edge, {paint_px(530), paint_px(stand_top + 8)}, {paint_px(W), paint_px(100)}, paint_px(2));
  paint_mask(picture, edge, paint_rgb(0x4a6a90));
  // The corners where the stands meet, in shadow.
  PAINT_MASK corners = mask_for(picture);
  for (int32_t side : {0, 1}) {
    const int32_t x = side == 0 ? 110 : 530;
    mask_line(corners, {paint_px(x), paint_px(stand_top + 8)}, {paint_px(side == 0 ? corner_left : corner_right), paint_px(stand_bottom)}, paint_px(3));
  }
  paint_mask(picture, mask_blurred(corners, 2), paint_with_alpha(paint_rgb(0x000000), 160));
}

// A floodlight tower: its mast, a bank of lamps, their glow and a soft beam down to the pitch.
void paint_tower(TGA_PICTURE& picture, int32_t x, int32_t lamp_y, int32_t size, int32_t foot_y) {
  PAINT_MASK mast = mask_for(picture);
  // An eighth of the lamp bank's size, but at least 2 pixels: 3 for a tower of size 30, 2 for one
  // of size 14.
  mask_line(mast, {paint_px(x), paint_px(lamp_y)}, {paint_px(x), paint_px(foot_y)}, paint_px(std::max(size / 8, 2)));
  paint_mask(picture, mast, paint_rgb(0x141c2c));
  PAINT_MASK beam(0, 0, W, H);
  // The beam leans towards the middle: its foot keeps a third of the tower's distance from x 320.
  // For the tower at 34 that is 320 - 95 = 225, so the foot spreads from 105 to 345.
  mask_polygon(beam, {{paint_px(x - size / 2), paint_px(lamp_y)}, {paint_px(x + size / 2), paint_px(lamp_y)},
                      {paint_px(320 + (x - 320) / 3 + 120), paint_px(H)}, {paint_px(320 + (x - 320) / 3 - 120), paint_px(H)}});
  // The alpha is low because the beams of several towers cross on the pitch, and each one is laid
  // over those before it.
  paint_mask(picture, mask_blurred(beam, 6), paint_with_alpha(paint_rgb(0xcfe8ff), 26));
  PAINT_MASK glow(x - size * 3, lamp_y - size * 3, size * 6, size * 6);
  mask_ellipse(glow, {paint_px(x), paint_px(lamp_y)}, paint_px(size) * 2, paint_px(size) * 2);
  // The gradient reaches alpha 0 at a radius of twice the size, which is also the ellipse's edge,
  // so the glow fades out without a visible rim.
  paint_mask_with(picture, glow, paint_radial({x, lamp_y}, size * 2,
                                              {{0, paint_with_alpha(paint_rgb(0xeaf6ff), 200)}, {90, paint_with_alpha(paint_rgb(0x9fd4ff), 90)},
                                               {256, paint_with_alpha(paint_rgb(0x4a8ad0), 0)}}));
  PAINT_MASK bank(x - size, lamp_y - size, size * 2, size * 2);
  mask_rounded_box(bank, {paint_px(x - size / 2), paint_px(lamp_y - size / 3)}, paint_px(size), paint_px(size * 2 / 3), paint_px(1));
  paint_mask(picture, bank, paint_rgb(0x1a2232));
  for (int32_t r = 0; r < 2; ++r) {
    for (int32_t k = 0; k < 4; ++k) {
      PAINT_MASK lamp(x - size, lamp_y - size, size * 2, size * 2);
      // The lamps sit in the middle of the cells of a grid four wide and two high. For the tower
      // at (34, 46) of size 30 the centres are x 22, 30, 37 and 45, and y 41 and 51.
      const int32_t lx = x - size / 2 + size * (2 * k + 1) / 8, ly = lamp_y - size / 3 + size * (2 * r + 1) / 6;
      mask_ellipse(lamp, {paint_px(lx), paint_px(ly)}, paint_px(std::max(size / 10, 1)), paint_px(std::max(size / 10, 1)));
      paint_mask(picture, lamp, paint_rgb(0xf0f8ff));
    }
  }
}

// Works from back to front. The pitch must follow the stands, since it covers their lower ends,
// and the towers must follow the pitch, since their beams fall on it. The darkening comes last so
// that it acts on all of them. Sky, crowd and grass use neighbouring seeds, so their noise does
// not share a pattern.
TGA_PICTURE stadium_scene(uint32_t seed) {
  TGA_PICTURE picture = paint_new_picture(W, H, paint_rgb(0x050a18));
  // The night sky, paler near the stands where the lights spill into it.
  for (int32_t y = 0; y < 200; ++y) {
    // The row is rescaled so that the 200 rows of sky use the whole gradient from 0 to 256. Rows
    // below need no sky, because the stands and the pitch cover them.
    const PAINT_COLOUR c = paint_stops_at({{0, paint_rgb(0x03060f)}, {150, paint_rgb(0x0a1834)}, {256, paint_rgb(0x1a3a66)}}, y * 256 / 200);
    for (int32_t x = 0; x < W; ++x) paint_set(picture, x, y, paint_shade(c, (paint_fractal(seed, x, y * 3, 128, 4, 5, 0) - 128) / 14));
  }
  paint_stands(picture, seed + 1U);
  paint_pitch(picture, seed + 2U);
  paint_tower(picture, 34, 46, 30, 96);
  paint_tower(picture, 606, 46, 30, 96);
  paint_tower(picture, 150, 104, 14, 150);
  paint_tower(picture, 490, 104, 14, 150);
  // The edges fall into shadow.
  for (int32_t y = 0; y < H; ++y) {
    for (int32_t x = 0; x < W; ++x) {
      const int32_t dx = std::abs(x - 320) * 256 / 320, dy = std::abs(y - 260) * 256 / 260;
      // The squared distance from (320, 260) must pass 150 before anything darkens, so the middle
      // is left as painted. The left edge at y 260 gets (256 - 150) / 3 = 35, the top left corner
      // (512 - 150) / 3 = 120.
      const int32_t dark = std::max(0, (dx * dx + dy * dy) / 256 - 150) / 3;
      if (dark > 0) paint_set(picture, x, y, paint_mix(paint_get(picture, x, y), paint_rgb(0x02040a), std::min(dark, 140)));
    }
  }
  return picture;
}

// A rugby ball in the foreground, for the title pictures.
void paint_ball(TGA_PICTURE& picture, int32_t cx, int32_t cy, int32_t length, int32_t angle) {
  const PAINT_POINT c{paint_px(cx), paint_px(cy)};
  // Half the length and half the width. The width is five eighths of the length before the ends
  // are tapered.
  const int32_t rx = paint_px(length) / 2, ry = paint_px(length) * 5 / 16;
  const int32_t ca = paint_cos(angle), sa = paint_sin(angle);
  // Turns a point given along the ball's own axes and moves it to the centre. Sines and cosines
  // are scaled by 65536, so the products are taken in 64 bits: 32768 sub-pixels times 65536 would
  // already overflow 32.
  const auto turn = [&](int32_t x, int32_t y) {
    return PAINT_POINT{c.x + static_cast<int32_t>((static_cast<int64_t>(x) * ca - static_cast<int64_t>(y) * sa) / 65536),
                       c.y + static_cast<int32_t>((static_cast<int64_t>(x) * sa + static_cast<int64_t>(y) * ca) / 65536)};
  };
  std::vector<PAINT_POINT> outline;
  for (int32_t k = 0; k < 64; ++k) {
    const int32_t a = k * PAINT_TURN / 64;
    const int32_t x = static_cast<int32_t>(static_cast<int64_t>(rx) * paint_cos(a) / 65536);
    int32_t y = static_cast<int32_t>(static_cast<int64_t>(ry) * paint_sin(a) / 65536);
    // Takes up to a fifth off the width as the outline nears the tips, which makes them more
    // pointed than an ellipse's. An eighth of a turn from a tip the factor is about 0.86; at the
    // widest point it is 1.
    y = static_cast<int32_t>(static_cast<int64_t>(y) * (65536 - std::abs(paint_cos(a)) / 5) / 65536);
    outline.push_back(turn(x, y));
  }
  // The masks reach this far each way from the centre. The outline extends only half the length,
  // so the ball fits at any angle.
  const int32_t box = length + 8;
  PAINT_MASK shape(cx - box, cy - box, box * 2, box * 2);
  mask_polygon(shape, outline);
  paint_shadow(picture, shape, length / 12, length / 10, length / 16, paint_with_alpha(paint_rgb(0x000000), 150));
  paint_mask(picture, shape, paint_rgb(0xf0e8d6));
  // The highlight's centre lies up and to the left of the ball's. White fades out first and a
  // brown shade follows towards the far side, which makes the flat shape look round.
  paint_mask_with(picture, shape, paint_radial({cx - length / 6, cy - length / 8}, length * 3 / 4,
                                               {{0, paint_with_alpha(paint_rgb(0xffffff), 120)}, {150, paint_with_alpha(paint_rgb(0xffffff), 0)},
                                                {256, paint_with_alpha(paint_rgb(0x302418), 170)}}));
  PAINT_MASK bands(cx - box, cy - box, box * 2, box * 2);
  // The strokes run the ball's full width, but it is narrower than that halfway to its tips. The
  // intersection below cuts off what sticks out.
  for (int32_t side : {-1, 1}) mask_line(bands, turn(side * rx / 2, -ry), turn(side * rx / 2, ry), paint_px(length) / 14);
  mask_intersect(bands, shape);
  paint_mask(picture, bands, paint_rgb(0xc8102e));
  PAINT_MASK seam(cx - box, cy - box, box * 2, box * 2);
  mask_line(seam, turn(-rx * 7 / 8, 0), turn(rx * 7 / 8, 0), std::max(paint_px(length) / 60, 12));
  // Seven short stitches across the seam, a tenth of the half length apart and centred on the
  // ball.
  for (int32_t k = -3; k <= 3; ++k) mask_line(seam, turn(k * rx / 10, -ry / 7), turn(k * rx / 10, ry / 7), std::max(paint_px(length) / 70, 10));
  mask_intersect(seam, shape);
  paint_mask(picture, seam, paint_rgb(0x6a5a48));
}

// A panel of dark glass behind a screen's icons: a soft shadow, a light rim and a faint sheen.
void panel(TGA_PICTURE& picture, int32_t x, int32_t y, int32_t w, int32_t h, PAINT_COLOUR tint = DARK_BLUE) {
  // The mask extends 12 pixels beyond the panel at the left and top and 16 at the right and
  // bottom, because the shadow is shifted that way. A tighter mask would cut its soft edge off
  // straight.
  PAINT_MASK shadow(x - 12, y - 12, w + 28, h + 28);
  mask_soft_rounded_box(shadow, {paint_px(x + 3), paint_px(y + 4)}, paint_px(w), paint_px(h), paint_px(10), paint_px(6));
  paint_mask(picture, shadow, paint_with_alpha(paint_rgb(0x000000), 150));
  PAINT_MASK body(x - 2, y - 2, w + 4, h + 4);
  mask_rounded_box(body, {paint_px(x), paint_px(y)}, paint_px(w), paint_px(h), paint_px(10));
  paint_mask(picture, body, paint_with_alpha(tint, 212));
  // A second coat over the tint: a blue sheen that is gone by 70 of 256 of the height, then a
  // slight darkening towards the foot.
  paint_mask_vertical(picture, body, y, y + h, {{0, paint_with_alpha(paint_rgb(0x3a6ab0), 60)},
                                                {70, paint_with_alpha(paint_rgb(0x3a6ab0), 0)},
                                                {256, paint_with_alpha(paint_rgb(0x000000), 40)}});
  // The glass's edge: a light blue glow round a fine bright line.
  PAINT_MASK rim(x - 2, y - 2, w + 4, h + 4);
  // The bare numbers 8, 16 and 32 are sub-pixels, unlike those passed through paint_px. This wider
  // glow goes down first so that the fine line below stays sharp on top of it.
  mask_rounded_frame(rim, {paint_px(x) - 8, paint_px(y) - 8}, paint_px(w) + 16, paint_px(h) + 16, paint_px(10) + 8, 32);
  paint_mask(picture, rim, paint_with_alpha(LIGHT_BLUE, 120));
  PAINT_MASK line(x - 2, y - 2, w + 4, h + 4);
  mask_rounded_frame(line, {paint_px(x), paint_px(y)}, paint_px(w), paint_px(h), paint_px(10), 16);
  paint_mask(picture, line, paint_with_alpha(paint_rgb(0xeaf8ff), 240));
}

// A recessed slot behind one control (a value with its arrows, a switch).
void slot(TGA_PICTURE& picture, int32_t x, int32_t y, int32_t w, int32_t h) {
  PAINT_MASK body(x - 2, y - 2, w + 4, h + 4);
  // A radius of half the height gives fully rounded ends. A slot as wide as it is high, such as
  // the 34 by 34 switches, becomes a circle.
  mask_rounded_box(body, {paint_px(x), paint_px(y)}, paint_px(w), paint_px(h), paint_px(h / 2));
  paint_mask(picture, body, paint_with_alpha(paint_rgb(0x02050e), 170));
  PAINT_MASK lip(x - 2, y - 2, w + 4, h + 4);
  mask_rounded_frame(lip, {paint_px(x), paint_px(y)}, paint_px(w), paint_px(h), paint_px(h / 2), 12);
  // Only the lower part of the lip catches light, and that makes the slot look sunk into the
  // panel.
  paint_mask_vertical(picture, lip, y, y + h, {{0, paint_with_alpha(paint_rgb(0x5a8ac0), 0)}, {160, paint_with_alpha(paint_rgb(0x5a8ac0), 30)},
                                               {256, paint_with_alpha(paint_rgb(0x5a8ac0), 140)}});
}

// The range from size down to 8 leaves room for a long text to be set smaller, which matters
// because English and French share the same boxes.
TEXT_STYLE caption_style(int32_t size, PAINT_ALIGN align = PAINT_ALIGN::centre) {
  TEXT_STYLE style;
  style.colour = paint_rgb(0xe8f4ff);
  style.largest = size;
  style.smallest = 8;
  style.weight = 12;
  style.align = align;
  style.shadow = paint_with_alpha(paint_rgb(0x000000), 200);
  style.shadow_blur = 1;
  return style;
}

void caption(TGA_PICTURE& picture, const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t size,
             PAINT_ALIGN align = PAINT_ALIGN::centre, PAINT_COLOUR colour = paint_rgb(0xe8f4ff)) {
  TEXT_STYLE style = caption_style(size, align);
  style.colour = colour;
  paint_text_in_box(picture, text, x, y, w, h, style);
}

// The screen's title across the top in the large heading face: white to light blue, over a glow.
void title(TGA_PICTURE& picture, const std::string& text, int32_t x = 20, int32_t w = W - 40, PAINT_ALIGN align = PAINT_ALIGN::centre) {
  PAINT_MASK band(0, 0, W, 60);
  // The box starts 10 pixels above the picture, so its upper rounded corners stay out of sight and
  // only the lower ones, at y 52, can show.
  mask_rounded_box(band, {0, paint_px(-10)}, paint_px(W), paint_px(62), paint_px(14));
  paint_mask_with(picture, band, paint_linear({0, 0}, {0, 52}, {{0, paint_with_alpha(paint_rgb(0x000000), 0)},
                                                               {160, paint_with_alpha(paint_rgb(0x02040c), 150)},
                                                               {256, paint_with_alpha(paint_rgb(0x02040c), 60)}}));
  PAINT_MASK rule(0, 48, W, 6);
  mask_line(rule, {paint_px(x + 10), paint_px(51)}, {paint_px(x + w - 10), paint_px(51)}, paint_px(2));
  // The line fades in over the first 60 of 256 parts of its length and out over the last 60, so it
  // has no hard ends.
  paint_mask_with(picture, rule, paint_linear({x, 0}, {x + w, 0}, {{0, paint_with_alpha(LIGHT_BLUE, 0)}, {60, LIGHT_BLUE},
                                                                  {196, LIGHT_BLUE}, {256, paint_with_alpha(LIGHT_BLUE, 0)}}));
  TEXT_STYLE style;
  style.largest = 34;
  style.smallest = 14;
  style.weight = 30;
  style.align = align;
  style.fill = {{0, paint_rgb(0xffffff)}, {150, paint_rgb(0xdaf2ff)}, {256, paint_rgb(0x7fd8ff)}};
  style.outline = paint_with_alpha(paint_rgb(0x041030), 230);
  style.outline_width = 2;
  style.shadow = paint_with_alpha(paint_rgb(0x00a8ff), 130);
  // Without an offset the blue shadow surrounds the letters evenly and reads as a glow.
  style.shadow_dx = 0;
  style.shadow_dy = 0;
  style.shadow_blur = 4;
  paint_text_in_box(picture, text, x, 8, w, 40, style);
}

// The bar along the bottom where every screen puts quit, back and next, and the configuration
// tabs that it shows (bit k for tab k + 1 at x 224 + 64 k).
constexpr int32_t ALL_TABS = 15;
void bottom_bar(TGA_PICTURE& picture, int32_t tabs) {
  PAINT_MASK shadow(0, 416, W, 64);
  mask_soft_rounded_box(shadow, {paint_px(6), paint_px(430)}, paint_px(W - 12), paint_px(46), paint_px(12), paint_px(5));
  paint_mask(picture, shadow, paint_with_alpha(paint_rgb(0x000000), 160));
  PAINT_MASK bar(0, 420, W, 60);
  mask_rounded_box(bar, {paint_px(6), paint_px(428)}, paint_px(W - 12), paint_px(46), paint_px(12));
  paint_mask(picture, bar, paint_with_alpha(paint_rgb(0x050a1c), 220));
  PAINT_MASK top(0, 424, W, 8);
  mask_line(top, {paint_px(30), paint_px(429)}, {paint_px(W - 30), paint_px(429)}, paint_px(1));
  paint_mask_with(picture, top, paint_linear({0, 0}, {W, 0}, {{0, paint_with_alpha(LIGHT_BLUE, 0)}, {40, paint_with_alpha(LIGHT_BLUE, 200)},
                                                            {216, paint_with_alpha(LIGHT_BLUE, 200)}, {256, paint_with_alpha(LIGHT_BLUE, 0)}}));
  // The centres of the three slots that are there on every screen with a bar. The tabs that are
  // switched on join them below.
  std::vector<int32_t> places = {64, 512, 576};
  for (int32_t k = 0; k < 4; ++k) {
    // With tabs 11, as game_settings passes it, bits 0, 1 and 3 are set, so slots come at x 224,
    // 288 and 416, and 352 stays empty.
    if ((tabs >> k) & 1) places.push_back(224 + 64 * k);
  }
  for (int32_t x : places) slot(picture, x - 32, 432, 64, 40);
}

// Splits a band between two colours along a slanting join. Both polygons use the same two points
// for it, h pixels further right at the top than at the bottom. In a band at x 132, 376 wide and 8
// high, the join runs from x 328 down to x 320.
void team_colours_band(TGA_PICTURE& picture, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t first, uint32_t second) {
  PAINT_MASK left(x, y, w, h), right(x, y, w, h);
  mask_polygon(left, {{paint_px(x), paint_px(y)}, {paint_px(x + w / 2 + h), paint_px(y)}, {paint_px(x + w / 2), paint_px(y + h)}, {paint_px(x), paint_px(y + h)}});
  mask_polygon(right, {{paint_px(x + w / 2 + h), paint_px(y)}, {paint_px(x + w), paint_px(y)}, {paint_px(x + w), paint_px(y + h)}, {paint_px(x + w / 2), paint_px(y + h)}});
  paint_mask(picture, left, paint_with_alpha(paint_rgb(first), 230));
  paint_mask(picture, right, paint_with_alpha(paint_rgb(second), 230));
}

// The screens.

enum class SIDES { both, computer_left, computer_right };

// competition is 0 for an ordinary match, 1 for the Bledisloe Cup and 2 for the Calcutta Cup. It
// indexes the arrays of names and colours, so no other value may be passed.
void controller_selection(TGA_PICTURE& picture, bool french, SIDES sides, int32_t competition) {
  const char* const COMPETITION_NAMES[3] = {nullptr, "Bledisloe Cup", "Calcutta Cup"};
  const std::string selection = text_of({214, "Controller Selection", "Choix des manettes"}, french);
  // A cup's name takes over the title. The words for controller selection then move to the panel
  // at the foot of the screen.
  title(picture, competition == 0 ? selection : text_of({competition == 1 ? 115 : 116, COMPETITION_NAMES[competition], nullptr}, french));
  // The two teams: logo at (138, 106) and (514, 106), names at y 150.
  const SCREEN_TEXT side_names[3] = {{-1, "Home", "Domicile"}, {-1, "Away", "Ext\xE9rieur"}, {-1, "Computer", "Ordinateur"}};
  for (int32_t side = 0; side < 2; ++side) {
    const int32_t cx = side == 0 ? 138 : 514;
    panel(picture, cx - 80, 56, 160, 116);
    const bool computer = (side == 0 && sides == SIDES::computer_left) || (side == 1 && sides == SIDES::computer_right);
    caption(picture, text_of(side_names[computer ? 2 : side], french), cx - 76, 58, 152, 16, 12, PAINT_ALIGN::centre,
            computer ? paint_rgb(0xa8b0bc) : LIGHT_BLUE);
  }
  caption(picture, "v", 280, 92, 80, 40, 30, PAINT_ALIGN::centre, paint_rgb(0xffffff));
  // The controllers' rows: home on the left (x 160), unused in the middle, away on the right
  // (x 480), in the clip rectangle 65-577 by 180-400 (340 in the cup series).
  const int32_t bottom = competition == 0 ? 400 : 340;
  panel(picture, 65, 180, 512, bottom - 180);
  // A side played by the computer gets a grey column in place of its blue or red one.
  const uint32_t column_tint[3] = {sides == SIDES::computer_left ? 0x2a2e36u : 0x12306au, 0x0a1430u,
                                   sides == SIDES::computer_right ? 0x2a2e36u : 0x5a1420u};
  for (int32_t column = 0; column < 3; ++column) {
    PAINT_MASK zone(65, 180, 512, bottom - 180);
    // The columns span x 75 to 237, 244 to 396 and 404 to 566, which leaves narrow gaps between
    // them inside the panel from 65 to 577.
    const int32_t left = column == 0 ? 75 : (column == 1 ? 244 : 404);
    mask_rounded_box(zone, {paint_px(left), paint_px(186)}, paint_px(column == 1 ? 152 : 162), paint_px(bottom - 192), paint_px(8));
    paint_mask(picture, zone, paint_with_alpha(paint_rgb(column_tint[column]), 110));
  }
  // Accents are single bytes, as in Latin-1. The literal is split after \xE9 because a hex escape
  // takes in every hex digit that follows, and the final e is one.
  const SCREEN_TEXT labels[3] = {sides == SIDES::computer_left ? side_names[2] : side_names[0], {-1, "Unused", "Inutilis\xE9" "e"},
                                 sides == SIDES::computer_right ? side_names[2] : side_names[1]};
  const int32_t centres[3] = {160, 320, 480};
  for (int32_t column = 0; column < 3; ++column) {
    std::string text = text_of(labels[column], french);
    // The arrows point outwards from the middle column. A side held by the computer gets none.
    if (column == 0 && sides != SIDES::computer_left) text = "< " + text;
    if (column == 2 && sides != SIDES::computer_right) text = text + " >";
    // The colour test compares pointers, not letters. It works because labels copies its entries
    // from side_names, so the computer's label keeps the same address. A label written out here as
    // a new literal might not match.
    caption(picture, text, centres[column] - 78, bottom + 4, 156, 18, 13, PAINT_ALIGN::centre,
            labels[column].english == side_names[2].english ? paint_rgb(0xa8b0bc) : paint_rgb(0xe8f4ff));
  }
  if (competition != 0) {
    // The series' two sides in their colours, and the title of the screen.
    const uint32_t colours[3][2] = {{0, 0}, {0x141416, 0xf2b51e}, {0xf4f4f2, 0x1c2c5b}};
    // This panel starts at y 364. That is why the rows above stop at 340 in a cup series: their
    // labels then end at 362, just clear of it.
    panel(picture, 120, 364, 400, 52);
    team_colours_band(picture, 132, 372, 376, 8, colours[competition][0], colours[competition][1]);
    caption(picture, selection, 130, 382, 380, 28, 18);
  }
  bottom_bar(picture, 0);
}

void coin_toss(TGA_PICTURE& picture, bool french) {
  title(picture, text_of({-1, "The Coin Toss", "Le tirage au sort"}, french));
  // The panel reaches down to y 436, past the place where the bottom bar would begin, and this
  // screen draws no bar.
  panel(picture, 150, 64, 340, 372);
  // A lit circle where the coin spins and grows.
  PAINT_MASK spot(150, 64, 340, 372);
  // The ellipse and the gradient share the radius 120, and the gradient ends there at alpha 0, so
  // the light has no edge.
  mask_ellipse(spot, {paint_px(320), paint_px(240)}, paint_px(120), paint_px(120));
  paint_mask_with(picture, spot, paint_radial({320, 240}, 120, {{0, paint_with_alpha(paint_rgb(0x3a6ab0), 70)}, {256, paint_with_alpha(paint_rgb(0x3a6ab0), 0)}}));
}

void set_plays(TGA_PICTURE& picture, bool french) {
  title(picture, text_of({-1, "Set Plays", "Combinaisons"}, french));
  panel(picture, 40, 64, 320, 84);
  panel(picture, 96, 152, 448, 262);
  // The four menu slots answer the pad's directions: up, right, down, left.
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t y = 241 + 48 * k;
    slot(picture, 150, y - 17, 340, 34);
    PAINT_MASK arrow(96, y - 20, 60, 40);
    // The number of quarter turns for each slot, counted from an arrow that points right.
    const int32_t direction[4] = {3, 0, 1, 2};
    const int32_t half = paint_px(9);
    std::vector<PAINT_POINT> points = {{half, 0}, {-half, -half}, {-half, half}};
    for (PAINT_POINT& p : points) {
      // Turns the point by a quarter, clockwise on screen because y grows downwards. The tip
      // (half, 0) goes to (0, half), which points down; three turns bring it to (0, -half), which
      // points up.
      for (int32_t t = 0; t < direction[k]; ++t) p = {-p.y, p.x};
      p = {paint_px(126) + p.x, paint_px(y) + p.y};
    }
    mask_polygon(arrow, points);
    paint_mask(picture, arrow, LIGHT_BLUE);
  }
  slot(picture, 170, 190, 300, 32);
  bottom_bar(picture, 0);
}

// Takes no language: the captions are English, and the title is asked for in English too.
void key_assignment(TGA_PICTURE& picture) {
  title(picture, text_of({32, "Controller Configuration", nullptr}, false));
  panel(picture, 40, 66, 560, 58);
  panel(picture, 52, 132, 300, 266);
  panel(picture, 360, 124, 268, 274);
  caption(picture, "Control", 62, 136, 120, 18, 13, PAINT_ALIGN::left, LIGHT_BLUE);
  caption(picture, "Key or button", 168, 136, 170, 18, 13, PAINT_ALIGN::left, LIGHT_BLUE);
  // An eight-button pad, faint behind the help text.
  PAINT_MASK outline(360, 124, 268, 274);
  mask_rounded_box(outline, {paint_px(420), paint_px(300)}, paint_px(150), paint_px(64), paint_px(28));
  paint_mask(picture, outline, paint_with_alpha(paint_rgb(0x3a6ab0), 40));
  bottom_bar(picture, 0);
}

// A friendly has one more row, the time of day, and a panel tall enough to hold it. All texts are
// English whatever the file name says.
void game_settings(TGA_PICTURE& picture, bool friendly) {
  title(picture, text_of({31, "Game Settings Configuration", nullptr}, false));
  panel(picture, 112, 90, 420, friendly ? 300 : 236);
  struct ROW {
    SCREEN_TEXT label;
    int32_t x, y;
    bool value;  // a value with arrows, else a switch
  };
  const ROW rows[] = {{{251, "Half Length", nullptr}, 227, 151, true},  {{252, "Replay Size", nullptr}, 227, 215, true},
                      {{255, "Auto Replay", nullptr}, 227, 281, false}, {{254, "Fatigue", nullptr}, 430, 153, false},
                      {{256, "Injuries", nullptr}, 430, 217, false},    {{253, "Weather", nullptr}, 430, 279, true},
                      {{-1, "Time Of Day", nullptr}, 430, 343, true}};
  for (const ROW& row : rows) {
    // The extra row is known by its y alone, so moving it in the table means changing this test as
    // well. Without it the panel ends at y 326, above where the row would be.
    if (row.y == 343 && !friendly) continue;
    // A value's arrows sit 6 pixels below its text.
    if (row.value) {
      slot(picture, row.x - 66, row.y - 10, 132, 32);
    } else {
      slot(picture, row.x - 17, row.y - 17, 34, 34);
    }
    caption(picture, text_of(row.label, false), row.x - 90, row.y - 39, 180, 18, 14, PAINT_ALIGN::centre, LIGHT_BLUE);
  }
  // Clears bit 2, which leaves out the tab slot at x 352. The video and audio screens leave out
  // those at 288 and 224 in the same way.
  bottom_bar(picture, ALL_TABS & ~4);
}

void video_settings(TGA_PICTURE& picture) {
  title(picture, text_of({30, "Video Configuration", nullptr}, false));
  panel(picture, 150, 150, 340, 170);
  caption(picture, "Detail Level", 160, 186, 320, 24, 18, PAINT_ALIGN::centre, LIGHT_BLUE);
  const char* const levels[4] = {"Low", "Medium", "High", "Highest"};
  for (int32_t k = 0; k < 4; ++k) {
    // The four switches are centred at x 230, 295, 360 and 425. Each caption is 64 wide, one pixel
    // less than the step, so neighbours cannot run into each other.
    const int32_t x = 230 + 65 * k;
    slot(picture, x - 17, 233, 34, 34);
    caption(picture, levels[k], x - 32, 272, 64, 18, 12);
  }
  bottom_bar(picture, ALL_TABS & ~2);
}

void audio_settings(TGA_PICTURE& picture, bool french) {
  title(picture, text_of({210, "Audio Configuration", "Configuration audio"}, french));
  panel(picture, 28, 206, 596, 190);
  const SCREEN_TEXT heads[3] = {{-1, "On or off", "Marche"}, {-1, "Volume", "Volume"}, {-1, "Test", "Essai"}};
  caption(picture, text_of(heads[0], french), 170, 212, 70, 16, 12, PAINT_ALIGN::left, LIGHT_BLUE);
  caption(picture, text_of(heads[1], french), 290, 212, 140, 16, 12, PAINT_ALIGN::left, LIGHT_BLUE);
  caption(picture, text_of(heads[2], french), 436, 212, 90, 16, 12, PAINT_ALIGN::left, LIGHT_BLUE);
  const SCREEN_TEXT rows[4] = {{-1, "Music", "Musique"}, {-1, "Commentary", "Commentaires"}, {-1, "Sound Effects", "Effets sonores"},
                               {-1, "Crowd", "Public"}};
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t y = 251 + 40 * k;
    caption(picture, text_of(rows[k], french), 34, y - 11, 136, 22, 15, PAINT_ALIGN::right);
    slot(picture, 176, y - 12, 48, 24);
    // The first row, music, has a switch but no volume slot. The other three have both.
    if (k > 0) slot(picture, 290, y - 9, 140, 18);
  }
  bottom_bar(picture, ALL_TABS & ~1);
}

// A small pitch seen from above, for the position diagrams.
void pitch_diagram(TGA_PICTURE& picture, int32_t x, int32_t y, int32_t w, int32_t h) {
  PAINT_MASK field(x, y, w, h);
  mask_rounded_box(field, {paint_px(x), paint_px(y)}, paint_px(w), paint_px(h), paint_px(6));
  paint_mask_with(picture, field, [&](int32_t px, int32_t py) {
    (void)px;
    // Eight stripes counted from the top edge. The cross lines drawn below at one, three, five and
    // seven eighths of the height therefore fall on the borders between stripes.
    return paint_with_alpha(((py - y) * 8 / h) % 2 == 0 ? paint_rgb(0x2a6a2c) : paint_rgb(0x245e26), 200);
  });
  PAINT_MASK lines(x, y, w, h);
  // Lines stop 6 pixels short of the field on each side, where the two touchlines are drawn. The
  // thickness 10 is in sub-pixels.
  for (int32_t k : {1, 3, 5, 7}) mask_line(lines, {paint_px(x + 6), paint_px(y + h * k / 8)}, {paint_px(x + w - 6), paint_px(y + h * k / 8)}, 10);
  mask_line(lines, {paint_px(x + 6), paint_px(y + 6)}, {paint_px(x + 6), paint_px(y + h - 6)}, 10);
  mask_line(lines, {paint_px(x + w - 6), paint_px(y + 6)}, {paint_px(x + w - 6), paint_px(y + h - 6)}, 10);
  paint_mask(picture, lines, paint_with_alpha(CHALK, 150));
}

void team_selection(TGA_PICTURE& picture, bool french) {
  title(picture, text_of({-1, "Team Selection", "S\xE9lection des \xE9quipes"}, french));
  panel(picture, 26, 64, 254, 176);
  slot(picture, 50, 172, 206, 24);
  slot(picture, 40, 208, 226, 22);
  panel(picture, 26, 246, 254, 176);
  pitch_diagram(picture, 38, 256, 230, 156);
  panel(picture, 290, 64, 338, 156);
  panel(picture, 290, 226, 338, 196);
  caption(picture, text_of({-1, "Profile", "Profil"}, french), 300, 68, 200, 18, 13, PAINT_ALIGN::left, LIGHT_BLUE);
  caption(picture, text_of({-1, "Ratings", "Notes"}, french), 300, 230, 200, 18, 13, PAINT_ALIGN::left, LIGHT_BLUE);
  bottom_bar(picture, ALL_TABS);
}

void squad_selection(TGA_PICTURE& picture, bool french) {
  // The title keeps to the left, in a box that ends at x 336, because the panel on the right
  // begins at x 342 and at y 44, higher than the line under the title.
  title(picture, text_of({-1, "Squad Selection", "Composition de l'\xE9quipe"}, french), 16, 320, PAINT_ALIGN::left);
  panel(picture, 12, 56, 324, 366);
  panel(picture, 342, 44, 290, 182);
  pitch_diagram(picture, 420, 58, 200, 126);
  panel(picture, 342, 232, 290, 190);
  caption(picture, text_of({-1, "Ratings", "Notes"}, french), 352, 236, 200, 18, 13, PAINT_ALIGN::left, LIGHT_BLUE);
  bottom_bar(picture, ALL_TABS);
}

void match_statistics(TGA_PICTURE& picture, bool french, bool series) {
  // In a series the title's box ends at x 380, which leaves the right of the heading free for the
  // two cup names from x 392 on.
  title(picture, text_of({-1, "Match Statistics", "Statistiques du match"}, french), 20, series ? 360 : W - 40,
        series ? PAINT_ALIGN::left : PAINT_ALIGN::centre);
  if (series) {
    // The two trophy series this picture serves, each in its sides' colours.
    team_colours_band(picture, 392, 14, 110, 6, 0x141416, 0xf2b51e);
    caption(picture, "Bledisloe Cup", 392, 20, 110, 22, 14);
    team_colours_band(picture, 510, 14, 110, 6, 0xf4f4f2, 0x1c2c5b);
    caption(picture, "Calcutta Cup", 510, 20, 110, 22, 14);
  }
  panel(picture, 40, 62, 560, 52);
  panel(picture, 12, 122, 108, 190);
  panel(picture, 520, 122, 108, 190);
  panel(picture, 126, 120, 388, 294);
  bottom_bar(picture, ALL_TABS);
}

// The title design: the game's name over the stadium, its maker above.
void game_title(TGA_PICTURE& picture, int32_t y, int32_t size) {
  TEXT_STYLE style;
  style.largest = size;
  style.smallest = size / 2;
  style.weight = 40;
  style.fill = {{0, paint_rgb(0xffffff)}, {110, paint_rgb(0xfff3c4)}, {170, paint_rgb(0xf2c040)}, {256, paint_rgb(0xb06a10)}};
  style.outline = paint_rgb(0x1a0e02);
  // Grows with the letters but never falls below 2 pixels: 4 at size 110, 3 at size 72.
  style.outline_width = std::max(size / 24, 2);
  style.shadow = paint_with_alpha(paint_rgb(0xffb030), 150);
  style.shadow_dx = 0;
  style.shadow_dy = 0;
  style.shadow_blur = size / 10;
  // The box is one and a half times the letter size high. At y 120 and size 110 it ends at 285,
  // just above the line that splash puts at 290.
  paint_text_in_box(picture, "Tryzone", 20, y, W - 40, size * 3 / 2, style);
}

// Serves both opening pictures. The first shows the maker's name and returns early; the second
// shows the game's name with a ball.
void splash(TGA_PICTURE& picture, bool french, bool second) {
  if (!second) {
    // The maker presents: its name large over the stadium, the game's name below.
    PAINT_MASK shade(0, 0, W, H);
    mask_rounded_box(shade, {0, paint_px(150)}, paint_px(W), paint_px(180), 0);
    paint_mask(picture, mask_blurred(shade, 12), paint_with_alpha(paint_rgb(0x02040c), 150));
    TEXT_STYLE maker;
    maker.largest = 44;
    maker.smallest = 20;
    maker.weight = 26;
    maker.colour = paint_rgb(0xffffff);
    maker.shadow = paint_with_alpha(paint_rgb(0x00a8ff), 150);
    maker.shadow_dx = 0;
    maker.shadow_dy = 0;
    maker.shadow_blur = 5;
    paint_text_in_box(picture, "The Ferncastle Ltd", 40, 176, W - 80, 60, maker);
    caption(picture, french ? "pr\xE9sente" : "presents", 40, 238, W - 80, 36, 24, PAINT_ALIGN::centre, paint_rgb(0xcfe8ff));
    return;
  }
  // The ball comes before the texts so that they lie over it where they meet. The negative angle,
  // about 26 degrees, lifts its right end.
  paint_ball(picture, 488, 352, 170, -PAINT_TURN / 14);
  game_title(picture, 120, 110);
  caption(picture, french ? "Le rugby \xE0 XV" : "Rugby Union", 40, 290, W - 80, 36, 26, PAINT_ALIGN::centre, paint_rgb(0xffffff));
  caption(picture, "The Ferncastle Ltd", 40, 436, W - 80, 28, 16, PAINT_ALIGN::centre, paint_rgb(0xcfe8ff));
}

void loading(TGA_PICTURE& picture, bool french) {
  game_title(picture, 70, 72);
  panel(picture, 140, 300, 360, 96);
  caption(picture, french ? "Chargement du match" : "Loading the match", 150, 310, 340, 40, 28, PAINT_ALIGN::centre, paint_rgb(0xffffff));
  PAINT_MASK bar(140, 300, 360, 96);
  mask_rounded_box(bar, {paint_px(180), paint_px(360)}, paint_px(280), paint_px(14), paint_px(7));
  paint_mask(picture, bar, paint_with_alpha(paint_rgb(0x02050e), 200));
  PAINT_MASK dots(140, 300, 360, 96);
  // Nine dots from x 196 to 444 along the middle of the bar, which runs from 180 to 460, so 16
  // pixels remain before the first centre and after the last.
  for (int32_t k = 0; k < 9; ++k) mask_ellipse(dots, {paint_px(196 + k * 31), paint_px(367)}, paint_px(4), paint_px(4));
  paint_mask(picture, dots, LIGHT_BLUE);
}

void closing(TGA_PICTURE& picture, bool french) {
  PAINT_MASK shade(0, 0, W, H);
  // The dark band covers y 90 to 390 and is blurred before painting, so the stadium dims gradually
  // behind the thanks, the game's name and the panel.
  mask_rounded_box(shade, {0, paint_px(90)}, paint_px(W), paint_px(300), 0);
  paint_mask(picture, mask_blurred(shade, 14), paint_with_alpha(paint_rgb(0x02040c), 150));
  caption(picture, french ? "Merci d'avoir jou\xE9 \xE0" : "Thank you for playing", 40, 110, W - 80, 44, 32, PAINT_ALIGN::centre,
          paint_rgb(0xffffff));
  game_title(picture, 160, 96);
  panel(picture, 150, 330, 340, 50);
  // The literal is split after \xC9 because the c that follows is a hex digit and would otherwise
  // be read as part of the escape.
  caption(picture, french ? "Appuyez sur \xC9" "chap pour quitter" : "Press Escape to leave", 160, 336, 320, 38, 22,
          PAINT_ALIGN::centre, paint_rgb(0xffffff));
  caption(picture, "The Ferncastle Ltd", 40, 436, W - 80, 28, 16, PAINT_ALIGN::centre, paint_rgb(0xcfe8ff));
}

// The length test has to come first: the sizes are unsigned, so for a text shorter than the ending
// the subtraction would wrap round to a huge position.
bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// Returns false for a name that matches no screen, and by then picture already holds the bare
// stadium, so callers must go by the result. The cached stadium is static and has no lock, so
// calls have to come one at a time.
bool paint_screen_picture(const std::string& file_name, uint32_t seed, TGA_PICTURE& picture) {
  static TGA_PICTURE scene;
  static uint32_t scene_seed = 0;
  // The width test catches the first call. With seed 0 the stored seed would already match
  // although nothing has been painted yet.
  if (scene.width == 0 || scene_seed != seed) {
    scene = stadium_scene(seed);
    scene_seed = seed;
  }
  // For a name without a dot rfind gives npos, and substr then keeps the whole name.
  std::string name = file_name.substr(0, file_name.rfind('.'));
  bool french = false;
  if (name.rfind("fr_", 0) == 0) {
    french = true;
    name = name.substr(3);
  }
  for (const char* suffix : {"_French", "_french"}) {
    // The mark is cut out wherever it stands, not only at the end.
    // Controller_Selection_French_CPU_L becomes Controller_Selection_CPU_L, so the test for the
    // side further down still finds its ending.
    const size_t at = name.find(suffix);
    if (at != std::string::npos) {
      french = true;
      name.erase(at, std::strlen(suffix));
    }
  }
  // The screen paints on a copy, so the cached stadium stays bare for the next call.
  picture = scene;
  // This screen is matched by a part of its name because a cup may stand before it and the
  // computer's side after it. The other screens need the exact name left after the language marks
  // are gone.
  if (name.find("Controller_Selection") != std::string::npos) {
    const int32_t competition = name.rfind("Bledisloe", 0) == 0 ? 1 : (name.rfind("Calcutta", 0) == 0 ? 2 : 0);
    const SIDES sides = ends_with(name, "_CPU_L") ? SIDES::computer_left : (ends_with(name, "_CPU_R") ? SIDES::computer_right : SIDES::both);
    controller_selection(picture, french, sides, competition);
  } else if (name == "coin_toss") {
    coin_toss(picture, french);
  } else if (name == "DTC_Config") {
    set_plays(picture, french);
  } else if (name == "controller_config_8_buttons") {
    key_assignment(picture);
  } else if (name == "game_settings_config" || name == "game_friendly_settings_config") {
    game_settings(picture, name == "game_friendly_settings_config");
  } else if (name == "Video_Config") {
    video_settings(picture);
  } else if (name == "Audio_Config") {
    audio_settings(picture, french);
  } else if (name == "player_stats") {
    team_selection(picture, french);
  } else if (name == "team_from_squad_selection") {
    squad_selection(picture, french);
  } else if (name == "match_stats" || name == "match_stats_bledisloe_calcutta") {
    // Any name but match_stats here is the cup series version, as the condition above lets only
    // the two through.
    match_statistics(picture, french, name != "match_stats");
  } else if (name == "intro_splash_screen" || name == "intro_splash_screen_2") {
    splash(picture, french, name == "intro_splash_screen_2");
  } else if (name == "loading_screen_0000") {
    loading(picture, french);
  } else if (name == "TZX7_DEMO") {
    closing(picture, french);
  } else {
    return false;
  }
  return true;
}
