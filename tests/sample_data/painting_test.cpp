// The painting toolkit of the sample pictures: exact integer helpers, anti-aliased shapes, soft
// masks, fitted text and the procedural surfaces that tile.
#include <gtest/gtest.h>

#include <cmath>

#include "sample_data/paint_text.h"
#include "sample_data/paint_textures.h"
#include "sample_data/picture_painter.h"

namespace {

int64_t coverage_sum(const PAINT_MASK& mask) {
  int64_t sum = 0;
  for (uint8_t c : mask.cover) sum += c;
  return sum;
}

// Pixels' worth of coverage.
double covered_area(const PAINT_MASK& mask) { return static_cast<double>(coverage_sum(mask)) / 255.0; }

}  // namespace

TEST(PaintHelpers, SquareRootsAndSinesAreExactIntegers) {
  struct ROOT {
    int64_t value, root;
  };
  for (const ROOT& r : {ROOT{0, 0}, ROOT{1, 1}, ROOT{15, 3}, ROOT{16, 4}, ROOT{1000000, 1000}, ROOT{999999, 999},
                        ROOT{int64_t{1} << 62, int64_t{1} << 31}, ROOT{-5, 0}}) {
    EXPECT_EQ(paint_isqrt(r.value), r.root) << r.value;
  }
  // A sixteenth of a turn apart, against the true sine to within a unit of 1/65536.
  for (int32_t angle = -PAINT_TURN; angle <= 2 * PAINT_TURN; angle += PAINT_TURN / 16) {
    const double expected = std::sin(static_cast<double>(angle) * 6.283185307179586 / PAINT_TURN) * 65536.0;
    EXPECT_NEAR(paint_sin(angle), expected, 1.0) << angle;
    EXPECT_NEAR(paint_cos(angle), std::cos(static_cast<double>(angle) * 6.283185307179586 / PAINT_TURN) * 65536.0, 1.0) << angle;
  }
  EXPECT_EQ(paint_sin(0), 0);
  EXPECT_EQ(paint_sin(PAINT_TURN / 4), 65536);
  EXPECT_EQ(paint_sin(PAINT_TURN / 2), 0);
}

TEST(PaintShapes, CoverTheirAreaWithSoftEdges) {
  struct SHAPE {
    const char* name;
    double area;  // pixels
    void (*draw)(PAINT_MASK&);
  };
  const SHAPE shapes[] = {
      {"a 20 by 10 box between pixels", 200.0, [](PAINT_MASK& m) { mask_polygon(m, {{88, 88}, {408, 88}, {408, 248}, {88, 248}}); }},
      {"the same box wound the other way", 200.0,
       [](PAINT_MASK& m) { mask_polygon(m, {{88, 88}, {88, 248}, {408, 248}, {408, 88}}); }},
      {"a triangle", 0.5 * 30 * 20, [](PAINT_MASK& m) { mask_polygon(m, {{paint_px(5), paint_px(5)}, {paint_px(35), paint_px(5)}, {paint_px(5), paint_px(25)}}); }},
      {"an ellipse 15 by 8", 3.14159265 * 15 * 8, [](PAINT_MASK& m) { mask_ellipse(m, {paint_px(20), paint_px(20)}, paint_px(15), paint_px(8)); }},
      {"a box with rounded corners", 30.0 * 20 - (4 - 3.14159265) * 25,
       [](PAINT_MASK& m) { mask_rounded_box(m, {paint_px(5), paint_px(5)}, paint_px(30), paint_px(20), paint_px(5)); }},
      {"a line 2 wide", 2.0 * 22, [](PAINT_MASK& m) { mask_line(m, {paint_px(10), paint_px(20)}, {paint_px(30), paint_px(20)}, paint_px(2)); }},
  };
  for (const SHAPE& s : shapes) {
    PAINT_MASK mask(48, 40);
    s.draw(mask);
    EXPECT_NEAR(covered_area(mask), s.area, s.area * 0.03 + 1.0) << s.name;
  }
  // A box edge half way across a pixel covers it half; the inside is whole, the outside clear.
  PAINT_MASK box(16, 16);
  mask_polygon(box, {{paint_px(4), paint_px(4)}, {paint_px(10) + 8, paint_px(4)}, {paint_px(10) + 8, paint_px(12)}, {paint_px(4), paint_px(12)}});
  EXPECT_EQ(box.at(6, 6), 255);
  EXPECT_NEAR(box.at(10, 6), 128, 2);
  EXPECT_EQ(box.at(11, 6), 0);
  EXPECT_EQ(box.at(3, 6), 0);
}

TEST(PaintShapes, MasksKeepTheirPlaceOnThePicture) {
  // A small mask far from the origin holds a shape in picture coordinates.
  PAINT_MASK local(100, 50, 20, 20);
  mask_ellipse(local, {paint_px(110), paint_px(60)}, paint_px(5), paint_px(5));
  EXPECT_EQ(local.at(110, 60), 255);
  EXPECT_EQ(local.at(10, 10), 0);
  TGA_PICTURE picture = paint_new_picture(200, 100, paint_rgb(0x000000));
  paint_mask(picture, local, paint_rgb(0xff0000));
  EXPECT_EQ(paint_get(picture, 110, 60).red, 255);
  EXPECT_EQ(paint_get(picture, 100, 50).red, 0);
  // Blurring grows the grid so that nothing spills off it, and keeps the amount of coverage.
  const PAINT_MASK soft = mask_blurred(local, 2);
  EXPECT_LT(soft.left, local.left);
  EXPECT_NEAR(static_cast<double>(coverage_sum(soft)), static_cast<double>(coverage_sum(local)), coverage_sum(local) * 0.03);
  EXPECT_GT(soft.at(104, 60), 0);
  EXPECT_LT(soft.at(110, 60), 255);
  const PAINT_MASK moved = mask_moved(local, 7, -3);
  EXPECT_EQ(moved.at(117, 57), local.at(110, 60));
}

TEST(PaintText, FitsItsBoxByShrinkingThenWrappingOrIsRefused) {
  TEXT_STYLE style;
  style.largest = 30;
  style.smallest = 8;
  // Short text takes the largest size; long text a smaller one; with wrapping, lines.
  const TEXT_PLACEMENT big = paint_fit_text("Next", 200, 40, style);
  ASSERT_EQ(big.lines.size(), 1u);
  EXPECT_EQ(big.size, 30);
  const TEXT_PLACEMENT small = paint_fit_text("Samoa Occidentales", 100, 24, style);
  ASSERT_EQ(small.lines.size(), 1u);
  EXPECT_LT(small.size, 16);
  EXPECT_LE(paint_text_width("Samoa Occidentales", PAINT_FONT{small.size, 0}), 100);
  style.wrap = true;
  const TEXT_PLACEMENT wrapped = paint_fit_text("Choose a set play: press a direction", 130, 44, style);
  EXPECT_GT(wrapped.lines.size(), 1u);
  for (const std::string& line : wrapped.lines) EXPECT_LE(paint_text_width(line, PAINT_FONT{wrapped.size, 0}), 130) << line;
  // A word wider than the box at the smallest size cannot be painted: nothing is drawn and the
  // text is noted as not fitting.
  const size_t before = unfitted_texts().size();
  TGA_PICTURE picture = paint_new_picture(40, 20, paint_rgb(0x000000));
  const TGA_PICTURE blank = picture;
  EXPECT_TRUE(paint_text_in_box(picture, "Unbreakablewordingoftext", 0, 0, 40, 20, style).lines.empty());
  EXPECT_TRUE(picture.pixels == blank.pixels);
  ASSERT_EQ(unfitted_texts().size(), before + 1);
  EXPECT_EQ(unfitted_texts().back().text, "Unbreakablewordingoftext");
}

TEST(PaintText, PaintedTextsAreLoggedUnderTheirPicture) {
  paint_log_picture("front_end\\gfx\\a_picture.tga");
  TGA_PICTURE picture = paint_new_picture(200, 60, paint_rgb(0x000000));
  TEXT_STYLE style;
  const TEXT_PLACEMENT placed = paint_text_in_box(picture, "Half Length", 0, 0, 200, 60, style);
  ASSERT_FALSE(placed.lines.empty());
  ASSERT_FALSE(painted_texts().empty());
  EXPECT_EQ(painted_texts().back().picture, "front_end\\gfx\\a_picture.tga");
  EXPECT_EQ(painted_texts().back().text, "Half Length");
  // The ink lies inside the box, centred.
  EXPECT_GE(placed.left, 0);
  EXPECT_LE(placed.right, 200);
  EXPECT_NEAR((placed.left + placed.right) / 2, 100, 4);
  paint_log_enable(false);
  const size_t count = painted_texts().size();
  paint_text_in_box(picture, "Weather", 0, 0, 200, 60, style);
  EXPECT_EQ(painted_texts().size(), count);
  paint_log_enable(true);
}

TEST(PaintSurfaces, NoiseRepeatsOverItsPeriodAndSurfacesTile) {
  for (int32_t y = 0; y < 64; y += 7) {
    for (int32_t x = 0; x < 64; x += 5) {
      EXPECT_EQ(paint_noise(9, x, y, 16, 4, 2), paint_noise(9, x + 64, y + 32, 16, 4, 2)) << x << "," << y;
      EXPECT_EQ(paint_fractal(9, x, y, 16, 3, 4, 4), paint_fractal(9, x + 64, y, 16, 3, 4, 4)) << x << "," << y;
    }
  }
  EXPECT_NE(paint_noise(9, 3, 3, 16), paint_noise(10, 3, 3, 16));
  // Across the seam of a tiled turf patch the colour changes no more than between neighbours
  // inside it.
  const TGA_PICTURE grass = paint_grass(64, 64, 5, GRASS_STYLE{});
  const auto step = [&](int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
    return std::abs(paint_luma(paint_get(grass, xa, ya)) - paint_luma(paint_get(grass, xb, yb)));
  };
  int64_t seam = 0, inside = 0;
  for (int32_t y = 0; y < 64; ++y) {
    seam += step(63, y, 0, y);
    inside += step(30, y, 31, y);
  }
  EXPECT_LT(seam, inside * 3 + 64);
  // The same seed gives the same bytes.
  EXPECT_TRUE(paint_grass(64, 64, 5, GRASS_STYLE{}).pixels == grass.pixels);
}

TEST(PaintSurfaces, ACrowdFillsItsSeatsAndAnEmptyStandShowsThem) {
  CROWD_STYLE full;
  full.rows = 8;
  full.fullness = 255;
  full.seat = paint_rgb(0xff00ff);  // a colour no shirt has
  CROWD_STYLE empty = full;
  empty.fullness = 0;
  const TGA_PICTURE people = paint_crowd(96, 48, 3, full);
  const TGA_PICTURE seats = paint_crowd(96, 48, 3, empty);
  const auto near_seat = [&](PAINT_COLOUR c) {
    return std::abs(c.red - full.seat.red) + std::abs(c.green - full.seat.green) + std::abs(c.blue - full.seat.blue) < 30;
  };
  int32_t seats_in_full = 0, seats_in_empty = 0;
  for (int32_t y = 0; y < 48; ++y) {
    for (int32_t x = 0; x < 96; ++x) {
      seats_in_full += near_seat(paint_get(people, x, y));
      seats_in_empty += near_seat(paint_get(seats, x, y));
    }
  }
  EXPECT_LT(seats_in_full, 96 * 48 / 20);
  EXPECT_GT(seats_in_empty, 96 * 48 / 4);
}
