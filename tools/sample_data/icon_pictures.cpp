/*
 * Paints the frames of the front end's and the in-game menu's icon sets from shapes alone, without
 * source pictures. paint_icon_frame picks a painter by the set's path, and the painter picks a
 * drawing by the frame's label or number. A drawing starts on a clear frame, builds masks, joins
 * or cuts them, and colours them from the back to the front, so the order of the calls is the
 * order of the layers. Masks are measured in sub-pixels (paint_px), while gradients and text boxes
 * use whole pixels.
 */
#include "sample_data/icon_pictures.h"

#include <algorithm>
#include <vector>

#include "front_end/string_table_data.h"
#include "sample_data/paint_text.h"
#include "sample_data/paint_textures.h"
#include "sample_data/picture_painter.h"

namespace {

// The four colours of a button: the body runs from top to bottom colour, the rim surrounds it, and
// ink is for the word or symbol on it.
struct ICON_STYLE {
  PAINT_COLOUR top, bottom, rim, ink;
};
// The front end's blues (its light blue and dark blue fonts), the focused red with gold, a
// brighter blue, a greyed disabled look, and the in-game gold.
constexpr ICON_STYLE PLAIN{paint_rgb(0x23427a), paint_rgb(0x0c1836), paint_rgb(0x00c5fd), paint_rgb(0xffffff)};
constexpr ICON_STYLE FOCUSED{paint_rgb(0xe4462c), paint_rgb(0x8c1410), paint_rgb(0xffd24a), paint_rgb(0xffffff)};
constexpr ICON_STYLE BLUE{paint_rgb(0x3a7ad8), paint_rgb(0x143c8a), paint_rgb(0xcdeeff), paint_rgb(0xffffff)};
// Used for one label, "check_box_disabled", whatever the set's own style is.
constexpr ICON_STYLE DISABLED{paint_rgb(0x50545c), paint_rgb(0x2c2f35), paint_rgb(0x6e727a), paint_rgb(0xa0a4ac)};
constexpr ICON_STYLE IN_GAME{paint_rgb(0xf2d88a), paint_rgb(0xb8902e), paint_rgb(0x4a2e0e), paint_rgb(0x3a2410)};
// The in-game buttons lit by the focus: a paler plate under a white rim.
constexpr ICON_STYLE IN_GAME_LIT{paint_rgb(0xfff4c8), paint_rgb(0xf0c24a), paint_rgb(0xffffff), paint_rgb(0x3a2410)};
// The near-black edge that lay puts behind shapes and plate puts under its rim; text shadows use
// it too, partly transparent.
constexpr PAINT_COLOUR OUTLINE = paint_rgb(0x05080f);

// The index is the team number, and it must match the rows of TEAM_NAME_PAIRS, which name_plate
// reads with the same number. The last value chooses the pattern in paint_crest_shape, where 0
// takes the default, a level band. team_crest limits the index to 20, so a change in the number of
// teams has to be made there too.
constexpr TEAM_CREST CRESTS[21] = {
    {0x74b3e0, 0xf4f4f2, 0x1b2a4a, "ARG", 2}, {0xf2b51e, 0x0b6b3a, 0x0b6b3a, "AUS", 0}, {0xd0202c, 0xf4f4f2, 0x141416, "CAN", 2},
    {0xf4f4f2, 0xc8102e, 0x1b2a4a, "ENG", 4}, {0xf4f4f2, 0x141416, 0x5fa8d8, "FIJ", 3}, {0x1e3f8f, 0xc8102e, 0xf4f4f2, "FRA", 1},
    {0x0a8a4a, 0xf4f4f2, 0xf08a1e, "IRE", 0}, {0x1f6fc4, 0xf4f4f2, 0x2a9a4a, "ITA", 3}, {0xf4f4f2, 0xd01c34, 0xd01c34, "JPN", 0},
    {0x1a4fa0, 0x2a9a4a, 0xc8102e, "NAM", 1}, {0x141416, 0x141416, 0xf4f4f2, "NZ", 0},  {0xf2cf1d, 0x1d3f8c, 0xc41e2a, "ROM", 2},
    {0x1c2c5b, 0xf4f4f2, 0xf4f4f2, "SCO", 3}, {0x006b3f, 0xf5b914, 0xf5b914, "RSA", 0}, {0xc8161e, 0xf2c21a, 0xf2c21a, "ESP", 2},
    {0xb8141e, 0xf4f4f2, 0xf4f4f2, "TGA", 4}, {0x6fb2e4, 0xf4f4f2, 0x141416, "URU", 2}, {0x1b2e5a, 0xbf1e2e, 0xf4f4f2, "USA", 1},
    {0xc8102e, 0x1a8a44, 0xf4f4f2, "WAL", 1}, {0x1d4fa8, 0xf4f4f2, 0xf4f4f2, "SAM", 3}, {0x141416, 0xf2c21a, 0xf2c21a, "XO", 4},
};

// Chooses the colours by parts of the set's path, the first match winning; a path that matches
// nothing gets the plain blues. igm_common_picture relies on this when it passes just "igm_" to
// get the gold style.
ICON_STYLE set_style(const std::string& set_path) {
  if (set_path.find("common_red") != std::string::npos) return FOCUSED;
  if (set_path.find("common_blue") != std::string::npos) return BLUE;
  if (set_path.find("igm_") != std::string::npos) return IN_GAME;
  return PLAIN;
}

// Finds the part anywhere in the label, so a short part also matches longer labels. Where that
// matters, the callers compare the whole label or test the longer one first.
bool has(const std::string& label, const char* part) { return label.find(part) != std::string::npos; }

// Frames start clear; shapes go in opaque over a darker rim.
TGA_PICTURE clear_frame(const ICON_FRAME_SPEC& spec) { return paint_new_picture(spec.width, spec.height, PAINT_COLOUR{0, 0, 0, 0}); }

// The grown copy goes down first and the shape covers its middle, which leaves a dark edge as wide
// as rim. Shapes that fill the frame pass 0, because an edge outside them would fall off the
// picture.
void lay(TGA_PICTURE& picture, const PAINT_MASK& mask, PAINT_COLOUR colour, int32_t rim = 1) {
  if (rim > 0) paint_mask_opaque(picture, mask_grown(mask, rim), OUTLINE);
  paint_mask_opaque(picture, mask, colour);
}

// A glassy rounded plate filling the frame: the rim, the body's gradient and a gloss on its top.
void plate(TGA_PICTURE& picture, const ICON_STYLE& style, int32_t radius) {
  // These are whole pixels, unlike the w and h of the other painters, which are already
  // sub-pixels; hence the paint_px around each use. The radius shrinks with each layer's inset so
  // that the curves stay parallel. The gloss takes 3 off it, so the radius must be at least 3; the
  // callers pass 5 to 12.
  const int32_t w = picture.width, h = picture.height;
  PAINT_MASK outer = mask_for(picture);
  mask_rounded_box(outer, {paint_px(0), paint_px(0)}, paint_px(w), paint_px(h), paint_px(radius));
  paint_mask_opaque(picture, outer, OUTLINE);
  PAINT_MASK rim = mask_for(picture);
  mask_rounded_box(rim, {paint_px(1), paint_px(1)}, paint_px(w - 2), paint_px(h - 2), paint_px(radius - 1));
  paint_mask(picture, rim, style.rim);
  PAINT_MASK body = mask_for(picture);
  // Inset by another 12 sub-pixels on each side, so the size loses 24. That strip is all that
  // stays visible of the rim painted before.
  mask_rounded_box(body, {paint_px(1) + 12, paint_px(1) + 12}, paint_px(w - 2) - 24, paint_px(h - 2) - 24, paint_px(radius - 2));
  // Gradient stops run from 0 to 256 along the line between the two points, which are in whole
  // pixels.
  paint_mask_with(picture, body, paint_linear({0, 2}, {0, h - 2}, {{0, style.top}, {256, style.bottom}}));
  PAINT_MASK gloss = mask_for(picture);
  // Ends at half the height: in a frame 20 high it starts at 3 and is 20 / 2 - 3 = 7 high, so it
  // stops at 10, where the gradient over it has faded to an alpha of 10.
  mask_rounded_box(gloss, {paint_px(3), paint_px(3)}, paint_px(w - 6), paint_px(h / 2 - 3), paint_px(radius - 3));
  paint_mask_with(picture, gloss, paint_linear({0, 3}, {0, h / 2}, {{0, paint_with_alpha(paint_rgb(0xffffff), 90)},
                                                                     {256, paint_with_alpha(paint_rgb(0xffffff), 10)}}));
}

// A starting point that callers take as a copy and then adjust: indicator_picture changes the
// colour, and set_play_picture removes the shadow and turns wrapping on. The largest size depends
// on the frame, while the smallest is 7 for all.
TEXT_STYLE button_text(const ICON_STYLE& style, int32_t largest) {
  TEXT_STYLE text;
  text.colour = style.ink;
  text.largest = largest;
  text.smallest = 7;
  text.weight = 20;
  text.shadow = paint_with_alpha(OUTLINE, 160);
  text.shadow_blur = 0;
  return text;
}

// A filled triangle arrow pointing in a direction (0 right, 1 down, 2 left, 3 up), centred.
void mask_arrow(PAINT_MASK& mask, PAINT_POINT centre, int32_t size, int32_t direction) {
  // The arrow is made pointing right about the origin, then turned, then moved to the centre;
  // turning after the move would swing it round the picture's corner. With size 40 the tip is (20,
  // 0) and the base corners are (-20, -18) and (-20, 18).
  const int32_t half = size / 2;
  std::vector<PAINT_POINT> points = {{half, 0}, {-half, -half * 9 / 10}, {-half, half * 9 / 10}};
  for (PAINT_POINT& p : points) {
    // One quarter turn for each step of direction. Since y grows downwards, (x, y) to (-y, x)
    // turns clockwise on the screen: the tip (20, 0) goes to (0, 20), which is below the centre,
    // so 1 means down.
    for (int32_t k = 0; k < direction; ++k) p = {-p.y, p.x};
    p = {centre.x + p.x, centre.y + p.y};
  }
  mask_polygon(mask, points);
}

// Two strokes that meet at b, with a disc there to round the joint, where the ends of the lines
// would leave a notch. With size 80 the stroke starts 40 left of the centre, turns 10 left and 30
// below it, and ends 40 right and 30 above.
void mask_tick(PAINT_MASK& mask, PAINT_POINT centre, int32_t size, int32_t width) {
  const PAINT_POINT a{centre.x - size / 2, centre.y}, b{centre.x - size / 8, centre.y + size * 3 / 8},
      c{centre.x + size / 2, centre.y - size * 3 / 8};
  mask_line(mask, a, b, width);
  mask_line(mask, b, c, width);
  mask_ellipse(mask, b, width / 2, width / 2);
}

// The size is the width of the square that the two diagonals span; the strokes' own width comes on
// top of it.
void mask_cross(PAINT_MASK& mask, PAINT_POINT centre, int32_t size, int32_t width) {
  const int32_t h = size / 2;
  mask_line(mask, {centre.x - h, centre.y - h}, {centre.x + h, centre.y + h}, width);
  mask_line(mask, {centre.x - h, centre.y + h}, {centre.x + h, centre.y - h}, width);
}

// A ring from the inner to the outer radius.
void mask_ring(PAINT_MASK& mask, PAINT_POINT centre, int32_t outer, int32_t inner) {
  // Built in a mask of its own with the same bounds and then added. Cutting the hole directly in
  // the given mask would also remove whatever the caller had already drawn there.
  PAINT_MASK ring(mask.left, mask.top, mask.width, mask.height);
  mask_ellipse(ring, centre, outer, outer);
  PAINT_MASK hole(mask.left, mask.top, mask.width, mask.height);
  mask_ellipse(hole, centre, inner, inner);
  mask_subtract(ring, hole);
  mask_add(mask, ring);
}

// A speaker with sound waves, the audio tab's and the test buttons' picture.
void mask_speaker(PAINT_MASK& mask, PAINT_POINT c, int32_t s, int32_t waves) {
  // The box and the cone are one outline that widens from s / 3 at the back to s at the front. The
  // centre is the cone's front edge, not the middle of the whole symbol, so callers move it to the
  // left to leave room for the waves.
  mask_polygon(mask, {{c.x - s / 2, c.y - s / 6}, {c.x - s / 4, c.y - s / 6}, {c.x, c.y - s / 2},
                      {c.x, c.y + s / 2}, {c.x - s / 4, c.y + s / 6}, {c.x - s / 2, c.y + s / 6}});
  for (int32_t k = 0; k < waves; ++k) {
    PAINT_MASK wave(mask.left, mask.top, mask.width, mask.height);
    // Each wave is a thin ring, s / 10 thick and s / 5 further out than the last. With s = 60 the
    // first lies between 20 and 26 from the centre and the second between 32 and 38.
    mask_ring(wave, {c.x, c.y}, s / 3 + k * s / 5 + s / 10, s / 3 + k * s / 5);
    PAINT_MASK right(mask.left, mask.top, mask.width, mask.height);
    // A wedge that opens to the right. Intersecting the ring with it leaves just the arc in front
    // of the speaker; without it the waves would be full circles across the body.
    mask_polygon(right, {{c.x + s / 8, c.y}, {c.x + s, c.y - s}, {c.x + s, c.y + s}});
    mask_intersect(wave, right);
    mask_add(mask, wave);
  }
}

// A game pad: the body with two grips, a cross on the left and four buttons on the right.
void paint_gamepad(TGA_PICTURE& picture, PAINT_POINT c, int32_t w, PAINT_COLOUR body, PAINT_COLOUR detail) {
  // Paints straight into the picture instead of adding to a mask, because the pad needs several
  // colours. The measures all derive from w, which is in sub-pixels, as the centre is. The body is
  // 2/5 as high as it is wide, and the two grips hang below it.
  PAINT_MASK pad = mask_for(picture);
  mask_rounded_box(pad, {c.x - w / 2, c.y - w / 5}, w, w * 2 / 5, w / 6);
  mask_ellipse(pad, {c.x - w * 3 / 10, c.y + w / 8}, w / 5, w / 5);
  mask_ellipse(pad, {c.x + w * 3 / 10, c.y + w / 8}, w / 5, w / 5);
  lay(picture, pad, body);
  PAINT_MASK shade = pad;
  // The mask's coordinates are divided by PAINT_SUB because gradients are placed in whole pixels.
  // A light veil at the top turns into a dark one at the bottom, over the body colour that lay has
  // just put down.
  paint_mask_with(picture, shade, paint_linear({0, c.y / PAINT_SUB - w / PAINT_SUB / 5}, {0, c.y / PAINT_SUB + w / PAINT_SUB / 3},
                                               {{0, paint_with_alpha(paint_rgb(0xffffff), 60)}, {256, paint_with_alpha(paint_rgb(0x000000), 60)}}));
  PAINT_MASK cross = mask_for(picture);
  const PAINT_POINT d{c.x - w * 3 / 10, c.y};
  mask_rounded_box(cross, {d.x - w / 10, d.y - w / 30}, w / 5, w / 15, w / 60);
  mask_rounded_box(cross, {d.x - w / 30, d.y - w / 10}, w / 15, w / 5, w / 60);
  paint_mask(picture, cross, detail);
  const PAINT_COLOUR buttons[4] = {paint_rgb(0xe84a3a), paint_rgb(0x3ac84a), paint_rgb(0x3a8ae8), paint_rgb(0xf2c21a)};
  const PAINT_POINT b{c.x + w * 3 / 10, c.y};
  // Top, right, bottom, left, in step with the colours above: red, green, blue and yellow.
  const PAINT_POINT at[4] = {{b.x, b.y - w / 12}, {b.x + w / 12, b.y}, {b.x, b.y + w / 12}, {b.x - w / 12, b.y}};
  for (int32_t k = 0; k < 4; ++k) {
    PAINT_MASK button = mask_for(picture);
    mask_ellipse(button, at[k], w / 28, w / 28);
    paint_mask(picture, button, buttons[k]);
  }
}

void paint_keyboard(TGA_PICTURE& picture, PAINT_POINT c, int32_t w, int32_t h, PAINT_COLOUR body, PAINT_COLOUR keys) {
  PAINT_MASK board = mask_for(picture);
  mask_rounded_box(board, {c.x - w / 2, c.y - h / 2}, w, h, h / 8);
  lay(picture, board, body);
  const int32_t rows = 4, columns = 12;
  // One key row more than the loop draws is reserved for the space bar. With w = 480 and h = 240 a
  // key cell is (480 - 40) / 12 = 36 wide and (240 - 40) / 5 = 40 high.
  const int32_t kw = (w - w / 12) / columns, kh = (h - h / 6) / (rows + 1);
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t k = 0; k < columns - (r == 3 ? 0 : 0); ++k) {
      // Odd rows are shifted right by a third of a key, as on a real keyboard.
      const int32_t x = c.x - w / 2 + w / 24 + k * kw + (r % 2) * kw / 3;
      // Drops a key that would run over the right margin. With w = 480 the last key of a shifted
      // row would end 224 right of the centre, past the limit of 220, so that row has 11 keys; an
      // unshifted one ends at 212 and keeps its 12.
      if (x + kw > c.x + w / 2 - w / 24) continue;
      PAINT_MASK key = mask_for(picture);
      mask_rounded_box(key, {x + 8, c.y - h / 2 + h / 12 + r * kh + 8}, kw - 16, kh - 16, 12);
      paint_mask(picture, key, keys);
    }
  }
  PAINT_MASK space = mask_for(picture);
  // Takes the reserved row, half the board's width and centred, with the same 8 sub-pixel gap
  // round it as the keys.
  mask_rounded_box(space, {c.x - w / 4, c.y - h / 2 + h / 12 + rows * kh + 8}, w / 2, kh - 16, 12);
  paint_mask(picture, space, keys);
}

void paint_mouse(TGA_PICTURE& picture, PAINT_POINT c, int32_t h, PAINT_COLOUR body, PAINT_COLOUR detail) {
  // The cable is painted before the shell, which then covers the place where the two join.
  PAINT_MASK cable = mask_for(picture);
  mask_line(cable, {c.x, c.y - h / 2}, {c.x + h / 3, c.y - h / 2 - h / 8}, 24);
  mask_line(cable, {c.x + h / 3, c.y - h / 2 - h / 8}, {c.x + h, c.y - h / 2}, 24);
  lay(picture, cable, detail, 0);
  PAINT_MASK shell = mask_for(picture);
  // The two radii: the shell is 3/4 as wide as it is high.
  mask_ellipse(shell, c, h * 3 / 8, h / 2);
  lay(picture, shell, body);
  PAINT_MASK split = mask_for(picture);
  mask_line(split, {c.x, c.y - h / 2}, {c.x, c.y - h / 12}, 16);
  mask_line(split, {c.x - h * 3 / 8, c.y - h / 12}, {c.x + h * 3 / 8, c.y - h / 12}, 16);
  paint_mask(picture, split, detail);
}

// The parts are painted from the back to the front: the stick covers part of the base, and the
// knob covers the stick's upper end. The stick leans right by h / 10, and the knob's centre is
// moved by the same amount to stay on top of it.
void paint_joystick(TGA_PICTURE& picture, PAINT_POINT c, int32_t h, PAINT_COLOUR body, PAINT_COLOUR detail) {
  PAINT_MASK base = mask_for(picture);
  mask_rounded_box(base, {c.x - h * 5 / 8, c.y + h / 5}, h * 5 / 4, h * 3 / 10, h / 10);
  lay(picture, base, body);
  PAINT_MASK stick = mask_for(picture);
  mask_line(stick, {c.x, c.y + h / 4}, {c.x + h / 10, c.y - h / 4}, h / 8);
  lay(picture, stick, paint_shade(body, -40));
  PAINT_MASK knob = mask_for(picture);
  mask_ellipse(knob, {c.x + h / 10, c.y - h / 3}, h / 6, h / 6);
  lay(picture, knob, paint_rgb(0xd8302a));
  PAINT_MASK fire = mask_for(picture);
  mask_ellipse(fire, {c.x - h * 3 / 8, c.y + h / 3}, h / 12, h / 14);
  paint_mask(picture, fire, detail);
}

// A rugby ball seen from the side, turned by the angle (1/4096 of a turn).
void paint_rugby_ball(TGA_PICTURE& picture, PAINT_POINT c, int32_t length, int32_t angle, PAINT_COLOUR leather, PAINT_COLOUR band) {
  // Half the length and half the thickness: a ball 160 long has 80 and 50, so it is 5/8 as thick
  // as it is long.
  const int32_t rx = length / 2, ry = length * 5 / 16;
  std::vector<PAINT_POINT> outline;
  const int32_t ca = paint_cos(angle), sa = paint_sin(angle);
  // Turns a point given relative to the ball's centre and moves it into place. The bands and the
  // seam use it too, so they turn with the outline. paint_cos and paint_sin give 65536 for 1, and
  // the products are 64-bit because a coordinate of 32768 or more would overflow 32 bits.
  const auto turn = [&](int32_t x, int32_t y) {
    return PAINT_POINT{c.x + static_cast<int32_t>((static_cast<int64_t>(x) * ca - static_cast<int64_t>(y) * sa) / 65536),
                       c.y + static_cast<int32_t>((static_cast<int64_t>(x) * sa + static_cast<int64_t>(y) * ca) / 65536)};
  };
  for (int32_t k = 0; k < 48; ++k) {
    const int32_t a = k * PAINT_TURN / 48;
    // Pointed ends: the ellipse pinched towards its tips.
    const int32_t x = static_cast<int32_t>(static_cast<int64_t>(rx) * paint_cos(a) / 65536);
    int32_t y = static_cast<int32_t>(static_cast<int64_t>(ry) * paint_sin(a) / 65536);
    // Close to 65536 near the tips and 0 at the thickest part, so the next line takes up to a
    // fifth off the height: the factor is 1 in the middle, about 0.86 at an eighth of a turn and
    // close to 0.8 by the tips.
    const int32_t along = std::abs(paint_cos(a));
    y = static_cast<int32_t>(static_cast<int64_t>(y) * (65536 - along / 5) / 65536);
    outline.push_back(turn(x, y));
  }
  PAINT_MASK ball = mask_for(picture);
  mask_polygon(ball, outline);
  lay(picture, ball, leather);
  // The highlight sits up and to the left by a sixth of the length, whatever the ball's angle, so
  // the light seems to stay still while the ball turns. The radius is held at 1 or more because a
  // very short ball would round to 0.
  paint_mask_with(picture, ball, paint_radial({c.x / PAINT_SUB - length / PAINT_SUB / 6, c.y / PAINT_SUB - length / PAINT_SUB / 6},
                                              std::max(length / PAINT_SUB, 1),
                                              {{0, paint_with_alpha(paint_rgb(0xffffff), 80)}, {160, paint_with_alpha(paint_rgb(0xffffff), 0)},
                                               {256, paint_with_alpha(paint_rgb(0x000000), 90)}}));
  PAINT_MASK bands = mask_for(picture);
  for (int32_t side : {-1, 1}) {
    // Straight strokes across the whole thickness, halfway to each tip. They stick out past the
    // curved outline, which is why they are cut to the ball before painting. Their width has a
    // lower limit, so they still show on small icons.
    mask_line(bands, turn(side * rx / 2, -ry), turn(side * rx / 2, ry), std::max(length / 12, 10));
  }
  mask_intersect(bands, ball);
  paint_mask(picture, bands, band);
  PAINT_MASK seam = mask_for(picture);
  mask_line(seam, turn(-rx * 7 / 8, 0), turn(rx * 7 / 8, 0), std::max(length / 40, 6));
  // Five short stitches across the seam, spaced rx / 8 apart around the middle.
  for (int32_t k = -2; k <= 2; ++k) mask_line(seam, turn(k * rx / 8, -ry / 6), turn(k * rx / 8, ry / 6), std::max(length / 40, 6));
  mask_intersect(seam, ball);
  paint_mask(picture, seam, paint_shade(leather, -90));
}

// One step of the turning coin: the face shows while it turns towards the viewer, narrowing to
// its rim edge-on; frames 0 to 4 and 14 to 17 show heads, 5 to 13 tails.
void paint_coin(TGA_PICTURE& picture, int32_t frame) {
  // The width alone gives the radius and the centre, so the frame is expected to be square.
  const int32_t size = picture.width;
  const PAINT_POINT c{paint_px(size) / 2, paint_px(size) / 2};
  const int32_t r = paint_px(size) / 2 - paint_px(3);
  // Eighteen frames make a full turn. Multiplying before dividing keeps the rounding from adding
  // up: frame 4 is 4 * 4096 / 18 = 910, still short of the quarter turn at 1024, and frame 5 is
  // 1137, past it, so the face changes there.
  const int32_t angle = frame * PAINT_TURN / 18;
  const int32_t squeeze = paint_cos(angle);  // 65536 face-on
  // The half-width of the face, with a floor of 10 sub-pixels so that the coin never disappears
  // when it is nearly edge-on.
  const int32_t width = std::max(std::abs(static_cast<int32_t>(static_cast<int64_t>(r) * squeeze / 65536)), 10);
  // The rim is offset most when the coin is edge-on, and not at all face-on, where the sine is 0.
  const int32_t edge = static_cast<int32_t>(static_cast<int64_t>(paint_px(4)) * std::abs(paint_sin(angle)) / 65536);
  const bool heads = squeeze > 0;
  // The side on which the thickness shows: right in frames 0 to 9, left in the rest of the turn.
  const int32_t side = paint_sin(angle) >= 0 ? 1 : -1;
  // The rim: the coin's thickness showing beside the face.
  PAINT_MASK rim = mask_for(picture);
  mask_ellipse(rim, {c.x + side * edge, c.y}, width, r);
  // Fills the space between the face's centre and the moved rim's centre, so the two ellipses join
  // into one solid edge. The added 1 keeps the box from having no width when the offset is 0.
  mask_rounded_box(rim, {std::min(c.x, c.x + side * edge), c.y - r}, std::abs(side * edge) + 1, 2 * r, 0);
  lay(picture, rim, paint_rgb(0x8a6a1e));
  PAINT_MASK face = mask_for(picture);
  mask_ellipse(face, c, width, r);
  paint_mask_opaque(picture, face, paint_rgb(0xd8aa3a));
  // The gradient spans the current width of the face, so the sheen narrows with the coin.
  paint_mask_with(picture, face, paint_linear({c.x / PAINT_SUB - width / PAINT_SUB, 0}, {c.x / PAINT_SUB + width / PAINT_SUB, size},
                                              {{0, paint_rgb(0xfff0a0)}, {120, paint_rgb(0xe0b040)}, {256, paint_rgb(0x9a7018)}}));
  PAINT_MASK ring = mask_for(picture);
  PAINT_MASK inner = mask_for(picture);
  mask_ellipse(ring, c, width * 7 / 8, r * 7 / 8);
  mask_ellipse(inner, c, width * 6 / 8, r * 6 / 8);
  mask_subtract(ring, inner);
  paint_mask(picture, ring, paint_rgb(0x9a7420));
  // The faces, drawn squeezed with the coin: a head in profile, or posts with a ball.
  const auto sx = [&](int32_t x) { return c.x + static_cast<int32_t>(static_cast<int64_t>(x) * squeeze / 65536); };
  PAINT_MASK art = mask_for(picture);
  if (heads) {
    // A player's bust: the head over a collar and broad shoulders.
    const auto sw = [&](int32_t v) { return std::max(std::abs(static_cast<int32_t>(static_cast<int64_t>(v) * squeeze / 65536)), 4); };
    mask_ellipse(art, {sx(0), c.y - r / 4}, sw(r / 5), r / 4);
    mask_rounded_box(art, {sx(0) - sw(r / 12), c.y - r / 16}, 2 * sw(r / 12), r / 6, 0);
    mask_ellipse(art, {sx(0), c.y + r / 2}, sw(r / 2), r * 3 / 8);
    PAINT_MASK cut = mask_for(picture);
    // Cuts the shoulders off level, 5/8 of the radius below the centre, so that the ellipse ends
    // in a straight line like a bust.
    mask_rounded_box(cut, {c.x - r, c.y + r / 2 + r / 8}, 2 * r, r, 0);
    mask_subtract(art, cut);
  } else {
    const int32_t post = std::max(std::abs(static_cast<int32_t>(static_cast<int64_t>(r / 10) * squeeze / 65536)), 4);
    for (int32_t x : {-r / 4, r / 4}) mask_rounded_box(art, {sx(x) - post / 2, c.y - r / 2}, post, r, 0);
    mask_rounded_box(art, {std::min(sx(-r / 4), sx(r / 4)), c.y + r / 12}, std::abs(sx(r / 4) - sx(-r / 4)), r / 10, 0);
    mask_ellipse(art, {sx(0), c.y - r / 4}, std::max(std::abs(static_cast<int32_t>(static_cast<int64_t>(r / 5) * squeeze / 65536)), 4), r / 8);
  }
  // The minimum widths can make the drawing wider than the face in the narrowest frames; this
  // keeps it on the coin.
  mask_intersect(art, face);
  paint_mask(picture, art, paint_rgb(0x7a5410));
}

// Position and size are in whole pixels and are converted here. The shield is designed on a grid
// of 64 by 64, so the same numbers serve each size of crest.
void paint_crest_shape(TGA_PICTURE& picture, int32_t left, int32_t top, int32_t size, const TEAM_CREST& crest, bool alternative) {
  const int32_t s = paint_px(size);
  const int32_t x0 = paint_px(left), y0 = paint_px(top);
  // A shield: straight top with clipped corners, straight sides, curving to a point.
  std::vector<PAINT_POINT> shield;
  // Converts a grid point, multiplying before dividing so that small crests keep their shape.
  const auto add = [&](int32_t x, int32_t y) { shield.push_back({x0 + x * s / 64, y0 + y * s / 64}); };
  add(10, 4);
  add(54, 4);
  add(58, 8);
  add(58, 30);
  for (int32_t k = 1; k <= 8; ++k) {
    const int32_t a = k * PAINT_TURN / 32;  // a quarter turn in eight steps
    // An arc about (32, 30), with radii of 26 across and 30 down. The point (58, 30) above is its
    // start, so the steps begin at 1; the last one, a quarter turn, is the tip at (32, 60).
    add(32 + static_cast<int32_t>(26LL * paint_cos(a) / 65536), 30 + static_cast<int32_t>(30LL * paint_sin(a) / 65536));
  }
  for (int32_t k = 8; k >= 0; --k) {
    const int32_t a = k * PAINT_TURN / 32;
    // The mirror image, counted downwards so that the outline runs on from the tip up the left
    // side to (6, 30). Counting upwards would make the polygon cross itself.
    add(32 - static_cast<int32_t>(26LL * paint_cos(a) / 65536), 30 + static_cast<int32_t>(30LL * paint_sin(a) / 65536));
  }
  add(6, 8);
  PAINT_MASK outer = mask_for(picture);
  mask_polygon(outer, shield);
  paint_mask_opaque(picture, mask_grown(outer, 1), OUTLINE);
  paint_mask_opaque(picture, outer, paint_rgb(crest.rim));
  // The field inside the rim.
  std::vector<PAINT_POINT> inside;
  const PAINT_POINT middle{x0 + 32 * s / 64, y0 + 32 * s / 64};
  // Shrinks the shield to 13/16 about the grid's middle and lifts it by one grid unit; the strip
  // left uncovered is the rim. The right side at 58 comes in to 32 + 26 * 13 / 16, about 53.
  for (const PAINT_POINT& p : shield) inside.push_back({middle.x + (p.x - middle.x) * 13 / 16, middle.y + (p.y - middle.y) * 13 / 16 - s / 64});
  PAINT_MASK field = mask_for(picture);
  mask_polygon(field, inside);
  // The alternative crest is the same drawing with field and pattern colours exchanged; the rim
  // stays.
  const PAINT_COLOUR main = paint_rgb(alternative ? crest.second : crest.field);
  const PAINT_COLOUR other = paint_rgb(alternative ? crest.field : crest.second);
  paint_mask(picture, field, main);
  PAINT_MASK part = mask_for(picture);
  // 1 fills the right half, 2 an upright stripe in the middle, 3 a chevron, 4 the upper right and
  // lower left quarters, and any other value a level band a little below the middle. The shapes
  // run out to the edges of the box and are cut to the field afterwards, so they need not follow
  // the curve.
  switch (crest.division) {
    case 1: mask_polygon(part, {{middle.x, y0}, {x0 + s, y0}, {x0 + s, y0 + s}, {middle.x, y0 + s}}); break;
    case 2: mask_polygon(part, {{x0 + s * 25 / 64, y0}, {x0 + s * 39 / 64, y0}, {x0 + s * 39 / 64, y0 + s}, {x0 + s * 25 / 64, y0 + s}}); break;
    case 3:
      mask_polygon(part, {{x0, y0 + s * 44 / 64}, {middle.x, y0 + s * 20 / 64}, {x0 + s, y0 + s * 44 / 64}, {x0 + s, y0 + s * 56 / 64},
                          {middle.x, y0 + s * 32 / 64}, {x0, y0 + s * 56 / 64}});
      break;
    case 4:
      mask_polygon(part, {{middle.x, y0}, {x0 + s, y0}, {x0 + s, middle.y}, {middle.x, middle.y}});
      mask_polygon(part, {{x0, middle.y}, {middle.x, middle.y}, {middle.x, y0 + s}, {x0, y0 + s}});
      break;
    default: mask_polygon(part, {{x0, y0 + s * 38 / 64}, {x0 + s, y0 + s * 38 / 64}, {x0 + s, y0 + s * 46 / 64}, {x0, y0 + s * 46 / 64}}); break;
  }
  mask_intersect(part, field);
  paint_mask(picture, part, other);
  // Painted over field and pattern together, from the upper left to the lower right, so both get
  // the same light.
  paint_mask_with(picture, field, paint_linear({left, top}, {left + size, top + size},
                                               {{0, paint_with_alpha(paint_rgb(0xffffff), 70)}, {128, paint_with_alpha(paint_rgb(0xffffff), 0)},
                                                {256, paint_with_alpha(paint_rgb(0x000000), 80)}}));
  // The initials, light on a dark field or dark on a light one, over a contrasting outline.
  const bool dark_field = paint_luma(main) < 150;
  TEXT_STYLE text;
  text.colour = dark_field ? paint_rgb(0xffffff) : paint_rgb(0x141a2a);
  text.outline = dark_field ? paint_with_alpha(paint_rgb(0x000000), 200) : paint_with_alpha(paint_rgb(0xffffff), 220);
  text.outline_width = std::max(size / 40, 1);
  text.largest = size * 3 / 8;
  text.smallest = 7;
  text.weight = 24;
  // For a crest of 64 the box starts 8 from the left and 16 from the top and is 48 by 24, with 24
  // as the largest letter size.
  paint_text_in_box(picture, crest.initials, left + size / 8, top + size / 4, size * 3 / 4, size * 3 / 8, text);
}

// Tries the labels from top to bottom and returns at the first match, so a new branch that uses
// has must stand after the exact labels it would also match. A label that nothing matches still
// gives a usable picture, an empty plate. The label alone chooses the shape, and the set's path
// only the colours.
TGA_PICTURE common_frame(const std::string& set_path, const ICON_FRAME_SPEC& spec) {
  const ICON_STYLE style = set_style(set_path);
  const std::string& label = spec.label;
  TGA_PICTURE picture = clear_frame(spec);
  const PAINT_POINT centre{paint_px(spec.width) / 2, paint_px(spec.height) / 2};
  const int32_t w = paint_px(spec.width), h = paint_px(spec.height);
  struct WORDED {
    const char* label;
    const char* text;
  };
  constexpr WORDED WORDS[] = {{"quit_button", "Quit"},         {"next_button", "Next"},          {"back_button", "Back"},
                              {"done_button", "Done"},         {"ok_button", "OK"},              {"yes_button", "Yes"},
                              {"no_button", "No"},             {"save_button", "Save"},          {"quit_button_french", "Quitter"},
                              {"next_button_french", "Suivant"}, {"back_button_french", "Retour"}, {"done_button_french", "OK"},
                              {"ok_button_french", "OK"},      {"yes_button_french", "Oui"},     {"no_button_french", "Non"},
                              {"save_button_french", "Sauver"}};
  for (const WORDED& word : WORDS) {
    // Compared as a whole, because "quit_button" is also the start of "quit_button_french" and a
    // search for a part would give the English word.
    if (label != word.label) continue;
    plate(picture, style, 9);
    paint_text_in_box(picture, word.text, 4, 3, spec.width - 8, spec.height - 6, button_text(style, 15));
    return picture;
  }
  if (has(label, "continue_button")) {
    plate(picture, style, 9);
    PAINT_MASK arrows = mask_for(picture);
    // Two arrows in place of a word, so the picture needs no translation. They are put off-centre
    // to the left and the right, and join the same mask so that their dark edge is shared.
    mask_arrow(arrows, {centre.x - w / 10, centre.y}, h / 2, 0);
    mask_arrow(arrows, {centre.x + w / 8, centre.y}, h / 2, 0);
    lay(picture, arrows, style.ink);
    return picture;
  }
  if (label == "info_button") {
    plate(picture, style, 9);
    paint_text_in_box(picture, "?", 4, 3, spec.width - 8, spec.height - 6, button_text(style, 20));
    return picture;
  }
  if (label == "plain_button") {
    // Behind an idle bottom button or tab: the plate without a word, a light in its middle.
    ICON_STYLE dim = style;
    dim.top = paint_shade(style.top, -12);
    dim.rim = paint_mix(style.rim, style.bottom, 110);
    plate(picture, dim, 9);
    PAINT_MASK light = mask_for(picture);
    mask_ellipse(light, centre, w / 12, h / 12);
    paint_mask(picture, light, paint_with_alpha(style.rim, 180));
    return picture;
  }
  if (has(label, "tab_")) {
    plate(picture, style, 8);
    // Filled by one of the tests below. A tab without a symbol of its own keeps it empty and shows
    // the bare plate.
    PAINT_MASK glyph = mask_for(picture);
    if (label == "tab_audio") mask_speaker(glyph, {centre.x - w / 10, centre.y}, h * 5 / 8, 2);
    if (label == "tab_video") {
      mask_rounded_box(glyph, {centre.x - w / 4, centre.y - h / 4}, w / 2, h * 2 / 5, 16);
      mask_rounded_box(glyph, {centre.x - w / 16, centre.y + h / 6}, w / 8, h / 8, 0);
      mask_rounded_box(glyph, {centre.x - w / 6, centre.y + h / 4}, w / 3, h / 14, 8);
      PAINT_MASK screen = mask_for(picture);
      // The inner box is 24 sub-pixels smaller on each side; cutting it out turns the solid screen
      // into a frame. The stand and the foot lie below it and are not touched.
      mask_rounded_box(screen, {centre.x - w / 4 + 24, centre.y - h / 4 + 24}, w / 2 - 48, h * 2 / 5 - 48, 8);
      mask_subtract(glyph, screen);
    }
    if (label == "tab_game_settings") {
      // A whistle: its barrel and mouthpiece with a ring.
      mask_ellipse(glyph, {centre.x - w / 12, centre.y + h / 12}, h / 4, h / 4);
      mask_rounded_box(glyph, {centre.x - w / 12, centre.y - h / 6}, w / 3, h / 6, 12);
      PAINT_MASK hole = mask_for(picture);
      mask_ellipse(hole, {centre.x - w / 12, centre.y + h / 12}, h / 10, h / 10);
      mask_subtract(glyph, hole);
    }
    if (label == "tab_controller") {
      // The pad has several colours and paints itself, so it cannot go through the single-colour
      // glyph, and the branch returns before that is laid.
      paint_gamepad(picture, centre, w * 5 / 8, style.ink, style.bottom);
      return picture;
    }
    lay(picture, glyph, style.ink);
    return picture;
  }
  if (has(label, "arrow_")) {
    // The numbers are mask_arrow's directions. Up is what remains when none of the three words is
    // found.
    const int32_t direction = has(label, "right") ? 0 : has(label, "down") ? 1 : has(label, "left") ? 2 : 3;
    PAINT_MASK disc = mask_for(picture);
    mask_ellipse(disc, centre, w / 2 - 8, h / 2 - 8);
    lay(picture, disc, style.bottom);
    paint_mask_with(picture, disc, paint_linear({0, 0}, {0, spec.height}, {{0, style.top}, {256, style.bottom}}));
    PAINT_MASK rim = mask_for(picture);
    mask_ring(rim, centre, w / 2 - 8, w / 2 - 24);
    paint_mask(picture, rim, style.rim);
    PAINT_MASK arrow = mask_for(picture);
    // Moves the arrow 1/24 of the frame towards where it points; the vertical counterpart is in
    // the next line.
    const int32_t nudge = direction == 0 ? w / 24 : direction == 2 ? -w / 24 : 0;
    mask_arrow(arrow, {centre.x + nudge, centre.y + (direction == 1 ? h / 24 : direction == 3 ? -h / 24 : 0)}, w / 2, direction);
    paint_mask(picture, arrow, style.ink);
    return picture;
  }
  if (label == "slider_bar") {
    PAINT_MASK groove = mask_for(picture);
    mask_rounded_box(groove, {paint_px(2), paint_px(4)}, w - paint_px(4), h - paint_px(8), h / 2);
    lay(picture, groove, paint_rgb(0x081020));
    PAINT_MASK fill = mask_for(picture);
    mask_rounded_box(fill, {paint_px(4), paint_px(6)}, w - paint_px(8), h - paint_px(12), h / 2);
    // The colour runs from left to right, from the body colour to the bright rim colour.
    paint_mask_with(picture, fill, paint_linear({0, 0}, {spec.width, 0}, {{0, style.bottom}, {256, style.rim}}));
    return picture;
  }
  if (label == "slider_knob") {
    plate(picture, style, 5);
    PAINT_MASK grip = mask_for(picture);
    for (int32_t k = -1; k <= 1; ++k) mask_line(grip, {centre.x + k * w / 5, centre.y - h / 5}, {centre.x + k * w / 5, centre.y + h / 5}, 16);
    paint_mask(picture, grip, paint_with_alpha(style.ink, 200));
    return picture;
  }
  if (has(label, "test_button")) {
    plate(picture, style, 12);
    PAINT_MASK glyph = mask_for(picture);
    // The sound waves appear only while the test plays. The idle button gets a small play arrow in
    // their place on the next line.
    mask_speaker(glyph, {centre.x - w / 10, centre.y}, h / 2, label == "test_button_playing" ? 2 : 0);
    if (label == "test_button") mask_arrow(glyph, {centre.x + w / 5, centre.y}, h / 4, 0);
    lay(picture, glyph, style.ink);
    return picture;
  }
  if (label == "swap_button") {
    plate(picture, style, 9);
    PAINT_MASK glyph = mask_for(picture);
    // The upper line and arrow go right, the lower pair left. Each line stops inside its
    // arrowhead, so shaft and head merge in the mask and get one outline.
    mask_line(glyph, {centre.x - w / 4, centre.y - h / 8}, {centre.x + w / 6, centre.y - h / 8}, 40);
    mask_arrow(glyph, {centre.x + w / 5, centre.y - h / 8}, h / 3, 0);
    mask_line(glyph, {centre.x + w / 4, centre.y + h / 8}, {centre.x - w / 6, centre.y + h / 8}, 40);
    mask_arrow(glyph, {centre.x - w / 5, centre.y + h / 8}, h / 3, 2);
    lay(picture, glyph, style.ink);
    return picture;
  }
  if (has(label, "check_box")) {
    // The disabled look replaces the set's colours for the plate as well as for the ink.
    const ICON_STYLE box_style = label == "check_box_disabled" ? DISABLED : style;
    plate(picture, box_style, 5);
    if (label == "check_box_on") {
      PAINT_MASK tick = mask_for(picture);
      mask_tick(tick, {centre.x, centre.y + h / 20}, w * 5 / 8, 48);
      lay(picture, tick, box_style.ink);
    }
    return picture;
  }
  if (has(label, "marker")) {
    // Kicker markers are balls; position markers are shirts' discs, the current one lit.
    if (has(label, "kicker")) {
      // The selected kicker's ball is tilted by an eighth of a turn; the others lie level.
      paint_rugby_ball(picture, centre, w - 32, label == "kicker_select_marker" ? PAINT_TURN / 8 : 0, paint_rgb(0xf0e8d8),
                       style.rim);
      return picture;
    }
    PAINT_MASK disc = mask_for(picture);
    mask_ellipse(disc, centre, w / 2 - 12, h / 2 - 12);
    lay(picture, disc, label == "position_marker_current" ? paint_rgb(0xffd24a) : style.top);
    PAINT_MASK ring = mask_for(picture);
    mask_ring(ring, centre, w / 2 - 12, w / 2 - 28);
    paint_mask(picture, ring, label == "position_marker_current" ? paint_rgb(0xffffff) : style.rim);
    return picture;
  }
  if (has(label, "list_arrow")) {
    plate(picture, style, 6);
    PAINT_MASK arrow = mask_for(picture);
    mask_arrow(arrow, centre, w / 2, label == "list_arrow_up" ? 3 : 1);
    paint_mask(picture, arrow, style.ink);
    return picture;
  }
  if (label == "pointer") {
    // An arrow whose tip is the frame's centre, the hot spot, pointing up and to the left.
    PAINT_MASK arrow = mask_for(picture);
    const int32_t x = centre.x, y = centre.y, u = paint_px(1);
    // The outline starts at the tip and stays to the right of and below it, reaching 11 pixels
    // across and 15 down. The frame therefore has to be at least 22 by 30, plus the dark edge, to
    // hold it. Moving the first point would move the tip away from the hot spot.
    mask_polygon(arrow, {{x, y}, {x, y + 14 * u}, {x + 4 * u, y + 10 * u}, {x + 7 * u, y + 15 * u},
                         {x + 9 * u, y + 14 * u}, {x + 6 * u, y + 9 * u}, {x + 11 * u, y + 9 * u}});
    lay(picture, arrow, paint_rgb(0xffffff));
    return picture;
  }
  if (label == "tooltip_box") {
    PAINT_MASK box = mask_for(picture);
    mask_rounded_box(box, {paint_px(0), paint_px(0)}, w, h, paint_px(6));
    lay(picture, box, paint_rgb(0x0c1836), 0);
    PAINT_MASK rim = mask_for(picture);
    mask_rounded_box(rim, {paint_px(1), paint_px(1)}, w - paint_px(2), h - paint_px(2), paint_px(5));
    PAINT_MASK hole = mask_for(picture);
    mask_rounded_box(hole, {paint_px(2), paint_px(2)}, w - paint_px(4), h - paint_px(4), paint_px(4));
    // The outer box is one pixel in from the edge and the inner one two, so a one-pixel line
    // remains.
    mask_subtract(rim, hole);
    paint_mask(picture, rim, style.rim);
    return picture;
  }
  plate(picture, style, 8);
  return picture;
}

TGA_PICTURE controller_picture(const ICON_FRAME_SPEC& spec, const ICON_STYLE& style) {
  TGA_PICTURE picture = clear_frame(spec);
  const std::string& label = spec.label;
  const int32_t w = paint_px(spec.width), h = paint_px(spec.height);
  const PAINT_POINT c{w / 2, h / 2};
  const PAINT_COLOUR body = paint_rgb(0xd8dce4), detail = paint_rgb(0x2a3040);
  // These tests are not exclusive: a label that names two devices gets both, the later one painted
  // over the earlier. The widths are limited by the frame's height as well, so that a wide frame
  // does not stretch the device.
  if (has(label, "keyboard")) paint_keyboard(picture, c, std::min(w - 32, h * 2), h * 3 / 4, body, detail);
  if (has(label, "mouse")) paint_mouse(picture, {c.x - w / 12, c.y + h / 12}, h * 3 / 4, body, detail);
  if (has(label, "joystick")) paint_joystick(picture, {c.x, c.y}, h * 3 / 4, paint_rgb(0x3a4050), body);
  if (has(label, "gamepad")) paint_gamepad(picture, {c.x, c.y - h / 12}, std::min(w * 3 / 4, h * 2), paint_rgb(0x3a4050), body);
  if (has(label, "home_side") || has(label, "away_side")) {
    const bool home = has(label, "home");
    PAINT_MASK arrow = mask_for(picture);
    mask_arrow(arrow, {c.x + (home ? -w / 6 : w / 6), c.y}, h * 3 / 4, home ? 2 : 0);
    // The shaft overlaps the arrowhead and reaches towards the other side, so both are one shape.
    // Home points left in blue, away points right in red.
    mask_rounded_box(arrow, {home ? c.x - w / 8 : c.x - w / 4, c.y - h / 8}, w * 3 / 8, h / 4, 8);
    lay(picture, arrow, home ? paint_rgb(0x3a8ae8) : paint_rgb(0xe84a3a));
  }
  (void)style;
  return picture;
}

// The index is the player's place counted from 0, and it must not be negative. The colours repeat
// after four but the number does not: index 4 would be red again with a "5" on it.
TGA_PICTURE indicator_picture(const ICON_FRAME_SPEC& spec, int32_t index) {
  const PAINT_COLOUR colours[4] = {paint_rgb(0xe03a2a), paint_rgb(0x2a6ae8), paint_rgb(0x2ab84a), paint_rgb(0xf2c21a)};
  TGA_PICTURE picture = clear_frame(spec);
  const int32_t w = paint_px(spec.width);
  const PAINT_POINT c{w / 2, paint_px(spec.height) / 2};
  PAINT_MASK disc = mask_for(picture);
  mask_ellipse(disc, c, w / 2 - 12, w / 2 - 12);
  lay(picture, disc, colours[index % 4]);
  paint_mask_with(picture, disc, paint_radial({spec.width / 3, spec.height / 3}, spec.width,
                                              {{0, paint_with_alpha(paint_rgb(0xffffff), 130)}, {150, paint_with_alpha(paint_rgb(0xffffff), 0)},
                                               {256, paint_with_alpha(paint_rgb(0x000000), 100)}}));
  TEXT_STYLE text = button_text(PLAIN, 16);
  // The fourth colour is a light yellow, on which white would hardly show.
  text.colour = index == 3 ? paint_rgb(0x141416) : paint_rgb(0xffffff);
  paint_text_in_box(picture, std::to_string(index + 1), 2, 2, spec.width - 4, spec.height - 4, text);
  return picture;
}

// team_crest limits the number to its table, but the lookup of the name below does not, so team
// must be a valid row of TEAM_NAME_PAIRS.
TGA_PICTURE name_plate(const ICON_FRAME_SPEC& spec, int32_t team, bool french) {
  TGA_PICTURE picture = clear_frame(spec);
  const TEAM_CREST& crest = team_crest(team);
  const int32_t w = paint_px(spec.width), h = paint_px(spec.height);
  PAINT_MASK plate_mask = mask_for(picture);
  mask_rounded_box(plate_mask, {0, 0}, w, h, h / 3);
  paint_mask_opaque(picture, plate_mask, OUTLINE);
  PAINT_MASK body = mask_for(picture);
  mask_rounded_box(body, {16, 16}, w - 32, h - 32, h / 3 - 16);
  paint_mask_with(picture, body, paint_linear({0, 0}, {0, spec.height}, {{0, paint_rgb(0x23427a)}, {256, paint_rgb(0x0c1836)}}));
  // The team's colours as two bars at the left end.
  PAINT_MASK first = mask_for(picture), second = mask_for(picture);
  mask_rounded_box(first, {paint_px(3), paint_px(3)}, paint_px(6), h - paint_px(6), 16);
  mask_rounded_box(second, {paint_px(10), paint_px(3)}, paint_px(6), h - paint_px(6), 16);
  paint_mask(picture, first, paint_rgb(crest.field));
  // When both team colours are equal the second bar takes the crest's rim colour, since two bars
  // alike would not tell the team's colours.
  paint_mask(picture, second, paint_rgb(crest.second == crest.field ? crest.rim : crest.second));
  TEXT_STYLE text = button_text(PLAIN, 16);
  const char* name = TEAM_NAME_PAIRS[team][french ? 1 : 0];
  // A team without a French name shows its English one.
  if (name == nullptr || name[0] == '\0') name = TEAM_NAME_PAIRS[team][0];
  // The bars end 16 pixels from the left, so the text box starts at 20 and leaves 6 free at the
  // right.
  paint_text_in_box(picture, name, 20, 2, spec.width - 26, spec.height - 4, text);
  return picture;
}

// title chooses the brighter pair of colours, which the two group headings use; the shape and the
// text size are the same for both kinds.
TGA_PICTURE heading_picture(const ICON_FRAME_SPEC& spec, const char* text, bool title) {
  TGA_PICTURE picture = clear_frame(spec);
  const int32_t w = paint_px(spec.width), h = paint_px(spec.height);
  PAINT_MASK pill = mask_for(picture);
  mask_rounded_box(pill, {0, 0}, w, h, h / 2);
  lay(picture, pill, title ? paint_rgb(0x00a0d0) : paint_rgb(0x16284e), 0);
  PAINT_MASK rim = mask_for(picture);
  mask_rounded_box(rim, {16, 16}, w - 32, h - 32, h / 2 - 16);
  PAINT_MASK hole = mask_for(picture);
  mask_rounded_box(hole, {32, 32}, w - 64, h - 64, h / 2 - 32);
  mask_subtract(rim, hole);
  paint_mask(picture, rim, title ? paint_rgb(0xcdeeff) : paint_rgb(0x00c5fd));
  TEXT_STYLE style = button_text(PLAIN, 13);
  paint_text_in_box(picture, text, 6, 1, spec.width - 12, spec.height - 2, style);
  return picture;
}

// The frame number decides everything here, not the label: 0 to 3 are the direction arrows, 4 the
// white ring, 5 and 6 the English prompt, and 7 onwards the French one. It must not be negative,
// as it indexes the table of directions.
TGA_PICTURE set_play_picture(const ICON_FRAME_SPEC& spec, int32_t frame) {
  TGA_PICTURE picture = clear_frame(spec);
  const int32_t w = paint_px(spec.width), h = paint_px(spec.height);
  const PAINT_POINT c{w / 2, h / 2};
  if (frame <= 3) {
    // Up, right, down, left: the pad's directions.
    PAINT_MASK disc = mask_for(picture);
    mask_ellipse(disc, c, w / 2 - 8, h / 2 - 8);
    lay(picture, disc, IN_GAME.bottom);
    paint_mask_with(picture, disc, paint_linear({0, 0}, {0, spec.height}, {{0, IN_GAME.top}, {256, IN_GAME.bottom}}));
    PAINT_MASK arrow = mask_for(picture);
    // Translates the frame order (up, right, down, left) to mask_arrow's numbers, where 0 is right
    // and the count goes clockwise.
    const int32_t direction[4] = {3, 0, 1, 2};
    mask_arrow(arrow, c, w / 2, direction[frame]);
    paint_mask(picture, arrow, IN_GAME.ink);
    return picture;
  }
  if (frame == 4) {
    PAINT_MASK ring = mask_for(picture);
    mask_ring(ring, c, w / 2 - 4, w / 2 - 40);
    lay(picture, ring, paint_rgb(0xffffff));
    return picture;
  }
  plate(picture, IN_GAME, 10);
  const bool french = frame >= 7;
  const char* text = french ? "Choisissez la combinaison : une direction" : "Choose a set play: press a direction";
  TEXT_STYLE style = button_text(IN_GAME, 14);
  // The gold plate carries dark ink, and a dark shadow would blur it, so the shadow that
  // button_text sets is made fully transparent.
  style.shadow = PAINT_COLOUR{0, 0, 0, 0};
  style.wrap = true;
  paint_text_in_box(picture, text, 6, 3, spec.width - 12, spec.height - 6, style);
  return picture;
}

// Collects the symbol's single-colour parts in glyph and paints them last, while a ball is painted
// at once. The ink therefore lies over the ball where they meet, as with the goal posts in front
// of it. The plate has to come first, or it would cover both.
TGA_PICTURE infringement_picture(const ICON_FRAME_SPEC& spec) {
  TGA_PICTURE picture = clear_frame(spec);
  plate(picture, IN_GAME, 10);
  const int32_t w = paint_px(spec.width), h = paint_px(spec.height);
  const PAINT_POINT c{w / 2, h / 2};
  const std::string& label = spec.label;
  PAINT_MASK glyph = mask_for(picture);
  if (has(label, "scrum")) {
    // Two packs bound head to head.
    for (int32_t side : {-1, 1}) {
      // Three heads on each side, further out the lower they are: at 1, 2 and 3 tenths of the
      // width from the middle and a fifth of the height apart.
      for (int32_t k = 0; k < 3; ++k) mask_ellipse(glyph, {c.x + side * (w / 10 + k * w / 10), c.y + (k - 1) * h / 5}, w / 16, h / 9);
    }
  } else if (has(label, "penalty_kick")) {
    for (int32_t x : {-w / 6, w / 6}) mask_rounded_box(glyph, {c.x + x - 16, c.y - h / 3}, 32, h * 2 / 3, 0);
    mask_rounded_box(glyph, {c.x - w / 6, c.y}, w / 3, 24, 0);
    paint_rugby_ball(picture, {c.x, c.y - h / 6}, w / 5, PAINT_TURN / 8, paint_rgb(0xf4f0e4), paint_rgb(0xc8102e));
  } else if (has(label, "kick_for_touch")) {
    mask_line(glyph, {c.x - w / 3, c.y + h / 4}, {c.x + w / 3, c.y + h / 4}, 24);
    // k * (3 - k) gives 0, 2, 2, 0, so the dots leave the line, rise by a sixth of the height and
    // come back to it, tracing the kick's path.
    for (int32_t k = 0; k < 4; ++k) mask_ellipse(glyph, {c.x - w / 4 + k * w / 6, c.y + h / 4 - (k * (3 - k)) * h / 12}, 10, 10);
    paint_rugby_ball(picture, {c.x + w / 4, c.y - h / 6}, w / 6, PAINT_TURN / 16, paint_rgb(0xf4f0e4), paint_rgb(0xc8102e));
  } else if (has(label, "lineout")) {
    // Two lines of jumpers with the ball thrown in high between them.
    for (int32_t side : {-1, 1}) {
      for (int32_t k = 0; k < 3; ++k) mask_ellipse(glyph, {c.x + side * w / 8, c.y - h / 8 + k * h / 5}, w / 18, h / 11);
    }
    paint_rugby_ball(picture, {c.x, c.y - h / 3}, w / 8, PAINT_TURN / 8, paint_rgb(0xf4f0e4), paint_rgb(0xc8102e));
  } else if (has(label, "tap_penalty")) {
    paint_rugby_ball(picture, {c.x, c.y + h / 10}, w / 4, 0, paint_rgb(0xf4f0e4), paint_rgb(0xc8102e));
    mask_arrow(glyph, {c.x, c.y - h / 4}, h / 4, 1);
  } else {
    paint_rugby_ball(picture, {c.x - w / 8, c.y + h / 8}, w / 5, PAINT_TURN * 3 / 16, paint_rgb(0xf4f0e4), paint_rgb(0xc8102e));
    mask_arrow(glyph, {c.x + w / 5, c.y - h / 8}, h / 3, 3);
  }
  paint_mask(picture, glyph, IN_GAME.ink);
  return picture;
}

TGA_PICTURE igm_common_picture(const ICON_FRAME_SPEC& spec) {
  const std::string& label = spec.label;
  TGA_PICTURE picture = clear_frame(spec);
  const int32_t w = paint_px(spec.width), h = paint_px(spec.height);
  const PAINT_POINT c{w / 2, h / 2};
  if (has(label, "arrow") || has(label, "check_box")) {
    ICON_FRAME_SPEC twin = spec;
    // Drops the four characters of "igm_", so "igm_check_box_on" is drawn as "check_box_on". The
    // bare "igm_" passed as the path then selects the gold style. The frame's size is kept from
    // the copied spec.
    twin.label = label.substr(4);
    return common_frame("igm_", twin);
  }
  if (label == "igm_replay_indicator") {
    // A red recording light and the word the replay is known by everywhere.
    PAINT_MASK box = mask_for(picture);
    mask_rounded_box(box, {0, 0}, w, h, paint_px(8));
    lay(picture, box, paint_rgb(0x101218), 0);
    PAINT_MASK light = mask_for(picture);
    mask_ellipse(light, {w / 2, h * 3 / 10}, h / 6, h / 6);
    paint_mask(picture, light, paint_rgb(0xe8302a));
    TEXT_STYLE text = button_text(PLAIN, 14);
    paint_text_in_box(picture, "REPLAY", 2, spec.height / 2, spec.width - 4, spec.height / 2 - 2, text);
    return picture;
  }
  const bool lit = has(label, "_lit");
  plate(picture, lit ? IN_GAME_LIT : IN_GAME, 9);
  PAINT_MASK glyph = mask_for(picture);
  // Searched for as a part of the label, so the "_lit" variants get the same symbol on their paler
  // plate.
  if (has(label, "igm_yes_button") || has(label, "igm_done_button")) mask_tick(glyph, {c.x, c.y + h / 20}, h * 5 / 8, 56);
  const bool no = has(label, "igm_no_button");
  if (no) mask_cross(glyph, c, h / 2, 56);
  if (label == "igm_back_button") {
    mask_arrow(glyph, {c.x - w / 8, c.y}, h / 2, 2);
    mask_rounded_box(glyph, {c.x - w / 10, c.y - h / 10}, w / 3, h / 5, 8);
  }
  lay(picture, glyph, no ? paint_rgb(0xc8102e) : label == "igm_back_button" ? IN_GAME.ink : paint_rgb(0x1a8a3a));
  return picture;
}

TGA_PICTURE replay_picture(const ICON_FRAME_SPEC& spec) {
  const std::string& label = spec.label;
  TGA_PICTURE picture = clear_frame(spec);
  const int32_t w = paint_px(spec.width), h = paint_px(spec.height);
  const PAINT_POINT c{w / 2, h / 2};
  if (label == "replay_dial") {
    // The jog dial: a ribbed ring round the hole the play button sits in, marked at its stops.
    PAINT_MASK ring = mask_for(picture);
    // The ring reaches from 2 to 20 pixels inside the frame's edge. The ticks below lie between 6
    // and 16, so they stay on it.
    mask_ring(ring, c, w / 2 - paint_px(2), w / 2 - paint_px(20));
    lay(picture, ring, IN_GAME.bottom);
    paint_mask_with(picture, ring, paint_linear({0, 0}, {0, spec.height}, {{0, IN_GAME.top}, {256, IN_GAME.bottom}}));
    PAINT_MASK ticks = mask_for(picture);
    // Every 30 degrees, in thousandths, so the picture repeats exactly.
    constexpr int32_t SINE[12] = {0, 500, 866, 1000, 866, 500, 0, -500, -866, -1000, -866, -500};
    for (int32_t k = 0; k < 12; ++k) {
      // The cosine is the sine three steps of 30 degrees further on. Step 0 gives (0, 1000) and,
      // with y subtracted, the top of the dial; step 3 gives (1000, 0), the right. The ticks so
      // run clockwise from the top.
      const int32_t sx = SINE[k], cy = SINE[(k + 3) % 12];
      const int32_t r0 = w / 2 - paint_px(16), r1 = w / 2 - paint_px(6);
      mask_line(ticks, {c.x + r0 * sx / 1000, c.y - r0 * cy / 1000}, {c.x + r1 * sx / 1000, c.y - r1 * cy / 1000}, 20);
    }
    paint_mask(picture, ticks, IN_GAME.ink);
  } else if (label == "replay_knob") {
    // The dial's inner collar with its grip at the top; both turn with the dial.
    PAINT_MASK collar = mask_for(picture);
    // Sizes in fixed pixels, not parts of the frame, so this picture fits a dial of one size only;
    // the collar needs a frame of at least 60 by 60.
    mask_ring(collar, c, paint_px(30), paint_px(19));
    lay(picture, collar, IN_GAME.top);
    PAINT_MASK grip = mask_for(picture);
    // Placed from the frame's top edge and not from its centre, with its middle 14 pixels down.
    mask_ellipse(grip, {c.x, paint_px(14)}, paint_px(7), paint_px(7));
    lay(picture, grip, paint_rgb(0xe8302a));
  } else if (label == "replay_play" || label == "replay_play_active") {
    const bool active = label == "replay_play_active";
    PAINT_MASK disc = mask_for(picture);
    mask_ellipse(disc, c, w / 2 - paint_px(1), h / 2 - paint_px(1));
    lay(picture, disc, active ? IN_GAME_LIT.top : IN_GAME.bottom);
    PAINT_MASK glyph = mask_for(picture);
    if (active) {
      // While the replay runs the button shows two pause bars; otherwise a play arrow, moved
      // slightly right because a triangle centred by its box looks too far left.
      mask_rounded_box(glyph, {c.x - w / 5, c.y - h / 5}, w / 8, h * 2 / 5, 0);
      mask_rounded_box(glyph, {c.x + w / 12, c.y - h / 5}, w / 8, h * 2 / 5, 0);
    } else {
      mask_arrow(glyph, {c.x + w / 20, c.y}, h / 2, 0);
    }
    paint_mask(picture, glyph, IN_GAME.ink);
  } else if (label == "replay_slider_label") {
    plate(picture, IN_GAME, 6);
    paint_text_in_box(picture, "POSITION", 2, 1, spec.width - 4, spec.height - 2, button_text(IN_GAME, 11));
  } else if (label == "replay_marker") {
    // The recording light and its word, for the top corner while the replay plays.
    PAINT_MASK box = mask_for(picture);
    mask_rounded_box(box, {0, 0}, w, h, paint_px(8));
    lay(picture, box, paint_rgb(0x101218), 0);
    PAINT_MASK light = mask_for(picture);
    mask_ellipse(light, {w / 2, h * 3 / 10}, h / 6, h / 6);
    paint_mask(picture, light, paint_rgb(0xe8302a));
    paint_text_in_box(picture, "REPLAY", 2, spec.height / 2, spec.width - 4, spec.height / 2 - 2, button_text(PLAIN, 14));
  } else {
    plate(picture, IN_GAME, 8);
    PAINT_MASK glyph = mask_for(picture);
    const int32_t s = h / 2;
    // Any label not matched so far arrives here, and all but the exit button get the camera.
    if (label == "replay_exit") {
      mask_cross(glyph, c, s, 40);
    } else {
      // The extra icon: a film camera.
      mask_rounded_box(glyph, {c.x - s * 2 / 3, c.y - s / 3}, s, s * 2 / 3, 6);
      // The lens: a triangle whose point touches the right side of the camera's body.
      mask_polygon(glyph, {{c.x + s / 3, c.y}, {c.x + s * 2 / 3, c.y - s / 3}, {c.x + s * 2 / 3, c.y + s / 3}});
    }
    paint_mask(picture, glyph, IN_GAME.ink);
  }
  return picture;
}

}  // namespace

// Numbers outside the table give the first or last team rather than reading past its ends.
const TEAM_CREST& team_crest(int32_t team) { return CRESTS[std::clamp(team, 0, 20)]; }

void paint_team_crest(TGA_PICTURE& picture, int32_t left, int32_t top, int32_t size, int32_t team, bool alternative) {
  paint_crest_shape(picture, left, top, size, team_crest(team), alternative);
}

// The first matching part of the path decides, so the order of the tests matters where one name
// contains another. label, frame or both are used, depending on the painter.
TGA_PICTURE paint_icon_frame(const std::string& set_path, int32_t frame, const ICON_FRAME_SPEC& spec, uint32_t seed) {
  (void)seed;
  const std::string& label = spec.label;
  TGA_PICTURE picture;
  // The leading backslash limits this to names that start with "common"; without it "igm_common"
  // would be caught here and never reach its own branch.
  if (has(set_path, "\\common")) {
    picture = common_frame(set_path, spec);
  } else if (has(set_path, "controller_icons") || has(set_path, "igm_controller_selection")) {
    picture = controller_picture(spec, set_style(set_path));
  } else if (has(set_path, "controller_colour_indicator")) {
    // This and the similar calls below pass the frame number on unchanged, so the order of the
    // frames in the set is part of the meaning.
    picture = indicator_picture(spec, frame);
  } else if (has(set_path, "team_logo_icons_cropped")) {
    picture = clear_frame(spec);
    const bool alternative = has(label, "_alt_");
    // Alternative crests take the team from the last two characters of the label, since their
    // frame number is not the team's: a label ending in "_alt_07" gives team 7. The number must
    // have two digits, because "_7" would be read as 0.
    const int32_t team = alternative ? std::atoi(label.substr(label.size() - 2).c_str()) : frame;
    paint_team_crest(picture, 0, 0, spec.width, team, alternative);
  } else if (has(set_path, "team_logo_icons")) {
    // The full logo: the crest on a round badge of the team's colours.
    picture = clear_frame(spec);
    const TEAM_CREST& crest = team_crest(frame);
    PAINT_MASK badge = mask_for(picture);
    const PAINT_POINT c{paint_px(spec.width) / 2, paint_px(spec.height) / 2};
    mask_ellipse(badge, c, paint_px(spec.width) / 2 - 8, paint_px(spec.height) / 2 - 8);
    lay(picture, badge, paint_rgb(0x0c1836));
    PAINT_MASK ring = mask_for(picture);
    mask_ring(ring, c, paint_px(spec.width) / 2 - 8, paint_px(spec.width) / 2 - 40);
    // Where rim and field are the same colour the ring would merge with the crest's look, so the
    // second colour is used.
    paint_mask(picture, ring, paint_rgb(crest.rim == crest.field ? crest.second : crest.rim));
    // Three quarters of the frame's width, with an eighth left free on each side.
    paint_team_crest(picture, spec.width / 8, spec.height / 8, spec.width * 3 / 4, frame, false);
  } else if (has(set_path, "team_select_wc_names")) {
    picture = name_plate(spec, frame, has(set_path, "french"));
  } else if (has(set_path, "player_stats_icons")) {
    static const char* const ENGLISH[] = {"Forwards", "Scrummaging", "Lineout", "Rucking", "Mauling", "Tackling", "Strength",
                                          "Backs", "Pace", "Handling", "Passing", "Kicking", "Tackling", "Awareness"};
    // The accents are single Windows-1252 bytes, as the glyph renderer expects. The literal is
    // split before the last "e" because that is a hexadecimal digit and would become part of the
    // escape before it.
    static const char* const FRENCH[] = {"Avants", "M\xEAl\xE9" "e", "Touche", "Ruck", "Maul", "Plaquage", "Puissance",
                                         "Trois-quarts", "Vitesse", "Prise de balle", "Passe", "Jeu au pied", "Plaquage",
                                         "Lecture du jeu"};
    const char* const* names = has(set_path, "french") ? FRENCH : ENGLISH;
    // Both tables have 14 names in the same order, so one limit serves either language. Entries 0
    // and 7 head the two groups and are drawn as titles.
    const int32_t heading = std::clamp(frame, 0, 13);
    picture = heading_picture(spec, names[heading], heading == 0 || heading == 7);
  } else if (has(set_path, "igm_common")) {
    picture = igm_common_picture(spec);
  } else if (has(set_path, "igm_dtc_selection")) {
    picture = set_play_picture(spec, frame);
  } else if (has(set_path, "igm_infringement")) {
    picture = infringement_picture(spec);
  } else if (has(set_path, "igm_replay")) {
    picture = replay_picture(spec);
  } else if (has(set_path, "spin_ball")) {
    picture = clear_frame(spec);
    // Each frame turns the ball by a sixteenth, so 16 frames make a full turn. It is 4 pixels
    // shorter than the frame is wide, which leaves room for the dark edge.
    paint_rugby_ball(picture, {paint_px(spec.width) / 2, paint_px(spec.height) / 2}, paint_px(spec.width) - paint_px(4),
                     frame * PAINT_TURN / 16, paint_rgb(0xf2ecdc), paint_rgb(0xc8102e));
  } else if (has(set_path, "coin_toss")) {
    picture = clear_frame(spec);
    paint_coin(picture, frame);
  } else {
    picture = clear_frame(spec);
    plate(picture, PLAIN, 8);
  }
  // Runs last on each branch's finished picture. A new branch should fill picture and fall through
  // to here; returning early would leave this step out.
  paint_key_alpha(picture);
  return picture;
}
