/*
 * Animates a text one character at a time from a single shared clock, effect_time. The caller
 * publishes the time, then draw_text_with_effect looks up the handler for the kind and passes it
 * to draw_string_8bit. A handler subtracts the character's index from the time, so later
 * characters lag behind, and changes the position or scale in place. It clears the finished flag
 * while its character still has to move, which is how the draw reports the end. Unless a new time
 * is published between draws, the effect stands still.
 */
#include "menu/text_effects.h"

#include "engine/engine_start.h"
#include "menu/font_text.h"
#include "menu/sprite_lists.h"

// From an eighth of the natural size up to it, in equal ratios.
const int16_t GROW_IN_SCALES[GROW_IN_STEPS] = {
    2048, 1991, 1936, 1882, 1830, 1780, 1730, 1682, 1636, 1590, 1546, 1503, 1462, 1421, 1382, 1344, 1306, 1270, 1235,
    1201, 1167, 1135, 1104, 1073, 1043, 1014, 986,  959,  932,  907,  881,  857,  833,  810,  788,  766,  745,  724,
    704,  685,  666,  647,  629,  612,  595,  578,  562,  547,  532,  517,  502,  489,  475,  462,  449,  437,  425,
    413,  401,  390,  379,  369,  359,  349,  339,  330,  321,  312,  303,  295,  286,  279,  271,  263,  256};

namespace {

int32_t effect_time = 0;

constexpr int32_t RISE_IN[31] = {496, 495, 493, 490, 486, 481, 475, 468, 460, 451, 441, 430, 418, 405, 391, 376,
                                 360, 343, 325, 306, 286, 265, 243, 220, 196, 171, 145, 118, 90,  61,  31};
constexpr int32_t FALL_OUT[31] = {1,   2,   4,   7,   11,  16,  22,  29,  37,  46,  56,  67,  79,  92,  106, 121,
                                  137, 154, 172, 191, 211, 232, 254, 277, 301, 326, 352, 379, 407, 436, 466};
constexpr int32_t STEPS = 40;

// Entrance kinds: hidden before their time, moving inside their table, in place after it.
template <int32_t KIND>
void entering(const void**, int32_t* x, int32_t* y, int32_t* scale, int32_t index, uint8_t* finished) {
  // At time 50, character 10 is at step 40 and character 45 only at step 5.
  const int32_t t = effect_time - index;
  constexpr int32_t length = KIND == 4 ? 31 : KIND == 5 ? GROW_IN_STEPS : STEPS;
  if (t < 0) {
    *y = HIDDEN_CHARACTER_Y;
    *finished = 0;
    return;
  }
  // The character is in place: position and scale stay as passed in, and the finished flag is left
  // for the other characters to clear.
  if (t >= length) return;
  *finished = 0;
  // Step 0 starts 600 units to the left and step 39 is 15 units short, so step 40 lands exactly on
  // the resting place.
  if constexpr (KIND == 1) *x += scale_x(-600 + 15 * t);
  if constexpr (KIND == 2 || KIND == 6) *x += scale_x(600 - 15 * t);
  if constexpr (KIND == 3 || KIND == 6) *y += scale_y(-480 + 12 * t);
  if constexpr (KIND == 4) *y += scale_y(RISE_IN[t]);
  if constexpr (KIND == 5) *scale = GROW_IN_SCALES[t];
}

// Exit kinds: in place before their time, moving inside their table, hidden after it. Those that
// leave by the right or the bottom finish once the character is past that edge.
template <int32_t KIND>
void leaving(const void**, int32_t* x, int32_t* y, int32_t*, int32_t index, uint8_t* finished) {
  // The step is also the index into FALL_OUT, so the two range checks below must come before any
  // table read.
  const int32_t t = effect_time - index;
  constexpr int32_t length = KIND == 12 ? 31 : STEPS;
  if (t < 0) {
    *finished = 0;
    return;
  }
  if (t >= length) {
    *y = HIDDEN_CHARACTER_Y;
    return;
  }
  if constexpr (KIND == 10 || KIND == 14) *x += scale_x(15 + 15 * t);
  if constexpr (KIND == 11) *x += scale_x(-15 - 15 * t);
  if constexpr (KIND == 12) *y += scale_y(FALL_OUT[t]);
  if constexpr (KIND == 13) *y += scale_y(-12 - 12 * t);
  // Kinds 11 and 13 leave this false and so run their full 40 steps; the others can finish early.
  bool past = false;
  if constexpr (KIND == 10 || KIND == 14) past = *x > screen_width();
  if constexpr (KIND == 12) past = *y > screen_height();
  if (!past) *finished = 0;
}

// Indexed by kind, so the order of the entries matters.
constexpr TEXT_CHARACTER_CALLBACK HANDLERS[TEXT_EFFECT_KINDS] = {
    nullptr,  entering<1>, entering<2>, entering<3>, entering<4>, entering<5>, entering<6>, nullptr, nullptr,
    nullptr,  leaving<10>,    leaving<11>,    leaving<12>,    leaving<13>,    leaving<14>,    nullptr,     nullptr};

}  // namespace

TEXT_CHARACTER_CALLBACK text_effect_handler(int32_t kind) {
  return kind >= 0 && kind < TEXT_EFFECT_KINDS ? HANDLERS[kind] : nullptr;
}

void publish_effect_timer(int32_t milliseconds) { effect_time = milliseconds; }
int32_t published_effect_timer() { return effect_time; }

bool draw_text_with_effect(const char* text, int32_t x, int32_t y, int32_t kind, int32_t clip) {
  return draw_string_8bit(text, x, y, text_effect_handler(kind), clip) != 0;
}
