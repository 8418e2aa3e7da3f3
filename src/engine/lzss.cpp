/*
 * Unpacks an LZSS picture held in memory. The header fixes the expected byte count, the loop
 * decodes literals and copies through a ring of recent bytes, and success needs the end code to
 * arrive at exactly that count; on failure the pixels come back empty.
 */
#include "engine/lzss.h"

namespace {

constexpr uint32_t WINDOW_SIZE = 4096;
constexpr uint64_t MAX_PICTURE_BYTES = 8192ull * 8192ull * 4ull;

struct BIT_READER {
  const uint8_t* data;
  size_t size;
  size_t bit = 0;
  bool failed = false;

  // Running out of data sets failed, which stays set, so a caller may do several reads and test
  // once.
  uint32_t read(int32_t count) {
    uint32_t value = 0;
    for (int32_t i = 0; i < count; ++i) {
      if (bit / 8 >= size) {
        failed = true;
        return 0;
      }
      value = value << 1 | ((data[bit / 8] >> (7 - bit % 8)) & 1u);
      ++bit;
    }
    return value;
  }
};

uint32_t read_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

bool lzss_unpack_picture(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height,
                         std::vector<uint8_t>& pixels) {
  pixels.clear();
  if (data == nullptr || size < 8) return false;
  *width = read_u32(data);
  *height = read_u32(data + 4);
  const uint64_t expected = static_cast<uint64_t>(*width) * *height * 4;
  // Every output byte costs the stream at least one bit (a 17-bit copy gives at most 17 bytes), so a
  // size the data could never expand to is refused before the pixels are reserved.
  if (expected > MAX_PICTURE_BYTES || expected > static_cast<uint64_t>(size - 8) * 8) return false;
  pixels.reserve(static_cast<size_t>(expected));
  uint8_t window[WINDOW_SIZE] = {};
  // Writing starts at slot 1, because position 0 is the end code and cannot name a slot to copy
  // from.
  uint32_t next = 1;
  BIT_READER bits{data + 8, size - 8};
  auto put = [&](uint8_t byte) {
    pixels.push_back(byte);
    window[next] = byte;
    next = (next + 1) % WINDOW_SIZE;
  };
  while (true) {
    const uint32_t flag = bits.read(1);
    if (bits.failed) break;
    if (flag != 0) {
      const uint8_t byte = static_cast<uint8_t>(bits.read(8));
      if (bits.failed) break;
      put(byte);
    } else {
      const uint32_t position = bits.read(12);
      // The end code carries these four bits too, so they are read before the position is tested.
      const uint32_t length = bits.read(4) + 2;
      if (bits.failed) break;
      if (position == 0) {
        if (pixels.size() == expected) return true;
        break;
      }
      // Byte by byte, because a copy may read what it has just written: after one literal in slot
      // 1, position 1 with length 5 repeats it five times.
      for (uint32_t i = 0; i < length; ++i) put(window[(position + i) % WINDOW_SIZE]);
    }
    if (pixels.size() > expected) break;
  }
  pixels.clear();
  return false;
}
