// Text effects: a text enters or leaves the screen character by character, each character one
// millisecond after the one before it, moving along a table of offsets (or sizes) in the menu's
// virtual units. The handlers run for each visible character of a palettised text before its
// sprite is queued; a hidden character is moved to y 32000.
#pragma once
#include <cstdint>

constexpr int32_t TEXT_EFFECT_KINDS = 17;
constexpr int32_t HIDDEN_CHARACTER_Y = 32000;
constexpr int32_t GROW_IN_STEPS = 75;
extern const int16_t GROW_IN_SCALES[GROW_IN_STEPS];

// Called with the character's sprite, position and scale (all may be changed), its index among the
// text's printable characters (spaces counted) and the finished flag, which clearing keeps the
// effect running.
using TEXT_CHARACTER_CALLBACK = void (*)(const void** sprite, int32_t* x, int32_t* y, int32_t* scale, int32_t index,
                                         uint8_t* finished);

// The handler of an effect kind; null for the kinds without one (0, 7-9, 15, 16 and beyond).
TEXT_CHARACTER_CALLBACK text_effect_handler(int32_t kind);
// The effect time the handlers read: milliseconds since the effect began.
void publish_effect_timer(int32_t milliseconds);
int32_t published_effect_timer();
// Draws the text through the effect at (x, y); true when every character has finished.
bool draw_text_with_effect(const char* text, int32_t x, int32_t y, int32_t kind, int32_t clip);
