// The text form of a team file, as `teamfile txt2dat` and the squad loader read it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "match_model/squad.h"
#include "match_model/team_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SQUAD squad;
  std::string problem;
  if (squad.read_text(reinterpret_cast<const char*>(data), static_cast<int32_t>(size), &problem)) {
    std::vector<uint8_t> bytes;
    squad.write_dat(bytes);
  }
  return 0;
}
