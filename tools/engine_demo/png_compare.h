// Comparison of a presented frame with a reference picture: any PNG, read through libpng.
#pragma once
#include <cstdint>
#include <string>

#include "platform/png_file.h"

using RGB_PICTURE = platform::RGB_PICTURE;

// False when the file is missing or no readable PNG.
bool read_capture_png(const std::string& path, RGB_PICTURE& out);
// Pixels that differ; a size mismatch counts every pixel.
int64_t count_differences(const RGB_PICTURE& a, const RGB_PICTURE& b);
// Same size as `actual`: differing pixels red, equal ones a dim copy of the actual picture.
RGB_PICTURE difference_picture(const RGB_PICTURE& actual, const RGB_PICTURE& expected);
