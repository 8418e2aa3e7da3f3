// Little-endian record bytes for the sample files: fixed-size values, zeroed padding and the
// length-prefixed text (length with its terminator, then the bytes and the terminator).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class BYTE_WRITER {
 public:
  void put_u8(uint8_t value) { bytes.push_back(value); }
  void put_u16(uint16_t value);
  void put_u32(uint32_t value);
  void put_i32(int32_t value) { put_u32(static_cast<uint32_t>(value)); }
  void put_f32(float value);
  void put_bytes(const void* data, size_t count);
  void put_zeros(size_t count) { bytes.insert(bytes.end(), count, 0); }
  // A text in a fixed field: cut to leave room for the terminator, the rest zeroed.
  void put_fixed_text(const std::string& text, size_t field_bytes);
  // The length-prefixed text: a 32-bit length counting the terminator, then the text and a 0.
  void put_text(const std::string& text);
  size_t size() const { return bytes.size(); }

  std::vector<uint8_t> bytes;
};
