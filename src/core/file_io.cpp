/*
 * Loads and writes whole files through platform handles, passing each open attempt to the file
 * log. The loaders share one route: open, measure, read in full. A failure anywhere on it ends the
 * program, so they return only with complete data. The writers and the existence check answer 0
 * instead.
 */
#include "core/file_io.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/fatal_error.h"
#include "core/file_log.h"
#include "core/labelled_allocator.h"
#include "platform/file_system.h"

namespace {

// The format must contain "%s": without it find gives npos and replace throws. Kind 1 adds the OS
// error text, kind 0 leaves it out.
[[noreturn]] void fail_with_path(const char* format, const char* path, int32_t kind) {
  std::string text = format;
  text.replace(text.find("%s"), 2, path);
  fatal_error_text(text.c_str(), 0, kind, __FILE__, __LINE__);
}

// Opens for reading or stops with "File not found: %s".
platform::FILE_HANDLE open_or_fail(const char* path) {
  platform::FILE_HANDLE handle = platform::file_open_read(path);
  file_log_attempt(path, false, handle != platform::INVALID_FILE_HANDLE);
  if (handle == platform::INVALID_FILE_HANDLE) fail_with_path("File not found: %s", path, 0);
  return handle;
}

// Sizes are 32-bit signed; a file too large to describe cannot be loaded.
int32_t size_or_fail(platform::FILE_HANDLE handle, const char* path) {
  int64_t size = platform::file_handle_size(handle);
  // A negative size counts as a failed query, so the OS error is shown; for an oversized file
  // there is no such error to show.
  if (size < 0 || size > INT32_MAX) {
    platform::file_close(handle);
    fail_with_path("Couldn't load file: %s", path, size < 0 ? 1 : 0);
  }
  return static_cast<int32_t>(size);
}

// Repeats a partial read or write until the bytes are done or it stops moving; the bytes done.
template <typename BYTE, typename TRANSFER>
int32_t transfer_all(BYTE* bytes, int32_t count, TRANSFER transfer) {
  // For 10 bytes moved as 6 and then 4 the result is 10; if the second call moves 0 or fails, it
  // is 6, and the caller detects the shortfall by comparing. A count of 0 makes no call at all.
  int32_t done = 0;
  while (done < count) {
    int32_t moved = transfer(bytes + done, count - done);
    if (moved <= 0) break;
    done += moved;
  }
  return done;
}

void read_all_or_fail(platform::FILE_HANDLE handle, const char* path, void* buffer, int32_t size) {
  int32_t done = transfer_all(static_cast<uint8_t*>(buffer), size, [handle](uint8_t* at, int32_t bytes) {
    return platform::file_handle_read(handle, at, bytes);
  });
  // Closed before the check because the failure never returns; callers must not close the handle
  // again.
  platform::file_close(handle);
  if (done != size) fail_with_path("Couldn't load file: %s", path, 1);
}

}  // namespace

int32_t file_size(const char* path) {
  platform::FILE_HANDLE handle = open_or_fail(path);
  int32_t size = size_or_fail(handle, path);
  platform::file_close(handle);
  return size;
}

void* file_load(const char* path) { return file_load_sized(path, nullptr); }

void* file_load_sized(const char* path, int32_t* size_out) {
  platform::FILE_HANDLE handle = open_or_fail(path);
  int32_t size = size_or_fail(handle, path);
  void* block = mem_alloc(size, path);
  read_all_or_fail(handle, path, block, size);
  if (size_out != nullptr) *size_out = size;
  return block;
}

// A smaller file leaves the rest of the buffer untouched, and its size is not reported.
void file_load_into(const char* path, void* buffer, int32_t capacity) {
  platform::FILE_HANDLE handle = open_or_fail(path);
  int32_t size = size_or_fail(handle, path);
  if (size > capacity) {
    // The buffer cannot hold the file: stop rather than write past its end.
    platform::file_close(handle);
    fail_with_path("Couldn't load file: %s", path, 0);
  }
  read_all_or_fail(handle, path, buffer, size);
}

// Tests by opening for reading, so a file that is present but cannot be opened counts as missing.
int file_exists(const char* path) {
  platform::FILE_HANDLE handle = platform::file_open_read(path);
  file_log_attempt(path, false, handle != platform::INVALID_FILE_HANDLE);
  if (handle == platform::INVALID_FILE_HANDLE) return 0;
  platform::file_close(handle);
  return 1;
}

// A count of 0 still creates the file and gives 1. A short write leaves the partial file in place.
int file_write(const char* path, const void* buffer, int32_t byte_count) {
  if (byte_count < 0) return 0;
  platform::FILE_HANDLE handle = platform::file_create(path);
  file_log_attempt(path, true, handle != platform::INVALID_FILE_HANDLE);
  if (handle == platform::INVALID_FILE_HANDLE) return 0;
  int32_t done = transfer_all(static_cast<const uint8_t*>(buffer), byte_count,
                              [handle](const uint8_t* at, int32_t bytes) {
                                return platform::file_handle_write(handle, at, bytes);
                              });
  platform::file_close(handle);
  return done == byte_count ? 1 : 0;
}

int file_write_replacing(const char* path, const void* buffer, int32_t byte_count) {
  const std::string temporary = std::string(path) + ".tmp";
  const int written = file_write(temporary.c_str(), buffer, byte_count);
  // The standard remove and rename know nothing of the platform's path resolver, so they need
  // resolved names.
  const std::string from = platform::resolve_path_for_write(temporary.c_str());
  if (written == 0) {
    if (!from.empty()) std::remove(from.c_str());
    return 0;
  }
  const std::string to = platform::resolve_path_for_write(path);
  if (from.empty() || to.empty() || std::rename(from.c_str(), to.c_str()) != 0) {
    std::remove(from.c_str());
    return 0;
  }
  return 1;
}

const char* path_resolve(const char* path) {
  // A missing file would be looked for behind the CD-root prefix, which is always empty here.
  static std::string resolved;
  if (file_exists(path)) return path;
  // The next call with a missing path overwrites this shared string, so copy the result to keep
  // it.
  resolved.assign(path);
  return resolved.c_str();
}
