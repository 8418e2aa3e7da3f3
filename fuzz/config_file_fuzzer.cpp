// The configuration file (tzx7.cfg) through the front end's loader, which takes what fits and keeps
// the defaults for the rest.
#include <cstddef>
#include <cstdint>

#include "front_end/controller_config.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MEMORY_FILE file;
  load_config(file.hold(data, size));
  return 0;
}
