// Whole-file loading and writing through the path resolver. A file that cannot be opened is fatal
// "File not found: %s"; other failures are return values.
#pragma once
#include <cstdint>

int32_t file_size(const char* path);
// A heap block (mem_alloc, labelled with the path) of exactly the file's size; free with mem_free.
void* file_load(const char* path);
// Same, also giving the size (the block of an empty file is a valid 0-byte block).
void* file_load_sized(const char* path, int32_t* size_out);
// Reads the whole file into the caller's buffer of the given capacity; a larger file is fatal
// "Couldn't load file: %s".
void file_load_into(const char* path, void* buffer, int32_t capacity);
int file_exists(const char* path);
// 1 when every byte was written, 0 when the file cannot be created or the write is short.
int file_write(const char* path, const void* buffer, int32_t byte_count);
// The same through "<path>.tmp", renamed over the file once whole: a failed or cut-off write
// leaves the old file as it was.
int file_write_replacing(const char* path, const void* buffer, int32_t byte_count);
// The path itself when it exists, else a copy of it (the CD-root prefix is always empty).
const char* path_resolve(const char* path);
