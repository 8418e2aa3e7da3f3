// The software rasteriser drawing into guarded memory: triangles set up from a hand-filled
// transform context, the quad routines, and whole draws through the engine.
#include "engine/software_rasteriser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/labelled_allocator.h"
#include "engine/clip_polygon.h"
#include "engine/frame_present.h"
#include "engine/software_pages.h"
#include "display_test_support.h"
#include "engine_test_support.h"
#include "platform/surface.h"

namespace {

constexpr uint16_t GUARD = 0xA55A;

// A 16-bit 5-6-5 picture with guard rows above and below and guard columns on both sides.
struct GUARDED_TARGET {
  // Sixteen texels on each side: a 64 by 48 picture lies in a block of 96 by 80. A write further
  // out than the margin is not seen by the guards.
  static constexpr int32_t MARGIN = 16;
  int32_t width, height, pitch_texels;
  std::vector<uint16_t> memory;

  // The whole block is filled with the guard value first, and then only the picture is overwritten
  // with fill.
  GUARDED_TARGET(int32_t w, int32_t h, uint16_t fill = 0)
      : width(w), height(h), pitch_texels(w + 2 * MARGIN),
        memory(static_cast<size_t>(pitch_texels) * static_cast<size_t>(h + 2 * MARGIN), GUARD) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) pixel(x, y) = fill;
  }
  // Takes picture coordinates and adds the margin. With a pitch of 96 texels, pixel 0,0 is element
  // 16 * 96 + 16 = 1552. There is no range check.
  uint16_t& pixel(int32_t x, int32_t y) {
    return memory[static_cast<size_t>(y + MARGIN) * static_cast<size_t>(pitch_texels) + static_cast<size_t>(x + MARGIN)];
  }
  // Turns each index back into picture coordinates, where guards are negative or at least width or
  // height. A guard overwritten with the guard value itself would go unnoticed.
  bool guards_intact() const {
    for (size_t i = 0; i < memory.size(); ++i) {
      const int32_t y = static_cast<int32_t>(i / static_cast<size_t>(pitch_texels)) - MARGIN;
      const int32_t x = static_cast<int32_t>(i % static_cast<size_t>(pitch_texels)) - MARGIN;
      const bool inside = x >= 0 && x < width && y >= 0 && y < height;
      if (!inside && memory[i] != GUARD) return false;
    }
    return true;
  }
  // Installs it as the rasteriser's target, analysed as a 5-6-5 back buffer.
  void install(uint8_t ready = 1) {
    // The target points into memory, so this object has to outlive every draw made after install.
    // The pitch is in bytes, two for each texel, and ready 0 leaves a valid pointer in place, so a
    // forbidden write would still land where a test can see it.
    RASTER_TARGET t;
    t.pixels = reinterpret_cast<uint8_t*>(&pixel(0, 0));
    t.pitch = pitch_texels * 2;
    t.width = width;
    t.height = height;
    t.red_shift = 11;
    t.green_shift = 5;
    t.blue_shift = 0;
    // A channel value divided by its scale gives the field: 248 / 8 = 31 for red and 128 / 4 = 32
    // for green.
    t.red_scale = 8;
    t.green_scale = 4;
    t.blue_scale = 8;
    // The low half, 0x7BEF, clears the bits that a shift right by one would carry from one colour
    // field into the next.
    t.half_mask = 0xFFFF7BEFu;
    t.ready = ready;
    raster_target_set(t);
  }
};

// A transform context filled by hand: window positions for unclipped vertices, clip-space ones
// for the clipping cases.
struct CONTEXT_FIXTURE : ::testing::Test {
  GL_CONTEXT* gl = nullptr;
  std::vector<int32_t> texels;

  void SetUp() override {
    engine_test::forget_engine();
    gl = gl_context_new();
    ASSERT_NE(gl, nullptr);
    // These map x / w from -1..1 to 0..640 and y / w to 480..0, with y turned over because rows
    // count downwards. Depth goes to 0..65535.
    gl->viewport_scale_x = 320;
    gl->viewport_offset_x = 320;
    gl->viewport_scale_y = -240;
    gl->viewport_offset_y = 240;
    gl->viewport_scale_z = 32767.5f;
    gl->viewport_offset_z = 32767.5f;
  }
  void TearDown() override {
    // The pointer goes into the fixture's texels vector, which is destroyed after this method, so
    // the rasteriser must let go of it first.
    raster_set_texels(nullptr);
    gl_context_free(gl);
    texture_manager_reset();
    draw_interface_reset();
  }
  // Places a vertex straight in the window with clip code 0, so it passes as inside the view. Only
  // w is set in clip space; it supplies the depth key. A null colour means opaque white.
  void put(uint32_t i, float x, float y, float w, float u = 0, float v = 0, const uint8_t* rgba = nullptr) {
    gl->window[i][0] = x;
    gl->window[i][1] = y;
    gl->window[i][2] = 100;
    gl->clip[i][3] = w;
    gl->clip_codes[i] = 0;
    gl->texcoords[i][0] = u;
    gl->texcoords[i][1] = v;
    static const uint8_t white[4] = {255, 255, 255, 255};
    std::memcpy(gl->lit_colours[i], rgba != nullptr ? rgba : white, 4);
  }
  // Clip-space position with its clip code.
  void put_clip(uint32_t i, float x, float y, float z, float w) {
    const float c[4] = {x, y, z, w};
    std::memcpy(gl->clip[i], c, sizeof c);
    uint16_t code = 0;
    if (x > w) code |= CLIP_RIGHT;
    if (x < -w) code |= CLIP_LEFT;
    if (y > w) code |= CLIP_TOP;
    if (y < -w) code |= CLIP_BOTTOM;
    if (z > w) code |= CLIP_FAR;
    if (z < -w) code |= CLIP_NEAR;
    gl->clip_codes[i] = code;
  }
  // Gets the routine for the mode and calls it directly, past the engine's choice of renderer.
  // Every three indices make a triangle.
  void draw(int32_t mode, const std::vector<uint32_t>& indices) {
    raster_triangle_routine(mode)(gl, static_cast<int32_t>(indices.size()), indices.data());
  }
  // A page whose texel at (u, v) is its column u, except the given key texels.
  int32_t column_page(bool keyed) {
    std::vector<uint32_t> pixels(256 * 256);
    for (int32_t y = 0; y < 256; ++y)
      for (int32_t x = 0; x < 256; ++x) pixels[static_cast<size_t>(y * 256 + x)] = 0xFF000000u | static_cast<uint32_t>(x);
    IMAGE_DESC image;
    image.width = image.height = 256;
    // In bytes: 256 pixels of four bytes each.
    image.pitch = 1024;
    image.pixels = pixels.data();
    const int32_t row = texture_create(keyed ? "keyed columns" : "columns", image);
    return row;
  }
};

TEST(SortByDepth, ListsTrianglesByAscendingKeyWithEqualKeysInSubmissionOrder) {
  // 35000 does not fit a signed 16-bit number, so a signed comparison would put it in front of 12.
  // The three keys of 500 must stay in the order 0, 2, 5.
  const uint16_t keys[6] = {500, 35000, 500, 12, 35000, 500};
  sort_by_depth(keys, 6);
  const std::vector<int32_t> expected = {3, 0, 2, 5, 1, 4};
  EXPECT_EQ(raster_buffers().order, expected);
}

// Mode 5 halves what is already there, so it shows how often a pixel is touched. Once turns 0xFFFF
// into 0x7BEF; a pixel on the shared diagonal painted twice would show 0x39E7, and a missed one
// would stay 0xFFFF.
TEST_F(CONTEXT_FIXTURE, DarkenHalvesEveryPixelOfTwoTrianglesSharingAnEdgeExactlyOnce) {
  GUARDED_TARGET target(64, 48, 0xFFFF);
  target.install();
  put(0, 10, 5, 50);
  put(1, 50, 5, 50);
  put(2, 50, 40, 50);
  put(3, 10, 40, 50);
  draw(5, {0, 1, 2, 0, 2, 3});
  for (int32_t y = 0; y < 48; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      // Left and top edges belong to a triangle, right and bottom edges do not: columns 10 to 49
      // and rows 5 to 39. Neighbours therefore meet without gap or overlap.
      const bool inside = x >= 10 && x < 50 && y >= 5 && y < 40;
      ASSERT_EQ(target.pixel(x, y), inside ? 0x7BEF : 0xFFFF) << x << "," << y;
    }
  }
  EXPECT_TRUE(target.guards_intact());
}

// The depth order keeps equal keys as submitted and is painted from its far end. Triangle 1 is
// therefore drawn before triangle 0, and red stays on top of blue.
TEST_F(CONTEXT_FIXTURE, EqualDepthKeysArePaintedInReverseSubmissionOrder) {
  GUARDED_TARGET target(64, 48);
  target.install();
  const uint8_t red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 255};
  put(0, 5, 5, 80, 0, 0, red);
  put(1, 60, 5, 80);
  put(2, 5, 45, 80);
  put(3, 5, 5, 80, 0, 0, blue);
  put(4, 60, 5, 80);
  put(5, 5, 45, 80);
  draw(3, {0, 1, 2, 3, 4, 5});
  // The later triangle is painted first, so the earlier one covers it.
  EXPECT_EQ(target.pixel(10, 10), 0xF800);
}

TEST_F(CONTEXT_FIXTURE, AFlatTriangleShowsTheColourOfItsFirstVertexAsTheHardwareRendererDoes) {
  GUARDED_TARGET target(32, 32);
  target.install();
  const uint8_t orange[4] = {248, 128, 16, 255};
  // Only vertex 0 is orange; the white of the other two would brighten the pixel if colours were
  // blended across the triangle.
  put(0, 2, 2, 10, 0, 0, orange);
  put(1, 30, 2, 10);
  put(2, 2, 30, 10);
  draw(3, {0, 1, 2});
  EXPECT_EQ(target.pixel(4, 4), (31 << 11) | (32 << 5) | 2);
}

TEST_F(CONTEXT_FIXTURE, EmptySpansAndTrianglesOnOneRowDrawNothing) {
  GUARDED_TARGET target(32, 32);
  target.install();
  // All three y values round to row 10, so the first triangle has no height. In the second all x
  // values round to column 8, so each row starts and ends at the same pixel.
  put(0, 2, 10, 10);
  put(1, 30, 10, 10);
  put(2, 16, 10.4f, 10);  // rounds onto the same row
  put(3, 8, 2, 10);
  put(4, 8.4f, 20, 10);  // a sliver whose spans are all empty
  put(5, 8.2f, 30, 10);
  draw(3, {0, 1, 2, 3, 4, 5});
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) ASSERT_EQ(target.pixel(x, y), 0) << x << "," << y;
}

TEST_F(CONTEXT_FIXTURE, KeyTexelsAreSkippedByModeTwoAlwaysAndByModeZeroOnlyOnKeyedPages) {
  // Column 0x16 of a 5-6-5 page converts to the key texel only when it is made that way: the
  // keyed flag comes with the page, so draw an unkeyed page whose texels are all the key.
  std::vector<uint32_t> key_pixels(4, 0xFF30E0B0u);  // converts to the key texel
  IMAGE_DESC image;
  image.width = image.height = 2;
  image.pitch = 8;
  image.pixels = key_pixels.data();
  const struct {
    int32_t mode;
    // Mode 0 looks at the page's keyed flag, which is clear here, and draws the texel. Mode 2
    // skips it regardless, so the background 0x1111 remains.
    uint16_t expected;
  } cases[] = {{0, 0x3716}, {2, 0x1111}};
  for (const auto& c : cases) {
    // Starting over empties the texture table, so each mode gets its own freshly made page.
    engine_test::forget_engine();
    renderer_select(1);
    const int32_t row = texture_create("all key", image);
    // These two assertions secure the setup: the page really holds the key texel and really is not
    // marked as keyed. Without them the results below would prove little.
    ASSERT_EQ(texture_texels(row)[0], 0x3716);
    ASSERT_EQ(texture_is_keyed(row), 0);
    GUARDED_TARGET target(32, 32, 0x1111);
    target.install();
    texels.assign(1, row);
    raster_set_texels(texels.data());
    put(0, 0, 0, 10, 0, 0);
    put(1, 32, 0, 10, 1, 0);
    put(2, 0, 32, 10, 0, 1);
    draw(c.mode, {0, 1, 2});
    EXPECT_EQ(target.pixel(3, 3), c.expected) << "mode " << c.mode;
  }
}

TEST_F(CONTEXT_FIXTURE, ARowWithoutAPageIsSkippedByTheSamplingModes) {
  GUARDED_TARGET target(32, 32, 0x1111);
  target.install();
  // One negative row and one row for which no texture was made; both triangles must be skipped,
  // not sampled through a null page.
  texels = {-1, 150};
  raster_set_texels(texels.data());
  put(0, 0, 0, 10);
  put(1, 32, 0, 10);
  put(2, 0, 32, 10);
  for (int32_t mode : {0, 1, 2, 4}) {
    draw(mode, {0, 1, 2, 0, 1, 2});
    EXPECT_EQ(target.pixel(3, 3), 0x1111) << "mode " << mode;
  }
  draw(3, {0, 1, 2});  // the flat fill needs no page
  // The flat fill takes the white that put supplies by default.
  EXPECT_EQ(target.pixel(3, 3), 0xFFFF);
}

// The memory behind the target is real, so a routine that ignores the ready flag would change a
// pixel here instead of crashing. Every triangle mode and both quad routines are tried on the same
// target, and none may alter it.
TEST_F(CONTEXT_FIXTURE, WithTheTargetNotReadyNoRoutineWritesAPixel) {
  renderer_select(1);
  const int32_t row = column_page(false);
  GUARDED_TARGET target(32, 32, 0x1111);
  target.install(0);
  texels.assign(1, row);
  raster_set_texels(texels.data());
  put(0, 0, 0, 10);
  put(1, 32, 0, 10, 1, 0);
  put(2, 0, 32, 10, 0, 1);
  for (int32_t mode = 0; mode < RASTER_FILL_MODES; ++mode) draw(mode, {0, 1, 2});
  RASTER_VERTEX quad[4];
  quad[1].x = quad[2].x = 32;
  quad[2].y = quad[3].y = 32;
  // The quad routines take their page from this list, one entry per quad, and not from
  // raster_set_texels.
  raster_quad_pages(1)[0] = texture_texels(row);
  raster_draw_quads(quad, 4);
  raster_draw_quads_tinted(quad, 4);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) ASSERT_EQ(target.pixel(x, y), 0x1111);
}

// All vertices share u and v of 0.5, so interpolation plays no part. Modes 0 and 2 sample column
// 0.5 * 256 = 128, stored as 16; mode 1 uses 0.5 * 255 = 127.5, cut to 127 and stored as 15. Modes
// 6 and 7 belong to the quads and leave the background.
TEST_F(CONTEXT_FIXTURE, ThePerspectiveModeScalesTexelsBy255AndTheQuadModesDrawNoTriangles) {
  renderer_select(1);
  const int32_t row = column_page(false);
  texels.assign(1, row);
  raster_set_texels(texels.data());
  put(0, 0, 0, 10, 0.5f, 0.5f);
  put(1, 32, 0, 10, 0.5f, 0.5f);
  put(2, 0, 32, 10, 0.5f, 0.5f);
  const struct {
    int32_t mode;
    uint16_t expected;
  } cases[] = {{0, 128 >> 3}, {1, 127 >> 3}, {2, 128 >> 3}, {6, 0x1111}, {7, 0x1111}};
  for (const auto& c : cases) {
    GUARDED_TARGET target(32, 32, 0x1111);
    target.install();
    draw(c.mode, {0, 1, 2});
    EXPECT_EQ(target.pixel(4, 4), c.expected) << "mode " << c.mode;
  }
}

// Pages are given per submitted triple, but clipping stores several triangles for one triple and
// none for a culled one. The page must therefore follow the triple's number and not the position
// in the stored list, and this case makes the two differ.
TEST_F(CONTEXT_FIXTURE, ATriangleClippedIntoAFanStoresOneKeyPerFanTriangleAndTheTriplesPage) {
  renderer_select(1);
  const int32_t first = column_page(false), second = column_page(true);
  texels = {first, second};
  raster_set_texels(texels.data());
  GUARDED_TARGET target(640, 480);
  target.install();
  // Triple 0 faces away; triple 1 pokes through the left, right and top planes.
  put(0, 10, 10, 10);
  put(1, 10, 30, 10);
  put(2, 30, 10, 10);
  put_clip(3, -300, -100, 0, 200);
  put_clip(4, 300, -100, 0, 200);
  put_clip(5, 0, 600, 0, 600);
  // The expected fan is computed here by clipping the same corners, in the order 3, 5, 4 in which
  // the draw lists them; another order would give a different fan.
  CLIP_POLYGON polygon;
  polygon.count = 3;
  polygon.attribute_mask = 0x3BF;
  const uint32_t order[3] = {3, 5, 4};
  for (int32_t n = 0; n < 3; ++n) std::memcpy(polygon.vertices[n], gl->clip[order[n]], 16);
  ASSERT_EQ(clip_polygon(&polygon), CLIP_RESULT_CLIPPED);
  // The left and right planes each cut off one corner and put two in its place, so three vertices
  // become four and then five.
  ASSERT_GE(polygon.count, 5);
  draw(0, {0, 1, 2, 3, 5, 4});
  const RASTER_BUFFERS& b = raster_buffers();
  // A fan of n vertices has n - 2 triangles. Triple 0 contributes none, as it faces away.
  ASSERT_EQ(b.triangle_count, polygon.count - 2);
  for (int32_t t = 0; t < b.triangle_count; ++t) {
    // The key is the mean w of the fan triangle's corners, cut to a whole number. Corner 0 is
    // common to all triangles of the fan.
    const float average = (polygon.vertices[0][CLIP_W] + polygon.vertices[t + 1][CLIP_W] + polygon.vertices[t + 2][CLIP_W]) / 3;
    EXPECT_EQ(b.depth_keys[static_cast<size_t>(t)], static_cast<uint16_t>(average)) << t;
    EXPECT_EQ(b.pages[static_cast<size_t>(t)], texture_texels(second));
  }
  EXPECT_TRUE(target.guards_intact());
}

TEST_F(CONTEXT_FIXTURE, TextureCoordinatesWrapAtTheEdgeOfThePage) {
  renderer_select(1);
  const int32_t row = column_page(false);
  raster_quad_pages(1)[0] = texture_texels(row);
  // Draws one band of a quarter page starting at u0 and returns a copy of the whole block, guards
  // included, because the target ends with the call.
  const auto draw_band = [&](float u0) {
    GUARDED_TARGET target(64, 4);
    target.install();
    RASTER_VERTEX quad[4];
    quad[0].u = quad[3].u = u0;
    quad[1].u = quad[2].u = u0 + 0.25f;
    quad[1].x = quad[2].x = 64;
    quad[2].y = quad[3].y = 4;
    raster_draw_quads(quad, 4);
    return std::vector<uint16_t>(target.memory);
  };
  const std::vector<uint16_t> wrapped = draw_band(1.5f);
  // 1.5 * 256 is column 384, which wraps to 128, the same column that 0.5 gives.
  EXPECT_EQ(wrapped, draw_band(0.5f));
  // Serves only for its pixel method, which finds a picture position inside the copied block.
  GUARDED_TARGET reference(64, 4);
  std::memcpy(reference.memory.data(), wrapped.data(), wrapped.size() * 2);
  // 64 pixels over 64 texels: column 128 (blue 16) on the left.
  EXPECT_EQ(reference.pixel(0, 1) & 0x1F, 128 >> 3);
}

TEST_F(CONTEXT_FIXTURE, ARotatedQuadHalfOffTheScreenStaysInsideTheTarget) {
  renderer_select(1);
  const int32_t row = column_page(false);
  GUARDED_TARGET target(100, 80);
  target.install();
  RASTER_VERTEX quad[8];
  // The first four corners form a diamond that hangs over all four sides and covers the centre.
  // The last four reach thousands of pixels outside, so spans and rows must be cut to the target
  // and not merely to the margin.
  const float corners[8][2] = {{-60, 40}, {40, -50}, {130, 40}, {40, 130}, {90, 70}, {2000, 60}, {90, 5000}, {-3000, 75}};
  for (int32_t i = 0; i < 8; ++i) {
    quad[i].x = corners[i][0];
    quad[i].y = corners[i][1];
    quad[i].u = static_cast<float>(i & 1);
    quad[i].v = static_cast<float>((i >> 1) & 1);
  }
  // Only the first corner of each quad gets a colour: corners 0 and 4.
  quad[0].colour = 0x00FF00FFu;
  quad[4].colour = 0x00FF00FFu;
  // One page for each of the two quads; both sample the same one.
  uint16_t** pages = raster_quad_pages(2);
  pages[0] = pages[1] = texture_texels(row);
  raster_draw_quads(quad, 8);
  raster_draw_quads_tinted(quad, 8);
  EXPECT_TRUE(target.guards_intact());
  EXPECT_NE(target.pixel(40, 40), 0);
}

TEST(SoftwarePages, KeyedPagesMarkTranslucentTexelsAndMoveOpaqueKeyColoursAside) {
  engine_test::forget_engine();
  // 64 by 32: each source pixel becomes a 4 by 8 block of the page.
  std::vector<uint32_t> pixels(64 * 32, 0xFF000000u);
  pixels[0] = 0xFEFFFFFFu;       // alpha 254
  pixels[1] = 0xFF30E0B0u;       // an opaque pixel that converts to the key
  pixels[2] = 0x00F80000u;       // fully transparent red
  pixels[3] = 0xFFF80000u;       // opaque red
  pixels[64 * 31 + 63] = 0xFF0000F8u;
  uint16_t* keyed = nullptr;
  uint16_t* plain = nullptr;
  texture_make_software_keyed(pixels.data(), &keyed, 64, 32);
  texture_make_software(pixels.data(), &plain, 64, 32);
  // Any alpha below 255 becomes the key on the keyed page, even 254, while the plain page ignores
  // alpha. The opaque pixel that would convert to 0x3716 becomes 0x3717 on the keyed page, so it
  // stays visible. The last source pixel covers columns 252 to 255 and rows 248 to 255.
  const struct {
    int32_t x, y;
    uint16_t keyed, plain;
  } cases[] = {
      {0, 0, 0x3716, 0xFFFF}, {3, 7, 0x3716, 0xFFFF}, {4, 0, 0x3717, 0x3716}, {8, 0, 0x3716, 0xF800},
      {12, 7, 0xF800, 0xF800}, {16, 0, 0, 0}, {255, 255, 0x001F, 0x001F}, {252, 248, 0x001F, 0x001F},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keyed[c.y * 256 + c.x], c.keyed) << c.x << "," << c.y;
    EXPECT_EQ(plain[c.y * 256 + c.x], c.plain) << c.x << "," << c.y;
  }
  // The pages belong to the caller and go back through the labelled allocator.
  mem_free(keyed);
  mem_free(plain);
}

TEST(SoftwarePages, ASurfaceThatWillNotLockStopsTheProgram) {
  engine_test::forget_engine();
  std::vector<uint32_t> pixels(4, 0xFFFFFFFFu);
  // The lock fault is planted inside the statement, so it is set in the child process that exits
  // and does not remain for later tests.
  EXPECT_EXIT(
      {
        platform::surface_fail_next_locks(1);
        uint16_t* page = nullptr;
        texture_make_software(pixels.data(), &page, 2, 2);
      },
      ::testing::ExitedWithCode(1), "sw load texture");
}

TEST(SoftwarePages, TexturesLoadedUnderTheSoftwareRendererGetPagesKeyedByTheLoadFormat) {
  engine_test::start_engine();
  renderer_select(1);
  // Every pixel is fully transparent and the load format asks for keying, so only the rule for
  // pages made from pixels can leave the flag at 0.
  std::vector<uint32_t> pixels(16, 0x00000000u);
  IMAGE_DESC image;
  image.width = image.height = 4;
  image.pitch = 16;
  image.pixels = pixels.data();
  texture_set_format(16, 1);
  const int32_t made = texture_create("from pixels", image);
  EXPECT_EQ(texture_is_keyed(made), 0);  // pages from pixels are never keyed
  EXPECT_EQ(texture_texels(made)[0], 0);
  EXPECT_EQ(texture_release(made, 1), 1);
  EXPECT_EQ(texture_texels(made), nullptr);
  // The load format outlives the test, so it is put back for the textures made after it.
  texture_set_format(16, 0);
}

// Whole draws through the engine: the camera, the transform and the set-up.
struct ENGINE_DRAW : ::testing::Test {
  void SetUp() override {
    engine_test::start_engine();
    // Has to follow the start, which resets the camera.
    camera_set_lens(45.0f, 100.0f, 35000.0f);
    renderer_select(1);
  }
  void TearDown() override { raster_set_texels(nullptr); }
};

TEST_F(ENGINE_DRAW, AFullDrawAcrossTheNearPlaneIsNeitherRefusedNorWrittenOutsideTheBackBuffer) {
  const engine_test::POINT_3 eye{0, 0, -1000}, target_point{0, 0, 0};
  frame_begin();
  camera_set(engine_test::as_vectors(&eye), engine_test::as_vectors(&target_point), 0.0f);
  GUARDED_TARGET target(640, 480);
  // frame_begin points the rasteriser at the locked back buffer, so the guarded target can only be
  // installed after it.
  target.install();
  // 1,666 triples, each with one corner behind the eye, fanning out over the whole view.
  std::vector<engine_test::POINT_3> points;
  std::vector<uint32_t> indices;
  // The eye is at z -1000 and the third corner at -1400, so each triple crosses the near plane.
  // Columns run from -1200 to 1140 and rows from -500 to 525. That makes 4998 vertices and as many
  // indices, none of them shared.
  for (int32_t k = 0; k < 1666; ++k) {
    const float x = static_cast<float>(k % 40) * 60.0f - 1200.0f, y = static_cast<float>(k / 40) * 25.0f - 500.0f;
    const uint32_t base = static_cast<uint32_t>(points.size());
    points.push_back({x + 900, y, 0});
    points.push_back({x - 900, y, 0});
    points.push_back({x, y + 600, -1400});
    for (uint32_t n = 0; n < 3; ++n) indices.push_back(base + n);
  }
  // No triple has a page. Mode 5 only darkens what is there and samples nothing, so all of them
  // are still drawn.
  std::vector<int32_t> texels(1666, -1);
  raster_set_texels(texels.data());
  raster_set_fill_mode(5);
  draw_set_vertices(static_cast<int32_t>(points.size()), 1, engine_test::as_vectors(points.data()));
  draw_triangles(static_cast<int32_t>(indices.size()), indices.data());
  const int32_t stored = raster_buffers().triangle_count;
  frame_end();
  raster_set_fill_mode(0);
  // Cutting one corner off leaves four vertices and so two triangles; more stored triangles than
  // triples shows that clipping took place and that the buffers took in the surplus.
  EXPECT_GT(stored, 1666);
  EXPECT_TRUE(target.guards_intact());
}

// The outermost frame_begin locks the back buffer and the matching frame_end unlocks it; the inner
// pair must not release it while the outer frame still draws.
TEST_F(ENGINE_DRAW, TheFrameHoldsTheBackBufferForTheSoftwareRoutines) {
  platform::SURFACE* back = engine_back_surface();
  frame_begin();
  frame_begin();
  EXPECT_EQ(raster_target().ready, 1);
  EXPECT_EQ(raster_target().width, 640);
  EXPECT_GT(back->lock_count, 0);
  frame_end();
  EXPECT_GT(back->lock_count, 0);
  frame_end();
  EXPECT_EQ(back->lock_count, 0);
  // When the lock fails the frame still opens, but with the target not ready, and in that state
  // the routines draw nothing.
  platform::surface_fail_next_locks(1);
  frame_begin();
  EXPECT_EQ(raster_target().ready, 0);
  frame_end();
}

TEST_F(ENGINE_DRAW, TheSnapshotPictureReturnsEachFrameAndComesBackAfterARebuild) {
  const auto at = [] { return platform::surface_read_pixel(engine_back_surface(), 5, 5); };
  frame_begin();
  platform::surface_fill(engine_back_surface(), nullptr, 0x1234);
  frame_end();
  ASSERT_EQ(backbuffer_snapshot(), 1);
  for (int32_t frame = 0; frame < 3; ++frame) {
    frame_present();
    EXPECT_EQ(at(), 0x1234u);
    // Each frame scribbles a different value over the picture, so the next present has to bring it
    // back anew.
    platform::surface_fill(engine_back_surface(), nullptr, static_cast<uint32_t>(0x0700 + frame));
  }
  frame_present();  // shows 0x0702; the picture is back
  platform::surface_fill(engine_back_surface(), nullptr, 0x0042);
  platform::headless_dialog::script_choice(platform::DRIVER_CHOICE{0, 1, 0});
  driver_change_device();
  engine_refresh_surfaces();
  // Full screen, the flip hands the front's pixels to the back buffer, and the first present after
  // the rebuild leaves them there.
  platform::surface_fill(engine_front_surface(), nullptr, 0x0066);
  frame_present();
  EXPECT_EQ(at(), 0x0066u);
  frame_present();
  EXPECT_EQ(at(), 0x1234u);
  backbuffer_snapshot_free();
}

TEST(SoftwareRenderer, AThirtyTwoBitModeFromTheDeviceFileBecomesTheSameSizeAtSixteenBits) {
  engine_test::forget_engine();
  // The start reads the chosen mode from this file in the working directory, so it has to be
  // written and closed before engine_start.
  const std::vector<uint8_t> config = config_bytes("Primary Display Driver", "800 x 600 x 32", 0, 1);
  std::FILE* file = std::fopen(DEVICE_CONFIG_FILE, "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(config.data(), 1, config.size(), file);
  std::fclose(file);
  engine_start(0, 0, 0, 0);
  // Removed before the first assertion that follows the start, so a failure cannot leave the file
  // for later tests to start from.
  std::remove(DEVICE_CONFIG_FILE);
  ASSERT_EQ(engine_back_surface()->desc.format.bits, 32u);
  // The software routines write 16-bit pixels, so choosing them rebuilds the surfaces at 16 bits.
  // The size must stay 800 wide and not fall back to mode 0.
  renderer_select(1);
  EXPECT_EQ(engine_back_surface()->desc.format.bits, 16u);
  EXPECT_EQ(engine_back_surface()->desc.width, 800);
  frame_begin();
  EXPECT_EQ(raster_target().ready, 1);
  EXPECT_EQ(raster_target().width, 800);
  frame_end();
  frame_present();
}

}  // namespace
