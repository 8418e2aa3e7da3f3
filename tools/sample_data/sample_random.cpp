/*
 * Hashes the name's bytes into a 32-bit seed, then steps a linear congruential state whose
 * unsigned wraparound shapes the sequence.
 */
#include "sample_data/sample_random.h"

SAMPLE_RANDOM::SAMPLE_RANDOM(const std::string& family_name) : state(2166136261u) {
  for (unsigned char c : family_name) state = (state ^ c) * 16777619u;
}

int SAMPLE_RANDOM::next() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

int SAMPLE_RANDOM::below(int count) { return count < 1 ? 0 : next() % count; }
