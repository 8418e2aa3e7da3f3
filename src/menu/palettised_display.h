// The display of the 8-bit palettised path: a 640 by 480 by 8 full-screen flipping primary whose two
// buffers take turns as the back buffer, the background copy and backdrop surfaces in system
// memory, the palette, and the surface calls the sprite engine and the screen runner make. A failed
// call is fatal with its code and the step's name.
#pragma once
#include <cstdint>

namespace platform {
struct SURFACE;
}

// Surface kinds of create_surface.
constexpr int32_t SURFACE_KIND_8BIT = 0;
constexpr int32_t SURFACE_KIND_555 = 1;
constexpr int32_t SURFACE_KIND_565 = 2;
constexpr int32_t SURFACE_KIND_555_OTHER = 3;
constexpr int32_t SURFACE_KIND_24BIT = 4;
constexpr int32_t SURFACE_KIND_32BIT = 5;

// Opens the display over the engine's window (engine_start_2d first) at the engine's screen size,
// makes the surfaces, row tables and scratch buffer and builds the sprite engine's tables.
void palettised_display_start();
void palettised_display_stop();
bool palettised_display_running();

// which 0: the drawing surface (the back buffer), 1: the primary; at a width of 320, the primary
// and a further surface. Returns the surface memory.
uint8_t* lock_surface(int32_t which);
void unlock_surface(int32_t which, uint8_t* memory);
// Shows the back buffer and toggles the back-buffer bit (1 and 2 name the two buffers).
void flip_screen();
int32_t current_back_buffer_bit();
// Puts all 256 DirectDraw palette entries on the display.
void set_ddpal();
// 256 entries of red, green, blue (8-bit) and flags.
uint8_t* ddpal_entries();
// An off-screen system-memory surface: kind 0 8-bit, 1 and 3 16-bit 5-5-5, 2 16-bit 5-6-5,
// 4 24-bit, 5 32-bit, others the display's format. Returns its memory.
uint8_t* create_surface(platform::SURFACE** out, int32_t width, int32_t height, int32_t kind);
// Rows of `width` bytes into a surface of exactly that size (fatal 231 otherwise).
void copy_to_surface(const uint8_t* pixels, platform::SURFACE* surface, int32_t width, int32_t height);
void release_surface(platform::SURFACE* surface);

platform::SURFACE* palettised_primary();
platform::SURFACE* palettised_back_buffer();
platform::SURFACE* palettised_background();
platform::SURFACE* palettised_backdrop();
// Copies the background copy into both buffers, so neither shows what it held.
void show_background_everywhere();
