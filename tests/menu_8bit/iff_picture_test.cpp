// IFF ILBM pictures: the plane bits, row widths and packets of the decoder, pictures written by the
// project's own writer, and malformed files refused with their problem.
#include "menu/iff_picture.h"

#include <gtest/gtest.h>

#include "core/labelled_allocator.h"
#include "palettised_test_support.h"
#include "sample_data/ilbm_writer.h"

namespace {

// Most significant byte first, the byte order of IFF files: the shifts are 24, 16, 8 and 0.
void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int32_t s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// One chunk for form_of. A stated length of zero or more replaces the real one in the header only,
// so a chunk can claim bytes the file does not have.
struct CHUNK_SPEC {
  uint32_t id;
  std::vector<uint8_t> data;
  int32_t stated = -1;  // a length other than the data's own
};

// Builds a whole FORM file. The body is assembled first because its size goes into the header, and
// that size covers the ILBM type as well as the chunks.
std::vector<uint8_t> form_of(const std::vector<CHUNK_SPEC>& chunks) {
  std::vector<uint8_t> body;
  put_be32(body, IFF_ILBM);
  for (const CHUNK_SPEC& c : chunks) {
    put_be32(body, c.id);
    put_be32(body, c.stated >= 0 ? static_cast<uint32_t>(c.stated) : static_cast<uint32_t>(c.data.size()));
    body.insert(body.end(), c.data.begin(), c.data.end());
    // An odd chunk is followed by a padding byte that its length does not count; without it the
    // next chunk would start one byte early.
    if ((c.data.size() & 1) != 0) body.push_back(0);
  }
  std::vector<uint8_t> file;
  put_be32(file, IFF_FORM);
  put_be32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::vector<uint8_t> bmhd(int32_t w, int32_t h, int32_t planes) {
  std::vector<uint8_t> d(IFF_BMHD_BYTES, 0);
  d[0] = static_cast<uint8_t>(w >> 8);
  d[1] = static_cast<uint8_t>(w);
  d[2] = static_cast<uint8_t>(h >> 8);
  d[3] = static_cast<uint8_t>(h);
  d[8] = static_cast<uint8_t>(planes);
  return d;
}

// Runs one load and owns its result. On failure pixels is null and problem holds the reason, so a
// test checks pixels before calling at; the destructor hands the block back with mem_free.
struct LOADED {
  uint8_t* pixels = nullptr;
  IFF_PICTURE picture;
  std::string problem;
  std::vector<uint8_t> palette = std::vector<uint8_t>(IFF_PALETTE_BYTES + 16, 0xEE);  // 16 guard bytes
  explicit LOADED(const std::vector<uint8_t>& file) {
    pixels = iff_load(file.data(), file.size(), palette.data(), &picture, &problem);
  }
  ~LOADED() {
    if (pixels != nullptr) mem_free(pixels);
  }
  // Steps by row_width, since stored rows can be longer than the picture is wide.
  uint8_t at(int32_t x, int32_t y) const { return pixels[y * picture.row_width + x]; }
};

ILBM_SOURCE picture(int32_t w, int32_t h, int32_t planes) {
  ILBM_SOURCE p;
  p.width = w;
  p.height = h;
  p.planes = planes;
  p.colours.resize(static_cast<size_t>(3 << planes));
  for (size_t i = 0; i < p.colours.size(); ++i) p.colours[i] = static_cast<uint8_t>(i * 7);
  p.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  // The mask keeps values within the planes. The + 1 gives even the 1 by 1 picture a set bit,
  // which the check of the highest value relies on.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) p.pixels[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>((x * 7 + y * 13 + 1) & ((1 << planes) - 1));
  return p;
}

TEST(IffPicture, WrittenPicturesComeBackPixelForPixelWithTheirColoursInSixBits) {
  struct CASE {
    int32_t w, h, planes;
    int32_t row_width;
    size_t block;
  };
  // Rows are widened to a multiple of 16 pixels: 300 becomes 304 and 1 becomes 16.
  const CASE cases[] = {
      {320, 200, 8, 320, 64000},  // values use all eight bits
      {300, 200, 4, 304, 304 * 200},
      {640, 480, 8, 640, 640 * 480},
      {1, 1, 1, 16, 16},
  };
  for (const CASE& c : cases) {
    const ILBM_SOURCE source = picture(c.w, c.h, c.planes);
    LOADED loaded(ilbm_encode(source));
    ASSERT_NE(loaded.pixels, nullptr) << loaded.problem;
    EXPECT_EQ(loaded.picture.row_width, c.row_width);
    EXPECT_EQ(static_cast<size_t>(loaded.picture.row_width * loaded.picture.height), c.block);
    int32_t highest = 0;
    for (int32_t y = 0; y < c.h; ++y) {
      for (int32_t x = 0; x < c.w; ++x) {
        ASSERT_EQ(loaded.at(x, y), source.pixels[static_cast<size_t>(y * c.w + x)]) << c.w << " at " << x << ", " << y;
        highest = std::max<int32_t>(highest, loaded.at(x, y));
      }
      for (int32_t x = c.w; x < c.row_width; ++x) ASSERT_EQ(loaded.at(x, y), 0);  // the widening stays clear
    }
    // Reaching the top value, such as 15 for 4 planes, takes a set bit in every plane at once.
    EXPECT_EQ(highest, (1 << c.planes) - 1);
    for (size_t i = 0; i < source.colours.size(); ++i) ASSERT_EQ(loaded.palette[i], source.colours[i] >> 2);
  }
}

TEST(IffPicture, PacketsRepeatCopyAndSkipAndEachPlaneSetsItsBit) {
  // 16 pixels, 2 planes: plane 0 from a repeat (0xFE 0xAA: three bytes, cut at the row's two), plane 1
  // from a no-op and a literal.
  LOADED loaded(form_of({{IFF_BMHD, bmhd(16, 1, 2)}, {IFF_CMAP, {0, 0, 0}}, {IFF_BODY, {0xFE, 0xAA, 0x80, 0x01, 0xF0, 0x0F}}}));
  ASSERT_NE(loaded.pixels, nullptr) << loaded.problem;
  // Plane 0 is AA AA and plane 1 is F0 0F, and plane p adds 1 << p. Pixel 0 has both bits and
  // gives 3, pixel 1 only plane 1 and gives 2, pixel 4 only plane 0 and gives 1.
  const uint8_t expected[16] = {3, 2, 3, 2, 1, 0, 1, 0, 1, 0, 1, 0, 3, 2, 3, 2};
  for (int32_t x = 0; x < 16; ++x) EXPECT_EQ(loaded.at(x, 0), expected[x]) << x;
  // The repeat's third byte belonged to no row: it was dropped, not carried into plane 1.
}

TEST(IffPicture, ByteRunOfTheWriterPacksRunsAndLiterals) {
  const uint8_t bytes[] = {7, 7, 7, 7, 1, 2, 3, 3, 9, 9, 9};
  const std::vector<uint8_t> packed = byterun1_pack(bytes, sizeof bytes);
  // A control byte n above 0x80 repeats the next byte 257 - n times: 0xFD is four 7s, 0xFE three
  // 9s. One below 0x80 copies n + 1 bytes, and the pair of 3s stays inside that literal.
  EXPECT_EQ(packed, (std::vector<uint8_t>{0xFD, 7, 3, 1, 2, 3, 3, 0xFE, 9}));
  std::vector<uint8_t> long_run(300, 5);
  const std::vector<uint8_t> runs = byterun1_pack(long_run.data(), long_run.size());
  // A packet repeats at most 128 times, so 300 splits into 128, 128 and 44 (257 - 0xD5).
  EXPECT_EQ(runs, (std::vector<uint8_t>{0x81, 5, 0x81, 5, 0xD5, 5}));
}

TEST(IffPicture, MalformedFilesAreRefusedWithTheirProblem) {
  const std::vector<uint8_t> map(48, 0x40);
  const std::vector<uint8_t> body(64, 0);
  std::vector<uint8_t> cut = ilbm_encode(picture(64, 16, 4));
  cut.resize(cut.size() - 5);
  struct CASE {
    const char* what;
    std::vector<uint8_t> file;
    const char* problem;
  };
  // The expected text is only a part of the problem. Chunks with a stated 5000 or 90000 run past
  // the file; the literal 0x05 asks for six bytes where one is left.
  const CASE cases[] = {
      {"no BODY", form_of({{IFF_BMHD, bmhd(16, 4, 1)}, {IFF_CMAP, map}}), "no BODY"},
      {"no BMHD", form_of({{IFF_CMAP, map}, {IFF_BODY, body}}), "no BMHD"},
      {"no CMAP", form_of({{IFF_BMHD, bmhd(16, 4, 1)}, {IFF_BODY, body}}), "no CMAP"},
      {"not a form", std::vector<uint8_t>(40, 'x'), "not an IFF ILBM"},
      {"empty", {}, "not an IFF ILBM"},
      {"a body cut short", cut, "BODY ends"},
      {"9 planes", form_of({{IFF_BMHD, bmhd(16, 4, 9)}, {IFF_CMAP, map}, {IFF_BODY, body}}), "9 bit planes"},
      {"0 planes", form_of({{IFF_BMHD, bmhd(16, 4, 0)}, {IFF_CMAP, map}, {IFF_BODY, body}}), "0 bit planes"},
      {"width 0", form_of({{IFF_BMHD, bmhd(0, 4, 1)}, {IFF_CMAP, map}, {IFF_BODY, body}}), "outside 1 to 4096"},
      {"height 4097", form_of({{IFF_BMHD, bmhd(16, 4097, 1)}, {IFF_CMAP, map}, {IFF_BODY, body}}), "outside 1 to 4096"},
      {"a BMHD longer than the file", form_of({{IFF_BMHD, bmhd(16, 4, 1), 5000}}), "BMHD chunk cut short"},
      {"a CMAP longer than the file", form_of({{IFF_BMHD, bmhd(16, 4, 1)}, {IFF_CMAP, map, 90000}}), "CMAP chunk cut short"},
      {"a literal past the body", form_of({{IFF_BMHD, bmhd(16, 1, 1)}, {IFF_CMAP, map}, {IFF_BODY, {0x05, 1}}}), "BODY ends"},
  };
  for (const CASE& c : cases) {
    LOADED loaded(c.file);
    EXPECT_EQ(loaded.pixels, nullptr) << c.what;
    EXPECT_NE(loaded.problem.find(c.problem), std::string::npos) << c.what << ": " << loaded.problem;
  }
}

TEST(IffPicture, AColourMapOfAThousandBytesFillsOnlyThePalette) {
  std::vector<uint8_t> map(1000);
  // Values wrap at 256, so byte 767 holds 255 and reads back as 63. The map is longer than the
  // palette, and the guard bytes behind the palette must keep 0xEE.
  for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<uint8_t>(i);
  LOADED loaded(form_of({{IFF_BMHD, bmhd(16, 1, 1)}, {IFF_CMAP, map}, {IFF_BODY, {0x01, 0, 0}}}));
  ASSERT_NE(loaded.pixels, nullptr) << loaded.problem;
  EXPECT_EQ(loaded.palette[767], 767 % 256 >> 2);
  for (size_t i = IFF_PALETTE_BYTES; i < loaded.palette.size(); ++i) EXPECT_EQ(loaded.palette[i], 0xEE) << i;
}

class IffFile : public palettised_test::PALETTISED_FIXTURE {};

TEST_F(IffFile, AnUnreadableFileIsFatalNamingIt) {
  // CMAP and BODY are both absent, and the missing CMAP is the one reported.
  palettised_test::write_files({{"gfx\\broken.iff", form_of({{IFF_BMHD, bmhd(16, 4, 1)}})}});
  uint8_t palette[IFF_PALETTE_BYTES];
  IFF_PICTURE p;
  // The text is matched as a regular expression: the dot after gfx stands for the backslash, and
  // the problem has to come before the name.
  EXPECT_EXIT(iff_load_file("gfx\\broken.iff", palette, &p), ::testing::ExitedWithCode(1), "no CMAP chunk.*gfx.broken.iff");
  EXPECT_EXIT(iff_load_file("gfx\\missing.iff", palette, &p), ::testing::ExitedWithCode(1), "File not found: gfx.missing.iff");
}

}  // namespace
