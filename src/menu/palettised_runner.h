// The screen runner's steps on the palettised path: backdrops from IFF pictures with their palette,
// the fade levels, the capture a sub-screen runs over (its parent tinted through the alpha lookup
// table) and the passes that clear a closed screen off both buffers.
#pragma once
#include <cstdint>

#include "menu/menu_icons.h"

constexpr int32_t FADE_LEVEL_STEP = 12;
constexpr int32_t FADE_IN_FIRST_LEVEL = 12;
constexpr int32_t FADE_IN_LAST_LEVEL = 252;
constexpr int32_t FADE_OUT_FIRST_LEVEL = 255;
// Fade-in steps, one pass each, after the first pass of a screen with its own backdrop.
constexpr int32_t FADE_IN_STEPS = (FADE_IN_LAST_LEVEL - FADE_IN_FIRST_LEVEL) / FADE_LEVEL_STEP + 1;
// Exit steps from 255 down by 12 while above 0.
constexpr int32_t FADE_OUT_PASSES = FADE_OUT_FIRST_LEVEL / FADE_LEVEL_STEP + 1;
constexpr int32_t CLOSE_PASSES = 5;

// Entry 1 of the screen's backdrop names: its pixels into the backdrop and background surfaces and
// both buffers, its colours into the master palette, the display black until the fade. The alpha
// lookup table is built from the new colours.
void palettised_open_backdrop(const MENU_SCREEN* screen);
// The last frame shown becomes the background the sub-screen runs over, the tint box through row
// `level` (0 to 15) of the alpha lookup table; the background it had is kept for the release.
void palettised_capture_subscreen(int32_t top, int32_t left, int32_t width, int32_t height, int32_t level);
void palettised_release_subscreen();
int32_t palettised_captures();
// Frames of the lists alone, so what a closed screen drew is erased from both buffers.
void palettised_close_passes();
// Forgets the captures (tests).
void palettised_runner_reset();
