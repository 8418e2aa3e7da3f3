// The in-game text files (information strings and referee decisions) and the score line built from
// what they hold.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "presentation/info_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MEMORY_FILE file;
  const char* path = file.hold(data, size);
  read_info_text_file(path, 0, INFO_STRING_COUNT);
  read_info_text_file(path, INFO_STRING_COUNT, DECISION_TEXT_COUNT);
  SCORE_LINE_STATE state;
  state.empty = 0;
  state.first_half = state.time_up = state.half_time = state.full_time = 1;
  char line[256];
  compose_score_line(state, line, sizeof line);
  stop_info_text();
  return 0;
}
