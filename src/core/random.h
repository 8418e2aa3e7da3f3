// The one random source of the program: the classic 15-bit linear congruential sequence
// (seed 1 gives 41, 18467, 6334, ...). Nothing calls the standard library's rand.
#pragma once
#include <cstdint>

constexpr int RANDOM_MAX = 32767;

void random_seed(uint32_t seed);
// 0 to 32767.
int random_int();
// The generator's state (the seed until the first draw), read without drawing.
uint32_t random_state();
