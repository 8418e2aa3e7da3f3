/*
 * The unsigned state wraps modulo 2^32; each draw returns its bits 16 to 30.
 */
#include "core/random.h"

namespace {
uint32_t state = 1;
}

void random_seed(uint32_t seed) { state = seed; }

int random_int() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

uint32_t random_state() { return state; }
