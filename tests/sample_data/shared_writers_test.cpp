/*
 * Pins the exact bytes of the writer and the numbers of the seeded sequence. Each test builds its
 * own objects; only the comparison with random_int touches state shared with the program.
 */
#include <gtest/gtest.h>

#include "core/random.h"
#include "sample_data/byte_writer.h"
#include "sample_data/sample_random.h"

TEST(ByteWriter, ValuesAreLittleEndianAndTextsCarryTheirLength) {
  BYTE_WRITER out;
  out.put_u16(0x0102);
  out.put_i32(-2);
  out.put_f32(1.0f);
  out.put_text("ab");
  out.put_text("");
  // The stored length counts the closing zero: "ab" is 3 and the empty text is 1 followed by a
  // single 0.
  EXPECT_EQ(out.bytes, (std::vector<uint8_t>{0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 3, 0, 0, 0, 'a',
                                             'b', 0, 1, 0, 0, 0, 0}));
}

TEST(ByteWriter, FixedTextsAreCutAndZeroPadded) {
  BYTE_WRITER out;
  out.put_fixed_text("abc", 5);
  out.put_fixed_text("abcdef", 4);
  out.put_fixed_text("x", 0);
  // The last byte is kept for a zero, so "abcdef" in 4 bytes keeps three letters. A width of 0
  // writes nothing.
  EXPECT_EQ(out.bytes, (std::vector<uint8_t>{'a', 'b', 'c', 0, 0, 'a', 'b', 'c', 0}));
}

TEST(SampleRandom, FollowsTheProgramsSequence) {
  SAMPLE_RANDOM local(1);
  EXPECT_EQ(local.next(), 41);
  EXPECT_EQ(local.next(), 18467);
  EXPECT_EQ(local.next(), 6334);
  SAMPLE_RANDOM again(12345);
  random_seed(12345);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(again.next(), random_int()) << i;
  // Reseeds the shared generator so the 12345 sequence does not carry over into later tests.
  random_seed(1);
}

TEST(SampleRandom, EachFamilyHasItsOwnSequence) {
  SAMPLE_RANDOM a("front_end_pictures");
  SAMPLE_RANDOM b("front_end_pictures");
  SAMPLE_RANDOM other("clips");
  int same_as_other = 0;
  for (int i = 0; i < 100; ++i) {
    const int value = a.next();
    EXPECT_EQ(value, b.next());
    same_as_other += value == other.next();
  }
  EXPECT_LT(same_as_other, 5);
  EXPECT_EQ(a.below(0), 0);
  for (int i = 0; i < 100; ++i) {
    const int value = a.below(7);
    EXPECT_TRUE(value >= 0 && value < 7);
  }
}
