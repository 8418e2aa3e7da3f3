// What the runner's option readers share: a whole number inside its range.
#pragma once
#include <cstdint>
#include <cstdlib>

// False for text that is not all one number, or a number outside low to high.
inline bool read_int_option(const char* text, int32_t low, int32_t high, int32_t& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > high) return false;
  out = static_cast<int32_t>(value);
  return true;
}
