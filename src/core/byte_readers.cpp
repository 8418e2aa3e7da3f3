/*
 * Builds little-endian integers and floats one byte at a time from either a C stream or a platform
 * file handle. Both kinds of source go through the same assembly loop, which receives a
 * byte-fetching callable. A stream carries its own end-of-file state, while a handle that runs
 * short is remembered in a shared list until it is reset.
 */
#include "core/byte_readers.h"

#include <bit>
#include <vector>

namespace {

// Assembles width bytes least significant first; false (value 0) when the source ends early.
template <typename READ_BYTE>
bool read_little_endian(int width, uint32_t* value, READ_BYTE read_byte) {
  *value = 0;
  for (int i = 0; i < width; ++i) {
    int byte = read_byte();
    // A negative byte means the source ended, so the bytes gathered so far are dropped: a 2-byte
    // read with one byte left consumes it and still gives 0. For a complete read, bytes 34 12
    // (hex) give 0x1234.
    if (byte < 0) {
      *value = 0;
      return false;
    }
    *value |= static_cast<uint32_t>(byte) << (8 * i);
  }
  return true;
}

// A short read leaves the stream at its end (feof) and gives 0.
uint32_t stream_read(std::FILE* stream, int width) {
  uint32_t value;
  read_little_endian(width, &value, [stream]() { return stream == nullptr ? EOF : std::fgetc(stream); });
  return value;
}

// Handles that ran past their end; forgotten when the handle is reset.
std::vector<FILE_HANDLE>& failed_handles() {
  static std::vector<FILE_HANDLE> handles;
  return handles;
}

// Adds a handle at most once, so repeated short reads don't grow the list.
void mark_failed(FILE_HANDLE handle) {
  if (!handle_read_failed(handle)) failed_handles().push_back(handle);
}

uint32_t handle_read(FILE_HANDLE handle, int width) {
  uint32_t value;
  bool complete = read_little_endian(width, &value, [handle]() {
    uint8_t byte = 0;
    return platform::file_handle_read(handle, &byte, 1) == 1 ? static_cast<int>(byte) : -1;
  });
  // A returned 0 may also be real data, so only this mark tells the two apart.
  if (!complete) mark_failed(handle);
  return value;
}

}  // namespace

uint8_t file_read_u8(std::FILE* stream) { return static_cast<uint8_t>(stream_read(stream, 1)); }
uint16_t file_read_u16(std::FILE* stream) { return static_cast<uint16_t>(stream_read(stream, 2)); }
uint32_t file_read_u32(std::FILE* stream) { return stream_read(stream, 4); }
float file_read_f32(std::FILE* stream) { return std::bit_cast<float>(stream_read(stream, 4)); }

uint8_t handle_read_u8(FILE_HANDLE handle) { return static_cast<uint8_t>(handle_read(handle, 1)); }
uint16_t handle_read_u16(FILE_HANDLE handle) { return static_cast<uint16_t>(handle_read(handle, 2)); }
uint32_t handle_read_u32(FILE_HANDLE handle) { return handle_read(handle, 4); }
float handle_read_f32(FILE_HANDLE handle) { return std::bit_cast<float>(handle_read(handle, 4)); }

bool handle_read_failed(FILE_HANDLE handle) {
  for (FILE_HANDLE failed : failed_handles()) {
    if (failed == handle) return true;
  }
  return false;
}

void handle_read_reset(FILE_HANDLE handle) {
  std::vector<FILE_HANDLE>& handles = failed_handles();
  std::erase(handles, handle);
}
