/*
 * Drives the texture manager from picture files on disk to device textures, and checks the picture
 * loader beneath it. Acquiring a name gives a reference-counted row, while the texture list holds
 * the device texture under the same name, so many checks look at both sides. Releasing a row
 * either deletes it or keeps its bitmap for a later acquire, depending on the mode. Failures that
 * end the process are run as death tests, whose child process leaves the parent's rows as they
 * were.
 */
#include "engine/texture_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/frame_present.h"
#include "engine/image_desc.h"
#include "engine/image_file.h"
#include "engine/tga_file.h"
#include "engine_test_support.h"

namespace {

// Pixels are blue, green, red, alpha: blue counts the pixels, green holds the row and red is 200
// throughout, which the drawing test below relies on.
TGA_PICTURE picture(int32_t width, int32_t height, uint8_t alpha = 255) {
  TGA_PICTURE p;
  p.width = width;
  p.height = height;
  for (int32_t i = 0; i < width * height; ++i) {
    p.pixels.insert(p.pixels.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i / width), 200, alpha});
  }
  return p;
}

void write_bytes(const char* name, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(name, "wb");
  // A fatal assertion in a helper only returns from the helper; the calling test goes on.
  ASSERT_NE(f, nullptr);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Builds the 18-byte TGA header, with sizes low byte first from bytes 12 and 14 and the depth at
// 16. The last byte, the descriptor, stays 0, so rows are stored bottom first.
std::vector<uint8_t> header(uint8_t colour_map, uint8_t type, uint16_t width, uint16_t height, uint8_t depth) {
  return {0, colour_map, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
          static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), depth, 0};
}

struct TEXTURE_TEST : ::testing::Test {
  void SetUp() override {
    // Runs before each test; the row counts expected below rely on starting with no rows in use.
    engine_test::start_engine();
    ASSERT_TRUE(tga_write_file("tex_a.tga", picture(8, 4), 24, false));
    ASSERT_TRUE(tga_write_file("tex_b.tga", picture(4, 4), 32, true));
    ASSERT_TRUE(tga_write_file("tex_c.tga", picture(2, 2), 24, true));
  }
};

TEST_F(TEXTURE_TEST, ReferencesCountUpAndTheLastModeOneReleaseDeletesTheRow) {
  const int32_t row = texture_acquire("tex_a.tga");
  EXPECT_EQ(texture_acquire("tex_a.tga"), row);
  EXPECT_EQ(texture_refcount(row), 2);
  EXPECT_EQ(texture_count(), 1);
  // Two references are held, so this release only lowers the count to 1 and the device texture
  // stays. The next one removes the row, its name and the list entry together.
  EXPECT_EQ(texture_release(row, 1), 1);
  EXPECT_EQ(texture_refcount(row), 1);
  EXPECT_NE(texture_list_get_texture("tex_a.tga"), nullptr);
  EXPECT_EQ(texture_release(row, 1), 1);
  EXPECT_EQ(texture_count(), 0);
  EXPECT_EQ(texture_name(row), nullptr);
  EXPECT_EQ(texture_list_count(), 0);
  EXPECT_EQ(texture_release(row, 1), 0);  // no longer in use
}

TEST_F(TEXTURE_TEST, AModeZeroReleaseKeepsTheRowAndItsBitmapForTheNextAcquire) {
  const int32_t row = texture_acquire("tex_b.tga");
  // Mode 0 drops the device texture at count 0, yet the name and bitmap size can still be asked
  // for.
  texture_release(row, 0);
  EXPECT_EQ(texture_refcount(row), 0);
  EXPECT_STREQ(texture_name(row), "tex_b.tga");
  EXPECT_EQ(texture_list_get_texture("tex_b.tga"), nullptr);
  BITMAP_INFO info;
  texture_bitmap_info(&info, row);
  EXPECT_EQ(info.width, 4);
  // The file is not read again: the device texture comes back from the kept bitmap.
  std::remove("tex_b.tga");
  EXPECT_EQ(texture_acquire("tex_b.tga"), row);
  EXPECT_EQ(texture_refcount(row), 1);
  EXPECT_NE(texture_list_get_texture("tex_b.tga"), nullptr);
}

TEST_F(TEXTURE_TEST, NamesDifferingOnlyInCaseShareOneRow) {
  const int32_t row = texture_acquire("tex_a.tga");
  EXPECT_EQ(texture_acquire("TEX_A.TGA"), row);
  EXPECT_EQ(texture_refcount(row), 2);
  // One of the two references remains, so the texture must survive; had the upper-case name been
  // given its own row, this release would have deleted it.
  texture_release(row, 1);
  EXPECT_NE(texture_list_get_texture("tex_a.tga"), nullptr);
}

TEST_F(TEXTURE_TEST, ADeletedRowIsReusedWithoutTouchingTheRowsAboveIt) {
  const int32_t a = texture_acquire("tex_a.tga");
  const int32_t b = texture_acquire("tex_b.tga");
  const int32_t c = texture_acquire("tex_c.tga");
  texture_release(a, 1);
  ASSERT_TRUE(tga_write_file("tex_d.tga", picture(2, 2), 24, false));
  ASSERT_TRUE(tga_write_file("tex_e.tga", picture(2, 2), 24, false));
  const int32_t d = texture_acquire("tex_d.tga");
  const int32_t e = texture_acquire("tex_e.tga");
  // The freed row is taken first. The next new name must then skip the rows still held by b and c,
  // which leaves four in use.
  EXPECT_EQ(d, a);
  EXPECT_NE(e, b);
  EXPECT_NE(e, c);
  EXPECT_STREQ(texture_name(b), "tex_b.tga");
  EXPECT_STREQ(texture_name(c), "tex_c.tga");
  EXPECT_EQ(texture_count(), 4);
}

TEST_F(TEXTURE_TEST, FlagsFollowTheLoadFormat) {
  struct CASE {
    int32_t alpha_mode;
    int32_t key_ok;
    bool from_pixels;
    int32_t flags;
  };
  // Mode 1 asks for a colour key when keying is available or the picture comes from pixels, and
  // otherwise falls back to alpha. Mode 2 wants alpha even with keying available; 0 and -1 set no
  // flag.
  const CASE cases[] = {
      {0, 1, false, 0}, {1, 1, false, TEXTURE_COLOUR_KEY}, {1, 0, false, TEXTURE_WANT_ALPHA},
      {1, 0, true, TEXTURE_COLOUR_KEY}, {2, 1, false, TEXTURE_WANT_ALPHA}, {-1, 1, false, 0},
  };
  for (const CASE& c : cases) {
    render_set_colour_key_ok(c.key_ok);
    EXPECT_EQ(texture_flags_for_format(c.alpha_mode, c.from_pixels), c.flags) << c.alpha_mode << " " << c.key_ok;
  }
}

TEST_F(TEXTURE_TEST, BindingTheBoundRowDoesNothing) {
  const int32_t row = texture_acquire("tex_a.tga");
  texture_bind(row);
  EXPECT_EQ(platform::device_render_target(engine_device()) != nullptr, true);
  render_reset_states();  // unbinds the device's stage 0, and the manager's record with it
  EXPECT_EQ(texture_bound(), -1);
  texture_bind(row);
  EXPECT_EQ(texture_bound(), row);
  // Row -1 means no texture, so the same row has to be bound afresh after it.
  texture_bind(-1);
  texture_bind(row);
  EXPECT_EQ(texture_bound(), row);
}

// The second frame is the one that matters: if the manager still recorded the row as bound after
// the states were reset, its bind would be skipped and the quad drawn untextured.
TEST_F(TEXTURE_TEST, TwoFramesThatBindTheSameRowBothDrawItTextured) {
  const int32_t row = texture_acquire("tex_c.tga");  // red 200 in every texel
  engine_test::POINT_3 quad[4] = {{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}};
  const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  for (int32_t frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    // A resize before each frame: its frame begin re-applies the states and unbinds the texture.
    viewport_on_resize(640, 480);
    frame_begin();
    overlay_begin();
    render_set_zbuffer(0);
    render_set_alpha_blend(0);
    render_set_colour_mode(0, 0);
    texture_bind(row);
    draw_set_vertices(4, 1, engine_test::as_vectors(quad));
    draw_set_texcoords(4, 1, uv);
    draw_triangles(6, indices);
    overlay_end();
    frame_end();
    const platform::SURFACE* back = engine_back_surface();
    const uint32_t argb = platform::pixel_to_argb(back->desc.format, platform::surface_read_pixel(back, 320, 240));
    // Red 200 is 0xC8; the band from 0xB0 to 0xF0 leaves room for rounding in the back buffer's
    // format and still excludes white, 0xFF.
    EXPECT_LT((argb >> 16) & 0xFF, 0xF0u) << std::hex << argb;  // not the white of no texture
    EXPECT_GT((argb >> 16) & 0xFF, 0xB0u) << std::hex << argb;
    // Presenting comes last, so the pixel above is read while the back surface still holds this
    // frame.
    frame_present();
  }
}

TEST_F(TEXTURE_TEST, MoreThanTwoHundredTexturesIsFatal) {
  std::vector<uint32_t> pixel{0xFFFFFFFFu};
  IMAGE_DESC image;
  image.width = 1;
  image.height = 1;
  image.pitch = 4;
  image.pixels = pixel.data();
  // Distinct names t0, t1 and so on take a row each until the table is full.
  for (int32_t i = 0; i < TEXTURE_ROWS; ++i) texture_create(("t" + std::to_string(i)).c_str(), image);
  EXPECT_EQ(texture_count(), TEXTURE_ROWS);
  // The exit happens in a child process, and the message is matched against its error output.
  EXPECT_EXIT(texture_create("one more", image), ::testing::ExitedWithCode(1), "Too many textures");
}

TEST_F(TEXTURE_TEST, AMissingPictureIsFatal) {
  EXPECT_EXIT(texture_acquire("no_such_picture.tga"), ::testing::ExitedWithCode(1),
              "File not found: no_such_picture.tga");
}

TEST_F(TEXTURE_TEST, UnreadablePicturesAreFatalNamingTheFile) {
  struct CASE {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> truncated_raw = header(0, 2, 4, 4, 24);
  // A 4 by 4 picture of 24 bits needs 48 bytes of pixels; only 20 follow the header.
  truncated_raw.resize(truncated_raw.size() + 20);
  std::vector<uint8_t> truncated_runs = header(0, 10, 4, 4, 32);
  // 0x83 is a run of 4 pixels with a full colour; 0x85 starts a run of 6 whose four-byte colour
  // stops after two bytes.
  truncated_runs.insert(truncated_runs.end(), {0x83, 1, 2, 3, 4, 0x85, 1, 2});
  // 65535 * 65535 * 4 is about 17 GB, more than 32 bits can count, while only 64 bytes follow.
  std::vector<uint8_t> huge = header(0, 2, 65535, 65535, 32);
  huge.resize(huge.size() + 64);
  std::vector<uint8_t> long_run = header(0, 10, 2, 2, 24);
  // 0xFF is a run of 128 pixels, into a picture of 4.
  long_run.insert(long_run.end(), {0xFF, 1, 2, 3});
  const CASE cases[] = {
      {"colour-mapped", header(0, 1, 2, 2, 8)},
      {"a colour map", header(1, 2, 2, 2, 24)},
      {"16-bit", header(0, 2, 2, 2, 16)},
      {"empty", {}},
      {"truncated pixels", truncated_raw},
      {"truncated packets", truncated_runs},
      {"a size past any picture", huge},
      {"a run past the picture", long_run},
  };
  for (const CASE& c : cases) {
    // The same name can serve each case, because the acquire runs in a child process and leaves no
    // row here that would hide the rewritten file.
    write_bytes("bad.tga", c.bytes);
    EXPECT_EXIT(texture_acquire("bad.tga"), ::testing::ExitedWithCode(1), "bad.tga") << c.what;
  }
}

// Pixels the texture list cannot hold leave the row without a texture, and the log names it.
TEST_F(TEXTURE_TEST, ATextureTheListRefusesIsNamedInTheLog) {
  const std::vector<uint32_t> wide(9000, 0xFF00FF00u);
  testing::internal::CaptureStderr();
  // A refusal is not fatal: the caller still gets a valid row, which has to be released like the
  // others.
  const int32_t row = texture_create("wide_strip", packed_image(wide.data(), 9000, 1));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_GE(row, 0);
  EXPECT_EQ(texture_list_get_texture("wide_strip"), nullptr);
  EXPECT_NE(said.find("texture wide_strip: its 9000 by 1 picture was refused by the texture list\n"), std::string::npos)
      << said;
  texture_release(row, 1);
}

TEST_F(TEXTURE_TEST, RunLengthPacketsMayCrossRowEnds) {
  // 3 by 2, 24-bit: a run of 4 crosses from the bottom row into the top row, then 2 literals.
  std::vector<uint8_t> bytes = header(0, 10, 3, 2, 24);
  // The low seven bits of a packet byte hold the count less one: 0x83 repeats one pixel 4 times,
  // 0x01 brings 2 literals. Bytes 10, 20, 30 are blue, green, red and read as 0xFF1E140A.
  bytes.insert(bytes.end(), {0x83, 10, 20, 30, 0x01, 1, 2, 3, 4, 5, 6});
  write_bytes("rows.tga", bytes);
  int32_t width = 0, height = 0;
  uint32_t* pixels = image_load("rows.tga", &width, &height);
  ASSERT_EQ(width, 3);
  ASSERT_EQ(height, 2);
  // File rows are bottom first: the top row in memory is the file's second row.
  const std::vector<uint32_t> expected{0xFF1E140Au, 0xFF030201u, 0xFF060504u,
                                       0xFF1E140Au, 0xFF1E140Au, 0xFF1E140Au};
  EXPECT_EQ(std::vector<uint32_t>(pixels, pixels + 6), expected);
  // The loader hands over an array that the caller must free with delete[].
  delete[] pixels;
}

TEST_F(TEXTURE_TEST, TwentyFourBitPicturesReadOpaqueInEitherEncoding) {
  for (bool run_length : {false, true}) {
    // The source alpha of 7 has no place in a 24-bit file, so it must come back as 255, not 7.
    ASSERT_TRUE(tga_write_file("opaque.tga", picture(5, 3, 7), 24, run_length));
    int32_t width = 0, height = 0;
    uint32_t* pixels = image_load("opaque.tga", &width, &height);
    for (int32_t i = 0; i < width * height; ++i) EXPECT_EQ(pixels[i] >> 24, 255u) << i;
    delete[] pixels;
  }
}

}  // namespace
