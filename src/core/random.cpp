#include "core/random.h"

namespace {
uint32_t random_state = 1;
}

void random_seed(uint32_t seed) { random_state = seed; }

int random_int() {
  random_state = random_state * 214013u + 2531011u;
  return static_cast<int>((random_state >> 16) & 0x7FFFu);
}
