// Picture files for the texture manager: TGA pictures into 32-bit pixels (blue, green, red, alpha
// in memory, row 0 at the top), and the name of the packed ".fkz" form, whose reading stays
// switched off.
#pragma once
#include <cstdint>
#include <string>

// Pixels made with new[] (the caller frees them with delete[]). A file that cannot be opened is
// fatal "File not found: %s"; one that is not a readable 24- or 32-bit type 2 or 10 TGA picture is
// fatal naming the file.
uint32_t* image_load(const char* name, int32_t* width, int32_t* height);

// Packed pictures are not read in this system.
constexpr bool IMAGE_READ_PACKED = false;
// The name with everything from its first full stop replaced by ".fkz".
std::string packed_picture_name(const char* name);

// Largest side a picture may have: the texture list's bitmaps stop there.
constexpr int32_t IMAGE_MAX_SIDE = 8192;
