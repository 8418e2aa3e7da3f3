// Files as the program names them: relative to the working folder, with "\" or "/" separators and
// any letter case. Every component is matched without regard to case (exact case first, else the
// first match in byte order); a file written anew keeps the case of an existing one.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// The host path for reading: the existing file's real spelling, or the path with "/" separators
// when nothing matches (so the open that follows fails as "not found").
std::string resolve_path_for_read(const char* path);
// The host path for writing: existing folders and an existing file keep their case; a new name is
// used as given.
std::string resolve_path_for_write(const char* path);

// Unbuffered files by handle (the original's file handles). -1 is no handle.
using FILE_HANDLE = int;
constexpr FILE_HANDLE INVALID_FILE_HANDLE = -1;
FILE_HANDLE file_open_read(const char* path);   // resolved; -1 when it cannot be opened
FILE_HANDLE file_create(const char* path);      // create or truncate; -1 on failure
int64_t file_handle_size(FILE_HANDLE handle);   // -1 on failure
int32_t file_handle_read(FILE_HANDLE handle, void* buffer, int32_t bytes);         // bytes read, -1 on error
int32_t file_handle_write(FILE_HANDLE handle, const void* buffer, int32_t bytes);  // bytes written, -1 on error
void file_close(FILE_HANDLE handle);

// Buffered stream on a resolved path; mode as fopen ("rb", "wb"). Null when it cannot be opened.
std::FILE* file_open_stream(const char* path, const char* mode);

}  // namespace platform
