// The engine's test pictures, written with the TGA writer: a 64 by 64 24-bit uncompressed
// checker, a 64 by 64 32-bit run-length picture whose alpha is 0 or 255, a 100 by 60 24-bit
// uncompressed strip, and the stadium scene's 256 by 256 24-bit atlas.
#pragma once
#include <string>

#include "engine/tga_file.h"

constexpr const char* FIXTURE_CHECKER = "engine_checker.tga";
constexpr const char* FIXTURE_KEYED = "engine_keyed.tga";
constexpr const char* FIXTURE_STRIP = "engine_strip.tga";
// The stadium scene's 256 by 256 atlas: crowd, boards, grass, two kits and skin.
constexpr const char* FIXTURE_ATLAS = "stadium_atlas.tga";

TGA_PICTURE fixture_checker_picture();
TGA_PICTURE fixture_keyed_picture();
TGA_PICTURE fixture_strip_picture();
TGA_PICTURE fixture_atlas_picture();
// False when a file cannot be written.
bool write_engine_fixtures(const std::string& folder);
// The benchmarks' start: the pictures in a fresh temporary folder named after the prefix and the
// process, removed when the process ends; the folder becomes the working folder and the backend
// headless, presenting 16 ms apart.
void enter_engine_fixture_folder(const std::string& prefix);
