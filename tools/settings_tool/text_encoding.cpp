/*
 * Converts a NUL-terminated Windows-1252 string to UTF-8 byte by byte: each byte becomes a code
 * point, through the table for 0x80-0x9F and unchanged elsewhere, and is then appended as one to
 * three bytes.
 */
#include "settings_tool/text_encoding.h"

#include <cstdint>

namespace {

// 0x80-0x9F of Windows-1252; 0 where the code page leaves the byte undefined.
constexpr char32_t HIGH_CONTROL_BLOCK[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    // Three bytes suffice because the largest code passed in is 0xFFFD; 0x20AC, for example,
    // becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string windows_1252_to_utf8(const char* text) {
  std::string out;
  for (const char* p = text; *p != 0; ++p) {
    const auto byte = static_cast<uint8_t>(*p);
    char32_t code = byte;
    if (byte >= 0x80 && byte < 0xA0) code = HIGH_CONTROL_BLOCK[byte - 0x80];
    // Zero marks an undefined byte such as 0x81, since the loop ends before a zero byte of text.
    append_utf8(out, code != 0 ? code : 0xFFFD);
  }
  return out;
}
