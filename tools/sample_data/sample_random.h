// The program's 15-bit generator as a value of its own, one per family: a family's draws never move
// another's, so adding a family leaves every other family's bytes as they were.
#pragma once
#include <cstdint>
#include <string>

class SAMPLE_RANDOM {
 public:
  explicit SAMPLE_RANDOM(uint32_t seed) : state(seed) {}
  // Seeded from the family's name.
  explicit SAMPLE_RANDOM(const std::string& family_name);
  // 0 to 32767, the same sequence as the program's random_int for the same seed.
  int next();
  // 0 to count - 1 (0 for a count below 1).
  int below(int count);

 private:
  uint32_t state;
};
