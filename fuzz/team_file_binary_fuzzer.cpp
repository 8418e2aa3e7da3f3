// The binary team file: the squad reader on the bytes, and the writer on whatever it took.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "match_model/squad.h"
#include "match_model/team_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SQUAD squad;
  std::string problem;
  if (squad.read_dat(data, static_cast<int32_t>(size), &problem)) {
    std::vector<uint8_t> again;
    squad.write_dat(again);
  }
  return 0;
}
