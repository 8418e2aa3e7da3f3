#include "engine_demo/png_compare.h"

#include <cstdio>
#include <cstring>

namespace {

uint32_t be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

bool read_file(const std::string& path, std::vector<uint8_t>& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
  std::fclose(f);
  return true;
}

// Stored deflate blocks only.
bool inflate_stored(const std::vector<uint8_t>& z, std::vector<uint8_t>& out) {
  if (z.size() < 2) return false;
  size_t at = 2;
  while (true) {
    if (at + 5 > z.size()) return false;
    const uint8_t header = z[at];
    if (((header >> 1) & 3) != 0) return false;
    const uint32_t length = z[at + 1] | z[at + 2] << 8;
    const uint32_t check = z[at + 3] | z[at + 4] << 8;
    if ((length ^ 0xFFFFu) != check || at + 5 + length > z.size()) return false;
    out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5),
               z.begin() + static_cast<std::ptrdiff_t>(at + 5 + length));
    at += 5 + length;
    if ((header & 1) != 0) return true;
  }
}

}  // namespace

bool read_capture_png(const std::string& path, RGB_PICTURE& out) {
  std::vector<uint8_t> file;
  if (!read_file(path, file) || file.size() < 8 || std::memcmp(file.data(), "\x89PNG\r\n\x1a\n", 8) != 0) return false;
  std::vector<uint8_t> idat;
  size_t at = 8;
  int32_t width = 0, height = 0;
  while (at + 12 <= file.size()) {
    const uint32_t length = be32(&file[at]);
    if (at + 12 + length > file.size()) return false;
    const uint8_t* type = &file[at + 4];
    const uint8_t* data = &file[at + 8];
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (length != 13 || data[8] != 8 || data[9] != 2) return false;
      width = static_cast<int32_t>(be32(data));
      height = static_cast<int32_t>(be32(data + 4));
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      idat.insert(idat.end(), data, data + length);
    }
    at += 12 + length;
  }
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
  std::vector<uint8_t> raw;
  if (!inflate_stored(idat, raw)) return false;
  const size_t row = static_cast<size_t>(width) * 3 + 1;
  if (raw.size() != row * static_cast<size_t>(height)) return false;
  out.width = width;
  out.height = height;
  out.rgb.clear();
  for (int32_t y = 0; y < height; ++y) {
    if (raw[row * static_cast<size_t>(y)] != 0) return false;
    out.rgb.insert(out.rgb.end(), raw.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y) + 1),
                   raw.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y + 1)));
  }
  return true;
}

int64_t count_differences(const RGB_PICTURE& a, const RGB_PICTURE& b) {
  if (a.width != b.width || a.height != b.height) return static_cast<int64_t>(a.width) * a.height;
  int64_t count = 0;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
    if (std::memcmp(&a.rgb[i], &b.rgb[i], 3) != 0) ++count;
  }
  return count;
}

RGB_PICTURE difference_picture(const RGB_PICTURE& actual, const RGB_PICTURE& expected) {
  RGB_PICTURE d = actual;
  const bool same_size = actual.width == expected.width && actual.height == expected.height;
  for (size_t i = 0; i + 2 < d.rgb.size(); i += 3) {
    const bool differs = !same_size || std::memcmp(&actual.rgb[i], &expected.rgb[i], 3) != 0;
    if (differs) {
      d.rgb[i] = 255;
      d.rgb[i + 1] = 0;
      d.rgb[i + 2] = 0;
    } else {
      for (int32_t c = 0; c < 3; ++c) d.rgb[i + static_cast<size_t>(c)] = static_cast<uint8_t>(actual.rgb[i + static_cast<size_t>(c)] / 4);
    }
  }
  return d;
}
