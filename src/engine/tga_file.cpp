/*
 * Converts between TGA files and top-down 32-bit pictures. Reading checks the 18-byte header, then
 * that the rest of the stream is long enough, and only then takes memory and unpacks the pixels in
 * file order; a last pass puts the rows top first. Writing builds the whole file in memory, header
 * first and bottom row next, and hands it to the stream in one piece. The file variants only open
 * and close the stream around this work.
 */
#include "engine/tga_file.h"

#include <cstring>

#include "core/byte_readers.h"
#include "core/file_log.h"
#include "platform/file_system.h"

namespace {

constexpr uint8_t TGA_TOP_LEFT = 0x20;
// A packet header keeps its count less one in seven bits, so 127 stands for 128 pixels.
constexpr int64_t TGA_MOST_PIXELS_PER_PACKET = 128;

// Both marks stay set once raised, so one call after a series of reads covers them all.
bool stream_failed(std::FILE* stream) { return std::feof(stream) != 0 || std::ferror(stream) != 0; }

// Bytes from the stream's position to its end; -1 when the stream cannot tell.
int64_t bytes_left(std::FILE* stream) {
  // The position is noted and restored, so the caller can go on reading where it was.
  const long here = std::ftell(stream);
  if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(stream);
  if (std::fseek(stream, here, SEEK_SET) != 0 || end < here) return -1;
  return end - here;
}

// Whether the rest of the file could hold the picture the header claims: its identification and
// every pixel, or for run-length data the fewest packets that could cover them.
bool size_fits(int64_t left, uint8_t id_length, uint8_t type, int64_t bytes_per_pixel, int64_t pixels) {
  const int64_t data = left - id_length;
  if (left < 0 || data <= 0) return false;
  if (type == TGA_TYPE_RUN_LENGTH) {
    // Rounded up to whole packets: 300 pixels need (300 + 127) / 128 = 3. Each takes at least a
    // header and one pixel, so at 24 bits the data must hold 3 x 4 = 12 bytes.
    const int64_t packets = (pixels + TGA_MOST_PIXELS_PER_PACKET - 1) / TGA_MOST_PIXELS_PER_PACKET;
    return data >= packets * (1 + bytes_per_pixel);
  }
  return data >= pixels * bytes_per_pixel;
}

// One file pixel (3 or 4 bytes, blue first) into a 32-bit pixel.
void store_pixel(const uint8_t* source, int32_t bytes_per_pixel, uint8_t* destination) {
  destination[0] = source[0];
  destination[1] = source[1];
  destination[2] = source[2];
  destination[3] = bytes_per_pixel == 4 ? source[3] : 255;
}

// Pixels in file order (bottom row first), unpacked from the image data.
bool decode_pixels(std::FILE* stream, uint8_t type, int32_t bytes_per_pixel, int32_t pixel_count,
                   std::vector<uint8_t>& file_order) {
  file_order.resize(static_cast<size_t>(pixel_count) * 4);
  uint8_t pixel[4] = {0, 0, 0, 0};
  if (type == TGA_TYPE_TRUE_COLOUR) {
    std::vector<uint8_t> raw(static_cast<size_t>(pixel_count) * static_cast<size_t>(bytes_per_pixel));
    if (std::fread(raw.data(), 1, raw.size(), stream) != raw.size()) return false;
    for (int32_t i = 0; i < pixel_count; ++i) {
      store_pixel(&raw[static_cast<size_t>(i) * static_cast<size_t>(bytes_per_pixel)], bytes_per_pixel,
                  &file_order[static_cast<size_t>(i) * 4]);
    }
    return true;
  }
  // Packets run on across row ends; a packet longer than what is left refuses the file.
  int32_t done = 0;
  while (done < pixel_count) {
    // The low seven bits are the count less one and the top bit marks a run: 0x82 is one stored
    // pixel used three times, 0x02 is three stored pixels.
    const int header = std::fgetc(stream);
    if (header == EOF) return false;
    const int32_t count = (header & 0x7F) + 1;
    // Refused before anything is stored, which keeps every write below inside file_order.
    if (count > pixel_count - done) return false;
    const bool run = (header & 0x80) != 0;
    for (int32_t i = 0; i < count; ++i) {
      // A run reads its pixel on the first turn only, and the later turns store the same bytes
      // again.
      if (i == 0 || !run) {
        if (std::fread(pixel, 1, static_cast<size_t>(bytes_per_pixel), stream) != static_cast<size_t>(bytes_per_pixel)) {
          return false;
        }
      }
      store_pixel(pixel, bytes_per_pixel, &file_order[static_cast<size_t>(done + i) * 4]);
    }
    done += count;
  }
  return true;
}

// Low byte first, as TGA stores its numbers: 300 is 0x012C and goes out as 0x2C, 0x01.
void put_u16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

bool tga_read(std::FILE* stream, TGA_PICTURE& picture) {
  // Emptied first and filled only after the last check has passed, so each refusal below leaves an
  // empty picture.
  picture = TGA_PICTURE{};
  const uint8_t id_length = file_read_u8(stream);
  const uint8_t colour_map_type = file_read_u8(stream);
  const uint8_t image_type = file_read_u8(stream);
  // These fields are not used, but reading them moves the stream on to the width.
  file_read_u16(stream);  // colour-map origin
  file_read_u16(stream);  // colour-map length
  file_read_u8(stream);   // colour-map entry size
  file_read_u16(stream);  // x origin
  file_read_u16(stream);  // y origin
  const uint16_t width = file_read_u16(stream);
  const uint16_t height = file_read_u16(stream);
  const uint8_t depth = file_read_u8(stream);
  const uint8_t descriptor = file_read_u8(stream);
  if (stream_failed(stream)) return false;
  if (colour_map_type != 0 || (image_type != TGA_TYPE_TRUE_COLOUR && image_type != TGA_TYPE_RUN_LENGTH)) return false;
  if ((depth != 24 && depth != 32) || width == 0 || height == 0) return false;
  if (!size_fits(bytes_left(stream), id_length, image_type, depth / 8, static_cast<int64_t>(width) * height)) return false;

  // The identification lies between header and pixels, so it has to be read for the stream to
  // reach the pixel data.
  std::string identification(id_length, '\0');
  if (id_length != 0 && std::fread(identification.data(), 1, id_length, stream) != id_length) return false;
  std::vector<uint8_t> file_order;
  if (!decode_pixels(stream, image_type, depth / 8, width * height, file_order)) return false;

  picture.width = width;
  picture.height = height;
  picture.identification = std::move(identification);
  picture.pixels.resize(file_order.size());
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  const bool top_first = (descriptor & TGA_TOP_LEFT) != 0;
  for (int32_t row = 0; row < height; ++row) {
    // In a bottom-first file of 4 rows, memory row 0 comes from file row 3 and memory row 3 from
    // file row 0.
    const int32_t file_row = top_first ? row : height - 1 - row;
    std::memcpy(&picture.pixels[static_cast<size_t>(row) * row_bytes],
                &file_order[static_cast<size_t>(file_row) * row_bytes], row_bytes);
  }
  return true;
}

bool tga_read_file(const char* path, TGA_PICTURE& picture) {
  picture = TGA_PICTURE{};
  std::FILE* stream = file_log_open_stream(path, "rb");
  if (stream == nullptr) return false;
  const bool result = tga_read(stream, picture);
  std::fclose(stream);
  return result;
}

std::vector<uint8_t> tga_encode(const TGA_PICTURE& picture, int32_t bits, bool run_length) {
  // Any value of bits other than 32 writes 24-bit pixels and drops the alpha.
  const int32_t bytes_per_pixel = bits == 32 ? 4 : 3;
  std::vector<uint8_t> out;
  // The fields from here to the descriptor follow the order in which tga_read takes them.
  out.push_back(static_cast<uint8_t>(picture.identification.size()));
  out.push_back(0);
  out.push_back(run_length ? TGA_TYPE_RUN_LENGTH : TGA_TYPE_TRUE_COLOUR);
  put_u16(out, 0);
  put_u16(out, 0);
  out.push_back(0);
  put_u16(out, 0);
  put_u16(out, 0);
  put_u16(out, static_cast<uint16_t>(picture.width));
  put_u16(out, static_cast<uint16_t>(picture.height));
  out.push_back(static_cast<uint8_t>(bytes_per_pixel * 8));
  out.push_back(bytes_per_pixel == 4 ? 8 : 0);  // alpha bits; origin at the bottom left
  out.insert(out.end(), picture.identification.begin(), picture.identification.end());

  auto pixel_at = [&](int32_t row, int32_t column) {
    return &picture.pixels[(static_cast<size_t>(row) * static_cast<size_t>(picture.width) + static_cast<size_t>(column)) * 4];
  };
  // Compares only the bytes that will be written, so at 24 bits a difference in alpha alone does
  // not end a run.
  auto same = [&](const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, static_cast<size_t>(bytes_per_pixel)) == 0; };
  // The descriptor leaves the top-left bit clear, so the last row has to go out first.
  for (int32_t row = picture.height - 1; row >= 0; --row) {
    int32_t column = 0;
    while (column < picture.width) {
      if (!run_length) {
        out.insert(out.end(), pixel_at(row, column), pixel_at(row, column) + bytes_per_pixel);
        ++column;
        continue;
      }
      int32_t repeat = 1;
      while (column + repeat < picture.width && repeat < 128 && same(pixel_at(row, column), pixel_at(row, column + repeat))) {
        ++repeat;
      }
      if (repeat > 1) {
        // Five equal pixels become 0x84 followed by one pixel.
        out.push_back(static_cast<uint8_t>(0x80 | (repeat - 1)));
        out.insert(out.end(), pixel_at(row, column), pixel_at(row, column) + bytes_per_pixel);
        column += repeat;
        continue;
      }
      // Literal pixels up to the next pair of equal ones.
      int32_t literal = 1;
      // The pixel after the literal is taken in unless it starts an equal pair. For A B C C the
      // literal stops at two, giving 0x01 A B, and the next turn writes the run 0x81 C. At the
      // row's last pixel there is no pair to look for, so it joins the literal if there is room.
      while (column + literal < picture.width && literal < 128 &&
             !(column + literal + 1 < picture.width && same(pixel_at(row, column + literal), pixel_at(row, column + literal + 1)))) {
        ++literal;
      }
      out.push_back(static_cast<uint8_t>(literal - 1));
      for (int32_t i = 0; i < literal; ++i) out.insert(out.end(), pixel_at(row, column + i), pixel_at(row, column + i) + bytes_per_pixel);
      column += literal;
    }
  }
  return out;
}

bool tga_write_file(const char* path, const TGA_PICTURE& picture, int32_t bits, bool run_length) {
  const std::vector<uint8_t> bytes = tga_encode(picture, bits, run_length);
  std::FILE* stream = file_log_open_stream(path, "wb");
  if (stream == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
  // The stream is closed even after a short write, and a failed close counts as failure because
  // buffered bytes may be written only then.
  return std::fclose(stream) == 0 && written;
}
