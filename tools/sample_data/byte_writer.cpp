/*
 * Every put appends at the end of one shared vector, so call order is the record's layout.
 */
#include "sample_data/byte_writer.h"

#include <cstring>

void BYTE_WRITER::put_u16(uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void BYTE_WRITER::put_u32(uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void BYTE_WRITER::put_f32(float value) {
  uint32_t bits = 0;
  // Copies the bit pattern, where a cast would convert the number: 1.0f goes out as 00 00 80 3F.
  std::memcpy(&bits, &value, sizeof bits);
  put_u32(bits);
}

void BYTE_WRITER::put_bytes(const void* data, size_t count) {
  const uint8_t* from = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), from, from + count);
}

void BYTE_WRITER::put_fixed_text(const std::string& text, size_t field_bytes) {
  if (field_bytes == 0) return;
  // At least one zero always follows: in an 8-byte field 7 characters fit whole, and 8 are cut to
  // 7.
  const size_t kept = text.size() < field_bytes ? text.size() : field_bytes - 1;
  put_bytes(text.data(), kept);
  put_zeros(field_bytes - kept);
}

void BYTE_WRITER::put_text(const std::string& text) {
  put_i32(static_cast<int32_t>(text.size() + 1));
  put_bytes(text.data(), text.size());
  put_u8(0);
}
