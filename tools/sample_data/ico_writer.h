// Icon files (".ICO") holding one 32-bit image: the directory, one entry, then the image as a
// device-independent bitmap of double height (the colour rows bottom first, then the 1-bit mask).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/tga_file.h"

// The file bytes for a picture of at most 256 by 256 pixels (alpha kept; the mask is all clear).
// Empty for a picture of another size.
std::vector<uint8_t> ico_file_bytes(const TGA_PICTURE& picture);
