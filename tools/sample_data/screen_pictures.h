// The front end's full-screen pictures, 640 by 480: a floodlit stadium at night, and over it, for
// each screen, its title from the string table and dark panels behind the places where that
// screen puts its icons and texts, with the captions the screen itself does not draw; the splash,
// loading and closing pictures as title designs over the stadium.
#pragma once
#include <cstdint>
#include <string>

#include "engine/tga_file.h"

constexpr int32_t SCREEN_PICTURE_WIDTH = 640;
constexpr int32_t SCREEN_PICTURE_HEIGHT = 480;

// The picture for a file name of the front end ("fr_Audio_Config.tga", "TZX7_DEMO_french.tga");
// the language follows the name. False for a name it does not know.
bool paint_screen_picture(const std::string& file_name, uint32_t seed, TGA_PICTURE& picture);
